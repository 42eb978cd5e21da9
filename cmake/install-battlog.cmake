# The battery logger battlog in both layouts, beside the monitor; included by install.cmake.
if(BATTMON_LAYOUT STREQUAL console)
  install(TARGETS battlog DESTINATION battmon)
  install(PROGRAMS ${battmon_packaging}/battlog.gpe ${battmon_packaging}/battlog-status.gpe DESTINATION battmon)
else()
  # No data of its own: the program is the command.
  install(TARGETS battlog DESTINATION ${battmon_bindir})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/battlog.1.gz
    COMMAND ${BATTMON_GZIP} -9n -c ${battmon_packaging}/battlog.1 > ${CMAKE_BINARY_DIR}/packaging/battlog.1.gz
    DEPENDS ${battmon_packaging}/battlog.1)
  add_custom_target(battlog-docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/battlog.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/battlog.1.gz DESTINATION share/man/man1)
endif()
