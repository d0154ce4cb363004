// The library's two bitmaps as the editors and the variable picker load them: sizes, depths,
// the pictures' colours, the words per language; and the generator still draws the files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Bitmap.h"
#include "platform/ImageList.h"
#include "platform/Resources.h"

namespace {

// Loads bitmaps 10514 and 10639 from the library module in each language and examines them as
// strips of images 16 pixels wide. LanguageFixture switches the language and loads, while
// CountInImage and HasUnderline reduce one image to a number or a yes or no that the tests can
// compare. The final test leaves the module aside: it runs the generator program and compares the
// files it draws with those in the source tree.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kPureGreen = RGB(0, 255, 0);

// The language is global state that Load changes, so the constructor saves it and the destructor
// puts it back for the tests that follow.
class LanguageFixture : public testing::Test {
 protected:
  LanguageFixture() : m_saved(orva::GetUILanguage()) {}
  ~LanguageFixture() override { orva::SetUILanguage(m_saved); }

  // Leaves the module switched to `language` after returning. A failed load is recorded as a test
  // failure and yields an empty Bitmap, so the caller still has an object to work with.
  orva::Bitmap Load(UINT id, LANGID language) {
    orva::SetUILanguage(language);
    std::optional<orva::Bitmap> bitmap = orva::LoadModuleBitmap(orva::LibraryModule(), id);
    EXPECT_TRUE(bitmap.has_value());
    return bitmap.value_or(orva::Bitmap{});
  }

 private:
  LANGID m_saved;
};

// Counts the pixels of image `index` (16 wide) that have `colour`.
int CountInImage(const orva::Bitmap& bitmap, int index, COLORREF colour) {
  int count = 0;
  // Image `index` starts at column index * 16, so image 2 covers columns 32 to 47. Each matching
  // comparison adds one to the count.
  for (LONG y = 0; y < bitmap.height; ++y)
    for (LONG x = index * 16; x < index * 16 + 16; ++x) count += bitmap.Pixel(x, y) == colour;
  return count;
}

// Whether image `index` has a run of at least `length` pixels of `colour` on one row.
bool HasUnderline(const orva::Bitmap& bitmap, int index, COLORREF colour, int length) {
  for (LONG y = 0; y < bitmap.height; ++y) {
    int run = 0;
    for (LONG x = index * 16; x < index * 16 + 16; ++x) {
      // Any other colour sets the run back to zero, and each row starts a new run, so scattered
      // pixels do not add up to an underline.
      run = bitmap.Pixel(x, y) == colour ? run + 1 : 0;
      if (run >= length) return true;
    }
  }
  return false;
}

using ConditionImagesTest = LanguageFixture;

TEST_F(ConditionImagesTest, SevenImagesOfEightBitsWithTheWordsInTheirColours) {
  for (LANGID language : {kLangFrench, kLangSwissGerman}) {
    const orva::Bitmap bitmap = Load(10514, language);
    SCOPED_TRACE(language);
    EXPECT_EQ(bitmap.width, 112);
    EXPECT_EQ(bitmap.height, 16);
    EXPECT_EQ(bitmap.bitsPerPixel, 8);
    // An image has 16 * 16 = 256 pixels, so a count of 256 means that it is white throughout.
    EXPECT_EQ(CountInImage(bitmap, 0, kWhite), 256) << "image 0 is empty";
    EXPECT_EQ(CountInImage(bitmap, 3, kWhite), 256) << "image 3 is empty";
    for (int image : {1, 2}) {
      EXPECT_GT(CountInImage(bitmap, image, kBlue), 15) << image;
      // The underline tells the two pairs of words apart: the blue images 1 and 2 need a run of at
      // least 6 pixels, the magenta images 4 and 5 must not have one.
      EXPECT_TRUE(HasUnderline(bitmap, image, kBlue, 6)) << image;
    }
    for (int image : {4, 5}) {
      EXPECT_GT(CountInImage(bitmap, image, kMagenta), 10) << image;
      EXPECT_FALSE(HasUnderline(bitmap, image, kMagenta, 6)) << image;
    }
    EXPECT_GT(256 - CountInImage(bitmap, 6, kWhite), 40) << "the funnel";
  }
}

TEST_F(ConditionImagesTest, LanguagesDifferOnlyInTheWords) {
  const orva::Bitmap french = Load(10514, kLangFrench);
  const orva::Bitmap german = Load(10514, kLangSwissGerman);
  // The loops below read both bitmaps at the same coordinates, so a difference in size ends the
  // test here.
  ASSERT_EQ(french.pixels.size(), german.pixels.size());
  for (int image = 0; image < 7; ++image) {
    bool same = true;
    for (LONG y = 0; y < 16; ++y)
      for (LONG x = image * 16; x < image * 16 + 16; ++x) same = same && french.Pixel(x, y) == german.Pixel(x, y);
    const bool word = image == 1 || image == 2 || image == 4 || image == 5;
    // Works in both directions: a word image that is equal in both languages fails just as a
    // wordless image that differs.
    EXPECT_EQ(same, !word) << image;
  }
}

TEST_F(ConditionImagesTest, LoadsAsAnImageListOfSevenWithoutMask) {
  orva::SetUILanguage(kLangFrench);
  // The strip is cut into images 16 wide, so its 112 columns give 7. CLR_NONE asks for no mask,
  // and LR_LOADTRANSPARENT replaces the colour of the first pixel by the window colour, which is
  // why the funnel's first pixel is compared with kWindowColour.
  HIMAGELIST list = ImageList_LoadImage(orva::LibraryModule().Handle(), 10514, 16, 7, CLR_NONE, IMAGE_BITMAP,
                                        LR_CREATEDIBSECTION | LR_LOADTRANSPARENT);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list), 7);
  const orva::ImagePixels* funnel = orva::GetImageListPixels(list, 6);
  ASSERT_NE(funnel, nullptr);
  EXPECT_TRUE(funnel->transparent.empty());
  EXPECT_EQ(funnel->colours[0], kWindowColour);
  ImageList_Destroy(list);
}

using VariableIconsTest = LanguageFixture;

TEST_F(VariableIconsTest, FiftyIconsOfFourBitsOnPureGreenInBothLanguages) {
  const orva::Bitmap french = Load(10639, kLangFrench);
  const orva::Bitmap german = Load(10639, kLangSwissGerman);
  EXPECT_EQ(french.width, 800);
  EXPECT_EQ(french.height, 16);
  EXPECT_EQ(french.bitsPerPixel, 4);
  // Once the pixels are known to be equal, checking the French bitmap alone covers both languages.
  EXPECT_EQ(french.pixels, german.pixels);
  for (int icon = 0; icon < 50; ++icon) {
    // Looks at the top left and bottom right corners of each icon; for icon 3 these are columns 48
    // and 63.
    EXPECT_EQ(french.Pixel(icon * 16, 0), kPureGreen) << icon;
    EXPECT_EQ(french.Pixel(icon * 16 + 15, 15), kPureGreen) << icon;
    EXPECT_GT(256 - CountInImage(french, icon, kPureGreen), 30) << "icon " << icon << " has a picture";
  }
}

TEST_F(VariableIconsTest, TypeIconsDifferFromEachOther) {
  const orva::Bitmap icons = Load(10639, kLangFrench);
  auto picture = [&](int icon) {
    std::vector<COLORREF> pixels;
    for (LONG y = 0; y < 16; ++y)
      for (LONG x = icon * 16; x < icon * 16 + 16; ++x) pixels.push_back(icons.Pixel(x, y));
    return pixels;
  };
  // Starting `second` behind `first` compares each pair once: icons 30 to 44 are 15 pictures and
  // give 105 pairs.
  for (int first = 30; first <= 44; ++first)
    for (int second = first + 1; second <= 44; ++second) EXPECT_NE(picture(first), picture(second)) << first << " " << second;
}

// A file that cannot be opened gives an empty vector rather than an error. The test below
// therefore checks that the drawn file is not empty before comparing, as two missing files would
// count as equal.
std::vector<char> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(BitmapGeneratorTest, RedrawsTheCommittedFilesByteForByte) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("orva-bmpgen-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const std::string command = std::string(BMPGEN_EXE) + " " + directory.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : {"ConditionImages.fr.bmp", "ConditionImages.de.bmp", "VariableIcons.bmp"}) {
    const std::vector<char> drawn = ReadFile(directory / name);
    EXPECT_FALSE(drawn.empty()) << name;
    EXPECT_EQ(drawn, ReadFile(std::filesystem::path(ORVA_SOURCE_DIR) / "resources" / name))
        << name << " differs from the generator's output: run the bitmaps target and commit";
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
