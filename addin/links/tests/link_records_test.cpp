// An item's link recordset and link list, and linking contacts into items.
#include "addin/links/link_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::links {
namespace {

class LinkRecordsTest : public test::LinksSessionTest {
 protected:
  void SetUp() override {
    test::LinksSessionTest::SetUp();
    objects.Application = Variant(ObjectPtr(client->App()));
    // clsGeneral with the default Contacts folder as the root.
    general->With("QuorvelFolder", CallMember(GetMember(objects.Application, "Session"), "GetDefaultFolder",
                                              {Variant::Long(outlook::olFolderContacts)}));
    objects.General = Variant(ObjectPtr(general));
  }
  void TearDown() override {
    objects.General = Variant::Nothing();
    test::LinksSessionTest::TearDown();
  }
  Variant Contact(const std::string& name) { return Variant(ObjectPtr(SavedContact(name))); }
  Variant Task(const std::string& subject) {
    auto task = NewItem(outlook::olTaskItem);
    task->SetField("Subject", Variant(subject));
    task->Save();
    return Variant(ObjectPtr(task));
  }
  std::string Text(const Variant& item, const std::string& field) { return fields.FormFieldValue(item, field, false).Text(); }
  std::int32_t OutlookLinks(const Variant& item) { return GetMember(GetMember(item, "Links"), "Count").ToLong(); }

  runtime::test::FakePtr general = runtime::test::FakeObject::Make("clsGeneral");
  LinkRecords records{{fields, identity, objects, tracer}};
};

TEST_F(LinkRecordsTest, AMissingOrUnreadableRecordsetIsAnEmptyOne) {
  for (const char* stored : {"<none>", "", "not a recordset"}) {
    const Variant contact = Contact("Ann Lee");
    if (std::string(stored) != "<none>") fields.WriteUserProperty(contact, kLinksRecordsetField, Variant(stored));

    auto recordset = records.GetLinksRecordset(contact);

    ASSERT_TRUE(recordset) << stored;
    EXPECT_EQ(recordset->RecordCount(), 0) << stored;
    ASSERT_EQ(recordset->Fields().Count(), 1) << stored;
    EXPECT_EQ(recordset->Field(Variant(0)).Name(), kLinkEntryIdField);
    EXPECT_EQ(recordset->Field(Variant(0)).Type(), ado::adVarChar);
    EXPECT_EQ(recordset->Field(Variant(0)).DefinedSize(), kLinkEntryIdSize);
  }
}

TEST_F(LinkRecordsTest, AddLinkByIdAddsOneRowAndTheKeyOnce) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  const std::string companyId = GetMember(company, "EntryID").ToString();

  records.AddLinkByID(contact, companyId);
  records.AddLinkByID(contact, companyId);

  EXPECT_EQ(records.LinkedEntryIDs(contact), std::vector<std::string>{companyId});
  const std::string key = identity.SearchKey(company);
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(Text(contact, kLinkListField), key + ";");
  // Read back through the stored text.
  auto again = records.GetLinksRecordset(contact);
  EXPECT_EQ(again->RecordCount(), 1);
}

TEST_F(LinkRecordsTest, AKeyAlreadyListedInAnotherCaseIsNotAppended) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  std::string lower = identity.SearchKey(company);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  fields.WriteUserProperty(contact, kLinkListField, Variant(lower + ";"));

  records.AddLinkByID(contact, GetMember(company, "EntryID").ToString());

  EXPECT_EQ(Text(contact, kLinkListField), lower + ";");
  EXPECT_EQ(records.LinkedEntryIDs(contact).size(), 1u);
}

TEST_F(LinkRecordsTest, ARecordsetWithoutRowsIsSavedAsEmptyText) {
  const Variant contact = Contact("Ann Lee");
  fields.WriteUserProperty(contact, kLinksRecordsetField, Variant("stale"));
  auto recordset = records.GetLinksRecordset(contact);

  records.SaveLinksRecordset(contact, *recordset);

  EXPECT_EQ(Text(contact, kLinksRecordsetField), "");
}

TEST_F(LinkRecordsTest, AddLinkKeepsAContactsLinksInItsRecordsetAndOthersInOutlookLinks) {
  const Variant company = Contact("Acme");
  const Variant contact = Contact("Ann Lee");
  const Variant task = Task("Call");

  records.AddLink(contact, company);
  records.AddLink(task, company);
  // Once only.
  records.AddLink(contact, company);
  records.AddLink(task, company);

  EXPECT_EQ(OutlookLinks(contact), 0);
  EXPECT_EQ(records.LinkedEntryIDs(contact).size(), 1u);
  EXPECT_TRUE(records.LinkExistsByID(contact, company));
  EXPECT_EQ(OutlookLinks(task), 1);
  EXPECT_TRUE(records.LinkExistsByID(task, company));
}

TEST_F(LinkRecordsTest, OnlyContactsAreLinkedByAddLink) {
  const Variant task = Task("Call");
  const Variant other = Task("Other");
  records.AddLink(task, other);
  records.AddLink(task, Variant::Nothing());
  EXPECT_EQ(OutlookLinks(task), 0);
  EXPECT_FALSE(records.LinkExistsByID(task, other));
}

TEST_F(LinkRecordsTest, LinkExistsByIdWithoutAnswerableItems) {
  const Variant contact = Contact("Ann Lee");
  auto unsaved = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
  EXPECT_TRUE(records.LinkExistsByID(Variant::Nothing(), contact));
  EXPECT_FALSE(records.LinkExistsByID(contact, unsaved));
}

TEST_F(LinkRecordsTest, AddPrimaryLinksLinksTheSourcesPrimaryItemsOnce) {
  const Variant company = Contact("Acme");
  const Variant person = Contact("Ann Lee");
  fields.WriteUserProperty(person, "qvPrimaryCompanyEntryID", GetMember(company, "EntryID"));
  fields.WriteUserProperty(person, "qvPrimaryCompanySearchKey", Variant(identity.SearchKey(company)));
  const Variant task = Task("Call");
  auto wrapper = runtime::test::FakeObject::Make("clsTaskItem");
  wrapper->With("GetClassItem", task).With("ItemChanged", Variant(false));

  records.AddPrimaryLinks(Variant(ObjectPtr(wrapper)), person);
  EXPECT_EQ(OutlookLinks(task), 1);
  EXPECT_TRUE(records.LinkExistsByID(task, company));
  EXPECT_TRUE(wrapper->Value("ItemChanged").ToBool());

  wrapper->With("ItemChanged", Variant(false));
  records.AddPrimaryLinks(Variant(ObjectPtr(wrapper)), person);
  EXPECT_EQ(OutlookLinks(task), 1);
  EXPECT_FALSE(wrapper->Value("ItemChanged").ToBool());
}

TEST_F(LinkRecordsTest, IsAncestorFolderLooksAboveTheFirstsFolderOnly) {
  const Variant contacts = CallMember(GetMember(objects.Application, "Session"), "GetDefaultFolder",
                                      {Variant::Long(outlook::olFolderContacts)});
  const Variant sub = CallMember(GetMember(contacts, "Folders"), "Add", {Variant("Customers")});
  const Variant item = CallMember(GetMember(sub, "Items"), "Add", {});
  CallMember(item, "Save");

  EXPECT_FALSE(records.IsAncestorFolder(item, sub));
  EXPECT_TRUE(records.IsAncestorFolder(item, contacts));
  EXPECT_TRUE(records.IsAncestorFolder(sub, contacts));
  EXPECT_FALSE(records.IsAncestorFolder(contacts, sub));
  EXPECT_FALSE(records.IsAncestorFolder(Variant::Nothing(), contacts));
}

}  // namespace
}  // namespace qv::links
