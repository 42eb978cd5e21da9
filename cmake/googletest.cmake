# GoogleTest built from Debian's sources (libgtest-dev ships them), for a target that has no
# GoogleTest libraries of its own, as a cross build without a target root.
if(NOT EXISTS ${BATTMON_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest not found, nor its sources in ${BATTMON_GTEST_SOURCE}")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Our warning options are for our code, not for GoogleTest's.
get_directory_property(battmon_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory(${BATTMON_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${battmon_options}")
# GoogleTest 1.11 and later name their targets GTest::... themselves.
foreach(lib gtest gtest_main gmock)
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
