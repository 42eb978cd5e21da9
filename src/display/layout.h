// The rectangle tables that cut the pictures and place them on screen.
#pragma once

// 0, or the start-up code 8..11 of the table whose storage could not be had (message printed).
int BuildLayout();
