// The display value of an item (ClientObject.GetDefaultFieldValue) over a
// folder model whose classes may name no display field: a folder of
// contacts then reads CompanyName when it is the companies folder (whatever
// the companies alias is) and FullName otherwise, any other folder Subject.
#include <gtest/gtest.h>

#include <string>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/links/field_values.h"
#include "addin/links/parent_default_fields.h"
#include "addin/links/tests/association_items_fixture.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"

namespace qv::links::test {
namespace {

// What the associated-field copy asks, unused by the display value.
struct DisplayTestCopyParts : inspectors::FolderClassesByAlias,
                              inspectors::CopiedFieldAccess,
                              inspectors::CompanyFolderAlias {
  explicit DisplayTestCopyParts(FakeAssociationFolders& f) : folders(f) {}
  FakeAssociationFolders& folders;
  // Answers from the folder model that the fixture also gives to the display code, so both see the
  // same folder classes.
  Variant FolderClassByAlias(const std::string& first, const std::string& second) override {
    return folders.FolderClassByAlias(first, second);
  }
  Variant FormFieldValue(const Variant& item, const std::string& name) override { return GetMember(item, name); }
  bool FormFieldExists(const Variant& item, const std::string& name) override { return HasMember(item, name); }
  void WriteUserProperty(const Variant&, const std::string&, const Variant&, std::int32_t) override {}
  // An alias for the field copy alone. The display value takes its companies alias from
  // settings.accounts, which SetUp sets to "Accounts".
  std::string CompanyAlias() override { return "Companies"; }
};

// Adds two folders to those of the base fixture: a contacts folder that serves as the companies
// folder, and a folder of mail items. Neither is given a display field here, so the name field has
// to be worked out from the kind of folder and the companies alias.
class DisplayValueTest : public AssociationItemsTest {
 protected:
  void SetUp() override {
    AssociationItemsTest::SetUp();
    accounts = MakeFolder("Customer accounts", outlook::olFolderContacts, "Accounts");
    MakeClass("Accounts", accounts);
    notes = MakeFolder("Meeting notes", outlook::olFolderInbox, "Notes");
    MakeClass("Notes", notes);
    // This setting, and not the folder's name, makes the folder the companies folder: its contacts
    // read CompanyName where other contacts read FullName.
    settings.accounts = "Accounts";
  }
  // Keeps Empty apart from an empty text, which would look the same if both were turned into a
  // string.
  static std::string Shown(const Variant& value) { return value.IsEmpty() ? std::string("(Empty)") : value.Text(); }

  Variant accounts;
  Variant notes;
  DisplayTestCopyParts copyParts{folderModel};
  // copyParts is passed three times because it plays three of the roles asked for. The object has
  // to be declared before display, which takes it.
  inspectors::AssociatedFieldCopy associatedText{
      {inspectorSession, identity, copyParts, fieldLists, copyParts, prefix, copyParts, parts.boxes, tracer}};
  FieldValues values{{fields, wrappers, objects, tracer}};
  ParentDefaultFields display{
      {folderModel, folderModel, settings, wrappers, associatedText, values, fields, parts.boxes, tracer}};
};

TEST_F(DisplayValueTest, AClassWithoutDisplayFieldReadsTheNameFieldOfItsKindOfFolder) {
  // Each contact has a FullName that differs from its CompanyName, Ann Lee of Globex and Al Brand
  // of Acme, so the text shown tells which of the two fields was read.
  const Variant ann = NewContact(contacts, "Ann Lee", "Globex");
  const Variant acme = NewContact(accounts, "Al Brand", "Acme");
  const Variant note = CallMember(GetMember(notes, "Items"), "Add", {});
  LetMember(note, "Subject", Variant("Minutes"));
  CallMember(note, "Save");
  const Variant task = NewTask(tasks, "Call Ann");
  // The first cases rest on this: were a display field named here, they would no longer reach the
  // choice by kind of folder.
  ASSERT_EQ(contactsClass->Value("DefaultField").ToString(), "");

  struct Case {
    const char* name;
    Variant item;
    const char* alias;
    const char* expected;
  };
  // An empty alias lets the item's own folder decide; any other alias picks the folder class to
  // read by. Ann therefore shows "Ann Lee" from her own folder but "Globex" when read by
  // "Accounts". An alias without a class and a value that is no item both give Empty rather than
  // an error.
  const Case cases[] = {
      {"a contact folder", ann, "", "Ann Lee"},
      {"the companies folder, by its alias", acme, "", "Acme"},
      {"a contact read as a company", ann, "Accounts", "Globex"},
      {"a company read as a contact", acme, "Contacts", "Al Brand"},
      {"a folder of other items", note, "", "Minutes"},
      {"a task read by that folder", task, "Notes", "Call Ann"},
      {"a class naming its field", task, "", "Call Ann"},
      {"a contact read by the companies' named field", ann, "Companies", "Globex"},
      {"an alias no class has", ann, "No Such Alias", "(Empty)"},
      {"an item outside every folder class", Variant("no item"), "", "(Empty)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown(display.GetDefaultFieldValue(c.item, c.alias)), c.expected);
  }

  // "Companies" is not the companies alias here: a plain contact folder.
  companiesClass->With("DefaultField", Variant(""));
  // In the table above the same call gave "Globex", through the field the class named. With that
  // field blank the kind of folder decides, and since the companies alias is "Accounts" the answer
  // is FullName.
  EXPECT_EQ(Shown(display.GetDefaultFieldValue(ann, "Companies")), "Ann Lee");
}

}  // namespace
}  // namespace qv::links::test
