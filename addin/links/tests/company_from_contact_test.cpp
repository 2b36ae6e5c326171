// The company of a contact, found or made in the company folder, over the
// client's own contacts, with the business-field copying, the link rebuild
// and the association items as fakes that note what they were asked.
#include "addin/links/company_from_contact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/test_support/links_session_fixture.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"

namespace qv::links {
namespace {

// Exercises the finding or making of a company for a contact against a real Companies folder in
// the test client, with one object standing in for four collaborators. A test saves contacts or
// companies through the client, calls the maker, then reads the stored company back together with
// the shared call log, so both the outcome and the work asked for are checked. The fakes do a
// small part of the real work, one phone number copied and the link list written and saved,
// because the stored company is examined afterwards. The log keeps growing until a test clears it.
struct CompanyFromContactFakes : CompanyFolder, CompanyContactFields, AssociationLinkFields, inspectors::AssociationItems {
  explicit CompanyFromContactFakes(runtime::ItemFields& itemFields) : fields(itemFields) {}
  runtime::ItemFields& fields;
  // Nothing means there is no company folder. SetUp points this at the Companies folder, and the
  // test of the empty answers takes it away again.
  Variant folder = Variant::Nothing();
  std::vector<std::string> calls;
  std::vector<inspectors::AssociationItemRequest> associations;
  bool copyRaises = false;

  Variant CompanyFolderOfSet() override { return folder; }
  void WriteCommonContactFields(const Variant& from, const Variant& to, bool businessOnly) override {
    // The flag becomes part of the logged text, so a maker that asked for all fields instead of
    // the business ones would fail the comparison of the log.
    calls.push_back(businessOnly ? "WriteCommonContactFields business" : "WriteCommonContactFields all");
    // Raised after the call is logged and before anything is copied, which leaves the maker
    // holding a company that exists but has no phone number.
    if (copyRaises) Raise(5, "WriteCommonContactFields", "the copy failed");
    LetMember(to, "BusinessTelephoneNumber", GetMember(from, "BusinessTelephoneNumber"));
  }
  // As the rebuild does for an item whose list changed: the list written
  // and, unless noSave, the item saved.
  bool UpdateQvLinks(const Variant& item, bool noSave, bool force) override {
    calls.push_back(std::string("UpdateQvLinks") + (noSave ? " noSave" : "") + (force ? " force" : ""));
    // With a list already stored, nothing is written and nothing is saved here. In the cases where
    // FileAs alone differs, a company found Saved afterwards was therefore saved by the maker and
    // not by this fake.
    if (fields.FormFieldValue(item, "qvLinks").ToString().empty()) {
      fields.WriteUserProperty(item, "qvLinks", Variant(std::string("its own key;")));
      if (!noSave) CallMember(item, "Save");
    }
    return true;
  }
  Variant CreateAssociationItem(inspectors::AssociationItemRequest& request) override {
    calls.push_back("CreateAssociationItem");
    // Copied, because the request belongs to the caller and the test reads it after the call has
    // returned.
    associations.push_back(request);
    return Variant::Nothing();
  }
};

class CompanyFromContactTest : public test::LinksSessionTest {
 protected:
  void SetUp() override {
    LinksSessionTest::SetUp();
    const Variant contacts = CallMember(GetMember(Variant(ObjectPtr(client->App())), "Session"), "GetDefaultFolder",
                                        {Variant::Long(outlook::olFolderContacts)});
    // A subfolder of its own keeps the companies apart from the contacts the tests save, so
    // CompaniesCount counts companies alone.
    companies = CallMember(GetMember(contacts, "Folders"), "Add", {Variant(std::string("Companies"))});
    fakes.folder = companies;
  }
  outlook::ItemPtr Contact(const std::string& fullName, const std::string& company) {
    auto contact = NewItem(outlook::olContactItem);
    contact->SetField("FullName", Variant(fullName));
    contact->SetField("CompanyName", Variant(company));
    contact->SetField("BusinessTelephoneNumber", Variant(std::string("555-0100")));
    contact->Save();
    return contact;
  }
  // A company already in the folder.
  Variant StoredCompany(const std::string& name, const std::string& fileAs) {
    // FullName and CompanyName both take the name, so FileAs is the one name field a test can make
    // differ. The link list is filled so that the fake rebuild leaves the item alone.
    Variant company = CallMember(GetMember(companies, "Items"), "Add");
    LetMember(company, "FullName", Variant(name));
    LetMember(company, "CompanyName", Variant(name));
    LetMember(company, "FileAs", Variant(fileAs));
    fields.WriteUserProperty(company, "qvLinks", Variant(std::string("its own key;")));
    CallMember(company, "Save");
    return company;
  }
  long CompaniesCount() { return GetMember(GetMember(companies, "Items"), "Count").ToLong(); }
  static Variant Of(const outlook::ItemPtr& item) { return Variant(ObjectPtr(item)); }

  Variant companies = Variant::Nothing();
  CompanyFromContactFakes fakes{fields};
  test::CountedPump pump;
  stores::test::RecordingBoxes boxes;
  // The one fakes object fills four places, once for each interface it implements. Members are
  // initialised in the order they are declared, so the maker has to stay below the fakes, pump and
  // boxes it is built from.
  CompanyFromContact maker{{fakes, fakes, pump, fakes, fakes, fields, boxes, tracer}};
};

TEST_F(CompanyFromContactTest, ANewCompanyIsMadeFromTheContactsBusinessFieldsAndNamedAfterIt) {
  auto contact = Contact("Ann Buyer", "Acme");
  const Variant company = maker.CreateCompanyFromContact(Of(contact), false);
  ASSERT_TRUE(company.IsObject() && !company.IsNothing());
  for (const char* field : {"FullName", "CompanyName", "FileAs"}) {
    EXPECT_EQ(GetMember(company, field).ToString(), "Acme") << field;
  }
  EXPECT_EQ(GetMember(company, "BusinessTelephoneNumber").ToString(), "555-0100");
  // The copy comes before the rebuild, and the rebuild is asked for without noSave, so the fake
  // saves the item along with its new list.
  EXPECT_EQ(fakes.calls, (std::vector<std::string>{"WriteCommonContactFields business", "UpdateQvLinks"}));
  EXPECT_EQ(pump.pumps, 1);
  EXPECT_EQ(CompaniesCount(), 1);
  EXPECT_TRUE(GetMember(company, "Saved").ToBool());
  EXPECT_TRUE(fakes.associations.empty());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CompanyFromContactTest, ACompanyOnceSavedIsFoundAgainAlsoWithAnApostropheInItsName) {
  // The last name holds two apostrophes in a row. A search that doubled or halved quotes wrongly
  // would miss the stored company there and make a second one.
  for (const char* name : {"Acme", "O'Brien & Sons", "It''s"}) {
    SCOPED_TRACE(name);
    // The companies of earlier names stay in the folder, so the count starts at 0, 1 and 2 and is
    // compared with its value before the pair of calls.
    const long before = CompaniesCount();
    const Variant first = maker.CreateCompanyFromContact(Of(Contact("Ann One", name)), false);
    fakes.calls.clear();
    const Variant again = maker.CreateCompanyFromContact(Of(Contact("Bob Two", name)), false);
    EXPECT_EQ(CompaniesCount(), before + 1) << "one company a name";
    EXPECT_EQ(GetMember(again, "EntryID").ToString(), GetMember(first, "EntryID").ToString());
    EXPECT_TRUE(fakes.calls.empty()) << "found as it is: nothing copied, nothing rebuilt";
  }
}

TEST_F(CompanyFromContactTest, AFoundCompanyTakesTheContactsCompanyNameWhereItsNameFieldsDiffer) {
  const struct {
    const char* name;
    const char* fileAs;
    const char* storedLinks;
    bool rebuilt;
  } cases[] = {
      {"FileAs differs", "Acme Holdings", "its own key;", true},
      {"FileAs differs in case only", "ACME", "its own key;", true},
      {"nothing differs, links stored", "Acme", "its own key;", false},
      {"nothing differs, no links stored", "Acme", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Variant stored = StoredCompany("Acme", c.fileAs);
    // Replaces the list StoredCompany wrote, which is how the last case comes to start with an
    // empty one.
    fields.WriteUserProperty(stored, "qvLinks", Variant(std::string(c.storedLinks)));
    CallMember(stored, "Save");
    fakes.calls.clear();
    const Variant company = maker.CreateCompanyFromContact(Of(Contact("Cy Three", "Acme")), false);
    EXPECT_EQ(GetMember(company, "EntryID").ToString(), GetMember(stored, "EntryID").ToString());
    EXPECT_EQ(GetMember(company, "FileAs").ToString(), "Acme");
    // A rebuild is due when FileAs is not exactly "Acme" or when the list is empty. "ACME" counts
    // as different, so the comparison heeds case.
    EXPECT_EQ(fakes.calls, c.rebuilt ? std::vector<std::string>{"UpdateQvLinks"} : std::vector<std::string>{});
    EXPECT_TRUE(GetMember(company, "Saved").ToBool()) << "a corrected company is not left unsaved";
    // Left in the folder, this company could be the one found in the next case, whose lookup uses
    // the same name.
    CallMember(company, "Delete");
  }
}

TEST_F(CompanyFromContactTest, AskedForItTheCompanyIsAssociatedWithTheContact) {
  auto contact = Contact("Dee Four", "Acme");
  const Variant company = maker.CreateCompanyFromContact(Of(contact), true);
  ASSERT_EQ(fakes.associations.size(), 1U);
  const auto& request = fakes.associations.front();
  EXPECT_EQ(GetMember(request.associating, "EntryID").ToString(), GetMember(company, "EntryID").ToString());
  // The contact must be the very object passed in, while the company above is compared by EntryID,
  // as it may be reached through another object.
  EXPECT_EQ(request.associated.AsObject(), Of(contact).AsObject());
  EXPECT_TRUE(request.existing.IsNothing());
  EXPECT_TRUE(request.saveAssociation);
  EXPECT_TRUE(request.updateIfExists);
  EXPECT_FALSE(request.checkOnly);
  EXPECT_TRUE(request.writeKeyField);
}

TEST_F(CompanyFromContactTest, NoCompanyNameOrNoCompanyFolderGivesNothing) {
  const struct {
    const char* name;
    bool withFolder;
    bool withCompanyName;
    bool contactIsItem;
  } cases[] = {
      {"no company name", true, false, true},
      {"no company folder", false, true, true},
      {"something without a CompanyName", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakes.folder = c.withFolder ? companies : Variant::Nothing();
    auto contact = Contact("Eve Five", c.withCompanyName ? "Acme" : "");
    // The folder object serves as the thing without a CompanyName; the contact saved in that case
    // is not used.
    const Variant asked = c.contactIsItem ? Of(contact) : companies;
    EXPECT_TRUE(maker.CreateCompanyFromContact(asked, true).IsNothing());
    EXPECT_TRUE(fakes.calls.empty());
    EXPECT_EQ(CompaniesCount(), 0);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(CompanyFromContactTest, AFailureIsShownAndGivesTheCompanyMadeSoFar) {
  fakes.copyRaises = true;
  const Variant company = maker.CreateCompanyFromContact(Of(Contact("Fay Six", "Acme")), true);
  ASSERT_EQ(boxes.shown.size(), 1U);
  // A reverse search limited to position 0 gives 0 just when the text begins with the prefix, so
  // the rest of the message stays free.
  EXPECT_EQ(boxes.shown.front().prompt.rfind("CreateCompanyFromContact - ", 0), 0U) << boxes.shown.front().prompt;
  EXPECT_TRUE(company.IsObject() && !company.IsNothing()) << "the company made so far";
  EXPECT_TRUE(fakes.associations.empty());
}

TEST_F(CompanyFromContactTest, ClientObjectAnswersTheMethodWhileTheSessionLives) {
  auto contact = Contact("Gus Seven", "Acme");
  {
    ClientCompanyFromContact members{maker};
    HandMembers(members);
    const Variant company = CallMember(Variant(ObjectPtr(global)), "CreateCompanyFromContact", {Of(contact), Variant(true)});
    EXPECT_EQ(GetMember(company, "CompanyName").ToString(), "Acme");
    EXPECT_EQ(fakes.associations.size(), 1U);
  }
  Variant after = Variant::Nothing();
  // Try keeps a raised error from ending the test; after stays Nothing unless the call hands back
  // an object.
  Try([&] { after = CallMember(Variant(ObjectPtr(global)), "CreateCompanyFromContact", {Of(contact)}); });
  EXPECT_TRUE(after.IsNothing()) << "nothing once the companies have gone";
  clientSession.End();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(Variant(ObjectPtr(global)), "CreateCompanyFromContact", {Of(contact)}); }),
            err::ObjectNotSet)
      << "91 once the session has ended";
  EXPECT_EQ(fakes.associations.size(), 1U);
}

}  // namespace
}  // namespace qv::links
