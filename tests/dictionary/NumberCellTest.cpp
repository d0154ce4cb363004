// Number cells at the edges of their readings: rounding to the nearest real, the smallest and
// largest values, overflow and underflow, signs, leading zeros and the forms a reader might or
// might not take. The readings are pinned as the record files read them before the stream
// reader (each case from a file of one cell); the form check that skipped columns get gives
// the same verdict as the reading.
#include <gtest/gtest.h>

#include <cstring>

#include "dictionary/FieldText.h"
#include "dictionary/Relation.h"

namespace {

struct NumberCase {
  signed char type;
  int capacity;
  const char* cell;
  const char* readBack;  // the cell as written back; null: the cell is refused
};

class NumberCellTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberCellTest, ReadsAsBefore) {
  const NumberCase& row = GetParam();
  const DVariable variable("N", "N", VariableLayout{row.type, row.capacity, 1, 0, 0});
  BYTE record[8] = {};
  const orva::Result readResult = ReadField(variable, 0, row.cell, record);
  const bool read = readResult.ok;
  const std::string& error = readResult.message;
  EXPECT_EQ(CheckField(variable, row.cell), read) << "the check and the reading agree";
  if (!row.readBack) {
    EXPECT_FALSE(read);
    EXPECT_NE(error.find("is not"), std::string::npos) << error;
    return;
  }
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(FormatField(variable, 0, record), row.readBack);
}

const NumberCase kNumberCases[] = {
    {eTypeDouble, 8, "0.1", "0.1"},
    {eTypeDouble, 8, "2.2250738585072011e-308", "2.225073858507201e-308"},
    {eTypeDouble, 8, "1e-400", nullptr},
    {eTypeDouble, 8, "4.9406564584124654e-324", "5e-324"},
    {eTypeDouble, 8, "2.4703282292062328e-324", "5e-324"},
    {eTypeDouble, 8, "1.7976931348623158e308", "1.7976931348623157e+308"},
    {eTypeDouble, 8, "1.7976931348623159e308", nullptr},
    {eTypeDouble, 8, "1e309", nullptr},
    {eTypeDouble, 8, ".5", "0.5"},
    {eTypeDouble, 8, "5.", "5"},
    {eTypeDouble, 8, "-.5e1", "-5"},
    {eTypeDouble, 8, "0x1p3", nullptr},
    {eTypeDouble, 8, "infinity", "inf"},
    {eTypeDouble, 8, "-nan", "-nan"},
    {eTypeDouble, 8, "INF", "inf"},
    {eTypeDouble, 8, "1e", nullptr},
    {eTypeDouble, 8, "9007199254740993", "9007199254740992"},
    {eTypeFloat, 4, "3.4028235677973366e38", "3.4028235e+38"},
    {eTypeFloat, 4, "3.4028236e38", nullptr},
    {eTypeFloat, 4, "1.4e-45", "1e-45"},
    {eTypeFloat, 4, "7e-46", nullptr},
    {eTypeFloat, 4, "0.1", "0.1"},
    {eTypeInt32, 4, "+-1", "-1"},
    {eTypeInt32, 4, "007", "7"},
    {eTypeInt32, 4, "-2147483648", "-2147483648"},
    {eTypeInt32, 4, "2147483648", nullptr},
    {eTypeInt32, 4, "+0", "0"},
    {eTypeUInt8, 1, "255", "255"},
    {eTypeUInt8, 1, "256", nullptr},
    {eTypeUInt8, 1, "-0", nullptr},
    {eTypeCurrency, 8, "0.00005", nullptr},
    {eTypeCurrency, 8, "922337203685477.5807", "922337203685477.5807"},
};

INSTANTIATE_TEST_SUITE_P(Edges, NumberCellTest, testing::ValuesIn(kNumberCases));

}  // namespace
