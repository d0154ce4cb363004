// Image lists: cutting a bitmap into images with and without a mask colour, icons in and out,
// and the drag image that the tree editor moves with the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ImageList.h"

namespace {

// COLORREF keeps red in its lowest byte, so kRed is 0xFF and kRed + 1 carries into green as 0x100.
// The sums serve as distinct markers for the images, not as shades of red.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A strip of `count` images of 4 x 2: image i is green except its top left pixel, which is
// the colour RGB(i, 0, 0) + kRed for i > 0.
orva::Bitmap Strip(int count) {
  // Each image has 4 x 2 = 8 pixels, stored row by row across the whole strip. Strip(3) is 12 wide
  // with 24 pixels, and its markers fall at indexes 0, 4 and 8, all in the top row.
  orva::Bitmap bitmap{4 * count, 2, 24, std::vector<COLORREF>(std::size_t(8 * count), kGreen)};
  for (int image = 0; image < count; ++image) bitmap.pixels[std::size_t(image * 4)] = kRed + COLORREF(image);
  return bitmap;
}

TEST(ImageListTest, MaskColourBecomesTransparentAndBlack) {
  CImageList list;
  ASSERT_TRUE(list.Create(4, 2, ILC_COLOR4 | ILC_MASK, 0, 4));
  // Add returns the index of the first image it made, here 0 for three images.
  EXPECT_EQ(list.Add(Strip(3), kGreen), 0);
  EXPECT_EQ(list.GetImageCount(), 3);
  const orva::ImagePixels* image = orva::GetImageListPixels(list, 2);
  ASSERT_NE(image, nullptr);
  // The exact marker comes back although the list was created with ILC_COLOR4: colours are not
  // reduced to a 16-colour palette.
  EXPECT_EQ(image->colours[0], kRed + 2);
  EXPECT_EQ(image->transparent[0], 0);
  EXPECT_EQ(image->colours[1], 0u);
  EXPECT_EQ(image->transparent[1], 1);
  IMAGEINFO info{};
  // Images lie side by side in the list, so image 1 of width 4 covers x from 4 to 8, with the
  // right edge exclusive.
  ASSERT_TRUE(list.GetImageInfo(1, &info));
  EXPECT_EQ(info.rcImage.left, 4);
  EXPECT_EQ(info.rcImage.right, 8);
  EXPECT_EQ(info.rcImage.bottom, 2);
}

TEST(ImageListTest, WithoutMaskColourEveryPixelKeepsItsColour) {
  CImageList list;
  ASSERT_TRUE(list.Create(4, 2, ILC_COLOR24 | ILC_MASK, 0, 4));
  // The list has a mask, yet CLR_NONE names no colour to cut out, so green stays green and opaque.
  EXPECT_EQ(list.Add(Strip(2), CLR_NONE), 0);
  const orva::ImagePixels* image = orva::GetImageListPixels(list, 1);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->colours[1], kGreen);
  EXPECT_EQ(image->transparent[1], 0);
}

TEST(ImageListTest, BitmapNarrowerThanOneImageAddsNothing) {
  CImageList list;
  ASSERT_TRUE(list.Create(8, 2, ILC_COLOR24, 0, 4));
  // A strip 4 wide holds no whole image of width 8, so there is no first index to return.
  EXPECT_EQ(list.Add(Strip(1), CLR_NONE), -1);
  EXPECT_EQ(list.GetImageCount(), 0);
}

TEST(ImageListTest, IconsComeOutWithTheirMaskAndGoBackIn) {
  CImageList source;
  ASSERT_TRUE(source.Create(4, 2, ILC_COLOR4 | ILC_MASK, 0, 4));
  source.Add(Strip(2), kGreen);
  HICON icon = source.ExtractIcon(1);
  ASSERT_NE(icon, nullptr);
  // The list holds images 0 and 1, so index 2 is one past the end.
  EXPECT_EQ(source.ExtractIcon(2), nullptr);
  const orva::ImagePixels* pixels = orva::GetIconPixels(icon);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->colours[0], kRed + 1);
  EXPECT_EQ(pixels->transparent[3], 1);

  CImageList target;
  ASSERT_TRUE(target.Create(4, 2, ILC_COLOR4 | ILC_MASK, 0, 4));
  EXPECT_EQ(target.Add(icon), 0);
  EXPECT_EQ(target.Replace(0, icon), 0);
  // Replace does not append: with one image in the list, index 1 is refused.
  EXPECT_EQ(target.Replace(1, icon), -1);
  EXPECT_EQ(*orva::GetImageListPixels(target, 0)->colours.data(), kRed + 1);

  CImageList other;
  ASSERT_TRUE(other.Create(16, 16, ILC_COLOR4, 0, 4));
  EXPECT_EQ(other.Add(icon), -1) << "an icon of another size";
  EXPECT_TRUE(DestroyIcon(icon));
  // The first call ended the handle, so a second one fails, and the list below no longer accepts
  // the icon.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_EQ(target.Add(icon), -1) << "a destroyed icon";
}

TEST(ImageListTest, DestroyedListAnswersNothing) {
  // Uses the raw handle functions, because the test has to keep the handle after destroying the
  // list. A dead handle gives zero, null or FALSE.
  HIMAGELIST list = ImageList_Create(4, 2, ILC_MASK, 0, 1);
  ImageList_AddBitmap(list, Strip(1), kGreen);
  ASSERT_TRUE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_GetIcon(list, 0, ILD_NORMAL), nullptr);
  EXPECT_FALSE(ImageList_Destroy(list));
}

TEST(ImageListTest, ResourceBitmapThatNoModuleHoldsGivesNoList) {
  CImageList list;
  EXPECT_FALSE(list.Create(4242u, 16, 4, kGreen));
  EXPECT_EQ(list.GetSafeHandle(), nullptr);
  EXPECT_EQ(list.GetImageCount(), 0);
}

// The drag state and its observer are shared by the whole process rather than owned by a list, so
// each test has to hand them back idle.
class DragImageTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_list.Create(4, 2, ILC_COLOR4 | ILC_MASK, 0, 4));
    m_list.Add(Strip(2), kGreen);
    // Stores a copy of each reported state, since the live state changes with the next call.
    orva::SetDragImageObserver([this](const orva::DragImageState& state) { m_seen.push_back(state); });
  }
  // The observer captures this fixture, so it must be removed before m_seen is destroyed. Ending
  // the drag first also covers a test that stopped half way through one.
  void TearDown() override {
    CImageList::EndDrag();
    orva::SetDragImageObserver({});
  }

  CImageList m_list;
  std::vector<orva::DragImageState> m_seen;
};

TEST_F(DragImageTest, EnterMoveLeaveAndEndFollowTheMouse) {
  // A made-up handle is enough here: the test just compares it with the window the drag state
  // reports.
  HWND tree = reinterpret_cast<HWND>(0x1000);
  ASSERT_TRUE(m_list.BeginDrag(1, {3, 1}));
  // A reference to the live state, so the checks below see the effect of each call without
  // fetching it again.
  const orva::DragImageState& state = orva::GetDragImageState();
  ASSERT_NE(state.list, nullptr);
  EXPECT_NE(state.list, m_list.GetSafeHandle()) << "the drag keeps its own copy";
  // The dragged image 1 is image 0 of the drag's own list.
  EXPECT_EQ(orva::GetImageListPixels(state.list, 0)->colours[0], kRed + 1);
  EXPECT_EQ(state.hotSpot.x, 3);
  EXPECT_FALSE(state.shown);

  ASSERT_TRUE(CImageList::DragEnter(tree, {10, 20}));
  EXPECT_TRUE(state.shown);
  EXPECT_EQ(state.lockWindow, tree);
  ASSERT_TRUE(CImageList::DragMove({15, 25}));
  EXPECT_EQ(state.position.x, 15);
  EXPECT_EQ(state.position.y, 25);
  ASSERT_TRUE(CImageList::DragShowNolock(FALSE));
  EXPECT_FALSE(state.shown);
  ASSERT_TRUE(CImageList::DragLeave(tree));
  EXPECT_EQ(state.lockWindow, nullptr);
  CImageList::EndDrag();
  EXPECT_EQ(state.list, nullptr);
  // One each for BeginDrag, DragEnter, DragMove, DragShowNolock, DragLeave and EndDrag.
  EXPECT_EQ(m_seen.size(), 6u) << "every change reaches the observer";
  EXPECT_FALSE(CImageList::DragMove({1, 1})) << "no drag in progress";
}

TEST_F(DragImageTest, BeginDragWithABadImageStartsNothing) {
  // The list has two images, so index 5 is refused. DragEnter then fails too, since no drag is
  // under way, and the observer hears of neither call.
  EXPECT_FALSE(m_list.BeginDrag(5, {0, 0}));
  EXPECT_EQ(orva::GetDragImageState().list, nullptr);
  EXPECT_FALSE(CImageList::DragEnter(nullptr, {0, 0}));
  EXPECT_TRUE(m_seen.empty());
}

}  // namespace
