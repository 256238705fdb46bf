dtu_test(test_accesscodes session/test_accesscodes.cpp)
target_link_libraries(test_accesscodes PRIVATE dtu_session)
dtu_test(test_session session/test_session.cpp link/pseudoterminal.h)
target_link_libraries(test_session PRIVATE dtu_session)
