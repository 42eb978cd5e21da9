# Unit tests of src/battery.
# The scripted device layer every test that reaches the devices links by name in place of the real
# one (an object library, as the real one is: no archive order decides which is linked).
add_library(battery_fake_devices OBJECT ${CMAKE_CURRENT_LIST_DIR}/battery_fake_devices.cpp)
target_link_libraries(battery_fake_devices PUBLIC test_support)

# Sampling, levels and the probe over a scripted device layer; rand is wrapped so draws can be scripted.
battmon_test(battery_logic_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/battery_sampling_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battery_level_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/battery_probe_test.cpp
  LIBS battery_startmode battery_fake_devices
  WRAP rand)

# The real device layer on real files and nodes: the one test that links it.
battmon_test(battery_devices_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/battery_devices_test.cpp LIBS battery_startmode)
battmon_link_devices(battery_devices_test)

# A target other than a program that links the real device layer fails the configuration.
add_test(NAME battery_device_links_test
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/battery_device_links_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_COMMAND})
set_tests_properties(battery_device_links_test PROPERTIES LABELS unit)
