// The charge levels' names in the report and on the chart: level 0 (LevelOf's full) to 3 (empty).
#pragma once

const char *const LevelNames[4] = {"0 full", "1 high", "2 low", "3 empty"};
