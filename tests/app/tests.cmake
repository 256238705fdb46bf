dtu_test(test_mainwindow app/test_mainwindow.cpp app/recordingdialogs.h app/windowtesting.h app/cutcaptions.h)
target_link_libraries(test_mainwindow PRIVATE dtu_app)
dtu_test(test_windowports app/test_windowports.cpp app/ptydevice.h app/windowtesting.h)
target_link_libraries(test_windowports PRIVATE dtu_app)
dtu_test(test_windowconsoles app/test_windowconsoles.cpp app/ptydevice.h app/windowtesting.h)
target_link_libraries(test_windowconsoles PRIVATE dtu_app)
dtu_test(test_windowparams app/test_windowparams.cpp app/ptydevice.h app/windowtesting.h)
target_link_libraries(test_windowparams PRIVATE dtu_app)
dtu_test(test_windowediting app/test_windowediting.cpp app/recordingdialogs.h app/windowtesting.h)
target_link_libraries(test_windowediting PRIVATE dtu_app)
dtu_test(test_windowchoices app/test_windowchoices.cpp app/ptydevice.h app/recordingdialogs.h app/windowtesting.h
         support/examplefiles.h)
target_link_libraries(test_windowchoices PRIVATE dtu_app)
dtu_test(test_qttranslations app/test_qttranslations.cpp)
target_link_libraries(test_qttranslations PRIVATE dtu_app)
dtu_test(test_windowlayout app/test_windowlayout.cpp)
target_link_libraries(test_windowlayout PRIVATE dtu_app)
dtu_test(test_controllers app/test_controllers.cpp app/recordingdialogs.h app/windowtesting.h support/fakes.h)
target_link_libraries(test_controllers PRIVATE dtu_app)
dtu_test(test_editorinput app/test_editorinput.cpp app/ptydevice.h app/recordingdialogs.h)
target_link_libraries(test_editorinput PRIVATE dtu_app)
dtu_test(test_englishwindow app/test_englishwindow.cpp app/recordingdialogs.h app/windowtesting.h app/cutcaptions.h
         support/dtusimprocess.h support/examplefiles.h)
target_link_libraries(test_englishwindow PRIVATE dtu_app)
add_dependencies(test_englishwindow dtusim)

# The editor and the write path driven through the real views by random sequences of what a
# person does (RapidCheck), against a unit simulated in the test's process.
dtu_test(test_editorproperties app/test_editorproperties.cpp app/recordingdialogs.h app/windowtesting.h
         support/inprocessunit.h)
target_link_libraries(test_editorproperties PRIVATE dtu_app dtu_simcore rapidcheck)
