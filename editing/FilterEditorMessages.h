// The message-map entries that the filter editors' windows share, and their handlers, each of
// which only forwards to the operation of the same name (On in place of Process): the tree
// controller's, which the simple filter dialog uses too, and the thirty of the tree filter
// dialog and page. Besides the operations' own messages, the capture lost by the window ends a
// drag in progress. Written once here so that the windows cannot drift apart.
#pragma once

#include "platform/MessageMap.h"
#include "platform/TreeView.h"
#include "resources/ResourceIds.h"

// Inside the class body of a window deriving from `windowBase` and a tree controller whose
// class has ProcessSelchangedFiltertree.
#define ORVA_FILTER_TREE_HANDLERS(windowBase)                                                                \
 protected:                                                                                                  \
  void OnSelchangedFiltertree(NMHDR* h, LRESULT* r) { ProcessSelchangedFiltertree(reinterpret_cast<NMTREEVIEW*>(h), r); } \
  void OnBeginlabeleditFiltertree(NMHDR* h, LRESULT* r) { ProcessBeginlabeleditFiltertree(reinterpret_cast<TVDISPINFO*>(h), r); } \
  void OnEndlabeleditFiltertree(NMHDR* h, LRESULT* r) { ProcessEndlabeleditFiltertree(reinterpret_cast<TVDISPINFO*>(h), r); } \
  void OnClickFiltertree(NMHDR* h, LRESULT* r) { ProcessClickFiltertree(h, r); }                            \
  void OnKeydownFiltertree(NMHDR* h, LRESULT* r) { ProcessKeydownFiltertree(reinterpret_cast<TVKEYDOWN*>(h), r); } \
  void OnBegindragFiltertree(NMHDR* h, LRESULT* r) { ProcessBegindragFiltertree(reinterpret_cast<NMTREEVIEW*>(h), r); } \
  void OnRename() { ProcessRename(); }                                                                       \
  void OnDelete() { ProcessDelete(); }                                                                       \
  void OnAdd() { ProcessAdd(); }                                                                             \
  void OnChangeconj() { ProcessChangeconj(); }                                                               \
  void OnParentNotify(UINT message, LPARAM data) {                                                           \
    ProcessParentNotify(message, data);                                                                      \
    windowBase::OnParentNotify(message, data);                                                               \
  }                                                                                                          \
  void OnMouseMove(UINT flags, CPoint point) {                                                               \
    ProcessMouseMove(flags, point);                                                                          \
    windowBase::OnMouseMove(flags, point);                                                                   \
  }                                                                                                          \
  void OnLButtonUp(UINT flags, CPoint point) {                                                               \
    ProcessLButtonUp(flags, point);                                                                          \
    windowBase::OnLButtonUp(flags, point);                                                                   \
  }                                                                                                          \
  void OnCaptureChanged(CWnd* window) {                                                                      \
    CaptureLost();                                                                                           \
    windowBase::OnCaptureChanged(window);                                                                    \
  }

// Between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP of such a window.
#define ORVA_FILTER_TREE_MESSAGE_ENTRIES()                                         \
  ON_NOTIFY(TVN_SELCHANGED, IDC_FILTERTREE, &ThisClass::OnSelchangedFiltertree)     \
  ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_FILTERTREE, &ThisClass::OnBeginlabeleditFiltertree) \
  ON_NOTIFY(TVN_ENDLABELEDIT, IDC_FILTERTREE, &ThisClass::OnEndlabeleditFiltertree) \
  ON_NOTIFY(NM_CLICK, IDC_FILTERTREE, &ThisClass::OnClickFiltertree)                \
  ON_NOTIFY(TVN_KEYDOWN, IDC_FILTERTREE, &ThisClass::OnKeydownFiltertree)           \
  ON_NOTIFY(TVN_BEGINDRAG, IDC_FILTERTREE, &ThisClass::OnBegindragFiltertree)       \
  ON_BN_CLICKED(IDC_RENAME, &ThisClass::OnRename)                                   \
  ON_BN_CLICKED(IDC_DELETE, &ThisClass::OnDelete)                                   \
  ON_BN_CLICKED(IDC_ADD, &ThisClass::OnAdd)                                         \
  ON_COMMAND(IDC_CHANGECONJ, &ThisClass::OnChangeconj)                              \
  ON_WM_PARENTNOTIFY()                                                              \
  ON_WM_MOUSEMOVE()                                                                 \
  ON_WM_LBUTTONUP()                                                                 \
  ON_WM_CAPTURECHANGED()

// Inside the class body of a window deriving from `windowBase` and CFilterDlgBase.
#define ORVA_FILTER_EDITOR_HANDLERS(windowBase)                                                              \
  ORVA_FILTER_TREE_HANDLERS(windowBase)                                                                      \
  void OnSelchangingFiltertree(NMHDR* h, LRESULT* r) { ProcessSelchangingFiltertree(reinterpret_cast<NMTREEVIEW*>(h), r); } \
  void OnIstest() { ProcessIstest(); }                                                                       \
  void OnIsconj() { ProcessIsconj(); }                                                                       \
  void OnSelchangeVariable() { ProcessSelchangeVariable(); }                                                 \
  void OnSelchangeRelation() { ProcessSelchangeRelation(); }                                                 \
  void OnKillfocusIndex() { ProcessKillfocusIndex(); }                                                       \
  void OnKillfocusParamcomboedit() { ProcessKillfocusParamcomboedit(); }                                     \
  void OnKillfocusParamcombolist() { ProcessKillfocusParamcombolist(); }                                     \
  void OnKillfocusParamdateedit() { ProcessKillfocusParamdateedit(); }                                       \
  void OnKillfocusParamedit() { ProcessKillfocusParamedit(); }                                               \
  void OnKillfocusParamfloatedit() { ProcessKillfocusParamfloatedit(); }                                     \
  void OnKillfocusParamintedit() { ProcessKillfocusParamintedit(); }                                         \
  void OnKillfocusParampicedit() { ProcessKillfocusParampicedit(); }                                         \
  void OnKillfocusParamtimeedit() { ProcessKillfocusParamtimeedit(); }                                       \
  void OnSelchangeParamcombolist() { ProcessSelchangeParamcombolist(); }                                     \
  void OnSelchangeParamcomboedit() { ProcessSelchangeParamcomboedit(); }                                     \
  void OnVScroll(UINT code, UINT position, CScrollBar* bar) {                                                \
    ProcessVScroll(code, position, bar);                                                                     \
    windowBase::OnVScroll(code, position, bar);                                                              \
  }

// Between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP of such a window.
#define ORVA_FILTER_EDITOR_MESSAGE_ENTRIES()                                     \
  ORVA_FILTER_TREE_MESSAGE_ENTRIES()                                              \
  ON_NOTIFY(TVN_SELCHANGING, IDC_FILTERTREE, &ThisClass::OnSelchangingFiltertree) \
  ON_BN_CLICKED(IDC_ISTEST, &ThisClass::OnIstest)                                 \
  ON_BN_CLICKED(IDC_ISCONJ, &ThisClass::OnIsconj)                                 \
  ON_CBN_SELCHANGE(IDC_VARIABLE, &ThisClass::OnSelchangeVariable)                 \
  ON_CBN_SELCHANGE(IDC_RELATION, &ThisClass::OnSelchangeRelation)                 \
  ON_EN_KILLFOCUS(IDC_INDEX, &ThisClass::OnKillfocusIndex)                        \
  ON_CBN_KILLFOCUS(IDC_PARAMCOMBOEDIT, &ThisClass::OnKillfocusParamcomboedit)     \
  ON_CBN_KILLFOCUS(IDC_PARAMCOMBOLIST, &ThisClass::OnKillfocusParamcombolist)     \
  ON_EN_KILLFOCUS(IDC_PARAMDATEEDIT, &ThisClass::OnKillfocusParamdateedit)        \
  ON_EN_KILLFOCUS(IDC_PARAMEDIT, &ThisClass::OnKillfocusParamedit)                \
  ON_EN_KILLFOCUS(IDC_PARAMFLOATEDIT, &ThisClass::OnKillfocusParamfloatedit)      \
  ON_EN_KILLFOCUS(IDC_PARAMINTEDIT, &ThisClass::OnKillfocusParamintedit)          \
  ON_EN_KILLFOCUS(IDC_PARAMPICEDIT, &ThisClass::OnKillfocusParampicedit)          \
  ON_EN_KILLFOCUS(IDC_PARAMTIMEEDIT, &ThisClass::OnKillfocusParamtimeedit)        \
  ON_CBN_SELCHANGE(IDC_PARAMCOMBOLIST, &ThisClass::OnSelchangeParamcombolist)     \
  ON_CBN_SELCHANGE(IDC_PARAMCOMBOEDIT, &ThisClass::OnSelchangeParamcomboedit)     \
  ON_WM_VSCROLL()
