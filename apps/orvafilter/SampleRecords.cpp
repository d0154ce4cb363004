// The sample record generator: a fixed-seed Mersenne Twister (its sequence is fixed by the
// language standard) picks each cell's text, which goes through the record file's own cell
// reading, so the generated file is exactly what the reader accepts.
#include "apps/orvafilter/SampleRecords.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "dictionary/DictionaryFile.h"
#include "dictionary/Relation.h"
#include "dictionary/RecordFile.h"
#include "platform/Encoding.h"

namespace orvafilter {
namespace {

// Makes reproducible order records from a dictionary's rubric. MakeSampleRecords asks one
// SampleGenerator for the text of each element of each variable, record by record, and ReadField
// stores that text in the record. All the draws come from one random sequence, so adding, dropping
// or reordering a draw, or a variable in the dictionary, changes the cells that follow.
// LoadSampleRubric supplies the rubric and so comes first; WriteSampleRecords joins the making and
// the saving.
const char* const kCustomers[] = {"Boulangerie Müller", "Café de la Gare", "Dupont & Fils", "Épicerie Sainte-Anne",
                                  "Garage Zürcher", "Hôtel du Lac", "Librairie Payot", "Menuiserie Rochat",
                                  "Pharmacie Centrale", "Weber AG"};
const char* const kCities[] = {"Genève", "Lausanne", "Zürich", "Bern", "Neuchâtel", "Fribourg", "Sion", "Basel",
                               "Lugano", "Genf"};
const char* const kNotes[] = {"", "Livrer le matin", "Appeler avant", "Fragile", "Client \"prioritaire\"",
                              "Emballage, cadeau", "Rampe d'accès\nà l'arrière"};

class SampleGenerator {
 public:
  // Any value from 0 to count - 1.
  unsigned Pick(unsigned count) { return unsigned(m_random() % count); }
  // Both ends are included: Between(1, 4) adds a pick of 0 to 3 to 1. `high` must not be below
  // `low`.
  int Between(int low, int high) { return low + int(Pick(unsigned(high - low + 1))); }

  std::string Cell(const DVariable& variable, int record) {
    const std::string name(variable.GetDDFName());
    // These two names are tested before the type. ORDER_NO takes no draw and follows the record's
    // position, so it is unique: record 0 gets 100000 and record 2999 gets 102999.
    if (name == "ORDER_NO") return std::to_string(100000 + record);
    if (name == "STATUS") return std::to_string(Between(1, 4));
    switch (variable.GetType()) {
      case eTypeText: return kCustomers[Pick(std::size(kCustomers))];
      case eTypeText2: return kCities[Pick(std::size(kCities))];
      case eTypeStringObject: return kNotes[Pick(std::size(kNotes))];
      case eTypeFixedText: return Format("A%07u", Pick(10000000));
      case eTypeChar: return std::string(1, char('A' + Pick(5)));
      case eTypeDate: return Date(Between(0, 729));
      case eTypeTime: {
        // Declarators separated by commas are initialised from left to right, so the four draws
        // keep their order here; as arguments of Format they would not.
        const int hour = Between(7, 19), minute = Between(0, 59), second = Between(0, 59), hundredths = Between(0, 99);
        return Format("%02d:%02d:%02d.%02d", hour, minute, second, hundredths);
      }
      // Hours away from the night, so that no generated local time falls in a skipped hour.
      case eTypeTimeStamp: {
        const std::string date = Date(Between(0, 729));
        const int hour = Between(8, 18), minute = Between(0, 59), second = Between(0, 59);
        return date + Format("T%02d:%02d:%02d", hour, minute, second);
      }
      case eTypeBoolInt: case eTypeBool8: return std::to_string(Pick(2));
      case eTypeInt32: return std::to_string(Between(1, 250));
      case eTypeInt32b: return std::to_string(Between(1, 40));
      case eTypeUInt8: return std::to_string(Pick(10));
      case eTypeInt8: return std::to_string(Between(-20, 8));
      case eTypeInt16: return std::to_string(Between(-500, 500));
      case eTypeUInt16: return std::to_string(Between(1, 12));
      case eTypeInt64: return std::to_string(std::int64_t(Between(-500000, 5000000)) * 100);
      case eTypeUInt64: {
        // The first draw has its own statement because two draws in one expression have no fixed
        // order. The shift binds tighter than the `|`, so this draw fills the upper 32 bits and
        // the next one the lower.
        const std::uint64_t high = m_random();
        return std::to_string(high << 32 | m_random());
      }
      case eTypeDouble: return Decimal(0, 2500, 3);
      case eTypeFloat: return Decimal(0, 40, 2);
      case eTypeDecimal32: return Decimal(0, 30, 3);
      case eTypeDecimal64: return Decimal(0, 1, 7);
      case eTypeCurrency: return Decimal(5, 12000, 2);
      case eTypeGuid: {
        // The fixed bits give the form of a random (version 4) GUID: the third group runs from
        // 4000 to 4FFF and the fourth from 8000 to BFFF.
        const unsigned data1 = unsigned(m_random()), data2 = Pick(0x10000), data3 = 0x4000 | Pick(0x1000);
        const unsigned data4 = 0x8000 | Pick(0x4000), node1 = Pick(0x10000), node2 = unsigned(m_random());
        return Format("{%08X-%04X-%04X-%04X-%04X%08X}", data1, data2, data3, data4, node1, node2);
      }
      // A type without a case above gets an empty cell, which ReadField then accepts or refuses.
      default: return std::string();
    }
  }

 private:
  // Draws come one per statement: the arguments of one call are evaluated in no fixed order.
  std::string Decimal(int low, int high, int decimals) {
    const int whole = Between(low, high);
    int unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // The fraction is padded with zeros to `decimals` digits: with 2 decimals the unit is 100, and
    // a whole of 12 with a fraction of 7 gives "12.07". `high` bounds only the whole part, so
    // Decimal(0, 1, 7) can reach 1.9999999. The unit is an int, which ten decimals would overflow.
    const int fraction = Between(0, unit - 1);
    return Format("%d.%0*d", whole, decimals, fraction);
  }

  template <typename... Args>
  static std::string Format(const char* format, Args... args) {
    // The longest text formatted here is the GUID, 38 characters; snprintf would cut off anything
    // beyond 79.
    char text[80];
    std::snprintf(text, sizeof text, format, args...);
    return text;
  }

  // The day `offset` days after 1 January 2024, as YYYY-MM-DD.
  static std::string Date(int offset) {
    using namespace std::chrono;
    // Adding days to sys_days lets the calendar handle month ends and the leap year: offset 366 is
    // 2025-01-01, and 729, the largest drawn, is 2025-12-30.
    const year_month_day day{sys_days{year{2024} / January / 1} + days{offset}};
    return Format("%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
  }

  std::mt19937 m_random{20240101};
};

}  // namespace

std::string SampleDictionaryPath(const std::string& samples) { return samples + "/dictionary.xml"; }
std::string SampleRecordsPath(const std::string& samples) { return samples + "/generated/orders.csv"; }

orva::Result LoadSampleRubric(const std::string& samples, DDictionary& dictionary, DRubric*& rubric) {
  rubric = nullptr;
  if (orva::Result loaded = LoadDictionaryFile(SampleDictionaryPath(samples), dictionary); !loaded)
    return loaded;
  rubric = dictionary.FindRubric("ORDERS");
  if (!rubric) return {false, SampleDictionaryPath(samples) + ": the sample dictionary has no rubric ORDERS"};
  return {};
}

orva::Result MakeSampleRecords(const DRubric& rubric, int count, CRecordSet& records,
                               const std::function<void(int)>& progress) {
  // Each call starts again from the same seed, so for one rubric a run of 10 records equals the
  // first 10 of a longer run.
  SampleGenerator generator;
  for (int record = 0; record < count; ++record) {
    // Called before the record is made, at 0, 4096, 8192 and so on; 3000 records give a single
    // call, with 0, and the final count is left to the caller.
    if (progress && record % 4096 == 0) progress(record);
    void* mapped = records.AddRecord();
    for (int position = 0; position < rubric.GetVariableCount(); ++position) {
      const DVariable& variable = *rubric.GetVariable(position);
      for (int index = 0; index < variable.GetElementCount(); ++index) {
        const std::string cell = generator.Cell(variable, record);
        // On failure the records added so far, including the unfinished one, stay in `records`;
        // the caller must not use them.
        if (const orva::Result read = ReadField(variable, index, cell, mapped); !read)
          return {false, "generated cell \"" + cell + "\" of " + ColumnName(variable, index) + ": " + read.message};
      }
    }
  }
  return {};
}

orva::Result WriteSampleRecords(const std::string& samples, const DRubric& rubric, int count) {
  CRecordSet records(rubric.GetRecordSize());
  if (const orva::Result made = MakeSampleRecords(rubric, count, records); !made) return made;
  const std::string path = SampleRecordsPath(samples);
  std::error_code failure;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failure);
  return SaveRecordFile(path, rubric, records);
}

}  // namespace orvafilter
