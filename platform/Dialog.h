// Dialogs: windows of class "#32770" created from a template (platform/DialogTemplate.h) with
// their controls in template order (the tab order), rectangles mapped from dialog units to
// pixels for the template's font, a top-level one that its template puts at (0, 0) or marks
// DS_CENTER centred over its owner; CDialog, whose pre-translation gives keys to the dialog
// manager (platform/DialogKeyboard.h), with its modal run through the modal driver
// (platform/ModalLoop.h), and data exchange. User-interface thread only.
#pragma once

#include "platform/DialogKeyboard.h"
#include "platform/DialogTemplate.h"
#include "platform/Wnd.h"

constexpr const char* WC_DIALOG = "#32770";

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

namespace orva {

// Dialog base units of a font: average character width and height in pixels. "MS Sans Serif"
// at 8 points gives 6 x 13; other sizes scale with the point size.
ORVA_EXPORT SIZE DialogBaseUnits(const std::string& fontName, WORD pointSize);
// The base units of the font that the common controls measure their own texts in (item
// labels, tabs): the dialogs' "MS Sans Serif" at 8 points.
ORVA_EXPORT SIZE ControlFontUnits();
// The face that draws the templates' font on this system: its letters have the widths of the
// classic dialog font the templates were drawn for, so that at the size whose average letter
// is one base unit wide their texts fit their rectangles. A view sizes it from DialogBaseUnits.
constexpr const char* kDialogFontFace = "Liberation Sans";
// A template rectangle in pixels for these base units (x * width / 4, y * height / 8, edges
// mapped one by one, as MapDialogRect does).
ORVA_EXPORT RECT DialogUnitsToPixels(const DialogRect& rect, SIZE baseUnits);
// The window class of a template control.
ORVA_EXPORT LPCSTR ControlClassName(ControlClass controlClass);

// Creates the controls of `dialogTemplate` in `dialog`, in template order; false when one of
// them could not be created.
ORVA_EXPORT bool CreateDialogControls(HWND dialog, const DialogTemplate& dialogTemplate);

// Ends a dialog: its modal loop returns `result`. A modeless dialog is only marked.
ORVA_EXPORT BOOL EndDialog(HWND dialog, INT_PTR result);
ORVA_EXPORT bool IsDialogEnded(HWND dialog);
ORVA_EXPORT INT_PTR DialogResult(HWND dialog);
// Runs `dialog` modally through the current driver in a modal session (platform/Modality.h:
// its owner and the owners above it disabled), shows it, runs the driver until the dialog ends
// (cancelling it as Escape would if the driver stops first), hides it, ends the session (the
// owners enabled, the focus back to `restoreFocus`) and returns the result. The caller destroys
// the dialog.
ORVA_EXPORT INT_PTR RunModalDialog(HWND dialog, HWND restoreFocus);

}  // namespace orva

ORVA_EXPORT BOOL MapDialogRect(HWND dialog, LPRECT rect);

// The state of one data exchange between a dialog and its members.
class ORVA_EXPORT CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  BOOL m_bFailed = FALSE;

  // The control `id` of the dialog; null (and the exchange failed) when it has none.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  // Marks the exchange as failed; UpdateData then reports FALSE.
  void Fail() { m_bFailed = TRUE; }
};

// Attaches `control` to the dialog's control `id` (once; later exchanges leave it).
ORVA_EXPORT void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
ORVA_EXPORT void DDX_Text(CDataExchange* exchange, int id, CString& value);
ORVA_EXPORT void DDX_Check(CDataExchange* exchange, int id, int& value);

class ORVA_EXPORT CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  // Uses a template given by the caller instead of a resource (it must outlive the dialog).
  BOOL InitModalIndirect(const orva::DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
  // Modeless creation.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL CreateIndirect(const orva::DialogTemplate* dialogTemplate, CWnd* parent = nullptr);

  // Creates the dialog, runs it through the modal driver and destroys it; the value given to
  // EndDialog, or -1 when it could not be created or no driver runs modal windows.
  virtual INT_PTR DoModal();
  void EndDialog(int result);
  // Default: UpdateData(FALSE); TRUE to let the focus go to the first tab stop.
  virtual BOOL OnInitDialog();
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  DWORD GetDefID() const;
  void SetDefID(UINT id);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void MapDialogRect(LPRECT rect) const;

  BOOL PreTranslateMessage(MSG* message) override;

  UINT m_nIDHelp = 0;

 protected:
  // Default OK: UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
  virtual void OnOK();
  // Default Cancel: EndDialog(IDCANCEL).
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange*) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Whether the new window is shown: as the template's WS_VISIBLE says, or hidden (modal
  // dialogs and property pages are shown by whoever runs them).
  enum class Visibility { kAsTemplate, kHidden };
  // Creates the window and its controls, sends WM_INITDIALOG, then shows it as `visibility` says.
  BOOL CreateFromTemplate(const orva::DialogTemplate& dialogTemplate, CWnd* parent, Visibility visibility);
  const orva::DialogTemplate* Template() const;

  UINT m_nIDTemplate = 0;
  const orva::DialogTemplate* m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;

  DECLARE_MESSAGE_MAP()
};
