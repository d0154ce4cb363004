// Storages named by a text, for the command-line tool and the demo: "registry:APPLICATION" (the
// registry storage of that application) or "xml:PATH" (an XML filter file), the part after the
// first ":" being the storage's argument. Texts are UTF-8 here and Windows-1252 inside.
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

// Adds a kind of storage name "PREFIX:ARGUMENT" from a layer above the storages (the database
// tables of hosts/), during static start-up. A secret argument (a connection string that may
// hold a password) is never repeated in messages.
using OpenStorageFunction = StorageNameResult (*)(const std::string& argument);
enum class StorageArgument { kShown, kSecret };
struct StorageKindRegistration {
  StorageKindRegistration(const char* prefix, const char* argument, OpenStorageFunction open,
                          StorageArgument shown = StorageArgument::kShown);
};

// `name` as messages show it: whole for a kind whose argument may be shown, "KIND:..." for a
// secret kind and for a kind that is not known (its argument may be a connection string), "..."
// for a name without a kind.
std::string ShownStorageName(const std::string& name);

// The kinds of storage names, for usage texts: "registry:APPLICATION | xml:PATH | ...".
std::string NamedStorageKinds();
