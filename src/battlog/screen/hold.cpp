#include "battlog/screen/hold.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "battlog/screen/notice.h"

void HoldScreen(unsigned seconds) {
  const char *screen = getenv(ScreenVariable);
  struct stat st;
  if (screen != NULL && stat(screen, &st) == 0 && S_ISCHR(st.st_mode)) sleep(seconds);
}
