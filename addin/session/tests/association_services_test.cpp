// The association code as the session makes it: the folder model's classes,
// the form's entity buttons found on the window's pages, the links'
// records, and the association items it is given.
#include "addin/session/association_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/links/item_lookup.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/role_adapters.h"
#include "addin/stores/store_services.h"
#include "platform/automation/collection.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"

namespace qv::session {
namespace {

// Knows the single standard name "E-mail" and raises error 5 for others, as a VB collection does
// for a key it lacks. Code that asks for another folder therefore takes its error path instead of
// getting a made-up alias.
struct AssociationServicesAliases : inspectors::SystemFolderAliasMap {
  std::string SystemFolderAlias(const std::string& standardName) override {
    if (standardName != "E-mail") Raise(5, "Collection", "Invalid procedure call or argument");
    return "Email";
  }
};

// Saves the item given (a wrapper's item).
struct AssociationServicesSaves : inspectors::SaveHandler {
  // Counts the requests before the item is saved, so a test can compare the exact number of saves,
  // repeated ones included.
  int saves = 0;
  bool CommonSaveEventHandler(const Variant& itemOrWrapper, bool&) override {
    ++saves;
    Variant item = itemOrWrapper;
    // A wrapper is swapped for the item it holds, so Save reaches the Outlook item itself. A bare
    // item has no GetClassItem and is saved as it stands. The cancel flag is left as the caller
    // set it.
    if (HasMember(item, "GetClassItem")) item = GetMember(item, "GetClassItem");
    CallMember(item, "Save");
    return true;
  }
};

// Fields going back to an item are only logged by the name of the call. Nothing is copied, so
// values a test finds on an item were not put there through this object.
struct AssociationServicesCopying : inspectors::AssociatedFieldCopying {
  // The associating fields the key fields copy: none here.
  struct Writers : inspectors::AssociationFieldWriters {
    void WriteAssociatedFields(const Variant&, const Variant&, const Variant&) override {}
    void WriteAssociatingFields(const Variant&, const Variant&, const Variant&, bool, bool, bool) override {}
    void GiveAssociatingFields(const Variant&, const Variant&, const Variant&, bool, bool) override {}
  } writers;
  std::vector<std::string> calls;
  void ReturnCustomFields(const Variant&, const Variant&) override { calls.push_back("ReturnCustomFields"); }
  void ReturnDefaultFields(const std::string&, const std::string&, const Variant&, const Variant&) override {
    calls.push_back("ReturnDefaultFields");
  }
  void ReturnDefaultField(const Variant&, const Variant&, const std::string&) override {
    calls.push_back("ReturnDefaultField");
  }
};

// Search keys of the test's own: "KEY-" and the EntryID.
struct AssociationServicesKeys : runtime::ItemIdentity {
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  // An item without an EntryID yet gets the bare "KEY-", so two unsaved items share one key. Save
  // an item before relying on its key.
  std::string SearchKey(const Variant& item) override { return "KEY-" + GetMember(item, "EntryID").ToString(); }
};

// The folder model as the key fields ask it: no alias, no class, no form.
struct AssociationServicesKeyFolders : links::KeyFieldFolders, inspectors::FolderClassesByAlias, runtime::FolderAliases,
                                       runtime::ItemFolderAliases {
  std::string GetFolderAliasByItem(const Variant&) override { return {}; }
  std::string GetAliasByFolder(const Variant&) override { return {}; }
  Variant FolderClassByAlias(const std::string&, const std::string&) override { return Variant::Nothing(); }
  std::string GetFolderMessageClass(const Variant&) override { return {}; }
};

struct AssociationServicesEntryIds : links::EntryIds {
  std::string SafeEntryID(const Variant& object) override { return GetMember(object, "EntryID").ToString(); }
};

struct AssociationServicesPump : inspectors::MessagePump {
  void DoEvents(const Variant&) override {}
};

// The contact lookup's folder ancestry: no folder lies above another.
struct AssociationServicesAncestry : links::FolderAncestry {
  bool IsAncestorFolder(const Variant&, const Variant&) override { return false; }
};

// The association items: the requests, in order.
struct AssociationServicesItems : inspectors::AssociationItems {
  std::vector<inspectors::AssociationItemRequest> asked;
  Variant CreateAssociationItem(inspectors::AssociationItemRequest& request) override {
    // The request arrives by reference and the caller may change it afterwards, so a copy is kept.
    // Answering Nothing means that no association item exists after the call, only the record of
    // what was asked.
    asked.push_back(request);
    return Variant::Nothing();
  }
};

// The view controls ask for classes, paths, links and pages here and get nothing back, so the
// tests cover the association code without a view control being filled.
struct AssociationServicesViewSources : controls::ViewControlSources, inspectors::FolderClassesByAlias {
  Variant FolderClassByAlias(const std::string&, const std::string&) override { return Variant::Nothing(); }
  std::string FolderPathByAlias(const std::string&) override { return {}; }
  std::string QuorvelLinks(const Variant&, const std::string&) override { return {}; }
  Variant MultiPageOf(const Variant&) override { return Variant::Nothing(); }
};

class AssociationServicesTest : public folders::test::FolderModelTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, because the classes below are put into the model built on
    // its objects.
    FolderModelTest::SetUp();
    auto association = folders::test::PutClass(model, "Company Contacts", nullptr);
    // The order of the two aliases matters: the first names the associating side and the second
    // the associated side. An item opened from a contact therefore fills qvAssociatedEntity and
    // qvAssociatedEntryID.
    association->Associations = {"Companies", "Contacts"};
    // The default field says which property gives an item its display name on the association,
    // such as FullName "Ann Lee" for a contact.
    folders::test::PutClass(model, "Companies", nullptr)->SetDefaultField("CompanyName");
    folders::test::PutClass(model, "Contacts", nullptr)->SetDefaultField("FullName");
  }
  Variant NewContact(const std::string& name = {}) {
    // The item is returned unsaved. Tests that need an EntryID call Save themselves, and one test
    // relies on the item still being unsaved.
    Variant item = CallMember(objects.Application, "CreateItem", {Variant::Long(outlook::olContactItem)});
    if (!name.empty()) LetMember(item, "FullName", Variant(name));
    return item;
  }
  // A new association item whose window has the association form's page.
  Variant NewAssociationWindow() {
    Variant item = NewContact();
    LetMember(item, "MessageClass", Variant("IPM.Contact.Association"));
    // The four properties are added up front, since Property looks them up with Find and reads
    // Value from the result.
    for (const char* name : {"qvAssociatingEntity", "qvAssociatingEntryID", "qvAssociatedEntity", "qvAssociatedEntryID"}) {
      CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant(1)});
    }
    const Variant page = CallMember(GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"), "Add",
                                    {Variant("Association")});
    // The buttons are kept in the fixture's members, so a test can read their Enabled state after
    // the association code has found them by name on this page.
    const Variant controls = GetMember(page, "Controls");
    associating = CallMember(controls, "Add", {Variant("Forms.CommandButton.1"), Variant("cmdAssociatingEntity")});
    associated = CallMember(controls, "Add", {Variant("Forms.CommandButton.1"), Variant("cmdAssociatedEntity")});
    return item;
  }
  std::string Property(const Variant& item, const std::string& name) {
    return GetMember(CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)}), "Value").Text();
  }

  // Members are built in the order of declaration and destroyed in reverse. Each service takes
  // objects declared above it, so moving one above something it uses would hand it an object not
  // yet constructed.
  folders::FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  runtime::test::FakeStatusWindow status;
  inspectors::InspectorSession inspectors;
  stores::StoreServices storeServices{objects};
  AssociationServicesKeys keys;
  runtime::ItemFields fields{storeServices, keys, wrappers, prefix, boxes, tracer};
  AssociationServicesAliases aliases;
  AssociationServicesSaves saves;
  AssociationServicesCopying copying;
  AssociationServicesItems items;
  runtime::EventLog events;
  AssociationServicesKeyFolders keyFolders;
  AssociationServicesEntryIds entryIds;
  AssociationServicesPump pump;
  AssociationServicesAncestry ancestry;
  links::LinkRecords records{{fields, keys, objects, events, tracer, entryIds}};
  links::KeyFields keyFields{
      {keyFolders, keyFolders, keyFolders, keyFolders, entryIds, copying.writers, fields, keys, boxes, tracer}};
  links::ContactLinking linking{{records, keyFields, entryIds, wrappers, pump, tracer}};
  AssociationServicesViewSources viewSources;
  controls::ViewControls viewControls{{viewSources, viewSources, keys, prefix, boxes, tracer}};
  SessionFolderClassesByAlias folderClasses{model};
  SessionItemLinking itemLinking{linking, records};
  links::ItemLookupService lookup{tracer, objects};
  SessionAssociations associations{{tracer, objects, boxes, status, inspectors, keys, prefix, fields, folderClasses,
                                    aliases, saves, copying, records, itemLinking, lookup, ancestry, items,
                                    viewControls}};
  // Both stay empty until NewAssociationWindow has run.
  Variant associating;
  Variant associated;
};

TEST_F(AssociationServicesTest, AnAssociationWindowFindsItsButtonsAndFillsTheSideOfItsOpeningItem) {
  const Variant contact = NewContact("Ann Lee");
  // Saving gives the contact the EntryID that the associated side must record below.
  CallMember(contact, "Save");
  const Variant association = NewAssociationWindow();
  auto wrapper = runtime::test::FakeWrapper::Make("clsAssociations");
  // The wrapper says which association this is and which item it was opened from. With Controls
  // empty, the buttons have to be found on the window's form pages.
  wrapper->With("GetClassItem", association)
      .With("Alias", Variant("Company Contacts"))
      .With("AssociatedAlias", Variant("Contacts"))
      .With("Associated", contact)
      .With("Controls", Variant(ObjectPtr(Collection::Create())));  // no control wrapped yet

  EXPECT_TRUE(associations.helpers.AssociationItemOpen(Variant(ObjectPtr(wrapper)), association, contact));

  // The contact's class is the second of the pair, so its name and EntryID land on the associated
  // side.
  EXPECT_EQ(Property(association, "qvAssociatedEntity"), "Ann Lee");
  EXPECT_EQ(Property(association, "qvAssociatedEntryID"), GetMember(contact, "EntryID").ToString());
  // The side already filled is locked, while the other button stays enabled for choosing the
  // company.
  EXPECT_TRUE(GetMember(associating, "Enabled").ToBool());
  EXPECT_FALSE(GetMember(associated, "Enabled").ToBool());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(AssociationServicesTest, ANewItemsAssociationAsksTheAssociationItemsGivenForThePair) {
  folders::test::PutClass(model, "Tasks", nullptr);
  // The company is left unsaved on purpose and the task is saved. The code has to save the company
  // itself before an association can refer to it.
  const Variant company = NewContact("Acme");
  const Variant task = CallMember(objects.Application, "CreateItem", {Variant::Long(outlook::olTaskItem)});
  CallMember(task, "Save");
  auto wrapper = runtime::test::FakeWrapper::Make("clsTaskItem");
  wrapper->With("GetClassItem", task)
      .With("Alias", Variant("Tasks"))
      .With("AssociatedAlias", Variant("Companies"))
      .With("Associated", company)
      .With("ItemID", Variant(std::string(32, 'T')));
  // The wrapper is filed under the same provisional 32-character ID that its ItemID holds.
  // WriteNewItemID has to find it there before it can file it under the task's EntryID.
  inspectors.OpenWrappers().Add(Variant(ObjectPtr(wrapper)), std::string(32, 'T'));

  associations.helpers.WriteNewItemID(Variant(ObjectPtr(wrapper)), task, inspectors.OpenWrappers(), Variant::Nothing());

  // The company was saved first, then the association item was asked for
  // (and the company saved once more).
  EXPECT_EQ(saves.saves, 2);
  EXPECT_FALSE(GetMember(company, "EntryID").ToString().empty());
  ASSERT_EQ(items.asked.size(), 1u);
  // These compare object pointers, so the request must carry the very items of the test and not
  // others with equal fields. The item the task was opened from is the associating one and the new
  // task the associated one.
  EXPECT_EQ(items.asked[0].associating.AsObject(), company.AsObject());
  EXPECT_EQ(items.asked[0].associated.AsObject(), task.AsObject());
  EXPECT_EQ(items.asked[0].wrapper.AsObject().get(), wrapper.get());
  // The streamed prompt is evaluated only when the check fails, and then the list holds at least
  // one box, so front() is not called on an empty list.
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().prompt;
  // The wrapper has moved to its EntryID all the same.
  EXPECT_EQ(wrapper->Value("ItemID").ToString(), GetMember(task, "EntryID").ToString());
}

}  // namespace
}  // namespace qv::session
