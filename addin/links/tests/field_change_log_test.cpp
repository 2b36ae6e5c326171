// The field-change log over the client's own folders: one history item per
// write, naming the changed item and its root and keeping the changes in
// the order they were noted; nothing left behind when it cannot be written.
#include "addin/links/field_change_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/links/cls_field_changes.h"
#include "platform/automation/collection.h"
#include "platform/outlook/application.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::links {
namespace {

struct ChangeLogFolders : FieldChangeFolders {
  Variant history = Variant::Nothing();
  Variant root = Variant::Nothing();
  Variant HistoryFolder() override { return history; }
  Variant RootFolder() override { return root; }
};

struct ChangeLogKeys : runtime::ItemIdentity {
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant& item) override { return "KEY-" + GetMember(item, "EntryID").ToString(); }
};

struct ChangeLogPrefix : runtime::FieldPrefix {
  std::string Prefix() override { return "zz"; }
};

class FieldChangeLogTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    Variant ns = CallMember(Variant(std::static_pointer_cast<Object>(session->App())), "GetNamespace",
                            {Variant(std::string("MAPI"))});
    folders.history = CallMember(ns, "GetDefaultFolder", {Variant(std::int32_t{outlook::olFolderDrafts})});
    folders.root = CallMember(ns, "GetDefaultFolder", {Variant(std::int32_t{outlook::olFolderInbox})});
  }
  Variant Change(const std::string& field, const std::string& oldValue, const std::string& newValue) {
    auto change = std::make_shared<clsFieldChanges>();
    change->FieldName = Variant(field);
    change->OldValue = Variant(oldValue);
    change->NewValue = Variant(newValue);
    change->ModifyDate = Variant::Date(vb::Now());
    change->ItemType = Variant(std::int32_t{8});
    return Variant(std::static_pointer_cast<Object>(change));
  }
  Variant Changes(std::initializer_list<Variant> entries) {
    auto list = Collection::Create();
    for (const auto& e : entries) list->Add(e, GetMember(e, "FieldName").ToString());
    return Variant(std::static_pointer_cast<Object>(list));
  }
  long HistoryCount() { return GetMember(GetMember(folders.history, "Items"), "Count").ToLong(); }
  Variant HistoryItem(long i) { return CallMember(GetMember(folders.history, "Items"), "Item", {Variant(static_cast<std::int32_t>(i))}); }
  static std::string Text(const Variant& item, const std::string& name) {
    Variant found = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    return found.IsObject() && !found.IsNothing() ? GetMember(found, "Value").ToString() : std::string("<none>");
  }

  ChangeLogFolders folders;
  ChangeLogKeys keys;
  ChangeLogPrefix prefix;
  modQVL::ExecutionLog tracer;
  FieldChangeLog log{{folders, keys, prefix, tracer}};
};

TEST_F(FieldChangeLogTest, TheChangesOfAStoredItemBecomeOneHistoryItemNamingItAndItsRoot) {
  auto contact = SavedContact("Ann Changed");
  Variant item(std::static_pointer_cast<Object>(contact));
  Variant pending = Changes({Change("FullName", "Ann Before", "Ann Changed"), Change("CompanyName", "", "Acme")});
  EXPECT_TRUE(log.WriteFieldChanges(Variant::Nothing(), item, pending, Variant::Nothing()));
  ASSERT_EQ(HistoryCount(), 1);
  Variant history = HistoryItem(1);
  EXPECT_EQ(GetMember(history, "MessageClass").ToString(), "IPM.Post");
  EXPECT_EQ(GetMember(history, "Subject").ToString(), "Ann Changed") << "a contact is named by its FullName";
  EXPECT_EQ(Text(history, "zzSearchKey"), "KEY-" + contact->EntryId());
  EXPECT_EQ(Text(history, "zzItemEntryID"), contact->EntryId());
  EXPECT_EQ(Text(history, "zzRootFolder"),
            GetMember(folders.root, "EntryID").ToString() + ";" + GetMember(folders.root, "StoreID").ToString());
  const std::string records = Text(history, "zzFieldChanges");
  const auto first = records.find("FullName"), second = records.find("CompanyName");
  ASSERT_NE(first, std::string::npos) << records;
  ASSERT_NE(second, std::string::npos) << records;
  EXPECT_LT(first, second) << "in the order noted";
  EXPECT_NE(records.find("Ann Before"), std::string::npos);
  EXPECT_NE(records.find("Acme"), std::string::npos);
  EXPECT_EQ(GetMember(pending, "Count").ToLong(), 2) << "the changes are the caller's to drop";
}

TEST_F(FieldChangeLogTest, NothingIsWrittenWithoutChangesAFolderOrAStoredItem) {
  auto stored = SavedContact("Bob Stored");
  auto unsaved = NewItem(outlook::olContactItem);
  const Variant one = Changes({Change("FullName", "", "x")});
  const Variant none = Changes({});
  const struct {
    const char* name;
    bool hasFolder;
    bool storedItem;
    bool withChanges;
    bool result;
  } cases[] = {
      {"nothing pending", true, true, false, true},
      {"no history folder", false, true, true, false},
      {"a new item", true, false, true, false},
  };
  const Variant historyFolder = folders.history;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folders.history = c.hasFolder ? historyFolder : Variant::Nothing();
    Variant item(std::static_pointer_cast<Object>(c.storedItem ? stored : unsaved));
    EXPECT_EQ(log.WriteFieldChanges(Variant::Nothing(), item, c.withChanges ? one : none, Variant::Nothing()),
              c.result);
    folders.history = historyFolder;
    EXPECT_EQ(HistoryCount(), 0);
  }
}

TEST_F(FieldChangeLogTest, AHistoryItemThatCannotBeSavedLeavesNothingBehind) {
  auto contact = SavedContact("Cy Refused");
  session->InjectSaveFault(outlook::SaveFault::NoPermission, 1);
  EXPECT_FALSE(log.WriteFieldChanges(Variant::Nothing(), Variant(std::static_pointer_cast<Object>(contact)),
                                     Changes({Change("FullName", "", "Cy Refused")}), Variant::Nothing()));
  EXPECT_EQ(HistoryCount(), 0);
}

}  // namespace
}  // namespace qv::links
