// The library's six dialog templates in French and Swiss German: the tree filter dialog and
// page, the simple filter dialog, the condition dialog, the filter list dialog and page.
// Controls are listed in creation order, which is the tab order.
#include "platform/DialogTemplate.h"
#include "platform/Resources.h"
#include "resources/LibraryResources.h"
#include "resources/ResourceIds.h"

namespace orva {
namespace {

using enum ControlClass;

// The templates carry this font through DS_SETFONT. Every rectangle below is in dialog units,
// which derive from the font's character size, so another font or size rescales all the dialogs.
constexpr const char* kFont = "MS Sans Serif";
constexpr WORD kFontSize = 8;
// The standard IDOK value: the dialog manager sends this command for Enter when no other push
// button is the default.
constexpr int kOk = 1;
// The standard IDCANCEL value, which Esc and the caption's close box also send, so one handler
// answers all three.
constexpr int kCancel = 2;
// The all-zero rectangle marks a row whose German control keeps the French place and size.
constexpr DialogRect kSame{};

// WS_VISIBLE is left out here and added per row of kDialogs.
constexpr DWORD kModal = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
// A property page is a child window inside the sheet. WS_CAPTION is there for its text, which the
// sheet shows on the page's tab.
constexpr DWORD kPage = DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION;

// Control styles. The visible ones carry WS_VISIBLE; a control created hidden lacks it.
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// Combined with another style, it creates the control greyed: it takes no input and Tab skips it
// until code enables it.
constexpr DWORD kOff = WS_DISABLED;
constexpr DWORD kPush = kShown | WS_TABSTOP | BS_PUSHBUTTON;
// Enter presses this button unless the focus is on another push button, so a template has at most
// one.
constexpr DWORD kDefault = kShown | WS_TABSTOP | BS_DEFPUSHBUTTON;
// Checking an automatic radio button unchecks the others of its group, so the group's limits
// matter.
constexpr DWORD kRadio = kShown | BS_AUTORADIOBUTTON;
// WS_GROUP opens a group that runs, in creation order, up to the next control with WS_GROUP. That
// is why the label listed right after the two radio buttons also carries WS_GROUP: it closes their
// group.
constexpr DWORD kFirstRadio = kRadio | WS_GROUP;
// BS_CHECKBOX is not the automatic kind: a click only notifies the parent, and code must set or
// clear the mark itself.
constexpr DWORD kCheck = kShown | WS_TABSTOP | BS_CHECKBOX;
// Only a frame with a title; it takes no focus and does not own the controls drawn inside it.
constexpr DWORD kGroupBox = kShown | BS_GROUPBOX;
// A label cannot take the focus, so its Alt letter passes the focus on to a control listed after
// it. Keep each label row directly before the field it names.
constexpr DWORD kLabel = kShown | SS_LEFT;
// The status label of the editors: hidden, shown (and the dialog grown) with a match counter.
constexpr DWORD kStatus = WS_CHILD | SS_LEFT;
// TVS_EDITLABELS allows renaming in place, and TVS_SHOWSELALWAYS keeps the selected node marked
// while the focus is in another control.
constexpr DWORD kTree = kShown | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                        TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
// Report view needs a column to show its entries, even though LVS_NOCOLUMNHEADER hides the
// heading. LVS_SINGLESEL means that commands on the selection concern one entry at most.
constexpr DWORD kList = kShown | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                        LVS_EDITLABELS | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER;
// ES_NUMBER refuses typed characters other than digits, so a minus sign cannot be typed.
constexpr DWORD kIndex = kShown | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
// UDS_AUTOBUDDY attaches the spin control to the control created just before it, so IDC_INDEX must
// stay directly above IDC_INDEXSPIN in each table. UDS_SETBUDDYINT writes the position into that
// edit box, and UDS_NOTHOUSANDS keeps separators out: 1000 appears as "1000".
constexpr DWORD kSpin = kShown | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS |
                        UDS_NOTHOUSANDS;
// The user can pick an entry but not type one. The row's height includes the dropped-down list,
// which is why 212 units from y 158 may pass the bottom of a dialog 183 high.
constexpr DWORD kSortedList = kShown | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT;
// Of the controls that share the parameter's place, this one alone is created visible; it can be
// read but not edited.
constexpr DWORD kNoParam = kShown | WS_TABSTOP | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kNameEdit = kShown | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// Hidden and disabled: such a control must be both shown and enabled before it can be used.
constexpr DWORD kSpare = WS_CHILD | WS_TABSTOP | WS_DISABLED;
// Hidden but not disabled, so showing it is enough to make it usable.
constexpr DWORD kParamEdit = WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// Without CBS_SORT the entries keep the order in which they are added.
constexpr DWORD kParamList = WS_CHILD | WS_TABSTOP | WS_DISABLED | CBS_DROPDOWNLIST;
// Differs from kParamList in that the user may also type a value that is not in the list.
constexpr DWORD kParamCombo = WS_CHILD | WS_TABSTOP | WS_DISABLED | CBS_DROPDOWN;

// The parameter controls lie on top of each other, so only one should be visible at a time. The
// German relation list is wider and pushes them right: 177 + 71 + 2 gives x 250 in French, 177 +
// 94 + 2 gives 273 in German. A change to one width must move the whole stack and its label.
constexpr LocalizedDialogItem kFilterDialog[] = {
    {IDC_FILTERTREE, kTreeView, nullptr, nullptr, {7, 7, 322, 100}, kSame, kTree},
    {IDC_ADD, kButton, "Ajo&uter", "Hinz&ufügen", {7, 109, 76, 14}, kSame, kPush | kOff},
    {IDC_RENAME, kButton, "Re&nommer", "Umbe&nennen", {130, 109, 76, 14}, kSame, kPush | kOff},
    {IDC_DELETE, kButton, "&Supprimer", "L&öschen", {253, 109, 76, 14}, kSame, kPush | kOff},
    {kOk, kButton, "&OK", nullptr, {334, 7, 50, 14}, kSame, kDefault},
    {kCancel, kButton, "&Annuler", "&Abbrechen", {334, 24, 50, 14}, kSame, kPush},
    {IDC_STATIC, kButton, "Condition sélectionnée", "Gewählte Bedingung", {7, 127, 330, 49}, {7, 127, 368, 49},
     kGroupBox},
    {IDC_STATIC, kStatic, "Type ", "Art", {17, 136, 26, 10}, kSame, kLabel},
    {IDC_ISTEST, kButton, "Une &condition", "Eine B&edingung", {51, 136, 85, 10}, kSame, kFirstRadio | kOff},
    {IDC_ISCONJ, kButton, "&Groupe de conditions", "&Gruppe von Bedingungen", {146, 136, 93, 10},
     {146, 136, 102, 10}, kRadio | kOff},
    {IDC_INDEXLABEL, kStatic, "&Index", nullptr, {148, 149, 18, 8}, kSame, kLabel | WS_GROUP | kOff},
    {IDC_INDEX, kEdit, nullptr, nullptr, {148, 158, 27, 13}, kSame, kIndex | kOff},
    {IDC_INDEXSPIN, kUpDown, nullptr, nullptr, {171, 158, 6, 13}, kSame, kSpin | kOff},
    {IDC_VARIABLELABEL, kStatic, "Varia&ble", "&Variable", {11, 149, 26, 8}, kSame, kLabel | kOff},
    {IDC_VARIABLE, kComboBoxEx, nullptr, nullptr, {11, 158, 135, 212}, kSame, kSortedList | kOff},
    {IDC_RELATIONLABEL, kStatic, "&Relation", "Be&ziehung", {177, 149, 27, 8}, {177, 149, 40, 8}, kLabel | kOff},
    {IDC_RELATION, kComboBox, nullptr, nullptr, {177, 158, 71, 210}, {177, 158, 94, 210}, kSortedList | kOff},
    {IDC_PARAMLABEL, kStatic, "&Valeur", "&Wert", {250, 149, 21, 8}, {273, 149, 21, 8}, kLabel | kOff},
    {IDC_PARAMNONE, kEdit, nullptr, nullptr, {250, 158, 82, 13}, {273, 158, 97, 13}, kNoParam | kOff},
    {IDC_PARAMINTEDIT, kEdit, nullptr, nullptr, {250, 158, 82, 13}, {273, 158, 97, 13}, kSpare},
    {IDC_PARAMDATEEDIT, kEdit, nullptr, nullptr, {250, 158, 58, 13}, {273, 158, 58, 13}, kSpare},
    {IDC_PARAMEDIT, kEdit, nullptr, nullptr, {250, 158, 82, 13}, {273, 158, 97, 13}, kParamEdit},
    {IDC_PARAMCOMBOLIST, kComboBox, nullptr, nullptr, {250, 158, 82, 59}, {273, 158, 97, 59}, kParamList},
    {IDC_PARAMCOMBOEDIT, kComboBox, nullptr, nullptr, {250, 158, 82, 59}, {273, 158, 97, 59}, kParamCombo},
    {IDC_PARAMTIMEEDIT, kEdit, nullptr, nullptr, {250, 158, 82, 13}, {273, 158, 97, 13}, kSpare},
    {IDC_PARAMPICEDIT, kEdit, nullptr, nullptr, {250, 158, 82, 13}, {273, 158, 97, 13}, kSpare},
    {IDC_PARAMFLOATEDIT, kEdit, nullptr, nullptr, {250, 158, 82, 13}, {273, 158, 97, 13}, kSpare},
    {IDC_MATCHCOUNT, kStatic, nullptr, nullptr, {7, 183, 377, 8}, kSame, kStatus},
};

// The page has no OK or Cancel, since the property sheet supplies them. The fields keep one place
// in both languages; only labels shift: the German relation label starts at 148 and is 37 wide,
// the French one starts at 152 and is 33 wide, and both end at 185, two units before the list.
constexpr LocalizedDialogItem kFilterPage[] = {
    {IDC_FILTERTREE, kTreeView, nullptr, nullptr, {7, 7, 336, 71}, kSame, kTree},
    {IDC_ADD, kButton, "Ajo&uter", "Hinz&ufügen", {7, 80, 68, 14}, kSame, kPush | kOff},
    {IDC_RENAME, kButton, "Re&nommer", "Umbe&nennen", {140, 80, 68, 14}, kSame, kPush | kOff},
    {IDC_DELETE, kButton, "&Supprimer", "L&öschen", {275, 80, 68, 14}, kSame, kPush | kOff},
    {IDC_ISTEST, kButton, "Une &condition", "Eine &Bedingung", {8, 109, 81, 13}, kSame,
     kFirstRadio | BS_MULTILINE | kOff},
    {IDC_ISCONJ, kButton, "&Groupe de conditions", "&Gruppe von Bedingungen", {7, 129, 81, 13},
     {7, 129, 81, 17}, kRadio | BS_MULTILINE | kOff},
    {IDC_VARIABLELABEL, kStatic, "Varia&ble", "&Variable", {152, 106, 33, 8}, {148, 106, 33, 8},
     kLabel | WS_GROUP | kOff},
    {IDC_VARIABLE, kComboBoxEx, nullptr, nullptr, {187, 104, 127, 266}, kSame, kSortedList | kOff},
    {IDC_INDEXLABEL, kStatic, "&Index", nullptr, {317, 95, 18, 8}, kSame, WS_CHILD | SS_LEFT | kOff},
    {IDC_INDEX, kEdit, nullptr, nullptr, {316, 104, 27, 13}, kSame, kIndex | kOff},
    {IDC_INDEXSPIN, kUpDown, nullptr, nullptr, {332, 104, 11, 13}, kSame, kSpin | kOff},
    {IDC_RELATIONLABEL, kStatic, "&Relation", "Be&ziehung", {152, 123, 33, 8}, {148, 123, 37, 8}, kLabel | kOff},
    {IDC_RELATION, kComboBox, nullptr, nullptr, {187, 120, 156, 249}, kSame, kSortedList | kOff},
    {IDC_PARAMLABEL, kStatic, "&Valeur", "&Wert", {152, 138, 33, 8}, {148, 138, 33, 8}, kLabel | kOff},
    {IDC_PARAMNONE, kEdit, nullptr, nullptr, {187, 137, 156, 13}, kSame, kNoParam | kOff},
    {IDC_PARAMINTEDIT, kEdit, nullptr, nullptr, {187, 137, 156, 13}, kSame, kSpare},
    {IDC_PARAMDATEEDIT, kEdit, nullptr, nullptr, {187, 137, 139, 13}, kSame, kSpare},
    {IDC_PARAMEDIT, kEdit, nullptr, nullptr, {187, 137, 156, 13}, kSame, kParamEdit},
    {IDC_PARAMCOMBOLIST, kComboBox, nullptr, nullptr, {187, 136, 156, 59}, kSame, kParamList},
    {IDC_PARAMCOMBOEDIT, kComboBox, nullptr, nullptr, {187, 136, 156, 59}, kSame, kParamCombo},
    {IDC_PARAMTIMEEDIT, kEdit, nullptr, nullptr, {187, 137, 156, 13}, kSame, kSpare},
    {IDC_PARAMPICEDIT, kEdit, nullptr, nullptr, {187, 137, 156, 13}, kSame, kSpare},
    {IDC_PARAMFLOATEDIT, kEdit, nullptr, nullptr, {187, 137, 156, 13}, kSame, kSpare},
    {IDC_MATCHCOUNT, kStatic, nullptr, nullptr, {7, 157, 336, 8}, kSame, kStatus},
};

// This dialog has the tree and its buttons but no condition fields. IDC_MODIFY shares the number
// 1005 with IDC_PARAMEDIT, so the two must never stand in one template, and code that looks up
// 1005 here gets a button.
constexpr LocalizedDialogItem kSimpleFilterDialog[] = {
    {IDC_FILTERTREE, kTreeView, nullptr, nullptr, {7, 7, 247, 100}, kSame, kTree},
    {IDC_ADD, kButton, "Ajo&uter", "Hinz&ufügen", {7, 109, 53, 14}, kSame, kPush | kOff},
    {IDC_RENAME, kButton, "Re&nommer", "Umbe&nennen", {136, 109, 53, 14}, kSame, kPush | kOff},
    {IDC_DELETE, kButton, "&Supprimer", "L&öschen", {201, 109, 53, 14}, kSame, kPush | kOff},
    {kOk, kButton, "&OK", nullptr, {263, 7, 50, 14}, kSame, kDefault},
    {kCancel, kButton, "&Annuler", "&Abbrechen", {263, 24, 50, 14}, kSame, kPush},
    {IDC_MODIFY, kButton, "&Modifier...", "&Ändern", {71, 109, 53, 14}, kSame, kPush | kOff},
    {IDC_MATCHCOUNT, kStatic, nullptr, nullptr, {7, 130, 306, 8}, kSame, kStatus},
};

// The radio buttons start enabled here, unlike those of the other two editors. The name field is
// at the top but listed near the end, so Tab reaches it after the parameter controls.
constexpr LocalizedDialogItem kConditionDialog[] = {
    {kOk, kButton, "&OK", nullptr, {334, 7, 50, 14}, kSame, kDefault},
    {kCancel, kButton, "&Annuler", "&Abbrechen", {334, 24, 50, 14}, kSame, kPush},
    {IDC_STATIC, kStatic, "Type ", "Art", {7, 27, 26, 10}, kSame, kLabel},
    {IDC_ISTEST, kButton, "Une seule &condition", "&Eine einzige Bedingung", {56, 27, 85, 10},
     {56, 27, 90, 10}, kFirstRadio},
    {IDC_ISCONJ, kButton, "&Groupe de conditions", "&Gruppe von Bedingungen", {146, 27, 93, 10},
     {146, 27, 98, 10}, kRadio},
    {IDC_INDEXLABEL, kStatic, "&Index", nullptr, {143, 40, 18, 8}, kSame, kLabel | WS_GROUP | kOff},
    {IDC_INDEX, kEdit, nullptr, nullptr, {143, 49, 27, 13}, kSame, kIndex | kOff},
    {IDC_INDEXSPIN, kUpDown, nullptr, nullptr, {166, 49, 6, 13}, kSame, kSpin | kOff},
    {IDC_VARIABLELABEL, kStatic, "Varia&ble", "&Variable", {7, 40, 26, 8}, {7, 40, 30, 8}, kLabel | kOff},
    {IDC_VARIABLE, kComboBoxEx, nullptr, nullptr, {7, 49, 135, 319}, kSame, kSortedList | kOff},
    {IDC_RELATIONLABEL, kStatic, "&Relation", "Be&ziehung", {172, 40, 27, 8}, {172, 40, 41, 8}, kLabel | kOff},
    {IDC_RELATION, kComboBox, nullptr, nullptr, {172, 49, 71, 202}, {172, 49, 94, 202}, kSortedList | kOff},
    {IDC_PARAMLABEL, kStatic, "&Valeur", "&Wert", {245, 40, 21, 8}, {268, 40, 21, 8}, kLabel | kOff},
    {IDC_PARAMNONE, kEdit, nullptr, nullptr, {245, 49, 82, 13}, {268, 49, 97, 13}, kNoParam | kOff},
    {IDC_PARAMINTEDIT, kEdit, nullptr, nullptr, {245, 49, 82, 13}, {268, 49, 97, 13}, kSpare},
    {IDC_PARAMDATEEDIT, kEdit, nullptr, nullptr, {245, 49, 58, 13}, {268, 49, 58, 13}, kSpare},
    {IDC_PARAMEDIT, kEdit, nullptr, nullptr, {245, 49, 82, 13}, {268, 49, 97, 13}, kParamEdit},
    {IDC_PARAMCOMBOLIST, kComboBox, nullptr, nullptr, {245, 49, 82, 59}, {268, 49, 97, 59}, kParamList},
    {IDC_PARAMCOMBOEDIT, kComboBox, nullptr, nullptr, {245, 49, 82, 59}, {268, 49, 97, 59}, kParamCombo},
    {IDC_PARAMTIMEEDIT, kEdit, nullptr, nullptr, {245, 49, 82, 13}, {268, 49, 97, 13}, kSpare},
    {IDC_PARAMPICEDIT, kEdit, nullptr, nullptr, {245, 49, 82, 13}, {268, 49, 97, 13}, kSpare},
    {IDC_PARAMFLOATEDIT, kEdit, nullptr, nullptr, {245, 49, 82, 13}, {268, 49, 97, 13}, kSpare},
    {IDC_STATIC, kStatic, "Condition", "&Bedingung", {7, 10, 33, 8}, {7, 10, 41, 8}, kLabel},
    {IDC_NAME, kEdit, nullptr, nullptr, {55, 7, 265, 14}, kSame, kNameEdit},
    {IDC_MATCHCOUNT, kStatic, nullptr, nullptr, {7, 71, 377, 8}, kSame, kStatus},
};

// New starts enabled because it needs no selected entry; Edit, Rename, Delete and Duplicate start
// greyed. Positions do not follow the row order, so moving a button on screen leaves its place in
// the tab order unchanged.
constexpr LocalizedDialogItem kFilterListDialog[] = {
    {kOk, kButton, "&OK", nullptr, {189, 7, 50, 14}, kSame, kDefault},
    {kCancel, kButton, "&Annuler", "&Abbrechen", {189, 24, 50, 14}, kSame, kPush},
    {IDC_EDIT, kButton, "&Editer...", "&Bearbeiten", {189, 51, 50, 14}, kSame, kPush | kOff},
    {IDC_NEW, kButton, "&Nouveau...", "&Neuer...", {189, 127, 50, 14}, kSame, kPush},
    {IDC_DELETE, kButton, "&Supprimer...", "&Löschen...", {189, 93, 50, 14}, kSame, kPush | kOff},
    {IDC_RENAME, kButton, "Re&nommer", "Umben&ennen", {189, 69, 50, 14}, kSame, kPush | kOff},
    {IDC_FILTERLIST, kListView, nullptr, nullptr, {7, 7, 173, 134}, kSame, kList},
    {IDC_DUPLICATE, kButton, "&Dupliquer...", "&Duplizieren...", {189, 110, 50, 14}, kSame, kPush | kOff},
};

// The list and its five buttons bear the same ids as in kFilterListDialog, so code that addresses
// them by id can serve both. The label stands directly before the list, so Alt+F leads to the list
// in either language.
constexpr LocalizedDialogItem kFilterListPage[] = {
    {IDC_USEFILTER, kButton, "&Utiliser un filtre", "Einen F&ilter benutzen", {7, 8, 277, 10}, kSame, kCheck | kOff},
    {IDC_STATIC, kStatic, "&Filtres disponibles", "Verfügbare &Filter", {7, 23, 277, 8}, kSame, kLabel},
    {IDC_FILTERLIST, kListView, nullptr, nullptr, {7, 33, 277, 96}, kSame, kList},
    {IDC_EDIT, kButton, "&Editer...", "&Bearbeiten...", {7, 135, 50, 14}, kSame, kPush | kOff},
    {IDC_RENAME, kButton, "Re&nommer", "Umben&ennen", {64, 135, 50, 14}, kSame, kPush | kOff},
    {IDC_DELETE, kButton, "&Supprimer...", "&Löschen...", {121, 135, 50, 14}, kSame, kPush | kOff},
    {IDC_DUPLICATE, kButton, "&Dupliquer...", "&Duplizieren...", {177, 135, 50, 14}, kSame, kPush | kOff},
    {IDC_NEW, kButton, "&Nouveau...", "&Neuer...", {234, 135, 50, 14}, kSame, kPush},
};

// One rectangle serves both languages, so it must hold the wider German layout: in IDD_FILTER the
// German group box ends at 7 + 368 = 375, within 391. In the four editors the height equals the y
// of the status label (183, 157, 130 and 71), which puts the label just below the visible area
// until the window grows. Change the two together.
constexpr LocalizedDialog kDialogs[] = {
    {IDD_FILTER, "Filtre", "Filter", {0, 0, 391, 183}, kModal | WS_VISIBLE, kFont, kFontSize, kFilterDialog},
    {IDD_FILTERLIST, "Filtres disponibles", "Verfügbare Filter", {0, 0, 246, 148}, kModal, kFont, kFontSize,
     kFilterListDialog},
    {IDD_FILTERLISTPAGE, "Filtres", "Filter", {0, 0, 291, 156}, kPage, kFont, kFontSize, kFilterListPage},
    {IDD_FILTERPAGE, "Filtre", "Filter", {0, 0, 350, 157}, kPage, kFont, kFontSize, kFilterPage},
    {IDD_SIMPLEFILTER, "Filtre", "Filter", {0, 0, 320, 130}, kModal | WS_VISIBLE, kFont, kFontSize,
     kSimpleFilterDialog},
    {IDD_CONDITION, "Condition", "&Bedingung", {0, 0, 391, 71}, kModal | WS_VISIBLE, kFont, kFontSize,
     kConditionDialog},
};

}  // namespace

// A template reaches the module only through its row in kDialogs; an item table without one is
// never added.
void AddDialogTemplates(ResourceModule& module) { module.AddDialogTemplates(kDialogs); }

}  // namespace orva
