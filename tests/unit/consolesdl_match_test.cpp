// The console's own IMG_Load and TTF_* (src/consolesdl, here under the names Console...) against
// Debian's real SDL_image and SDL_ttf: every picture and every text the monitor can show, and the
// font's metrics, must come out byte for byte the same.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "display/statustext.h"
#include "state/state.h"
#include "support/harness.h"
#include "unit/display_fixture.h"

extern "C" {
struct ConsoleFont;
SDL_Surface *ConsoleIMG_Load(const char *file);
int ConsoleTTF_Init(void);
int ConsoleTTF_WasInit(void);
void ConsoleTTF_Quit(void);
ConsoleFont *ConsoleTTF_OpenFont(const char *file, int ptsize);
void ConsoleTTF_CloseFont(ConsoleFont *font);
int ConsoleTTF_FontHeight(const ConsoleFont *font);
int ConsoleTTF_FontAscent(const ConsoleFont *font);
int ConsoleTTF_FontDescent(const ConsoleFont *font);
int ConsoleTTF_FontLineSkip(const ConsoleFont *font);
int ConsoleTTF_GlyphMetrics(ConsoleFont *font, Uint16 ch, int *minx, int *maxx, int *miny, int *maxy,
                            int *advance);
int ConsoleTTF_SizeText(ConsoleFont *font, const char *text, int *w, int *h);
SDL_Surface *ConsoleTTF_RenderText_Blended(ConsoleFont *font, const char *text, SDL_Color fg);
}

namespace {

std::string StagedFont() { return std::string(BATTMON_STAGE_DIR) + "/libmono.ttf"; }

std::string Hex(Uint32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// Empty when both surfaces are the same to the byte (format, masks, key, palette, size, pitch,
// pixels); otherwise the first difference.
std::string Difference(const SDL_Surface *real, const SDL_Surface *mine) {
  if (!real || !mine)
    return real == mine ? "" : std::string("only ") + (real ? "mine" : "the real one") + " is null";
  const SDL_PixelFormat &a = *real->format, &b = *mine->format;
  std::ostringstream out;
  const struct {
    const char *name;
    Uint32 real, mine;
  } fields[] = {
      {"BitsPerPixel", a.BitsPerPixel, b.BitsPerPixel},
      {"BytesPerPixel", a.BytesPerPixel, b.BytesPerPixel},
      {"Rmask", a.Rmask, b.Rmask},
      {"Gmask", a.Gmask, b.Gmask},
      {"Bmask", a.Bmask, b.Bmask},
      {"Amask", a.Amask, b.Amask},
      {"Rshift", a.Rshift, b.Rshift},
      {"Gshift", a.Gshift, b.Gshift},
      {"Bshift", a.Bshift, b.Bshift},
      {"Ashift", a.Ashift, b.Ashift},
      {"Rloss", a.Rloss, b.Rloss},
      {"Gloss", a.Gloss, b.Gloss},
      {"Bloss", a.Bloss, b.Bloss},
      {"Aloss", a.Aloss, b.Aloss},
      {"colorkey", a.colorkey, b.colorkey},
      {"alpha", a.alpha, b.alpha},
      {"flags", real->flags, mine->flags},
  };
  for (const auto &field : fields) {
    if (field.real != field.mine)
      return std::string(field.name) + ": real " + Hex(field.real) + ", mine " + Hex(field.mine);
  }
  if (real->flags != mine->flags) return "flags: real " + Hex(real->flags) + ", mine " + Hex(mine->flags);
  if (real->w != mine->w || real->h != mine->h || real->pitch != mine->pitch) {
    out << "size: real " << real->w << "x" << real->h << " pitch " << real->pitch << ", mine " << mine->w
        << "x" << mine->h << " pitch " << mine->pitch;
    return out.str();
  }
  if (!a.palette != !b.palette) return "only one has a palette";
  if (a.palette) {
    if (a.palette->ncolors != b.palette->ncolors) return "palette sizes differ";
    if (std::memcmp(a.palette->colors, b.palette->colors, sizeof(SDL_Color) * a.palette->ncolors) != 0)
      return "palette colours differ";
  }
  const Uint8 *p = static_cast<const Uint8 *>(real->pixels), *q = static_cast<const Uint8 *>(mine->pixels);
  for (int i = 0; i < real->pitch * real->h; ++i) {
    if (p[i] != q[i]) {
      out << "byte " << i % real->pitch << " of row " << i / real->pitch << ": real " << Hex(p[i])
          << ", mine " << Hex(q[i]);
      return out.str();
    }
  }
  return "";
}

// Both libraries' answer for one input: the surface, or the same null and the same error text.
// False when they differ.
template <typename Real, typename Mine>
bool ExpectSame(const std::string &what, Real real, Mine mine) {
  SDL_ClearError();
  SDL_Surface *r = real();
  std::string realError = SDL_GetError();
  SDL_ClearError();
  SDL_Surface *m = mine();
  std::string mineError = SDL_GetError();
  std::string difference = Difference(r, m);
  if (difference.empty() && !r && realError != mineError)
    difference = "errors: real \"" + realError + "\", mine \"" + mineError + "\"";
  EXPECT_EQ(difference, "") << what;
  SDL_FreeSurface(r);
  SDL_FreeSurface(m);
  return difference.empty();
}

// Both fonts opened on one font file (the staged font unless named), both libraries initialised.
struct BothFonts {
  explicit BothFonts(int size = FontSize, const std::string &file = StagedFont()) {
    EXPECT_EQ(TTF_Init(), 0);
    EXPECT_EQ(ConsoleTTF_Init(), 0);
    real = TTF_OpenFont(file.c_str(), size);
    mine = ConsoleTTF_OpenFont(file.c_str(), size);
    EXPECT_TRUE(real && mine) << SDL_GetError();
  }
  ~BothFonts() {
    if (real) TTF_CloseFont(real);
    if (mine) ConsoleTTF_CloseFont(mine);
    TTF_Quit();
    ConsoleTTF_Quit();
  }
  TTF_Font *real = nullptr;
  ConsoleFont *mine = nullptr;
};

const SDL_Color White = {255, 255, 255, 0};

bool ExpectSameText(BothFonts &fonts, const std::string &text, SDL_Color colour = TextColor) {
  return ExpectSame(
      "\"" + text + "\"", [&] { return TTF_RenderText_Blended(fonts.real, text.c_str(), colour); },
      [&] { return ConsoleTTF_RenderText_Blended(fonts.mine, text.c_str(), colour); });
}

// Renders each text with both, stopping after ten that differ (a fault in the module would
// otherwise report thousands).
void ExpectSameTexts(BothFonts &fonts, const std::vector<std::string> &texts) {
  int differing = 0;
  for (const std::string &text : texts) {
    if (!ExpectSameText(fonts, text) && ++differing == 10) {
      ADD_FAILURE() << "stopped after ten texts that differ";
      return;
    }
  }
}

std::string PrintableAscii() {
  std::string all;
  for (char c = ' '; c <= '~'; ++c) all += c;
  return all;
}

}  // namespace

// Every line DrawStatusText can show, as the monitor itself asks the font for it: each mode, the
// readings of every level, the thresholds, every width of number, and the unreadable device.
class ConsoleSdlMonitorTexts : public DisplayScene {};

TEST_F(ConsoleSdlMonitorTexts, EveryStatusAndModelLineRendersAsTheRealLibrarys) {
  std::vector<uint16_t> readings;
  for (int r = 0; r <= 1100; ++r) readings.push_back(static_cast<uint16_t>(r));
  for (int r : {9999, 10000, 12345, 65535}) readings.push_back(static_cast<uint16_t>(r));
  RecordBlits = true;
  for (uint8_t mode : {ModeF100, ModeF200, ModeDebug}) {
    AppState.Mode = mode;
    for (uint16_t reading : readings) DrawStatusText(reading);
  }
  RecordBlits = false;
  std::set<std::string> texts(Rendered.begin(), Rendered.end());
  for (const char *line :
       {"GP2X F100", "GP2X F200", "PC/DEBUG Mode", "Error reading \"/dev/batt\"",
        "Error reading \"/dev/mmsp2adc\"", "Charge level: 0 (608 Aprox.)", "Charge level: 3 (833)"})
    EXPECT_TRUE(texts.count(line)) << "the monitor no longer shows " << line;

  EXPECT_GT(texts.size(), 2u * 1100u);  // F100 and PC/DEBUG share their lines but the first
  BothFonts fonts;
  ExpectSameTexts(fonts, std::vector<std::string>(texts.begin(), texts.end()));
}

// Every glyph alone, all of them in a row, and every pair (where a glyph wider than its advance
// overlaps its neighbour), at the monitor's size and a few others, in white and another colour.
TEST(ConsoleSdlGlyphs, PrintableAsciiRendersAsTheRealLibrarys) {
  const std::string all = PrintableAscii();
  {
    BothFonts fonts;
    ExpectSameText(fonts, all, SDL_Color{12, 200, 77, 0});
    std::string latin1;  // what TTF_RenderText takes beyond ASCII
    for (int c = 0xA0; c <= 0xFF; ++c) latin1 += char(c);
    std::vector<std::string> texts = {all, latin1};
    for (char a : all) {
      texts.push_back(std::string(1, a));
      for (char b : all) texts.push_back(std::string{a, b});
    }
    ExpectSameTexts(fonts, texts);
  }
  for (int size : {6, 8, 12, 16, 24, 36}) {
    BothFonts fonts(size);
    ExpectSameText(fonts, all);
  }
}

// A proportional font with kerning, in case the monitor is built with another font
// (-DBATTMON_FONT_SOURCE): glyphs reaching left of the pen and past their advance, kerned pairs.
TEST(ConsoleSdlGlyphs, AProportionalKernedFontRendersAsTheRealLibrarys) {
  const std::string all = PrintableAscii();
  for (const char *name : {"DejaVuSans.ttf", "DejaVuSerif.ttf"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string("/usr/share/fonts/truetype/dejavu/") + name;
    for (int size : {FontSize, 17}) {
      BothFonts fonts(size, file);
      std::vector<std::string> texts = {all, "AVA To Ty WAVE jjj fff", "J", "Jj", "(J)"};
      if (size == FontSize) {
        for (char a : all)
          for (char b : all) texts.push_back(std::string{a, b});
      }
      ExpectSameTexts(fonts, texts);
    }
  }
}

TEST(ConsoleSdlGlyphs, EmptyTextFailsWithTheSameError) {
  BothFonts fonts;
  ExpectSameText(fonts, "");
}

// The metrics layout and placement rest on: the font's, each glyph's box and advance, and each
// text's size, at sizes around the monitor's.
TEST(ConsoleSdlMetrics, FontGlyphAndTextMetricsAreTheRealLibrarys) {
  const std::string all = PrintableAscii();
  for (int size = 4; size <= 40; ++size) {
    BothFonts fonts(size);
    ASSERT_TRUE(fonts.real && fonts.mine);
    EXPECT_EQ(TTF_FontHeight(fonts.real), ConsoleTTF_FontHeight(fonts.mine)) << size;
    EXPECT_EQ(TTF_FontAscent(fonts.real), ConsoleTTF_FontAscent(fonts.mine)) << size;
    EXPECT_EQ(TTF_FontDescent(fonts.real), ConsoleTTF_FontDescent(fonts.mine)) << size;
    EXPECT_EQ(TTF_FontLineSkip(fonts.real), ConsoleTTF_FontLineSkip(fonts.mine)) << size;
    for (char c : all) {
      int r[5], m[5];
      EXPECT_EQ(TTF_GlyphMetrics(fonts.real, c, &r[0], &r[1], &r[2], &r[3], &r[4]),
                ConsoleTTF_GlyphMetrics(fonts.mine, c, &m[0], &m[1], &m[2], &m[3], &m[4]));
      EXPECT_EQ(std::vector<int>(r, r + 5), std::vector<int>(m, m + 5)) << "'" << c << "' at " << size;
    }
    int rw = -1, rh = -1, mw = -2, mh = -2;
    EXPECT_EQ(TTF_SizeText(fonts.real, all.c_str(), &rw, &rh),
              ConsoleTTF_SizeText(fonts.mine, all.c_str(), &mw, &mh));
    EXPECT_EQ(rw, mw) << size;
    EXPECT_EQ(rh, mh) << size;
  }
}

// Start-up's failures print SDL_GetError: the same text for a missing or unreadable font, and the
// same counting of TTF_Init and TTF_Quit.
TEST(ConsoleSdlFonts, OpenFailuresAndInitCountsAreTheRealLibrarys) {
  InTempDir dir("consolesdl");
  WriteFile("notafont.ttf", "not a font at all\n");
  WriteFile("empty.ttf", "");
  EXPECT_EQ(TTF_WasInit(), ConsoleTTF_WasInit());
  // Before TTF_Init: the real library's text, taken from it once; it is not asked here, as it
  // opens the file before it finds itself uninitialised and never closes it (a leak in the
  // sanitized build). The module checks first.
  EXPECT_EQ(ConsoleTTF_OpenFont(StagedFont().c_str(), FontSize), nullptr);
  EXPECT_STREQ(SDL_GetError(), "Library not initialized");
  for (const char *file : {"missing.ttf", "notafont.ttf", "empty.ttf"}) {
    BothFonts fonts;
    SDL_ClearError();
    TTF_Font *real = TTF_OpenFont(file, FontSize);
    std::string realError = SDL_GetError();
    SDL_ClearError();
    ConsoleFont *mine = ConsoleTTF_OpenFont(file, FontSize);
    EXPECT_EQ(real, nullptr);
    EXPECT_EQ(mine, nullptr);
    EXPECT_EQ(realError, SDL_GetError()) << file;
  }
  std::vector<int> real, mine;
  for (int i = 0; i < 2; ++i) {
    real.push_back(TTF_Init());
    mine.push_back(ConsoleTTF_Init());
  }
  real.push_back(TTF_WasInit());
  mine.push_back(ConsoleTTF_WasInit());
  for (int i = 0; i < 3; ++i) {
    TTF_Quit();
    ConsoleTTF_Quit();
    real.push_back(TTF_WasInit());
    mine.push_back(ConsoleTTF_WasInit());
  }
  EXPECT_EQ(real, mine);
}

// ---- Pictures ----

namespace {

struct PngCase {
  const char *name;
  int colourType;
  int depth;
  bool interlaced;
  std::vector<int> trns;  // a palette's alphas, or the one grey or RGB level made transparent; none if empty
};

// A small picture of the case's type whose samples cover the depth's whole range.
void WritePng(const std::string &path, const PngCase &c) {
  const int w = 7, h = 5;
  FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, w, h, c.depth, c.colourType,
               c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const int levels = 1 << c.depth;
  std::vector<png_color> palette;
  if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < std::min(levels, 9); ++i)
      palette.push_back(png_color{Uint8(i * 29), Uint8(255 - i * 17), Uint8(i * i)});
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
  }
  if (!c.trns.empty()) {
    std::vector<png_byte> alphas(c.trns.begin(), c.trns.end());
    const png_uint_16 level = png_uint_16(c.trns[0]);
    png_color_16 key = {0, level, level, level, level};
    if (c.colourType == PNG_COLOR_TYPE_PALETTE)
      png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    else
      png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = c.colourType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                       : c.colourType == PNG_COLOR_TYPE_RGB        ? 3
                       : c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                   : 1;
  const int modulus = c.colourType == PNG_COLOR_TYPE_PALETTE ? int(palette.size()) : levels;
  if (c.depth < 8) png_set_packing(png);
  if (c.depth == 16) png_set_swap(png);  // rows below are in the machine's order
  for (int pass = 0; pass < (c.interlaced ? 7 : 1); ++pass) {
    for (int y = 0; y < h; ++y) {
      std::vector<png_byte> row(w * channels * 2);
      for (int i = 0; i < w * channels; ++i) {
        unsigned value = unsigned((y * 131 + i * 37 + i * i) % modulus);
        if (c.depth == 16)
          reinterpret_cast<png_uint_16 *>(row.data())[i] = png_uint_16(value * 257u + i);
        else
          row[i] = png_byte(value);
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

void ExpectSamePicture(const std::string &path) {
  ExpectSame(
      path, [&] { return IMG_Load(path.c_str()); }, [&] { return ConsoleIMG_Load(path.c_str()); });
}

}  // namespace

TEST(ConsoleSdlPictures, TheMonitorsPicturesLoadAsWithTheRealLibrary) {
  for (const char *name : {"body.png", "battery.png", "frame.png"})
    ExpectSamePicture(std::string(BATTMON_STAGE_DIR) + "/" + name);
}

// A picture replaced by one of another PNG type loads as SDL_image loads it too.
TEST(ConsoleSdlPictures, EveryPngColourTypeLoadsAsWithTheRealLibrary) {
  const PngCase cases[] = {
      {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}},
      {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, {}},
      {"rgba8-interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {}},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, {}},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, {}},
      {"rgb8-key", PNG_COLOR_TYPE_RGB, 8, false, {5}},
      {"rgb16-key", PNG_COLOR_TYPE_RGB, 16, false, {300}},
      {"grey-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}},
      {"grey-alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, {}},
      {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, {}},
      {"grey2", PNG_COLOR_TYPE_GRAY, 2, false, {}},
      {"grey4", PNG_COLOR_TYPE_GRAY, 4, false, {}},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, {}},
      {"grey16", PNG_COLOR_TYPE_GRAY, 16, false, {}},
      {"grey2-key", PNG_COLOR_TYPE_GRAY, 2, false, {2}},
      {"grey8-key", PNG_COLOR_TYPE_GRAY, 8, false, {7}},
      {"grey16-key", PNG_COLOR_TYPE_GRAY, 16, false, {0x0203}},
      {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false, {}},
      {"palette2", PNG_COLOR_TYPE_PALETTE, 2, false, {}},
      {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, {}},
      {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false, {}},
      {"palette8-interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, {}},
      {"palette8-key", PNG_COLOR_TYPE_PALETTE, 8, false, {255, 255, 255, 0}},
      {"palette4-key0", PNG_COLOR_TYPE_PALETTE, 4, false, {0}},
      {"palette8-opaque-trns", PNG_COLOR_TYPE_PALETTE, 8, false, {255, 255}},
      {"palette8-two-transparent", PNG_COLOR_TYPE_PALETTE, 8, false, {0, 255, 0}},
      {"palette8-translucent", PNG_COLOR_TYPE_PALETTE, 8, false, {255, 0, 128}},
      {"palette2-translucent", PNG_COLOR_TYPE_PALETTE, 2, false, {1}},
  };
  InTempDir dir("consolesdl");
  for (const PngCase &c : cases) {
    std::string path = dir.dir + "/" + c.name + ".png";
    WritePng(path, c);
    ExpectSamePicture(path);
  }
}

// The reasons start-up prints: a missing file, one that is not a PNG, and a PNG cut short or damaged.
TEST(ConsoleSdlPictures, FailuresGiveTheRealLibrarysErrors) {
  InTempDir dir("consolesdl");
  std::string good = ReadFile(std::string(BATTMON_STAGE_DIR) + "/frame.png");
  ASSERT_GT(good.size(), 100u);
  std::string damaged = good;
  damaged[30] = char(damaged[30] ^ 0x55);  // inside the header chunk: its checksum fails
  std::string badData = good;
  badData[good.size() - 20] = char(badData[good.size() - 20] ^ 0x55);
  WriteFile("empty.png", "");
  WriteFile("text.png", "not a picture\n");
  WriteFile("signature.png", good.substr(0, 8));
  WriteFile("cut.png", good.substr(0, good.size() / 2));
  WriteFile("damaged.png", damaged);
  WriteFile("baddata.png", badData);
  testing::internal::CaptureStderr();  // libpng says what it found on standard error
  for (const char *name :
       {"missing.png", "empty.png", "text.png", "signature.png", "cut.png", "damaged.png", "baddata.png"})
    ExpectSamePicture(name);
  testing::internal::GetCapturedStderr();
}
