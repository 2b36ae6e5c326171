// The rebuild of an item's link fields from the items it links.
#include "addin/links/link_list_rebuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/error.h"

namespace qv::links::test {
namespace {

using LinkListRebuildTest = AssociationItemsTest;

// UpdateQvLinks takes the item, then a flag that stops it from saving, then a flag that forces the
// rewrite. Neither is set here, so the stale list is replaced because it differs from the new one,
// and the save handler runs once.
TEST_F(LinkListRebuildTest, AContactsListIsItsOwnKeyAndTheKeysOfItsRecordsetsItems) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  records.AddLinkByID(contact, runtime::StoredEntryID(company));
  fields.WriteUserProperty(contact, kLinkListField, Variant("stale;"));

  EXPECT_TRUE(rebuild.UpdateQvLinks(contact, false, false));

  // The list holds the item's own key first and then the linked ones, each closed by ";". With
  // keys A and B it reads "A;B;".
  const std::string expected = identity.SearchKey(contact) + ";" + identity.SearchKey(company) + ";";
  EXPECT_EQ(lists.GetQuorvelLinks(contact), expected);
  EXPECT_EQ(Text(contact, kLinkListField), expected);
  EXPECT_EQ(Text(contact, kSearchKeyField), identity.SearchKey(contact));
  EXPECT_EQ(Text(contact, kStoreIdField), "") << "a contact keeps no store reference";
  EXPECT_EQ(saves.saves, 1);
  EXPECT_TRUE(GetMember(contact, "Saved").ToBool());
}

// The first rebuild stores the list, and the second finds the same keys and skips the save, yet
// still returns true: an unchanged list counts as success.
TEST_F(LinkListRebuildTest, AnUnchangedListIsNotWrittenAgainUnlessForced) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  ASSERT_TRUE(rebuild.UpdateQvLinks(contact, false, false));
  ASSERT_EQ(saves.saves, 1);

  EXPECT_TRUE(rebuild.UpdateQvLinks(contact, false, false));
  EXPECT_EQ(saves.saves, 1) << "the keys are the same";
  // Two other link fields are emptied while the list stays correct. Comparing lists would find
  // nothing to do, so it takes force to fill them again.
  fields.WriteUserProperty(contact, kStoreIdField, Variant(""));
  fields.WriteUserProperty(contact, kSearchKeyField, Variant(""));
  // This save goes straight to the item and not through the save handler, so the count below rises
  // from 1 to 2 by the forced rebuild alone.
  CallMember(contact, "Save");
  EXPECT_TRUE(rebuild.UpdateQvLinks(contact, false, true));
  EXPECT_EQ(saves.saves, 2) << "forced";
  EXPECT_EQ(Text(contact, kSearchKeyField), identity.SearchKey(contact)) << "forced, the fields are written again";
}

// The comparison ignores order but counts entries, and the end after the last ";" counts as one.
// "A;B;" gives A, B and an empty entry, three in all, while "A;B" gives two and "A;B;B;" four, so
// these last two are rewritten.
TEST_F(LinkListRebuildTest, TheStoredListCountsAsChangedByItsEntries) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant company = NewContact(companies, "", "Acme");
  records.AddLinkByID(contact, runtime::StoredEntryID(company));
  const std::string own = identity.SearchKey(contact);
  const std::string other = identity.SearchKey(company);
  const struct {
    std::string stored;
    bool rewritten;
  } cases[] = {
      {own + ";" + other + ";", false},
      {other + ";" + own + ";", false},          // order aside
      {own + ";" + other + ";" + other + ";", true},  // an entry more
      {own + ";" + other, true},                 // the last ";" missing: an entry less
      {"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    fields.WriteUserProperty(contact, kLinkListField, Variant(c.stored));
    // Force stays off so that the comparison decides. The item is not saved, and the next pass
    // overwrites the field anyway.
    ASSERT_TRUE(rebuild.UpdateQvLinks(contact, true, false));
    // A rewritten list comes back in the built order, own key first. One that counts as equal
    // keeps its stored text, so the reversed list stays reversed.
    EXPECT_EQ(Text(contact, kLinkListField), c.rewritten ? own + ";" + other + ";" : c.stored);
  }
}

TEST_F(LinkListRebuildTest, AContactWhoseLinksCannotBeReadKeepsItsList) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  // Plain text in the recordset field makes reading the contact's links fail. Building a list
  // regardless would replace the stored keys with an incomplete one.
  fields.WriteUserProperty(contact, kLinksRecordsetField, Variant("not a recordset"));
  fields.WriteUserProperty(contact, kLinkListField, Variant("KEY1;KEY2;"));
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("GetClassItem", contact).With("UpdateLinks", Variant(true));

  // Even a forced rebuild stops here, and it returns false before anything is written or saved.
  EXPECT_FALSE(rebuild.UpdateQvLinks(Variant(ObjectPtr(wrapper)), false, true));

  EXPECT_EQ(Text(contact, kLinkListField), "KEY1;KEY2;");
  EXPECT_EQ(saves.saves, 0);
  EXPECT_TRUE(wrapper->Value("UpdateLinks").ToBool()) << "the update stays pending";
  // The failure is reported as one event that names the contact, so a user can tell which item
  // kept its old list.
  ASSERT_EQ(events.Events().size(), 1u);
  EXPECT_NE(events.Events()[0].text.find("Ann Lee"), std::string::npos) << events.Events()[0].text;

  // The same unreadable field does no harm on a task, whose links come from Outlook's own Links
  // collection.
  const Variant task = NewTask(tasks, "Call Ann");
  fields.WriteUserProperty(task, kLinksRecordsetField, Variant("not a recordset"));
  EXPECT_TRUE(rebuild.UpdateQvLinks(task, true, false)) << "only a contact keeps its links in the recordset";
}

// A task differs from a contact in two ways: its linked items come from its Outlook links, and it
// stores the StoreID of its folder, which a contact leaves empty.
TEST_F(LinkListRebuildTest, ATaskListsItsOutlookLinksAndKeepsItsFoldersStore) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  linking.AddLink(task, contact);

  EXPECT_TRUE(rebuild.UpdateQvLinks(task, true, false));

  EXPECT_EQ(Text(task, kLinkListField), identity.SearchKey(task) + ";" + identity.SearchKey(contact) + ";");
  EXPECT_EQ(Text(task, kStoreIdField), GetMember(tasks, "StoreID").ToString());
  EXPECT_EQ(saves.saves, 0) << "not saved when told not to";
  // The fields were written but the save was left to the caller, so the item still reports unsaved
  // changes.
  EXPECT_FALSE(GetMember(task, "Saved").ToBool());
}

TEST_F(LinkListRebuildTest, ADocumentKeepsItsListInMileageOnly) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant document = NewTask(tasks, "Quote");
  // The item is created as a task, and changing its message class is what makes the rebuild treat
  // it as a document.
  LetMember(document, "MessageClass", Variant("IPM.Document.Word.Document.8"));
  CallMember(GetMember(document, "Links"), "Add", {contact});
  CallMember(document, "Save");

  EXPECT_TRUE(rebuild.UpdateQvLinks(document, false, false));

  const std::string list = identity.SearchKey(document) + ";" + identity.SearchKey(contact) + ";";
  // Mileage is a built-in text property of Outlook items, so the list can be kept there without
  // adding any of the link fields checked below.
  EXPECT_EQ(GetMember(document, "Mileage").ToString(), list);
  EXPECT_EQ(Text(document, kLinkListField), "");
  EXPECT_EQ(Text(document, kSearchKeyField), "");
  EXPECT_EQ(Text(document, kStoreIdField), "");
  EXPECT_EQ(saves.saves, 1);
}

// The user's field prefix, as the test sets it.
struct RebuildTestPrefix : runtime::FieldPrefix {
  std::string prefix = "qv";
  // The prefix is returned as it stands at the time of the call, so a test can change it after the
  // rebuild object has been constructed.
  std::string Prefix() override { return prefix; }
};

class LinkListRebuildPrefixTest : public AssociationItemsTest {
 protected:
  RebuildTestPrefix userPrefix;
  // Members are initialised in the order of their declaration, so userPrefix has to stay above the
  // object that is given it.
  LinkListRebuild prefixed{{lists, fields, identity, messages, wrappers, pump, saves, userPrefix, tracer}};
};

// With the prefix "xy" the fields are xyLinks, xySearchKey and xyStoreID. The list under the fixed
// name is filled beforehand to show that a rebuild with another prefix leaves it alone.
TEST_F(LinkListRebuildPrefixTest, TheLinkFieldsCarryTheUsersPrefix) {
  userPrefix.prefix = "xy";
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  linking.AddLink(task, contact);
  fields.WriteUserProperty(task, kLinkListField, Variant("OLD;"));

  EXPECT_TRUE(prefixed.UpdateQvLinks(task, true, false));

  EXPECT_EQ(Text(task, "xyLinks"), identity.SearchKey(task) + ";" + identity.SearchKey(contact) + ";");
  EXPECT_EQ(Text(task, "xySearchKey"), identity.SearchKey(task));
  EXPECT_EQ(Text(task, "xyStoreID"), GetMember(tasks, "StoreID").ToString());
  EXPECT_EQ(Text(task, kLinkListField), "OLD;") << "the fixed name is another field";
}

// The rebuild takes the item from the wrapper's GetClassItem. It clears UpdateLinks on success
// even though the item is not saved here, and with nothing linked the list is the contact's own
// key alone.
TEST_F(LinkListRebuildTest, AWrapperStandsForItsItemAndEndsWithoutPendingLinkUpdate) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("GetClassItem", contact).With("UpdateLinks", Variant(true));

  EXPECT_TRUE(rebuild.UpdateQvLinks(Variant(ObjectPtr(wrapper)), true, true));

  EXPECT_EQ(Text(contact, kLinkListField), identity.SearchKey(contact) + ";");
  EXPECT_FALSE(wrapper->Value("UpdateLinks").ToBool());
}

TEST_F(LinkListRebuildTest, AnItemsOpenWrapperIsFoundAndEndsWithoutPendingLinkUpdate) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("GetClassItem", contact).With("UpdateLinks", Variant(true));
  // The wrapper is registered under the item's stored EntryID, which lets the rebuild find it when
  // it is handed the bare item.
  wrappers.byEntryId[runtime::StoredEntryID(contact)] = Variant(ObjectPtr(wrapper));

  EXPECT_TRUE(rebuild.UpdateQvLinks(contact, false, false));

  EXPECT_FALSE(wrapper->Value("UpdateLinks").ToBool());
  EXPECT_EQ(saves.saves, 1);
}

TEST_F(LinkListRebuildTest, ACdoMessageIsRebuiltAsItsClientItem) {
  const Variant contact = NewContact(contacts, "Ann Lee");

  EXPECT_TRUE(rebuild.UpdateQvLinks(CdoMessage(runtime::StoredEntryID(contact)), false, true));

  EXPECT_EQ(messages.calls, 1);
  // The item is fetched again by its ID, so the check does not depend on the reference the test
  // already held.
  const Variant again = lookup.GetItemFromID(runtime::StoredEntryID(contact));
  EXPECT_EQ(Text(again, kLinkListField), identity.SearchKey(contact) + ";");
}

TEST_F(LinkListRebuildTest, NothingIsNoRebuild) { EXPECT_FALSE(rebuild.UpdateQvLinks(Variant::Nothing(), true, true)); }

// While one item is rebuilt (its guarded pump runs), rebuilds are asked of
// that item and of another: only the same item is refused, unless forced.
TEST_F(LinkListRebuildTest, ARebuildUnderWayRefusesOnlyItsOwnItem) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  const Variant other = NewTask(tasks, "Call Bob");
  linking.AddLink(task, ann);
  linking.AddLink(other, ann);
  // ran starts as false and receives the result of the rebuild asked for while the outer one is
  // under way.
  struct Asked {
    const char* what;
    Variant item;
    bool force;
    bool ran;
  };
  std::vector<Asked> asked = {
      {"the same item", task, false, false},
      {"the same item as its CDO message", CdoMessage(runtime::StoredEntryID(task)), false, false},
      {"another item", other, false, false},
      {"the same item, forced", task, true, false},
  };
  bool inside = false;
  // Rebuilds asked for in here pump as well and would enter this callback again. The inside flag
  // ends that at the first level, and pump calls whose argument is not a Boolean are passed over.
  pump.during = [&](const Variant& caller) {
    if (inside || !caller.IsBoolean()) return;
    inside = true;
    // Taken by reference, since the result has to be stored in the vector that is checked
    // afterwards.
    for (Asked& a : asked) a.ran = rebuild.UpdateQvLinks(a.item, true, a.force);
    inside = false;
  };

  EXPECT_TRUE(rebuild.UpdateQvLinks(task, true, false));

  // In the order of asked: the task and its CDO message are refused, so being the same item does
  // not depend on the object passed in. The two true entries also prove that the callback ran.
  const bool expected[] = {false, false, true, true};
  for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i].ran, expected[i]) << asked[i].what;
  EXPECT_EQ(Text(other, kLinkListField), identity.SearchKey(other) + ";" + identity.SearchKey(ann) + ";")
      << "the other item's rebuild ran to its end";
  // The callback refers to locals of this test while pump belongs to the fixture, so it is removed
  // here. The unforced rebuild that follows would be refused if the task still counted as under
  // way.
  pump.during = nullptr;
  EXPECT_TRUE(rebuild.UpdateQvLinks(task, true, false)) << "nothing is left under way";
}

// A save that raises, as one meeting a newer version of the item does.
struct ConflictingSaves : inspectors::SaveHandler {
  bool CommonSaveEventHandler(const Variant&, bool&) override {
    Raise(-2147221233, "Outlook", "The operation cannot be performed because the message has been changed.");
  }
};

class LinkListRebuildFailureTest : public AssociationItemsTest {
 protected:
  ConflictingSaves conflicting;
  // Built from the same parts as the usual rebuild object, with the raising handler in the place
  // of the save handler.
  LinkListRebuild failing{{lists, fields, identity, messages, wrappers, pump, conflicting, prefix, tracer}};
};

TEST_F(LinkListRebuildFailureTest, AFailedSaveEndsTheRebuildQuietlyAndLeavesTheUpdatePending) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("GetClassItem", contact).With("UpdateLinks", Variant(true));
  const Variant asWrapper{ObjectPtr(wrapper)};

  // Saving is requested, so the handler raises. The error must not reach the caller: the result is
  // false, and UpdateLinks stays set.
  EXPECT_FALSE(failing.UpdateQvLinks(asWrapper, false, true));
  EXPECT_TRUE(wrapper->Value("UpdateLinks").ToBool()) << "the next save tries again";
  // This time the item is not to be saved, so the raising handler is not reached, and the rebuild
  // succeeds and clears UpdateLinks.
  EXPECT_TRUE(failing.UpdateQvLinks(asWrapper, true, true)) << "the failed rebuild is not left under way";
  EXPECT_FALSE(wrapper->Value("UpdateLinks").ToBool());
}

}  // namespace
}  // namespace qv::links::test
