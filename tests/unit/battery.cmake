# Unit tests of src/battery.
# Sampling, levels and the probe over a scripted device layer; rand is wrapped so draws can be scripted.
battmon_test(battery_logic_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/battery_sampling_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battery_level_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battery_probe_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battery_fake_devices.cpp
    ${CMAKE_SOURCE_DIR}/src/battery/startmode.cpp
  LIBS battery_logic state
  WRAP rand)

# The real device layer on real files and nodes.
battmon_test(battery_devices_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/battery_devices_test.cpp
  LIBS battery)
