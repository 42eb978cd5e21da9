// The status screen of battlog-status.gpe, from the logs in a folder: a live log with its time left
// and range, a stale one, one dated after the clock, one without an estimate, one whose last line
// is garbled, and no log at all; each against its reference picture (BATTMON_UPDATE_REFERENCE=1
// writes them instead).
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <utime.h>

#include <string>
#include <vector>

#include "battery/level.h"
#include "battlog/chart/pngwrite.h"
#include "battlog/screen/status.h"
#include "battlog_logs.h"

namespace {

const int64_t Start = 1797328800;  // 2026-12-15T10:00:00Z, where battlog_logs' runs start

// A 1.2.0 run of F100 readings a minute apart, falling from 900 by 2 a minute; from minute 10 on,
// the time left with its range.
std::string Run120(int minutes, bool stopped, bool estimates) {
  std::string log =
      "# battlog 1.2.0: battery readings, one line each; a run cut off by the power may end inside a line\n"
      "# mode F100, interval 60 s, window 600 s, empty at 608, started " +
      UtcAt(0) +
      "\n# learned from no earlier run\n"
      "time,seconds,mode,reading,level,minutes_left,basis,minutes_low,minutes_high\n";
  for (int m = 0; m < minutes; ++m) {
    int reading = 900 - 2 * m;
    char line[160];
    double left = (reading - 608) / 2.0;
    if (estimates && m >= 10)
      snprintf(line, sizeof line, "%s,%d.0,F100,%d,%d,%.1f,rate,%.1f,%.1f\n", UtcAt(m * 60).c_str(), m * 60,
               reading, (int)LevelOf((uint16_t)reading), left, left * 0.8, left * 1.3);
    else
      snprintf(line, sizeof line, "%s,%d.0,F100,%d,%d,,,,\n", UtcAt(m * 60).c_str(), m * 60, reading,
               (int)LevelOf((uint16_t)reading));
    log += line;
  }
  if (stopped) log += "# stopped after " + std::to_string((minutes - 1) * 60 + 30) + ".000 s\n";
  return log;
}

void ExpectPicture(const Raster &r, const std::string &name) {
  std::string path = std::string(BATTMON_REFERENCE_DIR) + "/battlog/" + name;
  std::string error;
  if (getenv("BATTMON_UPDATE_REFERENCE") != nullptr) {
    ASSERT_TRUE(WritePng(r, path.c_str(), error)) << error;
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(int(image.width), r.w);
  ASSERT_EQ(int(image.height), r.h);
  int differing = 0;
  for (int i = 0; i < r.w * r.h; ++i) {
    const Rgb &c = r.palette[r.px[i]];
    if ((c.r != rgb[3 * i] || c.g != rgb[3 * i + 1] || c.b != rgb[3 * i + 2]) && differing++ < 3)
      ADD_FAILURE() << name << ": pixel (" << i % r.w << ", " << i / r.w << ") differs";
  }
  EXPECT_EQ(differing, 0) << name;
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string all;
  for (const std::string &l : lines) all += l + "\n";
  return all;
}

TEST(BattlogStatus, EachKindOfFolderOnItsScreen) {
  struct Case {
    const char *name;
    std::string log;       // battlog-004.csv, or none
    int64_t now;           // seconds after the start
    const char *expected;  // the status lines
  } cases[] = {
      {"status-live.png", Run120(40, false, true), 39 * 60 + 20,
       "logging to battlog-004.csv\nsince 2026-12-15 10:00 UTC\nlast reading 822 (high), 20 s ago\n"
       "time left 1 h 47 min (1 h 26 min to 2 h 19 min)\n"},
      {"status-stale.png", Run120(40, false, true), 39 * 60 + 600,
       "not logging; the last run: battlog-004.csv\nstarted 2026-12-15 10:00 UTC\n"
       "ran 39:00, no stop line (the power went?)\nlast reading 822 (high)\n"},
      // The clock fell back an hour after the run ended (the batteries were out): no logger writes.
      {"status-ahead.png", Run120(40, false, true), 39 * 60 + 20 - 3600,
       "not logging; the last run: battlog-004.csv\nstarted 2026-12-15 10:00 UTC\n"
       "ran 39:00, no stop line (the power went?)\nlast reading 822 (high)\n"
       "its last line is dated after now: clock set back?\n"},
      {"status-no-estimate.png", Run120(8, false, false), 7 * 60 + 30,
       "logging to battlog-004.csv\nsince 2026-12-15 10:00 UTC\nlast reading 886 (full), 30 s ago\n"
       "time left: not known yet\n"},
      {"status-garbled.png", Run120(30, true, true) + "2026-12-15T10:3\x01garbage\n", 30 * 60 + 10,
       "not logging; the last run: battlog-004.csv\nstarted 2026-12-15 10:00 UTC\nran 29:30, stopped\n"
       "last reading 842 (full)\n1 line skipped (cut off or garbled)\n"},
      {"status-no-log.png", "", 0,
       "not logging: no log here\n(looked for files that begin \"# battlog\")\n"
       "start battlog (on the console battlog.gpe)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFile(folder.Path("notes.csv"), "not a numbered log\n");
    if (!c.log.empty()) {
      WriteFile(folder.Path("battlog-002.csv"), RunLog("F100", FallingF100(20, 900, 60), 1200));  // older
      WriteFile(folder.Path("battlog-004.csv"), c.log);
    }
    StatusFacts facts;
    GatherStatus(folder.dir.c_str(), Start + c.now, facts);
    EXPECT_EQ(Joined(StatusLines(facts, Start + c.now)), c.expected);
    Raster r;
    DrawStatus(r, 320, 240, facts, Start + c.now);
    ExpectPicture(r, c.name);
  }
}

// Logs named by hand (--output, as in the README's demo) are known by their first line, whatever
// their name: the one written last is the status's. A numbered log still goes first.
TEST(BattlogStatus, LogsNamedByHandAreKnownByTheirFirstLine) {
  TempFolder folder;
  const int64_t now = Start + 39 * 60 + 20;
  auto writeAt = [&](const std::string &name, const std::string &bytes, int64_t when) {
    WriteFile(folder.Path(name), bytes);
    struct utimbuf times = {static_cast<time_t>(when), static_cast<time_t>(when)};
    ASSERT_EQ(utime(folder.Path(name).c_str(), &times), 0);
  };
  writeAt("first.csv", RunLog("F100", FallingF100(20, 900, 60), 1200), now - 7200);
  writeAt("second.run", Run120(40, false, true), now - 20);
  writeAt("notes.csv", "not a log\n", now);  // written last, but no log
  StatusFacts facts;
  GatherStatus(folder.dir.c_str(), now, facts);
  EXPECT_EQ(facts.Name, "second.run");
  EXPECT_TRUE(facts.Live);
  writeAt("battlog-001.csv", RunLog("F100", FallingF100(20, 900, 60), 1200), now - 9000);
  GatherStatus(folder.dir.c_str(), now, facts);
  EXPECT_EQ(facts.Name, "battlog-001.csv");
}

}  // namespace
