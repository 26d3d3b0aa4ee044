# Helpers shared by every folder's CMakeLists.txt.

# orvandel_add_test(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest program whose cases CTest runs one by one.
function(orvandel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         DISCOVERY_TIMEOUT 60)
endfunction()

# orvandel_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>
#                     [SEEDS <dir>] [DICT <file>] [OPTIONS <libFuzzer options...>])
# A libFuzzer target, built only with ORVANDEL_FUZZ; CI runs each for a short
# while (tools/fuzz.sh), starting from the checked-in seeds, with the
# dictionary and options given here. They are written to <name>.run beside
# the program for the script to read.
function(orvandel_add_fuzzer name)
    if(NOT ORVANDEL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "SEEDS;DICT" "SOURCES;LIBS;OPTIONS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${name})
    set(seeds "")
    if(ARG_SEEDS)
        set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SEEDS})
    endif()
    set(dict "")
    if(ARG_DICT)
        set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT})
    endif()
    list(JOIN ARG_OPTIONS " " options)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.run
         "seeds='${seeds}'\ndict='${dict}'\noptions='${options}'\n")
endfunction()

# orvandel_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(orvandel_add_bench name)
    if(NOT ORVANDEL_BENCH)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds every folder right below the current one that has a CMakeLists.txt,
# so a new benchmark, tool or end-to-end test needs no line elsewhere.
function(orvandel_add_child_folders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child ${children})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
