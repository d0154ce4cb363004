// libFuzzer target of the XML storage's Open and Load: the input is the file. Every filter of
// every rubric is enumerated and loaded; each loaded tree is saved into a new document and must
// load back equal, unless it holds a text that XML cannot hold; then a filter is saved, so that
// Close writes the file back, which must open again.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/FilterXMLStorage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/KXMLReader.h"

namespace {

using orva::fuzz::WorkDirectory;
using orva::fuzz::WriteInput;

// Whether the file can hold the rubric and every name of the tree; the storage refuses the rest.
bool CanHoldTexts(const CString& rubric, const CCondition& tree) {
  if (!KXMLData::CanHold(rubric) || !KXMLData::CanHold(tree.GetName())) return false;
  if (tree.m_type == CCondition::eTest) return KXMLData::CanHold(tree.GetVariable());
  for (const CCondition& child : tree.Children())
    if (!CanHoldTexts("", child)) return false;
  return true;
}

void CheckRoundTrip(const CString& rubric, const CCondition& tree) {
  const std::string path = WorkDirectory() + "/copy.xml";
  // The lock file's record of identifiers handed out goes too, so that a run repeats.
  unlink(path.c_str());
  unlink((path + "-lock").c_str());
  CFilterXMLStorage copy;
  if (!copy.Open(const_cast<char*>(path.c_str()))) abort();
  UINT id = 0;
  if (!copy.SaveFilter(rubric, id, &tree)) {
    if (CanHoldTexts(rubric, tree)) abort();
    return;
  }
  UINT loadedId = id;
  CCondition* loaded = copy.LoadFilter(rubric, loadedId, nullptr, nullptr);
  if (!loaded || loadedId != id || !orva::fuzz::SameTree(tree, *loaded, true)) abort();
  delete loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WorkDirectory() + "/input.xml";
  if (!WriteInput(path, data, size)) return 0;
  unlink((path + "-lock").c_str());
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
  CCondition written;
  UINT writtenId = 0;
  if (!storage.SaveFilter("FUZZ", writtenId, &written)) return 0;
  storage.Close();
  if (storage.IsOpened()) abort();
  CFilterXMLStorage reopened;
  if (!reopened.Open(const_cast<char*>(path.c_str()))) abort();
  return 0;
}
