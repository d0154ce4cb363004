// The library's bitmaps: the condition images (words per language) and the variable icons
// (one file for both languages), from the BMP files that the build embeds.
#include "platform/Resources.h"
#include "resources/EmbeddedFiles.h"
#include "resources/LibraryResources.h"
#include "resources/ResourceIds.h"

namespace orva {
namespace {

struct BitmapFile {
  UINT id;
  LANGID language;
  const char* name;
};

constexpr BitmapFile kBitmaps[] = {
    {IDB_CONDITIONIMAGES, kLangFrench, "ConditionImages.fr.bmp"},
    {IDB_CONDITIONIMAGES, kLangSwissGerman, "ConditionImages.de.bmp"},
    {IDB_VARIABLEICONS, kLangFrench, "VariableIcons.bmp"},
};

}  // namespace

void AddBitmaps(ResourceModule& module) {
  for (const BitmapFile& bitmap : kBitmaps) module.AddBitmap(bitmap.language, bitmap.id, FindEmbeddedFile(bitmap.name));
}

}  // namespace orva
