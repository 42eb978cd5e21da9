// `battlog notice TEXT`, the command the console's launchers draw their own failures with: the
// built program draws what the logger's own notice draws, nothing without a screen named, and only
// the usage on wrong arguments. A regular file of the screen's size stands for the framebuffer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "battlog/screen/notice.h"
#include "support/harness.h"

namespace {

const size_t ScreenSize = 320 * 240 * 2;  // the console's framebuffer, RGB565

TEST(BattlogNotice, DrawsWhatTheLoggerDrawsOrNothing) {
  InTempDir folder("notice");
  const std::string blank(ScreenSize, '\0');
  WriteFile("fb0", blank);
  WriteFile("mine", blank);
  const char *text =
      "battlog.gpe: cannot write in /mnt/sd/battmon (a read-only or full card?): battlog not started";
  setenv(ScreenVariable, "fb0", 1);
  EXPECT_EQ(RunCommand({BattlogPath(), "notice"}), 2);
  EXPECT_EQ(RunCommand({BattlogPath(), "notice", text, "more"}), 2);
  EXPECT_TRUE(ReadFile("fb0") == blank) << "drawn despite wrong arguments";
  unsetenv(ScreenVariable);
  EXPECT_EQ(RunCommand({BattlogPath(), "notice", text}), 0);
  EXPECT_TRUE(ReadFile("fb0") == blank) << "drawn without a screen named";
  setenv(ScreenVariable, "fb0", 1);
  EXPECT_EQ(RunCommand({BattlogPath(), "notice", text}), 0);
  setenv(ScreenVariable, "mine", 1);
  ShowNotice(text);
  unsetenv(ScreenVariable);
  EXPECT_TRUE(ReadFile("fb0") != blank) << "nothing drawn";
  EXPECT_TRUE(ReadFile("fb0") == ReadFile("mine")) << "not the picture the logger's own notice draws";
}

}  // namespace
