// The monitor's start-up choice of AppState.Mode, with its log lines.
#pragma once

// Sets AppState.Mode from the battery devices that can be opened, and logs what it found.
void ProbeDevices();
// Forces ModeDebug when argv[1] is exactly "-debug".
void CheckDebugOption(const int &argc, char **argv);
