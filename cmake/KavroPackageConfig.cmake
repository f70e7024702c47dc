# What host integrators find: a CMake package (find_package(Kavro), imported targets Kavro::dbe,
# Kavro::base, Kavro::headers, Kavro::report_module) and a pkg-config file (kavro.pc).
include(CMakePackageConfigHelpers)

install(EXPORT KavroTargets
    NAMESPACE Kavro::
    DESTINATION ${KAVRO_INSTALL_CMAKEDIR}
    COMPONENT dev)

configure_package_config_file(
    ${CMAKE_CURRENT_LIST_DIR}/KavroConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/KavroConfig.cmake
    INSTALL_DESTINATION ${KAVRO_INSTALL_CMAKEDIR}
    PATH_VARS KAVRO_INSTALL_LIBDIR KAVRO_INSTALL_DATADIR)
# The private libraries change their ABI with every minor release while the major version is 0.
if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(_kavro_compatibility SameMinorVersion)
else()
    set(_kavro_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(
    ${CMAKE_CURRENT_BINARY_DIR}/KavroConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY ${_kavro_compatibility})
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/KavroConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/KavroConfigVersion.cmake
    DESTINATION ${KAVRO_INSTALL_CMAKEDIR}
    COMPONENT dev)

file(RELATIVE_PATH KAVRO_PKGCONFIG_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" KAVRO_PKGCONFIG_TO_PREFIX "${KAVRO_PKGCONFIG_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kavro.pc.in ${CMAKE_CURRENT_BINARY_DIR}/kavro.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kavro.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT dev)
