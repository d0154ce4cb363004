// One table of storage kinds, each with the function that makes and opens its storage: the
// registry, XML files, and the filter tables of SQLite and PostgreSQL ("sqlite:PATH",
// "postgres:CONNINFO", or a "postgresql://..." / "postgres://..." URI as the whole name). A
// table storage comes with its table, which the result keeps alive.
#include "apps/storagenames/StorageName.h"

#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "hosts/PostgresFilterTable.h"
#include "hosts/SqliteFilterTable.h"
#include "platform/Encoding.h"
#include "platform/FileReading.h"
#include "platform/Registry.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterTableStorage.h"
#include "storage/FilterXMLStorage.h"

namespace {

using orva::CPostgresFilterTable;
using orva::CSqliteFilterTable;

// Turns a plain failure into this result type, with its message kept and `storage` left null.
StorageNameResult NotOpened(orva::Result why) { return orva::FailureAs<StorageNameResult>(std::move(why)); }

// `resources` stays null for storages that need nothing beside themselves, here the registry and
// XML files.
StorageNameResult Opened(std::unique_ptr<CFilterStorage> storage, std::shared_ptr<void> resources = nullptr) {
  StorageNameResult result;
  result.resources = std::move(resources);
  result.storage = std::move(storage);
  return result;
}

StorageNameResult OpenRegistry(const std::string& application, StorageAccess access) {
  if (access == StorageAccess::kRead) {
    // The application's key is looked for without creating it, nor the hive.
    HKEY key = nullptr;
    const bool found = ::access(orva::RegistryHivePath().c_str(), F_OK) == 0 &&
                       RegOpenKeyEx(HKEY_CURRENT_USER, ("Software\\ORVA\\" + orva::Utf8ToAnsi(application) + "\\Filters").c_str(),
                                    0, KEY_READ, &key) == ERROR_SUCCESS;
    if (key) RegCloseKey(key);
    if (!found) return Opened(std::make_unique<CFilterRegistryStorage>());
  }
  auto storage = std::make_unique<CFilterRegistryStorage>(CString(orva::Utf8ToAnsi(application)));
  if (!storage->IsOpened()) return NotOpened(storage->LastResult());
  return Opened(std::move(storage));
}

// The file is read now and written when the storage is closed or destroyed.
StorageNameResult OpenXml(const std::string& path, StorageAccess access) {
  if (access == StorageAccess::kRead && ::access(path.c_str(), F_OK) != 0)
    return NotOpened(orva::SystemFailure(path, errno));
  if (const orva::Result usable = orva::CheckStorageFile(path); !usable) return NotOpened(usable);
  auto storage = std::make_unique<CFilterXMLStorage>();
  std::string ansiPath = orva::Utf8ToAnsi(path);
  if (!storage->Open(ansiPath.data())) return NotOpened(storage->LastResult());
  return Opened(std::move(storage));
}

orva::Result OpenTable(CSqliteFilterTable& table, const std::string& path, StorageAccess access) {
  return access == StorageAccess::kRead ? table.OpenForReading(path) : table.Open(path);
}

// A PostgreSQL table is created by its server's rules; a reader opens it as a writer does.
orva::Result OpenTable(CPostgresFilterTable& table, const std::string& conninfo, StorageAccess) {
  return table.Open(conninfo);
}

template <typename Table>
StorageNameResult OpenTableStorage(const std::string& argument, StorageAccess access) {
  auto table = std::make_shared<Table>();
  if (const orva::Result opened = OpenTable(*table, argument, access); !opened) return NotOpened(opened);
  auto storage = std::make_unique<CFilterTableStorage>(table.get());
  return Opened(std::move(storage), std::move(table));
}

// After "postgres:" comes a connection string, unless the whole name is a "postgres://" URI.
StorageNameResult OpenPostgres(const std::string& argument, StorageAccess access) {
  return OpenTableStorage<CPostgresFilterTable>(argument.rfind("//", 0) == 0 ? "postgres:" + argument : argument, access);
}

StorageNameResult OpenPostgresUri(const std::string& argument, StorageAccess access) {
  if (argument.rfind("//", 0) != 0)
    return NotOpened(
        {false, "a storage name that starts with \"postgresql:\" is a URI: postgresql://USER@HOST/DATABASE"});
  return OpenTableStorage<CPostgresFilterTable>("postgresql:" + argument, access);
}

using OpenStorageFunction = StorageNameResult (*)(const std::string& argument, StorageAccess access);
// A secret argument (a connection string that may hold a password) is never repeated in messages.
enum class StorageArgument { kShown, kSecret };

// `prefix` is the text before the colon, without the colon; `argument` is only the placeholder for
// usage and error texts. A new kind is shown in full unless it says kSecret, so one whose argument
// can hold a password must say so.
struct StorageKind {
  const char* prefix;
  const char* argument;
  OpenStorageFunction open;
  StorageArgument shown = StorageArgument::kShown;
};

// The order here is the order of the usage text. It does not affect the lookup, which compares
// whole prefixes.
const StorageKind kStorageKinds[] = {
    {"registry", "APPLICATION", OpenRegistry},
    {"xml", "PATH", OpenXml},
    {"sqlite", "PATH", OpenTableStorage<CSqliteFilterTable>},
    {"postgres", "CONNINFO", OpenPostgres, StorageArgument::kSecret},
    {"postgresql", "//URI", OpenPostgresUri, StorageArgument::kSecret},
};

// The kind that `name` starts with, or null.
const StorageKind* KindOf(const std::string& name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return nullptr;
  // The comparison covers all the text before the colon, so "postgres" and "postgresql" cannot be
  // taken for each other. Case counts: "XML:a" is of no known kind.
  for (const StorageKind& kind : kStorageKinds)
    if (name.compare(0, colon, kind.prefix) == 0) return &kind;
  return nullptr;
}

}  // namespace

std::string NamedStorageKinds() {
  std::string kinds;
  for (const StorageKind& kind : kStorageKinds) {
    if (!kinds.empty()) kinds += " | ";
    kinds += std::string(kind.prefix) + ":" + kind.argument;
  }
  return kinds;
}

// For example "xml:a.xml" is shown whole, "postgres:host=db" becomes "postgres:...", and a path
// typed without its kind, such as "C:\a.xml", becomes "C:...".
std::string ShownStorageName(const std::string& name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return "...";
  const StorageKind* kind = KindOf(name);
  return kind && kind->shown == StorageArgument::kShown ? name : name.substr(0, colon) + ":...";
}

StorageNameResult OpenNamedStorage(const std::string& name, StorageAccess access) {
  const std::size_t colon = name.find(':');
  const StorageKind* kind = KindOf(name);
  if (!kind) {
    const std::string problem = colon == std::string::npos
                                    ? std::string("storage name without a kind")
                                    : "unknown storage kind \"" + name.substr(0, colon) + "\"";
    return NotOpened({false, problem + "; use " + NamedStorageKinds()});
  }
  const std::string shownName = ShownStorageName(name);
  const std::string argument = name.substr(colon + 1);
  if (argument.empty()) return NotOpened({false, "storage \"" + shownName + "\" names no " + kind->argument});
  StorageNameResult result = kind->open(argument, access);
  if (!result) result.message = "storage \"" + shownName + "\": " + result.message;
  return result;
}

orva::Result CloseNamedStorage(CFilterStorage& storage, const std::string& name) {
  storage.Close();
  if (!storage.IsOpened()) return {};
  orva::Result failure = storage.LastResult();
  const std::string notWritten = "storage \"" + ShownStorageName(name) + "\" could not be written";
  failure.ok = false;
  failure.message = failure.message.empty() ? notWritten : notWritten + ": " + failure.message;
  return failure;
}
