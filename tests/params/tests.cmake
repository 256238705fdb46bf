# Parameter tables, codecs, definition files, reading, writing, the editor's logic and saving.
foreach(suite typedcodec scriptcodec lenientjson paramtable definitionfile reading writing editorlogic editboxinput valuecheck saving)
  dtu_test(test_${suite} params/test_${suite}.cpp)
  target_link_libraries(test_${suite} PRIVATE dtu_params)
endforeach()

# One write path: no other code builds a parameter's set frame.
add_test(NAME test_writepath_single COMMAND ${PROJECT_SOURCE_DIR}/tools/check-write-path.sh)
