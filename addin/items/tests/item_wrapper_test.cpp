// The item wrappers over the client's own items and windows: which common
// handlers each class's events call and in what order, the openings that
// are cancelled, the saves and closes a handler makes of the same item, and
// the members read and set by name.
#include "addin/items/item_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/items/item_wrappers.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/outlook/application.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// Every handler the wrappers call, writing down "Handler" in call order
// (the shared write with its events switch); the answers and extra effects
// are set per test.
struct RecordedHandlers : test::RoadHandlers {
  // With this flag the shared write is noted together with its events switch. The association row
  // can then expect "CommonWriteEventHandler+events" where the other writing classes expect the
  // plain name.
  RecordedHandlers() { noteWriteEvents = true; }
};

// A class's own behaviour that writes down where the common road calls it,
// in the list of the handlers the wrapper was made with.
class RecordedClassBehaviour : public ItemClassBehaviour {
 public:
  void PrepareOpen(ItemWrapper& w) const override { Note("PrepareOpen", w); }
  // Answers no for Body alone, so one test can show both outcomes: a Subject change that reaches
  // the shared change handler, and a Body change that is logged and then kept back.
  bool HandsChangeOn(ItemWrapper& w, const std::string& name) const override {
    Note("HandsChangeOn:" + name, w);
    return name != "Body";
  }
  void BeforeSharedWrite(ItemWrapper& w) const override { Note("BeforeSharedWrite", w); }
  void AfterSharedWrite(ItemWrapper& w) const override { Note("AfterSharedWrite", w); }
  void Send(ItemWrapper& w) const override { Note("Send", w); }
  void AttachmentAdd(ItemWrapper& w, const Variant&) const override { Note("AttachmentAdd", w); }
  void Close(ItemWrapper& w) const override { Note("Close", w); }

 private:
  // Finds the list through the wrapper itself, as the behaviour object is const and holds no
  // state. It relies on the open neighbour being a RecordedHandlers, as the fixture makes it; with
  // another type the cast gives null and nothing is noted.
  static void Note(const std::string& what, ItemWrapper& w) {
    auto* handlers = dynamic_cast<RecordedHandlers*>(&w.Neighbours().open);
    if (handlers) handlers->calls.push_back("hook " + what + " (" + w.TypeName() + ")");
  }
};

// A single static object, because the behaviours table keeps the address it is given and not a
// copy. It therefore has to live longer than every fixture that uses it.
const ItemClassBehaviour& RecordedBehaviour() {
  static const RecordedClassBehaviour recorded;
  return recorded;
}

// Stands in for the routing: it listens for new windows, makes the wrapper of the wanted class and
// binds it before the item opens. The tests then act on the client's item and compare what the
// handlers noted, clearing the list between steps so that each comparison covers one event.
class ItemWrapperTest : public outlook::testing::ClientTest {
 protected:
  // The wrapper the routing would make for the next window: made and bound
  // as the window's object is announced, before the item opens.
  void WrapNextWindow(const std::string& className) {
    // The class name is captured by value because the listener outlives this call. It goes on
    // wrapping each new window until StopWrapping, so a test that opens a second window has to
    // disconnect it first to keep its wrapper.
    hook_ = session->InspectorList()->Events().On("NewInspector", [this, className](Args& a) {
      wrapper = factory.NewItemWrapper(className);
      // Returns from the listener only, not from the test. It also guards the lookup below, whose
      // result is used without a null check: a name the factory does not know stops here.
      ASSERT_TRUE(wrapper.IsObject());
      LetMember(wrapper, "ItemID", Variant(std::string("ID1")));
      // A filled alias marks the item as one of a system folder. With an empty one the controls,
      // the tab pages and the write handling are left out, so tests of that case overwrite the
      // alias in a second listener.
      LetMember(wrapper, "Alias", Variant(std::string("Contacts")));
      const auto* kind = FindItemWrapperKind(className);
      // The member that takes the window differs by class, for example SetTaskObject for the task
      // wrapper and SetContactObject for the contact wrapper, so its name is read from the class's
      // row.
      Target(wrapper).Set(kind->bindMember, a[0]);
      // Comes after the binding but still before the item's opening, which is where the flag is
      // read.
      if (killNext) LetMember(wrapper, "KillItem", Variant(true));
    });
  }
  void StopWrapping() { hook_.Disconnect(); }
  // An unchecked cast, valid only once the wrapper member holds a wrapper made by the factory or
  // by ItemWrapper::Create.
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  // The item's window opens with its wrapper; false when the opening was
  // cancelled.
  bool Open(const outlook::ItemPtr& item, const std::string& className) {
    WrapNextWindow(className);
    return item->Display() != nullptr;
  }
  // Raises the event straight on the item, without the client action that normally causes it. The
  // single argument is the cancel flag, handed over as False for a handler to change.
  void RaiseOn(const outlook::ItemPtr& item, const char* event, std::vector<std::string>* into = nullptr) {
    Args args{Variant(false)};
    item->Events().Raise(event, args);
    if (into) into->push_back(args[0].ToBool() ? "cancelled" : "went on");
  }

  // These members refer to one another downwards: the neighbours take the handlers, the tracer and
  // the behaviours by reference, and the factory takes the neighbours. Their order here is also
  // the order they are built in.
  RecordedHandlers handlers;
  modQVL::ExecutionLog tracer;
  // Left empty, so each class runs with the common behaviour until a test calls Use. Results for
  // the document class therefore differ from those of a session that gives it a behaviour of its
  // own.
  ItemClassBehaviours classes;
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();
  bool killNext = false;
  // A second listener for tests that adjust the wrapper before its item opens. It is connected
  // after the one in WrapNextWindow and counts on running after it, as it works on the wrapper
  // that one has just made.
  Connection extraHook;
  // Used in place of WrapNextWindow by the test that creates its wrapper itself, so that no second
  // wrapper is made for the same window.
  Connection hookOwn;

 private:
  Connection hook_;
};

// Gives an item the class can be bound to; the contact wrapper, for one, refuses a window with a
// mail item. A name not listed here, such as clsMailItem, falls through to a mail item.
std::int32_t ItemTypeFor(const std::string& className) {
  if (className == "clsContactItem" || className == "clsAssociations") return outlook::olContactItem;
  if (className == "clsTaskItem" || className == "clsPublicTaskItem") return outlook::olTaskItem;
  if (className == "clsAppointmentItem" || className == "clsPublicAppointments" || className == "clsMeetingItem") {
    return outlook::olAppointmentItem;
  }
  if (className == "clsJournalItem") return outlook::olJournalItem;
  if (className == "clsDocumentItem" || className == "clsPostItem") return outlook::olPostItem;
  return outlook::olMailItem;
}

TEST_F(ItemWrapperTest, EachClassHandsItsEventsToTheCommonHandlersItsRowNames) {
  using V = std::vector<std::string>;
  // Comes first in every class's opening, whatever its row adds, because a refusal here has to
  // stop the opening before any shared open handler has run.
  const V opened{"SetAssociated"};
  // The window's parts, made for every class once the shared opening is
  // through (the alias is not empty).
  const V window{"MapItemControls", "NewCommandBar", "InitializeMultiPage", "NewWindowWrapper"};
  // The change is logged before it is handed on. A class that hears no changes has an empty list
  // in its row instead.
  const V changed{"LogFieldChanges:Mileage", "CommonPropertyChangeEventHandler:Mileage"};
  // An empty list is a real expectation, since the whole call list is compared: the class must
  // call nothing at that event. The open and close columns hold only the class's own part, which
  // the loop sets between the steps common to all rows.
  const struct {
    const char* className;
    V open, change, write, send, close;
  } cases[] = {
      // The contact's association and save at the first write are its own
      // (its class behaviour), not the common road's. A new item's write
      // ends, once the item is stored, with the history of its changes.
      {"clsContactItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"},
       changed,
       {"CommonWriteEventHandler", "WriteFirstSaveHistory"},
       {},
       {}},
      {"clsDocumentItem",
       {"CommonOpenEventHandler", "SearchFormItemOpen"},
       changed,
       {"CommonWriteEventHandler", "WriteNewItemID", "CommonSaveEventHandler", "WriteFirstSaveHistory"},
       {},
       {"CommonSaveEventHandler", "CommonCloseEventHandler"}},
      // The meeting wrapper hears no changes and no writes.
      {"clsMeetingItem", {"CommonAssociatedOpenEvent"}, {}, {}, {}, {}},
      {"clsAppointmentItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"},
       changed,
       {"CommonWriteEventHandler", "WriteNewItemID", "WriteFirstSaveHistory"},
       {},
       {"CommonSaveEventHandler"}},
      {"clsPublicAppointments", {"CommonAssociatedOpenEvent"}, changed, {}, {}, {}},
      {"clsTaskItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"},
       changed,
       {"CommonWriteEventHandler", "WriteNewItemID", "WriteFirstSaveHistory"},
       {"CommonSendEventHandler"},
       {"CommonSaveEventHandler", "CommonCloseEventHandler"}},
      {"clsPublicTaskItem", {"CommonAssociatedOpenEvent"}, changed, {}, {}, {}},
      {"clsJournalItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"},
       changed,
       {"CommonWriteEventHandler", "WriteNewItemID", "WriteQvUserName", "WriteFirstSaveHistory"},
       {},
       {"CommonSaveEventHandler", "CommonCloseEventHandler"}},
      {"clsAssociations",
       {"CommonOpenEventHandler", "AssociationItemOpen", "CommonAssociatedOpenEvent"},
       changed,
       {"CommonWriteEventHandler+events", "WriteNewItemID", "AssociationRelationship", "WriteFirstSaveHistory"},
       {},
       {"CommonSaveEventHandler"}},
      {"clsPostItem", {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"}, changed, {}, {}, {"CommonSaveEventHandler"}},
      {"clsMailItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent", "SearchFormItemOpen"},
       changed,
       {},
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    handlers.calls.clear();
    auto item = NewItem(ItemTypeFor(c.className));
    ASSERT_TRUE(Open(item, c.className));

    // For the contact this makes seven calls: SetAssociated, its two open handlers, then
    // MapItemControls, NewCommandBar, InitializeMultiPage and NewWindowWrapper.
    V expected = opened;
    expected.insert(expected.end(), c.open.begin(), c.open.end());
    expected.insert(expected.end(), window.begin(), window.end());
    EXPECT_EQ(handlers.calls, expected) << "Open";
    EXPECT_TRUE(Wrapper().openEvent);
    EXPECT_FALSE(Wrapper().itemChanged);
    EXPECT_TRUE(Wrapper().newItem) << "an item never stored";

    handlers.calls.clear();
    item->SetField("Mileage", Variant(std::string("12")));
    EXPECT_EQ(handlers.calls, c.change);
    // The flag follows from hearing the change: the meeting wrapper, whose list is empty, keeps
    // itemChanged False although the field did change.
    EXPECT_EQ(Wrapper().itemChanged, !c.change.empty());

    handlers.calls.clear();
    // Clears itemChanged for the classes that handle writes, which the close below depends on.
    // Classes with an empty write list must still let the client store the item.
    item->Save();
    EXPECT_EQ(handlers.calls, c.write) << "Write";
    EXPECT_FALSE(item->EntryId().empty()) << "the write went on";

    handlers.calls.clear();
    // Raised by hand on every item type, so the classes without a send handler are shown to stay
    // silent; the task is the only row that expects a call.
    RaiseOn(item, "Send");
    EXPECT_EQ(handlers.calls, c.send) << "Send";

    handlers.calls.clear();
    // The save just above left nothing unsaved. That matters to the close column, because
    // CommonSaveEventHandler is left out of a close while changes are still pending.
    item->Close(outlook::olDiscard);
    V closing{"SaveAndCloseInspector"};
    closing.insert(closing.end(), c.close.begin(), c.close.end());
    closing.push_back("CloseItem");
    EXPECT_EQ(handlers.calls, closing) << "Close";
    EXPECT_TRUE(Wrapper().Item().IsNothing()) << "let go by the close, with or without ShutDown by name";
    handlers.calls.clear();
    // A change made after the close proves that the wrapper stopped listening, not only that it
    // dropped its reference to the item.
    item->SetField("Mileage", Variant(std::string("13")));
    EXPECT_TRUE(handlers.calls.empty()) << "nothing heard after the close";
  }
}

TEST_F(ItemWrapperTest, AnOpeningRefusedBeforeTheWindowShowsTakesTheWrapperAwayWithIt) {
  const struct {
    const char* name;
    const char* refuser;  // the handler that answers False, or "KillItem"
  } cases[] = {{"the routing killed the window", "KillItem"}, {"no associated item", "SetAssociated"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handlers.calls.clear();
    handlers.answers.clear();
    // Exactly one refusal is active in each row: either the flag is raised on the wrapper or the
    // named handler answers no, with the answers of the earlier row cleared.
    killNext = std::string(c.refuser) == "KillItem";
    if (!killNext) handlers.answers[c.refuser] = false;
    auto item = NewItem(outlook::olContactItem);
    EXPECT_FALSE(Open(item, "clsContactItem")) << "no window shows";
    // True in both rows, although only the first one sets it from outside: when SetAssociated says
    // no, the wrapper raises KillItem itself.
    EXPECT_TRUE(GetMember(wrapper, "KillItem").ToBool());
    EXPECT_FALSE(GetMember(wrapper, "OpenEvent").ToBool());
    ASSERT_FALSE(handlers.calls.empty());
    // An opening refused this early ends with DropUnopenedWrapper. One refused later, by an
    // associated-open handler, ends with CloseItem, as the next test shows.
    EXPECT_EQ(handlers.calls.back(), "DropUnopenedWrapper");
    for (const auto& call : handlers.calls) {
      EXPECT_NE(call, "CommonOpenEventHandler");
      EXPECT_NE(call, "NewWindowWrapper");
    }
    EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing());
  }
  killNext = false;
}

TEST_F(ItemWrapperTest, AnAssociatedOpeningThatSaysNoCancelsTheOpenAndClosesTheWrapper) {
  // clsAssociations is used because its opening calls both of these handlers, so either one can be
  // made the refuser with the same class.
  for (const char* refuser : {"CommonAssociatedOpenEvent", "AssociationItemOpen"}) {
    SCOPED_TRACE(refuser);
    handlers.calls.clear();
    handlers.answers.clear();
    handlers.answers[refuser] = false;
    auto item = NewItem(outlook::olContactItem);
    EXPECT_FALSE(Open(item, "clsAssociations"));
    ASSERT_FALSE(handlers.calls.empty());
    // By now the shared opening has begun, so the wrapper goes the way of a closed item and not of
    // one that was dropped before it opened.
    EXPECT_EQ(handlers.calls.back(), "CloseItem");
    EXPECT_FALSE(GetMember(wrapper, "OpenEvent").ToBool());
  }
}

TEST_F(ItemWrapperTest, APublicCopyWhoseContactCannotBeSavedDoesNotOpen) {
  auto contact = SavedContact("Ann Contact");
  const struct {
    bool saved;
    bool opens;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    handlers.calls.clear();
    handlers.boxes.clear();
    // The answer to whether the associated contact could be saved. On no the public task must show
    // one message and not open; on yes it opens without a message.
    handlers.answers["ItemWasSaved"] = c.saved;
    auto task = NewItem(outlook::olTaskItem);
    WrapNextWindow("clsPublicTaskItem");
    // Gives the wrapper its contact between the binding and the opening. The check on the contact
    // is made as the task opens, so assigning it after Display would be too late.
    extraHook = session->InspectorList()->Events().On("NewInspector", [&](Args&) {
      Target(wrapper).Set("Associated", Variant(std::static_pointer_cast<Object>(contact)));
    });
    EXPECT_EQ(task->Display() != nullptr, c.opens);
    EXPECT_EQ(handlers.boxes.empty(), c.opens);
    if (!c.opens) {
      EXPECT_EQ(handlers.boxes[0], "Cannot create a New Item until all required fields have been filled in!");
    }
  }
}

TEST_F(ItemWrapperTest, AWriteTheCommonHandlerRefusesSavesNothing) {
  handlers.answers["CommonWriteEventHandler"] = false;
  auto item = NewItem(outlook::olContactItem);
  ASSERT_TRUE(Open(item, "clsContactItem"));
  handlers.calls.clear();
  item->Save();
  // The refusal ends the write at once: WriteFirstSaveHistory, which follows in an accepted first
  // save of a contact, must not appear.
  EXPECT_EQ(handlers.calls, std::vector<std::string>{"CommonWriteEventHandler"});
  EXPECT_TRUE(item->EntryId().empty()) << "the write was cancelled";
}

TEST_F(ItemWrapperTest, TheSaveAHandlerMakesInsideTheWriteIsNotHandledAgain) {
  auto item = NewItem(outlook::olContactItem);
  ASSERT_TRUE(Open(item, "clsContactItem"));
  // The handler saves the very item whose Write event is running. Were that inner save handled
  // too, it would call this handler again, which would save again, without end.
  handlers.effects["CommonWriteEventHandler"] = [](const Variant& w) {
    CallMember(GetMember(w, "GetClassItem"), "Save");
  };
  handlers.calls.clear();
  item->SetField("FullName", Variant(std::string("Bob Saved")));
  handlers.calls.clear();
  item->Save();
  // The first save's history is written once, by the outer save.
  EXPECT_EQ(handlers.calls, (std::vector<std::string>{"CommonWriteEventHandler", "WriteFirstSaveHistory"}));
  EXPECT_FALSE(item->EntryId().empty());
  // A later save of a later change is handled again.
  item->SetField("FullName", Variant(std::string("Bob Saved Again")));
  handlers.calls.clear();
  item->Save();
  // The history is missing this time because the first save ended NewItem. The write itself is
  // handled, which shows that the guard against the inner save was lowered again.
  EXPECT_EQ(handlers.calls, (std::vector<std::string>{"CommonWriteEventHandler"}));
}

TEST_F(ItemWrapperTest, TheCloseAHandlerMakesOfTheSameWindowIsNotHandledAgain) {
  auto item = NewItem(outlook::olContactItem);
  item->SetField("FullName", Variant(std::string("Cy Closed")));
  // Stored before the window opens, so the close finds neither a new nor a changed item and its
  // list holds only the steps that come with every close.
  item->Save();
  ASSERT_TRUE(Open(item, "clsContactItem"));
  // Closes the same item from inside its Close event. The inner close must not start the steps
  // over, or SaveAndCloseInspector would be noted twice and this effect would run again.
  handlers.effects["SaveAndCloseInspector"] = [](const Variant& w) {
    CallMember(GetMember(w, "GetClassItem"), "Close", {Variant(std::int32_t{outlook::olDiscard})});
  };
  handlers.calls.clear();
  item->Close(outlook::olDiscard);
  EXPECT_EQ(handlers.calls, (std::vector<std::string>{"SaveAndCloseInspector", "CloseItem"}));
}

TEST_F(ItemWrapperTest, ChangesNotYetSavedAreLeftToTheClientsQuestionAtTheClose) {
  // The item was never stored, so its EntryID alone tells what the client did: closing with olSave
  // gives it one, closing with olDiscard leaves it empty. The wrapper's own save handler must stay
  // out of both.
  const struct {
    const char* name;
    std::int32_t mode;
    bool savedByHandler;
    bool stored;
  } cases[] = {
      {"closed keeping the changes", outlook::olSave, false, true},
      {"closed dropping them", outlook::olDiscard, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A class whose Close runs the save handler for an item with nothing
    // unsaved.
    auto item = NewItem(outlook::olTaskItem);
    ASSERT_TRUE(Open(item, "clsTaskItem"));
    item->SetField("Subject", Variant(std::string("Dee Unsaved")));
    handlers.calls.clear();
    item->Close(c.mode);
    const bool saveHandler =
        std::find(handlers.calls.begin(), handlers.calls.end(), "CommonSaveEventHandler") != handlers.calls.end();
    EXPECT_EQ(saveHandler, c.savedByHandler);
    EXPECT_EQ(!item->EntryId().empty(), c.stored) << "the client's choice stands";
    EXPECT_EQ(handlers.calls.back(), "CloseItem");
  }
}

TEST_F(ItemWrapperTest, AReadOnlyOrDesignWindowIsNotSavedAndClosedByTheWrapper) {
  const struct {
    bool readOnly, design, saveAndClose;
  } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    handlers.calls.clear();
    auto item = NewItem(outlook::olTaskItem);
    ASSERT_TRUE(Open(item, "clsTaskItem"));
    // The window is reached through the wrapper's item, which shows it is the one the wrapper will
    // examine, and cast to the client's type to get at its two switches.
    auto window = std::dynamic_pointer_cast<outlook::Inspector>(GetMember(wrapper, "GetClassItem")
                                                                     .AsObject()
                                                                     ->Get("GetInspector")
                                                                     .AsObject());
    ASSERT_TRUE(window);
    window->SetReadOnly(c.readOnly);
    window->SetDesignMode(c.design);
    handlers.calls.clear();
    item->Close(outlook::olDiscard);
    ASSERT_FALSE(handlers.calls.empty());
    // Only the first call is examined. When the window is read-only or in design mode the other
    // closing steps still run, so the list is not empty but begins with something else.
    EXPECT_EQ(handlers.calls.front() == "SaveAndCloseInspector", c.saveAndClose) << handlers.calls.front();
  }
}

TEST_F(ItemWrapperTest, AFailingHandlerIsPassedOverAndAFailingTestLetsTheOpeningGoOn) {
  // Names are matched against the notes, so only the log of Subject fails, not that of other
  // fields. An error in SetAssociated or in the associated opening is not taken for the answer no,
  // and the window still opens.
  handlers.raising = {"SetAssociated", "LogFieldChanges:Subject", "CommonAssociatedOpenEvent"};
  auto item = NewItem(outlook::olTaskItem);
  EXPECT_TRUE(Open(item, "clsTaskItem"));
  EXPECT_TRUE(GetMember(wrapper, "OpenEvent").ToBool());
  handlers.calls.clear();
  item->SetField("Subject", Variant(std::string("Still heard")));
  // The failing log is noted because it was called, and the shared change handler after it still
  // gets its turn.
  EXPECT_EQ(handlers.calls,
            (std::vector<std::string>{"LogFieldChanges:Subject", "CommonPropertyChangeEventHandler:Subject"}));
}

TEST_F(ItemWrapperTest, TheWindowWrapperGetsTheWindowAndTheAliasOrTheMailsItemID) {
  // The contact's window wrapper is told the alias and the mail's the ItemID. Of the two, only the
  // mail wrapper raises ItemCloseEvent when its item closes.
  const struct {
    const char* className;
    const char* member;
    const char* value;
    bool toldOfClose;
  } cases[] = {{"clsContactItem", "Alias", "Contacts", false}, {"clsMailItem", "ItemID", "ID1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    handlers.windowWrapper = FakeWrapper::Make("clsInspector");
    // Every value starts empty or False, so whatever is found later was put there by the item
    // wrapper.
    handlers.windowWrapper->With("ActiveInspector", Variant::Nothing())
        .With("Alias", Variant(std::string()))
        .With("ItemID", Variant(std::string()))
        .With("ItemCloseEvent", Variant(false));
    auto item = NewItem(ItemTypeFor(c.className));
    ASSERT_TRUE(Open(item, c.className));
    EXPECT_EQ(handlers.windowWrapper->Value(c.member).ToString(), c.value);
    auto window = handlers.windowWrapper->Value("ActiveInspector");
    ASSERT_TRUE(window.IsObject());
    // Object identity is compared, so the window wrapper must hold the item's own window and not
    // another one that happens to show the same item.
    EXPECT_EQ(window.AsObject(), item->GetInspector());
    EXPECT_TRUE(Wrapper().WindowWrapper().IsObject());
    item->Close(outlook::olDiscard);
    EXPECT_EQ(handlers.windowWrapper->Value("ItemCloseEvent").ToBool(), c.toldOfClose);
  }
}

TEST_F(ItemWrapperTest, AShutDownWrapperHearsNothingMore) {
  auto item = NewItem(outlook::olJournalItem);
  ASSERT_TRUE(Open(item, "clsJournalItem"));
  // Called while the window is still open, so the silence that follows comes from ShutDown and not
  // from a close. The save below still reaches the client; only the wrapper no longer hears it.
  CallMember(wrapper, "ShutDown");
  handlers.calls.clear();
  item->SetField("Subject", Variant(std::string("Unheard")));
  item->Save();
  EXPECT_TRUE(handlers.calls.empty());
  EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing());
  EXPECT_EQ(GetMember(GetMember(wrapper, "Controls"), "Count").ToLong(), 0);
}

TEST_F(ItemWrapperTest, TheMembersReadBackWhatIsAssignedByName) {
  wrapper = factory.NewItemWrapper("clsTaskItem");
  EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing()) << "not bound yet";
  EXPECT_TRUE(GetMember(wrapper, "FieldChanges").IsNothing()) << "unset until the first change";
  EXPECT_EQ(GetMember(GetMember(wrapper, "Controls"), "Count").ToLong(), 0);
  EXPECT_TRUE(GetMember(wrapper, "QVCommandBar").IsNothing());
  const char* texts[] = {"ItemID", "Alias", "AssociatedAlias", "EventManager"};
  for (const char* name : texts) {
    // Each text carries its own member's name, so two members that shared one store would not pass
    // unnoticed.
    LetMember(wrapper, name, Variant(std::string(name) + " value"));
    EXPECT_EQ(GetMember(wrapper, name).ToString(), std::string(name) + " value");
  }
  const char* flags[] = {"NewItem", "ItemChanged", "KillItem", "OpenEvent"};
  for (const char* name : flags) {
    EXPECT_FALSE(GetMember(wrapper, name).ToBool()) << name;
    LetMember(wrapper, name, Variant(true));
    EXPECT_TRUE(GetMember(wrapper, name).ToBool()) << name;
  }
  // Assigning the associated item runs CommonAssociatedProperty; Nothing
  // is kept as it is and leaves the associated alias alone.
  auto contact = SavedContact("Dee Associated");
  handlers.calls.clear();
  // Set is needed, as an object is assigned. It runs the shared handler and keeps the item,
  // whereas assigning Nothing further down only clears it.
  Target(wrapper).Set("Associated", Variant(std::static_pointer_cast<Object>(contact)));
  EXPECT_EQ(handlers.calls, std::vector<std::string>{"CommonAssociatedProperty"});
  EXPECT_EQ(GetMember(wrapper, "Associated").AsObject(), contact);
  handlers.calls.clear();
  Target(wrapper).Set("Associated", Variant::Nothing());
  EXPECT_TRUE(GetMember(wrapper, "Associated").IsNothing());
  // Still the text from the loop above: clearing the associated item does not clear its alias.
  EXPECT_EQ(GetMember(wrapper, "AssociatedAlias").ToString(), "AssociatedAlias value");
  EXPECT_TRUE(handlers.calls.empty());
  // The member exists on the task wrapper, as its row in the member table below shows, so the
  // error comes from calling it and not from a missing name.
  auto raised = CaughtError([&] { CallMember(wrapper, "SetSubject"); });
  ASSERT_TRUE(raised) << "the subject of linked items is not made here";
}

TEST_F(ItemWrapperTest, EachClassAnswersExactlyTheMembersOfItsRowByName) {
  // One column per class, in the routing's order: contact, document,
  // meeting, appointment, public appointment, task, public task, journal,
  // association, post, mail.
  const struct {
    const char* member;
    const char* classes;
  } rows[] = {
      {"ItemID", "YYYYYYYYYYY"},           {"Alias", "YYYYYYYYYYY"},
      {"GetClassItem", "YYYYYYYYYYY"},     {"ShutDown", "YYNYNYNYYYY"},
      {"ScriptGlobals", "YNNNNNNNNNN"},    {"Body", "YNNNNNNNNNN"},
      {"RippleFields", "YNNNNNNNYNN"},     {"EventManager", "YYNYNYNYYYY"},
      {"NewItem", "YYNYNYNYYYN"},          {"FieldChanges", "YYNYNYNYYYN"},
      {"ScriptControl", "YYNYNYNYYYY"},    {"OpenEvent", "YYNYYYNYYYY"},
      {"ControlEvents", "YYNYNYNYYYY"},    {"AssociatedAlias", "YYNYYYYYYYY"},
      {"UpdateLinks", "YYNYYYYYYYY"},      {"Controls", "YYNYYYYYYYY"},
      {"ItemChanged", "YYNYYYYYYYY"},      {"KillItem", "YYNYYYYYYYY"},
      {"ViewControlHeight", "YYNYYYYYNNY"}, {"QVCommandBar", "YYNYYYYYNNY"},
      {"Associated", "YYNYYYYYYYY"},       {"RefreshParameters", "NNNNNNNNNYN"},
      {"SaveSentMessageFolder", "NNNNNNNNNNY"}, {"OpenMail", "NNNNNNNNNNY"},
      {"AutoSave", "NNNNNNNNNNY"},         {"SearchForm", "NNNNNNNNNNY"},
      {"Links", "NNNNNNNNNNY"},            {"ReplyMail", "NNNNNNNNNNY"},
      {"AskCopy", "NNNNNNNNNNY"},          {"QuorvelItem", "NNNNNNNNNNY"},
      {"LinkRecipients", "NNNYNYNNNNN"},   {"SetSubject", "NNNYNYNNNNN"},
      {"PersonalCalendarItem", "NNNNYNNNNNN"}, {"PersonalTaskItem", "NNNNNNYNNNN"},
      {"OpenLink", "NNNNNNNNYNN"},         {"xVerifyAssociation", "NNNNNNNNYNN"},
  };
  const auto kinds = ItemWrapperKinds();
  // Has to stop the test when it fails, because the loop uses the class number as an index into
  // strings of eleven letters.
  ASSERT_EQ(kinds.size(), 11U);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].className);
    Variant w = factory.NewItemWrapper(kinds[k].className);
    ASSERT_TRUE(w.IsObject());
    EXPECT_EQ(Target(w).TypeName(), kinds[k].className);
    EXPECT_TRUE(HasMember(w, kinds[k].bindMember));
    // Compares both ways: a missing member fails a Y, and a member the class should not have fails
    // an N.
    for (const auto& row : rows) EXPECT_EQ(HasMember(w, row.member), row.classes[k] == 'Y') << row.member;
  }
  // The routing asks for them through its own factory interface.
  inspectors::ItemWrapperFactory& routing = factory;
  EXPECT_EQ(Target(routing.NewItemWrapper("clsJournalItem")).TypeName(), "clsJournalItem");
  // A name without a row gives Nothing, not an error, so callers have to test the result before
  // they bind it.
  EXPECT_TRUE(factory.NewItemWrapper("clsExplorer").IsNothing());
  EXPECT_TRUE(factory.NewItemWrapper("clscontactitem").IsNothing()) << "the routing's names, exactly";
}

TEST_F(ItemWrapperTest, TheFaceOfEachClassAnswersTheMembersOfItsRowAndRaisesForTheOthers) {
  // The face the add-in's own C++ reaches a wrapper through answers exactly
  // what the class's member table answers by name, and a member the class
  // lacks raises 438 through either.
  using M = runtime::WrapperMember;
  // These may be answered or not depending on the class, so each is compared with the member table
  // by name and no second list of expected answers has to be kept.
  const std::vector<M> members = {M::ClassItem,     M::ItemID,        M::Alias,         M::EventManager,
                                  M::Associated,    M::AssociatedAlias, M::OpenEvent,   M::NewItem,
                                  M::ItemChanged,   M::KillItem,      M::UpdateLinks,   M::FieldChanges,
                                  M::ShutDown,      M::ScriptControl, M::ScriptGlobals, M::ControlEvents,
                                  M::QVCommandBar,  M::SetSubject,    M::ReplyMail,     M::OpenMail,
                                  M::SearchForm,    M::Controls,      M::AutoSave};
  // These belong to the face but to none of the eleven item classes, so the expected answer is a
  // plain no.
  const std::vector<M> never = {M::ParentItemClass, M::SetObject,        M::ItemCloseEvent,
                                M::ListLoaded,      M::ActiveInspector,  M::ExplorerObject,
                                M::SetExplorerObject, M::IsSearchForm,   M::SetupQuorvelCommandBar,
                                M::IsDefault,       M::ViewControl};
  for (const auto& kind : ItemWrapperKinds()) {
    SCOPED_TRACE(kind.className);
    Variant w = factory.NewItemWrapper(kind.className);
    // A plain pointer into the object that the Variant holds; it is good only while that Variant
    // lives, which is why both stay within the loop body.
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(w);
    ASSERT_NE(face, nullptr);
    for (M m : members) {
      const std::string name(runtime::WrapperMemberName(m));
      EXPECT_EQ(face->Answers(m), HasMember(w, name)) << name;
    }
    for (M m : never) EXPECT_FALSE(face->Answers(m)) << runtime::WrapperMemberName(m);
    // Left out of the two lists because its name by row varies: kind.personalMember gives it, and
    // is null for a class without such a member.
    EXPECT_EQ(face->Answers(M::PersonalItem), kind.personalMember != nullptr);
    if (kind.personalMember) {
      EXPECT_TRUE(HasMember(w, kind.personalMember));
    }
    // The setter is called only on faces that deny the member, to show that the denial and the
    // error agree. In the table above these are the meeting, the public appointment and the public
    // task.
    if (!face->Answers(M::EventManager)) {
      EXPECT_EQ(ErrorNumberOf([&] { face->SetEventManager("Close"); }), err::NoSuchMember);
    }
    if (!face->Answers(M::ShutDown)) {
      EXPECT_EQ(ErrorNumberOf([&] { face->ShutDown(); }), err::NoSuchMember);
    }
    // Needs no condition, as SetObject is among the members that no item class answers.
    EXPECT_EQ(ErrorNumberOf([&] { face->SetObject(Variant::Nothing()); }), err::NoSuchMember);
  }
}

TEST_F(ItemWrapperTest, TheFaceReadsAndWritesWhatTheMembersByNameDo) {
  Variant w = factory.NewItemWrapper("clsContactItem");
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(w);
  ASSERT_NE(face, nullptr);
  // Written through the face and read by name below, with Alias going the other way, so both roads
  // must use the same store and not copies of it.
  face->SetItemID("E1");
  face->SetEventManager("Save and Close");
  face->SetAssociatedAlias("Companies");
  face->SetOpenEvent(true);
  face->SetKillItem(true);
  EXPECT_EQ(GetMember(w, "ItemID").ToString(), "E1");
  EXPECT_EQ(GetMember(w, "EventManager").ToString(), "Save and Close");
  EXPECT_EQ(GetMember(w, "AssociatedAlias").ToString(), "Companies");
  EXPECT_TRUE(GetMember(w, "OpenEvent").ToBool());
  EXPECT_TRUE(GetMember(w, "KillItem").ToBool());
  LetMember(w, "Alias", Variant("Contacts"));
  EXPECT_EQ(face->Alias(), "Contacts");
  // FieldChanges takes a Collection or Nothing, whichever way it comes.
  EXPECT_EQ(ErrorNumberOf([&] { face->SetFieldChanges(Variant("text")); }), err::TypeMismatch);
  auto changes = Collection::Create();
  face->SetFieldChanges(Variant(std::static_pointer_cast<Object>(changes)));
  EXPECT_EQ(GetMember(w, "FieldChanges").AsObject(), changes);
  // The associated item runs CommonAssociatedProperty as the Set by name does.
  auto contact = SavedContact("Dee Associated");
  // Cleared after the contact is made, so the single expected note can only come from the
  // assignment.
  handlers.calls.clear();
  face->SetAssociated(Variant(std::static_pointer_cast<Object>(contact)));
  EXPECT_EQ(handlers.calls, std::vector<std::string>{"CommonAssociatedProperty"});
  EXPECT_EQ(face->Associated().AsObject(), contact);
}

TEST_F(ItemWrapperTest, AutoSaveThroughTheFaceIsTheMailWrappersFlag) {
  // Only the mail wrapper has AutoSave: the contact's face refuses it as its
  // member table does.
  Variant mailWrapper = factory.NewItemWrapper("clsMailItem");
  auto& mail = runtime::RequireAddinObject<runtime::WrapperFace>(mailWrapper);
  // Starts from True, so that the False set through the face is a visible change and not the value
  // the flag might have had anyway.
  LetMember(mailWrapper, "AutoSave", Variant(true));
  mail.SetAutoSave(false);
  EXPECT_FALSE(GetMember(mailWrapper, "AutoSave").ToBool());
  mail.SetAutoSave(true);
  EXPECT_TRUE(GetMember(mailWrapper, "AutoSave").ToBool());
  Variant contactWrapper = factory.NewItemWrapper("clsContactItem");
  auto& contact = runtime::RequireAddinObject<runtime::WrapperFace>(contactWrapper);
  // The error number is the same through the face and by name, so a caller can treat a missing
  // member alike whichever way it came.
  EXPECT_EQ(ErrorNumberOf([&] { contact.SetAutoSave(false); }), err::NoSuchMember);
  EXPECT_EQ(ErrorNumberOf([&] { LetMember(contactWrapper, "AutoSave", Variant(false)); }), err::NoSuchMember);
}

TEST_F(ItemWrapperTest, TheContactWrapperBindsContactsOnly) {
  auto mail = NewItem(outlook::olMailItem);
  // Taken from the item without showing it, so no opening runs and only the binding is tested.
  auto window = mail->GetInspector();
  Variant contactWrapper = factory.NewItemWrapper("clsContactItem");
  auto refused = CaughtError([&] { Target(contactWrapper).Set("SetContactObject", Variant(ObjectPtr(window))); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Number(), err::TypeMismatch);
  // The refused binding leaves the wrapper unbound. The mail wrapper below takes the same window,
  // which shows that the item's type was the reason and not the window.
  EXPECT_TRUE(GetMember(contactWrapper, "GetClassItem").IsNothing());
  Variant mailWrapper = factory.NewItemWrapper("clsMailItem");
  LetMember(mailWrapper, "SetMailObject", Variant(ObjectPtr(window)));
  EXPECT_EQ(GetMember(mailWrapper, "GetClassItem").AsObject(), mail);
}

TEST_F(ItemWrapperTest, OpenMailTakesTheItemInAndOpensItAgain) {
  auto first = NewItem(outlook::olMailItem);
  ASSERT_TRUE(Open(first, "clsMailItem"));
  auto second = NewItem(outlook::olMailItem);
  second->SetField("Subject", Variant(std::string("Second")));
  // Saved so that it has an EntryID, which OpenMail is expected to copy into the wrapper's ItemID.
  second->Save();
  // The second item is opened again by OpenMail. With the listener still connected, its window
  // would get a new wrapper and the one under test would be replaced.
  StopWrapping();
  handlers.calls.clear();
  CallMember(wrapper, "OpenMail", {Variant(std::static_pointer_cast<Object>(second))});
  EXPECT_EQ(GetMember(wrapper, "GetClassItem").AsObject(), second);
  EXPECT_EQ(GetMember(wrapper, "ItemID").ToString(), second->EntryId());
  ASSERT_FALSE(handlers.calls.empty());
  // The opening runs from its start for the second item, beginning with SetAssociated as for a
  // fresh window.
  EXPECT_EQ(handlers.calls.front(), "SetAssociated");
  EXPECT_TRUE(GetMember(wrapper, "OpenEvent").ToBool());
  handlers.calls.clear();
  second->SetField("Subject", Variant(std::string("Heard")));
  EXPECT_FALSE(handlers.calls.empty()) << "the new item's events are heard";
  handlers.calls.clear();
  // The wrapper must have let go of the first item's events when it took the second, or one
  // wrapper would answer for two items.
  first->SetField("Subject", Variant(std::string("Not heard")));
  EXPECT_TRUE(handlers.calls.empty()) << "the first item's are not";
}

// ----- the contract's common road -------------------------------------------------------

TEST_F(ItemWrapperTest, TheSystemsOwnChangesWhileTheWindowOpensAreNoUserEdits) {
  auto item = NewItem(outlook::olContactItem);
  std::vector<bool> changedDuringOpen;
  // Changes the item from inside the shared open handler, when OpenEvent is still down, and notes
  // at once how the wrapper counted it. The captures are by reference and are used only while this
  // test runs.
  handlers.effects["CommonOpenEventHandler"] = [&](const Variant& w) {
    item->SetField("Mileage", Variant(std::string("set by the opening")));
    changedDuringOpen.push_back(GetMember(w, "ItemChanged").ToBool());
  };
  ASSERT_TRUE(Open(item, "clsContactItem"));
  EXPECT_EQ(changedDuringOpen, std::vector<bool>{false}) << "noted, not counted as the user's";
  // The change is still logged: only the flag that would mark it as the user's edit is withheld
  // during the opening.
  EXPECT_NE(std::find(handlers.calls.begin(), handlers.calls.end(), "LogFieldChanges:Mileage"), handlers.calls.end());
  EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
  EXPECT_TRUE(GetMember(wrapper, "OpenEvent").ToBool());
}

TEST_F(ItemWrapperTest, TheWrapperPumpsMessagesBeforeItsWindowWrapperHasTheWindowWhileItsOpenIsUnfinished) {
  handlers.windowWrapper = FakeWrapper::Make("clsInspector");
  handlers.windowWrapper->With("ActiveInspector", Variant::Nothing()).With("Alias", Variant(std::string()));
  std::vector<std::string> seen;
  // Takes a snapshot each time messages are pumped. Two entries in the result mean that it
  // happened once, before OpenEvent was raised and before the window wrapper was given its window.
  handlers.effects["DoEvents"] = [&](const Variant& w) {
    seen.push_back(GetMember(w, "OpenEvent").ToBool() ? "open" : "opening");
    seen.push_back(handlers.windowWrapper->Value("ActiveInspector").IsNothing() ? "no window yet" : "window");
  };
  auto item = NewItem(outlook::olTaskItem);
  ASSERT_TRUE(Open(item, "clsTaskItem"));
  EXPECT_EQ(seen, (std::vector<std::string>{"opening", "no window yet"}));
  EXPECT_FALSE(handlers.windowWrapper->Value("ActiveInspector").IsNothing());
  item->Close(outlook::olDiscard);
}

TEST_F(ItemWrapperTest, AWriteIsHandledOnlyForAChangedOrNewItemOfASystemFolderInAnEditableOpenWindow) {
  // A write is handled when the alias is filled, OpenEvent is up, the window is editable and the
  // item is new or changed. The last three rows each break one of these while a change is pending;
  // the unchanged stored item fails only the last.
  const struct {
    const char* name;
    bool stored;        // the item was stored before its window opened
    const char* alias;  // the wrapper's Alias
    bool change;        // the user changes a field before the save
    bool lowerOpenEvent;
    bool readOnly;
    bool handled;
  } cases[] = {
      {"a new item", false, "Contacts", false, false, false, true},
      {"a changed stored item", true, "Contacts", true, false, false, true},
      {"an unchanged stored item", true, "Contacts", false, false, false, false},
      {"the system's own save (OpenEvent lowered)", false, "Contacts", true, true, false, false},
      {"an item outside the system folders", false, "", true, false, false, false},
      {"a read-only window", true, "Contacts", true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = NewItem(outlook::olContactItem);
    if (c.stored) {
      item->SetField("FullName", Variant(std::string("Eve Stored")));
      item->Save();
    }
    WrapNextWindow("clsContactItem");
    // Runs after the listener of WrapNextWindow and replaces the alias it set, so the opening
    // already works with the row's value.
    extraHook = session->InspectorList()->Events().On(
        "NewInspector", [&](Args&) { LetMember(wrapper, "Alias", Variant(std::string(c.alias))); });
    ASSERT_NE(item->Display(), nullptr);
    extraHook.Disconnect();
    if (c.change) item->SetField("Mileage", Variant(std::string("7")));
    // Lowered after the change has been counted, so the item is both new and changed and only
    // OpenEvent can be what keeps the write from being handled.
    if (c.lowerOpenEvent) LetMember(wrapper, "OpenEvent", Variant(false));
    if (c.readOnly) {
      auto window = std::dynamic_pointer_cast<outlook::Inspector>(item->GetInspector());
      ASSERT_TRUE(window);
      window->SetReadOnly(true);
    }
    handlers.calls.clear();
    item->Save();
    const bool written =
        std::find(handlers.calls.begin(), handlers.calls.end(), "CommonWriteEventHandler") != handlers.calls.end();
    EXPECT_EQ(written, c.handled);
    if (!c.handled) {
      EXPECT_TRUE(handlers.calls.empty());
    }
    EXPECT_FALSE(item->EntryId().empty()) << "the client's save goes on either way";
    // A save made with OpenEvent lowered is left out of this check. In the other rows NewItem must
    // be down, also for the new item outside the system folders, whose write was not handled.
    if (!c.lowerOpenEvent) {
      EXPECT_FALSE(GetMember(wrapper, "NewItem").ToBool()) << "the contact's first save is over";
    }
    item->Close(outlook::olDiscard);
  }
}

TEST_F(ItemWrapperTest, AWriteWithoutTheRightToChangeTheItemIsRefused) {
  handlers.mayModify = false;
  // The mail and post classes store the item without asking for the right, so the same user
  // without rights gets their save through and sees no message.
  const struct {
    const char* className;
    bool refused;  // the class writes the item as a system record
  } cases[] = {{"clsContactItem", true}, {"clsTaskItem", true}, {"clsAssociations", true},
               {"clsMailItem", false},   {"clsPostItem", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    handlers.boxes.clear();
    auto item = NewItem(ItemTypeFor(c.className));
    ASSERT_TRUE(Open(item, c.className));
    item->SetField("Mileage", Variant(std::string("refused?")));
    EXPECT_TRUE(GetMember(wrapper, "ItemChanged").ToBool());
    // Clears the notes left by the opening and the change, so an empty list means that the refusal
    // came before the shared write and before the class's own steps.
    handlers.calls.clear();
    item->Save();
    if (c.refused) {
      EXPECT_TRUE(handlers.calls.empty()) << "no shared write, no association";
      EXPECT_EQ(handlers.boxes, std::vector<std::string>{"Sorry, you do not have permissions to edit this item!"});
    } else {
      EXPECT_TRUE(handlers.boxes.empty());
    }
    EXPECT_EQ(item->EntryId().empty(), c.refused) << "a refused write is cancelled";
    // Lowered whether the write was refused or went through, so the flag alone does not tell that
    // an edit was stored.
    EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
    item->Close(outlook::olDiscard);
  }
}

TEST_F(ItemWrapperTest, TheFirstWriteEndsNewItemExceptWhereTheClassKeepsIt) {
  // The document keeps NewItem here because this fixture gives it no behaviour of its own. With
  // DocumentItemClass behind it the first save does end NewItem, so the two results belong to
  // different set-ups.
  const struct {
    const char* className;
    bool newAfterWrite;
  } cases[] = {{"clsContactItem", false}, {"clsTaskItem", false},    {"clsJournalItem", false},
               {"clsPostItem", true},     {"clsDocumentItem", true}, {"clsAppointmentItem", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    auto item = NewItem(ItemTypeFor(c.className));
    ASSERT_TRUE(Open(item, c.className));
    EXPECT_TRUE(GetMember(wrapper, "NewItem").ToBool());
    item->Save();
    EXPECT_EQ(GetMember(wrapper, "NewItem").ToBool(), c.newAfterWrite);
    EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());
    item->Close(outlook::olDiscard);
  }
}

TEST_F(ItemWrapperTest, AWrapperOutsideTheSystemFoldersBindsNoControlsBuildsNoTabPagesAndWritesNothing) {
  auto item = NewItem(outlook::olTaskItem);
  WrapNextWindow("clsTaskItem");
  // Takes back the alias that WrapNextWindow filled in, before the opening decides which parts of
  // the window to make.
  extraHook = session->InspectorList()->Events().On(
      "NewInspector", [&](Args&) { LetMember(wrapper, "Alias", Variant(std::string())); });
  ASSERT_NE(item->Display(), nullptr);
  extraHook.Disconnect();
  EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "MapItemControls"), 0);
  EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "InitializeMultiPage"), 0);
  // The command bar is made even without an alias; only the controls and the tab pages depend on
  // it.
  EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "NewCommandBar"), 1);
  handlers.calls.clear();
  item->SetField("Subject", Variant(std::string("Logged only")));
  EXPECT_EQ(handlers.calls,
            (std::vector<std::string>{"LogFieldChanges:Subject", "CommonPropertyChangeEventHandler:Subject"}))
      << "the change is noted; the shared handler itself stands back for an empty alias";
  handlers.calls.clear();
  item->Save();
  // The item is both new and changed, so the empty alias alone keeps the write from being handled.
  EXPECT_TRUE(handlers.calls.empty());
  item->Close(outlook::olDiscard);
}

TEST_F(ItemWrapperTest, TheCommandBarBuilderKnowsItsWrapperAndItemAndPropertyChangesHandItOnAndBack) {
  auto bar = FakeWrapper::Make("clsCommandBar");
  // Both links are emptied at first, so the wrapper and item found in them later must have been
  // put there while the window opened.
  bar->With("ParentItemClass", Variant::Nothing()).With("SetObject", Variant::Nothing());
  auto handedBack = FakeWrapper::Make("clsCommandBar");
  // Set before the window opens, as this is the builder the wrapper is to be given during the
  // opening.
  handlers.commandBar = Variant(ObjectPtr(bar));
  auto item = NewItem(outlook::olContactItem);
  ASSERT_TRUE(Open(item, "clsContactItem"));
  EXPECT_EQ(GetMember(wrapper, "QVCommandBar").AsObject(), bar);
  EXPECT_EQ(bar->Value("ParentItemClass").AsObject(), wrapper.AsObject());
  EXPECT_EQ(bar->Value("SetObject").AsObject(), item);
  // From now on the shared change handler gives back a different bar. The wrapper has to store
  // what comes back, so a caller should read QVCommandBar again after a change and not keep the
  // earlier object.
  handlers.commandBarHandedBack = Variant(ObjectPtr(handedBack));
  item->SetField("Mileage", Variant(std::string("3")));
  EXPECT_EQ(GetMember(wrapper, "QVCommandBar").AsObject(), handedBack) << "the wrapper keeps what comes back";

  // ShutDown lets go of the window's parts, the associated item and the item.
  auto contact = SavedContact("Gus Associated");
  Target(wrapper).Set("Associated", Variant(ObjectPtr(contact)));
  LetMember(wrapper, "Alias", Variant(std::string("Contacts")));
  CallMember(wrapper, "ShutDown");
  EXPECT_TRUE(GetMember(wrapper, "QVCommandBar").IsNothing());
  EXPECT_TRUE(GetMember(wrapper, "Associated").IsNothing());
  EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing());
  EXPECT_EQ(GetMember(GetMember(wrapper, "Controls"), "Count").ToLong(), 0);
  EXPECT_EQ(GetMember(wrapper, "Alias").ToString(), "Contacts") << "texts and flags stay";
  // ShutDown dropped the wrapper's hold on the bar, while the bar still points to the wrapper.
  // Emptying this link lets go of that last tie between the two.
  bar->With("ParentItemClass", Variant::Nothing());
}

TEST_F(ItemWrapperTest, TheStoredMembersReadBackAndTheCollectionsAreTheWrappersOwn) {
  Variant contact = factory.NewItemWrapper("clsContactItem");
  for (const char* name : {"FieldChanges", "RippleFields", "ControlEvents", "Controls"}) {
    SCOPED_TRACE(name);
    Variant collection = GetMember(contact, name);
    ASSERT_TRUE(collection.IsObject() && !collection.IsNothing()) << "made with the contact wrapper";
    EXPECT_EQ(GetMember(collection, "Count").ToLong(), 0);
  }
  // The contact wrapper has its collection from the start, while the task wrapper has none until a
  // change is logged, so code that reads FieldChanges must expect Nothing.
  EXPECT_TRUE(GetMember(factory.NewItemWrapper("clsTaskItem"), "FieldChanges").IsNothing())
      << "made by the first change noted";
  // These can be read but not assigned: the wrapper fills them itself, and a Set by name raises an
  // error.
  for (const char* getOnly : {"Controls", "ControlEvents", "QVCommandBar"}) {
    EXPECT_TRUE(CaughtError([&] { Target(contact).Set(getOnly, Variant::Nothing()); })) << getOnly;
  }
  LetMember(contact, "ViewControlHeight", Variant(std::int32_t{240}));
  EXPECT_EQ(GetMember(contact, "ViewControlHeight").ToLong(), 240);
  LetMember(contact, "Body", Variant(std::string("kept as given")));
  EXPECT_EQ(GetMember(contact, "Body").ToString(), "kept as given");
  auto script = FakeObject::Make("clsScriptEvents");
  // Accepted because the object's type name is clsScriptEvents. An object of another type is
  // passed over without an error and the first one stays, unlike FieldChanges, which raises for a
  // wrong type.
  Target(contact).Set("ScriptControl", Variant(ObjectPtr(script)));
  EXPECT_EQ(GetMember(contact, "ScriptControl").AsObject(), script);
  // The form script's link only: another object is passed over.
  Target(contact).Set("ScriptControl", Variant(ObjectPtr(FakeObject::Make("clsControlEvents"))));
  EXPECT_EQ(GetMember(contact, "ScriptControl").AsObject(), script);
  // The pending changes are a Collection (or Nothing); anything else is a
  // type mismatch and the earlier one stays.
  Variant pending = GetMember(contact, "FieldChanges");
  auto refused = CaughtError([&] { Target(contact).Set("FieldChanges", Variant(ObjectPtr(script))); });
  // The refusal must also leave the old value untouched, which the comparison with the earlier
  // collection below shows. Nothing is accepted and clears it.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Number(), err::TypeMismatch);
  EXPECT_EQ(GetMember(contact, "FieldChanges").AsObject(), pending.AsObject());
  Target(contact).Set("FieldChanges", Variant::Nothing());
  EXPECT_TRUE(GetMember(contact, "FieldChanges").IsNothing());
  for (const char* flag : {"UpdateLinks", "KillItem", "OpenEvent", "NewItem", "ItemChanged"}) {
    EXPECT_FALSE(GetMember(contact, flag).ToBool()) << flag << " is False when made";
  }
  EXPECT_EQ(GetMember(contact, "EventManager").ToString(), "");
}

TEST_F(ItemWrapperTest, AWindowWhoseCaptionCannotBeReadIsEditableOrReportedAsTheClassSays) {
  // For the classes not reported, an unreadable caption counts as an editable window and the close
  // goes on to save and close it. The others show one message and skip that step.
  const struct {
    const char* className;
    bool reported;
  } cases[] = {{"clsContactItem", false}, {"clsTaskItem", false},           {"clsPostItem", true},
               {"clsAssociations", true}, {"clsPublicAppointments", true}, {"clsPublicTaskItem", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    handlers.calls.clear();
    handlers.boxes.clear();
    auto item = NewItem(ItemTypeFor(c.className));
    // A window that answers its item and nothing else.
    auto window = FakeObject::Make("Inspector");
    window->With("CurrentItem", Variant(ObjectPtr(item)));
    Variant w = factory.NewItemWrapper(c.className);
    // Set by hand here, as this test binds its wrappers itself and does not go through
    // WrapNextWindow.
    LetMember(w, "Alias", Variant(std::string("Contacts")));
    Target(w).Set(FindItemWrapperKind(c.className)->bindMember, Variant(ObjectPtr(window)));
    RaiseOn(item, "Close");
    const bool savedAndClosed =
        std::find(handlers.calls.begin(), handlers.calls.end(), "SaveAndCloseInspector") != handlers.calls.end();
    EXPECT_EQ(savedAndClosed, !c.reported);
    ASSERT_EQ(handlers.boxes.size(), c.reported ? 1U : 0U);
    if (c.reported) {
      // The message begins with the source name from the class's row, followed by "_Close - ".
      // Only this beginning is compared, so the wording of the error after it is free to differ.
      const std::string handler = std::string(FindItemWrapperKind(c.className)->sourceName) + "_Close - ";
      EXPECT_EQ(handlers.boxes[0].rfind(handler, 0), 0U) << handlers.boxes[0];
    }
    EXPECT_EQ(handlers.calls.back(), "CloseItem") << "the wrapper ends either way";
  }
}

TEST_F(ItemWrapperTest, AClassesOwnBehaviourIsCalledWhereTheCommonRoadLeavesItRoom) {
  // The task class with a behaviour of its own, as the session gives it.
  classes.Use("clsTaskItem", RecordedBehaviour());
  auto item = NewItem(outlook::olTaskItem);
  auto made = ItemWrapper::Create(*FindItemWrapperKind("clsTaskItem"), neighbours);
  wrapper = Variant(std::static_pointer_cast<Object>(made));
  hookOwn = session->InspectorList()->Events().On("NewInspector", [&](Args& a) {
    LetMember(wrapper, "Alias", Variant(std::string("Tasks")));
    Target(wrapper).Set("SetTaskObject", a[0]);
  });
  ASSERT_NE(item->Display(), nullptr);
  hookOwn.Disconnect();
  using V = std::vector<std::string>;
  ASSERT_GE(handlers.calls.size(), 2U);
  // The class prepares the item before the shared opening asks for the associated item, so what it
  // does there happens even when that opening is then refused.
  EXPECT_EQ((V{handlers.calls[0], handlers.calls[1]}), (V{"hook PrepareOpen (clsTaskItem)", "SetAssociated"}));
  EXPECT_TRUE(HasMember(wrapper, "SetSubject")) << "the members of its class";

  handlers.calls.clear();
  item->SetField("Subject", Variant(std::string("Handed on")));
  item->SetField("Body", Variant(std::string("Kept back")));
  // Subject gives three notes and Body only two. The class is asked after the log and before the
  // shared change handler, so its no holds back the handing on but not the record of the change.
  EXPECT_EQ(handlers.calls, (V{"LogFieldChanges:Subject", "hook HandsChangeOn:Subject (clsTaskItem)",
                               "CommonPropertyChangeEventHandler:Subject", "LogFieldChanges:Body",
                               "hook HandsChangeOn:Body (clsTaskItem)"}));
  handlers.calls.clear();
  item->Save();
  // The class's two hooks enclose the shared steps: one before CommonWriteEventHandler, the other
  // after WriteNewItemID. The first-save history stays last, since it is written only once the
  // item is stored.
  EXPECT_EQ(handlers.calls, (V{"hook BeforeSharedWrite (clsTaskItem)", "CommonWriteEventHandler", "WriteNewItemID",
                               "hook AfterSharedWrite (clsTaskItem)", "WriteFirstSaveHistory"}));
  handlers.calls.clear();
  RaiseOn(item, "Send");
  EXPECT_EQ(handlers.calls, (V{"CommonSendEventHandler", "hook Send (clsTaskItem)"}));
  handlers.calls.clear();
  item->Close(outlook::olDiscard);
  ASSERT_GE(handlers.calls.size(), 2U);
  // Only the last two calls are compared: the class's own close comes after the shared closing
  // steps but before CloseItem takes the wrapper away.
  EXPECT_EQ((V{handlers.calls[handlers.calls.size() - 2], handlers.calls.back()}),
            (V{"hook Close (clsTaskItem)", "CloseItem"}));
}

}  // namespace
}  // namespace qv::items

namespace qv::items {
namespace {

TEST(ItemClassBehavioursTest, AClassGivenNoBehaviourKeepsTheCommonOneAndAnUnknownClassIsRefused) {
  const RecordedClassBehaviour recorded;
  ItemClassBehaviours classes{{"clsMailItem", &recorded}};
  // Addresses are compared, which shows that the table hands out the object it was given and not a
  // copy. The caller has to keep that object alive as long as the table is used.
  EXPECT_EQ(&classes.For(*FindItemWrapperKind("clsMailItem")), &recorded);
  EXPECT_EQ(&classes.For(*FindItemWrapperKind("clsTaskItem")), &CommonClassBehaviour());
  try {
    // A misspelt class name raises InvalidCall. Passing it over in silence would leave the
    // intended class on the common behaviour with no sign of the mistake.
    classes.Use("clsNoSuchItem", recorded);
    ADD_FAILURE() << "an unknown class was taken";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::InvalidCall);
  }
}

}  // namespace
}  // namespace qv::items
