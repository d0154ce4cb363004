// CFilterDlgCommon: the condition tree controller shared by the tree filter editor and the simple
// filter editor. It shows a private copy of a filter (the working tree) in tree control
// IDC_FILTERTREE and grows, prunes, renames and reorders it; the dialog or page holding the
// controls (the associated window) forwards its messages here. User-interface thread only.
//
// Ownership: the rubric, the relations and the associated window belong to the caller. The
// working tree belongs to the controller until a derived class hands it over (OK); from then
// on GetCondition() gives it to the caller, and the controller never destroys it.
#pragma once

#include <functional>
#include <memory>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "editing/LiveMatchCount.h"
#include "platform/Button.h"
#include "platform/ImageList.h"
#include "platform/TreeView.h"

class ORVA_EXPORT CFilterDlgCommon {
 public:
  // The tree logic on a copy of `condition` (null: a new filter) of `rubric`'s variables with
  // `relations`, carried by the window `associated`.
  CFilterDlgCommon(DRubric* rubric = nullptr, CCondition* condition = nullptr,
                   CRelationsArray* relations = gDefaultRelationsArray, CWnd* associated = nullptr);
  // Destroys the working tree unless it was handed over.
  virtual ~CFilterDlgCommon();
  CFilterDlgCommon(const CFilterDlgCommon&) = delete;
  CFilterDlgCommon& operator=(const CFilterDlgCommon&) = delete;

  // Replaces the working tree by a copy of `condition` (when null, a new every-record test:
  // NewEditorCondition) and shows it when the tree control exists. A tree already handed over
  // is let go, not destroyed: it belongs to the caller.
  void SetCondition(CCondition* condition);
  // The handed-over working tree, pre-processed for the rubric and relations; null while it
  // has not been handed over. The caller owns what it gets.
  CCondition* GetCondition();
  void SetRubric(DRubric* rubric) { m_rubric = rubric; }
  DRubric* GetRubric() const { return m_rubric; }
  void SetRelationsArray(CRelationsArray* relations) { m_relations = relations; }
  CRelationsArray* GetRelationsArray() const { return m_relations; }
  void SetUseDicoFlags(bool useDicoFlags) { m_useDicoFlags = useDicoFlags; }
  bool GetUseDicoFlags() const { return m_useDicoFlags; }
  void SetAssociatedDlg(CWnd* associated) { m_associated = associated; }

  // Image list on the tree, parent notifications of the tree on, tree filled; 1.
  virtual int ProcessInitDialog();
  // Installs the label-edit hook: Enter keeps the text, Escape discards it.
  virtual void ProcessBeginlabeleditFiltertree(TVDISPINFO* info, LRESULT* result);
  // A kept text becomes the condition's manual name; the hook is removed.
  virtual void ProcessEndlabeleditFiltertree(TVDISPINFO* info, LRESULT* result);
  // Begins editing the selected item's label (button IDC_RENAME, F2).
  virtual void ProcessRename();
  // Deletes the selected condition and its item; never the root (button IDC_DELETE, Delete, Backspace).
  virtual void ProcessDelete();
  // Adds a new every-record test (NewEditorCondition): last in the selected group (a root test
  // becomes a group of two first), or right after the selected test; the new item is selected.
  virtual void ProcessAdd();
  // Records the point of a left-button press (in the associated window's coordinates).
  virtual void ProcessParentNotify(UINT message, LPARAM data);
  // Toggles the conjunction of the selected item (command IDC_CHANGECONJ, F4).
  virtual void ProcessChangeconj();
  // A click on an item's mark toggles its conjunction.
  virtual void ProcessClickFiltertree(NMHDR* header, LRESULT* result);
  virtual void ProcessKeydownFiltertree(TVKEYDOWN* key, LRESULT* result);
  // Starts dragging an item: drag image, capture for the associated window.
  virtual void ProcessBegindragFiltertree(NMTREEVIEW* tree, LRESULT* result);
  // While dragging: the image follows, the item under the point is drop-highlighted.
  virtual void ProcessMouseMove(UINT flags, CPoint point);
  // Ends a drag: the dragged condition is dropped on the highlighted item.
  virtual void ProcessLButtonUp(UINT flags, CPoint point);
  // A page activated again takes its tree back; 1.
  virtual int ProcessSetActive();
  // Translates F2 and F4 for the associated window; non-zero when the message was consumed.
  virtual int ProcessPreTranslateMessage(MSG* message);
  // Refreshes the item's name (and text) from its condition.
  virtual void ReformatName(HTREEITEM item) = 0;

  // A host's match counter, set before the window is created (null, the default: none). With
  // one, and a template that has the status label IDC_MATCHCOUNT, the editor shows below its
  // controls how many records the filter as it stands matches, after every change.
  void SetMatchCounter(orva::MatchCounter* counter) { m_liveCount.SetCounter(counter); }
  orva::MatchCounter* GetMatchCounter() const { return m_liveCount.GetCounter(); }

 protected:
  // Fills the tree control from the working tree; empties it (the conditions are not touched).
  void FillTree();
  void EmptyTree();
  // Inserts the item of `condition` and of its whole sub-tree; the new item, or null.
  HTREEITEM InsertCondition(CCondition* condition, HTREEITEM parent, HTREEITEM after);
  CCondition* ItemToCondition(HTREEITEM item) const;
  void SetConjImage(HTREEITEM item);
  // Non-zero for the first child of its parent, and for the root.
  int IsAFirstConj(HTREEITEM item) const;
  void ChangeConj(HTREEITEM item);
  // Deletes the item with its sub-items; the mark of a new first child goes, a group left
  // empty collapses. The conditions are not touched.
  void DoDeleteItem(HTREEITEM item);
  // Moves the dragged condition into the target group (when expanded) or right after the
  // target. Nothing for the root, for the item itself, or for a target inside its sub-tree.
  void DropItem(HTREEITEM dragged, HTREEITEM target);

  // Marks the working tree as handed over to the caller (a successful OK): from then on the
  // controller lets go of it instead of destroying it.
  void HandOverWorkingTree() { m_handedOver = true; }
  // Takes a handed-over tree back: the controller owns it again.
  void TakeBackWorkingTree() { m_handedOver = false; }
  // The associated window lost the mouse capture (its WM_CAPTURECHANGED): a drag in progress
  // ends there without a drop, so that a dialog closed by a key during a drag, or a window
  // taking the capture, leaves no drag image nor drop highlight behind.
  void CaptureLost();
  // A point of the associated window's client area in the tree's client coordinates.
  CPoint AssociatedToTree(CPoint point) const;
  // Deletes the items of the sub-conditions of `item` (the conditions are not touched).
  void DeleteChildItems(HTREEITEM item);

  CButton m_addButton;                      // IDC_ADD
  CButton m_deleteButton;                   // IDC_DELETE
  CButton m_renameButton;                   // IDC_RENAME
  CTreeCtrl m_tree;                         // IDC_FILTERTREE
  HACCEL m_accelerators = nullptr;          // the editor's keys (F2, F4, Insert, Delete)
  CImageList m_images;                      // the tree's condition images
  std::unique_ptr<CImageList> m_dragImage;  // the image of a drag in progress
  LONG m_lastClickX = 0;                    // where the last click in the tree was, x
  LONG m_lastClickY = 0;                    // and y
  CWnd* m_associated;                       // the window that carries the logic
  HTREEITEM m_dragItem = nullptr;  // null when no drag is in progress
  CRelationsArray* m_relations;             // the catalogue offered
  // The working tree: the controller's own while it has not been handed over; once it has, the
  // caller's (the pointer is then let go, never deleted).
  std::unique_ptr<CCondition> m_workingTree;
  bool m_handedOver = false;                // the working tree was handed to the caller by OK
  DRubric* m_rubric;                        // the rubric whose variables are offered
  bool m_useDicoFlags = true;               // offer only the variables the dictionary's flags allow

 protected:
  // What the live count reads besides the working tree: the fields of the condition being
  // edited, written into the same condition of `copy` (a copy of the working tree); false when
  // they cannot be read as they stand. Unset: the working tree alone.
  std::function<bool(CCondition& copy)> m_readEditedFields;

 private:
  // The filter as it stands, for the live count; null when it cannot be read.
  std::unique_ptr<CCondition> TreeAsItStands() const;

  orva::LiveMatchCount m_liveCount{[this] { return TreeAsItStands(); }};

  // Leaves and releases the drag image; nothing when no drag is in progress.
  void EndDrag();
  // A working tree handed over belongs to the caller: the controller lets go of it, unmarked.
  void LetGoOfAHandedOverTree();
};
