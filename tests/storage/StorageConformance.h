// The behaviour that every filter storage promises its callers, written once and run against
// each storage: a storage's test file describes how it makes an opened storage over a fresh
// place and where it differs from the others, and instantiates the suite with one line:
//   INSTANTIATE_TEST_SUITE_P(Registry, StorageConformanceTest, testing::Values(kRegistryConformance));
// Every test runs in a fresh directory with a private registry hive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "storage/FilterStorage.h"
#include "tests/support/PrivateHive.h"

namespace orva::test {

enum class Opening { kOpened, kNotOpened };

// How a storage differs from the others, as its callers can see it.
struct StorageConformance {
  const char* name;  // shown in failure messages
  // A storage over `place`, a directory private to the test (its hive is private too). Two calls
  // with the same place reach the same stored filters. kNotOpened gives a constructed storage
  // whose Open was never called.
  std::unique_ptr<CFilterStorage> (*make)(const std::string& place, Opening opening);

  enum class NewIdentifier { kRubricLastPlusOne, kDocumentCounter, kAssignedByHost } newIdentifier;
  enum class EmptyRename { kKeepsNameSetsAutomatic, kStoresEmptyName, kStoresEmptyNameSetsAutomatic } emptyRename;
  enum class ResavedPosition { kKeepsPlace, kMovesToEnd, kHostOrder } resavedPosition;
  enum class Writing { kImmediately, kAtClose } writing;
  enum class Locking { kAlwaysGranted, kRowLocks } locking;
  // How rubric names match: ASCII letters only (the registry), the Windows-1252 letters too
  // (the XML file), or byte for byte (the table).
  enum class RubricMatch { kIgnoresAsciiCase, kIgnoresLetterCase, kExact } rubricMatch;
};

inline void PrintTo(const StorageConformance& storage, std::ostream* out) { *out << storage.name; }

class StorageConformanceTest : public testing::TestWithParam<StorageConformance> {
 protected:
  const std::string& Place() const { return m_hive.Directory().Path(); }
  std::unique_ptr<CFilterStorage> Make(Opening opening = Opening::kOpened) const {
    return GetParam().make(Place(), opening);
  }

 private:
  PrivateHive m_hive;
};

}  // namespace orva::test
