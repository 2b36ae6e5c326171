// An item window's built-in buttons and "Save and Close" on the client's own
// items and windows: what each case tells the item's wrapper, whether the
// window closes, and CancelDefault; a save or a send that fails keeps the
// window and the user's work, whatever the reason.
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/commands/item_window_builtins.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"
#include "platform/outlook/application.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/session.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// Plays the session for the built-in buttons. Folders and forceSave are set by a test before the
// click, and calls notes the requests that have no result to look at, such as clearing the changed
// mark or adding to the recent list.
struct BuiltInsSession : BuiltInButtonsSession {
  std::map<std::string, Variant> folders;
  bool forceSave = false;
  std::vector<std::string> calls;
  Variant live = Variant::Nothing();
  // Has to be filled before DefaultFolder is called, since calling an empty std::function throws.
  // The fixture's SetUp does this for each test.
  std::function<Variant(std::int32_t)> defaultFolder;
  // An alias that no test has registered answers Nothing, so by default no folder is known and the
  // cases that depend on one have to add it to the map first.
  Variant FolderByAlias(const std::string& alias) override {
    auto found = folders.find(alias);
    return found == folders.end() ? Variant::Nothing() : found->second;
  }
  bool ForceSaveOnSaveAndClose() override { return forceSave; }
  std::string SafeEntryID(const Variant& object) override {
    return ValueOr([&] { return GetMember(object, "EntryID").ToString(); }, std::string());
  }
  Variant DefaultFolder(std::int32_t which) override { return defaultFolder(which); }
  void ClearItemChanged(const Variant&) override { calls.push_back("clear changed"); }
  Variant LiveWrapperOf(const Variant&) override { return live; }
  Variant ItemFromID(const std::string&, const std::string&) override { return Variant::Nothing(); }
  void AddItemToRecentList(const std::string& alias, const Variant&) override { calls.push_back("recent " + alias); }
  void DoEvents() override { calls.push_back("pump"); }
};

class ItemWindowBuiltInsTest : public links::test::LinkPartsTest {
 protected:
  void SetUp() override {
    LinkPartsTest::SetUp();
    session.defaultFolder = [this](std::int32_t which) { return DefaultFolder(which); };
  }

  // The wrapper of an open item's window, with the members the item
  // wrappers answer.
  std::shared_ptr<FakeWrapper> OwnerOf(const outlook::ItemPtr& item, const std::string& alias = "Contacts") {
    // The window is opened first, so that a later check for a closed window proves something.
    // AutoSave and ItemChanged start as True and EventManager as empty, the opposite of what the
    // buttons are expected to leave there, so each change is visible.
    CallMember(Of(item), "Display");
    auto owner = FakeWrapper::Make("clsContactItem");
    owner->With("GetClassItem", Of(item)).With("Alias", Variant(alias)).With("EventManager", Variant(""));
    owner->With("AutoSave", Variant(true)).With("ItemChanged", Variant(true)).With("ItemID", Variant(""));
    return owner;
  }

  // A click on a control with that Tag, Id and caption (built-in or not);
  // answers CancelDefault and what the built-ins answered.
  BuiltInOutcome Click(const std::shared_ptr<FakeWrapper>& owner, const std::string& tag, std::int32_t id,
                       const std::string& caption = "", bool builtIn = true, bool cancel = false) {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(id)).With("Caption", Variant(caption));
    control->With("BuiltIn", Variant(builtIn));
    // Kept in the fixture, not in a local variable, because tests look at its ClassItem after the
    // click: it is empty once the window has gone and still held when the window stays.
    wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    // The click refers to the fixture's cancelDefault, so what the buttons decide can be read
    // there after Run has returned. Tests pass the opposite starting value where the change itself
    // is the point.
    cancelDefault = cancel;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancelDefault);
    // Run is called directly and not through the wrapper's own event, so the first stage with its
    // guards takes no part and the outcome is that of the built-in buttons alone.
    return builtIns.Run(click);
  }

  // Both conditions count: the window must show this very item and still be visible. A window that
  // is listed but no longer shown is taken as closed.
  bool WindowOpen(const outlook::ItemPtr& item) const {
    for (const auto& window : client->InspectorList()->List()) {
      if (window->CurrentItem() == item && window->Shown()) return true;
    }
    return false;
  }
  outlook::ItemPtr Mail(const std::string& subject) {
    auto mail = NewItem(outlook::olMailItem);
    mail->SetField("Subject", subject);
    return mail;
  }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::shared_ptr<CommandBarButton> wrapper;
  bool cancelDefault = false;
  BuiltInsSession session;
  runtime::test::RecordingBoxes boxes;
  runtime::test::FakeTranslator translator;
  ItemWindowBuiltIns builtIns{{boxes, translator, session}};
};

TEST_F(ItemWindowBuiltInsTest, TheEmailSaveAndReviseContentsOnlyTellTheWrapper) {
  auto mail = Mail("Draft");
  auto owner = OwnerOf(mail, "E-Mail");
  // The mail's Save is recognised and ends the click, yet CancelDefault stays False. The wrapper
  // is only told to switch AutoSave off, and the actual saving is left to the client.
  EXPECT_EQ(Click(owner, "CancelDefault=False", 3, "&Save"), BuiltInOutcome::kEnds);
  EXPECT_FALSE(owner->Value("AutoSave").ToBool());
  EXPECT_FALSE(cancelDefault) << "the client saves the mail itself";

  auto contact = SavedContact("Ann Able");
  auto parameters = OwnerOf(contact);
  // The contact's window must stay open and CancelDefault must stay False, since the client's own
  // Revise Contents follows. EventManager carries the name of the action to the item's wrapper.
  EXPECT_EQ(Click(parameters, "", kReviseContentsId, "Revise Contents", true, false), BuiltInOutcome::kEnds);
  EXPECT_EQ(parameters->Value("EventManager").ToString(), "Revise Contents");
  EXPECT_FALSE(cancelDefault);
  EXPECT_TRUE(WindowOpen(contact));
}

// A built-in with an empty Tag that is none of the cases (the client's own
// Save switches AutoSave off first) goes on to the window guard; so does
// any button that is neither built-in nor "Save and Close".
TEST_F(ItemWindowBuiltInsTest, OtherButtonsGoOnToTheWindowGuard) {
  auto contact = SavedContact("Ann Able");
  auto owner = OwnerOf(contact);
  // Unlike the mail's Save, this one does not end the click: it switches AutoSave off and still
  // answers kWindowGuard, so the later steps see the click as well.
  EXPECT_EQ(Click(owner, "", kSaveId, "&Save"), BuiltInOutcome::kWindowGuard);
  EXPECT_FALSE(owner->Value("AutoSave").ToBool());
  EXPECT_EQ(Click(owner, "QV Print", 1, "Print", false), BuiltInOutcome::kWindowGuard);
  EXPECT_EQ(Click(owner, "Something", 1234, "Other", true), BuiltInOutcome::kWindowGuard);
  EXPECT_TRUE(WindowOpen(contact));
}

TEST_F(ItemWindowBuiltInsTest, ItemsOfThePublicAppointmentsAndTasksFoldersAreRefused) {
  auto task = NewItem(outlook::olTaskItem);
  task->SetField("Subject", "Shared");
  task->Save();
  // Registering the folder under the alias "Tasks", the same alias the owner carries, is what
  // brings the refusal about. The button then counts as dealt with: the prompt is shown,
  // CancelDefault becomes True so that the client does not save and close either, and the window
  // stays.
  session.folders["Tasks"] = DefaultFolder(outlook::olFolderTasks);
  auto owner = OwnerOf(task, "Tasks");
  EXPECT_EQ(Click(owner, "", kSaveAndCloseId, "&Save and Close"), BuiltInOutcome::kEnds);
  EXPECT_TRUE(cancelDefault);
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0], kPublicFolderPrompt);
  EXPECT_TRUE(WindowOpen(task));
}

// Save and close by the product's button, by a caption like the
// translated "SAVE AND " and by 2575; Save and New opens a new item of the
// same folder.
TEST_F(ItemWindowBuiltInsTest, SaveAndCloseSavesClosesAndCancelsTheClientsOwn) {
  struct Case {
    std::string tag;
    std::int32_t id;
    std::string caption;
    bool builtIn;
  };
  // Each row can be recognised in one way only. The first has the Tag, the second the Id 2575,
  // since "Save and Close" does not match the translated text, and the third only its caption,
  // where the ampersand and the different case of "&Sichern und" must not matter.
  translator.translate = [](const std::string& text) { return text == "SAVE AND " ? "SICHERN UND " : text; };
  const std::vector<Case> cases = {
      {"Save and Close", 1, "Save and Close", false},
      {"X", 2575, "Save and Close", true},
      {"X", 42, "&Sichern und schliessen", true},
  };
  for (const Case& c : cases) {
    // A new contact for each row, because the one before has lost its window. The changed JobTitle
    // gives the save something to write.
    auto contact = SavedContact("Ann Able");
    contact->SetField("JobTitle", "Engineer");
    auto owner = OwnerOf(contact);
    EXPECT_EQ(Click(owner, c.tag, c.id, c.caption, c.builtIn), BuiltInOutcome::kEnds) << c.caption;
    EXPECT_TRUE(cancelDefault) << c.caption;
    EXPECT_FALSE(WindowOpen(contact)) << c.caption;
    EXPECT_EQ(owner->Value("EventManager").ToString(), "Close") << c.caption;
    EXPECT_FALSE(wrapper->ClassItem().HoldsObject()) << "the item's wrapper has gone: no more clicks";
    EXPECT_TRUE(boxes.prompts.empty());
  }

  translator.translate = nullptr;
  auto contact = SavedContact("Bea Bold");
  session.folders["Contacts"] = DefaultFolder(outlook::olFolderContacts);
  auto owner = OwnerOf(contact);
  // Taken while the contact's window is still open. An equal count afterwards would also fit a
  // click that did nothing, so it has to be read together with the check that the contact's window
  // is closed.
  const auto before = client->InspectorList()->Count();
  EXPECT_EQ(Click(owner, "X", kSaveAndNewId, "Save and &New"), BuiltInOutcome::kEnds);
  EXPECT_FALSE(WindowOpen(contact));
  EXPECT_EQ(client->InspectorList()->Count(), before) << "one window closed, a new one opened";
}

TEST_F(ItemWindowBuiltInsTest, ForcedSaveSavesAContactTwiceTheSecondTimeUnchanged) {
  session.forceSave = true;
  auto contact = SavedContact("Ann Able");
  auto owner = OwnerOf(contact);
  int saves = 0;
  // The handler is attached after SavedContact has done its own save, so the two counted Write
  // events both come from the click. ItemChanged started as True and must be False at the end.
  Connection counted = contact->Events().On("Write", [&](Args&) { ++saves; });
  Click(owner, "Save and Close", 1, "Save and Close", false);
  EXPECT_EQ(saves, 2);
  EXPECT_FALSE(owner->Value("ItemChanged").ToBool());
}

// Every failed save keeps the window and the user's changes, and says why:
// a required field, the item changed by someone else, no right to change it.
TEST_F(ItemWindowBuiltInsTest, AFailedSaveKeepsTheWindowWhateverTheReason) {
  struct Case {
    outlook::SaveFault fault;
    std::string prompt;
  };
  const std::vector<Case> cases = {
      {outlook::SaveFault::UnableToSave, kRequiredFieldsPrompt},
      {outlook::SaveFault::MessageChanged, "Unable to save this item: {"},
      {outlook::SaveFault::NoPermission, "Unable to save this item: {"},
  };
  for (const Case& c : cases) {
    auto contact = SavedContact("Ann Able");
    contact->SetField("JobTitle", "Engineer");
    auto owner = OwnerOf(contact);
    boxes.prompts.clear();
    // The fault is set after SavedContact, whose own save must still succeed, and so it strikes
    // the save made by the click. CancelDefault is True nevertheless: otherwise the client would
    // go on with its own save and close on a window that is meant to stay.
    client->InjectSaveFault(c.fault, 1);
    EXPECT_EQ(Click(owner, "Save and Close", 1, "Save and Close", false), BuiltInOutcome::kEnds);
    EXPECT_TRUE(cancelDefault);
    EXPECT_TRUE(WindowOpen(contact)) << c.prompt;
    EXPECT_EQ(contact->GetField("JobTitle").ToString(), "Engineer") << "the user's change is kept";
    ASSERT_EQ(boxes.prompts.size(), 1u);
    // Only the beginning is compared, because what follows the opening brace depends on the fault.
    // The required-fields fault has a prompt of its own, the other two share one.
    EXPECT_EQ(boxes.prompts[0].rfind(c.prompt, 0), 0u) << boxes.prompts[0];
    EXPECT_TRUE(wrapper->ClassItem().HoldsObject()) << "the button still hears its clicks";
  }
}

TEST_F(ItemWindowBuiltInsTest, AnItemWithoutEntryIdKeepsItsWindowOutsideTheUsersContactsAndOutbox) {
  // The journal entry is never saved before the click, so it has no EntryID yet. That makes the
  // missing EntryID the sign that the save did not happen.
  auto journal = NewItem(outlook::olJournalItem);
  journal->SetField("Subject", "Call");
  auto owner = OwnerOf(journal, "Journals");
  // The save does not go through and raises nothing: the item has no
  // EntryID afterwards.
  Connection refused = journal->Events().On("Write", [](Args& a) { a[0] = Variant(true); });
  // Setting the Write event's Cancel argument to True stops the save without an error, so error
  // handling alone would not notice it. The window must stay open all the same, or the entry would
  // be lost.
  EXPECT_EQ(Click(owner, "Save and Close", 1, "Save and Close", false), BuiltInOutcome::kEnds);
  EXPECT_TRUE(cancelDefault);
  EXPECT_TRUE(WindowOpen(journal));
}

TEST_F(ItemWindowBuiltInsTest, ASendThatWentClosesTheWindowAndOneThatFailedKeepsTheMessage) {
  auto mail = Mail("Hello");
  // The recipient is what separates the two halves of this test: this message can be sent, the
  // second one has no address and its send fails.
  CallMember(GetMember(Of(mail), "Recipients"), "Add", {Variant("someone@example.com")});
  auto owner = OwnerOf(mail, "E-Mail");
  // CancelDefault starts as true here and as false in the second half, and each time it must end
  // as the opposite. Neither result can be just the value that was passed in.
  EXPECT_EQ(Click(owner, "X", 2617, "&Send", true, true), BuiltInOutcome::kEnds);
  EXPECT_FALSE(cancelDefault) << "the client's own send no longer runs on a closed window";
  EXPECT_EQ(owner->Value("EventManager").ToString(), "Discard");
  EXPECT_FALSE(WindowOpen(mail));
  EXPECT_FALSE(wrapper->ClassItem().HoldsObject());

  auto unaddressed = Mail("Nobody");
  unaddressed->SetField("Body", "Words worth keeping");
  auto kept = OwnerOf(unaddressed, "E-Mail");
  EXPECT_EQ(Click(kept, "X", 2617, "&Send", true, false), BuiltInOutcome::kEnds);
  EXPECT_TRUE(cancelDefault);
  EXPECT_TRUE(WindowOpen(unaddressed));
  EXPECT_EQ(unaddressed->GetField("Body").ToString(), "Words worth keeping");
  // EventManager is still empty, so the wrapper was not told to discard anything: "Discard" may be
  // set only once the send has gone through. The single prompt belongs to this failed send, which
  // also shows that the successful one reported nothing.
  EXPECT_EQ(kept->Value("EventManager").ToString(), "");
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0].rfind("The message could not be sent: {", 0), 0u) << boxes.prompts[0];
  EXPECT_TRUE(wrapper->ClassItem().HoldsObject());
}

}  // namespace
}  // namespace qv::commands
