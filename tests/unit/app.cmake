# Unit tests of src/app.
battmon_test(app_input_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_input_test.cpp LIBS appcore battery_fake_devices)

# The pacing, one cycle or one wait at a time, with the delays, polls and flips recorded.
battmon_test(app_pacing_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_pacing_test.cpp LIBS appcore battery_fake_devices
  WRAP SDL_Delay SDL_PollEvent SDL_Flip)

# Start-up's codes and messages; what Shutdown releases.
battmon_test(app_startup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_startup_test.cpp LIBS appcore battery_fake_devices
  WRAP SDL_SetVideoMode TTF_Init IMG_Load TTF_OpenFont TTF_CloseFont SDL_JoystickOpen SDL_FreeSurface SDL_Quit)

# What start-up leaves in the picture slots after the picture preparation.
battmon_test(app_pictures_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_pictures_test.cpp LIBS appcore battery_fake_devices)

# A day of frames without delays (about 3 s, longer when sanitized), over the scripted device layer.
battmon_test(app_day_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_day_test.cpp
  LIBS appcore battery_fake_devices WRAP SDL_Delay TIMEOUT 120)

# Within a cycle: the frame's blits onto the screen, then the flip, then the wait.
battmon_test(app_frame_order_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_frame_order_test.cpp LIBS appcore battery_fake_devices
  WRAP SDL_UpperBlit SDL_Flip SDL_Delay)
