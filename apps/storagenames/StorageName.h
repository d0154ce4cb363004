// Storages named by a text, for the command-line tool and the demo host (not a part of the
// library): "registry:APPLICATION", "xml:PATH", "sqlite:PATH", "postgres:CONNINFO" or a
// PostgreSQL URI, the part after the first ":" being the storage's argument. Texts are UTF-8
// here and Windows-1252 inside.
#pragma once

#include <memory>
#include <string>

#include "storage/FilterStorage.h"

struct StorageNameResult {
  // What the storage works on when it needs more than its name (a database table); it is
  // declared first so that it outlives the storage.
  std::shared_ptr<void> resources;
  // The opened storage, or null when it could not be made.
  std::unique_ptr<CFilterStorage> storage;
  // Why there is no storage (UTF-8), naming the storage; empty on success.
  std::string message;
  explicit operator bool() const { return storage != nullptr; }
};

// Makes and opens the storage that `name` designates. An unknown kind, an empty argument or a
// storage that does not open gives no storage and a message.
StorageNameResult OpenNamedStorage(const std::string& name);

// `name` as messages show it: whole for a kind whose argument may be shown, "KIND:..." for a
// secret kind and for a kind that is not known (its argument may be a connection string), "..."
// for a name without a kind.
std::string ShownStorageName(const std::string& name);

// The kinds of storage names, for usage texts: "registry:APPLICATION | xml:PATH | ...".
std::string NamedStorageKinds();
