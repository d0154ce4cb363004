// libFuzzer target of the XML storage's Open and Load: the input is the file. Every filter of
// every rubric is enumerated and loaded; each loaded tree is saved into a new document and must
// load back equal, unless it holds a text that XML cannot hold; then a filter is saved, so that
// Close writes the file back, which must open again.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "storage/FilterXMLStorage.h"
#include "toolkit/KXMLReader.h"

namespace {

const std::string& WorkDirectory() {
  static const std::string directory = [] {
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    pattern += "/xmlfuzz.XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    return pattern;
  }();
  return directory;
}

bool WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// Equality of what a storage persists; the conjunction of a first sibling is not persisted,
// nor the test fields of a condition that is not a test.
bool SameTree(const CCondition& a, const CCondition& b, bool first) {
  if (a.GetName() != b.GetName() || a.m_automaticName != b.m_automaticName ||
      a.m_type != b.m_type || (!first && a.m_conj != b.m_conj))
    return false;
  if (a.m_type == CCondition::eTest)
    return a.m_relation == b.m_relation && a.GetVariable() == b.GetVariable() &&
           a.m_arrayIndex == b.m_arrayIndex &&
           std::equal(std::begin(a.m_param), std::end(a.m_param), std::begin(b.m_param));
  const CCondition* childA = a.m_firstChild;
  const CCondition* childB = b.m_firstChild;
  if (!childA || !childB) return !childA && !childB;
  for (bool firstChild = true;; firstChild = false) {
    if (!SameTree(*childA, *childB, firstChild)) return false;
    childA = childA->m_next;
    childB = childB->m_next;
    if ((childA == a.m_firstChild) != (childB == b.m_firstChild)) return false;
    if (childA == a.m_firstChild) return true;
  }
}

// Whether the file can hold the rubric and every name of the tree; the storage refuses the rest.
bool CanHoldTexts(const CString& rubric, const CCondition& tree) {
  if (!KXMLData::CanHold(rubric) || !KXMLData::CanHold(tree.GetName())) return false;
  if (tree.m_type == CCondition::eTest) return KXMLData::CanHold(tree.GetVariable());
  const CCondition* first = tree.m_firstChild;
  for (const CCondition* child = first; child; child = child->m_next == first ? nullptr : child->m_next)
    if (!CanHoldTexts("", *child)) return false;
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
  if (!loaded || loadedId != id || !SameTree(tree, *loaded, true)) abort();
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
