// The storages, rubric, trees and list readings of the filter list tests.
#include "tests/filterlist/FilterListFixture.h"

#include <cstdio>
#include <cstring>

#include "dictionary/Variable.h"
#include "hosts/SqliteFilterTable.h"
#include "platform/ListView.h"
#include "platform/TreeView.h"
#include "resources/ResourceIds.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterXMLStorage.h"

namespace orva::test {

namespace {

// Used both to open the registry storage and to build the tool's storage name, so that the two
// reach the same filters.
constexpr const char* kApplication = "Gestion";

// The first column also ends the names of the generated tests. The last one is true for the two
// tables alone, whose lock fails once the filter's row is gone.
const StorageCase kStorages[] = {
    {"Registry", StorageKind::kRegistry, EmptyRename::kKeepsNameSetsAutomatic, true, false},
    {"Xml", StorageKind::kXml, EmptyRename::kStoresEmptyName, true, false},
    {"Sqlite", StorageKind::kSqlite, EmptyRename::kStoresEmptyNameSetsAutomatic, true, true},
    {"Postgres", StorageKind::kPostgres, EmptyRename::kStoresEmptyNameSetsAutomatic, true, true},
};

// Both paths lie in the directory of the hive that each StorageUnderTest owns, so two tests never
// share a file.
std::string XmlPath(const PrivateHive& hive) { return hive.Directory().File("filters.xml"); }
std::string SqlitePath(const PrivateHive& hive) { return hive.Directory().File("filters.db"); }

}  // namespace

// Must equal the name that ClientsRubric() gives its rubric, or the filters saved under it would
// not be the ones the dialog lists.
const CString kClients = "CLIENTS";
const CString kSuppliers = "FOURNISSEURS";

std::vector<StorageCase> ListStorages() {
  std::vector<StorageCase> storages;
  for (const StorageCase& storage : kStorages)
    if (storage.kind != StorageKind::kPostgres || !PostgresOptedOut()) storages.push_back(storage);
  return storages;
}

std::vector<StorageCase> LockingStorages() {
  std::vector<StorageCase> storages;
  for (const StorageCase& storage : ListStorages())
    if (storage.rowLocks) storages.push_back(storage);
  return storages;
}

void PrintTo(const StoredFilter& filter, std::ostream* out) { *out << filter.id << " \"" << filter.name << "\""; }

// A constructor cannot return a failure, so the reason is kept in m_unavailable for the test to
// check. When PostgreSQL is unavailable, m_storage stays null.
StorageUnderTest::StorageUnderTest(StorageKind kind) : m_kind(kind) {
  if (kind == StorageKind::kPostgres) {
    m_database = std::make_unique<TableDatabase>(Database::kPostgres);
    m_unavailable = m_database->Unavailable();
    m_skip = m_database->ShouldSkip();
    if (!m_unavailable.empty()) return;
  }
  m_storage = Open();
  if (!m_storage || !m_storage->IsOpened()) m_unavailable = "the storage under test does not open";
}

// Members are destroyed in reverse order of declaration: the storage goes before the database and
// the hive it lies in.
StorageUnderTest::~StorageUnderTest() = default;

std::unique_ptr<CFilterStorage> StorageUnderTest::Open() const {
  switch (m_kind) {
    case StorageKind::kRegistry:
      return std::make_unique<CFilterRegistryStorage>(kApplication);
    case StorageKind::kXml: {
      auto storage = std::make_unique<CFilterXMLStorage>();
      // Open takes a pointer to non-const data, hence the local copy of the path.
      std::string path = XmlPath(m_hive);
      storage->Open(path.data());
      return storage;
    }
    case StorageKind::kSqlite:
    case StorageKind::kPostgres:
      // The storage takes the table over and keeps it for as long as it lives. Null means that the
      // table did not open.
      if (auto table = OpenTable()) return std::make_unique<OwningTableStorage>(std::move(table));
      return nullptr;
  }
  return nullptr;
}

std::unique_ptr<CDatabaseFilterTable> StorageUnderTest::OpenTable() const {
  if (m_kind == StorageKind::kPostgres) return m_database->OpenTable();
  if (m_kind != StorageKind::kSqlite) return nullptr;
  auto table = std::make_unique<CSqliteFilterTable>();
  if (table->Open(SqlitePath(m_hive))) return table;
  ADD_FAILURE() << table->LastFailure().message;
  return nullptr;
}

std::unique_ptr<CFilterStorage> StorageUnderTest::Unopened() const {
  switch (m_kind) {
    case StorageKind::kRegistry:
      return std::make_unique<CFilterRegistryStorage>();
    case StorageKind::kXml:
      return std::make_unique<CFilterXMLStorage>();
    default:
      return std::make_unique<CFilterTableStorage>();
  }
}

std::unique_ptr<CFilterStorage> StorageUnderTest::Fresh() {
  // The XML storage writes its file on closing. Without this, a new object would miss the latest
  // changes; it is reopened so that the test can go on using it.
  if (m_kind == StorageKind::kXml && m_storage) {
    m_storage->Close();
    EXPECT_FALSE(m_storage->IsOpened()) << "the XML file was not written";
    std::string path = XmlPath(m_hive);
    m_storage->Open(path.data());
  }
  return Open();
}

std::vector<StoredFilter> StorageUnderTest::Stored(const CString& rubric) {
  std::vector<StoredFilter> filters;
  const std::unique_ptr<CFilterStorage> fresh = Fresh();
  CString name;
  UINT id = 0;
  // Stops at the first index that has no filter. A storage that did not open yields an empty list.
  for (int index = 0; fresh && fresh->EnumFilters(index, rubric, name, id); ++index)
    filters.push_back({id, name.str()});
  return filters;
}

std::unique_ptr<CCondition> StorageUnderTest::StoredTree(const CString& rubric, UINT id) {
  const std::unique_ptr<CFilterStorage> fresh = Fresh();
  // The caller owns the loaded tree. LoadFilter may write to the identifier, but that reaches only
  // this function's own copy.
  return std::unique_ptr<CCondition>(fresh ? fresh->LoadFilter(rubric, id, nullptr, nullptr) : nullptr);
}

std::string StorageUnderTest::ToolName() const {
  switch (m_kind) {
    case StorageKind::kRegistry:
      return std::string("registry:") + kApplication;
    case StorageKind::kXml:
      return "xml:" + XmlPath(m_hive);
    case StorageKind::kSqlite:
      return "sqlite:" + SqlitePath(m_hive);
    case StorageKind::kPostgres:
      return std::string();  // the tool opens the default table; the test's table is its own
  }
  return std::string();
}

DRubric& ClientsRubric() {
  // Built on first use and never deleted, so the reference stays valid to the end of the program.
  // The tests share it: a change made by one would show in the next.
  static DRubric* rubric = [] {
    auto* made = new DRubric("CLIENTS", "Clients");
    made->AddVariable(std::make_unique<DVariable>("VILLE", "Ville", VariableLayout{eTypeText, 30, 1, 0, 0}))
        ->SetForGlobalMacros(true);
    made->AddVariable(std::make_unique<DVariable>("AGE", "Age", VariableLayout{3, 4, 1, 30, 0}));
    return made;
  }();
  return *rubric;
}

std::unique_ptr<CCondition> MakeFilterTree(const char* name) {
  auto root = std::make_unique<CCondition>();
  root->SetType(CCondition::eGroup);
  root->SetName(name, 0);
  for (const char* variable : {"VILLE", "AGE"}) {
    auto* test = new CCondition;
    test->SetVariable(variable);
    test->SetName(CString(variable) + " test", 0);
    test->m_relation = 1;
    // Both tests take the filter's name as parameter, so trees built for two names differ below
    // the root too. A name that is too long is cut to fit.
    std::snprintf(reinterpret_cast<char*>(test->m_param), sizeof test->m_param, "%s", name);
    // Applies from the second test on: the first has no sibling before it when it is added.
    if (root->m_firstChild) test->m_conj = CCondition::eOr;
    root->AddConjCondition(test);
  }
  return root;
}

std::vector<UINT> SaveFilters(CFilterStorage& storage, const CString& rubric, std::initializer_list<const char*> names) {
  std::vector<UINT> ids;
  for (const char* name : names) {
    // 0 asks for a new filter, and SaveFilter replaces it with the identifier given. The value is
    // added even after a failure, so positions in the result match those in `names`.
    UINT id = 0;
    const std::unique_ptr<CCondition> tree = MakeFilterTree(name);
    EXPECT_TRUE(storage.SaveFilter(rubric, id, tree.get())) << name;
    ids.push_back(id);
  }
  return ids;
}

// Recursive, with one pair of brackets per node and children in their order, so a moved or missing
// condition changes the text. Variable, index, relation and parameter are written for tests only.
std::string DescribeTree(const CCondition& tree) {
  std::string text = "[" + tree.GetName().str() + (tree.m_automaticName ? " auto" : "") + " type " +
                     std::to_string(tree.m_type) + " conj " + std::to_string(tree.m_conj);
  if (tree.GetType() == CCondition::eTest) {
    text += " " + tree.GetVariable().str() + "[" + std::to_string(tree.m_arrayIndex) + "] rel " +
            std::to_string(tree.m_relation) + " param " +
            std::string(reinterpret_cast<const char*>(tree.m_param), strnlen(reinterpret_cast<const char*>(tree.m_param), sizeof tree.m_param));
  }
  for (const CCondition& child : tree.Children()) text += " " + DescribeTree(child);
  return text + "]";
}

// The step keeps the pointer, not a copy of the text, so `name` must live until the step runs;
// string literals do.
ScriptedModalDriver::Step NameTheFilter(const char* name, Root root) {
  return [name, root](HWND, UserInput& user) {
    if (root == Root::kMadeAGroup) user.Click(IDC_ISCONJ);
    const HWND tree = user.Control(IDC_FILTERTREE);
    // F2 renames the selected item, and a condition may be selected instead, for example just
    // after one was added.
    user.SelectTreeItem(IDC_FILTERTREE, reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
    user.Key(VK_F2);
    user.EditLabel(name);
    user.Click(IDOK);
  };
}

ScriptedModalDriver::Step CancelTheEditor() {
  return [](HWND, UserInput& user) { user.Click(IDCANCEL); };
}

std::vector<std::string> ListTexts(HWND list) {
  std::vector<std::string> texts;
  const int count = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (int item = 0; item < count; ++item) {
    char buffer[256] = {};
    // The zeroed query asks for the first column; for this message the item's index travels in
    // WPARAM.
    LVITEM query{};
    query.pszText = buffer;
    query.cchTextMax = int(sizeof buffer);
    SendMessage(list, LVM_GETITEMTEXT, WPARAM(item), reinterpret_cast<LPARAM>(&query));
    texts.emplace_back(buffer);
  }
  return texts;
}

// Starting from -1 searches the whole list, and the same value comes back when nothing is
// selected.
int SelectedItem(HWND list) { return int(SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LPARAM(LVNI_SELECTED))); }

std::vector<UINT> ListIdentifiers(HWND list) {
  std::vector<UINT> ids;
  const int count = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (int item = 0; item < count; ++item) {
    LVITEM query{};
    // Asks for the item data alone, where the list keeps the filter's identifier. Here the index
    // goes in the structure, not in WPARAM.
    query.mask = LVIF_PARAM;
    query.iItem = item;
    SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&query));
    ids.push_back(UINT(query.lParam));
  }
  return ids;
}

}  // namespace orva::test
