# The reading report's tests.
elvane_add_test(test_report SOURCES test_report.cpp)
