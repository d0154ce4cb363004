// The live count of an editor window: change detection, requests, answers and the status text.
#include "editing/LiveMatchCount.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/Dialog.h"
#include "platform/MessageQueue.h"
#include "platform/RegionalSettings.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "resources/ResourceIds.h"

namespace orva {

// Where an answer waits for the window's thread: shared with the replies, so that a reply
// arriving after the editor is gone touches nothing of it.
struct LiveMatchCount::Mailbox {
  // Guards both fields below, since a reply may run on any thread.
  std::mutex mutex;
  // Number of the newest request. It is also raised without a request, when the tree becomes
  // incomplete or the window is let go, so that replies still under way no longer match.
  std::uint64_t newest = 0;
  // Empty until the newest request is answered, and again once Deliver has taken the answer.
  std::optional<MatchCount> answer;
};

namespace {

constexpr char kSinkClass[] = "OrvaMatchCountSink";
constexpr UINT kRecountMessage = WM_APP + 0x281;
constexpr UINT kAnswerMessage = WM_APP + 0x282;
// The margin below the label, in dialog units, as the templates keep at their edges.
constexpr LONG kBottomMargin = 7;

// Compares tests by their fields and other nodes by their children, pairwise and in order, so
// swapping two children counts as a change.
bool SameTree(const CCondition& a, const CCondition& b) {
  if (a.m_type != b.m_type || a.m_conj != b.m_conj) return false;
  if (a.GetType() == CCondition::eTest)
    return a.m_variable == b.m_variable && a.m_arrayIndex == b.m_arrayIndex && a.m_relation == b.m_relation &&
           std::memcmp(a.m_param, b.m_param, sizeof a.m_param) == 0;
  auto left = a.Children().begin();
  auto right = b.Children().begin();
  for (; left != a.Children().end() && right != b.Children().end(); ++left, ++right)
    if (!SameTree(*left, *right)) return false;
  // Both lists must end together: two children against the same two plus a third are different
  // trees.
  return left == a.Children().end() && right == b.Children().end();
}

// Digits in groups of three with the regional thousands separator: 3000 gives "3 000".
CString GroupedNumber(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  const std::string separator = GetRegionalSettings().thousandsSeparator.str();
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // For 12345 the separator goes in before index 2, where three digits remain; testing i keeps
    // one from leading a number such as 123.
    if (i && (digits.size() - i) % 3 == 0) text += separator;
    text += digits[i];
  }
  return text.c_str();
}

std::string Replaced(std::string text, const std::string& marker, const std::string& value) {
  const std::size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}

struct SinkState : WindowExtra {
  explicit SinkState(LiveMatchCount* owner) : owner(owner) {}
  LiveMatchCount* owner;
};

}  // namespace

// Detach leaves the sink in place, so it is destroyed here, before the owner pointer in its
// SinkState goes stale. It may already be gone with its parent window, hence the IsWindow test.
LiveMatchCount::~LiveMatchCount() {
  Detach();
  if (m_sink && IsWindow(m_sink)) DestroyWindow(m_sink);
}

CString LiveMatchCount::CountText(const MatchCount& count) {
  CString text;
  // An incomplete tree takes precedence over a failed read; the numbers are used only when both
  // flags are true.
  if (!count.complete || !count.counted) {
    text.LoadString(count.complete ? IDS_MATCHCOUNTFAILED : IDS_MATCHINCOMPLETE);
    return text;
  }
  text.LoadString(IDS_MATCHCOUNT);
  return Replaced(Replaced(text.str(), "%1", GroupedNumber(count.matching).str()), "%2",
                  GroupedNumber(count.total).str()).c_str();
}

CString LiveMatchCount::PendingText(const CString& shown) {
  CString text;
  if (shown.IsEmpty()) {
    text.LoadString(IDS_MATCHCOUNTFIRST);
    return text;
  }
  text.LoadString(IDS_MATCHCOUNTPENDING);
  return Replaced(text.str(), "%1", shown.str()).c_str();
}

SHORT LiveMatchCount::TemplateGrowth(const DialogTemplate& windowTemplate) {
  const DialogItemTemplate* label = windowTemplate.FindItem(IDC_MATCHCOUNT);
  if (!label) return 0;
  // A label at y 200 with height 8 in a template 190 high gives 200 + 8 + 7 - 190 = 25; a template
  // already tall enough gives 0, not a negative growth.
  return SHORT(std::max(0, label->rect.y + label->rect.cy + int(kBottomMargin) - windowTemplate.rect.cy));
}

void LiveMatchCount::Attach(CWnd& window) {
  Detach();
  const HWND hwnd = window.GetSafeHwnd();
  const HWND label = hwnd ? ::GetDlgItem(hwnd, IDC_MATCHCOUNT) : nullptr;
  if (!m_counter || !label) return;
  // Registration is tried once per process; a class that already exists is accepted too.
  static const bool registered = RegisterWindowClass(kSinkClass, &LiveMatchCount::SinkProcedure) ||
                                 GetClassProcedure(kSinkClass);
  if (!registered) return;
  m_window = hwnd;
  m_label = label;
  m_sink = CreateWindowEx(0, kSinkClass, "", WS_CHILD | WS_DISABLED, 0, 0, 0, 0, hwnd, 0, nullptr, nullptr);
  SetWindowExtra(m_sink, std::make_unique<SinkState>(this));
  m_mailbox = std::make_shared<Mailbox>();

  RECT labelRect{};
  GetWindowRect(label, &labelRect);
  POINT bottom{0, labelRect.bottom};
  ScreenToClient(hwnd, &bottom);
  RECT margin{0, 0, 0, kBottomMargin};
  MapDialogRect(hwnd, &margin);
  RECT frame{};
  GetWindowRect(hwnd, &frame);
  POINT origin{frame.left, frame.top};
  // MoveWindow places a child in its parent's client coordinates but a top-level window in screen
  // coordinates. GetParent can also return an owner, so the style is tested as well.
  if (const HWND parent = GetParent(hwnd); parent && (StyleOf(hwnd) & WS_CHILD)) ScreenToClient(parent, &origin);
  MoveWindow(hwnd, origin.x, origin.y, frame.right - frame.left, bottom.y + margin.bottom);
  ShowWindow(label, SW_SHOW);

  // Observing starts only now, so the layout steps above are not taken for user changes.
  AddWindowObserver(*this);
  Recount();
}

// Does nothing when no window is attached, so the window's destruction and the destructor may both
// call it. The counter and the snapshot function stay for a later Attach.
void LiveMatchCount::Detach() {
  if (!m_window) return;
  RemoveWindowObserver(*this);
  if (m_mailbox) {
    std::lock_guard lock(m_mailbox->mutex);
    // Replies still under way hold their own share of the mailbox; the raised number makes them
    // return without posting.
    ++m_mailbox->newest;
  }
  m_mailbox.reset();
  m_window = m_label = nullptr;
  m_scheduled = false;
  m_requested.reset();
  m_incompleteShown = false;
  m_lastCount = CString();
}

void LiveMatchCount::OnWindowEvent(const WindowEvent& event) {
  if (event.change == WindowChange::kDestroyed) {
    if (event.window == m_sink) m_sink = nullptr;
    if (event.window == m_window) Detach();
    return;
  }
  switch (event.change) {
    case WindowChange::kText:
    case WindowChange::kChecked:
    case WindowChange::kItems:
    case WindowChange::kSelection:
    case WindowChange::kValue:
    case WindowChange::kEnabled:
    case WindowChange::kVisible:
      break;
    default:
      return;
  }
  // Show changes the label's text, which would otherwise schedule another look after each status
  // update.
  if (event.window == m_label || event.window == m_sink || !IsChild(m_window, event.window)) return;
  Schedule();
}

LRESULT LiveMatchCount::SinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = WindowExtraOf<SinkState>(window);
  if (state && state->owner->m_window) {
    if (message == kRecountMessage) {
      // Cleared before the look, because Deliver, which Recount may call, returns at once while it
      // is set, and a change made during the look must be able to post again.
      state->owner->m_scheduled = false;
      state->owner->Recount();
      return 0;
    }
    if (message == kAnswerMessage) {
      state->owner->Deliver(std::uint64_t(wParam));
      return 0;
    }
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void LiveMatchCount::Schedule() {
  if (m_scheduled || !m_sink) return;
  // If posting fails the flag stays false, so the next change tries again.
  m_scheduled = PostMessage(m_sink, kRecountMessage);
}

void LiveMatchCount::Recount() {
  std::unique_ptr<CCondition> tree = m_snapshot();
  if (!tree) {
    if (m_incompleteShown) return;
    {
      // Raising the number keeps a late answer for the previous tree from replacing the incomplete
      // text.
      std::lock_guard lock(m_mailbox->mutex);
      ++m_mailbox->newest;
    }
    m_requested.reset();
    m_incompleteShown = true;
    m_lastCount = CString();
    Show(CountText({.complete = false}));
    return;
  }
  if (m_requested && !m_incompleteShown && SameTree(*tree, *m_requested)) {
    // The change changed nothing: an answer that waited for this look is the newest still.
    Deliver(m_request);
    return;
  }
  // The counter takes ownership of `tree`, so a copy stays here for the next comparison.
  m_requested = std::make_unique<CCondition>(*tree);
  m_incompleteShown = false;
  std::uint64_t request = 0;
  {
    std::lock_guard lock(m_mailbox->mutex);
    request = ++m_mailbox->newest;
    m_mailbox->answer.reset();
  }
  m_request = request;
  Show(PendingText(m_lastCount));
  const HWND sink = m_sink;
  // The reply captures the mailbox, the number and the sink handle but not `this`, as it may run
  // on another thread or after the editor is gone. It only stores the answer and posts; the label
  // is changed on the window's own thread.
  m_counter->CountMatches(std::move(tree), [mailbox = m_mailbox, request, sink](const MatchCount& count) {
    {
      std::lock_guard lock(mailbox->mutex);
      if (mailbox->newest != request) return;
      mailbox->answer = count;
    }
    PostMessage(sink, kAnswerMessage, WPARAM(request));
  });
}

void LiveMatchCount::Deliver(std::uint64_t request) {
  // A change not yet looked at may make this answer old: it waits in the mailbox for the look.
  if (m_scheduled) return;
  std::optional<MatchCount> answer;
  {
    std::lock_guard lock(m_mailbox->mutex);
    if (m_mailbox->newest != request) return;
    // The answer is taken out under the lock, so a second call with the same number finds nothing
    // and leaves the label alone.
    answer = m_mailbox->answer;
    m_mailbox->answer.reset();
  }
  if (!answer) return;
  const CString text = CountText(*answer);
  // A failure text is not kept as a count, so the next pending text is the one for a first count.
  m_lastCount = answer->complete && answer->counted ? text : CString();
  Show(text);
}

void LiveMatchCount::Show(const CString& text) {
  if (m_label) SetWindowText(m_label, text);
}

// Walks both trees in step and finds `node` by address, not by content, so equal conditions at
// different places are told apart. The result is right only while both trees have the same shape.
CCondition* CounterpartIn(CCondition& copy, const CCondition& root, const CCondition& node) {
  if (&root == &node) return &copy;
  auto original = root.Children().begin();
  auto same = copy.Children().begin();
  for (; original != root.Children().end() && same != copy.Children().end(); ++original, ++same)
    if (CCondition* found = CounterpartIn(*same, *original, node)) return found;
  return nullptr;
}

}  // namespace orva
