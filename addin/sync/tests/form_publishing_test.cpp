// Publishing the form templates of the "Forms" folder into a folder's forms
// registry or a forms library.
#include "addin/sync/form_publishing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/windows/message_box.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"

namespace qv::sync {
namespace {

constexpr const char* kLeadForm = R"(<form messageClass="IPM.Contact.Lead" name="Lead" displayName="Lead">
  <userProperty name="qvSource" type="1"/>
</form>)";

struct QuestionCase {
  int count;
  const char* target;
  const char* question;
};

// The braces around the count belong to the expected text: a count of 3 reads "{3}". Targets match
// in any case ("ORGANIZATION", "Folder"), and an unknown target gives an empty question.
TEST(PublishQuestionTest, NamesTheCountAndTheLibrary) {
  const QuestionCase cases[] = {
      {3, "personal", "Publish {3} forms to Personal Forms Library?"},
      {1, "ORGANIZATION", "Publish {1} forms to Organizational Forms Library?"},
      {2, "Folder", "Publish {2} forms to the Quorvel Folders?"},
      {2, "elsewhere", ""},
  };
  for (const QuestionCase& c : cases) EXPECT_EQ(PublishQuestion(c.count, c.target), c.question) << c.target;
}

// A sub-category that begins with "IPM" becomes the class, with dots for spaces and a lower-case
// word "to" dropped: "IPM Post A to B" gives IPM.Post.A.B. Case counts both times: "To" stays in
// IPM.Post.To.Go, and "ipm post a" falls back to the message class, as an empty sub-category does.
TEST(DefaultPostClassTest, FromTheSubCategoryOrTheMessageClass) {
  const struct {
    const char* categorySub;
    const char* messageClass;
    const char* postClass;
  } cases[] = {
      {"IPM Post A to B", "IPM.Post.X", "IPM.Post.A.B"},
      {"IPM Contact Lead", "IPM.Contact.X", "IPM.Contact.Lead"},
      {"", "IPM.Contact.Lead", "IPM.Contact.Lead"},
      {"ipm post a", "IPM.Post.Own", "IPM.Post.Own"},
      {"IPM Post To Go", "IPM.Post.Own", "IPM.Post.To.Go"},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultPostClass(c.categorySub, c.messageClass), c.postClass) << c.categorySub;
}

// The extension goes in any case and even when doubled ("Leads.oft.oft" gives "Leads"). The second
// alias is filled only when the subject begins with "System ", again in any case, and is otherwise
// empty.
TEST(FormAliasesTest, TheSubjectWithoutItsExtensionAndSystemPrefix) {
  const struct {
    const char* subject;
    const char* first;
    const char* second;
  } cases[] = {
      {"Contacts.OFT", "Contacts", ""},
      {"contacts.oft", "contacts", ""},
      {"System Contacts.oft", "System Contacts", "Contacts"},
      {"SYSTEM Help Desk.Oft", "SYSTEM Help Desk", "Help Desk"},
      {"Leads.oft.oft", "Leads", ""},
  };
  for (const auto& c : cases) {
    // Fresh strings for each case, so that a second alias left from the case before can't be taken
    // for this one's result.
    std::string first, second;
    FormAliases(c.subject, first, second);
    EXPECT_EQ(first, c.first) << c.subject;
    EXPECT_EQ(second, c.second) << c.subject;
  }
}

// Answers both rights from plain flags and counts the askings, so a test can tell a right that was
// refused from one that was never asked for.
class RightsFake : public PublishingRights {
 public:
  bool owner = true;
  bool administrator = true;
  int ownerAsked = 0;
  int administratorAsked = 0;
  bool OwnsFolder(const Variant&) override {
    ++ownerAsked;
    return owner;
  }
  bool AdministersFolderSet() override {
    ++administratorAsked;
    return administrator;
  }
};

// Gives each test two folders with aliases, "Forms" for the template posts and "Leads" as the
// place to publish to, and a lead form that starts in the personal registry. Tests steer a run
// through the rights, the language, the box answers and the status window, then read the result
// back from the folder's messages and properties.
class FormPublishingTest : public folders::test::FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    forms = store.root->CreateSubfolder("Forms", "IPF.Note");
    leads = store.root->CreateSubfolder("Leads", "IPF.Contact");
    Put("Forms", forms);
    Put("Leads", leads);
    // The form's starting place: cases in which publishing is refused expect to find it still in
    // this registry.
    client->Forms().Publish(outlook::ParseFormDefinition(kLeadForm), outlook::olPersonalRegistry);
  }
  // Registers the folder in the model under an alias, by its entry and store IDs in hex. A
  // template's subject is matched to this alias, so "Leads.oft" leads to the folder put in as
  // "Leads".
  void Put(const std::string& alias, const mapi::FolderPtr& folder) {
    folders::FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    model.Folders().add(cls, alias);
  }
  // A template post of the "Forms" folder (or of another): the form saved
  // as a template file, attached to a post of that subject.
  Variant TemplatePost(const std::string& subject, const std::string& formClass = "IPM.Contact.Lead",
                       const mapi::FolderPtr& in = nullptr) {
    // The item is made in the Leads folder whatever folder the post goes into; `in` decides only
    // where the post itself is stored.
    Variant item = CallMember(GetMember(OutlookFolder(leads), "Items"), "Add", {Variant(formClass)});
    // Every call saves to this same path, so the file has to be attached before the next template
    // is made.
    const std::string file = (env.TempDir() / "lead.oft").string();
    CallMember(item, "SaveAs", {Variant(file), Variant::Long(outlook::olTemplate)});
    Variant post = CallMember(GetMember(OutlookFolder(in ? in : forms), "Items"), "Add",
                              {Variant("IPM.Document.Outlook.Template")});
    LetMember(post, "Subject", Variant(subject));
    CallMember(GetMember(post, "Attachments"), "Add", {Variant(file), Variant::Long(1)});
    CallMember(post, "Save");
    return post;
  }
  // The form classes published into the folder's registry.
  static std::vector<std::string> FolderForms(const mapi::FolderPtr& folder) {
    std::vector<std::string> classes;
    for (const auto& m : folder->Messages(true)) {
      // Other messages in this list are passed over; only form descriptions name a published
      // class.
      if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == "IPM.Microsoft.FolderDesign.FormsDescription")
        classes.push_back(m->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS));
    }
    return classes;
  }

  // A property of the folder, empty when it has none.
  static std::string FolderProp(const mapi::FolderPtr& folder, std::int32_t tag) {
    // A property that holds an empty text reads the same here as one that is missing.
    const auto value = folder->Get(static_cast<mapi::PropTag>(tag));
    return value ? value->Str() : std::string();
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& box : boxes.shown) prompts.push_back(box.prompt);
    return prompts;
  }

  // Members are initialised in the order they are declared: the model, status, translator and
  // rights have to stand before the neighbours that take them, and the neighbours before
  // `publishing`.
  folders::FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  RightsFake rights;
  std::string language = "English";
  // The language is passed as a function, so a test can change `language` between two calls on the
  // same publisher.
  FormPublishingNeighbours publishingNeighbours{model,  objects, status, translator,
                                                boxes,  rights,  [this] { return language; }};
  FormPublishing publishing{publishingNeighbours};
  mapi::FolderPtr forms;
  mapi::FolderPtr leads;
};

// The subject "Leads.oft" gives the alias "Leads", so the form lands in that folder and not in
// "Forms", where its post lies. The folder target asks for ownership once and never for the
// administrator's right.
TEST_F(FormPublishingTest, ATemplatePostIsPublishedIntoTheFolderOfItsAlias) {
  std::vector<Variant> templates{TemplatePost("Leads.oft")};
  EXPECT_EQ(publishing.PublishForms(templates, "folder"), 1);
  EXPECT_EQ(FolderForms(leads), std::vector<std::string>{"IPM.Contact.Lead"});
  EXPECT_TRUE(FolderForms(forms).empty());
  EXPECT_FALSE(status.loaded) << "unloaded at the end";
  // The folder's default post form.
  EXPECT_EQ(FolderProp(leads, kDefPostMessageClassTag), "IPM.Contact.Lead");
  EXPECT_EQ(FolderProp(leads, kDefPostDisplayNameTag), "Lead");
  EXPECT_EQ(FolderProp(leads, kDefPostFormClassTag), "IPM.Contact.Lead");
  EXPECT_EQ(rights.ownerAsked, 1);
  EXPECT_EQ(rights.administratorAsked, 0);
}

// The order of the cases matters, because the folder and the registries carry over from one to the
// next. The two refused cases come first, while the default post form is still unset; the
// organization case then sets it, and the personal case moves the form back.
TEST_F(FormPublishingTest, EachTargetAsksItsOwnRight) {
  const struct {
    const char* target;
    bool owner;
    bool administrator;
    std::int32_t registry;  // where the form is afterwards
    int published;
  } cases[] = {
      {"folder", false, true, outlook::olPersonalRegistry, 0},
      {"organization", true, false, outlook::olPersonalRegistry, 0},
      {"organization", false, true, outlook::olOrganizationRegistry, 1},
      {"personal", false, false, outlook::olPersonalRegistry, 1},
  };
  for (const auto& c : cases) {
    rights.owner = c.owner;
    rights.administrator = c.administrator;
    std::vector<Variant> templates{TemplatePost("Leads.oft")};
    EXPECT_EQ(publishing.PublishForms(templates, c.target), c.published) << c.target;
    EXPECT_EQ(client->Forms().RegistryOf("IPM.Contact.Lead"), c.registry) << c.target;
    // Refused: the folder's default post form is left alone.
    EXPECT_EQ(FolderProp(leads, kDefPostMessageClassTag).empty(), c.published == 0) << c.target;
  }
  // The one case with the folder as target was refused, and publishing to a library puts no form
  // into the folder itself.
  EXPECT_TRUE(FolderForms(leads).empty());
}

TEST_F(FormPublishingTest, OnlyTemplatePostsOfTheFormsFolderArePublished) {
  // The post has a matching subject and a valid file, so the folder it lies in is the only reason
  // left for passing it over.
  const mapi::FolderPtr elsewhere = store.root->CreateSubfolder("Elsewhere", "IPF.Note");
  std::vector<Variant> templates{TemplatePost("Leads.oft", "IPM.Contact.Lead", elsewhere)};
  EXPECT_EQ(publishing.PublishForms(templates, "folder"), 0);
  EXPECT_TRUE(FolderForms(leads).empty());
  EXPECT_EQ(FolderProp(leads, kDefPostMessageClassTag), "");
}

TEST_F(FormPublishingTest, AFormThatCannotBePublishedLeavesTheFolderAlone) {
  // A form of no name is refused by the forms library.
  client->Forms().Publish(
      outlook::ParseFormDefinition(R"(<form messageClass="IPM.Contact.Nameless" name="" displayName="Nameless"/>)"),
      outlook::olPersonalRegistry);
  std::vector<Variant> templates{TemplatePost("Leads.oft", "IPM.Contact.Nameless")};
  EXPECT_EQ(publishing.PublishForms(templates, "folder"), 0);
  EXPECT_EQ(FolderProp(leads, kDefPostMessageClassTag), "");
  EXPECT_EQ(FolderProp(leads, kDefPostDisplayNameTag), "");
  EXPECT_EQ(FolderProp(leads, kDefPostFormClassTag), "");
}

TEST_F(FormPublishingTest, AnotherLanguagePublishesTheTranslatedDisplayName) {
  // The fake would translate "Lead" in either round, so "Lead" under English shows that the
  // translation is not applied there.
  translator.translate = [](const std::string& text) { return text == "Lead" ? std::string("Interessent") : text; };
  for (const char* lang : {"English", "Deutsch"}) {
    language = lang;
    std::vector<Variant> templates{TemplatePost("Leads.oft")};
    EXPECT_EQ(publishing.PublishForms(templates, "folder"), 1);
    EXPECT_EQ(FolderProp(leads, kDefPostDisplayNameTag), language == "English" ? "Lead" : "Interessent") << lang;
  }
}

TEST_F(FormPublishingTest, TheQuestionComesFirstAndNoPublishesNothing) {
  Variant post = TemplatePost("Leads.oft");
  auto list = std::make_shared<Collection>();
  list->Add(post);
  // Counts in the question and moves the bar, but is not published: three items are asked about
  // and two go through.
  list->Add(TemplatePost("Leads.txt"));
  list->Add(TemplatePost("System Leads.OFT"));
  const Variant items(std::static_pointer_cast<Object>(list));

  boxes.answers = {win::answer::No};
  // Set by hand so that the check after the refusal can show the window being closed; it would
  // otherwise be false from the start.
  status.loaded = true;
  EXPECT_EQ(publishing.PublishForms(items, "folder", false), 0);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Publish {3} forms to the Quorvel Folders?"});
  // The second button is the default, so pressing Enter at once answers No.
  EXPECT_EQ(boxes.shown[0].buttons, win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2);
  EXPECT_TRUE(FolderForms(leads).empty());
  EXPECT_FALSE(status.loaded) << "a loaded window is closed all the same";

  boxes.answers = {win::answer::Yes};
  // Drops the calls of the refused run, so that the steps counted below belong to the second run
  // alone.
  status.calls.clear();
  EXPECT_EQ(publishing.PublishForms(items, "folder", false), 2);
  // Two posts were published, but both hold the same form class, so the folder lists it once.
  EXPECT_EQ(FolderForms(leads), std::vector<std::string>{"IPM.Contact.Lead"});
  // Three items, three steps of the bar.
  EXPECT_EQ(std::count_if(status.calls.begin(), status.calls.end(),
                          [](const std::string& c) { return c.rfind("progress ", 0) == 0 && c != "progress 0/3"; }),
            3);

  // Without asking.
  boxes.shown.clear();
  // With the last argument true no question is shown, and the count is still that of the forms
  // published.
  EXPECT_EQ(publishing.PublishForms(items, "personal", true), 2);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormPublishingTest, WithoutAListTheExplorersSelectionOfFormPosts) {
  // An explorer window on the "Forms" folder.
  CallMember(OutlookFolder(forms), "Display");
  const Variant explorer = CallMember(objects.Application, "ActiveExplorer");
  auto window = std::dynamic_pointer_cast<outlook::Explorer>(explorer.AsObject());
  ASSERT_TRUE(window);
  const auto itemOf = [](const Variant& v) { return std::dynamic_pointer_cast<outlook::Item>(v.AsObject()); };
  const Variant post = TemplatePost("Leads.oft");
  const Variant other = TemplatePost("Leads.txt");

  // A first item of another subject: nothing asked or published.
  window->Select({itemOf(other), itemOf(post)});
  EXPECT_EQ(publishing.PublishForms(Variant::Nothing(), "folder", false), 0);
  EXPECT_TRUE(boxes.shown.empty());

  window->Select({itemOf(post), itemOf(other)});
  boxes.answers = {win::answer::Yes};
  EXPECT_EQ(publishing.PublishForms(Variant::Nothing(), "folder", false), 1);
  // The question counts the whole selection, the .txt post included, though only one form is
  // published.
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Publish {2} forms to the Quorvel Folders?"});
  EXPECT_EQ(FolderForms(leads), std::vector<std::string>{"IPM.Contact.Lead"});
}

TEST_F(FormPublishingTest, ASystemPrefixIsDroppedAndOtherSubjectsArePassedOver) {
  // No folder has the alias "System Leads", so the first post finds "Leads" by its second alias.
  // The .txt post lacks the extension, and "Nowhere" is no folder's alias, which leaves one form
  // published.
  std::vector<Variant> templates{TemplatePost("System Leads.OFT"), TemplatePost("Leads.txt"),
                                 TemplatePost("Nowhere.oft")};
  EXPECT_EQ(publishing.PublishForms(templates, "Folder"), 1);
  EXPECT_EQ(FolderForms(leads), std::vector<std::string>{"IPM.Contact.Lead"});
}

TEST_F(FormPublishingTest, AnUnknownTargetOrAPostWithoutItsFilePublishesNothing) {
  // A post of the right class, folder and subject but with no attachment, so the missing file
  // alone makes the count 0.
  Variant bare = CallMember(GetMember(OutlookFolder(forms), "Items"), "Add", {Variant("IPM.Document.Outlook.Template")});
  LetMember(bare, "Subject", Variant("Leads.oft"));
  CallMember(bare, "Save");
  std::vector<Variant> templates{bare};
  EXPECT_EQ(publishing.PublishForms(templates, "folder"), 0);
  // Now a complete post, so that only the unknown target can be what stops it.
  templates = {TemplatePost("Leads.oft")};
  EXPECT_EQ(publishing.PublishForms(templates, "elsewhere"), 0);
  EXPECT_TRUE(FolderForms(leads).empty());
}

}  // namespace
}  // namespace qv::sync
