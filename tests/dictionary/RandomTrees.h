// Random filter trees over random records, for the property tests that compare an evaluation
// with Match: a rubric of one variable of each kind the default catalogue tests (some as
// arrays, at unaligned offsets), records of bytes that make equal, extreme and NaN values
// likely, and trees of the catalogue's rows with now and then a test that cannot resolve.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/ConditionAppender.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"

namespace orva::test {

// One variable of each kind the catalogue tests, some as arrays, at unaligned offsets.
struct SVariableKind {
  const char* name;
  signed char type;
  int capacity;
  WORD elements;
};

const SVariableKind kVariables[] = {
    {"I8", eTypeInt8, 1, 1},        {"U8", eTypeUInt8, 1, 1},         {"I16", eTypeInt16, 2, 1},
    {"U16", eTypeUInt16, 2, 2},     {"I32", eTypeInt32, 4, 3},        {"U32", eTypeUInt32, 4, 1},
    {"I32B", eTypeInt32b, 4, 1},    {"I64", eTypeInt64, 8, 1},        {"U64", eTypeUInt64, 8, 1},
    {"DBL", eTypeDouble, 8, 2},     {"FLT", eTypeFloat, 4, 1},        {"DEC32", eTypeDecimal32, 4, 1},
    {"DEC64", eTypeDecimal64, 8, 1}, {"CUR", eTypeCurrency, 8, 1},    {"DATE", eTypeDate, 4, 2},
    {"TIME", eTypeTime, 4, 1},      {"STAMP", eTypeTimeStamp, 8, 1},  {"BOOL8", eTypeBool8, 1, 1},
    {"BOOL", eTypeBoolInt, 4, 1},   {"CHAR", eTypeChar, 1, 1},        {"GUID", eTypeGuid, 16, 1},
    {"TEXT", eTypeText, 12, 2},     {"TEXT9", eTypeText2, 5, 1},      {"FIXED", eTypeFixedText, 6, 1},
    {"STR", eTypeStringObject, 9, 1}, {"NARROW", eTypeInt32, 2, 1},   {"WIDE", eTypeInt16, 4, 1},
};

// Bytes that make equal, neighbouring, extreme, NaN and text values likely.
const BYTE kInterestingBytes[] = {0x00, 0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF, 'a', 'A', 'b', 'B', 'z', '0', '1'};

class CBatchFixture {
 public:
  CBatchFixture() : m_rubric("R", "R") {
    int offset = 1;
    for (const SVariableKind& kind : kVariables) {
      m_rubric.AddVariable(std::make_unique<DVariable>(
          kind.name, kind.name, VariableLayout{kind.type, kind.capacity, kind.elements, offset, 2}));
      offset += kind.capacity * kind.elements;
    }
    m_recordSize = std::size_t(offset) + 3;
    const CRelationsArray& relations = *gDefaultRelationsArray;
    for (const SVariableKind& kind : kVariables) {
      std::vector<WORD> rows;
      for (int index = 1; index < relations.GetSize(); ++index)
        if (relations.IsValidRelation(index) &&
            relations[index].type == CRelationsArray::RelationTypeOf(m_rubric.FindVariable(kind.name)))
          rows.push_back(WORD(index));
      m_rows.push_back(rows);
    }
  }

  void FillRecords(std::size_t count, std::mt19937& random) {
    m_records.assign(count * m_recordSize, 0);
    for (BYTE& byte : m_records)
      byte = random() % 3 == 0 ? BYTE(random()) : kInterestingBytes[random() % std::size(kInterestingBytes)];
  }

  // A test of a random variable and row; its block is often a record's field, so that equal
  // values occur. Now and then a test that cannot resolve.
  CCondition* RandomTest(std::mt19937& random) {
    auto* test = new CCondition;
    const std::size_t which = random() % std::size(kVariables);
    const SVariableKind& kind = kVariables[which];
    test->SetVariable(kind.name);
    test->m_arrayIndex = int(random() % kind.elements);
    test->m_relation = m_rows[which].empty() ? 0 : m_rows[which][random() % m_rows[which].size()];
    const DVariable* variable = m_rubric.FindVariable(kind.name);
    if (random() % 2 && !m_records.empty()) {
      const std::size_t record = random() % (m_records.size() / m_recordSize);
      std::memcpy(test->m_param, variable->GetFieldAdrInMappedRecord(&m_records[record * m_recordSize], test->m_arrayIndex),
                  std::size_t(kind.capacity));
    } else {
      for (BYTE& byte : test->m_param) byte = kInterestingBytes[random() % std::size(kInterestingBytes)];
      if (random() % 3 == 0) test->m_param[random() % 4] = 0;
    }
    switch (random() % 40) {
      case 0: test->m_relation = 0; break;                       // the empty row
      case 1: test->SetVariable("ABSENT"); break;                // a variable the rubric lacks
      case 2: test->m_arrayIndex = kind.elements; break;         // past the array
      case 3: test->SetVariable(""); break;                      // every variable, wrong row
      default: break;
    }
    return test;
  }

  std::unique_ptr<CCondition> RandomTree(std::mt19937& random, int depth = 1) {
    auto group = std::make_unique<CCondition>();
    group->SetType(CCondition::eGroup);
    group->m_conj = int(random() % 2);
    CConditionAppender children(*group);
    const int count = depth > 3 ? 0 : int(random() % 6);
    for (int i = 0; i < count; ++i) {
      CCondition* child = random() % 4 == 0 ? RandomTree(random, depth + 1).release() : RandomTest(random);
      child->m_conj = random() % 3 == 0 ? int(random() % 3) : 0;  // any non-zero value is "or"
      children.Append(child);
    }
    return group;
  }

  // Groups nested `levels` deep, each holding a few tests joined mostly by "or" around the
  // next group, so that every level keeps its own "or" runs going.
  std::unique_ptr<CCondition> RandomNestedOrs(std::mt19937& random, int levels) {
    auto group = std::make_unique<CCondition>();
    group->SetType(CCondition::eGroup);
    CConditionAppender children(*group);
    const int tests = 1 + int(random() % 3);
    const int inner = levels > 1 ? int(random() % std::uint32_t(tests + 1)) : -1;
    for (int i = 0; i <= tests; ++i) {
      CCondition* child = i == inner ? RandomNestedOrs(random, levels - 1).release() : RandomTest(random);
      child->m_conj = random() % 4 == 0 ? 0 : 1;
      children.Append(child);
    }
    return group;
  }

  std::vector<std::size_t> Expected(const CCondition& tree) const {
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < Count(); ++i)
      if (tree.Match(Record(i))) positions.push_back(i);
    return positions;
  }

  std::vector<std::size_t> Batch(const CCondition& tree, unsigned threads = 1) const {
    std::vector<std::size_t> positions(Count());
    const std::size_t found = tree.MatchMany(m_records.data(), m_recordSize, Count(), positions.data(), threads);
    EXPECT_NE(CCondition::kMatchManyFailed, found);
    positions.resize(found == CCondition::kMatchManyFailed ? 0 : found);
    return positions;
  }

  std::size_t Count() const { return m_records.size() / m_recordSize; }
  const BYTE* Record(std::size_t position) const { return &m_records[position * m_recordSize]; }
  DRubric& Rubric() { return m_rubric; }

 private:
  DRubric m_rubric;
  std::size_t m_recordSize = 0;
  std::vector<BYTE> m_records;
  std::vector<std::vector<WORD>> m_rows;
};

}  // namespace orva::test
