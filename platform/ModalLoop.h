// The seam between modal windows and whoever runs them: a modal dialog's loop and every
// message box go to the driver on top of the stack. Tests push a driver that acts on the
// dialog through the user-input API and ends it, and that answers message boxes; the Qt view
// pushes one that shows them. Without a driver no modal window can run: DoModal returns -1 and
// a message box gives the answer of closing it. User-interface thread only.
#pragma once

#include "platform/CString.h"
#include "platform/WinMessages.h"

// Message box types, icons and default buttons.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;

namespace orva {

class ORVA_EXPORT ModalDriver {
 public:
  virtual ~ModalDriver() = default;
  // Runs the loop of `dialog`, which is shown with its owner disabled, until the dialog has
  // ended (IsDialogEnded). A driver that returns earlier gets the dialog cancelled.
  virtual void RunModal(HWND dialog) = 0;
  // Shows a message box, its owner and the owners above it disabled while it runs; returns the
  // button chosen (IDOK, IDCANCEL, IDYES, IDNO, ...).
  virtual int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) = 0;
};

// Makes `driver` the current one for its lifetime; scopes nest.
class ORVA_EXPORT ModalDriverScope {
 public:
  explicit ModalDriverScope(ModalDriver& driver);
  ~ModalDriverScope();
  ModalDriverScope(const ModalDriverScope&) = delete;
  ModalDriverScope& operator=(const ModalDriverScope&) = delete;

 private:
  ModalDriver& m_driver;
};

// The driver on top, or null.
ORVA_EXPORT ModalDriver* CurrentModalDriver();

// The answer of a message box closed without a choice: IDCANCEL when it has a Cancel button,
// IDNO for Yes/No, IDOK for OK, IDABORT for Abort/Retry/Ignore.
ORVA_EXPORT int MessageBoxCloseAnswer(UINT type);
// Whether `answer` is one of the buttons of a box of `type`.
ORVA_EXPORT bool IsMessageBoxAnswer(UINT type, int answer);

// The labels of a message box's buttons in the user-interface language, from the library's
// strings whatever the resource chain holds, as a view shows them ("&Oui", "&Ja").
constexpr UINT kIdsMessageBoxOK = 0xF020;
constexpr UINT kIdsMessageBoxCancel = 0xF021;
constexpr UINT kIdsMessageBoxAbort = 0xF022;
constexpr UINT kIdsMessageBoxRetry = 0xF023;
constexpr UINT kIdsMessageBoxIgnore = 0xF024;
constexpr UINT kIdsMessageBoxYes = 0xF025;
constexpr UINT kIdsMessageBoxNo = 0xF026;
// The label of the button that gives `answer` (IDOK, IDYES, ...); empty for another answer.
ORVA_EXPORT CString MessageBoxButtonLabel(int answer);

}  // namespace orva

// Win32's MessageBox, through the current driver.
ORVA_EXPORT int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// The framework's message box, captioned with the application name.
ORVA_EXPORT int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
// The same with string `promptId` of the resource chain.
ORVA_EXPORT int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = 0);
// The application name that captions AfxMessageBox: the host's, "ORVAFilters" until the host
// sets one (an empty name gives that back); never the program's file name.
ORVA_EXPORT LPCSTR AfxGetAppName();
ORVA_EXPORT void AfxSetAppName(LPCSTR name);
