// The text, character and string-object relations: their Format, Get, Set and Init, with the
// 79-byte bound of a block text.
#include "relations/RelationFunctions.h"

#include "tests/relations/ValueTestSupport.h"

namespace orva::test {
namespace {

TEST(TextFormat, ShowsTheBlockTextUpToItsTerminator) {
  for (RelFormatFunction format : {RelFormatText, RelFormatCString}) {
    const Block block = BlockWithText("Dupont", 'x');
    CString text("previous");
    format(block.data(), nullptr, nullptr, text, 0);
    EXPECT_STREQ(text, "Dupont");
  }
}

TEST(TextFormat, BlockWithoutTerminatorIsReadForAt79Bytes) {
  for (RelFormatFunction format : {RelFormatText, RelFormatCString}) {
    Block block;
    block.fill('a');
    CString text;
    format(block.data(), nullptr, nullptr, text, 0);
    EXPECT_EQ(text.GetLength(), 79);
  }
}

TEST(CharFormat, FirstByteOrNothing) {
  CString text("previous");
  RelFormatChar(BlockOf({0xE9, 'z'}).data(), nullptr, nullptr, text, 0);
  EXPECT_STREQ(text, "\xE9");
  RelFormatChar(BlockOf({0, 'z'}).data(), nullptr, nullptr, text, 0);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.GetLength(), 0);
}

}  // namespace
}  // namespace orva::test
