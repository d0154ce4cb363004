// The stack of modal drivers and the message boxes that go through it.
#include "platform/ModalLoop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Modality.h"
#include "platform/Resources.h"
#include "platform/Window.h"

namespace orva {
namespace {

// Sends message boxes to the modal driver pushed last and supplies an answer when there is none.
// Driver scopes add and remove pointers in one static vector, which does not own them, and
// MessageBox uses its last entry. The AfxMessageBox forms fetch the text or caption and end in
// that same MessageBox.
std::vector<ModalDriver*>& Drivers() {
  static std::vector<ModalDriver*> drivers;
  return drivers;
}

constexpr const char* kDefaultAppName = "ORVAFilters";

std::string& AppName() {
  static std::string name = kDefaultAppName;
  return name;
}

}  // namespace

ModalDriverScope::ModalDriverScope(ModalDriver& driver) : m_driver(driver) { Drivers().push_back(&driver); }

ModalDriverScope::~ModalDriverScope() {
  auto& drivers = Drivers();
  // Searched for rather than popped, so a scope that ends out of order still takes out its own
  // driver and not the one on top.
  drivers.erase(std::find(drivers.begin(), drivers.end(), &m_driver));
}

ModalDriver* CurrentModalDriver() { return Drivers().empty() ? nullptr : Drivers().back(); }

int MessageBoxCloseAnswer(UINT type) {
  // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24, which
  // leaves 0x04 and so gives IDNO.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

bool IsMessageBoxAnswer(UINT type, int answer) {
  struct Buttons {
    UINT type;
    std::vector<int> answers;
  };
  static const Buttons kButtons[] = {
      {MB_OK, {IDOK}},
      {MB_OKCANCEL, {IDOK, IDCANCEL}},
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
      {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
      {MB_YESNO, {IDYES, IDNO}},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
  };
  for (const Buttons& buttons : kButtons)
    if (buttons.type == (type & MB_TYPEMASK))
      return std::find(buttons.answers.begin(), buttons.answers.end(), answer) != buttons.answers.end();
  // A type outside the table accepts no answer at all.
  return false;
}

CString MessageBoxButtonLabel(int answer) {
  static const std::pair<int, UINT> kLabels[] = {
      {IDOK, kIdsMessageBoxOK},       {IDCANCEL, kIdsMessageBoxCancel}, {IDABORT, kIdsMessageBoxAbort},
      {IDRETRY, kIdsMessageBoxRetry}, {IDIGNORE, kIdsMessageBoxIgnore}, {IDYES, kIdsMessageBoxYes},
      {IDNO, kIdsMessageBoxNo}};
  for (const auto& [labelled, id] : kLabels)
    if (labelled == answer)
      if (const std::string* label = FindModuleString(LibraryModule(), id)) return CString(label->c_str());
  return CString();
}

}  // namespace orva

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  orva::ModalDriver* driver = orva::CurrentModalDriver();
  if (!driver) return orva::MessageBoxCloseAnswer(type);
  // Lives until the driver has answered; its destructor then enables the owners and restores the
  // focus. The handle is null because the box's window, if there is one, belongs to the driver.
  const orva::ModalSession session(nullptr, GetAncestorTopLevel(owner), GetFocus());
  return driver->MessageBox(owner, CString(text), CString(caption ? caption : "Error"), type);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  return MessageBox(GetActiveWindow(), text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString prompt;
  prompt.LoadString(promptId);
  return AfxMessageBox(prompt, type, helpId);
}

// Points into the shared string, so the pointer may dangle after the next AfxSetAppName.
LPCSTR AfxGetAppName() { return orva::AppName().c_str(); }

void AfxSetAppName(LPCSTR name) { orva::AppName() = name && *name ? name : orva::kDefaultAppName; }
