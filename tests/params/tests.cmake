# Parameter tables, codecs, definition files and reading.
foreach(suite typedcodec scriptcodec lenientjson paramtable definitionfile reading)
  dtu_test(test_${suite} params/test_${suite}.cpp)
  target_link_libraries(test_${suite} PRIVATE dtu_params)
endforeach()
