// libFuzzer target of the registry storage over a hive holding arbitrary keys and values: the
// input builds the application's key tree (keys named by the input, values of any type and
// size under the storage's names or others); every filter of its rubrics is enumerated and
// loaded, each loaded tree is saved under another application and must load back equal, and
// every filter is renamed and deleted. The hive is a file of the fuzzer's work directory.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "storage/FilterRegistryStorage.h"
#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/RegRecurseDeleteKey.h"

namespace {

constexpr const char* kFiltersKey = "Software\\ORVA\\Fuzz\\Filters";
const char* const kKeyNames[] = {"R", "S", "0", "1", "2", "3", "10", "-1", "4294967296", "007"};
const char* const kValueNames[] = {"Name",     "AutomaticName", "Type",  "Conj",     "Variable",
                                   "Index",    "Relation",      "Value", "LastIndex", ""};
const DWORD kValueTypes[] = {REG_SZ, REG_DWORD, REG_BINARY, REG_NONE};

template <std::size_t N>
std::string OneOrFuzzed(FuzzedDataProvider& input, const char* const (&known)[N], std::size_t longest) {
  if (input.ConsumeBool()) return known[input.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
  return input.ConsumeRandomLengthString(longest);
}

// Keys and values below the Filters key: each step goes down into a child key, back up, or
// writes a value into the current key.
void BuildHive(FuzzedDataProvider& input) {
  std::vector<std::string> path{kFiltersKey};
  for (int steps = 0; steps < 200 && input.remaining_bytes() > 0; ++steps) {
    std::string current;
    for (const std::string& level : path) current += (current.empty() ? "" : "\\") + level;
    switch (input.ConsumeIntegralInRange(0, 3)) {
      case 0:
        if (path.size() < 12) path.push_back(OneOrFuzzed(input, kKeyNames, 12));
        break;
      case 1:
        if (path.size() > 1) path.pop_back();
        break;
      default: {
        HKEY key = nullptr;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, current.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr) != ERROR_SUCCESS)
          break;
        const std::string name = OneOrFuzzed(input, kValueNames, 16);
        const DWORD type = input.ConsumeBool() ? kValueTypes[input.ConsumeIntegralInRange(0, 3)]
                                               : input.ConsumeIntegral<DWORD>();
        const std::string bytes = input.ConsumeRandomLengthString(120);
        RegSetValueEx(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
        RegCloseKey(key);
      }
    }
  }
}

// The rubric names: the keys right below Filters.
std::vector<CString> Rubrics() {
  std::vector<CString> rubrics;
  HKEY filters = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kFiltersKey, 0, KEY_READ, &filters) != ERROR_SUCCESS) return rubrics;
  char name[1024];
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumKeyEx(filters, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    rubrics.emplace_back(name);
  }
  RegCloseKey(filters);
  return rubrics;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ORVA_REGISTRY", (orva::fuzz::WorkDirectory() + "/registry.db").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  RegRecurseDeleteKey(HKEY_CURRENT_USER, "Software\\ORVA");
  BuildHive(input);
  CFilterRegistryStorage storage(CString("Fuzz"));
  if (!storage.IsOpened()) abort();
  for (const CString& rubric : Rubrics()) {
    orva::fuzz::CheckEveryFilter(
        storage, rubric, orva::fuzz::Loading::kSomeMayNotLoad,
        [] {
          RegRecurseDeleteKey(HKEY_CURRENT_USER, "Software\\ORVA\\FuzzCopy");
          return std::make_unique<CFilterRegistryStorage>(CString("FuzzCopy"));
        },
        [&input] { return CString(input.ConsumeRandomLengthString(20).c_str()); });
  }
  return 0;
}
