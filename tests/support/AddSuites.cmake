# Run by ctest before it runs anything: registers one test per GoogleTest
# suite of a test executable. A process per suite rather than per case keeps
# the start-up of a sanitized Qt program (most of a case's time) off every
# case, while suites still cannot disturb each other.
# Expects NUV_TEST_EXECUTABLE and NUV_TEST_TIMEOUT.
execute_process(COMMAND "${NUV_TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE result
                TIMEOUT 60)
get_filename_component(executable_name "${NUV_TEST_EXECUTABLE}" NAME)
string(REGEX REPLACE "^test_" "" folder "${executable_name}")
if(NOT result EQUAL 0)
    # A test that fails names the executable whose listing failed.
    add_test("${executable_name}_lists_its_tests" "${NUV_TEST_EXECUTABLE}" --gtest_list_tests)
    return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with "." (a typed suite
    # adds a comment after it); case lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite "${CMAKE_MATCH_1}")
        # Executables may share a suite name; the test's name says whose it is.
        set(test_name "${folder}.${suite}")
        add_test("${test_name}" "${NUV_TEST_EXECUTABLE}" "--gtest_filter=${suite}.*")
        set_tests_properties("${test_name}" PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                                   TIMEOUT "${NUV_TEST_TIMEOUT}")
    endif()
endforeach()
