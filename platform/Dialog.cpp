// The "#32770" window class, dialog creation from templates, the default button, the modal run,
// data exchange and CDialog.
#include "platform/Dialog.h"

#include "platform/ModalLoop.h"
#include "platform/Modality.h"
#include "platform/Resources.h"

namespace {

// Creates dialogs from templates, runs them modally, handles their keys and moves data between
// controls and variables. CreateFromTemplate makes the hidden window, stores its base units, adds
// the controls, sends WM_INITDIALOG and then sets the focus. For a modal dialog RunModalDialog
// follows, handing control to the current modal driver until the dialog is ended. Ending merely
// records a flag and a result in this state; hiding and destroying the window are left to
// RunModalDialog and DoModal. Enter, Escape and closing are turned into WM_COMMAND, so the
// dialog's handlers decide what happens.
struct DialogState : orva::WindowExtra {
  UINT defaultId = 0;
  bool ended = false;
  INT_PTR result = 0;
  SIZE baseUnits{6, 13};
};

DialogState* StateOf(HWND dialog) { return orva::WindowExtraOf<DialogState>(dialog); }

using orva::StyleOf;

bool IsPushButton(HWND window) {
  if (!orva::IsWindowClass(window, "Button")) return false;
  const DWORD kind = StyleOf(window) & BS_TYPEMASK;
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

// Looks at direct children alone and goes by the current button style, not by the recorded id.
HWND FindDefaultButton(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsPushButton(child) && (StyleOf(child) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return child;
  return nullptr;
}

void SetDefaultButton(HWND dialog, DialogState& state, UINT id) {
  // The old default gives up its style first, so two buttons do not carry it at once. If `id`
  // names no push button, the id is still recorded and DM_GETDEFID reports it.
  if (HWND old = FindDefaultButton(dialog)) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (HWND button = GetDlgItem(dialog, int(id)); button && IsPushButton(button))
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  state.defaultId = id;
}

LRESULT DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* state = orva::ClassStateFor<DialogState>(dialog, message);
  if (!state) return DefWindowProc(dialog, message, wParam, lParam);
  switch (message) {
    case DM_GETDEFID: {
      UINT id = state->defaultId;
      // Until DM_SETDEFID records an id, the button styled as default answers.
      if (!id)
        if (HWND button = FindDefaultButton(dialog)) id = UINT(GetDlgCtrlID(button));
      return id ? LRESULT(MAKELONG(WORD(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID:
      SetDefaultButton(dialog, *state, UINT(wParam));
      return TRUE;
    case WM_CLOSE:
      // Closing acts as Cancel and destroys nothing here, so a dialog can refuse by overriding
      // OnCancel. The command is sent even without a Cancel button, with a null handle.
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

const BOOL kDialogClass = RegisterWindowClass(WC_DIALOG, &DialogProcedure);

// A top-level dialog that its template puts at (0, 0), or that asks to be centred, is placed by
// the layer: centred over its owner.
bool IsUnplaced(const orva::DialogTemplate& dialogTemplate) {
  return (dialogTemplate.style & DS_CENTER) || (dialogTemplate.rect.x == 0 && dialogTemplate.rect.y == 0);
}

}  // namespace

namespace orva {

// Scales a 6 by 13 cell at 8 points, rounding to nearest: 10 points gives (60 + 4) / 8 = 8 by (130
// + 4) / 8 = 16. The font name plays no part, and size 0 counts as 8.
SIZE DialogBaseUnits(const std::string&, WORD pointSize) {
  const int size = pointSize ? pointSize : 8;
  return {(6 * size + 4) / 8, (13 * size + 4) / 8};
}

SIZE ControlFontUnits() { return DialogBaseUnits("MS Sans Serif", 8); }

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// Edges are converted rather than sizes, so controls that touch in the template still touch in
// pixels: at width 6, x 7 and cx 50 give 10 and 57 * 6 / 4 = 85.
RECT DialogUnitsToPixels(const DialogRect& rect, SIZE baseUnits) {
  const auto horizontal = [&](int units) { return LONG(units * baseUnits.cx / 4); };
  const auto vertical = [&](int units) { return LONG(units * baseUnits.cy / 8); };
  return {horizontal(rect.x), vertical(rect.y), horizontal(rect.x + rect.cx), vertical(rect.y + rect.cy)};
}

LPCSTR ControlClassName(ControlClass controlClass) {
  switch (controlClass) {
    case ControlClass::kButton: return "Button";
    case ControlClass::kStatic: return "Static";
    case ControlClass::kEdit: return "Edit";
    case ControlClass::kComboBox: return "ComboBox";
    case ControlClass::kComboBoxEx: return "ComboBoxEx32";
    case ControlClass::kTreeView: return "SysTreeView32";
    case ControlClass::kListView: return "SysListView32";
    case ControlClass::kUpDown: return "msctls_updown32";
  }
  return "";
}

bool CreateDialogControls(HWND dialog, const DialogTemplate& dialogTemplate) {
  DialogState* state = StateOf(dialog);
  const SIZE baseUnits = state ? state->baseUnits : DialogBaseUnits(dialogTemplate.fontName, dialogTemplate.pointSize);
  for (const DialogItemTemplate& item : dialogTemplate.items) {
    const RECT rect = DialogUnitsToPixels(item.rect, baseUnits);
    // As in Windows, controls of a dialog do not tell their parent about button presses
    // until a dialog clears WS_EX_NOPARENTNOTIFY.
    if (!CreateWindowEx(WS_EX_NOPARENTNOTIFY, ControlClassName(item.controlClass), item.text.c_str(), item.style | WS_CHILD, rect.left,
                        rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog, UINT_PTR(WORD(item.id)),
                        nullptr, nullptr))
      return false;
    // The template's default push button is the dialog's own default, which comes back
    // whenever the focus leaves the push buttons.
    if (state && item.controlClass == ControlClass::kButton && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      state->defaultId = UINT(WORD(item.id));
  }
  return true;
}

// Marks the dialog as finished; the window lives on until its creator destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogState* state = StateOf(dialog);
  if (!state) return FALSE;
  state->ended = true;
  state->result = result;
  return TRUE;
}

// A window without dialog state, such as one already destroyed, counts as ended so that no loop
// waits for it.
bool IsDialogEnded(HWND dialog) {
  const DialogState* state = StateOf(dialog);
  return !state || state->ended;
}

INT_PTR DialogResult(HWND dialog) {
  const DialogState* state = StateOf(dialog);
  return state ? state->result : -1;
}

namespace {

void RunDriver(HWND dialog) {
  // A dialog ended during WM_INITDIALOG never enters the driver.
  if (ModalDriver* driver = CurrentModalDriver(); driver && !IsDialogEnded(dialog)) driver->RunModal(dialog);
  // The driver can return with the dialog still open, so Cancel is tried first to let its handler
  // run; if that does not end it, the line below forces the result.
  if (IsWindow(dialog) && !IsDialogEnded(dialog))
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  if (IsWindow(dialog) && !IsDialogEnded(dialog)) EndDialog(dialog, IDCANCEL);
}

}  // namespace

INT_PTR RunModalDialog(HWND dialog, HWND restoreFocus) {
  ModalSession session(dialog, GetWindow(dialog, GW_OWNER), restoreFocus);
  ShowWindow(dialog, SW_SHOWNORMAL);
  SetActiveWindow(dialog);
  RunDriver(dialog);
  const INT_PTR result = DialogResult(dialog);
  if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
  session.End();
  return result;
}

}  // namespace orva

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  const DialogState* state = StateOf(dialog);
  if (!state || !rect) return FALSE;
  *rect = orva::DialogUnitsToPixels({SHORT(rect->left), SHORT(rect->top), SHORT(rect->right - rect->left),
                                     SHORT(rect->bottom - rect->top)},
                                    state->baseUnits);
  return TRUE;
}

// ---- Data exchange ---------------------------------------------------------------------------

HWND CDataExchange::PrepareCtrl(int id) {
  const HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  if (!control) Fail();
  return control;
}

// Attaches the object on the first exchange; later ones find m_hWnd set and leave it alone, so
// UpdateData can be called repeatedly.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
  if (control.m_hWnd || exchange->m_bFailed) return;
  if (HWND window = exchange->PrepareCtrl(id); window && !control.SubclassWindow(window)) exchange->Fail();
}

// The direction comes from m_bSaveAndValidate: control to variable when set, variable to control
// otherwise. After an earlier failure nothing more is moved.
void DDX_Text(CDataExchange* exchange, int id, CString& value) {
  if (exchange->m_bFailed) return;
  const HWND control = exchange->PrepareCtrl(id);
  if (!control) return;
  if (!exchange->m_bSaveAndValidate) {
    ::SetWindowText(control, value);
    return;
  }
  CWnd::FromHandle(control)->GetWindowText(value);
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
  if (exchange->m_bFailed) return;
  const HWND control = exchange->PrepareCtrl(id);
  if (!control) return;
  if (exchange->m_bSaveAndValidate) value = int(SendMessage(control, BM_GETCHECK));
  else SendMessage(control, BM_SETCHECK, WPARAM(value));
}

// ---- CDialog ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

BOOL CDialog::InitModalIndirect(const orva::DialogTemplate* dialogTemplate, CWnd* parent) {
  // Keeps the pointer without copying, so the template must stay alive until DoModal has used it.
  m_lpDialogTemplate = dialogTemplate;
  m_pParentWnd = parent;
  return dialogTemplate != nullptr;
}

const orva::DialogTemplate* CDialog::Template() const {
  // A directly supplied template takes precedence over the resource id.
  return m_lpDialogTemplate ? m_lpDialogTemplate : orva::FindResourceDialogTemplate(m_nIDTemplate);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  const orva::DialogTemplate* dialogTemplate = Template();
  return dialogTemplate && CreateFromTemplate(*dialogTemplate, parent, Visibility::kAsTemplate);
}

BOOL CDialog::CreateIndirect(const orva::DialogTemplate* dialogTemplate, CWnd* parent) {
  m_lpDialogTemplate = dialogTemplate;
  return dialogTemplate && CreateFromTemplate(*dialogTemplate, parent, Visibility::kAsTemplate);
}

BOOL CDialog::CreateFromTemplate(const orva::DialogTemplate& dialogTemplate, CWnd* parent, Visibility visibility) {
  const SIZE baseUnits = orva::DialogBaseUnits(dialogTemplate.fontName, dialogTemplate.pointSize);
  const orva::DialogRect& place = dialogTemplate.rect;
  const RECT size = orva::DialogUnitsToPixels({0, 0, place.cx, place.cy}, baseUnits);
  const RECT at = orva::DialogUnitsToPixels({place.x, place.y, 0, 0}, baseUnits);
  POINT origin{at.left, at.top};
  const bool child = (dialogTemplate.style & WS_CHILD) != 0;
  if (parent && !child) ::ClientToScreen(parent->m_hWnd, &origin);
  CRect rect(origin, CSize(size.right, size.bottom));
  if (!child && IsUnplaced(dialogTemplate)) rect = orva::CentredPlace(rect.Size(), parent ? parent->m_hWnd : nullptr);
  if (!CreateEx(0, WC_DIALOG, dialogTemplate.caption.c_str(), dialogTemplate.style & ~WS_VISIBLE, rect, parent, 0))
    return FALSE;
  StateOf(m_hWnd)->baseUnits = baseUnits;
  if (!orva::CreateDialogControls(m_hWnd, dialogTemplate)) {
    DestroyWindow();
    return FALSE;
  }
  const HWND window = m_hWnd;
  const LRESULT focusDefault = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(GetNextDlgTabItem(window, nullptr, FALSE)));
  if (!::IsWindow(window)) return FALSE;
  if (focusDefault && !child)
    if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) orva::GotoDialogControl(first);
  if (visibility == Visibility::kAsTemplate && (dialogTemplate.style & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  const orva::DialogTemplate* dialogTemplate = Template();
  if (!dialogTemplate || !orva::CurrentModalDriver() || m_hWnd) return -1;
  const HWND restoreFocus = ::GetFocus();
  const HWND owner = ::GetAncestorTopLevel(m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow());
  if (!CreateFromTemplate(*dialogTemplate, CWnd::FromHandle(owner), Visibility::kHidden)) return -1;
  const INT_PTR result = orva::RunModalDialog(m_hWnd, restoreFocus);
  DestroyWindow();
  return result;
}

void CDialog::EndDialog(int result) { orva::EndDialog(m_hWnd, result); }

BOOL CDialog::OnInitDialog() {
  // Loads the controls from the variables and attaches DDX_Control members, so an override should
  // call this before using them.
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  DoDataExchange(&exchange);
  return !exchange.m_bFailed;
}

void CDialog::OnOK() {
  // A failed exchange keeps the dialog open.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

DWORD CDialog::GetDefID() const { return DWORD(SendMessage(DM_GETDEFID)); }
void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, WPARAM(id)); }

void CDialog::NextDlgCtrl() const {
  if (HWND next = GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)) orva::GotoDialogControl(next);
}

void CDialog::PrevDlgCtrl() const {
  if (HWND previous = GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)) orva::GotoDialogControl(previous);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) orva::GotoDialogControl(control->m_hWnd);
}

void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

BOOL CDialog::PreTranslateMessage(MSG* message) {
  return ::IsDialogMessage(m_hWnd, message);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The result goes back to CreateFromTemplate, where it decides whether the first tab stop gets
  // the focus.
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}
