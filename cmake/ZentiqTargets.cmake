# Helpers that keep the per-area targets alike: each area's sources are picked up
# by folder, so adding a file needs no edit here.

# A unity build compiles a target's sources a batch at a time: the headers and the templates
# they instantiate (Qt, fmt, json, our own) are then compiled once per batch instead of once per
# file, which cuts a cold build's CPU time several times over. Turn it off for day-to-day
# incremental work, where a one-file edit should recompile one file:
#   cmake -B build -DZENTIQ_UNITY_BUILD=OFF
option(ZENTIQ_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(ZENTIQ_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")

function(zq_common_settings target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${ZENTIQ_UNITY_BUILD}
                        UNITY_BUILD_BATCH_SIZE ${ZENTIQ_UNITY_BATCH_SIZE})
  if(ZENTIQ_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source but the generated one counts as a header to GCC, which then warns
    # about each test fixture kept in an anonymous namespace; they all share the batch's one
    # translation unit, so there is nothing to warn about.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
                         $<$<CONFIG:Release>:-O2>)
  if(CCACHE_PROGRAM)
    # ccache needs the preprocessor to name the PCH to cache sources that use it.
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

function(zq_use_pch target)
  target_precompile_headers(${target} REUSE_FROM zq_pch)
endfunction()

# zq_library(NAME DIRS dir... [RECURSE] DEPS dep...)
function(zq_library name)
  cmake_parse_arguments(A "RECURSE" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    if(A_RECURSE)
      file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp)
    else()
      file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp)
    endif()
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  zq_common_settings(${name})
  zq_use_pch(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS}
    Qt6::Core Qt6::Gui Qt6::Network nlohmann_json::nlohmann_json fmt::fmt)
endfunction()

# zq_test(NAME DIRS dir... DEPS dep...): one test executable for an area.
function(zq_test name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  zq_common_settings(${name})
  zq_use_pch(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} zq_test_support GTest::gtest GTest::gmock)
  # One ctest entry per suite, listed from the built executable when ctest runs.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(zq_name ${name})
set(zq_exe \"$<TARGET_FILE:${name}>\")
set(zq_env \"QT_QPA_PLATFORM=offscreen;ZENTIQ_RESOURCES=${CMAKE_SOURCE_DIR}/resources\")
set(zq_timeout 600)
include(\"${CMAKE_SOURCE_DIR}/cmake/ZentiqTestSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
