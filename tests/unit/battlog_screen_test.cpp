// The notice on the console's screen, drawn into a regular file that stands for its framebuffer
// (320 x 240, RGB565), against a reference picture; and nothing drawn where there is no framebuffer.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "battlog/chart/pngwrite.h"
#include "battlog/screen/notice.h"
#include "support/harness.h"

namespace {

const int Width = 320, Height = 240;

struct ScreenFile : ::testing::Test {
  std::string dir = MakeTempDir("screen");
  std::string fb = dir + "/fb0";
  void SetUp() override {
    WriteFile(fb, std::string(Width * Height * 2, '\0'));
    setenv(ScreenVariable, fb.c_str(), 1);
  }
  void TearDown() override {
    unsetenv(ScreenVariable);
    RemoveTree(dir);
  }
};

// The framebuffer file's pixels against a PNG's, each colour cut to RGB565 as the screen holds it.
// Set BATTMON_UPDATE_REFERENCE=1 to write the reference from DrawNotice instead.
void ExpectScreenMatches(const std::string &screen, const char *text, const std::string &reference) {
  if (getenv("BATTMON_UPDATE_REFERENCE") != nullptr) {
    Raster r;
    DrawNotice(r, Width, Height, text);
    std::string error;
    ASSERT_TRUE(WritePng(r, reference.c_str(), error)) << error;
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, reference.c_str())) << reference;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(image.width, unsigned(Width));
  ASSERT_EQ(image.height, unsigned(Height));
  ASSERT_EQ(screen.size(), size_t(Width * Height * 2));
  int differing = 0;
  for (int i = 0; i < Width * Height; ++i) {
    unsigned v = (unsigned char)screen[2 * i] | (unsigned char)screen[2 * i + 1] << 8;
    unsigned want = (rgb[3 * i] >> 3) << 11 | (rgb[3 * i + 1] >> 2) << 5 | rgb[3 * i + 2] >> 3;
    if (v != want && differing++ < 5)
      ADD_FAILURE() << "pixel (" << i % Width << ", " << i / Width << "): " << std::hex << v << ", not "
                    << want;
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(ScreenFile, TheNoticesAsTheReferencePicturesHaveThem) {
  struct Case {
    const char *text, *picture;
  } cases[] = {
      {"battlog: logging to battlog-004.csv", "notice-logging.png"},
      {"battlog: stopped after 3:12 (battlog-004.csv)", "notice-stopped.png"},
      {"battlog: cannot create a battlog-NNN.csv in this folder: Read-only file system", "notice-error.png"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ShowNotice(c.text);
    ExpectScreenMatches(ReadFile(fb), c.text, std::string(BATTMON_REFERENCE_DIR) + "/battlog/" + c.picture);
  }
}

TEST_F(ScreenFile, NoFramebufferNothingDrawnNothingFails) {
  std::string before = ReadFile(fb);
  unsetenv(ScreenVariable);
  ShowNotice("battlog: logging to battlog-001.csv");  // not asked for: as on a PC
  setenv(ScreenVariable, (dir + "/none").c_str(), 1);
  ShowNotice("battlog: logging to battlog-001.csv");
  struct stat st;
  EXPECT_NE(stat((dir + "/none").c_str(), &st), 0) << "no file made where there is no framebuffer";
  setenv(ScreenVariable, dir.c_str(), 1);
  ShowNotice("battlog: logging to battlog-001.csv");  // a folder
  WriteFile(dir + "/small", "not a screen");
  setenv(ScreenVariable, (dir + "/small").c_str(), 1);
  ShowNotice("battlog: logging to battlog-001.csv");
  EXPECT_TRUE(ReadFile(dir + "/small") == "not a screen") << "a file of another size is no screen";
  EXPECT_TRUE(ReadFile(fb) == before) << "the screen's file was written";
}

}  // namespace
