# Unit tests of src/util.
battmon_test(util_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/util_text_test.cpp LIBS util)
battmon_test(util_paths_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/util_paths_test.cpp LIBS util)
battmon_test(util_numeric_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/util_numeric_test.cpp LIBS util)
battmon_test(util_stream_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/util_stream_test.cpp LIBS util)
battmon_test(util_dump_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/util_dump_test.cpp LIBS util)
battmon_test(util_properties_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/util_properties_test.cpp LIBS util)
