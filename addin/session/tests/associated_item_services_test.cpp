// The associated-item defaults over the session's answers: the folder
// model's aliases, the loaded system folder aliases, the store
// classification's default store and clsGeneral's opening window.
#include "addin/session/associated_item_services.h"
#include "addin/session/folder_alias_services.h"

#include <gtest/gtest.h>

#include <string>

#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/links/field_list_copy.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/store_access.h"
#include "addin/session/association_services.h"
#include "addin/session/role_adapters.h"
#include "addin/stores/folder_session_values.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/folder_set_view.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Checks the associated-item defaults and the associated-field copy against the session's own
// adapters, with a real folder model and message store underneath and fakes for the item wrapper
// and the client object. The fixture registers one folder class and one system folder alias, then
// wires the adapters into the object that works out defaults. A test hands that object a fake
// wrapper, or hands the field copy two items, and reads the outcome back from the wrapper or the
// item. Error reports land in the captured message boxes, so an empty box list means that no
// failure was reported.
class AssociatedItemServicesTest : public folders::test::FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(FakeObject::Make("ClientObject")));
    // The class carries the entry and store ids of the online folder in hex, so an item saved in
    // that folder can be traced back to the alias "Contacts". The inbox test depends on this for
    // its associated contact.
    folders::FolderClassPtr contacts = model.NewFolderClass();
    contacts->SetFolderAlias("Contacts");
    contacts->SetFolderID(mapi::ToHex(store.online->EntryId()));
    contacts->SetStoreID(mapi::ToHex(store.online->GetStore()->EntryId()));
    model.Folders().add(contacts, "Contacts");
    // The two spellings differ in case on purpose for the inbox test: it expects the second,
    // "E-Mail", on the wrapper, which shows that the text came out of this map.
    loaded.SystemFolderAliases.Add("E-mail", "E-Mail");
  }
  // Starts with both aliases empty and no associated item, so whatever a test finds there
  // afterwards was put in by the code under test. A test that needs an associated item sets
  // "Associated" again on the wrapper it gets back.
  FakePtr Wrapper(const Variant& item) {
    auto wrapper = FakeWrapper::Make("clsMailItem");
    wrapper->With("Alias", Variant("")).With("AssociatedAlias", Variant(""));
    wrapper->With("Associated", Variant::Nothing()).With("GetClassItem", item);
    return wrapper;
  }

  // Members are initialised in the order they are declared and destroyed in reverse. The model has
  // to stay ahead of the adapters built from it, and the defaults object has to stay last because
  // it is given all of them.
  folders::FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  SessionOpeningWindow opening{objects};
  SessionFolderAliases folderAliases{model};
  SessionAssociationFolders associationFolders{model, loaded, classes};
  inspectors::InspectorSession inspectors;
  // The alias adapter and the association folder adapter each fill two neighbouring places in this
  // list. The qualified neighbours names the member of StoreSessionTest, as opposed to the plain
  // one handed to the model.
  inspectors::AssociatedDefaults defaults{{inspectors, stores::test::StoreSessionTest::neighbours, objects, opening,
                                           folderAliases, folderAliases, associationFolders, associationFolders,
                                           boxes, tracer}};
};

// The two aliases come from different sources. The model has no class for the inbox, so the mail's
// alias is taken from the loaded system aliases; the contact lies in the online folder that SetUp
// registered, so its alias comes from the model.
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
  // The map is replaced after the adapters were built, so the test also relies on them reading the
  // loaded parameters at the time of the call and not keeping a copy.
  loaded.SystemFolderAliases = parameters::FolderAliasMap();
  auto wrapper = Wrapper(SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox), "Order"));
  defaults.SetItemClassDefaults(Variant(wrapper));
  EXPECT_EQ(wrapper->Value("Alias").ToString(), "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  // A search limited to position 0 can match only at the start, so this compares the beginning of
  // the prompt and leaves the rest open.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("SetItemClassDefaults - SystemFolderAliases\n5\t", 0), 0u)
      << boxes.shown[0].prompt;
}

TEST_F(AssociatedItemServicesTest, TheCompaniesAliasIsTheDiscoverysAndCompaniesBeforeIt) {
  stores::FolderSessionValues values;
  // The adapter is built once and asked twice. The second answer follows the alias set in between,
  // so it has to read the session values on each call.
  SessionCompanyFolderAlias company{values};
  EXPECT_EQ(company.CompanyAlias(), "Companies");
  values.AccountsAlias = "Accounts";
  EXPECT_EQ(company.CompanyAlias(), "Accounts");
}

// The folder classes every part is handed: the class of an alias, or the
// association class of a pair in either order, as the folder model's own
// object, which stores::FolderClassOf types again; Nothing for an alias of
// no class, and no typed class for Nothing or another object.
TEST_F(AssociatedItemServicesTest, TheFolderClassesByAliasHandOutTheModelsOwnClassObjects) {
  // SetUp has already added a class under "Contacts". The first row expects this later object, so
  // adding under a key in use must replace the earlier class for lookups.
  folders::FolderClassPtr contacts = model.NewFolderClass();
  contacts->SetFolderAlias("Contacts");
  model.Folders().add(contacts, "Contacts");
  folders::FolderClassPtr pair = model.NewFolderClass();
  pair->SetFolderAlias("Associations Companies to Contacts");
  pair->Associations = {"Companies", "Contacts"};
  model.Folders().add(pair, "Associations Companies to Contacts");
  SessionFolderClassesByAlias classes{model};
  const struct {
    const char* alias;
    const char* second;
    folders::FolderClassPtr expected;
  } rows[] = {
      {"Contacts", "", contacts},
      {"Companies", "Contacts", pair},
      {"Contacts", "Companies", pair},
      {"Tasks", "", nullptr},
      {"", "", nullptr},
  };
  for (const auto& row : rows) {
    const Variant found = classes.FolderClassByAlias(row.alias, row.second);
    if (row.expected) {
      ASSERT_TRUE(found.HoldsObject()) << row.alias << "|" << row.second;
      // Compares object identity, not content: a copy with the same alias would fail here. The
      // next check goes back from the automation value to the typed class and must reach the same
      // instance.
      EXPECT_EQ(found.AsObject(), ObjectPtr(row.expected)) << row.alias << "|" << row.second;
      EXPECT_EQ(stores::FolderClassOf(found).get(), row.expected.get()) << row.alias << "|" << row.second;
    } else {
      EXPECT_TRUE(found.IsNothing()) << row.alias << "|" << row.second;
      EXPECT_EQ(stores::FolderClassOf(found), nullptr) << row.alias << "|" << row.second;
    }
  }
  EXPECT_EQ(stores::FolderClassOf(Variant(runtime::test::FakeObject::Make("MAPIFolder"))), nullptr);
  EXPECT_TRUE(boxes.shown.empty());
}

// Item field access without the MAPI faces: the tests read built-in fields.
struct AssociatedServicesNoMapi : runtime::StoreAccess {
  Variant MAPIUtils() override { return Variant::Nothing(); }
  Variant CdoMessageOf(const Variant&, std::string&) override { return Variant::Nothing(); }
};

// Traces the three forms of a list entry for a new item of alias "Contacts" made from one of
// "Companies". "Department" has no alias and is copied, "Contacts:JobTitle" names the new item's
// alias and is copied, and "Companies:Profession" names the source's alias and is skipped,
// although the source has a value for it.
TEST_F(AssociatedItemServicesTest, ANewItemOfAPairTakesTheAssociatedFieldsTheFolderClassLists) {
  folders::FolderClassPtr pair = model.NewFolderClass();
  pair->SetFolderAlias("Associations Companies to Contacts");
  pair->Associations = {"Companies", "Contacts"};
  pair->GetAssociatedFields = true;
  pair->AssociatedFields = {"Department", "Contacts:JobTitle", "Companies:Profession"};
  model.Folders().add(pair, "Associations Companies to Contacts");
  AssociatedServicesNoMapi noMapi;
  // The parts are built from the bottom up: field access first, then the list writers and the copy
  // access over it, and the field copy last. Each is handed the ones before it, so the order of
  // these declarations matters.
  runtime::ItemFields fields{noMapi, stores::test::StoreSessionTest::neighbours, wrappers, prefix, boxes, tracer};
  SessionFieldListFolderClasses listClasses{model};
  SessionFolderClassesByAlias classes{model};
  links::FieldListCopy writers{{listClasses, classes, fields, stores::test::StoreSessionTest::neighbours,
                                stores::test::StoreSessionTest::neighbours, boxes, tracer}};
  inspectors::ItemFieldCopyAccess access{fields, tracer};
  stores::FolderSessionValues values;
  SessionCompanyFolderAlias company{values};
  inspectors::AssociatedFieldCopy copy{{inspectors, stores::test::StoreSessionTest::neighbours, classes, writers,
                                        access, prefix, company, boxes, tracer}};

  Variant acme = SavedItem(store.online, "Acme", "IPM.Contact");
  LetMember(acme, "Department", Variant("Sales"));
  LetMember(acme, "JobTitle", Variant("Owner"));
  LetMember(acme, "Profession", Variant("Trade"));
  Variant contact = CallMember(GetMember(OutlookFolder(store.online), "Items"), "Add", {Variant("IPM.Contact")});
  // The new item's alias comes first and the source's second, the reverse of the order in the
  // pair's Associations list. The class is still found because a pair is looked up in either
  // order.
  copy.ReturnDefaultFields("Contacts", "Companies", contact, acme);
  EXPECT_EQ(GetMember(contact, "Department").ToString(), "Sales");
  EXPECT_EQ(GetMember(contact, "JobTitle").ToString(), "Owner") << "an entry of the item's own alias";
  EXPECT_EQ(GetMember(contact, "Profession").ToString(), "") << "an entry of another alias";
  EXPECT_TRUE(boxes.shown.empty());
}

// SetUp fills in the client object alone, so this covers the time before clsGeneral exists.
// Callers get Nothing or false in that state and no error.
TEST_F(AssociatedItemServicesTest, BeforeClsGeneralThereIsNoOpeningWindow) {
  EXPECT_TRUE(opening.ActiveInspector().IsNothing());
  EXPECT_FALSE(opening.ActivateFromFolder());
  EXPECT_TRUE(opening.ActiveFormControl().IsNothing());
}

}  // namespace
}  // namespace qv::session
