# Unit tests of src/consolesdl that need no SDL: the console's button table and its decoding.
battmon_test(consolesdl_buttons_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/consolesdl_buttons_test.cpp
  LIBS consolesdl_buttonmap)
