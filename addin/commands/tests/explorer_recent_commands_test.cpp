// The explorer's recent-items commands: the guard of another window's
// buttons, Open Recent, Email Recent and Clear Recent, each over the
// edge cases that matter (an item in Deleted Items or gone, a contact
// without address and each "Link Outgoing E-Mail", an empty list, No).
#include "addin/commands/recent_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/message_box.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// The session: the listed items by name, the new mail, and what was done.
struct RecentSession : RecentCommandsSession {
  // Not the same object as the fixture's window, even where the two stand for one window. The
  // tests make them agree or differ through their Caption alone.
  FakePtr activeExplorer = FakeObject::Make("Explorer");
  // Keyed by the text the Recent box shows. A name that is missing here makes ItemFromRecent
  // answer Nothing, which is how a test plays an item that is gone.
  std::map<std::string, Variant> listed;
  FakePtr mail = FakeObject::Make("MailItem");
  // One journal for the session's own calls and for the getters the fixture hangs on the fake
  // objects, so a single comparison checks both what happened and in which order across them.
  std::vector<std::string> did;
  std::string linking = "on send";
  std::int32_t rows = 2;
  // Keyed by Tag. Leaving an entry out plays a control that the active explorer does not have.
  std::map<std::string, Variant> controls;

  Variant ActiveExplorer() override { return Variant(ObjectPtr(activeExplorer)); }
  Variant ItemFromRecent(const std::string& text) override {
    auto hit = listed.find(text);
    return hit == listed.end() ? Variant::Nothing() : hit->second;
  }
  // Hands back the very object it was given, so a test can compare the held item with the listed
  // contact by identity.
  Variant SafeItem(const Variant& item) override { return item; }
  Variant NewOutboxItem() override { return Variant(ObjectPtr(mail)); }
  std::string SmtpAddress(const Variant& contact) override {
    return "smtp:" + GetMember(contact, "Email1Address").ToString();
  }
  std::string LinkOutgoingEMail() override { return linking; }
  // Writes the type of the first argument and the FullName of the second, so a call with mail and
  // contact swapped would not give "AddLink MailItem to Ada Lovelace".
  void AddLink(const Variant& item, const Variant& linked) override {
    did.push_back("AddLink " + item.AsObject()->TypeName() + " to " + GetMember(linked, "FullName").ToString());
  }
  void LinksChanged(const Variant&) override { did.push_back("LinksChanged"); }
  void ClearItemChanged(const Variant&) override { did.push_back("ClearItemChanged"); }
  std::int32_t RecentCount() override { return rows; }
  Variant ActiveExplorerControl(const std::string& tag) override {
    auto hit = controls.find(tag);
    return hit == controls.end() ? Variant::Nothing() : hit->second;
  }
  void ClearRecentList() override { did.push_back("ClearRecentList"); }
};

// A box that answers as told and writes down each prompt with its style.
struct RecentBoxes : runtime::MessageBoxes {
  std::int32_t answer = win::answer::Yes;
  std::vector<std::string> asked;
  // The style goes into the recorded text, so a changed style fails a test just as a changed
  // prompt does. The third argument is left untouched.
  std::int32_t Show(const std::string& prompt, std::int32_t style, std::string&) override {
    asked.push_back(prompt + " (" + std::to_string(style) + ")");
    return answer;
  }
};

// Runs each command by itself on fake Outlook objects. The commands work on the fixture's session,
// boxes and held item, so a test sets those fields first, clicks, and then reads the journal, the
// box text or the hold.
class RecentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Together with the next line this builds the path box, bar, window through Parent. The guard
    // test swaps the last step by giving the bar another Parent.
    bar->With("Parent", Variant(ObjectPtr(window)));
    box->With("Parent", Variant(ObjectPtr(bar))).With("Text", Variant(std::string("Ada Lovelace")));
    window->With("Caption", Variant(std::string("Contacts - Quorvel")));
    session.activeExplorer->With("Caption", Variant(std::string("Contacts - Quorvel")));
    // A method call on a fake object is answered by a getter of that name. The lambda writes
    // through this into the fixture's session, which lives as long as the mail the session owns.
    session.mail->WithGetter("Display", [this](Args&) {
      session.did.push_back("Display mail");
      return Variant();
    });
    session.mail->With("Recipients", Variant(ObjectPtr(recipients)));
    recipients->WithGetter("Add", [this](Args& a) {
      session.did.push_back("Recipient " + a[0].ToString());
      return Variant();
    });
    recipients->WithGetter("ResolveAll", [this](Args&) {
      session.did.push_back("ResolveAll");
      return Variant(true);
    });
  }

  // A contact listed under its name, in a folder of that name.
  FakePtr Listed(const std::string& name, const std::string& folder, const std::string& address) {
    // The folder is a Parent object with nothing but a Name, so "Deleted Items" is told from other
    // folders by that name.
    auto parent = FakeObject::Make("MAPIFolder");
    parent->With("Name", Variant(folder));
    auto item = FakeObject::Make("ContactItem");
    item->With("FullName", Variant(name)).With("Email1Address", Variant(address)).With("Parent",
                                                                                      Variant(ObjectPtr(parent)));
    // The name is captured by value because callers pass literals: the temporary string behind the
    // reference is gone by the time a later click calls Display.
    item->WithGetter("Display", [this, name](Args&) {
      session.did.push_back("Display " + name);
      return Variant();
    });
    // Assigning replaces an earlier entry of the same name, so a loop can list Ada Lovelace again
    // with another folder or address without clearing the map.
    session.listed[name] = Variant(ObjectPtr(item));
    return item;
  }

  // A click on a button whose owner is the "Recent" box; true when the
  // command left the chain.
  bool Click(ChainCommand& command, const std::string& tag) {
    // Calls Run directly, with no dispatcher in between, so the test picks the command and the tag
    // does not have to match a row. The result is the leave flag as the command left it.
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(tag));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    // The parent is the box and not the bar: from it a command can read the shown text and climb
    // by Parent to the window.
    wrapper->KeepParent(Variant(ObjectPtr(box)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    DispatchClick dispatch{click, tag};
    command.Run(dispatch);
    return dispatch.leave;
  }
  std::string BoxText() const { return box->Value("Text").ToString(); }

  FakePtr window = FakeObject::Make("Explorer");
  FakePtr bar = FakeObject::Make("CommandBar");
  FakePtr box = FakeObject::Make("CommandBarComboBox");
  FakePtr recipients = FakeObject::Make("Recipients");
  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  RecentSession session;
  RecentBoxes boxes;
  // Shared by the email and clear commands and kept between clicks, so a test with several rows
  // has to release it itself.
  HeldRecentItem held;
  // The commands are declared after the session, boxes and held item they are built from, since
  // members are initialised in declaration order. Later changes to those objects, such as another
  // linking value, reach the commands without building them anew.
  RecentGuard guard{session};
  OpenRecent open{session};
  EmailRecent email{{boxes, session, held}};
  ClearRecent clear{{boxes, session, held}};
};

// The guard: another explorer window's buttons leave the chain; the active
// window's, and buttons whose box is not on an explorer's bar, go on.
TEST_F(RecentCommandsTest, TheGuardLetsOnlyTheActiveExplorersButtonsGoOn) {
  struct Row {
    const char* what;
    const char* windowType;
    const char* activeCaption;
    bool leaves;
  };
  // The host's caption is "Contacts - Quorvel" in every row. Against an active caption of "Inbox -
  // Quorvel" the Explorer host leaves the chain, but the Inspector host goes on with the same
  // mismatch, so captions count only for an explorer window.
  const Row rows[] = {
      {"the active window", "Explorer", "Contacts - Quorvel", false},
      {"a second explorer window, not the active one", "Explorer", "Inbox - Quorvel", true},
      {"a box on an item window's bar", "Inspector", "Inbox - Quorvel", false},
  };
  for (const Row& row : rows) {
    auto host = FakeObject::Make(row.windowType);
    host->With("Caption", Variant(std::string("Contacts - Quorvel")));
    bar->With("Parent", Variant(ObjectPtr(host)));
    session.activeExplorer->With("Caption", Variant(std::string(row.activeCaption)));
    EXPECT_EQ(Click(guard, "Open Recent"), row.leaves) << row.what;
  }
}

TEST_F(RecentCommandsTest, OpenRecentOpensTheShownItemUnlessDeletedOrGone) {
  struct Row {
    const char* what;
    const char* text;
    const char* folder;  // "" when the item is gone
    std::vector<std::string> did;
    const char* textAfter;
  };
  const Row rows[] = {
      {"a listed contact", "Ada Lovelace", "Contacts", {"Display Ada Lovelace"}, "Ada Lovelace"},
      {"an item in Deleted Items stays shut and keeps the text", "Ada Lovelace", "Deleted Items", {}, "Ada Lovelace"},
      {"an item gone empties the text", "Ada Lovelace", "", {}, ""},
      {"an empty box does nothing", "", "Contacts", {}, ""},
  };
  for (const Row& row : rows) {
    // Without this the contact of the row before would still be listed, and the row for a gone
    // item would find it.
    session.listed.clear();
    session.did.clear();
    if (*row.folder) Listed("Ada Lovelace", row.folder, "ada@example.org");
    // Set anew for each row because the gone item's row leaves the text empty.
    box->With("Text", Variant(std::string(row.text)));
    Click(open, "Open Recent");
    EXPECT_EQ(session.did, row.did) << row.what;
    EXPECT_EQ(BoxText(), row.textAfter) << row.what;
  }
}

// A new mail to the shown item: its address as recipient when it has one,
// linked unless "Link Outgoing E-Mail" says no, shown with its links, and
// the item held until the new window's routing lets go.
TEST_F(RecentCommandsTest, EmailRecentAddressesAndLinksANewMailByTheParameter) {
  struct Row {
    const char* what;
    const char* folder;
    const char* address;
    const char* linking;
    std::vector<std::string> did;
  };
  // The order is part of the expectation: recipient and link are in place before the mail is
  // displayed, and the two notices follow the display.
  const std::vector<std::string> linked = {"Recipient smtp:ada@example.org", "ResolveAll",
                                           "AddLink MailItem to Ada Lovelace", "Display mail", "LinksChanged",
                                           "ClearItemChanged"};
  // Address and linking vary independently: "manual" with an address still adds the recipient but
  // no link. LinksChanged and ClearItemChanged are expected even when nothing was linked, and only
  // the deleted item skips them.
  const Row rows[] = {
      {"a contact with an address", "Contacts", "ada@example.org", "on send", linked},
      {"a contact without address: no recipient, still linked", "Contacts", "", "on send",
       {"AddLink MailItem to Ada Lovelace", "Display mail", "LinksChanged", "ClearItemChanged"}},
      {"\"no\" links nothing", "Contacts", "", "no", {"Display mail", "LinksChanged", "ClearItemChanged"}},
      {"\"false\" links nothing", "Contacts", "", "false", {"Display mail", "LinksChanged", "ClearItemChanged"}},
      {"\"manual\" links nothing", "Contacts", "ada@example.org", "manual",
       {"Recipient smtp:ada@example.org", "ResolveAll", "Display mail", "LinksChanged", "ClearItemChanged"}},
      {"an item in Deleted Items gets no mail", "Deleted Items", "ada@example.org", "on send", {}},
  };
  for (const Row& row : rows) {
    session.did.clear();
    session.linking = row.linking;
    // Empties the hold left by the row before; otherwise the Deleted Items row would find the
    // previous contact still held.
    held.Release();
    const FakePtr ada = Listed("Ada Lovelace", row.folder, row.address);
    EXPECT_FALSE(Click(email, "Email Recent")) << row.what;
    EXPECT_EQ(session.did, row.did) << row.what;
    if (row.did.empty()) {
      EXPECT_FALSE(held.Item().HoldsObject()) << row.what;
    } else {
      // Compares objects, not names: each row lists a new contact called Ada Lovelace, and the
      // hold must have this row's one.
      EXPECT_EQ(held.Item().AsObject(), ObjectPtr(ada)) << row.what << ": held for the routing";
    }
  }
  held.Release();
  EXPECT_FALSE(held.Item().HoldsObject());
}

TEST_F(RecentCommandsTest, EmailRecentWithoutAListedItemMakesNoMail) {
  // The fixture starts with an empty list, so the lookup of this text answers Nothing.
  box->With("Text", Variant(std::string("Nobody Known")));
  Click(email, "Email Recent");
  EXPECT_TRUE(session.did.empty());
  EXPECT_FALSE(held.Item().HoldsObject());
}

TEST_F(RecentCommandsTest, ClearRecentAsksAndEmptiesTheBoxAndTheStoredList) {
  // A separate object from the fixture's box: the command gets this one from the session by the
  // tag "Recent", not through the clicked button's parent.
  auto recent = FakeObject::Make("CommandBarComboBox");
  recent->WithGetter("Clear", [this](Args&) {
    session.did.push_back("Recent box cleared");
    return Variant();
  });
  struct Row {
    const char* what;
    std::int32_t rows;
    bool clearControl;
    std::int32_t answer;
    bool asked;
    std::vector<std::string> did;
  };
  // The rows that must not ask still have Yes as the answer, so a question asked by mistake would
  // go on to clear and show in the journal as well. On Yes the box is cleared before the stored
  // list.
  const Row rows[] = {
      {"Yes", 3, true, win::answer::Yes, true, {"Recent box cleared", "ClearRecentList"}},
      {"No keeps the list and the box", 3, true, win::answer::No, true, {}},
      {"an empty list asks nothing", 0, true, win::answer::Yes, false, {}},
      {"no Clear Recent control asks nothing", 3, false, win::answer::Yes, false, {}},
  };
  for (const Row& row : rows) {
    session.did.clear();
    boxes.asked.clear();
    boxes.answer = row.answer;
    session.rows = row.rows;
    session.controls.clear();
    session.controls["Recent"] = Variant(ObjectPtr(recent));
    if (row.clearControl) session.controls["Clear Recent"] = Variant(ObjectPtr(FakeObject::Make("CommandBarButton")));
    Click(clear, "Clear Recent");
    EXPECT_EQ(session.did, row.did) << row.what;
    if (row.asked) {
      EXPECT_EQ(boxes.asked, (std::vector<std::string>{std::string(kClearRecentQuestion) + " (292)"})) << row.what;
    } else {
      EXPECT_TRUE(boxes.asked.empty()) << row.what;
    }
  }
}

}  // namespace
}  // namespace qv::commands
