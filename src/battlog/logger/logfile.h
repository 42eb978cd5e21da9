// The log file: always a new file, each line out in one write and on the card before the next
// sleep, so that a power cut loses at most the line in flight.
#pragma once
#include <stddef.h>

// Creates path, refusing an existing file (O_EXCL), and syncs its folder so that the name outlives
// a power cut. A descriptor, or -1 with errno set.
int CreateLog(const char *path);
// Creates battlog-NNN.csv in the working folder, numbered after the highest there (from 001; more
// digits past 999), and puts its name in name. A descriptor, or -1 with errno set.
int CreateNumberedLog(char *name, size_t size);
// Appends text (a whole line with its newline) and syncs it. Returns 0, or the errno of the
// failure; a line that went out in part is cut off again, so the file still ends on a whole line.
int AppendLine(int fd, const char *text, size_t length);
