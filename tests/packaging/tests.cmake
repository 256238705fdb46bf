# The desktop menu's launcher.
dtu_test(test_launcher packaging/test_launcher.cpp)
target_link_libraries(test_launcher PRIVATE dtu_params)
