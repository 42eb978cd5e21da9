// The real device layer on real files and nodes in a private folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "state/state.h"
#include "battery/devices.h"
#include "battery/startmode.h"
#include "battery/sampling.h"
#include "support/descriptors.h"
#include "support/harness.h"

namespace {

// Every test must close what it opens: the number of open descriptors is taken before the body and
// compared after it.
class BatteryDevices : public testing::Test {
 protected:
  std::string dir;
  int before = 0;
  void SetUp() override {
    dir = MakeTempDir("devices");
    before = OpenDescriptors();
  }
  void TearDown() override {
    EXPECT_EQ(OpenDescriptors(), before) << "descriptor left open";
    RemoveTree(dir);
  }
  std::string File(const std::string &name, const std::string &bytes) {
    std::string path = dir + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    // Binary mode and an explicit size keep zero bytes in the file.
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
  }
};

// Five bytes read two at a time give 2, 2, 1 and then 0, since the descriptor keeps its position
// between calls.
TEST_F(BatteryDevices, ReadsDeliverTheFileBytesInOrderThenEndOfFile) {
  std::string path = File("batt", std::string("\x01\x02\x03\x04\x05", 5));
  int fd = OpenDevice(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // F_GETFL also returns status flags, so the mask keeps just the access mode.
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_ACCMODE, O_RDONLY);
  unsigned char buf[2] = {0xAA, 0xAA};
  EXPECT_EQ(ReadDevice(fd, buf, 2), 2);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 2);
  EXPECT_EQ(ReadDevice(fd, buf, 2), 2);
  EXPECT_EQ(buf[0], 3);
  EXPECT_EQ(ReadDevice(fd, buf, 2), 1);
  EXPECT_EQ(buf[0], 5);
  EXPECT_EQ(buf[1], 4) << "a short read leaves the rest of the buffer alone";
  EXPECT_EQ(ReadDevice(fd, buf, 2), 0);
  EXPECT_EQ(CloseDevice(fd), 0);
}

TEST_F(BatteryDevices, TheAdcRequestOnAPlainFileFailsHarmlessly) {
  // The length is given because the second byte is zero, which would otherwise end the string
  // after one byte.
  std::string path = File("mmsp2adc", std::string("\x02\x00\xff\xff", 4));
  int fd = OpenDevice(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // Cleared so that an old error cannot pass for the answer to this request.
  errno = 0;
  EXPECT_EQ(ControlDevice(fd, AdcBatteryRequest, 0), -1);
  // Linux answers ENOTTY; qemu-user answers ENOSYS to a request it does not know.
  EXPECT_TRUE(errno == ENOTTY || errno == ENOSYS) << errno;
  unsigned char record[4];
  EXPECT_EQ(ReadDevice(fd, record, 4), 4) << "the descriptor still reads after the failed request";
  EXPECT_EQ(record[0], 2);
  EXPECT_EQ(CloseDevice(fd), 0);
}

TEST_F(BatteryDevices, ANodeThatExistsButCannotBeOpenedGivesMinusOne) {
  // A socket node cannot be opened by anyone, root included.
  std::string path = dir + "/mmsp2adc";
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  // Binding creates the socket node in the folder. The stat below proves it exists, so the failed
  // open is not simply a missing path.
  ASSERT_EQ(bind(s, (sockaddr *)&addr, sizeof addr), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(OpenDevice(path.c_str(), O_RDONLY), -1);
  close(s);

  EXPECT_EQ(OpenDevice((dir + "/absent").c_str(), O_RDONLY), -1);
  // Root may open a file whatever its permission bits, so this part only holds for other users.
  if (geteuid() != 0) {
    std::string locked = File("batt", "xx");
    chmod(locked.c_str(), 0);
    EXPECT_EQ(OpenDevice(locked.c_str(), O_RDONLY), -1);
  }
}

TEST_F(BatteryDevices, SamplingAndProbeOverTheRealLayerLeaveNothingOpen) {
  // The expected log relies on both opens failing. ReadBattery then returns 0 in either mode, with
  // one error line for the one device that mode uses, and the probe tries the ADC before the
  // battery file.
  if (access(BattDevicePath, F_OK) == 0 || access(AdcDevicePath, F_OK) == 0)
    GTEST_SKIP() << "this machine has battery device files of its own";
  testing::internal::CaptureStdout();
  EXPECT_EQ(ReadBattery(ModeF100), 0);
  EXPECT_EQ(ReadBattery(ModeF200), 0);
  ProbeDevices();
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error opening \"/dev/batt\"\nError opening \"/dev/mmsp2adc\"\n"
            "\"/dev/mmsp2adc\" Not found...\n\"/dev/batt\" Not found...\nUsing PC/DEBUG mode\n");
  EXPECT_EQ(AppState.Mode, ModeDebug);
}

}  // namespace
