// The XML storage's filter index against the linear lookups it stands for: random additions,
// removals, finds and walks by position over rubrics with unique and with repeated identifiers
// must give the same elements as a scan of the document.
#include "storage/XmlFilterIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "toolkit/KXMLReader.h"

namespace {

constexpr const char* kFilter = "filter";

KXMLElement LinearFind(const KXMLElement& rubric, UINT id) {
  for (KXMLElement filter = rubric.First(kFilter); filter; filter = filter.Next(kFilter))
    if (CXmlFilterIndex::IdentifierOf(filter) == id) return filter;
  return KXMLElement();
}

KXMLElement LinearAt(const KXMLElement& rubric, int index) {
  KXMLElement filter = rubric.First(kFilter);
  for (int i = 0; filter && i < index; ++i) filter = filter.Next(kFilter);
  return index < 0 ? KXMLElement() : filter;
}

struct SIndexCase {
  const char* name;
  bool repeatedAtStart;  // the file as read already repeats an identifier
  unsigned seed;
};

constexpr SIndexCase kIndexCases[] = {
    {"UniqueInTheFile", false, 1},
    {"UniqueInTheFileOtherSeed", false, 7},
    {"RepeatedInTheFile", true, 3},
};

class XmlFilterIndexTest : public testing::TestWithParam<SIndexCase> {};

TEST_P(XmlFilterIndexTest, AgreesWithTheLinearLookups) {
  KXMLReader document;
  KXMLElement root = document.Create("ORVAFilters");
  KXMLElement rubrics[2] = {root.Add("rubric"), root.Add("rubric")};
  UINT next = 1;
  for (KXMLElement& rubric : rubrics)
    for (int i = 0; i < 4; ++i) rubric.Add(kFilter).SetAttrib("id", next++);
  if (GetParam().repeatedAtStart) rubrics[0].Add(kFilter).SetAttrib("id", UINT(2));

  CXmlFilterIndex index;
  std::mt19937 random(GetParam().seed);
  for (int step = 0; step < 2000; ++step) {
    KXMLElement& rubric = rubrics[random() % 2];
    const UINT id = UINT(random() % (next + 2));
    switch (random() % 4) {
      case 0: {
        KXMLElement added = rubric.Add(kFilter);
        const UINT newId = random() % 8 == 0 ? id : next++;  // now and then an identifier again
        added.SetAttrib("id", newId);
        index.Added(rubric, newId, added);
        break;
      }
      case 1:
        if (KXMLElement removed = LinearFind(rubric, id)) {
          index.Removing(rubric, id);
          ASSERT_TRUE(rubric.Remove(removed));
        }
        break;
      case 2:
        ASSERT_TRUE(index.Find(rubric, id) == LinearFind(rubric, id)) << "step " << step << " id " << id;
        break;
      default: {
        const int start = int(random() % 6);
        for (int position = start; position < start + 4; ++position)
          ASSERT_TRUE(index.At(rubric, position) == LinearAt(rubric, position)) << "step " << step << " at " << position;
      }
    }
  }
  EXPECT_FALSE(index.At(rubrics[0], -1));
  EXPECT_FALSE(index.Find(KXMLElement(), 1));
}

INSTANTIATE_TEST_SUITE_P(Rubrics, XmlFilterIndexTest, testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
