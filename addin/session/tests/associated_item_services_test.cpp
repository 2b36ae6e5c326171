// The associated-item defaults over the session's answers: the folder
// model's aliases, the loaded system folder aliases, the store
// classification's default store and clsGeneral's opening window.
#include "addin/session/associated_item_services.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/links/associated_field_writers.h"
#include "addin/session/association_services.h"
#include "addin/stores/folder_session_values.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

class AssociatedItemServicesTest : public folders::test::FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(FakeObject::Make("ClientObject")));
    folders::FolderClassPtr contacts = model.NewFolderClass();
    contacts->SetFolderAlias("Contacts");
    contacts->SetFolderID(mapi::ToHex(store.online->EntryId()));
    contacts->SetStoreID(mapi::ToHex(store.online->GetStore()->EntryId()));
    model.Folders().add(contacts, "Contacts");
    loaded.SystemFolderAliases.Add("E-mail", "E-Mail");
  }
  FakePtr Wrapper(const Variant& item) {
    auto wrapper = FakeObject::Make("clsMailItem");
    wrapper->With("Alias", Variant("")).With("AssociatedAlias", Variant(""));
    wrapper->With("Associated", Variant::Nothing()).With("GetClassItem", item);
    return wrapper;
  }

  folders::FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  SessionOpeningWindow opening{objects};
  SessionAssociationFolders associationFolders{model, loaded, classes};
  inspectors::InspectorSession inspectors;
  inspectors::AssociatedDefaults defaults{{inspectors, stores::test::StoreSessionTest::neighbours, objects, opening, associationFolders,
                                           associationFolders, associationFolders, boxes, tracer}};
};

TEST_F(AssociatedItemServicesTest, AMailOfTheUsersInboxTakesTheLoadedMailAliasAndItsContactsAlias) {
  Variant mail = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Order");
  auto wrapper = Wrapper(mail);
  wrapper->With("Associated", SavedItem(store.online, "Ann", "IPM.Contact"));
  defaults.SetItemClassDefaults(Variant(wrapper));
  EXPECT_EQ(wrapper->Value("Alias").ToString(), "E-Mail");
  EXPECT_EQ(wrapper->Value("AssociatedAlias").ToString(), "Contacts");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AssociatedItemServicesTest, AFolderSetWithoutAMailAliasIsReported) {
  loaded.SystemFolderAliases = parameters::FolderAliasMap();
  auto wrapper = Wrapper(SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Order"));
  defaults.SetItemClassDefaults(Variant(wrapper));
  EXPECT_EQ(wrapper->Value("Alias").ToString(), "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt.rfind("SetItemClassDefaults - SystemFolderAliases\n5\t", 0), 0u)
      << boxes.shown[0].prompt;
}

TEST_F(AssociatedItemServicesTest, TheCompaniesAliasIsTheDiscoverysAndCompaniesBeforeIt) {
  stores::FolderSessionValues values;
  SessionCompanyFolderAlias company{values};
  EXPECT_EQ(company.CompanyAlias(), "Companies");
  values.AccountsAlias = "Accounts";
  EXPECT_EQ(company.CompanyAlias(), "Accounts");
}

// The pair's copying reads no field itself.
struct AssociatedServicesNoFields : inspectors::CopiedFieldAccess {
  Variant FormFieldValue(const Variant&, const std::string&) override { return Unexpected(); }
  bool FormFieldExists(const Variant&, const std::string&) override { return Unexpected().ToBool(); }
  void WriteUserProperty(const Variant&, const std::string&, const Variant&, std::int32_t) override { Unexpected(); }
  static Variant Unexpected() {
    ADD_FAILURE() << "no field is read or written";
    return Variant();
  }
};

TEST_F(AssociatedItemServicesTest, UntilTheFieldListCopyingIsBuiltANewItemsPairSaysSo) {
  folders::FolderClassPtr pair = model.NewFolderClass();
  pair->SetFolderAlias("Associations Companies to Contacts");
  pair->Associations = {"Companies", "Contacts"};
  model.Folders().add(pair, "Associations Companies to Contacts");
  SessionAssociationFolderClasses classes{model};
  links::AssociatedFieldWritersNotBuilt writers;
  AssociatedServicesNoFields access;
  stores::FolderSessionValues values;
  SessionCompanyFolderAlias company{values};
  inspectors::AssociatedFieldCopy copy{{inspectors, stores::test::StoreSessionTest::neighbours, classes, writers,
                                        access, prefix, company, boxes, tracer}};
  Variant contact = CallMember(GetMember(OutlookFolder(store.online), "Items"), "Add", {Variant("IPM.Contact")});
  copy.ReturnDefaultFields("Contacts", "Companies", contact, SavedItem(store.online, "Acme", "IPM.Contact"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "ReturnDefaultFields - ClientObject\n91\tThe copying of a folder class's associated fields is not built yet");
}

TEST_F(AssociatedItemServicesTest, BeforeClsGeneralThereIsNoOpeningWindow) {
  EXPECT_TRUE(opening.ActiveInspector().IsNothing());
  EXPECT_FALSE(opening.ActivateFromFolder());
  EXPECT_TRUE(opening.ActiveFormControl().IsNothing());
}

}  // namespace
}  // namespace qv::session
