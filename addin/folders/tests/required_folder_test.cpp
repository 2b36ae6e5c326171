// A required folder: known aliases, the answers without and with the
// property-page component, the folder picker's checks, the set-up with and
// without a form template, and a failure that is never taken for a "go on".
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/client_required_folder.h"
#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_definition_table.h"
#include "addin/folders/folder_location_message.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/required_folder.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/personal_store.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

// Answers the boxes from a queue and records each one with its captions. An empty queue answers 0,
// which the set-up must not take for a yes. Notices that offer no choice can therefore go without
// a queued answer.
class RequiredBoxesFake : public CaptionedMessageBoxes {
 public:
  struct Shown {
    std::string prompt;
    std::int32_t buttons;
    std::vector<std::string> captions;
  };
  std::vector<Shown> shown;
  std::deque<std::int32_t> answers;
  std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons,
                           const std::vector<std::string>& captions) override {
    shown.push_back({prompt, buttons, captions});
    if (answers.empty()) return 0;
    const std::int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class RequiredWorkstationFake : public WorkstationNotes {
 public:
  // True leads to the question whether to locate the folder, false to the box with Abort and
  // Ignore.
  bool propertyPage = true;
  bool PropertyPageFound() override { return propertyPage; }
  bool RootInPersonalFile() override { return false; }
};

class RequiredDefaultsFake : public RequiredFolderDefaults {
 public:
  std::vector<std::string> restored;
  bool fail = false;
  FolderClassPtr RestoreFolderDefaults(const FolderClassPtr& cls) override {
    // The error is raised before the alias is recorded, so the list holds just the calls that went
    // through.
    if (fail) Raise(5, "RestoreFolderDefaults", "no saved defaults");
    restored.push_back(cls->FolderAlias());
    return cls;
  }
};

class RequiredFormsFake : public RequiredFolderForms {
 public:
  std::vector<std::string> fields;
  std::vector<std::string> published;
  int reconciled = 0;
  // Each entry reads folder:field:type, for example Leads:qvLinks:1, so a test also sees which
  // folder got the field.
  void AddFieldToFolder(const Variant& folder, const std::string& name, std::int32_t type) override {
    fields.push_back(GetMember(folder, "Name").ToString() + ":" + name + ":" + std::to_string(type));
  }
  void PublishFormToFolder(const Variant& templateItem) override {
    published.push_back(GetMember(templateItem, "Subject").ToString());
  }
  Variant ReconcileFolderFields(const Variant& folder) override {
    ++reconciled;
    return folder;
  }
};

class RequiredFolderTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    // Wraps a folder in a Redemption object that carries it as its Item. The bool passed by
    // reference stays as the caller set it.
    stores::test::StoreSessionTest::neighbours.safeItem = [](const Variant& folder, bool&) {
      Variant wrapper(CreateObject("Redemption.MAPIFolder"));
      LetMember(wrapper, "Item", folder);
      return wrapper;
    };
    // Both folders exist in the store but have no class in the model, so their aliases are unknown
    // at the start of a test. Their container classes differ, which gives the message class check
    // one folder to accept and one to refuse.
    leads = store.root->CreateSubfolder("Leads", "IPF.Contact");
    notes = store.root->CreateSubfolder("Notes", "IPF.Note");
    Put("Companies", store.System("Companies"));
  }
  // Makes an alias known to the model directly, without going through Require.
  FolderClassPtr Put(const std::string& alias, const mapi::FolderPtr& folder) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    return model.Folders().add(cls, alias);
  }
  std::string PathOf(const mapi::FolderPtr& folder) {
    return GetMember(OutlookFolder(folder), "FolderPath").ToString();
  }
  // Queues one choice for the folder picker, given by its Outlook path. Call it before Require,
  // once for each time the picker is to open and in that order.
  void Picks(const mapi::FolderPtr& folder) { env.User().ExpectFolderPicker().ChooseFolder(PathOf(folder)); }
  void ClosesPicker() { env.User().ExpectFolderPicker().Cancel(); }
  // The hidden folder-location messages of a folder, by subject.
  std::vector<std::string> LocationSubjects(const mapi::FolderPtr& folder) {
    std::vector<std::string> subjects;
    for (const auto& m : folder->Messages(true)) {
      // Other hidden messages in the folder are passed over. An empty result means that no folder
      // location was written there.
      if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == stores::kFolderLocationClass)
        subjects.push_back(m->GetString(mapi::tags::PR_SUBJECT));
    }
    return subjects;
  }

  // Members are built in the order they are declared: requiredNeighbours takes the model and the
  // fakes above it, and the RequiredFolder takes requiredNeighbours. Moving one below its user
  // would hand it over before it is constructed.
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  RequiredBoxesFake requiredBoxes;
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  RequiredWorkstationFake workstation;
  RequiredDefaultsFake defaults;
  RequiredFormsFake forms;
  // The fakes are reached by reference, so answers and flags set in a test body still count for
  // the RequiredFolder, which was built before them.
  RequiredFolderNeighbours requiredNeighbours{model,
                                              objects,
                                              requiredBoxes,
                                              translator,
                                              status,
                                              stores::test::StoreSessionTest::neighbours,
                                              workstation,
                                              defaults,
                                              forms};
  RequiredFolder required{requiredNeighbours};
  mapi::FolderPtr leads;
  mapi::FolderPtr notes;
};

// The alias is matched without regard to case, and the answer comes before any box. The message
// class may be left out.
TEST_F(RequiredFolderTest, AKnownAliasIsThereWithoutAWord) {
  EXPECT_TRUE(required.Require("Companies", "IPM.Note"));
  EXPECT_TRUE(required.Require("companies"));
  EXPECT_TRUE(requiredBoxes.shown.empty());
}

// The first value picks the box, the second is the number the box returns, and the third is what
// Require has to make of it.
struct RequiredAnswerCase {
  bool propertyPage;
  std::int32_t answer;
  bool result;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one RequiredFolderTest already has.
class RequiredAnswerTest : public RequiredFolderTest, public ::testing::WithParamInterface<RequiredAnswerCase> {};

// The same number means different things in the two boxes: 7 is Ignore and gives true without the
// property page, but is No and gives false with it. No picker is queued, since none of these
// answers leads to one.
TEST_P(RequiredAnswerTest, TheUsersAnswerDecidesAndNoFolderIsTouched) {
  const auto& c = GetParam();
  workstation.propertyPage = c.propertyPage;
  requiredBoxes.answers = {c.answer};
  EXPECT_EQ(required.Require("Leads", "IPM.Contact"), c.result);
  // ASSERT ends the test here if no box was shown; the index below would otherwise read from an
  // empty list.
  ASSERT_EQ(requiredBoxes.shown.size(), 1u);
  const auto& box = requiredBoxes.shown[0];
  if (c.propertyPage) {
    EXPECT_EQ(box.buttons, 19);
    EXPECT_NE(box.prompt.find("Do you wish to locate and add the required folder"), std::string::npos);
  } else {
    EXPECT_EQ(box.buttons, 20);
    EXPECT_EQ(box.prompt,
              "The required folder {Leads} cannot be found! Quorvel will not function correctly without this folder.");
    EXPECT_EQ(box.captions, (std::vector<std::string>{"&Abort", "&Ignore"}));
  }
  EXPECT_TRUE(LocationSubjects(leads).empty());
  EXPECT_FALSE(model.Folders().Item("Leads"));
}

// Yes (6) with the property page has no row because it opens the picker; the tests that follow
// cover that path.
INSTANTIATE_TEST_SUITE_P(Answers, RequiredAnswerTest,
                         ::testing::Values(RequiredAnswerCase{false, 6, false},   // Abort
                                           RequiredAnswerCase{false, 7, true},    // Ignore
                                           RequiredAnswerCase{false, 0, false},   // no box: not a yes
                                           RequiredAnswerCase{true, 7, false},    // No
                                           RequiredAnswerCase{true, 2, true},     // Cancel
                                           RequiredAnswerCase{true, 0, false}));  // no box

TEST_F(RequiredFolderTest, ClosingThePickerGoesOnWithoutTheFolder) {
  requiredBoxes.answers = {6};
  ClosesPicker();
  // True means that the caller may go on, not that the folder exists: the alias is still unknown
  // afterwards.
  EXPECT_TRUE(required.Require("Leads"));
  EXPECT_FALSE(model.Folders().Item("Leads"));
}

TEST_F(RequiredFolderTest, APickedFolderIsSetUpAsTheAlias) {
  requiredBoxes.answers = {6};
  Picks(leads);
  // Marks the window as loaded before the call, so that there is one to show again once the picker
  // has closed.
  status.loaded = true;

  // The class is given in lower case and still matches the contacts folder.
  EXPECT_TRUE(required.Require("Leads", "ipm.contact"));

  EXPECT_EQ(LocationSubjects(leads), std::vector<std::string>{"Leads"});
  FolderClassPtr cls = model.Folders().Item("Leads");
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->FolderID(), mapi::ToHex(leads->EntryId()));
  EXPECT_EQ(model.ByFolder().GetAliasByFolder(OutlookFolder(leads)), "Leads");
  // One restore here, against two when a form template is published.
  EXPECT_EQ(defaults.restored, std::vector<std::string>{"Leads"});
  EXPECT_EQ(forms.fields, (std::vector<std::string>{"Leads:qvSearchKey:1", "Leads:qvLinks:1"}));
  // Without a "Forms" folder nothing is published and no view applied.
  EXPECT_TRUE(forms.published.empty());
  EXPECT_EQ(forms.reconciled, 0);
  // The one box is the opening question; a folder of the right class and without an alias passes
  // the picker's checks without another.
  EXPECT_EQ(requiredBoxes.shown.size(), 1u);
  EXPECT_TRUE(status.visible) << "shown again after the picker";
}

TEST_F(RequiredFolderTest, AFolderOfTheWrongClassIsOfferedForRemovalAndThePickerOpensAgain) {
  // Notes, a public folder of mail, holds posts.
  requiredBoxes.answers = {6, 7, 6};  // set up; keep the folder; remove it
  // The picker opens three times: Notes is refused and kept (7), picked again and deleted (6),
  // then Leads passes. Neither answer to the class box ends the search.
  Picks(notes);
  Picks(notes);
  Picks(leads);
  EXPECT_TRUE(required.Require("Leads", "IPM.Contact"));
  // The opening question and one class box for each pick of Notes; Leads adds none.
  ASSERT_EQ(requiredBoxes.shown.size(), 3u);
  EXPECT_EQ(requiredBoxes.shown[1].prompt,
            "The folder alias Leads requires a message class of IPM.Contact. The folder chosen has a message class of "
            "IPM.Post. This folder should be removed and recreated with the correct message class! Remove this "
            "folder now?");
  EXPECT_EQ(requiredBoxes.shown[1].buttons, 52);
  EXPECT_FALSE(store.root->FindSubfolder("Notes")) << "removed on Yes";
  EXPECT_TRUE(model.Folders().Item("Leads"));
}

TEST_F(RequiredFolderTest, AFolderThatAlreadyHasAnAliasIsRefusedWhateverItsClass) {
  Put("Products", store.System("Products"));
  // This answer goes to the opening question. The refusal that follows finds the queue empty and
  // gets 0, yet the picker opens again, and the queued cancel then ends the search with true.
  requiredBoxes.answers = {6};
  Picks(store.System("Products"));
  ClosesPicker();
  EXPECT_TRUE(required.Require("Leads", "IPM.Contact"));
  ASSERT_EQ(requiredBoxes.shown.size(), 2u);
  EXPECT_EQ(requiredBoxes.shown[1].prompt,
            "The folder Products has already been setup as an Quorvel Folder! Please select a different folder.");
  EXPECT_EQ(requiredBoxes.shown[1].buttons, 48);
  // The refused folder keeps its own message and gets none for Leads.
  EXPECT_EQ(LocationSubjects(store.System("Products")), std::vector<std::string>{"Products"});
}

TEST_F(RequiredFolderTest, AFormTemplateIsPublishedTheFieldsReconciledAndATableViewApplied) {
  mapi::FolderPtr formsFolder = store.root->CreateSubfolder("Forms", "IPF.Note");
  // The subject is the required alias with .oft added, and the Put below makes the folder known
  // under the alias Forms. The test of a plain pick has neither, so nothing is published there.
  mapi::testing::AddMessage(*formsFolder, "Leads.oft", "IPM.Post");
  Put("Forms", formsFolder);
  requiredBoxes.answers = {6};
  Picks(leads);

  EXPECT_TRUE(required.Require("Leads"));

  EXPECT_EQ(forms.published, std::vector<std::string>{"Leads.oft"});
  EXPECT_EQ(forms.reconciled, 1);
  // With a template the defaults are restored twice for the same alias.
  EXPECT_EQ(defaults.restored, (std::vector<std::string>{"Leads", "Leads"}));
  // A contacts folder opens on its cards; its first table view is applied.
  EXPECT_EQ(GetMember(GetMember(OutlookFolder(leads), "CurrentView"), "Name").ToString(), "Phone List");
  EXPECT_EQ(status.line, "Applying folder defaults to folder {Leads}...");
}

TEST_F(RequiredFolderTest, AnErrorDuringTheSetUpIsAFailureNotAGoOn) {
  defaults.fail = true;
  requiredBoxes.answers = {6};
  Picks(leads);
  // The raised error does not leave Require: it becomes a notice and the result false. Closing the
  // picker gives true, so a caller can tell a failed set-up from a user who chose to go on.
  EXPECT_FALSE(required.Require("Leads"));
  ASSERT_EQ(requiredBoxes.shown.size(), 2u);
  EXPECT_EQ(requiredBoxes.shown[1].prompt,
            "Quorvel was unable to setup the required folder {Leads}. Please contact your system administrator.");
  EXPECT_EQ(requiredBoxes.shown[1].buttons, 48);
}

TEST_F(RequiredFolderTest, ScriptsAskThroughClientObjectWhileTheSessionLives) {
  parameters::test::SessionParts parts;
  auto family = std::make_unique<ClientRequiredFolder>(required);
  parameters::test::HandMembers(parts.client, *family);
  Variant client(ObjectPtr(ClientObject::Create(parts.client)));
  EXPECT_TRUE(CallMember(client, "RequiredFolder", {Variant("Companies")}).ToBool());
  workstation.propertyPage = false;
  // Without the property page 6 is Abort, so the script gets false and no picker has to be queued.
  requiredBoxes.answers = {6};
  EXPECT_FALSE(CallMember(client, "RequiredFolder", {Variant("Leads"), Variant("IPM.Contact")}).ToBool());
  parts.client.End();
  family.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "RequiredFolder", {Variant("Companies")}); }), err::ObjectNotSet);
}

// The saved folder defaults as a table of the rows the test gives, built
// anew on each read.
class RequiredSavedDefaults : public FolderDefaultsStore, public FolderDefinitionCache {
 public:
  std::vector<FolderDefinitionRow> rows;
  std::shared_ptr<ado::Recordset> ReadFolderDefaults() override {
    // Null means that there are no saved defaults at all, the case in which a newly picked folder
    // must keep the class it was just given.
    return rows.empty() ? nullptr : BuildFolderDefinitionTable(rows);
  }
  // Reports success and leaves the rows alone, so a later read returns what the test put in.
  bool WriteFolderProperties(bool) override { return true; }
  Variant FindRootMarker() override { return Variant::Nothing(); }
  void RewriteFolderDefinitionCache() override {}
};

// Returns at once, so that a retry costs the tests no waiting time.
class RequiredNoPause : public RetryPause {
 public:
  void Pause(std::int32_t) override {}
};

using RequiredCancelNever = NeverCancelled;

// Runs the set-up with the real restore and the real location writer in place of
// RequiredDefaultsFake. The RequiredFolder of the base fixture still uses the fake, so tests here
// must call requiredWithDefaults.
class RequiredWithSavedDefaultsTest : public RequiredFolderTest {
 protected:
  RequiredSavedDefaults saved;
  RequiredNoPause pause;
  RequiredCancelNever never;
  FolderLocationWriter writer{model, stores::test::StoreSessionTest::neighbours, saved, pause};
  FolderClassDefaults classDefaults{{model, writer, saved, status, never, translator}};
  ClassDefaultsForRequiredFolder realDefaults{classDefaults};
  // The same neighbours as in the base fixture except for the defaults, so a different outcome
  // comes from the real restore.
  RequiredFolderNeighbours withDefaults{model,
                                        objects,
                                        requiredBoxes,
                                        translator,
                                        status,
                                        stores::test::StoreSessionTest::neighbours,
                                        workstation,
                                        realDefaults,
                                        forms};
  RequiredFolder requiredWithDefaults{withDefaults};
};

TEST_F(RequiredWithSavedDefaultsTest, TheSavedDefinitionOfTheAliasIsRestoredOntoThePickedFolder) {
  general->With("QuorvelFolder", OutlookFolder(store.root));
  // The saved class is given no folder or store id. The folder id checked at the end must
  // therefore come from the picked folder, while IncludeInLinks comes from the saved row.
  FolderClassPtr savedClass = model.NewFolderClass();
  savedClass->SetFolderAlias("Leads");
  savedClass->IncludeInLinks = true;
  savedClass->SetDefaultField("FullName");
  saved.rows.push_back(DefinitionRowOf(*savedClass));
  requiredBoxes.answers = {6};
  Picks(leads);

  EXPECT_TRUE(requiredWithDefaults.Require("Leads", "IPM.Contact"));

  FolderClassPtr cls = model.Folders().Item("Leads");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(cls->IncludeInLinks) << "the saved definition";
  EXPECT_EQ(mapi::ToHex(leads->EntryId()), cls->FolderID());
  EXPECT_EQ(LocationSubjects(leads), std::vector<std::string>{"Leads"}) << "rewritten, not doubled";
}

TEST_F(RequiredWithSavedDefaultsTest, AnAliasTheSavedDefaultsDoNotHoldKeepsItsNewClass) {
  requiredBoxes.answers = {6};
  Picks(leads);
  EXPECT_TRUE(requiredWithDefaults.Require("Leads"));
  FolderClassPtr cls = model.Folders().Item("Leads");
  ASSERT_TRUE(cls);
  // False is what a class has when nothing was restored onto it, so the true in the test above
  // does come from the saved row.
  EXPECT_FALSE(cls->IncludeInLinks);
  EXPECT_EQ(model.ByFolder().GetAliasByFolder(OutlookFolder(leads)), "Leads");
}

}  // namespace
}  // namespace qv::folders::test
