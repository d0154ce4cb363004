// Parameter block access: little-endian numbers whatever the host, and block texts that never
// run past 79 bytes nor touch the bytes after their terminator.
#include "relations/ParamBlock.h"

#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

// Compares blocks built from values with byte lists written by hand, and reads numbers back from a
// block of known bytes. The text cases first fill the block with a visible character, so a byte
// that was written and a byte that was left alone can be told apart.
TEST(BlockNumbers, AreLittleEndian) {
  EXPECT_EQ(BlockWith<std::int32_t>(-2), BlockOf({0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(BlockWith<std::uint16_t>(0x1234), BlockOf({0x34, 0x12}));
  EXPECT_EQ(BlockWith<std::int64_t>(0x0102030405060708), BlockOf({8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(BlockWith(1.0), BlockOf({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(BlockWith(-2.0f), BlockOf({0, 0, 0, 0xC0}));
  const Block block = BlockOf({0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11});
  EXPECT_EQ(ReadBlock<std::uint64_t>(block.data()), 0x1122334455667788u);
  // Only the first byte counts here: 0x88 is 136, which as a signed byte is 136 - 256 = -120.
  EXPECT_EQ(ReadBlock<std::int8_t>(block.data()), std::int8_t(-120));
}

TEST(BlockText, KeepsTheBytesAfterItsTerminator) {
  Block block;
  block.fill('#');
  WriteBlockText(block.data(), "abc");
  EXPECT_EQ(block[3], 0);
  EXPECT_EQ(block[4], '#');
  EXPECT_STREQ(BlockText(block.data()), "abc");
}

TEST(BlockText, LongTextIsCutTo79BytesAndTerminated) {
  Block block;
  block.fill('#');
  WriteBlockText(block.data(), std::string(200, 'x').c_str());
  // The 79 characters kept fill indexes 0 to 78, which puts the terminator at index 79.
  EXPECT_EQ(BlockTextLength(block.data()), 79);
  EXPECT_EQ(block[79], 0);
}

TEST(BlockText, WithoutTerminatorStopsAt79Bytes) {
  Block block;
  block.fill('y');
  EXPECT_EQ(BlockTextLength(block.data()), 79);
  EXPECT_EQ(BlockText(block.data()).GetLength(), 79);
}

}  // namespace
}  // namespace orva::test
