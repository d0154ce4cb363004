// One table of storage kinds, each with the function that makes and opens its storage: the
// registry, XML files, and the filter tables of SQLite and PostgreSQL ("sqlite:PATH",
// "postgres:CONNINFO", or a "postgresql://..." / "postgres://..." URI as the whole name). A
// table storage comes with its table, which the result keeps alive.
#include "apps/storagenames/StorageName.h"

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

StorageNameResult OpenRegistry(const std::string& application) {
  StorageNameResult result;
  auto storage = std::make_unique<CFilterRegistryStorage>(CString(orva::Utf8ToAnsi(application)));
  if (storage->IsOpened())
    result.storage = std::move(storage);
  else
    result.message = "cannot open the registry hive " + orva::RegistryHivePath();
  return result;
}

// The file is read now and written when the storage is closed or destroyed.
StorageNameResult OpenXml(const std::string& path) {
  StorageNameResult result;
  if (const std::string problem = orva::StorageFileProblem(orva::Utf8ToAnsi(path)); !problem.empty()) {
    result.message = "cannot use the filter file " + path + ": " + problem;
    return result;
  }
  auto storage = std::make_unique<CFilterXMLStorage>();
  std::string ansiPath = orva::Utf8ToAnsi(path);
  if (storage->Open(ansiPath.data()))
    result.storage = std::move(storage);
  else
    result.message = "cannot read the filter file " + path;
  return result;
}

template <typename Table>
StorageNameResult OpenTableStorage(const std::string& argument) {
  StorageNameResult result;
  auto table = std::make_shared<Table>();
  if (!table->Open(argument)) {
    result.message = table->LastError();
    return result;
  }
  result.storage = std::make_unique<CFilterTableStorage>(table.get());
  result.resources = std::move(table);
  return result;
}

// After "postgres:" comes a connection string, unless the whole name is a "postgres://" URI.
StorageNameResult OpenPostgres(const std::string& argument) {
  return OpenTableStorage<CPostgresFilterTable>(argument.rfind("//", 0) == 0 ? "postgres:" + argument : argument);
}

StorageNameResult OpenPostgresUri(const std::string& argument) {
  if (argument.rfind("//", 0) != 0) {
    StorageNameResult result;
    result.message = "a storage name that starts with \"postgresql:\" is a URI: postgresql://USER@HOST/DATABASE";
    return result;
  }
  return OpenTableStorage<CPostgresFilterTable>("postgresql:" + argument);
}

using OpenStorageFunction = StorageNameResult (*)(const std::string& argument);
// A secret argument (a connection string that may hold a password) is never repeated in messages.
enum class StorageArgument { kShown, kSecret };

struct StorageKind {
  const char* prefix;
  const char* argument;
  OpenStorageFunction open;
  StorageArgument shown = StorageArgument::kShown;
};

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

std::string ShownStorageName(const std::string& name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return "...";
  const StorageKind* kind = KindOf(name);
  return kind && kind->shown == StorageArgument::kShown ? name : name.substr(0, colon) + ":...";
}

StorageNameResult OpenNamedStorage(const std::string& name) {
  const std::size_t colon = name.find(':');
  const StorageKind* kind = KindOf(name);
  if (!kind) {
    const std::string problem = colon == std::string::npos
                                    ? std::string("storage name without a kind")
                                    : "unknown storage kind \"" + name.substr(0, colon) + "\"";
    return {nullptr, nullptr, problem + "; use " + NamedStorageKinds()};
  }
  const std::string shownName = ShownStorageName(name);
  const std::string argument = name.substr(colon + 1);
  if (argument.empty()) return {nullptr, nullptr, "storage \"" + shownName + "\" names no " + kind->argument};
  StorageNameResult result = kind->open(argument);
  if (!result) result.message = "storage \"" + shownName + "\": " + result.message;
  return result;
}
