// The print command's roads, one case each: the client's own controls left
// to the client, an explorer that prints nothing (the default Calendar,
// nothing selected, the dialog cancelled), an explorer's selection printed
// as copies on the chosen printer with the former default coming back, an
// item window's own item handed to the print component, a folder of the
// set outside the mailbox stores, and the error road of a wrapper that no
// longer holds its button.
#include "addin/commands/print_command.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

std::string PrintItemName(const Variant& item) { return GetMember(item, "Subject").ToString(); }

// The session as each case sets it up; every call it answers is written
// down in `log`.
struct PrintSession : PrintCommandSession {
  std::string owner = "Explorer";
  std::string barParent = "Explorer";
  bool mailbox = true;
  std::string alias;
  bool calendar = false;
  bool activateFromFolder = false;
  std::vector<std::string> selected;
  std::string windowItem;
  std::string defaultPrinter = "Office Laser";
  std::optional<std::string> chosen = "Quorvel PDF";
  std::optional<std::string> pending;
  std::string failingCopy;
  std::vector<std::string> log;

  static Variant Item(const std::string& name) {
    auto item = FakeObject::Make("ContactItem");
    item->With("Subject", Variant(name));
    return Variant(ObjectPtr(item));
  }
  std::string OwnerTypeName(const Variant&) override { return owner; }
  std::string BarParentTypeName(const Variant&) override { return barParent; }
  Variant ActiveInspectorItem() override { return windowItem.empty() ? Variant::Nothing() : Item(windowItem); }
  Variant ActiveExplorerFolder() override { return Item("folder"); }
  std::vector<Variant> ExplorerSelection() override {
    std::vector<Variant> items;
    for (const auto& name : selected) items.push_back(Item(name));
    return items;
  }
  std::string FolderAlias(const Variant&) override { return alias; }
  bool IsMailboxStore(const Variant&) override { return mailbox; }
  bool IsDefaultCalendar(const Variant&) override { return calendar; }
  bool ActivateFromFolder() override { return activateFromFolder; }
  bool PrintWithComponent(const Variant& item) override {
    log.push_back("component " + PrintItemName(item));
    return true;
  }
  std::string DefaultPrinter() override { return defaultPrinter; }
  std::optional<std::string> ChoosePrinter() override {
    log.push_back("dialog");
    return chosen;
  }
  void SetDefaultPrinter(const std::string& printer) override {
    log.push_back("default " + printer);
    defaultPrinter = printer;
  }
  void DoEvents() override {}
  void PrintCopy(const Variant& item) override {
    if (PrintItemName(item) == failingCopy) Raise(-2147467259, "Outlook", "The copy could not be made");
    log.push_back("copy " + PrintItemName(item));
  }
  void ResetPrinterLater(const std::string& former) override { log.push_back("reset to \"" + former + "\""); }
  std::optional<std::string> TakePendingReset() override {
    if (pending) log.push_back("taken");
    return std::exchange(pending, std::nullopt);
  }
};

class PrintCommandTest : public ::testing::Test {
 protected:
  struct Outcome {
    bool cancelDefault = false;
    bool leave = false;
  };
  // A click on a control of that Tag and Id; `held` tells whether the
  // wrapper still holds its button (a wrapper told to hear no more clicks
  // does not).
  Outcome Click(const std::string& tag, std::int32_t id = 1, bool held = true) {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(id)).With("Caption", Variant("Print"));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    if (held) wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    DispatchClick dispatch{click, tag};
    session.log.clear();
    command.Run(dispatch);
    return {cancel, dispatch.leave};
  }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::shared_ptr<FakeWrapper> owner = FakeWrapper::Make("clsExplorer");
  PrintSession session;
  PrintCommand command{session};
};

using Log = std::vector<std::string>;

TEST_F(PrintCommandTest, TheClientsOwnPrintControlsAreLeftToTheClient) {
  session.selected = {"Ada Lovelace"};
  for (std::int32_t id : {4, 2521}) {
    const Outcome out = Click("", id);
    EXPECT_FALSE(out.cancelDefault) << id;
    EXPECT_TRUE(out.leave) << id;
    EXPECT_EQ(session.log, Log{}) << "no dialog, nothing printed: " << id;
  }
}

// Explorer roads, each from the same starting point: two contacts selected
// in a mailbox folder, "Office Laser" the default, "Quorvel PDF" chosen.
TEST_F(PrintCommandTest, AnExplorerPrintsItsSelectionAsCopiesOnTheChosenPrinter) {
  struct Case {
    std::string name;
    std::function<void(PrintSession&)> setUp;
    std::string tag;
    bool cancelDefault;
    Log log;
  };
  const std::vector<Case> cases = {
      {"two selected", [](PrintSession&) {}, "QV Print", true,
       {"dialog", "default Quorvel PDF", "copy Ada Lovelace", "copy Charles Babbage", "reset to \"Office Laser\""}},
      {"the Tag in any case", [](PrintSession&) {}, "qv PRINT", true,
       {"dialog", "default Quorvel PDF", "copy Ada Lovelace", "copy Charles Babbage", "reset to \"Office Laser\""}},
      {"three selected", [](PrintSession& s) { s.selected.push_back("Grace Hopper"); }, "QV Print", true,
       {"dialog", "default Quorvel PDF", "copy Ada Lovelace", "copy Charles Babbage", "copy Grace Hopper",
        "reset to \"Office Laser\""}},
      {"the default Calendar", [](PrintSession& s) { s.calendar = true; }, "QV Print", false, {}},
      {"nothing selected", [](PrintSession& s) { s.selected.clear(); }, "QV Print", false, {}},
      {"the dialog cancelled", [](PrintSession& s) { s.chosen.reset(); }, "QV Print", true, {"dialog"}},
      {"no default printer", [](PrintSession& s) { s.defaultPrinter.clear(); }, "QV Print", true,
       {"dialog", "default Quorvel PDF", "copy Ada Lovelace", "copy Charles Babbage", "reset to \"\""}},
      {"a folder outside the set", [](PrintSession& s) { s.mailbox = false; }, "QV Print", true,
       {"dialog", "default Quorvel PDF", "copy Ada Lovelace", "copy Charles Babbage", "reset to \"Office Laser\""}},
      {"one copy fails", [](PrintSession& s) { s.failingCopy = "Ada Lovelace"; }, "QV Print", true,
       {"dialog", "default Quorvel PDF", "copy Charles Babbage", "reset to \"Office Laser\""}},
      // A reset still waits: the default is the printer chosen before, and
      // the user's own is the one to come back.
      {"a reset still waiting",
       [](PrintSession& s) {
         s.pending = "Office Laser";
         s.defaultPrinter = "Plotter";
       },
       "QV Print", true,
       {"dialog", "taken", "default Quorvel PDF", "copy Ada Lovelace", "copy Charles Babbage",
        "reset to \"Office Laser\""}},
      {"a reset waiting and the dialog cancelled",
       [](PrintSession& s) {
         s.pending = "Office Laser";
         s.chosen.reset();
       },
       "QV Print", true, {"dialog"}},
      // A folder of the set outside the mailbox stores: each selected item
      // to the print component, no dialog, no printer change.
      {"a folder of the set in the public store",
       [](PrintSession& s) {
         s.mailbox = false;
         s.alias = "Contacts";
       },
       "QV Print", true, {"component Ada Lovelace", "component Charles Babbage"}},
      {"the same with nothing selected",
       [](PrintSession& s) {
         s.mailbox = false;
         s.alias = "Contacts";
         s.selected.clear();
       },
       "QV Print", true, {}},
  };
  for (const Case& c : cases) {
    session = PrintSession();
    session.selected = {"Ada Lovelace", "Charles Babbage"};
    c.setUp(session);
    const Outcome out = Click(c.tag);
    EXPECT_EQ(out.cancelDefault, c.cancelDefault) << c.name;
    EXPECT_TRUE(out.leave) << c.name;
    EXPECT_EQ(session.log, c.log) << c.name;
  }
}

TEST_F(PrintCommandTest, AnItemWindowHandsItsOwnItemToThePrintComponent) {
  session.owner = "Inspector";
  session.windowItem = "Ada Lovelace";
  session.selected = {"Charles Babbage", "Grace Hopper"};
  const Outcome out = Click("QV Print");
  EXPECT_TRUE(out.cancelDefault);
  EXPECT_TRUE(out.leave);
  EXPECT_EQ(session.log, Log{"component Ada Lovelace"}) << "the window's item, whatever the explorer selects";
}

// The wrapper no longer holds its button, so the chain's test held only by
// its error: the client's print preview (2521) on an explorer's bar, with
// the item opened from the folder, prints the selection as copies without a
// dialog; any other such click prints nothing and lets the chain go on.
TEST_F(PrintCommandTest, AClickWhoseTestFailedPrintsOnlyAnExplorersPreviewControl) {
  struct Case {
    std::string name;
    std::int32_t id;
    std::string barParent;
    bool activateFromFolder;
    bool printed;
  };
  const std::vector<Case> cases = {
      {"preview on an explorer", 2521, "Explorer", true, true},
      {"not opened from the folder", 2521, "Explorer", false, false},
      {"on an item window", 2521, "Inspector", true, false},
      {"another control", 4, "Explorer", true, false},
  };
  for (const Case& c : cases) {
    session = PrintSession();
    session.selected = {"Ada Lovelace"};
    session.barParent = c.barParent;
    session.activateFromFolder = c.activateFromFolder;
    const Outcome out = Click("QV Print", c.id, false);
    EXPECT_EQ(out.leave, c.printed) << c.name;
    EXPECT_EQ(out.cancelDefault, c.printed) << c.name;
    EXPECT_EQ(session.log, c.printed ? Log{"copy Ada Lovelace"} : Log{}) << c.name;
  }
}

}  // namespace
}  // namespace qv::commands
