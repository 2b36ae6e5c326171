// What the item-event handlers ask of the links, on the client's own items.
#include "addin/links/item_event_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"

namespace qv::links {
namespace {

// The user links, as asked.
struct EventLinksUsers : UsersLinker {
  std::vector<std::string> calls;
  // The suffix records the switch, so a forced and an unforced request for one item leave
  // different notes.
  void LinkUsers(const Variant& wrapper, bool forceLink) override {
    calls.push_back(GetMember(wrapper, "Subject").ToString() + (forceLink ? " forced" : ""));
  }
  void LinkRecipients(const Variant& wrapper) override {
    calls.push_back("recipients of " + GetMember(wrapper, "Subject").ToString());
  }
};

// The field attributes, as asked.
struct EventLinksAttributes : inspectors::FieldAttributes {
  std::vector<std::string> calls;
  void SetFieldAttributes(const Variant& wrapper, const std::string& property) override {
    calls.push_back(GetMember(wrapper, "Subject").ToString() + " " + property);
  }
};

// The link repair, noting each request as it came.
struct EventLinksRepair : ItemLinkRepair {
  // Copies, because the request arrives as a reference the caller may change or drop after the
  // call.
  std::vector<RepairRequest> asked;
  bool RepairLinks(RepairRequest& request) override {
    asked.push_back(request);
    return true;
  }
};

class ItemEventLinksTest : public test::LinkPartsTest {
 protected:
  EventLinksUsers users;
  EventLinksAttributes attributes;
  EventLinksRepair repair;
  // Comes after the three recorders because it is built from them; the other parts belong to the
  // base fixture.
  ItemEventLinks links{identity, records, linking, writers, users, attributes, repair};
};

// Opening an item repairs its links with the status window up, asking the
// user before anything is saved.
TEST_F(ItemEventLinksTest, AnOpenedItemIsRepairedWithTheStatusShownAndNothingSavedUnasked) {
  auto wrapper = runtime::test::FakeWrapper::Make("clsTaskItem");
  links.RepairLinks(Variant(ObjectPtr(wrapper)));
  ASSERT_EQ(repair.asked.size(), 1u);
  const RepairRequest& asked = repair.asked.front();
  // Compares the object itself, not its contents: the repair must be handed the very wrapper that
  // was opened.
  EXPECT_EQ(asked.itemClass.AsObject(), ObjectPtr(wrapper));
  EXPECT_TRUE(asked.repairLinks);
  EXPECT_TRUE(asked.showStatus);
  EXPECT_FALSE(asked.saveItem);
  EXPECT_FALSE(asked.silent);
}

TEST_F(ItemEventLinksTest, AddLinkMakesTheItemItAddsTheLinkSourceWhileTheTargetHearsTheChange) {
  auto company = SavedContact("Acme Ltd");
  auto task = NewItem(outlook::olTaskItem);
  // Starts as text so that silence shows: if the event never comes, this is still a string and the
  // IsObject check fails with "nothing heard" as its message.
  Variant heard = Variant(std::string("nothing heard"));
  Connection hook = task->Events().On("PropertyChange", [&](Args& a) {
    // The source has to be read inside the handler, since it is cleared once AddLink is done.
    // Changes to other properties are ignored, so they cannot overwrite what was heard.
    if (a.at(0).ToString() == "Links") heard = links.LinkBeingAdded();
  });
  // The linking the handlers are handed (inspectors::ItemLinking) is the
  // session's one contact linking.
  linking.AddLink(Of(task), Of(company));
  ASSERT_TRUE(heard.IsObject()) << heard.Text();
  EXPECT_EQ(heard.AsObject(), ObjectPtr(company));
  EXPECT_TRUE(links.LinkBeingAdded().IsNothing()) << "cleared once the link is added";
  EXPECT_TRUE(records.LinkExistsByID(Of(task), Of(company)));
  // A second saved contact that was never linked shows that the lookup compares the contacts and
  // does not merely report that the task has some link.
  EXPECT_FALSE(records.LinkExistsByID(Of(task), Of(SavedContact("Bob Ray"))));
}

TEST_F(ItemEventLinksTest, TheUsersAreLinkedByTheUserLinks) {
  auto task = NewItem(outlook::olTaskItem);
  task->SetField("Subject", std::string("Call back"));
  links.LinkUsers(Of(task), true);
  links.LinkUsers(Of(task), false);
  links.LinkRecipients(Of(task));
  // The order matters too: the two LinkUsers calls differ only in the switch, and the recipients
  // go through their own call and not through LinkUsers.
  EXPECT_EQ(users.calls, (std::vector<std::string>{"Call back forced", "Call back", "recipients of Call back"}));
}

TEST_F(ItemEventLinksTest, AChangedPropertyGoesToTheFieldAttributes) {
  auto task = NewItem(outlook::olTaskItem);
  task->SetField("Subject", std::string("Call back"));
  links.SetFieldAttributes(Of(task), "DueDate");
  EXPECT_EQ(attributes.calls, (std::vector<std::string>{"Call back DueDate"}));
}

TEST_F(ItemEventLinksTest, AnItemIsFoundByItsEntryIdAndAnUnknownIdFindsNothing) {
  auto ann = SavedContact("Ann Lee");
  const auto root = objects.General;
  // Without the root folder the lookup must answer Nothing rather than raise. The root is put back
  // before the same ID is tried again, so the two answers differ by the root alone.
  objects.General = nullptr;
  // The handlers find items through the one item lookup (runtime::ItemLookup).
  EXPECT_TRUE(lookup.GetItemFromID(ann->EntryId()).IsNothing()) << "no root folder to look in yet";
  objects.General = root;
  Variant found = lookup.GetItemFromID(ann->EntryId());
  ASSERT_TRUE(found.IsObject());
  EXPECT_EQ(GetMember(found, "FullName").ToString(), "Ann Lee");
  // Neither an ID that belongs to no item nor an empty one is an error for the caller; both give
  // Nothing.
  EXPECT_TRUE(lookup.GetItemFromID("00000000DEADBEEF").IsNothing());
  EXPECT_TRUE(lookup.GetItemFromID("").IsNothing());
}

TEST_F(ItemEventLinksTest, AContactsLinkRecordsetHoldsItsLinkedEntryIds) {
  auto company = SavedContact("Acme Ltd");
  auto contact = SavedContact("Ann Lee");
  // A contact without links still gives a recordset that can be asked for its count, not Nothing.
  EXPECT_EQ(GetMember(links.LinksRecordset(Of(contact)), "RecordCount").ToLong(), 0);
  linking.AddLink(Of(contact), Of(company));
  // Asked for again after the link is added, so the test does not depend on the earlier recordset
  // following the change.
  Variant recordset = links.LinksRecordset(Of(contact));
  ASSERT_EQ(GetMember(recordset, "RecordCount").ToLong(), 1);
  // The recordset is put on its first row before a field is read, so the test does not rely on
  // where it stands when handed over.
  CallMember(recordset, "MoveFirst");
  EXPECT_EQ(GetMember(CallMember(GetMember(recordset, "Fields"), "Item", {Variant("EntryID")}), "Value").ToString(),
            company->EntryId());
}

TEST_F(ItemEventLinksTest, TheAssociatingFieldsGoThroughTheFieldListCopying) {
  auto company = SavedContact("Acme Ltd");
  auto contact = SavedContact("Ann Lee");
  links.WriteAssociatingFields(Variant::Nothing(), Of(company), Of(contact), true, false, true);
  // The writer's note is compared as one whole text, double space included, and the single entry
  // shows that the call was passed on once.
  EXPECT_EQ(writers.calls, (std::vector<std::string>{"associating Acme Ltd into  empty over"}));
}

}  // namespace
}  // namespace qv::links
