// `orvafilter sample`: writes the bundled sample's records (samples/generated/orders.csv, another
// file, or standard output).
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/CommonOptions.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/Progress.h"
#include "apps/orvafilter/SampleRecords.h"
#include "apps/orvafilter/StandardStreams.h"
#include "dictionary/RecordFile.h"

namespace orvafilter {
namespace {

// Generates the sample's records in memory and writes them as CSV. RunSample reads the options,
// loads the sample rubric, makes all the records and only then writes them, so a failure before
// that point leaves no partial output. The registration at the end ties the command's name to its
// usage table and to RunSample.
constexpr OptionSpec kSampleOptions[] = {
    {"--samples", "DIR", "the sample's folder (samples by default)"},
    {"--count", "N", "how many records (3000 by default)"},
    {"--output", "FILE", "where to write them (DIR/generated/orders.csv by default; - for standard output)"},
    kQuietOption,
};
const CommandUsage kSampleUsage[] = {{"sample", "sample [--samples DIR] [--count N] [--output FILE] [--quiet]",
                                      "write the sample's records (3000 by default) to DIR/generated/orders.csv",
                                      kSampleOptions, "sample --count 1000000 --output - | gzip > orders.csv.gz"}};

int RunSample(std::span<const std::string> args) {
  const CommandUsage& usage = kSampleUsage[0];
  const OptionsResult parsed = ParseOptions(args, kSampleOptions);
  if (!parsed) return UsageError(usage, "sample: unexpected argument \"" + parsed.argument + "\"");
  const std::string samples = parsed.options.Value("--samples", "samples");
  int count = kSampleRecordCount;
  if (const std::string* text = parsed.options.Find("--count")) {
    // The whole text must be a whole number that fits an int: "12x" stops before its end, "" and a
    // value too large set an error, and "-1" parses but is refused by the sign test. A count of 0
    // is accepted and makes no records.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
    if (error != std::errc() || end != text->data() + text->size() || count < 0)
      return UsageError(usage, "sample: the count \"" + *text + "\" is not a number of records");
  }
  const std::string output = parsed.options.Value("--output", SampleRecordsPath(samples));
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (const orva::Result loaded = LoadSampleRubric(samples, dictionary, rubric); !loaded) return Fail(loaded.message);
  CProgress progress("records", parsed.options.HasFlag("--quiet"));
  progress.Start("making", std::size_t(count));
  CRecordSet records(rubric->GetRecordSize());
  if (const orva::Result made =
          MakeSampleRecords(*rubric, count, records, [&](int done) { progress.Update(std::size_t(done)); });
      !made)
    return Fail(made.message);
  // The rows are gathered in one string, beginning with the single row made from a null record.
  // The closing count goes only to the progress object here, since a printf would mix it into the
  // CSV.
  if (IsStandardStream(output)) {
    std::string text;
    AppendCsvRow(text, *rubric, nullptr);
    for (int i = 0; i < records.GetCount(); ++i) AppendCsvRow(text, *rubric, records.GetRecord(i));
    std::fwrite(text.data(), 1, text.size(), stdout);
    progress.Finish(std::to_string(count) + " records written");
    return kExitSuccess;
  }
  // Only the default path gets its folder created, and an --output spelled exactly like it counts
  // as the default. The error code form does not throw on a file system error; the save below
  // returns its own result.
  if (output == SampleRecordsPath(samples)) {
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(output).parent_path(), failure);
  }
  if (const orva::Result written = SaveRecordFile(output, *rubric, records); !written) return Fail(written.message);
  progress.Finish(std::to_string(count) + " records written to " + output);
  std::printf("%d records written to %s\n", count, output.c_str());
  return kExitSuccess;
}

// Must stay below kSampleUsage: objects at namespace scope in one file are initialised in the
// order they are defined, and this one is handed that table.
const CommandRegistration kSample({"sample", kSampleUsage, RunSample});

}  // namespace
}  // namespace orvafilter
