// libFuzzer target of the XML storage's Open and Load: the input is the file. Every filter of
// every rubric is enumerated and loaded; each loaded tree is saved into a new document and must
// load back equal; then the storage writes the file back at Close.
#include <cstdint>
#include <string>
#include <vector>

#include "storage/FilterXMLStorage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/KXMLReader.h"

namespace {

using orva::fuzz::WorkDirectory;
using orva::fuzz::WriteInput;

void CheckRoundTrip(const CString& rubric, const CCondition& tree) {
  const std::string path = WorkDirectory() + "/copy.xml";
  unlink(path.c_str());
  CFilterXMLStorage copy;
  if (!copy.Open(const_cast<char*>(path.c_str()))) abort();
  orva::fuzz::CheckRoundTrip(copy, rubric, tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WorkDirectory() + "/input.xml";
  if (!WriteInput(path, data, size)) return 0;
  std::vector<CString> rubrics;
  {
    KXMLReader reader;
    const KXMLElement root = reader.Read(CString(path.c_str()));
    for (KXMLElement rubric = root.First("rubric"); rubric; rubric = rubric.Next("rubric"))
      rubrics.push_back(rubric.Attrib("name").AsChaine());
  }
  CFilterXMLStorage storage;
  if (!storage.Open(const_cast<char*>(path.c_str()))) return 0;
  for (const CString& rubric : rubrics) {
    UINT firstId = 0;
    delete storage.LoadFilter(rubric, firstId, nullptr, nullptr);
    CString name;
    UINT id = 0;
    for (int index = 0; storage.EnumFilters(index, rubric, name, id); ++index) {
      UINT loadedId = id;
      CCondition* tree = storage.LoadFilter(rubric, loadedId, nullptr, nullptr);
      // A filter without an identifier enumerates as 0, and 0 loads the rubric's first filter.
      if (!tree || (id != 0 && loadedId != id)) abort();
      CheckRoundTrip(rubric, *tree);
      delete tree;
    }
  }
  storage.Close();
  if (storage.IsOpened()) abort();
  return 0;
}
