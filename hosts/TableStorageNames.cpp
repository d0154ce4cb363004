// The storage names of the database tables: "sqlite:PATH" (the embedded filter table in that
// database file) and "postgres:CONNINFO" (the shared one, by a libpq connection string or URI).
// The storage comes with its table, which the result keeps alive.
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

const StorageKindRegistration kSqlite("sqlite", "PATH", OpenTableStorage<CSqliteFilterTable>);
const StorageKindRegistration kPostgres("postgres", "CONNINFO", OpenTableStorage<CPostgresFilterTable>,
                                        StorageArgument::kSecret);

}  // namespace
}  // namespace orva
