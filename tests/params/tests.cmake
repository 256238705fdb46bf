# Parameter tables, codecs, definition files, reading, writing, the editor's logic and saving.
foreach(suite typedcodec scriptcodec lenientjson paramtable definitionfile reading writing editorlogic editboxinput valuecheck saving)
  dtu_test(test_${suite} params/test_${suite}.cpp)
  target_link_libraries(test_${suite} PRIVATE dtu_params)
endforeach()
