// The sample dictionary's rubric ORDERS, loaded afresh into a test's own dictionary, for the
// tests that write its records to record tables and read them back through compiled filters.
#pragma once

#include <gtest/gtest.h>

#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "relations/Catalogue.h"

namespace orva::test {

// Starts the library, loads the sample dictionary into `dictionary` and points `orders` at its
// rubric ORDERS. Call it inside ASSERT_NO_FATAL_FAILURE: a failure here stops the test.
inline void LoadSampleOrders(DDictionary& dictionary, DRubric*& orders) {
  InitORVAFilters();
  const orva::Result loaded = LoadDictionaryFile(ORVA_SOURCE_DIR "/samples/dictionary.xml", dictionary);
  ASSERT_TRUE(loaded) << loaded.message;
  orders = dictionary.FindRubric(CString("ORDERS"));
  ASSERT_NE(orders, nullptr);
}

}  // namespace orva::test
