// The text a command prints once it knows that it succeeds: a record file is read as a stream,
// and a bad cell at its end must still leave standard output empty. Small texts stay in memory;
// a larger one goes to an unnamed temporary file, so memory stays bounded.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace orvafilter {

class HeldOutput {
 public:
  HeldOutput() = default;
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;
  ~HeldOutput() {
    if (m_file) std::fclose(m_file);
  }

  orva::Result Append(std::string_view text) {
    m_memory += text;
    if (m_memory.size() < kMemoryBytes) return {};
    if (!m_file && !(m_file = std::tmpfile())) return {false, "cannot hold the output in a temporary file"};
    if (std::fwrite(m_memory.data(), 1, m_memory.size(), m_file) != m_memory.size())
      return {false, "cannot hold the output in a temporary file"};
    m_memory.clear();
    return {};
  }

  // Writes everything held to `out`, in order.
  orva::Result WriteTo(std::FILE* out) {
    if (m_file) {
      std::rewind(m_file);
      char buffer[1 << 16];
      for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
        if (std::fwrite(buffer, 1, read, out) != read) return {false, "cannot write the output"};
      if (std::ferror(m_file)) return {false, "cannot read back the held output"};
    }
    if (std::fwrite(m_memory.data(), 1, m_memory.size(), out) != m_memory.size()) return {false, "cannot write the output"};
    return {};
  }

 private:
  static constexpr std::size_t kMemoryBytes = std::size_t(8) << 20;
  std::string m_memory;
  std::FILE* m_file = nullptr;
};

}  // namespace orvafilter
