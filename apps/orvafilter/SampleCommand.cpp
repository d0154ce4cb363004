// `orvafilter sample`: writes the bundled sample's records (samples/generated/orders.csv).
#include <charconv>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/Options.h"
#include "apps/orvafilter/SampleRecords.h"

namespace orvafilter {
namespace {

constexpr const char* kSampleOptions[] = {"--samples", "--count"};

int RunSample(std::span<const std::string> args) {
  const OptionsResult parsed = ParseOptions(args, {kSampleOptions, {}});
  // Names the argument at fault instead of passing on the parser's message, so a closing "--count"
  // without its value is also reported as an unexpected argument.
  if (!parsed) return Fail("sample: unexpected argument \"" + parsed.argument + "\"");
  const std::string samples = parsed.options.Value("--samples", "samples");
  int count = kSampleRecordCount;
  if (const std::string* text = parsed.options.Find("--count")) {
    // from_chars stops at the first character that is no part of a number, so `end` must be
    // checked too: "12x" reads 12 but stops early. Empty text and a number too large for int set
    // `error`, and "-1" is caught by the sign test. 0 is accepted and gives a file without
    // records.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
    if (error != std::errc() || end != text->data() + text->size() || count < 0)
      return Fail("sample: the count \"" + *text + "\" is not a number of records");
  }
  // `rubric` will point into the dictionary, which must therefore outlive the writing below.
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (const orva::Result loaded = LoadSampleRubric(samples, dictionary, rubric); !loaded) return Fail(loaded.message);
  if (const orva::Result written = WriteSampleRecords(samples, *rubric, count); !written) return Fail(written.message);
  std::printf("%d records written to %s\n", count, SampleRecordsPath(samples).c_str());
  return 0;
}

// The 3000 in this text is written by hand, while the default itself is kSampleRecordCount: change
// both together.
const CommandRegistration kSample({"sample", "sample [--samples DIR] [--count N]",
                                  "write the sample's records (3000 by default) to DIR/generated/orders.csv", RunSample});

}  // namespace
}  // namespace orvafilter
