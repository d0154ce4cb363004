// Table-driven Get tests: a row types a text into the edit box and names the Get and the bytes
// it must store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relations/ParamBlock.h"
#include "tests/relations/ParamControlFixture.h"
#include "tests/relations/ValueTestSupport.h"

namespace orva::test {

struct ReadingCase {
  const char* name;
  RelGetFunction get;
  const char* text;
  std::vector<BYTE> bytes;  // the value bytes Get stores
};

class ControlReading : public testing::TestWithParam<ReadingCase> {
 protected:
  // Shows the row's text, reads it and checks the stored bytes and that no other byte changed.
  void ExpectReading() {
    const ReadingCase& row = GetParam();
    m_controls.m_edit.SetWindowText(row.text);
    Block block;
    block.fill(0xA5);
    EXPECT_EQ(row.get(&m_controls.m_edit, block.data(), nullptr, 0), 1);
    Block expected;
    expected.fill(0xA5);
    std::copy(row.bytes.begin(), row.bytes.end(), expected.begin());
    EXPECT_EQ(block, expected);
  }

  ScopedRegionalSettings m_region{kLangFrench};
  ParamControlFixture m_controls;
};

template <typename T>
std::vector<BYTE> BytesOf(T value) {
  const Block block = BlockWith(value);
  return std::vector<BYTE>(block.begin(), block.begin() + sizeof(T));
}

inline std::string RowName(const testing::TestParamInfo<ReadingCase>& info) { return info.param.name; }

}  // namespace orva::test
