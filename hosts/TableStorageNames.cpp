// The storage names of the database tables: "sqlite:PATH" (the embedded filter table in that
// database file) and "postgres:CONNINFO" (the shared one, by a libpq connection string or URI).
// A URI is also a whole storage name by itself, "postgresql://..." or "postgres://...", as users
// type it. The storage comes with its table, which the result keeps alive.
#include <memory>

#include "hosts/PostgresFilterTable.h"
#include "hosts/SqliteFilterTable.h"
#include "storage/FilterTableStorage.h"
#include "storage/StorageName.h"

namespace orva {
namespace {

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

const StorageKindRegistration kSqlite("sqlite", "PATH", OpenTableStorage<CSqliteFilterTable>);
const StorageKindRegistration kPostgres("postgres", "CONNINFO", OpenPostgres, StorageArgument::kSecret);
const StorageKindRegistration kPostgresUri("postgresql", "//URI", OpenPostgresUri, StorageArgument::kSecret);

}  // namespace
}  // namespace orva
