// The conformance suite itself: what the storage interface promises of every storage (calling
// order, identifiers, whole trees byte for byte, enumeration, rename, delete, storages that are
// not opened, the depth bound), each storage's differences read from its description.
#include "tests/storage/StorageConformance.h"

#include <set>
#include <vector>

#include "tests/storage/ConditionTrees.h"

namespace orva::test {
namespace {

using Conformance = StorageConformance;


// An entry compares by name and identifier together, so comparing two vectors of entries checks
// names, identifiers, count and order at once.
struct Entry {
  std::string name;
  UINT id;
  bool operator==(const Entry&) const = default;
};

// Asks for index 0, 1, 2 and so on until EnumFilters returns 0, so the result is in the storage's
// own order. A closed storage or an unknown rubric gives an empty list.
std::vector<Entry> List(CFilterStorage& storage, const CString& rubric = kRubric) {
  std::vector<Entry> entries;
  CString name;
  UINT id = 0;
  for (int index = 0; storage.EnumFilters(index, rubric, name, id); ++index) {
    entries.push_back({name.str(), id});
    // Ends the walk when a storage never reports its end, so the test fails on the wrong list
    // instead of hanging.
    if (index > 10000) break;
  }
  return entries;
}

// Identifier 0 asks for a new filter, any other one for replacing that filter. SaveFilter writes
// the identifier into the local copy, so callers must take it from the return value. The checks
// are EXPECT because ASSERT cannot be used in a function that returns a value; a failed save
// therefore lets the test run on.
UINT Save(CFilterStorage& storage, const CCondition& tree, UINT id = 0, const CString& rubric = kRubric) {
  EXPECT_NE(0, storage.SaveFilter(rubric, id, &tree));
  EXPECT_NE(0u, id);
  return id;
}

// Gives null when nothing was loaded and otherwise owns the tree. LoadFilter may write to the
// identifier it is passed, hence the copy: a given identifier must come back unchanged, while 0 is
// exempt because the storage replaces it with the one it found.
std::unique_ptr<CCondition> Load(CFilterStorage& storage, UINT id, const CString& rubric = kRubric) {
  UINT asked = id;
  std::unique_ptr<CCondition> tree(storage.LoadFilter(rubric, asked, nullptr, nullptr));
  if (tree && id) {
    EXPECT_EQ(id, asked) << "LoadFilter changed a given identifier";
  }
  return tree;
}

// A filter of every kind of node: nested groups, "or" and "and", tests with Windows-1252 texts,
// an array index, a 16-bit relation and blocks with zero bytes inside and at the end.
std::unique_ptr<CCondition> MakeSampleFilter(const char* name = "Clients actifs \xE0 Gen\xE8ve") {
  CCondition* city = MakeTest("Ville \x80 \xE9t\xE9", "VILLE", 0, 5).release();
  // The six letters are followed by zeros, so this block ends in zero bytes.
  FillBlock(*city, [](int i) { return i < 6 ? "Gen\xE8ve"[i] : 0; });
  CCondition* amount = MakeTest("Montant", "MONTANT", 3, 0xFFFF, 1).release();
  // Gives 255, 0, 0, 252, 0, 0 and so on: zeros between other values, which a storage treating the
  // block as a C string would cut after the first byte.
  FillBlock(*amount, [](int i) { return i % 3 ? 0 : 0xFF - i; });
  CCondition* full = MakeTest("", "", 0, 65).release();
  FillBlock(*full, [](int i) { return i + 1; });
  CCondition* empty = MakeTest("z\xE9ro", "CODE", 7, 0).release();
  FillBlock(*empty, [](int) { return 0; });
  CCondition* inner = MakeGroup("Sous-groupe", CCondition::eOr, {amount, full}).release();
  CCondition* innermost = MakeGroup("Groupe vide", CCondition::eAnd, {}).release();
  // The empty group stands between two siblings, so a loader that loses it or misreads its end
  // also shifts the test after it.
  CCondition* middle = MakeGroup("Milieu", CCondition::eAnd, {inner, innermost, empty}).release();
  auto root = MakeGroup(name, CCondition::eOr, {city, middle});
  // Starts with the automatic flag clear, so that RenameToEmptyNameFollowsTheStorage can tell a
  // storage that sets the flag from one that leaves it.
  root->m_automaticName = 0;
  return root;
}

TEST_P(StorageConformanceTest, StorageNeverOpenedFailsEveryOperation) {
  auto sample = MakeSampleFilter();
  {
    // The inner block destroys this storage before the opened one looks at the same place, so a
    // write made by its destructor would be noticed too.
    auto closed = Make(Opening::kNotOpened);
    EXPECT_EQ(0, closed->IsOpened());
    UINT id = 0;
    EXPECT_EQ(0, closed->SaveFilter(kRubric, id, sample.get()));
    EXPECT_EQ(0u, id);
    // With an identifier other than 0, a failed load must leave the caller's variable alone as
    // well.
    id = 1;
    EXPECT_EQ(nullptr, std::unique_ptr<CCondition>(closed->LoadFilter(kRubric, id, nullptr, nullptr)));
    EXPECT_EQ(1u, id);
    EXPECT_EQ(0, closed->RenameFilter(kRubric, 1, "x"));
    EXPECT_EQ(0, closed->DeleteFilter(kRubric, 1));
    EXPECT_EQ(0, closed->LockFilter(1));
    closed->UnlockFilter(1);
    CString name = "unchanged";
    EXPECT_EQ(0, closed->EnumFilters(0, kRubric, name, id));
    EXPECT_EQ(CString("unchanged"), name);
  }
  auto storage = Make();
  ASSERT_NE(0, storage->IsOpened());
  EXPECT_TRUE(List(*storage).empty()) << "a storage that was not opened wrote something";
}

TEST_P(StorageConformanceTest, ClosedStorageFailsAndKeepsWhatItStored) {
  auto storage = Make();
  const UINT id = Save(*storage, *MakeSampleFilter());
  storage->Close();
  EXPECT_EQ(0, storage->IsOpened());
  UINT newId = 0;
  EXPECT_EQ(0, storage->SaveFilter(kRubric, newId, MakeSampleFilter().get()));
  EXPECT_EQ(nullptr, Load(*storage, id));
  EXPECT_EQ(0, storage->RenameFilter(kRubric, id, "x"));
  EXPECT_EQ(0, storage->DeleteFilter(kRubric, id));
  EXPECT_EQ(0, storage->LockFilter(id));
  EXPECT_TRUE(List(*storage).empty());

  // The closed storage object still exists here, so the filter must have been written by Close or
  // earlier, not by the destructor.
  auto reopened = Make();
  EXPECT_EQ((std::vector<Entry>{{MakeSampleFilter()->GetName().str(), id}}), List(*reopened));
}

TEST_P(StorageConformanceTest, RubricWithoutFiltersListsNothingAndLoadsNothing) {
  auto storage = Make();
  CString name;
  UINT id = 0;
  EXPECT_EQ(0, storage->EnumFilters(0, kRubric, name, id));
  // Identifier 0 means the first filter of the rubric; with none there, the load gives null and
  // leaves the 0 in place.
  EXPECT_EQ(nullptr, std::unique_ptr<CCondition>(storage->LoadFilter(kRubric, id, nullptr, nullptr)));
  EXPECT_EQ(0u, id);
}

TEST_P(StorageConformanceTest, NewFilterIsListedUnderTheIdentifierItGot) {
  auto storage = Make();
  UINT id = 0;
  ASSERT_NE(0, storage->SaveFilter(kRubric, id, MakeSampleFilter("Premier").get()));
  ASSERT_NE(0u, id);
  EXPECT_EQ((std::vector<Entry>{{"Premier", id}}), List(*storage));
}

TEST_P(StorageConformanceTest, TreeComesBackWholeAfterReopening) {
  auto sample = MakeSampleFilter();
  UINT id = 0;
  {
    auto storage = Make();
    id = Save(*storage, *sample);
    // Compared once before closing and once after reopening, which separates a fault in what the
    // open storage holds from one in what it wrote.
    ExpectSameTree(*sample, *Load(*storage, id));
    storage->Close();
  }
  auto reopened = Make();
  auto loaded = Load(*reopened, id);
  ASSERT_NE(nullptr, loaded);
  ExpectSameTree(*sample, *loaded);
}

TEST_P(StorageConformanceTest, TenOrMoreChildrenKeepTheirOrder) {
  auto storage = Make();
  // Twelve children are needed because numbered keys sorted as text put 10 and 11 before 2; up to
  // ten children, numbered from 0, both orders agree. The added group of eleven repeats the check
  // one level down.
  auto wide = MakeWideGroup("Douze", 12);
  wide->AddConjCondition(MakeWideGroup("Onze", 11).release());
  const UINT id = Save(*storage, *wide);
  auto loaded = Load(*storage, id);
  ASSERT_NE(nullptr, loaded);
  ExpectSameTree(*wide, *loaded);
}

TEST_P(StorageConformanceTest, EmptyGroupLoadsAsGroupWithoutChildren) {
  auto storage = Make();
  auto group = MakeGroup("Vide", CCondition::eAnd, {});
  auto loaded = Load(*storage, Save(*storage, *group));
  ASSERT_NE(nullptr, loaded);
  // The type must be stored by itself: a loader that recognises groups by their children would
  // turn this one into a test.
  EXPECT_EQ(CCondition::eGroup, loaded->m_type);
  EXPECT_EQ(nullptr, loaded->m_firstChild);
}

TEST_P(StorageConformanceTest, LoadWithIdentifierZeroGivesTheFirstListedFilter) {
  auto storage = Make();
  for (const char* name : {"Un", "Deux", "Trois"}) Save(*storage, *MakeSampleFilter(name));
  // The expected filter is taken from the listing and not assumed to be "Un", since a host may
  // list in an order of its own.
  const std::vector<Entry> listed = List(*storage);
  ASSERT_EQ(3u, listed.size());
  UINT id = 0;
  std::unique_ptr<CCondition> first(storage->LoadFilter(kRubric, id, nullptr, nullptr));
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(listed.front().id, id);
  EXPECT_EQ(listed.front().name, first->GetName().str());
}

TEST_P(StorageConformanceTest, SavingAgainReplacesTheTreeAndKeepsTheIdentifier) {
  auto storage = Make();
  const UINT id = Save(*storage, *MakeSampleFilter("Avant"));
  // Much smaller than the sample it replaces, so nodes left over from the old tree would show in
  // the comparison. The second round saves an identical tree, which must succeed just the same.
  auto smaller = MakeGroup("Apr\xE8s", CCondition::eAnd, {MakeTest("seul", "NOM", 0, 2).release()});
  for (int time = 0; time < 2; ++time) EXPECT_EQ(id, Save(*storage, *smaller, id));
  EXPECT_EQ((std::vector<Entry>{{"Apr\xE8s", id}}), List(*storage));
  auto loaded = Load(*storage, id);
  ASSERT_NE(nullptr, loaded);
  ExpectSameTree(*smaller, *loaded);
}

TEST_P(StorageConformanceTest, SavedAgainFilterTakesItsPlaceInTheStoragesOrder) {
  auto storage = Make();
  std::vector<Entry> saved;
  for (const char* name : {"A", "B", "C"}) saved.push_back({name, Save(*storage, *MakeSampleFilter(name))});
  Save(*storage, *MakeSampleFilter("A"), saved[0].id);
  const std::vector<Entry> listed = List(*storage);
  // After A, B, C and a second save of A, the list is A, B, C where a filter keeps its place and
  // B, C, A where it moves to the end. Where the host decides the order, only the count is
  // checked.
  switch (GetParam().resavedPosition) {
    case Conformance::ResavedPosition::kKeepsPlace:
      EXPECT_EQ(saved, listed);
      break;
    case Conformance::ResavedPosition::kMovesToEnd:
      EXPECT_EQ((std::vector<Entry>{saved[1], saved[2], saved[0]}), listed);
      break;
    case Conformance::ResavedPosition::kHostOrder:
      EXPECT_EQ(saved.size(), listed.size());
      break;
  }
}

TEST_P(StorageConformanceTest, ManyFiltersAreEachListedOnceUnderTheirIdentifiers) {
  auto storage = Make();
  std::set<UINT> ids;
  for (int i = 1; i <= 25; ++i) ids.insert(Save(*storage, *MakeTest(("f" + std::to_string(i)).c_str(), "N", 0, 1)));
  // The set drops duplicates, so 25 elements prove 25 different identifiers.
  EXPECT_EQ(25u, ids.size()) << "identifiers are unique";
  std::set<UINT> listed;
  // The insertion reports false for an identifier already seen, which catches a filter listed
  // twice; the comparison below catches missing and foreign ones.
  for (const Entry& entry : List(*storage)) EXPECT_TRUE(listed.insert(entry.id).second) << entry.id;
  EXPECT_EQ(ids, listed);
}

TEST_P(StorageConformanceTest, RenameChangesOnlyTheName) {
  auto storage = Make();
  auto sample = MakeSampleFilter("Ancien");
  const UINT id = Save(*storage, *sample);
  ASSERT_NE(0, storage->RenameFilter(kRubric, id, "Nouveau \xE9"));
  EXPECT_EQ((std::vector<Entry>{{"Nouveau \xE9", id}}), List(*storage));
  auto loaded = Load(*storage, id);
  ASSERT_NE(nullptr, loaded);
  // Takes the automatic flag from the loaded tree, so the comparison covers everything but that
  // flag, which a rename may change.
  sample->SetName("Nouveau \xE9", loaded->m_automaticName);
  ExpectSameTree(*sample, *loaded);
}

TEST_P(StorageConformanceTest, RenameToEmptyNameFollowsTheStorage) {
  auto storage = Make();
  auto sample = MakeSampleFilter("Ancien");
  const UINT id = Save(*storage, *sample);
  EXPECT_NE(0, storage->RenameFilter(kRubric, id, ""));
  auto loaded = Load(*storage, id);
  ASSERT_NE(nullptr, loaded);
  using Rename = Conformance::EmptyRename;
  const Rename rule = GetParam().emptyRename;
  // The three rules give "Ancien" with the flag set, an empty name with the flag clear, and an
  // empty name with the flag set. The rename itself reports success under each of them.
  EXPECT_EQ(rule == Rename::kKeepsNameSetsAutomatic ? CString("Ancien") : CString(), loaded->GetName());
  EXPECT_EQ(rule != Rename::kStoresEmptyName, loaded->m_automaticName != 0);
  EXPECT_EQ(id, List(*storage).at(0).id);
}

TEST_P(StorageConformanceTest, DeleteRemovesTheFilterWithItsSubConditions) {
  auto storage = Make();
  auto kept = MakeWideGroup("Reste", 3);
  const UINT gone = Save(*storage, *MakeSampleFilter("Supprim\xE9"));
  const UINT stays = Save(*storage, *kept);
  ASSERT_NE(0, storage->DeleteFilter(kRubric, gone));
  EXPECT_EQ(nullptr, Load(*storage, gone));
  EXPECT_EQ((std::vector<Entry>{{"Reste", stays}}), List(*storage));
  // The neighbour is compared node by node, since a delete that reaches beyond its own tree could
  // leave the listing intact.
  ExpectSameTree(*kept, *Load(*storage, stays));
  EXPECT_EQ(0, storage->DeleteFilter(kRubric, gone)) << "a second delete finds nothing";
}

TEST_P(StorageConformanceTest, IdentifiersAreNeverGivenAgain) {
  if (GetParam().newIdentifier == Conformance::NewIdentifier::kAssignedByHost) GTEST_SKIP() << "the host assigns";
  auto storage = Make();
  Save(*storage, *MakeSampleFilter("1"));
  const UINT last = Save(*storage, *MakeSampleFilter("2"));
  // Deletes the highest identifier on purpose: a storage that takes the highest existing one plus
  // one would hand it out again. With identifiers 1 and 2, the next must be above 2.
  ASSERT_NE(0, storage->DeleteFilter(kRubric, last));
  EXPECT_GT(Save(*storage, *MakeSampleFilter("3")), last);
}

TEST_P(StorageConformanceTest, UnknownIdentifierLoadsRenamesAndDeletesNothing) {
  auto storage = Make();
  auto sample = MakeSampleFilter();
  const UINT id = Save(*storage, *sample);
  // Only one filter is stored, so this identifier belongs to none.
  const UINT unknown = id + 1000;
  EXPECT_EQ(nullptr, Load(*storage, unknown));
  EXPECT_EQ(0, storage->RenameFilter(kRubric, unknown, "x"));
  EXPECT_EQ(0, storage->DeleteFilter(kRubric, unknown));
  EXPECT_EQ((std::vector<Entry>{{sample->GetName().str(), id}}), List(*storage));
  ExpectSameTree(*sample, *Load(*storage, id));
}

TEST_P(StorageConformanceTest, RubricsKeepTheirOwnFiltersAndIdentifiers) {
  auto storage = Make();
  const UINT client = Save(*storage, *MakeSampleFilter("Client"));
  const UINT article = Save(*storage, *MakeSampleFilter("Article"), 0, "ARTICLES");
  EXPECT_EQ((std::vector<Entry>{{"Client", client}}), List(*storage));
  EXPECT_EQ((std::vector<Entry>{{"Article", article}}), List(*storage, "ARTICLES"));
  // Counting per rubric gives 1 and 1; one counter for the whole document gives consecutive
  // numbers, such as 1 and 2. From a host only different identifiers are expected.
  switch (GetParam().newIdentifier) {
    case Conformance::NewIdentifier::kRubricLastPlusOne:
      EXPECT_EQ(1u, client);
      EXPECT_EQ(1u, article);
      break;
    case Conformance::NewIdentifier::kDocumentCounter:
      EXPECT_EQ(client + 1, article);
      break;
    case Conformance::NewIdentifier::kAssignedByHost:
      EXPECT_NE(client, article);
      break;
  }
}

TEST_P(StorageConformanceTest, RubricNamesMatchAsTheStorageMatchesThem) {
  auto storage = Make();
  const UINT id = Save(*storage, *MakeSampleFilter("Un"), 0, "Clients \xE9t\xE9");
  using Match = Conformance::RubricMatch;
  const Match rule = GetParam().rubricMatch;
  // This spelling changes ASCII letters only, so both rules that ignore case find the filter. The
  // next one also turns \xE9 into \xC9, which only kIgnoresLetterCase matches. Counts by rule:
  // kExact 0 and 0, kIgnoresAsciiCase 1 and 0, kIgnoresLetterCase 1 and 1.
  EXPECT_EQ(rule == Match::kExact ? 0u : 1u, List(*storage, "CLIENTS \xE9t\xE9").size());
  EXPECT_EQ(rule == Match::kIgnoresLetterCase ? 1u : 0u, List(*storage, "clients \xC9T\xC9").size());
  EXPECT_EQ(id, List(*storage, "Clients \xE9t\xE9").at(0).id);
}

TEST_P(StorageConformanceTest, OtherStorageOverTheSamePlaceSeesChangesWhenWritten) {
  auto writer = Make();
  const UINT id = Save(*writer, *MakeSampleFilter("Partag\xE9"));
  const bool immediate = GetParam().writing == Conformance::Writing::kImmediately;
  // The writer is still open here, so a storage that writes at close shows nothing yet to a second
  // one over the same place.
  EXPECT_EQ(immediate ? 1u : 0u, List(*Make()).size());
  writer->Close();
  EXPECT_EQ((std::vector<Entry>{{"Partag\xE9", id}}), List(*Make()));
}

TEST_P(StorageConformanceTest, LockingFollowsTheStorage) {
  auto storage = Make();
  const UINT id = Save(*storage, *MakeSampleFilter());
  EXPECT_NE(0, storage->LockFilter(id));
  storage->UnlockFilter(id);
  EXPECT_NE(0, storage->LockFilter(id)) << "an unlocked filter can be locked again";
  storage->UnlockFilter(id);
  // A storage that grants every lock does so even for an identifier without a filter; for row
  // locks that case is left unchecked.
  if (GetParam().locking == Conformance::Locking::kAlwaysGranted) {
    EXPECT_NE(0, storage->LockFilter(id + 1000));
  }
}

TEST_P(StorageConformanceTest, TreesUpToTheDepthBoundSaveAndLoadWhole) {
  auto storage = Make();
  // 256 levels is the last depth accepted and 257, in the next test, the first refused; move both
  // together if the bound changes.
  auto deepest = MakeChain(256);
  const UINT id = Save(*storage, *deepest);
  auto loaded = Load(*storage, id);
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(256, Depth(*loaded));
  ExpectSameTree(*deepest, *loaded);
}

TEST_P(StorageConformanceTest, DeeperTreeIsRefusedAndChangesNothing) {
  auto storage = Make();
  auto tooDeep = MakeChain(257);
  UINT id = 0;
  EXPECT_EQ(0, storage->SaveFilter(kRubric, id, tooDeep.get()));
  EXPECT_EQ(0u, id);
  EXPECT_TRUE(List(*storage).empty());

  auto sample = MakeSampleFilter();
  id = Save(*storage, *sample);
  UINT again = id;
  // The refusal must come before the stored tree is touched: a storage that first erases the old
  // nodes would fail the comparison below.
  EXPECT_EQ(0, storage->SaveFilter(kRubric, again, tooDeep.get()));
  ExpectSameTree(*sample, *Load(*storage, id));
}

// The sequence of a filter list session: list, load, lock, save, unlock, rename, delete, close.
TEST_P(StorageConformanceTest, CallingOrderOfAnEditingSession) {
  auto storage = Make();
  const UINT first = Save(*storage, *MakeSampleFilter("Liste"));
  const std::vector<Entry> listed = List(*storage);
  ASSERT_EQ(1u, listed.size());
  // Works on the listed identifier, as a caller would; it is not const because SaveFilter takes it
  // by reference, and it must still equal the first one after the save.
  UINT id = listed[0].id;
  auto tree = Load(*storage, id);
  ASSERT_NE(nullptr, tree);
  ASSERT_NE(0, storage->LockFilter(id));
  tree->AddConjCondition(MakeTest("ajout", "NOM", 1, 9).release());
  EXPECT_NE(0, storage->SaveFilter(kRubric, id, tree.get()));
  storage->UnlockFilter(id);
  EXPECT_EQ(first, id);
  ExpectSameTree(*tree, *Load(*storage, id));
  EXPECT_NE(0, storage->RenameFilter(kRubric, id, "Renomm\xE9"));
  EXPECT_NE(0, storage->DeleteFilter(kRubric, id));
  EXPECT_TRUE(List(*storage).empty());
  storage->Close();
  EXPECT_EQ(0, storage->IsOpened());
  // For a storage that writes at close, this is where the delete is first seen to have reached the
  // place itself.
  EXPECT_TRUE(List(*Make()).empty());
}

}  // namespace
}  // namespace orva::test
