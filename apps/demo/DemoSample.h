// What the demo host shows: the bundled sample's dictionary and records, and a sample filter of
// several conditions with a nested group, named as the editors name them.
#pragma once

#include <memory>
#include <string>

#include "dictionary/Condition.h"
#include "dictionary/Dictionary.h"
#include "dictionary/RecordFile.h"
#include "platform/Result.h"

namespace demo {

struct SSample {
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  std::unique_ptr<CRecordSet> records;
};

// Loads SAMPLES/dictionary.xml and SAMPLES/generated/orders.csv (written first when missing).
orva::Result LoadSample(const std::string& samples, SSample& sample);

// (Ville contient "Genève" et Montant >= 5000) et (État = Livrée ou Date de commande au 2e
// trimestre), in the user-interface language in use (in Swiss German the city is "Genf", a name
// the records hold too), every condition named automatically. The caller owns it.
std::unique_ptr<CCondition> SampleFilter(DRubric& rubric);
// The name the demo gives the sample filter (Windows-1252), in the user-interface language.
const char* SampleFilterName();

}  // namespace demo
