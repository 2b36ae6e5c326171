// A contact made from an e-mail gets the e-mail's link once it is saved.
#include "addin/inspectors/new_contact_mail_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/inspectors/tests/item_window_fakes.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/explorer.h"

namespace qv::inspectors::test {
namespace {

using runtime::test::FakeObject;

// Runs LinkMailToNewContact against a fake mail store: a saved mail's entry and store ids are put
// into a contact's User1, and the linker has to turn that reference into links and then empty it.
// User1 is also the retry state, since it keeps the reference until the link is made and the mail
// is saved, so a failed run can simply be repeated. One links fake fills two of the linker's
// slots, which puts the calls of both roles into a single ordered list. Explorer windows and
// message pumping are faked too, because the linker closes a window that is registered while it
// pumps.
class MailToContactTest : public ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    mail = NewItem(outlook::olMailItem);
    mail->SetField("Subject", std::string("Offer"));
    // The mail has to be saved here, as an Outlook item has no EntryID before its first save and
    // MailReference reads it.
    mail->Save();
  }
  std::string MailReference() const { return mail->EntryId() + ";" + mail->StoreId(); }
  // Passing save as false leaves a contact that the store has never held, which the linker is
  // expected to skip.
  std::shared_ptr<outlook::Item> ContactFromMail(const std::string& user1, bool save = true) {
    auto contact = NewItem(outlook::olContactItem);
    contact->SetField("FullName", std::string("Ann Smith"));
    contact->SetField("User1", user1);
    if (save) contact->Save();
    return contact;
  }
  // User1 as the contact holds it, and whether that is what the store holds.
  static std::string User1Of(const std::shared_ptr<outlook::Item>& contact) {
    return contact->GetField("User1").ToString();
  }
  // An explorer window and its wrapper in the explorer list.
  std::shared_ptr<outlook::Explorer> RegisteredExplorer(std::int32_t folder) {
    auto window = OpenExplorer(folder);
    auto wrapper = runtime::test::FakeWrapper::Make("clsExplorer");
    wrapper->With("GetExplorerObject", Variant(ObjectPtr(window)));
    explorers.list->Add(Variant(ObjectPtr(wrapper)));
    return window;
  }

  std::shared_ptr<outlook::Item> mail;
  ExplorerListFake explorers;
  MessagePumpFake pump;
  MailLinksFake links;
  // Declared after the fakes because members are built in order of declaration and the linker is
  // made from them.
  mod2007::NewContactMailLink linker{{objects, explorers, pump, links, links}};
};

TEST_F(MailToContactTest, TheMailIsLinkedAndUser1EmptiedInTheStore) {
  auto mainWindow = RegisteredExplorer(outlook::olFolderInbox);
  auto contact = ContactFromMail(MailReference());

  linker.LinkMailToNewContact(V(contact));
  EXPECT_EQ(User1Of(contact), "");
  EXPECT_TRUE(contact->Saved());
  EXPECT_EQ(links.calls, (std::vector<std::string>{"AddLink(Offer, Ann Smith)", "AddPrimaryLinks(Offer, Ann Smith)",
                                                   "LinkUsers(Offer)"}));
  // Five pumps against three recorded link calls: some of the steps leave no entry in links.calls.
  EXPECT_EQ(pump.pumps, 5) << "once before each step";
  EXPECT_TRUE(mainWindow->IsOpen()) << "the only explorer window stays";
}

TEST_F(MailToContactTest, AContactThatNamesNoMailStaysAsItIs) {
  // This contact's ids form a reference that does lead to an item, so its row fails on the kind of
  // item and not on the lookup.
  auto note = NewItem(outlook::olContactItem);
  note->SetField("FullName", std::string("Not A Mail"));
  note->Save();
  struct UnlinkedCase {
    const char* what;
    std::string user1;
    bool saved;
  };
  const std::vector<UnlinkedCase> cases = {
      {"no separator", mail->EntryId(), true},
      {"an e-mail that is gone", "00AA;" + mail->StoreId(), true},
      {"an item that is no mail", note->EntryId() + ";" + note->StoreId(), true},
      {"nothing in User1", "", true},
      {"a new contact never saved", MailReference(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture, so calls left by an earlier row would be counted against this
    // one.
    links.calls.clear();
    auto contact = ContactFromMail(c.user1, c.saved);
    linker.LinkMailToNewContact(V(contact));
    EXPECT_TRUE(links.calls.empty());
    EXPECT_EQ(contact->GetField("User1").ToString(), c.user1);
    EXPECT_EQ(contact->Saved(), c.saved) << "nothing is saved: the next close tries again";
  }
  // Neither nothing nor another kind of item is a contact.
  auto task = NewItem(outlook::olTaskItem);
  task->Save();
  linker.LinkMailToNewContact(V(task));
  linker.LinkMailToNewContact(Variant::Nothing());
  EXPECT_TRUE(links.calls.empty());
}

TEST_F(MailToContactTest, ALinkThatFailsKeepsTheReferenceForTheNextClose) {
  links.addLinkFails = true;
  auto contact = ContactFromMail(MailReference());
  linker.LinkMailToNewContact(V(contact));
  EXPECT_EQ(User1Of(contact), MailReference());
  EXPECT_TRUE(contact->Saved());
  // The fake records no AddLink that fails, so an empty list also shows that the two later steps
  // were not tried.
  EXPECT_TRUE(links.calls.empty()) << "no primary items or users without the link itself";

  links.addLinkFails = false;
  // The same contact is passed again, as at its next close; the kept reference is all the second
  // run needs.
  linker.LinkMailToNewContact(V(contact));
  EXPECT_EQ(User1Of(contact), "");
  EXPECT_EQ(links.calls.size(), 3u);
}

TEST_F(MailToContactTest, TheLinkIsStoredWithTheMailBeforeTheReferenceGoes) {
  links.addLinkChangesMail = true;
  auto contact = ContactFromMail(MailReference());
  // The fault is set for the mail's subject, so it is the save of the mail that fails after the
  // link has changed it.
  session->InjectSaveFaultFor("Offer", outlook::SaveFault::UnableToSave);
  linker.LinkMailToNewContact(V(contact));
  EXPECT_FALSE(mail->Saved());
  EXPECT_EQ(User1Of(contact), MailReference()) << "a link the mail could not keep is made again next time";

  session->ClearSaveFaults();
  linker.LinkMailToNewContact(V(contact));
  EXPECT_TRUE(mail->Saved());
  EXPECT_EQ(mail->GetField("Categories").ToString(), "Linked");
  EXPECT_EQ(User1Of(contact), "");
  EXPECT_TRUE(contact->Saved());
}

TEST_F(MailToContactTest, OnlyAnExplorerWindowRegisteredMeanwhileIsClosed) {
  auto first = RegisteredExplorer(outlook::olFolderInbox);
  auto second = RegisteredExplorer(outlook::olFolderContacts);
  linker.LinkMailToNewContact(V(ContactFromMail(MailReference())));
  EXPECT_TRUE(first->IsOpen());
  EXPECT_TRUE(second->IsOpen()) << "the user's own last window is not the link's to close";

  // A window some event opens while the messages are pumped.
  std::shared_ptr<outlook::Explorer> opened;
  // The key in during is a pump number, so the count left by the first run has to be reset for 2
  // to fall within this one.
  pump.pumps = 0;
  pump.during[2] = [&] { opened = RegisteredExplorer(outlook::olFolderSentMail); };
  linker.LinkMailToNewContact(V(ContactFromMail(MailReference())));
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opened->IsOpen());
  EXPECT_TRUE(first->IsOpen());
  EXPECT_TRUE(second->IsOpen());
  // Two runs of three calls each: closing the extra window does not cut the second run short.
  EXPECT_EQ(links.calls.size(), 6u);
}

}  // namespace
}  // namespace qv::inspectors::test
