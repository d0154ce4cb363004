// The progress of long work on standard error, for a person watching a terminal: one line,
// rewritten in place at most a few times a second (done, of how many when known, the rate and
// the time left), cleared at the end and followed by a line that sums the work up. Nothing is
// shown when standard error is not a terminal, or with --quiet: standard output and the
// messages of scripts stay as they are.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace orvafilter {

class CProgress {
 public:
  // `unit` names what is counted ("records", "filters").
  CProgress(std::string unit, bool quiet);
  CProgress(const CProgress&) = delete;
  CProgress& operator=(const CProgress&) = delete;
  // Clears a line still shown.
  ~CProgress();

  bool IsShown() const { return m_shown; }
  // What is being done now ("reading orders.csv"), with what is known of its size; 0: unknown.
  void Start(std::string doing, std::size_t total = 0);
  // `fraction`, from 0 to 1, says how much of the whole is done where the total is not known
  // (the bytes of a file read so far, say); negative: not known either.
  void Update(std::size_t done, double fraction = -1);
  // Clears the line and, unless `summary` is empty, prints it followed by " in S s" (seconds
  // since the construction) on a line of its own.
  void Finish(const std::string& summary);

 private:
  void Clear();

  std::string m_unit;
  bool m_shown;
  std::string m_doing;
  std::size_t m_total = 0;
  std::chrono::steady_clock::time_point m_begun, m_stepBegun, m_lastDrawn;
  bool m_drawn = false;
};

}  // namespace orvafilter
