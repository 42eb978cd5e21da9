// The whole program run: start-up, the loop, shutdown. Returns the exit status.
#pragma once

int RunMonitor(int argc, char **argv);
