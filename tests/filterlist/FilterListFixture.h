// What the filter list tests share: the storages they run on (registry hive, XML file, SQLite
// and PostgreSQL tables, each in a place of its own), a rubric, stored filters to start from,
// the stored filters read back by a fresh storage object, and readings of the list on screen.
// Language and regional settings are pinned as for the editors (EditorEnvironment).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/Rubric.h"
#include "hosts/DatabaseFilterTable.h"
#include "platform/Resources.h"
#include "storage/FilterStorage.h"
#include "tests/editing/FilterEditorFixture.h"
#include "tests/support/PrivateHive.h"
#include "tests/support/ScriptedModalDriver.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {

enum class StorageKind { kRegistry, kXml, kSqlite, kPostgres };

// What a storage does with a rename to an empty text, as the list's user sees it afterwards.
enum class EmptyRename { kKeepsNameSetsAutomatic, kStoresEmptyName, kStoresEmptyNameSetsAutomatic };

struct StorageCase {
  const char* name;
  StorageKind kind;
  EmptyRename emptyRename;
  bool rowLocks;  // locks held by another process are refused (every storage now)
  bool locksNeedTheFilter;  // a lock of a filter that is gone fails (a table's row lock)
};

inline void PrintTo(const StorageCase& storage, std::ostream* out) { *out << storage.name; }

// Every storage the list runs on; PostgreSQL unless its cases are opted out.
std::vector<StorageCase> ListStorages();
// The storages whose locks another process can hold.
std::vector<StorageCase> LockingStorages();

struct StoredFilter {
  UINT id;
  std::string name;
  friend bool operator==(const StoredFilter&, const StoredFilter&) = default;
};
void PrintTo(const StoredFilter& filter, std::ostream* out);

// One storage of a kind in a private place (its own hive, directory, table).
class StorageUnderTest {
 public:
  explicit StorageUnderTest(StorageKind kind);
  ~StorageUnderTest();

  // Empty when the storage can be used, else why not (for ORVA_REQUIRE_DATABASE).
  const std::string& Unavailable() const { return m_unavailable; }
  bool ShouldSkip() const { return m_skip; }

  // The opened storage the list works on.
  CFilterStorage* Storage() { return m_storage.get(); }
  // A storage of the same kind that was never opened.
  std::unique_ptr<CFilterStorage> Unopened() const;
  // A second, independent storage object over the same place, opened as it is: the XML file
  // may lack what the storage under test has not written yet (enough to take locks).
  std::unique_ptr<CFilterStorage> Another() const { return Open(); }
  // A second, independent storage object over the same place. For the XML file the storage
  // under test is closed first (the file is written then), and reopened after.
  std::unique_ptr<CFilterStorage> Fresh();
  // The rubric's filters as a fresh storage object enumerates them.
  std::vector<StoredFilter> Stored(const CString& rubric);
  // The stored tree of filter `id`, read by a fresh storage object; null when none.
  std::unique_ptr<CCondition> StoredTree(const CString& rubric, UINT id);
  // The storage name that the orvafilter tool opens for this place; empty when it has none.
  std::string ToolName() const;
  // Where a second process opens its own table (SQLite file or PostgreSQL table).
  std::unique_ptr<CDatabaseFilterTable> OpenTable() const;

 private:
  std::unique_ptr<CFilterStorage> Open() const;

  StorageKind m_kind;
  PrivateHive m_hive;
  std::unique_ptr<TableDatabase> m_database;
  std::vector<std::unique_ptr<CDatabaseFilterTable>> m_tables;
  std::unique_ptr<CFilterStorage> m_storage;
  std::string m_unavailable;
  bool m_skip = false;
};

// The rubric of the tests: "CLIENTS", header "Clients", with a text variable "Ville" marked for
// the global macros and a number variable "Age".
DRubric& ClientsRubric();
extern const CString kClients;
// Another rubric name, whose filters never show in the list of "CLIENTS".
extern const CString kSuppliers;

// A stored filter's tree: a group named `name` with two tests.
std::unique_ptr<CCondition> MakeFilterTree(const char* name);
// Saves new filters of these names in the rubric; their identifiers in order.
std::vector<UINT> SaveFilters(CFilterStorage& storage, const CString& rubric, std::initializer_list<const char*> names);
// A tree written out field by field, to compare two trees.
std::string DescribeTree(const CCondition& tree);

// The editor's part of a flow: the root is renamed with F2 and the editor ends with OK; a new
// filter's root (a test without relation, which OK refuses) is first made a group. Or the
// editor is cancelled.
enum class Root { kAsItIs, kMadeAGroup };
ScriptedModalDriver::Step NameTheFilter(const char* name, Root root = Root::kAsItIs);
ScriptedModalDriver::Step CancelTheEditor();

// The list view on screen: item texts, the selected position (-1 when none), item data.
std::vector<std::string> ListTexts(HWND list);
int SelectedItem(HWND list);
std::vector<UINT> ListIdentifiers(HWND list);

}  // namespace orva::test
