// The variable pickers' shared walk, order and icons.
#include "controls/VariablePicker.h"

#include <algorithm>
#include <utility>

#include "platform/Resources.h"
#include "resources/ResourceIds.h"
#include "toolkit/CountrySetting.h"
#include "toolkit/NameOrder.h"

namespace orva::detail {
namespace {

constexpr UINT kNoVariableString = 10619;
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
    {0, 30, kDicoAttrGlobalMacro, 36},  {7, 30, kDicoAttrGlobalMacro, 36},  {9, 30, kDicoAttrGlobalMacro, 36},
    {21, 30, kDicoAttrGlobalMacro, 36}, {1, 32, kDicoAttrNotFilterable, 30}, {13, 32, kDicoAttrNotFilterable, 30},
    {14, 32, kDicoAttrNotFilterable, 30}, {15, 32, kDicoAttrNotFilterable, 30}, {16, 32, kDicoAttrNotFilterable, 30},
    {18, 32, kDicoAttrNotFilterable, 30}, {26, 32, kDicoAttrNotFilterable, 30}, {27, 32, kDicoAttrNotFilterable, 30},
    {2, 31, 0, 31},  {12, 31, 0, 31}, {20, 31, 0, 31}, {23, 31, 0, 31}, {29, 31, 0, 31},
    {4, 33, 0, 33},  {5, 34, 0, 34},  {6, 35, 0, 35},  {19, 35, 0, 35}, {28, 43, 0, 43}, {30, 44, 0, 44},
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
