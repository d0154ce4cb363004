// libFuzzer target of the dictionary file: the input is the file. What loads must keep the
// promises the catalogue relies on: every record within the size limit, every field within its
// record, a list only on a variable of 4 bytes; then every field of a zero record is written as
// a cell that reads back to zero, and every relation offered for each variable tests it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RelationsArray.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckVariable(DRubric& rubric, DVariable& variable, std::vector<BYTE>& record) {
  const long long end = variable.GetOffset() + static_cast<long long>(variable.GetCapacity()) * variable.GetElementCount();
  if (variable.GetCapacity() < 1 || end > rubric.GetRecordSize()) abort();
  if (!variable.GetStringTable().IsEmpty() && variable.GetCapacity() != 4) abort();
  BYTE block[kParamBlockSize] = {};
  // The first elements and the last one: an array of 65535 elements would make each run long.
  const int count = variable.GetElementCount();
  for (int index = 0; index < count; index = index + 1 == 16 ? std::max(count - 1, 16) : index + 1) {
    if (!ReadField(variable, index, FormatField(variable, index, record.data()), record.data())) abort();
    for (int relation = gDefaultRelationsArray->Find(&rubric, &variable, 1); relation != 0;
         relation = gDefaultRelationsArray->Find(&rubric, &variable, 0)) {
      const SRelation& row = (*gDefaultRelationsArray)[relation];
      row.test(record.data(), &variable, index, block, row.userValue);
    }
  }
  for (const BYTE byte : record)
    if (byte != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = orva::fuzz::WorkDirectory() + "/dictionary.xml";
  if (!orva::fuzz::WriteInput(path, data, size)) return 0;
  DDictionary dictionary;
  if (!LoadDictionaryFile(path, dictionary)) return 0;
  for (int position = 0; position < dictionary.GetRubricCount(); ++position) {
    DRubric& rubric = *dictionary.GetRubric(position);
    if (rubric.GetRecordSize() < 0 || rubric.GetRecordSize() > kMaxRecordSize) abort();
    // Exactly the record's bytes, so that a read past it shows.
    std::vector<BYTE> record(std::size_t(rubric.GetRecordSize()));
    for (int variable = 0; variable < rubric.GetVariableCount(); ++variable)
      CheckVariable(rubric, *rubric.GetVariable(variable), record);
  }
  return 0;
}
