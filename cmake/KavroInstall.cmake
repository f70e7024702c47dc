# Where the installed files go, and the one-line rules each folder uses to install its targets.
#
# The libraries are private to the module and its programs: they live in ${libdir}/kavro, out of
# the linker's default path, and everything finds them through $ORIGIN-relative RUNPATHs, so an
# installed tree works wherever it is unpacked (a package, a scratch root, a copied prefix).
include(GNUInstallDirs)

set(KAVRO_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/kavro)
set(KAVRO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kavro)
set(KAVRO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kavro)
set(KAVRO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kavro)
set(KAVRO_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kavro-fluxo-caixa)

# While the major version is 0 every minor release may break the private libraries' ABI.
if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(KAVRO_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
else()
    set(KAVRO_SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

# The installed programs and libraries reach each other through these relative paths; the
# programs also use them to find the module and the shared data from their own location.
file(RELATIVE_PATH KAVRO_BIN_TO_LIBDIR /${CMAKE_INSTALL_BINDIR} /${KAVRO_INSTALL_LIBDIR})
file(RELATIVE_PATH KAVRO_BIN_TO_DATADIR /${CMAKE_INSTALL_BINDIR} /${KAVRO_INSTALL_DATADIR})
file(RELATIVE_PATH KAVRO_LIBDIR_TO_DATADIR /${KAVRO_INSTALL_LIBDIR} /${KAVRO_INSTALL_DATADIR})

# The build tree keeps its RUNPATH into build/bin (programs run from there); the installed files
# get only the $ORIGIN-relative one.
set(CMAKE_SKIP_BUILD_RPATH OFF)
set(CMAKE_BUILD_WITH_INSTALL_RPATH OFF)
set(CMAKE_INSTALL_RPATH_USE_LINK_PATH OFF)

# kavro_install_library(<target> [EXPORT])
# A private shared library of the runtime: versioned SONAME, in ${libdir}/kavro; its unversioned
# link name goes to the development files. EXPORT also offers it to integrators as Kavro::<name>.
function(kavro_install_library target)
    cmake_parse_arguments(ARG "EXPORT" "" "" ${ARGN})
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${KAVRO_SOVERSION}
        INSTALL_RPATH "$ORIGIN")
    set(export_args)
    if(ARG_EXPORT)
        set(export_args EXPORT KavroTargets)
        string(REGEX REPLACE "^kavro_" "" export_name ${target})
        set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
    endif()
    install(TARGETS ${target} ${export_args}
        LIBRARY DESTINATION ${KAVRO_INSTALL_LIBDIR}
            COMPONENT runtime NAMELINK_COMPONENT dev)
endfunction()

# kavro_install_module(<target>)
# A module hosts load with dlopen by its file name: no SONAME version, in the runtime files.
function(kavro_install_module target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    string(REGEX REPLACE "^kavro_" "" export_name ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${export_name})
    install(TARGETS ${target} EXPORT KavroTargets
        LIBRARY DESTINATION ${KAVRO_INSTALL_LIBDIR} COMPONENT runtime)
endfunction()

# kavro_install_program(<target>)
# A program of the runtime in ${bindir}, finding the private libraries from there.
function(kavro_install_program target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${KAVRO_BIN_TO_LIBDIR}")
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endfunction()

# kavro_install_headers(<subfolder> <files...>)
# Public headers under ${includedir}/kavro/<subfolder>, for the development files.
function(kavro_install_headers subfolder)
    install(FILES ${ARGN} DESTINATION ${KAVRO_INSTALL_INCLUDEDIR}/${subfolder} COMPONENT dev)
endfunction()

# kavro_install_data(<subfolder> <files...>)
# Read-only data of the runtime (SQL, the translation sample) under ${datadir}/kavro/<subfolder>.
function(kavro_install_data subfolder)
    install(FILES ${ARGN} DESTINATION ${KAVRO_INSTALL_DATADIR}/${subfolder} COMPONENT runtime)
endfunction()

# kavro_installed_layout(<target>)
# Tells a program or library where, relative to its own file, the installed module and data are.
function(kavro_installed_layout target)
    target_compile_definitions(${target} PRIVATE
        KAVRO_VERSION="${PROJECT_VERSION}"
        KAVRO_BIN_TO_LIBDIR="${KAVRO_BIN_TO_LIBDIR}"
        KAVRO_BIN_TO_DATADIR="${KAVRO_BIN_TO_DATADIR}"
        KAVRO_LIBDIR_TO_DATADIR="${KAVRO_LIBDIR_TO_DATADIR}")
endfunction()

# kavro_install_manpages(<files.1...>)
# Manual pages of section 1, compressed as Debian installs them.
function(kavro_install_manpages)
    set(compressed)
    foreach(page ${ARGN})
        get_filename_component(name ${page} NAME)
        set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
        add_custom_command(OUTPUT ${out}
            COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${out}
            DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${page}
            VERBATIM)
        list(APPEND compressed ${out})
    endforeach()
    add_custom_target(kavro_manpages ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
endfunction()
