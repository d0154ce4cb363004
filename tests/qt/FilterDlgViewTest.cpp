// The tree filter dialog and the demo host through the Qt view, offscreen, with Qt's input
// events: a click on the pixel of a condition's and/or mark, a drag of one row onto another,
// and the language switch of the demo's main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>
#include <set>

#include "apps/demo/DemoSample.h"
#include "apps/demo/DemoWindow.h"
#include "editing/FilterDlg.h"
#include "platform/Resources.h"
#include "platform/TreeView.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/qt/QtView.h"
#include "platform/qt/WindowWidget.h"
#include "resources/ResourceIds.h"
#include "tests/qt/ViewTestHelpers.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {
namespace {

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
  return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, LPARAM(item)));
}

class FilterDlgViewTest : public testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    SetUILanguage(kLangFrench);
    const orva::Result loaded = demo::LoadSample(SampleFolder(m_directory), m_sample);
    ASSERT_TRUE(loaded) << loaded.message;
    m_view = std::make_unique<qt::CQtView>(GetParam());
  }

  // Runs the tree filter dialog on the sample filter; `act` gets the tree's widget and the tree,
  // then the dialog ends with OK and its tree is returned.
  template <typename Act>
  std::unique_ptr<CCondition> RunDialog(Act act) {
    const std::unique_ptr<CCondition> filter = demo::SampleFilter(*m_sample.rubric);  // the dialog copies it
    CFilterDlg dialog(m_sample.rubric, filter.get());
    dialog.SetUseDicoFlags(false);
    QTimer::singleShot(0, [this, act] {
      const HWND window = NewestTopLevel();
      const HWND tree = GetDlgItem(window, IDC_FILTERTREE);
      act(m_view->WidgetOf(tree), tree, UserInput(window));
      QTest::mouseClick(m_view->WidgetOf(GetDlgItem(window, IDOK)), Qt::LeftButton);
    });
    if (dialog.DoModal() != IDOK) return nullptr;
    return std::unique_ptr<CCondition>(dialog.GetCondition());
  }

  // The pixel of a part of an item's row in the view.
  QPoint Pixel(const UserInput& user, HTREEITEM item, ItemPart part) const {
    const POINT point = user.TreeItemPoint(IDC_FILTERTREE, item, part);
    return QPoint(int(point.x * GetParam()), int(point.y * GetParam()));
  }

  TemporaryDirectory m_directory;
  demo::SSample m_sample;
  std::unique_ptr<qt::CQtView> m_view;
};

TEST_P(FilterDlgViewTest, AClickOnAConditionsMarkTogglesItsConjunction) {
  // The sample: Ville, Montant and a group, all joined by "et"; the group's second child by "ou".
  const auto filter = RunDialog([this](QWidget* widget, HWND tree, UserInput user) {
    const HTREEITEM second = Next(tree, Next(tree, Next(tree, nullptr, TVGN_ROOT), TVGN_CHILD), TVGN_NEXT);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, Pixel(user, second, ItemPart::kIcon));
  });
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->m_firstChild->m_next->m_conj, CCondition::eOr);
  EXPECT_EQ(filter->m_firstChild->m_next->m_next->m_conj, CCondition::eAnd) << "the others keep theirs";
}

// The root's funnel as the tree draws it: at scale 1 pixel for pixel; at a larger scale with
// colours between the image's own, as smooth scaling gives and blocks of pixels never do.
TEST_P(FilterDlgViewTest, ImagesAreDrawnSmoothlyAtLargerScales) {
  int blended = -1;
  RunDialog([this, &blended](QWidget* widget, HWND tree, UserInput) {
    const HTREEITEM root = Next(tree, nullptr, TVGN_ROOT);
    RECT part{};
    std::memcpy(&part, &root, sizeof root);
    ASSERT_TRUE(SendMessage(tree, kTreeGetPartRect, TVHT_ONITEMICON, LPARAM(&part)));
    TVITEM item{};
    item.mask = TVIF_IMAGE | TVIF_HANDLE;
    item.hItem = root;
    SendMessage(tree, TVM_GETITEM, 0, LPARAM(&item));
    const QImage source = qt::ImageOf(reinterpret_cast<HIMAGELIST>(SendMessage(tree, TVM_GETIMAGELIST, TVSIL_NORMAL)),
                                      item.iImage);
    ASSERT_FALSE(source.isNull());
    std::set<QRgb> own = {widget->palette().base().color().rgb()};
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x)
        if (qAlpha(source.pixel(x, y)) == 255) own.insert(source.pixel(x, y) | 0xFF000000u);
    const double scale = GetParam();
    const QImage drawn = widget->grab().toImage().copy(
        QRect(int(part.left * scale), int(part.top * scale), int(16 * scale), int(16 * scale)));
    blended = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) blended += !own.count(drawn.pixel(x, y) | 0xFF000000u);
  });
  if (GetParam() == 1.0) EXPECT_EQ(blended, 0);
  else EXPECT_GT(blended, 0);
}

// A drop on a collapsed group puts the dragged condition right after it.
TEST_P(FilterDlgViewTest, ADragOfOneRowOntoAGroupMovesTheCondition) {
  const auto filter = RunDialog([this](QWidget* widget, HWND tree, UserInput user) {
    const HTREEITEM first = Next(tree, Next(tree, nullptr, TVGN_ROOT), TVGN_CHILD);
    const HTREEITEM group = Next(tree, Next(tree, first, TVGN_NEXT), TVGN_NEXT);
    const QPoint from = Pixel(user, first, ItemPart::kLabel);
    const QPoint to = Pixel(user, group, ItemPart::kLabel);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QPoint shownAt;
    for (int step = 1; step <= 4; ++step) {
      QTest::mouseMove(widget, from + (to - from) * step / 4);
      QWidget* image = m_view->DragImage();
      EXPECT_TRUE(image->isVisible()) << "the drag image shows at step " << step;
      if (step > 1) {
        EXPECT_GT(image->y(), shownAt.y()) << "and follows the mouse down";
      }
      shownAt = image->pos();
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(m_view->DragImage()->isVisible()) << "the drag image goes with the drop";
  });
  ASSERT_TRUE(filter);
  ASSERT_EQ(filter->GetConjConditionCount(), 3);
  EXPECT_STREQ(filter->m_firstChild->GetVariable().GetString(), "AMOUNT");
  EXPECT_EQ(filter->m_firstChild->m_next->m_type, CCondition::eGroup);
  EXPECT_STREQ(filter->m_firstChild->m_next->m_next->GetVariable().GetString(), "CITY") << "Ville comes after the group";
}

TEST_P(FilterDlgViewTest, TheLanguageSwitchOpensTheDialogsWithTheOtherTexts) {
  const std::string path = m_directory.File("filters.xml");
  StorageNameResult storage = OpenNamedStorage("xml:" + path);
  ASSERT_TRUE(storage.storage) << storage.message;
  demo::CDemoWindow window(m_sample, "xml:" + path, std::move(storage));
  window.findChild<QComboBox*>()->setCurrentIndex(1);
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("ORVAFilters: Demonstration"));
  std::string caption;
  QTimer::singleShot(0, [&caption] {
    const HWND dialog = NewestTopLevel();
    char text[128] = {};
    GetWindowText(dialog, text, int(sizeof text));
    caption = text;
    UserInput(dialog).Close();
  });
  for (QPushButton* button : window.findChildren<QPushButton*>())
    if (button->text().contains(QString::fromUtf8("wählen"))) QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(caption.rfind("Verf\xFCgbare Filter", 0), 0u) << "the filter list in Swiss German: " << caption;
  SetUILanguage(kLangFrench);
}

INSTANTIATE_TEST_SUITE_P(Scales, FilterDlgViewTest, testing::Values(1.0, 1.5, 2.0),
                         [](const auto& info) {
                           return std::string(info.param == 1.0 ? "One" : info.param == 1.5 ? "OneAndAHalf" : "Two");
                         });

}  // namespace
}  // namespace orva::test
