// Image lists, icons and the drag image.
#include "platform/ImageList.h"

#include <map>
#include <memory>
#include <set>

#include "platform/Resources.h"

namespace orva {
namespace {

// Keeps image lists and icons as heap objects whose addresses serve as handles, and checks each
// handle against a set of live ones before use. Bitmaps are cut into images of the list's size,
// and icons must already fit it; both are stored as separate pixel copies. One drag state serves
// the whole program: BeginDrag gives it a private list with the dragged image, the later calls
// move, show or hide it, and EndDrag frees it, with the observer told after each change.
// CImageList owns one handle and forwards to the global functions.
struct ImageListData {
  int cx;
  int cy;
  bool masked;
  std::vector<ImagePixels> images;
  std::map<int, std::string> descriptions;  // by image index
};

// Live handles: a call with a destroyed or foreign handle fails instead of reading freed memory.
std::set<const void*>& LiveHandles() {
  // Created on first use, so handles can be made even while other static objects are being
  // initialized.
  static std::set<const void*> handles;
  return handles;
}

ImageListData* ListOf(HIMAGELIST list) {
  return LiveHandles().contains(list) ? reinterpret_cast<ImageListData*>(list) : nullptr;
}

ImagePixels* IconOf(HICON icon) {
  return LiveHandles().contains(icon) ? reinterpret_cast<ImagePixels*>(icon) : nullptr;
}

// The icon belongs to whoever receives the handle and lives until DestroyIcon.
HICON NewIcon(ImagePixels pixels) {
  ImagePixels* icon = new ImagePixels(std::move(pixels));
  LiveHandles().insert(icon);
  return reinterpret_cast<HICON>(icon);
}

// Cuts `bitmap` into images of the list's size; pixels of `mask` (unless CLR_NONE) become
// transparent and black, as a masked image list stores them.
std::vector<ImagePixels> CutImages(const ImageListData& list, const Bitmap& bitmap, COLORREF mask) {
  std::vector<ImagePixels> images;
  if (list.cx <= 0 || bitmap.height < list.cy) return images;
  // Requires a masked list as well as a mask colour, because only then is the `transparent` plane
  // allocated that is written below.
  const bool masked = list.masked && mask != CLR_NONE;
  // A remainder narrower than one image is dropped: a bitmap 50 wide with images of 16 gives
  // three, at 0, 16 and 32. Rows below the list's height are ignored too.
  for (LONG left = 0; left + list.cx <= bitmap.width; left += list.cx) {
    ImagePixels image{list.cx, list.cy, {}, {}};
    image.colours.reserve(std::size_t(list.cx * list.cy));
    if (list.masked) image.transparent.assign(std::size_t(list.cx * list.cy), 0);
    for (int y = 0; y < list.cy; ++y)
      for (int x = 0; x < list.cx; ++x) {
        const COLORREF colour = bitmap.Pixel(left + x, y);
        const bool clear = masked && colour == mask;
        if (clear) image.transparent[std::size_t(y * list.cx + x)] = 1;
        image.colours.push_back(clear ? 0 : colour);
      }
    images.push_back(std::move(image));
  }
  return images;
}

// An image as the list holds it: sized like the list, masked when the list is.
std::optional<ImagePixels> Fitted(const ImageListData& list, const ImagePixels& icon) {
  // Nothing is scaled; an icon of another size is refused.
  if (icon.cx != list.cx || icon.cy != list.cy) return std::nullopt;
  ImagePixels image = icon;
  // A masked list expects a plane for every image, so an icon without one gets a plane that marks
  // all its pixels opaque.
  if (list.masked && image.transparent.empty()) image.transparent.assign(image.colours.size(), 0);
  if (!list.masked) image.transparent.clear();
  return image;
}

struct DragState {
  DragImageState state;
  std::function<void(const DragImageState&)> observer;
};

DragState& Drag() {
  static DragState drag;
  return drag;
}

void DragChanged() {
  // The observer runs synchronously inside the drag call, so callers update the state completely
  // before they come here.
  if (Drag().observer) Drag().observer(Drag().state);
}

}  // namespace

// The pointer leads into the list's own storage. Adding or removing images or destroying the list
// can invalidate it, so copy the pixels to keep them.
const ImagePixels* GetImageListPixels(HIMAGELIST list, int index) {
  const ImageListData* data = ListOf(list);
  if (!data || index < 0 || std::size_t(index) >= data->images.size()) return nullptr;
  return &data->images[std::size_t(index)];
}

const ImagePixels* GetIconPixels(HICON icon) { return IconOf(icon); }

void SetImageListDescription(HIMAGELIST list, int index, const char* text) {
  ImageListData* data = ListOf(list);
  if (!data || index < 0 || std::size_t(index) >= data->images.size()) return;
  // Null and empty text both remove the entry, so the map holds only real descriptions.
  if (text && *text) data->descriptions[index] = text;
  else data->descriptions.erase(index);
}

std::string GetImageListDescription(HIMAGELIST list, int index) {
  const ImageListData* data = ListOf(list);
  if (!data) return std::string();
  const auto found = data->descriptions.find(index);
  return found == data->descriptions.end() ? std::string() : found->second;
}

HICON CreateIconFromPixels(ImagePixels pixels) {
  // A negative size becomes a huge unsigned number here, but the sign checks below refuse it
  // whatever the product is.
  const std::size_t size = std::size_t(pixels.cx) * std::size_t(pixels.cy);
  if (pixels.cx <= 0 || pixels.cy <= 0 || pixels.colours.size() != size ||
      (!pixels.transparent.empty() && pixels.transparent.size() != size))
    return nullptr;
  return NewIcon(std::move(pixels));
}

// The reference shows the current state, not a snapshot; later drag calls change what it refers
// to.
const DragImageState& GetDragImageState() { return Drag().state; }

// Replaces the previous observer, and an empty function ends the notifications. The new one first
// hears of the next change, not of the present state.
void SetDragImageObserver(std::function<void(const DragImageState&)> observer) {
  Drag().observer = std::move(observer);
}

}  // namespace orva

using orva::ImageListData;

// The initial and growth counts are ignored because the vector grows by itself. Of the flags only
// ILC_MASK matters.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int /*initial*/, int /*grow*/) {
  if (cx <= 0 || cy <= 0) return nullptr;
  ImageListData* list = new ImageListData{cx, cy, (flags & ILC_MASK) != 0, {}, {}};
  orva::LiveHandles().insert(list);
  return reinterpret_cast<HIMAGELIST>(list);
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  ImageListData* data = orva::ListOf(list);
  if (!data) return FALSE;
  // Leaves the set before the memory is freed, so a second call with the same handle finds nothing
  // and returns FALSE.
  orva::LiveHandles().erase(data);
  delete data;
  return TRUE;
}

HIMAGELIST ImageList_LoadImage(HINSTANCE module, UINT id, int cx, int grow, COLORREF mask, UINT type,
                               UINT flags) {
  const orva::ResourceModule* owner = orva::ModuleFromHandle(module);
  if (!owner || type != IMAGE_BITMAP) return nullptr;
  std::optional<orva::Bitmap> bitmap = orva::LoadModuleBitmap(*owner, id);
  if (!bitmap) return nullptr;
  if (flags & LR_LOADTRANSPARENT) {
    // Takes the first pixel as the background and recolours every pixel that equals it. This
    // happens before the cutting, so `mask` is compared with the changed colours.
    const COLORREF background = bitmap->pixels.front();
    for (COLORREF& pixel : bitmap->pixels)
      if (pixel == background) pixel = kWindowColour;
  }
  // The bitmap is treated as one row of images: its height becomes the image height, and `cx`
  // divides its width.
  HIMAGELIST list = ImageList_Create(cx, bitmap->height, mask == CLR_NONE ? 0 : ILC_MASK, 0, grow);
  // Adding fails when the bitmap is narrower than one image; the new list must then be destroyed
  // here, as no caller knows its handle.
  if (list && ImageList_AddBitmap(list, *bitmap, mask) < 0) {
    ImageList_Destroy(list);
    return nullptr;
  }
  return list;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  const ImageListData* data = orva::ListOf(list);
  return data ? int(data->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  const ImageListData* data = orva::ListOf(list);
  if (!data || !cx || !cy) return FALSE;
  *cx = data->cx;
  *cy = data->cy;
  return TRUE;
}

int ImageList_AddBitmap(HIMAGELIST list, const orva::Bitmap& bitmap, COLORREF mask) {
  ImageListData* data = orva::ListOf(list);
  if (!data) return -1;
  std::vector<orva::ImagePixels> images = orva::CutImages(*data, bitmap, mask);
  if (images.empty()) return -1;
  // The result is the index of the first new image: a strip of four added to a list of three
  // returns 3 and fills 3 to 6.
  const int first = int(data->images.size());
  for (orva::ImagePixels& image : images) data->images.push_back(std::move(image));
  return first;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  ImageListData* data = orva::ListOf(list);
  const orva::ImagePixels* pixels = orva::IconOf(icon);
  // Index -1 means append. All checks, including the size check in Fitted, come before any change,
  // so a failure leaves the list as it was.
  if (!data || !pixels || index < -1 || index >= int(data->images.size())) return -1;
  std::optional<orva::ImagePixels> image = orva::Fitted(*data, *pixels);
  if (!image) return -1;
  if (index == -1) {
    data->images.push_back(std::move(*image));
    return int(data->images.size()) - 1;
  }
  // Only the pixels are exchanged; a description set for this index stays.
  data->images[std::size_t(index)] = std::move(*image);
  return index;
}

int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }

BOOL ImageList_Remove(HIMAGELIST list, int index) {
  ImageListData* data = orva::ListOf(list);
  if (!data || index < -1 || index >= int(data->images.size())) return FALSE;
  // -1 removes everything and also succeeds on an empty list.
  if (index == -1) {
    data->images.clear();
    data->descriptions.clear();
    return TRUE;
  }
  data->images.erase(data->images.begin() + index);
  // Descriptions must move with their images. After removing image 2, the text at 1 stays, the
  // text at 4 goes to 3 and the text at 2 is dropped. Map keys cannot be changed in place, hence
  // the new map.
  std::map<int, std::string> shifted;
  for (auto& [at, text] : data->descriptions)
    if (at != index) shifted[at > index ? at - 1 : at] = std::move(text);
  data->descriptions = std::move(shifted);
  return TRUE;
}

// Makes an independent copy that outlives the list; the caller has to release it with DestroyIcon.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT /*flags*/) {
  const orva::ImagePixels* image = orva::GetImageListPixels(list, index);
  return image ? orva::NewIcon(*image) : nullptr;
}

BOOL DestroyIcon(HICON icon) {
  orva::ImagePixels* pixels = orva::IconOf(icon);
  if (!pixels) return FALSE;
  orva::LiveHandles().erase(pixels);
  delete pixels;
  return TRUE;
}

BOOL ImageList_BeginDrag(HIMAGELIST list, int image, int hotSpotX, int hotSpotY) {
  const orva::ImagePixels* pixels = orva::GetImageListPixels(list, image);
  if (!pixels) return FALSE;
  // A drag that was never ended still owns its list, which would be lost when the state is
  // overwritten.
  if (orva::Drag().state.list) ImageList_Destroy(orva::Drag().state.list);
  // The drag gets its own list with a single image, so the source list may change or go away
  // meanwhile. The image stays hidden until ImageList_DragEnter.
  HIMAGELIST copy = ImageList_Create(pixels->cx, pixels->cy, pixels->transparent.empty() ? 0 : ILC_MASK, 1, 0);
  orva::ListOf(copy)->images.push_back(*pixels);
  orva::Drag().state = {copy, 0, {hotSpotX, hotSpotY}, nullptr, {}, false};
  orva::DragChanged();
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  orva::DragImageState& state = orva::Drag().state;
  if (!state.list) return FALSE;
  state.lockWindow = lock;
  state.position = {x, y};
  state.shown = true;
  orva::DragChanged();
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  orva::DragImageState& state = orva::Drag().state;
  if (!state.list) return FALSE;
  state.position = {x, y};
  orva::DragChanged();
  return TRUE;
}

// Keeps the list and the position, so the drag goes on and ImageList_DragEnter can show the image
// again over another window.
BOOL ImageList_DragLeave(HWND /*lock*/) {
  orva::DragImageState& state = orva::Drag().state;
  if (!state.list) return FALSE;
  state.lockWindow = nullptr;
  state.shown = false;
  orva::DragChanged();
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  orva::DragImageState& state = orva::Drag().state;
  if (!state.list) return FALSE;
  // Unlike ImageList_DragLeave, this leaves the lock window set and switches only the visibility.
  state.shown = show != FALSE;
  orva::DragChanged();
  return TRUE;
}

void ImageList_EndDrag() {
  orva::DragImageState& state = orva::Drag().state;
  if (!state.list) return;
  ImageList_Destroy(state.list);
  // Reset before the notification, so the observer sees a null list and not the handle just
  // destroyed.
  state = {};
  orva::DragChanged();
}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  HINSTANCE module = orva::FindResourceHandle(bitmapId, orva::ResourceType::kBitmap);
  return Attach(ImageList_LoadImage(module, bitmapId, cx, grow, mask, IMAGE_BITMAP, LR_DEFAULTCOLOR));
}

// Takes ownership only when it returns TRUE; a null handle, or any handle while a list is already
// held, is refused and stays the caller's.
BOOL CImageList::Attach(HIMAGELIST list) {
  if (!list || m_list) return FALSE;
  m_list = list;
  return TRUE;
}

// Gives up ownership: the destructor then finds no list to destroy.
HIMAGELIST CImageList::Detach() { return std::exchange(m_list, nullptr); }

BOOL CImageList::DeleteImageList() {
  if (!m_list) return FALSE;
  return ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_list); }

BOOL CImageList::GetImageInfo(int index, IMAGEINFO* info) const {
  const orva::ImagePixels* image = orva::GetImageListPixels(m_list, index);
  if (!image || !info) return FALSE;
  // Describes the images as if they lay side by side in one row: index 2 at 16 by 16 gives left
  // 32, right 48, bottom 16. The other fields of `info` are not written.
  info->rcImage = {LONG(index * image->cx), 0, LONG((index + 1) * image->cx), LONG(image->cy)};
  return TRUE;
}

int CImageList::Add(const orva::Bitmap& bitmap, COLORREF mask) { return ImageList_AddBitmap(m_list, bitmap, mask); }
int CImageList::Add(HICON icon) { return ImageList_AddIcon(m_list, icon); }
int CImageList::Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_list, index, icon); }
BOOL CImageList::Remove(int index) { return ImageList_Remove(m_list, index); }
HICON CImageList::ExtractIcon(int index) { return ImageList_GetIcon(m_list, index, ILD_NORMAL); }

BOOL CImageList::BeginDrag(int image, POINT hotSpot) { return ImageList_BeginDrag(m_list, image, hotSpot.x, hotSpot.y); }
// From here on the calls do not use m_list. They act on the one shared drag, so any CImageList can
// continue or end a drag that another began.
BOOL CImageList::DragEnter(HWND lock, POINT point) { return ImageList_DragEnter(lock, point.x, point.y); }
BOOL CImageList::DragMove(POINT point) { return ImageList_DragMove(point.x, point.y); }
BOOL CImageList::DragLeave(HWND lock) { return ImageList_DragLeave(lock); }
BOOL CImageList::DragShowNolock(BOOL show) { return ImageList_DragShowNolock(show); }
void CImageList::EndDrag() { ImageList_EndDrag(); }
