// Identifiers of the library's dialog templates, controls, strings, accelerator table and
// bitmaps. The editors and list dialogs address controls by these numbers; hosts may too.
// One number may name two controls in different templates (1005, 1006).
#pragma once

// Dialog templates.
constexpr unsigned IDD_FILTER = 10500;
constexpr unsigned IDD_FILTERLIST = 10501;
constexpr unsigned IDD_FILTERLISTPAGE = 10502;
constexpr unsigned IDD_FILTERPAGE = 10503;
constexpr unsigned IDD_SIMPLEFILTER = 10504;
constexpr unsigned IDD_CONDITION = 10505;

// Controls and commands; OK and Cancel bear the standard ids 1 and 2.
constexpr int IDC_FILTERTREE = 1000;
constexpr int IDC_VARIABLE = 1001;
constexpr int IDC_RELATION = 1002;
constexpr int IDC_PARAMNONE = 1003;
constexpr int IDC_RENAME = 1004;
constexpr int IDC_PARAMEDIT = 1005;
constexpr int IDC_MODIFY = 1005;      // simple filter dialog
constexpr int IDC_ISCONJ = 1006;
constexpr int IDC_FILTERLIST = 1006;  // filter list dialog and page
constexpr int IDC_ISTEST = 1007;
constexpr int IDC_ADD = 1008;
constexpr int IDC_DELETE = 1009;
constexpr int IDC_PARAMCOMBOLIST = 1010;
constexpr int IDC_VARIABLELABEL = 1011;
constexpr int IDC_RELATIONLABEL = 1012;
constexpr int IDC_PARAMLABEL = 1013;
constexpr int IDC_PARAMTIMEEDIT = 1014;
constexpr int IDC_PARAMDATEEDIT = 1015;
constexpr int IDC_PARAMINTEDIT = 1016;
constexpr int IDC_PARAMPICEDIT = 1017;
constexpr int IDC_PARAMFLOATEDIT = 1018;
constexpr int IDC_PARAMCOMBOEDIT = 1019;
constexpr int IDC_INDEX = 1020;
constexpr int IDC_INDEXSPIN = 1022;
constexpr int IDC_INDEXLABEL = 1023;
constexpr int IDC_NAME = 1027;
constexpr int IDC_USEFILTER = 1028;
constexpr int IDC_CHANGECONJ = 1029;  // F4 only; no control bears it
constexpr int IDC_MATCHCOUNT = 1030;  // the editors' status label, shown with a match counter
constexpr int IDC_EDIT = 12602;
constexpr int IDC_NEW = 12603;
constexpr int IDC_DUPLICATE = 12604;

// Strings of the dialogs.
constexpr unsigned IDS_CHANGETYPE = 10506;
constexpr unsigned IDS_CONFIRMDELETEFILTER = 10507;
constexpr unsigned IDS_FILTERTITLE = 10508;
constexpr unsigned IDS_FILTERLISTTITLE = 10509;
constexpr unsigned IDS_NEWFILTER = 10510;
constexpr unsigned IDS_MODIFYFILTER = 10511;
constexpr unsigned IDS_OKBUTTON = 10512;
constexpr unsigned IDS_CLOSEBUTTON = 10513;
constexpr unsigned IDS_FILTERLISTCOLUMN = 10600;
// The filter list's refusals: a filter another user holds, a storage that cannot be read (%s:
// the storage's reason), an operation the storage refused (%s: its reason).
constexpr unsigned IDS_FILTERHELD = 10520;
constexpr unsigned IDS_STORAGEUNREADABLE = 10521;
constexpr unsigned IDS_STORAGEREFUSED = 10522;
// The editors' status label: "%1" is the count, "%2" the total; "%1" of the pending mark is
// the count shown before.
constexpr unsigned IDS_MATCHCOUNT = 10530;
constexpr unsigned IDS_MATCHCOUNTPENDING = 10531;
constexpr unsigned IDS_MATCHCOUNTFIRST = 10532;
constexpr unsigned IDS_MATCHINCOMPLETE = 10533;
constexpr unsigned IDS_MATCHCOUNTFAILED = 10534;

// Accelerator table and bitmaps.
constexpr unsigned IDR_FILTERACCEL = 10515;
constexpr unsigned IDB_CONDITIONIMAGES = 10514;
constexpr unsigned IDB_VARIABLEICONS = 10639;
