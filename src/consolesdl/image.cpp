// IMG_Load for the console build: PNG files through libpng, each colour type laid out on the
// surface SDL_image 1.2 gives it. 8 bits per channel (16-bit files keep their high bytes):
// RGB 24-bit and RGBA (grey with alpha too) 32-bit with the channels in file order in memory,
// palette and grey 8-bit with the file's palette or a grey ramp. A tRNS chunk: a palette's that
// makes one entry transparent and no other translucent becomes the colour key, any other makes the
// picture RGBA; an RGB colour becomes the colour key; a grey level becomes a second, alpha byte
// beside the grey (a 16-bit surface with RGB masks, keyed on black, as SDL_image 1.2 gives it).
#include <SDL_image.h>

#include <png.h>

#include <stdlib.h>
#include <string.h>

namespace {

// What the decoding fills; it lives outside the function that calls setjmp, so a libpng error
// leaves it intact for the clean-up.
struct PngLoad {
  SDL_Surface *surface;
  png_bytep *rows;
};

void ReadFromRWops(png_structp png, png_bytep data, png_size_t length) {
  SDL_RWops *file = static_cast<SDL_RWops *>(png_get_io_ptr(png));
  if (SDL_RWread(file, data, 1, static_cast<int>(length)) != static_cast<int>(length))
    png_error(png, "Read Error");
}

// The masks of pixels whose channels lie in memory as R, G, B(, A).
void ByteOrderMasks(int bytes, Uint32 *r, Uint32 *g, Uint32 *b, Uint32 *a) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  (void)bytes;
  *r = 0x000000FFu;
  *g = 0x0000FF00u;
  *b = 0x00FF0000u;
  *a = 0xFF000000u;
#else
  const int unused = bytes == 4 ? 0 : 8;  // a 24-bit pixel has no low byte for alpha
  *r = 0xFF000000u >> unused;
  *g = 0x00FF0000u >> unused;
  *b = 0x0000FF00u >> unused;
  *a = 0x000000FFu;
#endif
}

// What a palette picture's tRNS chunk asks for: a colour key when it makes exactly one entry fully
// transparent and leaves the others opaque; alpha when it has any other transparency.
enum PaletteTransparency { PaletteOpaque, PaletteKeyed, PaletteWithAlpha };

PaletteTransparency PaletteTransparencyOf(png_structp png, png_infop info, int *keyIndex) {
  png_bytep alphas = NULL;
  int count = 0;
  if (!png_get_valid(png, info, PNG_INFO_tRNS) || !png_get_tRNS(png, info, &alphas, &count, NULL)) {
    return PaletteOpaque;
  }
  int transparent = 0;
  for (int i = 0; i < count; ++i) {
    if (alphas[i] == 0) {
      ++transparent;
      *keyIndex = i;
    } else if (alphas[i] != 255) {
      return PaletteWithAlpha;
    }
  }
  if (transparent > 1) return PaletteWithAlpha;
  return transparent == 1 ? PaletteKeyed : PaletteOpaque;
}

// An RGB or grey picture's tRNS colour as the colour key. A grey one's key is taken from the
// colour's red, green and blue, which libpng leaves 0 for grey (the grey level itself becomes
// alpha), as SDL_image does.
void KeyFromTransparentColour(png_structp png, png_infop info, SDL_Surface *surface) {
  png_color_16p colour = NULL;
  if (!png_get_valid(png, info, PNG_INFO_tRNS) || !png_get_tRNS(png, info, NULL, NULL, &colour) || !colour)
    return;
  SDL_SetColorKey(surface, SDL_SRCCOLORKEY,
                  SDL_MapRGB(surface->format, static_cast<Uint8>(colour->red),
                             static_cast<Uint8>(colour->green), static_cast<Uint8>(colour->blue)));
}

enum PngOutcome { PngDecoded, PngUnreadable, PngNoMemory };

// Decodes the file after its signature into load->surface. PngNoMemory: SDL_GetError says why.
PngOutcome DecodePng(png_structp png, png_infop info, PngLoad *load) {
  if (setjmp(png_jmpbuf(png))) return PngUnreadable;
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, NULL, NULL, NULL);

  int keyIndex = 0;
  const PaletteTransparency paletteTransparency =
      colourType == PNG_COLOR_TYPE_PALETTE ? PaletteTransparencyOf(png, info, &keyIndex) : PaletteOpaque;
  png_set_strip_16(png);
  png_set_packing(png);
  // Grey widens to 8 bits, and a tRNS grey level becomes an alpha channel beside it (no RGB).
  if (colourType == PNG_COLOR_TYPE_GRAY || paletteTransparency == PaletteWithAlpha) png_set_expand(png);
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const int channels = png_get_channels(png, info);
  Uint32 r = 0, g = 0, b = 0, a = 0;
  const bool paletted = colourType == PNG_COLOR_TYPE_PALETTE && channels == 1;
  if (!paletted) ByteOrderMasks(channels, &r, &g, &b, &a);
  if (channels != 4) a = 0;
  load->surface = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(width), static_cast<int>(height),
                                       8 * channels, r, g, b, a);
  if (!load->surface) return PngNoMemory;

  if (paletteTransparency == PaletteKeyed)
    SDL_SetColorKey(load->surface, SDL_SRCCOLORKEY, static_cast<Uint32>(keyIndex));
  else if (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_GRAY)
    KeyFromTransparentColour(png, info, load->surface);
  load->rows = static_cast<png_bytep *>(malloc(sizeof(png_bytep) * (height ? height : 1)));
  if (!load->rows) {
    SDL_OutOfMemory();
    return PngNoMemory;
  }
  for (png_uint_32 y = 0; y < height; ++y)
    load->rows[y] = static_cast<png_bytep>(load->surface->pixels) + y * load->surface->pitch;
  png_read_image(png, load->rows);
  png_read_end(png, info);

  SDL_Palette *palette = load->surface->format->palette;
  if (palette && colourType == PNG_COLOR_TYPE_GRAY) {  // 8-bit grey without tRNS
    palette->ncolors = 256;
    for (int i = 0; i < 256; ++i) {
      palette->colors[i].r = palette->colors[i].g = palette->colors[i].b = static_cast<Uint8>(i);
    }
  } else if (palette) {
    png_colorp colours = NULL;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    palette->ncolors = count;
    for (int i = 0; i < count; ++i) {
      palette->colors[i].r = colours[i].red;
      palette->colors[i].g = colours[i].green;
      palette->colors[i].b = colours[i].blue;
    }
  }
  return PngDecoded;
}

}  // namespace

SDL_Surface *IMG_Load(const char *file) {
  SDL_RWops *rw = SDL_RWFromFile(file, "rb");  // its failure says "Couldn't open FILE"
  if (!rw) return NULL;
  png_byte signature[8];
  if (SDL_RWread(rw, signature, 1, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    SDL_RWclose(rw);
    IMG_SetError("Unsupported image format");
    return NULL;
  }
  PngLoad load = {NULL, NULL};
  PngOutcome outcome = PngNoMemory;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png ? png_create_info_struct(png) : NULL;
  if (info) {
    png_set_read_fn(png, rw, ReadFromRWops);
    outcome = DecodePng(png, info, &load);
  } else {
    IMG_SetError("Couldn't allocate memory for PNG file or incompatible PNG dll");
  }
  if (png) png_destroy_read_struct(&png, info ? &info : NULL, NULL);
  free(load.rows);
  SDL_RWclose(rw);
  if (outcome == PngDecoded) return load.surface;
  if (outcome == PngUnreadable) IMG_SetError("Error reading the PNG file.");
  SDL_FreeSurface(load.surface);
  return NULL;
}
