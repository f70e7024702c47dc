# The Debian packages, made by CPack's DEB generator from the same install rules as
# `cmake --install`: kavro-fluxo-caixa (runtime: module, private libraries, programs, SQL, man
# pages) and kavro-fluxo-caixa-dev (headers, link names, CMake and pkg-config files).
# scripts/package builds them with Debian's hardening flags and checks them with lintian.

set(KAVRO_PACKAGE_NAME kavro-fluxo-caixa)
# Who answers for the packages: the Maintainer field, the changelog's signature and the
# copyright file's upstream contact. A distributor building its own packages sets its address.
set(KAVRO_PACKAGE_CONTACT "Kavro Fluxo de Caixa <fluxo-caixa@kavro.invalid>" CACHE STRING
    "Maintainer of the Debian packages, as \"Name <address>\"")
if(NOT KAVRO_PACKAGE_CONTACT MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
    message(FATAL_ERROR "KAVRO_PACKAGE_CONTACT must read \"Name <address>\", not "
                        "\"${KAVRO_PACKAGE_CONTACT}\"")
endif()

# Every package carries the licence and its changelog where Debian looks for them.
set(_kavro_changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/packaging/changelog.in
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
    OUTPUT_FILE ${_kavro_changelog}
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/packaging/copyright.in
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright @ONLY)
foreach(component runtime dev)
    if(component STREQUAL "runtime")
        set(_kavro_doc ${CMAKE_INSTALL_DATADIR}/doc/${KAVRO_PACKAGE_NAME})
    else()
        set(_kavro_doc ${CMAKE_INSTALL_DATADIR}/doc/${KAVRO_PACKAGE_NAME}-${component})
    endif()
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/copyright ${_kavro_changelog}
        DESTINATION ${_kavro_doc} COMPONENT ${component})
endforeach()

set(CPACK_PACKAGE_NAME ${KAVRO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Kavro")
set(CPACK_PACKAGE_CONTACT "${KAVRO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps must find the private libraries of the package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${KAVRO_PACKAGE_NAME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION misc)
# Qt's own translations (dialogs, buttons) and the report's fonts are read at run time, not linked.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "postgresql")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"daily realized cash-flow report of the Kavro finance suite
 The report module the suite's host loads (three C exports), its database
 engine for SQLite and PostgreSQL, the headless report runner
 kavro-fluxo-caixa (PDF and spreadsheet), the schema tool kavro-db, the
 demo host and the demo-data generators, and the SQL of both servers.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${KAVRO_PACKAGE_NAME}-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_COMPONENT_DEV_DESCRIPTION
"Kavro cash-flow report module - development files
 Headers of the module's exports and of the database engine a host opens
 its connection with, the engine's link names, a CMake package
 (find_package(Kavro)) and a pkg-config file (kavro).")

include(CPack)
