// The options that several commands share, each with its one line of help, so that every
// command's help says them alike.
#pragma once

#include <array>
#include <cstddef>

#include "apps/orvafilter/Options.h"
#include "platform/Result.h"

namespace orvafilter {

inline constexpr OptionSpec kDictionaryOption{"--dictionary", "FILE", "the dictionary file that describes the records"};
inline constexpr OptionSpec kDataOption{"--data", "CSV", "the records, a CSV file with a header row (- for standard input)"};
inline constexpr OptionSpec kDatabaseOption{"--database", "D", "or the records of a table in sqlite:PATH or postgres:CONNINFO"};
inline constexpr OptionSpec kTableOption{"--table", "T", "the record table of --database"};
inline constexpr OptionSpec kMappingOption{"--mapping", "FILE",
                                           "the columns of the record table, where they are not the default ones"};
inline constexpr OptionSpec kStorageOption{"--storage", "S",
                                           "the storage: registry:APPLICATION, xml:PATH, sqlite:PATH or postgres:CONNINFO"};
inline constexpr OptionSpec kFilterRubricOption{"--rubric", "R", "the rubric of the records and of the filter"};
inline constexpr OptionSpec kFilterNameOption{"--filter", "NAME", "the filter, by its name"};
inline constexpr OptionSpec kFilterIdOption{"--id", "N", "or the filter, by its identifier"};
inline constexpr OptionSpec kThreadsOption{"--threads", "N",
                                           "how many threads read the CSV file (the cores available by default)"};
inline constexpr OptionSpec kQuietOption{"--quiet", nullptr, "show no progress on a terminal"};

// The records (of a CSV file or a database table) and the stored filter that eval and explain
// take.
inline constexpr std::array<OptionSpec, 9> kRecordsAndFilterOptions = {
    kDictionaryOption,   kDataOption,       kDatabaseOption, kTableOption,   kMappingOption,
    kStorageOption,      kFilterRubricOption, kFilterNameOption, kFilterIdOption};

// `first` and then `second`, as one table of a command's options.
template <std::size_t N, std::size_t M>
constexpr std::array<OptionSpec, N + M> JoinOptions(const std::array<OptionSpec, N>& first,
                                                    const std::array<OptionSpec, M>& second) {
  std::array<OptionSpec, N + M> joined{};
  for (std::size_t i = 0; i < N; ++i) joined[i] = first[i];
  for (std::size_t i = 0; i < M; ++i) joined[N + i] = second[i];
  return joined;
}

// Whether the options of kRecordsAndFilterOptions are given as a command needs them: the
// dictionary, the storage and the rubric; either --filter or a valid --id; either --data or
// --database with --table. An empty value counts as not given. The message says what is wrong.
orva::Result CheckRecordsAndFilter(const ParsedOptions& given);

}  // namespace orvafilter
