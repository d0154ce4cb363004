// Helpers of the XML storage's tests: a fixture with a temporary directory and a pinned
// application short name, file bytes, condition trees built in one expression, and the
// comparison of what a storage persists.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "dictionary/Condition.h"
#include "storage/FilterXMLStorage.h"
#include "tests/support/PrivateHive.h"
#include "toolkit/ApplicationVariables.h"

namespace orva::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::unique_ptr<CCondition> MakeTest(const char* name, const char* variable, WORD relation,
                                            std::string value = "", int conj = CCondition::eAnd) {
  auto test = std::make_unique<CCondition>();
  test->SetName(name, 0);
  test->SetVariable(variable);
  test->m_relation = relation;
  test->m_conj = conj;
  std::copy(value.begin(), value.begin() + std::min<std::ptrdiff_t>(value.size(), kParamBlockSize),
            test->m_param);
  return test;
}

inline std::unique_ptr<CCondition> MakeGroup(const char* name,
                                             std::initializer_list<CCondition*> children,
                                             int conj = CCondition::eAnd) {
  auto group = std::make_unique<CCondition>();
  group->SetName(name, 0);
  group->SetType(CCondition::eGroup);
  group->m_conj = conj;
  for (CCondition* child : children) group->AddConjCondition(child);
  return group;
}

// A chain of `levels` conditions, each the only child of the one above; the last is a test.
inline std::unique_ptr<CCondition> MakeChain(int levels) {
  auto root = std::make_unique<CCondition>();
  CCondition* node = root.get();
  for (int level = 1; level < levels; ++level) {
    node->SetType(CCondition::eGroup);
    node->AddConjCondition(new CCondition);
    node = node->m_firstChild;
  }
  return root;
}

inline int DepthOf(const CCondition& root) {
  int depth = 1;
  for (const CCondition* node = &root; node->m_firstChild; node = node->m_firstChild) ++depth;
  return depth;
}

// Equality of what a storage persists: the conjunction of a first sibling is not persisted.
inline testing::AssertionResult SameTree(const CCondition& a, const CCondition& b, bool first = true) {
  if (a.GetName() != b.GetName() || a.m_automaticName != b.m_automaticName || a.m_type != b.m_type ||
      (!first && a.m_conj != b.m_conj))
    return testing::AssertionFailure() << "condition \"" << a.GetName().GetString() << "\" differs";
  if (a.m_type == CCondition::eTest) {
    if (a.m_relation != b.m_relation || a.GetVariable() != b.GetVariable() ||
        a.m_arrayIndex != b.m_arrayIndex ||
        !std::equal(std::begin(a.m_param), std::end(a.m_param), std::begin(b.m_param)))
      return testing::AssertionFailure() << "test \"" << a.GetName().GetString() << "\" differs";
    return testing::AssertionSuccess();
  }
  if (a.GetConjConditionCount() != b.GetConjConditionCount())
    return testing::AssertionFailure() << "group \"" << a.GetName().GetString() << "\" differs in size";
  const CCondition* childB = b.m_firstChild;
  const CCondition* childA = a.m_firstChild;
  for (int i = 0; i < a.GetConjConditionCount(); ++i, childA = childA->m_next, childB = childB->m_next)
    if (auto same = SameTree(*childA, *childB, i == 0); !same) return same;
  return testing::AssertionSuccess();
}

class XmlStorageTest : public testing::Test {
 protected:
  XmlStorageTest() {
    ClearApplicationVariables();
    SetApplicationVariable(kAppShortNameVariable, "Demo");
  }
  ~XmlStorageTest() override { ClearApplicationVariables(); }

  std::string Path(const char* name = "filters.xml") const { return m_directory.File(name); }
  static int Open(CFilterXMLStorage& storage, const std::string& path) {
    return storage.Open(const_cast<char*>(path.c_str()));
  }

  TemporaryDirectory m_directory;
};

}  // namespace orva::test
