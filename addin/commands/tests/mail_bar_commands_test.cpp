// The mail bar's commands and the buttons of the same Tags: which linking
// "Link to Quorvel" runs (a stored mail, a mail being written, its second
// read of the EntryID, a wrapper without AskCopy), the list commands with
// and without their list or Controls, Flag Private from each sensitivity,
// Save Attachments' CancelDefault, and Load Recipients under the status
// window (also one another operation shows).
#include "addin/commands/mail_bar_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// Every call written down; the lists found by Tag among the Controls given.
struct MailBarFakeServices : MailBarServices {
  // Tests compare this whole list, so a call that is missing, extra or out of order fails them
  // too.
  std::vector<std::string> calls;
  std::vector<std::string> entryIds;  // answered in turn, then ""
  // Set by the fixture's SetUp. LinkIncomingEmail and FillPrimaryContacts dereference it, so it
  // must point to a status window before a command runs.
  runtime::test::FakeStatusWindow* status = nullptr;
  // Each read uses up one answer: with {"", "E1"} the first read gives "" and the second "E1".
  // Once the list is empty each further read gives "", which stands for a mail that has no EntryID
  // yet.
  std::string SafeEntryID(const Variant&) override {
    calls.push_back("entryid");
    if (entryIds.empty()) return "";
    std::string id = entryIds.front();
    entryIds.erase(entryIds.begin());
    return id;
  }
  // Leaves the status window showing, so a test can see whether the command unloads it once the
  // linking returns.
  void LinkIncomingEmail(const Variant& itemWrapper) override {
    calls.push_back("incoming " + TypeNameOf(itemWrapper));
    status->ShowModeless();
  }
  void LinkOutgoingEmail(const Variant& item) override { calls.push_back("outgoing " + TypeNameOf(item)); }
  // Answers the wrapper, not the control inside it, because FillPrimaryContacts reads the Tag
  // through GetClassItem again. The comparison is exact, case included, and no match gives
  // Nothing.
  Variant ControlClassByTag(const Variant& controls, const std::string& tag) override {
    calls.push_back("find " + tag);
    for (const Variant& member : controls.AsObject()->Enumerate()) {
      if (GetMember(GetMember(member, "GetClassItem"), "Tag").Text() == tag) return member;
    }
    return Variant::Nothing();
  }
  // The status line is added only while the window is loaded, so the one recorded string also
  // tells whether the filling ran under it, for example "fill MailItem Recipients under
  // Importing...".
  void FillPrimaryContacts(const Variant& item, const Variant& controlClass) override {
    calls.push_back("fill " + TypeNameOf(item) + " " + GetMember(GetMember(controlClass, "GetClassItem"), "Tag").Text() +
                    (status->loaded ? " under " + status->line : ""));
  }
  // The call is recorded before the error is raised, so the test still sees that the mover was
  // reached. Run has no handler, so the command itself has to absorb the error.
  void RemoveAttachments(const Variant& item) override {
    calls.push_back("attachments " + TypeNameOf(item));
    Raise(13, "RemoveAttachments", "the mover failed");
  }
  // The place of "pump" among the calls shows when the command lets the window messages run.
  void DoEvents() override { calls.push_back("pump"); }
};

// Holds a fake mail item, its wrapper and the bar's controls, and lets Run click a fresh button
// over them. Tests change the owner, the lists or the status window first, call Run, then read the
// outcome from the fakes.
class MailBarCommandsTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    services.status = &status;
    // The brackets mark text that went through the translator, so an untranslated caption or
    // status line fails the comparison.
    translator.translate = [](const std::string& text) { return "[" + text + "]"; };
    owner->With("GetClassItem", Variant(ObjectPtr(item))).With("Controls", Variant(ObjectPtr(controls)));
    item->With("Sensitivity", Variant::Long(0));
  }

  // Builds a new button, wrapper and click each time and keeps them in members, because the tests
  // read the control after Run returns and the dispatch was built from the click. Checks on one
  // button must come before the next Run replaces it.
  DispatchClick Run(ChainCommand& command, const std::string& tag) {
    control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(tag));
    // Up and visible are the starting values, so a pressed or hidden button afterwards is the
    // command's doing.
    control->With("State", Variant::Long(0)).With("Visible", Variant(true));
    wrapper = std::make_shared<CommandBarButton>(clicks, wrapperServices, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    // The owner is read here, at click time, so a test may swap it for a wrapper with fewer
    // members before calling Run.
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    cancelDefault = false;
    click = std::make_unique<ButtonClick>(*wrapper, Variant(ObjectPtr(control)), cancelDefault);
    DispatchClick dispatch{*click, tag};
    command.Run(dispatch);
    return dispatch;
  }

  // A combo box of the bar with that Tag, wrapped, among the Controls.
  FakePtr AddList(const std::string& tag) {
    auto box = FakeObject::Make("CommandBarComboBox");
    // The list starts hidden and disabled: the refresh commands are checked by Visible turning
    // true, Load Recipients by Enabled turning true.
    box->With("Tag", Variant(tag)).With("Visible", Variant(false)).With("Enabled", Variant(false));
    auto listWrapper = FakeWrapper::Make("clsCommandBarComboBox");
    listWrapper->With("GetClassItem", Variant(ObjectPtr(box)));
    listWrappers.push_back(listWrapper);
    CallMember(Variant(ObjectPtr(controls)), "Add", {Variant(ObjectPtr(listWrapper))});
    // The control is returned rather than its wrapper, since the tests read Visible and Enabled
    // from it.
    return box;
  }

  test::IgnoredClicks clicks;
  NoWrapperServices wrapperServices;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::shared_ptr<CommandBarButton> wrapper;
  std::unique_ptr<ButtonClick> click;
  FakePtr control;
  bool cancelDefault = false;

  FakePtr item = FakeObject::Make("MailItem");
  std::shared_ptr<Collection> controls = Collection::Create();
  std::vector<std::shared_ptr<FakeWrapper>> listWrappers;
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsMailItem");
  MailBarFakeServices services;
  // Declared after services because members are initialised in declaration order and the commands
  // are built from it.
  MailBarCommands commands{{tracer, status, translator, services}};
};

TEST_F(MailBarCommandsTest, LinkToQuorvelLinksAStoredMailAsReceivedAndANewOneByItsRecipients) {
  struct Row {
    const char* name;
    std::vector<std::string> entryIds;
    bool askCopyMember;
    bool statusShownBefore;
    std::vector<std::string> calls;
    // Compared only when askCopyMember is true; for the wrapper without AskCopy the value is not
    // looked at.
    bool askCopy;
    bool statusAfter;
  };
  const std::vector<Row> rows = {
      {"received", {"E1"}, true, false, {"entryid", "incoming clsMailItem"}, true, false},
      {"its EntryID at the second read", {"", "E1"}, true, false, {"entryid", "entryid", "incoming clsMailItem"},
       true, false},
      {"being written", {}, true, false, {"entryid", "entryid", "outgoing MailItem"}, true, false},
      {"a wrapper without AskCopy", {"E1"}, false, false, {"entryid", "incoming clsMailItem"}, false, false},
      // Another operation's status window stays for it to close.
      {"while another operation shows progress", {"E1"}, true, true, {"entryid", "incoming clsMailItem"}, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new wrapper for each row, so an AskCopy set to true by one row can't satisfy the next.
    owner = FakeWrapper::Make("clsMailItem");
    owner->With("GetClassItem", Variant(ObjectPtr(item)));
    if (row.askCopyMember) owner->With("AskCopy", Variant(false));
    services.calls.clear();
    services.entryIds = row.entryIds;
    status.loaded = row.statusShownBefore;
    const DispatchClick dispatch = Run(commands.linkToQuorvel, "Link to Quorvel");
    EXPECT_EQ(services.calls, row.calls);
    if (row.askCopyMember) {
      EXPECT_EQ(owner->Value("AskCopy").ToBool(), row.askCopy);
    }
    // In the incoming rows the fake linking has shown the window, so false here means the command
    // unloaded it. In the last row it was loaded beforehand and has to stay.
    EXPECT_EQ(status.loaded, row.statusAfter);
    EXPECT_FALSE(dispatch.leave);
    EXPECT_FALSE(cancelDefault);
  }
}

TEST_F(MailBarCommandsTest, TheRefreshCommandsFillTheirListShowItAndHideTheButton) {
  // Two lists are present so that filling or showing the wrong one would be noticed.
  auto contacts = AddList("Contacts");
  auto recipients = AddList("Recipients");
  Run(commands.refreshContacts, "Refresh Contacts");
  EXPECT_EQ(services.calls, (std::vector<std::string>{"find Contacts", "fill MailItem Contacts"}));
  EXPECT_TRUE(contacts->Value("Visible").ToBool());
  EXPECT_FALSE(recipients->Value("Visible").ToBool());
  EXPECT_FALSE(control->Value("Visible").ToBool());

  // The button hidden by the first command is replaced in the next Run by a visible one, so the
  // last check concerns the second command alone.
  services.calls.clear();
  Run(commands.refreshRecipients, "Refresh Recipients");
  EXPECT_EQ(services.calls, (std::vector<std::string>{"find Recipients", "fill MailItem Recipients"}));
  EXPECT_TRUE(recipients->Value("Visible").ToBool());
  EXPECT_FALSE(control->Value("Visible").ToBool());
}

TEST_F(MailBarCommandsTest, TheListCommandsWithoutTheirListOrControls) {
  struct Row {
    const char* name;
    bool controls;
    std::vector<std::string> calls;
    bool buttonVisible;
  };
  // No list of the Tag: nothing filled, the button hidden all the same;
  // no Controls at all: nothing.
  const std::vector<Row> rows = {
      {"no list of the Tag", true, {"find Contacts"}, false},
      {"no Controls", false, {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    owner = FakeWrapper::Make("clsMailItem");
    owner->With("GetClassItem", Variant(ObjectPtr(item)));
    // An empty collection still lets the search run and find nothing, whereas a wrapper lacking
    // the member stops the command before the search, leaving the button visible.
    if (row.controls) owner->With("Controls", Variant(ObjectPtr(Collection::Create())));
    services.calls.clear();
    Run(commands.refreshContacts, "Refresh Contacts");
    EXPECT_EQ(services.calls, row.calls);
    EXPECT_EQ(control->Value("Visible").ToBool(), row.buttonVisible);
  }
  // Load Recipients without Controls shows no status window.
  services.calls.clear();
  // The owner is still the one from the last row, which has no Controls.
  Run(commands.loadRecipients, "Load Recipients");
  EXPECT_TRUE(services.calls.empty());
  EXPECT_TRUE(status.calls.empty());
}

TEST_F(MailBarCommandsTest, FlagPrivateSwitchesBetweenPrivateAndNormalWithTheButton) {
  struct Row {
    std::int32_t before;
    std::int32_t after;
    std::int32_t state;
    const char* caption;
  };
  // 0 normal, 1 personal, 2 private, 3 confidential.
  const Row rows[] = {
      {0, 2, kButtonDown, "[Flag Normal]"},
      {1, 2, kButtonDown, "[Flag Normal]"},
      {3, 2, kButtonDown, "[Flag Normal]"},
      {2, 0, kButtonUp, "[Flag Private]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.before);
    item->With("Sensitivity", Variant::Long(row.before));
    // The button starts with the caption "flag private", so the expected "[Flag Private]" can only
    // come from the command's own text. The caption names what the next click will do: an item at
    // 1 goes to 2 and the button then offers "[Flag Normal]".
    const DispatchClick dispatch = Run(commands.flagPrivate, "flag private");
    EXPECT_EQ(item->Value("Sensitivity").ToLong(), row.after);
    EXPECT_EQ(control->Value("State").ToLong(), row.state);
    EXPECT_EQ(control->Value("Caption").Text(), row.caption);
    EXPECT_FALSE(dispatch.leave);
  }
  EXPECT_FALSE(item->Has("Save")) << "the item is left for the user to save";
}

TEST_F(MailBarCommandsTest, SaveAttachmentsAlwaysCancelsTheClientsOwnActionAndLeaves) {
  // The mover fails here: the button's own action is still cancelled.
  const DispatchClick dispatch = Run(commands.saveAttachments, "Save Attachments");
  EXPECT_EQ(services.calls, std::vector<std::string>{"attachments MailItem"});
  EXPECT_TRUE(cancelDefault);
  EXPECT_TRUE(dispatch.leave);
}

TEST_F(MailBarCommandsTest, LoadRecipientsFillsTheEnabledListUnderTheStatusWindow) {
  auto recipients = AddList("Recipients");
  Run(commands.loadRecipients, "Load Recipients");
  // The pump comes before the search, so the window gets its messages handled before the filling
  // starts.
  EXPECT_EQ(services.calls,
            (std::vector<std::string>{"pump", "find Recipients", "fill MailItem Recipients under [Loading Recipients...]"}));
  EXPECT_EQ(status.caption, "[Quorvel]");
  EXPECT_FALSE(status.loaded) << "unloaded after the filling";
  EXPECT_TRUE(recipients->Value("Enabled").ToBool());

  // A status window another operation shows keeps its own line and stays.
  services.calls.clear();
  // Cleared so that the last check covers the second run only: the command must neither show nor
  // unload a window it found already loaded, and it doesn't pump either.
  status.calls.clear();
  status.loaded = true;
  status.line = "Importing...";
  Run(commands.loadRecipients, "Load Recipients");
  EXPECT_EQ(services.calls, (std::vector<std::string>{"find Recipients", "fill MailItem Recipients under Importing..."}));
  EXPECT_TRUE(status.loaded);
  EXPECT_TRUE(status.calls.empty());
}

}  // namespace
}  // namespace qv::commands
