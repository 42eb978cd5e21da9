/*
 * Sleeps the given seconds only when the screen variable names a character device; a signal can
 * end the wait early.
 */
#include "battlog/screen/hold.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include "battlog/screen/notice.h"

void HoldScreen(unsigned seconds) {
  const char *screen = getenv(ScreenVariable);
  struct stat st;
  if (screen != NULL && stat(screen, &st) == 0 && S_ISCHR(st.st_mode)) {
    struct timespec wait = {static_cast<time_t>(seconds), 0};
    nanosleep(&wait, NULL);
  }
}
