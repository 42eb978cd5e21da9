// The chart as a person gets it: the PNG file decoded with libpng, looked at in known places.
#include <gtest/gtest.h>
#include <png.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "battlog/chart/chartdraw.h"
#include "battlog/chart/glyphs.h"
#include "battlog/chart/pngwrite.h"
#include "battlog/report/report.h"
#include "battlog_logs.h"

namespace {

struct Decoded {
  bool ok = false;
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  Rgb At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Decoded Decode(const std::string &path) {
  Decoded d;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
  image.format = PNG_FORMAT_RGB;
  d.w = static_cast<int>(image.width);
  d.h = static_cast<int>(image.height);
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
  return d;
}

// The raster as the PNG file a person gets, read back.
Decoded WrittenAndDecoded(const Raster &r) {
  TempFolder t;
  std::string path = t.Path("chart.png"), error;
  if (!WritePng(r, path.c_str(), error)) {
    ADD_FAILURE() << error;
    return Decoded();
  }
  return Decode(path);
}

bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::string Show(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Pictures the encoder must carry through unchanged: noise (no repeats), flat colour (long runs),
// and stripes whose rows repeat the row above.
TEST(ChartPngTest, EveryPictureDecodesToItsOwnPixels) {
  std::vector<Rgb> palette;
  for (int i = 0; i < 256; ++i) palette.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  struct Case {
    const char *name;
    int w, h;
    int (*index)(int x, int y);
  } cases[] = {
      {"noise", 301, 97, [](int x, int y) { return int((x * 2654435761u + y * 40503u) >> 13) & 255; }},
      {"flat", 960, 600, [](int, int) { return 7; }},
      {"stripes", 40000, 3,
       [](int x, int) { return (x / 300) % 5; }},  // rows farther apart than deflate reaches
      {"one pixel", 1, 1, [](int, int) { return 200; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Raster r;
    MakeRaster(r, c.w, c.h, palette);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) r.px[size_t(y) * c.w + x] = uint8_t(c.index(x, y));
    Decoded d = WrittenAndDecoded(r);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.w, c.w);
    ASSERT_EQ(d.h, c.h);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) wrong += !Same(d.At(x, y), palette[r.px[size_t(y) * c.w + x]]);
    EXPECT_EQ(wrong, 0);
  }
}

// A write that fails half way leaves no half picture behind and says why; a pipe named as the chart
// is not removed with it.
TEST(ChartPngTest, AFailedWriteLeavesNothingBehind) {
  Raster big;  // noise, so that the file is larger than the limit and the pipe's buffer
  std::vector<Rgb> palette(256, Rgb{1, 2, 3});
  MakeRaster(big, 600, 600, palette);
  std::mt19937 noise(7);
  for (uint8_t &p : big.px) p = uint8_t(noise());
  TempFolder t;
  std::string error;

  struct sigaction ignore = {}, oldXfsz, oldPipe;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &oldXfsz);
  sigaction(SIGPIPE, &ignore, &oldPipe);
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 20000;
  setrlimit(RLIMIT_FSIZE, &small);
  bool ok = WritePng(big, t.Path("big.png").c_str(), error);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, strerror(EFBIG));
  struct stat st;
  EXPECT_NE(stat(t.Path("big.png").c_str(), &st), 0) << "a half picture is left";

  std::string fifo = t.Path("pipe.png");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread reader([&] {  // takes a little, then goes away
    FILE *f = fopen(fifo.c_str(), "rb");
    char buffer[1000];
    if (f) {
      (void)!fread(buffer, 1, sizeof buffer, f);
      fclose(f);
    }
  });
  ok = WritePng(big, fifo.c_str(), error);
  reader.join();
  sigaction(SIGXFSZ, &oldXfsz, nullptr);
  sigaction(SIGPIPE, &oldPipe, nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, strerror(EPIPE));
  EXPECT_EQ(stat(fifo.c_str(), &st), 0) << "the pipe was removed";
}

// Three five-hour runs from the report's log fixtures, whose lines cross the bands' names at the
// right: a fast F100 fall, a slow one, and F200 steps with two failed readings.
std::vector<ChartSeries> ThreeRuns() {
  struct Run {
    const char *name, *note;
    std::vector<Reading> readings;
  } made[] = {
      {"fast.csv", "F100  5:00  stopped", FallingF100(301, 880, 60)},
      {"slow.csv", "F100  5:00  stopped", FallingF100(301, 860, 18)},
      {"steps.csv", "F200  5:00  power cut", F200Steps(60, 120, 90, 31)},
  };
  made[2].readings[100].reading = made[2].readings[101].reading = 0;
  std::vector<ChartSeries> runs(3);
  for (int i = 0; i < 3; ++i) {
    StartSeries(runs[i], made[i].name);
    runs[i].Note = made[i].note;
    for (const Reading &r : made[i].readings)
      AddToSeries(runs[i], int64_t(r.seconds * 1000 + 0.5), uint16_t(r.reading));
  }
  return runs;
}

// The chart drawn for these runs is kept in tests/reference, so that any change to the picture is
// made on purpose: BATTMON_UPDATE_REFERENCE=1 writes today's drawing there instead of comparing, to
// be looked at and committed with the change.
TEST(ChartTest, PixelsAreThoseOfTheReference) {
  std::string reference = std::string(BATTMON_REFERENCE_DIR) + "/battlog/chart-three-runs.png";
  std::vector<ChartSeries> runs = ThreeRuns();
  Raster r;
  DrawChart(runs, r);
  const char *update = getenv("BATTMON_UPDATE_REFERENCE");
  if (update != nullptr && std::string(update) == "1") {
    std::string error;
    ASSERT_TRUE(WritePng(r, reference.c_str(), error)) << error;
    GTEST_SKIP() << "wrote " << reference;
  }
  Decoded was = Decode(reference);
  ASSERT_TRUE(was.ok);
  Decoded now = WrittenAndDecoded(r);
  ASSERT_TRUE(now.ok);
  ASSERT_EQ(now.w, was.w);
  ASSERT_EQ(now.h, was.h);
  int wrong = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < now.h; ++y)
    for (int x = 0; x < now.w; ++x)
      if (!Same(now.At(x, y), was.At(x, y)) && wrong++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY;
}

// Each band's name sits on a backing of the band's colour, above the lines that cross it.
TEST(ChartTest, TheBandsNamesAreAboveTheLines) {
  std::vector<ChartSeries> runs = ThreeRuns();
  Raster r;
  DrawChart(runs, r);
  Decoded d = WrittenAndDecoded(r);
  ASSERT_TRUE(d.ok);
  ChartLayout l = LayoutChart(runs);
  std::vector<Rgb> palette = ChartPalette();
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    int x, y, w, h, band = 0, name = 0, other = 0;
    ASSERT_TRUE(ChartBandLabelBox(l, level, x, y, w, h));
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) {
        Rgb c = d.At(xx, yy);
        if (Same(c, palette[ChartBandFirst + level]))
          ++band;
        else if (Same(c, palette[ChartBandLabelFirst + level]))
          ++name;
        else
          ++other;
      }
    EXPECT_EQ(other, 0);
    EXPECT_GT(name, 40);  // the name is written
    EXPECT_GT(band, name);
  }
  // The lines do cross there: the slow run at 4:45 and the fast one at 4:40 pass under "high"
  // and "empty".
  int x, y, w, h;
  ASSERT_TRUE(ChartBandLabelBox(l, 1, x, y, w, h));
  int lineY = ChartY(l, 860 - 18 * 4.75);
  EXPECT_GE(lineY, y);
  EXPECT_LT(lineY, y + h);
}

// Two runs: a F100 run falling for six hours and a F200 run that ends early.
struct TwoRuns {
  std::vector<ChartSeries> runs;
  TwoRuns() {
    runs.resize(2);
    StartSeries(runs[0], "fresh.csv");
    for (int m = 0; m <= 360; ++m)  // 30 an hour; no reading at 2:50 and 2:51
      AddToSeries(runs[0], m * 60000, m == 170 || m == 171 ? 0 : uint16_t(880 - m / 2));
    StartSeries(runs[1], "f200.csv");
    for (int m = 0; m <= 120; ++m) AddToSeries(runs[1], m * 60000, m < 60 ? 833 : 721);
  }
};

TEST(ChartTest, BandsLinesAndLegendWhereTheyBelong) {
  TwoRuns two;
  Raster r;
  DrawChart(two.runs, r);
  Decoded d = WrittenAndDecoded(r);
  ASSERT_TRUE(d.ok);
  ChartLayout l = LayoutChart(two.runs);
  EXPECT_EQ(d.w, 960);
  EXPECT_EQ(d.h, l.LegendTop + 2 * ChartLegendRowHeight + 10);
  EXPECT_EQ(l.HoursMax, 6);
  EXPECT_LE(l.ReadingLow, 560);  // all four bands show
  EXPECT_GE(l.ReadingHigh, 880);

  std::vector<Rgb> palette = ChartPalette();
  const int64_t hour = 3600000;
  struct Spot {
    const char *what;
    int x, y;
    uint8_t colour;
  } spots[] = {
      // Right of the F200 run's end and off the F100 line, between the grid lines.
      {"full band", ChartX(l, 4.6 * hour), ChartY(l, 875), uint8_t(ChartBandFirst + 0)},
      {"high band", ChartX(l, 4.6 * hour), ChartY(l, 775), uint8_t(ChartBandFirst + 1)},
      {"low band", ChartX(l, 2.4 * hour), ChartY(l, 665), uint8_t(ChartBandFirst + 2)},
      {"empty band", ChartX(l, 2.4 * hour), ChartY(l, 585), uint8_t(ChartBandFirst + 3)},
      {"F100 line after an hour", ChartX(l, 1.1 * hour), ChartY(l, 880 - 33), ChartRunFirst},
      {"F100 line at its end", ChartX(l, 6 * hour), ChartY(l, 700), ChartRunFirst},
      {"F200 line, full", ChartX(l, 0.4 * hour), ChartY(l, 833), uint8_t(ChartRunFirst + 1)},
      {"F200 line, high", ChartX(l, 1.7 * hour), ChartY(l, 721), uint8_t(ChartRunFirst + 1)},
      {"no reading: a gap", ChartX(l, 170.5 * 60000), ChartY(l, 795), uint8_t(ChartBandFirst + 1)},
      {"no reading: a tick", ChartX(l, 170 * 60000), l.PlotTop + l.PlotHeight - 5, ChartRunFirst},
      {"nothing after the F200 run", ChartX(l, 2.4 * hour), ChartY(l, 721), uint8_t(ChartBandFirst + 1)},
      {"first legend sample", ChartLegendLeft + 10, l.LegendTop + 7, ChartRunFirst},
      {"second legend sample", ChartLegendLeft + 10, l.LegendTop + ChartLegendRowHeight + 7,
       uint8_t(ChartRunFirst + 1)},
      {"left axis", l.PlotLeft - 1, l.PlotTop + 100, ChartAxis},
      {"outside the plot", 5, l.PlotTop + 100, ChartBackground},
  };
  for (const Spot &s : spots) {
    Rgb want = palette[s.colour], got = d.At(s.x, s.y);
    EXPECT_TRUE(Same(got, want)) << s.what << " at " << s.x << "," << s.y << ": " << Show(got)
                                 << " instead of " << Show(want);
  }
}

TEST(ChartTest, AGlitchFarOffTheScaleDoesNotFlattenTheRuns) {
  TwoRuns two;
  AddToSeries(two.runs[1], 121 * 60000, 65535);
  AddToSeries(two.runs[1], 122 * 60000, 3);
  ChartLayout l = LayoutChart(two.runs);
  EXPECT_LE(l.ReadingHigh, 1100);
  EXPECT_GE(l.ReadingLow, 300);
  EXPECT_EQ(ChartY(l, 65535), l.PlotTop);
  EXPECT_EQ(ChartY(l, 3), l.PlotTop + l.PlotHeight - 1);
}

// The time axis fits the longest run with at most ten ticks of a round step (five when the labels
// carry seconds, which are wider): a fast test run in seconds, a discharge in hours, a week in days.
TEST(ChartTest, TheTimeAxisHasARoundStepForAnyLength) {
  struct Case {
    int64_t ms;
    double step, max;  // in hours
  } cases[] = {
      {20000, 5.0 / 3600, 20.0 / 3600}, {300, 1.0 / 3600, 1.0 / 3600}, {900000, 2.0 / 60, 16.0 / 60},
      {3 * 3600000 + 60000, 0.5, 3.5},  {7 * 24 * 3600000LL, 24, 168},
  };
  for (const Case &c : cases) {
    std::vector<ChartSeries> runs(1);
    StartSeries(runs[0], "run.csv");
    AddToSeries(runs[0], 0, 800);
    AddToSeries(runs[0], c.ms, 700);
    ChartLayout l = LayoutChart(runs);
    SCOPED_TRACE(c.ms);
    EXPECT_NEAR(l.HoursStep, c.step, 1e-9);
    EXPECT_NEAR(l.HoursMax, c.max, 1e-9);
  }
}

// However long the log, a run's line keeps a bounded number of points, from its first to its last.
TEST(ChartTest, ALongRunIsThinnedToBoundedPoints) {
  ChartSeries s;
  StartSeries(s, "week.csv");
  const uint32_t count = 3000000;
  for (uint32_t i = 0; i < count; ++i) AddToSeries(s, int64_t(i) * 200, uint16_t(700 + i % 100));
  EXPECT_LT(s.Points.size(), ChartPointsMax);
  EXPECT_GT(s.Points.size(), ChartPointsMax / 4);
  EXPECT_EQ(s.Points.front().Ms, 0);
  EXPECT_EQ(s.Last.Ms, int64_t(count - 1) * 200);
  for (size_t i = 1; i < s.Points.size(); ++i)  // evenly spread
    ASSERT_EQ(s.Points[i].Ms - s.Points[i - 1].Ms, int64_t(s.Thin.Stride) * 200) << i;
}

// Whether the colour is at (x, y) or a pixel next to it: a thin line's pixels are where Bresenham
// puts them, a pixel either side of the exact place.
bool Near(const Decoded &d, int x, int y, Rgb colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Same(d.At(x + dx, y + dy), colour)) return true;
  return false;
}

// Whether a run's dashed truth (ending at truthEndMs) passes near the time at, within the few
// minutes either side that hold a dash.
bool OnTruth(const Decoded &d, const ChartLayout &l, int64_t truthEndMs, int64_t at, Rgb colour) {
  for (int64_t ms = at - 8 * 60000; ms <= at + 8 * 60000; ms += 30000)
    if (Near(d, ChartX(l, ms), ChartPanelY(l, truthEndMs - ms), colour)) return true;
  return false;
}

// Runs that showed a time left get the second panel: each run's truth falls a minute per minute
// to its empty point as a dashed line of its colour, what it showed is a thick line of that colour
// above or below it, and its range a band of the colour's tint around the thick line. A time left
// far above any truth stands at the top edge instead of squeezing the panel.
TEST(ChartTest, ThePanelOfTheTimeLeftShownAgainstTheTruth) {
  const int64_t hour = 3600000, minute = 60000;
  std::vector<ChartSeries> runs(3);
  StartSeries(runs[0], "long.csv");  // empty at 4:00, showed half as long again as the truth
  for (int m = 0; m <= 250; ++m)     // its range a third either side, until 3:20
    AddToSeries(runs[0], m * minute, uint16_t(800 - m * 192 / 240),
                m < 240 ? uint16_t((240 - m) * 15) : uint16_t(0),
                m < 200 ? uint16_t((240 - m) * 10) : ChartNoMinutes,
                m < 200 ? uint16_t((240 - m) * 20) : ChartNoMinutes);
  runs[0].TruthEndMs = 4 * hour;
  StartSeries(runs[1], "right.csv");  // empty at 2:00, right but for one wild line at 0:30
  for (int m = 0; m <= 120; ++m)
    AddToSeries(runs[1], m * minute, uint16_t(800 - m * 192 / 120),
                m == 30 ? 14400 : uint16_t((120 - m) * 10));
  runs[1].TruthEndMs = 2 * hour;
  StartSeries(runs[2], "none.csv");  // no time left shown: nothing in the panel
  for (int m = 0; m <= 200; ++m) AddToSeries(runs[2], m * minute, 700);

  ChartLayout l = LayoutChart(runs);
  ASSERT_TRUE(l.Panel);
  EXPECT_EQ(l.LeftHoursMax, 6);  // the long run's 1.5 times 4:00, not the wild line's 24:00
  EXPECT_GT(l.PanelTop, l.PlotTop + l.PlotHeight);
  EXPECT_GT(l.LegendTop, l.PanelTop + l.PanelHeight);
  Raster r;
  DrawChart(runs, r);
  Decoded d = WrittenAndDecoded(r);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.h, l.LegendTop + 3 * ChartLegendRowHeight + 10);
  std::vector<Rgb> palette = ChartPalette();
  Rgb longRun = palette[ChartRunFirst], rightRun = palette[ChartRunFirst + 1];
  Rgb longTint = palette[ChartRunTintFirst];
  EXPECT_TRUE(OnTruth(d, l, 4 * hour, 3 * hour, longRun)) << "the long run's truth at 3:00";
  EXPECT_TRUE(OnTruth(d, l, 4 * hour, 1 * hour, longRun)) << "the long run's truth at 1:00";
  EXPECT_TRUE(OnTruth(d, l, 2 * hour, 90 * minute, rightRun)) << "the right run's truth at 1:30";
  struct Spot {
    const char *what;
    int64_t at, left;
    Rgb colour;
  } spots[] = {
      {"the long run's range above its figure at 1:00", 1 * hour, 5 * hour + 20 * minute, longTint},
      {"the long run's range below its figure at 1:00", 1 * hour, 3 * hour + 40 * minute, longTint},
      {"what the long run showed at 1:00", 1 * hour, 4 * hour + 30 * minute, longRun},
      {"what the long run showed at 3:00", 3 * hour, 1 * hour + 30 * minute, longRun},
      {"the right run on its truth at 1:00", 1 * hour, 1 * hour, rightRun},
      {"the right run's wild line at the top", 30 * minute, 6 * hour, rightRun},
  };
  for (const Spot &s : spots)
    EXPECT_TRUE(Near(d, ChartX(l, s.at), ChartPanelY(l, s.left), s.colour)) << s.what;
  // Nothing of the third run, nor any truth, far from the lines: the panel's background; nor a
  // range where the run gave none.
  int x = ChartX(l, 3 * hour + 45 * minute), y = ChartPanelY(l, 5 * hour + 15 * minute);
  EXPECT_TRUE(Same(d.At(x, y), palette[ChartBackground])) << Show(d.At(x, y));
  x = ChartX(l, 3 * hour + 40 * minute), y = ChartPanelY(l, 40 * minute);
  EXPECT_TRUE(Same(d.At(x, y), palette[ChartBackground])) << "no range after 3:20: " << Show(d.At(x, y));
}

// The report hands each run's truth to the chart: the time from each line to the run's empty point.
TEST(ChartTest, TheReportDrawsEachRunsTruth) {
  TempFolder t;
  std::string log = LogHeader110();
  std::vector<ChartSeries> same(1);
  StartSeries(same[0], "run.csv");
  for (int m = 0; m < 200; ++m) {  // empty at 3:12, shown half as long again
    std::string left = m < 192 ? std::to_string(3 * (192 - m) / 2) + ".0" : "0.0";
    log += ReadingLine110(m * 60, "F100", 800 - m, left, m < 192 ? "rate" : "");
    AddToSeries(same[0], m * 60000, uint16_t(800 - m), uint16_t(m < 192 ? 15 * (192 - m) : 0));
  }
  same[0].TruthEndMs = 192 * 60000;
  std::string path = t.Write("run.csv", log), chart = t.Path("run.png");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunReport({path.c_str()}, chart.c_str()), 0);
  testing::internal::GetCapturedStdout();
  Decoded d = Decode(chart);
  ASSERT_TRUE(d.ok);
  ChartLayout l = LayoutChart(same);
  Rgb colour = ChartPalette()[ChartRunFirst];
  for (int m : {30, 96, 160})
    EXPECT_TRUE(OnTruth(d, l, 192 * 60000, m * 60000, colour)) << "the truth at " << m;
}

// The report hands a 1.2.0 log's range to the chart: a band of the run's tint around what it showed.
TEST(ChartTest, TheReportDrawsTheRangeOfA120Log) {
  TempFolder t;
  std::string log = LogHeader110();
  for (const char *from : {"1.1.0", "minutes_left,basis"}) {
    size_t at = log.find(from);
    log.replace(at, strlen(from),
                std::string(from) == "1.1.0" ? "1.2.0" : "minutes_left,basis,minutes_low,minutes_high");
  }
  std::vector<ChartSeries> same(1);
  StartSeries(same[0], "run.csv");
  for (int m = 0; m < 200; ++m) {  // empty at 3:12, shown right, its range from half to twice the truth
    int left = 192 - m;
    std::string line = ReadingLine110(m * 60, "F100", 800 - m, m < 192 ? std::to_string(left) + ".0" : "0.0",
                                      m < 192 ? "rate" : "");
    line.pop_back();
    log += line + (m < 192 ? "," + std::to_string(left / 2) + ".0," + std::to_string(left * 2) + ".0\n"
                           : ",0.0,0.0\n");
    AddToSeries(same[0], m * 60000, uint16_t(800 - m), uint16_t(m < 192 ? 10 * left : 0));
  }
  same[0].TruthEndMs = 192 * 60000;
  std::string path = t.Write("run.csv", log), chart = t.Path("run.png");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunReport({path.c_str()}, chart.c_str()), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("skipped   nothing"), out.find("skipped")) << out;
  Decoded d = Decode(chart);
  ASSERT_TRUE(d.ok);
  ChartLayout l = LayoutChart(same);
  Rgb tint = ChartPalette()[ChartRunTintFirst];
  for (int m : {96, 150}) {
    int x = ChartX(l, m * 60000);
    EXPECT_TRUE(Same(d.At(x, ChartPanelY(l, (192 - m) * 60000 * 3 / 2)), tint))
        << "above the figure at " << m;
    EXPECT_TRUE(Same(d.At(x, ChartPanelY(l, (192 - m) * 60000 * 3 / 4)), tint))
        << "below the figure at " << m;
    EXPECT_FALSE(Same(d.At(x, ChartPanelY(l, (192 - m) * 60000 * 5 / 2)), tint))
        << "above the range at " << m;
  }
}

// A fast run (a reading every 0.05 s, its seconds with three decimals) draws as the straight fall it
// is, not as steps of a tenth of a second; the report keeps its times in milliseconds.
TEST(ChartTest, AFastRunIsNoStaircase) {
  TempFolder t;
  std::string log = LogHeader110("DEBUG", "0.05");
  for (int i = 0; i <= 20; ++i) log += ReadingLine110(i * 0.05, "DEBUG", 880 - 20 * i, "", "", 3);
  std::string path = t.Write("fast.csv", log), chart = t.Path("fast.png");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunReport({path.c_str()}, chart.c_str()), 0);
  testing::internal::GetCapturedStdout();
  Decoded d = Decode(chart);
  ASSERT_TRUE(d.ok);
  // The first reading's column holds its mark and the start of a line sloping away: with times in
  // tenths, the second reading (0.05 s) would stand in the same column, 20 counts lower.
  std::vector<ChartSeries> one(1);
  StartSeries(one[0], "fast.csv");
  for (int i = 0; i <= 20; ++i) AddToSeries(one[0], i * 50, uint16_t(880 - 20 * i));
  ChartLayout l = LayoutChart(one);
  Rgb colour = ChartPalette()[ChartRunFirst];
  int x = ChartX(l, 0) + 2, inked = 0;
  for (int y = l.PlotTop; y < l.PlotTop + l.PlotHeight; ++y) inked += Same(d.At(x, y), colour);
  EXPECT_GE(inked, 3);
  EXPECT_LE(inked, 8) << "the second reading is drawn in the first one's column";
}

// A file of very many short runs (joined by hand, or made to harm) is reported whole, but the chart
// draws its first runs only, and says so: its legend would grow a row for each.
TEST(ChartTest, TheChartDrawsAFewDozenRunsAtMost) {
  TempFolder t;
  std::string many;
  for (int i = 0; i < 40; ++i) many += RunLog("F100", {{0, 700}, {60, 699}});
  std::string path = t.Write("many.csv", many), chart = t.Path("many.png");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunReport({path.c_str()}, chart.c_str()), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(path + ", run 40 from line 196\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nchart: " + chart + ", the first 32 of 40 runs\n"), std::string::npos) << out;
  Decoded d = Decode(chart);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.h, 550 + 32 * ChartLegendRowHeight + 10);
}

TEST(ChartTest, TheReportWritesAChartOfItsLogs) {
  TempFolder t;
  std::string a = t.Write("a.csv", RunLog("F100", FallingF100(90, 850, 60)));
  std::string b = t.Write("b.csv", RunLog("F200", F200Steps(10, 20, 30, 5), 3900));
  std::string chart = t.Path("chart.png");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunReport({a.c_str(), b.c_str()}, chart.c_str()), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("chart: " + chart + "\n"), std::string::npos) << out;
  Decoded d = Decode(chart);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.w, 960);
}

}  // namespace
