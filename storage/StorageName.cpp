// One table of storage kinds, each with the function that makes and opens its storage.
#include "storage/StorageName.h"

#include <iterator>
#include <vector>

#include "platform/Encoding.h"
#include "platform/FileReading.h"
#include "platform/Registry.h"
#include "storage/FilterRegistryStorage.h"
#include "storage/FilterXMLStorage.h"

namespace {

// The constructor does the opening here, so IsOpened alone tells success from failure. The message
// leaves out the storage's name because OpenNamedStorage puts it in front.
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
  // Checked before a storage exists, so the message can give the specific problem; a failed Open
  // below yields only a general one.
  if (const std::string problem = orva::StorageFileProblem(orva::Utf8ToAnsi(path)); !problem.empty()) {
    result.message = "cannot use the filter file " + path + ": " + problem;
    return result;
  }
  auto storage = std::make_unique<CFilterXMLStorage>();
  // Open takes a non-const pointer to zero-terminated text, so the converted path needs a named,
  // writable buffer that lives through the call.
  std::string ansiPath = orva::Utf8ToAnsi(path);
  if (storage->Open(ansiPath.data()))
    result.storage = std::move(storage);
  else
    result.message = "cannot read the filter file " + path;
  return result;
}

// The two texts are kept as pointers, not copied, so whoever registers a kind must pass texts that
// live as long as the table, such as literals.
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
  // Built on the first call, so a registration running during static start-up finds the table
  // ready, whichever source file is initialised first.
  static std::vector<StorageKind> kinds(std::begin(kStorageKinds), std::end(kStorageKinds));
  return kinds;
}

// The kind that `name` starts with, or null.
const StorageKind* KindOf(const std::string& name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) return nullptr;
  // The whole part before the colon must equal the prefix, with case: neither "xm:a" nor "XML:a"
  // matches "xml". The first match wins, so a later registration cannot replace an earlier kind
  // with the same prefix.
  for (const StorageKind& kind : Kinds())
    if (name.compare(0, colon, kind.prefix) == 0) return &kind;
  return nullptr;
}

}  // namespace

StorageKindRegistration::StorageKindRegistration(const char* prefix, const char* argument, OpenStorageFunction open,
                                                 StorageArgument shown) {
  // Growing the vector may move its elements, so a pointer from KindOf must not be held across a
  // registration.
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
  // KindOf found a kind, so the colon exists. Only the first one splits: "xml:a:b.xml" gives the
  // path "a:b.xml".
  const std::string argument = name.substr(colon + 1);
  if (argument.empty()) return {nullptr, nullptr, "storage \"" + shownName + "\" names no " + kind->argument};
  StorageNameResult result = kind->open(argument);
  // The opener's own text is passed on unchanged, so the opener of a secret kind must keep the
  // argument out of it.
  if (!result) result.message = "storage \"" + shownName + "\": " + result.message;
  return result;
}
