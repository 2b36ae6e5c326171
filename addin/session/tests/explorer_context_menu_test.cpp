/*
 * Runs the context-menu take-over against the test client's explorer windows, with fakes for the
 * window state and the builders. Each test opens a window, adds the product bar where it is
 * wanted, runs a setup call and then looks at the tags on the client's controls, the wrappers in
 * the window's Controls and the window's flags. Two pieces of state decide whether a call does its
 * work again: contextMenuDone for the whole menu and the hooked control for the letter command.
 * The translator's mark decides whether the context menu's bar is found by name.
 */
#include "addin/session/explorer_context_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/session_objects.h"
#include "addin/session/explorer_toolbar.h"
#include "addin/session/tests/explorer_bars_fakes.h"
#include "platform/automation/object.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::session {
namespace {

using testing::BarBuildersFake;
using testing::BarsWindowFake;
using testing::MarkingTranslator;

class ExplorerContextMenuTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    // The base class comes first, as the session and env used below belong to it.
    ClientTest::SetUp();
    // With no mark a translated bar name equals the client's own name, so the bar can be found;
    // the default "~" would hide it.
    translator.mark = "";
    objects = std::make_unique<runtime::SessionObjects>(Variant(session->App()));
    builders = std::make_unique<BarBuildersFake>(translator, env.ProgramFolder());
    menu = std::make_unique<ExplorerContextMenu>(*objects, *builders, translator);
  }

  std::unique_ptr<BarsWindowFake> Window(std::int32_t folder, bool isDefault) {
    auto explorer = OpenExplorer(folder);
    // The fixture holds on to the explorer, so the client's window lives until the test ends even
    // if the fake around it goes earlier.
    explorers.push_back(explorer);
    return std::make_unique<BarsWindowFake>(Variant(explorer), isDefault);
  }
  static Variant Bars(BarsWindowFake& window) { return GetMember(window.explorer, "CommandBars"); }
  static void AddProductBar(BarsWindowFake& window) {
    CallMember(Bars(window), "Add", {Variant(kToolbarName), Variant(1), Variant(), Variant(true)});
  }
  static Variant Find(BarsWindowFake& window, std::int32_t id) {
    return CallMember(Bars(window), "FindControl", {Variant(), Variant(id)});
  }
  static std::string TagOf(BarsWindowFake& window, std::int32_t id) {
    return GetMember(Find(window, id), "Tag").ToString();
  }
  static bool Wrapped(BarsWindowFake& window, const Variant& control) {
    for (const Variant& w : window.WrappedControls()) {
      // Compares the objects themselves, so another control with the same id or tag does not count
      // as wrapped.
      if (w.AsObject() == control.AsObject()) return true;
    }
    return false;
  }

  MarkingTranslator translator;
  std::unique_ptr<runtime::SessionObjects> objects;
  std::unique_ptr<BarBuildersFake> builders;
  // Declared below the objects it is built from, so it is destroyed before them.
  std::unique_ptr<ExplorerContextMenu> menu;
  std::vector<std::shared_ptr<outlook::Explorer>> explorers;
};

TEST_F(ExplorerContextMenuTest, TagsAndWrapsTheContextCommandsWhenTheProductBarIsThere) {
  auto window = Window(outlook::olFolderContacts, true);
  AddProductBar(*window);
  // Read before the take-over, because an entry of the table with an empty tag is expected to
  // leave the control's own tag in place.
  const std::string letterTag = TagOf(*window, 5671);

  menu->ContextMenuSetup(*window);

  for (const ContextMenuTakeOver& t : kContextMenuTakeOvers) {
    SCOPED_TRACE(t.id);
    Variant control = Find(*window, t.id);
    EXPECT_EQ(GetMember(control, "Tag").ToString(), *t.tag ? std::string(t.tag) : letterTag);
    EXPECT_TRUE(Wrapped(*window, control));
  }
  // The loop shows that each command has a wrapper; the count adds that none was wrapped twice.
  EXPECT_EQ(window->controls->Count(), 5);
  EXPECT_TRUE(window->contextMenuDone);
}

TEST_F(ExplorerContextMenuTest, WithoutTheProductBarNothingChangesAndItIsNotTriedAgain) {
  auto window = Window(outlook::olFolderContacts, true);

  // True although no command was touched: the answer says that the one attempt was used up, which
  // contextMenuDone records.
  EXPECT_TRUE(menu->SetupWhenReady(*window));

  EXPECT_TRUE(window->contextMenuDone);
  EXPECT_EQ(window->controls->Count(), 0);
  EXPECT_EQ(TagOf(*window, 5433), "");
  // The bar comes later: the window is done already.
  AddProductBar(*window);
  EXPECT_FALSE(menu->SetupWhenReady(*window));
  EXPECT_EQ(TagOf(*window, 5433), "");
}

TEST_F(ExplorerContextMenuTest, AMissingCommandIsSkippedAndTheOthersTakenOver) {
  auto window = Window(outlook::olFolderContacts, true);
  AddProductBar(*window);
  // Deletes one of the five commands, so four wrappers are expected and the tags of the others
  // must still be set.
  CallMember(Find(*window, 1979), "Delete");

  menu->ContextMenuSetup(*window);

  EXPECT_EQ(window->controls->Count(), 4);
  EXPECT_EQ(TagOf(*window, 5433), "Alias=Appointments;Action=Add");
  EXPECT_EQ(TagOf(*window, 5677), "Alias=Journals;Action=Add");
}

TEST_F(ExplorerContextMenuTest, OnlyTheDefaultWindowRunsTheTakeOverAndOnlyWithTheContextMenuBar) {
  auto second = Window(outlook::olFolderContacts, false);
  AddProductBar(*second);
  // The product bar is there, so it is the window not being the default one that refuses; the done
  // flag stays unset.
  EXPECT_FALSE(menu->SetupWhenReady(*second));
  EXPECT_FALSE(second->contextMenuDone);

  auto window = Window(outlook::olFolderContacts, true);
  AddProductBar(*window);
  // Translated to a name the client's bars do not carry: not yet.
  translator.mark = "*";
  // A context menu bar that is not found leaves the flag unset, so a later call can still succeed.
  // A missing product bar, by contrast, ends the matter for that window.
  EXPECT_FALSE(menu->SetupWhenReady(*window));
  EXPECT_FALSE(window->contextMenuDone);
  translator.mark = "";
  EXPECT_TRUE(menu->SetupWhenReady(*window));
  EXPECT_EQ(TagOf(*window, 1980), "Alias=Appointments;Action=Add;Type=Request");
}

TEST_F(ExplorerContextMenuTest, TheLetterCommandIsTakenOverOnceInAContactFolder) {
  auto window = Window(outlook::olFolderInbox, true);

  // The inbox is no contact folder, so nothing is hooked although this is the default window.
  EXPECT_FALSE(menu->TakeOverLetterCommand(*window));
  EXPECT_TRUE(window->hooked.IsNothing());

  // The same window moves to the contact folder, so the folder is the only thing that differs
  // between the refused call and the one that succeeds.
  LetMember(window->explorer, "CurrentFolder",
            CallMember(GetMember(Variant(session->App()), "Session"), "GetDefaultFolder",
                       {Variant(std::int32_t{outlook::olFolderContacts})}));
  EXPECT_TRUE(menu->TakeOverLetterCommand(*window));
  Variant letter = Find(*window, kLetterToContactId);
  ASSERT_FALSE(letter.IsNothing());
  EXPECT_EQ(window->hooked.AsObject(), letter.AsObject());
  EXPECT_TRUE(Wrapped(*window, letter));
  // Held: the next activation takes nothing over again.
  EXPECT_FALSE(menu->TakeOverLetterCommand(*window));
  EXPECT_EQ(window->controls->Count(), 1);
  // Released by a toolbar build: taken over again.
  window->hooked = Variant::Nothing();
  // Only the hooked control was cleared, so that alone is what holds back a second take-over.
  EXPECT_TRUE(menu->TakeOverLetterCommand(*window));
}

TEST_F(ExplorerContextMenuTest, ASecondWindowNeverTakesTheLetterCommand) {
  auto window = Window(outlook::olFolderContacts, false);
  // The window already shows a contact folder, which leaves its not being the default window as
  // the reason for the refusal.
  EXPECT_FALSE(menu->TakeOverLetterCommand(*window));
  EXPECT_TRUE(window->hooked.IsNothing());
  EXPECT_EQ(window->controls->Count(), 0);
}

}  // namespace
}  // namespace qv::session
