// The inspector wrapper over the client's item windows.
#include "addin/inspectors/cls_inspector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "addin/inspectors/tests/item_window_fakes.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/recipients.h"

namespace qv::inspectors::test {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Runs clsInspector on the client's own windows while its neighbours are fakes. Display and Close
// raise the window's events, the wrapper handles them, and the tests read the result from the
// fakes.
class InspectorWrapperTest : public ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    aliases.byName["Contacts"] = "Companies";
    aliases.byName["Tasks"] = "Tasks";
  }
  // What an item wrapper does when its item opens: a new clsInspector bound
  // (by name) to the item's window, with the wrapper's alias or key.
  std::shared_ptr<clsInspector> Wrap(const std::shared_ptr<outlook::Item>& item, const std::string& alias,
                                     const std::string& itemId = "") {
    auto wrapper = clsInspector::Create(neighbours);
    Variant w{ObjectPtr(wrapper)};
    Args none;
    // The window is bound before Alias and ItemID are written, so whatever the binding itself does
    // runs without them.
    Target(w).Set("ActiveInspector", none, V(item->GetInspector()));
    if (!alias.empty()) LetMember(w, "Alias", Variant(alias));
    if (!itemId.empty()) LetMember(w, "ItemID", Variant(itemId));
    return wrapper;
  }
  // An item wrapper registered in the open-wrapper collection, counting its
  // ShutDown.
  FakePtr Registered(const std::shared_ptr<outlook::Item>& item, const std::string& key) {
    auto wrapper = FakeWrapper::Make("clsMailItem");
    wrapper->With("GetClassItem", V(item)).With("ShutDowns", Variant(0));
    // The getter is stored inside the wrapper, so it captures a raw pointer; a shared one would
    // make the wrapper own itself and never be freed.
    auto* raw = wrapper.get();
    wrapper->WithGetter("ShutDown", [raw](Args&) {
      raw->With("ShutDowns", Variant(raw->Value("ShutDowns").ToLong() + 1));
      return Variant();
    });
    inspectors.OpenWrappers().Add(Variant(ObjectPtr(wrapper)), key);
    return wrapper;
  }
  std::shared_ptr<outlook::Item> NewContact(const std::string& name) {
    auto contact = NewItem(outlook::olContactItem);
    contact->SetField("FullName", name);
    return contact;
  }
  std::shared_ptr<outlook::Item> Saved(std::int32_t type, const std::string& subject) {
    auto item = NewItem(type);
    item->SetField("Subject", subject);
    item->Save();
    return item;
  }
  // The identity of the window object decides, not its caption, and a cleared record gives false.
  bool IsActive(const std::shared_ptr<outlook::Inspector>& window) const {
    return record.window.IsObject() && record.window.AsObject() == ObjectPtr(window);
  }

  WindowRecordFake record;
  FolderAliasesFake aliases;
  NameParserFake parser;
  RecentItemsFake recent;
  InspectorSession inspectors;
  SearchKeysFake keys;
  WrapperClosingFake closing;
  PublicCopiesFake publicCopies;
  ExplorerListFake explorers;
  MessagePumpFake pump;
  MailLinksFake links;
  // Built from the members above it, so it has to be declared after them. The links fake fills two
  // roles, which puts the calls of both into the one links.calls list.
  mod2007::NewContactMailLink mailLink{{objects, explorers, pump, links, links}};
  // Stands for the running session: resetting it is how a test ends the session before a window
  // closes.
  std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
  InspectorWrapperNeighbours neighbours{tracer,  objects,    record, record,  aliases,      parser,
                                        recent,  inspectors, keys,   closing, publicCopies, mailLink, alive};
};

TEST_F(InspectorWrapperTest, ItsFaceAnswersTheMembersOfItsTable) {
  using M = runtime::WrapperMember;
  auto contact = NewContact("Ann Able");
  auto wrapper = Wrap(contact, "Contacts", "E1");
  const Variant w{ObjectPtr(wrapper)};
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(w);
  ASSERT_NE(face, nullptr);
  // The loop does not fix which members exist; it demands that the typed face and the lookup by
  // name agree on each one listed, whether the wrapper has it or not.
  for (M m : {M::ItemID, M::Alias, M::ItemCloseEvent, M::ActiveInspector, M::ClassItem, M::EventManager}) {
    const std::string name(runtime::WrapperMemberName(m));
    EXPECT_EQ(face->Answers(m), HasMember(w, name)) << name;
  }
  EXPECT_EQ(face->Alias(), "Contacts");
  EXPECT_EQ(face->ItemID(), "E1");
  face->SetItemCloseEvent(true);
  EXPECT_TRUE(GetMember(w, "ItemCloseEvent").ToBool());
  EXPECT_EQ(ErrorNumberOf([&] { face->ClassItem(); }), err::NoSuchMember) << "the window's wrapper wraps no item";
}

TEST_F(InspectorWrapperTest, BindingRecordsTheWindowAndLowersActivateFromFolder) {
  auto contact = SavedContact("Ann Smith");
  auto wrapper = Wrap(contact, "Contacts");
  EXPECT_FALSE(record.fromFolder);
  // Display has not been called: assigning ActiveInspector in Wrap is enough to put the window on
  // record.
  EXPECT_TRUE(IsActive(contact->GetInspector()));
  EXPECT_EQ(GetMember(Variant(ObjectPtr(wrapper)), "ActiveInspector").AsObject(), ObjectPtr(contact->GetInspector()));
  EXPECT_EQ(GetMember(Variant(ObjectPtr(wrapper)), "Alias").ToString(), "Contacts");
  EXPECT_FALSE(GetMember(Variant(ObjectPtr(wrapper)), "ItemCloseEvent").ToBool());
}

TEST_F(InspectorWrapperTest, TheHandlersTraceTheirEntryAndExitUnderTheirModule) {
  // Logging covers the bind, the activation and the close, and goes off before the log is read.
  tracer.LoggingOn = true;
  auto contact = SavedContact("Ann Smith");
  auto wrapper = Wrap(contact, "Contacts");
  contact->Display()->Close(outlook::olDiscard);
  tracer.LoggingOn = false;
  // The log's lines as their module, procedure and step fields.
  std::vector<std::string> calls;
  const std::string log = env.Folder().Read("program/Quorvel.log");
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find("\r\n", start);
    if (end == std::string::npos) end = log.size();
    std::vector<std::string> fields;
    std::size_t from = start;
    // Past the last tab, find returns npos or a tab of a later line; neither is below end, so the
    // loop stops and the rest of the line becomes the last field.
    for (std::size_t tab; (tab = log.find('\t', from)) < end; from = tab + 1) fields.push_back(log.substr(from, tab - from));
    fields.push_back(log.substr(from, end - from));
    std::string call;
    // Takes the last three fields, whatever stands in front of them, or the whole line if it has
    // fewer.
    for (std::size_t i = fields.size() >= 3 ? fields.size() - 3 : 0; i < fields.size(); ++i) {
      std::string field = fields[i];
      // Cuts the padding blanks. For a field of blanks alone find_last_not_of gives npos, and npos
      // + 1 wraps to 0, so the whole field goes.
      field.erase(field.find_last_not_of(' ') + 1);
      call += (call.empty() ? "" : " ") + field;
    }
    calls.push_back(call);
    start = end + 2;
  }
  // Index of the first line with this call, or calls.size() when there is none. A missing
  // Terminate line of either handler therefore fails the last two checks, which ask for less than
  // count.
  auto at = [&](const std::string& call) {
    return static_cast<long>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  };
  const long count = static_cast<long>(calls.size());
  EXPECT_LT(at("clsInspector oInspector_Activate Initialize"), at("clsInspector oInspector_Activate Terminate"));
  // The command bar cleanup has to run inside the close handler, between its entry and its exit.
  EXPECT_LT(at("clsInspector oInspector_Close Initialize"), at("mod2007 CleanUpCommandBars Initialize"));
  EXPECT_LT(at("mod2007 CleanUpCommandBars Terminate"), at("clsInspector oInspector_Close Terminate"));
  EXPECT_LT(at("clsInspector oInspector_Activate Terminate"), count) << log;
  EXPECT_LT(at("clsInspector oInspector_Close Terminate"), count) << log;
}

TEST_F(InspectorWrapperTest, ActivatingTheSameWindowAgainKeepsTheRecordButLowersTheFlag) {
  auto contact = SavedContact("Ann Smith");
  auto wrapper = Wrap(contact, "Contacts");
  // The bind in Wrap has already assigned the record, so the test compares with this count and not
  // with zero.
  const int assigned = record.assignments;
  record.fromFolder = true;
  auto window = contact->Display();
  EXPECT_EQ(record.assignments, assigned);
  EXPECT_FALSE(record.fromFolder);

  record.fromFolder = true;  // as the explorer's events raise it
  auto explorer = OpenExplorer();
  EXPECT_TRUE(IsActive(window)) << "the window's deactivation changes nothing";
  EXPECT_TRUE(record.fromFolder);
  window->ActivateWindow();
  EXPECT_EQ(record.assignments, assigned);
  EXPECT_TRUE(IsActive(window));
  EXPECT_FALSE(record.fromFolder);
}

TEST_F(InspectorWrapperTest, WhichActivationMovesTheRecord) {
  // The window on record is another one, made by the test: its caption and
  // the item it shows decide.
  struct ActivationCase {
    const char* what;
    bool sameCaption;  // the recorded window shows the activated window's caption
    bool captionReadable;
    bool sameItem;     // the recorded window shows the activated window's item
    bool stored;       // the items are stored
    bool moves;
  };
  // The record moves when the captions differ and the items differ too. Two unsaved items both
  // have an empty EntryID, yet count as different. A caption that cannot be read leaves the record
  // where it is, though the item is another one.
  const std::vector<ActivationCase> cases = {
      {"another stored item", false, true, false, true, true},
      {"two new items, both without an EntryID", false, true, false, false, true},
      {"the same item under another caption", false, true, true, true, false},
      {"another item under the same caption", true, true, false, true, false},
      {"a caption that cannot be read", false, false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto item = c.stored ? SavedContact("Ann Smith") : NewContact("Ann Smith");
    auto otherItem = c.sameItem ? item : c.stored ? SavedContact("Bob Jones") : NewContact("Bob Jones");
    auto wrapper = Wrap(item, "Contacts");
    auto recorded = FakeObject::Make("Inspector");
    recorded->With("CurrentItem", V(otherItem));
    // Without the Caption member a read fails, which makes the unreadable case. The text "Ann
    // Smith - Contact" has to match what the client puts on the real window.
    if (c.captionReadable) recorded->With("Caption", Variant(c.sameCaption ? "Ann Smith - Contact" : "Other - Contact"));
    // Set after Wrap, since the bind there puts the real window on record and would overwrite this
    // one.
    record.window = Variant(ObjectPtr(recorded));
    record.fromFolder = true;

    auto window = item->Display();
    EXPECT_EQ(IsActive(window), c.moves);
    EXPECT_FALSE(record.fromFolder) << "lowered whatever the record";
    window->Close(outlook::olDiscard);
  }
}

TEST_F(InspectorWrapperTest, AnUnboundWrapperLeavesTheRecord) {
  auto contact = SavedContact("Ann Smith");
  auto wrapper = Wrap(contact, "Contacts");
  contact->Display()->Close(outlook::olDiscard);
  auto recorded = FakeObject::Make("Inspector");
  recorded->With("Caption", Variant("Other - Contact")).With("CurrentItem", V(SavedContact("Bob Jones")));
  record.window = Variant(ObjectPtr(recorded));
  // Called by hand, because the wrapper was unhooked when its window closed. The recorded caption
  // and item both differ from the contact's, so a wrapper that was still bound would have moved
  // the record.
  wrapper->OnActivate();
  EXPECT_EQ(record.window.AsObject(), ObjectPtr(recorded));
}

TEST_F(InspectorWrapperTest, AContactWindowSetsTheNameParserByItsFoldersAlias) {
  auto contact = SavedContact("Acme Ltd");
  auto wrapper = Wrap(contact, "Companies");
  contact->Display();
  // One entry after both bind and activation, and it is the wrapper's alias, not the contact's
  // name.
  EXPECT_EQ(parser.styles, std::vector<std::string>{"Companies"});

  parser.styles.clear();
  auto task = Saved(outlook::olTaskItem, "Call back");
  auto taskWrapper = Wrap(task, "Tasks");
  task->Display();
  EXPECT_TRUE(parser.styles.empty()) << "only the windows of a contact folder";
}

TEST_F(InspectorWrapperTest, ClosingTheLastItemWindowClearsTheRecordClosingOneOfSeveralDoesNot) {
  auto ann = SavedContact("Ann Smith");
  auto bob = SavedContact("Bob Jones");
  auto annWrapper = Wrap(ann, "Contacts");
  auto annWindow = ann->Display();
  auto bobWrapper = Wrap(bob, "Contacts");
  auto bobWindow = bob->Display();
  ASSERT_TRUE(IsActive(bobWindow));
  // Bob's window is on record and still open, so Ann's close must leave it. With his close no item
  // window remains and the record becomes Nothing.
  annWindow->Close(outlook::olDiscard);
  EXPECT_TRUE(IsActive(bobWindow));
  bobWindow->Close(outlook::olDiscard);
  EXPECT_TRUE(record.window.IsNothing());
  EXPECT_TRUE(annWrapper->ActiveInspector().IsNothing()) << "unhooked at its close";
}

TEST_F(InspectorWrapperTest, TheCloseOfEachKindOfItem) {
  struct CloseKindCase {
    const char* what;
    std::int32_t type;
    bool stored;
    std::string alias;
    std::size_t recentAdds;
    std::size_t parserRestores;
    std::size_t publicCopySyncs;
  };
  // A contact becomes a recent item only if it is stored and has an alias; the alias alone is
  // enough to restore the name parser. Tasks and appointments sync their public copies, contacts
  // and journal entries do not.
  const std::vector<CloseKindCase> cases = {
      {"a stored company contact", outlook::olContactItem, true, "Companies", 1, 1, 0},
      {"a new contact never saved", outlook::olContactItem, false, "Contacts", 0, 1, 0},
      {"a contact of no folder alias", outlook::olContactItem, true, "", 0, 0, 0},
      {"a task", outlook::olTaskItem, true, "Tasks", 0, 0, 1},
      {"an appointment", outlook::olAppointmentItem, true, "Appointments", 0, 0, 1},
      {"a journal entry", outlook::olJournalItem, true, "Journal", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recent.added.clear();
    parser.styles.clear();
    publicCopies.synced.clear();
    closing.closed.clear();
    auto item = NewItem(c.type);
    item->SetField(c.type == outlook::olContactItem ? "FullName" : "Subject", std::string("Item of ") + c.what);
    if (c.stored) item->Save();
    // An unsaved item has no EntryID to be registered under, so it gets a made-up key. The close
    // still has to find its wrapper.
    auto itemWrapper = Registered(item, c.stored ? item->EntryId() : std::string("W-new"));
    auto wrapper = Wrap(item, c.alias);
    auto window = item->Display();
    CallMember(GetMember(V(window), "CommandBars"), "Add",
               {Variant("Quorvel Links"), Variant(1), Variant(false), Variant(true)});
    // Drops the style set by the activation, so that just the restore at the close is counted.
    parser.styles.clear();

    window->Close(outlook::olDiscard);
    EXPECT_EQ(recent.added.size(), c.recentAdds);
    if (c.recentAdds) {
      EXPECT_EQ(recent.added[0].first, c.alias);
    }
    // A restore is recorded as an empty style: a count of 1 expects one empty string, a count of 0
    // an empty list.
    EXPECT_EQ(parser.styles, std::vector<std::string>(c.parserRestores, ""));
    EXPECT_EQ(publicCopies.synced.size(), c.publicCopySyncs);
    ASSERT_EQ(closing.closed.size(), 1u) << "the item's wrapper ends through clsGeneral.CloseItem";
    EXPECT_EQ(closing.closed[0].AsObject(), ObjectPtr(itemWrapper));
    EXPECT_TRUE(wrapper->ActiveInspector().IsNothing());
    inspectors.OpenWrappers().Clear();
  }

  // A wrapper that already ended in its item's own Close leaves nothing to close.
  closing.closed.clear();
  auto ended = SavedContact("Dan Ended");
  auto endedWindow = Wrap(ended, "Contacts");
  ended->Display()->Close(outlook::olDiscard);
  EXPECT_TRUE(closing.closed.empty());
}

TEST_F(InspectorWrapperTest, AClosedMailWrapperIsShutDownWhereverItIsRegistered) {
  struct MailCloseCase {
    const char* what;
    bool underSearchKey;  // registered while new, under its search key
  };
  for (const MailCloseCase& c : {MailCloseCase{"under its EntryID", false}, MailCloseCase{"under its search key", true}}) {
    SCOPED_TRACE(c.what);
    closing.closed.clear();
    auto mail = Saved(outlook::olMailItem, std::string("Mail ") + c.what);
    keys.keys[mail.get()] = "SK" + mail->EntryId();
    auto registered = Registered(mail, c.underSearchKey ? keys.keys[mail.get()] : mail->EntryId());
    // A bystander: its count must stay 0 and its entry must remain, which shows that the close
    // does not clear the whole collection.
    auto other = Registered(Saved(outlook::olMailItem, "Other"), "");
    auto wrapper = Wrap(mail, "", mail->EntryId());
    auto window = mail->Display();
    // Tells the window's wrapper that the item's own close has run. The next test leaves it unset,
    // and there the mail's wrapper survives the close.
    LetMember(Variant(ObjectPtr(wrapper)), "ItemCloseEvent", Variant(true));

    window->Close(outlook::olDiscard);
    EXPECT_EQ(registered->Value("ShutDowns").ToLong(), 1);
    EXPECT_EQ(other->Value("ShutDowns").ToLong(), 0);
    EXPECT_EQ(inspectors.OpenWrappers().Count(), 1) << "only the mail's entry goes";
    EXPECT_TRUE(closing.closed.empty()) << "no second close through clsGeneral";
    inspectors.OpenWrappers().Clear();
  }
}

TEST_F(InspectorWrapperTest, ASentMailWhoseOwnCloseDidNotRunKeepsItsWrapper) {
  auto mail = NewItem(outlook::olMailItem);
  mail->SetField("Subject", std::string("Figures"));
  // Outlook sends nothing without a recipient, so the mail goes to the profile's own user.
  mail->RecipientList()->Add(fixture.profile->CurrentUser().smtp);
  mail->Save();
  auto registered = Registered(mail, mail->EntryId());
  auto wrapper = Wrap(mail, "", mail->EntryId());
  mail->Display();

  mail->Send();  // the window closes after the send
  EXPECT_EQ(registered->Value("ShutDowns").ToLong(), 0);
  EXPECT_TRUE(closing.closed.empty());
  EXPECT_EQ(inspectors.OpenWrappers().Count(), 1);
  EXPECT_TRUE(wrapper->ActiveInspector().IsNothing()) << "unhooked all the same";
}

TEST_F(InspectorWrapperTest, AWindowWhoseItemCannotBeReadIsStillCleanedAndUnhooked) {
  auto contact = SavedContact("Ann Smith");
  auto itemWrapper = Registered(contact, contact->EntryId());
  auto wrapper = Wrap(contact, "Companies");
  auto window = contact->Display();
  // Temporary, the last argument, is false: the bar could show up in later windows unless the
  // close removes it, which the loop at the end looks for.
  CallMember(GetMember(V(window), "CommandBars"), "Add",
             {Variant("Quorvel Links"), Variant(1), Variant(false), Variant(false)});

  contact->Delete();  // the window closes with an item that is gone
  EXPECT_FALSE(window->IsOpen());
  ASSERT_EQ(closing.closed.size(), 1u) << "its wrapper is found by the item itself";
  EXPECT_EQ(closing.closed[0].AsObject(), ObjectPtr(itemWrapper));
  EXPECT_TRUE(wrapper->ActiveInspector().IsNothing());
  EXPECT_TRUE(recent.added.empty()) << "a deleted contact is no recent item";
  EXPECT_TRUE(record.window.IsNothing());
  auto next = SavedContact("Bob Jones")->Display();
  for (const auto& name : BarNames(next)) EXPECT_NE(name, "Quorvel Links");
}

TEST_F(InspectorWrapperTest, AContactMadeFromAnEMailIsLinkedWhenItsWindowCloses) {
  auto mail = Saved(outlook::olMailItem, "Offer");
  auto contact = NewContact("Ann Smith");
  // User1 carries the source mail as its EntryID and StoreID with a semicolon between them. The
  // close makes the links from it and then empties the field.
  contact->SetField("User1", mail->EntryId() + ";" + mail->StoreId());
  contact->Save();
  auto wrapper = Wrap(contact, "Contacts");
  contact->Display()->Close(outlook::olDiscard);
  EXPECT_EQ(links.calls.size(), 3u);
  EXPECT_EQ(contact->GetField("User1").ToString(), "");
}

TEST_F(InspectorWrapperTest, AWindowsWrapperLetGoByItsItemWrapperStillFinishesTheWindow) {
  auto contact = SavedContact("Ann Smith");
  auto wrapper = Wrap(contact, "Companies");
  auto window = contact->Display();
  CallMember(GetMember(V(window), "CommandBars"), "Add",
             {Variant("Quorvel Links"), Variant(1), Variant(false), Variant(false)});
  // A weak pointer watches the lifetime without extending it, so after the reset below just the
  // window's event hookup can hold the wrapper.
  std::weak_ptr<clsInspector> held = wrapper;
  wrapper.reset();  // the item wrapper's ShutDown lets go of it before the window closes
  ASSERT_FALSE(held.expired()) << "the window's events keep it";

  window->Close(outlook::olDiscard);
  ASSERT_EQ(recent.added.size(), 1u);
  EXPECT_EQ(recent.added[0].first, "Companies");
  EXPECT_TRUE(record.window.IsNothing());
  // Unhooking drops the last owner, so it has to come at the end of the close handling: the recent
  // entry checked above still needed the wrapper's alias.
  EXPECT_TRUE(held.expired()) << "unhooked at the close, and gone";
  auto next = SavedContact("Bob Jones")->Display();
  for (const auto& name : BarNames(next)) EXPECT_NE(name, "Quorvel Links");
}

TEST_F(InspectorWrapperTest, AWindowThatClosesAfterTheSessionLeavesItsNeighboursAlone) {
  auto contact = SavedContact("Ann Smith");
  // The shared pointer that Wrap returns is gone at the end of this statement; from then on the
  // window's events own the wrapper.
  std::weak_ptr<clsInspector> held = Wrap(contact, "Companies");
  auto window = contact->Display();
  record.window = Variant::Nothing();
  alive.reset();  // the session has ended
  window->Close(outlook::olDiscard);
  EXPECT_TRUE(recent.added.empty());
  EXPECT_TRUE(closing.closed.empty());
  // Even without a session the wrapper unhooks itself and is freed; it just makes no calls to the
  // recent items or the closing.
  EXPECT_TRUE(held.expired());
}

}  // namespace
}  // namespace qv::inspectors::test
