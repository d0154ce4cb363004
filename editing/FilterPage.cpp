// The tree filter page: template IDD_FILTERPAGE, activation and deactivation, and the sheet's Cancel.
#include "editing/FilterPage.h"

IMPLEMENT_DYNCREATE(CFilterPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CFilterPage, CPropertyPage)
  ORVA_FILTER_EDITOR_MESSAGE_ENTRIES()
END_MESSAGE_MAP()

CFilterPage::CFilterPage(DRubric* rubric, CCondition* condition, CRelationsArray* relations)
    : CPropertyPage(IDD_FILTERPAGE), CFilterDlgBase(rubric, condition, relations, this) {}

void CFilterPage::SetMatchCounter(orva::MatchCounter* counter) {
  CFilterDlgBase::SetMatchCounter(counter);
  const orva::DialogTemplate* pageTemplate = Template();
  SetTemplateGrowth(counter && pageTemplate ? orva::LiveMatchCount::TemplateGrowth(*pageTemplate) : 0);
}

BOOL CFilterPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  ProcessInitDialog();
  return TRUE;
}

BOOL CFilterPage::OnSetActive() {
  ProcessSetActive();
  return CPropertyPage::OnSetActive();
}

BOOL CFilterPage::OnKillActive() {
  if (!ProcessOK()) return FALSE;
  return CPropertyPage::OnKillActive();
}

void CFilterPage::OnReset() {
  TakeBackWorkingTree();
  CPropertyPage::OnReset();
}

BOOL CFilterPage::PreTranslateMessage(MSG* message) {
  if (ProcessPreTranslateMessage(message)) return TRUE;
  return CPropertyPage::PreTranslateMessage(message);
}

void CFilterPage::DoDataExchange(CDataExchange* exchange) {
  CPropertyPage::DoDataExchange(exchange);
  ExchangeControls(exchange, DialogButtons::eNone);
}
