# Hostile scripts, replies, links and saves against the whole session: each ends with a defined
# result, a usable session and no lost file.
dtu_test(test_hostilescripts faults/test_hostilescripts.cpp support/dtusimprocess.h integration/simvalues.h)
target_link_libraries(test_hostilescripts PRIVATE dtu_session)
add_dependencies(test_hostilescripts dtusim)

dtu_test(test_replyfaults faults/test_replyfaults.cpp app/ptydevice.h support/dtusimprocess.h)
target_link_libraries(test_replyfaults PRIVATE dtu_session)
add_dependencies(test_replyfaults dtusim)

dtu_test(test_failedsaves faults/test_failedsaves.cpp app/ptydevice.h)
target_link_libraries(test_failedsaves PRIVATE dtu_session)

dtu_test(test_windowfaults faults/test_windowfaults.cpp app/ptydevice.h app/recordingdialogs.h app/windowtesting.h)
target_link_libraries(test_windowfaults PRIVATE dtu_app)

# The whole-file writer run as an unprivileged user (setpriv) and under a file-size limit.
add_executable(writewhole faults/writewhole.cpp)
target_link_libraries(writewhole PRIVATE dtu_core)
add_dependencies(test_failedsaves writewhole)

# Loads cut short: script time on the CPU clock under a busy machine, dtuctl's exit 2, the
# window's log line.
dtu_test(test_cutloads faults/test_cutloads.cpp cli/inprocessrun.h)
target_link_libraries(test_cutloads PRIVATE dtu_cli)
