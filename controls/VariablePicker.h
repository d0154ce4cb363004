// What the two variable pickers share: their members (the variable icons, the icon cache, the
// accept-no-variable flag), the walk over a rubric's variables with its exclusion and country
// rules, the name order of headers and the icon of a dictionary item by value type.
#pragma once

#include <map>
#include <vector>

#include "dictionary/Rubric.h"
#include "platform/CString.h"
#include "platform/ImageList.h"
#include "platform/WinMessages.h"

namespace orva::detail {

// Holds the rubric's dictionary lock at level 1 for its lifetime.
class ORVA_EXPORT DictionaryLock {
 public:
  // Takes the lock of `rubric`'s dictionary handler (nothing for a null rubric).
  explicit DictionaryLock(DRubric* rubric);
  ~DictionaryLock();
  DictionaryLock(const DictionaryLock&) = delete;
  DictionaryLock& operator=(const DictionaryLock&) = delete;

 private:
  DDicoHandler* m_handler;
};

// The rubric's variables in walk order, without those whose attributes share a bit with
// `excludeFlags` and, unless `allVariables`, without those not for the current country or not
// marked for global macros. The walk stops at the first item that is not a variable.
ORVA_EXPORT std::vector<DVariable*> CollectVariables(DRubric* rubric, unsigned long excludeFlags, bool allVariables);
// `variables` by header in name order; equal headers keep their walk order.
ORVA_EXPORT std::vector<DVariable*> InNameOrder(const std::vector<DVariable*>& variables);

// The image of the variable icons for a value type code and attribute word.
ORVA_EXPORT int VariableImage(signed char type, DWORD attributes);
// The variable icons bitmap, 16 wide, pure green transparent; an empty list when it is missing.
ORVA_EXPORT void LoadVariableImages(CImageList& images);
// The icon of `item` from `cache`, extracted from `images` at its first use (a null icon is
// cached too).
ORVA_EXPORT HICON CachedItemIcon(CImageList& images, std::map<int, HICON>& cache, DDicoBase* item);
ORVA_EXPORT void DestroyCachedIcons(std::map<int, HICON>& cache);

// The no-variable entry's text, from the library's own strings.
ORVA_EXPORT CString NoVariableText();

// The order of the picker's lines: the dictionary's walk, or by header.
enum class PickerOrder { kWalk, kName };

// The picker on an icon combo box `IconBase`, whose AddString(text, icon) adds a line with an
// icon and returns its position.
template <class IconBase>
class VariablePicker : public IconBase {
 public:
  VariablePicker() { LoadVariableImages(m_variableImages); }
  // Destroys every cached icon.
  ~VariablePicker() override { DestroyCachedIcons(m_iconCache); }

  // Whether Fill puts the no-variable entry ("<Aucun>") first, with no icon and no item data.
  bool AcceptNoVar() const { return m_acceptNoVar; }
  // Sets whether Fill puts the no-variable entry first.
  void SetAcceptNoVar(bool acceptNoVar) { m_acceptNoVar = acceptNoVar; }

 protected:
  // Adds `variable` as a line with its header and icon and the variable as item data; always
  // true. A derived picker overrides it to leave out or present variables differently.
  virtual bool Insert(DVariable* variable) {
    const int position = this->AddString(variable->GetHeader(), GetItemIcon(variable));
    if (position >= 0) this->SendMessage(CB_SETITEMDATA, WPARAM(position), reinterpret_cast<LPARAM>(variable));
    return true;
  }

  // The icon of a dictionary item, extracted once per image; the picker keeps it.
  HICON GetItemIcon(DDicoBase* item) { return CachedItemIcon(m_variableImages, m_iconCache, item); }

  // Fill once the lines are emptied: the no-variable entry, then under the rubric's lock the
  // collected variables in `order`, each through Insert.
  void FillEmptied(DRubric* rubric, unsigned long excludeFlags, bool allVariables, PickerOrder order) {
    if (m_acceptNoVar) this->AddString(NoVariableText(), HICON(nullptr));
    const DictionaryLock lock(rubric);
    std::vector<DVariable*> variables = CollectVariables(rubric, excludeFlags, allVariables);
    if (order == PickerOrder::kName) variables = InNameOrder(variables);
    for (DVariable* variable : variables) Insert(variable);
  }

 private:
  CImageList m_variableImages;
  std::map<int, HICON> m_iconCache;
  bool m_acceptNoVar = false;
};

}  // namespace orva::detail
