// The decisions of incoming linking that need a store other than the
// user's: the owner of another user's store (its PR_USER_NAME, remembered by
// store ID) as the gate of automatic linking, an opened mail taken out of
// the incoming-mail queue, and a wrapper standing for its mail; over fakes
// of the neighbours.
#include "addin/mail/mail_linking.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/windows/message_box.h"

namespace qv::mail {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

struct LinkingFakeParameters : MailLinkingParameters {
  std::string incoming = "on receipt";
  bool resolveExchange = false;
  std::string LinkIncomingMode() override { return incoming; }
  std::string LinkOutgoingMode() override { return "on send"; }
  std::string FilingMode() override { return "prompt"; }
  bool ResolveExchangeUsers() override { return resolveExchange; }
  std::string MessageClassExclusions() override { return {}; }
  std::string UsersAlias() override { return "Users"; }
};

// Finds nothing, so no link is made.
struct LinkingFakeLinks : MailContactLinks, inspectors::ItemLinking {
  Variant FindContactByEMailAddress(const std::string&, const std::string&) override { return Variant::Nothing(); }
  bool HasSystemLinks(const Variant&, bool) override { return false; }
  bool LinkExistsByID(const Variant&, const Variant&) override { return false; }
  void AddLink(const Variant&, const Variant&) override { ADD_FAILURE() << "nothing is found to link"; }
  void AddPrimaryLinks(const Variant&, const Variant&) override { ADD_FAILURE() << "nothing is found to link"; }
  void WriteQuorvelLinks(const Variant&) override {}
  std::vector<Variant> FindItemsByProperty(std::int32_t, const Variant&, const Variant&) override { return {}; }
};

// The mail's store by ID; the user's Inbox cannot be read here (no client),
// so every store counts as another user's. The folders record the searches
// made in them ("alias:filter") and find nothing.
struct LinkingFakeStores : MailStores, stores::MessageSearch {
  std::map<std::string, Variant> stores;
  std::vector<std::string> lookedUp;
  bool IsPersonalFolder(const Variant&, std::int32_t folderType) override { return folderType == 6; }
  Variant InfoStoreFromID(const std::string& storeId) override {
    auto it = stores.find(storeId);
    return it == stores.end() ? Variant::Nothing() : it->second;
  }
  Variant FolderByAlias(const std::string& alias) override {
    FakePtr items = FakeObject::Make("Items");
    items->WithGetter("Find", [this, alias](Args& a) {
      lookedUp.push_back(alias + ":" + a.at(0).ToString());
      return Variant::Nothing();
    });
    FakePtr folder = FakeObject::Make("MAPIFolder");
    folder->With("EntryID", Variant(alias)).With("Items", Variant(ObjectPtr(items)));
    return Variant(ObjectPtr(folder));
  }
  std::string FolderAliasByItem(const Variant&) override { return {}; }
  bool online = false;
  bool WorksOnline() override { return online; }
  bool IsCachedPublicFolder(const Variant&) override { return false; }
  bool IsFolderSynchronized(const Variant&) override { return true; }
  Variant GetPublicFolder(const Variant& folder) override { return folder; }
  bool CanCreateItemsIn(const Variant&) override { return true; }
  Variant CdoMessageOf(const Variant&) override { return Variant::Nothing(); }
  Variant FindMessageByKeyField(const std::string&, const std::string&, const Variant&, bool, bool) override {
    return Variant::Nothing();
  }
};

struct LinkingFakeIdentity : runtime::ItemIdentity {
  std::map<const Object*, Variant> safeItems;
  Variant SafeItem(const Variant& item, bool&) override {
    auto it = safeItems.find(item.AsObject().get());
    return it == safeItems.end() ? Variant::Nothing() : it->second;
  }
  std::string SearchKey(const Variant&) override { return {}; }
};

// The mail's fields are read without the store session: no MAPIUtils, no
// CDO message, the default prefix.
struct LinkingFakeStoreAccess : runtime::StoreAccess, runtime::FieldPrefix {
  Variant MAPIUtils() override { return Variant::Nothing(); }
  Variant CdoMessageOf(const Variant&, std::string&) override { return Variant::Nothing(); }
  std::string Prefix() override { return "qv"; }
};

struct LinkingFakeOpenItems : runtime::OpenItems {
  Variant wrapper = Variant::Nothing();
  Variant WrapperOf(const Variant&, bool&) override { return wrapper; }
};

struct LinkingFakeQueue : IncomingMailQueue {
  std::vector<std::string> forgotten;
  void ForgetQueuedMail(const std::string& entryId) override { forgotten.push_back(entryId); }
};

struct LinkingFakeAttachments : MailAttachments {
  Variant RemoveAttachments(const Variant& mail) override { return mail; }
};

// No cache, no user's address, the folders as they are.
struct LinkingFakeSources : RecipientSources, ContactCapture {
  bool CacheExists() override { return false; }
  Variant FindCachedItem(const std::string&) override { return Variant::Nothing(); }
  void CacheItem(const Variant&, const std::string&) override {}
  void StartCacheWhenSwitchedOn() override {}
  std::string UserSMTPAddress() override { return {}; }
  Variant CurrentUserEntry() override { return Variant::Nothing(); }
  Variant ResolveFolder(const Variant& folder) override { return folder; }
  std::vector<std::string> sorted;
  void SortFolderBy(const Variant& folder, const std::vector<std::string>& fields) override {
    std::string line = GetMember(folder, "EntryID").ToString() + ":";
    for (const auto& f : fields) line += " " + f;
    sorted.push_back(line);
  }
  // Address-book entries by the name they resolve, each with its Internet
  // address.
  std::map<std::string, std::string> directory;
  Variant ResolveRecipient(const std::string& name) override {
    const auto known = directory.find(name);
    if (known == directory.end()) return Variant::Nothing();
    FakePtr entry = FakeObject::Make("AddressEntry");
    const std::string smtp = known->second;
    entry->WithGetter("Fields", [smtp](Args& a) {
      return a.at(0).ToLong() == mail_tag::kSmtpAddress ? Variant(smtp) : Variant();
    });
    return Variant(ObjectPtr(entry));
  }
  void LinkUsers(const Variant&) override {}
  void LinksChanged(const Variant&) override {}
  std::vector<Variant> captured;
  Variant ItemToContact(const Variant& mail, const CaptureRequest& request) override {
    // The offer asks for the sender's contact in its window, linked to the mail.
    EXPECT_FALSE(request.silent);
    EXPECT_TRUE(request.linkToSource);
    EXPECT_FALSE(request.findExisting);
    captured.push_back(mail);
    return Variant::Nothing();
  }
};

struct LinkingFakeCancel : stores::StatusCancel {
  bool requested = false;
  bool CancelRequested() override { return requested; }
  void ClearCancel() override { requested = false; }
  void ShowCancel() override {}
  std::string Caption() override { return {}; }
  std::string StatusLine() override { return {}; }
};

class MailLinkingTest : public runtime::test::RuntimeTest {
 protected:
  // A stored received mail of a store, with one recipient and a sender.
  FakePtr Mail(const std::string& storeId) {
    FakePtr outlookLinks = FakeObject::Make("Links");
    outlookLinks->With("Count", Variant::Long(0));
    FakePtr mail = FakeObject::Make("MailItem");
    mail->With("EntryID", Variant("00AA")).With("Links", Variant(ObjectPtr(outlookLinks)))
        .With("MessageClass", Variant("IPM.Note")).With("Mileage", Variant(std::string()))
        .With("Saved", Variant(true)).With("Subject", Variant("Order"));
    mail->WithGetter("Save", [this](Args&) {
      ++saves;
      return Variant();
    });
    FakePtr recipient = FakeObject::Make("SafeRecipient");
    recipient->With("Address", Variant("carla@customer.test"));
    FakePtr safe = FakeObject::Make("SafeMailItem");
    safe->With("EntryID", Variant("00AA"))
        .With("Recipients", Variant(ObjectPtr(runtime::test::MakeList("SafeRecipients", {Variant(ObjectPtr(recipient))}))));
    safe->WithGetter("Fields", [storeId](Args& a) -> Variant {
      switch (a.at(0).ToLong()) {
        case mail_tag::kStoreEntryId: return Variant(storeId);
        case mail_tag::kSenderEmailAddress: return Variant("dan@dealer.test");
        default: return Variant();
      }
    });
    identity.safeItems[mail.get()] = Variant(ObjectPtr(safe));
    return mail;
  }
  // A store of another user, whose PR_USER_NAME the test counts.
  void OtherStore(const std::string& id, const std::string& userName) {
    FakePtr store = FakeObject::Make("InfoStore");
    store->With("ID", Variant(id));
    store->WithGetter("Fields", [this, userName](Args& a) {
      EXPECT_EQ(a.at(0).ToLong(), mail_tag::kStoreUserName);
      ++userNameReads;
      FakePtr field = FakeObject::Make("Field");
      field->With("Value", Variant(userName));
      return Variant(ObjectPtr(field));
    });
    stores.stores[id] = Variant(ObjectPtr(store));
  }

  LinkingFakeParameters parameters;
  LinkingFakeLinks links;
  LinkingFakeStores stores;
  LinkingFakeIdentity identity;
  LinkingFakeOpenItems openItems;
  LinkingFakeStoreAccess storeAccess;
  runtime::ItemFields fields{storeAccess, identity, openItems, storeAccess, boxes, tracer};
  stores::SessionValueCache values;
  LinkingFakeQueue queue;
  LinkingFakeAttachments attachments;
  LinkingFakeCancel cancel;
  LinkingFakeSources sources;
  MailLinking linking{{tracer, objects, session, parameters, links, links, stores, stores, identity, fields, openItems,
                       values, queue, attachments, status, cancel, translator, boxes},
                      sources,
                      sources};
  int saves = 0;
  int userNameReads = 0;
};

TEST_F(MailLinkingTest, AnotherUsersStoreIsLinkedWhenItsOwnerIsKnownAndTheNameIsRemembered) {
  OtherStore("STORE1", "Bob Boss");
  const FakePtr mail = Mail("STORE1");
  EXPECT_FALSE(linking.LinkIncomingEmail(Variant(ObjectPtr(mail)), false));
  // The sender and the recipient, searched together among the contacts
  // and among the users.
  const std::string fields =
      "[Email1Address] = 'dan@dealer.test' OR [Email1Address] = 'carla@customer.test' OR "
      "[Email2Address] = 'dan@dealer.test' OR [Email2Address] = 'carla@customer.test' OR "
      "[Email3Address] = 'dan@dealer.test' OR [Email3Address] = 'carla@customer.test'";
  EXPECT_EQ(stores.lookedUp, (std::vector<std::string>{"Contacts:" + fields, "Users:" + fields}));
  EXPECT_EQ(values.Get("STORE1").ToString(), "Bob Boss");
  EXPECT_EQ(mail->Value("Mileage").ToString(), "Quorvel") << "nothing found: handled";
  EXPECT_EQ(saves, 1);
  // The next mail of that store takes the owner from the session's values.
  stores.lookedUp.clear();
  EXPECT_FALSE(linking.LinkIncomingEmail(Variant(ObjectPtr(Mail("STORE1"))), false));
  EXPECT_EQ(stores.lookedUp.size(), 2u);
  EXPECT_EQ(userNameReads, 1);
}

TEST_F(MailLinkingTest, AStoreWithoutAKnownOwnerIsLinkedOnlyOnRequestOrInTheManualMode) {
  struct Row {
    const char* mode;
    bool manual;
    bool linked;
  };
  for (const Row& row : {Row{"on receipt", false, false}, Row{"on receipt", true, true}, Row{"manual", false, true}}) {
    SCOPED_TRACE(std::string(row.mode) + (row.manual ? " manual" : ""));
    OtherStore("STORE2", "");
    parameters.incoming = row.mode;
    stores.lookedUp.clear();
    linking.LinkIncomingEmail(Variant(ObjectPtr(Mail("STORE2"))), row.manual);
    EXPECT_EQ(!stores.lookedUp.empty(), row.linked);
  }
}

TEST_F(MailLinkingTest, AnOpenedMailLeavesTheQueueAndAWrapperStandsForItsMail) {
  OtherStore("STORE1", "Bob Boss");
  const FakePtr mail = Mail("STORE1");
  FakePtr wrapper = FakeWrapper::Make("clsMailItem");
  wrapper->With("GetClassItem", Variant(ObjectPtr(mail)));
  openItems.wrapper = Variant(ObjectPtr(wrapper));
  cancel.requested = true;
  EXPECT_TRUE(linking.LinkIncomingEmail(Variant(ObjectPtr(wrapper)), false)) << "the cancel is answered";
  EXPECT_FALSE(cancel.requested) << "and cleared";
  EXPECT_EQ(queue.forgotten, std::vector<std::string>{"00AA"});
  EXPECT_TRUE(stores.lookedUp.empty()) << "a cancel stops the matching";
  EXPECT_EQ(mail->Value("Mileage").ToString(), "Quorvel");
  EXPECT_TRUE(session.ActivityState.IsEmpty()) << "the operation marker is not touched";
}

TEST_F(MailLinkingTest, AMailWithUnsavedChangesOrAMarkIsNotMarkedAgain) {
  OtherStore("STORE1", "Bob Boss");
  FakePtr changed = Mail("STORE1");
  changed->With("Saved", Variant(false));
  linking.LinkIncomingEmail(Variant(ObjectPtr(changed)), false);
  EXPECT_EQ(changed->Value("Mileage").ToString(), "");
  FakePtr other = Mail("STORE1");
  other->With("Mileage", Variant("Travel 12 km"));
  linking.LinkIncomingEmail(Variant(ObjectPtr(other)), true);
  EXPECT_EQ(other->Value("Mileage").ToString(), "Travel 12 km");
  EXPECT_EQ(saves, 0);
}

// While online, the contacts' and the users' folders are sorted on their
// three address fields once a session, so the client indexes them before
// the first search; offline they are left alone.
TEST_F(MailLinkingTest, EachFolderIsIndexedOnItsAddressFieldsOnceASessionWhileOnline) {
  OtherStore("STORE1", "Bob Boss");
  linking.LinkIncomingEmail(Variant(ObjectPtr(Mail("STORE1"))), false);
  EXPECT_TRUE(sources.sorted.empty()) << "offline";
  stores.online = true;
  linking.LinkIncomingEmail(Variant(ObjectPtr(Mail("STORE1"))), false);
  linking.LinkIncomingEmail(Variant(ObjectPtr(Mail("STORE1"))), false);
  EXPECT_EQ(sources.sorted, (std::vector<std::string>{"Contacts: Email1Address Email2Address Email3Address",
                                                      "Users: Email1Address Email2Address Email3Address"}));
  EXPECT_TRUE(values.Get("Sort Contacts - Email1Address").ToBool());
  EXPECT_EQ(stores.lookedUp.size(), 6u) << "each mail still searched";
}

// The filters each batch searches with, one case for each way a recipient's
// address joins them: an Internet address is compared with every address
// field of both folders, the sender's first; an Exchange recipient whose
// name resolves to an Internet address is compared by that address with
// every field of the users, and by its Exchange address with their first
// field as well (and, while "Resolve Exchange Users" is on, with the
// contacts' fields by its Internet address).
TEST_F(MailLinkingTest, EachRecipientsAddressesJoinTheFiltersOfTheFieldsTheyAreComparedWith) {
  const std::string exchange = "/o=Quorvel/ou=Site/cn=Recipients/cn=zed";
  sources.directory[exchange] = "zed@quorvel.test";
  const auto term = [](int field, const std::string& value) {
    return "[Email" + std::to_string(field) + "Address] = '" + value + "'";
  };
  const auto any = [](const std::vector<std::string>& terms) {
    std::string filter;
    for (const std::string& t : terms) filter += (filter.empty() ? "" : " OR ") + t;
    return filter;
  };
  const std::string dan = "dan@dealer.test";
  const std::string zed = "zed@quorvel.test";
  const struct {
    const char* what;
    std::string address;
    std::string name;
    std::string type;
    bool resolveExchange;
    std::string contacts;
    std::string users;
  } cases[] = {
      {"an Internet address", "carla@customer.test", "Carla", "SMTP", false,
       any({term(1, dan), term(1, "carla@customer.test"), term(2, dan), term(2, "carla@customer.test"), term(3, dan),
            term(3, "carla@customer.test")}),
       any({term(1, dan), term(1, "carla@customer.test"), term(2, dan), term(2, "carla@customer.test"), term(3, dan),
            term(3, "carla@customer.test")})},
      {"an Exchange address, its users resolved", exchange, exchange, "EX", true,
       any({term(1, dan), term(1, zed), term(2, dan), term(2, zed), term(3, dan), term(3, zed)}),
       any({term(1, dan), term(1, zed), term(1, exchange), term(2, dan), term(2, zed), term(1, exchange), term(3, dan),
            term(3, zed), term(1, exchange)})},
      {"an Exchange address, its users not resolved", exchange, exchange, "EX", false,
       any({term(1, dan), term(2, dan), term(3, dan)}),
       any({term(1, dan), term(1, zed), term(2, dan), term(2, zed), term(3, dan), term(3, zed)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    parameters.resolveExchange = c.resolveExchange;
    stores.lookedUp.clear();
    const FakePtr mail = Mail("STORE1");
    FakePtr entry = FakeObject::Make("AddressEntry");
    entry->With("Type", Variant(c.type));
    FakePtr recipient = FakeObject::Make("SafeRecipient");
    recipient->With("Address", Variant(c.address))
        .With("Name", Variant(c.name))
        .With("AddressEntry", Variant(ObjectPtr(entry)));
    recipient->WithGetter("Fields", [](Args&) { return Variant(); });
    const Variant safe = identity.safeItems[mail.get()];
    std::static_pointer_cast<FakeObject>(safe.AsObject())
        ->With("Recipients",
               Variant(ObjectPtr(runtime::test::MakeList("SafeRecipients", {Variant(ObjectPtr(recipient))}))));
    EXPECT_EQ(linking.FindRecipients(Variant(ObjectPtr(mail))), 0);
    EXPECT_EQ(stores.lookedUp, (std::vector<std::string>{"Contacts:" + c.contacts, "Users:" + c.users}));
    ASSERT_EQ(linking.LastSearch().sweeps.size(), 2u);
    EXPECT_EQ(linking.LastSearch().sweeps[0].filter, c.contacts);
    EXPECT_EQ(linking.LastSearch().sweeps[1].filter, c.users);
  }
}

// From the open mail's "Link to Quorvel" (the clicked control as the
// command dispatcher hands it over), an unknown sender is offered as a new
// contact; the capture runs on Yes only, with the mail.
TEST_F(MailLinkingTest, TheOfferedContactIsCapturedOnlyOnYes) {
  OtherStore("STORE1", "Bob Boss");
  auto general = runtime::test::FakeGeneral::Make();
  objects.General = general;
  FakePtr control = FakeObject::Make("CommandBarButton");
  control->With("Tag", Variant("Link to Quorvel"));
  general->CommandBarCtrl = Variant(ObjectPtr(control));
  for (const std::int32_t answer : {win::answer::No, win::answer::Yes}) {
    SCOPED_TRACE(answer);
    sources.captured.clear();
    const FakePtr mail = Mail("STORE1");
    FakePtr wrapper = FakeWrapper::Make("clsMailItem");
    wrapper->With("GetClassItem", Variant(ObjectPtr(mail)));
    openItems.wrapper = Variant(ObjectPtr(wrapper));
    env.User().ExpectBoxContaining("cannot be found in Quorvel. Add this Contact").Answer(answer);
    linking.LinkIncomingEmail(Variant(ObjectPtr(wrapper)), true);
    EXPECT_TRUE(linking.LastSearch().offered);
    ASSERT_EQ(sources.captured.size(), answer == win::answer::Yes ? 1u : 0u);
    if (!sources.captured.empty()) {
      EXPECT_EQ(sources.captured.front().AsObject(), mail);
    }
  }
  // Another control's click offers nothing.
  control->With("Tag", Variant("Create Quorvel Contact"));
  sources.captured.clear();
  linking.LinkIncomingEmail(Variant(ObjectPtr(Mail("STORE1"))), true);
  EXPECT_FALSE(linking.LastSearch().offered);
  EXPECT_TRUE(sources.captured.empty());
}

}  // namespace
}  // namespace qv::mail
