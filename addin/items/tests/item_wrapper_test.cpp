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
#include "addin/runtime/execution_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"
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

// Every handler the wrappers call, writing down "Handler" in call order;
// the answers and extra effects are set per test.
struct RecordedHandlers : ItemOpenEvents, ItemChangeEvents, ItemWriteEvents, ItemCloseEvents, runtime::MessageBoxes {
  std::vector<std::string> calls;
  std::vector<std::string> boxes;
  std::map<std::string, bool> answers;
  std::vector<std::string> raising;
  std::shared_ptr<FakeObject> windowWrapper;
  // Effects a test adds to a handler (a save of the item, a close ...).
  std::map<std::string, std::function<void(const Variant&)>> effects;

  bool Note(const std::string& name, const Variant& wrapper) {
    calls.push_back(name);
    if (auto it = effects.find(name); it != effects.end()) it->second(wrapper);
    for (const auto& r : raising) {
      if (r == name) Raise(5, name, "the handler failed");
    }
    auto it = answers.find(name);
    return it == answers.end() || it->second;
  }

  bool SetAssociated(const Variant& w) override { return Note("SetAssociated", w); }
  Variant CommonAssociatedProperty(const Variant& w, const Variant& associated) override {
    Note("CommonAssociatedProperty", w);
    return associated;
  }
  void CommonOpenEventHandler(const Variant& w) override { Note("CommonOpenEventHandler", w); }
  bool CommonAssociatedOpenEvent(const Variant&, const Variant&, const Variant& w) override {
    return Note("CommonAssociatedOpenEvent", w);
  }
  bool AssociationItemOpen(const Variant& w, const Variant&, const Variant&) override {
    return Note("AssociationItemOpen", w);
  }
  bool SearchFormItemOpen(const Variant& w) override { return Note("SearchFormItemOpen", w); }
  bool ItemWasSaved(const Variant& item) override { return Note("ItemWasSaved", item); }
  Variant NewWindowWrapper() override {
    calls.push_back("NewWindowWrapper");
    return windowWrapper ? Variant(std::static_pointer_cast<Object>(windowWrapper)) : Variant::Nothing();
  }
  void LogFieldChanges(const Variant& w, const std::string& field) override { Note("LogFieldChanges:" + field, w); }
  void CommonPropertyChangeEventHandler(const std::string& name, const Variant& w, const Variant&) override {
    Note("CommonPropertyChangeEventHandler:" + name, w);
  }
  bool CommonWriteEventHandler(const Variant& w, bool raiseEvents) override {
    return Note(raiseEvents ? "CommonWriteEventHandler+events" : "CommonWriteEventHandler", w);
  }
  void WriteNewItemID(const Variant& w) override { Note("WriteNewItemID", w); }
  void WriteItem(const Variant& w) override { Note("WriteItem", w); }
  void AssociationRelationship(const Variant& item) override { Note("AssociationRelationship", item); }
  void WriteQvUserName(const Variant& w) override { Note("WriteQvUserName", w); }
  bool CommonSaveEventHandler(const Variant& w) override { return Note("CommonSaveEventHandler", w); }
  void CommonSendEventHandler(const Variant& w) override { Note("CommonSendEventHandler", w); }
  void SaveAndCloseInspector(const Variant& w) override { Note("SaveAndCloseInspector", w); }
  void CommonCloseEventHandler(const Variant& w) override { Note("CommonCloseEventHandler", w); }
  void CloseItem(const Variant& w) override {
    Note("CloseItem", w);
    CallMember(w, "ShutDown");
  }
  void DropUnopenedWrapper(const Variant& w) override {
    Note("DropUnopenedWrapper", w);
    CallMember(w, "ShutDown");
  }
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    boxes.push_back(prompt);
    return 1;
  }
};

class ItemWrapperTest : public outlook::testing::ClientTest {
 protected:
  // The wrapper the routing would make for the next window: made and bound
  // as the window's object is announced, before the item opens.
  void WrapNextWindow(const std::string& className) {
    hook_ = session->InspectorList()->Events().On("NewInspector", [this, className](Args& a) {
      wrapper = factory.NewItemWrapper(className);
      ASSERT_TRUE(wrapper.IsObject());
      LetMember(wrapper, "ItemID", Variant(std::string("ID1")));
      LetMember(wrapper, "Alias", Variant(std::string("Contacts")));
      const auto* kind = FindItemWrapperKind(className);
      Target(wrapper).Set(kind->bindMember, a[0]);
      if (killNext) LetMember(wrapper, "KillItem", Variant(true));
    });
  }
  void StopWrapping() { hook_.Disconnect(); }
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  // The item's window opens with its wrapper; false when the opening was
  // cancelled.
  bool Open(const outlook::ItemPtr& item, const std::string& className) {
    WrapNextWindow(className);
    return item->Display() != nullptr;
  }
  void RaiseOn(const outlook::ItemPtr& item, const char* event, std::vector<std::string>* into = nullptr) {
    Args args{Variant(false)};
    item->Events().Raise(event, args);
    if (into) into->push_back(args[0].ToBool() ? "cancelled" : "went on");
  }

  RecordedHandlers handlers;
  modQVL::ExecutionLog tracer;
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, tracer};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();
  bool killNext = false;
  Connection extraHook;

 private:
  Connection hook_;
};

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
  const V opened{"SetAssociated"};
  const struct {
    const char* className;
    V open, write, send, close;
  } cases[] = {
      {"clsContactItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"},
       {"CommonWriteEventHandler", "WriteItem", "CommonSaveEventHandler"},
       {},
       {"CommonSaveEventHandler"}},
      {"clsDocumentItem",
       {"CommonOpenEventHandler", "SearchFormItemOpen"},
       {"CommonWriteEventHandler", "WriteNewItemID", "CommonSaveEventHandler"},
       {},
       {"CommonSaveEventHandler", "CommonCloseEventHandler"}},
      {"clsMeetingItem", {"CommonAssociatedOpenEvent"}, {}, {}, {}},
      {"clsAppointmentItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"},
       {"CommonWriteEventHandler", "WriteNewItemID"},
       {},
       {"CommonSaveEventHandler"}},
      {"clsPublicAppointments", {"CommonAssociatedOpenEvent"}, {}, {}, {}},
      {"clsTaskItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"},
       {"CommonWriteEventHandler", "WriteNewItemID"},
       {"CommonSendEventHandler"},
       {"CommonSaveEventHandler", "CommonCloseEventHandler"}},
      {"clsPublicTaskItem", {"CommonAssociatedOpenEvent"}, {}, {}, {}},
      {"clsJournalItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"},
       {"CommonWriteEventHandler", "WriteNewItemID", "WriteQvUserName"},
       {},
       {"CommonSaveEventHandler", "CommonCloseEventHandler"}},
      {"clsAssociations",
       {"CommonOpenEventHandler", "AssociationItemOpen", "CommonAssociatedOpenEvent"},
       {"CommonWriteEventHandler+events", "WriteNewItemID", "AssociationRelationship"},
       {},
       {"CommonSaveEventHandler"}},
      {"clsPostItem", {"CommonOpenEventHandler", "CommonAssociatedOpenEvent"}, {}, {}, {"CommonSaveEventHandler"}},
      {"clsMailItem",
       {"CommonOpenEventHandler", "CommonAssociatedOpenEvent", "SearchFormItemOpen"},
       {},
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    handlers.calls.clear();
    auto item = NewItem(ItemTypeFor(c.className));
    ASSERT_TRUE(Open(item, c.className));

    V expected = opened;
    expected.insert(expected.end(), c.open.begin(), c.open.end());
    expected.push_back("NewWindowWrapper");
    EXPECT_EQ(handlers.calls, expected) << "Open";
    EXPECT_TRUE(GetMember(wrapper, "OpenEvent").ToBool());
    EXPECT_FALSE(GetMember(wrapper, "ItemChanged").ToBool());

    handlers.calls.clear();
    item->SetField("Mileage", Variant(std::string("12")));
    EXPECT_EQ(handlers.calls, (V{"LogFieldChanges:Mileage", "CommonPropertyChangeEventHandler:Mileage"}));
    EXPECT_TRUE(GetMember(wrapper, "ItemChanged").ToBool());

    handlers.calls.clear();
    item->Save();
    EXPECT_EQ(handlers.calls, c.write) << "Write";
    EXPECT_FALSE(item->EntryId().empty()) << "the write went on";

    handlers.calls.clear();
    RaiseOn(item, "Send");
    EXPECT_EQ(handlers.calls, c.send) << "Send";

    handlers.calls.clear();
    item->Close(outlook::olDiscard);
    V closing{"SaveAndCloseInspector"};
    closing.insert(closing.end(), c.close.begin(), c.close.end());
    closing.push_back("CloseItem");
    EXPECT_EQ(handlers.calls, closing) << "Close";
    EXPECT_TRUE(GetMember(wrapper, "GetClassItem").IsNothing()) << "shut down by the close";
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
    killNext = std::string(c.refuser) == "KillItem";
    if (!killNext) handlers.answers[c.refuser] = false;
    auto item = NewItem(outlook::olContactItem);
    EXPECT_FALSE(Open(item, "clsContactItem")) << "no window shows";
    EXPECT_TRUE(GetMember(wrapper, "KillItem").ToBool());
    EXPECT_FALSE(GetMember(wrapper, "OpenEvent").ToBool());
    ASSERT_FALSE(handlers.calls.empty());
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
  for (const char* refuser : {"CommonAssociatedOpenEvent", "AssociationItemOpen"}) {
    SCOPED_TRACE(refuser);
    handlers.calls.clear();
    handlers.answers.clear();
    handlers.answers[refuser] = false;
    auto item = NewItem(outlook::olContactItem);
    EXPECT_FALSE(Open(item, "clsAssociations"));
    ASSERT_FALSE(handlers.calls.empty());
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
    handlers.answers["ItemWasSaved"] = c.saved;
    auto task = NewItem(outlook::olTaskItem);
    WrapNextWindow("clsPublicTaskItem");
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
  EXPECT_EQ(handlers.calls, std::vector<std::string>{"CommonWriteEventHandler"});
  EXPECT_TRUE(item->EntryId().empty()) << "the write was cancelled";
}

TEST_F(ItemWrapperTest, TheSaveAHandlerMakesInsideTheWriteIsNotHandledAgain) {
  auto item = NewItem(outlook::olContactItem);
  ASSERT_TRUE(Open(item, "clsContactItem"));
  handlers.effects["CommonSaveEventHandler"] = [](const Variant& w) {
    CallMember(GetMember(w, "GetClassItem"), "Save");
  };
  handlers.calls.clear();
  item->SetField("FullName", Variant(std::string("Bob Saved")));
  handlers.calls.clear();
  item->Save();
  EXPECT_EQ(handlers.calls,
            (std::vector<std::string>{"CommonWriteEventHandler", "WriteItem", "CommonSaveEventHandler"}));
  EXPECT_FALSE(item->EntryId().empty());
  // A later save is handled again.
  handlers.calls.clear();
  item->Save();
  EXPECT_EQ(handlers.calls.size(), 3U);
}

TEST_F(ItemWrapperTest, TheCloseAHandlerMakesOfTheSameWindowIsNotHandledAgain) {
  auto item = NewItem(outlook::olContactItem);
  item->SetField("FullName", Variant(std::string("Cy Closed")));
  item->Save();
  ASSERT_TRUE(Open(item, "clsContactItem"));
  handlers.effects["SaveAndCloseInspector"] = [](const Variant& w) {
    CallMember(GetMember(w, "GetClassItem"), "Close", {Variant(std::int32_t{outlook::olDiscard})});
  };
  handlers.calls.clear();
  item->Close(outlook::olDiscard);
  EXPECT_EQ(handlers.calls,
            (std::vector<std::string>{"SaveAndCloseInspector", "CommonSaveEventHandler", "CloseItem"}));
}

TEST_F(ItemWrapperTest, ChangesNotYetSavedAreLeftToTheClientsQuestionAtTheClose) {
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
    auto item = NewItem(outlook::olContactItem);
    ASSERT_TRUE(Open(item, "clsContactItem"));
    item->SetField("FullName", Variant(std::string("Dee Unsaved")));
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
    EXPECT_EQ(handlers.calls.front() == "SaveAndCloseInspector", c.saveAndClose) << handlers.calls.front();
  }
}

TEST_F(ItemWrapperTest, AFailingHandlerIsPassedOverAndAFailingTestLetsTheOpeningGoOn) {
  handlers.raising = {"SetAssociated", "LogFieldChanges:Subject", "CommonAssociatedOpenEvent"};
  auto item = NewItem(outlook::olTaskItem);
  EXPECT_TRUE(Open(item, "clsTaskItem"));
  EXPECT_TRUE(GetMember(wrapper, "OpenEvent").ToBool());
  handlers.calls.clear();
  item->SetField("Subject", Variant(std::string("Still heard")));
  EXPECT_EQ(handlers.calls,
            (std::vector<std::string>{"LogFieldChanges:Subject", "CommonPropertyChangeEventHandler:Subject"}));
}

TEST_F(ItemWrapperTest, TheWindowWrapperGetsTheWindowAndTheAliasOrTheMailsItemID) {
  const struct {
    const char* className;
    const char* member;
    const char* value;
    bool toldOfClose;
  } cases[] = {{"clsContactItem", "Alias", "Contacts", false}, {"clsMailItem", "ItemID", "ID1", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    handlers.windowWrapper = FakeObject::Make("clsInspector");
    handlers.windowWrapper->With("ActiveInspector", Variant::Nothing())
        .With("Alias", Variant(std::string()))
        .With("ItemID", Variant(std::string()))
        .With("ItemCloseEvent", Variant(false));
    auto item = NewItem(ItemTypeFor(c.className));
    ASSERT_TRUE(Open(item, c.className));
    EXPECT_EQ(handlers.windowWrapper->Value(c.member).ToString(), c.value);
    auto window = handlers.windowWrapper->Value("ActiveInspector");
    ASSERT_TRUE(window.IsObject());
    EXPECT_EQ(window.AsObject(), item->GetInspector());
    EXPECT_TRUE(Wrapper().WindowWrapper().IsObject());
    item->Close(outlook::olDiscard);
    EXPECT_EQ(handlers.windowWrapper->Value("ItemCloseEvent").ToBool(), c.toldOfClose);
  }
}

TEST_F(ItemWrapperTest, AShutDownWrapperHearsNothingMore) {
  auto item = NewItem(outlook::olJournalItem);
  ASSERT_TRUE(Open(item, "clsJournalItem"));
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
  // empties the associated alias.
  auto contact = SavedContact("Dee Associated");
  handlers.calls.clear();
  Target(wrapper).Set("Associated", Variant(std::static_pointer_cast<Object>(contact)));
  EXPECT_EQ(handlers.calls, std::vector<std::string>{"CommonAssociatedProperty"});
  EXPECT_EQ(GetMember(wrapper, "Associated").AsObject(), contact);
  Target(wrapper).Set("Associated", Variant::Nothing());
  EXPECT_TRUE(GetMember(wrapper, "Associated").IsNothing());
  EXPECT_EQ(GetMember(wrapper, "AssociatedAlias").ToString(), "");
  auto raised = CaughtError([&] { CallMember(wrapper, "SetSubject"); });
  ASSERT_TRUE(raised) << "the subject of linked items is not made here";
}

TEST_F(ItemWrapperTest, EachClassHasItsNameItsBindingMemberAndOnlyItsOwnExtraMembers) {
  const char* extras[] = {"OpenMail", "ReplyMail", "PersonalCalendarItem", "PersonalTaskItem", "SetSubject"};
  for (const auto& kind : ItemWrapperKinds()) {
    SCOPED_TRACE(kind.className);
    Variant w = factory.NewItemWrapper(kind.className);
    ASSERT_TRUE(w.IsObject());
    EXPECT_EQ(Target(w).TypeName(), kind.className);
    EXPECT_TRUE(HasMember(w, kind.bindMember));
    const std::map<std::string, bool> has = {
        {"OpenMail", kind.mail},
        {"ReplyMail", kind.mail},
        {"PersonalCalendarItem", kind.personalMember && std::string(kind.personalMember) == "PersonalCalendarItem"},
        {"PersonalTaskItem", kind.personalMember && std::string(kind.personalMember) == "PersonalTaskItem"},
        {"SetSubject", kind.setSubject},
    };
    for (const char* extra : extras) EXPECT_EQ(HasMember(w, extra), has.at(extra)) << extra;
  }
  // The routing asks for them through its own factory interface.
  inspectors::ItemWrapperFactory& routing = factory;
  EXPECT_EQ(Target(routing.NewItemWrapper("clsJournalItem")).TypeName(), "clsJournalItem");
  EXPECT_TRUE(factory.NewItemWrapper("clsExplorer").IsNothing());
  EXPECT_TRUE(factory.NewItemWrapper("clscontactitem").IsNothing()) << "the routing's names, exactly";
}

TEST_F(ItemWrapperTest, TheContactWrapperBindsContactsOnly) {
  auto mail = NewItem(outlook::olMailItem);
  auto window = mail->GetInspector();
  Variant contactWrapper = factory.NewItemWrapper("clsContactItem");
  auto refused = CaughtError([&] { Target(contactWrapper).Set("SetContactObject", Variant(ObjectPtr(window))); });
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Number(), err::TypeMismatch);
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
  second->Save();
  StopWrapping();
  handlers.calls.clear();
  CallMember(wrapper, "OpenMail", {Variant(std::static_pointer_cast<Object>(second))});
  EXPECT_EQ(GetMember(wrapper, "GetClassItem").AsObject(), second);
  EXPECT_EQ(GetMember(wrapper, "ItemID").ToString(), second->EntryId());
  ASSERT_FALSE(handlers.calls.empty());
  EXPECT_EQ(handlers.calls.front(), "SetAssociated");
  EXPECT_TRUE(GetMember(wrapper, "OpenEvent").ToBool());
  handlers.calls.clear();
  second->SetField("Subject", Variant(std::string("Heard")));
  EXPECT_FALSE(handlers.calls.empty()) << "the new item's events are heard";
  handlers.calls.clear();
  first->SetField("Subject", Variant(std::string("Not heard")));
  EXPECT_TRUE(handlers.calls.empty()) << "the first item's are not";
}

}  // namespace
}  // namespace qv::items
