// The explorer's commands that create items, import a database, link
// received mail on demand, import the mail client's contacts and drive the
// contact synchronisation, each on a stand-in explorer (its folder and
// selection) and a session that writes down what it was asked: the tables
// of edge cases of each command.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/commands/contact_import_command.h"
#include "addin/commands/contact_sync_commands.h"
#include "addin/commands/explorer_item_commands.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "testing/test_environment.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;

// Boxes answered from a list (OK, 1, once it is used up); each prompt and
// style written down.
struct AnsweredBoxes : runtime::MessageBoxes {
  // Taken from the front, one for each box. Tests list answers for the questions and let the
  // closing notice use the default: an import with four answers shows five boxes, and the fifth
  // gets 1.
  std::deque<std::int32_t> answers;
  std::vector<std::string> prompts;
  std::vector<std::int32_t> styles;
  // The title is passed by reference and an empty one is filled in for the caller. Prompt and
  // style are noted before an answer is chosen, so a box that the test did not foresee still
  // appears in the lists.
  std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) override {
    if (title.empty()) title = runtime::kProductTitle;
    prompts.push_back(prompt);
    styles.push_back(buttons);
    if (answers.empty()) return 1;
    const std::int32_t a = answers.front();
    answers.pop_front();
    return a;
  }
};

// The values the platform's message box returns for Yes, No and Cancel. The default answer of 1 is
// none of these, so a question without a listed answer is not taken for a Yes.
constexpr std::int32_t kAnswerYes = 6;
constexpr std::int32_t kAnswerNo = 7;
constexpr std::int32_t kAnswerCancel = 2;

// A collection of the client (Selection, Items): Count and Item(i).
FakePtr MakeCollection(const std::vector<Variant>& items) {
  auto c = FakeObject::Make("Selection");
  c->With("Count", Variant::Long(static_cast<std::int32_t>(items.size())));
  // The client counts from 1, so Item(1) gives items[0]. The lambda keeps its own copy of the
  // vector, because the caller's may be gone when the item is asked for. An index outside the
  // range throws from at().
  c->WithGetter("Item", [items](Args& a) { return items.at(static_cast<std::size_t>(a[0].ToLong() - 1)); });
  return c;
}

class ExplorerImportSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The getter looks up the fixture's explorer at each call, so the commands find the folder and
    // selection that the latest Show put on it.
    application->WithGetter("ActiveExplorer", [this](Args&) { return Variant(ObjectPtr(explorer)); });
  }

  // The explorer shows a folder of that default class holding `inFolder`
  // items, `selected` of them selected (items named "1", "2", ...).
  FakePtr Show(const std::string& messageClass, long selected, long inFolder = 0) {
    // Selected items get their position as name, which lets a test check which ones were handled
    // and in what order.
    std::vector<Variant> chosen;
    for (long i = 1; i <= selected; ++i) {
      auto item = FakeObject::Make("ContactItem");
      item->With("Name", Variant(std::to_string(i)));
      chosen.push_back(Variant(ObjectPtr(item)));
    }
    // The selection forms the start of the folder's items: Show(..., 3, 2000) gives 3 named items
    // and 1997 without a name. When inFolder is left at 0 nothing is added, and the folder holds
    // just the selected ones.
    std::vector<Variant> all = chosen;
    for (long i = selected + 1; i <= inFolder; ++i) all.push_back(Variant(ObjectPtr(FakeObject::Make("ContactItem"))));
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("DefaultMessageClass", Variant(messageClass));
    folder->With("Items", Variant(ObjectPtr(MakeCollection(all))));
    explorer->With("CurrentFolder", Variant(ObjectPtr(folder)));
    explorer->With("Selection", Variant(ObjectPtr(MakeCollection(chosen))));
    return folder;
  }
  // The Selection of an earlier Show stays in place. A command that does nothing after this call
  // therefore stops because of the missing folder and not for want of selected items.
  void ShowNoFolder() { explorer->With("CurrentFolder", Variant::Nothing()); }

  // A click on a button with that Tag through the dispatcher's chain, the
  // button's owner the explorer wrapper unless another is given.
  void Click(const std::string& tag, const FakePtr& owner = nullptr) {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(tag));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, wrapperServices, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    // The wrapper does not keep its owner alive: the test does.
    ownerKept = owner ? owner : FakeWrapper::Make("clsExplorer");
    wrapper->KeepParent(Variant(ObjectPtr(ownerKept)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    dispatcher.Dispatch(click);
    EXPECT_FALSE(cancel) << "none of these commands changes CancelDefault";
  }

  static std::vector<std::string> Names(const std::vector<Variant>& items) {
    std::vector<std::string> names;
    for (const Variant& v : items) names.push_back(GetMember(v, "Name").ToString());
    return names;
  }

  qv::testing::TestEnvironment env;
  modQVL::ExecutionLog tracer;
  FakePtr application = FakeObject::Make("Application");
  FakePtr explorer = FakeObject::Make("Explorer");
  runtime::SessionObjects objects{Variant(ObjectPtr(application))};
  AnsweredBoxes boxes;
  test::IgnoredClicks clicks;
  NoWrapperServices wrapperServices;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  // Tests register commands that are locals of the test body, and this dispatcher outlives them.
  // It must not be given a click once the body has ended.
  GeneralDispatcher dispatcher{tracer, boxes};
  FakePtr ownerKept;
};

// ----- item creation, import and mail linking ---------------------------------------

struct NotedExplorerSession : ExplorerItemSession {
  std::map<std::string, Variant> folders;
  std::string accounts = "Companies";
  int imports = 0;
  std::vector<std::string> linked;
  std::vector<std::string> forgotten;
  std::string cancelAt;
  void ImportDatabase() override { ++imports; }
  // An alias that is not in the map gives Nothing, which is how a set without that folder is
  // played.
  Variant FolderByAlias(const std::string& alias) override {
    auto found = folders.find(alias);
    return found == folders.end() ? Variant::Nothing() : found->second;
  }
  std::string AccountsAlias() override { return accounts; }
  // True means that the user cancelled. The mail is noted before the comparison, so the one at
  // which the cancel happens counts as linked. An empty cancelAt matches no item, as the items are
  // named from "1" upwards.
  bool LinkMailNow(const Variant& mail) override {
    linked.push_back(GetMember(mail, "Name").ToString());
    return linked.back() == cancelAt;
  }
  void ForgetQueuedMail(const Variant& mail) override { forgotten.push_back(GetMember(mail, "Name").ToString()); }
};

// A folder whose Items.Add makes an item that counts its Display and Save.
struct NewItemFolder {
  FakePtr folder = FakeObject::Make("MAPIFolder");
  FakePtr item = FakeObject::Make("ContactItem");
  NewItemFolder() {
    auto items = FakeObject::Make("Items");
    // The lambda captures this, so the object must stay where it was built; the tests refer to it
    // by pointer. Add hands out the same item each time, and its counts therefore grow over the
    // cases of a test.
    items->WithGetter("Add", [this](Args&) { return Variant(ObjectPtr(item)); });
    folder->With("Items", Variant(ObjectPtr(items)));
    // Both members exist from the start, so calling them succeeds and can be counted afterwards
    // with Reads.
    item->With("Display", Variant()).With("Save", Variant());
  }
};

TEST_F(ExplorerImportSyncTest, ImportDataAndTheNewContactAndCompanyCommands) {
  NotedExplorerSession session;
  ExplorerItemCommands commands{objects, session};
  commands.RegisterRows(dispatcher);

  Click("Import Data");
  EXPECT_EQ(session.imports, 1);
  EXPECT_EQ(dispatcher.LastLeavingRow(), 41);

  NewItemFolder contacts, companies, accounts;
  // A null shown means that no item may be displayed. In the Accounts case all three folders are
  // present, so it is the session's accounts alias that decides where the new company goes, not
  // which folder can be found.
  const struct {
    const char* what;
    const char* tag;
    std::string accountsAlias;
    bool withFolders;
    NewItemFolder* shown;
  } cases[] = {
      {"New Contact", "_New Contact", "Companies", true, &contacts},
      {"New Company", "_New Company", "Companies", true, &companies},
      {"New Company in a set with only Accounts", "_New Company", "Accounts", true, &accounts},
      {"New Contact without a Contacts folder", "_New Contact", "Companies", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session.accounts = c.accountsAlias;
    session.folders.clear();
    if (c.withFolders) {
      session.folders = {{"Contacts", Variant(ObjectPtr(contacts.folder))},
                         {"Companies", Variant(ObjectPtr(companies.folder))},
                         {"Accounts", Variant(ObjectPtr(accounts.folder))}};
    }
    // The items are shared by all the cases, so only the difference counts. After the first case
    // the contact has been displayed once; in the last case the count must still be that, which
    // gives 0.
    std::map<NewItemFolder*, int> before;
    for (NewItemFolder* f : {&contacts, &companies, &accounts}) before[f] = f->item->Reads("Display");
    Click(c.tag);
    for (NewItemFolder* f : {&contacts, &companies, &accounts}) {
      // The comparison runs over all three folders, so an item shown in the wrong one fails as
      // surely as one not shown at all.
      EXPECT_EQ(f->item->Reads("Display") - before[f], f == c.shown ? 1 : 0);
      EXPECT_EQ(f->item->Reads("Save"), 0) << "the new item is left unsaved";
    }
  }
}

TEST_F(ExplorerImportSyncTest, LinkMailLinksTheSelectedMailNowTakesItOutOfTheQueueAndStopsAtCancel) {
  NotedExplorerSession session;
  ExplorerItemCommands commands{objects, session};
  commands.RegisterRows(dispatcher);
  // In the cancel case "1" returns false, "2" returns true and "3" is never reached. The empty
  // lists are the cases where the folder holds contacts or appointments, is missing, or has no
  // selected mail.
  const struct {
    const char* what;
    const char* messageClass;  // nullptr: no current folder
    long selected;
    std::string cancelAt;
    std::vector<std::string> linked;
  } cases[] = {
      {"a Contacts folder", "IPM.Contact", 2, "", {}},
      {"a Calendar folder", "IPM.Appointment", 2, "", {}},
      {"no current folder", nullptr, 2, "", {}},
      {"a mail folder, nothing selected", "IPM.Note", 0, "", {}},
      {"three mails", "IPM.Note", 3, "", {"1", "2", "3"}},
      {"Cancel while the second is linked", "IPM.Note", 3, "2", {"1", "2"}},
      {"a post folder: every item to the linking", "IPM.Post", 2, "", {"1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session.linked.clear();
    session.forgotten.clear();
    session.cancelAt = c.cancelAt;
    if (c.messageClass) {
      Show(c.messageClass, c.selected);
    } else {
      ShowNoFolder();
    }
    Click("LinkMail");
    EXPECT_EQ(session.linked, c.linked);
    // With a cancel at "2" this expects both "1" and "2", so a mail must be taken out of the queue
    // before the loop stops for the cancel.
    EXPECT_EQ(session.forgotten, c.linked) << "each linked mail leaves the mail timer's queue";
    // The chain leaves at this row even when nothing was linked: the Tag alone decides that, not
    // the outcome of the command.
    EXPECT_EQ(dispatcher.LastLeavingRow(), 44);
  }
}

// ----- contact import from an explorer ----------------------------------------------

struct NotedImportSession : ContactImportSession {
  bool allowed = true;
  bool companies = true;
  std::deque<std::int32_t> how;
  std::vector<std::string> asked;
  std::vector<std::vector<std::string>> captions;
  std::vector<std::vector<Variant>> imported;
  std::vector<ContactImportChoice> choices;
  bool ImportAllowed() override { return allowed; }
  bool HasCompaniesClass() override { return companies; }
  // Without a listed answer this question is cancelled, unlike the ordinary boxes, which default
  // to OK. A test that forgets to answer it therefore imports nothing.
  std::int32_t AskWithCaptions(const std::string& prompt, std::int32_t, const std::vector<std::string>& c) override {
    asked.push_back(prompt);
    captions.push_back(c);
    const std::int32_t a = how.empty() ? kAnswerCancel : how.front();
    if (!how.empty()) how.pop_front();
    return a;
  }
  void ImportContacts(const std::vector<Variant>& items, const ContactImportChoice& choice) override {
    imported.push_back(items);
    choices.push_back(choice);
  }
};

TEST_F(ExplorerImportSyncTest, ExportToQuorvelAsksHowThenWhatAndImports) {
  // Expected only when the set has a companies' class. Without one the confirmation ends after its
  // first sentence, yet the separate question about companies is still asked.
  const std::string withCompanies =
      "\nFor each Contact a Company with corresponding Contact\nAssociation will be created if required. Continue?";
  // Yes to the first question stands for "Selected" and No for "ALL". The limit concerns the
  // selection: 500 selected go through, 501 get the limit prompt and no import, while ALL takes a
  // folder of 2000.
  const struct {
    const char* what;
    bool allowed;
    bool companies;
    long selected, inFolder;
    std::int32_t how;
    std::vector<std::int32_t> answers;  // confirmation, companies, flag, duplicates
    std::vector<std::string> prompts;
    long importedCount;  // -1: no import
  } cases[] = {
      {"500 selected", true, true, 500, 600, kAnswerYes, {kAnswerYes, kAnswerYes, kAnswerNo, kAnswerNo},
       {"You have chosen to import {500} Contact Item(s) into Quorvel." + withCompanies, kImportCompaniesPrompt,
        kImportFlagPrompt, kImportDuplicatesPrompt, kImportCompletePrompt},
       500},
      {"501 selected", true, true, 501, 600, kAnswerYes, {}, {kImportLimitPrompt}, -1},
      {"ALL of 2000", true, true, 3, 2000, kAnswerNo, {kAnswerYes, kAnswerNo, kAnswerYes, kAnswerYes},
       {"You have chosen to import {2000} Contact Item(s) into Quorvel." + withCompanies, kImportCompaniesPrompt,
        kImportFlagPrompt, kImportDuplicatesPrompt, kImportCompletePrompt},
       2000},
      {"no companies' class", true, false, 2, 2, kAnswerYes, {kAnswerYes, kAnswerNo, kAnswerNo, kAnswerNo},
       {"You have chosen to import {2} Contact Item(s) into Quorvel.", kImportCompaniesPrompt, kImportFlagPrompt,
        kImportDuplicatesPrompt, kImportCompletePrompt},
       2},
      {"Cancel at the first question", true, true, 2, 2, kAnswerCancel, {}, {}, -1},
      {"No at the confirmation", true, true, 2, 2, kAnswerYes, {kAnswerNo},
       {"You have chosen to import {2} Contact Item(s) into Quorvel." + withCompanies}, -1},
      {"the parameter off", false, true, 2, 2, kAnswerYes, {}, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NotedImportSession session;
    session.allowed = c.allowed;
    session.companies = c.companies;
    session.how = {c.how};
    // Session, command and dispatcher are new for each case, so no answer or recorded import
    // carries over. The click is built by hand because the Click helper would go through the
    // fixture's dispatcher, where this command is not registered.
    ContactImportCommand command{objects, boxes, session};
    GeneralDispatcher chain{tracer, boxes};
    chain.Register(ChainCommandName::kExportToQuorvel, command);
    boxes.prompts.clear();
    // Assigning replaces whatever an earlier case left unused, so an answer can't slip into the
    // next case.
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    Show("IPM.Contact", c.selected, c.inFolder);
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant("Export to Quorvel")).With("Id", Variant::Long(1)).With("Caption", Variant(""));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, wrapperServices, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    ownerKept = FakeWrapper::Make("clsExplorer");
    wrapper->KeepParent(Variant(ObjectPtr(ownerKept)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    chain.Dispatch(click);

    ASSERT_EQ(session.asked.size(), c.allowed ? 1u : 0u);
    if (c.allowed) {
      EXPECT_EQ(session.asked[0], kImportHowPrompt);
      EXPECT_EQ(session.captions[0], (std::vector<std::string>{"Selected", "ALL", "Cancel"}));
    }
    EXPECT_EQ(boxes.prompts, c.prompts);
    // Leaving here is also needed for the checks below: the cases without an import list at most
    // one answer, and reading answers[1] to answers[3] would go past their end.
    if (c.importedCount < 0) {
      EXPECT_TRUE(session.imported.empty());
      continue;
    }
    ASSERT_EQ(session.imported.size(), 1u);
    EXPECT_EQ(static_cast<long>(session.imported[0].size()), c.importedCount);
    const ContactImportChoice& choice = session.choices[0];
    // The answers are matched by position, after the confirmation at 0. For ALL of 2000 they are
    // Yes, No, Yes, Yes, so no companies are created, the contacts are flagged and duplicates are
    // allowed.
    EXPECT_EQ(choice.createCompanies, c.answers[1] == kAnswerYes);
    EXPECT_EQ(choice.flagForSync, c.answers[2] == kAnswerYes);
    EXPECT_EQ(choice.allowDuplicates, c.answers[3] == kAnswerYes);
  }
  // The confirmation alone, without a companies class.
  EXPECT_EQ(ContactImportConfirmation(1, false), "You have chosen to import {1} Contact Item(s) into Quorvel.");
}

// A contact's window imports its own contact, whatever the explorer selects.
TEST_F(ExplorerImportSyncTest, ExportToQuorvelFromAContactsWindowImportsThatContact) {
  NotedImportSession session;
  session.how = {kAnswerYes};
  ContactImportCommand command{objects, boxes, session};
  dispatcher.Register(ChainCommandName::kExportToQuorvel, command);
  // Four contacts are selected so that a mix-up would show: the confirmation must say {1} and the
  // import must hold "Ada" alone.
  Show("IPM.Contact", 4, 4);
  auto ada = FakeObject::Make("ContactItem");
  ada->With("Name", Variant("Ada"));
  auto window = FakeWrapper::Make("clsContactItem");
  // The contact comes from the owner's GetClassItem, so the command has to ask the window that was
  // clicked in, not the explorer.
  window->With("GetClassItem", Variant(ObjectPtr(ada)));
  boxes.answers = {kAnswerYes, kAnswerNo, kAnswerNo, kAnswerNo};
  Click("Export to Quorvel", window);
  ASSERT_EQ(session.imported.size(), 1u);
  EXPECT_EQ(Names(session.imported[0]), std::vector<std::string>{"Ada"});
  ASSERT_FALSE(boxes.prompts.empty());
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the prompt and leaves the sentence about companies open.
  EXPECT_EQ(boxes.prompts[0].rfind("You have chosen to import {1} Contact Item(s)", 0), 0u) << boxes.prompts[0];
  EXPECT_EQ(boxes.prompts.back(), kImportCompletePrompt);
}

// ----- contact synchronisation ------------------------------------------------------

struct NotedSyncSession : ContactSyncSession {
  bool available = true;
  Variant publicFolder = Variant::Nothing();
  Variant personalFolder = Variant::Nothing();
  std::vector<std::string> calls;
  bool SyncAvailable() override { return available; }
  bool IsPublicContacts(const Variant& folder) override {
    // Folders are compared as objects, not by name or id, so a test must hand the session the very
    // folder that the explorer shows.
    return folder.HoldsObject() && folder.AsObject() == publicFolder.AsObject();
  }
  bool IsPersonalContacts(const Variant& folder) override {
    return folder.HoldsObject() && folder.AsObject() == personalFolder.AsObject();
  }
  // A null list means all flagged contacts, as opposed to an empty selection. The record reads
  // "sync 3" for three given contacts, "sync flagged" for null, and "sync flagged all" when
  // everything is to be compared as well.
  void Synchronize(const std::vector<Variant>* contacts, bool compareAll) override {
    calls.push_back(std::string("sync ") + (contacts ? std::to_string(contacts->size()) : "flagged") +
                    (compareAll ? " all" : ""));
  }
  void OpenSyncContact(const Variant& contact) override { calls.push_back("open " + GetMember(contact, "Name").ToString()); }
  // The flag separates the two ways to stop: "stop 2 remove" when the copies are to go, "stop 2
  // keep" when they stay.
  void StopSync(const std::vector<Variant>& contacts, bool remove) override {
    calls.push_back("stop " + std::to_string(contacts.size()) + (remove ? " remove" : " keep"));
  }
};

TEST_F(ExplorerImportSyncTest, TheSyncMenusCommandsAskTheirQuestionsOnTheRightFolders) {
  NotedSyncSession session;
  ContactSyncCommands commands{objects, boxes, session};
  commands.RegisterRows(dispatcher);
  enum Where { kPersonal, kPublic, kOther };
  // Prompts and styles are compared as whole lists, so a question too many fails as well.
  // Synchronising or deselecting the selection needs one of the two Contacts folders; opening a
  // partner and synchronising all work from another folder too. Deselecting asks twice: No at the
  // second question still stops the synchronisation and keeps the copies, while Cancel changes
  // nothing.
  const struct {
    const char* what;
    bool available;
    const char* tag;
    Where where;
    long selected;
    std::vector<std::int32_t> answers;
    std::vector<std::string> prompts;
    std::vector<std::int32_t> styles;
    std::vector<std::string> calls;
  } cases[] = {
      {"before the Sync menu exists", false, "Synchronize Contact", kPersonal, 3, {kAnswerYes}, {}, {}, {}},
      {"before the Sync menu exists: all", false, "Synchronize All Contacts", kPersonal, 3, {kAnswerYes}, {}, {}, {}},
      {"selected in another folder", true, "Synchronize Contact", kOther, 3, {kAnswerYes}, {}, {}, {}},
      {"three in the user's own Contacts", true, "Synchronize Contact", kPersonal, 3, {kAnswerYes},
       {"Sync {3} selected Personal Contact(s) to the Quorvel Contacts folder?"}, {36}, {"sync 3"}},
      {"two in the set's Contacts, No", true, "Synchronize Contact", kPublic, 2, {kAnswerNo},
       {"Sync {2} selected Contact(s) to your Personal Contacts folder?"}, {36}, {}},
      {"nothing selected", true, "Synchronize Contact", kPersonal, 0, {kAnswerYes}, {}, {}, {}},
      {"open the partner of one", true, "Open Sync Contact", kOther, 1, {}, {}, {}, {"open 1"}},
      {"open with two selected", true, "Open Sync Contact", kPersonal, 2, {}, {}, {}, {}},
      {"all flagged", true, "Synchronize All Contacts", kOther, 0, {kAnswerYes}, {kSyncAllPrompt}, {36},
       {"sync flagged"}},
      {"compare all, No", true, "ReSynchronize All Contacts", kOther, 0, {kAnswerNo}, {kResyncAllPrompt}, {308}, {}},
      {"compare all, Yes", true, "ReSynchronize All Contacts", kOther, 0, {kAnswerYes}, {kResyncAllPrompt}, {308},
       {"sync flagged all"}},
      {"deselect one, Cancel", true, "Deselect Contacts", kPersonal, 1, {kAnswerYes, kAnswerCancel},
       {"Disable Quorvel Synchronization for {this Contact}?", kSyncRemovePrompt}, {292, 291}, {}},
      {"deselect two, No keeps the copies", true, "Deselect Contacts", kPublic, 2, {kAnswerYes, kAnswerNo},
       {"Disable Quorvel Synchronization for {selected Contacts}?", kSyncRemovePrompt}, {292, 291},
       {"stop 2 keep"}},
      {"deselect, Yes removes them", true, "Deselect Contacts", kPersonal, 2, {kAnswerYes, kAnswerYes},
       {"Disable Quorvel Synchronization for {selected Contacts}?", kSyncRemovePrompt}, {292, 291},
       {"stop 2 remove"}},
      {"deselect, No at the first", true, "Deselect Contacts", kPersonal, 2, {kAnswerNo},
       {"Disable Quorvel Synchronization for {selected Contacts}?"}, {292}, {}},
      {"deselect in another folder", true, "Deselect Contacts", kOther, 2, {kAnswerYes}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session.available = c.available;
    session.calls.clear();
    boxes.prompts.clear();
    boxes.styles.clear();
    // Several cases expect no question although an answer is listed, so that a box shown by
    // mistake would be answered Yes and lead to a recorded call. The unused answer is dropped here
    // before the next case.
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    const FakePtr folder = Show("IPM.Contact", c.selected, c.selected);
    // At most one of the two roles gets the folder on show. For kOther both are Nothing, so the
    // folder counts as neither the user's own Contacts nor the set's.
    session.personalFolder = c.where == kPersonal ? Variant(ObjectPtr(folder)) : Variant::Nothing();
    session.publicFolder = c.where == kPublic ? Variant(ObjectPtr(folder)) : Variant::Nothing();
    Click(c.tag);
    EXPECT_EQ(boxes.prompts, c.prompts);
    EXPECT_EQ(boxes.styles, c.styles);
    EXPECT_EQ(session.calls, c.calls);
  }
}

}  // namespace
}  // namespace qv::commands
