// The mail wrapper's own behaviour over the client's own mails and windows:
// the linking its opening does, which property changes count and reach the
// shared handler, the offer to file a linked mail, the saves it refuses or
// files, the sent-copy folder it records on Send, and a Close that leaves a
// mail being written to the client's own question.
#include "addin/items/mail_item_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// The common handlers, writing down what the mail's road reaches of them.
struct MailRoadHandlers : test::RoadHandlers {
  MailRoadHandlers() {
    // Shared steps that run along the way but are not what these tests check; leaving them out
    // keeps the expected lists short. A test that wants to look for one of them in `calls` has to
    // take it off this list first.
    unrecorded = {"CommonAssociatedProperty",
                  "AssociationItemOpen",
                  "SearchFormItemOpen",
                  "ItemWasSaved",
                  "NewWindowWrapper",
                  "WriteNewItemID",
                  "WriteItem",
                  "AssociationRelationship",
                  "WriteQvUserName",
                  "CommonSaveEventHandler",
                  "CommonSendEventHandler",
                  "CommonCloseEventHandler",
                  "MapItemControls",
                  "NewCommandBar",
                  "InitializeMultiPage"};
    // Set once for the fixture. The tests clear `calls` between rows but never replace the
    // handlers, so the answer holds for each opening.
    answers["SearchFormItemOpen"] = false;
  }
};

// The mail wrapper's neighbours, writing down what they are asked.
struct MailNeighbourFakes : MailItemLinking, inspectors::ItemLinking, MailItemSession, links::EntryIds {
  // Linking and filing requests in order of arrival. Questions about modes, aliases, ids and the
  // active window are answered without an entry, and written user properties go to `written`.
  std::vector<std::string> calls;
  std::string incoming = "on receipt";
  std::string outgoing = "on send";
  std::string emailAlias = "E-mail";
  std::string folderAlias = "Inbox";
  bool copyFails = false;
  // Nothing stands for no item window in front.
  Variant active = Variant::Nothing();
  // The EventManager each AddLink found on the wrapper.
  std::vector<std::string> modesAtAddLink;
  // Set by OpenMail before the mail is bound, so AddLink can read the mode of the wrapper whose
  // opening is running.
  Variant wrapper = Variant::Nothing();
  std::map<std::string, std::string> written;

  void LinkIncomingEmail(const Variant&, bool force) override {
    // A forced call gets its own text, so a test that counts "LinkIncomingEmail" does not count
    // it.
    calls.push_back(force ? "LinkIncomingEmail(force)" : "LinkIncomingEmail");
  }
  void CopyEmailToPublicFolder(const Variant&) override {
    // Recorded before the error is raised, so a filing that fails still shows that it was tried.
    calls.push_back("CopyEmailToPublicFolder");
    if (copyFails) Raise(5, "CopyEmailToPublicFolder", "the filing failed");
  }
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the links are not asked";
    return false;
  }
  void AddLink(const Variant& target, const Variant& source) override {
    calls.push_back("AddLink:" + GetMember(source, "FullName").ToString());
    modesAtAddLink.push_back(GetMember(wrapper, "EventManager").ToString());
    // The link is made as the links make it: an Outlook link on the mail.
    CallMember(GetMember(target, "Links"), "Add", {source});
  }
  void AddPrimaryLinks(const Variant&, const Variant& source) override {
    // Recorded only; unlike AddLink this puts no link on the mail.
    calls.push_back("AddPrimaryLinks:" + GetMember(source, "FullName").ToString());
  }
  std::string LinkIncomingMode() override { return incoming; }
  std::string LinkOutgoingMode() override { return outgoing; }
  std::string SystemFolderAlias(const std::string& key) override {
    // Any other key raises an error, so a wrongly spelt one shows up instead of passing as an
    // empty alias.
    if (key != "E-mail") Raise(5, "SystemFolderAliases", "no such alias");
    return emailAlias;
  }
  std::string GetAliasByFolder(const Variant&) override { return folderAlias; }
  Variant SafeItem(const Variant& item) override { return item; }
  std::string SafeEntryID(const Variant& item) override { return GetMember(item, "EntryID").ToString(); }
  Variant ActiveInspector() override { return active; }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    // The value is kept here alone; the mail just gets a user property of that name, without the
    // value.
    written[name] = value;
    CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant(1)});
  }
};

// Wires the mail behaviour under "clsMailItem" into a wrapper factory and opens client mails
// through it. Each opening puts the new wrapper into `wrapper`, so the checks speak of the mail
// opened last.
class MailItemBehaviourTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // One fake window wrapper serves a whole test. ItemCloseEvent starts false so that a close can
    // be seen to set it; a test with several closes has to put it back if it checks the mark
    // again.
    handlers.windowWrapper = FakeWrapper::Make("clsInspector");
    handlers.windowWrapper->With("ActiveInspector", Variant::Nothing())
        .With("ItemID", Variant(std::string()))
        .With("ItemCloseEvent", Variant(false));
  }
  // The mail's window opens with a mail wrapper made and bound as the
  // routing makes it; false when the opening was cancelled.
  bool OpenMail(const outlook::ItemPtr& mail, const std::string& alias = "E-mail") {
    // `alias` is captured by value with the handler. Assigning to `hook_` leaves one connection at
    // a time, so a mail does not get two wrappers.
    hook_ = session->InspectorList()->Events().On("NewInspector", [this, alias](Args& a) {
      wrapper = factory.NewItemWrapper("clsMailItem");
      // Must come before the opening goes on, or AddLink would read the mode of the previous
      // mail's wrapper.
      fakes.wrapper = wrapper;
      LetMember(wrapper, "ItemID", Variant(std::string("ID1")));
      LetMember(wrapper, "Alias", Variant(alias));
      Target(wrapper).Set("SetMailObject", a[0]);
      // These go onto the wrapper's Links, the queue, and not onto the mail's. They are added
      // before Display goes on to the Open, which empties the queue.
      for (const auto& queued : queue) CallMember(GetMember(wrapper, "Links"), "Add", {queued});
    });
    const bool shown = mail->Display() != nullptr;
    // Disconnected at once, so a test may call GetInspector on a mail later without another
    // wrapper being made.
    hook_.Disconnect();
    return shown;
  }
  // The cast is unchecked: OpenMail must have run first.
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  outlook::ItemPtr NewMail(const std::string& subject) {
    auto mail = NewItem(outlook::olMailItem);
    mail->SetField("Subject", Variant(subject));
    return mail;
  }
  // Stored but never sent, so the mail has an EntryID and still counts as being written.
  outlook::ItemPtr Draft(const std::string& subject) {
    auto mail = NewMail(subject);
    mail->Save();
    return mail;
  }
  Variant Contact(const std::string& name) { return Variant(std::static_pointer_cast<Object>(SavedContact(name))); }
  static Variant V(const outlook::ItemPtr& item) { return Variant(std::static_pointer_cast<Object>(item)); }
  Variant FolderOf(std::int32_t which) {
    // A throwaway mail is used just to reach the session; it is never saved.
    Variant nameSpace = GetMember(V(NewItem(outlook::olMailItem)), "Session");
    return CallMember(nameSpace, "GetDefaultFolder", {Variant(which)});
  }
  // Compares the whole recorded text, including a suffix such as ":Links".
  bool Called(const std::string& what) const {
    return std::find(handlers.calls.begin(), handlers.calls.end(), what) != handlers.calls.end();
  }
  // Raises the event with the property's name alone. The mail itself is not altered, so a test can
  // name a property or use a spelling the client would not raise.
  void Change(const outlook::ItemPtr& item, const char* event, const std::string& name) {
    Args args{Variant(name)};
    item->Events().Raise(event, args);
  }
  // Whether the item's Write, raised as the client raises it, was cancelled.
  bool WriteCancelled(const outlook::ItemPtr& item) {
    Args args{Variant(false)};
    item->Events().Raise("Write", args);
    return args[0].ToBool();
  }

  MailRoadHandlers handlers;
  MailNeighbourFakes fakes;
  // One fake stands behind four interfaces, so their calls share a single ordered list.
  MailItemBehaviour behaviour{{fakes, fakes, fakes, fakes}};
  modQVL::ExecutionLog tracer;
  ItemClassBehaviours classes{{"clsMailItem", &behaviour}};
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();
  // Contacts put on the wrapper's queue at each OpenMail; they stay here until a test replaces or
  // clears them.
  std::vector<Variant> queue;

 private:
  // Declared last and so destroyed first, before the factory and fakes that its handler uses.
  Connection hook_;
};

// ----- Open ---------------------------------------------------------------------------

TEST_F(MailItemBehaviourTest, TheOpeningLinksAsTheModesAndTheMailsStateSay) {
  enum class Mail { New, NewLinked, Draft, Sent };
  // Two decisions are read from each row. Incoming linking depends on the incoming mode, where "on
  // receipt and open" counts as well as "on receipt". Outgoing linking needs "on send" and a mail
  // being written that is either stored or already linked: the plain new mail has "on send" too,
  // yet links nothing.
  const struct {
    const char* name;
    Mail mail;
    const char* incoming;
    const char* outgoing;
    bool linkedIncoming;
    // The EventManager the shared opening saw: a mail being written keeps
    // its own linking's changes away from the property-change handling.
    const char* modeAtOpen;
    bool linkedOutgoing;
  } cases[] = {
      {"a new mail, on receipt", Mail::New, "on receipt", "on send", true, "", false},
      {"a new mail, linking off", Mail::New, "no", "no", false, "", false},
      {"an incoming mode like on receipt", Mail::New, "on receipt and open", "manual", true, "", false},
      {"on open", Mail::New, "on open", "on send", true, "", false},
      {"manual incoming", Mail::New, "manual", "on send", false, "", false},
      {"a new linked mail", Mail::NewLinked, "no", "on send", false, "no propertychange", true},
      {"a new linked mail, outgoing manual", Mail::NewLinked, "no", "manual", false, "no propertychange", false},
      {"a stored draft", Mail::Draft, "no", "on send", false, "no propertychange", true},
      {"a stored draft, outgoing no", Mail::Draft, "no", "no", false, "no propertychange", false},
      {"a sent mail", Mail::Sent, "on receipt", "on send", true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handlers.calls.clear();
    fakes.calls.clear();
    fakes.incoming = c.incoming;
    fakes.outgoing = c.outgoing;
    auto mail = NewMail(c.name);
    // Linked before a wrapper exists, so the opening finds the link in place and no change handler
    // has heard of it.
    if (c.mail == Mail::NewLinked) CallMember(GetMember(V(mail), "Links"), "Add", {Contact("Ann Linked")});
    if (c.mail == Mail::Draft) mail->Save();
    if (c.mail == Mail::Sent) {
      // The mail needs a recipient to go out; the ASSERT below makes sure the row really tests a
      // sent mail.
      mail->RecipientList()->Add("ann@example.com");
      mail->Send();
      ASSERT_TRUE(mail->Sent());
    }
    std::vector<std::string> modes;
    // Set anew in each row, because it writes into that row's own `modes`.
    handlers.effects["CommonOpenEventHandler"] = [&](const Variant& w) {
      modes.push_back(GetMember(w, "EventManager").ToString());
    };
    ASSERT_TRUE(OpenMail(mail));
    EXPECT_EQ(std::count(fakes.calls.begin(), fakes.calls.end(), "LinkIncomingEmail"), c.linkedIncoming ? 1 : 0);
    // Comparing the whole list also shows that the shared opening ran exactly once.
    EXPECT_EQ(modes, std::vector<std::string>{c.modeAtOpen});
    // Outgoing linking shows itself as a change of Links handed to the shared handler, although
    // the mode word holds back ordinary changes at that time.
    EXPECT_EQ(Called("CommonPropertyChangeEventHandler:Links"), c.linkedOutgoing);
    const bool primaryOfFirstLink =
        std::find(fakes.calls.begin(), fakes.calls.end(), "AddPrimaryLinks:Ann Linked") != fakes.calls.end();
    // The stored draft links outgoing as well but carries no link, so it has no first link whose
    // primary links could be added.
    EXPECT_EQ(primaryOfFirstLink, c.linkedOutgoing && c.mail == Mail::NewLinked);
    // The end of every opening.
    EXPECT_EQ(GetMember(wrapper, "EventManager").ToString(), "");
    EXPECT_TRUE(GetMember(wrapper, "OpenEvent").ToBool());
    EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
    EXPECT_TRUE(Wrapper().mailReady);
    mail->Close(outlook::olDiscard);
  }
}

TEST_F(MailItemBehaviourTest, TheQueuedItemsAreLinkedAndOnlyTheLastLinksChangesGetThrough) {
  const struct {
    const char* name;
    bool stored;
    std::vector<std::string> modes;
  } cases[] = {
      {"a stored mail", true, {"no propertychange", "no propertychange", ""}},
      // A mail never stored that carries links already keeps them away too.
      {"a new mail", false, {"no propertychange", "no propertychange", "no propertychange"}},
  };
  // Both modes are off, so the queue alone accounts for the recorded calls.
  fakes.incoming = "no";
  fakes.outgoing = "no";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.calls.clear();
    fakes.modesAtAddLink.clear();
    queue = {Contact("First Queued"), Contact("Second Queued"), Contact("Third Queued")};
    auto mail = NewMail(c.name);
    if (c.stored) mail->Save();
    ASSERT_TRUE(OpenMail(mail));
    EXPECT_EQ(fakes.calls,
              (std::vector<std::string>{"AddLink:First Queued", "AddLink:Second Queued", "AddLink:Third Queued"}));
    EXPECT_EQ(fakes.modesAtAddLink, c.modes);
    // The contacts have moved from the wrapper's queue to the mail's own Links, which the next
    // check finds holding three.
    EXPECT_EQ(GetMember(GetMember(wrapper, "Links"), "Count").ToLong(), 0) << "the queue is emptied";
    EXPECT_EQ(GetMember(GetMember(V(mail), "Links"), "Count").ToLong(), 3);
    mail->Close(outlook::olDiscard);
  }
  queue.clear();
}

TEST_F(MailItemBehaviourTest, AMailOpenedFromAFolderViewTakesThePrimaryLinksOfItsItem) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  handlers.associated = Contact("Cora From");
  auto other = NewMail("in front");
  other->Save();
  // Obtained before any OpenMail, so no wrapper is made for this window.
  auto otherWindow = other->GetInspector();
  // A window can be in front and still show no item; this fake stands for that, and it must count
  // like no window at all.
  auto empty = FakeObject::Make("Inspector");
  empty->With("CurrentItem", Variant::Nothing());
  const struct {
    const char* name;
    Variant active;
    bool linked;
  } cases[] = {
      {"no item window in front", Variant::Nothing(), true},
      {"a window without an item", Variant(std::static_pointer_cast<Object>(empty)), true},
      {"an item window in front", Variant(std::static_pointer_cast<Object>(otherWindow)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.calls.clear();
    fakes.active = c.active;
    auto mail = NewMail(c.name);
    ASSERT_TRUE(OpenMail(mail));
    // The two checks together leave no third outcome: either exactly this one call was made or
    // none.
    EXPECT_EQ(fakes.calls == std::vector<std::string>{"AddPrimaryLinks:Cora From"}, c.linked);
    EXPECT_EQ(fakes.calls.empty(), !c.linked);
    mail->Close(outlook::olDiscard);
  }
}

TEST_F(MailItemBehaviourTest, CheckNamesResolvesTheRecipientsOfAnAddressedMailWithoutMarkingItChanged) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  auto mail = NewMail("addressed");
  mail->RecipientList()->Add("bob@example.com");
  Variant recipient = CallMember(GetMember(V(mail), "Recipients"), "Item", {Variant(1)});
  // Without this a recipient resolved from the start would make the check after the opening
  // meaningless.
  ASSERT_FALSE(GetMember(recipient, "Resolved").ToBool());
  ASSERT_TRUE(OpenMail(mail));
  EXPECT_TRUE(GetMember(recipient, "Resolved").ToBool());
  // Resolving touches the address fields; the opening's own work must neither mark the mail
  // changed nor reach the shared handler.
  EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
  EXPECT_FALSE(Called("CommonPropertyChangeEventHandler:To"));
}

// ----- property changes -----------------------------------------------------------

TEST_F(MailItemBehaviourTest, OnlyTheUsersChangesOfOtherPropertiesCountAndReachTheSharedHandler) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  // `counted` is whether ItemChanged gets set, `handedOn` whether the shared handler is called.
  // The spellings "cc", "BCC", "unread" and "No PropertyChange" show that names and mode words are
  // matched in any case. The mode "Write" holds nothing back, unlike "closing".
  const struct {
    const char* event;
    const char* name;
    const char* mode;
    bool counted;
    bool handedOn;
  } cases[] = {
      {"PropertyChange", "Subject", "", true, true},
      {"PropertyChange", "To", "", false, false},
      {"PropertyChange", "cc", "", false, false},
      {"PropertyChange", "BCC", "", false, false},
      {"PropertyChange", "unread", "", false, false},
      {"PropertyChange", "InternetCodePage", "", false, false},
      {"PropertyChange", "Subject", "No PropertyChange", false, false},
      {"PropertyChange", "Subject", "closing", false, false},
      {"PropertyChange", "Subject", "Write", true, true},
      // A user property counts and goes no further.
      {"CustomPropertyChange", "qvCompany", "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " " + c.name + " / " + c.mode);
    auto mail = Draft(c.name);
    ASSERT_TRUE(OpenMail(mail));
    handlers.calls.clear();
    // Set after the opening, which ends by clearing the word.
    LetMember(wrapper, "EventManager", Variant(std::string(c.mode)));
    Change(mail, c.event, c.name);
    EXPECT_EQ(GetMember(wrapper, "ItemChanged").ToBool(), c.counted);
    EXPECT_EQ(Called(std::string("CommonPropertyChangeEventHandler:") + c.name), c.handedOn);
    // rfind with position 0 tests for a prefix, so a log call for any field name would be found.
    EXPECT_TRUE(std::none_of(handlers.calls.begin(), handlers.calls.end(),
                             [](const std::string& s) { return s.rfind("LogFieldChanges", 0) == 0; }))
        << "a mail keeps no field changes";
    EXPECT_TRUE(Wrapper().mailReady);
    // Cleared so that the Close starts from the ordinary state and not from the row's mode word.
    LetMember(wrapper, "EventManager", Variant(std::string()));
    mail->Close(outlook::olDiscard);
  }
}

TEST_F(MailItemBehaviourTest, BeforeTheOpeningIsThroughOnlyAChangeOfTheLinksIsHandled) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  auto mail = Draft("early");
  ASSERT_TRUE(OpenMail(mail));
  // Taken back by hand after a finished opening, to put the wrapper in the state it has while the
  // Open is still running.
  LetMember(wrapper, "OpenEvent", Variant(false));
  handlers.calls.clear();
  Change(mail, "PropertyChange", "Subject");
  // Here the spelling counts: "links" is passed over and "Links" is handled, so the list below
  // holds one call and not two.
  Change(mail, "PropertyChange", "links");
  Change(mail, "PropertyChange", "Links");
  EXPECT_EQ(handlers.calls, std::vector<std::string>{"CommonPropertyChangeEventHandler:Links"});
  EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
  EXPECT_FALSE(GetMember(wrapper, "UpdateLinks").ToBool()) << "the links' own steps wait for the opening";
}

TEST_F(MailItemBehaviourTest, ALinkedMailIsOfferedForFilingUnlessItLiesInTheEmailFolderOrInDeletedItems) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  // The first row turns AskCopy from false to true. In the second "e-MAIL" equals the alias
  // "E-mail" once case is ignored, so it stays false. In the third the only link is removed and a
  // standing offer is withdrawn.
  const struct {
    const char* name;
    const char* folderAlias;
    bool linked;
    bool before;
    bool after;
  } cases[] = {
      {"linked in another folder", "Inbox", true, false, true},
      // Compared with the e-mail folder's alias in any case.
      {"linked in the e-mail folder", "e-MAIL", true, false, false},
      {"links taken off", "Inbox", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.folderAlias = c.folderAlias;
    auto mail = Draft(c.name);
    ASSERT_TRUE(OpenMail(mail));
    CallMember(GetMember(V(mail), "Links"), "Add", {Contact("Dora Linked")});
    // Adding the link above has already raised a change of Links, so both marks are put to known
    // values before the change under test.
    LetMember(wrapper, "AskCopy", Variant(c.before));
    LetMember(wrapper, "UpdateLinks", Variant(false));
    // Removing the link raises the change by itself; a linked row has it raised by hand on the
    // next line.
    if (!c.linked) CallMember(GetMember(V(mail), "Links"), "Remove", {Variant(1)});
    if (c.linked) Change(mail, "PropertyChange", "Links");
    EXPECT_EQ(GetMember(wrapper, "AskCopy").ToBool(), c.after);
    EXPECT_TRUE(GetMember(wrapper, "UpdateLinks").ToBool());
    mail->Close(outlook::olDiscard);
  }

  // A user property changed on a linked mail of the "E-Mail" alias: offered
  // unless the mail lies in Deleted Items.
  const struct {
    const char* name;
    std::int32_t folder;
    bool askCopy;
  } places[] = {{"in Drafts", outlook::olFolderDrafts, true}, {"in Deleted Items", outlook::olFolderDeletedItems, false}};
  // The folder alias is still "Inbox" from the last row above, so only the folder the mail lies in
  // tells these two rows apart.
  for (const auto& p : places) {
    SCOPED_TRACE(p.name);
    auto mail = Draft(p.name);
    CallMember(GetMember(V(mail), "Links"), "Add", {Contact("Eve Linked")});
    mail->Save();
    // Move hands back the moved item; that one and not the original is opened from here on.
    Variant moved = CallMember(V(mail), "Move", {FolderOf(p.folder)});
    auto item = std::dynamic_pointer_cast<outlook::Item>(moved.AsObject());
    ASSERT_TRUE(item);
    ASSERT_TRUE(OpenMail(item, "E-Mail"));
    Change(item, "CustomPropertyChange", "qvAnything");
    EXPECT_EQ(GetMember(wrapper, "AskCopy").ToBool(), p.askCopy);
    item->Close(outlook::olDiscard);
  }
}

// ----- Write ----------------------------------------------------------------------------

TEST_F(MailItemBehaviourTest, ASaveAskedForWhileTheWindowOpensOrAChangeIsHandledIsRefused) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  auto mail = Draft("refused saves");
  std::vector<bool> cancelled;
  // Raises a Write from inside the opening. The effect below does the same from inside a change,
  // so `cancelled` collects the answers in the order opening, change, afterwards.
  handlers.effects["CommonOpenEventHandler"] = [&](const Variant&) { cancelled.push_back(WriteCancelled(mail)); };
  handlers.effects["CommonPropertyChangeEventHandler:Subject"] = [&](const Variant&) {
    cancelled.push_back(WriteCancelled(mail));
  };
  ASSERT_TRUE(OpenMail(mail));
  Change(mail, "PropertyChange", "Subject");
  cancelled.push_back(WriteCancelled(mail));
  EXPECT_EQ(cancelled, (std::vector<bool>{true, true, false})) << "the same save after the opening goes through";
  // The change had marked the mail; the write that went through cleared the mark.
  EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
  EXPECT_EQ(GetMember(wrapper, "EventManager").ToString(), "") << "the write's own mode is let go";
}

TEST_F(MailItemBehaviourTest, ASentMailOfTheEmailFolderIsFiledWhenItIsSaved) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  // Filing needs both a sent mail and the e-mail alias; each of the last two rows lacks one of
  // them. When the filing fails, the call is still on record, the save is cancelled and
  // ItemChanged stays set, so the change still counts as unsaved.
  const struct {
    const char* name;
    bool sent;
    const char* alias;
    bool fails;
    bool filed;
    bool cancelled;
  } cases[] = {
      {"a sent mail of the e-mail folder", true, "E-mail", false, true, false},
      {"a filing that fails", true, "E-mail", true, true, true},
      {"a sent mail of another alias", true, "Contacts", false, false, false},
      {"a draft", false, "E-mail", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.calls.clear();
    fakes.copyFails = c.fails;
    auto mail = NewMail(c.name);
    if (c.sent) {
      mail->RecipientList()->Add("ann@example.com");
      mail->Send();
    } else {
      mail->Save();
    }
    ASSERT_TRUE(OpenMail(mail, c.alias));
    // Set by hand, so the check below can tell a write that cleared the mark from one that left
    // it.
    LetMember(wrapper, "ItemChanged", Variant(true));
    EXPECT_EQ(WriteCancelled(mail), c.cancelled);
    EXPECT_EQ(fakes.calls == std::vector<std::string>{"CopyEmailToPublicFolder"}, c.filed);
    EXPECT_EQ(GetMember(wrapper, "ItemChanged").ToBool(), c.fails);
    mail->Close(outlook::olDiscard);
  }
}

TEST_F(MailItemBehaviourTest, AWriteAfterSendLeavesTheSentMailAlone) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  auto mail = Draft("after send");
  ASSERT_TRUE(OpenMail(mail));
  // Puts the wrapper in the state that follows a Send, without sending the mail.
  LetMember(wrapper, "EventManager", Variant(std::string("Send")));
  LetMember(wrapper, "ItemChanged", Variant(true));
  EXPECT_FALSE(WriteCancelled(mail));
  EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
  // An ordinary write ends with the word cleared; this one must leave it.
  EXPECT_EQ(GetMember(wrapper, "EventManager").ToString(), "Send") << "the sent mode stays for the Close";
  EXPECT_TRUE(fakes.calls.empty());
}

// ----- Send --------------------------------------------------------------------------------

TEST_F(MailItemBehaviourTest, SendRecordsTheSentCopysFolderWhenItIsNotSentItems) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  const Variant sentItems = FolderOf(outlook::olFolderSentMail);
  // A folder made under the Inbox, so its EntryID differs from that of Sent Items.
  const Variant elsewhere = CallMember(GetMember(FolderOf(outlook::olFolderInbox), "Folders"), "Add",
                                       {Variant(std::string("Kept Copies"))});
  const std::string sentId = GetMember(sentItems, "EntryID").ToString();
  const std::string elsewhereId = GetMember(elsewhere, "EntryID").ToString();
  // The folder is recorded if it was something other than Sent Items at the opening or at the
  // Send, and the value is the one in force at the Send. So elsewhere and then Sent Items records
  // the id of Sent Items, while Sent Items at both times records nothing.
  const struct {
    const char* name;
    Variant atOpen;
    Variant atSend;
    bool recorded;
    std::string value;
  } cases[] = {
      {"Sent Items throughout", sentItems, sentItems, false, ""},
      {"no folder named throughout", Variant::Nothing(), Variant::Nothing(), false, ""},
      {"changed to another folder while written", sentItems, elsewhere, true, elsewhereId},
      {"changed from another folder back to Sent Items", elsewhere, sentItems, true, sentId},
      {"another folder throughout", elsewhere, elsewhere, true, elsewhereId},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.written.clear();
    auto mail = NewMail(c.name);
    // Set before the opening, so the wrapper can take it as the starting folder; the second
    // assignment comes after, as a user's choice would.
    if (!c.atOpen.IsNothing()) Target(V(mail)).Set("SaveSentMessageFolder", c.atOpen);
    ASSERT_TRUE(OpenMail(mail));
    if (!c.atSend.IsNothing()) Target(V(mail)).Set("SaveSentMessageFolder", c.atSend);
    Args args{Variant(false)};
    // Only the event is raised; the mail is not sent by the client, so what follows is the
    // wrapper's own doing.
    mail->Events().Raise("Send", args);
    EXPECT_FALSE(args[0].ToBool()) << "Send is never cancelled";
    // Counted instead of read with [], which would add the missing key to the map.
    EXPECT_EQ(fakes.written.count("qvSaveSentMessageFolder"), c.recorded ? 1U : 0U);
    if (c.recorded) {
      EXPECT_EQ(fakes.written["qvSaveSentMessageFolder"], c.value);
    }
    // The mail is closed saving: its window and wrapper are gone.
    EXPECT_TRUE(mail->Saved());
    EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing());
    EXPECT_TRUE(handlers.windowWrapper->Value("ItemCloseEvent").ToBool());
    // The fake window wrapper is shared by the rows; left true, the mark would let the next row
    // pass without a close.
    handlers.windowWrapper->With("ItemCloseEvent", Variant(false));
  }
}

// ----- Close ---------------------------------------------------------------------------------

TEST_F(MailItemBehaviourTest, ClosingKeepsTheChangesOfAMailBeingWrittenForTheClientsOwnQuestion) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  const struct {
    const char* name;
    bool stored;
  } cases[] = {{"a new mail", false}, {"a stored draft", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mail = NewMail(c.name);
    if (c.stored) mail->Save();
    ASSERT_TRUE(OpenMail(mail));
    // A real edit, so the client raises the change itself and the mail is unsaved; the next line
    // confirms that the wrapper noticed it.
    mail->SetField("Subject", Variant(std::string("Written by the user")));
    ASSERT_TRUE(GetMember(wrapper, "ItemChanged").ToBool());
    // The client's question answered Yes: the close saves.
    mail->Close(outlook::olSave);
    EXPECT_TRUE(mail->Saved());
    // Matters most for the new mail, which had no EntryID until this close stored it.
    EXPECT_FALSE(mail->EntryId().empty());
    EXPECT_EQ(StoredSubject(mail), "Written by the user");
    // The word stays at "closing" after the end, so changes raised late are still ignored.
    EXPECT_EQ(Wrapper().eventManager, "closing");
    EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing()) << "the wrapper ended";
  }
}

TEST_F(MailItemBehaviourTest, ClosingAMailWithNothingUnsavedLetsGoOfItsWindowAndPumpsMessages) {
  fakes.incoming = "no";
  fakes.outgoing = "no";
  auto mail = Draft("nothing unsaved");
  ASSERT_TRUE(OpenMail(mail));
  // The fixture starts with Nothing here. Putting the real window in makes the check after the
  // close show that it was let go.
  handlers.windowWrapper->With("ActiveInspector", Variant(std::static_pointer_cast<Object>(mail->GetInspector())));
  // Opening marks the mail read; the user saves it.
  mail->Save();
  handlers.calls.clear();
  // A mail with unsaved changes would take the other road, with the client's question, so this has
  // to hold before the close.
  ASSERT_TRUE(mail->Saved());
  mail->Close(outlook::olPromptForSave);
  EXPECT_TRUE(handlers.windowWrapper->Value("ActiveInspector").IsNothing());
  EXPECT_TRUE(handlers.windowWrapper->Value("ItemCloseEvent").ToBool());
  // Messages are pumped exactly twice, and CloseItem is the last call, so the wrapper ends after
  // the pumping.
  EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "DoEvents"), 2);
  EXPECT_EQ(handlers.calls.back(), "CloseItem");
  EXPECT_TRUE(mail->Saved());
}

}  // namespace
}  // namespace qv::items
