// Reading BMP files: both row orders and the pixel depths resource files use; a damaged or
// unsupported file gives no bitmap instead of a read past its end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Bitmap.h"

namespace {

void Put(std::vector<BYTE>& out, DWORD value, int bytes) {
  for (int index = 0; index < bytes; ++index) out.push_back(BYTE(value >> (8 * index)));
}

// A 3 x 2 BMP file of 24 bits (no palette) or 4 bits (a palette of four colours): top row
// red, green, blue; bottom row white, black, red. `topDown` stores the rows from the top.
std::vector<BYTE> SmallBmp(int bits, bool topDown) {
  const COLORREF palette[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
  const int rows[2][3] = {{0, 1, 2}, {3, 4, 0}};  // index 4 is black, written directly at 24 bits
  const int colours = bits == 4 ? 5 : 0;
  const int rowBytes = (3 * bits + 31) / 32 * 4;
  std::vector<BYTE> file{'B', 'M'};
  const DWORD offset = 54 + 4 * DWORD(colours);
  Put(file, offset + DWORD(2 * rowBytes), 4);
  Put(file, 0, 4);
  Put(file, offset, 4);
  Put(file, 40, 4);
  Put(file, 3, 4);
  Put(file, topDown ? DWORD(-2) : 2, 4);
  Put(file, 1, 2);
  Put(file, DWORD(bits), 2);
  Put(file, 0, 4);
  Put(file, 0, 4);
  Put(file, 0, 4);
  Put(file, 0, 4);
  Put(file, DWORD(colours), 4);
  Put(file, 0, 4);
  auto colourOf = [&](int index) { return index == 4 ? RGB(0, 0, 0) : palette[index]; };
  for (int index = 0; index < colours; ++index) {
    const COLORREF colour = colourOf(index);
    Put(file, DWORD((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16), 4);
  }
  for (int step = 0; step < 2; ++step) {
    const int* row = rows[topDown ? step : 1 - step];
    std::vector<BYTE> bytes(std::size_t(rowBytes), 0);
    for (int x = 0; x < 3; ++x) {
      if (bits == 4) {
        bytes[std::size_t(x / 2)] |= BYTE(row[x] << (x % 2 == 0 ? 4 : 0));
      } else {
        const COLORREF colour = colourOf(row[x]);
        bytes[std::size_t(3 * x)] = BYTE(colour >> 16);
        bytes[std::size_t(3 * x + 1)] = BYTE(colour >> 8);
        bytes[std::size_t(3 * x + 2)] = BYTE(colour);
      }
    }
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  return file;
}

struct Layout {
  const char* name;
  int bits;
  bool topDown;
};

class BitmapDecodeTest : public testing::TestWithParam<Layout> {};

TEST_P(BitmapDecodeTest, PixelsComeRowByRowFromTheTop) {
  const std::optional<orva::Bitmap> bitmap = orva::DecodeBmp(SmallBmp(GetParam().bits, GetParam().topDown));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width, 3);
  EXPECT_EQ(bitmap->height, 2);
  EXPECT_EQ(bitmap->bitsPerPixel, GetParam().bits);
  const std::vector<COLORREF> expected = {RGB(255, 0, 0),     RGB(0, 255, 0), RGB(0, 0, 255),
                                          RGB(255, 255, 255), RGB(0, 0, 0),   RGB(255, 0, 0)};
  EXPECT_EQ(bitmap->pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BitmapDecodeTest,
                         testing::Values(Layout{"FourBitsBottomUp", 4, false}, Layout{"FourBitsTopDown", 4, true},
                                         Layout{"TrueColourBottomUp", 24, false}),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });

struct Damage {
  const char* name;
  std::size_t at;  // byte to change; past the end: cut the file to `value` bytes
  BYTE value;
};

class BitmapDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(BitmapDamageTest, GivesNoBitmap) {
  std::vector<BYTE> file = SmallBmp(4, false);
  if (GetParam().at < file.size())
    file[GetParam().at] = GetParam().value;
  else
    file.resize(GetParam().value);
  EXPECT_FALSE(orva::DecodeBmp(file));
}

INSTANTIATE_TEST_SUITE_P(Files, BitmapDamageTest,
                         testing::Values(Damage{"NotABitmap", 0, 'X'}, Damage{"Compressed", 30, 2},
                                         Damage{"ZeroWidth", 18, 0}, Damage{"OddDepth", 28, 5},
                                         Damage{"PixelsCut", 1000, 72}, Damage{"HeaderCut", 1000, 20},
                                         Damage{"PaletteIndexMissing", 46, 2}),
                         [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

}  // namespace
