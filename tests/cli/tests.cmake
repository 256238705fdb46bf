dtu_test(test_options cli/test_options.cpp)
target_link_libraries(test_options PRIVATE dtu_cli)
