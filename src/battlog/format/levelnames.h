// The levels' names for people, by the log's level column (0 full .. 3 empty): words only, since
// the monitor numbers the same levels the other way round (its charge level 3 is full).
#pragma once

const char *const LevelNames[4] = {"full", "high", "low", "empty"};
