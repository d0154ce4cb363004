// The registry calls over a private hive: Win32's results for each situation, subkey order,
// typed values, handles of deleted keys, transactions, two processes writing one hive, a process
// killed while writing, hives damaged behind the registry's back, and files that are not hives.
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SqliteFile.h"
#include "tests/support/PrivateHive.h"
#include "toolkit/RegRecurseDeleteKey.h"

namespace {

using orva::test::QuerySqliteFile;

// Opens the key when it already exists, so tests also use this to get a handle to a key they know
// is there. A failure is recorded without stopping the test, and the handle starts out null. The
// caller owns the handle and closes it.
HKEY Create(HKEY parent, const char* path, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                          nullptr, &key, disposition));
  return key;
}

// Hands the result back unchecked, because many tests expect this write to be refused with a
// particular error.
LONG SetDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The size counts the terminating zero, so "abc" is stored as 4 bytes. The size and query tests
// below rely on that.
LONG SetText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
}

// Asks for index 0, 1, 2 and so on until a call does not succeed. An error ends the list just as
// the end of the subkeys does, so an empty result alone does not prove that the key was readable.
std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  char name[256];
  for (DWORD index = 0;; ++index) {
    // The call takes the buffer size in this variable and returns the name's length in it, so it
    // has to be set afresh for each index.
    DWORD length = sizeof name;
    if (RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

// A hive with HKCU\Software\Test holding three typed values and five subkeys.
class RegistryTest : public testing::Test {
 protected:
  // Runs after m_hive has been constructed, so these writes go to the private hive. The tests
  // count on exactly this content: Number is 7 and there are five subkeys.
  void SetUp() override {
    m_key = Create(HKEY_CURRENT_USER, "Software\\Test");
    ASSERT_EQ(ERROR_SUCCESS, SetText(m_key, "Text", "abc"));
    ASSERT_EQ(ERROR_SUCCESS, SetDword(m_key, "Number", 7));
    // Zero bytes at both ends show up code that would treat binary data as text and cut it short.
    const BYTE bytes[] = {0, 1, 0};
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(m_key, "Bytes", 0, REG_BINARY, bytes, sizeof bytes));
    // Made out of order on purpose, so that a sorted enumeration cannot come from the order of
    // creation.
    for (const char* name : {"2", "10", "1", "b", "A"}) RegCloseKey(Create(m_key, name));
  }
  void TearDown() override { RegCloseKey(m_key); }

  // As a member it outlives TearDown, so m_key is closed while the hive is still there.
  orva::test::PrivateHive m_hive;
  HKEY m_key = nullptr;
};

// One row of the table below: a call made on the fixture's open key, and the result code it must
// give. Each row runs on a freshly built fixture, so a row may change the hive.
struct Situation {
  const char* name;
  std::function<LONG(HKEY key)> call;
  LONG expected;
};

// Passes bufferSize on as the size of the buffer, so it must not exceed 16. With "Text", a size of
// 3 holds the letters but not the terminator, and the row that does so expects ERROR_MORE_DATA.
LONG Query(HKEY key, const char* name, DWORD bufferSize) {
  BYTE buffer[16];
  DWORD size = bufferSize;
  return RegQueryValueEx(key, name, nullptr, nullptr, buffer, &size);
}

// Closes the handle only when the open succeeded, and gives back the open's own result, so that a
// row can state it in one expression.
LONG OpenAndClose(HKEY parent, const char* path, REGSAM access = KEY_READ) {
  HKEY key = nullptr;
  const LONG result = RegOpenKeyEx(parent, path, 0, access, &key);
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  return result;
}

// Paths here are C strings: the one for the empty level has two backslashes between "a" and "b",
// which leaves a nameless level in the middle and makes the path itself bad, rather than the key
// missing.
const Situation kSituations[] = {
    {"OpenMissingKey", [](HKEY key) { return OpenAndClose(key, "Missing"); }, ERROR_FILE_NOT_FOUND},
    {"OpenIgnoresAsciiCase", [](HKEY) { return OpenAndClose(HKEY_CURRENT_USER, "SOFTWARE\\test\\a"); },
     ERROR_SUCCESS},
    {"OpenDoesNotFoldAccentedLetters", [](HKEY key) {
       // The bytes E9 and C9 are the small and capital forms of one accented letter in the Windows
       // Western code page. Only the ASCII "t" may match its capital, so the second spelling names
       // a key that does not exist.
       RegCloseKey(Create(key, "\xE9t\xE9"));
       return OpenAndClose(key, "\xC9T\xC9");
     }, ERROR_FILE_NOT_FOUND},
    {"OpenEmptyLevel", [](HKEY key) { return OpenAndClose(key, "a\\\\b"); }, ERROR_BAD_PATHNAME},
    {"QueryMissingValue", [](HKEY key) { return Query(key, "Missing", 16); }, ERROR_FILE_NOT_FOUND},
    {"QueryValueNameIgnoresCase", [](HKEY key) { return Query(key, "NUMBER", 16); }, ERROR_SUCCESS},
    {"QueryTextIntoBufferWithoutRoomForTerminator", [](HKEY key) { return Query(key, "Text", 3); },
     ERROR_MORE_DATA},
    {"QueryWithBufferAndNoSize", [](HKEY key) {
       BYTE buffer[4];
       // Without a size the call cannot know how much the buffer holds, so it must refuse instead
       // of writing into it.
       return RegQueryValueEx(key, "Number", nullptr, nullptr, buffer, nullptr);
     }, ERROR_INVALID_PARAMETER},
    {"EnumPastLastSubkey", [](HKEY key) {
       char name[8];
       DWORD length = sizeof name;
       // The fixture's five subkeys have the indexes 0 to 4, so 5 is the first index past the end.
       return RegEnumKeyEx(key, 5, name, &length, nullptr, nullptr, nullptr, nullptr);
     }, ERROR_NO_MORE_ITEMS},
    {"EnumIntoTooSmallBuffer", [](HKEY key) {
       char name[2];
       DWORD length = sizeof name;
       // In sorted order index 1 comes after "1". Its name needs two characters and a terminator,
       // 3 bytes in all, and the buffer has 2.
       return RegEnumKeyEx(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr);  // "10"
     }, ERROR_MORE_DATA},
    {"DeleteKeyWithSubkeys", [](HKEY) { return RegDeleteKey(HKEY_CURRENT_USER, "Software\\Test"); },
     ERROR_ACCESS_DENIED},
    {"DeleteMissingKey", [](HKEY key) { return RegDeleteKey(key, "Missing"); }, ERROR_FILE_NOT_FOUND},
    {"SetThroughReadOnlyHandle", [](HKEY) {
       HKEY readOnly = nullptr;
       // The key is the one m_key has open with full access, so the refusal must come from the
       // rights of this handle and not from the key.
       RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &readOnly);
       const LONG result = SetDword(readOnly, "Number", 1);
       RegCloseKey(readOnly);
       return result;
     }, ERROR_ACCESS_DENIED},
    {"UseClosedHandle", [](HKEY key) {
       HKEY copy = nullptr;
       // A null path opens the same key again under a second handle. Closing that one leaves m_key
       // usable for TearDown, while the old value of the copy must be recognised as closed.
       RegOpenKeyEx(key, nullptr, 0, KEY_ALL_ACCESS, &copy);
       RegCloseKey(copy);
       return SetDword(copy, "Number", 1);
     }, ERROR_INVALID_HANDLE},
    {"CloseUnknownHandle", [](HKEY) { return RegCloseKey(reinterpret_cast<HKEY>(ULONG_PTR(0x12345))); },
     ERROR_INVALID_HANDLE},
};

class RegistrySituationTest : public RegistryTest, public testing::WithParamInterface<Situation> {};

TEST_P(RegistrySituationTest, GivesWin32Result) { EXPECT_EQ(GetParam().expected, GetParam().call(m_key)); }

// The names become part of the test names, so they must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Registry, RegistrySituationTest, testing::ValuesIn(kSituations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, ValuesKeepTypeSizeAndBytes) {
  struct Expected {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  // Compared as raw memory below, so the expected bytes follow the byte order of the machine
  // running the test.
  const DWORD seven = 7;
  const Expected expected[] = {
      {"Text", REG_SZ, std::string("abc", 4)},
      {"Number", REG_DWORD, std::string(reinterpret_cast<const char*>(&seven), 4)},
      {"Bytes", REG_BINARY, std::string("\0\1\0", 3)},
  };
  for (const Expected& value : expected) {
    SCOPED_TRACE(value.name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    // With no buffer the call succeeds and only reports the type and the size needed.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(m_key, value.name, nullptr, &type, nullptr, &size));
    EXPECT_EQ(value.type, type);
    EXPECT_EQ(value.bytes.size(), size);
    // One byte too few for the value at hand: 3 for the text and the number, 2 for the binary
    // value. A refused read must still replace this with the full size.
    DWORD small = size - 1;
    BYTE buffer[16] = {};
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueEx(m_key, value.name, nullptr, nullptr, buffer, &small));
    EXPECT_EQ(size, small) << "the size needed comes back";
    // size still holds the full length from the first query, and 16 bytes of buffer are enough for
    // the three values.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(m_key, value.name, nullptr, &type, buffer, &size));
    EXPECT_EQ(value.bytes, std::string(reinterpret_cast<char*>(buffer), size));
  }
}

TEST_F(RegistryTest, WindowsTextRoundTripsInNamesAndValues) {
  // Besides ordinary accented text this holds the five bytes that the Windows Western code page
  // leaves undefined. They must come back unchanged too, so a conversion that drops or replaces
  // them fails here.
  const std::string text = "Caf\xE9 \x80 \x81\x8D\x8F\x90\x9D \xFF";
  HKEY key = Create(m_key, text.c_str());
  ASSERT_EQ(ERROR_SUCCESS, SetText(key, text.c_str(), text));
  char buffer[64];
  DWORD size = sizeof buffer;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, text.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size));
  EXPECT_EQ(text, std::string(buffer));
  RegCloseKey(key);
  const std::vector<std::string> names = SubkeyNames(m_key);
  // The new name begins with "C", which sorts after the fixture's last subkey "b", so it has to be
  // the last one.
  EXPECT_EQ(text, names.back());
}

TEST_F(RegistryTest, SubkeysEnumerateInCaseInsensitiveNameOrder) {
  // The underscore lies between the capital and the small letters in ASCII. It comes after "b"
  // only if names are compared as capitals; compared as small letters it would come before "A".
  // The same text order puts "10" before "2".
  RegCloseKey(Create(m_key, "_"));
  EXPECT_EQ((std::vector<std::string>{"1", "10", "2", "A", "b", "_"}), SubkeyNames(m_key));
}

TEST_F(RegistryTest, CreateTellsNewFromExistingAndIgnoresCase) {
  DWORD disposition = 0;
  // One call makes both levels, and the disposition speaks of the last one.
  RegCloseKey(Create(m_key, "New\\Deeper", &disposition));
  EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
  RegCloseKey(Create(m_key, "NEW\\deeper", &disposition));
  EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);
  // The spelling of the first creation stays: opening the key as "deeper" does not rename it.
  EXPECT_EQ((std::vector<std::string>{"Deeper"}), SubkeyNames(Create(m_key, "new")));
}

TEST_F(RegistryTest, HandlesOfDeletedKeyFailWithKeyDeleted) {
  // Two handles are opened to one key, under different spellings, to show that the deletion
  // reaches handles other than the one that made the key.
  HKEY doomed = Create(m_key, "Doomed");
  HKEY other = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(m_key, "doomed", 0, KEY_ALL_ACCESS, &other));
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKey(m_key, "Doomed"));
  RegCloseKey(Create(m_key, "Doomed"));  // a new key of the same name is another key

  // The arguments of the following calls are valid in themselves, so that the deleted key is the
  // only reason left for them to fail.
  HKEY sub = nullptr;
  char name[8];
  DWORD length = sizeof name;
  DWORD size = 4;
  BYTE buffer[4];
  EXPECT_EQ(ERROR_KEY_DELETED, SetDword(doomed, "Value", 1));
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueEx(other, "Value", nullptr, nullptr, buffer, &size));
  EXPECT_EQ(ERROR_KEY_DELETED, RegEnumKeyEx(doomed, 0, name, &length, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERROR_KEY_DELETED, RegCreateKeyEx(doomed, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr));
  EXPECT_EQ(ERROR_KEY_DELETED, RegOpenKeyEx(other, "Sub", 0, KEY_READ, &sub));
  // A handle outlives its key: it still has to be closed, and closing it succeeds.
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(doomed));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(other));
}

// Inside a transaction a key that a call found or made is not looked up again; a deletion in the
// same transaction must still reach the handles of the keys it took.
TEST_F(RegistryTest, InsideATransactionHandlesOfADeletedKeyFailWithKeyDeleted) {
  // Creation, writes and deletion happen in one transaction, so the keys are deleted before they
  // have ever been committed.
  ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(m_key));
  HKEY doomed = Create(m_key, "Doomed");
  HKEY below = Create(doomed, "Below");
  ASSERT_EQ(ERROR_SUCCESS, SetDword(doomed, "Value", 1));
  ASSERT_EQ(ERROR_SUCCESS, SetDword(below, "Value", 2));
  // Takes "Doomed" itself along with what is below it, so the handle to "Below" must go dead as
  // well, although that key was not named in the call.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTree(m_key, "Doomed"));

  HKEY sub = nullptr;
  EXPECT_EQ(ERROR_KEY_DELETED, SetDword(doomed, "Value", 3));
  EXPECT_EQ(ERROR_KEY_DELETED, SetDword(below, "Value", 4));
  EXPECT_EQ(ERROR_KEY_DELETED, RegCreateKeyEx(below, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr));
  EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(m_key));
  RegCloseKey(below);
  RegCloseKey(doomed);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, OpenAndClose(m_key, "Doomed"));
  // Reads the file directly, since the registry calls cannot show a value whose key is gone. A
  // count of 0 means that no value row points to a missing key.
  EXPECT_EQ("0", QuerySqliteFile(m_hive.HivePath(), "SELECT count(*) FROM vals WHERE key NOT IN (SELECT id FROM keys)"))
      << "a value was written below a deleted key";
}

// Inside a transaction the subkeys of a key made there are known without asking the hive: each
// one made is found again, whatever the case of its name and however it is reached.
TEST_F(RegistryTest, InsideATransactionKeysMadeThereAreFoundAgain) {
  ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(m_key));
  DWORD disposition = 0;
  // This handle is used throughout, while some of the lookups below start from m_key instead, so
  // both ways must lead to the same keys.
  HKEY made = Create(m_key, "Made", &disposition);
  EXPECT_EQ(DWORD(REG_CREATED_NEW_KEY), disposition);
  RegCloseKey(Create(made, "Child", &disposition));
  EXPECT_EQ(DWORD(REG_CREATED_NEW_KEY), disposition);
  RegCloseKey(Create(made, "CHILD", &disposition));
  EXPECT_EQ(DWORD(REG_OPENED_EXISTING_KEY), disposition);
  RegCloseKey(Create(m_key, "made\\child\\Deeper", &disposition));
  EXPECT_EQ(DWORD(REG_CREATED_NEW_KEY), disposition);
  RegCloseKey(Create(made, "Child\\deeper", &disposition));
  EXPECT_EQ(DWORD(REG_OPENED_EXISTING_KEY), disposition);
  // What is remembered about made keys must be forgotten here too; otherwise the next creation
  // would report an existing key.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTree(made, "Child"));
  RegCloseKey(Create(made, "child", &disposition));
  EXPECT_EQ(DWORD(REG_CREATED_NEW_KEY), disposition);
  EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(m_key));
  // Read after the commit. The spelling is that of the second creation, which shows that the key
  // is a new one and not the deleted "Child" brought back.
  EXPECT_EQ((std::vector<std::string>{"child"}), SubkeyNames(made));
  RegCloseKey(made);
}

TEST_F(RegistryTest, RecurseDeleteRemovesDeepTreeAndLeavesSiblings) {
  HKEY deepest = Create(m_key, "Tree");
  // Builds a chain of 300 keys named "y" and "x" in turn, with a "leaf" beside each: 601 keys with
  // "Tree" itself. Only the handle to the lowest key stays open, and it is used to check that the
  // deletion got that far down.
  for (int level = 0; level < 300; ++level) {
    HKEY next = Create(deepest, level % 2 ? "x" : "y");
    SetDword(next, "Level", DWORD(level));
    RegCloseKey(Create(deepest, "leaf"));
    RegCloseKey(deepest);
    deepest = next;
  }
  // The path differs from the created name in case only, so the match has to ignore case here as
  // well.
  ASSERT_EQ(ERROR_SUCCESS, RegRecurseDeleteKey(m_key, "tree"));
  EXPECT_EQ(ERROR_KEY_DELETED, SetDword(deepest, "Level", 0));
  RegCloseKey(deepest);
  EXPECT_EQ((std::vector<std::string>{"1", "10", "2", "A", "b"}), SubkeyNames(m_key));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegRecurseDeleteKey(m_key, "Tree"));
}

// If the read fails, the failure is recorded and 0 comes back, a number that no test here expects.
DWORD NumberOf(HKEY key) {
  DWORD value = 0;
  DWORD size = sizeof value;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
  return value;
}

// A run of calls in transactions, and what the hive holds afterwards: "Number" (7 before), a key
// "New" that the run creates, and the key "A" that it may delete.
struct TransactionCase {
  const char* name;
  // Returns void because the ASSERT macros can only be used in such functions. A plain function
  // pointer is enough, since the lambdas capture nothing.
  void (*run)(HKEY key);
  DWORD number;
  bool kept;  // whether "New" exists and "A" is gone
};

// One write of each kind: a value changed, two keys made by one path, and a key deleted. The
// result is therefore either 8 with "New" and without "A", or 7 with "A" and without "New".
void WriteNumberAndKeys(HKEY key) {
  EXPECT_EQ(ERROR_SUCCESS, SetDword(key, "Number", 8));
  RegCloseKey(Create(key, "New\\Deeper"));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(key, "A"));
}

const TransactionCase kTransactionCases[] = {
    {"CommitKeepsEveryWrite", [](HKEY key) {
       ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(key));
       WriteNumberAndKeys(key);
       EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(key));
     }, 8, true},
    {"RollbackUndoesEveryWrite", [](HKEY key) {
       ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(key));
       WriteNumberAndKeys(key);
       EXPECT_EQ(ERROR_SUCCESS, RegRollbackTransaction(key));
     }, 7, false},
    {"InnerCommitWaitsForTheOutermostEnd", [](HKEY key) {
       ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(key));
       // The inner transaction is begun through another handle on purpose: nesting is counted for
       // the hive and not for the key passed in.
       ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(HKEY_CURRENT_USER));
       WriteNumberAndKeys(key);
       // Succeeds but settles nothing yet: the outer rollback after it still undoes the writes.
       EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(HKEY_CURRENT_USER));
       EXPECT_EQ(ERROR_SUCCESS, RegRollbackTransaction(key));
     }, 7, false},
    {"InnerRollbackFailsTheOutermostCommit", [](HKEY key) {
       ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(key));
       ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(key));
       WriteNumberAndKeys(key);
       // From here the outer transaction can only fail. Later writes are refused, and the outer
       // commit reports the abort, undoes the writes and still ends the transaction.
       EXPECT_EQ(ERROR_SUCCESS, RegRollbackTransaction(key));
       EXPECT_EQ(ERROR_TRANSACTION_ALREADY_ABORTED, SetDword(key, "Number", 9));
       EXPECT_EQ(ERROR_TRANSACTION_ALREADY_ABORTED, RegCommitTransaction(key));
     }, 7, false},
    {"FailedCallUndoesOnlyItself", [](HKEY key) {
       ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(key));
       EXPECT_EQ(ERROR_SUCCESS, SetDword(key, "Number", 8));
       // Refused because the key has subkeys. The 8 written just before must survive this failure
       // and the next one, so a failed call may not roll back the whole transaction.
       EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(HKEY_CURRENT_USER, "Software\\Test"));
       EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegRecurseDeleteKey(key, "Missing"));
       RegCloseKey(Create(key, "New"));
       EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(key, "A"));
       EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(key));
     }, 8, true},
    {"ReadTransactionRefusesWrites", [](HKEY key) {
       ASSERT_EQ(ERROR_SUCCESS, RegBeginReadTransaction(key));
       EXPECT_EQ(ERROR_ACCESS_DENIED, SetDword(key, "Number", 8));
       HKEY created = nullptr;
       EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyEx(key, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr));
       EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(key, "A"));
       // The refused begin must not count as a nesting level, since the single commit below has to
       // end the read transaction.
       EXPECT_EQ(ERROR_ACCESS_DENIED, RegBeginTransaction(key));
       EXPECT_EQ(7u, NumberOf(key));
       EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(key));
     }, 7, false},
    {"ReadTransactionNestsInAWritingOne", [](HKEY key) {
       ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(key));
       // The outer transaction decides what is allowed, so writes still work at this inner level.
       // Both levels need an end of their own.
       ASSERT_EQ(ERROR_SUCCESS, RegBeginReadTransaction(key));
       WriteNumberAndKeys(key);
       EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(key));
       EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(key));
     }, 8, true},
    {"EndWithoutBeginIsRefused", [](HKEY key) {
       EXPECT_EQ(ERROR_TRANSACTION_NOT_ACTIVE, RegCommitTransaction(key));
       EXPECT_EQ(ERROR_TRANSACTION_NOT_ACTIVE, RegRollbackTransaction(key));
     }, 7, false},
};

// Found by GoogleTest through argument-dependent lookup. Without it a failure would print the
// bytes of the struct instead of its name.
void PrintTo(const TransactionCase& run, std::ostream* out) { *out << run.name; }

class RegistryTransactionTest : public RegistryTest, public testing::WithParamInterface<TransactionCase> {};

TEST_P(RegistryTransactionTest, KeepsAllOrNothing) {
  // Makes "New" and deletes it again, so that the run creates a name this process has already seen
  // deleted and must get a fresh key for it.
  HKEY newKey = Create(m_key, "New");
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteKey(m_key, "New"));
  RegCloseKey(newKey);
  GetParam().run(m_key);
  EXPECT_EQ(GetParam().number, NumberOf(m_key));
  EXPECT_EQ(GetParam().kept ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND, OpenAndClose(m_key, "New"));
  EXPECT_EQ(GetParam().kept ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS, OpenAndClose(m_key, "A"));
  // Also proves that the run left no transaction open or aborted, which would refuse this write.
  EXPECT_EQ(ERROR_SUCCESS, SetDword(m_key, "After", 1)) << "the hive takes writes of its own again";
}

INSTANTIATE_TEST_SUITE_P(Registry, RegistryTransactionTest, testing::ValuesIn(kTransactionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another process sees none of a transaction's writes until it commits, and its own write waits
// for the commit instead of failing or being overwritten. The child says when it has read, so
// that the commit cannot come before its read however loaded the machine is.
TEST_F(RegistryTest, OtherProcessesWaitForATransaction) {
  // The first pipe lets the parent release the child, the second lets the child report back.
  int ready[2], childRead[2];
  ASSERT_EQ(0, pipe(ready));
  ASSERT_EQ(0, pipe(childRead));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Both sides close the ends they do not use. Otherwise a read would not see the end of the
    // pipe when the other process dies, and the test would hang.
    close(ready[1]);
    close(childRead[0]);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) _exit(3);
    DWORD seen = 0;
    DWORD size = sizeof seen;
    // The parent has already written 8 without committing, so the child must still read 7.
    const bool sawCommitted =
        RegQueryValueEx(m_key, "Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&seen), &size) == 0 && seen == 7;
    // The byte is sent even after a wrong reading, so that the parent goes on and the exit code
    // can tell what went wrong.
    if (write(childRead[1], "r", 1) != 1 || !sawCommitted) _exit(1);
    // Held up until the parent commits. _exit leaves without running the fixture's destructors or
    // the test framework's ending in the child, which would disturb what the parent still uses.
    _exit(SetDword(m_key, "Number", 9) == ERROR_SUCCESS ? 0 : 2);
  }
  close(ready[0]);
  close(childRead[1]);
  ASSERT_EQ(ERROR_SUCCESS, RegBeginTransaction(m_key));
  EXPECT_EQ(ERROR_SUCCESS, SetDword(m_key, "Number", 8));
  ASSERT_EQ(1, write(ready[1], "x", 1));
  close(ready[1]);
  char hasRead = 0;
  ASSERT_EQ(1, read(childRead[0], &hasRead, 1)) << "the child ended before reading";
  close(childRead[0]);
  // The writing process itself sees its own uncommitted value.
  EXPECT_EQ(8u, NumberOf(m_key));
  EXPECT_EQ(ERROR_SUCCESS, RegCommitTransaction(m_key));
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(0, WEXITSTATUS(status)) << "1: saw the uncommitted value, 2: its write failed";
  // The child's write came after the commit of 8, so 9 is the value that remains.
  EXPECT_EQ(9u, NumberOf(m_key));
}

// A read transaction keeps reading the state it began with while another process commits.
TEST_F(RegistryTest, AReadTransactionSeesOneStateOfTheHive) {
  int go[2];
  ASSERT_EQ(0, pipe(go));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(go[1]);
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(3);
    _exit(SetDword(m_key, "Number", 9) == ERROR_SUCCESS ? 0 : 2);
  }
  close(go[0]);
  ASSERT_EQ(ERROR_SUCCESS, RegBeginReadTransaction(m_key));
  // Read before the child is released, so the transaction has already looked at the hive when the
  // other write comes.
  EXPECT_EQ(7u, NumberOf(m_key));
  ASSERT_EQ(1, write(go[1], "x", 1));
  close(go[1]);
  int status = 0;
  // Waiting for the child's end makes sure that its write is complete before the second read;
  // otherwise a 7 there would prove nothing.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process could not write";
  EXPECT_EQ(7u, NumberOf(m_key));
  EXPECT_EQ(ERROR_SUCCESS, RegRollbackTransaction(m_key));
  // Once the read transaction has ended, the same call sees the child's value.
  EXPECT_EQ(9u, NumberOf(m_key));
}

// Keys written straight into the hive file that no name can reach, below a key "Doomed" with
// subkeys "x" and "y": enumerating shows only those, and deleting "Doomed" ends, taking them along.
struct Damage {
  const char* name;
  std::vector<const char*> statements;
};

// The first case hangs a key "z" with a value below the nameless one, so deletion must go on below
// what it cannot name. The id 1 is the root, which the statements leave out when they look for an
// empty name. The last case closes a loop: the root leads down to "Doomed" and "y", and "y" leads
// back to the root.
const Damage kDamages[] = {
    {"EmptyName", {"INSERT INTO keys(parent, name, fold) SELECT id, '', '' FROM keys WHERE name = 'Doomed'",
                   "INSERT INTO keys(parent, name, fold) SELECT id, 'z', 'Z' FROM keys WHERE name = ''"
                   " AND id <> 1",
                   "INSERT INTO vals SELECT id, 'V', 'V', 4, x'01000000' FROM keys WHERE name = 'z'"}},
    {"NameStartingWithZeroByte", {"INSERT INTO keys(parent, name, fold) SELECT id, CAST(x'00783132' AS TEXT),"
                                  " 'X12' FROM keys WHERE name = 'Doomed'"}},
    {"BlobNameStartingWithZeroByte", {"INSERT INTO keys(parent, name, fold) SELECT id, x'0031', '1' FROM keys"
                                      " WHERE name = 'Doomed'"}},
    {"ZeroByteAsWholeName", {"INSERT INTO keys(parent, name, fold) SELECT id, CAST(x'00' AS TEXT), 'Q' FROM keys"
                             " WHERE name = 'Doomed'"}},
    {"RootGivenAParent", {"UPDATE keys SET parent = (SELECT id FROM keys WHERE name = 'y') WHERE id = 1"}},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedHiveTest : public RegistryTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedHiveTest, WalksEndAndDeletingTheKeyAboveTakesTheDamageAlong) {
  // The signal ends the process if it is not cancelled in time, so an endless walk shows up as a
  // failure instead of a hang.
  alarm(60);  // the walks used to run for ever here
  HKEY doomed = Create(m_key, "Doomed");
  RegCloseKey(Create(doomed, "x"));
  RegCloseKey(Create(doomed, "y"));
  // Comes after the keys are made, because the statements look up "Doomed" and "y" by name.
  for (const char* statement : GetParam().statements) QuerySqliteFile(m_hive.HivePath(), statement);

  EXPECT_EQ((std::vector<std::string>{"x", "y"}), SubkeyNames(doomed));
  HKEY y = Create(doomed, "y");
  // In the case with the loop the root hangs below "y", and it must not be listed as a subkey.
  EXPECT_TRUE(SubkeyNames(y).empty());
  RegCloseKey(y);
  EXPECT_EQ(ERROR_SUCCESS, RegRecurseDeleteKey(doomed, "x"));
  EXPECT_EQ(ERROR_SUCCESS, RegRecurseDeleteKey(doomed, "y"));
  // The plain delete refuses a key with subkeys, as the situation table shows, so it works here
  // only if the unreachable keys do not count.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(m_key, "Doomed")) << "what no name reaches is not a subkey";
  RegCloseKey(doomed);

  // The deletion must stay below "Doomed". Following the loop through the root would have taken
  // these keys as well.
  EXPECT_EQ((std::vector<std::string>{"1", "10", "2", "A", "b"}), SubkeyNames(m_key));
  EXPECT_EQ(7u, NumberOf(m_key));
  // Counts the keys, apart from the root, whose parent no longer exists.
  EXPECT_EQ("0", QuerySqliteFile(m_hive.HivePath(), "SELECT count(*) FROM keys k WHERE id <> 1 AND NOT EXISTS"
                                                  " (SELECT 1 FROM keys p WHERE p.id = k.parent)"))
      << "keys left behind";
  EXPECT_EQ("0", QuerySqliteFile(m_hive.HivePath(), "SELECT count(*) FROM vals WHERE key NOT IN (SELECT id FROM keys)"));
  alarm(0);
}

INSTANTIATE_TEST_SUITE_P(Registry, DamagedHiveTest, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Each child process writes its own keys and values through a handle opened before the fork;
// afterwards every one of them is in the hive.
TEST_F(RegistryTest, TwoProcessesWriteOneHive) {
  // Must stay below 1000, so that the values child * 1000 + i of the two children do not overlap:
  // the first writes 0 to 149, the second 1000 to 1149.
  constexpr int kWrites = 150;
  std::array<pid_t, 2> children{};
  for (int child = 0; child < 2; ++child) {
    children[child] = fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      // The child counts failures and reports them by its exit code, because test assertions
      // failing in it would not reach the parent's results.
      int failures = 0;
      for (int i = 0; i < kWrites; ++i) {
        const std::string path = "Writer" + std::to_string(child) + "\\" + std::to_string(i);
        HKEY key = nullptr;
        failures += RegCreateKeyEx(m_key, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != 0;
        failures += SetDword(key, "Value", DWORD(child * 1000 + i)) != 0;
        // Goes to the key that both children share, so they compete for the same place in the hive
        // as well as writing below keys of their own.
        failures += SetDword(m_key, ("Last" + std::to_string(child)).c_str(), DWORD(i)) != 0;
        RegCloseKey(key);
      }
      // Ends the child inside the loop; otherwise the first child would go on to fork children
      // itself.
      _exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write in a child failed";
  }
  for (int child = 0; child < 2; ++child) {
    HKEY writer = Create(m_key, ("Writer" + std::to_string(child)).c_str());
    // Checked before the loop below, whose Create would quietly make a key that is missing.
    EXPECT_EQ(size_t(kWrites), SubkeyNames(writer).size());
    for (int i = 0; i < kWrites; ++i) {
      HKEY key = Create(writer, std::to_string(i).c_str());
      DWORD value = 0;
      DWORD size = sizeof value;
      EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
      EXPECT_EQ(DWORD(child * 1000 + i), value);
      RegCloseKey(key);
    }
    RegCloseKey(writer);
  }
}

// A process killed in the middle of its writes leaves each value whole: old or new, never mixed.
TEST_F(RegistryTest, KilledWriterLeavesWholeValues) {
  // Large enough that writing the value is a good deal of work, which gives the kill a chance to
  // land in the middle of it.
  constexpr DWORD kSize = 256 * 1024;
  int firstWritten[2];
  ASSERT_EQ(0, pipe(firstWritten));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(firstWritten[0]);
    std::vector<BYTE> block(kSize);
    for (int round = 1;; ++round) {
      // The whole block holds one byte value, which differs from that of the round before, so a
      // mixture of two rounds would show as two different bytes.
      std::fill(block.begin(), block.end(), BYTE(round));
      RegSetValueEx(m_key, "Block", 0, REG_BINARY, block.data(), kSize);
      // The kill must land while later values are written, not before the first one is: a
      // loaded machine may take longer than any fixed wait to get there.
      if (round == 1 && write(firstWritten[1], "1", 1) != 1) _exit(1);
    }
  }
  close(firstWritten[1]);
  char written = 0;
  ASSERT_EQ(1, read(firstWritten[0], &written, 1));
  close(firstWritten[0]);
  // Gives the child time for further rounds, so that there is an old value to be replaced when the
  // kill comes.
  usleep(100 * 1000);
  kill(child, SIGKILL);
  // The child must be gone before the value is read, or a later round could still change it.
  waitpid(child, nullptr, 0);
  std::vector<BYTE> block(kSize);
  DWORD size = kSize;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(m_key, "Block", nullptr, nullptr, block.data(), &size));
  ASSERT_EQ(kSize, size);
  // The block is whole if every byte equals the first one. Which round it comes from does not
  // matter.
  EXPECT_EQ(kSize, DWORD(std::count(block.begin(), block.end(), block[0])));
  EXPECT_NE(0, block[0]);
}

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

struct BadHive {
  const char* name;
  // Writes the unusable file at the given path before the registry has been called. It returns
  // void so that it can use ASSERT.
  void (*make)(const std::string& path);
  LONG expected;
};

const BadHive kBadHives[] = {
    {"TextFile", [](const std::string& path) { std::ofstream(path) << std::string(5000, 'x'); }, ERROR_BADDB},
    {"TruncatedDatabaseHeader", [](const std::string& path) { std::ofstream(path) << "SQLite format 3"; },
     ERROR_BADDB},
    {"OtherApplicationsDatabase", [](const std::string& path) {
       // This file is a sound SQLite database with a foreign table in it, so the format alone must
       // not be enough for it to be accepted as a hive. The row needs the sqlite3 command on the
       // machine.
       const std::string command = "sqlite3 '" + path + "' 'CREATE TABLE t(x); INSERT INTO t VALUES(1);'";
       ASSERT_EQ(0, std::system(command.c_str()));
     }, ERROR_BADDB},
};

// Does not build on RegistryTest, whose SetUp would create a good hive before the bad file could
// be put in its place.
class BadHiveTest : public testing::TestWithParam<BadHive> {};

TEST_P(BadHiveTest, CallsFailAndFileStaysAsItWas) {
  orva::test::PrivateHive hive;
  GetParam().make(hive.HivePath());
  // Taken after the bad file is made and compared at the end: the calls must not only fail but
  // also leave a file that is not theirs unchanged, without repairing it or adding tables.
  const std::string before = ReadFile(hive.HivePath());
  HKEY key = nullptr;
  EXPECT_EQ(GetParam().expected,
            RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  EXPECT_EQ(GetParam().expected, RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key));
  EXPECT_EQ(GetParam().expected, SetDword(HKEY_CURRENT_USER, "Value", 1));
  EXPECT_EQ(GetParam().expected, RegDeleteKey(HKEY_CURRENT_USER, "Software"));
  EXPECT_EQ(before, ReadFile(hive.HivePath()));
}

INSTANTIATE_TEST_SUITE_P(Registry, BadHiveTest, testing::ValuesIn(kBadHives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegistryHivePathTest, FollowsEnvironmentInOrder) {
  orva::test::PrivateHive hive;
  // PrivateHive works through ORVA_REGISTRY, which comes first. The test then removes one variable
  // after another to reach the next choice.
  EXPECT_EQ(hive.HivePath(), orva::RegistryHivePath());
  unsetenv("ORVA_REGISTRY");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Copied because the pointer from getenv may no longer be valid once the variable is changed.
  // Afterwards the pointer only tells whether the variable was set.
  const std::string savedConfig = config ? config : "";
  setenv("XDG_CONFIG_HOME", hive.Directory().Path().c_str(), 1);
  EXPECT_EQ(hive.Directory().File("orva/registry.db"), orva::RegistryHivePath());
  unsetenv("XDG_CONFIG_HOME");
  // The last choice is built from HOME, so it can only be checked where HOME is set.
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(std::string(home) + "/.config/orva/registry.db", orva::RegistryHivePath());
  }
  // If the variable was not set before, the unsetenv above has already restored that state.
  if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

TEST(RegistryHivePathTest, CreatesMissingDirectories) {
  orva::test::TemporaryDirectory directory;
  // Neither "a" nor "b" exists yet, so the first call on the hive has to make two levels of
  // directories.
  setenv("ORVA_REGISTRY", directory.File("a/b/hive.db").c_str(), 1);
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                          &key, nullptr));
  RegCloseKey(key);
  EXPECT_TRUE(std::filesystem::exists(directory.File("a/b/hive.db")));
  // Removed so that later tests in this process do not look for a hive in the temporary directory.
  unsetenv("ORVA_REGISTRY");
}

}  // namespace
