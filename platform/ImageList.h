// Image lists: rows of equal-sized images, optionally with a transparency mask, made from
// resource bitmaps or icons; icons extracted from them; and the one drag image of the process.
// The Win32 functions work on handles; CImageList wraps one as the framework's class does.
// User-interface thread only.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Win32Types.h"

// Creation flags: ILC_MASK gives the list a mask; the colour bits name its depth.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// Drawing flags of ImageList_GetIcon.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

// "No colour": a mask colour of none loads a list without a mask.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// ImageList_LoadImage: the resource type and the loading flags it honours.
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADTRANSPARENT = 0x0020;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// The colour of a window's background, which LR_LOADTRANSPARENT puts in place of the colour of
// the bitmap's top left pixel.
constexpr COLORREF kWindowColour = 0x00FFFFFF;

namespace orva {

// The pixels of one image or icon: colours row by row from the top, and a mask in which
// non-zero marks a transparent pixel (empty when the image has no mask).
struct ImagePixels {
  int cx = 0;
  int cy = 0;
  std::vector<COLORREF> colours;
  std::vector<BYTE> transparent;
};

// The pixels of image `index` of `list`, or null.
ORVA_EXPORT const ImagePixels* GetImageListPixels(HIMAGELIST list, int index);
// The pixels of an icon, or null.
ORVA_EXPORT const ImagePixels* GetIconPixels(HICON icon);
// What image `index` of `list` says to a person who cannot see it (the word drawn in it), for
// accessible views; empty for an image that carries no meaning. An image keeps its text when an
// image before it is removed.
ORVA_EXPORT void SetImageListDescription(HIMAGELIST list, int index, const char* text);
ORVA_EXPORT std::string GetImageListDescription(HIMAGELIST list, int index);
// A new icon with these pixels (`cx * cy` colours, and a mask of the same size or none); the
// caller destroys it with DestroyIcon. Null when the sizes do not fit.
ORVA_EXPORT HICON CreateIconFromPixels(ImagePixels pixels);

// The drag image: the list and image being dragged, where it is and whether it shows.
struct DragImageState {
  HIMAGELIST list = nullptr;  // null when no drag is in progress
  int image = -1;
  POINT hotSpot{};
  HWND lockWindow = nullptr;  // the window the drag is entered over, null when left
  POINT position{};           // of the cursor, in the lock window's coordinates
  bool shown = false;
};

ORVA_EXPORT const DragImageState& GetDragImageState();
// Called after every change of the drag image state (a view draws the image from it); one
// observer at a time, empty to remove it.
ORVA_EXPORT void SetDragImageObserver(std::function<void(const DragImageState&)> observer);

}  // namespace orva

ORVA_EXPORT HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
ORVA_EXPORT BOOL ImageList_Destroy(HIMAGELIST list);
// Loads bitmap `id` of `module` (current language, else French) as an image list of images
// `cx` wide and as high as the bitmap; the bitmap's width gives the count. With a mask colour
// other than CLR_NONE, pixels of that colour become transparent (and black). LR_LOADTRANSPARENT
// puts kWindowColour in place of the top left pixel's colour. Null when the bitmap is missing.
ORVA_EXPORT HIMAGELIST ImageList_LoadImage(HINSTANCE module, UINT id, int cx, int grow, COLORREF mask, UINT type, UINT flags);
ORVA_EXPORT int ImageList_GetImageCount(HIMAGELIST list);
ORVA_EXPORT BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Appends the images of `bitmap` (as many as its width holds); with a mask colour, pixels of
// that colour become transparent. Returns the index of the first, -1 on failure.
ORVA_EXPORT int ImageList_AddBitmap(HIMAGELIST list, const orva::Bitmap& bitmap, COLORREF mask);
// Replaces image `index` by `icon`, or appends it when `index` is -1; returns its index, -1 on
// failure (an icon of another size, an index out of range).
ORVA_EXPORT int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
ORVA_EXPORT int ImageList_AddIcon(HIMAGELIST list, HICON icon);
ORVA_EXPORT BOOL ImageList_Remove(HIMAGELIST list, int index);  // -1 removes every image
// A new icon of image `index` with its mask; the caller destroys it. Null for a bad index.
ORVA_EXPORT HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
ORVA_EXPORT BOOL DestroyIcon(HICON icon);

// The drag image: one at a time in the process. BeginDrag copies image `image` of `list`;
// DragEnter locks the drag over a window and shows it at a point; DragMove moves it; DragLeave
// hides it and unlocks; EndDrag ends the drag and forgets the copy.
ORVA_EXPORT BOOL ImageList_BeginDrag(HIMAGELIST list, int image, int hotSpotX, int hotSpotY);
ORVA_EXPORT BOOL ImageList_DragEnter(HWND lock, int x, int y);
ORVA_EXPORT BOOL ImageList_DragMove(int x, int y);
ORVA_EXPORT BOOL ImageList_DragLeave(HWND lock);
ORVA_EXPORT BOOL ImageList_DragShowNolock(BOOL show);
ORVA_EXPORT void ImageList_EndDrag();

struct IMAGEINFO {
  RECT rcImage;
};

// The framework's wrapper: owns the list it created or attached, and destroys it with itself.
class ORVA_EXPORT CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Loads bitmap `bitmapId` from the first module of the resource chain that holds it, with
  // images `cx` wide; a mask colour other than CLR_NONE gives the list its mask.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();
  HIMAGELIST GetSafeHandle() const { return m_list; }
  operator HIMAGELIST() const { return m_list; }

  int GetImageCount() const;
  BOOL GetImageInfo(int index, IMAGEINFO* info) const;
  int Add(const orva::Bitmap& bitmap, COLORREF mask);
  int Add(HICON icon);
  int Replace(int index, HICON icon);
  BOOL Remove(int index);
  HICON ExtractIcon(int index);

  BOOL BeginDrag(int image, POINT hotSpot);
  static BOOL DragEnter(HWND lock, POINT point);
  static BOOL DragMove(POINT point);
  static BOOL DragLeave(HWND lock);
  static BOOL DragShowNolock(BOOL show);
  static void EndDrag();

 private:
  HIMAGELIST m_list = nullptr;
};
