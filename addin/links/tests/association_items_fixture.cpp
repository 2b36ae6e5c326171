/*
 * Lays out the folders, folder classes and request values that the association tests start from,
 * and gives them short ways to make items and run the creation. SetUp registers the alias of a
 * folder under its stored EntryID before it makes the class for that folder, and the pair class
 * depends on this because it takes its alias from the model. Items are added through the client's
 * own folders, so they are real items of the test's store and not fakes.
 */
#include "addin/links/tests/association_items_fixture.h"

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/entry_ids.h"
#include "platform/outlook/constants.h"

namespace qv::links::test {

void AssociationItemsTest::SetUp() {
  LinksSessionTest::SetUp();
  // MakeFolder and the lookups below go through Application, so it has to be set before them.
  objects.Application = Variant(ObjectPtr(client->App()));
  const Variant ns = CallMember(objects.Application, "GetNamespace", {Variant("MAPI")});
  contacts = CallMember(ns, "GetDefaultFolder", {Variant::Long(outlook::olFolderContacts)});
  tasks = CallMember(ns, "GetDefaultFolder", {Variant::Long(outlook::olFolderTasks)});
  general->With("QuorvelFolder", contacts);
  objects.General = general;
  folderModel.aliasById[runtime::StoredEntryID(contacts)] = "Contacts";
  folderModel.aliasById[runtime::StoredEntryID(tasks)] = "Tasks";
  companies = MakeFolder("Companies", outlook::olFolderContacts, "Companies");
  associationFolder = MakeFolder("Contacts to Companies", outlook::olFolderContacts, "Associations Contacts to Companies");

  contactsClass = MakeClass("Contacts", contacts);
  companiesClass = MakeClass("Companies", companies, "CompanyName");
  tasksClass = MakeClass("Tasks", tasks, "Subject");
  pairClass = MakePairClass("Contacts", "Companies", associationFolder);
  // These are starting values of the shared request; a test changes them before it calls Create.
  request.saveAssociation = true;
  request.updateIfExists = true;
  request.wrapper = Variant::Nothing();
  request.existing = Variant::Nothing();
}

void AssociationItemsTest::TearDown() {
  objects.General = nullptr;
  LinksSessionTest::TearDown();
}

Variant AssociationItemsTest::MakeFolder(const std::string& name, std::int32_t type, const std::string& alias) {
  const Variant ns = CallMember(objects.Application, "GetNamespace", {Variant("MAPI")});
  // The top folder of the mailbox is reached as the parent of the Inbox.
  const Variant top = GetMember(CallMember(ns, "GetDefaultFolder", {Variant::Long(outlook::olFolderInbox)}), "Parent");
  const Variant folder = CallMember(GetMember(top, "Folders"), "Add", {Variant(name), Variant::Long(type)});
  // An empty alias is registered as well and reads the same as no entry, since AliasOf answers
  // with an empty string in both cases.
  folderModel.aliasById[runtime::StoredEntryID(folder)] = alias;
  return folder;
}

// Keeps the order given, which lets MakePairClass put the associating alias first.
Variant AssociationItemsTest::Aliases(const std::vector<std::string>& aliases) {
  auto list = Collection::Create();
  for (const std::string& alias : aliases) list->Add(Variant(alias));
  return Variant(std::static_pointer_cast<Object>(list));
}

// Starts a class with links, connecting key field and field copying switched off, and registers it
// under its alias, where it replaces an earlier class of that alias.
runtime::test::FakePtr AssociationItemsTest::MakeClass(const std::string& alias, const Variant& folder,
                                                       const std::string& defaultField) {
  auto cls = runtime::test::FakeFolderClass::Make();
  cls->With("FolderAlias", Variant(alias))
      .With("Folder", folder)
      .With("DefaultField", Variant(defaultField))
      .With("Associations", Aliases({}))
      .With("AllowLinks", Variant(false))
      .With("ConnectKeyField", Variant(""))
      .With("GetAssociatingFields", Variant(false))
      .With("GetAssociatedFields", Variant(false));
  folderModel.classes[alias] = Variant(ObjectPtr(cls));
  return cls;
}

// Builds on MakeClass, so the class can be found by its own alias as well as by the pair. The
// folder must have been registered by MakeFolder first, or the alias comes out empty. Setting
// Associations here replaces the empty list that MakeClass gave.
runtime::test::FakePtr AssociationItemsTest::MakePairClass(const std::string& first, const std::string& second,
                                                           const Variant& folder) {
  const std::string alias = folderModel.AliasOf(folder);
  auto cls = MakeClass(alias, folder, "Subject");
  cls->With("Associations", Aliases({first, second}))
      .With("AssociatingKeyIsPrimary", Variant(false))
      .With("AssociatedKeyIsPrimary", Variant(false))
      .With("AssociatingKeyField", Variant(""))
      .With("AssociatedKeyField", Variant(""));
  folderModel.pairClasses[{first, second}] = Variant(ObjectPtr(cls));
  return cls;
}

// An empty name or company is left unset instead of being written as empty text. The item is
// saved, so it has an EntryID when the test gets it.
Variant AssociationItemsTest::NewContact(const Variant& folder, const std::string& fullName,
                                         const std::string& company) {
  const Variant item = CallMember(GetMember(folder, "Items"), "Add", {Variant("IPM.Contact")});
  if (!fullName.empty()) LetMember(item, "FullName", Variant(fullName));
  if (!company.empty()) LetMember(item, "CompanyName", Variant(company));
  CallMember(item, "Save");
  return item;
}

Variant AssociationItemsTest::NewTask(const Variant& folder, const std::string& subject) {
  const Variant item = CallMember(GetMember(folder, "Items"), "Add", {Variant("IPM.Task")});
  LetMember(item, "Subject", Variant(subject));
  CallMember(item, "Save");
  return item;
}

std::int32_t AssociationItemsTest::ItemCount(const Variant& folder) {
  return GetMember(GetMember(folder, "Items"), "Count").ToLong();
}

std::string AssociationItemsTest::Text(const Variant& item, const std::string& field) {
  return fields.FormFieldValue(item, field, false).Text();
}

std::int32_t AssociationItemsTest::OutlookLinks(const Variant& item) {
  return GetMember(GetMember(item, "Links"), "Count").ToLong();
}

// Replaces the two items in the shared request and leaves its other values alone, so flags set for
// one call still hold for the next.
Variant AssociationItemsTest::Create(const Variant& associating, const Variant& associated) {
  request.associating = associating;
  request.associated = associated;
  return creation.CreateAssociationItem(request);
}

}  // namespace qv::links::test
