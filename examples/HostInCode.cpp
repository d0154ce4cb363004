// A host that describes everything in code: checks that the library it runs on fits its
// headers, lays out a rubric of orders field after field, builds a filter from variable names,
// relations named by what they test and values as typed C++ values, fills records from their
// field texts, prints the order numbers that match, then keeps the filter in an XML file and
// loads it back from there.
// Usage: HostInCode FILTERS.xml
#include <cstdio>
#include <memory>
#include <string>

#include <orvafilters/orvafilters.h>

static int Report(const std::string& message) {
  std::fprintf(stderr, "HostInCode: %s\n", message.c_str());
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) return Report("usage: HostInCode FILTERS.xml");
  if (!orva::LibraryFitsHeaders())                    // built with 1.2, running on 1.1: refuse
    return Report(std::string("library ") + orva::LibraryVersionString() + ", headers " ORVAFILTERS_VERSION_STRING);
  if (!gDefaultRelationsArray) return Report("the relation catalogue could not be built");

  DRubric orders("ORDERS", "Commandes");             // each variable right after the previous one
  const struct { const char* name; const char* header; VariableLayout layout; } fields[] = {
      {"ORDER_NO", "Commande", {eTypeInt32}},         // capacity 0: the type's own size
      {"CITY", "Ville", {eTypeText2, 31}},            // texts: their capacity, with the terminator
      {"AMOUNT", "Montant", {eTypeCurrency}},
      {"ORDER_DATE", "Date de commande", {eTypeDate}},
  };
  for (const auto& field : fields)
    if (orva::Result placed = orders.PlaceVariable(std::make_unique<DVariable>(field.name, field.header, field.layout));
        !placed)
      return Report(placed.message);                  // variable "AMOUNT" at bytes 4 to 11 overlaps ...

  using orva::Relation;
  orva::FilterBuilder build(orders);
  orva::ConditionResult made = orva::FilterBuilder::Group(
      "Grandes commandes de Genève", orva::Join::kAnd,
      build.Test("CITY", Relation::kStartsWith, "Gen"),                    // text as the user types it
      build.Test("AMOUNT", Relation::kGreaterOrEqual, orva::Decimal{"1000"}),  // exact: no double
      build.Test("ORDER_DATE", Relation::kGreaterOrEqual, orva::Date{2024, 1, 1}));
  if (!made) return Report(made.message);             // relation StartsWith is not defined for ...
  std::unique_ptr<CCondition> filter = std::move(made.condition);

  CRecordSet records(orders.GetRecordSize());         // records in the rubric's layout
  const char* const rows[][4] = {{"1001", "Genève", "1500.00", "2024-03-15"},
                                 {"1002", "Lyon", "2500", "2024-04-01"},
                                 {"1003", "Genève", "800", "2024-05-02"},
                                 {"1004", "Genf", "1200", "2023-12-31"},
                                 {"1005", "Genthod", "1000", "2024-01-01"}};
  for (const auto& row : rows) {
    void* record = records.AddRecord();
    for (int i = 0; i < orders.GetVariableCount(); ++i)
      if (orva::Result read = ReadField(*orders.GetVariable(i), 0, row[i], record); !read) return Report(read.message);
  }

  filter->PreProcess(&orders, gDefaultRelationsArray);  // names resolved once, not per record
  const DVariable& number = *orders.FindVariable("ORDER_NO");
  for (int i = 0; i < records.GetCount(); ++i)
    if (filter->Match(records.GetRecord(i)))
      std::printf("%s\n", FormatField(number, 0, records.GetRecord(i)).c_str());

  UINT id = 0;                                        // 0: a new identifier
  {
    CFilterXMLStorage storage;                        // one XML file of every rubric's filters
    if (!storage.Open(argv[1])) return Report(storage.LastResult().message);
    if (!storage.SaveFilter(orders.GetDDFName(), id, filter.get())) return Report(storage.LastResult().message);
    storage.Close();                                  // writes the file
    if (!storage.LastResult()) return Report(storage.LastResult().message);
  }
  CFilterXMLStorage storage;
  if (!storage.Open(argv[1])) return Report(storage.LastResult().message);
  std::unique_ptr<CCondition> loaded(storage.LoadFilter(orders.GetDDFName(), id, &orders, gDefaultRelationsArray));
  if (!loaded) return Report(storage.LastResult().message);
  std::printf("filter %u: %s\n", id, orva::AnsiToUtf8(loaded->GetName().str()).c_str());  // names: Windows-1252
  return 0;
}
