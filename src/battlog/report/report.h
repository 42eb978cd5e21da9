// battlog's report: battlog report FILE... [--chart FILE.png]
#pragma once

// argv holds what follows "report". Returns the exit status.
int RunReport(int argc, char **argv);
