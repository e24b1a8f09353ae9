# cmake -DIN=FILE -DOUT=FILE.gz -P GzipFile.cmake: compresses FILE as Debian packages want it,
# at the highest level and without the file's name and time, so the same input gives the same
# bytes.
execute_process(COMMAND gzip -9n -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUT}")
    message(FATAL_ERROR "gzip ${IN}: ${result}")
endif()
