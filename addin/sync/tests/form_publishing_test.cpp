// Publishing the form templates of the "Forms" folder into a folder's forms
// registry or a forms library.
#include "addin/sync/form_publishing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"

namespace qv::sync {
namespace {

constexpr const char* kLeadForm = R"(<form messageClass="IPM.Contact.Lead" name="Lead" displayName="Lead">
  <userProperty name="qvSource" type="1"/>
</form>)";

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
    client->Forms().Publish(outlook::ParseFormDefinition(kLeadForm), outlook::olPersonalRegistry);
  }
  void Put(const std::string& alias, const mapi::FolderPtr& folder) {
    folders::FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    model.Folders().add(cls, alias);
  }
  // A template post of the "Forms" folder: the form saved as a template
  // file, attached to a post of that subject.
  Variant TemplatePost(const std::string& subject) {
    Variant item = CallMember(GetMember(OutlookFolder(leads), "Items"), "Add", {Variant("IPM.Contact.Lead")});
    const std::string file = (env.TempDir() / "lead.oft").string();
    CallMember(item, "SaveAs", {Variant(file), Variant::Long(outlook::olTemplate)});
    Variant post = CallMember(GetMember(OutlookFolder(forms), "Items"), "Add",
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
      if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == "IPM.Microsoft.FolderDesign.FormsDescription")
        classes.push_back(m->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS));
    }
    return classes;
  }

  folders::FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  FormPublishingNeighbours publishingNeighbours{model, objects, status, translator};
  FormPublishing publishing{publishingNeighbours};
  mapi::FolderPtr forms;
  mapi::FolderPtr leads;
};

TEST_F(FormPublishingTest, ATemplatePostIsPublishedIntoTheFolderOfItsAlias) {
  std::vector<Variant> templates{TemplatePost("Leads.oft")};
  EXPECT_EQ(publishing.PublishForms(templates, "folder"), 1);
  EXPECT_EQ(FolderForms(leads), std::vector<std::string>{"IPM.Contact.Lead"});
  EXPECT_TRUE(FolderForms(forms).empty());
  EXPECT_FALSE(status.loaded) << "unloaded at the end";
}

TEST_F(FormPublishingTest, ASystemPrefixIsDroppedAndOtherSubjectsArePassedOver) {
  std::vector<Variant> templates{TemplatePost("System Leads.OFT"), TemplatePost("Leads.txt"),
                                 TemplatePost("Nowhere.oft")};
  EXPECT_EQ(publishing.PublishForms(templates, "Folder"), 1);
  EXPECT_EQ(FolderForms(leads), std::vector<std::string>{"IPM.Contact.Lead"});
}

TEST_F(FormPublishingTest, AnUnknownTargetOrAPostWithoutItsFilePublishesNothing) {
  Variant bare = CallMember(GetMember(OutlookFolder(forms), "Items"), "Add", {Variant("IPM.Document.Outlook.Template")});
  LetMember(bare, "Subject", Variant("Leads.oft"));
  CallMember(bare, "Save");
  std::vector<Variant> templates{bare};
  EXPECT_EQ(publishing.PublishForms(templates, "folder"), 0);
  templates = {TemplatePost("Leads.oft")};
  EXPECT_EQ(publishing.PublishForms(templates, "elsewhere"), 0);
  EXPECT_TRUE(FolderForms(leads).empty());
}

}  // namespace
}  // namespace qv::sync
