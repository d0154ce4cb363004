// One table of storage kinds, each with the function that makes and opens its storage.
#include "storage/StorageName.h"

#include <iterator>
#include <vector>

#include "platform/Encoding.h"
#include "platform/Registry.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterXMLStorage.h"

namespace {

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
  auto storage = std::make_unique<CFilterXMLStorage>();
  std::string ansiPath = orva::Utf8ToAnsi(path);
  if (storage->Open(ansiPath.data()))
    result.storage = std::move(storage);
  else
    result.message = "cannot read the filter file " + path;
  return result;
}

struct StorageKind {
  const char* prefix;
  const char* argument;
  OpenStorageFunction open;
  StorageArgument shown = StorageArgument::kShown;
};

const StorageKind kStorageKinds[] = {
    {"registry", "APPLICATION", OpenRegistry},
    {"xml", "PATH", OpenXml},
};

// The table above, then the kinds that higher layers register.
std::vector<StorageKind>& Kinds() {
  static std::vector<StorageKind> kinds(std::begin(kStorageKinds), std::end(kStorageKinds));
  return kinds;
}

}  // namespace

StorageKindRegistration::StorageKindRegistration(const char* prefix, const char* argument, OpenStorageFunction open,
                                                 StorageArgument shown) {
  Kinds().push_back({prefix, argument, open, shown});
}

std::string NamedStorageKinds() {
  std::string kinds;
  for (const StorageKind& kind : Kinds()) {
    if (!kinds.empty()) kinds += " | ";
    kinds += std::string(kind.prefix) + ":" + kind.argument;
  }
  return kinds;
}

StorageNameResult OpenNamedStorage(const std::string& name) {
  const std::size_t colon = name.find(':');
  const std::string prefix = name.substr(0, colon);
  for (const StorageKind& kind : Kinds()) {
    if (colon == std::string::npos || prefix != kind.prefix) continue;
    const std::string argument = name.substr(colon + 1);
    const std::string shownName = kind.shown == StorageArgument::kSecret ? prefix + ":..." : name;
    if (argument.empty()) return {nullptr, nullptr, "storage \"" + shownName + "\" names no " + kind.argument};
    StorageNameResult result = kind.open(argument);
    if (!result) result.message = "storage \"" + shownName + "\": " + result.message;
    return result;
  }
  return {nullptr, nullptr, "unknown storage \"" + name + "\"; use " + NamedStorageKinds()};
}
