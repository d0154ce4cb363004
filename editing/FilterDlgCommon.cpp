// The condition tree controller: items mirror conditions one to one, and every change of the
// tree (add, delete, drop, rename, conjunction) is made to both at once.
#include "editing/FilterDlgCommon.h"

#include <cctype>
#include <string>
#include <utility>

#include "editing/NewCondition.h"
#include "platform/Accelerator.h"
#include "platform/Resources.h"
#include "relations/LibraryStrings.h"
#include "resources/ConditionImages.h"
#include "resources/ResourceIds.h"

namespace {

// The label-edit hook's saved values. They are process-wide: one label edit at a time.
WNDPROC gLabelEditPreviousProcedure = nullptr;
// Non-null exactly while the hook is installed. ProcessBeginlabeleditFiltertree installs nothing
// while it is set, and only the tree stored here removes the hook.
HWND gLabelEditTree = nullptr;

// The tree's edit box answers for all keys, so that a dialog leaves Enter and Escape to it;
// they end the edit (keeping or discarding the text) instead of closing the dialog.
LRESULT LabelEditHook(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC previous = gLabelEditPreviousProcedure;
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  if (message == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    // The message's argument tells whether to cancel: 1 for Escape drops the text, 0 for Enter
    // keeps it. Ending the edit notifies the tree's parent before SendMessage returns, so the hook
    // may already be gone afterwards; returning at once also keeps the character from the edit
    // box.
    SendMessage(gLabelEditTree, TVM_ENDEDITLABELNOW, WPARAM(wParam == VK_ESCAPE), 0);
    return 0;
  }
  return previous ? CallWindowProc(previous, edit, message, wParam, lParam) : DefWindowProc(edit, message, wParam, lParam);
}

int ImageOf(const CCondition& condition) {
  switch (condition.m_conj) {
    case CCondition::eAnd: return orva::kAndImage;
    case CCondition::eOr: return orva::kOrImage;
    default: return orva::kFirstConjImage;
  }
}

}  // namespace

CFilterDlgCommon::CFilterDlgCommon(DRubric* rubric, CCondition* condition, CRelationsArray* relations,
                                   CWnd* associated)
    : m_associated(associated), m_relations(relations), m_rubric(rubric) {
  // Builds the working tree; the items follow in ProcessInitDialog, once the tree control exists.
  SetCondition(condition);
  m_images.Attach(orva::LoadConditionImages());
  // A screen reader says the conjunction the image shows, in the words of the dialog's language.
  for (const auto& [image, word] :
       {std::pair{orva::kAndImage, orva::kCommonWordAnd}, std::pair{orva::kOrImage, orva::kCommonWordOr}}) {
    std::string text = orva::CommonWord(word).GetString();
    // The cast keeps accented letters from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (char& letter : text) letter = char(std::tolower(static_cast<unsigned char>(letter)));
    orva::SetImageListDescription(m_images.GetSafeHandle(), image, text.c_str());
  }
  m_accelerators = orva::LoadFilterAccelerators();
}

CFilterDlgCommon::~CFilterDlgCommon() {
  EndDrag();
  LetGoOfAHandedOverTree();
}

void CFilterDlgCommon::LetGoOfAHandedOverTree() {
  // The pointer must be released before m_workingTree is destroyed or assigned, since either would
  // delete a tree that is now the caller's.
  if (m_handedOver) static_cast<void>(m_workingTree.release());  // the caller owns it
  m_handedOver = false;
}

void CFilterDlgCommon::SetCondition(CCondition* condition) {
  // Copied before the old tree goes: `condition` may lie inside it.
  std::unique_ptr<CCondition> copy(condition ? new CCondition(*condition) : orva::NewEditorCondition());
  LetGoOfAHandedOverTree();
  m_workingTree = std::move(copy);
  if (m_associated && m_tree.m_hWnd) FillTree();
}

CCondition* CFilterDlgCommon::GetCondition() {
  if (!m_handedOver) return nullptr;
  // Runs on each call, on the same tree. The flag stays set, so repeated calls return the same
  // pointer and the caller must destroy it once.
  m_workingTree->PreProcess(m_rubric, m_relations);
  return m_workingTree.get();
}

void CFilterDlgCommon::FillTree() {
  EmptyTree();
  if (!m_workingTree) return;
  const HTREEITEM root = InsertCondition(m_workingTree.get(), TVI_ROOT, TVI_LAST);
  m_tree.Expand(root, TVE_EXPAND);
  m_tree.SelectItem(root);
}

void CFilterDlgCommon::EmptyTree() { m_tree.DeleteAllItems(); }

HTREEITEM CFilterDlgCommon::InsertCondition(CCondition* condition, HTREEITEM parent, HTREEITEM after) {
  // The item carries the bare address of its condition and owns nothing. Whoever deletes or moves
  // a condition must therefore delete or move its item too.
  const HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, condition->GetName(), 0, 0, 0, 0,
                                           reinterpret_cast<LPARAM>(condition), parent, after);
  if (!item) return nullptr;
  // The image depends on the item's place, so it is chosen after insertion, when parent and
  // previous sibling can be asked for.
  SetConjImage(item);
  if (CCondition* first = condition->m_firstChild) {
    // Siblings form a ring: the last one's m_next is the first again. With A, B, C the loop
    // inserts A, B and C, then meets A and stops; a test for null would not end it.
    CCondition* child = first;
    do {
      InsertCondition(child, item, TVI_LAST);
      child = child->m_next;
    } while (child != first);
  }
  return item;
}

CCondition* CFilterDlgCommon::ItemToCondition(HTREEITEM item) const {
  return item ? reinterpret_cast<CCondition*>(m_tree.GetItemData(item)) : nullptr;
}

void CFilterDlgCommon::SetConjImage(HTREEITEM item) {
  const CCondition* condition = ItemToCondition(item);
  if (!condition) return;
  // The root is tested first because it has no previous sibling either and would pass for a first
  // child. In a group of A, B (and), C (or), A gets the first-child image, B the "and" image and C
  // the "or" image.
  const int image = !m_tree.GetParentItem(item) ? orva::kFilterImage
                    : IsAFirstConj(item)         ? orva::kFirstConjImage
                                                 : ImageOf(*condition);
  m_tree.SetItemImage(item, image, image);
}

int CFilterDlgCommon::IsAFirstConj(HTREEITEM item) const { return !m_tree.GetPrevSiblingItem(item); }

void CFilterDlgCommon::ChangeConj(HTREEITEM item) {
  CCondition* condition = ItemToCondition(item);
  if (!item || IsAFirstConj(item) || !condition) return;
  condition->SetToNextConj();
  SetConjImage(item);
}

void CFilterDlgCommon::ProcessChangeconj() {
  if (HTREEITEM selected = m_tree.GetSelectedItem()) ChangeConj(selected);
}

CPoint CFilterDlgCommon::AssociatedToTree(CPoint point) const {
  // Goes through screen coordinates, the system both windows share. Without an associated window
  // the point is taken as a screen point already.
  if (m_associated) m_associated->ClientToScreen(&point);
  m_tree.ScreenToClient(&point);
  return point;
}

void CFilterDlgCommon::DeleteChildItems(HTREEITEM item) {
  while (HTREEITEM child = item ? m_tree.GetChildItem(item) : nullptr) m_tree.DeleteItem(child);
}

void CFilterDlgCommon::ProcessClickFiltertree(NMHDR*, LRESULT* result) {
  *result = 0;
  UINT flags = 0;
  // The click notification brings no position, so the point kept by ProcessParentNotify is used;
  // that call has to come first. A hit on the label or the expand button changes nothing.
  const HTREEITEM item = m_tree.HitTest(AssociatedToTree(CPoint(m_lastClickX, m_lastClickY)), &flags);
  if (item && (flags & TVHT_ONITEMICON)) ChangeConj(item);
}

void CFilterDlgCommon::ProcessParentNotify(UINT message, LPARAM data) {
  if (message != WM_LBUTTONDOWN) return;
  // Coordinates are signed 16-bit halves: 0xFFF6 must become -10, not 65526.
  m_lastClickX = SHORT(LOWORD(DWORD_PTR(data)));
  m_lastClickY = SHORT(HIWORD(DWORD_PTR(data)));
}

int CFilterDlgCommon::ProcessInitDialog() {
  m_tree.SetImageList(&m_images, TVSIL_NORMAL);
  m_tree.SetImageList(&m_images, TVSIL_STATE);
  // With this style the tree would not report button presses to its parent, and
  // ProcessParentNotify would have no click point to record.
  m_tree.ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
  FillTree();
  if (m_associated) m_liveCount.Attach(*m_associated);
  return 1;
}

std::unique_ptr<CCondition> CFilterDlgCommon::TreeAsItStands() const {
  if (!m_workingTree) return nullptr;
  auto copy = std::make_unique<CCondition>(*m_workingTree);
  // The edited fields are written into the copy, so counting leaves the working tree as it was.
  // Fields that cannot be read give null rather than a filter with an outdated test.
  if (m_readEditedFields && !m_readEditedFields(*copy)) return nullptr;
  return copy;
}

void CFilterDlgCommon::ProcessAdd() {
  const HTREEITEM selected = m_tree.GetSelectedItem();
  CCondition* condition = ItemToCondition(selected);
  if (!selected || !condition) return;
  HTREEITEM group = selected;
  if (!m_tree.GetParentItem(selected)) {
    if (condition->GetType() == CCondition::eTest) {
      // The root condition keeps its address, which m_workingTree and the root item both hold. Its
      // test is copied before the type changes, then becomes the first child: root test T turns
      // into a group holding a copy of T, and the new test is added after it.
      auto* former = new CCondition(*condition);
      condition->SetType(CCondition::eGroup);
      condition->AddConjCondition(former);
      condition->m_automaticName = 1;
      ReformatName(selected);
      InsertCondition(former, selected, TVI_LAST);
    }
  } else if (condition->GetType() != CCondition::eGroup) {
    // A test below the root cannot take children, so the new one becomes its next sibling. In
    // every other case `group` is still the selected item.
    group = m_tree.GetParentItem(selected);
  }
  CCondition* added = orva::NewEditorCondition();
  HTREEITEM item = nullptr;
  if (group == selected) {
    condition->AddConjCondition(added);
    item = InsertCondition(added, selected, TVI_LAST);
  } else {
    // The condition and its item must land in the same position, right after the selected one in
    // both structures.
    added->MoveAfter(condition);
    item = InsertCondition(added, group, selected);
  }
  if (item) m_tree.SelectItem(item);
}

void CFilterDlgCommon::ProcessDelete() {
  const HTREEITEM selected = m_tree.GetSelectedItem();
  // The root has no parent item, which is what protects it from deletion.
  const HTREEITEM parent = selected ? m_tree.GetParentItem(selected) : nullptr;
  if (!parent) return;
  CCondition* condition = ItemToCondition(selected);
  CCondition* group = ItemToCondition(parent);
  // The group points at its first child, so that one has to be deleted through the group;
  // otherwise m_firstChild would be left pointing at a destroyed condition.
  if (group && group->m_firstChild == condition) group->DeleteFirstConjCondition();
  else delete condition;
  DoDeleteItem(selected);
}

void CFilterDlgCommon::DoDeleteItem(HTREEITEM item) {
  // Position, parent and expansion are read beforehand, because the item handle means nothing once
  // the item is deleted.
  const bool wasFirst = IsAFirstConj(item) != 0;
  const HTREEITEM parent = m_tree.GetParentItem(item);
  const bool parentExpanded = parent && (m_tree.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED);
  m_tree.DeleteItem(item);
  const HTREEITEM first = parent ? m_tree.GetChildItem(parent) : nullptr;
  if (wasFirst && first) SetConjImage(first);
  if (parentExpanded && !first) m_tree.Expand(parent, TVE_COLLAPSE);
}

void CFilterDlgCommon::ProcessKeydownFiltertree(TVKEYDOWN* key, LRESULT* result) {
  *result = 0;
  if (key->wVKey == VK_BACK || key->wVKey == VK_DELETE) ProcessDelete();
}

void CFilterDlgCommon::ProcessRename() {
  if (HTREEITEM selected = m_tree.GetSelectedItem()) m_tree.EditLabel(selected);
}

void CFilterDlgCommon::ProcessBeginlabeleditFiltertree(TVDISPINFO*, LRESULT* result) {
  *result = 0;
  CEdit* edit = m_tree.GetEditControl();
  if (!edit || gLabelEditTree) return;
  gLabelEditTree = m_tree.m_hWnd;
  gLabelEditPreviousProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(edit->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditHook)));
}

void CFilterDlgCommon::ProcessEndlabeleditFiltertree(TVDISPINFO* info, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = info->item.hItem;
  // A null text means the edit was cancelled; name and item text then stay as they were, but the
  // hook below is still removed.
  if (info->item.pszText) {
    m_tree.SetItemText(item, info->item.pszText);
    if (CCondition* condition = ItemToCondition(item)) {
      condition->SetName(info->item.pszText, 0);
      // When the condition still counts as automatically named after SetName, its generated name
      // replaces the typed text.
      if (condition->m_automaticName) ReformatName(item);
    }
  }
  CEdit* edit = m_tree.GetEditControl();
  if (edit && gLabelEditTree == m_tree.m_hWnd) {
    SetWindowLongPtr(edit->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gLabelEditPreviousProcedure));
    gLabelEditPreviousProcedure = nullptr;
    gLabelEditTree = nullptr;
  }
}

void CFilterDlgCommon::ProcessBegindragFiltertree(NMTREEVIEW* tree, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = tree->itemNew.hItem;
  CRect label;
  if (!item || m_dragItem || !m_tree.GetItemRect(item, &label, TRUE)) return;
  // The hot spot is the pointer's place inside the drag image, which also shows the item's picture
  // left of the label, hence the added indent. With the pointer at (70, 45), the label at (60, 40)
  // and an indent of 19, it is (29, 5).
  const CPoint hotSpot(tree->ptDrag.x - label.left + LONG(m_tree.GetIndent()), tree->ptDrag.y - label.top);
  m_dragImage.reset(m_tree.CreateDragImage(item));
  if (!m_dragImage || !m_dragImage->BeginDrag(0, hotSpot)) {
    m_dragImage.reset();
    return;
  }
  // The drag point is in the tree's own coordinates already.
  CImageList::DragEnter(m_tree.m_hWnd, tree->ptDrag);
  // With the capture, the associated window receives the moves and the button release even when
  // the pointer is outside it.
  if (m_associated) m_associated->SetCapture();
  // Set last: the other drag methods do nothing while it is null, so a start that failed above
  // leaves no half-begun drag.
  m_dragItem = item;
}

void CFilterDlgCommon::ProcessMouseMove(UINT, CPoint point) {
  if (!m_dragItem) return;
  const CPoint inTree = AssociatedToTree(point);
  CImageList::DragMove(inTree);
  if (HTREEITEM over = m_tree.HitTest(inTree)) {
    // The drag image is hidden while the highlight is repainted, then shown again, so that it
    // leaves no traces on the tree. Over empty space the previous highlight stays and remains the
    // drop target.
    CImageList::DragLeave(m_tree.m_hWnd);
    m_tree.SelectDropTarget(over);
    CImageList::DragEnter(m_tree.m_hWnd, inTree);
  }
}

void CFilterDlgCommon::ProcessLButtonUp(UINT, CPoint) {
  if (!m_dragItem) return;
  const HTREEITEM dragged = m_dragItem;
  // Taken first: releasing the capture ends the drag with its drop highlight (CaptureLost).
  const HTREEITEM target = m_tree.GetDropHilightItem();
  ReleaseCapture();
  // Does nothing when releasing the capture has already ended the drag through CaptureLost. That
  // call clears m_dragItem, which is why the item was copied first.
  EndDrag();
  DropItem(dragged, target);
  m_tree.SelectDropTarget(nullptr);
}

void CFilterDlgCommon::CaptureLost() {
  if (!m_dragItem) return;
  EndDrag();
  m_tree.SelectDropTarget(nullptr);
}

void CFilterDlgCommon::EndDrag() {
  if (!m_dragItem) return;
  CImageList::DragLeave(m_tree.m_hWnd);
  CImageList::EndDrag();
  m_dragImage.reset();
  m_dragItem = nullptr;
}

void CFilterDlgCommon::DropItem(HTREEITEM dragged, HTREEITEM target) {
  if (!dragged || !target || dragged == target) return;
  const HTREEITEM draggedParent = m_tree.GetParentItem(dragged);
  if (!draggedParent) return;
  // Walks up from the target: dropping a group into its own sub-tree would cut that sub-tree off
  // from the root.
  for (HTREEITEM at = m_tree.GetParentItem(target); at; at = m_tree.GetParentItem(at))
    if (at == dragged) return;
  CCondition* moved = ItemToCondition(dragged);
  CCondition* targetCondition = ItemToCondition(target);
  if (!moved || !targetCondition) return;
  // A collapsed group counts as a plain sibling, and the condition lands after it. The root
  // accepts a drop only as an expanded group, since nothing can stand beside it.
  const bool intoGroup = targetCondition->GetType() == CCondition::eGroup &&
                         (m_tree.GetItemState(target, TVIS_EXPANDED) & TVIS_EXPANDED);
  const HTREEITEM targetParent = m_tree.GetParentItem(target);
  if (!intoGroup && !targetParent) return;

  // The old group must let go of its first child before the condition is unlinked, or its
  // m_firstChild would go on pointing at a condition that has left.
  if (CCondition* oldGroup = ItemToCondition(draggedParent); oldGroup && oldGroup->m_firstChild == moved)
    oldGroup->RemoveFirstConjCondition();
  moved->Remove();
  DoDeleteItem(dragged);

  const HTREEITEM item = intoGroup ? InsertCondition(moved, target, TVI_FIRST)
                                   : InsertCondition(moved, targetParent, target);
  if (!item) {
    delete moved;
    return;
  }
  if (intoGroup) {
    // The condition before the first in the ring is the last, so placing `moved` after it puts it
    // just ahead of the old first. Dropping X on a group of A, B gives the ring X, A, B with
    // m_firstChild at X.
    CCondition* oldFirst = targetCondition->m_firstChild;
    targetCondition->m_firstChild = moved;
    if (oldFirst) moved->MoveAfter(oldFirst->GetPrevious());
    // The former first child now has a predecessor, so its image must show its conjunction.
    if (HTREEITEM next = m_tree.GetNextSiblingItem(item)) SetConjImage(next);
  } else {
    moved->MoveAfter(targetCondition);
  }
  m_tree.SelectItem(item);
}

int CFilterDlgCommon::ProcessSetActive() {
  // Undoes the hand-over of an earlier OK, so that GetCondition returns null again until the next
  // one.
  TakeBackWorkingTree();
  return 1;
}

int CFilterDlgCommon::ProcessPreTranslateMessage(MSG* message) {
  if (!m_accelerators || !m_associated) return 0;
  return TranslateAccelerator(m_associated->m_hWnd, m_accelerators, message);
}
