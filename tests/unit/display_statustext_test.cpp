// DrawStatusText: the texts by mode and reading, and where the two lines go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "state/state.h"
#include "display/placement.h"
#include "display/statustext.h"
#include "display_fixture.h"

namespace {

using DisplayStatusText = DisplayScene;

TEST_F(DisplayStatusText, TextsByModeAndReading) {
  struct Case {
    uint8_t mode;
    uint16_t reading;
    const char *status, *model;
  } cases[] = {
      {ModeF100, 700, "Charge level: 1 (700)", "GP2X F100"},
      {ModeF100, 0, "Error reading \"/dev/batt\"", "GP2X F100"},
      {ModeF100, 65535, "Charge level: 3 (65535)", "GP2X F100"},
      {ModeF200, 833, "Charge level: 3 (833 Aprox.)", "GP2X F200"},
      {ModeF200, 600, "Charge level: 0 (600 Aprox.)", "GP2X F200"},
      {ModeF200, 0, "Error reading \"/dev/mmsp2adc\"", "GP2X F200"},
      {ModeDebug, 721, "Charge level: 2 (721)", "PC/DEBUG Mode"},
      {ModeDebug, 0, "Charge level: 0 (0)", "PC/DEBUG Mode"},
  };
  for (const Case &c : cases) {
    AppState.Mode = c.mode;
    ReleaseTextLines();  // both lines rendered afresh, so both texts reach the font
    Rendered.clear();
    RecordBlits = true;
    DrawStatusText(c.reading);
    RecordBlits = false;
    ASSERT_EQ(Rendered.size(), 2u);
    EXPECT_EQ(Rendered[0], c.status);
    EXPECT_EQ(Rendered[1], c.model);
  }
  for (uint8_t mode : {3, 255}) {
    AppState.Mode = mode;
    Rendered.clear();
    Blits.clear();
    RecordBlits = true;
    DrawStatusText(700);
    RecordBlits = false;
    EXPECT_TRUE(Rendered.empty() && Blits.empty()) << "mode " << int(mode);
  }
}

// The status line as DrawStatusText renders it for a mode and a reading.
std::string StatusLineFor(uint8_t mode, uint16_t reading) {
  AppState.Mode = mode;
  ReleaseTextLines();
  Rendered.clear();
  RecordBlits = true;
  DrawStatusText(reading);
  RecordBlits = false;
  return Rendered.empty() ? std::string() : Rendered[0];
}

// True when text is pattern, where "..." in the pattern stands for any text.
bool MatchesExample(const std::string &text, const std::string &pattern) {
  const std::string any = "...";
  size_t cut = pattern.find(any);
  if (cut == std::string::npos) return text == pattern;
  const std::string head = pattern.substr(0, cut), rest = pattern.substr(cut + any.size());
  if (text.compare(0, head.size(), head) != 0) return false;
  for (size_t from = head.size(); from <= text.size(); ++from)
    if (MatchesExample(text.substr(from), rest)) return true;
  return false;
}

// The text of the example quoted on a line of the manual page (\(lq "TEXT" \(rq), if any.
bool QuotedExample(const std::string &line, std::string *text) {
  const std::string open = "\\(lq \"", close = "\" \\(rq";
  const size_t start = line.find(open);
  if (start == std::string::npos) return false;
  const size_t end = line.find(close, start + open.size());
  if (end == std::string::npos) return false;
  *text = line.substr(start + open.size(), end - start - open.size());
  return true;
}

// The manual page's examples of the status line (its MODES section, quoted as \(lq "..." \(rq): each
// is the line shown in the mode of the item it stands under (any mode after .PP) for the reading it
// names, or for a failed read (0) when it names none.
TEST_F(DisplayStatusText, TheManualsExamplesAreWhatTheScreenShows) {
  std::ifstream page(BATTMON_MANUAL);
  ASSERT_TRUE(page) << BATTMON_MANUAL;
  const std::vector<uint8_t> everyMode = {ModeF100, ModeF200, ModeDebug};
  std::vector<uint8_t> modes = everyMode;
  bool inModes = false;
  int examples = 0;
  std::string line;
  while (std::getline(page, line)) {
    if (line.rfind(".SH ", 0) == 0) inModes = line == ".SH MODES";
    if (!inModes) continue;
    if (line == ".B GP2X F100") modes = {ModeF100};
    if (line == ".B GP2X F200") modes = {ModeF200};
    if (line == ".B PC/DEBUG Mode") modes = {ModeDebug};
    if (line == ".PP") modes = everyMode;
    std::string text;
    if (!QuotedExample(line, &text)) continue;
    ++examples;
    const size_t paren = text.find('(');
    const uint16_t value =
        paren != std::string::npos && std::isdigit(static_cast<unsigned char>(text[paren + 1]))
            ? uint16_t(std::stoi(text.substr(paren + 1)))
            : uint16_t(0);
    std::vector<std::string> shown;
    for (uint8_t mode : modes) shown.push_back(StatusLineFor(mode, value));
    bool found = false;
    for (const std::string &s : shown) found = found || MatchesExample(s, text);
    EXPECT_TRUE(found) << "the manual shows \"" << text << "\"; the screen shows \"" << shown[0] << "\""
                       << (shown.size() > 1 ? " (and the other modes' lines)" : "");
  }
  EXPECT_GT(examples, 0) << "no status-line example found in the manual's MODES section";
}

// Both lines centred: x = 160 - TW / 2; status 12 rows below the band, model line at y 2.
TEST_F(DisplayStatusText, LinesAreCentredBelowTheMeterAndAtTheTop) {
  AppState.Mode = ModeF200;
  RecordBlits = true;
  DrawStatusText(833);
  RecordBlits = false;
  ASSERT_EQ(Blits.size(), 2u);
  for (const BlitCall &b : Blits) {
    EXPECT_EQ(b.srcRect, nullptr);
    EXPECT_EQ(b.dstValue.x, 160 - b.srcW / 2);
    EXPECT_GT(b.srcW, 50) << "a real rendered line";
  }
  EXPECT_EQ(Blits[0].dstValue.y, 96 + 25 + 12);
  EXPECT_EQ(Blits[1].dstValue.y, 2);
  EXPECT_EQ(Blits[0].dstRect, Blits[1].dstRect) << "one local rectangle serves both lines";
}

TEST(DisplayPlacement, ModelLineFollowsTheFontSize) {
  const int sizes[] = {4, 5, 10, 12, 16, 25}, ys[] = {0, 1, 2, 2, 3, 5};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ModelLineY(sizes[i]), ys[i]) << "FontSize " << sizes[i];
}

TEST(DisplayPlacement, StatusLineTruncatesBandBottomPlusGap) {
  const int sizes[] = {4, 5, 10, 12, 16, 25}, ys[] = {125, 127, 133, 135, 140, 151};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(StatusLineY(121, sizes[i]), ys[i]) << "FontSize " << sizes[i];
}

TEST(DisplayPlacement, CentringHalvesBothWidths) {
  EXPECT_EQ(CentredX(320, 121), 100);
  EXPECT_EQ(CentredX(320, 120), 100);
  EXPECT_EQ(CentredX(321, 121), 100);
  EXPECT_EQ(CentredX(320, 400), -40) << "wider than the screen: the blit clips it";
}

}  // namespace
