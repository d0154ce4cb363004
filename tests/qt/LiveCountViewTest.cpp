// The live count under the Qt view: the answers of the counter's worker reach the dialog through
// the view's own event loop (the test never delivers posted messages itself), before and after
// a change of the amount, and the count shown is what Match says of the demo's records.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

#include "apps/demo/DemoSample.h"
#include "dictionary/RelationsArray.h"
#include "editing/FilterDlg.h"
#include "editing/RecordSetMatchCounter.h"
#include "platform/RegionalSettings.h"
#include "platform/Resources.h"
#include "platform/TreeView.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/qt/QtView.h"
#include "resources/ResourceIds.h"
#include "tests/qt/ViewTestHelpers.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {
namespace {

// The count of "1 234 sur 3 000 enregistrements"; -1 for another text.
long long ShownCount(const std::string& text) {
  const std::size_t end = text.find(" sur ");
  if (end == std::string::npos || text.find("...") != std::string::npos) return -1;
  long long count = 0;
  for (char c : text.substr(0, end))
    if (c >= '0' && c <= '9') count = count * 10 + (c - '0');
  return count;
}

TEST(LiveCountViewTest, TheCountArrivesThroughTheViewsOwnLoop) {
  SetUILanguage(kLangFrench);
  SetRegionalSettings(RegionalSettingsForLanguage(kLangFrench));
  TemporaryDirectory directory;
  demo::SSample sample;
  const orva::Result loaded = demo::LoadSample(SampleFolder(directory), sample);
  ASSERT_TRUE(loaded) << loaded.message;
  qt::CQtView view;
  RecordSetMatchCounter counter(*sample.records, *sample.rubric, *gDefaultRelationsArray);
  const std::unique_ptr<CCondition> filter = demo::SampleFilter(*sample.rubric);
  CFilterDlg dialog(sample.rubric, filter.get());
  dialog.SetUseDicoFlags(false);
  dialog.SetMatchCounter(&counter);
  long long before = -1;
  long long after = -1;
  QTimer::singleShot(0, [&] {
    const HWND window = GetActiveWindow();  // the modal dialog just shown
    UserInput user(window);
    const HWND label = GetDlgItem(window, IDC_MATCHCOUNT);
    auto shown = [label] { return ShownCount(StoredWindowText(label)); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() >= 0; }, 20000)) << StoredWindowText(label);
    before = shown();
    const HWND tree = user.Control(IDC_FILTERTREE);
    const auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    const auto city = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(root)));
    user.SelectTreeItem(IDC_FILTERTREE, reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(city))));
    user.Type(IDC_PARAMEDIT, "100");  // Montant at least 100 instead of 5 000
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() >= 0 && shown() != before; }, 20000)) << StoredWindowText(label);
    after = shown();
    user.Click(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  const std::unique_ptr<CCondition> result(dialog.GetCondition());
  ASSERT_TRUE(result);
  long long matching = 0;
  for (int i = 0; i < sample.records->GetCount(); ++i) matching += result->Match(sample.records->GetRecord(i));
  EXPECT_GE(before, 0);
  EXPECT_EQ(after, matching);
  EXPECT_GT(after, before) << "a lower amount lets more orders through";
}

}  // namespace
}  // namespace orva::test
