dtu_test(test_simcore sim/test_simcore.cpp sim/paramrecords.h)
target_link_libraries(test_simcore PRIVATE dtu_simcore)

# Runs the dtusim program on a pseudo-terminal and a loopback port.
dtu_test(test_dtusim sim/test_dtusim.cpp sim/paramrecords.h support/dtusimprocess.h)
target_link_libraries(test_dtusim PRIVATE Qt6::Network)
add_dependencies(test_dtusim dtusim)

# The simulator's connection to its data centre, on loopback.
dtu_test(test_centrelink sim/test_centrelink.cpp)
target_link_libraries(test_centrelink PRIVATE dtu_simcore)

dtu_test(test_ptyport sim/test_ptyport.cpp)
target_link_libraries(test_ptyport PRIVATE dtu_simcore)
dtu_test(test_unitidentity sim/test_unitidentity.cpp)
target_link_libraries(test_unitidentity PRIVATE dtu_simcore)
