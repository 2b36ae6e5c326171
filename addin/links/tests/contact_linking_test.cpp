// Linking a contact into another item, on the client's own items: contacts
// keep the link in their link recordset and list, other items in their
// Outlook links.
#include "addin/links/contact_linking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::links {
namespace {

// Links saved contacts and tasks of the test client and reads back the places where a link can
// show: the item's Outlook links, its link recordset, its key list and its primary key field. For
// a contact the tests expect a passing Outlook entry that is gone by the end, with the pump run
// once on the way; a task keeps its entry and runs no pump. What AddLink sets for the time of the
// work, the current link source and the open wrapper's EventManager, has to be back as it was when
// the call returns.
class ContactLinkingTest : public test::LinkPartsTest {
 protected:
  Variant Contact(const std::string& name) { return Of(SavedContact(name)); }
  std::string IdOf(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
  // A wrapper open on the item, registered as the routing registers it.
  runtime::test::FakePtr OpenWrapper(const Variant& item, const std::string& eventManager) {
    auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
    wrapper->With("GetClassItem", item).With("EventManager", Variant(eventManager));
    // Registered under the EntryID of the item it wraps, so that a lookup by item id leads to this
    // wrapper.
    inspectorSession.OpenWrappers().Add(Variant(ObjectPtr(wrapper)), IdOf(item));
    return wrapper;
  }
  std::vector<std::string> LinkedIds(const Variant& item) {
    std::vector<std::string> ids;
    const Variant links = GetMember(item, "Links");
    // Outlook collections count from 1. The ids keep the collection's order, which lets the tests
    // compare positions as well as members.
    for (std::int32_t i = 1; i <= GetMember(links, "Count").ToLong(); ++i) {
      ids.push_back(IdOf(GetMember(CallMember(links, "Item", {Variant(i)}), "Item")));
    }
    return ids;
  }
};

TEST_F(ContactLinkingTest, AContactKeepsTheLinkInItsRecordsetAndListOnly) {
  const Variant company = Contact("Acme");
  auto contactItem = SavedContact("Ann Lee");
  const Variant contact = Of(contactItem);
  // A text and not an object, so if the handler never hears of "Links" the assertion on IsObject
  // fails and prints these words.
  Variant heard = Variant("nothing heard");
  Connection hook = contactItem->Events().On("PropertyChange", [&](Args& a) {
    // Read from inside the change event, since the source is known just while the link is being
    // made; after AddLink returns it is Nothing again.
    if (a.at(0).ToString() == "Links") heard = linking.CurrentLinkSource();
  });

  EXPECT_EQ(linking.AddLink(contact, company), LinkUpdate::Changed);

  EXPECT_EQ(OutlookLinks(contact), 0);
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{IdOf(company)});
  // The list ends each key with a semicolon, so a single link gives the company's search key
  // followed by ";".
  EXPECT_EQ(Text(contact, kLinkListField), identity.SearchKey(company) + ";");
  ASSERT_TRUE(heard.IsObject()) << heard.Text();
  EXPECT_EQ(heard.AsObject(), company.AsObject());
  EXPECT_TRUE(linking.CurrentLinkSource().IsNothing());
  EXPECT_EQ(pump.pumps, 1);
}

TEST_F(ContactLinkingTest, AnOutlookLinkThatWasThereBeforeStaysWhenTheContactIsLinked) {
  const Variant company = Contact("Acme");
  const Variant other = Contact("Bolt Ltd");
  const Variant contact = Contact("Ann Lee");
  // Outlook links the contact holds already, the company's one first.
  CallMember(GetMember(contact, "Links"), "Add", {company});
  // The contact now holds an entry for the company and one for another contact. Removing entries
  // by their source would take the older company entry too, so the expected result is both, in
  // their first order.
  CallMember(GetMember(contact, "Links"), "Add", {other});

  linking.AddLink(contact, company);

  EXPECT_EQ(LinkedIds(contact), (std::vector<std::string>{IdOf(company), IdOf(other)}));
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{IdOf(company)});
}

TEST_F(ContactLinkingTest, OnlyTheEntryTheLinkAddedIsTakenBackFromAmongOthers) {
  const Variant company = Contact("Acme");
  const Variant first = Contact("Bolt Ltd");
  const Variant second = Contact("Cole Inc");
  const Variant contact = Contact("Ann Lee");
  CallMember(GetMember(contact, "Links"), "Add", {first});
  CallMember(GetMember(contact, "Links"), "Add", {second});

  // The contact starts with two entries and must end with those two in the same order; only what
  // this call put in may go.
  EXPECT_EQ(linking.AddLink(contact, company), LinkUpdate::Changed);

  EXPECT_EQ(LinkedIds(contact), (std::vector<std::string>{IdOf(first), IdOf(second)}));
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{IdOf(company)});
}

TEST_F(ContactLinkingTest, TheOpenWrapperStandsBackWhileTheEntryIsTakenAwayAndGetsItsWordBack) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  auto wrapper = OpenWrapper(contact, "Save And Close");
  std::string during;
  pump.during = [&] {
    // Recorded before the raise, so the test knows which word the wrapper carried at the moment of
    // the failure.
    during = wrapper->Value("EventManager").Text();
    // The failure shows that the earlier word is put back on the error path too, and that the
    // entry is still removed and the link still recorded.
    Raise(err::InvalidCall, "test", "a failure while the wrapper stands back");
  };

  // The wrapper is passed in place of the item; the checks below read the contact itself to see
  // that the link landed there.
  linking.AddLink(Variant(ObjectPtr(wrapper)), company);

  EXPECT_EQ(during, kNoPropertyChange);
  EXPECT_EQ(wrapper->Value("EventManager").Text(), "Save And Close");
  EXPECT_EQ(OutlookLinks(contact), 0);
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{IdOf(company)});
}

TEST_F(ContactLinkingTest, AnotherItemKeepsTheOutlookLinkAndTakesTheKeysWhenNoWindowHasIt) {
  const Variant company = Contact("Acme");
  const Variant closedTask = Of(SavedTask("Call"));
  const Variant openTask = Of(SavedTask("Visit"));
  OpenWrapper(openTask, "");
  // The contacts folder answers to "Companies" and the tasks folder to "Tasks", which makes the
  // source a company and leads to the Company key field checked below.
  keyFolders.aliasByFolderId[IdOf(DefaultFolder(outlook::olFolderContacts))] = "Companies";
  keyFolders.aliasByFolderId[IdOf(DefaultFolder(outlook::olFolderTasks))] = "Tasks";
  for (const Variant& task : {closedTask, openTask}) {
    // Both tasks start with the field present and empty, so the empty text read from the open task
    // later means that it was left untouched.
    fields.WriteUserProperty(task, PrimarySearchKeyField("Company"), Variant(""));
  }

  EXPECT_EQ(linking.AddLink(closedTask, company), LinkUpdate::Changed);
  EXPECT_EQ(linking.AddLink(openTask, company), LinkUpdate::Changed);

  EXPECT_EQ(LinkedIds(closedTask), std::vector<std::string>{IdOf(company)});
  EXPECT_EQ(LinkedIds(openTask), std::vector<std::string>{IdOf(company)});
  EXPECT_EQ(Text(closedTask, PrimarySearchKeyField("Company")), identity.SearchKey(company));
  EXPECT_EQ(Text(openTask, PrimarySearchKeyField("Company")), "") << "the open window's own save writes them";
  EXPECT_EQ(Text(closedTask, kLinksRecordsetField), "");
  // No entry had to be taken away from the tasks, so the pump that runs once for a contact does
  // not run here.
  EXPECT_EQ(pump.pumps, 0);
}

TEST_F(ContactLinkingTest, NothingIsLinkedForAnotherSourceOrAPairLinkedAlready) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  const Variant task = Of(SavedTask("Call"));
  // This first link has to succeed, or the repeat below would not be a repeat. It also accounts
  // for the single pump run counted at the end.
  ASSERT_EQ(linking.AddLink(contact, company), LinkUpdate::Changed);
  const std::string stored = Text(contact, kLinksRecordsetField);

  EXPECT_EQ(linking.AddLink(contact, company), LinkUpdate::Unchanged);
  // A task is refused as a source for a contact and for another task, and a missing source or
  // target gives the same quiet Unchanged.
  EXPECT_EQ(linking.AddLink(contact, task), LinkUpdate::Unchanged);
  EXPECT_EQ(linking.AddLink(task, Of(SavedTask("Other"))), LinkUpdate::Unchanged);
  EXPECT_EQ(linking.AddLink(contact, Variant::Nothing()), LinkUpdate::Unchanged);
  EXPECT_EQ(linking.AddLink(Variant::Nothing(), company), LinkUpdate::Unchanged);

  EXPECT_EQ(Text(contact, kLinksRecordsetField), stored);
  EXPECT_EQ(OutlookLinks(task), 0);
  EXPECT_EQ(pump.pumps, 1);
  EXPECT_TRUE(linking.CurrentLinkSource().IsNothing());
}

// A caller that found the source absent from the target's stored ids links
// it as AddLink does; a contact-type target, whose links are its rows, is
// still asked, and another source is still refused.
TEST_F(ContactLinkingTest, ALinkKnownAbsentIsMadeAsAnyLinkAndAContactTargetIsStillAsked) {
  const Variant company = Contact("Acme");
  const Variant asked = Of(SavedTask("Call"));
  const Variant known = Of(SavedTask("Visit"));
  keyFolders.aliasByFolderId[IdOf(DefaultFolder(outlook::olFolderContacts))] = "Companies";
  keyFolders.aliasByFolderId[IdOf(DefaultFolder(outlook::olFolderTasks))] = "Tasks";
  for (const Variant& task : {asked, known}) {
    fields.WriteUserProperty(task, PrimarySearchKeyField("Company"), Variant(""));
  }

  EXPECT_EQ(linking.AddLink(asked, company), LinkUpdate::Changed);
  EXPECT_EQ(linking.AddLinkNotLinked(known, company), LinkUpdate::Changed);

  EXPECT_EQ(LinkedIds(known), LinkedIds(asked));
  EXPECT_EQ(LinkedIds(known), std::vector<std::string>{IdOf(company)});
  EXPECT_EQ(Text(known, PrimarySearchKeyField("Company")), Text(asked, PrimarySearchKeyField("Company")));
  EXPECT_EQ(Text(known, PrimarySearchKeyField("Company")), identity.SearchKey(company));
  // The caller's word that a link is absent does not lift the check on the source: a task is still
  // no source.
  EXPECT_EQ(linking.AddLinkNotLinked(known, Of(SavedTask("Other"))), LinkUpdate::Unchanged);
  EXPECT_EQ(LinkedIds(known), std::vector<std::string>{IdOf(company)});

  const Variant contact = Contact("Ann Lee");
  ASSERT_EQ(linking.AddLink(contact, company), LinkUpdate::Changed);
  const std::string stored = Text(contact, kLinksRecordsetField);
  // The link does exist here, against what the method is told. The contact's rows are asked all
  // the same, so no second row appears.
  EXPECT_EQ(linking.AddLinkNotLinked(contact, company), LinkUpdate::Unchanged);
  EXPECT_EQ(Text(contact, kLinksRecordsetField), stored);
  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{IdOf(company)});
  EXPECT_TRUE(linking.CurrentLinkSource().IsNothing());
}

// A link whose source's id the caller holds is made and told apart from one
// made already as AddLink does; an empty id is asked for as AddLink asks.
TEST_F(ContactLinkingTest, ALinkOfAHeldIdIsMadeAsAnyLinkAndALinkMadeAlreadyIsLeft) {
  const Variant company = Contact("Acme");
  const Variant byId = Contact("Ann Lee");
  const Variant asked = Contact("Bob Ray");

  // One link gets the id from the caller and the other an empty id; both contacts must end with
  // the same row, the same list and no Outlook entry.
  EXPECT_EQ(linking.AddLinkOfId(byId, company, IdOf(company)), LinkUpdate::Changed);
  EXPECT_EQ(linking.AddLinkOfId(asked, company, ""), LinkUpdate::Changed);
  for (const Variant& contact : {byId, asked}) {
    EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{IdOf(company)});
    EXPECT_EQ(Text(contact, kLinkListField), identity.SearchKey(company) + ";");
    EXPECT_EQ(OutlookLinks(contact), 0);
  }
  const std::string stored = Text(byId, kLinksRecordsetField);
  // The id handed over matches the stored row, so the repeat is recognised and the recordset text
  // stays as it was.
  EXPECT_EQ(linking.AddLinkOfId(byId, company, IdOf(company)), LinkUpdate::Unchanged);
  EXPECT_EQ(Text(byId, kLinksRecordsetField), stored);
  EXPECT_TRUE(linking.CurrentLinkSource().IsNothing());
}

TEST_F(ContactLinkingTest, AContactWhoseStoredLinksCannotBeReadIsNotLinked) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  // Text that breaks off after the opening tag cannot be read as a recordset. Writing a new one
  // over it would lose whatever it held, so the test wants it kept to the letter.
  fields.WriteUserProperty(contact, kLinksRecordsetField, Variant("<xml>cut off"));

  EXPECT_EQ(linking.AddLink(contact, company), LinkUpdate::StoredLinksUnreadable);

  EXPECT_EQ(Text(contact, kLinksRecordsetField), "<xml>cut off");
  EXPECT_EQ(Text(contact, kLinkListField), "");
  EXPECT_EQ(OutlookLinks(contact), 0);
  // The refusal is put on record once, in addition to the result handed to the caller.
  EXPECT_EQ(events.Events().size(), 1u);
  EXPECT_TRUE(linking.CurrentLinkSource().IsNothing());
}

}  // namespace
}  // namespace qv::links
