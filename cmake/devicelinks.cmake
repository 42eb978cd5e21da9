# The real device layer (battery_devices) is linked by the programs and by the device layer's own
# test, never by a library or another test: those link the scripted fake (battery_fake_devices) by
# name. battmon_link_devices(TARGET) is the one way to link it; battmon_check_device_links(), called
# once every target is defined, fails the configuration where any other target links it or compiles
# its source.

function(battmon_link_devices target)
  target_link_libraries(${target} PRIVATE battery_devices)
  set_property(TARGET ${target} PROPERTY BATTMON_LINKS_DEVICES ON)
endfunction()

function(battmon_targets_in dir result)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    battmon_targets_in(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(battmon_check_device_links)
  battmon_targets_in(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(target STREQUAL "battery_devices")
      continue()
    endif()
    get_target_property(allowed ${target} BATTMON_LINKS_DEVICES)
    if(allowed)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    set(links)
    set(sources)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(sources ${target} SOURCES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    list(APPEND links ${interface})
    # Plain names and generator expressions alike ($<LINK_ONLY:battery_devices>).
    if("${links}" MATCHES "(^|[;:<>])battery_devices($|[;>])")
      message(FATAL_ERROR "${target} links the real device layer (battery_devices): only the programs do, "
        "through battmon_link_devices; a test links battery_fake_devices")
    endif()
    if("${sources}" MATCHES "(^|[;/])src/battery/devices\\.cpp($|;)")
      message(FATAL_ERROR "${target} compiles the real device layer (src/battery/devices.cpp): only "
        "battery_devices does; a test links battery_fake_devices")
    endif()
  endforeach()
endfunction()
