// CString: the members the library relies on, with the Windows-1252 letter casing.
#include "platform/CString.h"

#include <gtest/gtest.h>

namespace {

// A count that is too large is cut to what is there, a negative one gives an empty string, and so
// does a start past the end.
TEST(CString, SubstringsClampTheirBounds) {
  const CString text("abcdef");
  EXPECT_EQ(text.Left(2), "ab");
  EXPECT_EQ(text.Left(10), "abcdef");
  EXPECT_EQ(text.Left(-1), "");
  EXPECT_EQ(text.Mid(4), "ef");
  EXPECT_EQ(text.Mid(1, 3), "bcd");
  EXPECT_EQ(text.Mid(5, 10), "f");
  EXPECT_EQ(text.Mid(9), "");
  EXPECT_EQ(text.Right(2), "ef");
  EXPECT_EQ(text.Right(9), "abcdef");
}

TEST(CString, FindReportsMinusOneWhenAbsent) {
  const CString text("a;b;c");
  EXPECT_EQ(text.Find(';'), 1);
  // The search starts at index 2, past the separator at 1, and still returns a position counted
  // from the start of the string.
  EXPECT_EQ(text.Find(';', 2), 3);
  EXPECT_EQ(text.Find("b;c"), 2);
  EXPECT_EQ(text.Find('x'), -1);
  EXPECT_EQ(text.Find(';', 99), -1);
  EXPECT_EQ(text.ReverseFind(';'), 3);
}

TEST(CString, CasingFoldsTheLettersOfWindows1252) {
  // The sharp s has no capital in this code page and the division sign is not a letter, so both
  // stay. The last letter's capital is 0x10 below it, not 0x20 as for the accented e.
  CString text("\xE9t\xE9 \xDF \xF7 \x9C");  // été ß ÷ œ
  EXPECT_EQ(CString(text).MakeUpper(), "\xC9T\xC9 \xDF \xF7 \x8C");
  EXPECT_EQ(CString("\xC9T\xC9").MakeLower(), "\xE9t\xE9");
  EXPECT_EQ(CString("\xC9t\xE9").CompareNoCase("\xE9T\xC9"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CString("b").CompareNoCase("A"), 0);
}

// Read as a signed char, 0xE9 would be -23 and sort before "z".
TEST(CString, CompareUsesUnsignedBytes) {
  EXPECT_LT(CString("z").Compare("\xE9"), 0);
  EXPECT_EQ(CString("same").Compare("same"), 0);
  EXPECT_TRUE(CString("a") < CString("b"));
}

TEST(CString, FormatGrowsPastAnyFixedBuffer) {
  CString text;
  text.Format("%s-%d", std::string(5000, 'x').c_str(), 42);
  // 5000 letters, the hyphen and two digits.
  EXPECT_EQ(text.GetLength(), 5003);
  EXPECT_EQ(text.Right(3), "-42");
  text.AppendFormat("%05u", 7u);
  EXPECT_EQ(text.Right(5), "00007");
}

TEST(CString, ConcatenationAndReplacement) {
  CString text = CString("a") + "b" + 'c' + CString("d");
  EXPECT_EQ(text, "abcd");
  // The text is now "abcdabcd", so "bc" occurs twice.
  text += "abcd";
  EXPECT_EQ(text.Replace("bc", "X"), 2);
  EXPECT_EQ(text, "aXdaXd");
  EXPECT_EQ(text.Remove('X'), 2);
  EXPECT_EQ(text, "adad");
}

TEST(CString, BufferAccessTakesLengthUpToTheTerminator) {
  CString text;
  char* buffer = text.GetBuffer(10);
  buffer[0] = 'h';
  buffer[1] = 'i';
  buffer[2] = '\0';
  // The length is taken from the terminator written above, not from the ten characters requested.
  text.ReleaseBuffer();
  EXPECT_EQ(text.GetLength(), 2);
  EXPECT_EQ(text, "hi");
}

TEST(CString, ConversionToPointerStopsAtZero) {
  // The explicit length keeps the zero byte and what follows it. The length counts all five bytes,
  // while a reader of the plain pointer sees only two.
  const CString text(std::string("ab\0cd", 5));
  EXPECT_EQ(text.GetLength(), 5);
  EXPECT_STREQ(static_cast<const char*>(text), "ab");
}

}  // namespace
