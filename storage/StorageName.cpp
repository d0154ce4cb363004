// One table of storage kinds, each with the function that makes and opens its storage.
#include "storage/StorageName.h"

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
  StorageNameResult (*open)(const std::string& argument);
};

const StorageKind kStorageKinds[] = {
    {"registry", "APPLICATION", OpenRegistry},
    {"xml", "PATH", OpenXml},
};

}  // namespace

std::string NamedStorageKinds() {
  std::string kinds;
  for (const StorageKind& kind : kStorageKinds) {
    if (!kinds.empty()) kinds += " | ";
    kinds += std::string(kind.prefix) + ":" + kind.argument;
  }
  return kinds;
}

StorageNameResult OpenNamedStorage(const std::string& name) {
  const std::size_t colon = name.find(':');
  const std::string prefix = name.substr(0, colon);
  for (const StorageKind& kind : kStorageKinds) {
    if (colon == std::string::npos || prefix != kind.prefix) continue;
    const std::string argument = name.substr(colon + 1);
    if (argument.empty()) return {nullptr, nullptr, "storage \"" + name + "\" names no " + kind.argument};
    StorageNameResult result = kind.open(argument);
    if (!result) result.message = "storage \"" + name + "\": " + result.message;
    return result;
  }
  return {nullptr, nullptr, "unknown storage \"" + name + "\"; use " + NamedStorageKinds()};
}
