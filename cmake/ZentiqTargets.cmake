# Helpers that keep the per-area targets alike: each area's sources are picked up
# by folder, so adding a file needs no edit here.

function(zq_common_settings target)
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
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZENTIQ_RESOURCES=${CMAKE_SOURCE_DIR}/resources"
    TIMEOUT 900)
endfunction()
