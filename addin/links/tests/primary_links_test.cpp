// The primary links on the client's own items: an item linked to a
// contact's primary items once, the folder pair's marks deciding which
// found items are primary, and the forms a key value takes.
#include "addin/links/primary_links.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/links/link_properties.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/outlook/item.h"

namespace qv::links {
namespace {

// Aliases as the key fields' fake gives them; pairs as the test marks them.
class PrimaryFoldersFake : public PrimaryKeyFolders {
 public:
  // Only a reference is kept, so aliases entered into the key fields' fake later, as SetUp does,
  // are seen here too.
  explicit PrimaryFoldersFake(test::KeyFieldFoldersFake& aliases) : aliases_(aliases) {}
  std::map<std::string, Variant> folderByAlias;
  PrimaryPairMarks marks;
  std::string GetFolderAliasByItem(const Variant& item) override { return aliases_.GetFolderAliasByItem(item); }
  // An alias the test never entered gives Nothing, which is how a test leaves the Companies folder
  // out.
  Variant GetFolderByAlias(const std::string& alias) override {
    auto it = folderByAlias.find(alias);
    return it == folderByAlias.end() ? Variant::Nothing() : it->second;
  }
  // Both aliases are ignored: whatever pair is asked about gets the marks set last, so a test
  // covers one pair at a time.
  PrimaryPairMarks PairMarks(const std::string&, const std::string&) override { return marks; }

 private:
  test::KeyFieldFoldersFake& aliases_;
};

// Runs PrimaryLinks over the inherited link parts and the folder fake above. Tests that set no
// marks of their own depend on SetUp's, under which a found company is primary.
class PrimaryLinksTest : public test::LinkPartsTest {
 protected:
  void SetUp() override {
    test::LinkPartsTest::SetUp();
    keyFolders.aliasByFolderId[GetMember(DefaultFolder(outlook::olFolderContacts), "EntryID").ToString()] = "Contacts";
    // The same marks as the second row of the pair table below: the associated key is primary and
    // the other side, Companies, stands second, so a found company enters.
    folders.marks = {true, true, false, "Contacts", "Companies"};
  }
  Variant Contact(const std::string& name) { return Of(SavedContact(name)); }
  // A contact naming its company by the value, saved: the keys are read
  // from the stored message.
  Variant ContactNaming(const std::string& value) {
    const Variant person = Contact("Ann Lee");
    fields.WriteUserProperty(person, PrimaryEntryIdField("Company"), Variant(value));
    CallMember(person, "Save");
    return person;
  }
  static std::string IdOf(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
  // Gives each key as "field=EntryID" in the order returned, so comparing the whole vector checks
  // the field, the item, the order and the number of keys at once.
  std::vector<std::string> KeyIds(const Variant& item) {
    std::vector<std::string> ids;
    for (const auto& found : primary.GetPrimaryKeys(item)) ids.push_back(found.field + "=" + IdOf(found.item));
    return ids;
  }
  // Reads the links back from Outlook's own collection rather than from the link records, so the
  // check does not rest on the code that wrote them.
  std::vector<std::string> LinkedIds(const Variant& item) {
    std::vector<std::string> ids;
    const Variant links = GetMember(item, "Links");
    const std::int32_t count = GetMember(links, "Count").ToLong();
    // Outlook collections count from 1, so Count itself is the last valid index.
    for (std::int32_t i = 1; i <= count; ++i) {
      // The inner call gives the Link object; its Item member is the linked contact, whose EntryID
      // is wanted.
      ids.push_back(IdOf(GetMember(CallMember(links, "Item", {Variant(i)}), "Item")));
    }
    return ids;
  }

  runtime::SessionState state;
  PrimaryFoldersFake folders{keyFolders};
  // Members are built in the order they are declared, so state and folders have to stand above
  // this one, which is built from them.
  PrimaryLinks primary{{fields, storeServices, records, lookup, linking, state, folders, keyFields, prefix, tracer}};
};

// The person is the source and the task receives the links: the company the person names is
// linked, the person is not. The second call finds the link there and must neither add another nor
// report a change.
TEST_F(PrimaryLinksTest, AddPrimaryLinksLinksTheSourcesPrimaryItemsOnce) {
  const Variant company = Contact("Acme");
  const Variant person = ContactNaming(IdOf(company));
  const Variant task = Of(SavedTask("Call"));
  // The wrapper hands out the task as its item. ItemChanged starts as False, so a True found later
  // can only come from the call.
  auto wrapper = runtime::test::FakeWrapper::Make("clsTaskItem");
  wrapper->With("GetClassItem", task).With("ItemChanged", Variant(false));

  // Through the contact linking, as the item handlers reach it.
  linking.AddPrimaryLinks(Variant(ObjectPtr(wrapper)), person);
  EXPECT_EQ(LinkedIds(task), std::vector<std::string>{IdOf(company)});
  EXPECT_TRUE(wrapper->Value("ItemChanged").ToBool());

  // Reset, or the True left by the first call would hide whether the second one reported a change.
  wrapper->With("ItemChanged", Variant(false));
  linking.AddPrimaryLinks(Variant(ObjectPtr(wrapper)), person);
  EXPECT_EQ(OutlookLinks(task), 1);
  EXPECT_FALSE(wrapper->Value("ItemChanged").ToBool());
}

// One setting of the pair's marks, and whether the company the person names then enters the
// primary keys.
struct PrimaryPairCase {
  const char* what;
  PrimaryPairMarks marks;
  bool enters;
};

TEST_F(PrimaryLinksTest, TheFolderPairsMarksDecideWhetherAFoundItemIsPrimary) {
  const Variant company = Contact("Acme");
  const Variant person = ContactNaming(IdOf(company));
  // The second and third flags mark the associated and the associating key; the person's own alias
  // is Contacts. An associated key needs the other side second, an associating key needs it first.
  // In the third row both flags are set and Companies stands first: the associated key decides and
  // nothing enters, though the fourth row enters with the same aliases.
  const std::vector<PrimaryPairCase> cases = {
      {"no association folder", {false, true, true, "Companies", "Contacts"}, false},
      {"associated key primary, other side second", {true, true, false, "Contacts", "Companies"}, true},
      {"associated key primary, own alias second", {true, true, true, "Companies", "Contacts"}, false},
      {"associating key primary, other side first", {true, false, true, "Companies", "Contacts"}, true},
      {"associating key primary, own alias first", {true, false, true, "Contacts", "Companies"}, false},
      {"neither key primary", {true, false, false, "Companies", "Contacts"}, false},
  };
  for (const auto& c : cases) {
    // The same person is asked in each round, so the answer has to follow the marks as they are
    // now, not those of an earlier call.
    folders.marks = c.marks;
    const std::vector<std::string> expected =
        c.enters ? std::vector<std::string>{PrimaryEntryIdField("Company") + "=" + IdOf(company)}
                 : std::vector<std::string>{};
    EXPECT_EQ(KeyIds(person), expected) << c.what;
  }
}

struct PrimaryValueCase {
  const char* what;
  // "<id>" and "<store>" stand for the company's EntryID and StoreID.
  std::string value;
  bool resolves;
};

// No search key is written and no Companies folder is given, so a value that cannot be opened as
// an EntryID has no second way to the company.
TEST_F(PrimaryLinksTest, AKeyValueIsAnEntryIdOrAnEntryIdWithItsStore) {
  const Variant company = Contact("Acme");
  const std::string id = IdOf(company);
  const std::string store = GetMember(GetMember(company, "Parent"), "StoreID").ToString();
  // With EntryID AB in store CD, "AB" and "AB;CD" resolve. A wrong store fails although the
  // EntryID exists, and a third part makes the value unusable even when the first two are right.
  const std::vector<PrimaryValueCase> cases = {
      {"EntryID", id, true},
      {"EntryID;StoreID", id + ";" + store, true},
      {"EntryID;StoreID of no store", id + ";00FF00FF", false},
      {"three parts", id + ";" + store + ";x", false},
      {"no such EntryID", "0000000011112222", false},
  };
  for (const auto& c : cases) {
    const Variant person = ContactNaming(c.value);
    const std::vector<std::string> expected =
        c.resolves ? std::vector<std::string>{PrimaryEntryIdField("Company") + "=" + id} : std::vector<std::string>{};
    EXPECT_EQ(KeyIds(person), expected) << c.what;
  }
}

struct PrimaryRepairCase {
  const char* what;
  // The stale value of the EntryID field; "<store>" stands for the
  // company's StoreID.
  std::string stale;
  // The field's value afterwards; "<id>" stands for the company's EntryID.
  std::string repaired;
};

// Fills the marks in a case's text: with store CD, "0000;<store>" becomes "0000;CD". A text
// without marks comes back unchanged.
std::string PrimaryExpand(std::string text, const std::string& id, const std::string& store) {
  for (auto [mark, value] : {std::pair<std::string, std::string>{"<id>", id}, {"<store>", store}}) {
    // The search starts again from the beginning after each replacement, so it ends only while a
    // value does not contain its own mark.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, mark.size(), value);
  }
  return text;
}

// The EntryID opens nothing, so the company is reached by its search key, and the person's field
// is then rewritten. A value of one part becomes the bare EntryID; values of two or three parts
// become EntryID and StoreID.
TEST_F(PrimaryLinksTest, AStaleEntryIdIsPutRightFromTheItemFoundBySearchKey) {
  const Variant contacts = DefaultFolder(outlook::olFolderContacts);
  // The Contacts folder stands as Companies, since the search needs a folder for that alias and
  // the company is looked for there.
  folders.folderByAlias["Companies"] = contacts;
  const Variant company = Contact("Acme");
  fields.WriteUserProperty(company, kSearchKeyField, Variant("KEY-ACME"));
  CallMember(company, "Save");
  const std::string id = IdOf(company);
  const std::string store = GetMember(contacts, "StoreID").ToString();
  const std::vector<PrimaryRepairCase> cases = {
      {"a stale EntryID", "0000000011112222", "<id>"},
      {"a stale EntryID with its store keeps the form", "0000000011112222;<store>", "<id>;<store>"},
      {"three parts are found by the search only", "00000000;<store>;x", "<id>;<store>"},
  };
  for (const auto& c : cases) {
    const Variant person = ContactNaming(PrimaryExpand(c.stale, id, store));
    fields.WriteUserProperty(person, PrimarySearchKeyField("Company"), Variant("KEY-ACME"));
    // Saved again after the second field, so the person has no pending change when the keys are
    // asked for; the check of Saved below depends on it.
    CallMember(person, "Save");
    const auto keys = primary.GetPrimaryKeys(person);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(keys.empty()) << c.what;
    for (const auto& key : keys) EXPECT_EQ(IdOf(key.item), id) << c.what << " " << key.field;
    EXPECT_EQ(Text(person, PrimaryEntryIdField("Company")), PrimaryExpand(c.repaired, id, store)) << c.what;
    // The repaired value is written to the item but not saved; saving is left to whoever holds the
    // item.
    EXPECT_FALSE(GetMember(person, "Saved").ToBool()) << c.what;
  }
}

TEST_F(PrimaryLinksTest, AKeyFoundInNoFolderOrAnItemWithoutKeysGivesNothing) {
  const Variant person = ContactNaming("0000000011112222");
  fields.WriteUserProperty(person, PrimarySearchKeyField("Company"), Variant("KEY-NOBODY"));
  CallMember(person, "Save");
  EXPECT_TRUE(primary.GetPrimaryKeys(person).empty()) << "no Companies folder";
  // Now the folder exists, so the empty answer comes from the search itself finding no item with
  // the key.
  folders.folderByAlias["Companies"] = DefaultFolder(outlook::olFolderContacts);
  EXPECT_TRUE(primary.GetPrimaryKeys(person).empty()) << "no item with that key";
  // A search that fails leaves the stale value as it was.
  EXPECT_EQ(Text(person, PrimaryEntryIdField("Company")), "0000000011112222");
  EXPECT_TRUE(primary.GetPrimaryKeys(Variant::Nothing()).empty());
}

// An item is read as it is only while it is what the store holds: a field
// taken away here unsaved, or given by another object's save the item never
// read, leaves the answer the stored message gives.
TEST_F(PrimaryLinksTest, AnItemsPrimaryItemsAreThoseItsStoredMessageNames) {
  const Variant company = Contact("Acme");
  const std::vector<std::string> expected{PrimaryEntryIdField("Company") + "=" + IdOf(company)};
  const Variant named = ContactNaming(IdOf(company));
  const mapi::MessagePtr namedMessage = outlook::AsItem(named)->Message();
  mapi::PropTag field = 0;
  // The tag of a named property is assigned by the store, so it cannot be written as a constant
  // and is looked up by the field's name.
  for (const mapi::PropTag tag : namedMessage->PropTags()) {
    // Tags without a name give no result, and names can be numbers; both are ruled out before the
    // text is read.
    const auto name = namedMessage->GetStore()->NameFromTag(tag);
    if (name && !name->IsId() && name->Text() == PrimaryEntryIdField("Company")) field = tag;
  }
  // Zero means the field was not found; the deletion and the write below would then touch the
  // wrong property.
  ASSERT_NE(field, mapi::PropTag{0});
  EXPECT_EQ(KeyIds(named), expected) << "saved with its company";
  // No SaveChanges follows, so the stored message still names the company.
  namedMessage->DeleteProp(field);
  EXPECT_EQ(KeyIds(named), expected) << "the field taken away here, unsaved";

  const Variant plain = Contact("Bob Ray");
  EXPECT_EQ(KeyIds(plain), std::vector<std::string>{}) << "saved naming no one";
  const mapi::MessagePtr plainMessage = outlook::AsItem(plain)->Message();
  // A second object over the same stored message; what it saves does not pass through the item
  // held in plain.
  const mapi::MessagePtr other = plainMessage->GetStore()->OpenMessage(plainMessage->EntryId());
  // The tag found on the first contact is used again, which holds only while both contacts lie in
  // the same store.
  other->Set(field, mapi::PropValue::String(IdOf(company)));
  other->SaveChanges();
  EXPECT_EQ(KeyIds(plain), expected) << "given its company by another object's save";
}

}  // namespace
}  // namespace qv::links
