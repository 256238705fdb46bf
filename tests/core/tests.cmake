# The core's own pieces: GBK, files.
dtu_test(test_gbk core/test_gbk.cpp)
target_link_libraries(test_gbk PRIVATE dtu_core)

dtu_test(test_wholefile core/test_wholefile.cpp)
target_link_libraries(test_wholefile PRIVATE dtu_core)

dtu_test(test_hostporttext core/test_hostporttext.cpp)
target_link_libraries(test_hostporttext PRIVATE dtu_core)
