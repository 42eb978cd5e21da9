// buttoncheck: shows what the console's button device gives, raw and as the monitor's joystick
// buttons, on the console's screen and in buttoncheck.txt beside it, for some seconds (30, or the
// number given) or until START and SELECT are held together. For an owner to confirm or correct the
// button table (src/consolesdl/buttonmap.cpp). Output file and screen are each optional: whatever
// cannot be opened is left out.
//   buttoncheck [SECONDS]       (buttoncheck.gpe starts it from the console's menu)
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "battlog/screen/framebuffer.h"
#include "buttoncheck/view.h"
#include "consolesdl/buttondecode.h"
#include "consolesdl/buttonmap.h"

namespace {

const char *const OutputName = "buttoncheck.txt";
const char *const ScreenPath = "/dev/fb0";
const int DefaultSeconds = 30, MaxSeconds = 600;
const int PollsPerSecond = 20;
const int ProblemHoldSeconds = 5;  // a reason on the screen stays this long (or the seconds given)
const uint32_t LeaveButtons = 1u << 8 | 1u << 9;  // START and SELECT

struct Check {
  FILE *Output;
  Screen Display;
  bool HaveDisplay;
  CheckView View;
};

// A line to standard output and to the output file.
void Say(Check &check, const char *line) {
  printf("%s\n", line);
  if (check.Output != NULL) {
    fprintf(check.Output, "%s\n", line);
    fflush(check.Output);
  }
}

void Show(Check &check) {
  if (!check.HaveDisplay) return;
  Raster r;
  DrawCheckView(r, check.Display.Width, check.Display.Height, check.View);
  ShowRaster(check.Display, r);
}

void Pause() {
  struct timespec step = {0, 1000000000L / PollsPerSecond};
  nanosleep(&step, NULL);
}

bool ParseSeconds(const char *text, int &seconds) {
  char *end = NULL;
  errno = 0;
  long value = strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > MaxSeconds) return false;
  seconds = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  int seconds = DefaultSeconds;
  if (argc > 2 || (argc == 2 && !ParseSeconds(argv[1], seconds))) {
    fprintf(stderr, "usage: buttoncheck [SECONDS]   (1 to %d; %d when not given)\n", MaxSeconds,
            DefaultSeconds);
    return 2;
  }
  Check check;
  check.Output = fopen(OutputName, "w");
  check.HaveDisplay = OpenScreen(ScreenPath, check.Display);
  check.View.HaveState = false;
  check.View.Raw = 0;
  check.View.Problem = NULL;
  check.View.SecondsLeft = seconds;
  char line[160];

  int fd = OpenButtonDevice();
  if (fd < 0) {
    snprintf(line, sizeof line, "buttoncheck: cannot open %s: %s", ButtonDevicePath, strerror(errno));
    Say(check, line);
    check.View.Problem = line + strlen("buttoncheck: ");
    int hold = seconds < ProblemHoldSeconds ? seconds : ProblemHoldSeconds;
    check.View.SecondsLeft = hold;
    Show(check);
    for (int poll = 0; poll < hold * PollsPerSecond; ++poll) Pause();
    if (check.Output != NULL) fclose(check.Output);
    if (check.HaveDisplay) CloseScreen(check.Display);
    return 1;
  }
  snprintf(line, sizeof line, "buttoncheck: %s, for %d s or until START and SELECT are held together",
           ButtonDevicePath, seconds);
  Say(check, line);
  Say(check, "raw state   buttons held (SDL numbers: 8 START, 9 SELECT, 10 L, 11 R...)");
  Show(check);

  bool left = false;
  int readError = 0;
  for (int poll = 0; poll < seconds * PollsPerSecond && !left; ++poll) {
    uint32_t raw;
    errno = 0;
    bool read = ReadButtonDevice(fd, raw);
    if (!read && errno != 0 && errno != EAGAIN && errno != readError) {
      readError = errno;
      snprintf(line, sizeof line, "buttoncheck: reading %s: %s", ButtonDevicePath, strerror(readError));
      Say(check, line);
    }
    bool redraw = poll % PollsPerSecond == 0;
    check.View.SecondsLeft = seconds - poll / PollsPerSecond;
    if (read && (!check.View.HaveState || raw != check.View.Raw)) {
      char names[128];
      uint32_t pressed = PressedButtons(raw);
      ButtonNames(pressed, names, sizeof names);
      snprintf(line, sizeof line, "0x%08lx  %s", static_cast<unsigned long>(raw), names);
      Say(check, line);
      check.View.HaveState = true;
      check.View.Raw = raw;
      left = (pressed & LeaveButtons) == LeaveButtons;
      redraw = true;
    }
    if (redraw) Show(check);
    if (!left) Pause();
  }
  if (left)
    Say(check, "buttoncheck: START and SELECT held: ended");
  else if (!check.View.HaveState)
    Say(check, "buttoncheck: no state could be read: ended");
  else {
    snprintf(line, sizeof line, "buttoncheck: %d s passed: ended", seconds);
    Say(check, line);
  }
  close(fd);
  if (check.Output != NULL) fclose(check.Output);
  if (check.HaveDisplay) CloseScreen(check.Display);
  return 0;
}
