// The log's levels, 0 (full) .. LogLevelCount - 1 (empty), as its level column and the monitor's
// LevelOf count them, and their names for people: words only, since the monitor shows the same
// levels numbered the other way round (its charge level 3 is full).
#pragma once

const int LogLevelCount = 4;
const int LogLevelEmpty = LogLevelCount - 1;
const char *const LevelNames[LogLevelCount] = {"full", "high", "low", "empty"};
