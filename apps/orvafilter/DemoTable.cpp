// The sample filters of the demo in the embedded filter table: written once, then read back,
// listed and evaluated on every run, as a host keeps its users' filters.
#include "apps/orvafilter/DemoTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/MatchingRecords.h"
#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "hosts/SqliteFilterTable.h"
#include "platform/Encoding.h"
#include "relations/FilterBuilder.h"
#include "storage/FilterTableStorage.h"

namespace orvafilter {
namespace {

// Keeps a few sample filters in a SQLite table and evaluates whatever that table holds for the
// rubric. SampleFilters builds the trees in code, and RunTableDemo saves them only when the
// listing finds no filter for the rubric. Every run that gets this far then lists the stored
// filters, loads each by its identifier and tests it on the caller's records. Since the results
// come from storage and not from the trees in memory, a filter changed or added in the table shows
// up as it is stored there. The caller's printers decide which columns appear.
constexpr int kShownTableRows = 3;

// Names a condition as the user would read it (UTF-8).
orva::ConditionResult Named(const char* name, orva::ConditionResult made) {
  // A failed result has no condition to name, so it passes through with its message intact.
  if (made) made.condition->SetName(CString(orva::Utf8ToAnsi(name)), 0);
  return made;
}

// The sample filters: "and" inside "or", a relative date with a list value, two "Contient".
orva::Result SampleFilters(DRubric& rubric, std::vector<std::unique_ptr<CCondition>>& filters) {
  using orva::FilterBuilder;
  using orva::Join;
  using orva::Relation;
  FilterBuilder build(rubric);
  // All trees are built before any result is looked at; the loop below finds the first that
  // failed.
  orva::ConditionResult made[] = {
      FilterBuilder::Group(
          "Grosses livraisons ou Genève", Join::kOr,
          FilterBuilder::Group("Livrées d'au moins 5000", Join::kAnd,
                               Named("État = Livrée", build.Test("STATUS", Relation::kEqual, "Livrée")),
                               Named("Montant >= 5000",
                                     build.Test("AMOUNT", Relation::kGreaterOrEqual, orva::Decimal{"5000"}))),
          Named("Ville contient \"Genève\"", build.Test("CITY", Relation::kContains, "Genève"))),
      FilterBuilder::Group(
          "Commandes ouvertes de plus d'un an", Join::kAnd,
          Named("Date de commande : plus d'un an",
                build.Test("ORDER_DATE", Relation::kFromToday, orva::ListPosition{12})),
          Named("État = Ouverte", build.Test("STATUS", Relation::kEqual, "Ouverte"))),
      FilterBuilder::Group("Clients hôteliers", Join::kAnd,
                           Named("Client contient \"Hôtel\"", build.Test("CUSTOMER", Relation::kContains, "Hôtel"))),
      FilterBuilder::Group("Commandes annulées", Join::kAnd,
                           Named("État = Annulée", build.Test("STATUS", Relation::kEqual, "Annulée"))),
  };
  // Ownership of each tree moves into `filters`. On a failure the trees before it are already
  // there, and RunTableDemo drops them all without saving any.
  for (orva::ConditionResult& filter : made) {
    if (!filter) return filter;
    filters.push_back(std::move(filter.condition));
  }
  return {};
}

std::string Utf8(const CString& text) { return orva::AnsiToUtf8(text.str()); }

}  // namespace

std::string SampleFilterTablePath(const std::string& samples) { return samples + "/generated/filters.db"; }

int RunTableDemo(const std::string& samples, DRubric& rubric, const CRecordSet& records, HeaderPrinter printHeaders,
                 RecordPrinter printRecord) {
  const std::string path = SampleFilterTablePath(samples);
  // The error is not looked at here: an existing folder is no error, and a folder that could not
  // be made shows up when the table fails to open.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  orva::CSqliteFilterTable table;
  if (const orva::Result opened = table.Open(path); !opened) return Fail("demo: " + opened.message);
  // The storage works through a pointer to `table`, so the table is declared first and destroyed
  // last; the failure messages below also ask the table for the cause.
  CFilterTableStorage storage(&table);
  const CString rubricName = rubric.GetDDFName();

  CString name;
  UINT id = 0;
  // Asking for the entry at index 0 tells whether the rubric has a filter at all. One stored
  // filter is enough to skip the writing, so a partly emptied table is not topped up.
  if (!storage.EnumFilters(0, rubricName, name, id)) {
    std::vector<std::unique_ptr<CCondition>> filters;
    if (const orva::Result made = SampleFilters(rubric, filters); !made)
      return Fail("demo: the sample filters do not fit the sample dictionary: " + made.message);
    for (const auto& filter : filters) {
      // Starts at 0 again for each filter and is not read afterwards; the identifiers used below
      // come from the listing.
      UINT newId = 0;
      if (!storage.SaveFilter(rubricName, newId, filter.get()))
        return Fail("demo: cannot save a sample filter in " + path + ": " + table.LastFailure().message);
    }
    std::printf("\nSample filters written to the filter table %s\n", path.c_str());
  }

  std::printf("\nFilters of %s in the filter table %s:\n", Utf8(rubricName).c_str(), path.c_str());
  std::vector<UINT> ids;
  // Indexes run from 0 until the storage reports no further entry, and each call overwrites `name`
  // and `id`. The identifiers are gathered first, so the whole list is printed before any filter
  // is loaded.
  for (int index = 0; storage.EnumFilters(index, rubricName, name, id); ++index) {
    std::printf("  %u  %s\n", id, Utf8(name).c_str());
    ids.push_back(id);
  }
  for (UINT filterId : ids) {
    // A separate copy goes to the call, so `filterId` still names the right filter in the failure
    // message.
    UINT asked = filterId;
    // The loaded tree is owned here and released at the end of each round; null means that the
    // load failed.
    std::unique_ptr<CCondition> filter(storage.LoadFilter(rubricName, asked, &rubric, gDefaultRelationsArray));
    if (!filter)
      return Fail("demo: cannot load filter " + std::to_string(filterId) + ": " + table.LastFailure().message);
    std::vector<std::size_t> matching;
    if (!FindMatchingRecords(*filter, records, matching)) return Fail("demo: not enough memory to evaluate the filters");
    std::printf("\n%s: %zu of %d records match%s\n", Utf8(filter->GetName()).c_str(), matching.size(), records.GetCount(),
                matching.empty() ? "." : ". The first:");
    // The line above already ended with a full stop, so no headers are printed for a filter
    // without matches.
    if (matching.empty()) continue;
    printHeaders(rubric);
    // Caps the rows, not the count printed above: 10 matches are reported as 10 and shown as 3
    // rows.
    const std::size_t shown = std::min<std::size_t>(matching.size(), kShownTableRows);
    for (std::size_t i = 0; i < shown; ++i) printRecord(rubric, records.GetRecord(int(matching[i])));
  }
  return 0;
}

}  // namespace orvafilter
