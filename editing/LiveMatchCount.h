// What an editor window does with a host's match counter: shows the status label IDC_MATCHCOUNT
// of its template (growing the window to hold it), asks for a count of the filter as it stands
// after every change the user makes, and shows the newest answer. Changes are seen through the
// window observers (any text, check, selection or item of the window's controls), gathered
// until the window's loop next delivers posted messages, and compared with the tree last
// counted, so that a burst of keys asks once and a change that changes nothing asks nothing.
// Answers come back through the window layer's message queue; one older than the newest
// request is dropped. User-interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "editing/MatchCounter.h"
#include "platform/DialogTemplate.h"
#include "platform/Wnd.h"
#include "platform/WindowObserver.h"

namespace orva {

// The live count of one editor window, as the file comment says.
class ORVA_EXPORT LiveMatchCount final : private WindowObserver {
 public:
  // The filter as it stands in the editor: a tree of the editor's own; null when it cannot be
  // read as it stands (a test without a relation, a value that is not one yet).
  using Snapshot = std::function<std::unique_ptr<CCondition>()>;

  // A count of the trees that `snapshot` gives, without a counter until SetCounter.
  explicit LiveMatchCount(Snapshot snapshot) : m_snapshot(std::move(snapshot)) {}
  ~LiveMatchCount() override;
  LiveMatchCount(const LiveMatchCount&) = delete;
  LiveMatchCount& operator=(const LiveMatchCount&) = delete;

  // Null: no count (the default). Takes effect at the next Attach; the host keeps it alive
  // while an editor that has it is open.
  void SetCounter(MatchCounter* counter) { m_counter = counter; }
  MatchCounter* GetCounter() const { return m_counter; }

  // How much taller, in dialog units, a window of `windowTemplate` becomes to show the status
  // label (0 when the template has none): to the label's bottom and the margin below it.
  static SHORT TemplateGrowth(const DialogTemplate& windowTemplate);

  // After the window's controls are filled (its OnInitDialog): with a counter and a status label
  // in the template, shows the label, grows the window and asks for the first count. Otherwise
  // nothing. It lets go of the window when the window is destroyed.
  void Attach(CWnd& window);

 private:
  // The label's text for an answer, in the user-interface language with the regional
  // thousands separator.
  static CString CountText(const MatchCount& count);
  // The text shown while a count is being made: the last count shown, marked.
  static CString PendingText(const CString& shown);

  struct Mailbox;

  void OnWindowEvent(const WindowEvent& event) override;
  static LRESULT SinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Detach();
  void Schedule();
  void Recount();
  void Deliver(std::uint64_t request);
  void Show(const CString& text);

  Snapshot m_snapshot;
  MatchCounter* m_counter = nullptr;
  HWND m_window = nullptr;
  HWND m_label = nullptr;
  // A hidden child of the window that posted messages reach; destroyed with it.
  HWND m_sink = nullptr;
  bool m_scheduled = false;
  // The tree of the newest request, to tell whether a change changed anything.
  std::unique_ptr<CCondition> m_requested;
  std::uint64_t m_request = 0;
  bool m_incompleteShown = false;
  // The last count shown; empty before the first and after an incomplete tree.
  CString m_lastCount;
  std::shared_ptr<Mailbox> m_mailbox;
};

// The condition of `copy` (a deep copy of `root`) at the place `node` holds in `root`; null when
// `node` is not in `root`.
ORVA_EXPORT CCondition* CounterpartIn(CCondition& copy, const CCondition& root, const CCondition& node);

}  // namespace orva
