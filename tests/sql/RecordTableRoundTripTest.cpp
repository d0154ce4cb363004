// Records through a record table and back, in SQLite and PostgreSQL, at the edges of their
// fields: texts of every kind that fill their field exactly (no zero byte), one byte shorter,
// empty, and reals of -0 and +0, which must come back with their sign.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/RecordFile.h"
#include "relations/ParamBlock.h"
#include "sql/ColumnMapping.h"
#include "sql/FilterCompiler.h"
#include "sql/RecordDatabase.h"
#include "tests/support/SqlSampleOrders.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

using sql::CColumnMapping;
using sql::CRecordDatabase;
using sql::SCompiledFilter;

// Text variables of the sample rubric ORDERS, one of each kind.
constexpr const char* kTexts[] = {"CUSTOMER", "CITY", "ARTICLE", "NOTE"};
// How long each record's texts are, counted back from the field's capacity.
constexpr int kShortBy[] = {0, 1, -1};  // -1: empty

class RecordTableRoundTripTest : public testing::TestWithParam<Database> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoadSampleOrders(m_dictionary, m_rubric));
  }

  // One record per length, the texts written over the whole field, reals of -0 and +0 alternating.
  CRecordSet MakeRecords() const {
    CRecordSet records(m_rubric->GetRecordSize());
    for (std::size_t i = 0; i < std::size(kShortBy); ++i) {
      BYTE* record = static_cast<BYTE*>(records.AddRecord());
      std::memset(record, 0, std::size_t(m_rubric->GetRecordSize()));
      for (const char* name : kTexts) {
        const DVariable& variable = *m_rubric->FindVariable(name);
        const int capacity = variable.GetCapacity();
        const int length = kShortBy[i] < 0 ? 0 : capacity - kShortBy[i];
        BYTE* field = variable.GetFieldAdrInMappedRecord(record, 0);
        for (int k = 0; k < length; ++k) field[k] = BYTE('A' + (k + int(i)) % 26);
      }
      for (int position = 0; position < m_rubric->GetVariableCount(); ++position) {
        const DVariable& variable = *m_rubric->GetVariable(position);
        const double zero = i % 2 ? 0.0 : -0.0;
        for (int index = 0; index < int(variable.GetElementCount()); ++index) {
          BYTE* field = variable.GetFieldAdrInMappedRecord(record, index);
          if (variable.GetType() == eTypeDouble) std::memcpy(field, &zero, sizeof zero);
          if (variable.GetType() == eTypeFloat) {
            const float small = float(zero);
            std::memcpy(field, &small, sizeof small);
          }
        }
      }
    }
    return records;
  }

  DDictionary m_dictionary;
  DRubric* m_rubric = nullptr;
};

TEST_P(RecordTableRoundTripTest, FullWidthTextsAndTheSignOfZeroComeBackByteForByte) {
  TableDatabase place(GetParam());
  ORVA_REQUIRE_DATABASE(place);
  std::unique_ptr<CRecordDatabase> database;
  const std::string name = (GetParam() == Database::kSqlite ? "sqlite:" : "postgres:") + place.Location();
  ASSERT_TRUE(OpenRecordDatabase(name, database)) << "cannot open the database";
  const CRecordSet records = MakeRecords();
  CColumnMapping mapping(*m_rubric);
  const orva::Result loaded = database->Load(place.TableName(), mapping, records);
  ASSERT_TRUE(loaded) << loaded.message;
  CRecordSet selected(m_rubric->GetRecordSize());
  const orva::Result read = database->Select(place.TableName(), mapping, SCompiledFilter{"1 = 1", {}, true}, selected);
  ASSERT_TRUE(read) << read.message;
  ASSERT_EQ(selected.GetCount(), records.GetCount());
  for (int i = 0; i < records.GetCount(); ++i)
    EXPECT_EQ(std::memcmp(selected.GetRecord(i), records.GetRecord(i), std::size_t(m_rubric->GetRecordSize())), 0)
        << "record " << i << " (texts " << kShortBy[i] << " short of their field, zeros of sign "
        << (i % 2 ? "+" : "-") << ")";
}

INSTANTIATE_TEST_SUITE_P(Databases, RecordTableRoundTripTest, testing::Values(Database::kSqlite, Database::kPostgres),
                         [](const auto& info) { return DatabaseName(info.param); });

}  // namespace
}  // namespace orva::test
