// The variable pickers' shared walk, order and icons.
#include "controls/VariablePicker.h"

#include <algorithm>
#include <utility>

#include "platform/Resources.h"
#include "relations/Catalogue.h"
#include "resources/ResourceIds.h"
#include "toolkit/CountrySetting.h"
#include "toolkit/NameOrder.h"

namespace orva::detail {
namespace {

// The every-variable choice shows the catalogue's "no relation" name.
constexpr UINT kNoVariableString = IDS_REL_NONE;
constexpr COLORREF kMaskColour = RGB(0, 255, 0);

// Images of the variable icons bitmap.
constexpr int kTextImage = 30;
constexpr int kRealImage = 31;
constexpr int kIntegerImage = 32;
constexpr int kDateImage = 33;
constexpr int kTimeImage = 34;
constexpr int kBoolImage = 35;
constexpr int kGlobalMacroTextImage = 36;
constexpr int kTimeStampImage = 43;
constexpr int kGuidImage = 44;
constexpr int kDefaultImage = kTextImage;

// Image per value type code; with the attribute bit set, the other image.
struct TypeImage {
  signed char type;
  int image;
  // Zero means the type has no second image: the test against the attributes then fails and
  // `image` is used.
  DWORD attribute;
  int imageWithAttribute;
};

// Searched from the top, the first matching type winning. An eTypeInt32 variable shows image 32,
// or 30 when kDicoAttrNotFilterable is set.
constexpr TypeImage kTypeImages[] = {
    {eTypeText, kTextImage, kDicoAttrGlobalMacro, kGlobalMacroTextImage},
    {eTypeFixedText, kTextImage, kDicoAttrGlobalMacro, kGlobalMacroTextImage},
    {eTypeText2, kTextImage, kDicoAttrGlobalMacro, kGlobalMacroTextImage},
    {eTypeChar, kTextImage, kDicoAttrGlobalMacro, kGlobalMacroTextImage},
    {eTypeInt32, kIntegerImage, kDicoAttrNotFilterable, kTextImage},
    {eTypeInt8, kIntegerImage, kDicoAttrNotFilterable, kTextImage},
    {eTypeUInt8, kIntegerImage, kDicoAttrNotFilterable, kTextImage},
    {eTypeInt16, kIntegerImage, kDicoAttrNotFilterable, kTextImage},
    {eTypeUInt16, kIntegerImage, kDicoAttrNotFilterable, kTextImage},
    {eTypeUInt32, kIntegerImage, kDicoAttrNotFilterable, kTextImage},
    {eTypeInt64, kIntegerImage, kDicoAttrNotFilterable, kTextImage},
    {eTypeUInt64, kIntegerImage, kDicoAttrNotFilterable, kTextImage},
    {eTypeDouble, kRealImage, 0, kRealImage},
    {eTypeDecimal32, kRealImage, 0, kRealImage},
    {eTypeDecimal64, kRealImage, 0, kRealImage},
    {eTypeFloat, kRealImage, 0, kRealImage},
    {eTypeCurrency, kRealImage, 0, kRealImage},
    {eTypeDate, kDateImage, 0, kDateImage},
    {eTypeTime, kTimeImage, 0, kTimeImage},
    {eTypeBoolInt, kBoolImage, 0, kBoolImage},
    {eTypeBool8, kBoolImage, 0, kBoolImage},
    {eTypeTimeStamp, kTimeStampImage, 0, kTimeStampImage},
    {eTypeGuid, kGuidImage, 0, kGuidImage},
    // Codes that a dictionary may report and that have no value type name here: images 37 to 42.
    {32, 37, 0, 37}, {33, 38, 0, 38}, {34, 39, 0, 39}, {35, 40, 0, 40}, {36, 41, 0, 41}, {37, 42, 0, 42},
};

}  // namespace

// Keeps the handler, not the rubric, so the unlock reaches the very object that was locked. The
// rubric must not be null.
DictionaryLock::DictionaryLock(DRubric* rubric) : m_handler(rubric->GetDicoHandler()) { m_handler->Lock(1); }

DictionaryLock::~DictionaryLock() { m_handler->UnLock(1); }

// Returns the dictionary's own objects, not copies, so the caller should hold a DictionaryLock
// during the walk and while using the result, as FillEmptied does.
std::vector<DVariable*> CollectVariables(DRubric* rubric, unsigned long excludeFlags, bool allVariables) {
  std::vector<DVariable*> variables;
  for (DDicoBase* item = rubric->GetFirstChild(eDicoBrowse); item; item = item->GetNextItem()) {
    auto* variable = dynamic_cast<DVariable*>(item);
    // Ends the walk, while the two tests below only skip one variable: variables placed after
    // another kind of item are not listed.
    if (!variable) break;
    // One shared bit is enough: with flags 6, a variable whose attributes are 2 is left out.
    if (variable->GetAttributes() & excludeFlags) continue;
    if (!allVariables && !(variable->IsForCountry(GetCurrentCountryCode()) && variable->IsForGlobalMacros()))
      continue;
    variables.push_back(variable);
  }
  return variables;
}

// Sorts by inserting each variable at its place among the headers met so far. For headers B, A, B
// the groups become A with the second variable and B with the first and third, so equal headers
// stay together in walk order.
std::vector<DVariable*> InNameOrder(const std::vector<DVariable*>& variables) {
  // Headers in name order, each with its variables in walk order.
  std::vector<std::pair<const char*, std::vector<DVariable*>>> byHeader;
  for (DVariable* variable : variables) {
    // Only the pointer is kept in byHeader, so the header texts must stay in place until the
    // function returns.
    const char* header = variable->GetHeader();
    // Finds the first header that does not come before this one: either its equal, whose group it
    // joins, or the spot where a new group keeps the list sorted.
    const auto place = std::lower_bound(byHeader.begin(), byHeader.end(), header, [](const auto& entry, const char* key) {
      return CompareNameOrder(entry.first, key) < 0;
    });
    if (place != byHeader.end() && CompareNameOrder(place->first, header) == 0)
      place->second.push_back(variable);
    else
      byHeader.insert(place, {header, {variable}});
  }
  std::vector<DVariable*> ordered;
  ordered.reserve(variables.size());
  for (const auto& entry : byHeader) ordered.insert(ordered.end(), entry.second.begin(), entry.second.end());
  return ordered;
}

int VariableImage(signed char type, DWORD attributes) {
  for (const TypeImage& row : kTypeImages)
    if (row.type == type) return attributes & row.attribute ? row.imageWithAttribute : row.image;
  // A type code outside the table gets the text image.
  return kDefaultImage;
}

void LoadVariableImages(CImageList& images) { images.Create(IDB_VARIABLEICONS, 16, 32, kMaskColour); }

// The cache is keyed by image number, so all items with the same image share one icon handle,
// which belongs to the cache and not to the caller.
HICON CachedItemIcon(CImageList& images, std::map<int, HICON>& cache, DDicoBase* item) {
  // The item's own image stands unless it is a variable, whose image follows from its type and
  // attributes.
  int image = item->GetItemImage();
  if (item->GetItemKind() == eDicoVariable)
    if (const auto* variable = dynamic_cast<const DVariable*>(item))
      image = VariableImage(variable->GetType(), variable->GetAttributes());
  const auto cached = cache.find(image);
  // Tests for the entry, not for a non-null handle, so an extraction that failed is not tried
  // again for every line.
  if (cached != cache.end()) return cached->second;
  // Each call creates a new icon that has to be destroyed; DestroyCachedIcons does so.
  HICON icon = ImageList_GetIcon(images.GetSafeHandle(), image, ILD_NORMAL);
  cache.emplace(image, icon);
  return icon;
}

// Lines added with these icons hold the same handles, so it must run only when they are no longer
// drawn. Clearing the map keeps a second call from destroying an icon twice.
void DestroyCachedIcons(std::map<int, HICON>& cache) {
  for (const auto& entry : cache)
    if (entry.second) DestroyIcon(entry.second);
  cache.clear();
}

// When the string is not found the text is empty, and FillEmptied still adds the entry, without a
// label.
CString NoVariableText() {
  const std::string* text = FindModuleString(LibraryModule(), kNoVariableString);
  return text ? CString(text->c_str()) : CString();
}

}  // namespace orva::detail
