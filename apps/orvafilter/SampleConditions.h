// Builders of the conditions that the demo's sample filters are made of: tests of one variable
// with a relation of the default catalogue and a value in the parameter block, and groups.
// The caller owns what they return.
#pragma once

#include <cstring>
#include <initializer_list>

#include "dictionary/Condition.h"

namespace orvafilter {

// Relation indices of the default catalogue that the sample filters use.
constexpr WORD kInt32Greater = 11;
constexpr WORD kText2StartsWith = 42;
constexpr WORD kDateInQuarter = 50;
constexpr WORD kListFormatEqual = 51;
constexpr WORD kTextContains = 126;
constexpr WORD kText2Contains = 127;
constexpr WORD kDateFromToday = 129;
constexpr WORD kCurrencyGreaterOrEqual = 147;

inline CCondition* NewTest(const char* variable, WORD relation, int index = 0) {
  auto* test = new CCondition;
  test->SetVariable(variable);
  test->m_relation = relation;
  test->m_arrayIndex = index;
  return test;
}

template <typename T>
CCondition* WithValue(CCondition* test, T value) {
  std::memcpy(test->m_param, &value, sizeof value);
  return test;
}

inline CCondition* WithText(CCondition* test, const char* text) {
  std::strncpy(reinterpret_cast<char*>(test->m_param), text, kParamBlockSize - 1);
  return test;
}

// `conj` joins the group to the sibling before it.
inline CCondition* NewGroup(int conj, std::initializer_list<CCondition*> children) {
  auto* group = new CCondition;
  group->SetType(CCondition::eGroup);
  group->m_conj = conj;
  for (CCondition* child : children) group->AddConjCondition(child);
  return group;
}

}  // namespace orvafilter
