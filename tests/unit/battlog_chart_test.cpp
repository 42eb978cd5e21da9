// The chart as a person gets it: the PNG file decoded with libpng, looked at in known places.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battlog/chart/chartdraw.h"
#include "battlog/chart/deflate.h"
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

Decoded Decode(const std::vector<uint8_t> &png) {
  Decoded d;
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return d;
  image.format = PNG_FORMAT_RGB;
  d.w = static_cast<int>(image.width);
  d.h = static_cast<int>(image.height);
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
  return d;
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
    MakeRaster(&r, c.w, c.h, palette);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) r.px[size_t(y) * c.w + x] = uint8_t(c.index(x, y));
    std::vector<uint8_t> png;
    EncodePng(r, &png);
    Decoded d = Decode(png);
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.w, c.w);
    ASSERT_EQ(d.h, c.h);
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) wrong += !Same(d.At(x, y), palette[r.px[size_t(y) * c.w + x]]);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ChartPngTest, ChecksumsOfKnownBytes) {
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};
  EXPECT_EQ(Crc32(iend, 4), 0xAE426082u);  // every PNG ends with it
  const uint8_t wiki[] = {'W', 'i', 'k', 'i', 'p', 'e', 'd', 'i', 'a'};
  EXPECT_EQ(Adler32(wiki, sizeof wiki), 0x11E60398u);
}

// Two runs: a F100 run falling for six hours and a F200 run that ends early.
struct TwoRuns {
  std::vector<ChartSeries> runs;
  TwoRuns() {
    runs.resize(2);
    StartSeries(&runs[0], "fresh.csv");
    for (int m = 0; m <= 360; ++m)  // 30 an hour; no reading at 2:50 and 2:51
      AddToSeries(&runs[0], m * 600, m == 170 || m == 171 ? 0 : uint16_t(880 - m / 2));
    StartSeries(&runs[1], "f200.csv");
    for (int m = 0; m <= 120; ++m) AddToSeries(&runs[1], m * 600, m < 60 ? 833 : 721);
  }
};

TEST(ChartTest, BandsLinesAndLegendWhereTheyBelong) {
  TwoRuns two;
  Raster r;
  DrawChart(two.runs, &r);
  std::vector<uint8_t> png;
  EncodePng(r, &png);
  Decoded d = Decode(png);
  ASSERT_TRUE(d.ok);
  ChartLayout l = LayoutChart(two.runs);
  EXPECT_EQ(d.w, 960);
  EXPECT_EQ(d.h, l.legendTop + 2 * ChartLegendRowHeight + 10);
  EXPECT_EQ(l.hoursMax, 6);
  EXPECT_LE(l.readingLow, 560);  // all four bands show
  EXPECT_GE(l.readingHigh, 880);

  std::vector<Rgb> palette = ChartPalette();
  const uint32_t hour = 36000;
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
      {"no reading: a gap", ChartX(l, 170.5 * 600), ChartY(l, 795), uint8_t(ChartBandFirst + 1)},
      {"no reading: a tick", ChartX(l, 170 * 600), l.plotTop + l.plotHeight - 5, ChartRunFirst},
      {"nothing after the F200 run", ChartX(l, 2.4 * hour), ChartY(l, 721), uint8_t(ChartBandFirst + 1)},
      {"first legend sample", ChartLegendLeft + 10, l.legendTop + 7, ChartRunFirst},
      {"second legend sample", ChartLegendLeft + 10, l.legendTop + ChartLegendRowHeight + 7,
       uint8_t(ChartRunFirst + 1)},
      {"left axis", l.plotLeft - 1, l.plotTop + 100, ChartAxis},
      {"outside the plot", 5, l.plotTop + 100, ChartBackground},
  };
  for (const Spot &s : spots) {
    Rgb want = palette[s.colour], got = d.At(s.x, s.y);
    EXPECT_TRUE(Same(got, want)) << s.what << " at " << s.x << "," << s.y << ": " << Show(got)
                                 << " instead of " << Show(want);
  }
}

TEST(ChartTest, AGlitchFarOffTheScaleDoesNotFlattenTheRuns) {
  TwoRuns two;
  AddToSeries(&two.runs[1], 121 * 600, 65535);
  AddToSeries(&two.runs[1], 122 * 600, 3);
  ChartLayout l = LayoutChart(two.runs);
  EXPECT_LE(l.readingHigh, 1100);
  EXPECT_GE(l.readingLow, 300);
  EXPECT_EQ(ChartY(l, 65535), l.plotTop);
  EXPECT_EQ(ChartY(l, 3), l.plotTop + l.plotHeight - 1);
}

// The time axis fits the longest run with at most ten ticks of a round step (five when the labels
// carry seconds, which are wider): a fast test run in seconds, a discharge in hours, a week in days.
TEST(ChartTest, TheTimeAxisHasARoundStepForAnyLength) {
  struct Case {
    uint32_t tenths;
    double step, max;  // in hours
  } cases[] = {
      {200, 5.0 / 3600, 20.0 / 3600}, {3, 1.0 / 3600, 1.0 / 3600}, {9000, 2.0 / 60, 16.0 / 60},
      {3 * 36000 + 600, 0.5, 3.5},    {7 * 24 * 36000, 24, 168},
  };
  for (const Case &c : cases) {
    std::vector<ChartSeries> runs(1);
    StartSeries(&runs[0], "run.csv");
    AddToSeries(&runs[0], 0, 800);
    AddToSeries(&runs[0], c.tenths, 700);
    ChartLayout l = LayoutChart(runs);
    SCOPED_TRACE(c.tenths);
    EXPECT_NEAR(l.hoursStep, c.step, 1e-9);
    EXPECT_NEAR(l.hoursMax, c.max, 1e-9);
  }
}

// However long the log, a run's line keeps a bounded number of points, from its first to its last.
TEST(ChartTest, ALongRunIsThinnedToBoundedPoints) {
  ChartSeries s;
  StartSeries(&s, "week.csv");
  const uint32_t count = 3000000;
  for (uint32_t i = 0; i < count; ++i) AddToSeries(&s, i * 2, uint16_t(700 + i % 100));
  EXPECT_LT(s.points.size(), ChartPointsMax);
  EXPECT_GT(s.points.size(), ChartPointsMax / 4);
  EXPECT_EQ(s.points.front().tenths, 0u);
  EXPECT_EQ(s.last.tenths, (count - 1) * 2);
  for (size_t i = 1; i < s.points.size(); ++i)  // evenly spread
    ASSERT_EQ(s.points[i].tenths - s.points[i - 1].tenths, s.stride * 2) << i;
}

TEST(ChartTest, TheReportWritesAChartOfItsLogs) {
  TempFolder t;
  std::string a = t.Write("a.csv", RunLog("F100", FallingF100(90, 850, 60)));
  std::string b = t.Write("b.csv", RunLog("F200", F200Steps(10, 20, 30, 5), 3900));
  std::string chart = t.Path("chart.png");
  std::vector<std::string> args = {a, b, "--chart", chart};
  std::vector<char *> argv;
  for (std::string &s : args) argv.push_back(&s[0]);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunReport(int(argv.size()), argv.data()), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("chart: " + chart + "\n"), std::string::npos) << out;
  std::string bytes = ReadFile(chart);
  Decoded d = Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.w, 960);
}

}  // namespace
