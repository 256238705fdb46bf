dtu_test(test_options cli/test_options.cpp)
target_link_libraries(test_options PRIVATE dtu_cli)

dtu_test(test_runresult cli/test_runresult.cpp)
target_link_libraries(test_runresult PRIVATE dtu_cli)

dtu_test(test_scriptsearch cli/test_scriptsearch.cpp)
target_link_libraries(test_scriptsearch PRIVATE dtu_cli)

dtu_test(test_outputtargets cli/test_outputtargets.cpp)
target_link_libraries(test_outputtargets PRIVATE dtu_cli)

dtu_test(test_writechecks cli/test_writechecks.cpp)
target_link_libraries(test_writechecks PRIVATE dtu_cli)

dtu_test(test_dtuctl cli/test_dtuctl.cpp)
target_link_libraries(test_dtuctl PRIVATE dtu_link)
add_dependencies(test_dtuctl dtuctl dtusim)
# Starts dtuctl and dtusim a few hundred times: slow under the sanitizers.
set_tests_properties(test_dtuctl PROPERTIES TIMEOUT 1500)

dtu_test(test_apply cli/test_apply.cpp support/dtusimprocess.h)
target_link_libraries(test_apply PRIVATE dtu_cli)
add_dependencies(test_apply dtusim)

dtu_test(test_batchunits cli/test_batchunits.cpp)
target_link_libraries(test_batchunits PRIVATE dtu_cli)

dtu_test(test_dtuctl_language cli/test_dtuctl_language.cpp support/dtusimprocess.h)
add_dependencies(test_dtuctl_language dtuctl dtusim)

# Properties of the write path over random definition files (RapidCheck), against a unit
# simulated in the test's process.
dtu_test(test_writeproperties cli/test_writeproperties.cpp)
target_link_libraries(test_writeproperties PRIVATE dtu_cli dtu_simcore rapidcheck)

dtu_test(test_dtuctl_password cli/test_dtuctl_password.cpp support/dtusimprocess.h)
add_dependencies(test_dtuctl_password dtuctl dtusim)
