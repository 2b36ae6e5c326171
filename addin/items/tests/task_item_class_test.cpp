// The task wrappers' own behaviour over the client's own items and windows:
// where a task may be saved and sent and what the user is told when it may
// not, the first save's store reference and user links, the link fields of
// a sent task, the changes it notes, the subject made from its contact; and
// the public task leading the user to the personal one.
#include "addin/items/task_item_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/runtime/execution_log.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/outlook/application.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

// The common handlers, writing down what the wrappers call; effects are
// added per test.
struct TaskRecordedHandlers : test::RoadHandlers {
  // The names held back here still go through Note, so their answers and effects apply, but Called
  // reports False for them even when they ran. SetAssociated, NewCommandBar and the write and save
  // handlers stay written down, because tests below look for some of them.
  TaskRecordedHandlers() {
    unrecorded = {"CommonAssociatedProperty", "AssociationItemOpen", "SearchFormItemOpen", "AssociationRelationship",
                  "WriteQvUserName"};
    // A handler without an entry answers True, so this one needs its False spelled out, or every
    // opening would be told it is a search form's.
    answers["SearchFormItemOpen"] = false;
  }
};

// The task wrappers' neighbours, answering as each test sets them and
// writing down what they were asked to do.
struct TaskFakeNeighbours : TaskItemNeighbours, PublicTaskNeighbours, inspectors::ItemLinking {
  // One answer for every store and every item, whatever is asked about. A test may switch it
  // between two steps, for example to let a first save through and refuse the next.
  bool mailbox = true;
  bool design = false;
  bool subjectFromName = true;
  std::string nameOfContact = "Ann Able";
  // Each request is one whole line including its switches, such as "LinkUsers unforced Tasks" or
  // "UpdateQvLinks save", so a changed flag shows up as a different entry.
  std::vector<std::string> done;
  std::map<std::string, std::string> writes;
  // Left empty, NewPersonalTask answers Nothing. A test that sets it decides which item is handed
  // out and can keep hold of it.
  std::function<Variant()> newTask;

  bool IsMailboxStore(const Variant&) override { return mailbox; }
  bool FormInDesignMode(const Variant&) override { return design; }
  // Reads the client item's real user properties, so a test prepares the answer with SetUserText.
  // A property that is not found and a failing lookup both come back as an empty string.
  std::string UserProperty(const Variant& item, const std::string& name) override {
    return ValueOr(
        [&] {
          const Variant found = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
          return found.IsNothing() ? std::string() : GetMember(found, "Value").ToString();
        },
        std::string());
  }
  // The value goes into the map only and the item is left as it was, so UserProperty does not find
  // it afterwards. A test that needs the property on the item must add it itself.
  void WriteUserProperty(const Variant&, const std::string& name, const std::string& value) override {
    writes[name] = value;
  }
  void LinkUsers(const Variant& wrapper, bool forceLink) override {
    done.push_back(std::string("LinkUsers ") + (forceLink ? "forced" : "unforced") + " " +
                   GetMember(wrapper, "Alias").ToString());
  }
  // Lowers UpdateLinks on the wrapper as part of the rebuild; a test that checks the flag after a
  // send relies on this. No qvLinks value is written to the item.
  bool UpdateQvLinks(const Variant& wrapper, bool noSave, bool force) override {
    done.push_back(std::string("UpdateQvLinks ") + (noSave ? "nosave" : "save") + (force ? " forced" : ""));
    LetMember(wrapper, "UpdateLinks", Variant(false));
    return true;
  }
  bool SubjectDefaultAsName() override { return subjectFromName; }
  std::string DefaultFieldValue(const Variant&, const std::string& alias) override {
    done.push_back("DefaultFieldValue " + alias);
    return nameOfContact;
  }
  void CursorToEnd(const Variant&) override { done.push_back("CursorToEnd"); }
  Variant NewPersonalTask() override {
    done.push_back("NewPersonalTask");
    return newTask ? newTask() : Variant::Nothing();
  }
  // A call here fails the running test at once, whichever test it is: adding links to the new
  // personal task must not depend on asking for existing ones.
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the links are not asked";
    return false;
  }
  void AddLink(const Variant&, const Variant&) override { done.push_back("AddLink"); }
  void AddPrimaryLinks(const Variant&, const Variant&) override { done.push_back("AddPrimaryLinks"); }
  // Matches a whole entry, not its beginning, so the switches and the alias have to be given too.
  bool Did(const std::string& what) const { return std::find(done.begin(), done.end(), what) != done.end(); }
};

// Runs the task classes through the real wrapper factory over the client's items. A test queues a
// NextWrapper and displays an item; the NewInspector event then takes the front entry, makes the
// wrapper, binds it to the window and keeps it in wrappers. From there the client's own events
// drive the wrapper, and the tests read the results from the wrapper's fields, the stored item,
// handlers and fakes. The queue must be filled and the hook set before Display, since the event
// comes during that call.
class TaskItemClassTest : public outlook::testing::ClientTest {
 protected:
  // The wrappers the routing would make for the next windows, in order: a
  // class name and alias each; windows beyond them get none.
  struct NextWrapper {
    std::string className;
    std::string alias;
    // Nothing leaves the wrapper without a PersonalTaskItem, which is how the public copy's test
    // tells a known personal task from an unknown one.
    Variant personal = Variant::Nothing();
  };
  void WrapWindows() {
    hook_ = session->InspectorList()->Events().On("NewInspector", [this](Args& a) {
      if (next.empty()) return;
      const NextWrapper made = next.front();
      // The entry leaves the queue before the wrapper is made, so a window opened as a result of
      // this one gets the next entry. With clsPublicTaskItem and clsTaskItem queued, the public
      // window takes the first and the personal task's window the second.
      next.pop_front();
      Variant w = factory.NewItemWrapper(made.className);
      // Numbered by the wrappers kept so far: the first gets ID0, the next ID1. Clearing wrappers
      // starts the numbers again at ID0.
      LetMember(w, "ItemID", Variant(std::string("ID") + std::to_string(wrappers.size())));
      if (!made.alias.empty()) LetMember(w, "Alias", Variant(made.alias));
      if (!made.personal.IsNothing()) Target(w).Set("PersonalTaskItem", made.personal);
      // Binding comes last, so the ID, the alias and the personal task are already set when the
      // wrapper receives its window. The class name must be one FindItemWrapperKind knows, as its
      // result is used directly.
      Target(w).Set(FindItemWrapperKind(made.className)->bindMember, a[0]);
      wrappers.push_back(w);
    });
  }
  // The task's window opens with a task wrapper of the user's Tasks.
  ItemWrapper& OpenTask(const outlook::ItemPtr& item, const std::string& alias = "Tasks") {
    // The entry goes to the back of the queue, so the queue must be empty here for this task to
    // get it.
    next.push_back({"clsTaskItem", alias});
    WrapWindows();
    EXPECT_NE(item->Display(), nullptr);
    return Last();
  }
  // Needs at least one wrapper made. The reference stays good only while wrappers, or another
  // holder, keeps that wrapper alive.
  ItemWrapper& Last() { return static_cast<ItemWrapper&>(Target(wrappers.back())); }
  // Raises the event alone, with a cancel argument that starts False, and returns what the
  // listeners left in it. Nothing is stored or sent by this call; True means the wrapper cancelled
  // the event.
  bool Raise(const outlook::ItemPtr& item, const char* event) {
    Args args{Variant(false)};
    item->Events().Raise(event, args);
    return args[0].ToBool();
  }
  void AddLinkTo(const outlook::ItemPtr& item, const outlook::ItemPtr& linked) {
    CallMember(GetMember(Variant(std::static_pointer_cast<Object>(item)), "Links"), "Add",
               {Variant(std::static_pointer_cast<Object>(linked))});
  }
  static Variant AsVariant(const outlook::ItemPtr& item) { return Variant(std::static_pointer_cast<Object>(item)); }
  static void SetUserText(const outlook::ItemPtr& item, const std::string& name, const std::string& value) {
    const Variant added =
        CallMember(GetMember(AsVariant(item), "UserProperties"), "Add", {Variant(name), Variant::Long(1)});
    LetMember(added, "Value", Variant(value));
  }

  // The order of these members matters: the classes, the neighbours and the factory are built on
  // the handlers and fakes, so those are declared first and destroyed last. The hook and the
  // wrappers come after the factory and so go before it.
  TaskRecordedHandlers handlers;
  TaskFakeNeighbours fakes;
  TaskItemClass taskClass{fakes, handlers};
  PublicTaskItemClass publicClass{fakes, fakes, handlers};
  modQVL::ExecutionLog tracer;
  ItemClassBehaviours classes{{"clsTaskItem", &taskClass}, {"clsPublicTaskItem", &publicClass}};
  // The same handlers object fills six places because it implements the open, change, write, close
  // and window-part interfaces and the message boxes. All calls therefore land in one list, in
  // their true order.
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  std::deque<NextWrapper> next;
  std::vector<Variant> wrappers;

 private:
  Connection hook_;
};

// Each refusal has its own prompt and its own effect on the change mark. In a public folder the
// save is refused and itemChanged ends False; in design or during a running change it is refused
// but itemChanged stays True, so the edit still counts as unsaved.
TEST_F(TaskItemClassTest, ASaveTheTaskMayNotHaveIsRefusedAndTheUserToldWhy) {
  const struct {
    const char* name;
    bool mailbox, design, duringChange;
    const char* box;  // nullptr: saved without a word
    bool changedAfter;
  } cases[] = {
      {"a task of a mailbox", true, false, false, nullptr, false},
      {"a task of a public folder", false, false, false, kTaskNoRightToEdit, false},
      {"a form in design", true, true, false, kTaskSaveInDesign, true},
      {"a save made while a property-change handler runs", true, false, true, kTaskSaveWhileBusy, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handlers.boxes.clear();
    // The effect holds references to locals of the pass that set it, so it has to be gone before
    // the next pass sets a field and triggers it.
    handlers.effects.clear();
    fakes.mailbox = c.mailbox;
    fakes.design = c.design;
    auto task = NewItem(outlook::olTaskItem);
    ItemWrapper& w = OpenTask(task);
    ASSERT_TRUE(w.OpenFinished());
    bool cancelledInside = false;
    if (c.duringChange) {
      // Setting the subject raises the property change, the wrapper logs it, and the effect then
      // raises Write from inside that handler. The save thus arrives while the change is still
      // being handled, and no Save call is needed in this case.
      handlers.effects["LogFieldChanges:Subject"] = [&](const Variant&) { cancelledInside = Raise(task, "Write"); };
    }
    task->SetField("Subject", Variant(std::string("Call Ann")));
    if (c.duringChange) {
      EXPECT_TRUE(cancelledInside) << "the save inside the handler is cancelled";
    } else {
      task->Save();
      // An item has an entry ID only once it has been stored, which is why every pass starts with
      // a new task.
      EXPECT_EQ(task->EntryId().empty(), c.box != nullptr) << "stored only when not refused";
    }
    if (c.box) {
      EXPECT_EQ(handlers.boxes, std::vector<std::string>{c.box});
    } else {
      EXPECT_TRUE(handlers.boxes.empty());
    }
    EXPECT_EQ(w.itemChanged, c.changedAfter);
    task->Close(outlook::olDiscard);
  }
}

TEST_F(TaskItemClassTest, TheClosesOwnSaveStoresAMailboxTaskButNeverWhatARefusedSaveLeft) {
  for (bool mailbox : {true, false}) {
    SCOPED_TRACE(mailbox ? "mailbox" : "public folder");
    handlers.boxes.clear();
    // The first save has to succeed in both passes, so that there is a stored "Before" to compare
    // with. The answer under test is set only after the window is open.
    fakes.mailbox = true;
    auto task = NewItem(outlook::olTaskItem);
    task->SetField("Subject", Variant(std::string("Before")));
    task->Save();
    ItemWrapper& w = OpenTask(task);
    fakes.mailbox = mailbox;
    task->SetField("Subject", Variant(std::string("After")));
    // The silent save of the close: OpenEvent lowered first.
    w.openEvent = false;
    task->Save();
    // Compares the stored subject, since the open item reads "After" in both passes. For the
    // public folder the refused save leaves "Before" in the store.
    EXPECT_EQ(StoredSubject(task), mailbox ? "After" : "Before");
    EXPECT_TRUE(handlers.boxes.empty()) << "the close's own save is not the user's: no word";
    task->Close(outlook::olDiscard);
  }
}

TEST_F(TaskItemClassTest, ASendWhileTheTasksOwnWorkRunsIsRefusedAndAPlainOneRebuildsAndSavesTheLinkFields) {
  auto task = NewItem(outlook::olTaskItem);
  ItemWrapper& w = OpenTask(task);
  bool cancelledInside = false;
  // The Send comes from inside the handling of the subject's change, as the Write does in the
  // refused-save test, so the wrapper is still busy when it arrives.
  handlers.effects["LogFieldChanges:Subject"] = [&](const Variant&) { cancelledInside = Raise(task, "Send"); };
  task->SetField("Subject", Variant(std::string("Call Ann")));
  EXPECT_TRUE(cancelledInside);
  EXPECT_EQ(handlers.boxes, std::vector<std::string>{kTaskSendWhileBusy});
  EXPECT_FALSE(handlers.Called("CommonSendEventHandler"));

  handlers.effects.clear();
  fakes.done.clear();
  EXPECT_FALSE(Raise(task, "Send"));
  EXPECT_TRUE(handlers.Called("CommonSendEventHandler"));
  // The whole list is compared: exactly one rebuild, which saves and is not forced, and no linking
  // of users or other request beside it.
  EXPECT_EQ(fakes.done, std::vector<std::string>{"UpdateQvLinks save"});
  EXPECT_FALSE(w.updateLinks) << "set for the rebuild, which lowers it";
  task->Close(outlook::olDiscard);
}

// An empty mode reads "Write" while the save runs and is empty again afterwards. A word already
// set is left alone during the save: "Discard" still reads "Discard" in the shared write, but is
// cleared at the end, while "Send", "save and close" and "Close" remain.
TEST_F(TaskItemClassTest, TheModeWordOfASaveIsWriteAndOnlyASendOrCloseACallerSetOutlivesIt) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {{"", ""}, {"Send", "Send"}, {"save and close", "save and close"}, {"Close", "Close"},
               {"no propertychange", ""}, {"Discard", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    auto task = NewItem(outlook::olTaskItem);
    ItemWrapper& w = OpenTask(task);
    std::string during;
    // The mode is back to its final value once Save returns, so it has to be read from within the
    // shared write handler.
    handlers.effects["CommonWriteEventHandler"] = [&](const Variant& wrapper) {
      during = GetMember(wrapper, "EventManager").ToString();
    };
    w.eventManager = c.before;
    task->Save();
    EXPECT_EQ(during, std::string(c.before).empty() ? "Write" : c.before);
    EXPECT_EQ(w.eventManager, c.after);
    task->Close(outlook::olDiscard);
  }
}

// The store reference depends on a link being there and on none being recorded yet; linking the
// users depends on a link and on the alias "Tasks". So a linked task in "Projects" gets its store
// ID but no user links, and one that already has a qvStoreID has its users linked without a second
// write.
TEST_F(TaskItemClassTest, TheFirstSaveOfALinkedTaskRecordsItsStoreAndLinksItsUsersInTheTasksFolderOnly) {
  const struct {
    const char* name;
    const char* alias;
    bool linked;
    bool storeIdBefore;
    bool storeIdWritten, usersLinked;
  } cases[] = {
      {"linked, in Tasks", "Tasks", true, false, true, true},
      {"linked, in another folder", "Projects", true, false, true, false},
      {"not linked", "Tasks", false, false, false, false},
      {"a store reference already there", "Tasks", true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.done.clear();
    fakes.writes.clear();
    auto contact = SavedContact("Ann Able");
    auto task = NewItem(outlook::olTaskItem);
    if (c.linked) AddLinkTo(task, contact);
    if (c.storeIdBefore) {
      SetUserText(task, "qvStoreID", "kept");
    }
    OpenTask(task, c.alias);
    task->Save();
    ASSERT_FALSE(task->EntryId().empty());
    EXPECT_EQ(fakes.writes.count("qvStoreID"), c.storeIdWritten ? 1U : 0U);
    if (c.storeIdWritten) {
      // The expected value is the store ID of the folder the task lies in, read from the task
      // after its save.
      EXPECT_EQ(fakes.writes["qvStoreID"], GetMember(GetMember(AsVariant(task), "Parent"), "StoreID").ToString());
    }
    EXPECT_EQ(fakes.Did("LinkUsers unforced Tasks"), c.usersLinked);
    EXPECT_TRUE(fakes.Did("UpdateQvLinks nosave")) << "a first save rebuilds the link fields";

    // A later save: no store reference, no users, no rebuild of unchanged
    // links that are there.
    fakes.done.clear();
    fakes.writes.clear();
    // The fake rebuild writes no qvLinks, so the test puts a value on the task; otherwise the
    // later save would meet a task whose link field is still missing.
    SetUserText(task, "qvLinks", "K1;");
    task->Save();
    EXPECT_TRUE(fakes.writes.empty());
    // The text after the check is evaluated only when the check fails, so front is never called on
    // an empty list.
    EXPECT_TRUE(fakes.done.empty()) << fakes.done.front();
    task->Close(outlook::olDiscard);
  }
}

TEST_F(TaskItemClassTest, ReadingIsNoChangeAUserPropertyIsOnlyNotedAndALinkChangeRebuildsAtTheNextSave) {
  const struct {
    const char* name;
    bool custom;
    bool changed, logged, handedOn, updateLinks;
  } cases[] = {
      {"UnRead", false, false, false, false, false},
      {"qvStage", true, true, true, false, false},
      {"Subject", false, true, true, true, false},
      {"Links", false, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new task for each case, because itemChanged and updateLinks stay raised once a change has
    // set them.
    auto task = NewItem(outlook::olTaskItem);
    ItemWrapper& w = OpenTask(task);
    // Opening the window writes down calls of its own; clearing them leaves only those made by the
    // change.
    handlers.calls.clear();
    Args args{Variant(std::string(c.name))};
    // The event is raised with a name alone and the field keeps its value, so the outcome depends
    // on the name and on which of the two events carries it. The custom qvStage is logged but not
    // handed to the shared handler, while "Links" also raises updateLinks.
    task->Events().Raise(c.custom ? "CustomPropertyChange" : "PropertyChange", args);
    EXPECT_EQ(w.itemChanged, c.changed);
    EXPECT_EQ(handlers.Called(std::string("LogFieldChanges:") + c.name), c.logged);
    EXPECT_EQ(handlers.Called(std::string("CommonPropertyChangeEventHandler:") + c.name), c.handedOn);
    EXPECT_EQ(w.updateLinks, c.updateLinks);
    EXPECT_TRUE(w.OpenFinished() && !w.ChangeRunning()) << "ready again after the change";
    task->Close(outlook::olDiscard);
  }
}

TEST_F(TaskItemClassTest, TheTaskWindowGetsItsCommandBarAndFormControlsWhereverItLiesButNoTabPages) {
  // An empty alias is not passed on by the window hook, so the second pass opens a task whose
  // wrapper was given none.
  for (const char* alias : {"Tasks", ""}) {
    SCOPED_TRACE(alias);
    handlers.calls.clear();
    auto task = NewItem(outlook::olTaskItem);
    OpenTask(task, alias);
    EXPECT_TRUE(handlers.Called("NewCommandBar"));
    EXPECT_TRUE(handlers.Called("MapItemControls"));
    EXPECT_FALSE(handlers.Called("InitializeMultiPage"));
    task->Close(outlook::olDiscard);
  }
}

// The subject is the contact's name followed by a colon and a space: "Ann Able" gives "Ann Able:
// ". Any one of the other conditions, such as a stored task or an existing subject, leaves the
// subject as it was.
TEST_F(TaskItemClassTest, ANewTaskLinkedToAContactTakesItsNameAsTheStartOfItsSubject) {
  const struct {
    const char* name;
    bool parameter, stored, titled, contactLink;
    const char* subject;  // what it ends with
  } cases[] = {
      {"a new untitled task linked to a contact", true, false, false, true, "Ann Able: "},
      {"the parameter off", false, false, false, true, ""},
      {"a stored task", true, true, false, true, ""},
      {"a task that has a subject", true, false, true, true, "Mine"},
      {"a first link that is no contact", true, false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.done.clear();
    fakes.subjectFromName = c.parameter;
    auto task = NewItem(outlook::olTaskItem);
    if (c.titled) task->SetField("Subject", Variant(std::string("Mine")));
    if (c.stored) task->Save();
    if (c.contactLink) {
      AddLinkTo(task, SavedContact("Ann Able"));
    } else {
      // A distribution list is a linked item like any other, but not a contact, so it must not
      // lend its name to the subject.
      auto list = NewItem(outlook::olDistributionListItem);
      list->SetField("DLName", Variant(std::string("Team")));
      list->Save();
      AddLinkTo(task, list);
    }
    ItemWrapper& w = OpenTask(task);
    CallMember(wrappers.back(), "SetSubject");
    EXPECT_EQ(task->Subject(), c.subject);
    // The cursor is moved only when a subject was made, so the expectation follows from the
    // subject: neither "" nor "Mine" may move it.
    const bool written = std::string(c.subject) == "Ann Able: ";
    EXPECT_EQ(fakes.Did("CursorToEnd"), written);
    if (written) {
      EXPECT_TRUE(w.AssociatedItem().IsObject() && !w.AssociatedItem().IsNothing()) << "the first link's item";
    }
    task->Close(outlook::olDiscard);
  }
}

TEST_F(TaskItemClassTest, ANewPublicTaskIsStartedInTheUsersOwnTasksInstead) {
  const struct {
    const char* name;
    bool fromContact, contactSaves;
    bool created, linked;
    const char* box;
  } cases[] = {
      {"from a contact's window", true, true, true, true, nullptr},
      {"from a contact that cannot be saved", true, false, false, false, "Cannot create a New Item until all required fields have been filled in!"},
      {"with no contact behind it", false, true, true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.done.clear();
    handlers.boxes.clear();
    handlers.calls.clear();
    // Answers whether the contact behind the window could be saved. A False stops the work before
    // a personal task is made, and the user gets the prompt about required fields.
    handlers.answers["ItemWasSaved"] = c.contactSaves;
    outlook::ItemPtr personal;
    // Keeps the new task in personal, so the test can look at its window and its missing entry ID.
    // The pointer stays empty when no task was asked for.
    fakes.newTask = [&] {
      personal = NewItem(outlook::olTaskItem);
      return AsVariant(personal);
    };
    auto contact = SavedContact("Ann Able");
    // The contact is put on the wrapper while it asks for its associated item, as if the task had
    // been started from the contact's window. Without it Associated is left unset.
    handlers.effects["SetAssociated"] = [&](const Variant& w) {
      if (c.fromContact) Target(w).Set("Associated", AsVariant(contact));
    };
    auto publicTask = NewItem(outlook::olTaskItem);
    // The public wrapper comes first because its window is displayed first; the second entry waits
    // for the personal task's window.
    next.push_back({"clsPublicTaskItem", ""});
    next.push_back({"clsTaskItem", "Tasks"});
    WrapWindows();
    EXPECT_EQ(publicTask->Display(), nullptr) << "the public window does not open";
    ItemWrapper& publicWrapper = static_cast<ItemWrapper&>(Target(wrappers.front()));
    EXPECT_TRUE(publicWrapper.Item().IsNothing()) << "the public wrapper is gone";
    EXPECT_TRUE(handlers.Called("DropUnopenedWrapper"));
    EXPECT_TRUE(publicTask->EntryId().empty()) << "nothing is made in the public folder";
    EXPECT_EQ(fakes.Did("NewPersonalTask"), c.created);
    EXPECT_EQ(fakes.Did("AddLink"), c.linked);
    EXPECT_EQ(fakes.Did("AddPrimaryLinks"), c.linked);
    if (c.created) {
      ASSERT_TRUE(personal);
      ASSERT_NE(personal->GetInspector(), nullptr) << "the personal task's window shows";
      EXPECT_TRUE(personal->EntryId().empty()) << "not saved for the user";
      ASSERT_EQ(wrappers.size(), 2U);
      EXPECT_EQ(Target(wrappers.back()).TypeName(), "clsTaskItem");
      personal->Close(outlook::olDiscard);
    } else {
      EXPECT_EQ(handlers.boxes, std::vector<std::string>{c.box});
    }
    wrappers.clear();
    // When the contact cannot be saved, no personal window opens and its clsTaskItem entry is
    // still queued. Left there, it would be given to the next pass's public window.
    next.clear();
    handlers.effects.clear();
  }
}

TEST_F(TaskItemClassTest, APublicCopyOpensThePersonalTaskWhenKnownAndElseOpensBareAndOnlyNotesItsChanges) {
  auto personal = NewItem(outlook::olTaskItem);
  personal->SetField("Subject", Variant(std::string("Mine")));
  personal->Save();
  auto publicCopy = NewItem(outlook::olTaskItem);
  publicCopy->SetField("Subject", Variant(std::string("Shared")));
  publicCopy->Save();

  // Only one entry is queued, so the personal task's window opens without a wrapper and adds no
  // calls of its own.
  next.push_back({"clsPublicTaskItem", "", AsVariant(personal)});
  WrapWindows();
  EXPECT_EQ(publicCopy->Display(), nullptr);
  EXPECT_NE(personal->GetInspector(), nullptr) << "the personal task's window shows instead";
  personal->Close(outlook::olDiscard);

  handlers.calls.clear();
  wrappers.clear();
  // The hook set above is still in place, so queuing an entry is enough. With no personal task
  // given, the same stored copy now opens its own window.
  next.push_back({"clsPublicTaskItem", ""});
  ASSERT_NE(publicCopy->Display(), nullptr) << "a copy without a known personal task opens by itself";
  ItemWrapper& w = Last();
  EXPECT_FALSE(handlers.Called("NewCommandBar")) << "without the product's command bar";
  EXPECT_FALSE(handlers.Called("CommonOpenEventHandler"));
  handlers.calls.clear();
  Args links{Variant(std::string("Links"))};
  // Raised by name to mark the links as changed, while the subject below is really edited.
  // Together they show that both flags are kept although nothing is logged or handed on.
  publicCopy->Events().Raise("PropertyChange", links);
  publicCopy->SetField("Subject", Variant(std::string("Edited")));
  EXPECT_TRUE(w.itemChanged);
  EXPECT_TRUE(w.updateLinks);
  EXPECT_TRUE(handlers.calls.empty()) << "nothing logged, no shared handler: " << handlers.calls.front();
  publicCopy->Save();
  EXPECT_EQ(StoredSubject(publicCopy), "Edited") << "saved as the user edited it";
  // Covers the handlers that are written down, among them the shared write and save; the ones
  // listed as unrecorded would not show up in this list.
  EXPECT_TRUE(handlers.calls.empty()) << "the write runs none of the system's steps";
  publicCopy->Close(outlook::olDiscard);
}

}  // namespace
}  // namespace qv::items
