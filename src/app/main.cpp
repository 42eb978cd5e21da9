/*
 * Hands the command line to RunMonitor, whose result becomes the exit status.
 */
#include "app/monitor.h"

int main(int argc, char **argv) { return RunMonitor(argc, argv); }
