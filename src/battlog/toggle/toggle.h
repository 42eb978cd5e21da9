// battlog toggle: what the console menu's battlog.gpe runs. In a folder where no logger of the
// toggle's runs, it starts one there, detached (a session of its own, so that nothing the menu does
// stops it), and returns; where one runs, it stops it and waits for its stop line. The logger's
// messages and the toggle's own go to battlog-output.txt, replaced at each start; the toggle's own
// failures are drawn on the screen too.
#pragma once

// battlog toggle --help.
extern const char *const ToggleUsage;

// program: argv[0], which the logger it starts keeps (its command line marks it as the toggle's).
int RunToggle(const char *program);
