dtu_test(test_mainwindow app/test_mainwindow.cpp app/recordingdialogs.h)
target_link_libraries(test_mainwindow PRIVATE dtu_app)
dtu_test(test_windowports app/test_windowports.cpp app/ptydevice.h)
target_link_libraries(test_windowports PRIVATE dtu_app)
