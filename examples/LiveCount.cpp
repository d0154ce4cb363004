// A host whose filter editor shows, while the user edits, how many of its orders the filter
// matches: it gives the tree filter dialog a counter over its records in memory. A small modal
// driver stands in for the screen (a real host runs the Qt view): it lets the dialog's loop
// deliver the count, prints the status text, then changes the amount as a user would, prints
// the new count and cancels.
// Usage: LiveCount DICTIONARY.xml RECORDS.csv
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <orvafilters/dictionary/DictionaryFile.h>
#include <orvafilters/dictionary/RecordFile.h>
#include <orvafilters/dictionary/RelationsArray.h>
#include <orvafilters/editing/FilterDlg.h>
#include <orvafilters/editing/RecordSetMatchCounter.h>
#include <orvafilters/platform/MessageQueue.h>
#include <orvafilters/platform/ModalLoop.h>
#include <orvafilters/platform/Resources.h>
#include <orvafilters/platform/TreeView.h>
#include <orvafilters/platform/UserInput.h>
#include <orvafilters/platform/Window.h>
#include <orvafilters/resources/ResourceIds.h>

#include "StarterFilter.h"

static int Report(const std::string& message) {
  std::fprintf(stderr, "LiveCount: %s\n", message.c_str());
  return 1;
}

// The dialog's loop until its status text is a count, not a count being made.
static std::string CountShown(const orva::UserInput& user) {
  for (int round = 0; round < 1000; ++round) {
    orva::DispatchPostedMessages();
    const std::string text = orva::StoredWindowText(user.Control(IDC_MATCHCOUNT));
    if (text.find("...") == std::string::npos) return text;
    orva::WaitForPostedMessage(std::chrono::milliseconds(10));
  }
  return "no count";
}

// Stands in for the screen: prints the counts around one change of the amount, then cancels.
class PrintingDriver : public orva::ModalDriver {
 public:
  void RunModal(HWND dialog) override {
    orva::UserInput user(dialog);
    std::printf("%s\n", CountShown(user).c_str());
    const HWND tree = user.Control(IDC_FILTERTREE);
    const auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    const auto city = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(root)));
    user.SelectTreeItem(IDC_FILTERTREE, reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, LPARAM(city))));
    user.Type(IDC_PARAMEDIT, "100");  // the amount: at least 100 instead of 1000
    std::printf("%s\n", CountShown(user).c_str());
    user.Click(IDCANCEL);
  }
  int MessageBox(HWND, const CString&, const CString&, UINT) override { return IDOK; }
};

int main(int argc, char** argv) {
  if (argc != 3) return Report("usage: LiveCount DICTIONARY.xml RECORDS.csv");
  DDictionary dictionary;
  if (orva::Result loaded = LoadDictionaryFile(argv[1], dictionary); !loaded) return Report(loaded.message);
  DRubric* orders = dictionary.FindRubric("ORDERS");
  if (!orders) return Report(std::string(argv[1]) + ": no rubric ORDERS");
  CRecordSet records(orders->GetRecordSize());
  if (orva::Result read = LoadRecordFile(argv[2], *orders, records); !read) return Report(read.message);
  orva::SetUILanguage(kLangFrench);

  orva::ConditionResult starter = example::StarterFilter(*orders);
  if (!starter) return Report(starter.message);
  const std::unique_ptr<CCondition> filter = std::move(starter.condition);
  orva::RecordSetMatchCounter counter(records, *orders, *gDefaultRelationsArray);  // in memory
  CFilterDlg dialog(orders, filter.get());
  dialog.SetUseDicoFlags(false);     // every variable offered
  dialog.SetMatchCounter(&counter);  // the counter outlives the dialog
  PrintingDriver screen;
  orva::ModalDriverScope shown(screen);
  dialog.DoModal();
  return 0;
}
