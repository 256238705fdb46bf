dtu_test(test_language i18n/test_language.cpp)
target_link_libraries(test_language PRIVATE dtu_app)

# The English translation keeps up with the sources: nothing missing, unused or unfinished.
add_test(NAME test_translations COMMAND ${PROJECT_SOURCE_DIR}/tools/check-translations.sh)
set_tests_properties(test_translations PROPERTIES ENVIRONMENT "LUPDATE=$<TARGET_FILE:Qt6::lupdate>")
