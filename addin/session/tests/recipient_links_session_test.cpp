// Mail linked on request and an item joined to a user, as a form's script
// reaches them through ClientObject in a started session on the shipped
// default folder set: received mail from a known contact linked whatever
// the incoming-mail mode times it (one mail, its CDO message, a collection),
// filed in "E-Mail" unless only the links are asked for; a task joined to
// an Exchange user's entry of the Users folder, and no one joined for a
// user without entry or an Internet address.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/session/addin_session.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::session {
namespace {

class RecipientLinksSessionTest : public test::StartedSessionTest {
 protected:
  parameters::LoadedParameters& Loaded() { return connect.Session()->Hub().parts.loaded; }

  // A mail from Carla (a contact of the set) to the user, as delivered to
  // the Inbox.
  Variant ReceivedMail(const std::string& subject) {
    mapi::FolderPtr inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
    mapi::MessagePtr m = mapi::testing::AddMessage(*inbox, subject);
    m->Set(mapi::tags::PR_SENDER_NAME, mapi::PropValue::String("Carla"));
    m->Set(mapi::tags::PR_SENDER_EMAIL_ADDRESS, mapi::PropValue::String("carla@customer.test"));
    m->AddRecipient("Alice Example", "alice@quorvel.test", "SMTP");
    m->SaveChanges(true);
    return CallMember(CallMember(client->App(), "GetNamespace", {Variant("MAPI")}), "GetItemFromID",
                      {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(store.mailbox->EntryId()))});
  }
  static std::vector<std::string> LinkedNames(const Variant& item) {
    std::vector<std::string> names;
    const Variant links = GetMember(item, "Links");
    for (std::int32_t i = 1, n = GetMember(links, "Count").ToLong(); i <= n; ++i) {
      names.push_back(
          GetMember(GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item"), "FullName").ToString());
    }
    return names;
  }
  std::size_t FiledCopies(const std::string& subject) {
    std::size_t copies = 0;
    for (const Variant& item : Target(GetMember(Folder("E-Mail"), "Items")).Enumerate()) {
      if (GetMember(item, "Subject").ToString() == subject) ++copies;
    }
    return copies;
  }
};

TEST_F(RecipientLinksSessionTest, MailAskedForIsLinkedNowAndFiledUnlessOnlyLinksAreAsked) {
  const Variant carla = NewItem("Contacts", "FullName", "Carla");
  LetMember(carla, "Email1Address", Variant("carla@customer.test"));
  CallMember(carla, "Save");
  // Linked by hand only: a mail asked for is linked now all the same.
  Loaded().gsLinkIncomingEMail = "manual";
  Loaded().gsCopyToEMailFolder = "yes";
  enum class Form { Item, Message, Collection };
  const struct {
    const char* subject;
    Form form;
    bool itemsOnly;
  } cases[] = {
      {"Order as an item", Form::Item, false},
      {"Order, links only", Form::Item, true},
      {"Order as a message", Form::Message, false},
      {"Order in a collection", Form::Collection, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subject);
    const Variant mail = ReceivedMail(c.subject);
    const Variant other = ReceivedMail(std::string(c.subject) + " too");
    Variant handed = mail;
    if (c.form == Form::Message) {
      handed = CallMember(CallMember(clientObject, "Session"), "GetMessage",
                          {GetMember(mail, "EntryID"), GetMember(GetMember(mail, "Parent"), "StoreID")});
      ASSERT_EQ(TypeNameOf(handed), "Message");
    } else if (c.form == Form::Collection) {
      auto list = std::make_shared<Collection>();
      list->Add(mail);
      list->Add(other);
      handed = Variant(ObjectPtr(list));
    }
    CallMember(clientObject, "LinkMailItems", {handed, Variant(c.itemsOnly)});
    EXPECT_EQ(LinkedNames(mail), std::vector<std::string>{"Carla"});
    EXPECT_EQ(FiledCopies(c.subject), c.itemsOnly ? 0u : 1u);
    EXPECT_EQ(LinkedNames(other).size(), c.form == Form::Collection ? 1u : 0u) << "only what was handed in";
  }
  // Only mail is linked so.
  const Variant post = NewItem("Tasks", "Subject", "Not a mail");
  CallMember(clientObject, "LinkMailItems", {post});
  EXPECT_TRUE(LinkedNames(post).empty());
}

TEST_F(RecipientLinksSessionTest, ATaskIsJoinedToAnExchangeUsersEntryOnly) {
  // Bob Builder of the address book, with his entry keeping his Exchange
  // address; Carol Jones has no entry; an Internet address is no user.
  const Variant bob = NewItem("Users", "FullName", "Bob Builder");
  LetMember(bob, "Email1Address", Variant("/o=Quorvel/ou=First Site/cn=Recipients/cn=bob"));
  CallMember(bob, "Save");
  const struct {
    const char* text;
    bool joined;
  } cases[] = {{"Bob Builder", true}, {"bob@quorvel.test", true}, {"Carol Jones", false}, {"sam@outside.test", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Variant task = NewItem("Tasks", "Subject", std::string("Call ") + c.text);
    EXPECT_EQ(CallMember(clientObject, "CreateUserAssociation", {task, Variant(c.text)}).ToBool(), c.joined);
    const Variant again = CallMember(clientObject, "GetItemFromID", {GetMember(task, "EntryID")});
    EXPECT_EQ(LinkedNames(again), c.joined ? std::vector<std::string>{"Bob Builder"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace qv::session
