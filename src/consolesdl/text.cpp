// TTF_* for the console build over FreeType: fonts opened through SDL_RWops, the metrics in whole
// pixels rounded as SDL_ttf 2.0 rounds them, and text rendered blended (alpha from FreeType's
// antialiased coverage) onto a 32-bit ARGB surface. Only the normal style and hinting: the
// monitor sets neither.
#include <SDL_ttf.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdlib.h>
#include <string.h>

struct ConsoleFont {
  FT_Face face;
  FT_StreamRec stream;  // FreeType reads the file through it
  SDL_RWops *file;
  int height;
  int ascent;
  int descent;
  int lineSkip;
};

namespace {

FT_Library Library;
int InitCount;

// 26.6 fixed point to whole pixels.
int Floor26(FT_Pos value) { return static_cast<int>((value & -64) / 64); }
int Ceil26(FT_Pos value) { return static_cast<int>(((value + 63) & -64) / 64); }

// One character as it is placed: its box relative to the pen on the baseline, its advance, and
// (once rendered) FreeType's coverage bitmap in face->glyph.
struct GlyphBox {
  int minX, maxX, minY, maxY, advance;
  FT_UInt index;
};

unsigned long ReadFontStream(FT_Stream stream, unsigned long offset, unsigned char *buffer,
                             unsigned long count) {
  SDL_RWops *file = static_cast<SDL_RWops *>(stream->descriptor.pointer);
  // A count of 0 asks for a seek alone, which answers 0 on success.
  if (SDL_RWseek(file, static_cast<int>(offset), RW_SEEK_SET) < 0) return count == 0 ? 1 : 0;
  if (count == 0) return 0;
  int got = SDL_RWread(file, buffer, 1, static_cast<int>(count));
  return got < 0 ? 0 : static_cast<unsigned long>(got);
}

void CloseFontStream(FT_Stream) {}  // the file is closed with the font

// Loads ch (a Latin-1 code, so also its Unicode code point) hinted; false when FreeType cannot.
bool LoadGlyph(TTF_Font *font, Uint16 ch, GlyphBox *box) {
  FT_Face face = font->face;
  box->index = FT_Get_Char_Index(face, ch);
  if (FT_Load_Glyph(face, box->index, FT_LOAD_DEFAULT) != 0) return false;
  const FT_Glyph_Metrics &m = face->glyph->metrics;
  box->minX = Floor26(m.horiBearingX);
  box->maxX = Ceil26(m.horiBearingX + m.width);
  box->maxY = Floor26(m.horiBearingY);
  box->minY = box->maxY - Ceil26(m.height);
  box->advance = Ceil26(m.horiAdvance);
  return true;
}

int KerningBetween(TTF_Font *font, FT_UInt previous, FT_UInt index) {
  if (!FT_HAS_KERNING(font->face) || previous == 0 || index == 0) return 0;
  FT_Vector delta;
  if (FT_Get_Kerning(font->face, previous, index, FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return static_cast<int>(delta.x >> 6);
}

const unsigned char *Latin1(const char *text) { return reinterpret_cast<const unsigned char *>(text); }

// The text's width from the leftmost ink to the furthest of the last advance and the rightmost
// ink, and where the leftmost ink lies from the first pen position (0, or less for a glyph that
// reaches left of its pen, such as a J): rendering shifts the text right by that much.
bool MeasureText(TTF_Font *font, const char *text, int *width, int *left) {
  int x = 0, minX = 0, maxX = 0;
  FT_UInt previous = 0;
  for (const unsigned char *c = Latin1(text); *c; ++c) {
    GlyphBox box;
    if (!LoadGlyph(font, *c, &box)) {
      TTF_SetError("Couldn't find glyph");
      return false;
    }
    x += KerningBetween(font, previous, box.index);
    previous = box.index;
    if (x + box.minX < minX) minX = x + box.minX;
    int right = x + (box.advance > box.maxX ? box.advance : box.maxX);
    if (right > maxX) maxX = right;
    x += box.advance;
  }
  *width = maxX - minX;
  *left = minX;
  return true;
}

}  // namespace

int TTF_Init(void) {
  if (InitCount == 0 && FT_Init_FreeType(&Library) != 0) {
    TTF_SetError("Couldn't init FreeType engine");
    return -1;
  }
  ++InitCount;
  return 0;
}

int TTF_WasInit(void) { return InitCount; }

void TTF_Quit(void) {
  if (InitCount == 0) return;
  if (--InitCount == 0) FT_Done_FreeType(Library);
}

TTF_Font *TTF_OpenFont(const char *file, int ptsize) {
  if (InitCount == 0) {
    TTF_SetError("Library not initialized");
    return NULL;
  }
  SDL_RWops *rw = SDL_RWFromFile(file, "rb");  // its failure says "Couldn't open FILE"
  if (!rw) return NULL;
  TTF_Font *font = static_cast<TTF_Font *>(calloc(1, sizeof(TTF_Font)));
  if (!font) {
    SDL_RWclose(rw);
    SDL_OutOfMemory();
    return NULL;
  }
  font->file = rw;
  int size = SDL_RWseek(rw, 0, RW_SEEK_END);
  font->stream.size = size < 0 ? 0 : static_cast<unsigned long>(size);
  font->stream.descriptor.pointer = rw;
  font->stream.read = ReadFontStream;
  font->stream.close = CloseFontStream;
  FT_Open_Args args;
  memset(&args, 0, sizeof args);
  args.flags = FT_OPEN_STREAM;
  args.stream = &font->stream;
  if (size <= 0 || FT_Open_Face(Library, &args, 0, &font->face) != 0) {
    TTF_SetError("Couldn't load font file");
    font->face = NULL;
    TTF_CloseFont(font);
    return NULL;
  }
  FT_Face face = font->face;
  if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, ptsize * 64, 0, 0) != 0) {
    TTF_SetError("Couldn't set font size");
    TTF_CloseFont(font);
    return NULL;
  }
  FT_Fixed scale = face->size->metrics.y_scale;
  font->ascent = Ceil26(FT_MulFix(face->ascender, scale));
  font->descent = Ceil26(FT_MulFix(face->descender, scale));
  font->height = font->ascent - font->descent + 1;
  font->lineSkip = Ceil26(FT_MulFix(face->height, scale));
  return font;
}

void TTF_CloseFont(TTF_Font *font) {
  if (!font) return;
  if (font->face) FT_Done_Face(font->face);
  if (font->file) SDL_RWclose(font->file);
  free(font);
}

int TTF_FontHeight(const TTF_Font *font) { return font->height; }
int TTF_FontAscent(const TTF_Font *font) { return font->ascent; }
int TTF_FontDescent(const TTF_Font *font) { return font->descent; }
int TTF_FontLineSkip(const TTF_Font *font) { return font->lineSkip; }

int TTF_GlyphMetrics(TTF_Font *font, Uint16 ch, int *minx, int *maxx, int *miny, int *maxy, int *advance) {
  GlyphBox box;
  if (!LoadGlyph(font, ch, &box)) {
    TTF_SetError("Couldn't find glyph");
    return -1;
  }
  if (minx) *minx = box.minX;
  if (maxx) *maxx = box.maxX;
  if (miny) *miny = box.minY;
  if (maxy) *maxy = box.maxY;
  if (advance) *advance = box.advance;
  return 0;
}

int TTF_SizeText(TTF_Font *font, const char *text, int *w, int *h) {
  int width = 0, left = 0;
  if (!MeasureText(font, text, &width, &left)) return -1;
  if (w) *w = width;
  if (h) *h = font->height;
  return 0;
}

SDL_Surface *TTF_RenderText_Blended(TTF_Font *font, const char *text, SDL_Color fg) {
  int width = 0, left = 0;
  if (!MeasureText(font, text, &width, &left)) return NULL;
  const int height = font->height;
  if (width == 0) {
    TTF_SetError("Text has zero width");
    return NULL;
  }
  SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00FF0000u, 0x0000FF00u,
                                              0x000000FFu, 0xFF000000u);
  if (!surface) return NULL;
  const Uint32 colour = (static_cast<Uint32>(fg.r) << 16) | (static_cast<Uint32>(fg.g) << 8) | fg.b;
  Uint32 *pixels = static_cast<Uint32 *>(surface->pixels);
  const int stride = surface->pitch / 4;
  for (int i = 0; i < stride * height; ++i) pixels[i] = colour;

  int x = -left;
  FT_UInt previous = 0;
  for (const unsigned char *c = Latin1(text); *c; ++c) {
    GlyphBox box;
    if (!LoadGlyph(font, *c, &box) || FT_Render_Glyph(font->face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
      TTF_SetError("Couldn't find glyph");
      SDL_FreeSurface(surface);
      return NULL;
    }
    x += KerningBetween(font, previous, box.index);
    previous = box.index;
    const FT_Bitmap &coverage = font->face->glyph->bitmap;
    int columns = static_cast<int>(coverage.width);
    if (columns > box.maxX - box.minX) columns = box.maxX - box.minX;
    const int top = font->ascent - box.maxY;
    for (int row = 0; row < static_cast<int>(coverage.rows); ++row) {
      const int y = top + row;
      if (y < 0 || y >= height) continue;
      const unsigned char *from = coverage.buffer + row * coverage.pitch;
      for (int col = 0; col < columns; ++col) {
        const int at = x + box.minX + col;
        if (at < 0 || at >= width) continue;
        // ORed in, as SDL_ttf does: where a glyph overhangs its neighbour (a W), the two
        // coverages combine bitwise rather than one replacing the other.
        pixels[y * stride + at] |= static_cast<Uint32>(from[col]) << 24;
      }
    }
    x += box.advance;
  }
  return surface;
}
