// `battlog notice TEXT`, the command the console's launchers draw their own failures with: the
// built program draws what the logger's own notice draws, nothing without a screen named, and only
// the usage on wrong arguments. A regular file of the screen's size stands for the framebuffer.
// And what every command answers to --help, and `battlog status`'s exit statuses.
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

// Each command's --help is its own usage, never taken for a file or a folder; the general usage
// names every command.
TEST(BattlogCommands, EachAnswersHelpWithItsOwnUsage) {
  InTempDir folder("help");
  struct Case {
    const char *command;
    const char *usage;
  } cases[] = {
      {"report", "usage: battlog report FILE"},
      {"replay", "usage: battlog replay LOG"},
      {"status", "usage: battlog status [FOLDER]"},
      {"notice", "usage: battlog notice TEXT"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    for (const char *help : {"--help", "-h"}) {
      std::string out;
      EXPECT_EQ(RunCommand({"sh", "-c", BattlogPath() + " " + c.command + " " + help + " 2>&1"}, &out), 0);
      EXPECT_EQ(out.rfind(c.usage, 0), 0u) << out;
    }
  }
  std::string out;
  EXPECT_EQ(RunCommand({BattlogPath(), "--help"}, &out), 0);
  for (const char *command : {"report", "replay", "status", "notice", "toggle"})
    EXPECT_NE(out.find(std::string("battlog ") + command + " "), std::string::npos) << command << " not in:\n"
                                                                                    << out;
}

// A folder that cannot be read is a failure with its reason (status 1); a wrong command line is 2.
TEST(BattlogCommands, StatusSaysWhyAFolderCannotBeRead) {
  InTempDir folder("status");
  std::string out;
  EXPECT_EQ(RunCommand({"sh", "-c", BattlogPath() + " status missing 2>&1"}, &out), 1);
  EXPECT_EQ(out, "battlog: cannot read the folder missing: No such file or directory\n");
  EXPECT_EQ(RunCommand({BattlogPath(), "status", ".", "."}), 2);
  EXPECT_EQ(RunCommand({BattlogPath(), "status", "--output", "x"}), 2);
  std::string lines;
  EXPECT_EQ(RunCommand({BattlogPath(), "status", "."}, &lines), 0);
  EXPECT_EQ(lines.rfind("not logging: no log here\n", 0), 0u) << lines;
}

}  // namespace
