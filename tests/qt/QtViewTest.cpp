// The Qt view through Qt's own input events (QTest), offscreen: what a person clicks and types
// in the Qt windows reaches the layer, and what the layer holds is what the windows show.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/ComboBoxEx.h"
#include "platform/Dialog.h"
#include "platform/ModalLoop.h"
#include "platform/PropertySheet.h"
#include "platform/Resources.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/qt/QtView.h"
#include "resources/ResourceIds.h"

namespace {

using orva::qt::CQtView;

// One QApplication for the test program, on Qt's offscreen platform.
class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // Qt chooses its platform plugin while the QApplication is constructed, so the variable has to
    // be set first. The final 1 overwrites a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so these are
    // static rather than locals of SetUp.
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    m_application = std::make_unique<QApplication>(argc, argv);
  }
  // Destroys the application when the tests are over, not during static destruction, when Qt's own
  // globals may already be gone.
  void TearDown() override { m_application.reset(); }

 private:
  std::unique_ptr<QApplication> m_application;
};

// Registration happens during static initialization, so RUN_ALL_TESTS finds the environment and
// calls its SetUp before the first test. GoogleTest takes ownership of the object, so nothing here
// deletes it.
const testing::Environment* const kQtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

// Types `text` into `window` as a keyboard does, one key event a character (QTest::keyClicks
// knows only ASCII keys).
void TypeText(QWidget* window, const QString& text) {
  // Key code 0 leaves the character in the event's text only. sendEvent delivers synchronously,
  // which is why the events can live on the stack.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(window, &release);
  }
}

// The condition dialog's template as a plain dialog, shown by a view at `scale`.
class QtViewTest : public testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    orva::SetUILanguage(kLangFrench);
    // The view is built before the dialog and, in TearDown, released after the dialog's window is
    // destroyed, so it is there for the window's whole life.
    m_view = std::make_unique<CQtView>(GetParam());
    ASSERT_TRUE(m_dialog.Create(IDD_CONDITION));
  }
  void TearDown() override {
    m_dialog.DestroyWindow();
    m_view.reset();
  }
  HWND Control(int id) const { return GetDlgItem(m_dialog.GetSafeHwnd(), id); }
  QWidget* Widget(int id) const { return m_view->WidgetOf(Control(id)); }

  std::unique_ptr<CQtView> m_view;
  CDialog m_dialog;
};

TEST_P(QtViewTest, EveryControlStandsWhereTheLayerPutsIt) {
  RECT dialogRect{};
  GetWindowRect(m_dialog.GetSafeHwnd(), &dialogRect);
  const double scale = GetParam();
  int compared = 0;
  for (HWND child = GetWindow(m_dialog.GetSafeHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    QWidget* widget = m_view->WidgetOf(child);
    ASSERT_NE(widget, nullptr);
    RECT rect{};
    GetWindowRect(child, &rect);
    // GetWindowRect gives screen coordinates, so the dialog's origin is subtracted before scaling.
    // The product is truncated: an offset of 7 at scale 1.5 is 10.5 and must give pixel 10.
    EXPECT_EQ(widget->x(), int((rect.left - dialogRect.left) * scale)) << GetDlgCtrlID(child);
    EXPECT_EQ(widget->y(), int((rect.top - dialogRect.top) * scale)) << GetDlgCtrlID(child);
    EXPECT_EQ(widget->width(), int((rect.right - rect.left) * scale)) << GetDlgCtrlID(child);
    // A combo box's rectangle holds its dropped list; the closed box is drawn one line high.
    const bool combo = orva::IsWindowClass(child, WC_COMBOBOX) || orva::IsWindowClass(child, WC_COMBOBOXEX);
    if (!combo) {
      EXPECT_EQ(widget->height(), int((rect.bottom - rect.top) * scale)) << GetDlgCtrlID(child);
    }
    // isVisibleTo asks whether the widget would show if its window did, which matches the
    // control's own WS_VISIBLE bit and does not depend on the dialog being on screen.
    EXPECT_EQ(widget->isVisibleTo(widget->window()), bool(GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE));
    ++compared;
  }
  // Guards against an empty or cut-short child list, with which the loop would pass having
  // compared little or nothing.
  EXPECT_GT(compared, 10);
}

TEST_P(QtViewTest, AClickOnARadioButtonChecksItInTheLayer) {
  QTest::mouseClick(Widget(IDC_ISCONJ), Qt::LeftButton);
  EXPECT_EQ(SendMessage(Control(IDC_ISCONJ), BM_GETCHECK), LRESULT(BST_CHECKED));
  // The second click must do two things: check its own button and clear the one checked before.
  QTest::mouseClick(Widget(IDC_ISTEST), Qt::LeftButton);
  EXPECT_EQ(SendMessage(Control(IDC_ISTEST), BM_GETCHECK), LRESULT(BST_CHECKED));
  EXPECT_EQ(SendMessage(Control(IDC_ISCONJ), BM_GETCHECK), LRESULT(BST_UNCHECKED)) << "the group clears";
}

TEST_P(QtViewTest, TypingInABoxStoresTheTextAndTabMovesOn) {
  QTest::mouseClick(Widget(IDC_NAME), Qt::LeftButton);
  // The typing below goes to whichever control has the layer's focus, so the rest of the test
  // means nothing if the click did not move it.
  ASSERT_EQ(GetFocus(), Control(IDC_NAME));
  QWidget* window = m_view->WidgetOf(m_dialog.GetSafeHwnd());
  // The keys are sent to the dialog's window, not to the box's widget; the text reaches IDC_NAME
  // through the layer's focus.
  TypeText(window, QString::fromUtf8("Montant élevé"));
  char text[64] = {};
  GetWindowText(Control(IDC_NAME), text, int(sizeof text));
  EXPECT_STREQ(text, "Montant \xE9lev\xE9") << "Windows-1252 in the layer";
  // Each é is one byte, 0xE9, in the layer, so one Backspace removes the whole last letter.
  QTest::keyClick(window, Qt::Key_Backspace);
  GetWindowText(Control(IDC_NAME), text, int(sizeof text));
  EXPECT_STREQ(text, "Montant \xE9lev");
  QTest::keyClick(window, Qt::Key_Tab);
  EXPECT_NE(GetFocus(), Control(IDC_NAME));
  QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(GetFocus(), Control(IDC_NAME)) << "Shift+Tab comes back in the template's order";
}

TEST_P(QtViewTest, AMessageBoxAnswerReachesTheLayer) {
  // MessageBox blocks until it is answered, so the answer is queued beforehand; the zero timer
  // fires once the box's event loop runs.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QString::fromUtf8("Supprimer le filtre « Été » ?"));
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  });
  EXPECT_EQ(MessageBox(m_dialog.GetSafeHwnd(), "Supprimer le filtre \xAB \xC9t\xE9 \xBB ?", "Filtres", MB_YESNO | MB_ICONQUESTION),
            IDYES);
}

TEST_P(QtViewTest, AModalDialogEndsWithTheButtonClickedInItsWindow) {
  CDialog modal(IDD_FILTERLIST);
  QTimer::singleShot(0, [this] {
    HWND shown = nullptr;
    // The loop keeps the last top-level window that is not the fixture's own dialog, which is the
    // modal one just opened.
    for (HWND top = orva::GetFirstTopLevelWindow(); top; top = orva::GetNextTopLevelWindow(top))
      if (top != m_dialog.GetSafeHwnd()) shown = top;
    ASSERT_NE(shown, nullptr);
    QWidget* window = m_view->WidgetOf(shown);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    // The click on Cancel ends the modal loop, and DoModal below returns that button's id.
    QTest::mouseClick(m_view->WidgetOf(GetDlgItem(shown, IDCANCEL)), Qt::LeftButton);
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
}

// A message box speaks the language of the dialogs: its buttons' labels in that language, and
// the application's name as its title, never the program's file name.
struct MessageBoxCase {
  const char* name;
  LANGID language;
  UINT type;
  const char* appName;  // null: the host set none
  std::vector<std::pair<QMessageBox::StandardButton, const char*>> labels;
  const char* title;
};

const MessageBoxCase kMessageBoxCases[] = {
    {"FrenchYesNo", kLangFrench, MB_YESNO, nullptr, {{QMessageBox::Yes, "&Oui"}, {QMessageBox::No, "&Non"}}, "ORVAFilters"},
    {"GermanYesNo", kLangSwissGerman, MB_YESNO, "Gestion des commandes",
     {{QMessageBox::Yes, "&Ja"}, {QMessageBox::No, "&Nein"}}, "Gestion des commandes"},
    {"GermanYesNoCancel", kLangSwissGerman, MB_YESNOCANCEL, nullptr,
     {{QMessageBox::Yes, "&Ja"}, {QMessageBox::No, "&Nein"}, {QMessageBox::Cancel, "Abbrechen"}}, "ORVAFilters"},
    {"FrenchOkCancel", kLangFrench, MB_OKCANCEL, nullptr, {{QMessageBox::Ok, "OK"}, {QMessageBox::Cancel, "Annuler"}},
     "ORVAFilters"},
    {"GermanAbortRetryIgnore", kLangSwissGerman, MB_ABORTRETRYIGNORE, nullptr,
     {{QMessageBox::Abort, "&Abbrechen"}, {QMessageBox::Retry, "&Wiederholen"}, {QMessageBox::Ignore, "&Ignorieren"}},
     "ORVAFilters"},
    {"FrenchRetryCancel", kLangFrench, MB_RETRYCANCEL, nullptr,
     {{QMessageBox::Retry, "&Réessayer"}, {QMessageBox::Cancel, "Annuler"}}, "ORVAFilters"},
};

class MessageBoxLanguageTest : public testing::TestWithParam<MessageBoxCase> {
 protected:
  void SetUp() override {
    m_savedLanguage = orva::GetUILanguage();
    orva::SetUILanguage(GetParam().language);
    AfxSetAppName(GetParam().appName);
  }
  void TearDown() override {
    AfxSetAppName(nullptr);
    orva::SetUILanguage(m_savedLanguage);
  }

 private:
  LANGID m_savedLanguage = kLangFrench;
};

TEST_P(MessageBoxLanguageTest, ButtonsSpeakTheDialogsLanguageUnderTheApplicationsName) {
  CQtView view;
  bool shown = false;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = true;
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_NE(box->windowTitle(), QApplication::applicationName());
    EXPECT_EQ(box->buttons().size(), qsizetype(GetParam().labels.size()));
    for (const auto& [button, label] : GetParam().labels) {
      ASSERT_NE(box->button(button), nullptr) << label;
      EXPECT_EQ(box->button(button)->text(), QString::fromUtf8(label));
    }
    box->button(GetParam().labels.back().first)->click();
  });
  AfxMessageBox("Voulez-vous vraiment supprimer ce filtre ?", GetParam().type | MB_ICONQUESTION);
  EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Languages, MessageBoxLanguageTest, testing::ValuesIn(kMessageBoxCases),
                         [](const testing::TestParamInfo<MessageBoxCase>& info) { return std::string(info.param.name); });

// What a keyboard sends for Alt+G: Qt's key with the Alt modifier and the letter as its text.
TEST_P(QtViewTest, AltAndALetterPressTheMnemonicOfTheDialog) {
  QWidget* window = m_view->WidgetOf(m_dialog.GetSafeHwnd());
  ASSERT_EQ(SendMessage(Control(IDC_ISCONJ), BM_GETCHECK), LRESULT(BST_UNCHECKED));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::AltModifier, QStringLiteral("g"));
  QApplication::sendEvent(window, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_G, Qt::AltModifier, QStringLiteral("g"));
  QApplication::sendEvent(window, &release);
  EXPECT_EQ(SendMessage(Control(IDC_ISCONJ), BM_GETCHECK), LRESULT(BST_CHECKED)) << "\"&Groupe de conditions\"";
  EXPECT_EQ(GetFocus(), Control(IDC_ISCONJ));
}

// A press and release sent to the widget itself, past Qt's own blocking of a modal window's
// others: what the view does with input that reaches a window the layer disables.
void SendClick(QWidget* widget) {
  const QPointF centre = QRectF(widget->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

TEST_P(QtViewTest, AModalDialogStaysAboveItsBlockedOwnerCentredAndItsCloseBoxCancelsIt) {
  CDialog modal(IDD_CONDITION, &m_dialog);
  bool checked = false;
  QTimer::singleShot(0, [&] {
    const HWND shown = modal.GetSafeHwnd();
    QWidget* window = m_view->WidgetOf(shown);
    QWidget* owner = m_view->WidgetOf(m_dialog.GetSafeHwnd());
    ASSERT_TRUE(window && owner && window->windowHandle());
    EXPECT_TRUE(window->isWindow()) << "a window of its own, not drawn inside its owner's";
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->windowHandle()->transientParent(), owner->windowHandle());
    RECT ownerRect{}, rect{};
    GetWindowRect(m_dialog.GetSafeHwnd(), &ownerRect);
    GetWindowRect(shown, &rect);
    EXPECT_LE(std::abs((rect.left + rect.right) - (ownerRect.left + ownerRect.right)), 1) << "centred over the owner";
    const double scale = GetParam();
    EXPECT_EQ(window->geometry().topLeft(), QPoint(int(rect.left * scale), int(rect.top * scale)))
        << "where the layer put it";
    // The owner's controls are drawn as they are, and take no click while the dialog runs.
    EXPECT_TRUE(Widget(IDC_ISCONJ)->isEnabled());
    SendClick(Widget(IDC_ISCONJ));
    EXPECT_EQ(SendMessage(Control(IDC_ISCONJ), BM_GETCHECK), LRESULT(BST_UNCHECKED));
    checked = true;
    window->close();
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL) << "the close box cancels";
  EXPECT_TRUE(checked);
  SendClick(Widget(IDC_ISCONJ));
  EXPECT_EQ(SendMessage(Control(IDC_ISCONJ), BM_GETCHECK), LRESULT(BST_CHECKED)) << "the owner takes clicks again";
}

// A press in the view goes where the layer has it: on the first and the last pixel of an editable
// combo box's arrow it drops the list down (shown as a menu whose choice reaches the layer), on
// the pixel before the arrow it is a press in the edit part.
TEST_P(QtViewTest, APressWhereTheLayerPutsAComboBoxsArrowDropsItsListDown) {
  constexpr UINT kComboId = 4000;
  CComboBox combo;
  ASSERT_TRUE(
      combo.Create(CBS_DROPDOWN | WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 110, 120), &m_dialog, kComboId));
  for (const char* line : {"Lundi", "Mardi", "Mercredi"}) combo.AddString(line);
  QWidget* widget = m_view->WidgetOf(combo.m_hWnd);
  ASSERT_NE(widget, nullptr);
  COMBOBOXINFO parts;
  ASSERT_TRUE(combo.GetComboBoxInfo(&parts));
  const double scale = GetParam();
  EXPECT_EQ(widget->height(), int(parts.rcButton.bottom * scale)) << "the closed box, not the dropped list";
  // The view's first pixel at or after a layer coordinate.
  const auto pixel = [scale](LONG layer) { return int(std::ceil(layer * scale)); };
  struct Press {
    QPoint point;
    int downKeys;  // in the menu before Enter (none: Escape); -1: no menu expected
    const char* text;
  };
  const Press presses[] = {{QPoint(pixel(parts.rcButton.left), pixel(parts.rcButton.top)), 1, "Lundi"},
                           {QPoint(pixel(parts.rcButton.right) - 1, widget->height() - 1), 2, "Mardi"},
                           {QPoint(pixel(parts.rcButton.left), pixel(parts.rcButton.bottom) - 1), 0, "Mardi"},
                           {QPoint(pixel(parts.rcButton.left) - 1, pixel(parts.rcButton.top)), -1, "Mardi"}};
  // Answers the menu the next press shows, if it shows one; true once it has.
  const auto answerMenu = [](int downKeys) {
    auto shown = std::make_shared<bool>(false);
    QTimer::singleShot(0, [shown, downKeys] {
      QWidget* menu = QApplication::activePopupWidget();
      *shown = menu != nullptr;
      if (!menu) return;
      for (int key = 0; key < downKeys; ++key) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, downKeys > 0 ? Qt::Key_Return : Qt::Key_Escape);
    });
    return shown;
  };
  const auto expectLine = [&combo](const char* line) {
    EXPECT_EQ(GetFocus(), combo.m_hWnd);
    EXPECT_FALSE(combo.GetDroppedState()) << "closed again by the choice, or never dropped";
    char text[32] = {};
    GetWindowText(combo.m_hWnd, text, int(sizeof text));
    EXPECT_STREQ(text, line);
  };
  for (const Press& press : presses) {
    const auto menuShown = answerMenu(press.downKeys);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, press.point);
    QCoreApplication::processEvents();  // the timer runs here when no menu's loop ran it
    EXPECT_EQ(*menuShown, press.downKeys >= 0) << press.point.x() << "," << press.point.y();
    expectLine(press.text);
  }
  // A screen reader's request presses the arrow where the layer has it too.
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
  ASSERT_TRUE(reader && reader->actionInterface());
  reader->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  const auto menuShown = answerMenu(3);
  QCoreApplication::processEvents();
  EXPECT_TRUE(*menuShown);
  expectLine("Mercredi");
}

// GoogleTest allows only letters, digits and underscores in these names, so 1.5 is spelled out.
INSTANTIATE_TEST_SUITE_P(Scales, QtViewTest, testing::Values(1.0, 1.5),
                         [](const auto& info) { return info.param == 1.0 ? std::string("One") : std::string("OneAndAHalf"); });

// The library's two pages in a property sheet, shown by a view at a scale, in a language.
struct SheetCase {
  const char* name;
  double scale;
  LANGID language;
};

const SheetCase kSheetCases[] = {{"FrenchAtOne", 1.0, kLangFrench},
                                 {"GermanAtOne", 1.0, kLangSwissGerman},
                                 {"FrenchAtOneAndAHalf", 1.5, kLangFrench},
                                 {"GermanAtOneAndAHalf", 1.5, kLangSwissGerman}};

class SheetTabsViewTest : public testing::TestWithParam<SheetCase> {
 protected:
  void SetUp() override {
    m_savedLanguage = orva::GetUILanguage();
    orva::SetUILanguage(GetParam().language);
    m_view = std::make_unique<CQtView>(GetParam().scale);
  }
  void TearDown() override {
    m_view.reset();
    orva::SetUILanguage(m_savedLanguage);
  }

  std::unique_ptr<CQtView> m_view;

 private:
  LANGID m_savedLanguage = kLangFrench;
};

// A click in the view goes to the tab the layer has at that point: the first and the last pixel
// of each tab choose it, a pixel beside the last tab chooses none.
TEST_P(SheetTabsViewTest, AClickWhereTheLayerPutsATabChoosesItsPage) {
  CPropertyPage listPage(IDD_FILTERLISTPAGE);
  CPropertyPage filterPage(IDD_FILTERPAGE);
  CPropertySheet sheet("Commandes");
  sheet.AddPage(&listPage);
  sheet.AddPage(&filterPage);
  std::vector<int> pages;
  QTimer::singleShot(0, [&] {
    const HWND tabs = GetDlgItem(sheet.GetSafeHwnd(), AFX_IDC_TAB_CONTROL);
    QWidget* strip = m_view->WidgetOf(tabs);
    ASSERT_NE(strip, nullptr);
    RECT first{}, second{};
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, 0, LPARAM(&first)));
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, 1, LPARAM(&second)));
    // The view's first pixel at or after a layer coordinate.
    const auto pixel = [scale = GetParam().scale](LONG layer) { return int(std::ceil(layer * scale)); };
    const int lastRow = pixel(first.bottom) - 1;
    for (const QPoint point : {QPoint(pixel(second.left), pixel(second.top)), QPoint(pixel(first.right) - 1, lastRow),
                               QPoint(pixel(second.right) - 1, lastRow), QPoint(pixel(first.left), pixel(first.top)),
                               QPoint(pixel(second.right), lastRow)}) {
      QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, point);
      pages.push_back(int(SendMessage(tabs, TCM_GETCURSEL)));
    }
    EXPECT_TRUE(filterPage.IsWindowVisible() == FALSE && listPage.IsWindowVisible()) << "the chosen page shows";
    orva::UserInput(sheet.GetSafeHwnd()).Close();
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(pages, (std::vector<int>{1, 0, 1, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(ScalesAndLanguages, SheetTabsViewTest, testing::ValuesIn(kSheetCases),
                         [](const testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

}  // namespace
