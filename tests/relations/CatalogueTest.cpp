// The default catalogue against the relation table as published: every row's type, name, kind
// and functions, the placeholder and end-marker positions, the module of the names, and the
// start-up and shut-down functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "dictionary/Variable.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "relations/Catalogue.h"
#include "relations/RelationFunctions.h"
#include "relations/Tests.h"

namespace {

// The four functions that handle a relation's value, as opposed to the one that tests a record.
// Relations on the same sort of value share a set: rows 3 to 13 differ only in name and test, and
// all use kInt32.
struct SFns {
  RelInitFunction init;
  RelGetFunction get;
  RelSetFunction set;
  RelFormatFunction format;
};

// For rows 1 and 2, which accept or refuse a record without a value to enter, so there is nothing
// to initialize, read, write or format.
const SFns kNone{nullptr, nullptr, nullptr, nullptr};
const SFns kInt32{RelInt32Init, RelGetInt, RelSetInt, RelFormatInt32};
// Shares its get and set functions with kInt32 and differs in init and format, so a swap of the
// two sets would show only in those two columns.
const SFns kInt{RelIntInit, RelGetInt, RelSetInt, RelFormatInt};
const SFns kDouble{RelDoubleInit, RelGetDouble, RelSetDouble, RelFormatDouble};
const SFns kTime{RelTimeInit, RelGetTime, RelSetTime, RelFormatTime};
// kBool, kQuarter and kFromToday read and write through the same combo index functions; what sets
// them apart is the list they fill and the text they format.
const SFns kBool{RelBoolListInit, RelGetComboIndex, RelSetComboIndex, RelFormatBool};
const SFns kText{RelTextInit, RelGetText, RelSetText, RelFormatText};
const SFns kDate{RelDateInit, RelGetDate, RelSetDate, RelFormatDate};
const SFns kQuarter{RelQuarterListInit, RelGetComboIndex, RelSetComboIndex, RelFormatQuarter};
// Unlike the other list sets, this one has its own get and set functions in place of the combo
// index pair.
const SFns kList{RelFormatListInit, RelGetFormatIndex, RelSetFormatIndex, RelFormatFormat};
// Decimals have their own value functions, but their rows are expected to use the plain integer
// tests: RelTestInt64Equal for row 53 and RelTestInt32Equal for row 59.
const SFns kDec64{RelDecimal64Init, RelGetDecimal64, RelSetDecimal64, RelFormatDecimal64};
const SFns kDec32{RelDecimal32Init, RelGetDecimal32, RelSetDecimal32, RelFormatDecimal32};
const SFns kFloat{RelFloatInit, RelGetFloat, RelSetFloat, RelFormatFloat};
// Starts with RelTextInit like kText and kChar, but the other three functions are its own, as the
// value is held in another form.
const SFns kCString{RelTextInit, RelGetCString, RelSetCString, RelFormatCString};
const SFns kUInt16{RelUInt16Init, RelGetUInt16, RelSetUInt16, RelFormatUInt16};
const SFns kInt8{RelInt8Init, RelGetInt8, RelSetInt8, RelFormatInt8};
const SFns kUInt8{RelUInt8Init, RelGetUInt8, RelSetUInt8, RelFormatUInt8};
const SFns kChar{RelTextInit, RelGetChar, RelSetChar, RelFormatChar};
const SFns kUInt32{RelUInt32Init, RelGetUInt32, RelSetUInt32, RelFormatUInt32};
const SFns kInt16{RelInt16Init, RelGetInt16, RelSetInt16, RelFormatInt16};
const SFns kFromToday{RelFromTodayInit, RelGetComboIndex, RelSetComboIndex, RelFormatFromToday};
const SFns kInt64{RelInt64Init, RelGetInt64, RelSetInt64, RelFormatInt64};
const SFns kUInt64{RelUInt64Init, RelGetUInt64, RelSetUInt64, RelFormatUInt64};
const SFns kCurrency{RelCurrencyInit, RelGetCurrency, RelSetCurrency, RelFormatCurrency};
const SFns kGuid{RelGuidInit, RelGetGuid, RelSetGuid, RelFormatGuid};

// One expected catalogue row. The function set is copied in, so the sets above must be defined
// before kRows for its initializers to see them filled.
struct SRow {
  // Position in the catalogue. It is written out rather than counted because the list skips the
  // placeholders: 3 is followed by 5.
  int index;
  // Type of variable the row applies to, as a literal number so that a renumbered constant is
  // noticed. Rows 1, 2, 51 and 52 have negative values.
  LONG type;
  // String id of the relation's name. Types share the ids, so an id does not identify a row: 10620
  // serves row 3 as well as row 156.
  LONG nameId;
  // Cannot be derived from the type: for type 4, the comparisons in rows 44 to 49 have kind 4,
  // while the quarter in row 50 has kind 2.
  LONG kind;
  SFns fns;
  // Kept apart from the function set because it changes with each comparison. One test may serve
  // several types: RelTestInt32Equal stands in rows 3, 51, 59 and 94.
  RelTestFunction test;
};

// Every row that is neither the empty row nor a placeholder, as the published table lists it.
const SRow kRows[] = {
    {1, -2, 10618, 0, kNone, RelTestEveryRecord},
    {2, -2, 10619, 0, kNone, RelTestNoRecord},
    {3, 1, 10620, 6, kInt32, RelTestInt32Equal},
    {5, 1, 10621, 6, kInt32, RelTestInt32Different},
    {7, 1, 10622, 6, kInt32, RelTestInt32Less},
    {9, 1, 10623, 6, kInt32, RelTestInt32LessOrEqual},
    {11, 1, 10624, 6, kInt32, RelTestInt32Greater},
    {13, 1, 10625, 6, kInt32, RelTestInt32GreaterOrEqual},
    {15, 2, 10620, 7, kDouble, RelTestDoubleEqual},
    {17, 2, 10621, 7, kDouble, RelTestDoubleDifferent},
    {19, 2, 10622, 7, kDouble, RelTestDoubleLess},
    {21, 2, 10623, 7, kDouble, RelTestDoubleLessOrEqual},
    {23, 2, 10624, 7, kDouble, RelTestDoubleGreater},
    {25, 2, 10625, 7, kDouble, RelTestDoubleGreaterOrEqual},
    {27, 5, 10620, 5, kTime, RelTestTimeEqual},
    {28, 5, 10621, 5, kTime, RelTestTimeDifferent},
    {29, 5, 10634, 5, kTime, RelTestTimeLessOrEqual},
    {30, 5, 10627, 5, kTime, RelTestTimeGreaterOrEqual},
    {31, 5, 10628, 5, kTime, RelTestTimeLess},
    {32, 5, 10629, 5, kTime, RelTestTimeGreater},
    {33, 6, 10630, 2, kBool, RelTestBoolEqual},
    {34, 6, 10631, 2, kBool, RelTestBoolDifferent},
    {35, 0, 10620, 3, kText, RelTestTextEqual},
    {36, 9, 10620, 3, kText, RelTestTextEqual},
    {37, 7, 10620, 3, kText, RelTestTextEqual},
    {38, 0, 10621, 3, kText, RelTestTextDifferent},
    {39, 9, 10621, 3, kText, RelTestTextDifferent},
    {40, 7, 10621, 3, kText, RelTestTextDifferent},
    {41, 0, 10632, 3, kText, RelTestTextStartsWith},
    {42, 9, 10632, 3, kText, RelTestTextStartsWith},
    {43, 7, 10632, 3, kText, RelTestTextStartsWith},
    {44, 4, 10620, 4, kDate, RelTestDateEqual},
    {45, 4, 10621, 4, kDate, RelTestDateDifferent},
    {46, 4, 10633, 4, kDate, RelTestDateLessOrEqual},
    {47, 4, 10627, 4, kDate, RelTestDateGreaterOrEqual},
    {48, 4, 10628, 4, kDate, RelTestDateLess},
    {49, 4, 10629, 4, kDate, RelTestDateGreater},
    {50, 4, 10635, 2, kQuarter, RelTestDateQuarter},
    {51, -3, 10620, 2, kList, RelTestInt32Equal},
    {52, -3, 10621, 2, kList, RelTestInt32Different},
    {53, 20, 10620, 7, kDec64, RelTestInt64Equal},
    {54, 20, 10621, 7, kDec64, RelTestInt64Different},
    {55, 20, 10622, 7, kDec64, RelTestInt64Less},
    {56, 20, 10623, 7, kDec64, RelTestInt64LessOrEqual},
    {57, 20, 10624, 7, kDec64, RelTestInt64Greater},
    {58, 20, 10625, 7, kDec64, RelTestInt64GreaterOrEqual},
    {59, 12, 10620, 7, kDec32, RelTestInt32Equal},
    {60, 12, 10621, 7, kDec32, RelTestInt32Different},
    {61, 12, 10622, 7, kDec32, RelTestInt32Less},
    {62, 12, 10623, 7, kDec32, RelTestInt32LessOrEqual},
    {63, 12, 10624, 7, kDec32, RelTestInt32Greater},
    {64, 12, 10625, 7, kDec32, RelTestInt32GreaterOrEqual},
    {65, 19, 10630, 2, kBool, RelTestBool8Equal},
    {66, 19, 10631, 2, kBool, RelTestBool8Different},
    {67, 23, 10620, 7, kFloat, RelTestFloatEqual},
    {68, 23, 10621, 7, kFloat, RelTestFloatDifferent},
    {69, 23, 10622, 7, kFloat, RelTestFloatLess},
    {70, 23, 10623, 7, kFloat, RelTestFloatLessOrEqual},
    {71, 23, 10624, 7, kFloat, RelTestFloatGreater},
    {72, 23, 10625, 7, kFloat, RelTestFloatGreaterOrEqual},
    {73, 24, 10620, 3, kCString, RelTestCStringEqual},
    {74, 24, 10621, 3, kCString, RelTestCStringDifferent},
    {75, 24, 10632, 3, kCString, RelTestCStringStartsWith},
    {76, 16, 10620, 6, kUInt16, RelTestUInt16Equal},
    {77, 16, 10621, 6, kUInt16, RelTestUInt16Different},
    {78, 16, 10622, 6, kUInt16, RelTestUInt16Less},
    {79, 16, 10623, 6, kUInt16, RelTestUInt16LessOrEqual},
    {80, 16, 10624, 6, kUInt16, RelTestUInt16Greater},
    {81, 16, 10625, 6, kUInt16, RelTestUInt16GreaterOrEqual},
    {82, 13, 10620, 6, kInt8, RelTestInt8Equal},
    {83, 13, 10621, 6, kInt8, RelTestInt8Different},
    {84, 13, 10622, 6, kInt8, RelTestInt8Less},
    {85, 13, 10623, 6, kInt8, RelTestInt8LessOrEqual},
    {86, 13, 10624, 6, kInt8, RelTestInt8Greater},
    {87, 13, 10625, 6, kInt8, RelTestInt8GreaterOrEqual},
    {88, 14, 10620, 6, kUInt8, RelTestUInt8Equal},
    {89, 14, 10621, 6, kUInt8, RelTestUInt8Different},
    {90, 14, 10622, 6, kUInt8, RelTestUInt8Less},
    {91, 14, 10623, 6, kUInt8, RelTestUInt8LessOrEqual},
    {92, 14, 10624, 6, kUInt8, RelTestUInt8Greater},
    {93, 14, 10625, 6, kUInt8, RelTestUInt8GreaterOrEqual},
    {94, 22, 10620, 6, kInt, RelTestInt32Equal},
    {95, 22, 10621, 6, kInt, RelTestInt32Different},
    {96, 22, 10622, 6, kInt, RelTestInt32Less},
    {97, 22, 10623, 6, kInt, RelTestInt32LessOrEqual},
    {98, 22, 10624, 6, kInt, RelTestInt32Greater},
    {99, 22, 10625, 6, kInt, RelTestInt32GreaterOrEqual},
    {100, 21, 10620, 3, kChar, RelTestCharEqual},
    {101, 21, 10621, 3, kChar, RelTestCharDifferent},
    {102, 0, 10623, 3, kText, RelTestTextLessOrEqual},
    {103, 9, 10623, 3, kText, RelTestTextLessOrEqual},
    {104, 7, 10623, 3, kText, RelTestTextLessOrEqual},
    {105, 0, 10625, 3, kText, RelTestTextGreaterOrEqual},
    {106, 9, 10625, 3, kText, RelTestTextGreaterOrEqual},
    {107, 7, 10625, 3, kText, RelTestTextGreaterOrEqual},
    {108, 0, 10622, 3, kText, RelTestTextLess},
    {109, 9, 10622, 3, kText, RelTestTextLess},
    {110, 7, 10622, 3, kText, RelTestTextLess},
    {111, 0, 10624, 3, kText, RelTestTextGreater},
    {112, 9, 10624, 3, kText, RelTestTextGreater},
    {113, 7, 10624, 3, kText, RelTestTextGreater},
    {114, 18, 10620, 6, kUInt32, RelTestUInt32Equal},
    {115, 18, 10621, 6, kUInt32, RelTestUInt32Different},
    {116, 18, 10622, 6, kUInt32, RelTestUInt32Less},
    {117, 18, 10623, 6, kUInt32, RelTestUInt32LessOrEqual},
    {118, 18, 10624, 6, kUInt32, RelTestUInt32Greater},
    {119, 18, 10625, 6, kUInt32, RelTestUInt32GreaterOrEqual},
    {120, 15, 10620, 6, kInt16, RelTestInt16Equal},
    {121, 15, 10621, 6, kInt16, RelTestInt16Different},
    {122, 15, 10622, 6, kInt16, RelTestInt16Less},
    {123, 15, 10623, 6, kInt16, RelTestInt16LessOrEqual},
    {124, 15, 10624, 6, kInt16, RelTestInt16Greater},
    {125, 15, 10625, 6, kInt16, RelTestInt16GreaterOrEqual},
    {126, 0, 10637, 3, kText, RelTestTextContains},
    {127, 9, 10637, 3, kText, RelTestTextContains},
    {128, 7, 10637, 3, kText, RelTestTextContains},
    {129, 4, 10638, 2, kFromToday, RelTestDateFromToday},
    {130, 26, 10620, 6, kInt64, RelTestInt64Equal},
    {131, 26, 10621, 6, kInt64, RelTestInt64Different},
    {132, 26, 10622, 6, kInt64, RelTestInt64Less},
    {133, 26, 10623, 6, kInt64, RelTestInt64LessOrEqual},
    {134, 26, 10624, 6, kInt64, RelTestInt64Greater},
    {135, 26, 10625, 6, kInt64, RelTestInt64GreaterOrEqual},
    {136, 27, 10620, 6, kUInt64, RelTestUInt64Equal},
    {137, 27, 10621, 6, kUInt64, RelTestUInt64Different},
    {138, 27, 10622, 6, kUInt64, RelTestUInt64Less},
    {139, 27, 10623, 6, kUInt64, RelTestUInt64LessOrEqual},
    {140, 27, 10624, 6, kUInt64, RelTestUInt64Greater},
    {141, 27, 10625, 6, kUInt64, RelTestUInt64GreaterOrEqual},
    {142, 29, 10620, 7, kCurrency, RelTestInt64Equal},
    {143, 29, 10621, 7, kCurrency, RelTestInt64Different},
    {144, 29, 10622, 7, kCurrency, RelTestInt64Less},
    {145, 29, 10623, 7, kCurrency, RelTestInt64LessOrEqual},
    {146, 29, 10624, 7, kCurrency, RelTestInt64Greater},
    {147, 29, 10625, 7, kCurrency, RelTestInt64GreaterOrEqual},
    {148, 28, 10620, 4, kDate, RelTestTimeStampEqual},
    {149, 28, 10621, 4, kDate, RelTestTimeStampDifferent},
    {150, 28, 10633, 4, kDate, RelTestTimeStampLessOrEqual},
    {151, 28, 10627, 4, kDate, RelTestTimeStampGreaterOrEqual},
    {152, 28, 10628, 4, kDate, RelTestTimeStampLess},
    {153, 28, 10629, 4, kDate, RelTestTimeStampGreater},
    {154, 28, 10635, 2, kQuarter, RelTestTimeStampQuarter},
    {155, 28, 10638, 2, kFromToday, RelTestTimeStampFromToday},
    {156, 30, 10620, 3, kGuid, RelTestGuidEqual},
    {157, 30, 10621, 3, kGuid, RelTestGuidDifferent},
};

// Twelve even indices from 4 to 26 and the 42 from 158 to 199 make 54 placeholders. With the 145
// rows of kRows they account for the 199 positions after row zero.
std::set<int> PlaceholderIndices() {
  std::set<int> indices;
  for (int index = 4; index <= 26; index += 2) indices.insert(index);
  for (int index = 158; index <= 199; ++index) indices.insert(index);
  return indices;
}

// Checks what row zero, the placeholders and the end marker have in common. The test function and
// the module are left to the callers, because placeholders carry both and the other two carry
// neither.
void ExpectBlankRow(const SRelation& row) {
  EXPECT_EQ(row.type, 0);
  EXPECT_EQ(row.nameId, 0);
  EXPECT_EQ(row.kind, 0);
  EXPECT_EQ(row.init, nullptr);
  EXPECT_EQ(row.get, nullptr);
  EXPECT_EQ(row.set, nullptr);
  EXPECT_EQ(row.format, nullptr);
}

void ExpectReservedZero(const SRelation& row) {
  EXPECT_EQ(row.reserved2, 0);
  EXPECT_EQ(row.reserved3, 0);
  EXPECT_EQ(row.userValue, 0);
  // The bitwise OR is zero only if all five fields are zero, so one check covers them; a failure
  // does not tell which field was set.
  EXPECT_EQ(row.reserved13 | row.reserved14 | row.reserved15 | row.reserved16 | row.reserved17, 0);
}

// The test makes no InitORVAFilters call of its own, since it expects the array to be there
// already.
TEST(DefaultCatalogue, IsBuiltAtLoadWith200Relations) {
  ASSERT_NE(gDefaultRelationsArray, nullptr);
  EXPECT_EQ(gDefaultRelationsArray->GetSize(), orva::kDefaultRelationCount);
  // Repeats the size as a literal, so a change to kDefaultRelationCount alone cannot slip through
  // the check above.
  EXPECT_EQ(gDefaultRelationsArray->GetSize(), 200);
  // The global is a pointer to the base class; the cast shows that the object behind it is the
  // default catalogue.
  EXPECT_NE(dynamic_cast<CDefaultRelationsArray*>(gDefaultRelationsArray), nullptr);
}

TEST(DefaultCatalogue, EveryRowIsThePublishedOne) {
  const CRelationsArray& relations = *gDefaultRelationsArray;
  std::set<int> seen;
  for (const SRow& expected : kRows) {
    // Names the relation in each failure inside the loop, where the line number alone would not
    // tell the rows apart.
    SCOPED_TRACE(testing::Message() << "relation " << expected.index);
    const SRelation& row = relations[expected.index];
    EXPECT_EQ(row.type, expected.type);
    EXPECT_EQ(row.nameId, expected.nameId);
    EXPECT_EQ(row.kind, expected.kind);
    EXPECT_EQ(row.init, expected.fns.init);
    EXPECT_EQ(row.get, expected.fns.get);
    EXPECT_EQ(row.set, expected.fns.set);
    EXPECT_EQ(row.format, expected.fns.format);
    EXPECT_EQ(row.test, expected.test);
    // The name ids are resolved in this module, so a wrong handle would yield missing or foreign
    // names even with the right id.
    EXPECT_EQ(row.module, orva::LibraryModule().Handle());
    ExpectReservedZero(row);
    EXPECT_TRUE(relations.IsValidRelation(expected.index));
    seen.insert(expected.index);
  }
  const std::set<int> placeholders = PlaceholderIndices();
  // An index must be in exactly one of the two sets. A sum of 0 means that a row is missing from
  // the expectations, and 2 that it is listed both as a relation and as a placeholder. Index 4
  // gives 0 + 1 and index 27 gives 1 + 0.
  for (int index = 1; index < relations.GetSize(); ++index)
    EXPECT_TRUE(seen.count(index) + placeholders.count(index) == 1) << "relation " << index;
}

TEST(DefaultCatalogue, PlaceholdersKeepTheirPositions) {
  const CRelationsArray& relations = *gDefaultRelationsArray;
  // Placeholders hold their places so that the rows after them keep their numbers: without row 4,
  // the relation at 5 would move up to 4.
  for (const int index : PlaceholderIndices()) {
    SCOPED_TRACE(testing::Message() << "relation " << index);
    const SRelation& row = relations[index];
    ExpectBlankRow(row);
    ExpectReservedZero(row);
    // A placeholder is told from row zero by these two fields, its own test value and the
    // library's module. It must still be refused as a relation.
    EXPECT_EQ(row.test, kPlaceholderTest);
    EXPECT_EQ(row.module, orva::LibraryModule().Handle());
    EXPECT_FALSE(relations.IsValidRelation(index));
  }
}

TEST(DefaultCatalogue, RowZeroIsEmptyAndTheEndMarkerIsNotAdded) {
  const SRelation& empty = (*gDefaultRelationsArray)[0];
  ExpectBlankRow(empty);
  ExpectReservedZero(empty);
  EXPECT_EQ(empty.test, nullptr);
  EXPECT_EQ(empty.module, nullptr);  // start-up writes the module from row 1 on
  // The static table is one entry longer than the array. The array ends at index 199, so the
  // marker at index 200 can only be read from the table itself.
  const SRelation& marker = orva::DefaultRelationTable()[orva::kDefaultRelationCount];
  ExpectBlankRow(marker);
  EXPECT_EQ(marker.test, nullptr);
  EXPECT_EQ(marker.module, nullptr);
}

// A stored condition refers to its relation by index, so a moved row would change the meaning of
// existing filters. Here the rows are checked against the named constants, which ties the literals
// of kRows to them: type 30 is eTypeGuid and name 10620 is IDS_REL_EQUAL.
TEST(DefaultCatalogue, NamedRelationsSitAtTheirPersistentIndices) {
  const CRelationsArray& relations = *gDefaultRelationsArray;
  EXPECT_EQ(relations[50].test, RelTestDateQuarter);
  EXPECT_EQ(relations[129].test, RelTestDateFromToday);
  EXPECT_EQ(relations[157].type, eTypeGuid);
  EXPECT_EQ(relations[157].nameId, IDS_REL_DIFFERENT);
  EXPECT_EQ(relations[15].type, eTypeDouble);
  EXPECT_EQ(relations[15].nameId, IDS_REL_EQUAL);
}

TEST(DefaultCatalogue, NamesComeFromTheLibraryInBothLanguages) {
  // The language is shared by the whole program, so it is saved here and put back at the end for
  // the tests that follow.
  const LANGID previous = orva::GetUILanguage();
  char name[64];
  // Takes the module from a row rather than from LibraryModule, so the names are loaded through
  // the same handle that the catalogue gives its users.
  const HINSTANCE module = (*gDefaultRelationsArray)[41].module;
  orva::SetUILanguage(kLangFrench);
  LoadString(module, UINT((*gDefaultRelationsArray)[41].nameId), name, sizeof name);
  // This text is plain ASCII and can be compared as it comes. Names with accents arrive in the
  // ANSI code page and are converted to UTF-8 first.
  EXPECT_EQ(std::string(name), "Commence par");
  LoadString(module, IDS_REL_EQUAL, name, sizeof name);
  EXPECT_EQ(orva::AnsiToUtf8(name), "Est égal à");
  orva::SetUILanguage(kLangSwissGerman);
  LoadString(module, IDS_REL_CONTAINS, name, sizeof name);
  EXPECT_EQ(orva::AnsiToUtf8(name), "Enthält");
  LoadString(module, IDS_REL_UNTIL_DATE, name, sizeof name);
  EXPECT_EQ(std::string(name), "Datum bis einschl. zum");
  orva::SetUILanguage(previous);
}

// Nothing in this test adds the module; it must already be in the chain.
TEST(DefaultCatalogue, LibraryModuleJoinsTheResourceChainAtLoad) {
  EXPECT_TRUE(orva::IsInResourceChain(orva::LibraryModule()));
}

TEST(DefaultCatalogue, FindOffersTheRowsOfTheVariableType) {
  DVariable guid("ID", "Id", VariableLayout{eTypeGuid, 16});
  CRelationsArray& relations = *gDefaultRelationsArray;
  // A last argument of 1 starts a search and 0 continues it. The position is kept between the
  // calls, as the second and third have the same arguments but different results. The final 0
  // means no more matches and cannot be mistaken for a relation, because row zero is the empty
  // row.
  EXPECT_EQ(relations.Find(nullptr, &guid, 1), 156);
  EXPECT_EQ(relations.Find(nullptr, &guid, 0), 157);
  EXPECT_EQ(relations.Find(nullptr, &guid, 0), 0);
}

// Start-up and shut-down are idempotent; the test leaves the catalogue built as it found it.
TEST(DefaultCatalogue, InitAndExitAreIdempotent) {
  // Kept to show that a second InitORVAFilters leaves the same array in place instead of building
  // another. The pointer is not used again after ExitORVAFilters.
  CRelationsArray* const built = gDefaultRelationsArray;
  InitORVAFilters();
  EXPECT_EQ(gDefaultRelationsArray, built);
  ExitORVAFilters();
  EXPECT_EQ(gDefaultRelationsArray, nullptr);
  ExitORVAFilters();
  EXPECT_EQ(gDefaultRelationsArray, nullptr);
  InitORVAFilters();
  // The pointer was null a moment ago, so the test stops here rather than dereference it if the
  // rebuild failed.
  ASSERT_NE(gDefaultRelationsArray, nullptr);
  EXPECT_EQ(gDefaultRelationsArray->GetSize(), 200);
  // Row 157 is the last real relation; finding its test shows that the rebuild filled the rows and
  // did not just set the size.
  EXPECT_EQ((*gDefaultRelationsArray)[157].test, RelTestGuidDifferent);
  CRelationsArray* const rebuilt = gDefaultRelationsArray;
  InitORVAFilters();
  EXPECT_EQ(gDefaultRelationsArray, rebuilt);
}

TEST(DefaultCatalogue, CopiesHoldTheSameRows) {
  // Both arrays are local, so this test neither needs nor changes the shared catalogue.
  const CDefaultRelationsArray original;
  const CDefaultRelationsArray copy(original);
  // Equal sizes are required before the loop, which uses one index for both arrays.
  ASSERT_EQ(copy.GetSize(), original.GetSize());
  for (int index = 0; index < copy.GetSize(); ++index) EXPECT_EQ(copy[index].test, original[index].test);
}

TEST(DefaultCatalogue, FunctionNamesFollowTheRows) {
  // The names follow the functions of the row and not its type: row 3 has a get function shared
  // with the plain integers but a format function of its own.
  EXPECT_STREQ(orva::DefaultRelationFunctionNames(3).get, "RelGetInt");
  EXPECT_STREQ(orva::DefaultRelationFunctionNames(3).format, "RelFormatInt32");
  EXPECT_STREQ(orva::DefaultRelationFunctionNames(51).init, "RelFormatListInit");
  // Placeholders, and index 200 just past the last relation, give empty strings. EXPECT_STREQ
  // tells a null pointer from an empty string, so callers can rely on getting text.
  EXPECT_STREQ(orva::DefaultRelationFunctionNames(4).init, "");
  EXPECT_STREQ(orva::DefaultRelationFunctionNames(200).get, "");
}

}  // namespace
