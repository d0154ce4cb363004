// The tree filter dialog's live count, driven through the user-input API as a person types:
//   BM_ChangeToShownCount   the time from typing a new value to the count shown in the status
//                           label, over 10^5 and 10^6 records in memory (one worker thread);
//   BM_TypingLatency        the time the dialog's thread spends on one key typed into the value
//                           box and the posted messages that follow, without a counter (0) and
//                           with one (1): what a person's typing waits for;
//   BM_TableCounterAnswer   the time from a request to the answer of the counter over a SQLite
//                           table of 10^5 and 10^6 records (the database counts; no index).
// Figures are printed, never asserted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "dictionary/DictionaryFile.h"
#include "dictionary/FieldText.h"
#include "dictionary/RecordFile.h"
#include "editing/FilterDlg.h"
#include "editing/RecordSetMatchCounter.h"
#include "sql/TableMatchCounter.h"
#include "platform/Encoding.h"
#include "platform/MessageQueue.h"
#include "platform/ModalLoop.h"
#include "platform/RegionalSettings.h"
#include "platform/Resources.h"
#include "platform/TreeView.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "resources/ResourceIds.h"

namespace {

using orva::UserInput;

DRubric& Orders() {
  static DDictionary* dictionary = [] {
    auto* loaded = new DDictionary;
    if (const orva::Result read = LoadDictionaryFile(ORVA_SOURCE_DIR "/samples/dictionary.xml", *loaded); !read) {
      std::fprintf(stderr, "%s\n", read.message.c_str());
      std::abort();
    }
    return loaded;
  }();
  return *dictionary->FindRubric("ORDERS");
}

// Records whose QUANTITY runs 0 .. 999 over and over.
const CRecordSet& Records(int count) {
  static std::unique_ptr<CRecordSet> records;
  if (!records || records->GetCount() != count) {
    records = std::make_unique<CRecordSet>(Orders().GetRecordSize());
    const DVariable& quantity = *Orders().FindVariable("QUANTITY");
    // Every quantity below 1000 fits the field, so no read fails.
    for (int i = 0; i < count; ++i)
      static_cast<void>(ReadField(quantity, 0, std::to_string(i % 1000), records->AddRecord()));
  }
  return *records;
}

// Runs the dialog's loop as the view would, with `body` acting on it; message boxes answer OK.
class BenchDriver : public orva::ModalDriver {
 public:
  explicit BenchDriver(std::function<void(HWND)> body) : m_body(std::move(body)), m_scope(*this) {}
  void RunModal(HWND dialog) override {
    m_body(dialog);
    UserInput(dialog).Click(IDCANCEL);
  }
  int MessageBox(HWND, const CString&, const CString&, UINT) override { return IDOK; }

 private:
  std::function<void(HWND)> m_body;
  orva::ModalDriverScope m_scope;
};

// Opens the dialog on a group of one test, makes it "Quantité Est supérieur à" and runs `body`.
void WithQuantityTest(orva::MatchCounter* counter, const std::function<void(UserInput&)>& body) {
  orva::SetUILanguage(kLangFrench);
  orva::SetRegionalSettings(orva::RegionalSettingsForLanguage(kLangFrench));
  auto root = std::make_unique<CCondition>();
  root->SetType(CCondition::eGroup);
  auto* test = new CCondition;
  test->m_relation = 1;
  root->AddConjCondition(test);
  CFilterDlg dialog(&Orders(), root.get());
  dialog.SetUseDicoFlags(false);
  if (counter) dialog.SetMatchCounter(counter);
  BenchDriver driver([&](HWND window) {
    UserInput user(window);
    const HWND tree = user.Control(IDC_FILTERTREE);
    const auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    user.ClickTreeItem(IDC_FILTERTREE, reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(root))));
    user.Click(IDC_ISTEST);
    user.ChooseLine(IDC_VARIABLE, orva::Utf8ToAnsi("Quantité").c_str());
    user.ChooseLine(IDC_RELATION, orva::Utf8ToAnsi("Est supérieur à").c_str());
    body(user);
  });
  dialog.DoModal();
}

std::string LabelText(const UserInput& user) { return orva::StoredWindowText(user.Control(IDC_MATCHCOUNT)); }

void BM_ChangeToShownCount(benchmark::State& state) {
  orva::RecordSetMatchCounter counter(Records(int(state.range(0))), Orders(), *gDefaultRelationsArray);
  WithQuantityTest(&counter, [&](UserInput& user) {
    int value = 0;
    for (auto _ : state) {
      // A value that changes the count each time: the label must show a text it did not show.
      value = (value + 37) % 1000;
      const std::string before = LabelText(user);
      user.Type(IDC_PARAMEDIT, std::to_string(value).c_str());
      for (;;) {
        orva::DispatchPostedMessages();
        const std::string shown = LabelText(user);
        if (shown != before && shown.find("...") == std::string::npos) break;
        orva::WaitForPostedMessage(std::chrono::milliseconds(5));
      }
    }
  });
  state.counters["records"] = double(state.range(0));
}
BENCHMARK(BM_ChangeToShownCount)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TypingLatency(benchmark::State& state) {
  orva::RecordSetMatchCounter counter(Records(1000000), Orders(), *gDefaultRelationsArray);
  WithQuantityTest(state.range(0) ? &counter : nullptr, [&](UserInput& user) {
    user.Type(IDC_PARAMEDIT, "1");
    for (auto _ : state) {
      user.TypeKeys("5");
      orva::DispatchPostedMessages();
      user.Key(VK_BACK);
      orva::DispatchPostedMessages();
    }
  });
  state.SetItemsProcessed(state.iterations() * 2);
  state.SetLabel(state.range(0) ? "with a counter, 10^6 records" : "without a counter");
}
BENCHMARK(BM_TypingLatency)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TableCounterAnswer(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orva-live-count-" + std::to_string(state.range(0)) + ".db");
  std::filesystem::remove(path);
  std::unique_ptr<orva::sql::CRecordDatabase> database;
  const orva::sql::CColumnMapping mapping(Orders());
  if (!orva::sql::OpenRecordDatabase("sqlite:" + path.string(), database) ||
      !database->Load("orders", mapping, Records(int(state.range(0))))) {
    state.SkipWithError("cannot load the SQLite table");
    return;
  }
  orva::sql::TableMatchCounter counter(std::move(database), "orders", Orders(), *gDefaultRelationsArray, mapping);
  std::mutex mutex;
  std::condition_variable answered;
  int answers = 0;
  LONG value = 0;
  for (auto _ : state) {
    value = (value + 37) % 1000;
    auto test = std::make_unique<CCondition>();
    test->SetVariable("QUANTITY");
    test->m_relation = 11;  // ">" on a 32-bit integer
    std::memcpy(test->m_param, &value, sizeof value);
    const int before = answers;
    counter.CountMatches(std::move(test), [&](const orva::MatchCount&) {
      std::lock_guard lock(mutex);
      ++answers;
      answered.notify_all();
    });
    std::unique_lock lock(mutex);
    answered.wait(lock, [&] { return answers > before; });
  }
  state.counters["records"] = double(state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_TableCounterAnswer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
