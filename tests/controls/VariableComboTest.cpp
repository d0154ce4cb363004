// The variable pickers: which variables Fill lists (exclusion and country rules), in which
// order, with which icon and item data, the no-variable entry, the dictionary lock around the
// walk, and the icon cache that a second Fill reuses.
#include "controls/VariableCombo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/VariableComboEx.h"
#include "dictionary/Relation.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "tests/support/NotificationSpy.h"
#include "toolkit/ApplicationVariables.h"
#include "toolkit/CountrySetting.h"

namespace {

// Fills a plain and an extended combo box from a rubric built in memory and compares their lines,
// icon pixels and item data with expected values. Tests add variables first, then create the
// picker under the spy window, then call Fill, which can run again on the same picker. Typed tests
// run once for each picker class; the adapters hide how a class gives out its icon, and an
// ordering helper picks the expected sequence. Language, resource chain, application variables and
// country code are shared by the whole process, so the fixture sets them before a test and resets
// them after it.
constexpr UINT kPickerId = 1001;
constexpr COLORREF kPureGreen = RGB(0, 255, 0);

// The defaults let a test write just {"Zone"}: type 0, no attributes, no country mark and use in
// global macros allowed.
struct VariableSpec {
  const char* header;  // UTF-8
  signed char type = 0;
  DWORD attributes = 0;
  std::vector<const char*> countries = {};
  bool globalMacros = true;
};

// Both pickers behind one face: the lines with their text, icon pixels and item data.
template <class Picker>
struct Adapter;

// This picker hands out an icon handle for a line, so the pixels are found from the handle itself.
template <>
struct Adapter<CVariableCombo> {
  static const orva::ImagePixels* IconPixels(CVariableCombo& picker, int index) {
    return orva::GetIconPixels(picker.GetIcon(index));
  }
  static HICON IconHandle(CVariableCombo& picker, int index) { return picker.GetIcon(index); }
};

template <>
struct Adapter<CVariableComboEx> {
  // The extended combo box stores an index into its image list, so the pixels take two steps: ask
  // the item for its image, then look that image up in the list. A line that can't be read or has
  // a negative index counts as having no icon and gives null.
  static const orva::ImagePixels* IconPixels(CVariableComboEx& picker, int index) {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_IMAGE;
    item.iItem = index;
    if (!picker.GetItem(&item) || item.iImage < 0) return nullptr;
    return orva::GetImageListPixels(picker.GetImageList(), item.iImage);
  }
  // Returns the image index where the other adapter returns an HICON. Tests compare these values
  // only for equality, so either kind shows whether two lines share an icon.
  static int IconHandle(CVariableComboEx& picker, int index) {
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_IMAGE;
    item.iItem = index;
    picker.GetItem(&item);
    return item.iImage;
  }
};

// A picker that records the lock count at each insertion and leaves out one header.
template <class Picker>
class RecordingPicker : public Picker {
 public:
  // Keeps only the pointer, so the rubric must outlive the picker.
  explicit RecordingPicker(DRubric* rubric) : m_rubric(rubric) {}
  std::vector<int> m_lockCounts;
  std::vector<std::string> m_inserted;

 protected:
  // Fill calls this override for a variable it is about to list. The lock count is recorded before
  // the header is examined, so a variable that is then left out still adds an entry.
  bool Insert(DVariable* variable) override {
    m_lockCounts.push_back(m_rubric->GetDicoHandler()->LockCount());
    m_inserted.push_back(variable->GetHeader().GetString());
    // The header is in the ANSI code page by now, where é is the single byte E9. Returning true
    // without calling the base class adds no line, yet the walk goes on to the next variable.
    if (m_inserted.back() == "Cach\xE9") return true;
    return Picker::Insert(variable);
  }

 private:
  DRubric* m_rubric;
};

// The environment of every picker test: French, the library in the resource chain, no
// application variables and no country code yet; a rubric to fill from and a parent window.
class PickerFixture {
 protected:
  // The language is saved in the initialiser list, before the body changes it. The empty country
  // code matters too: while it is empty, the code is read from "cdCountry", so a test can still
  // choose the country afterwards.
  PickerFixture() : m_savedLanguage(orva::GetUILanguage()) {
    orva::SetUILanguage(kLangFrench);
    orva::AddToResourceChain(orva::LibraryModule());
    orva::ClearApplicationVariables();
    orva::SetCurrentCountryCode(CString());
    // Reference icons: the bitmap is cut into images 16 pixels wide, with pure green as the mask
    // colour. Expected image numbers in the tests are indexes into this list.
    m_expectedIcons.Create(10639u, 16, 32, kPureGreen);
  }
  // Clears what a test may have set, so that no country or application variable reaches the next
  // test, and gives back the language found at the start.
  ~PickerFixture() {
    orva::SetCurrentCountryCode(CString());
    orva::ClearApplicationVariables();
    orva::RemoveFromResourceChain(orva::LibraryModule());
    orva::SetUILanguage(m_savedLanguage);
  }

  // Names come from the current count, V0, V1 and so on, so they stay distinct even when headers
  // are equal. The rubric takes ownership of the variable, and its index there is the order of the
  // Add calls.
  void Add(const VariableSpec& spec) {
    VariableLayout layout;
    layout.type = spec.type;
    layout.capacity = 8;
    const std::string name = "V" + std::to_string(m_rubric.GetVariableCount());
    auto variable = std::make_unique<DVariable>(CString(name.c_str()), CString(orva::Utf8ToAnsi(spec.header).c_str()),
                                                layout);
    variable->SetAttributes(spec.attributes);
    for (const char* country : spec.countries) variable->AddCountry(country);
    variable->SetForGlobalMacros(spec.globalMacros);
    m_rubric.AddVariable(std::move(variable));
  }

  // Returns void because a fatal gtest assertion can only be used in a function without a result.
  template <class Picker>
  void Create(Picker& picker) {
    // There is no CBS_SORT here: the plain combo box must keep its lines in the order of insertion
    // for the walk order tests to hold.
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                              CRect(10, 10, 200, 300), &m_parent, kPickerId));
  }

  // Converts each line back to UTF-8, so it can be compared directly with the literals of this
  // source.
  template <class Picker>
  static std::vector<std::string> Lines(Picker& picker) {
    std::vector<std::string> lines;
    for (int index = 0; index < picker.GetCount(); ++index) {
      CString text;
      picker.GetLBText(index, text);
      lines.push_back(orva::AnsiToUtf8(text.GetString()));
    }
    return lines;
  }

  // The lines of a picker of class `Picker` filled from the rubric.
  template <class Picker>
  std::vector<std::string> Filled(unsigned long excludeFlags, bool allVariables) {
    // A new picker for each call, so no line, selection or cached icon of an earlier fill can
    // affect the result.
    Picker picker;
    Create(picker);
    picker.Fill(&m_rubric, excludeFlags, allVariables);
    return Lines(picker);
  }

  DRubric m_rubric{"CLIENTS", "Clients"};
  // As a fixture member it outlives the pickers that are local to a test body.
  orva::test::NotificationSpy m_parent;
  CImageList m_expectedIcons;

 private:
  LANGID m_savedLanguage;
};

// Because the base class depends on the template parameter, the typed tests reach the fixture's
// members through "this->".
template <class Picker>
class VariablePickerTest : public testing::Test, protected PickerFixture {
 protected:
  // Headers in the order the picker lists them: walk order or name order.
  static std::vector<std::string> Ordered(std::vector<std::string> walk, std::vector<std::string> byName) {
    // The extended picker sorts by name, the plain one keeps the walk; a test gives both sequences
    // and gets the one for its class.
    return std::is_same_v<Picker, CVariableComboEx> ? byName : walk;
  }
};

using Pickers = testing::Types<CVariableCombo, CVariableComboEx>;
// Puts a readable word in the test names in place of the type's index, which gtest would use by
// default.
class PickerNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, CVariableCombo> ? "Combo" : "ComboEx";
  }
};
TYPED_TEST_SUITE(VariablePickerTest, Pickers, PickerNames);

// Also fixes the default: a new picker refuses the no-variable entry until SetAcceptNoVar(true),
// and the Fill that follows then adds it.
TYPED_TEST(VariablePickerTest, RubricWithoutVariablesGivesAnEmptyPickerOrOnlyTheNoVariableEntry) {
  TypeParam picker;
  this->Create(picker);
  picker.Fill(&this->m_rubric, 0, true);
  EXPECT_EQ(picker.GetCount(), 0);
  EXPECT_FALSE(picker.AcceptNoVar());
  picker.SetAcceptNoVar(true);
  picker.Fill(&this->m_rubric, 0, true);
  EXPECT_EQ(this->Lines(picker), std::vector<std::string>{"<Aucun>"});
  EXPECT_EQ(picker.GetItemData(0), 0u);
  EXPECT_EQ(Adapter<TypeParam>::IconPixels(picker, 0), nullptr);
}

// "!" has a lower character code than "<", so an entry sorted by code with the others would fall
// behind "!Urgent". The expected lists keep it in front in both pickers.
TYPED_TEST(VariablePickerTest, NoVariableEntryComesFirstWithoutIconOrDataInEachLanguage) {
  this->Add({"Zone"});
  this->Add({"!Urgent"});
  // The picker is created inside the loop, after the language is set, so its entry text can only
  // come from the current language.
  for (LANGID language : {kLangFrench, kLangSwissGerman}) {
    orva::SetUILanguage(language);
    TypeParam picker;
    this->Create(picker);
    picker.SetAcceptNoVar(true);
    picker.Fill(&this->m_rubric, 0, true);
    const std::string none = language == kLangFrench ? "<Aucun>" : "<Keine(r)>";
    EXPECT_EQ(this->Lines(picker), this->Ordered({none, "Zone", "!Urgent"}, {none, "!Urgent", "Zone"}));
    EXPECT_EQ(picker.GetItemData(0), 0u);
    EXPECT_EQ(Adapter<TypeParam>::IconPixels(picker, 0), nullptr);
    EXPECT_NE(Adapter<TypeParam>::IconPixels(picker, 1), nullptr);
  }
}

TYPED_TEST(VariablePickerTest, EveryLineCarriesItsVariableAndNoLineIsSelected) {
  this->Add({"Nom"});
  this->Add({"Adresse"});
  TypeParam picker;
  this->Create(picker);
  picker.Fill(&this->m_rubric, 0, true);
  // Selects a line before the second Fill, so that CB_ERR afterwards proves that filling drops the
  // selection.
  picker.SetCurSel(1);
  picker.Fill(&this->m_rubric, 0, true);
  EXPECT_EQ(picker.GetCurSel(), CB_ERR);
  ASSERT_EQ(picker.GetCount(), 2);
  for (int index = 0; index < 2; ++index) {
    // Item data holds the address of the variable itself, so the rubric has to stay alive while
    // the lines are in use.
    const auto* variable = reinterpret_cast<DVariable*>(picker.GetItemData(index));
    ASSERT_NE(variable, nullptr);
    CString text;
    picker.GetLBText(index, text);
    EXPECT_EQ(text, variable->GetHeader());
  }
}

// One expected icon: a variable with this type and these attributes shows the reference image of
// that index.
struct IconCase {
  signed char type;
  DWORD attributes;
  int image;
};

// Attributes matter only for some types. The global macro flag turns text from 30 to 36, and the
// not-filterable flag turns an int32 from 32 to 30, but a double with both flags keeps 31. Types
// with similar names can differ as well: eTypeInt32 gives 32 and eTypeInt32b gives 30.
const IconCase kIconCases[] = {
    // Codes 3, 32 to 38 and the every-record code have no value type name.
    {eTypeText, 0, 30}, {eTypeFixedText, 0, 30}, {eTypeText2, 0, 30},
    {eTypeChar, 0, 30}, {eTypeText, kDicoAttrGlobalMacro, 36}, {eTypeChar, kDicoAttrGlobalMacro, 36},
    {eTypeInt32, 0, 32}, {eTypeInt32b, 0, 30}, {eTypeUInt64, 0, 32},
    {eTypeInt32, kDicoAttrNotFilterable, 30}, {eTypeUInt16, kDicoAttrNotFilterable, 30}, {eTypeDouble, 0, 31},
    {eTypeFloat, 0, 31}, {eTypeDate, 0, 33}, {eTypeTime, 0, 34},
    {eTypeBoolInt, 0, 35}, {eTypeBool8, 0, 35}, {eTypeTimeStamp, 0, 43},
    {eTypeGuid, 0, 44}, {32, 0, 37}, {37, 0, 42},
    {eTypeStringObject, 0, 30}, {3, 0, 30}, {eTypeEveryRecord, 0, 30},
    {38, 0, 30}, {eTypeDouble, kDicoAttrGlobalMacro | kDicoAttrNotFilterable, 31},
};

// Compares size, colours and mask rather than handles or indexes, since the picker and the
// reference list hold separate images.
bool SamePicture(const orva::ImagePixels& a, const orva::ImagePixels& b) {
  return a.cx == b.cx && a.cy == b.cy && a.colours == b.colours && a.transparent == b.transparent;
}

TYPED_TEST(VariablePickerTest, EachValueTypeShowsItsIcon) {
  char header[8];
  for (const IconCase& row : kIconCases) {
    // Two digits keep name order equal to walk order, T00 to T25, so line n is case n in both
    // pickers; without the zero, T10 would sort before T2. The buffer can be reused because Add
    // builds its own string from it.
    std::snprintf(header, sizeof header, "T%02d", this->m_rubric.GetVariableCount());
    this->Add({header, row.type, row.attributes});
  }
  TypeParam picker;
  this->Create(picker);
  picker.Fill(&this->m_rubric, 0, true);
  ASSERT_EQ(picker.GetCount(), int(std::size(kIconCases)));
  for (int line = 0; line < picker.GetCount(); ++line) {
    const IconCase& row = kIconCases[line];
    // The type is a signed char, which a stream would print as a character; the cast prints its
    // number.
    SCOPED_TRACE(testing::Message() << "type " << int(row.type) << ", attributes " << row.attributes);
    const orva::ImagePixels* shown = Adapter<TypeParam>::IconPixels(picker, line);
    const orva::ImagePixels* expected = orva::GetImageListPixels(this->m_expectedIcons, row.image);
    // Fatal, because the next checks dereference both pointers.
    ASSERT_TRUE(shown && expected);
    EXPECT_TRUE(SamePicture(*shown, *expected));
    EXPECT_FALSE(shown->transparent.empty()) << "the green background is the mask";
  }
}

TYPED_TEST(VariablePickerTest, FillingTwiceReplacesTheLinesAndReusesTheIcons) {
  this->Add({"Nom", eTypeText});
  this->Add({"Numéro", eTypeInt32});
  this->Add({"Prénom", eTypeText});
  TypeParam picker;
  this->Create(picker);
  picker.Fill(&this->m_rubric, 0, true);
  // The type is deduced because it is an HICON for one picker and an int for the other.
  const auto firstIcon = Adapter<TypeParam>::IconHandle(picker, 0);
  EXPECT_EQ(Adapter<TypeParam>::IconHandle(picker, 2), firstIcon) << "two texts share one icon";
  EXPECT_NE(Adapter<TypeParam>::IconHandle(picker, 1), firstIcon);
  picker.Fill(&this->m_rubric, 0, true);
  EXPECT_EQ(picker.GetCount(), 3);
  EXPECT_EQ(Adapter<TypeParam>::IconHandle(picker, 0), firstIcon);
  EXPECT_EQ(Adapter<TypeParam>::IconHandle(picker, 2), firstIcon);
}

// A count of exactly 1 at each insertion means one lock held over the walk, not one more for each
// variable. Three records for four candidates show that the no-variable entry doesn't pass through
// Insert.
TYPED_TEST(VariablePickerTest, InsertRunsUnderTheDictionaryLockWhichFillReleases) {
  this->Add({"Code"});
  this->Add({"Caché"});
  this->Add({"Date"});
  RecordingPicker<TypeParam> picker(&this->m_rubric);
  this->Create(picker);
  picker.SetAcceptNoVar(true);
  picker.Fill(&this->m_rubric, 0, true);
  EXPECT_EQ(picker.m_lockCounts, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(this->m_rubric.GetDicoHandler()->LockCount(), 0);
  EXPECT_EQ(this->Lines(picker), (std::vector<std::string>{"<Aucun>", "Code", "Date"}))
      << "an overriding Insert leaves a variable out";
}

// The name becomes part of the gtest name, so it must be unique and made of letters and digits.
struct FilterCase {
  const char* name;
  unsigned long excludeFlags;
  bool allVariables;
  const char* country;  // "cdCountry", null when the host published none
  std::vector<std::string> listed;
};

// The rubric of the filter cases, in walk order.
const VariableSpec kFilterRubric[] = {
    {"Partout", eTypeText, 0, {}, true},
    {"Suisse", eTypeText, 0, {"CH"}, true},
    {"France", eTypeText, 0, {"FR"}, true},
    {"Sans macro", eTypeText, 0, {}, false},
    {"Cachée", eTypeText, kDicoAttrHidden, {}, true},
    {"Globale", eTypeText, kDicoAttrGlobalMacro, {"CH", "FR"}, true},
};

// With allVariables true the country and macro rules are off: "Suisse" is listed although the
// country is FR. With it false, a variable needs global macro use and either no country mark or
// the current one: for CH, "France" fails on its country and "Sans macro" on its flag, while
// "Partout" passes unmarked. Without a country, marked variables all drop out. The exclude flags
// apply in both modes.
const FilterCase kFilterCases[] = {
    {"NothingExcludedListsTheWholeWalk", 0, true, nullptr,
     {"Partout", "Suisse", "France", "Sans macro", "Cachée", "Globale"}},
    {"ExcludeFlagsLeaveOutVariablesSharingABit", kDicoAttrHidden | kDicoAttrGlobalMacro, true, "FR",
     {"Partout", "Suisse", "France", "Sans macro"}},
    {"CountryAndGlobalMacrosBothRequired", 0, false, "CH", {"Partout", "Suisse", "Cachée", "Globale"}},
    {"OtherCountry", kDicoAttrHidden, false, "FR", {"Partout", "France", "Globale"}},
    {"NoCountryKeepsUnmarkedVariablesOnly", 0, false, nullptr, {"Partout", "Cachée"}},
};

class FillRulesTest : public testing::TestWithParam<FilterCase>, protected PickerFixture {};

TEST_P(FillRulesTest, ListsTheVariablesThatPassTheRules) {
  for (const VariableSpec& spec : kFilterRubric) Add(spec);
  // A null country leaves "cdCountry" unset, as the fixture's constructor left it.
  if (GetParam().country) orva::SetApplicationVariable("cdCountry", GetParam().country);
  const std::vector<std::string> walk = Filled<CVariableCombo>(GetParam().excludeFlags, GetParam().allVariables);
  EXPECT_EQ(walk, GetParam().listed);
  const std::vector<std::string> sorted = Filled<CVariableComboEx>(GetParam().excludeFlags, GetParam().allVariables);
  // The sorted picker must list the same variables, but its order has its own test. Multisets
  // ignore order and still notice a line listed twice.
  EXPECT_EQ(std::multiset<std::string>(sorted.begin(), sorted.end()),
            std::multiset<std::string>(walk.begin(), walk.end()));
}

INSTANTIATE_TEST_SUITE_P(Rules, FillRulesTest, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// The country code is read once: a host that changes "cdCountry" later sets the code itself.
TEST(CountrySettingTest, ReadFromTheApplicationVariableWhileEmptyThenKept) {
  // No fixture here, so the test resets the shared state itself at both ends.
  orva::ClearApplicationVariables();
  orva::SetCurrentCountryCode(CString());
  // An empty answer isn't kept: the next call looks again and finds "CH".
  EXPECT_EQ(orva::GetCurrentCountryCode(), "");
  orva::SetApplicationVariable("cdCountry", "CH");
  EXPECT_EQ(orva::GetCurrentCountryCode(), "CH");
  orva::SetApplicationVariable("cdCountry", "FR");
  EXPECT_EQ(orva::GetCurrentCountryCode(), "CH");
  // Emptying the code is what makes the next call read the application variable again, now "FR".
  orva::SetCurrentCountryCode(CString());
  EXPECT_EQ(orva::GetCurrentCountryCode(), "FR");
  orva::SetCurrentCountryCode(CString());
  orva::ClearApplicationVariables();
}

class PickerOrderTest : public testing::Test, protected PickerFixture {};

// Case is ignored, so the three spellings of "adresse" are equal and stay in walk order. A shorter
// header precedes a longer one that starts with it, and "Été" comes before the unaccented letters,
// not among the E's.
TEST_F(PickerOrderTest, HeadersComeInNameOrderWithEqualHeadersInWalkOrder) {
  for (const char* header : {"Zone", "adresse", "Code postal", "Adresse", "Été", "Code", "ADRESSE"}) Add({header});
  EXPECT_EQ(Filled<CVariableComboEx>(0, true),
            (std::vector<std::string>{"Été", "adresse", "Adresse", "ADRESSE", "Code", "Code postal", "Zone"}));
  EXPECT_EQ(Filled<CVariableCombo>(0, true),
            (std::vector<std::string>{"Zone", "adresse", "Code postal", "Adresse", "Été", "Code", "ADRESSE"}));

  CVariableComboEx picker;
  Create(picker);
  picker.Fill(&m_rubric, 0, true);
  const auto* second = reinterpret_cast<DVariable*>(picker.GetItemData(1));
  const auto* fourth = reinterpret_cast<DVariable*>(picker.GetItemData(3));
  ASSERT_TRUE(second && fourth);
  EXPECT_EQ(second, m_rubric.GetVariable(1)) << "the first \"adresse\" of the walk";
  EXPECT_EQ(fourth, m_rubric.GetVariable(6));
}

// The picker owns its icons: they live as long as the picker, shared by its lines, and die with it.
TEST_F(PickerOrderTest, DestroyingThePickerDestroysItsCachedIcons) {
  Add({"Nom", eTypeText});
  Add({"Pr\xC3\xA9nom", eTypeText});
  HICON icon = nullptr;
  {
    // The inner block ends the picker's life before the last check, while the handle stays in the
    // outer variable.
    CVariableCombo picker;
    Create(picker);
    picker.Fill(&m_rubric, 0, true);
    icon = picker.GetIcon(0);
    ASSERT_NE(orva::GetIconPixels(icon), nullptr);
    // Destroying the window while the object still exists separates the two lifetimes.
    picker.DestroyWindow();
    EXPECT_NE(orva::GetIconPixels(icon), nullptr) << "the icons belong to the picker, not to its window";
  }
  // The handle serves only as a lookup key here; null means that its icon is gone.
  EXPECT_EQ(orva::GetIconPixels(icon), nullptr);
}

// A host that wants the walk sorted gives the combo box the sort style: each line keeps its own
// icon and variable wherever the combo box puts it.
TEST_F(PickerOrderTest, SortedComboBoxKeepsEachLinesIconAndVariable) {
  Add({"Zone", eTypeText});
  Add({"Date", eTypeDate});
  // UTF-8 bytes of "âge". The second escape ends before "g", which isn't a hexadecimal digit.
  Add({"\xC3\xA2ge", eTypeInt32});
  CVariableCombo picker;
  // Calls the picker's own Create because the fixture's helper doesn't pass the sort style.
  ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 10, 200, 300), &m_parent,
                            kPickerId));
  picker.Fill(&m_rubric, 0, true);
  EXPECT_EQ(Lines(picker), (std::vector<std::string>{"\xC3\xA2ge", "Date", "Zone"}));
  // Images in sorted order: int32, date, text. Insertion order would be 30, 33, 32, so an icon
  // tied to the insertion position would be wrong on the first and last lines.
  const int images[] = {32, 33, 30};
  for (int line = 0; line < 3; ++line) {
    const auto* variable = reinterpret_cast<DVariable*>(picker.GetItemData(line));
    ASSERT_NE(variable, nullptr);
    CString text;
    picker.GetLBText(line, text);
    EXPECT_EQ(variable->GetHeader(), text);
    const orva::ImagePixels* shown = orva::GetIconPixels(picker.GetIcon(line));
    const orva::ImagePixels* expected = orva::GetImageListPixels(m_expectedIcons, images[line]);
    ASSERT_TRUE(shown && expected);
    EXPECT_TRUE(SamePicture(*shown, *expected)) << "line " << line;
  }
}

}  // namespace
