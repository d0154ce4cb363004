// The registry storage: the common conformance suite, then its own layout under the application
// key, identifiers from "LastIndex", renaming, hand-made keys with values of the wrong type or
// size, keys that no name can reach, trees deeper than the storable depth, copies, and a hive
// that cannot be opened.
#include "storage/FilterRegistryStorage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "storage/ConditionDepth.h"
#include "tests/storage/ConditionTrees.h"
#include "tests/storage/StorageConformance.h"
#include "tests/support/SqliteFile.h"

namespace orva::test {
namespace {

// The constructor given an application name opens the storage at once, while the default one
// leaves it closed, which is what kNotOpened asks for. The place argument goes unused because the
// storage lives in the registry and not in a directory.
std::unique_ptr<CFilterStorage> MakeRegistryStorage(const std::string&, Opening opening) {
  if (opening == Opening::kNotOpened) return std::make_unique<CFilterRegistryStorage>();
  return std::make_unique<CFilterRegistryStorage>("Conformance");
}

using C = StorageConformance;
// Two of these choices are checked again further down at the level of keys: identifiers that
// follow "LastIndex", and an empty rename that keeps the stored name and sets the automatic flag.
// A change of behaviour has to be made in both places.
const StorageConformance kRegistryConformance = {
    "registry",
    MakeRegistryStorage,
    C::NewIdentifier::kRubricLastPlusOne,
    C::EmptyRename::kKeepsNameSetsAutomatic,
    C::ResavedPosition::kKeepsPlace,
    C::Writing::kImmediately,
    C::Locking::kAlwaysGranted,
    C::RubricMatch::kIgnoresAsciiCase,
};

INSTANTIATE_TEST_SUITE_P(Registry, StorageConformanceTest, testing::Values(kRegistryConformance));

// Holds together only while the fixture opens its storage as "Gestion" and kRubric is "CLIENTS".
// Below this key, "\\1" is filter 1 and "\\1\\2" is the second sub-condition of that filter.
const char* const kRubricPath = "Software\\ORVA\\Gestion\\Filters\\CLIENTS";

// A registry key opened for the test's own looks and hand edits.
class Key {
 public:
  // RegCreateKeyEx opens the key or creates it when it is missing, which lets tests build
  // conditions by path alone. A mistyped path therefore yields a new empty key and not an error.
  explicit Key(const std::string& path) {
    RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
  }
  // The destructor closes the handle, so a copied Key would close the same handle twice.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() { RegCloseKey(m_key); }
  HKEY Get() const { return m_key; }

  // Type and bytes of a value; type REG_NONE when it is missing.
  std::pair<DWORD, std::string> Value(const char* name) const {
    // A value of more than 4096 bytes makes the query fail and so reads as missing.
    BYTE buffer[4096];
    DWORD type = REG_NONE;
    DWORD size = sizeof buffer;
    if (RegQueryValueEx(m_key, name, nullptr, &type, buffer, &size) != ERROR_SUCCESS) return {REG_NONE, ""};
    // The size counts the terminating zero of a stored text, so "Ville" comes back as 6 bytes.
    // Expected texts are built with an explicit length for that reason.
    return {type, std::string(reinterpret_cast<char*>(buffer), size)};
  }
  // Gives 0 for a missing value and for one of another type or size as well as for a stored 0.
  // Where the difference matters, compare the type that Value returns.
  DWORD Dword(const char* name) const {
    const auto [type, bytes] = Value(name);
    DWORD value = 0;
    if (type == REG_DWORD && bytes.size() == 4) std::memcpy(&value, bytes.data(), 4);
    return value;
  }
  // Returns void because ASSERT_EQ needs it. A failure ends this method only, and the calling test
  // goes on, marked as failed.
  void Set(const char* name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(m_key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                           DWORD(bytes.size())));
  }
  std::vector<std::string> Subkeys() const {
    std::vector<std::string> names;
    char name[256];
    for (DWORD index = 0;; ++index) {
      // The length goes in as the buffer size and comes back as the length of the name, so it must
      // be reset on each turn. Otherwise a short name would leave too little room for a longer one
      // after it.
      DWORD length = sizeof name;
      if (RegEnumKeyEx(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name);
    }
    return names;
  }

 private:
  HKEY m_key = nullptr;
};

// The four bytes in the machine's own order, the form in which RegSetValueEx takes a REG_DWORD.
std::string DwordBytes(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

class FilterRegistryStorageTest : public testing::Test {
 protected:
  // An id of 0 asks for a new filter; any other saves under that number. SaveFilter writes the
  // number it used into the by-value parameter, which is then returned. The check is an EXPECT
  // because ASSERT cannot be used in a method that returns a value.
  UINT Save(const CCondition& tree, UINT id = 0) {
    EXPECT_NE(0, m_storage.SaveFilter(kRubric, id, &tree));
    return id;
  }
  // The caller owns the loaded tree; null means that the filter could not be loaded. Passing no
  // rubric and no relations leaves the tree unprepared for matching.
  std::unique_ptr<CCondition> Load(UINT id) {
    return std::unique_ptr<CCondition>(m_storage.LoadFilter(kRubric, id, nullptr, nullptr));
  }

  // Must stay declared before the storage: members are built in order and destroyed in reverse, so
  // the private hive is in place before the storage opens and outlasts its closing.
  PrivateHive m_hive;
  CFilterRegistryStorage m_storage{"Gestion"};
};

TEST_F(FilterRegistryStorageTest, WritesTheDocumentedLayout) {
  CCondition* test = MakeTest("Ville", "VILLE", 2, 0x1234, 1).release();
  test->m_conj = CCondition::eOr;
  // MakeGroup sets the conjunctions itself, to And for the first child and to the given Or for the
  // second. The group takes over both children, so the raw pointer `test` stays valid for the
  // comparison of its block at the end.
  auto group = MakeGroup("Groupe \xE9", CCondition::eOr, {MakeTest("a", "A", 0, 1).release(), test});
  ASSERT_EQ(1u, Save(*group));

  Key rubric(kRubricPath);
  EXPECT_EQ(REG_DWORD, rubric.Value("LastIndex").first);
  EXPECT_EQ(1u, rubric.Dword("LastIndex"));
  Key root(std::string(kRubricPath) + "\\1");
  // The name has 8 characters, and the length of 9 takes in the zero that ends the literal, which
  // is stored too.
  EXPECT_EQ(std::make_pair(REG_SZ, std::string("Groupe \xE9", 9)), root.Value("Name"));
  EXPECT_EQ(0u, root.Dword("AutomaticName"));
  // "Type" is 1 for a group and 0 for a test.
  EXPECT_EQ(1u, root.Dword("Type"));
  EXPECT_EQ(REG_NONE, root.Value("Variable").first) << "a group has no test values";
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), root.Subkeys());

  Key second(std::string(kRubricPath) + "\\1\\2");
  EXPECT_EQ(std::make_pair(REG_SZ, std::string("Ville", 6)), second.Value("Name"));
  EXPECT_EQ(std::make_pair(REG_SZ, std::string("VILLE", 6)), second.Value("Variable"));
  EXPECT_EQ(1u, second.Dword("AutomaticName"));
  EXPECT_EQ(0u, second.Dword("Type"));
  EXPECT_EQ(1u, second.Dword("Conj"));
  EXPECT_EQ(2u, second.Dword("Index"));
  EXPECT_EQ(0x1234u, second.Dword("Relation"));
  // The parameter block is stored whole as 80 raw bytes, whatever its contents.
  EXPECT_EQ(std::make_pair(REG_BINARY, std::string(reinterpret_cast<const char*>(test->m_param), 80)),
            second.Value("Value"));
}

TEST(FilterRegistryStorageApplicationTest, ApplicationNameIsAKeyNameNotAFormat) {
  PrivateHive hive;
  // If the name were passed to a printf-like function as its format, these conversions would read
  // arguments that do not exist, and the key would not bear the name as written.
  CFilterRegistryStorage storage("%s%n%d");
  ASSERT_NE(0, storage.IsOpened());
  UINT id = 0;
  ASSERT_NE(0, storage.SaveFilter(kRubric, id, MakeTest("t", "V", 0, 1).get()));
  EXPECT_EQ((std::vector<std::string>{"CLIENTS"}), Key("Software\\ORVA\\%s%n%d\\Filters").Subkeys());
}

TEST_F(FilterRegistryStorageTest, IdentifiersComeFromLastIndex) {
  EXPECT_EQ(1u, Save(*MakeTest("un", "V", 0, 1)));
  ASSERT_NE(0, m_storage.DeleteFilter(kRubric, 1));
  // The deletion left "LastIndex" at 1, so the number 1 is not given out again although it is
  // free.
  EXPECT_EQ(2u, Save(*MakeTest("deux", "V", 0, 1)));
  EXPECT_EQ(40u, Save(*MakeTest("quarante", "V", 0, 1), 40));
  EXPECT_EQ(40u, Key(kRubricPath).Dword("LastIndex"));
  EXPECT_EQ(7u, Save(*MakeTest("sept", "V", 0, 1), 7));
  EXPECT_EQ(40u, Key(kRubricPath).Dword("LastIndex")) << "a smaller identifier leaves it";
  // 40 raised the counter and 7 did not lower it, so the next new filter gets 40 + 1.
  EXPECT_EQ(41u, Save(*MakeTest("suivant", "V", 0, 1)));
}

// A rubric of a few filters whose "LastIndex" reached the last number takes the lowest free ones.
TEST_F(FilterRegistryStorageTest, AfterTheLastIdentifierTheLowestFreeOnesGo) {
  EXPECT_EQ(1u, Save(*MakeTest("un", "V", 0, 1)));
  // The largest 32-bit number: adding one would wrap to 0, which stands for a new filter and
  // cannot identify one. From here on new filters fill the gaps, first 2 and 3, then 2 again once
  // it is deleted.
  EXPECT_EQ(4294967295u, Save(*MakeTest("dernier", "V", 0, 1), 4294967295u));
  EXPECT_EQ(2u, Save(*MakeTest("deux", "V", 0, 1)));
  EXPECT_EQ(3u, Save(*MakeTest("trois", "V", 0, 1)));
  ASSERT_NE(0, m_storage.DeleteFilter(kRubric, 2));
  EXPECT_EQ(2u, Save(*MakeTest("deux encore", "V", 0, 1)));
  EXPECT_EQ(4294967295u, Key(kRubricPath).Dword("LastIndex"));
}

TEST_F(FilterRegistryStorageTest, UnreadableLastIndexNeverReplacesAStoredFilter) {
  auto first = MakeTest("premier", "V", 0, 1);
  Save(*first);
  Save(*MakeTest("second", "V", 0, 2));
  // As a text the counter is unreadable. Were it simply taken as 0, the next save would get number
  // 1 and overwrite the first filter; with keys 1 and 2 present it has to get 3.
  Key(kRubricPath).Set("LastIndex", REG_SZ, "2");
  EXPECT_EQ(3u, Save(*MakeTest("nouveau", "V", 0, 3)));
  ExpectSameTree(*first, *Load(1));
  // The save also puts the counter back as a proper number.
  EXPECT_EQ(3u, Key(kRubricPath).Dword("LastIndex"));
}

TEST_F(FilterRegistryStorageTest, LargeIdentifiersRoundTripThroughTheirKeyNames) {
  // Above 2147483647, so a conversion of the key name through a signed 32-bit integer would not
  // give the same number back.
  const UINT large = 3000000000u;
  Save(*MakeTest("grand", "V", 0, 1), large);
  CString name;
  UINT id = 0;
  ASSERT_NE(0, m_storage.EnumFilters(0, kRubric, name, id));
  EXPECT_EQ(large, id);
  EXPECT_NE(nullptr, Load(large));
}

TEST_F(FilterRegistryStorageTest, ResavingWithFewerSubConditionsLeavesNoStaleKeys) {
  const UINT id = Save(*MakeWideGroup("large", 12));
  // Keys 3 to 12 of the first version must go. Sub-conditions are loaded from the keys found under
  // the filter, so any left over would come back as part of the smaller group.
  Save(*MakeWideGroup("petit", 2), id);
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), Key(std::string(kRubricPath) + "\\1").Subkeys());
}

TEST_F(FilterRegistryStorageTest, RenameWritesNameAndAutomaticFlag) {
  auto tree = MakeTest("Ancien", "V", 0, 1);
  const UINT id = Save(*tree);
  Key filter(std::string(kRubricPath) + "\\1");
  // An empty name keeps the stored text and only switches the automatic flag on; the non-empty one
  // below replaces the text and switches the flag off.
  ASSERT_NE(0, m_storage.RenameFilter(kRubric, id, ""));
  EXPECT_EQ(std::string("Ancien", 7), filter.Value("Name").second);
  EXPECT_EQ(1u, filter.Dword("AutomaticName"));
  ASSERT_NE(0, m_storage.RenameFilter(kRubric, id, "Neuf"));
  EXPECT_EQ(std::string("Neuf", 5), filter.Value("Name").second);
  EXPECT_EQ(0u, filter.Dword("AutomaticName"));
}

// Texts are read back up to 1023 bytes and a filter whose name cannot be read ends the list, so
// a longer text would hide the filter and every one listed after it.
TEST_F(FilterRegistryStorageTest, TextsTooLongToReadBackAreRefusedBeforeAnyWrite) {
  // The two sides of the limit: 1023 bytes are accepted and load back, 1024 are refused.
  const std::string longest(1023, 'n');
  const std::string tooLong(1024, 'n');
  const UINT first = Save(*MakeTest(longest.c_str(), "V", 0, 1));
  const UINT second = Save(*MakeTest("second", "V", 0, 2));
  ASSERT_NE(nullptr, Load(first));
  // The long text sits in turn in the root's name, in the name of a second child and in a child's
  // variable. The second tree begins with a valid root and first child, so the whole tree has to
  // be checked before the first write.
  const std::unique_ptr<CCondition> refused[] = {
      MakeTest(tooLong.c_str(), "V", 0, 1),
      MakeGroup("g", CCondition::eAnd, {MakeTest("a", "A", 0, 1).release(), MakeTest(tooLong.c_str(), "B", 0, 1).release()}),
      MakeGroup("g", CCondition::eAnd, {MakeTest("a", tooLong.c_str(), 0, 1).release()}),
  };
  for (const auto& tree : refused) {
    UINT id = 0;
    EXPECT_EQ(0, m_storage.SaveFilter(kRubric, id, tree.get()));
    // The same tree is tried again as a replacement, where a write begun too early would damage
    // the stored filter 2.
    id = second;
    EXPECT_EQ(0, m_storage.SaveFilter(kRubric, id, tree.get()));
  }
  EXPECT_EQ(0, m_storage.RenameFilter(kRubric, second, tooLong.c_str()));
  // No key 3 appeared and the counter did not move, so the refused saves used up no identifier.
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), Key(kRubricPath).Subkeys());
  EXPECT_EQ(2u, Key(kRubricPath).Dword("LastIndex"));
  auto kept = Load(second);
  ASSERT_NE(nullptr, kept);
  EXPECT_EQ(CString("second"), kept->GetName());
  EXPECT_EQ(0u, Key(std::string(kRubricPath) + "\\2").Dword("AutomaticName"));
}

TEST_F(FilterRegistryStorageTest, FiltersEnumerateInTheHivesOrderAndIdentifierZeroLoadsTheFirst) {
  for (int i = 1; i <= 11; ++i) Save(*MakeTest(("f" + std::to_string(i)).c_str(), "V", 0, 1));
  std::vector<UINT> order;
  CString name;
  UINT id = 0;
  for (int index = 0; m_storage.EnumFilters(index, kRubric, name, id); ++index) order.push_back(id);
  // Key names are ordered as texts, so "10" and "11" come before "2".
  EXPECT_EQ((std::vector<UINT>{1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}), order);
  id = 0;
  std::unique_ptr<CCondition> first(m_storage.LoadFilter(kRubric, id, nullptr, nullptr));
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(1u, id);
  ASSERT_NE(0, m_storage.DeleteFilter(kRubric, 1));
  id = 0;
  first.reset(m_storage.LoadFilter(kRubric, id, nullptr, nullptr));
  // The identifier is written back, showing which filter was taken: with 1 gone, the first in text
  // order is 10 and not 2.
  EXPECT_EQ(10u, id);
  EXPECT_EQ(CString("f10"), first->GetName());
}

TEST_F(FilterRegistryStorageTest, FilterWhoseNameCannotBeReadEndsTheEnumeration) {
  for (int i = 1; i <= 3; ++i) Save(*MakeTest(("f" + std::to_string(i)).c_str(), "V", 0, 1));
  // Filter 2 keeps its key, but its name is now a number and cannot be read as a text. Filter 3,
  // though intact, is then out of the listing's reach.
  Key(std::string(kRubricPath) + "\\2").Set("Name", REG_DWORD, DwordBytes(2));
  CString name;
  UINT id = 0;
  EXPECT_NE(0, m_storage.EnumFilters(0, kRubric, name, id));
  EXPECT_EQ(0, m_storage.EnumFilters(1, kRubric, name, id));
}

// One stored value replaced by hand with one of another type or size, and what loading gives.
struct DamagedValue {
  const char* name;
  const char* key;  // below the filter key; "" is the filter key itself
  const char* value;
  DWORD type;
  std::string bytes;
  // With kNullLoad the whole filter fails to load. With kGroupEndsBeforeIt the damaged child and
  // the siblings after it are dropped. With kTestWithoutTestData the child keeps its name and
  // type, its variable, index, relation and block have the values of a new condition, and its
  // siblings load as usual.
  enum Outcome { kNullLoad, kGroupEndsBeforeIt, kTestWithoutTestData } outcome;
};

// Damage to a value that groups and tests share (name, automatic flag, type, conjunction) rejects
// the condition itself, while damage to a value of tests alone costs only the test data. Explicit
// lengths keep zero bytes in: std::string("\1\0", 2) is a number of two bytes where four are
// needed, and 81 bytes is one more than the block holds.
const DamagedValue kDamagedValues[] = {
    {"RootNameAsDword", "", "Name", REG_DWORD, DwordBytes(1), DamagedValue::kNullLoad},
    {"RootNameTooLong", "", "Name", REG_SZ, std::string(2000, 'n') + '\0', DamagedValue::kNullLoad},
    {"RootAutomaticNameAsText", "", "AutomaticName", REG_SZ, std::string("1", 2), DamagedValue::kNullLoad},
    {"RootTypeOfTwoBytes", "", "Type", REG_DWORD, std::string("\1\0", 2), DamagedValue::kNullLoad},
    {"RootConjOfEightBytes", "", "Conj", REG_DWORD, std::string(8, '\0'), DamagedValue::kNullLoad},
    {"RootConjAsBinary", "", "Conj", REG_BINARY, DwordBytes(0), DamagedValue::kNullLoad},
    {"SecondChildTypeAsText", "\\2", "Type", REG_SZ, std::string("0", 2), DamagedValue::kGroupEndsBeforeIt},
    {"SecondChildNameAsBinary", "\\2", "Name", REG_BINARY, "abc", DamagedValue::kGroupEndsBeforeIt},
    {"TestValueTooLong", "\\1", "Value", REG_BINARY, std::string(81, '\1'), DamagedValue::kTestWithoutTestData},
    {"TestValueAsText", "\\1", "Value", REG_SZ, std::string("abc", 4), DamagedValue::kTestWithoutTestData},
    {"TestRelationAsText", "\\1", "Relation", REG_SZ, std::string("5", 2), DamagedValue::kTestWithoutTestData},
    {"TestIndexOfTwoBytes", "\\1", "Index", REG_DWORD, std::string("\2\0", 2), DamagedValue::kTestWithoutTestData},
    {"TestVariableAsDword", "\\1", "Variable", REG_DWORD, DwordBytes(3), DamagedValue::kTestWithoutTestData},
};

class DamagedValueTest : public FilterRegistryStorageTest, public testing::WithParamInterface<DamagedValue> {};

TEST_P(DamagedValueTest, LoadsAsTheLayoutPrescribes) {
  auto tree = MakeWideGroup("Groupe", 3);
  const UINT id = Save(*tree);
  const DamagedValue& damage = GetParam();
  // The temporary Key closes its handle at the end of this statement, before the filter is loaded.
  Key(std::string(kRubricPath) + "\\1" + damage.key).Set(damage.value, damage.type, damage.bytes);
  auto loaded = Load(id);
  switch (damage.outcome) {
    case DamagedValue::kNullLoad:
      EXPECT_EQ(nullptr, loaded);
      break;
    case DamagedValue::kGroupEndsBeforeIt:
      ASSERT_NE(nullptr, loaded);
      // The second child was damaged, so one is left of three: the third is lost with it although
      // its own values are intact.
      ASSERT_EQ(1, loaded->GetConjConditionCount());
      ExpectSameTree(*tree->m_firstChild, *loaded->m_firstChild);
      break;
    case DamagedValue::kTestWithoutTestData: {
      ASSERT_NE(nullptr, loaded);
      ASSERT_EQ(3, loaded->GetConjConditionCount());
      const CCondition& test = *loaded->m_firstChild;
      // Serves as the reference for default values. One bad value resets all the test data,
      // including the parts that were stored correctly.
      const CCondition fresh;
      EXPECT_EQ(CString("c1"), test.GetName());
      EXPECT_EQ(CCondition::eTest, test.m_type);
      EXPECT_EQ(fresh.GetVariable(), test.GetVariable());
      EXPECT_EQ(fresh.m_arrayIndex, test.m_arrayIndex);
      EXPECT_EQ(fresh.m_relation, test.m_relation);
      EXPECT_EQ(0, std::memcmp(fresh.m_param, test.m_param, kParamBlockSize));
      // The conjunction is compared here too, since the second child is joined with Or and a
      // storage has to keep that.
      ExpectSameTree(*tree->m_firstChild->m_next, *test.m_next, true);
      break;
    }
  }
}

// The row names become part of the test names, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Registry, DamagedValueTest, testing::ValuesIn(kDamagedValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilterRegistryStorageTest, MissingValueLoadsATestWithoutTestData) {
  const UINT id = Save(*MakeGroup("g", CCondition::eAnd, {}));
  Key test(std::string(kRubricPath) + "\\1\\1");
  test.Set("Name", REG_SZ, std::string("Sans valeur", 12));
  test.Set("Variable", REG_SZ, std::string("VILLE", 6));
  // "Value" is the one left out. Index 3 and relation 9 are stored correctly, so finding the
  // defaults after the load shows that they were discarded along with the missing block.
  for (const auto& [value, number] : {std::pair{"AutomaticName", 1}, {"Type", 0}, {"Conj", 1}, {"Index", 3},
                                      {"Relation", 9}})
    test.Set(value, REG_DWORD, DwordBytes(DWORD(number)));
  auto loaded = Load(id);
  ASSERT_NE(nullptr, loaded);
  ASSERT_NE(nullptr, loaded->m_firstChild);
  const CCondition& child = *loaded->m_firstChild;
  const CCondition fresh;
  EXPECT_EQ(CString("Sans valeur"), child.GetName());
  EXPECT_EQ(1, child.m_automaticName);
  EXPECT_EQ(CCondition::eOr, child.m_conj);
  EXPECT_EQ(CCondition::eTest, child.m_type);
  EXPECT_EQ(fresh.GetVariable(), child.GetVariable());
  EXPECT_EQ(fresh.m_arrayIndex, child.m_arrayIndex);
  EXPECT_EQ(fresh.m_relation, child.m_relation);
}

TEST_F(FilterRegistryStorageTest, ShortValueIsPaddedWithZeros) {
  const UINT id = Save(*MakeTest("court", "V", 0, 1));
  // The string holds two bytes. MakeTest had filled the block with bytes from 1 to 251, so a
  // remnant of the old contents in the remaining bytes would show up in the comparison.
  Key(std::string(kRubricPath) + "\\1").Set("Value", REG_BINARY, "\x07\x08");
  auto loaded = Load(id);
  ASSERT_NE(nullptr, loaded);
  BYTE expected[kParamBlockSize] = {7, 8};
  EXPECT_EQ(0, std::memcmp(expected, loaded->m_param, kParamBlockSize));
}

TEST_F(FilterRegistryStorageTest, SubConditionsLoadInNumericOrderOfTheirKeys) {
  const UINT id = Save(*MakeGroup("g", CCondition::eAnd, {}));
  Key root(std::string(kRubricPath) + "\\1");
  // Created out of order and with a gap. Sorted as texts the keys would give 1, 12, 2, 3, and the
  // order of siblings would be wrong from the tenth on.
  for (int number : {3, 12, 1, 2}) {
    Key child(std::string(kRubricPath) + "\\1\\" + std::to_string(number));
    child.Set("Name", REG_SZ, std::string("n") + std::to_string(number) + '\0');
    for (const char* value : {"AutomaticName", "Type", "Conj"}) child.Set(value, REG_DWORD, DwordBytes(0));
  }
  auto loaded = Load(id);
  ASSERT_NE(nullptr, loaded);
  std::vector<std::string> names;
  for (const CCondition& child : loaded->Children()) names.push_back(child.GetName().str());
  EXPECT_EQ((std::vector<std::string>{"n1", "n2", "n3", "n12"}), names);
}

// Keys written straight into the hive file with an empty name, or one that starts with a zero
// byte, read by those names as the key above them: a filter would be its own sub-condition, and
// deleting it used to loop for ever. No name reaches them, so the filters load, list and delete
// as if they were not there, and the delete takes them along.
TEST_F(FilterRegistryStorageTest, KeysThatNoNameReachesAreNeverPartOfAFilter) {
  // Ends the process with SIGALRM after a minute should a load or delete loop; the alarm is
  // cancelled at the end of the test so that it cannot strike a later one.
  alarm(60);
  auto tree = MakeWideGroup("Groupe", 3);
  const UINT id = Save(*tree);
  const UINT other = Save(*MakeTest("autre", "V", 0, 1));
  // Subqueries that find the rows by name, so the test does not depend on the row numbers. This
  // one relies on a single key in the hive being called CLIENTS.
  const std::string rubricKey = "(SELECT id FROM keys WHERE name = 'CLIENTS')";
  const std::string filterKey = "(SELECT id FROM keys WHERE name = '1' AND parent = " + rubricKey + ")";
  // Three rows: an empty name under the filter, a zero byte followed by "2" under the filter, and
  // an empty name under the rubric.
  for (const std::string& damage : {
           "INSERT INTO keys(parent, name, fold) VALUES(" + filterKey + ", '', '')",
           "INSERT INTO keys(parent, name, fold) VALUES(" + filterKey + ", CAST(x'0032' AS TEXT), 'Z')",
           "INSERT INTO keys(parent, name, fold) VALUES(" + rubricKey + ", '', '')",
       })
    QuerySqliteFile(m_hive.HivePath(), damage);

  auto loaded = Load(id);
  ASSERT_NE(nullptr, loaded);
  ExpectSameTree(*tree, *loaded);
  std::vector<UINT> listed;
  CString name;
  UINT listedId = 0;
  for (int index = 0; m_storage.EnumFilters(index, kRubric, name, listedId); ++index) listed.push_back(listedId);
  EXPECT_EQ((std::vector<UINT>{id, other}), listed);
  // Identifier 0 asks for the first filter, which must be the real one and not the nameless key
  // beside it.
  UINT first = 0;
  EXPECT_NE(nullptr, std::unique_ptr<CCondition>(m_storage.LoadFilter(kRubric, first, nullptr, nullptr)));
  EXPECT_EQ(id, first);

  ASSERT_NE(0, m_storage.DeleteFilter(kRubric, id));
  EXPECT_EQ(nullptr, Load(id));
  EXPECT_NE(nullptr, Load(other));
  // Counts keys, other than the one with id 1, whose parent row is gone. Zero shows that the
  // delete removed the unreachable rows below the filter and did not leave them orphaned.
  EXPECT_EQ("0", QuerySqliteFile(m_hive.HivePath(), "SELECT count(*) FROM keys k WHERE id <> 1 AND NOT EXISTS"
                                                  " (SELECT 1 FROM keys p WHERE p.id = k.parent)"));
  alarm(0);
}

TEST_F(FilterRegistryStorageTest, HandMadeTreeDeeperThanTheBoundLoadsDownToIt) {
  const UINT id = Save(*MakeGroup("level 1", CCondition::eAnd, {}));
  std::string path = std::string(kRubricPath) + "\\1";
  // The saved group is level 1 and each turn adds one group as the only child of the last. Loading
  // cuts the chain at kMaxConditionDepth and still returns the upper part, so that bound has to
  // stay below 1000 for this test to exercise it.
  for (int level = 2; level <= 1000; ++level) {
    path += "\\1";
    Key key(path);
    key.Set("Name", REG_SZ, std::string("level", 6));
    key.Set("Type", REG_DWORD, DwordBytes(1));
    for (const char* value : {"AutomaticName", "Conj"}) key.Set(value, REG_DWORD, DwordBytes(0));
  }
  auto loaded = Load(id);
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(kMaxConditionDepth, Depth(*loaded));
}

TEST_F(FilterRegistryStorageTest, CopiesWorkThroughHandlesOfTheirOwn) {
  const UINT id = Save(*MakeTest("partag\xE9", "V", 0, 1));
  CFilterRegistryStorage copy(m_storage);
  CFilterRegistryStorage assigned;
  assigned = m_storage;
  // Closing the source first shows that neither the constructed nor the assigned copy relies on
  // its handles. Closing `copy` later checks the same between the two copies.
  m_storage.Close();
  for (CFilterRegistryStorage* storage : {&copy, &assigned}) {
    ASSERT_NE(0, storage->IsOpened());
    UINT loadedId = id;
    EXPECT_NE(nullptr, std::unique_ptr<CCondition>(storage->LoadFilter(kRubric, loadedId, nullptr, nullptr)));
  }
  copy.Close();
  UINT newId = 0;
  EXPECT_NE(0, assigned.SaveFilter(kRubric, newId, MakeTest("encore", "V", 0, 1).get()));
  // A copy of a closed storage is closed as well; it does not reopen the application's key.
  CFilterRegistryStorage fromClosed(m_storage);
  EXPECT_EQ(0, fromClosed.IsOpened());
}

// Ignores its arguments, so Match gives 1 whenever the prepared tree gets as far as calling the
// relation.
int AlwaysTrue(const void*, DVariable*, int, const BYTE*, long) { return 1; }

TEST_F(FilterRegistryStorageTest, LoadPreparesTheTreeOnlyWhenGivenRubricAndRelations) {
  CRelationsArray relations;
  SRelation row{};
  // A blank row goes in first so that the relation under test is not the first entry; its number
  // is taken from what AddRelation returns.
  relations.AddRelation(&row);
  row.type = eTypeInt32;
  row.test = AlwaysTrue;
  const WORD relation = WORD(relations.AddRelation(&row));
  DRubric rubric("CLIENTS", "Clients");
  rubric.AddVariable(std::make_unique<DVariable>("NUM", "Num\xE9ro", VariableLayout{eTypeInt32, 4}));
  const UINT id = Save(*MakeTest("t", "NUM", 0, relation));
  const std::vector<BYTE> record(std::size_t(rubric.GetRecordSize()));

  // The second turn drops only the rubric and still passes the relations, so these alone must not
  // prepare the tree. Match on an unprepared tree gives 0.
  for (auto [rubricItem, expected] : {std::pair{&rubric, 1}, {nullptr, 0}}) {
    UINT asked = id;
    std::unique_ptr<CCondition> loaded(m_storage.LoadFilter(kRubric, asked, rubricItem, &relations));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(expected, loaded->Match(record.data())) << (rubricItem ? "prepared" : "not prepared");
  }
}

TEST(FilterRegistryStorageHiveTest, HiveThatIsNotADatabaseFailsOpenAndStaysAsItWas) {
  PrivateHive hive;
  // The temporary stream is flushed and closed at the end of this statement, so the text is on
  // disk before the storage tries to open the hive.
  std::ofstream(hive.HivePath()) << "not a hive";
  CFilterRegistryStorage storage("Gestion");
  EXPECT_EQ(0, storage.IsOpened());
  std::ifstream file(hive.HivePath());
  std::string contents;
  std::getline(file, contents);
  EXPECT_EQ("not a hive", contents);
}

}  // namespace
}  // namespace orva::test
