// What the editor tests share: a rubric of orders with one variable per value kind, a host
// catalogue (the default rows, whose text Init is counted, plus an editable-list relation
// of the host's own), records built from field texts, the language and regional settings
// pinned per test, and readers of what a dialog shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/FieldText.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "platform/ComboBox.h"
#include "platform/Encoding.h"
#include "platform/Resources.h"
#include "relations/Catalogue.h"
#include "relations/ParamControl.h"
#include "relations/RelationFunctions.h"
#include "resources/ResourceIds.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/support/NotificationSpy.h"

namespace orva::test {

// Windows-1252 text from a UTF-8 literal, as the dialogs show it.
inline CString Ansi(const char* utf8) { return CString(Utf8ToAnsi(utf8).c_str()); }

struct RubricVariable {
  const char* ddfName;
  const char* header;  // UTF-8
  signed char type;
  int capacity;
  WORD count = 1;
  const char* listText = nullptr;
  BYTE precision = 0;
};

// Variables laid out one after the other in the record, all offered to the editors.
inline std::unique_ptr<DRubric> MakeOrdersRubric() {
  static const RubricVariable kVariables[] = {
      {"CLIENT", "Client", eTypeText, 31},
      {"VILLE", "Ville", eTypeText, 11},
      {"MONTANT", "Montant", eTypeInt32, 4, 5},
      {"PRIX", "Prix", eTypeDouble, 8, 1, nullptr, 2},
      {"LIVRAISON", "Livraison", eTypeDate, 4},
      {"HEURE", "Heure", eTypeTime, 4},
      {"PAYE", "Payé", eTypeBool8, 1},
      {"ETAT", "État", eTypeInt32, 4, 1, "1|Ouverte\n2|Close"},
      {"VIDE", "Vide", eTypeInt32, 4, 1, "\n"},  // a list text that offers no choice
  };
  auto rubric = std::make_unique<DRubric>("ORDERS", "Commandes");
  rubric->AddHeader(kLangSwissGerman, "Bestellungen");  // as the sample dictionary's rubric
  int offset = 0;
  for (const RubricVariable& spec : kVariables) {
    VariableLayout layout;
    layout.type = spec.type;
    layout.capacity = spec.capacity;
    layout.elementCount = spec.count;
    layout.offset = offset;
    layout.precision = spec.precision;
    offset += spec.capacity * spec.count;
    DVariable* variable = rubric->AddVariable(std::make_unique<DVariable>(
        spec.ddfName, Ansi(spec.header), layout, spec.listText ? CString(spec.listText) : CString()));
    variable->SetForGlobalMacros(true);  // offered by editors that follow the dictionary's flags
  }
  return rubric;
}

// Counts of Init calls of the host catalogue, reset by each fixture.
inline int& TextInitCount() {
  static int count = 0;
  return count;
}
inline int& CityInitCount() {
  static int count = 0;
  return count;
}

inline void CountedTextInit(DRubric* rubric, DVariable* variable, int index, const CWnd* control, const BYTE* block,
                            void* listFormat, long userValue) {
  ++TextInitCount();
  RelTextInit(rubric, variable, index, control, block, listFormat, userValue);
}

// The host's editable list of cities: suggestions the user may take or type over.
inline void CityListInit(DRubric*, DVariable*, int, const CWnd* control, const BYTE*, void*, long) {
  ++CityInitCount();
  ControlAs<CComboBox> combo(control);
  if (!combo) return;
  for (const char* city : {"Lyon", "Paris"}) combo->AddString(city);
}

constexpr UINT kCityRelationName = 30001;
constexpr UINT kLikeRelationName = 30002;
// A parameter kind of the host's own, which the editors do not know: they keep the control in place.
constexpr LONG kHostParamKind = 9;

// The host's own resource module, holding the name of its relation.
inline ResourceModule& HostModule() {
  static ResourceModule* module = [] {
    auto* created = new ResourceModule("host");
    created->AddString(kLangFrench, kCityRelationName, Utf8ToAnsi("Est dans la liste"));
    created->AddString(kLangSwissGerman, kCityRelationName, Utf8ToAnsi("Ist in der Liste"));
    created->AddString(kLangFrench, kLikeRelationName, Utf8ToAnsi("Ressemble à"));
    created->AddString(kLangSwissGerman, kLikeRelationName, Utf8ToAnsi("Ähnelt"));
    return created;
  }();
  return *module;
}

// The default rows with their text Init counted, then two relations on texts: an editable list
// (200) and one whose value control is of the host's own kind (201).
inline std::unique_ptr<CRelationsArray> MakeHostCatalogue() {
  auto catalogue = std::make_unique<CRelationsArray>();
  const SRelation* table = DefaultRelationTable();
  for (int index = 0; index < kDefaultRelationCount; ++index) {
    SRelation row = table[index];
    if (row.init == &RelTextInit) row.init = &CountedTextInit;
    catalogue->AddRelation(&row);
  }
  SRelation city = table[35];  // texts "Est égal à": its Test compares the whole text
  city.nameId = LONG(kCityRelationName);
  city.module = HostModule().Handle();
  city.kind = eParamEditCombo;
  city.init = &CityListInit;
  city.get = &RelGetComboText;
  city.set = &RelSetComboText;
  catalogue->AddRelation(&city);
  SRelation like = table[35];
  like.nameId = LONG(kLikeRelationName);
  like.module = HostModule().Handle();
  like.kind = kHostParamKind;
  like.init = nullptr;
  catalogue->AddRelation(&like);
  return catalogue;
}

// A record of `rubric` with the given fields ("MONTANT", 2, "150"); the others zero.
struct FieldValue {
  const char* ddfName;
  int index;
  const char* text;  // UTF-8, in the record file's forms
};
inline std::vector<BYTE> MakeRecord(const DRubric& rubric, std::initializer_list<FieldValue> fields) {
  std::vector<BYTE> record(std::size_t(rubric.GetRecordSize()), 0);
  for (const FieldValue& field : fields) {
    const DVariable* variable = rubric.FindVariable(field.ddfName);
    const orva::Result read =
        variable ? ReadField(*variable, field.index, field.text, record.data()) : orva::Result{false, "no such variable"};
    EXPECT_TRUE(read) << field.ddfName << ": " << read.message;
  }
  return record;
}

// The text of the selected line of a combo box; empty when none is selected.
inline std::string SelectedLine(HWND combo) {
  const int selection = int(SendMessage(combo, CB_GETCURSEL));
  if (selection < 0) return {};
  std::string line(std::size_t(SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(selection))), '\0');
  SendMessage(combo, CB_GETLBTEXT, WPARAM(selection), reinterpret_cast<LPARAM>(line.data()));
  return line;
}
inline std::vector<std::string> Lines(HWND combo) {
  std::vector<std::string> lines;
  const int count = int(SendMessage(combo, CB_GETCOUNT));
  for (int index = 0; index < count; ++index) {
    std::string line(std::size_t(SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(index))), '\0');
    SendMessage(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(line.data()));
    lines.push_back(line);
  }
  return lines;
}

// The value controls that share one place in the condition row.
constexpr int kValueControls[] = {IDC_PARAMNONE,     IDC_PARAMEDIT,     IDC_PARAMCOMBOLIST, IDC_PARAMCOMBOEDIT,
                                  IDC_PARAMTIMEEDIT, IDC_PARAMDATEEDIT, IDC_PARAMINTEDIT,   IDC_PARAMPICEDIT,
                                  IDC_PARAMFLOATEDIT};
// The ids of the value controls visible in `dialog`.
inline std::vector<int> VisibleValueControls(HWND dialog) {
  std::vector<int> visible;
  for (int id : kValueControls)
    if (IsWindowVisible(GetDlgItem(dialog, id))) visible.push_back(id);
  return visible;
}

// Pins the language and its regional settings; checks that no window outlives the test.
class EditingTest : public testing::Test {
 protected:
  void SetUp() override {
    UseLanguage(kLangFrench);
    TextInitCount() = 0;
    CityInitCount() = 0;
  }
  void TearDown() override {
    m_environment.reset();
    EXPECT_EQ(CountWindows(), m_windowsBefore) << "a dialog window outlived its test";
  }
  void UseLanguage(LANGID language) {
    m_environment.reset();
    m_environment.emplace(language);
  }

  std::optional<EditorEnvironment> m_environment;
  int m_windowsBefore = CountWindows();
  std::unique_ptr<DRubric> m_rubric = MakeOrdersRubric();
};

}  // namespace orva::test
