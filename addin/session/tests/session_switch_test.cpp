/*
 * Drives SessionSwitch against a fake session that holds canned answers and logs the actions asked
 * of it, so each case can compare the whole order of steps and not just the result. Two entries
 * are covered: ValidQuorvelSession, run for an item being opened, which may ask the user before
 * switching, and SwitchFolders, the command, which switches without a question. Both can drop
 * closed windows, refuse while others are open, or go on to save the lists, set the target, start
 * and clean up. Every case builds a new fake, so no log carries over.
 */
#include "addin/session/session_switch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/object.h"

namespace qv::session {
namespace {

// Stands in for a folder root. Two roots with equal names are still different objects, which the
// fake's SameFolder relies on.
class SwitchFolder : public Object {
 public:
  SwitchFolder(std::string store, std::string name) : store_(std::move(store)), name_(std::move(name)) {}
  std::string TypeName() const override { return "MAPIFolder"; }
  std::string store_;
  std::string name_;
};

// The session as the switch sees it; records what it is asked to do.
class SwitchSessionFake : public SessionSwitchNeighbours {
 public:
  bool buttonDisabled = false;
  // For an opening item the count includes its own window: at 1 no refresh is asked for, at 2 or 3
  // it is. For the command even a count of 1 asks for one.
  long wrappers = 1;
  long wrappersAfterDrop = 1;
  Variant itemRoot = Variant::Nothing();
  Variant current = Variant::Nothing();
  Variant shownRoot = Variant::Nothing();
  // Makes SameFolder say yes for any pair, so separate objects can count as one folder, as with
  // equal EntryIDs.
  bool sameByEntryId = false;
  bool answerYes = false;
  bool startResult = true;
  bool explorerList = true;
  bool noExplorerLeft = false;
  // The log compared in order. Plain queries such as the window count or the current root leave no
  // entry, so an empty log means no action was asked for.
  std::vector<std::string> did;
  std::string question;
  std::string status;
  Variant target = Variant::Nothing();

  bool SwitchButtonDisabled() override { return buttonDisabled; }
  void DisableSwitchButton() override { did.push_back("DisableButton"); }
  long OpenWrapperCount() override { return wrappers; }
  void DropClosedWindows() override {
    did.push_back("DropClosed");
    // Later counts see the refreshed number, so a test can tell a count taken before the refresh
    // from one taken after: 3 then 2 is still refused, 2 then 1 goes on to the question.
    wrappers = wrappersAfterDrop;
  }
  void KillLastWrapper() override { did.push_back("KillItem"); }
  void SetSingleWrapperAlias(const Variant&) override { did.push_back("Alias"); }
  Variant ItemRoot(const Variant&) override { return itemRoot; }
  Variant CurrentRoot() override { return current; }
  Variant ShownFolderRoot() override {
    did.push_back("ShownRoot");
    return shownRoot;
  }
  bool SameFolder(const Variant& a, const Variant& b) override {
    return sameByEntryId || (a.IsObject() && b.IsObject() && a.AsObject() == b.AsObject());
  }
  std::string StoreName(const Variant& f) override {
    // The cast is unchecked, so every root handed to the fake has to come from SwitchRoot.
    return std::static_pointer_cast<SwitchFolder>(f.AsObject())->store_;
  }
  std::string FolderName(const Variant& f) override {
    return std::static_pointer_cast<SwitchFolder>(f.AsObject())->name_;
  }
  bool AskYesNo(const std::string& text) override {
    question = text;
    did.push_back("Ask");
    return answerYes;
  }
  // The text is part of the entry, so a comparison of the log also checks which message was shown
  // and when.
  void Notify(const std::string& text) override { did.push_back("Notify:" + text); }
  void ShowStatus(const std::string& caption, const std::string& text) override {
    status = caption + "|" + text;
    did.push_back("Status");
  }
  void UnloadStatus() override { did.push_back("Unload"); }
  void SaveRootLists() override { did.push_back("Save"); }
  void StartEmptyRecentList() override { did.push_back("NewRecent"); }
  void LoadRootLists() override { did.push_back("Load"); }
  void RefillRecentCombo() override { did.push_back("Refill"); }
  void SetSwitchTarget(const Variant& root) override {
    // ClearSwitchTarget only logs and leaves this value alone, so a test can still read the target
    // after the switch has ended.
    target = root;
    did.push_back("Target");
  }
  bool StartQuorvel() override {
    did.push_back("Start");
    return startResult;
  }
  void ClearSwitchTarget() override { did.push_back("ClearTarget"); }
  bool ExplorerListExists() override { return explorerList; }
  bool NoExplorerLeft() override { return noExplorerLeft; }
  void CloseSession() override { did.push_back("CloseQV"); }
};

Variant SwitchRoot(const char* store, const char* name) { return Variant(std::make_shared<SwitchFolder>(store, name)); }

TEST(SessionSwitch, NoQuestionForTheSameSetNoSetOrADisabledButton) {
  auto root = SwitchRoot("Mailbox", "CRM");
  struct Row {
    const char* label;
    Variant itemRoot;
    bool sameByEntryId;
    bool buttonDisabled;
  };
  const std::vector<Row> rows = {
      {"no folder set", Variant::Nothing(), false, false},
      {"the same object", root, false, false},
      {"equal EntryIDs", SwitchRoot("Mailbox", "CRM"), true, false},
      {"a switch running", SwitchRoot("Public", "Other"), false, true},
  };
  for (const auto& row : rows) {
    SwitchSessionFake fake;
    fake.current = root;
    fake.itemRoot = row.itemRoot;
    fake.sameByEntryId = row.sameByEntryId;
    fake.buttonDisabled = row.buttonDisabled;
    bool called = false;
    EXPECT_TRUE(SessionSwitch(fake).ValidQuorvelSession(Variant(), true, called)) << row.label;
    // Starts as false, so this proves the call sets the flag even when it returns early.
    EXPECT_TRUE(called);
    EXPECT_TRUE(fake.did.empty()) << row.label;
  }
}

TEST(SessionSwitch, OtherItemsOpenRefuseTheNewOne) {
  SwitchSessionFake fake;
  fake.current = SwitchRoot("Mailbox", "CRM");
  fake.itemRoot = SwitchRoot("Public", "Other");
  fake.wrappers = 3;
  fake.wrappersAfterDrop = 2;
  bool called = false;
  EXPECT_FALSE(SessionSwitch(fake).ValidQuorvelSession(Variant(), true, called));
  EXPECT_EQ(fake.did, (std::vector<std::string>{"DropClosed", std::string("Notify:") + kSwitchOthersOpenText,
                                                "KillItem"}));
}

TEST(SessionSwitch, DeclinedSwitchClosesTheItemOnly) {
  SwitchSessionFake fake;
  fake.current = SwitchRoot("Mailbox - Ann", "CRM");
  fake.itemRoot = SwitchRoot("Public Folders", "Sales");
  fake.wrappers = 2;
  fake.wrappersAfterDrop = 1;
  bool called = false;
  EXPECT_FALSE(SessionSwitch(fake).ValidQuorvelSession(Variant(), true, called));
  // The log ends at the question: no status, save or start follows a refusal.
  EXPECT_EQ(fake.did, (std::vector<std::string>{"DropClosed", "Ask"}));
  // Four backslashes in the literal are two in the text, so the names are joined by a doubled
  // backslash. Here each name has its own braces, while the status line puts the pair in one.
  EXPECT_EQ(fake.question,
            "The item you are opening is a member of {Public Folders}\\\\{Sales}! You are currently working on "
            "{Mailbox - Ann}\\\\{CRM}. Do you want to switch to the new session of Quorvel now?");
}

TEST(SessionSwitch, AgreedSwitchRunsInOrder) {
  struct Row {
    const char* label;
    bool started;
    bool wrappersGiven;
    bool explorerList;
    bool result;
    std::vector<std::string> tail;
  };
  // The result follows explorerList, not the start: a failed start with the list still there
  // returns true, after KillItem takes the place of Refill and Alias. A false start changes
  // nothing when no wrappers are given. With the list gone, CloseQV is the only step after Start,
  // whatever the start returned.
  const std::vector<Row> rows = {
      {"started", true, true, true, true, {"Load", "Refill", "Alias", "ClearTarget", "Unload"}},
      {"no wrappers given", false, false, true, true, {"Load", "Refill", "Alias", "ClearTarget", "Unload"}},
      {"start failed", false, true, true, true, {"KillItem", "Load", "ClearTarget", "Unload"}},
      {"session lost", true, true, false, false, {"CloseQV"}},
      {"lost after a failure", false, true, false, false, {"CloseQV"}},
  };
  for (const auto& row : rows) {
    SwitchSessionFake fake;
    fake.current = SwitchRoot("Mailbox", "CRM");
    auto newRoot = SwitchRoot("Public", "Sales");
    fake.itemRoot = newRoot;
    fake.answerYes = true;
    fake.startResult = row.started;
    fake.explorerList = row.explorerList;
    bool called = false;
    EXPECT_EQ(SessionSwitch(fake).ValidQuorvelSession(Variant(), row.wrappersGiven, called), row.result) << row.label;
    // These steps are common to all rows. The default count of 1 is why DropClosed is absent.
    std::vector<std::string> expected = {"Ask", "Status", "DisableButton", "Save", "NewRecent", "Target", "Start"};
    expected.insert(expected.end(), row.tail.begin(), row.tail.end());
    EXPECT_EQ(fake.did, expected) << row.label;
    EXPECT_EQ(fake.target.AsObject(), newRoot.AsObject()) << row.label;
    EXPECT_EQ(fake.status, std::string(kSwitchCaption) + "|Switching from {Mailbox\\\\CRM} to {Public\\\\Sales}...");
  }
}

TEST(SessionSwitch, NoExplorerLeftRefuses) {
  SwitchSessionFake fake;
  // The item root stays Nothing, a case the first test accepts while an explorer is left, so the
  // refusal rests on this flag.
  fake.noExplorerLeft = true;
  bool called = false;
  EXPECT_FALSE(SessionSwitch(fake).ValidQuorvelSession(Variant(), true, called));
}

// The command's switch: the edge cases of open item windows, the shown
// folder's own root, a refused start, and another root given.
TEST(SessionSwitch, TheCommandsSwitchStepsByCase) {
  const Variant current = SwitchRoot("Public Folders", "Quorvel");
  const Variant other = SwitchRoot("Mailbox - Ann", "Second Set");
  struct Row {
    const char* label;
    long wrappers;
    long wrappersAfterDrop;
    Variant given;
    Variant shownRoot;
    bool startResult;
    std::vector<std::string> did;
    const char* statusTarget;  // the target the status line names
  };
  const std::string notice = std::string("Notify:") + kSwitchOthersOpenText;
  // ShownRoot is logged only when no root is given, and the active root is switched to again
  // without a sameness check. DisableButton comes after Refill here, not before Save as for an
  // opened item, and a refused start skips both.
  const std::vector<Row> rows = {
      {"an item window still open after the refresh", 1, 1, other, Variant::Nothing(), true,
       {"DropClosed", notice}, ""},
      {"a closed window dropped by the refresh", 1, 0, other, Variant::Nothing(), true,
       {"DropClosed", "Status", "Save", "NewRecent", "Target", "Start", "Load", "Refill", "DisableButton",
        "ClearTarget", "Unload"},
       "Mailbox - Ann\\\\Second Set"},
      {"no target: the root of the shown folder's set, the active one itself", 0, 0, Variant::Nothing(), current, true,
       {"ShownRoot", "Status", "Save", "NewRecent", "Target", "Start", "Load", "Refill", "DisableButton",
        "ClearTarget", "Unload"},
       "Public Folders\\\\Quorvel"},
      {"a start refused leaves the box and the button", 0, 0, other, Variant::Nothing(), false,
       {"Status", "Save", "NewRecent", "Target", "Start", "Load", "ClearTarget", "Unload"},
       "Mailbox - Ann\\\\Second Set"},
  };
  for (const auto& row : rows) {
    SwitchSessionFake fake;
    fake.current = current;
    fake.wrappers = row.wrappers;
    fake.wrappersAfterDrop = row.wrappersAfterDrop;
    fake.shownRoot = row.shownRoot;
    fake.startResult = row.startResult;
    SessionSwitch(fake).SwitchFolders(row.given);
    EXPECT_EQ(fake.did, row.did) << row.label;
    // An empty statusTarget marks a row that ends at the notice; its target must still be unset,
    // and there is no status line to compare.
    if (*row.statusTarget == 0) {
      EXPECT_FALSE(fake.target.HoldsObject()) << row.label << ": nothing is switched";
      continue;
    }
    EXPECT_EQ(fake.status, std::string(kSwitchCaption) + "|Switching from {Public Folders\\\\Quorvel} to {" +
                               row.statusTarget + "}...")
        << row.label;
    // The given root wins; the shown folder's root is expected only when none was given. The
    // comparison is by object, so an equally named copy would fail.
    const Variant expected = row.given.HoldsObject() ? row.given : row.shownRoot;
    EXPECT_EQ(fake.target.AsObject(), expected.AsObject()) << row.label;
  }
}

}  // namespace
}  // namespace qv::session
