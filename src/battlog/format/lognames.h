// The names of logs in a folder: battlog-NNN.csv, numbered in the order they were made, and the
// 8.3 short names (BATTLO~6.CSV, BA12F4~1.CSV) a vfat card leaves when a power cut loses a long
// name. Their order, not the wall clock (which a battery change may reset), says which log is newer.
#pragma once

// The highest number a log takes: battlog-99999.csv. The logger makes no log past it.
const unsigned long LogNumberMax = 99999;

// The number of a battlog-NNN.csv (three digits or more), or 0 for any other name.
unsigned long LogNumberOf(const char *name);
// A name the card's vfat gives a battlog-NNN.csv whose long name was lost: its number is unknown.
bool IsLostLogName(const char *name);
// A name that may hold a log: it ends in .csv, in any case (a short name's is upper case).
bool IsCsvName(const char *name);
