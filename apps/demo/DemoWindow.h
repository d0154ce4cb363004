// The demo host's main window: the sample records in a table, the storage in use, and buttons
// that open the library's dialogs: the filter list to choose a filter (the table then shows
// only the matching records, and the count), the simple editor, the condition dialog, and a
// property sheet with the filter list page and the tree filter page; a language switch.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QComboBox>

#include <memory>
#include <string>

#include "apps/demo/DemoSample.h"
#include "editing/RecordSetMatchCounter.h"
#include "storage/FilterStorage.h"
#include "apps/storagenames/StorageName.h"


namespace demo {

// The demo's name in the user-interface language: its main window's title, which also captions
// the library's message boxes.
QString DemoTitle();

class CDemoWindow : public QMainWindow {
 public:
  // Shows the records of `sample` and the filters of the storage named `storageName`.
  CDemoWindow(SSample& sample, const std::string& storageName, StorageNameResult storage);

  // The filter applied now (null: every record) and the count of the records it matches.
  const CCondition* Filter() const { return m_filter.get(); }
  int MatchCount() const { return m_matchCount; }
  // Closes the storage, so that one that writes at Close (an XML file) writes what the dialogs
  // changed; says why when it could not.
  orva::Result CloseStorage();

 private:
  void ChooseFilter();
  void EditSimple();
  void EditCondition();
  void ShowProperties();
  void SwitchLanguage(int index);
  // Applies `filter` (null: none): the table and the count follow.
  void Apply(std::unique_ptr<CCondition> filter);
  void ApplyStored(UINT id);
  void RetranslateTexts();
  void FillTable();

  SSample& m_sample;
  std::string m_storageName;
  StorageNameResult m_storage;
  std::unique_ptr<CCondition> m_filter;
  int m_matchCount = 0;
  // Given to every editor the demo opens, so that each shows its live count of the records.
  orva::RecordSetMatchCounter m_liveCounter;

  QLabel* m_storageLabel;
  QLabel* m_countLabel;
  QPushButton* m_chooseButton;
  QPushButton* m_simpleButton;
  QPushButton* m_conditionButton;
  QPushButton* m_propertiesButton;
  QComboBox* m_language;
  QTableWidget* m_table;
};

}  // namespace demo
