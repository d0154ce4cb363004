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
#include "apps/orvafilter/SampleConditions.h"
#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "hosts/SqliteFilterTable.h"
#include "platform/Encoding.h"
#include "storage/FilterTableStorage.h"

namespace orvafilter {
namespace {

// Choices of "Date de" and items of the STATUS list of the sample dictionary.
constexpr LONG kMoreThanAYear = 12;
// These numbers are what the saved tests hold as their value, so they must stay equal to the item
// numbers of the STATUS list; DemoFilter uses the same 3 for delivered.
constexpr LONG kStatusOpen = 1;
constexpr LONG kStatusDelivered = 3;
constexpr LONG kStatusCancelled = 4;
constexpr int kShownTableRows = 3;

// Names a condition as the user would read it (a Windows-1252 literal); `conj` joins it to the
// sibling before it.
CCondition* Named(const char* name, CCondition* condition, int conj = CCondition::eAnd) {
  condition->SetName(name, 0);
  // Set after the node is built, so the conjunction given here replaces the one NewGroup was
  // called with.
  condition->m_conj = conj;
  return condition;
}

// The root's own conjunction joins nothing, so eAnd has no effect on the result. The root's name
// is the one the listing shows.
std::unique_ptr<CCondition> NewFilter(const char* name, std::initializer_list<CCondition*> children) {
  return std::unique_ptr<CCondition>(Named(name, NewGroup(CCondition::eAnd, children)));
}

// The sample filters: "and" inside "or", a relative date with a list value, two "Contient".
std::vector<std::unique_ptr<CCondition>> SampleFilters() {
  std::vector<std::unique_ptr<CCondition>> filters;
  // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
  // and the "e" of "es" would become part of it. "\xC9tat" needs no split, as "t" is not a hex
  // digit. Currency values are scaled by 10000, so 5000 is stored as 50000000.
  CCondition* bigDeliveries = Named("Livr\xE9" "es d'au moins 5000", NewGroup(CCondition::eAnd, {
      Named("\xC9tat = Livr\xE9" "e", WithValue(NewTest("STATUS", kListFormatEqual), kStatusDelivered)),
      Named("Montant >= 5000", WithValue(NewTest("AMOUNT", kCurrencyGreaterOrEqual), LONGLONG(5000) * 10000))}));
  // The amount limit binds only inside the first group: a Geneva order of 100 matches through the
  // second child, whatever its status.
  filters.push_back(NewFilter("Grosses livraisons ou Gen\xE8ve", {
      bigDeliveries,
      Named("Ville contient \"Gen\xE8ve\"", WithText(NewTest("CITY", kText2Contains), "Gen\xE8ve"), CCondition::eOr)}));
  // The date test is relative to today, so the number of matches can change from one day to the
  // next with the same records.
  filters.push_back(NewFilter("Commandes ouvertes de plus d'un an", {
      Named("Date de commande : plus d'un an", WithValue(NewTest("ORDER_DATE", kDateFromToday), kMoreThanAYear)),
      Named("\xC9tat = Ouverte", WithValue(NewTest("STATUS", kListFormatEqual), kStatusOpen))}));
  filters.push_back(NewFilter("Clients h\xF4teliers", {
      Named("Client contient \"H\xF4tel\"", WithText(NewTest("CUSTOMER", kTextContains), "H\xF4tel"))}));
  filters.push_back(NewFilter("Commandes annul\xE9" "es", {
      Named("\xC9tat = Annul\xE9" "e", WithValue(NewTest("STATUS", kListFormatEqual), kStatusCancelled))}));
  return filters;
}

std::string Utf8(const CString& text) { return orva::AnsiToUtf8(text.str()); }

}  // namespace

std::string SampleFilterTablePath(const std::string& samples) { return samples + "/generated/filters.db"; }

int RunTableDemo(const std::string& samples, DRubric& rubric, const CRecordSet& records, HeaderPrinter printHeaders,
                 RecordPrinter printRecord) {
  const std::string path = SampleFilterTablePath(samples);
  std::error_code ignored;
  // The error is dropped here because a folder that could not be made shows up as a failure of
  // Open just below, which is reported.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  orva::CSqliteFilterTable table;
  if (const orva::Result opened = table.Open(path); !opened) return Fail("demo: " + opened.message);
  // The storage works through a pointer to the table, so the table is declared first and destroyed
  // last.
  CFilterTableStorage storage(&table);
  const CString rubricName = rubric.GetDDFName();

  CString name;
  UINT id = 0;
  // One filter already stored for this rubric is enough to skip the writing; without this test
  // each run would add the four samples again.
  if (!storage.EnumFilters(0, rubricName, name, id)) {
    for (const auto& filter : SampleFilters()) {
      // Starts at 0 for each filter, so the identifier from the previous save is not passed in
      // again.
      UINT newId = 0;
      // SaveFilter only tells success from failure; the reason is asked of the table.
      if (!storage.SaveFilter(rubricName, newId, filter.get()))
        return Fail("demo: cannot save a sample filter in " + path + ": " + table.LastFailure().message);
    }
    std::printf("\nSample filters written to the filter table %s\n", path.c_str());
  }

  std::printf("\nFilters of %s in the filter table %s:\n", Utf8(rubricName).c_str(), path.c_str());
  std::vector<UINT> ids;
  // The end of the list is the first index for which EnumFilters returns false. The identifiers
  // are gathered on the way, so the full list is printed before any filter is evaluated.
  for (int index = 0; storage.EnumFilters(index, rubricName, name, id); ++index) {
    std::printf("  %u  %s\n", id, Utf8(name).c_str());
    ids.push_back(id);
  }
  for (UINT filterId : ids) {
    // LoadFilter takes the identifier as a variable it may change, so it gets a copy and filterId
    // stays right for the message below.
    UINT asked = filterId;
    std::unique_ptr<CCondition> filter(storage.LoadFilter(rubricName, asked, &rubric, gDefaultRelationsArray));
    if (!filter)
      return Fail("demo: cannot load filter " + std::to_string(filterId) + ": " + table.LastFailure().message);
    std::vector<std::size_t> matching;
    if (!FindMatchingRecords(*filter, records, matching)) return Fail("demo: not enough memory to evaluate the filters");
    // Ends as "0 of N records match." when nothing matched, and as "match. The first:" when rows
    // follow.
    std::printf("\n%s: %zu of %d records match%s\n", Utf8(filter->GetName()).c_str(), matching.size(), records.GetCount(),
                matching.empty() ? "." : ". The first:");
    // Goes on to the next filter without printing column headers over an empty table.
    if (matching.empty()) continue;
    printHeaders(rubric);
    const std::size_t shown = std::min<std::size_t>(matching.size(), kShownTableRows);
    for (std::size_t i = 0; i < shown; ++i) printRecord(rubric, records.GetRecord(int(matching[i])));
  }
  return 0;
}

}  // namespace orvafilter
