# The desktop menu's launcher.
dtu_test(test_launcher packaging/test_launcher.cpp)
target_link_libraries(test_launcher PRIVATE dtu_params)

# The programs' --help and the manual pages made from it.
dtu_test(test_helptexts packaging/test_helptexts.cpp)
target_link_libraries(test_helptexts PRIVATE dtu_simcore)
target_compile_definitions(test_helptexts PRIVATE DTU_VERSION="${PROJECT_VERSION}")
add_dependencies(test_helptexts dtusim dtuconf)
if(TARGET manual_pages)
  add_dependencies(test_helptexts manual_pages)
endif()
