// battlog's logging run: battlog [-debug] [--interval S] [--window S] [--empty READING] [--output FILE]
#pragma once

// Returns the exit status: 0 after a run ended by a signal, 2 for bad arguments or a file that exists.
int RunLogger(int argc, char **argv);
