// The table of the files of resources/ that the library's start-up adds to its module; a new
// resource file adds its function here.
#include "resources/LibraryResources.h"

namespace orva {
namespace {

using AddResources = void (*)(ResourceModule& module);

constexpr AddResources kResourceFiles[] = {
    AddBitmaps,         AddDialogStrings,       AddDialogTemplates, AddDictionaryStrings,
    AddPlatformStrings, AddRelationNameStrings, AddValueStrings,
};

}  // namespace

void AddLibraryResources(ResourceModule& module) {
  for (AddResources add : kResourceFiles) add(module);
}

}  // namespace orva
