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
constexpr int kDefaultImage = 30;
constexpr COLORREF kMaskColour = RGB(0, 255, 0);

// Image per value type code; with the attribute bit set, the other image.
struct TypeImage {
  signed char type;
  int image;
  DWORD attribute;
  int imageWithAttribute;
};

constexpr TypeImage kTypeImages[] = {
    {eTypeText, 30, kDicoAttrGlobalMacro, 36}, {eTypeFixedText, 30, kDicoAttrGlobalMacro, 36},
    {eTypeText2, 30, kDicoAttrGlobalMacro, 36}, {eTypeChar, 30, kDicoAttrGlobalMacro, 36},
    {eTypeInt32, 32, kDicoAttrNotFilterable, 30}, {eTypeInt8, 32, kDicoAttrNotFilterable, 30},
    {eTypeUInt8, 32, kDicoAttrNotFilterable, 30}, {eTypeInt16, 32, kDicoAttrNotFilterable, 30},
    {eTypeUInt16, 32, kDicoAttrNotFilterable, 30}, {eTypeUInt32, 32, kDicoAttrNotFilterable, 30},
    {eTypeInt64, 32, kDicoAttrNotFilterable, 30}, {eTypeUInt64, 32, kDicoAttrNotFilterable, 30},
    {eTypeDouble, 31, 0, 31}, {eTypeDecimal32, 31, 0, 31}, {eTypeDecimal64, 31, 0, 31},
    {eTypeFloat, 31, 0, 31}, {eTypeCurrency, 31, 0, 31},
    {eTypeDate, 33, 0, 33}, {eTypeTime, 34, 0, 34}, {eTypeBoolInt, 35, 0, 35}, {eTypeBool8, 35, 0, 35},
    {eTypeTimeStamp, 43, 0, 43}, {eTypeGuid, 44, 0, 44},
    // Codes that a dictionary may report and that have no value type name here.
    {32, 37, 0, 37}, {33, 38, 0, 38}, {34, 39, 0, 39}, {35, 40, 0, 40}, {36, 41, 0, 41}, {37, 42, 0, 42},
};

}  // namespace

DictionaryLock::DictionaryLock(DRubric* rubric) : m_handler(rubric->GetDicoHandler()) { m_handler->Lock(1); }

DictionaryLock::~DictionaryLock() { m_handler->UnLock(1); }

std::vector<DVariable*> CollectVariables(DRubric* rubric, unsigned long excludeFlags, bool allVariables) {
  std::vector<DVariable*> variables;
  for (DDicoBase* item = rubric->GetFirstChild(eDicoBrowse); item; item = item->GetNextItem()) {
    auto* variable = dynamic_cast<DVariable*>(item);
    if (!variable) break;
    if (variable->GetAttributes() & excludeFlags) continue;
    if (!allVariables && !(variable->IsForCountry(GetCurrentCountryCode()) && variable->IsForGlobalMacros()))
      continue;
    variables.push_back(variable);
  }
  return variables;
}

std::vector<DVariable*> InNameOrder(const std::vector<DVariable*>& variables) {
  // Headers in name order, each with its variables in walk order.
  std::vector<std::pair<const char*, std::vector<DVariable*>>> byHeader;
  for (DVariable* variable : variables) {
    const char* header = variable->GetHeader();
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
  return kDefaultImage;
}

void LoadVariableImages(CImageList& images) { images.Create(IDB_VARIABLEICONS, 16, 32, kMaskColour); }

HICON CachedItemIcon(CImageList& images, std::map<int, HICON>& cache, DDicoBase* item) {
  int image = item->GetItemImage();
  if (item->GetItemKind() == eDicoVariable)
    if (const auto* variable = dynamic_cast<const DVariable*>(item))
      image = VariableImage(variable->GetType(), variable->GetAttributes());
  const auto cached = cache.find(image);
  if (cached != cache.end()) return cached->second;
  HICON icon = ImageList_GetIcon(images.GetSafeHandle(), image, ILD_NORMAL);
  cache.emplace(image, icon);
  return icon;
}

void DestroyCachedIcons(std::map<int, HICON>& cache) {
  for (const auto& entry : cache)
    if (entry.second) DestroyIcon(entry.second);
  cache.clear();
}

CString NoVariableText() {
  const std::string* text = FindModuleString(LibraryModule(), kNoVariableString);
  return text ? CString(text->c_str()) : CString();
}

}  // namespace orva::detail
