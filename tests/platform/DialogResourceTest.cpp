// The library's condition dialog template made into a real dialog in both languages: the
// up-down control finds its buddy and takes its place, one value control shows, the spare
// boxes stay hidden.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Dialog.h"
#include "platform/Resources.h"
#include "platform/SpinButton.h"
#include "resources/ResourceIds.h"
#include "tests/support/NotificationSpy.h"
#include "tests/support/ScriptedModalDriver.h"

namespace {

// Makes the dialog IDD_CONDITION once per language row and inspects it while it is open. The
// fixture sets the language and adds the library's module to the resource chain before the dialog
// is created, because the template is looked up through them. DoModal returns only when the dialog
// has ended, so the checks sit in a callback queued on the driver beforehand. That callback also
// ends the dialog, with Escape, which gives the expected IDCANCEL.
struct LanguageCase {
  const char* name;
  LANGID language;
  const char* caption;
  const char* groupLabel;
  friend void PrintTo(const LanguageCase& row, std::ostream* out) { *out << row.name; }
};

class ConditionDialogTemplate : public testing::TestWithParam<LanguageCase> {
 protected:
  // The old language is saved before it is replaced. Language and resource chain outlast the
  // dialog, so TearDown restores both, or later tests would run with this row's settings.
  void SetUp() override {
    m_language = orva::GetUILanguage();
    orva::SetUILanguage(GetParam().language);
    orva::AddToResourceChain(orva::LibraryModule());
  }
  void TearDown() override {
    orva::RemoveFromResourceChain(orva::LibraryModule());
    orva::SetUILanguage(m_language);
  }
  LANGID m_language = kLangFrench;
};

TEST_P(ConditionDialogTemplate, BecomesADialogWithItsControlsInPlace) {
  orva::test::ScriptedModalDriver driver;
  CDialog dialog(IDD_CONDITION);
  driver.Then([&](HWND window, orva::UserInput& user) {
    EXPECT_EQ(orva::test::WindowText(window), GetParam().caption);
    EXPECT_EQ(orva::test::WindowText(GetDlgItem(window, IDC_ISCONJ)), GetParam().groupLabel);
    const HWND index = GetDlgItem(window, IDC_INDEX);
    const HWND spin = GetDlgItem(window, IDC_INDEXSPIN);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(spin, UDM_GETBUDDY)), index);
    CRect indexRect, spinRect;
    // Both rectangles are in screen coordinates, so their edges can be compared directly.
    GetWindowRect(index, &indexRect);
    GetWindowRect(spin, &spinRect);
    EXPECT_EQ(indexRect.right, spinRect.left) << "the up-down control sits at the right edge of its buddy";
    // Collecting the visible IDs, rather than checking each box by itself, makes a failure list
    // exactly which ones show.
    std::vector<int> shown;
    for (int id : {IDC_PARAMNONE, IDC_PARAMEDIT, IDC_PARAMCOMBOLIST, IDC_PARAMCOMBOEDIT, IDC_PARAMTIMEEDIT,
                   IDC_PARAMDATEEDIT, IDC_PARAMINTEDIT, IDC_PARAMPICEDIT, IDC_PARAMFLOATEDIT})
      if (IsWindowVisible(GetDlgItem(window, id))) shown.push_back(id);
    EXPECT_THAT(shown, testing::ElementsAre(IDC_PARAMNONE));
    EXPECT_TRUE(orva::IsWindowClass(GetDlgItem(window, IDC_VARIABLE), "ComboBoxEx32"));
    user.Click(IDC_ISCONJ);
    EXPECT_EQ(SendMessage(GetDlgItem(window, IDC_ISCONJ), BM_GETCHECK), LRESULT(BST_CHECKED));
    user.Key(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, ConditionDialogTemplate,
    testing::Values(LanguageCase{"French", kLangFrench, "Condition", "&Groupe de conditions"},
                    LanguageCase{"SwissGerman", kLangSwissGerman, "&Bedingung", "&Gruppe von Bedingungen"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

}  // namespace
