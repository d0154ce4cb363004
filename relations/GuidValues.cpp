// Get, Set, Format and Init of the GUID relations: the block holds the GUID's 16 bytes in its
// memory layout (little-endian fields); texts are in registry form.
#include "platform/GuidText.h"
#include "relations/ParamBlock.h"
#include "relations/ParamControl.h"
#include "relations/RelationFunctions.h"

namespace {

GUID ReadGuidBlock(const BYTE* block) {
  GUID guid;
  guid.Data1 = orva::ReadBlock<std::uint32_t>(block);
  guid.Data2 = orva::ReadBlock<std::uint16_t>(block + 4);
  guid.Data3 = orva::ReadBlock<std::uint16_t>(block + 6);
  std::memcpy(guid.Data4, block + 8, sizeof guid.Data4);
  return guid;
}

void WriteGuidBlock(BYTE* block, const GUID& guid) {
  orva::WriteBlock(block, guid.Data1);
  orva::WriteBlock(block + 4, guid.Data2);
  orva::WriteBlock(block + 6, guid.Data3);
  std::memcpy(block + 8, guid.Data4, sizeof guid.Data4);
}

// The edit box's limit: the registry form and one more character.
constexpr int kGuidEditLimit = 39;

}  // namespace

extern "C" {

void RelFormatGuid(const BYTE* block, DVariable*, void*, CString& text, long) { text = orva::GuidToText(ReadGuidBlock(block)); }


// A text without its opening brace is read as if enclosed in braces; what cannot be read
// gives the zero GUID, which TextToGuid leaves on failure.
int RelGetGuid(const CWnd* control, BYTE* block, DVariable*, long) {
  CString text = orva::ControlText(control);
  if (text.IsEmpty() || text[0] != '{') text = "{" + text + "}";
  GUID guid;
  orva::TextToGuid(text, guid);
  WriteGuidBlock(block, guid);
  return 1;
}

void RelSetGuid(CWnd* control, const BYTE* block, long) { orva::SetControlText(control, orva::GuidToText(ReadGuidBlock(block))); }

void RelGuidInit(DRubric*, DVariable*, int, const CWnd* control, const BYTE*, void*, long) {
  orva::ControlAs<CEdit> edit(control);
  if (edit) edit->LimitText(kGuidEditLimit);
}

}  // extern "C"
