// Decoding uncompressed BMP files.
#include "platform/Bitmap.h"

#include "platform/Resources.h"

namespace orva {
namespace {

// Turns the bytes of a BMP file into rows of colours, top row first. The little-endian header
// fields are read and checked first, then the palette for depths up to 8 bits, then the pixels.
// Each size is compared with the file's length before the data behind it is read, and a failed
// check gives null instead of a partial picture.
DWORD Read32(std::span<const BYTE> file, std::size_t at) {
  return DWORD(file[at]) | DWORD(file[at + 1]) << 8 | DWORD(file[at + 2]) << 16 | DWORD(file[at + 3]) << 24;
}

WORD Read16(std::span<const BYTE> file, std::size_t at) { return WORD(file[at] | file[at + 1] << 8); }

constexpr std::size_t kFileHeaderSize = 14;
constexpr DWORD kNoCompression = 0;
// With both sides at most 16384, width * height is at most 2^28 and fits a LONG.
constexpr LONG kLargestSide = 1 << 14;

}  // namespace

std::optional<Bitmap> DecodeBmp(std::span<const BYTE> file) {
  if (file.size() < kFileHeaderSize + 40 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const std::size_t pixelOffset = Read32(file, 10);
  const std::size_t infoSize = Read32(file, 14);
  const LONG width = LONG(Read32(file, 18));
  const LONG signedHeight = LONG(Read32(file, 22));
  const WORD bits = Read16(file, 28);
  const DWORD compression = Read32(file, 30);
  const DWORD usedColours = Read32(file, 46);
  const LONG height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (infoSize < 40 || compression != kNoCompression || width <= 0 || height <= 0 ||
      width > kLargestSide || height > kLargestSide)
    return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

  std::vector<COLORREF> palette;
  if (bits <= 8) {
    // A zero count means a full palette, for example 16 entries at 4 bits.
    const std::size_t colours = usedColours ? usedColours : std::size_t(1) << bits;
    const std::size_t paletteStart = kFileHeaderSize + infoSize;
    if (colours > 256 || paletteStart + 4 * colours > file.size()) return std::nullopt;
    for (std::size_t index = 0; index < colours; ++index) {
      const std::size_t at = paletteStart + 4 * index;
      palette.push_back(RGB(file[at + 2], file[at + 1], file[at]));
    }
  }
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, so 16 bytes.
  const std::size_t rowBytes = (std::size_t(width) * bits + 31) / 32 * 4;
  if (pixelOffset > file.size() || (file.size() - pixelOffset) / rowBytes < std::size_t(height))
    return std::nullopt;

  Bitmap bitmap{width, height, bits, std::vector<COLORREF>(std::size_t(width * height))};
  for (LONG y = 0; y < height; ++y) {
    // A positive height means the bottom row is stored first: with height 3, y 0 reads row 2.
    const LONG sourceRow = signedHeight < 0 ? y : height - 1 - y;
    const BYTE* row = file.data() + pixelOffset + std::size_t(sourceRow) * rowBytes;
    for (LONG x = 0; x < width; ++x) {
      COLORREF colour;
      if (bits <= 8) {
        const std::size_t bit = std::size_t(x) * bits;
        // The leftmost pixel sits in the highest bits: at 4 bits, x 0 shifts by 4 and x 1 by 0.
        const std::size_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A short palette can leave an index without a colour, which rejects the whole picture.
        if (index >= palette.size()) return std::nullopt;
        colour = palette[index];
      } else {
        const BYTE* pixel = row + std::size_t(x) * (bits / 8);
        colour = RGB(pixel[2], pixel[1], pixel[0]);
      }
      bitmap.pixels[std::size_t(y * width + x)] = colour;
    }
  }
  return bitmap;
}

std::optional<Bitmap> LoadModuleBitmap(const ResourceModule& module, UINT id) {
  const std::span<const BYTE> file = FindModuleBitmap(module, id);
  if (file.empty()) return std::nullopt;
  return DecodeBmp(file);
}

}  // namespace orva
