// The journal entry's own road: its Open (one at a time, contacts only, the
// contact linked at once, the default subject), its property changes, its
// Write and its Close, with the window of an Open that failed.
#include "addin/items/journal_item_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/runtime/execution_log.h"
#include "platform/automation/error.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

using JournalTexts = std::vector<std::string>;

// The road's neighbours, writing down what they are asked ("AddLink[mode]"
// with the wrapper's mode word at the time).
struct JournalNeighboursFake : JournalItemNeighbours, inspectors::ItemLinking {
  // Holds the linking and default-field requests in the order they arrive, so a test can compare
  // sequence as well as content. The plain questions (field text, link count, focus, design mode)
  // are answered without an entry here, and sent keys go to `keys`.
  JournalTexts calls;
  // Gives an empty word until the fixture points it at the current wrapper. A test that assigns a
  // fresh fake over this one loses that link and has to set it again.
  std::function<std::string()> modeNow = [] { return std::string(); };
  bool subjectDefault = false;
  bool designMode = false;
  bool focus = true;
  std::int32_t qvLinks = 0;
  // A name is present by default; the first-save test empties it, and WriteQvUserName then appears
  // among the expected calls.
  std::string userName = "Ann Example";
  JournalTexts keys;

  // Being asked at all is the failure here; the return value is there just to satisfy the
  // signature.
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the links are not asked";
    return false;
  }
  void AddLink(const Variant&, const Variant&) override { calls.push_back("AddLink[" + modeNow() + "]"); }
  void AddPrimaryLinks(const Variant&, const Variant&) override {
    calls.push_back("AddPrimaryLinks[" + modeNow() + "]");
  }
  void LinkUsers(const Variant&) override { calls.push_back("LinkUsers"); }
  // Besides recording the call, this takes the UpdateLinks mark off the wrapper, so a rebuild does
  // not leave the mark standing for the next save.
  void UpdateQvLinks(const Variant& w) override {
    calls.push_back("UpdateQvLinks");
    LetMember(w, "UpdateLinks", Variant(false));
  }
  std::int32_t CountOfQVLinks(const Variant&) override { return qvLinks; }
  std::string FieldText(const Variant&, const std::string& name) override {
    return name == "qvUserName" ? userName : std::string();
  }
  std::string FieldPrefix() override { return "qv"; }
  // Answers with the item's FullName whatever the alias, and records the alias so a test can check
  // which one was passed. For "Carol Contact" it returns just that; the ": " seen in the subjects
  // is added by the behaviour.
  std::string DefaultFieldValue(const Variant& item, const std::string& alias) override {
    calls.push_back("DefaultFieldValue:" + alias);
    return GetMember(item, "FullName").ToString();
  }
  std::string AliasOfItem(const Variant&) override { return "Contacts"; }
  bool FormInDesignMode(const Variant&) override { return designMode; }
  bool SubjectDefaultAsName() override { return subjectDefault; }
  bool HasKeyboardFocus(const Variant&) override { return focus; }
  void SendKeys(const std::string& sent) override { keys.push_back(sent); }
};

// Wires the behaviour under the class name "clsJournalItem" into a wrapper factory, so that events
// raised on a client entry reach it through a bound wrapper. Tests drive it by opening, changing,
// saving and closing entries, then read the two fakes' lists and the wrapper's flags.
class JournalBehaviourTest : public outlook::testing::ClientTest {
 protected:
  JournalBehaviourTest() {
    // The lambda reads `wrapper` when it is called, not when it is set, so it follows whichever
    // wrapper a later opening puts there.
    journal.modeNow = [this] { return wrapper.IsObject() ? Wrapper().eventManager : std::string(); };
  }
  // The entry's window opens with its wrapper, as the routing makes it;
  // every wrapper made is kept, the latest in `wrapper`.
  std::shared_ptr<outlook::Inspector> OpenEntry(const outlook::ItemPtr& opened) {
    // The handler runs while the window is being made, before Display returns, so the wrapper is
    // bound in time to hear the entry's Open.
    Connection hook = session->InspectorList()->Events().On("NewInspector", [this](Args& a) {
      Variant made = factory.NewItemWrapper("clsJournalItem");
      // Numbered by the wrappers made so far: the first gets "ID0", the second "ID1". `made_`
      // never shrinks, so no two wrappers of a test share an ID.
      LetMember(made, "ItemID", Variant(std::string("ID") + std::to_string(made_.size())));
      LetMember(made, "Alias", Variant(std::string("Journal")));
      // Set before the binding below, so the mark is already on the wrapper when the Open arrives.
      if (killNext) LetMember(made, "KillItem", Variant(true));
      Target(made).Set("SetJournalObject", a[0]);
      made_.push_back(made);
      // Taken only when `wrapper` is empty. A wrapper made for a further entry while the first is
      // still held goes into `made_` alone, which keeps Wrapper() pointing at the first one.
      if (!wrapper.IsObject() || wrapper.IsNothing()) wrapper = made;
    });
    // Null means that the Open was cancelled; the tests read refusal from this.
    return opened->Display();
  }
  // Empties `wrapper` first so that the handler in OpenEntry takes the new one. `entry` is set
  // before the window opens because RaiseOn may be called from inside the opening.
  std::shared_ptr<outlook::Inspector> OpenNewEntry() {
    wrapper = Variant::Nothing();
    entry = NewItem(outlook::olJournalItem);
    return OpenEntry(entry);
  }
  // Valid only after an opening has put an item wrapper into `wrapper`; the cast is unchecked.
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  Variant ContactNamed(const std::string& name) { return Variant(std::static_pointer_cast<Object>(SavedContact(name))); }
  // Raises the event straight on the entry with a Cancel argument of false and reads back what the
  // handlers made of it. No save or close follows, so a test can ask for the answer in the middle
  // of another event.
  void RaiseOn(const char* event, JournalTexts* into) {
    Args args{Variant(false)};
    entry->Events().Raise(event, args);
    into->push_back(args[0].ToBool() ? "cancelled" : "went on");
  }

  // Declaration order matters from here to `factory`: each member is built from those above it,
  // and destruction runs the other way round.
  test::ClassBehaviourHandlers handlers;
  modQVL::ExecutionLog tracer;
  JournalNeighboursFake journal;
  // The same fake goes in twice because it implements both interfaces the behaviour takes.
  JournalItemBehaviour behaviour{journal, journal};
  ItemClassBehaviours classes{{"clsJournalItem", &behaviour}};
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();
  outlook::ItemPtr entry;
  // While true, each wrapper OpenEntry makes carries the KillItem mark; a test has to switch it
  // off again itself.
  bool killNext = false;

 private:
  // Declared last, so these references are dropped first, while the factory and the fakes still
  // exist.
  std::vector<Variant> made_;
};

TEST_F(JournalBehaviourTest, AnEntryOpensFromNothingOrAContactAndIsRefusedFromAnythingElse) {
  // The steps that follow in each opening that succeeds, whatever it was opened from. The last one
  // carries the wrapper's mode word, so the list also shows that property changes were still held
  // off at that point.
  const JournalTexts shared{"NewCommandBar", "CommonOpenEventHandler", "MapItemControls", "NewWindowWrapper",
                 "CommonAssociatedOpenEvent[NO PROPERTYCHANGE]"};
  // The expected list is put together as SetAssociated, then the row's own calls, then `shared` if
  // the row opens. For the contact row that gives SetAssociated, CommonAssociatedProperty,
  // NewCommandBar and so on; for the distribution list it ends at DropUnopenedWrapper.
  const struct {
    const char* what;
    const char* from;  // "", "contact", "list", or the refusing handler
    bool opens;
    JournalTexts calls;
    JournalTexts linked;
  } cases[] = {
      {"opened from nothing", "", true, {}, {}},
      {"opened from a contact", "contact", true, {"CommonAssociatedProperty"},
       {"AddLink[NO PROPERTYCHANGE]", "AddPrimaryLinks[NO PROPERTYCHANGE]"}},
      {"opened from a distribution list", "list", false, {"CommonAssociatedProperty", "DropUnopenedWrapper"}, {}},
      {"SetAssociated says no", "SetAssociated", false, {"DropUnopenedWrapper"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning a fresh value over the object keeps its address, so the wiring made in the fixture
    // still reaches it while calls, answers and the associated item start empty.
    handlers = test::ClassBehaviourHandlers{};
    journal.calls.clear();
    const std::string from = c.from;
    if (from == "contact") handlers.associated = ContactNamed("Carol Contact");
    if (from == "list") {
      auto list = NewItem(outlook::olDistributionListItem);
      list->SetField("DLName", Variant(std::string("Team")));
      list->Save();
      handlers.associated = Variant(std::static_pointer_cast<Object>(list));
    }
    // Leaves the associated item unset, so this row differs from "opened from nothing" in the
    // answer alone.
    if (from == "SetAssociated") handlers.answers["SetAssociated"] = false;

    auto window = OpenNewEntry();
    EXPECT_EQ(window != nullptr, c.opens);
    JournalTexts expected{"SetAssociated"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    if (c.opens) expected.insert(expected.end(), shared.begin(), shared.end());
    EXPECT_EQ(handlers.calls, expected);
    EXPECT_EQ(journal.calls, c.linked);
    // The two flags are opposites once the Open is over: a successful opening sets openEvent, a
    // refused one sets killItem.
    EXPECT_EQ(Wrapper().openEvent, c.opens);
    EXPECT_EQ(Wrapper().killItem, !c.opens);
    EXPECT_TRUE(Wrapper().idleMark) << "idle once the Open is over";
    if (c.opens) {
      // The word was NO PROPERTYCHANGE during the Open. If it stayed, later edits by the user
      // would go unnoticed.
      EXPECT_EQ(Wrapper().eventManager, "");
      EXPECT_FALSE(Wrapper().itemChanged);
      EXPECT_TRUE(Wrapper().newItem);
      EXPECT_EQ(handlers.windowWrapper->Value("Alias").ToString(), "Journal");
      EXPECT_TRUE(handlers.windowWrapper->Value("ActiveInspector").IsObject());
      // Closed without saving, so the row leaves no window open for the next one.
      entry->Close(outlook::olDiscard);
    } else {
      EXPECT_TRUE(Wrapper().Item().IsNothing()) << "the refused wrapper lets go";
    }
  }
}

TEST_F(JournalBehaviourTest, AWindowTheRoutingRefusedOrAnAssociatedOpeningThatSaysNoIsCancelled) {
  killNext = true;
  EXPECT_EQ(OpenNewEntry(), nullptr);
  // With the kill mark the Open ends before SetAssociated is asked, hence a list of one call.
  EXPECT_EQ(handlers.calls, JournalTexts{"DropUnopenedWrapper"});
  EXPECT_FALSE(Wrapper().killItem) << "the mark was for this Open only";
  killNext = false;

  handlers = test::ClassBehaviourHandlers{};
  // The key includes the mode word, as the handler's name is recorded with it. This refusal comes
  // at the last step, after NewWindowWrapper, and the wrapper therefore ends through CloseItem
  // instead of DropUnopenedWrapper.
  handlers.answers["CommonAssociatedOpenEvent[NO PROPERTYCHANGE]"] = false;
  EXPECT_EQ(OpenNewEntry(), nullptr);
  // Guards the back() below, which is undefined on an empty list.
  ASSERT_FALSE(handlers.calls.empty());
  EXPECT_EQ(handlers.calls.back(), "CloseItem");
  EXPECT_EQ(Wrapper().eventManager, "") << "the mode word is put back";
  EXPECT_TRUE(Wrapper().Item().IsNothing());
}

TEST_F(JournalBehaviourTest, OneEntryOpensAtATimeAndTheMarkStaysWithTheOpenThatHoldsIt) {
  // Two nested attempts are needed: a refusal that wrongly cleared the opening mark would still
  // turn the first away but let the second through.
  std::vector<bool> nestedOpened;
  bool nestedTried = false;
  handlers.effects["CommonOpenEventHandler"] = [&](const Variant&) {
    // Keeps the effect from starting further openings should the shared handler run again.
    if (nestedTried) return;
    nestedTried = true;
    // Two more entries start opening while the first one's Open runs.
    for (int i = 0; i < 2; ++i) {
      auto other = NewItem(outlook::olJournalItem);
      // OpenEntry and not OpenNewEntry, which would replace `entry` and empty `wrapper`; both must
      // stay with the first entry for the checks below.
      nestedOpened.push_back(OpenEntry(other) != nullptr);
    }
  };
  auto first = OpenNewEntry();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Wrapper().openEvent);
  EXPECT_EQ(nestedOpened, (std::vector<bool>{false, false})) << "the second refusal found the mark still set";
  // The first Open is over: the next entry opens.
  auto later = NewItem(outlook::olJournalItem);
  // The first entry's window has not been closed, so the limit is on openings in progress, not on
  // open windows.
  EXPECT_NE(OpenEntry(later), nullptr);
}

TEST_F(JournalBehaviourTest, TheOpenRaisedAgainInsideTheEntrysOwnOpenPassesThrough) {
  // The shared opening shows the window, which raises the entry's Open again.
  JournalTexts inner;
  bool raised = false;
  handlers.effects["CommonOpenEventHandler"] = [&](const Variant&) {
    // Without this flag an Open that ran the shared opening again would recurse without end.
    if (raised) return;
    raised = true;
    RaiseOn("Open", &inner);
  };
  auto window = OpenNewEntry();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(inner, JournalTexts{"went on"});
  // One SetAssociated shows that the inner Open did not repeat the steps, and no
  // DropUnopenedWrapper shows that it was not taken for a second entry and refused.
  EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "SetAssociated"), 1);
  EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "DropUnopenedWrapper"), 0);
  EXPECT_TRUE(Wrapper().openEvent);
  EXPECT_FALSE(Wrapper().Item().IsNothing()) << "the wrapper still holds its entry";
}

TEST_F(JournalBehaviourTest, ANewEntryFromAContactMayTakeItsNameAsTheStartOfItsSubject) {
  // The first row meets each condition: parameter on, entry never stored, subject empty. "Carol
  // Contact" then becomes "Carol Contact: " and {END} puts the caret behind it. The next three
  // rows each break one condition; the last keeps the text but sends no key, since the key would
  // land in another window.
  const struct {
    const char* what;
    bool parameter;
    bool stored;
    const char* subject;
    bool focus;
    const char* expected;
    JournalTexts keys;
  } cases[] = {
      {"new, empty subject, parameter on", true, false, "", true, "Carol Contact: ", {"{END}"}},
      {"the parameter off", false, false, "", true, "", {}},
      {"a subject already there", true, false, "Call back", true, "Call back", {}},
      {"an entry already stored", true, true, "", true, "", {}},
      {"another window has the focus: no keys", true, false, "", false, "Carol Contact: ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handlers = test::ClassBehaviourHandlers{};
    handlers.associated = ContactNamed("Carol Contact");
    handlers.associatedAlias = "Contacts";
    // Replaces the fake's state as a whole, including `modeNow`, which is why the next line has to
    // connect it again.
    journal = JournalNeighboursFake{};
    journal.modeNow = [this] { return Wrapper().eventManager; };
    journal.subjectDefault = c.parameter;
    journal.focus = c.focus;
    // Done by hand instead of through OpenNewEntry because the subject and the stored state must
    // be in place before the window opens.
    wrapper = Variant::Nothing();
    entry = NewItem(outlook::olJournalItem);
    // Saved with a subject and then again without one, so the entry is stored yet has an empty
    // subject. Only its being stored can then keep the default away.
    if (c.stored) {
      entry->SetField("Subject", Variant(std::string("x")));
      entry->Save();
      entry->SetField("Subject", Variant(std::string()));
      entry->Save();
    }
    entry->SetField("Subject", Variant(std::string(c.subject)));
    ASSERT_NE(OpenEntry(entry), nullptr);
    EXPECT_EQ(entry->Subject(), c.expected);
    EXPECT_EQ(journal.keys, c.keys);
    // As the last call in the list, the name was asked for after the contact had been linked.
    if (std::string(c.expected) == "Carol Contact: ") {
      EXPECT_EQ(journal.calls.back(), "DefaultFieldValue:Contacts") << "the contact's folder names the field";
    }
    EXPECT_FALSE(Wrapper().itemChanged) << "the Open's own change is no user edit";
    entry->Close(outlook::olDiscard);
  }
}

TEST_F(JournalBehaviourTest, TheFirstLinkAddedToAnEntryWithoutSubjectFillsItOnce) {
  journal.subjectDefault = true;
  ASSERT_NE(OpenNewEntry(), nullptr);
  // The parameter is on, so this confirms that the later text comes from the added link and not
  // from the opening.
  ASSERT_EQ(entry->Subject(), "") << "no contact to name at the Open";
  auto links = GetMember(Variant(std::static_pointer_cast<Object>(entry)), "Links");
  CallMember(links, "Add", {ContactNamed("Bob Linked")});
  EXPECT_EQ(entry->Subject(), "Bob Linked: ");
  // In SendKeys notation "%u" is Alt+U. At the Open a lone {END} is sent; a link added later sends
  // Alt+U ahead of it.
  EXPECT_EQ(journal.keys, (JournalTexts{"%u", "{END}"}));
  EXPECT_EQ(journal.calls.back(), "DefaultFieldValue:Contacts");
  EXPECT_TRUE(Wrapper().updateLinks);
  EXPECT_TRUE(Wrapper().itemChanged);

  CallMember(links, "Add", {ContactNamed("Dan Second")});
  EXPECT_EQ(entry->Subject(), "Bob Linked: ") << "a subject no longer empty stays";
  // Still the two keys of the first link: a subject left alone moves no caret either.
  EXPECT_EQ(journal.keys.size(), 2U);
}

TEST_F(JournalBehaviourTest, TheReadMarkOnlyMarksTheEntryChangedWhileOtherChangesAreHandedOn) {
  ASSERT_NE(OpenNewEntry(), nullptr);
  handlers.calls.clear();
  // Toggled instead of set to a fixed value, so it is a real change whatever the entry's state
  // after opening.
  entry->SetUnRead(!entry->UnRead());
  EXPECT_TRUE(handlers.calls.empty()) << "neither logged nor handed on";
  EXPECT_TRUE(Wrapper().itemChanged);

  handlers.calls.clear();
  entry->SetField("Subject", Variant(std::string("Visit")));
  // The order is part of the check: the change is logged before the shared handler gets it.
  EXPECT_EQ(handlers.calls, (JournalTexts{"LogFieldChanges:Subject", "CommonPropertyChangeEventHandler:Subject"}));
  EXPECT_TRUE(Wrapper().idleMark);
}

TEST_F(JournalBehaviourTest, ASaveOrCloseWhileAChangeIsHandledIsCancelled) {
  ASSERT_NE(OpenNewEntry(), nullptr);
  JournalTexts outcomes;
  // The effect runs inside the shared change handler, so both events arrive while the Subject
  // change is still being worked on.
  handlers.effects["CommonPropertyChangeEventHandler:Subject"] = [&](const Variant&) {
    RaiseOn("Write", &outcomes);
    RaiseOn("Close", &outcomes);
  };
  entry->SetField("Subject", Variant(std::string("Visit")));
  EXPECT_EQ(outcomes, (JournalTexts{"cancelled", "cancelled"}));
  // Taken off so that the Write below is raised outside a change; the entry and its wrapper are
  // otherwise as before.
  handlers.effects.clear();
  outcomes.clear();
  RaiseOn("Write", &outcomes);
  EXPECT_EQ(outcomes, JournalTexts{"went on"}) << "once the handler is through";
}

TEST_F(JournalBehaviourTest, AWriteWithoutTheRightToChangeTheEntryIsRefused) {
  ASSERT_NE(OpenNewEntry(), nullptr);
  entry->SetField("Subject", Variant(std::string("Visit")));
  // Withdrawn after the opening, so the refusal can come only from the save.
  handlers.mayModify = false;
  handlers.calls.clear();
  entry->Save();
  EXPECT_TRUE(entry->EntryId().empty()) << "nothing stored";
  EXPECT_EQ(handlers.boxes, JournalTexts{"Sorry, you do not have permissions to edit this item!"});
  // Both marks are cleared although nothing was stored: after the message the wrapper no longer
  // treats the entry as new or changed.
  EXPECT_FALSE(Wrapper().itemChanged);
  EXPECT_FALSE(Wrapper().newItem);
  // The refusal comes ahead of the stamping and the shared write handler; the message itself is
  // recorded in `boxes`.
  EXPECT_TRUE(handlers.calls.empty());
}

TEST_F(JournalBehaviourTest, TheFirstSaveStampsLinksAndWritesInThatOrder) {
  journal.userName = "";
  ASSERT_NE(OpenNewEntry(), nullptr);
  entry->SetField("Subject", Variant(std::string("Visit")));
  handlers.calls.clear();
  journal.calls.clear();
  entry->Save();
  EXPECT_FALSE(entry->EntryId().empty());
  // The two fakes keep separate lists, so the order is checked within each one but not between a
  // handler call and a linking call.
  EXPECT_EQ(handlers.calls, (JournalTexts{"WriteQvUserName", "WriteNewItemID", "CommonWriteEventHandler"}));
  EXPECT_EQ(journal.calls, (JournalTexts{"LinkUsers", "UpdateQvLinks"}));
  EXPECT_FALSE(Wrapper().newItem);
  EXPECT_FALSE(Wrapper().itemChanged);

  // A write the shared handler refuses is cancelled.
  entry->SetField("Subject", Variant(std::string("Visit again")));
  handlers.answers["CommonWriteEventHandler"] = false;
  entry->Save();
  // The entry in memory says "Visit again"; the store still has the text of the first save.
  EXPECT_EQ(StoredSubject(entry), "Visit");
}

TEST_F(JournalBehaviourTest, TheLinkFieldsAreRebuiltWhenTheLinksChangedOrTheirCountNoLongerMatches) {
  const struct {
    const char* what;
    bool updateLinks;
    // Added to the entry's one link to give the fake's count: the rows answer 1, 2, 0 and 1
    // against a real count of 1.
    std::int32_t qvLinksMoreThanLinks;
    bool rebuilt;
  } cases[] = {
      {"as many keys as links", false, 0, false},
      {"one key more", false, 1, true},
      {"one key fewer", false, -1, true},
      {"the links changed", true, 0, true},
  };
  entry = NewItem(outlook::olJournalItem);
  entry->SetField("Subject", Variant(std::string("Stored")));
  CallMember(GetMember(Variant(std::static_pointer_cast<Object>(entry)), "Links"), "Add", {ContactNamed("Eve")});
  // Stored before the window opens, so the first-save steps such as LinkUsers stay out of the
  // lists compared below.
  entry->Save();
  ASSERT_NE(OpenEntry(entry), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    journal.calls.clear();
    journal.qvLinks = 1 + c.qvLinksMoreThanLinks;
    // A different text in each row, so there is a change to write each time.
    entry->SetField("Subject", Variant(std::string("Stored ") + c.what));
    // Set by hand after the edit, so that neither the edit nor an earlier row decides the value
    // the save finds.
    Wrapper().updateLinks = c.updateLinks;
    entry->Save();
    EXPECT_EQ(journal.calls, c.rebuilt ? JournalTexts{"UpdateQvLinks"} : JournalTexts{});
  }
}

TEST_F(JournalBehaviourTest, AFormInDesignModeOrAnEntryOutsideTheSystemFoldersIsSavedWithoutTheWrite) {
  ASSERT_NE(OpenNewEntry(), nullptr);
  entry->SetField("Subject", Variant(std::string("Designed")));
  journal.designMode = true;
  handlers.calls.clear();
  entry->Save();
  EXPECT_FALSE(entry->EntryId().empty()) << "the save goes on";
  // None of the shared write steps ran, though the entry was stored and is no longer new.
  EXPECT_TRUE(handlers.calls.empty());
  EXPECT_FALSE(Wrapper().newItem);

  journal.designMode = false;
  // An empty alias is what marks the entry as lying outside the system folders.
  Wrapper().alias.clear();
  entry->SetField("Subject", Variant(std::string("Outside")));
  handlers.calls.clear();
  entry->Save();
  EXPECT_EQ(StoredSubject(entry), "Outside");
  EXPECT_TRUE(handlers.calls.empty());
}

TEST_F(JournalBehaviourTest, OnlyAnEditableWindowIsSavedAndClosedByTheWrapper) {
  const struct {
    const char* what;
    bool readOnly;
    bool design;
    JournalTexts calls;
  } cases[] = {
      {"editable", false, false, {"SaveAndCloseInspector"}},
      {"read-only", true, false, {}},
      {"in design mode", false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = OpenNewEntry();
    ASSERT_NE(window, nullptr);
    // Set on the client's window after the opening, so each row opens alike and differs only when
    // it closes. The fake's own `designMode` stays false throughout.
    window->SetReadOnly(c.readOnly);
    window->SetDesignMode(c.design);
    handlers.calls.clear();
    entry->Close(outlook::olDiscard);
    EXPECT_EQ(handlers.calls, c.calls) << "the window's wrapper ends the item wrapper";
    EXPECT_FALSE(window->IsOpen());
  }
}

TEST_F(JournalBehaviourTest, TheWindowOfAnOpenThatFailedStillClosesAndItsWrapperGoes) {
  const struct {
    const char* what;
    // The handler that raises an error, which is different from one that answers false: an error
    // leaves the window open, a refusal cancels it.
    const char* failing;
    // Only a failure of the shared opening is shown to the user: the place that failed, then on a
    // new line the error number, a tab and the error text.
    JournalTexts boxes;
  } cases[] = {
      {"the shared opening failed", "CommonOpenEventHandler",
       {"oJournalItem_Open - CommonOpenEventHandler\n5\tthe handler failed"}},
      {"the window's wrapper could not be made", "NewWindowWrapper", {}},
      {"the associated opening failed", "CommonAssociatedOpenEvent[NO PROPERTYCHANGE]", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    handlers = test::ClassBehaviourHandlers{};
    handlers.raising.insert(c.failing);
    // The fake then has no window wrapper to hand out, and in the remaining row making one raises.
    // In each row the Close has to end the item wrapper without help from the window's.
    if (std::string(c.failing) != "NewWindowWrapper") handlers.windowWrapper = nullptr;
    auto window = OpenNewEntry();
    ASSERT_NE(window, nullptr) << "the window shows";
    EXPECT_EQ(handlers.boxes, c.boxes);
    EXPECT_FALSE(Wrapper().openEvent);
    EXPECT_EQ(Wrapper().eventManager, "") << "no mode word left behind";
    handlers.calls.clear();
    // Leaves an unsaved edit in the entry, so the close is tried with something that could hold it
    // back.
    entry->SetField("Subject", Variant(std::string("Typed")));
    entry->Close(outlook::olDiscard);
    EXPECT_FALSE(window->IsOpen()) << "the close is not refused";
    EXPECT_EQ(handlers.calls.back(), "CloseItem");
    EXPECT_TRUE(Wrapper().Item().IsNothing());
  }
}

}  // namespace
}  // namespace qv::items
