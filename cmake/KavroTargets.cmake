# Small helpers shared by the folders' CMakeLists.

# kavro_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable run under CTest with the shared test main (offscreen Qt, pt_BR locale).
function(kavro_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kavro_test_support ${ARG_LIBS})
    target_compile_options(${name} PRIVATE
        -include ${PROJECT_SOURCE_DIR}/tests/support/QtPrinters.h)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kavro_add_benchmark(<name> SOURCES <files...> LIBS <targets...>)
function(kavro_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
