// FoldXmlName and EqualsFolded over one folding of a byte.
#include "storage/XmlNameFolding.h"

namespace orva {
namespace {

// Each folded range lies 0x20 above its upper-case form, so 0xE9 becomes 0xC9. The byte is taken
// unsigned because a negative char would miss the ranges from 0xE0 up.
unsigned char FoldByte(unsigned char byte) {
  const bool folds = (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xEC) ||
                     byte == 0xEE || byte == 0xEF || (byte >= 0xF1 && byte <= 0xF6) ||
                     (byte >= 0xF8 && byte <= 0xFD);
  return folds ? static_cast<unsigned char>(byte - 0x20) : byte;
}

}  // namespace

std::string FoldXmlName(const CString& text) {
  std::string folded = text.str();
  for (char& ch : folded) ch = static_cast<char>(FoldByte(static_cast<unsigned char>(ch)));
  return folded;
}

bool EqualsFolded(const CString& a, const CString& b) {
  // Equal lengths keep b[i] within b; the loop then folds byte by byte, without a folded copy of
  // either text.
  if (a.GetLength() != b.GetLength()) return false;
  for (int i = 0; i < a.GetLength(); ++i)
    if (FoldByte(static_cast<unsigned char>(a[i])) != FoldByte(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace orva
