# The console's button device, its bit table and the decoding (no SDL): used by SDL's joystick driver
# for the console (buttons.cpp, compiled into SDL by the console's SDL build) and by buttoncheck.
add_library(consolesdl_buttonmap STATIC
  ${CMAKE_CURRENT_LIST_DIR}/buttonmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/buttondecode.cpp)
target_include_directories(consolesdl_buttonmap PUBLIC ${CMAKE_SOURCE_DIR}/src)
battmon_program_code(consolesdl_buttonmap)
