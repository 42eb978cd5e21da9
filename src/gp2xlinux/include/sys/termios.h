/* Some programs include the terminal settings by this name. */
#include <termios.h>
