// A parent window for control tests that records, in order, the notifications its children
// send (WM_COMMAND codes, WM_NOTIFY codes, scroll messages) as readable "id:NAME" entries; and
// the small reading helpers those tests share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Wnd.h"

namespace orva::test {

class NotificationSpy : public CWnd {
 public:
  NotificationSpy();
  ~NotificationSpy() override;

  // Every notification since construction or the last Clear, e.g. "1005:EN_KILLFOCUS", or
  // "1022:WM_VSCROLL 4,2" (scroll code, position).
  const std::vector<std::string>& Log() const { return m_log; }
  // The entries for one control id only.
  std::vector<std::string> LogOf(int id) const;
  void Clear() { m_log.clear(); }

  // Readable name of a notification code as the sending window's class spells it.
  static std::string CodeName(HWND sender, UINT message, UINT code);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<std::string> m_log;
};

// The log entry of `what` from control `id`: Notified(kEditId, "EN_KILLFOCUS") is the entry of
// EN_KILLFOCUS from that edit box.
std::string Notified(int id, std::string_view what);
// The entries of several notifications from one control, in order.
std::vector<std::string> Notified(int id, std::initializer_list<std::string_view> whats);

// The window's text as GetWindowText gives it.
CString WindowText(HWND window);

}  // namespace orva::test
