// Draws the library's two bitmaps and writes them as BMP files into the directory given:
// the condition images (seven 16 x 16 images, 8 bits per pixel, French and German words) and
// the variable icons (fifty 16 x 16 icons, 4 bits per pixel, on the pure green mask colour).
// The files in resources/ are its output; `cmake --build build --target bitmaps` redraws them.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kCell = 16;

// The sixteen colours of both palettes; the icons' background is kGreen, their mask colour.
enum Colour : std::uint8_t {
  kBlack, kMaroon, kDarkGreen, kOlive, kNavy, kPurple, kTeal, kSilver,
  kGrey, kRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite,
};
constexpr std::uint32_t kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// A proportional pixel font: each glyph is rows of '#' and '.', all of one height per font.
struct Glyph {
  char character;
  std::vector<std::string_view> rows;
};

// Seven rows with a descender-free baseline at row 6: the words of the conjunctions.
const std::vector<Glyph> kWordFont = {
    {'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
    {'U', {"#..#", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'O', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'t', {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
    {'n', {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},
    {'u', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###"}},
    {'d', {"...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
};

// Five rows: the labels of the icons.
const std::vector<Glyph> kSmallFont = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#", "##", ".#", ".#", ".#"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'b', {"#..", "#..", "###", "#.#", "###"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {',', {".", ".", ".", "#", "#"}},           {'{', {".#", "#.", "##", "#.", ".#"}},
    {'}', {"#.", ".#", "##", ".#", "#."}},
};

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t background)
      : m_width(width), m_height(height), m_pixels(std::size_t(width * height), background) {}

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  std::uint8_t At(int x, int y) const { return m_pixels[std::size_t(y * m_width + x)]; }

  void Set(int x, int y, std::uint8_t colour) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[std::size_t(y * m_width + x)] = colour;
  }
  void Fill(int x, int y, int cx, int cy, std::uint8_t colour) {
    for (int row = y; row < y + cy; ++row)
      for (int column = x; column < x + cx; ++column) Set(column, row, colour);
  }
  void Frame(int x, int y, int cx, int cy, std::uint8_t colour) {
    Fill(x, y, cx, 1, colour);
    Fill(x, y + cy - 1, cx, 1, colour);
    Fill(x, y, 1, cy, colour);
    Fill(x + cx - 1, y, 1, cy, colour);
  }
  // Draws `text` with its top left corner at x, y, one blank column between glyphs; returns the
  // x just past the last glyph.
  int Text(int x, int y, std::string_view text, const std::vector<Glyph>& font, std::uint8_t colour) {
    for (char character : text) {
      for (const Glyph& glyph : font) {
        if (glyph.character != character) continue;
        for (std::size_t row = 0; row < glyph.rows.size(); ++row)
          for (std::size_t column = 0; column < glyph.rows[row].size(); ++column)
            if (glyph.rows[row][column] == '#') Set(x + int(column), y + int(row), colour);
        x += int(glyph.rows[0].size()) + 1;
      }
    }
    return x - 1;
  }

 private:
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_pixels;
};

int TextWidth(std::string_view text, const std::vector<Glyph>& font) {
  Canvas scratch(64, 8, 0);
  return scratch.Text(0, 0, text, font, 1);
}

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A bottom-up, uncompressed BMP with a BITMAPINFOHEADER and a palette of 2^bits entries (the
// sixteen colours first, the rest black).
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, int bitsPerPixel) {
  const int colours = 1 << bitsPerPixel;
  const int rowBytes = ((canvas.Width() * bitsPerPixel + 31) / 32) * 4;
  const std::uint32_t pixelOffset = 14 + 40 + 4 * std::uint32_t(colours);
  const std::uint32_t fileSize = pixelOffset + std::uint32_t(rowBytes * canvas.Height());
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, fileSize);
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);
  Put32(out, std::uint32_t(canvas.Width()));
  Put32(out, std::uint32_t(canvas.Height()));
  Put16(out, 1);
  Put16(out, unsigned(bitsPerPixel));
  Put32(out, 0);  // no compression
  Put32(out, std::uint32_t(rowBytes * canvas.Height()));
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, std::uint32_t(colours));
  Put32(out, 0);
  for (int index = 0; index < colours; ++index) {
    const std::uint32_t rgb = index < 16 ? kPalette[index] : 0;
    out.push_back(std::uint8_t(rgb));        // blue
    out.push_back(std::uint8_t(rgb >> 8));   // green
    out.push_back(std::uint8_t(rgb >> 16));  // red
    out.push_back(0);
  }
  for (int y = canvas.Height() - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(std::size_t(rowBytes), 0);
    for (int x = 0; x < canvas.Width(); ++x) {
      if (bitsPerPixel == 8) {
        row[std::size_t(x)] = canvas.At(x, y);
      } else {
        const int shift = x % 2 == 0 ? 4 : 0;
        row[std::size_t(x / 2)] |= std::uint8_t(canvas.At(x, y) << shift);
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A conjunction word centred in its cell, underlined when asked.
enum class Underline { kNone, kUnderlined };
void DrawWord(Canvas& canvas, int cell, std::string_view word, std::uint8_t colour, Underline underline) {
  const int width = TextWidth(word, kWordFont);
  const int left = cell * kCell + (kCell - width) / 2;
  canvas.Text(left, 3, word, kWordFont, colour);
  if (underline == Underline::kUnderlined) canvas.Fill(left, 11, width, 1, colour);
}

void DrawFunnel(Canvas& canvas, int cell) {
  const int left = cell * kCell;
  for (int row = 0; row < 7; ++row) {
    const int inset = row;
    canvas.Set(left + 1 + inset, 2 + row, kBlack);
    canvas.Set(left + 14 - inset, 2 + row, kBlack);
    canvas.Fill(left + 2 + inset, 2 + row, 12 - 2 * inset, 1, row == 0 ? kBlack : kYellow);
  }
  canvas.Fill(left + 6, 9, 1, 5, kBlack);
  canvas.Fill(left + 9, 9, 1, 6, kBlack);
  canvas.Fill(left + 7, 9, 2, 5, kYellow);
  canvas.Fill(left + 7, 14, 2, 1, kBlack);
}

Canvas ConditionImages(std::string_view andWord, std::string_view orWord) {
  Canvas canvas(7 * kCell, kCell, kWhite);
  DrawWord(canvas, 1, andWord, kBlue, Underline::kUnderlined);
  DrawWord(canvas, 2, orWord, kBlue, Underline::kUnderlined);
  DrawWord(canvas, 4, andWord, kMagenta, Underline::kNone);
  DrawWord(canvas, 5, orWord, kMagenta, Underline::kNone);
  DrawFunnel(canvas, 6);
  return canvas;
}

// Icon helpers: each draws into the cell whose left edge is `x`.
void Label(Canvas& canvas, int x, std::string_view text, std::uint8_t paper, std::uint8_t ink) {
  canvas.Fill(x + 1, 3, 14, 10, paper);
  canvas.Frame(x + 1, 3, 14, 10, kBlack);
  const int width = TextWidth(text, kSmallFont);
  canvas.Text(x + (kCell - width) / 2, 6, text, kSmallFont, ink);
}

void Calendar(Canvas& canvas, int x, int width) {
  canvas.Fill(x + 1, 2, width, 12, kWhite);
  canvas.Fill(x + 1, 2, width, 3, kRed);
  canvas.Frame(x + 1, 2, width, 12, kBlack);
  for (int row = 6; row < 13; row += 2)
    for (int column = x + 3; column < x + width - 1; column += 2) canvas.Set(column, row, kNavy);
}

void Clock(Canvas& canvas, int centreX, int centreY, int radius) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x) {
      const int distance = x * x + y * y;
      if (distance <= radius * radius) canvas.Set(centreX + x, centreY + y, kWhite);
      if (distance <= radius * radius && distance > (radius - 1) * (radius - 1))
        canvas.Set(centreX + x, centreY + y, kBlack);
    }
  canvas.Fill(centreX, centreY - radius + 2, 1, radius - 1, kBlack);
  canvas.Fill(centreX, centreY, radius - 2, 1, kBlack);
}

void DrawIcon(Canvas& canvas, int index) {
  const int x = index * kCell;
  switch (index) {
    case 0:  // a table
      canvas.Fill(x + 1, 2, 14, 12, kWhite);
      canvas.Fill(x + 1, 2, 14, 3, kNavy);
      canvas.Frame(x + 1, 2, 14, 12, kBlack);
      for (int row = 7; row < 13; row += 3) canvas.Fill(x + 1, row, 14, 1, kGrey);
      canvas.Fill(x + 6, 5, 1, 8, kGrey);
      break;
    case 30:  // text
      Label(canvas, x, "Ab", kWhite, kNavy);
      break;
    case 31:  // decimal
      Label(canvas, x, "1,5", kWhite, kDarkGreen);
      break;
    case 32:  // integer
      Label(canvas, x, "123", kWhite, kMaroon);
      break;
    case 33:  // date
      Calendar(canvas, x, 14);
      break;
    case 34:  // time
      Clock(canvas, x + 7, 8, 6);
      break;
    case 35:  // boolean: a ticked box
      canvas.Fill(x + 2, 2, 12, 12, kWhite);
      canvas.Frame(x + 2, 2, 12, 12, kBlack);
      for (int step = 0; step < 3; ++step) canvas.Fill(x + 4 + step, 7 + step, 1, 2, kBlack);
      for (int step = 0; step < 5; ++step) canvas.Fill(x + 7 + step, 8 - step, 1, 2, kBlack);
      break;
    case 36:  // text of the global macros
      Label(canvas, x, "Ab", kYellow, kPurple);
      break;
    case 37: case 38: case 39: case 40: case 41: case 42:  // value types 32 to 37
      Label(canvas, x, std::to_string(index - 5), kSilver, kBlack);
      break;
    case 43:  // time stamp: a date with a clock
      Calendar(canvas, x, 11);
      Clock(canvas, x + 11, 11, 4);
      break;
    case 44:  // GUID
      Label(canvas, x, "ID", kWhite, kTeal);
      break;
    default:  // item images that the dictionary may name: numbered tiles
      Label(canvas, x, std::to_string(index), kCyan, kNavy);
      break;
  }
}

Canvas VariableIcons() {
  Canvas canvas(50 * kCell, kCell, kGreen);
  for (int index = 0; index < 50; ++index) DrawIcon(canvas, index);
  return canvas;
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  if (!file) std::fprintf(stderr, "bmpgen: cannot write %s\n", path.c_str());
  return bool(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bmpgen OUTPUT-DIRECTORY\n");
    return 2;
  }
  const std::string directory = argv[1];
  const bool written = Write(directory + "/ConditionImages.fr.bmp", EncodeBmp(ConditionImages("Et", "Ou"), 8)) &&
                       Write(directory + "/ConditionImages.de.bmp", EncodeBmp(ConditionImages("Un.", "Od."), 8)) &&
                       Write(directory + "/VariableIcons.bmp", EncodeBmp(VariableIcons(), 4));
  return written ? 0 : 1;
}
