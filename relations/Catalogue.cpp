// The default relation table as data, the catalogue built from it, and InitORVAFilters and
// ExitORVAFilters. The table is written once, on first use, from the segments below.
#include "relations/Catalogue.h"

#include <array>
#include <new>
#include <span>

#include "platform/Resources.h"
#include "relations/RelationFunctions.h"
#include "relations/Tests.h"

namespace {

// A row's Init, Get, Set and Format with their names, so that what the catalogue holds and what
// it is shown as come from one place.
struct SFunctionSet {
  // The four pointers and the four names stand in the same order, Init, Get, Set, Format, because
  // the macro below fills them by position.
  RelInitFunction init;
  RelGetFunction get;
  RelSetFunction set;
  RelFormatFunction format;
  orva::SRelationFunctionNames names;
};
// Each argument is used twice, once as the function's address and once, through the # operator, as
// its spelling, so renaming a function changes the name shown with it.
#define ORVA_FUNCTION_SET(init, get, set, format) \
  SFunctionSet { init, get, set, format, {#init, #get, #set, #format} }

// For rows without an operand and for placeholders. The names are empty texts and not null, so a
// caller can print them without a check.
constexpr SFunctionSet kNoFunctions{nullptr, nullptr, nullptr, nullptr, {"", "", "", ""}};
// Differs from kIntFunctions only in Init and Format. Both read and write the operand through
// RelGetInt and RelSetInt, so a change to those two reaches rows 3-14 and rows 94-99.
constexpr SFunctionSet kInt32Functions = ORVA_FUNCTION_SET(RelInt32Init, RelGetInt, RelSetInt, RelFormatInt32);
constexpr SFunctionSet kIntFunctions = ORVA_FUNCTION_SET(RelIntInit, RelGetInt, RelSetInt, RelFormatInt);
constexpr SFunctionSet kInt8Functions = ORVA_FUNCTION_SET(RelInt8Init, RelGetInt8, RelSetInt8, RelFormatInt8);
constexpr SFunctionSet kUInt8Functions = ORVA_FUNCTION_SET(RelUInt8Init, RelGetUInt8, RelSetUInt8, RelFormatUInt8);
constexpr SFunctionSet kInt16Functions = ORVA_FUNCTION_SET(RelInt16Init, RelGetInt16, RelSetInt16, RelFormatInt16);
constexpr SFunctionSet kUInt16Functions =
    ORVA_FUNCTION_SET(RelUInt16Init, RelGetUInt16, RelSetUInt16, RelFormatUInt16);
constexpr SFunctionSet kUInt32Functions =
    ORVA_FUNCTION_SET(RelUInt32Init, RelGetUInt32, RelSetUInt32, RelFormatUInt32);
constexpr SFunctionSet kInt64Functions = ORVA_FUNCTION_SET(RelInt64Init, RelGetInt64, RelSetInt64, RelFormatInt64);
constexpr SFunctionSet kUInt64Functions =
    ORVA_FUNCTION_SET(RelUInt64Init, RelGetUInt64, RelSetUInt64, RelFormatUInt64);
constexpr SFunctionSet kDoubleFunctions =
    ORVA_FUNCTION_SET(RelDoubleInit, RelGetDouble, RelSetDouble, RelFormatDouble);
constexpr SFunctionSet kFloatFunctions = ORVA_FUNCTION_SET(RelFloatInit, RelGetFloat, RelSetFloat, RelFormatFloat);
// The decimal and currency sets belong to rows of kind eParamReal whose tests are the plain
// integer ones: Int32 for this set, Int64 for kDecimal64Functions and kCurrencyFunctions.
constexpr SFunctionSet kDecimal32Functions =
    ORVA_FUNCTION_SET(RelDecimal32Init, RelGetDecimal32, RelSetDecimal32, RelFormatDecimal32);
constexpr SFunctionSet kDecimal64Functions =
    ORVA_FUNCTION_SET(RelDecimal64Init, RelGetDecimal64, RelSetDecimal64, RelFormatDecimal64);
constexpr SFunctionSet kCurrencyFunctions =
    ORVA_FUNCTION_SET(RelCurrencyInit, RelGetCurrency, RelSetCurrency, RelFormatCurrency);
constexpr SFunctionSet kDateFunctions = ORVA_FUNCTION_SET(RelDateInit, RelGetDate, RelSetDate, RelFormatDate);
constexpr SFunctionSet kTimeFunctions = ORVA_FUNCTION_SET(RelTimeInit, RelGetTime, RelSetTime, RelFormatTime);
constexpr SFunctionSet kBoolFunctions =
    ORVA_FUNCTION_SET(RelBoolListInit, RelGetComboIndex, RelSetComboIndex, RelFormatBool);
// RelTestDateQuarter compares the block's 32-bit number with (month - 1) / 3, so quarters count
// from 0: a date in May gives (5 - 1) / 3 = 1, the second quarter.
constexpr SFunctionSet kQuarterFunctions =
    ORVA_FUNCTION_SET(RelQuarterListInit, RelGetComboIndex, RelSetComboIndex, RelFormatQuarter);
// The relative-date tests take choice 0 as today itself; after it, odd choices mean inside a
// window and even ones outside. Choices 3 and 4 both use window (choice - 1) / 2 = 1, so the order
// of the choices carries meaning.
constexpr SFunctionSet kFromTodayFunctions =
    ORVA_FUNCTION_SET(RelFromTodayInit, RelGetComboIndex, RelSetComboIndex, RelFormatFromToday);
constexpr SFunctionSet kListFormatFunctions =
    ORVA_FUNCTION_SET(RelFormatListInit, RelGetFormatIndex, RelSetFormatIndex, RelFormatFormat);
constexpr SFunctionSet kTextFunctions = ORVA_FUNCTION_SET(RelTextInit, RelGetText, RelSetText, RelFormatText);
constexpr SFunctionSet kCharFunctions = ORVA_FUNCTION_SET(RelTextInit, RelGetChar, RelSetChar, RelFormatChar);
constexpr SFunctionSet kCStringFunctions =
    ORVA_FUNCTION_SET(RelTextInit, RelGetCString, RelSetCString, RelFormatCString);
constexpr SFunctionSet kGuidFunctions = ORVA_FUNCTION_SET(RelGuidInit, RelGetGuid, RelSetGuid, RelFormatGuid);

// A relation without its value type, which the segment supplies. One array can therefore serve
// several types: kInt64Relations is used for eTypeInt64, eTypeDecimal64 and eTypeCurrency.
struct SRelationSpec {
  LONG nameId;
  RelTestFunction test;
};

// The six comparisons of a number family: =, ≠, <, ≤, >, ≥.
#define ORVA_SIX_COMPARISONS(Family)                                                               \
  {                                                                                                \
    {IDS_REL_EQUAL, RelTest##Family##Equal}, {IDS_REL_DIFFERENT, RelTest##Family##Different},       \
        {IDS_REL_LESS, RelTest##Family##Less}, {IDS_REL_LESS_OR_EQUAL, RelTest##Family##LessOrEqual}, \
        {IDS_REL_GREATER, RelTest##Family##Greater},                                               \
        {IDS_REL_GREATER_OR_EQUAL, RelTest##Family##GreaterOrEqual},                               \
  }
// The six relations of dates and times: =, ≠, "jusqu'au"/"jusqu'à" (≤), "à partir de" (≥),
// "avant" (<), "après" (>).
#define ORVA_CALENDAR_RELATIONS(Family, untilId)                                                   \
  {                                                                                                \
    {IDS_REL_EQUAL, RelTest##Family##Equal}, {IDS_REL_DIFFERENT, RelTest##Family##Different},       \
        {untilId, RelTest##Family##LessOrEqual}, {IDS_REL_FROM, RelTest##Family##GreaterOrEqual},    \
        {IDS_REL_BEFORE, RelTest##Family##Less}, {IDS_REL_AFTER, RelTest##Family##Greater},          \
  }

// Row 0 has a null test, the same mark that ends the table. Code that walks the rows up to a null
// test must therefore start at row 1.
constexpr SRelationSpec kEmptyRow[] = {{0, nullptr}};
constexpr SRelationSpec kEveryRecordRelations[] = {{IDS_REL_ALL, RelTestEveryRecord}, {IDS_REL_NONE, RelTestNoRecord}};
constexpr SRelationSpec kInt8Relations[] = ORVA_SIX_COMPARISONS(Int8);
constexpr SRelationSpec kUInt8Relations[] = ORVA_SIX_COMPARISONS(UInt8);
constexpr SRelationSpec kInt16Relations[] = ORVA_SIX_COMPARISONS(Int16);
constexpr SRelationSpec kUInt16Relations[] = ORVA_SIX_COMPARISONS(UInt16);
constexpr SRelationSpec kInt32Relations[] = ORVA_SIX_COMPARISONS(Int32);
constexpr SRelationSpec kUInt32Relations[] = ORVA_SIX_COMPARISONS(UInt32);
constexpr SRelationSpec kInt64Relations[] = ORVA_SIX_COMPARISONS(Int64);
constexpr SRelationSpec kUInt64Relations[] = ORVA_SIX_COMPARISONS(UInt64);
constexpr SRelationSpec kDoubleRelations[] = ORVA_SIX_COMPARISONS(Double);
constexpr SRelationSpec kFloatRelations[] = ORVA_SIX_COMPARISONS(Float);
// The calendar order is not that of the numbers: the third relation here is ≤, where a number
// family has <. Row 46 is "until" for dates, while row 55, third of its family too, is "less" for
// eTypeDecimal64.
constexpr SRelationSpec kTimeRelations[] = ORVA_CALENDAR_RELATIONS(Time, IDS_REL_UNTIL_TIME);
constexpr SRelationSpec kDateRelations[] = ORVA_CALENDAR_RELATIONS(Date, IDS_REL_UNTIL_DATE);
// The operand is a date, not a time stamp: these tests reduce the field to its local calendar date
// and compare that with the date block. Hence the date functions and the date wording of "until".
constexpr SRelationSpec kTimeStampRelations[] = ORVA_CALENDAR_RELATIONS(TimeStamp, IDS_REL_UNTIL_DATE);
constexpr SRelationSpec kDateQuarter[] = {{IDS_REL_IN_QUARTER, RelTestDateQuarter}};
constexpr SRelationSpec kTimeStampQuarter[] = {{IDS_REL_IN_QUARTER, RelTestTimeStampQuarter}};
constexpr SRelationSpec kDateFromToday[] = {{IDS_REL_FROM_TODAY, RelTestDateFromToday}};
constexpr SRelationSpec kTimeStampFromToday[] = {{IDS_REL_FROM_TODAY, RelTestTimeStampFromToday}};
constexpr SRelationSpec kBoolRelations[] = {{IDS_REL_IS, RelTestBoolEqual}, {IDS_REL_IS_NOT, RelTestBoolDifferent}};
constexpr SRelationSpec kBool8Relations[] = {{IDS_REL_IS, RelTestBool8Equal}, {IDS_REL_IS_NOT, RelTestBool8Different}};
constexpr SRelationSpec kListFormatRelations[] = {{IDS_REL_EQUAL, RelTestInt32Equal},
                                                  {IDS_REL_DIFFERENT, RelTestInt32Different}};
// The text relations are split over three arrays because their rows lie in three separate places:
// 35-43, 102-113 and 126-128. Merging the arrays would move row indices.
constexpr SRelationSpec kTextMatchRelations[] = {
    {IDS_REL_EQUAL, RelTestTextEqual}, {IDS_REL_DIFFERENT, RelTestTextDifferent}, {IDS_REL_STARTS_WITH, RelTestTextStartsWith}};
// Here the order is ≤, ≥, <, >, unlike both the number and the calendar families. It fixes rows
// 102-113, so it must stay as it is.
constexpr SRelationSpec kTextOrderRelations[] = {{IDS_REL_LESS_OR_EQUAL, RelTestTextLessOrEqual},
                                                 {IDS_REL_GREATER_OR_EQUAL, RelTestTextGreaterOrEqual},
                                                 {IDS_REL_LESS, RelTestTextLess},
                                                 {IDS_REL_GREATER, RelTestTextGreater}};
constexpr SRelationSpec kTextContains[] = {{IDS_REL_CONTAINS, RelTestTextContains}};
constexpr SRelationSpec kCStringRelations[] = {{IDS_REL_EQUAL, RelTestCStringEqual},
                                               {IDS_REL_DIFFERENT, RelTestCStringDifferent},
                                               {IDS_REL_STARTS_WITH, RelTestCStringStartsWith}};
constexpr SRelationSpec kCharRelations[] = {{IDS_REL_EQUAL, RelTestCharEqual}, {IDS_REL_DIFFERENT, RelTestCharDifferent}};
constexpr SRelationSpec kGuidRelations[] = {{IDS_REL_EQUAL, RelTestGuidEqual}, {IDS_REL_DIFFERENT, RelTestGuidDifferent}};

// The value types a segment's relations repeat for: one type, or the three text types.
struct STypes {
  // Only the first `count` codes are read; the others are filled with 0.
  std::array<LONG, 3> codes;
  int count;
};
constexpr STypes One(LONG type) { return {{type, 0, 0}, 1}; }
// The order of the types decides the order of the rows. Row 35 is "equal" for eTypeText, 36 for
// eTypeText2, 37 for eTypeFixedText, and row 38 starts "different" with eTypeText again.
constexpr STypes kTextTypes{{eTypeText, eTypeText2, eTypeFixedText}, 3};

enum class Spacing { kConsecutive, kPlaceholderAfterEach };

// Consecutive rows of the table: each relation of `relations` in turn, once per type of `types`
// (so the three text rows of a relation stay together), optionally each followed by a
// placeholder; then `placeholders` placeholder rows.
struct SSegment {
  STypes types;
  std::span<const SRelationSpec> relations;
  ParamKind kind;
  const SFunctionSet* functions;
  Spacing spacing = Spacing::kConsecutive;
  int placeholders = 0;

  constexpr int RowCount() const {
    const int rows = int(relations.size()) * types.count;
    return (spacing == Spacing::kPlaceholderAfterEach ? 2 * rows : rows) + placeholders;
  }
};

constexpr SSegment kDefaultTable[] = {
    {One(0), kEmptyRow, eParamNone, &kNoFunctions},                                          // 0
    {One(eTypeEveryRecord), kEveryRecordRelations, eParamNone, &kNoFunctions},               // 1-2
    {One(eTypeInt32), kInt32Relations, eParamInteger, &kInt32Functions, Spacing::kPlaceholderAfterEach},  // 3-14
    {One(eTypeDouble), kDoubleRelations, eParamReal, &kDoubleFunctions, Spacing::kPlaceholderAfterEach},  // 15-26
    {One(eTypeTime), kTimeRelations, eParamTime, &kTimeFunctions},                           // 27-32
    {One(eTypeBoolInt), kBoolRelations, eParamList, &kBoolFunctions},                        // 33-34
    {kTextTypes, kTextMatchRelations, eParamText, &kTextFunctions},                          // 35-43
    {One(eTypeDate), kDateRelations, eParamDate, &kDateFunctions},                           // 44-49
    {One(eTypeDate), kDateQuarter, eParamList, &kQuarterFunctions},                          // 50
    {One(eTypeListFormat), kListFormatRelations, eParamList, &kListFormatFunctions},         // 51-52
    {One(eTypeDecimal64), kInt64Relations, eParamReal, &kDecimal64Functions},                // 53-58
    {One(eTypeDecimal32), kInt32Relations, eParamReal, &kDecimal32Functions},                // 59-64
    {One(eTypeBool8), kBool8Relations, eParamList, &kBoolFunctions},                         // 65-66
    {One(eTypeFloat), kFloatRelations, eParamReal, &kFloatFunctions},                        // 67-72
    {One(eTypeStringObject), kCStringRelations, eParamText, &kCStringFunctions},             // 73-75
    {One(eTypeUInt16), kUInt16Relations, eParamInteger, &kUInt16Functions},                  // 76-81
    {One(eTypeInt8), kInt8Relations, eParamInteger, &kInt8Functions},                        // 82-87
    {One(eTypeUInt8), kUInt8Relations, eParamInteger, &kUInt8Functions},                     // 88-93
    {One(eTypeInt32b), kInt32Relations, eParamInteger, &kIntFunctions},                      // 94-99
    {One(eTypeChar), kCharRelations, eParamText, &kCharFunctions},                           // 100-101
    {kTextTypes, kTextOrderRelations, eParamText, &kTextFunctions},                          // 102-113
    {One(eTypeUInt32), kUInt32Relations, eParamInteger, &kUInt32Functions},                  // 114-119
    {One(eTypeInt16), kInt16Relations, eParamInteger, &kInt16Functions},                     // 120-125
    {kTextTypes, kTextContains, eParamText, &kTextFunctions},                                // 126-128
    {One(eTypeDate), kDateFromToday, eParamList, &kFromTodayFunctions},                      // 129
    {One(eTypeInt64), kInt64Relations, eParamInteger, &kInt64Functions},                     // 130-135
    {One(eTypeUInt64), kUInt64Relations, eParamInteger, &kUInt64Functions},                  // 136-141
    {One(eTypeCurrency), kInt64Relations, eParamReal, &kCurrencyFunctions},                  // 142-147
    {One(eTypeTimeStamp), kTimeStampRelations, eParamDate, &kDateFunctions},                 // 148-153
    {One(eTypeTimeStamp), kTimeStampQuarter, eParamList, &kQuarterFunctions},                // 154
    {One(eTypeTimeStamp), kTimeStampFromToday, eParamList, &kFromTodayFunctions},            // 155
    {One(eTypeGuid), kGuidRelations, eParamText, &kGuidFunctions},                           // 156-157
    {One(0), {}, eParamNone, &kNoFunctions, Spacing::kConsecutive, 42},                       // 158-199
};

constexpr int CountRows() {
  int rows = 0;
  for (const SSegment& segment : kDefaultTable) rows += segment.RowCount();
  return rows;
}
// BuildDefaultTable writes into fixed arrays without a bounds check, so this equality also keeps
// it from running past their end.
static_assert(CountRows() == orva::kDefaultRelationCount, "the default table keeps 200 relation indices");

struct SDefaultTable {
  // The braces zero every row, and the builder fills only the first 200, so the last keeps the
  // null test at which the loops stop.
  SRelation rows[orva::kDefaultRelationCount + 1]{};  // the last one is the end marker
  // Runs parallel to `rows`, one entry per index. The end marker has none, so index 200 must not
  // be looked up here.
  const orva::SRelationFunctionNames* names[orva::kDefaultRelationCount]{};
};

// The test must not be null: a null one would end the walks over the table at the first gap, row
// 4. All other fields stay zero.
SRelation PlaceholderRow() {
  SRelation row{};
  row.test = kPlaceholderTest;
  return row;
}

SDefaultTable BuildDefaultTable() {
  SDefaultTable table;
  int index = 0;
  const auto append = [&](const SRelation& row, const SFunctionSet& functions) {
    table.rows[index] = row;
    table.names[index] = &functions.names;
    ++index;
  };
  for (const SSegment& segment : kDefaultTable) {
    const SFunctionSet& functions = *segment.functions;
    for (const SRelationSpec& relation : segment.relations) {
      for (int t = 0; t < segment.types.count; ++t) {
        SRelation row{};
        row.type = segment.types.codes[std::size_t(t)];
        row.nameId = relation.nameId;
        row.kind = segment.kind;
        row.init = functions.init;
        row.get = functions.get;
        row.set = functions.set;
        row.format = functions.format;
        row.test = relation.test;
        append(row, functions);
        if (segment.spacing == Spacing::kPlaceholderAfterEach) append(PlaceholderRow(), kNoFunctions);
      }
    }
    for (int p = 0; p < segment.placeholders; ++p) append(PlaceholderRow(), kNoFunctions);
  }
  return table;
}

// The local static is built on the first call, once even if several threads arrive together, and
// does not depend on the order in which other globals are initialised. The reference is not const
// because InitORVAFilters writes the module fields.
SDefaultTable& DefaultTable() {
  static SDefaultTable table = BuildDefaultTable();
  return table;
}

}  // namespace

namespace orva {

const SRelation* DefaultRelationTable() { return DefaultTable().rows; }

// Index 200, the end marker, counts as outside. The reference always points to static data, so the
// caller may keep it.
const SRelationFunctionNames& DefaultRelationFunctionNames(int index) {
  if (index < 0 || index >= kDefaultRelationCount) return kNoFunctions.names;
  return *DefaultTable().names[index];
}

}  // namespace orva

CDefaultRelationsArray::CDefaultRelationsArray() {
  const SRelation* rows = orva::DefaultRelationTable();
  // Added by itself because its null test would end the loop below at once. Without it, every
  // later relation would sit one position too low in the catalogue.
  AddRelation(&rows[0]);
  for (const SRelation* row = rows + 1; row->test != nullptr; ++row) AddRelation(row);
}

extern "C" {

void InitORVAFilters() {
  // A second call keeps the existing catalogue, so calls are not counted: one ExitORVAFilters
  // undoes any number of them.
  if (gDefaultRelationsArray) return;
  const HINSTANCE module = orva::LibraryModule().Handle();
  // Done before the catalogue is built, so its constructor passes on rows that already carry their
  // module. Row 0 is skipped and keeps a zero module; placeholders get one like the other rows.
  for (SRelation* row = DefaultTable().rows + 1; row->test != nullptr; ++row) row->module = module;
  // Plain new inside a try: the rows' vector may fail as well as the object, and the allocation
  // pairs with the delete of ExitORVAFilters even where a host replaces only those operators.
  try {
    // If the constructor throws, the new expression releases the object's memory itself and the
    // global is not assigned. Only std::bad_alloc is turned into a null catalogue; another
    // exception would leave the function.
    gDefaultRelationsArray = new CDefaultRelationsArray;
  } catch (const std::bad_alloc&) {
    gDefaultRelationsArray = nullptr;
  }
}

// Deleting null does nothing, so repeated calls are harmless. The reset to null lets a later
// InitORVAFilters build a new catalogue; the static table itself stays.
void ExitORVAFilters() {
  delete gDefaultRelationsArray;
  gDefaultRelationsArray = nullptr;
}

}  // extern "C"
