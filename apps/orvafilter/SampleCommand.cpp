// `orvafilter sample`: writes the bundled sample's records (samples/generated/orders.csv).
#include <charconv>

#include "apps/orvafilter/Command.h"
#include "apps/orvafilter/SampleRecords.h"

namespace orvafilter {
namespace {

int RunSample(std::span<const std::string> args) {
  std::string samples = "samples";
  int count = kSampleRecordCount;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--samples" && i + 1 < args.size()) samples = args[++i];
    else if (args[i] == "--count" && i + 1 < args.size()) {
      const std::string& text = args[++i];
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
      if (error != std::errc() || end != text.data() + text.size() || count < 0)
        return Fail("sample: the count \"" + text + "\" is not a number of records");
    } else return Fail("sample: unexpected argument \"" + args[i] + "\"");
  }
  DDictionary dictionary;
  DRubric* rubric = nullptr;
  if (const orva::Result loaded = LoadSampleRubric(samples, dictionary, rubric); !loaded) return Fail(loaded.message);
  if (const orva::Result written = WriteSampleRecords(samples, *rubric, count); !written) return Fail(written.message);
  std::printf("%d records written to %s\n", count, SampleRecordsPath(samples).c_str());
  return 0;
}

const CommandRegistration kSample({"sample", "sample [--samples DIR] [--count N]",
                                  "write the sample's records (3000 by default) to DIR/generated/orders.csv", RunSample});

}  // namespace
}  // namespace orvafilter
