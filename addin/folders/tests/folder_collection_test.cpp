// The folder set: keyed entries in adding order, key lookups in any case,
// removal by exact alias or by position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/folders/folder_collection.h"
#include "addin/folders/test_support/folder_model_fixture.h"

namespace qv::folders::test {
namespace {

class FolderSetTest : public FolderModelTest {
 protected:
  // The set is built on the base fixture's tracer and starts empty for each test, because gtest
  // makes a new fixture object per test.
  colFolders set{tracer};
  // The alias serves as both the class's alias and the key, so Item by key and Remove by alias can
  // be tried on the same entry. Keyless entries go through set.add directly.
  FolderClassPtr Put(const std::string& alias) { return set.add(NewClass(alias), alias); }
  std::vector<std::string> Aliases() {
    std::vector<std::string> aliases;
    for (const auto& cls : set.Classes()) aliases.push_back(cls->FolderAlias());
    return aliases;
  }
};

TEST_F(FolderSetTest, AddingUnderAKeyAlreadyPresentReplacesTheEntryAndMovesItToTheEnd) {
  Put("Companies");
  Put("Contacts");
  auto again = NewClass("Companies");
  // The key differs from the stored one in letter case and still hits it, so the count stays 2 and
  // the order turns from Companies, Contacts into Contacts, Companies.
  EXPECT_EQ(set.add(again, std::string("COMPANIES")), again) << "add returns the class given";
  EXPECT_EQ(set.Count(), 2);
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Contacts", "Companies"}));
  EXPECT_EQ(set.Item("companies"), again);
}

TEST_F(FolderSetTest, AClassAddedWithoutAKeyIsReachedOnlyByPositionAndWalking) {
  auto keyed = Put("Tasks");
  auto loose = set.add(NewClass("Tasks"));
  EXPECT_EQ(set.Count(), 2);
  EXPECT_EQ(set.Item("Tasks"), keyed);
  // Positions count from 1: the keyed class is at 1 and the keyless one at 2, although both have
  // the alias Tasks.
  EXPECT_EQ(set.Item(2), loose);
  EXPECT_EQ(set.Classes().back(), loose);
}

struct FolderSetMiss {
  const char* name;
  std::int32_t position;  // 0 when the key is used
  const char* key;
};

class FolderSetMissTest : public FolderSetTest, public ::testing::WithParamInterface<FolderSetMiss> {};

TEST_P(FolderSetMissTest, AnEntryThatIsNotThereIsNothing) {
  // With two entries the valid positions are 1 and 2, so 3 is the first one past the end.
  Put("Companies");
  Put("Contacts");
  const auto& c = GetParam();
  // The null pointer, not an empty text, selects the lookup by position. The EmptyKey case
  // therefore still goes through the key lookup.
  if (c.key) {
    EXPECT_EQ(set.Item(std::string(c.key)), nullptr);
  } else {
    EXPECT_EQ(set.Item(c.position), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Misses, FolderSetMissTest,
                         ::testing::Values(FolderSetMiss{"PositionZero", 0, nullptr},
                                           FolderSetMiss{"PastCount", 3, nullptr},
                                           FolderSetMiss{"Negative", -1, nullptr},
                                           FolderSetMiss{"MissingKey", 0, "Tasks"},
                                           FolderSetMiss{"EmptyKey", 0, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FolderSetTest, RemovingByTextNeedsTheAliasInItsOwnLetterCase) {
  Put("Companies");
  // Item would find this entry, since key lookup ignores case, but Remove compares the alias
  // exactly.
  set.Remove(std::string("companies"));
  EXPECT_EQ(set.Count(), 1) << "other letter case removes nothing";
  set.Remove(std::string("Nowhere"));
  EXPECT_EQ(set.Count(), 1);
  set.Remove(std::string("Companies"));
  EXPECT_EQ(set.Count(), 0);
}

TEST_F(FolderSetTest, RemovingByTextRemovesEveryMatchAlsoWhenTheyFollowEachOther) {
  Put("Companies");
  set.add(NewClass("Contacts"));
  set.add(NewClass("Contacts"));
  Put("Tasks");
  set.add(NewClass("Contacts"));
  // The order is Companies, Contacts, Contacts, Tasks, Contacts. The neighbouring pair catches a
  // loop that skips the entry sliding into a freed place, and the last one catches a loop that
  // stops early.
  set.Remove(std::string("Contacts"));
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Companies", "Tasks"}));
}

TEST_F(FolderSetTest, RemovingByPositionTakesThatEntryAndIgnoresPositionsOutside) {
  Put("Companies");
  Put("Contacts");
  Put("Tasks");
  // 0 and 4 lie directly outside the valid range 1 to 3.
  set.Remove(0);
  set.Remove(4);
  EXPECT_EQ(set.Count(), 3);
  set.Remove(2);
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Companies", "Tasks"}));
  // The key must go together with the entry, or a lookup would still reach the removed class.
  EXPECT_EQ(set.Item("Contacts"), nullptr);
}

}  // namespace
}  // namespace qv::folders::test
