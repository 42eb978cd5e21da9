# Unit tests of src/app.
battmon_unit_test(app_input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_input_test.cpp LIBS appcore)

# The pacing with the program's settings, and with 0 and 3 wait steps: those builds compile the
# loop and the input handling themselves with the other settings.
foreach(pacing "app_pacing_test;50" "app_pacing_zero_steps_test;0" "app_pacing_three_steps_test;3")
  list(GET pacing 0 name)
  list(GET pacing 1 steps)
  set(sources ${CMAKE_CURRENT_LIST_DIR}/app_pacing_test.cpp)
  set(libs appcore)
  if(NOT steps EQUAL 50)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/src/app/loop.cpp ${CMAKE_SOURCE_DIR}/src/app/input.cpp
      ${CMAKE_SOURCE_DIR}/src/app/startup.cpp)
    set(libs state battery display)
  endif()
  battmon_unit_test(${name} SOURCES ${sources} LIBS ${libs} WRAP SDL_Delay SDL_PollEvent SDL_Flip _Z10DrawScreent)
  target_compile_definitions(${name} PRIVATE BATTMON_STAGE_DIR="${BATTMON_STAGE_DIR}" BATTMON_CYCLE_STEPS=${steps})
  add_dependencies(${name} stage-assets)
endforeach()

battmon_unit_test(app_startup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_startup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../e2e/harness.cpp LIBS appcore
  WRAP SDL_SetVideoMode TTF_Init IMG_Load TTF_OpenFont SDL_JoystickOpen SDL_FreeSurface SDL_Quit)
target_compile_definitions(app_startup_test PRIVATE BATTMON_STAGE_DIR="${BATTMON_STAGE_DIR}"
  BATTMON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(app_startup_test stage-assets)

# What start-up leaves in the picture slots for the cheap blits.
battmon_unit_test(app_pictures_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_pictures_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../e2e/harness.cpp LIBS appcore)
target_compile_definitions(app_pictures_test PRIVATE BATTMON_STAGE_DIR="${BATTMON_STAGE_DIR}"
  BATTMON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(app_pictures_test stage-assets)

# A day of frames without delays: a test of its own with a long timeout, over the scripted
# device layer (it stands in for the real one, which the program's libraries then leave out).
add_executable(app_day_test ${CMAKE_CURRENT_LIST_DIR}/app_day_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/battery_fake_devices.cpp)
set_target_properties(app_day_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_include_directories(app_day_test PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(app_day_test PRIVATE appcore GTest::gtest GTest::gtest_main)
target_link_options(app_day_test PRIVATE "LINKER:--wrap=SDL_Delay")
target_compile_definitions(app_day_test PRIVATE BATTMON_STAGE_DIR="${BATTMON_STAGE_DIR}")
add_dependencies(app_day_test stage-assets)
add_test(NAME app_day_test COMMAND ${BATTMON_TEST_LAUNCHER} $<TARGET_FILE:app_day_test>)
set_tests_properties(app_day_test PROPERTIES LABELS unit TIMEOUT 3600)
