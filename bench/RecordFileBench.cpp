// The main job at the speed of the file, whole processes: `orvafilter eval --count` (the sample
// filter "Grosses livraisons ou Genève") and `orvafilter load` on files that `orvafilter sample`
// generates (10^5 and 10^6 records; 10^7 with ORVA_BENCH_LARGE=1), against, in the same run and
// interleaved with them: a plain read of the file into a reused buffer (the floor), a scan for
// separators, quotes and line breaks (the parse floor) and the sqlite3 shell importing the file
// and counting its rows. Prints the median of each over the rounds, the cost per record, the
// peak memory of each process (getrusage of the child) and the ratios; asserts nothing.
// ORVA_BENCH_ROUNDS changes the number of rounds (default 5), ORVA_BENCH_THREADS the thread
// count of the parallel run (default 8).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kReadBytes = std::size_t(1) << 19;

// The floors, run as processes of their own (this program with "--read FILE" or "--scan FILE").
int ReadFloor(const char* path, bool scan) {
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return 1;
  std::vector<char> buffer(kReadBytes);
  static constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {',', '"', '\r', '\n'}) special[c] = true;
    return special;
  }();
  std::size_t cells = 0, rows = 0, bytes = 0;
  bool quoted = false;
  for (ssize_t read; (read = ::read(file, buffer.data(), buffer.size())) > 0;) {
    bytes += std::size_t(read);
    if (!scan) continue;
    for (ssize_t i = 0; i < read; ++i) {
      const auto c = static_cast<unsigned char>(buffer[std::size_t(i)]);
      if (!kSpecial[c]) continue;
      if (c == '"') quoted = !quoted;
      else if (!quoted && c == ',') ++cells;
      else if (!quoted && c == '\n') ++rows;
    }
  }
  ::close(file);
  std::printf("%zu %zu %zu\n", bytes, cells, rows);
  return 0;
}

struct Run {
  double seconds;
  double peakMegabytes;
};

// Runs `args` with its output to /dev/null; the time from fork to its end and its peak memory.
Run RunProcess(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "failed (%d): %s\n", status, args[0].c_str());
    std::exit(1);
  }
  return {seconds, double(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Load() {
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

struct Measure {
  Measure(std::string name, std::vector<std::string> args, bool fresh = false)
      : name(std::move(name)), args(std::move(args)), fresh(fresh) {}
  std::string name;
  std::vector<std::string> args;
  bool fresh;  // the database file is removed before each run
  std::vector<double> seconds, peaks;
};

// Per-record cost of eval --count on one thread, by size: the growth from 10^5 upwards.
std::map<long, double> g_perRecord;

void Bench(const std::string& self, const std::string& directory, long records, int rounds, unsigned threads) {
  const std::string samples = directory + "/s" + std::to_string(records);
  std::filesystem::create_directories(samples);
  std::filesystem::copy_file(std::string(ORVA_SOURCE_DIR) + "/samples/dictionary.xml", samples + "/dictionary.xml",
                             std::filesystem::copy_options::overwrite_existing);
  RunProcess({ORVAFILTER_EXE, "sample", "--samples", samples, "--count", std::to_string(records)});
  const std::string data = samples + "/generated/orders.csv";
  const std::string storage = "xml:" + std::string(ORVA_SOURCE_DIR) + "/tests/fixtures/records/filters.xml";
  const std::string database = samples + "/records.db";
  const std::vector<std::string> eval = {ORVAFILTER_EXE, "eval", "--dictionary", samples + "/dictionary.xml",
                                         "--data", data, "--storage", storage, "--rubric", "ORDERS",
                                         "--filter", "Grosses livraisons ou Gen\xC3\xA8ve", "--count", "--threads"};
  const std::vector<std::string> load = {ORVAFILTER_EXE, "load", "--dictionary", samples + "/dictionary.xml",
                                         "--data", data, "--database", "sqlite:" + database, "--table", "ORDERS",
                                         "--threads"};
  const auto with = [](std::vector<std::string> args, const std::string& last) {
    args.push_back(last);
    return args;
  };
  std::vector<Measure> measures = {
      {"read (floor)", {self, "--read", data}},
      {"scan (parse floor)", {self, "--scan", data}},
      {"eval --count, 1 thread", with(eval, "1")},
      {"eval --count, " + std::to_string(threads) + " threads", with(eval, std::to_string(threads))},
      {"sqlite3 import + count", {"sqlite3", ":memory:", "-cmd", ".mode csv", "-cmd", ".import " + data + " t",
                                  "SELECT count(*) FROM t;"}},
      {"load, 1 thread", with(load, "1"), true},
      {"load, " + std::to_string(threads) + " threads", with(load, std::to_string(threads)), true},
      {"sqlite3 import into a file", {"sqlite3", database, "-cmd", ".mode csv", "-cmd", ".import " + data + " t",
                                      "SELECT count(*) FROM t;"}, true},
  };
  const std::string loadBefore = Load();
  for (int round = 0; round < rounds; ++round)
    for (Measure& measure : measures) {
      if (measure.fresh) std::filesystem::remove(database);
      const Run run = RunProcess(measure.args);
      measure.seconds.push_back(run.seconds);
      measure.peaks.push_back(run.peakMegabytes);
    }
  std::filesystem::remove(database);
  const double bytes = double(std::filesystem::file_size(data));
  std::printf("\n%ld records, %.0f MB, %d interleaved rounds, load average before %s, after %s\n", records,
              bytes / 1e6, rounds, loadBefore.c_str(), Load().c_str());
  std::printf("  %-30s %10s %12s %10s\n", "", "median s", "ns/record", "peak MB");
  std::map<std::string, double> median;
  for (const Measure& measure : measures) {
    median[measure.name] = Median(measure.seconds);
    std::printf("  %-30s %10.3f %12.1f %10.1f\n", measure.name.c_str(), median[measure.name],
                median[measure.name] / double(records) * 1e9, *std::max_element(measure.peaks.begin(), measure.peaks.end()));
  }
  const double eval1 = median["eval --count, 1 thread"];
  const double evalN = median["eval --count, " + std::to_string(threads) + " threads"];
  std::printf("  eval 1 thread / scan %.2f (target at most 2), / read %.2f\n", eval1 / median["scan (parse floor)"],
              eval1 / median["read (floor)"]);
  std::printf("  eval 1 thread / %u threads %.2f (target at least 5 where %u cores are free)\n", threads, eval1 / evalN,
              threads);
  std::printf("  sqlite3 import + count / eval 1 thread %.2f, / eval %u threads %.2f\n",
              median["sqlite3 import + count"] / eval1, threads, median["sqlite3 import + count"] / evalN);
  std::printf("  sqlite3 import into a file / load 1 thread %.2f, / load %u threads %.2f\n",
              median["sqlite3 import into a file"] / median["load, 1 thread"], threads,
              median["sqlite3 import into a file"] / median["load, " + std::to_string(threads) + " threads"]);
  g_perRecord[records] = eval1 / double(records);
  if (records != g_perRecord.begin()->first)
    std::printf("  eval 1 thread per record / at %ld records %.2f (target at most 1.2 at 10^7)\n",
                g_perRecord.begin()->first, g_perRecord[records] / g_perRecord.begin()->second);
  std::filesystem::remove_all(samples);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::strcmp(argv[1], "--read") == 0 || std::strcmp(argv[1], "--scan") == 0))
    return ReadFloor(argv[2], std::strcmp(argv[1], "--scan") == 0);
  const char* rounds = std::getenv("ORVA_BENCH_ROUNDS");
  const char* threads = std::getenv("ORVA_BENCH_THREADS");
  const char* large = std::getenv("ORVA_BENCH_LARGE");
  std::string directory = (std::filesystem::temp_directory_path() / "orva-record-bench-XXXXXX").string();
  if (!mkdtemp(directory.data())) return 1;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::printf("whole processes; cores available %ld; other work on this machine shows in the load average\n",
              sysconf(_SC_NPROCESSORS_ONLN));
  std::vector<long> sizes = {100000, 1000000};
  if (large && std::string(large) == "1") sizes.push_back(10000000);
  for (const long records : sizes)
    Bench(self, directory, records, rounds ? std::max(1, std::atoi(rounds)) : (records > 1000000 ? 1 : 5),
          threads ? unsigned(std::max(1, std::atoi(threads))) : 8u);
  std::filesystem::remove_all(directory);
  return 0;
}
