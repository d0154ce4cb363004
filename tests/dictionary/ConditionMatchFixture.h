// Filter trees to evaluate: a rubric of an int32, an int32 array and a text, a small relation
// table of the tests' own, builders of tests and groups, and a fixture that matches a tree
// against one record. Shared by the condition tests and the allocation-counting program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"

namespace orva::test {

// The fixture's relations: every record, no record, int32 equality, a placeholder, a date row
// and a text row whose Test counts its calls.
inline int TestAlways(const void*, DVariable*, int, const BYTE*, long) { return 1; }
inline int TestNever(const void*, DVariable*, int, const BYTE*, long) { return 0; }
inline int TestInt32Equal(const void* record, DVariable* variable, int index, const BYTE* block, long userValue) {
  LONG field;
  LONG parameter;
  std::memcpy(&field, variable->GetFieldAdrInMappedRecord(record, index), sizeof field);
  std::memcpy(&parameter, block, sizeof parameter);
  return field == parameter + userValue;
}

inline int gTextTestCalls = 0;
inline int TestCountedText(const void*, DVariable*, int, const BYTE*, long) {
  ++gTextTestCalls;
  return 1;
}

enum FixtureRelation : WORD {
  kEmpty = 0,
  kAlways = 1,
  kNever = 2,
  kIntEqual = 3,
  kPlaceholder = 4,
  kDateEqual = 5,
  kCountedText = 6,
};

inline SRelation Row(LONG type, RelTestFunction test) {
  SRelation row{};
  row.type = type;
  row.test = test;
  return row;
}

inline CRelationsArray MakeRelations() {
  const SRelation rows[] = {
      Row(eTypeText, nullptr),          Row(eTypeEveryRecord, TestAlways), Row(eTypeEveryRecord, TestNever),
      Row(eTypeInt32, TestInt32Equal),  Row(eTypeText, kPlaceholderTest),  Row(eTypeDate, TestAlways),
      Row(eTypeText, TestCountedText),
  };
  CRelationsArray relations;
  for (const SRelation& row : rows) relations.AddRelation(&row);
  return relations;
}

// A rubric of one int32 "N", an int32 array "A" of three elements and a text "S" over the bytes
// of N; records are 16 bytes.
inline std::unique_ptr<DRubric> MakeRubric() {
  auto rubric = std::make_unique<DRubric>("R", "Rubric");
  rubric->AddVariable(std::make_unique<DVariable>("N", "Number", VariableLayout{eTypeInt32, 4, 1, 0, 0}));
  rubric->AddVariable(std::make_unique<DVariable>("A", "Array", VariableLayout{eTypeInt32, 4, 3, 4, 0}));
  rubric->AddVariable(std::make_unique<DVariable>("S", "Text", VariableLayout{eTypeText, 4, 1, 0, 0}));
  return rubric;
}

inline CCondition* NewTest(const char* variable, WORD relation, LONG parameter = 0, int index = 0) {
  auto* test = new CCondition;
  test->SetVariable(variable);
  test->m_relation = relation;
  test->m_arrayIndex = index;
  std::memcpy(test->m_param, &parameter, sizeof parameter);
  return test;
}

inline CCondition* NewGroup(CCondition::Conj conj = CCondition::eAnd) {
  auto* group = new CCondition;
  group->SetType(CCondition::eGroup);
  group->m_conj = conj;
  return group;
}

// Evaluation fixture: a rubric, the relation table and records of the rubric.
class ConditionMatch : public testing::Test {
 protected:
  bool Matches(CCondition& tree, LONG n = 0, std::initializer_list<LONG> array = {0, 0, 0}) {
    LONG record[4] = {n};
    std::copy(array.begin(), array.end(), record + 1);
    tree.PreProcess(m_rubric.get(), &m_relations);
    return tree.Match(record) != 0;
  }

  std::unique_ptr<DRubric> m_rubric = MakeRubric();
  CRelationsArray m_relations = MakeRelations();
};

}  // namespace orva::test
