// What the libFuzzer targets share: a work directory of their own (in memory where the system
// has one), writing an input to a file, the equality of two condition trees as far as a
// storage persists them, and the checks that a tree saved loads back so and that every stored
// filter loads, saves, renames and deletes. A target stops with abort() when a promise is broken.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "storage/FilterStorage.h"

namespace orva::fuzz {

inline const std::string& WorkDirectory() {
  static const std::string directory = [] {
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    pattern += "/orvafuzz.XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    return pattern;
  }();
  return directory;
}

inline bool WriteInput(const std::string& path, const void* data, std::size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// Equality of what a storage persists; the conjunction of a first sibling is not persisted,
// nor the test fields of a condition that is not a test.
inline bool SameTree(const CCondition& a, const CCondition& b, bool first) {
  if (a.GetName() != b.GetName() || a.m_automaticName != b.m_automaticName || a.m_type != b.m_type ||
      (!first && a.m_conj != b.m_conj))
    return false;
  if (a.m_type == CCondition::eTest)
    return a.m_relation == b.m_relation && a.GetVariable() == b.GetVariable() && a.m_arrayIndex == b.m_arrayIndex &&
           std::equal(std::begin(a.m_param), std::end(a.m_param), std::begin(b.m_param));
  const auto childrenB = b.Children();
  auto childB = childrenB.begin();
  for (const CCondition& childA : a.Children()) {
    if (childB == childrenB.end() || !SameTree(childA, *childB, &childA == a.m_firstChild)) return false;
    ++childB;
  }
  return childB == childrenB.end();
}

// Saves `tree` as a new filter of `copy` (an opened, empty storage) and aborts unless it loads
// back equal under the identifier the save gave it.
inline void CheckRoundTrip(CFilterStorage& copy, const CString& rubric, const CCondition& tree) {
  UINT id = 0;
  if (!copy.SaveFilter(rubric, id, &tree)) abort();
  UINT loadedId = id;
  CCondition* loaded = copy.LoadFilter(rubric, loadedId, nullptr, nullptr);
  if (!loaded || loadedId != id || !SameTree(tree, *loaded, true)) abort();
  delete loaded;
}

// Whether a filter that enumerates may fail to load: a hive may lack the values of its key.
enum class Loading { kEveryFilterLoads, kSomeMayNotLoad };

// Every filter of the rubric in `storage`: loaded (under its own identifier, where it has one),
// its round trip checked through a fresh storage of `makeCopy()`, then renamed to a name of
// `newName()` and deleted.
template <class MakeCopy, class NewName>
void CheckEveryFilter(CFilterStorage& storage, const CString& rubric, Loading loading, MakeCopy makeCopy,
                      NewName newName) {
  std::vector<UINT> ids;
  CString name;
  UINT id = 0;
  for (int index = 0; storage.EnumFilters(index, rubric, name, id); ++index) ids.push_back(id);
  for (const UINT each : ids) {
    UINT loadedId = each;
    CCondition* tree = storage.LoadFilter(rubric, loadedId, nullptr, nullptr);
    if (!tree && loading == Loading::kEveryFilterLoads) abort();
    if (!tree) continue;
    // A filter without an identifier enumerates as 0, and 0 loads the rubric's first filter.
    if (each != 0 && loadedId != each) abort();
    auto copy = makeCopy();
    CheckRoundTrip(*copy, rubric, *tree);
    delete tree;
  }
  for (const UINT each : ids) {
    storage.RenameFilter(rubric, each, newName());
    storage.DeleteFilter(rubric, each);
  }
}

}  // namespace orva::fuzz
