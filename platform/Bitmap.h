// Device-independent bitmaps read from BMP files: the pixel colours of a resource bitmap,
// for image lists and views. Only what resource files use: uncompressed BMP files.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/Win32Types.h"

namespace orva {

class ResourceModule;

struct Bitmap {
  LONG width = 0;
  LONG height = 0;
  WORD bitsPerPixel = 0;          // of the file: 1, 4, 8, 24 or 32
  std::vector<COLORREF> pixels;   // row by row from the top

  COLORREF Pixel(LONG x, LONG y) const { return pixels[std::size_t(y * width + x)]; }
};

// Decodes an uncompressed BMP file (an info header of 40 bytes or more; 1, 4, 8, 24 or 32 bits
// per pixel; rows bottom-up or top-down). Null for any other or a truncated file.
ORVA_EXPORT std::optional<Bitmap> DecodeBmp(std::span<const BYTE> file);

// Bitmap `id` of `module` in the current language, else in French; null when it has none.
ORVA_EXPORT std::optional<Bitmap> LoadModuleBitmap(const ResourceModule& module, UINT id);

}  // namespace orva
