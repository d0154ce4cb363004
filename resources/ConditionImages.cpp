// Loading the condition images and the filter editors' accelerators.
#include "resources/ConditionImages.h"

#include "resources/ResourceIds.h"

namespace orva {

HIMAGELIST LoadConditionImages() {
  return ImageList_LoadImage(LibraryModule().Handle(), IDB_CONDITIONIMAGES, 16, 7, CLR_NONE, IMAGE_BITMAP,
                             LR_CREATEDIBSECTION | LR_LOADTRANSPARENT);
}

HACCEL LoadFilterAccelerators() {
  HINSTANCE module = FindResourceHandle(IDR_FILTERACCEL, ResourceType::kAccelerator);
  return module ? LoadAccelerators(module, IDR_FILTERACCEL) : nullptr;
}

}  // namespace orva
