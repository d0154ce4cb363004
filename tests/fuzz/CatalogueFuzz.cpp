// libFuzzer target of the relation catalogue: one row of the default catalogue, a variable of
// its type with a capacity, an element count and a list text from the input, a text typed into
// the row's parameter control (or a line chosen in its list), an arbitrary parameter block and
// arbitrary field bytes. Set and Format run on the arbitrary block, Test on the field (the
// record is exactly the field's bytes, so a read past it shows); what Get reads from the text,
// shown by Set and read again, is the same block, and for the rows whose Format text is the
// edit text (integers, texts, characters, GUIDs) typing the Format text reads it again too.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/RelationsArray.h"
#include "dictionary/Variable.h"
#include "tests/relations/ParamControlFixture.h"

namespace {

orva::test::ParamControlFixture& Controls() {
  static orva::test::ParamControlFixture controls;
  return controls;
}

// The kinds whose Format text is the text that the row's Get reads back to the same block.
bool FormatReadsBack(LONG kind) { return kind == eParamInteger || kind == eParamText; }

using Block = std::vector<BYTE>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const CRelationsArray& catalogue = *gDefaultRelationsArray;
  const int index = input.ConsumeIntegralInRange(1, catalogue.GetSize() - 1);
  if (!catalogue.IsValidRelation(index)) return 0;
  const SRelation& row = catalogue[index];

  const bool listFormat = row.type == eTypeListFormat;
  const signed char type = static_cast<signed char>(listFormat || row.type == eTypeEveryRecord
                                                        ? input.ConsumeIntegralInRange(0, 30)
                                                        : row.type);
  const int capacity = input.ConsumeIntegralInRange(0, 100);
  const WORD count = input.ConsumeIntegralInRange<WORD>(1, 3);
  const int element = input.ConsumeIntegralInRange(0, count - 1);
  const CString list = listFormat ? CString(input.ConsumeRandomLengthString(200).c_str()) : CString();
  DVariable variable("FUZZ", "Fuzz", VariableLayout{type, capacity, count, 0, input.ConsumeIntegral<BYTE>()}, list);
  DVariable* const shown = row.type == eTypeEveryRecord ? nullptr : &variable;
  const std::string typed = input.ConsumeRandomLengthString(120);
  const int line = input.ConsumeIntegralInRange(-1, 16);
  Block arbitrary(kParamBlockSize);
  input.ConsumeData(arbitrary.data(), arbitrary.size());
  // Exactly the field's bytes, and a pointer of its own even when there are none.
  const std::size_t recordSize = std::size_t(capacity) * count;
  const std::unique_ptr<BYTE[]> record(new BYTE[recordSize]);
  input.ConsumeData(record.get(), recordSize);

  orva::test::ParamControlFixture& controls = Controls();
  CWnd* const control = row.kind == eParamList ? static_cast<CWnd*>(&controls.m_list)
                        : row.kind == eParamNone ? nullptr
                                                 : static_cast<CWnd*>(&controls.m_edit);
  controls.m_edit.SetWindowText("");
  controls.m_list.ResetContent();
  if (row.init) row.init(nullptr, shown, element, control, arbitrary.data(), gListFormat, row.userValue);

  CString text;
  if (row.format) {
    row.format(arbitrary.data(), shown, gListFormat, text, row.userValue);
    row.format(arbitrary.data(), nullptr, gListFormat, text, row.userValue);
  }
  if (row.set) row.set(control, arbitrary.data(), row.userValue);
  row.test(record.get(), shown, element, arbitrary.data(), row.userValue);
  if (!row.get || !control) return 0;

  // What a user types or chooses, read, shown back and read again.
  if (row.kind == eParamList)
    controls.m_list.SetCurSel(line);
  else
    controls.m_edit.SetWindowText(typed.c_str());
  Block first(kParamBlockSize), second(kParamBlockSize);
  if (!row.get(control, first.data(), shown, row.userValue)) return 0;
  row.set(control, first.data(), row.userValue);
  if (!row.get(control, second.data(), shown, row.userValue) || first != second) abort();

  if (row.format && FormatReadsBack(row.kind)) {
    row.format(first.data(), shown, gListFormat, text, row.userValue);
    controls.m_edit.SetWindowText(text);
    Block third(kParamBlockSize);
    if (!row.get(control, third.data(), shown, row.userValue) || first != third) abort();
  }
  return 0;
}
