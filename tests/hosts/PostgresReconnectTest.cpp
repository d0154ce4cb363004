// The PostgreSQL filter table when its server restarts under it: the next operation connects
// again, a filter lock that died with the old session is taken again, and a save of a filter
// whose lock another user took meanwhile fails with the reason instead of writing. The tests
// stop and start a server of their own.
#include <gtest/gtest.h>

#include <memory>

#include "dictionary/Condition.h"
#include "hosts/PostgresFilterTable.h"
#include "storage/FilterTableStorage.h"
#include "tests/support/TableDatabases.h"

namespace orva::test {
namespace {

std::unique_ptr<CCondition> Filter(const char* name, int children) {
  auto group = std::make_unique<CCondition>();
  group->SetType(CCondition::eGroup);
  group->SetName(name, 0);
  for (int i = 0; i < children; ++i) {
    auto* test = new CCondition;
    test->SetName((std::string(name) + " " + std::to_string(i)).c_str(), 0);
    group->AddConjCondition(test);
  }
  return group;
}

// One user of the server: its table (own connection) and the storage over it.
struct User {
  explicit User(const std::string& conninfo) {
    opened = table.Open(conninfo).ok;
    storage.Open(&table);
  }
  std::string LoadedName(UINT id) {
    std::unique_ptr<CCondition> loaded(storage.LoadFilter("CLIENTS", id, nullptr, nullptr));
    return loaded ? loaded->GetName().str() : "(not loaded: " + table.LastFailure().message + ")";
  }
  CPostgresFilterTable table;
  CFilterTableStorage storage;
  bool opened = false;
};

class PostgresReconnectTest : public testing::Test {
 protected:
  void SetUp() override {
    if (PostgresOptedOut()) GTEST_SKIP() << "PostgreSQL cases skipped (ORVA_PG_SKIP=1)";
    ASSERT_EQ(m_server.Unavailable(), "");
    m_first = std::make_unique<User>(m_server.Conninfo());
    ASSERT_TRUE(m_first->opened) << m_first->table.LastFailure().message;
    ASSERT_TRUE(m_first->storage.SaveFilter("CLIENTS", m_id, Filter("before", 3).get()));
    ASSERT_TRUE(m_first->storage.LockFilter(m_id));
  }

  void Restart() {
    ASSERT_TRUE(m_server.Stop());
    ASSERT_TRUE(m_server.Start());
  }

  ThrowAwayPostgresServer m_server;
  std::unique_ptr<User> m_first;
  UINT m_id = 0;
};

TEST_F(PostgresReconnectTest, TheNextOperationConnectsAgainAndTakesTheLockAgain) {
  Restart();
  EXPECT_EQ(m_first->LoadedName(m_id), "before") << "a read runs again on a new connection";
  User second(m_server.Conninfo());
  ASSERT_TRUE(second.opened) << second.table.LastFailure().message;
  EXPECT_FALSE(second.storage.LockFilter(m_id)) << "the first user's lock was taken again";
  UINT id = m_id;
  ASSERT_TRUE(m_first->storage.SaveFilter("CLIENTS", id, Filter("after", 2).get())) << m_first->table.LastFailure().message;
  EXPECT_EQ(second.LoadedName(m_id), "after");
  m_first->storage.UnlockFilter(m_id);
  EXPECT_TRUE(second.storage.LockFilter(m_id));
}

TEST_F(PostgresReconnectTest, ASaveFailsWhenAnotherUserTookTheLockThatDiedWithTheSession) {
  Restart();
  User second(m_server.Conninfo());
  ASSERT_TRUE(second.opened) << second.table.LastFailure().message;
  ASSERT_TRUE(second.storage.LockFilter(m_id)) << "the lock died with the first user's session";

  UINT id = m_id;
  EXPECT_FALSE(m_first->storage.SaveFilter("CLIENTS", id, Filter("overwritten", 5).get()));
  EXPECT_NE(m_first->table.LastFailure().message.find("lock was lost"), std::string::npos) << m_first->table.LastFailure().message;
  EXPECT_EQ(second.LoadedName(m_id), "before");
  std::unique_ptr<CCondition> kept(second.storage.LoadFilter("CLIENTS", id, nullptr, nullptr));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetConjConditionCount(), 3) << "no row of the filter changed";
  EXPECT_FALSE(m_first->storage.LockFilter(m_id));

  second.storage.UnlockFilter(m_id);
  ASSERT_TRUE(m_first->storage.LockFilter(m_id)) << "locked again, the filter may be written again";
  EXPECT_TRUE(m_first->storage.SaveFilter("CLIENTS", id, Filter("mine", 1).get())) << m_first->table.LastFailure().message;
  EXPECT_EQ(second.LoadedName(m_id), "mine");
}

}  // namespace
}  // namespace orva::test
