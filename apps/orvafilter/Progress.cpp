// Drawing the progress line: "\r" back to its start, the text, and an erase to the end of the
// line so that a shorter text leaves nothing of a longer one.
#include "apps/orvafilter/Progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace orvafilter {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

CProgress::CProgress(std::string unit, bool quiet)
    : m_unit(std::move(unit)), m_shown(!quiet && ::isatty(STDERR_FILENO) == 1), m_begun(Clock::now()) {}

CProgress::~CProgress() { Clear(); }

void CProgress::Start(std::string doing, std::size_t total) {
  m_doing = std::move(doing);
  m_total = total;
  m_stepBegun = Clock::now();
  // A default time point is the clock's epoch, so the first update of a new step gets past the
  // redraw limit even right after the last step's line.
  m_lastDrawn = {};
  Update(0);
}

void CProgress::Update(std::size_t done, double fraction) {
  if (!m_shown) return;
  const Clock::time_point now = Clock::now();
  // The first draw and the one that reaches the total are exempt from the 200 ms limit, so a known
  // total ends on its full count.
  if (m_drawn && now - m_lastDrawn < std::chrono::milliseconds(200) && done != m_total) return;
  m_lastDrawn = now;
  const double seconds = SecondsSince(m_stepBegun);
  std::string line = m_doing + ": " + std::to_string(done);
  if (m_total) line += " of " + std::to_string(m_total);
  line += " " + m_unit;
  // A known total overrides the caller's `fraction`; the percentage is written only when the total
  // is unknown.
  if (m_total) fraction = double(done) / double(m_total);
  else if (fraction >= 0) line += " (" + std::to_string(int(fraction * 100)) + "%)";
  // The rate waits 0.2 s for a meaningful figure. With 500 of 2000 done after 10 s, the rate is
  // 50/s, the fraction 0.25, and 10 * 0.75 / 0.25 + 1 gives "31 s left".
  if (seconds > 0.2 && done > 0) {
    line += ", " + std::to_string(std::size_t(double(done) / seconds)) + "/s";
    if (fraction > 0 && fraction < 1)
      line += ", " + std::to_string(std::size_t(seconds * (1 - fraction) / fraction) + 1) + " s left";
  }
  std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
  std::fflush(stderr);
  m_drawn = true;
}

void CProgress::Clear() {
  // Only a line actually drawn is erased, so the destructor after Finish writes nothing.
  if (!m_drawn) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  m_drawn = false;
}

void CProgress::Finish(const std::string& summary) {
  Clear();
  // The time runs from the construction and so covers all steps, not just the last Start.
  if (m_shown && !summary.empty()) std::fprintf(stderr, "%s in %.1f s\n", summary.c_str(), SecondsSince(m_begun));
}

}  // namespace orvafilter
