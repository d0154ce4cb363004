// Storages named by a text, for the command-line tool and the demo host (not a part of the
// library): "registry:APPLICATION", "xml:PATH", "sqlite:PATH", "postgres:CONNINFO" or a
// PostgreSQL URI, the part after the first ":" being the storage's argument. Texts are UTF-8
// here and Windows-1252 inside.
#pragma once

#include <memory>
#include <string>

#include "platform/Result.h"
#include "storage/FilterStorage.h"

// A storage opened by its name, or (not ok, with no storage) why it could not be, the message
// naming the storage.
struct StorageNameResult : orva::Result {
  // What the storage works on when it needs more than its name (a database table); it is
  // declared first so that it outlives the storage.
  std::shared_ptr<void> resources;
  // The opened storage; null unless ok.
  std::unique_ptr<CFilterStorage> storage;
};

// What a command does with a storage. A storage opened for reading is never created nor
// changed: a SQLite file or an XML file that is not there is an error naming it, and a
// registry application without a key is an empty storage.
enum class StorageAccess { kReadWrite, kRead };

// Makes and opens the storage that `name` designates. An unknown kind, an empty argument or a
// storage that does not open gives no storage and a message.
StorageNameResult OpenNamedStorage(const std::string& name, StorageAccess access = StorageAccess::kReadWrite);

// Closes `storage`, opened by `name`, so that a storage that writes at Close (an XML file)
// writes. Not ok when it stays opened: "storage "NAME" could not be written", followed by the
// reason (the storage's LastResult).
orva::Result CloseNamedStorage(CFilterStorage& storage, const std::string& name);

// `name` as messages show it: whole for a kind whose argument may be shown, "KIND:..." for a
// secret kind and for a kind that is not known (its argument may be a connection string), "..."
// for a name without a kind.
std::string ShownStorageName(const std::string& name);

// The kinds of storage names, for usage texts: "registry:APPLICATION | xml:PATH | ...".
std::string NamedStorageKinds();
