// The item window's commands on the selection of its current tab page, on
// the client's own items: Reply, Reply All and Forward answer the item
// selected in the page's view control (the window's own item never) and
// carry its links; New Message to Contact(s) addresses and links the
// selected contacts the page's folder knows by their address, checks the
// names through the new mail's own window and sends no keystroke.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/commands/new_message_to_contacts.h"
#include "addin/commands/reply_commands.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/office.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/session.h"
#include "platform/windows/keyboard.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// The view control hands out what the test selected in it.
struct PageSelectionServices : WrapperServices {
  Variant selected = Variant::Nothing();
  int asked = 0;
  void ClearPrimaryKey(const Variant&, const std::string&, const Variant&) override {}
  void AddSelectionAsLinks(CommandBarButton&, const Variant&) override {}
  Variant GetAssociatedItemFromViewControl(CommandBarButton&, const Variant&, bool& vcOpen) override {
    ++asked;
    EXPECT_FALSE(vcOpen) << "no \"VC Open\" mode";
    return selected;
  }
};

// The window's form: its tab pages (or none) and their view control (or none).
struct PageSession : TabPageCommandSession, NewMessageSession {
  Variant pages = Variant::Nothing();
  Variant view = Variant::Nothing();
  Variant selection = Variant::Nothing();
  // The page folder's contacts by address; an address not there is no one's.
  std::map<std::string, Variant> contactsByAddress;
  std::string folderAlias = "Contacts";
  std::function<Variant()> newMail;
  Variant activeWindow = Variant::Nothing();
  std::vector<std::string> calls;
  int pumps = 0;

  Variant TabPages(const Variant&) override { return pages; }
  Variant ControlByName(const Variant&, const std::string& name) override {
    calls.push_back("control " + name);
    return view;
  }
  void ClearItemChanged(const Variant& item) override {
    calls.push_back("unchanged " + GetMember(item, "Subject").ToString());
  }
  void DoEvents() override { ++pumps; }
  Variant ViewControlItems(const Variant&) override { return selection; }
  std::string TabFolderAlias(const Variant&) override { return folderAlias; }
  Variant SafeItem(const Variant& item) override { return item; }
  Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) override {
    calls.push_back("find " + address + " in " + alias);
    auto found = contactsByAddress.find(address);
    return found == contactsByAddress.end() ? Variant::Nothing() : found->second;
  }
  void AddLink(const Variant& to, const Variant& from) override {
    calls.push_back("link " + GetMember(from, "FullName").ToString());
    CallMember(GetMember(to, "Links"), "Add", {from});
  }
  void AddPrimaryLinks(const Variant&, const Variant& from) override {
    calls.push_back("primary links " + GetMember(from, "FullName").ToString());
  }
  Variant NewMail() override { return newMail(); }
  Variant ActiveInspector() override { return activeWindow; }
};

class PageResponseCommandsTest : public links::test::LinkPartsTest {
 protected:
  void SetUp() override {
    LinkPartsTest::SetUp();
    session.newMail = [this] { return Of(NewItem(outlook::olMailItem)); };
    owner->With("GetClassItem", Variant(ObjectPtr(contactWindowItem)));
    pages->With("ViewControl", Variant("ovcQVItems"));
    session.pages = Variant(ObjectPtr(pages));
    session.view = Variant(ObjectPtr(FakeObject::Make("ViewCtl")));
  }

  // A saved mail of the Inbox from Ada, linked to her.
  Variant MailFromAda() {
    auto ada = SavedContact("Ada Lovelace");
    const Variant mail = Of(NewItem(outlook::olMailItem));
    LetMember(mail, "Subject", Variant("Engine plans"));
    CallMember(GetMember(mail, "Links"), "Add", {Of(ada)});
    CallMember(mail, "Save");
    return mail;
  }

  // Runs the command on a click of a button with that Tag; answers whether
  // the chain is left.
  bool Click(ChainCommand& command, const std::string& tag) {
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(tag));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    DispatchClick dispatch{click, tag};
    command.Run(dispatch);
    EXPECT_FALSE(cancel) << "CancelDefault is left alone";
    return dispatch.leave;
  }
  std::vector<Variant> Shown() const {
    std::vector<Variant> items;
    for (const auto& window : client->InspectorList()->List()) {
      if (window->Shown()) items.push_back(Variant(ObjectPtr(window->CurrentItem())));
    }
    return items;
  }

  std::shared_ptr<FakeObject> contactWindowItem = FakeObject::Make("ContactItem");
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsContactItem");
  std::shared_ptr<FakeWrapper> pages = FakeWrapper::Make("clsMultiPage");
  std::shared_ptr<FakeObject> control = FakeObject::Make("CommandBarButton");
  test::IgnoredClicks clicks;
  PageSelectionServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  PageSession session;
  ReplyFromTabPage reply{objects, session};
  NewMessageToContacts newMessage{session, session};
};

// Each response of the selected mail, with the mail's links, the command
// control noted for the routing, its changes forgotten.
TEST_F(PageResponseCommandsTest, EachResponseAnswersThePagesSelectionWithItsLinks) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Reply", "RE: Engine plans"}, {"Reply All", "RE: Engine plans"}, {"Forward", "FW: Engine plans"}};
  for (const auto& [tag, subject] : rows) {
    SCOPED_TRACE(tag);
    session.calls.clear();
    services.selected = MailFromAda();
    const std::size_t before = Shown().size();
    EXPECT_FALSE(Click(reply, tag));
    ASSERT_EQ(Shown().size(), before + 1);
    const Variant response = Shown().back();
    EXPECT_EQ(GetMember(response, "Subject").ToString(), subject);
    const Variant links = GetMember(response, "Links");
    ASSERT_EQ(GetMember(links, "Count").ToLong(), 1);
    EXPECT_EQ(GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Name").ToString(), "Ada Lovelace");
    EXPECT_EQ(general->CommandBarCtrl.AsObject(), ObjectPtr(control)) << "the routing reads the command control";
    EXPECT_EQ(session.calls, (std::vector<std::string>{"control ovcQVItems", "unchanged " + subject}));
  }
}

// The ways to no response: no tab pages (nothing at all), no view control
// (a pump, nothing asked), nothing selected (the chain is left), an item
// that gives no response of that kind (the chain goes on).
TEST_F(PageResponseCommandsTest, WithoutPagesViewOrSelectionNoResponseOpens) {
  struct Row {
    const char* what;
    bool pages;
    bool view;
    bool selected;  // a mail, else Nothing
    const char* tag;
    bool leaves;
    int asked;
    int pumps;
  };
  const std::vector<Row> rows = {
      {"no tab pages", false, true, true, "Reply", false, 0, 0},
      {"no view control", true, false, true, "Reply", false, 0, 1},
      {"nothing selected", true, true, false, "Reply", true, 1, 0},
      {"a Tag of no response", true, true, true, "Replies", false, 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    session.pages = row.pages ? Variant(ObjectPtr(pages)) : Variant::Nothing();
    session.view = row.view ? Variant(ObjectPtr(FakeObject::Make("ViewCtl"))) : Variant::Nothing();
    services.selected = row.selected ? MailFromAda() : Variant::Nothing();
    services.asked = 0;
    session.pumps = 0;
    general->CommandBarCtrl = Variant::Nothing();
    const std::size_t before = Shown().size();
    EXPECT_EQ(Click(reply, row.tag), row.leaves);
    EXPECT_EQ(Shown().size(), before);
    EXPECT_EQ(services.asked, row.asked);
    EXPECT_EQ(session.pumps, row.pumps);
    EXPECT_FALSE(general->CommandBarCtrl.HoldsObject());
  }
}

// A selected item that is not a mail answers with its own forward; one
// that offers none opens nothing.
TEST_F(PageResponseCommandsTest, ForwardUsesTheSelectedItemsOwnForward) {
  const Variant appointment = Of(NewItem(outlook::olAppointmentItem));
  LetMember(appointment, "Subject", Variant("Design review"));
  CallMember(appointment, "Save");
  services.selected = appointment;
  const std::size_t before = Shown().size();
  EXPECT_FALSE(Click(reply, "Forward"));
  ASSERT_EQ(Shown().size(), before + 1);
  EXPECT_EQ(GetMember(Shown().back(), "Subject").ToString(), "FW: Design review");

  services.selected = Variant(ObjectPtr(FakeObject::Make("DocumentItem")));
  EXPECT_FALSE(Click(reply, "Forward"));
  EXPECT_EQ(Shown().size(), before + 1);
}

TEST_F(PageResponseCommandsTest, TheToLineDropsEverySmtpPrefixInAnyCase) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"ada@example.com", "ada@example.com"}, {"SMTP:ada@example.com", "ada@example.com"},
      {"smtp:ada@example.com", "ada@example.com"}, {"Smtp:SMTP:ada@example.com", "ada@example.com"},
      {"ada.smtp:x@example.com", "ada.x@example.com"}};
  for (const auto& [address, to] : rows) EXPECT_EQ(WithoutSmtpPrefix(address), to) << address;
}

// Selected contacts with and without an address, found or not in the
// page's folder: only those found are addressed and linked.
TEST_F(PageResponseCommandsTest, ANewMessageAddressesAndLinksOnlyTheSelectedContactsFoundByAddress) {
  auto ada = SavedContact("Ada Lovelace");
  ada->SetField("Email1Address", "SMTP:ada@example.com");
  auto charles = SavedContact("Charles Babbage");
  auto mary = SavedContact("Mary Somerville");
  mary->SetField("Email1Address", "mary@example.com");
  session.contactsByAddress["SMTP:ada@example.com"] = Of(ada);
  auto selection = Collection::Create();
  for (const auto& item : {ada, charles, mary}) selection->Add(Of(item));
  session.selection = Variant(std::static_pointer_cast<Object>(selection));
  session.folderAlias = "Contacts";

  EXPECT_FALSE(Click(newMessage, "New Message to Contact(s)")) << "the chain's row leaves by itself";
  ASSERT_EQ(Shown().size(), 1u);
  const Variant mail = Shown().back();
  EXPECT_EQ(GetMember(mail, "To").ToString(), "ada@example.com");
  EXPECT_EQ(GetMember(GetMember(mail, "Links"), "Count").ToLong(), 1);
  EXPECT_EQ(session.calls, (std::vector<std::string>{"control ovcQVItems", "find SMTP:ada@example.com in Contacts",
                                                      "link Ada Lovelace", "primary links Ada Lovelace",
                                                      "find mary@example.com in Contacts"}));
  // The names were checked by the mail's own window, and no key was sent
  // anywhere.
  std::vector<std::string> checked;
  for (const auto& action : client->Office().DefaultActions()) checked.push_back(action.action + " in " + action.windowCaption);
  EXPECT_EQ(checked, std::vector<std::string>{"CheckNames in Untitled - Message"});
  EXPECT_TRUE(win::CurrentKeyboard().Sent().empty());
}

// Nothing selected runs the item window's built-in New Message to Contact
// (when the window has an item); no tab page or view control does nothing.
TEST_F(PageResponseCommandsTest, ANewMessageWithNothingSelectedRunsTheBuiltInCommand) {
  auto builtIn = FakeObject::Make("CommandBarButton");
  int executed = 0;
  builtIn->WithGetter("Execute", [&](Args&) {
    ++executed;
    return Variant();
  });
  auto bars = FakeObject::Make("CommandBars");
  bars->WithGetter("FindControl", [&](Args& a) {
    return a.size() > 1 && a[1].ToLong() == kNewMessageToContactId ? Variant(ObjectPtr(builtIn)) : Variant::Nothing();
  });
  auto window = FakeObject::Make("Inspector");
  window->With("CommandBars", Variant(ObjectPtr(bars)));
  session.activeWindow = Variant(ObjectPtr(window));

  struct Row {
    const char* what;
    bool pages;
    bool view;
    bool windowItem;
    int executed;
  };
  const std::vector<Row> rows = {
      {"nothing selected", true, true, true, 1},
      {"nothing selected, no item", true, true, false, 0},
      {"no tab pages", false, true, true, 0},
      {"no view control", true, false, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    executed = 0;
    session.pages = row.pages ? Variant(ObjectPtr(pages)) : Variant::Nothing();
    session.view = row.view ? Variant(ObjectPtr(FakeObject::Make("ViewCtl"))) : Variant::Nothing();
    session.selection = Variant(ObjectPtr(Collection::Create()));
    owner->With("GetClassItem", row.windowItem ? Variant(ObjectPtr(contactWindowItem)) : Variant::Nothing());
    Click(newMessage, "New Message to Contact(s)");
    EXPECT_EQ(executed, row.executed);
    EXPECT_TRUE(Shown().empty()) << "the command makes no mail";
  }
}

}  // namespace
}  // namespace qv::commands
