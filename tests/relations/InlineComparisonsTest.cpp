// Each inline comparison against the Test function it is registered for, on every row of the
// default catalogue that has one: random and edge-value fields and blocks, every capacity up
// to past the widest field, unaligned field offsets, dense and sparse selections, as
// positions and as bits. Where a comparison declines a variable, the Test is called instead,
// so only accepted ones are compared.
#include "dictionary/InlineComparison.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dictionary/RelationsArray.h"
#include "dictionary/Variable.h"
#include "relations/Tests.h"

namespace orva::test {
namespace {

template <typename T>
std::string OperandBytesOf(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The extreme, neighbouring and special values of every width the rows read.
std::vector<std::string> EdgeValues() {
  std::vector<std::string> edges;
  auto integers = [&edges]<typename T>(T) {
    for (T value : {T(0), T(1), T(-1), std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                    T(std::numeric_limits<T>::min() + 1), T(std::numeric_limits<T>::max() - 1), T(48), T(49)})
      edges.push_back(OperandBytesOf(value));
  };
  integers(std::int8_t{});
  integers(std::uint8_t{});
  integers(std::int16_t{});
  integers(std::uint16_t{});
  integers(std::int32_t{});
  integers(std::uint32_t{});
  integers(std::int64_t{});
  integers(std::uint64_t{});
  for (double value : {0.0, -0.0, 1.0, -1.0, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, HUGE_VAL, -HUGE_VAL,
                       std::numeric_limits<double>::quiet_NaN()})
    edges.push_back(OperandBytesOf(value));
  for (float value : {0.0f, -0.0f, 1.0f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, HUGE_VALF, -HUGE_VALF,
                      std::numeric_limits<float>::quiet_NaN()})
    edges.push_back(OperandBytesOf(value));
  // Dates and times: (day, month, year) and (hundredths, second, minute, hour).
  for (int month : {0, 1, 3, 4, 6, 7, 12, 13, 255})
    edges.push_back(std::string{char(15), char(month), char(0xE8), char(0x07)});
  edges.push_back(std::string("\x00\x00\x00\x00", 4));
  edges.push_back(std::string{char(99), char(59), char(59), char(23)});
  for (const char* text : {"", "a", "A", "ab", "AB", "aB", "abc", "zz", "dupont", "DUPONT", "xdupontx", "abcdefgh",
                           "ABCDEFGHI", "abcdefghijklmnopq"})
    edges.push_back(text);
  return edges;
}

// Every width up to 17, then the sizes around the 16-byte steps that texts are scanned in.
const int kCapacities[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 31, 32, 33, 48, 64, 80};

const BYTE kTextBytes[] = {0x00, 'a', 'A', 'b', 'B', 'z', 'Z', 0x7F, 0x80, 0xE9, 0xFF};

// Writes `size` bytes: an edge value (its bytes, zeros after), random bytes, or letters.
void FillValue(BYTE* bytes, int size, std::mt19937& random, const std::vector<std::string>& edges) {
  switch (random() % 3) {
    case 0: {
      std::memset(bytes, 0, std::size_t(size));
      const std::string& edge = edges[random() % edges.size()];
      std::memcpy(bytes, edge.data(), std::min<std::size_t>(edge.size(), std::size_t(size)));
      break;
    }
    case 1:
      for (int i = 0; i < size; ++i) bytes[i] = BYTE(random());
      break;
    default:
      for (int i = 0; i < size; ++i) bytes[i] = kTextBytes[random() % std::size(kTextBytes)];
  }
}

// Records of `stride` bytes; now and then a field takes the block's own value, or that value
// one byte off.
void FillInlineRecords(std::vector<BYTE>& records, std::size_t stride, const DVariable& variable, int element,
                 const BYTE* block, std::mt19937& random, const std::vector<std::string>& edges) {
  const int capacity = variable.GetCapacity();
  for (std::size_t at = 0; at < records.size(); at += stride) {
    BYTE* record = &records[at];
    FillValue(record, int(stride), random, edges);
    BYTE* field = variable.GetFieldAdrInMappedRecord(record, element);
    if (random() % 3 == 0) {
      std::memcpy(field, block, std::size_t(std::min(capacity, kParamBlockSize)));
      if (capacity > 0 && random() % 2) field[random() % capacity] += BYTE(random() % 2 ? 1 : -1);
    }
  }
}

struct SRowCase {
  int relation;
  SRelation row;
};

void PrintTo(const SRowCase& row, std::ostream* out) { *out << "relation " << row.relation; }

std::vector<SRowCase> InlinedRows() {
  std::vector<SRowCase> rows;
  const CRelationsArray* relations = gDefaultRelationsArray;
  for (int index = 1; relations && index < relations->GetSize(); ++index)
    if (relations->IsValidRelation(index) && FindInlineComparison((*relations)[index].test))
      rows.push_back({index, (*relations)[index]});
  return rows;
}

class InlineComparisonTest : public testing::TestWithParam<SRowCase> {};

TEST(InlineComparisons, EveryCommonRowOfTheCatalogueHasOne) {
  ASSERT_NE(nullptr, gDefaultRelationsArray);
  // Integers of each width and sign, reals, decimals, currency, dates, times, quarters,
  // booleans, characters, text equality, "Commence par" and "Contient".
  for (signed char type : {eTypeInt8, eTypeUInt8, eTypeInt16, eTypeUInt16, eTypeInt32, eTypeUInt32, eTypeInt64,
                           eTypeUInt64, eTypeDouble, eTypeFloat, eTypeDecimal32, eTypeDecimal64, eTypeCurrency,
                           eTypeDate, eTypeTime, eTypeBool8, eTypeBoolInt, eTypeChar, eTypeText}) {
    int inlined = 0;
    for (const SRowCase& row : InlinedRows()) inlined += row.row.type == type;
    EXPECT_GE(inlined, 2) << "type " << int(type);
  }
}

TEST_P(InlineComparisonTest, GivesWhatItsTestGivesOnEveryRecord) {
  const SRowCase& row = GetParam();
  const SInlineComparison* comparison = FindInlineComparison(row.row.test);
  ASSERT_NE(nullptr, comparison);
  const std::vector<std::string> edges = EdgeValues();
  std::mt19937 random(std::uint32_t(row.relation) * 7919u);
  const signed char type = row.row.type >= 0 ? static_cast<signed char>(row.row.type) : static_cast<signed char>(eTypeInt32);
  constexpr std::size_t kRecords = 400;
  int compared = 0;
  for (int capacity : kCapacities) {
    for (int offset : {0, 1, 3, 6}) {
      for (int element = 0; element < 2; ++element) {
        const DVariable variable("V", "V", VariableLayout{type, capacity, 2, offset, 2});
        const std::size_t stride = std::size_t(offset + 2 * capacity + 5);
        std::vector<BYTE> records(kRecords * stride);
        const auto block = std::make_unique<BYTE[]>(kParamBlockSize);
        for (int round = 0; round < 12; ++round) {
          FillValue(block.get(), kParamBlockSize, random, edges);
          alignas(8) BYTE operand[kInlineOperandSize];
          if (!comparison->prepare(block.get(), &variable, operand)) continue;
          FillInlineRecords(records, stride, variable, element, block.get(), random, edges);
          std::vector<std::uint16_t> expected, selection;
          for (std::size_t r = 0; r < kRecords; ++r) {
            if (round % 2 && r % 3 == 0) continue;  // a sparse selection
            selection.push_back(std::uint16_t(r));
            if (row.row.test(&records[r * stride], const_cast<DVariable*>(&variable), element, block.get(), row.row.userValue))
              expected.push_back(std::uint16_t(r));
          }
          // In place, or into another selection; a whole selection also as the whole block (null).
          const bool intoAnother = round / 2 % 2 == 1;
          const bool wholeBlock = intoAnother && round % 2 == 0;
          std::vector<std::uint16_t> kept(selection.size(), 0xFFFF);
          std::uint16_t* to = intoAnother ? kept.data() : selection.data();
          const std::size_t offsetOfElement = std::size_t(offset + element * capacity);
          const std::size_t count = comparison->narrow(operand, records.data() + offsetOfElement, stride,
                                                       wholeBlock ? nullptr : selection.data(), to, selection.size());
          std::vector<std::uint16_t> result(to, to + count);
          ASSERT_EQ(expected, result) << "capacity " << capacity << ", offset " << offset << ", element " << element
                                      << ", round " << round;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 0) << "the comparison declined every capacity";
}

// The bit form: selections of every density from none to all, words without a record, a
// short last word, in place and into other words; the bits of unselected records and those
// past the count stay clear.
std::vector<SRowCase> MarkedRows() {
  std::vector<SRowCase> rows;
  for (const SRowCase& row : InlinedRows())
    if (FindInlineComparison(row.row.test)->mark) rows.push_back(row);
  return rows;
}

class InlineMarkTest : public testing::TestWithParam<SRowCase> {};

TEST_P(InlineMarkTest, MarksWhatItsTestGivesOnTheSelectedBits) {
  const SRowCase& row = GetParam();
  const SInlineComparison* comparison = FindInlineComparison(row.row.test);
  const std::vector<std::string> edges = EdgeValues();
  std::mt19937 random(std::uint32_t(row.relation) * 104729u);
  const signed char type = row.row.type >= 0 ? static_cast<signed char>(row.row.type) : static_cast<signed char>(eTypeInt32);
  constexpr std::size_t kWords = 5;
  int compared = 0;
  for (int capacity : {1, 2, 4, 8, 16}) {
    const DVariable variable("V", "V", VariableLayout{type, capacity, 1, 3, 2});
    const std::size_t stride = std::size_t(capacity + 7);
    // A whole number of words, a short last word, a lone record.
    for (std::size_t count : {std::size_t(64 * kWords), std::size_t(64 * kWords - 23), std::size_t(1)}) {
      std::vector<BYTE> records(count * stride);
      const auto block = std::make_unique<BYTE[]>(kParamBlockSize);
      // Out of 8: none, 1, 4, 7, every record selected.
      for (unsigned density : {0u, 1u, 4u, 7u, 8u}) {
        FillValue(block.get(), kParamBlockSize, random, edges);
        alignas(8) BYTE operand[kInlineOperandSize];
        if (!comparison->prepare(block.get(), &variable, operand)) continue;
        FillInlineRecords(records, stride, variable, 0, block.get(), random, edges);
        std::vector<std::uint64_t> within(kWords, 0), expected(kWords, 0);
        for (std::size_t r = 0; r < count; ++r) {
          if (r / 64 == 2 || random() % 8 >= density) continue;  // word 2 has no record
          within[r / 64] |= std::uint64_t(1) << (r % 64);
          if (row.row.test(&records[r * stride], const_cast<DVariable*>(&variable), 0, block.get(), row.row.userValue))
            expected[r / 64] |= std::uint64_t(1) << (r % 64);
        }
        for (const bool inPlace : {false, true}) {
          std::vector<std::uint64_t> marked = inPlace ? within : std::vector<std::uint64_t>(kWords, ~std::uint64_t(0));
          comparison->mark(operand, records.data() + 3, stride, count, within.data(), marked.data());
          marked.resize((count + 63) / 64);
          ASSERT_EQ(std::vector<std::uint64_t>(expected.begin(), expected.begin() + std::ptrdiff_t(marked.size())), marked)
              << "capacity " << capacity << ", count " << count << ", density " << density << (inPlace ? ", in place" : "");
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 0) << "the comparison declined every capacity";
}

// "Contient" on the fields scanned sixteen bytes at a time: a window is compared in full
// once both of its ends match, and never past the text's zero, whatever bytes follow it.
struct SContainsCase {
  const char* name;
  int capacity;
  std::string field;  // zeros after it up to the capacity
  const char* part;
  bool contains;
};

void PrintTo(const SContainsCase& c, std::ostream* out) { *out << c.name; }

const SContainsCase kContainsCases[] = {
    {"BothEndsMatchTheMiddleDiffers", 32, "Anne DUPANT 12", "dupont", false},
    {"EndsOfTwoWindowsMatch", 32, "dxxxxx dupxnt dupont", "DUPONT", true},
    {"LastLetterAfterTheZero", 32, std::string("Anne Dupo\0t", 11), "dupont", false},
    {"BothEndsAroundTheZero", 32, std::string("Dup\0ot", 6), "dupont", false},
    {"AtTheVeryEnd", 32, "abcdefghijklmnopqrstuvwxyzDUPONT", "dupont", true},
    {"AcrossSixteenBytes", 48, "0123456789abcdDUPONT", "dupont", true},
    {"OneLetter", 64, std::string(63, 'x') + "Q", "q", true},
    {"TwoLettersAfterTheZero", 16, std::string("abc\0qr", 6), "QR", false},
    {"WholeCapacity", 16, "ABCDEFGHIJKLMNOP", "abcdefghijklmnop", true},
};

class ContainsByVectorsTest : public testing::TestWithParam<SContainsCase> {};

TEST_P(ContainsByVectorsTest, FindsThePartOnlyWithinTheText) {
  const SContainsCase& c = GetParam();
  const SInlineComparison* comparison = FindInlineComparison(RelTestTextContains);
  ASSERT_NE(nullptr, comparison);
  const DVariable variable("V", "V", VariableLayout{eTypeText, c.capacity, 1, 0, 0});
  BYTE block[kParamBlockSize] = {};
  std::memcpy(block, c.part, std::strlen(c.part));
  alignas(8) BYTE operand[kInlineOperandSize];
  ASSERT_TRUE(comparison->prepare(block, &variable, operand));
  // The field among others that hold the part, so that a read past its end would find it.
  const std::size_t stride = std::size_t(c.capacity);
  std::vector<BYTE> records(3 * stride, 0);
  for (std::size_t record : {0, 2}) std::memcpy(&records[record * stride], c.part, std::strlen(c.part));
  std::memcpy(&records[stride], c.field.data(), std::min(c.field.size(), stride));
  const std::uint16_t from[] = {1};
  std::uint16_t to[1] = {};
  EXPECT_EQ(c.contains ? 1u : 0u, comparison->narrow(operand, records.data(), stride, from, to, 1));
  EXPECT_EQ(int(c.contains), RelTestTextContains(&records[stride], const_cast<DVariable*>(&variable), 0, block, 0));
}

INSTANTIATE_TEST_SUITE_P(Fields, ContainsByVectorsTest, testing::ValuesIn(kContainsCases),
                         [](const testing::TestParamInfo<SContainsCase>& info) { return std::string(info.param.name); });

std::string InlinedRowName(const testing::TestParamInfo<SRowCase>& info) {
  return "Relation" + std::to_string(info.param.relation);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, InlineComparisonTest, testing::ValuesIn(InlinedRows()), InlinedRowName);
INSTANTIATE_TEST_SUITE_P(Catalogue, InlineMarkTest, testing::ValuesIn(MarkedRows()), InlinedRowName);

}  // namespace
}  // namespace orva::test
