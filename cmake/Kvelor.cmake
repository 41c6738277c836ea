# Helpers shared by every folder's CMakeLists.txt.

# A test program run by CTest. kvelor_testsupport isolates it from the user's files and desktop before
# main runs, so it may as well be started by hand.
#   kvelor_add_test(name SOURCES a.cpp ... LIBS lib ... [ENVIRONMENT VAR=value ...] [LABELS ...])
function(kvelor_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;LABELS" ${ARGN})
    if(NOT BUILD_TESTING)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    # Whole: nothing in the test refers to the isolation, which runs from a static initialiser.
    target_link_libraries(${name} PRIVATE kvelor_includes Qt6::Test ${T_LIBS}
        "$<LINK_LIBRARY:WHOLE_ARCHIVE,kvelor_testsupport>")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    if(T_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
    if(T_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    endif()
    if(T_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()

# A libFuzzer target, built only in the fuzzing build (KVELOR_FUZZ, clang).
#   kvelor_add_fuzzer(name SOURCES fuzz.cpp LIBS lib ...)
# Its seed corpus is the folder "corpus" beside its first source.
function(kvelor_add_fuzzer name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT KVELOR_FUZZ)
        return()
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE kvelor_includes ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    list(GET F_SOURCES 0 source)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(GET source PARENT_PATH folder)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus ${folder}/corpus)
    if(NOT TARGET kvelor_fuzzers)
        add_custom_target(kvelor_fuzzers)
    endif()
    add_dependencies(kvelor_fuzzers ${name})
endfunction()

# A library of one platform service, gathered into kvelor_platform.
#   kvelor_platform_module(name SOURCES ... LIBS ...)
function(kvelor_platform_module name)
    cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
    add_library(kvelor_platform_${name} STATIC ${M_SOURCES})
    target_link_libraries(kvelor_platform_${name} PUBLIC kvelor_includes ${M_LIBS})
    target_link_libraries(kvelor_platform INTERFACE kvelor_platform_${name})
endfunction()

# A library of one part of the class-library layer, gathered into kvelor_ui.
#   kvelor_ui_module(name SOURCES ... LIBS ...)
function(kvelor_ui_module name)
    cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
    add_library(kvelor_ui_${name} STATIC ${M_SOURCES})
    target_link_libraries(kvelor_ui_${name} PUBLIC kvelor_includes Qt6::Widgets ${M_LIBS})
    target_link_libraries(kvelor_ui INTERFACE kvelor_ui_${name})
endfunction()
