// A one-variable record and a parameter block for the relation test suites. The field sits at
// an odd offset inside bytes of a non-zero sentinel, and the block is a heap array of exactly
// 80 bytes, so a test that reads past its field or its block shows (under the sanitizers too).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "dictionary/Relation.h"
#include "dictionary/Variable.h"

namespace orva::test {

constexpr BYTE kSentinel = 'Z';
constexpr int kFieldOffset = 3;

class ParamBlock {
 public:
  ParamBlock() : m_bytes(new BYTE[kParamBlockSize]()) {}
  template <typename T>
  static ParamBlock Of(T value) {
    ParamBlock block;
    std::memcpy(block.m_bytes.get(), &value, sizeof value);
    return block;
  }
  static ParamBlock Bytes(std::string_view bytes) {
    ParamBlock block;
    std::memcpy(block.m_bytes.get(), bytes.data(), std::min<std::size_t>(bytes.size(), kParamBlockSize));
    return block;
  }
  const BYTE* Get() const { return m_bytes.get(); }

 private:
  std::unique_ptr<BYTE[]> m_bytes;
};

class OneFieldRecord {
 public:
  OneFieldRecord(signed char type, int capacity, WORD count = 1)
      : m_variable("FIELD", "Field", VariableLayout{type, capacity, count, kFieldOffset, 2}),
        m_record(std::size_t(kFieldOffset + capacity * count + 8), kSentinel) {}

  // Writes element `index`: `bytes`, then zeros up to the capacity.
  OneFieldRecord& Put(std::string_view bytes, int index = 0) {
    BYTE* field = m_variable.GetFieldAdrInMappedRecord(m_record.data(), index);
    std::memset(field, 0, std::size_t(m_variable.GetCapacity()));
    std::memcpy(field, bytes.data(), std::min<std::size_t>(bytes.size(), std::size_t(m_variable.GetCapacity())));
    return *this;
  }
  template <typename T>
  OneFieldRecord& PutValue(T value, int index = 0) {
    return Put(std::string_view(reinterpret_cast<const char*>(&value), sizeof value), index);
  }

  int Run(RelTestFunction test, const ParamBlock& block, int index = 0) {
    return test(m_record.data(), &m_variable, index, block.Get(), 0);
  }

 private:
  DVariable m_variable;
  std::vector<BYTE> m_record;
};

// The six comparisons of one family, in the catalogue's order =, ≠, <, ≤, >, ≥.
struct SComparisons {
  RelTestFunction equal, different, less, lessOrEqual, greater, greaterOrEqual;
};
#define ORVA_SIX(Name)                                                                                \
  orva::test::SComparisons {                                                                          \
    RelTest##Name##Equal, RelTest##Name##Different, RelTest##Name##Less, RelTest##Name##LessOrEqual, \
        RelTest##Name##Greater, RelTest##Name##GreaterOrEqual                                         \
  }

// Checks all six comparisons of `record` against `block`, whose field compares as `order`
// (negative: before, 0: equal, positive: after).
inline void ExpectSixComparisons(OneFieldRecord& record, const SComparisons& tests, const ParamBlock& block,
                                 int order) {
  SCOPED_TRACE(testing::Message() << "order " << order);
  EXPECT_EQ(record.Run(tests.equal, block), order == 0);
  EXPECT_EQ(record.Run(tests.different, block), order != 0);
  EXPECT_EQ(record.Run(tests.less, block), order < 0);
  EXPECT_EQ(record.Run(tests.lessOrEqual, block), order <= 0);
  EXPECT_EQ(record.Run(tests.greater, block), order > 0);
  EXPECT_EQ(record.Run(tests.greaterOrEqual, block), order >= 0);
}

}  // namespace orva::test
