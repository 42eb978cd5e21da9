# Unit tests of src/app.
battmon_unit_test(app_state SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_state_test.cpp LIBS appstate)
battmon_unit_test(app_input SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_input_test.cpp LIBS appcore)
battmon_unit_test(app_pacing SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_pacing_test.cpp LIBS appcore
  WRAP SDL_Delay SDL_PollEvent SDL_Flip)
target_compile_definitions(app_pacing PRIVATE BATTMON_STAGE_DIR="${BATTMON_STAGE_DIR}")
add_dependencies(app_pacing stage-assets)
battmon_unit_test(app_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_startup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../e2e/harness.cpp LIBS appcore
  WRAP SDL_SetVideoMode TTF_Init IMG_Load TTF_OpenFont)
target_compile_definitions(app_startup PRIVATE BATTMON_STAGE_DIR="${BATTMON_STAGE_DIR}"
  BATTMON_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(app_startup stage-assets)
