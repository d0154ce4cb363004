// Condition trees for the storage tests: builders for tests, groups and deep chains, and a
// comparison of two trees field by field (conjunctions of roots and first children excepted,
// since a storage may leave them unwritten).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Condition.h"

namespace orva::test {

// The rubric that the storage and tool tests store their filters under.
inline const CString kRubric = "CLIENTS";

// Relations of the default catalogue that tests build filters with.
constexpr WORD kInt32Greater = 11;    // a 32-bit integer is greater than the parameter
constexpr WORD kTextContains = 126;   // a text contains the parameter
constexpr WORD kText2Contains = 127;  // a text of the second kind contains the parameter

// A block whose byte i is pattern(i).
template <typename Pattern>
void FillBlock(CCondition& condition, Pattern pattern) {
  for (int i = 0; i < kParamBlockSize; ++i) condition.m_param[i] = BYTE(pattern(i));
}

inline std::unique_ptr<CCondition> MakeTest(const char* name, const char* variable, int index, WORD relation,
                                            int automatic = 0) {
  auto test = std::make_unique<CCondition>();
  test->SetType(CCondition::eTest);
  test->SetName(name, automatic);
  test->SetVariable(variable);
  test->m_arrayIndex = index;
  test->m_relation = relation;
  FillBlock(*test, [relation](int i) { return (i * 7 + relation) % 251 + 1; });
  return test;
}

// A group of `children`, the second and later joined with `conj`.
inline std::unique_ptr<CCondition> MakeGroup(const char* name, int conj,
                                             std::initializer_list<CCondition*> children) {
  auto group = std::make_unique<CCondition>();
  group->SetType(CCondition::eGroup);
  group->SetName(name, 0);
  bool first = true;
  for (CCondition* child : children) {
    child->m_conj = first ? CCondition::eAnd : conj;
    first = false;
    group->AddConjCondition(child);
  }
  return group;
}

// A group of `count` tests named "c1", "c2", ...
inline std::unique_ptr<CCondition> MakeWideGroup(const char* name, int count) {
  auto group = MakeGroup(name, CCondition::eOr, {});
  for (int i = 1; i <= count; ++i) {
    CCondition* child = MakeTest(("c" + std::to_string(i)).c_str(), "NUM", i, WORD(i)).release();
    if (i > 1) child->m_conj = CCondition::eOr;
    group->AddConjCondition(child);
  }
  return group;
}

// `levels` conditions, each the only child of the one above; the last is a test.
inline std::unique_ptr<CCondition> MakeChain(int levels) {
  auto root = levels == 1 ? MakeTest("leaf", "NAME", 0, 1) : MakeGroup("level 1", CCondition::eAnd, {});
  CCondition* bottom = root.get();
  for (int level = 2; level <= levels; ++level) {
    CCondition* next = level == levels ? MakeTest("leaf", "NAME", 0, 1).release()
                                       : MakeGroup(("level " + std::to_string(level)).c_str(), 0, {}).release();
    bottom->AddConjCondition(next);
    bottom = next;
  }
  return root;
}

// Number of levels of the tree, the root being level 1.
inline int Depth(const CCondition& condition) {
  int deepest = 0;
  for (const CCondition& child : condition.Children()) {
    const int depth = Depth(child);
    if (depth > deepest) deepest = depth;
  }
  return deepest + 1;
}

// The names of a group's children, in sibling order.
inline std::vector<std::string> ChildNames(const CCondition* group) {
  std::vector<std::string> names;
  for (const CCondition& child : group->Children()) names.push_back(child.GetName().str());
  return names;
}

inline void ExpectSameTree(const CCondition& expected, const CCondition& actual, bool compareConj = false,
                           const std::string& path = "root") {
  SCOPED_TRACE(path);
  EXPECT_EQ(expected.GetName(), actual.GetName());
  EXPECT_EQ(expected.m_automaticName != 0, actual.m_automaticName != 0);
  EXPECT_EQ(expected.m_type, actual.m_type);
  if (compareConj) {
    EXPECT_EQ(expected.m_conj != 0, actual.m_conj != 0);
  }
  if (expected.m_type == CCondition::eTest) {
    EXPECT_EQ(expected.GetVariable(), actual.GetVariable());
    EXPECT_EQ(expected.m_arrayIndex, actual.m_arrayIndex);
    EXPECT_EQ(expected.m_relation, actual.m_relation);
    EXPECT_EQ(0, std::memcmp(expected.m_param, actual.m_param, kParamBlockSize)) << "parameter block differs";
    return;
  }
  ASSERT_EQ(expected.GetConjConditionCount(), actual.GetConjConditionCount());
  auto got = actual.Children().begin();
  int i = 0;
  for (const CCondition& want : expected.Children()) {
    ExpectSameTree(want, *got++, i > 0, path + "/" + std::to_string(i + 1));
    ++i;
  }
}

}  // namespace orva::test
