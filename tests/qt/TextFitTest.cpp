// Every text of every dialog template, measured with the font the Qt view draws it in, against
// the room its control gives it (less the control's own parts: a button's border, the box or
// bullet of a check box or radio button, a combo box's arrow), in both languages at scales 1,
// 1.5 and 2; and the lines a closed combo box shows (relation names, quarters, relative dates).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/DictionaryStringIds.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/ComboBoxEx.h"
#include "platform/Dialog.h"
#include "platform/Encoding.h"
#include "platform/PropertySheet.h"
#include "platform/Resources.h"
#include "platform/Static.h"
#include "platform/Window.h"
#include "platform/WindowStyles.h"
#include "platform/qt/QtView.h"
#include "platform/qt/WindowWidget.h"
#include "relations/Catalogue.h"
#include "relations/LibraryStrings.h"
#include "resources/ResourceIds.h"
#include "tests/support/NotificationSpy.h"

namespace orva::test {
namespace {

struct FitCase {
  const char* name;
  double scale;
  LANGID language;
};

void PrintTo(const FitCase& fitCase, std::ostream* out) { *out << fitCase.name; }

const FitCase kFitCases[] = {
    {"FrenchAtOne", 1.0, kLangFrench},          {"GermanAtOne", 1.0, kLangSwissGerman},
    {"FrenchAtOneAndAHalf", 1.5, kLangFrench},  {"GermanAtOneAndAHalf", 1.5, kLangSwissGerman},
    {"FrenchAtTwo", 2.0, kLangFrench},          {"GermanAtTwo", 2.0, kLangSwissGerman},
};

constexpr UINT kTemplates[] = {IDD_FILTER, IDD_FILTERLIST, IDD_FILTERLISTPAGE, IDD_FILTERPAGE, IDD_SIMPLEFILTER,
                               IDD_CONDITION};

std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowText(window, text, int(sizeof text));
  return text;
}

// The library's strings with ids first..last in the current language (missing ids skipped).
std::vector<std::string> Strings(UINT first, UINT last) {
  std::vector<std::string> strings;
  for (UINT id = first; id <= last; ++id)
    if (const std::string* text = FindResourceString(id)) strings.push_back(*text);
  return strings;
}

// The lines a closed combo box of the templates may show, with the width of the image before
// them (the variable picker's icon), in the view's pixels.
std::vector<std::string> ComboLines(int id) {
  switch (id) {
    case IDC_RELATION: return Strings(IDS_REL_ALL, IDS_REL_FROM_TODAY);
    case IDC_PARAMCOMBOLIST: return Strings(IDS_QUARTER_FIRST, IDS_FROMTODAY_FIRST + 12);
    case IDC_VARIABLE: return Strings(IDS_DICO_DEFAULTALLVARS, IDS_DICO_DEFAULTALLVARS);
    default: return {};
  }
}

// A caption as it is seen: each "&" that marks a mnemonic dropped, "&&" shown as "&".
QString Shown(const std::string& text) {
  QString shown = qt::ToQt(text.c_str());
  for (qsizetype at = 0; at < shown.size(); ++at)
    if (shown[at] == '&') shown.remove(at, 1);
  return shown;
}

class TextFitTest : public testing::TestWithParam<FitCase> {
 protected:
  void SetUp() override {
    m_savedLanguage = GetUILanguage();
    SetUILanguage(GetParam().language);
    m_view = std::make_unique<qt::CQtView>(GetParam().scale);
    ASSERT_TRUE(m_owner.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 400), nullptr, 0));
  }
  void TearDown() override {
    m_owner.DestroyWindow();
    m_view.reset();
    SetUILanguage(m_savedLanguage);
  }

  // What does not fit in control `child` of template `id`, one line a fault; empty when all fits.
  std::vector<std::string> Faults(UINT id, HWND child) const {
    QWidget* widget = m_view->WidgetOf(child);
    if (!widget) return {"control " + std::to_string(GetDlgCtrlID(child)) + " has no widget"};
    const QFontMetricsF metrics(widget->font());
    const QStyle* style = widget->style();
    const std::string text = TextOf(child);
    const DWORD windowStyle = DWORD(GetWindowLongPtr(child, GWL_STYLE));
    const QRect area = widget->rect();
    std::vector<std::string> faults;
    auto fault = [&](const std::string& shown, const QSizeF& needed, const QSize& room) {
      faults.push_back("template " + std::to_string(id) + ", control " + std::to_string(short(GetDlgCtrlID(child))) +
                       ", \"" + AnsiToUtf8(shown) + "\": needs " + std::to_string(int(needed.width() + 0.999)) + " x " +
                       std::to_string(int(needed.height() + 0.999)) + " pixels, has " + std::to_string(room.width()) +
                       " x " + std::to_string(room.height()));
    };
    // A text on one line in `room`, or wrapped at words when `wrap` is set.
    auto check = [&](const std::string& shown, const QRect& room, bool wrap) {
      const QSizeF needed = wrap ? metrics.boundingRect(QRectF(room), Qt::TextWordWrap | Qt::TextShowMnemonic,
                                                         qt::ToQt(shown.c_str())).size()
                                 : QSizeF(metrics.horizontalAdvance(Shown(shown)), metrics.height());
      if (needed.width() > room.width() || needed.height() > room.height()) fault(shown, needed, room.size());
    };
    if (IsWindowClass(child, WC_STATIC)) {
      if (!text.empty()) check(text, area, true);
    } else if (IsWindowClass(child, WC_BUTTON)) {
      QStyleOptionButton option;
      option.initFrom(widget);
      option.text = qt::ToQt(text.c_str());
      switch (windowStyle & BS_TYPEMASK) {
        case BS_GROUPBOX: {
          QStyleOptionGroupBox group;
          group.initFrom(widget);
          group.text = option.text;
          group.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
          const QRect label = style->subControlRect(QStyle::CC_GroupBox, &group, QStyle::SC_GroupBoxLabel, widget);
          check(text, QRect(label.left(), label.top(), area.right() - label.left(), label.height()), false);
          break;
        }
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: {
          const int border = style->pixelMetric(QStyle::PM_ButtonMargin, &option, widget) +
                             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, widget);
          check(text, area.adjusted(0, 0, -border, -2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth)), false);
          break;
        }
        default: {
          const bool radio = (windowStyle & BS_TYPEMASK) == BS_AUTORADIOBUTTON || (windowStyle & BS_TYPEMASK) == BS_RADIOBUTTON;
          const QRect contents = style->subElementRect(
              radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, widget);
          check(text, contents, windowStyle & BS_MULTILINE);
        }
      }
    } else if (IsWindowClass(child, WC_COMBOBOX) || IsWindowClass(child, WC_COMBOBOXEX)) {
      QStyleOptionComboBox option;
      option.initFrom(widget);
      QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, widget);
      // The label keeps a pixel free at each side; the picker's icon stands before its text.
      field.adjust(1, 0, -1, 0);
      if (IsWindowClass(child, WC_COMBOBOXEX)) field.setLeft(field.left() + int(16 * GetParam().scale) + 4);
      for (const std::string& line : ComboLines(GetDlgCtrlID(child))) check(line, field, false);
    }
    return faults;
  }

  std::unique_ptr<qt::CQtView> m_view;
  CWnd m_owner;

 private:
  LANGID m_savedLanguage = kLangFrench;
};

// The view draws in the layer's dialog face, at the size whose letters fill the base units.
TEST_P(TextFitTest, TheViewsFontIsTheLayersFaceSizedToItsDialogUnits) {
  const QFont font = qt::DialogFont(GetParam().scale);
  EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(kDialogFontFace))
      << "the dialog face is not installed (scripts/install-deps installs it)";
  const SIZE units = DialogBaseUnits("MS Sans Serif", 8);
  const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const double average = QFontMetricsF(font).horizontalAdvance(letters) / double(letters.size());
  EXPECT_LE(average, units.cx * GetParam().scale);
  EXPECT_GT(average, (units.cx - 0.5) * GetParam().scale) << "a smaller font than the units allow";
  EXPECT_LE(QFontMetricsF(font).height(), units.cy * GetParam().scale);
  // The horizontal base unit as the desktop rounds it from the letters' whole-pixel widths.
  int sum = 0;
  for (const QChar letter : letters) sum += QFontMetrics(font).horizontalAdvance(letter);
  EXPECT_EQ((sum / 26 + 1) / 2, int(units.cx * GetParam().scale));
}

TEST_P(TextFitTest, EveryTextOfEveryTemplateFitsItsControl) {
  for (UINT id : kTemplates) {
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(id, &m_owner)) << id;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      for (const std::string& fault : Faults(id, child)) ADD_FAILURE() << fault;
    dialog.DestroyWindow();
  }
}

// A sheet's tab shows its page's caption whole in the rectangle the tab control gives it, with
// the room a style's tab bar leaves beside its text.
TEST_P(TextFitTest, TabsShowTheirPagesCaptionsWhole) {
  const HWND tabs = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 200, m_owner.GetSafeHwnd(),
                                   0, nullptr, nullptr);
  ASSERT_NE(tabs, nullptr);
  QWidget* widget = m_view->WidgetOf(tabs);
  ASSERT_NE(widget, nullptr);
  const QFontMetricsF metrics(widget->font());
  const int space = widget->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, widget);
  const double scale = GetParam().scale;
  int index = 0;
  for (UINT id : {IDD_FILTERLISTPAGE, IDD_FILTERPAGE}) {
    const DialogTemplate* page = FindResourceDialogTemplate(id);
    ASSERT_NE(page, nullptr);
    SendMessage(tabs, TCM_INSERTITEM, WPARAM(index), LPARAM(page->caption.c_str()));
    RECT tab{};
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, WPARAM(index), LPARAM(&tab)));
    const std::string name = "template " + std::to_string(id) + ", tab \"" + AnsiToUtf8(page->caption) + "\"";
    EXPECT_LE(metrics.horizontalAdvance(Shown(page->caption)) + space, (tab.right - tab.left) * scale) << name;
    EXPECT_LE(metrics.height() + 4, (tab.bottom - tab.top) * scale) << name;
    ++index;
  }
  DestroyWindow(tabs);
}

INSTANTIATE_TEST_SUITE_P(ScalesAndLanguages, TextFitTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orva::test
