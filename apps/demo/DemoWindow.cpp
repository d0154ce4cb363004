// The demo host's main window.
#include "apps/demo/DemoWindow.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dictionary/FieldText.h"
#include "dictionary/RelationsArray.h"
#include "editing/ConditionDlg.h"
#include "editing/FilterPage.h"
#include "editing/SimpleFilterDlg.h"
#include "filterlist/FilterListDlg.h"
#include "filterlist/FilterListPage.h"
#include "platform/ListView.h"
#include "platform/ModalLoop.h"
#include "platform/PropertySheet.h"
#include "platform/Window.h"
#include "resources/ResourceIds.h"
#include "platform/Resources.h"
#include "platform/qt/QtView.h"

namespace demo {

namespace {

// The main window's own texts; the library's dialogs bring theirs.
enum TextId { kTitle, kStorage, kCount, kChoose, kSimple, kCondition, kProperties, kTextCount };
struct SText {
  const char* french;
  const char* german;
};
// Text indexes this table with a TextId, so the rows must keep the order of the enum, and a new
// row needs its id at the same place before kTextCount.
const SText kTexts[kTextCount] = {
    {"ORVAFilters : démonstration", "ORVAFilters: Demonstration"},
    {"Filtres : %1", "Filter: %1"},
    {"%1 enregistrements sur %2", "%1 von %2 Datensätzen"},
    {"&Choisir un filtre…", "Filter &wählen…"},
    {"Filtre &simple…", "&Einfacher Filter…"},
    {"C&ondition…", "&Bedingung…"},
    {"&Propriétés…", "&Eigenschaften…"},
};

// Language 2055 takes the German column; any other id takes the French one.
QString Text(TextId id) {
  return QString::fromUtf8(orva::GetUILanguage() == 2055 ? kTexts[id].german : kTexts[id].french);
}

// The record columns the table shows.
const char* const kShownVariables[] = {"ORDER_NO", "CUSTOMER", "CITY", "ORDER_DATE", "STATUS", "AMOUNT"};

struct SLanguage {
  const char* name;
  LANGID id;
};
// The constructor fills the language box from these rows in order, and SwitchLanguage uses the
// box's index to find the id. The constructor also selects index 1 for 2055, so that row must stay
// second.
const SLanguage kLanguages[] = {{"Français", 1036}, {"Schweizerdeutsch", 2055}};

// For tests that drive the demo with real input events: where, on the screen, the first filter
// of the list just shown lies.
void TraceFirstListItem() {
  HWND dialog = nullptr;
  // The loop runs to the end and keeps the last top-level window of the enumeration, which is
  // taken for the dialog just opened.
  for (HWND window = orva::GetFirstTopLevelWindow(); window; window = orva::GetNextTopLevelWindow(window))
    dialog = window;
  const HWND list = dialog ? GetDlgItem(dialog, IDC_FILTERLIST) : nullptr;
  // LVM_GETITEMRECT reads from the left field which part of the item is wanted, then overwrites
  // the rectangle. It fails when the list has no first item, and then nothing is printed.
  RECT label{LVIR_LABEL, 0, 0, 0};
  QWidget* widget = orva::qt::CQtView::Current() ? orva::qt::CQtView::Current()->WidgetOf(list) : nullptr;
  if (!widget || !SendMessage(list, LVM_GETITEMRECT, 0, LPARAM(&label))) return;
  const double scale = orva::qt::CQtView::Current()->Scale();
  // The centre is taken in the list's own units, then scaled to the widget's and mapped to the
  // screen. With left 10, right 31 and scale 1.5, x is 41 / 2 = 20 in whole numbers, then 30.
  const QPoint centre = widget->mapToGlobal(QPoint(int((label.left + label.right) / 2 * scale), int((label.top + label.bottom) / 2 * scale)));
  std::printf("first filter at: %d %d\n", centre.x(), centre.y());
  std::fflush(stdout);
}

}  // namespace

QString DemoTitle() { return Text(kTitle); }

orva::Result CDemoWindow::CloseStorage() {
  return m_storage.storage ? CloseNamedStorage(*m_storage.storage, m_storageName) : orva::Result{};
}

// The sample is kept by reference and must outlive the window. Its records and rubric and the
// default catalogue are dereferenced here, so all three must exist by now.
CDemoWindow::CDemoWindow(SSample& sample, const std::string& storageName, StorageNameResult storage)
    : m_sample(sample),
      m_storageName(storageName),
      m_storage(std::move(storage)),
      m_liveCounter(*sample.records, *sample.rubric, *gDefaultRelationsArray) {
  // The widgets made below are children of this one, which setCentralWidget hands to the window;
  // Qt deletes them, so the raw pointer members need no delete.
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* buttons = new QHBoxLayout;
  m_chooseButton = new QPushButton(central);
  m_simpleButton = new QPushButton(central);
  m_conditionButton = new QPushButton(central);
  m_propertiesButton = new QPushButton(central);
  m_chooseButton->setObjectName("choose");
  m_simpleButton->setObjectName("simple");
  m_conditionButton->setObjectName("condition");
  m_propertiesButton->setObjectName("properties");
  m_language = new QComboBox(central);
  for (const SLanguage& language : kLanguages) m_language->addItem(QString::fromUtf8(language.name));
  m_language->setCurrentIndex(orva::GetUILanguage() == 2055 ? 1 : 0);
  for (QWidget* widget : {static_cast<QWidget*>(m_chooseButton), static_cast<QWidget*>(m_simpleButton),
                          static_cast<QWidget*>(m_conditionButton), static_cast<QWidget*>(m_propertiesButton)})
    buttons->addWidget(widget);
  buttons->addStretch();
  buttons->addWidget(m_language);
  m_storageLabel = new QLabel(central);
  m_countLabel = new QLabel(central);
  m_countLabel->setObjectName("count");
  m_table = new QTableWidget(central);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  layout->addLayout(buttons);
  layout->addWidget(m_storageLabel);
  layout->addWidget(m_table);
  layout->addWidget(m_countLabel);
  setCentralWidget(central);
  resize(900, 600);
  connect(m_chooseButton, &QPushButton::clicked, this, [this] { ChooseFilter(); });
  connect(m_simpleButton, &QPushButton::clicked, this, [this] { EditSimple(); });
  connect(m_conditionButton, &QPushButton::clicked, this, [this] { EditCondition(); });
  connect(m_propertiesButton, &QPushButton::clicked, this, [this] { ShowProperties(); });
  // Connected only once the box is filled and set. Adding the first item and choosing the index
  // both change the current index, and with an earlier connection each change would call
  // SwitchLanguage in the middle of construction.
  connect(m_language, &QComboBox::currentIndexChanged, this, [this](int index) { SwitchLanguage(index); });
  RetranslateTexts();
  Apply(nullptr);
}

void CDemoWindow::RetranslateTexts() {
  setWindowTitle(DemoTitle());
  AfxSetAppName(orva::qt::FromQt(DemoTitle()).c_str());
  m_storageLabel->setText(Text(kStorage).arg(QString::fromStdString(ShownStorageName(m_storageName))));
  m_chooseButton->setText(Text(kChoose));
  m_simpleButton->setText(Text(kSimple));
  m_conditionButton->setText(Text(kCondition));
  m_propertiesButton->setText(Text(kProperties));
  // The first arg replaces %1 and the second %2: 12 matches among 40 records give "12 von 40
  // Datensätzen" in German.
  m_countLabel->setText(Text(kCount).arg(m_matchCount).arg(m_sample.records->GetCount()));
}

void CDemoWindow::SwitchLanguage(int index) {
  if (index < 0 || index >= int(std::size(kLanguages))) return;
  // The library's windows are made anew each time they open, in the language now set.
  orva::SetUILanguage(kLanguages[index].id);
  RetranslateTexts();
  FillTable();
}

// Takes ownership and destroys the filter applied before. PreProcess runs before FillTable, which
// calls Match on the records, and FillTable runs before RetranslateTexts, which shows the count
// left in m_matchCount.
void CDemoWindow::Apply(std::unique_ptr<CCondition> filter) {
  m_filter = std::move(filter);
  if (m_filter) m_filter->PreProcess(m_sample.rubric, gDefaultRelationsArray);
  FillTable();
  RetranslateTexts();
  std::printf("count: %d\n", m_matchCount);
  std::fflush(stdout);
}

void CDemoWindow::FillTable() {
  const DRubric& rubric = *m_sample.rubric;
  const CRecordSet& records = *m_sample.records;
  m_table->clear();
  m_table->setColumnCount(int(std::size(kShownVariables)));
  std::vector<const DVariable*> columns;
  QStringList headers;
  for (const char* name : kShownVariables) {
    // Each name in kShownVariables must be a variable of the rubric, as the pointer found is used
    // at once for the header.
    columns.push_back(rubric.FindVariable(name));
    headers << orva::qt::ToQt(columns.back()->GetHeader().GetString());
  }
  m_table->setHorizontalHeaderLabels(headers);
  // Maps table rows to record numbers, which differ under a filter: if only records 1 and 3 match,
  // m_matchCount is 2 and table row 1 shows record 3.
  std::vector<int> shown;
  for (int i = 0; i < records.GetCount(); ++i)
    if (!m_filter || m_filter->Match(records.GetRecord(i))) shown.push_back(i);
  m_matchCount = int(shown.size());
  m_table->setRowCount(m_matchCount);
  for (int row = 0; row < m_matchCount; ++row) {
    for (int column = 0; column < int(columns.size()); ++column) {
      const std::string cell = FormatField(*columns[std::size_t(column)], 0, records.GetRecord(shown[std::size_t(row)]));
      m_table->setItem(row, column, new QTableWidgetItem(QString::fromStdString(cell)));
    }
  }
  m_table->resizeColumnsToContents();
}

void CDemoWindow::ApplyStored(UINT id) {
  // An id of 0 stands for no selection and leaves the filter applied now in place.
  if (!m_storage.storage || id == 0) return;
  UINT loaded = id;
  Apply(std::unique_ptr<CCondition>(
      m_storage.storage->LoadFilter(m_sample.rubric->GetDDFName(), loaded, m_sample.rubric, gDefaultRelationsArray)));
}

void CDemoWindow::ChooseFilter() {
  if (!m_storage.storage) return;
  CFilterListDlg dialog(m_sample.rubric, m_storage.storage.get(), gDefaultRelationsArray, 1, 0);
  dialog.SetUseDicoFlags(false);  // its editors offer every variable, as the demo's others do
  dialog.SetMatchCounter(&m_liveCounter);
  // The zero timer fires when the event loop next runs, which is inside DoModal with the dialog
  // open; a direct call here would come before the dialog is shown.
  if (std::getenv("ORVA_DEMO_TRACE")) QTimer::singleShot(0, this, [] { TraceFirstListItem(); });
  if (dialog.DoModal() == IDOK) ApplyStored(dialog.GetSelected());
}

void CDemoWindow::EditSimple() {
  CSimpleFilterDlg dialog(m_sample.rubric, m_filter.get());  // the editors work on a copy
  dialog.SetUseDicoFlags(false);
  dialog.SetMatchCounter(&m_liveCounter);
  // The unique_ptr takes over the condition that the dialog hands out, so it is not copied again.
  if (dialog.DoModal() == IDOK) Apply(std::unique_ptr<CCondition>(dialog.GetCondition()));
}

void CDemoWindow::EditCondition() {
  CCondition condition;
  CConditionDlg dialog(&condition, m_sample.rubric);
  dialog.SetUseDicoFlags(false);
  dialog.SetMatchCounter(&m_liveCounter);
  // Apply keeps its filter beyond this method, while the dialog and the condition it edits are
  // locals, so the result is copied.
  if (dialog.DoModal() == IDOK && dialog.GetCondition()) Apply(std::make_unique<CCondition>(*dialog.GetCondition()));
}

void CDemoWindow::ShowProperties() {
  if (!m_storage.storage) return;
  CFilterListPage listPage(m_sample.rubric, m_storage.storage.get());
  listPage.SetUseDicoFlags(false);
  listPage.SetMatchCounter(&m_liveCounter);
  CFilterPage filterPage(m_sample.rubric, m_filter.get());
  filterPage.SetUseDicoFlags(false);
  filterPage.SetMatchCounter(&m_liveCounter);
  CPropertySheet sheet(m_sample.rubric->GetHeader());
  sheet.AddPage(&listPage);
  sheet.AddPage(&filterPage);
  if (sheet.DoModal() != IDOK) return;
  // The tree page goes first: a condition from it is applied and the list's selection is ignored.
  // Only when it gives none is the selected stored filter loaded.
  if (std::unique_ptr<CCondition> edited{filterPage.GetCondition()}) Apply(std::move(edited));
  else ApplyStored(listPage.GetSelected());
}

}  // namespace demo
