// Every value a port to another handheld or screen would change, and nothing else: no SDL, no
// code. Each keeps the name the code uses; the comment says what it is and what depends on it.
// The log and on-screen texts are the program's output, not settings: they stay where they are used.
#pragma once
#include <stdint.h>

// --- Pacing (src/app/loop.cpp) ---
// One reading and one frame per cycle; the wait after the frame is cut into CycleSteps sub-steps
// of CycleMs / CycleSteps ms, and input is handled before each, so it shows one sub-step later.
// An input that takes effect puts CycleSteps into AppState.Tick, which ends the wait.
const uint16_t CycleMs = 1000;
const uint16_t CycleSteps = 50;

// --- Screen (src/app/startup.cpp) ---
// The console's whole screen; the layout (src/display) is computed from the screen surface's size.
const int ScreenW = 320;
const int ScreenH = 240;
// The picture preparation's run-length rule is worked out for 16 bits (src/display/preparation.cpp):
// on other depths the pictures keep their plain blits.
const int ScreenBpp = 16;
// SDL_HWSURFACE | SDL_HWACCEL | SDL_SRCALPHA | SDL_DOUBLEBUF; startup.cpp checks it against SDL's names.
const uint32_t VideoFlags = 0x40010101u;
// SDL_INIT_VIDEO | SDL_INIT_JOYSTICK: the console's buttons arrive as joystick 0.
const uint32_t InitFlags = 0x220u;
const char *const WindowTitle = "GP2X Battery Monitor";  // the window's caption on a PC

// --- Assets, loaded from the working directory (src/app/startup.cpp) ---
// Geometry they must have: see src/display/layout.cpp and tools/make-assets.
const char *const BodyFile = "body.png";        // the background, at least the screen's size
const char *const BatteryFile = "battery.png";  // four bands of equal height, full at the top
const char *const FrameFile = "frame.png";      // the L, R and START hints: two columns of cells
const char *const FontFile = "libmono.ttf";     // staged from fonts-dejavu-core's DejaVu Sans Mono

// --- Text (src/display/statustext.cpp, src/display/placement.cpp) ---
// The font's point size; the meter's row and both text lines are placed from it.
const int32_t FontSize = 10;
// White; state.h makes the SDL colour of it.
const uint8_t TextColorR = 255;
const uint8_t TextColorG = 255;
const uint8_t TextColorB = 255;

// --- Layout (src/display/layout.cpp, src/display/placement.cpp) ---
// Height of one cell of frame.png; the picture's own height plays no part.
const int LRCellH = 29;
// The gap between the meter and a text line, in font sizes; the meter's row, the status line's and
// the model line's are worked out with it in double precision and truncated (src/display/placement.cpp).
const double TextGap = 1.2;

// --- Buttons (src/app/input.cpp): the console's joystick button numbers ---
// The GP2X's own numbering; another handheld has its own. The PC's keys (Right, Left, Escape) are
// the monitor's fixed behaviour, not a setting: they stay in input.cpp.
const uint8_t ButtonStart = 8;  // quit
const uint8_t ButtonL = 10;     // previous mode
const uint8_t ButtonR = 11;     // next mode

// --- Battery devices (src/battery) ---
// The drivers' device files: the probe tries the ADC first.
const char *const BattDevicePath = "/dev/batt";
const char *const AdcDevicePath = "/dev/mmsp2adc";
// Samples averaged per F100 reading.
const int BattSampleCount = 12;
// The F200 ADC's control request: _IOR('v', 0, 4), issued with argument 0 before the records are read.
const unsigned long AdcBatteryRequest = 0x80047600UL;
// Records read at most while the ADC keeps delivering values above 3; past it the call fails.
const int AdcMaxRecords = 100;
// The F200 state map: device value 0..3 onto the F100 scale; states 0 to 2 give the lowest reading
// of levels 0 to 2, state 3 a reading of the empty level 3.
const uint16_t AdcStateReadings[4] = {833, 721, 609, 600};
// Simulated readings (no device): DebugReadingBase .. DebugReadingBase + DebugReadingSpan - 1, from
// the C library's unseeded rand(); the end-to-end tests expect its first draws (683, 586, 877).
const int DebugReadingBase = 500;
const int DebugReadingSpan = 400;

// --- Charge levels (src/battery/level.cpp) ---
// Highest reading of levels 3, 2 and 1; a reading on a threshold belongs to the emptier side.
// The F200 state map above gives each state the lowest reading of its level: keep them in step.
const uint16_t LevelEmptyTop = 608;
const uint16_t LevelLowTop = 720;
const uint16_t LevelHighTop = 832;

// --- The battery logger battlog (src/battlog): defaults of its options ---
const int LogIntervalSeconds = 60;               // --interval: one reading per interval
const int LogWindowSeconds = 600;                // --window: readings the time-left slope is fitted over
const uint16_t LogEmptyReading = LevelEmptyTop;  // --empty: the reading taken as empty
