# Unit tests of src/state.
battmon_test(state_record_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/state_record_test.cpp LIBS state)
