// Shared pieces of the value tests: parameter blocks built from bytes or values, and a fixture
// that pins the user-interface language for the duration of a test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "relations/ParamBlock.h"

namespace orva::test {

using Block = std::array<BYTE, kParamBlockSize>;

// A block whose leading bytes are `bytes` and whose other bytes are `fill`.
inline Block BlockOf(const std::vector<BYTE>& bytes, BYTE fill = 0) {
  Block block;
  block.fill(fill);
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

template <typename T>
Block BlockWith(T value, BYTE fill = 0) {
  Block block;
  block.fill(fill);
  WriteBlock(block.data(), value);
  return block;
}

inline Block BlockWithText(const char* text, BYTE fill = 0) {
  Block block;
  block.fill(fill);
  WriteBlockText(block.data(), text);
  return block;
}

// Pins the user-interface language, restoring the previous one afterwards.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(LANGID language) : m_previous(GetUILanguage()) { SetUILanguage(language); }
  ~ScopedLanguage() { SetUILanguage(m_previous); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  LANGID m_previous;
};

}  // namespace orva::test
