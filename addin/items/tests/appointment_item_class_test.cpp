// The appointment wrappers' own behaviour on the common road, over the
// client's own items and windows: the body's link tags and address line,
// the attendee timer, the changes noted and handed on, the saves refused or
// linked, the Send that ends the wrapper, SetSubject, and the public
// calendar's windows that lead to the personal appointment.
#include "addin/items/appointment_item_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/items/item_wrapper.h"
#include "addin/items/item_wrappers.h"
#include "addin/items/public_appointment_class.h"
#include "addin/items/tests/road_handlers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/test_support/timer_support.h"
#include "addin/runtime/timer_object.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::items {
namespace {

// The common road's handlers, writing down what the appointment's events
// reach of them.
struct ApptRoadHandlers : test::RoadHandlers {
  // The cases compare handlers.calls as whole lists or look at its first or last entry, so the
  // names put in unrecorded are those that would only get in the way there. A handler that a case
  // wants to see in the list must not be added here.
  ApptRoadHandlers() {
    unrecorded = {"CommonAssociatedProperty",
                  "AssociationItemOpen",
                  "SearchFormItemOpen",
                  "NewWindowWrapper",
                  "NewCommandBar",
                  "DoEvents",
                  "WriteItem",
                  "AssociationRelationship",
                  "WriteQvUserName",
                  "CommonCloseEventHandler"};
    answers["SearchFormItemOpen"] = false;
  }
};

// The links, fields, stores and settings, writing down what is asked.
struct ApptFakeNeighbours : AppointmentLinks,
                            inspectors::ItemLinking,
                            AppointmentFields,
                            AppointmentStores,
                            AppointmentSettings,
                            runtime::Translator,
                            FormDesignMode {
  // One list serves all the interfaces this struct answers, so a case can check the order of calls
  // across links, fields and stores with a single comparison.
  std::vector<std::string> calls;
  // Keyed by entry ID. An ID not entered here makes TaggedItem answer Nothing, as for "DEADBEEF"
  // in the body-tag cases.
  std::map<std::string, Variant> tagged;
  // Keyed by folder alias, a slash and the contact's FullName, for example "Contacts/Dee Named".
  std::map<std::string, std::string> defaultNames;
  Variant personal = Variant::Nothing();
  bool subjectAsName = false;
  std::string language = "English";
  bool designing = false;

  // A call fails the running case without stopping it, so a new use of this question cannot slip
  // in unnoticed.
  bool LinkExistsByID(const Variant&, const Variant&) override {
    ADD_FAILURE() << "the links are not asked";
    return false;
  }
  // Only the source's FullName is written down and the target is ignored, so linking from Bo Last
  // reads "AddLink:Bo Last". The source must therefore have a FullName, as a contact does.
  void AddLink(const Variant&, const Variant& from) override {
    calls.push_back("AddLink:" + GetMember(from, "FullName").ToString());
  }
  void AddPrimaryLinks(const Variant&, const Variant& from) override {
    calls.push_back("AddPrimaryLinks:" + GetMember(from, "FullName").ToString());
  }
  void LinkRecipients(const Variant&) override { calls.push_back("LinkRecipients"); }
  void LinkUsers(const Variant&, bool force) override { calls.push_back(force ? "LinkUsers+force" : "LinkUsers"); }
  // The flag shows in the entry: "UpdateQvLinks" when the caller saves later, "UpdateQvLinks+save"
  // when this call has to save. In the second case the item really is saved, so whatever a save
  // sets off runs inside the call.
  bool UpdateQvLinks(const Variant& item, bool noSave, bool) override {
    calls.push_back(noSave ? "UpdateQvLinks" : "UpdateQvLinks+save");
    if (!noSave) CallMember(item, "Save");
    return true;
  }
  // The key is made from the subject so that a case can foretell it: NewAppointment's "Review"
  // gives "KEY-Review", which the Send case expects.
  std::string SearchKey(const Variant& item) override { return "KEY-" + GetMember(item, "Subject").ToString(); }
  // The item's own member is tried first. The text "\x01" marks a read that failed, which keeps it
  // apart from a member that is there but empty: an empty member is returned as it is, and only a
  // failed read goes on to the user properties. A name found in neither place gives an empty
  // string.
  std::string FieldValue(const Variant& item, const std::string& name) override {
    if (auto value = ValueOr([&] { return GetMember(item, name).ToString(); }, std::string("\x01"));
        value != "\x01") {
      return value;
    }
    Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    return property.IsNothing() ? std::string() : GetMember(property, "Value").ToString();
  }
  // The call is noted and also carried out on the item, so a later FieldValue can find the
  // property there.
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    calls.push_back("WriteUserProperty:" + name + "=" + value);
    Variant property =
        CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant(static_cast<std::int32_t>(1))});
    LetMember(property, "Value", Variant(value));
  }
  // Looking up an unknown key adds it with an empty string, so a contact without an entry simply
  // has no default name.
  std::string DefaultFieldValue(const Variant& item, const std::string& alias) override {
    return defaultNames[alias + "/" + GetMember(item, "FullName").ToString()];
  }
  Variant TaggedItem(const std::string& entryId) override {
    calls.push_back("TaggedItem:" + entryId);
    auto it = tagged.find(entryId);
    return it == tagged.end() ? Variant::Nothing() : it->second;
  }
  Variant NewPersonalAppointment() override {
    calls.push_back("NewPersonalAppointment");
    return personal;
  }
  bool SubjectDefaultAsName() override { return subjectAsName; }
  std::string CurrentLanguage() override { return language; }
  std::string Translate(const std::string& text) override { return text; }
  bool FormInDesignMode(const Variant&) override { return designing; }
};

class AppointmentWrapperTest : public outlook::testing::ClientTest {
 protected:
  // The wrapper the routing would make for the next window.
  void WrapNextWindow(const std::string& className, const std::string& alias = "Appointments") {
    // Stands in for the routing: the wrapper is made while the client announces the new window,
    // that is, inside Display(). Whatever the opening has to find on the wrapper, such as the
    // personal copy or the kill flag, must be set in this callback, because after Display()
    // returns the opening has already been decided.
    hook_ = session->InspectorList()->Events().On("NewInspector", [this, className, alias](Args& a) {
      // Only the first window of a case is wrapped (a window shown in its
      // place is not).
      if (!wrapper.IsNothing()) return;
      wrapper = factory.NewItemWrapper(className);
      LetMember(wrapper, "ItemID", Variant(std::string("ID1")));
      LetMember(wrapper, "Alias", Variant(alias));
      Target(wrapper).Set("SetAppointmentObject", a[0]);
      if (personalNext.IsObject() && !personalNext.IsNothing()) {
        Target(wrapper).Set("PersonalCalendarItem", personalNext);
      }
      if (killNext) LetMember(wrapper, "KillItem", Variant(true));
    });
  }
  // The cast is unchecked, so this may only be called once a window has been wrapped. The
  // reference stays usable after the wrapper shuts down, because the fixture's wrapper variable
  // still holds the object.
  ItemWrapper& Wrapper() { return static_cast<ItemWrapper&>(Target(wrapper)); }
  // Answers whether a window came up; a refused opening makes Display() return null. The hook is
  // cut straight afterwards, so windows shown later are not wrapped. Set wrapper back to Nothing
  // before calling this again in one test, or the hook returns early and the new window keeps the
  // old wrapper.
  bool Open(const outlook::ItemPtr& item, const std::string& className = "clsAppointmentItem",
            const std::string& alias = "Appointments") {
    WrapNextWindow(className, alias);
    const bool shown = item->Display() != nullptr;
    hook_.Disconnect();
    return shown;
  }
  // The fixed subject "Review" feeds the search key the Send case expects. SetSubject's cases need
  // an item without a subject and therefore do not use this helper.
  outlook::ItemPtr NewAppointment(const std::string& body = {}) {
    auto item = NewItem(outlook::olAppointmentItem);
    item->SetField("Subject", Variant(std::string("Review")));
    if (!body.empty()) item->SetField("Body", Variant(body));
    return item;
  }
  std::string Body(const outlook::ItemPtr& item) { return GetMember(Variant(ObjectPtr(item)), "Body").ToString(); }
  long RecipientCount(const outlook::ItemPtr& item) {
    return GetMember(GetMember(Variant(ObjectPtr(item)), "Recipients"), "Count").ToLong();
  }
  void AddRecipient(const outlook::ItemPtr& item, const std::string& address) {
    CallMember(GetMember(Variant(ObjectPtr(item)), "Recipients"), "Add", {Variant(address)});
  }
  // The window's Insert, File... command.
  Variant InsertFile() {
    return CallMember(GetMember(GetMember(Wrapper().Window(), "CommandBars"), "Item", {Variant(std::string("Insert"))}),
                      "FindControl", {Variant(), Variant(static_cast<std::int32_t>(1079))});
  }
  // Calls the timer procedure directly with the running timer's ID, so no case waits for real
  // time. A failed ASSERT_TRUE here only leaves Tick, not the calling test.
  void Tick() {
    ASSERT_TRUE(Wrapper().attendeeTimer);
    timers.TimerProc(0, modTimer::kTimerMessage, Wrapper().attendeeTimer->TimerId(), 0);
  }

  // The order of these members matters. Later ones are built from earlier ones: timerActions from
  // objects, state, above and clientFolders, appointment from fakes, timers and timerActions,
  // neighbours from handlers, tracer and classes, and factory from neighbours. Moving one above
  // something it is built from would hand over an object that does not exist yet.
  ApptRoadHandlers handlers;
  ApptFakeNeighbours fakes;
  modQVL::ExecutionLog tracer;
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::SessionState state;
  runtime::test::FakeDeferredActionNeighbours above;
  runtime::test::FakeClientFolders clientFolders;
  runtime::DeferredActionNeighbours timerActions{objects, state, above, above, above, above, above, clientFolders};
  modTimer::TimerModule timers;
  // The one fake fills all seven interface places, which is what brings their calls together in a
  // single list.
  AppointmentItemClass appointment{{fakes, fakes, fakes, fakes, fakes, fakes, fakes, timers, timerActions}};
  PublicAppointmentClass publicAppointment{fakes, fakes, fakes};
  // The keys are the class names given to WrapNextWindow and Open, and a wrapper gets its
  // behaviour through them, so the spelling must match in both places.
  ItemClassBehaviours classes{{"clsAppointmentItem", &appointment}, {"clsPublicAppointments", &publicAppointment}};
  ItemWrapperNeighbours neighbours{handlers, handlers, handlers, handlers, handlers, handlers, tracer, classes};
  ItemWrappers factory{neighbours};
  Variant wrapper = Variant::Nothing();
  // The personal copy the next wrapped window is given. While it is Nothing, the wrapper's
  // PersonalCalendarItem is not set at all.
  Variant personalNext = Variant::Nothing();
  bool killNext = false;

 private:
  Connection hook_;
};

// Separates the two things a body can carry. A usable tag associates the contact and empties the
// body, and adds the contact's address only if the appointment already has a recipient. A usable
// address line adds a recipient but leaves the body and the association alone. Any flaw in the
// form leaves the item as it was.
TEST_F(AppointmentWrapperTest, ABodyTagOrAddressLineOfANewAppointmentIsTakenOnlyInItsSoundForm) {
  auto contact = SavedContact("Ann Tagged");
  contact->SetField("Email1Address", Variant(std::string("ann@example.com")));
  contact->Save();
  const std::string id = contact->EntryId();
  fakes.tagged[id] = Variant(ObjectPtr(contact));
  const struct {
    const char* name;
    std::string body;
    bool mayModify;
    bool hasRecipient;
    bool associated;
    bool bodyCleared;
    std::string added;  // the recipient added, "" for none
  } cases[] = {
      {"a search-key tag", "qvSearchKey:\t" + id + "\r\nMeet Ann", true, true, true, true, "ann@example.com"},
      {"an EntryID tag, any case", "QVENTRYID:\t" + id + "\r\n", true, true, true, true, "ann@example.com"},
      {"a tag without a recipient yet", "qvEntryID:\t" + id + "\r\n", true, false, true, true, ""},
      {"a tag not followed by a line break", "qvEntryID:\t" + id, true, true, false, false, ""},
      {"a tag naming no item the stores give", "qvEntryID:\tDEADBEEF\r\n", true, true, false, false, ""},
      {"a tag in an appointment the user may not change", "qvEntryID:\t" + id + "\r\n", false, true, false, false, ""},
      {"an address line", "Please come\r\nE-mail: bob@example.com\r\n", true, true, false, false, "bob@example.com"},
      {"an address line holding two addresses", "E-mail: bob@example.com; eve@example.com\r\n", true, true, false,
       false, ""},
      {"an address line with a control character", "E-mail: bob@example.com\x1b[1m\r\n", true, true, false, false,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrapper = Variant::Nothing();
    handlers.mayModify = c.mayModify;
    auto item = NewAppointment(c.body);
    if (c.hasRecipient) AddRecipient(item, "carl@example.com");
    // Counted after the case's own recipient is added and before the window opens, so the
    // difference is the opening's work alone.
    const long before = RecipientCount(item);
    ASSERT_TRUE(Open(item));
    EXPECT_EQ(Wrapper().Associated().IsObject() && !Wrapper().Associated().IsNothing(), c.associated);
    EXPECT_EQ(Body(item).empty(), c.bodyCleared) << Body(item);
    if (c.added.empty()) {
      EXPECT_EQ(RecipientCount(item), before);
    } else {
      // An assertion that stops the test, because the lines below read the recipient at position
      // before + 1. The collection counts from 1, so that is the newest entry.
      ASSERT_EQ(RecipientCount(item), before + 1);
      Variant last = CallMember(GetMember(Variant(ObjectPtr(item)), "Recipients"), "Item",
                                {Variant(static_cast<std::int32_t>(before + 1))});
      EXPECT_TRUE(GetMember(last, "Name").ToString() == c.added || GetMember(last, "Address").ToString() == c.added)
          << GetMember(last, "Name").ToString();
    }
    EXPECT_FALSE(Wrapper().itemChanged) << "the opening's own changes are no user edits";
    EXPECT_TRUE(Wrapper().openEvent);
    item->Close(outlook::olDiscard);
  }
}

// Two links are added, Ann First and then Bo Last, and exactly one AddLink, for Bo Last, may
// follow. Comparing the whole list also shows that the opening asks nothing else of the links or
// fields.
TEST_F(AppointmentWrapperTest, ANewAppointmentLinksItsLastOutlookLinkAndLosesItsLocationUnnoted) {
  auto first = SavedContact("Ann First");
  auto last = SavedContact("Bo Last");
  auto item = NewAppointment();
  item->SetField("Location", Variant(std::string("Room 4")));
  CallMember(GetMember(Variant(ObjectPtr(item)), "Links"), "Add", {Variant(ObjectPtr(first))});
  CallMember(GetMember(Variant(ObjectPtr(item)), "Links"), "Add", {Variant(ObjectPtr(last))});
  ASSERT_TRUE(Open(item));
  EXPECT_EQ(fakes.calls, std::vector<std::string>{"AddLink:Bo Last"});
  EXPECT_EQ(GetMember(Variant(ObjectPtr(item)), "Location").ToString(), "");
  EXPECT_FALSE(Wrapper().itemChanged);
  // handlers.calls is not cleared after the opening, so this looks through everything recorded
  // since the window was asked for.
  for (const auto& call : handlers.calls) EXPECT_NE(call, "LogFieldChanges:Location");
  EXPECT_TRUE(Wrapper().newItem);
  EXPECT_TRUE(Wrapper().fieldChanges.IsNothing()) << "a new appointment gets its field changes from the first change";
}

// The empty alias stands for an item outside the system's folders. The controls must be bound
// exactly once in both cases, since a second binding would be as wrong as none.
TEST_F(AppointmentWrapperTest, AnAppointmentBindsItsFormControlsWhereverItLiesAndBuildsNoTabPages) {
  for (const char* alias : {"Appointments", ""}) {
    SCOPED_TRACE(std::string("alias \"") + alias + "\"");
    wrapper = Variant::Nothing();
    handlers.calls.clear();
    auto item = NewAppointment();
    ASSERT_TRUE(Open(item, "clsAppointmentItem", alias));
    EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "MapItemControls"), 1);
    EXPECT_EQ(std::count(handlers.calls.begin(), handlers.calls.end(), "InitializeMultiPage"), 0);
    item->Close(outlook::olDiscard);
  }
}

// Follows one change through the timer: it is held back while the control is disabled, a second
// change keeps the same timer, a tick with the control still disabled changes nothing, and the
// first tick after it is enabled links the recipients and stops the timer.
TEST_F(AppointmentWrapperTest, TheAttendeesChosenWhileInsertFileIsDisabledAreLinkedOnTheFirstTickAfter) {
  auto item = NewAppointment();
  ASSERT_TRUE(Open(item));
  Variant control = InsertFile();
  ASSERT_FALSE(control.IsNothing());
  LetMember(control, "Enabled", Variant(false));
  // Drops what the opening recorded, so that an empty list below means the attendee change itself
  // reached no handler.
  handlers.calls.clear();
  item->SetField("RequiredAttendees", Variant(std::string("Ann")));
  EXPECT_TRUE(handlers.calls.empty()) << "the change waits for the timer";
  EXPECT_FALSE(Wrapper().itemChanged);
  ASSERT_TRUE(Wrapper().attendeeTimer);
  EXPECT_TRUE(Wrapper().attendeeTimer->Enabled());
  const auto id = Wrapper().attendeeTimer->TimerId();
  item->SetField("RequiredAttendees", Variant(std::string("Ann; Bo")));
  // An unchanged timer ID is the evidence that the second change neither stopped nor replaced the
  // running timer.
  EXPECT_EQ(Wrapper().attendeeTimer->TimerId(), id) << "a running timer is not started again";
  Tick();
  EXPECT_TRUE(fakes.calls.empty()) << "still disabled";
  EXPECT_TRUE(Wrapper().attendeeTimer->Enabled());
  LetMember(control, "Enabled", Variant(true));
  Tick();
  EXPECT_EQ(fakes.calls, std::vector<std::string>{"LinkRecipients"});
  EXPECT_FALSE(Wrapper().attendeeTimer->Enabled());
}

// The counterpart of the timer case: with the control left as the window sets it, the same change
// is logged first and then handed to the shared handler, at once.
TEST_F(AppointmentWrapperTest, AnAttendeeChangeWhileInsertFileIsEnabledIsAnOrdinaryChange) {
  auto item = NewAppointment();
  ASSERT_TRUE(Open(item));
  handlers.calls.clear();
  item->SetField("RequiredAttendees", Variant(std::string("Ann")));
  EXPECT_EQ(handlers.calls, (std::vector<std::string>{"LogFieldChanges:RequiredAttendees",
                                                      "CommonPropertyChangeEventHandler:RequiredAttendees"}));
  EXPECT_TRUE(Wrapper().itemChanged);
  // Passes both when no timer was ever made and when one exists but is not running.
  EXPECT_FALSE(Wrapper().attendeeTimer && Wrapper().attendeeTimer->Enabled());
}

// The tick comes after the close on purpose, as a timer message may still arrive for a window that
// is gone. The wrapper is kept alive by the fixture, so its timer can still be asked whether it
// stopped.
TEST_F(AppointmentWrapperTest, ATimerWhoseWindowHasClosedStopsWithoutLinking) {
  auto item = NewAppointment();
  ASSERT_TRUE(Open(item));
  LetMember(InsertFile(), "Enabled", Variant(false));
  item->SetField("RequiredAttendees", Variant(std::string("Ann")));
  ASSERT_TRUE(Wrapper().attendeeTimer && Wrapper().attendeeTimer->Enabled());
  item->Close(outlook::olDiscard);
  Tick();
  EXPECT_TRUE(fakes.calls.empty());
  EXPECT_FALSE(Wrapper().attendeeTimer->Enabled());
}

// Three kinds of change: an ordinary field is marked, logged and handed on; the two conferencing
// fields are marked and logged but not handed on; "UnRead" leaves no trace at all.
TEST_F(AppointmentWrapperTest, EachChangeIsNotedAndHandedOnAsTheAppointmentHasIt) {
  const struct {
    const char* field;
    bool marked;
    std::vector<std::string> calls;
  } cases[] = {
      {"Mileage", true, {"LogFieldChanges:Mileage", "CommonPropertyChangeEventHandler:Mileage"}},
      {"NetMeetingServer", true, {"LogFieldChanges:NetMeetingServer"}},
      {"ConferenceServerAllowExternal", true, {"LogFieldChanges:ConferenceServerAllowExternal"}},
      {"UnRead", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    wrapper = Variant::Nothing();
    auto item = NewAppointment();
    ASSERT_TRUE(Open(item));
    handlers.calls.clear();
    // The event is raised by hand with just the field's name, so no case has to find a fitting
    // value for its field.
    Args args{Variant(std::string(c.field))};
    item->Events().Raise("PropertyChange", args);
    EXPECT_EQ(handlers.calls, c.calls);
    EXPECT_EQ(Wrapper().itemChanged, c.marked);
    item->Close(outlook::olDiscard);
  }
}

// Both aliases get the store ID and the link fields, but only "Appointments" also has its
// recipients and users linked. The order is part of the expectation: the link fields are rebuilt
// last, after the links they are made from.
TEST_F(AppointmentWrapperTest, TheFirstSaveOfALinkedAppointmentWritesItsStoreAndLinksWhereTheAliasAsks) {
  const struct {
    const char* alias;
    std::vector<std::string> calls;
  } cases[] = {
      {"Appointments", {"WriteUserProperty:qvStoreID=", "LinkRecipients", "LinkUsers", "UpdateQvLinks"}},
      {"Calendar", {"WriteUserProperty:qvStoreID=", "UpdateQvLinks"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alias);
    wrapper = Variant::Nothing();
    auto contact = SavedContact(std::string("Cy ") + c.alias);
    auto item = NewAppointment();
    CallMember(GetMember(Variant(ObjectPtr(item)), "Links"), "Add", {Variant(ObjectPtr(contact))});
    ASSERT_TRUE(Open(item, "clsAppointmentItem", c.alias));
    // Opening an appointment that has a link already calls AddLink; clearing here leaves only what
    // the save asks for.
    fakes.calls.clear();
    item->SetField("Mileage", Variant(std::string("3")));
    item->Save();
    // Guards the index below and the comparison, which rest on the save having asked for
    // something.
    ASSERT_FALSE(fakes.calls.empty());
    const std::string storeId = GetMember(GetMember(Variant(ObjectPtr(item)), "Parent"), "StoreID").ToString();
    auto expected = c.calls;
    // The table holds only the start "WriteUserProperty:qvStoreID=", because the store's ID is
    // known only at run time. It is read from the item's parent folder and appended here.
    expected[0] += storeId;
    EXPECT_EQ(fakes.calls, expected);
    EXPECT_FALSE(item->EntryId().empty());
    EXPECT_TRUE(Wrapper().newItem) << "kept until the window closes";
    item->Close(outlook::olDiscard);
  }
}

// Read-only and design mode end differently: the first refuses the save with one message, the
// second stores the item without a message but skips the shared write. Only the plain window goes
// the whole way.
TEST_F(AppointmentWrapperTest, ASaveInAReadOnlyWindowIsRefusedWithItsMessageAndADesignedFormIsSavedAsItIs) {
  const struct {
    const char* name;
    bool readOnly;
    bool design;
    bool stored;
    std::size_t boxes;
    bool sharedWrite;
  } cases[] = {
      {"read-only", true, false, false, 1, false},
      {"in design", false, true, true, 0, false},
      {"plain", false, false, true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrapper = Variant::Nothing();
    handlers.boxes.clear();
    auto item = NewAppointment();
    ASSERT_TRUE(Open(item));
    auto window = std::dynamic_pointer_cast<outlook::Inspector>(Wrapper().Window().AsObject());
    ASSERT_TRUE(window);
    if (c.readOnly) window->SetReadOnly(true);
    // Design mode is set in two places, on the client's window and on the fake that answers
    // FormInDesignMode, so that both tell the same story.
    if (c.design) window->SetDesignMode(true);
    fakes.designing = c.design;
    handlers.calls.clear();
    item->SetField("Mileage", Variant(std::string("9")));
    // A refused save may raise an error, which is not what is tested here. Whether the item was
    // stored is judged by its EntryID below.
    Try([&] { item->Save(); });
    EXPECT_EQ(!item->EntryId().empty(), c.stored);
    EXPECT_EQ(handlers.boxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(handlers.boxes[0], "Changes to this item cannot be saved! It has been opened as Read-Only!");
    }
    bool shared = false;
    for (const auto& call : handlers.calls) shared = shared || call == "CommonWriteEventHandler";
    EXPECT_EQ(shared, c.sharedWrite);
    item->Close(outlook::olDiscard);
  }
}

// The handler of a running property change is used to raise Send, Close and Write from inside it.
// Each event carries a cancel flag that starts as False, and reading it back as True shows that
// the wrapper turned the event down.
TEST_F(AppointmentWrapperTest, WhileAChangeIsUnderWayTheAppointmentIsNeitherSavedNorSentNorClosed) {
  auto item = NewAppointment();
  ASSERT_TRUE(Open(item));
  std::vector<std::string> inside;
  handlers.effects["CommonPropertyChangeEventHandler"] = [&](const Variant&) {
    Args send{Variant(false)};
    item->Events().Raise("Send", send);
    inside.push_back(send[0].ToBool() ? "send cancelled" : "send went on");
    Args close{Variant(false)};
    item->Events().Raise("Close", close);
    inside.push_back(close[0].ToBool() ? "close cancelled" : "close went on");
    Args write{Variant(false)};
    item->Events().Raise("Write", write);
    inside.push_back(write[0].ToBool() ? "write cancelled" : "write went on");
  };
  item->SetField("Mileage", Variant(std::string("5")));
  // Removed before the save and close below, so that no later change runs the lambda again and
  // adds to the list.
  handlers.effects.clear();
  EXPECT_EQ(inside, (std::vector<std::string>{"send cancelled", "close cancelled", "write cancelled"}));
  EXPECT_FALSE(Wrapper().Item().IsNothing()) << "the wrapper is still there";
  // Once the change is through, the same events go on.
  item->Save();
  EXPECT_FALSE(item->EntryId().empty());
  handlers.calls.clear();
  item->Close(outlook::olDiscard);
  ASSERT_FALSE(handlers.calls.empty());
  EXPECT_EQ(handlers.calls.back(), "CloseItem");
}

// The cancel flag must stay False, since the Send goes on while the wrapper ends. The order of the
// two calls is checked too: the link fields are rebuilt and saved first, then the search key is
// written.
TEST_F(AppointmentWrapperTest, SendingRewritesTheLinksWritesTheSearchKeyAndEndsTheWrapper) {
  auto item = NewAppointment();
  ASSERT_TRUE(Open(item));
  fakes.calls.clear();
  handlers.calls.clear();
  Args args{Variant(false)};
  item->Events().Raise("Send", args);
  EXPECT_FALSE(args[0].ToBool());
  EXPECT_EQ(fakes.calls, (std::vector<std::string>{"UpdateQvLinks+save", "WriteUserProperty:qvSearchKey=KEY-Review"}));
  ASSERT_FALSE(handlers.calls.empty());
  EXPECT_EQ(handlers.calls.back(), "CloseItem");
  EXPECT_EQ(Wrapper().eventManager, "Send");
  EXPECT_TRUE(Wrapper().Item().IsNothing()) << "the wrapper was shut down";
  // The appointment deals with its Send by itself, so the shared send handler must not appear
  // among the calls.
  for (const auto& call : handlers.calls) EXPECT_NE(call, "CommonSendEventHandler");
}

// Each of the three lower cases changes one condition of the first: the parameter is off, a
// subject is there, or the item is already stored. With all conditions met, the name "Dee Named"
// becomes "Dee Named: ", ready for the user to type on.
TEST_F(AppointmentWrapperTest, SetSubjectNamesANewAppointmentAfterItsContactOnlyWhenAsked) {
  const struct {
    const char* name;
    bool parameter;
    bool hasSubject;
    bool saved;
    std::string subject;
  } cases[] = {
      {"asked", true, false, false, "Dee Named: "},
      {"not asked", false, false, false, ""},
      {"a subject already", true, true, false, "Kept"},
      {"a stored appointment", true, false, true, ""},
  };
  auto contact = SavedContact("Dee Named");
  fakes.defaultNames["Contacts/Dee Named"] = "Dee Named";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrapper = Variant::Nothing();
    fakes.subjectAsName = c.parameter;
    auto item = NewItem(outlook::olAppointmentItem);
    if (c.hasSubject) item->SetField("Subject", Variant(std::string("Kept")));
    if (c.saved) item->Save();
    CallMember(GetMember(Variant(ObjectPtr(item)), "Links"), "Add", {Variant(ObjectPtr(contact))});
    ASSERT_TRUE(Open(item));
    // Set by hand after the opening because the name is looked up under it: "Contacts" and the
    // contact's FullName form the key entered in defaultNames above.
    Wrapper().associatedAlias = "Contacts";
    CallMember(wrapper, "SetSubject");
    EXPECT_EQ(GetMember(Variant(ObjectPtr(item)), "Subject").ToString(), c.subject);
    item->Close(outlook::olDiscard);
  }
}

// The last call tells how far the opening got: a refusal before or at SetAssociated ends in
// DropUnopenedWrapper, while one by the associated opening ends in CloseItem. In all three cases
// the wrapper lets go of its item.
TEST_F(AppointmentWrapperTest, EveryRefusedOpeningTakesTheWrapperAwayWithIt) {
  const struct {
    const char* name;
    const char* refuser;
    const char* end;
  } cases[] = {
      {"the routing killed the window", "KillItem", "DropUnopenedWrapper"},
      {"no associated item", "SetAssociated", "DropUnopenedWrapper"},
      {"the associated opening said no", "CommonAssociatedOpenEvent", "CloseItem"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrapper = Variant::Nothing();
    handlers.calls.clear();
    // This also removes the answer the constructor set for SearchFormItemOpen, so each case runs
    // with no prepared answer but its own refusal.
    handlers.answers.clear();
    killNext = std::string(c.refuser) == "KillItem";
    if (!killNext) handlers.answers[c.refuser] = false;
    auto item = NewAppointment();
    EXPECT_FALSE(Open(item)) << "no window shows";
    ASSERT_FALSE(handlers.calls.empty());
    EXPECT_EQ(handlers.calls.back(), c.end);
    EXPECT_TRUE(Wrapper().Item().IsNothing()) << "shut down, so it hears nothing more";
    handlers.calls.clear();
    // A change made after the shutdown must reach no handler, which shows that the wrapper no
    // longer listens to the item.
    item->SetField("Mileage", Variant(std::string("1")));
    EXPECT_TRUE(handlers.calls.empty());
  }
  killNext = false;
}

// Traces OpensElsewhere. An item without an EntryID asks for a new personal appointment, and with
// a contact the two link calls and the forced LinkUsers follow in that order. A stored item with a
// personal copy only displays that copy, so no calls are noted. A stored item without one opens
// its own window.
TEST_F(AppointmentWrapperTest, APublicCalendarLeadsToThePersonalAppointment) {
  auto contact = SavedContact("Eve Public");
  const struct {
    const char* name;
    bool stored;         // the public item is stored
    bool personalCopy;   // the routing found its personal copy
    bool fromContact;    // the new item was opened from a contact
    bool opensPlainly;   // the public window itself opens
    std::vector<std::string> calls;
  } cases[] = {
      {"a new item", false, false, false, false, {"NewPersonalAppointment"}},
      {"a new item from a contact",
       false,
       false,
       true,
       false,
       {"NewPersonalAppointment", "AddLink:Eve Public", "AddPrimaryLinks:Eve Public", "LinkUsers+force"}},
      {"a public copy with its personal copy", true, true, false, false, {}},
      {"a public item without a personal copy", true, false, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wrapper = Variant::Nothing();
    fakes.calls.clear();
    handlers.calls.clear();
    auto publicItem = NewAppointment();
    // An automation date counts days, so the fraction .375 is 9:00. A time of day makes sure the
    // chosen hour is carried over and not just the day.
    const Variant start(Date{47000.375});
    publicItem->SetField("Start", start);
    if (c.stored) publicItem->Save();
    auto personalItem = NewItem(outlook::olAppointmentItem);
    personalItem->SetField("Subject", Variant(std::string("Personal")));
    fakes.personal = Variant(ObjectPtr(personalItem));
    personalNext = c.personalCopy ? Variant(ObjectPtr(personalItem)) : Variant::Nothing();
    // Used directly rather than through Open, so that the contact's hook can be connected before
    // Display(). The hook stays connected while the personal appointment's window opens, and its
    // first-window check is what keeps that window unwrapped.
    WrapNextWindow("clsPublicAppointments", "");
    Connection associate;
    if (c.fromContact) {
      // The item was opened from the contact, as SetAssociated finds it.
      associate = session->InspectorList()->Events().On("NewInspector", [&](Args&) {
        // The check keeps this from reaching for a wrapper before WrapNextWindow's hook has made
        // one. The contact has to be set during the window's announcement, because OpensElsewhere
        // reads it while the opening is still running.
        if (wrapper.IsObject() && !wrapper.IsNothing()) Wrapper().SetAssociated(Variant(ObjectPtr(contact)));
      });
    }
    const bool shown = publicItem->Display() != nullptr;
    associate.Disconnect();
    EXPECT_EQ(shown, c.opensPlainly);
    EXPECT_EQ(fakes.calls, c.calls);
    // OpenInspector() is null for an item without a window, so it is tested before its visibility
    // is asked.
    const bool personalShown = personalItem->OpenInspector() && personalItem->OpenInspector()->Visible();
    EXPECT_EQ(personalShown, !c.opensPlainly);
    if (!c.stored) {
      EXPECT_EQ(GetMember(Variant(ObjectPtr(personalItem)), "Start").ToDouble(), start.ToDouble())
          << "the start chosen in the public calendar";
    }
    if (!c.opensPlainly) {
      ASSERT_FALSE(handlers.calls.empty());
      EXPECT_EQ(handlers.calls.back(), "DropUnopenedWrapper");
    }
    // Exactly one of the two windows is open after each case, so an error from closing the other
    // item must not end the test.
    Try([&] { personalItem->Close(outlook::olDiscard); });
    Try([&] { publicItem->Close(outlook::olDiscard); });
    personalNext = Variant::Nothing();
  }
}

// The item is saved first and no personal copy is given, which is the one combination in which a
// public item keeps its own window. The close then has to find itemChanged lowered by PrepareClose
// before SaveAndCloseInspector, the first handler recorded, is reached.
TEST_F(AppointmentWrapperTest, APublicItemsChangesMarkItAndItsCloseSavesWithoutAsking) {
  auto item = NewAppointment();
  item->Save();
  WrapNextWindow("clsPublicAppointments", "");
  ASSERT_TRUE(item->Display() != nullptr);
  handlers.calls.clear();
  Args args{Variant(std::string("Links"))};
  item->Events().Raise("PropertyChange", args);
  EXPECT_TRUE(Wrapper().updateLinks);
  EXPECT_TRUE(Wrapper().itemChanged);
  EXPECT_TRUE(handlers.calls.empty()) << "nothing logged or handed on";
  item->Close(outlook::olDiscard);
  EXPECT_FALSE(Wrapper().itemChanged) << "cleared before SaveAndCloseInspector";
  ASSERT_FALSE(handlers.calls.empty());
  EXPECT_EQ(handlers.calls.front(), "SaveAndCloseInspector");
}

// Outer spaces are trimmed, and a plain name without an "@" is accepted. A semicolon, a comma or a
// control character, including a tab inside the text and \x7f, turns the whole text into an empty
// string rather than being cut out. Characters such as ^, % and braces pass unchanged, so this
// function does not escape them.
TEST(AttendeeAddressTest, OnlyOneAddressWithoutControlCharactersIsUsable) {
  const struct {
    const char* text;
    const char* usable;
  } cases[] = {
      {"  ann@example.com ", "ann@example.com"}, {"Ann Other", "Ann Other"}, {"", ""},        {"   ", ""},
      {"a@x.com; b@x.com", ""},                  {"a@x.com, b@x.com", ""},   {"a@x\tcom", ""}, {"a@x.com\x7f", ""},
      {"^k%{F4}", "^k%{F4}"},
  };
  for (const auto& c : cases) EXPECT_EQ(UsableAttendeeAddress(c.text), c.usable) << c.text;
}

}  // namespace
}  // namespace qv::items
