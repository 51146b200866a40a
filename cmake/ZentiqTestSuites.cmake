# Run by ctest (through the TEST_INCLUDE_FILES of the tests folder), not by the configure step:
# adds one ctest entry per GoogleTest suite of one test executable, so that `ctest --parallel`
# spreads the suites over the cores. A suite's cases share one process, and with it the start-up
# of the GUI application, which costs more than most cases.
#
# In: zq_name (the executable's target), zq_exe (its path), zq_env (the entries' environment),
#     zq_timeout (seconds per entry).
# The suites are listed by the executable itself and kept beside it until it is rebuilt.
set(zq_list "${zq_exe}.suites")
if(NOT EXISTS "${zq_exe}")
  # Not built: one entry that fails and says so, rather than silently nothing.
  add_test("${zq_name}" "${zq_exe}")
  return()
endif()
if(NOT EXISTS "${zq_list}" OR "${zq_exe}" IS_NEWER_THAN "${zq_list}")
  execute_process(COMMAND "${zq_exe}" --gtest_list_tests
                  OUTPUT_VARIABLE zq_out ERROR_VARIABLE zq_err RESULT_VARIABLE zq_rc TIMEOUT 300)
  if(NOT zq_rc EQUAL 0)
    message(WARNING "${zq_exe} --gtest_list_tests failed (${zq_rc}): ${zq_err}")
    add_test("${zq_name}" "${zq_exe}")
    return()
  endif()
  set(zq_suites)
  string(REPLACE ";" "\\;" zq_out "${zq_out}")
  string(REPLACE "\n" ";" zq_lines "${zq_out}")
  foreach(zq_line IN LISTS zq_lines)
    # "Suite." or "Prefix/Suite/0.  # TypeParam = ..." starts a suite; its cases are indented.
    if(zq_line MATCHES "^([^ #][^ ]*)\\.")
      list(APPEND zq_suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${zq_list}" "${zq_suites}")
endif()
file(READ "${zq_list}" zq_suites)
foreach(zq_suite IN LISTS zq_suites)
  set(zq_test "${zq_name}.${zq_suite}")
  add_test("${zq_test}" "${zq_exe}" "--gtest_filter=${zq_suite}.*")
  set_tests_properties("${zq_test}" PROPERTIES ENVIRONMENT "${zq_env}" TIMEOUT ${zq_timeout})
endforeach()
