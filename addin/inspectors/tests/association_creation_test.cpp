// Joining a new item and the item it belongs with by an association item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/inspectors/tests/association_fakes.h"
#include "addin/runtime/entry_ids.h"

namespace qv::inspectors::association_test {
namespace {

// How the folder classes see the pair "Contacts" (the wrapper's alias) and
// "Companies" (the alias of the item it was opened from).
enum class CreationPair { kNone, kWithoutAssociations, kOneAssociation };

// A row sets the folder classes and whether each item is already stored, then gives the expected
// saves and whether a request follows. The name also becomes part of the test's name.
struct CreationCase {
  const char* name;
  bool contactsClass;            // "Contacts" has a folder class (without associations)
  const char* associatedAlias;   // the wrapper's AssociatedAlias
  CreationPair pair;
  bool companySaved;             // the company was stored before
  bool contactSaved;             // the new contact was stored before
  bool contactOpen;              // the contact has a wrapper of its own in the open wrappers
  bool created;                  // an association item is asked for
  std::vector<std::string> saves;  // the items saved, in order
};

// Rows that stop early save nothing. The others end with a save of the company after the request,
// and a company not yet stored is saved before it too, hence "Acme" twice. An unstored contact is
// saved first, unless it is open in a window of its own.
const CreationCase kCreationCases[] = {
    {"no folder class for the alias", false, "Companies", CreationPair::kOneAssociation, true, true, false, false, {}},
    {"no associated alias", true, "", CreationPair::kOneAssociation, true, true, false, false, {}},
    {"pair class without associations", true, "Companies", CreationPair::kWithoutAssociations, false, true, false,
     false, {}},
    {"pair with one association, company stored", true, "Companies", CreationPair::kOneAssociation, true, true, false,
     true, {"Acme"}},
    {"pair with one association, company new", true, "Companies", CreationPair::kOneAssociation, false, true, false,
     true, {"Acme", "Acme"}},
    {"pair without folder class", true, "Companies", CreationPair::kNone, true, true, false, true, {"Acme"}},
    {"new contact without window of its own", true, "Companies", CreationPair::kOneAssociation, true, false, false,
     true, {"Ann Lee", "Acme"}},
    {"new contact open in its own window", true, "Companies", CreationPair::kOneAssociation, true, false, true, true,
     {"Acme"}},
};

class AssociationCreationTest : public AssociationTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(AssociationCreationTest, JoinsTheOpeningItemAndTheNewItem) {
  const CreationCase& c = GetParam();
  if (c.contactsClass) folderClasses.Set("Contacts", "", FolderClass({}));
  // For kNone nothing is registered and the lookup gives Nothing, which lets the creation go
  // ahead. A pair class with an empty association list stops it.
  if (c.pair == CreationPair::kWithoutAssociations) folderClasses.Set("Contacts", "Companies", FolderClass({}));
  if (c.pair == CreationPair::kOneAssociation) {
    folderClasses.Set("Contacts", "Companies", FolderClass({"Companies"}));
  }
  const Variant company = c.companySaved ? Saved(outlook::olContactItem, "Acme") : New(outlook::olContactItem, "Acme");
  const Variant contact = c.contactSaved ? Saved(outlook::olContactItem, "Ann Lee") : New(outlook::olContactItem, "Ann Lee");
  auto wrapper = Wrapper(contact, "Contacts", c.associatedAlias, company);
  // The key is not an EntryID, because the contact has none before it is stored. The open wrapper
  // has to be recognised without one.
  if (c.contactOpen) inspectors.OpenWrappers().Add(Variant(ObjectPtr(wrapper)), "0");

  // A real item is passed in so that the checks below can show it being dropped: for an ordinary
  // contact both the request and this variable must end up as Nothing.
  Variant existing = Saved(outlook::olContactItem, "Old association");
  creation.CreateAssociation(Variant(ObjectPtr(wrapper)), existing);

  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(boxes.prompts.empty()) << boxes.prompts.front();
  std::vector<std::string> savedNames;
  for (const auto& item : saves.saved) savedNames.push_back(FakeFieldCopying::Name(item));
  EXPECT_EQ(savedNames, c.saves);
  // Ends the test on a wrong count, which keeps front() below from reading an empty list.
  ASSERT_EQ(associationItems.requests.size(), c.created ? 1u : 0u);
  if (!c.created) return;
  const auto& request = associationItems.requests.front();
  // The item the wrapper was opened from takes the associating side, and the wrapper's own item
  // takes the associated side.
  EXPECT_EQ(request.associating.AsObject(), company.AsObject());
  EXPECT_EQ(request.associated.AsObject(), contact.AsObject());
  EXPECT_EQ(request.wrapper.AsObject().get(), wrapper.get());
  // A new association item, saved, updating an existing one, without the key
  // field.
  EXPECT_TRUE(request.existing.IsNothing());
  EXPECT_TRUE(existing.IsNothing());
  EXPECT_TRUE(request.saveAssociation);
  EXPECT_TRUE(request.updateIfExists);
  EXPECT_FALSE(request.checkOnly);
  EXPECT_FALSE(request.writeKeyField);
  // The company was stored before the association item was asked for.
  EXPECT_FALSE(runtime::StoredEntryID(company).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociationCreationTest, ::testing::ValuesIn(kCreationCases),
                         [](const ::testing::TestParamInfo<CreationCase>& param_info) {
                           std::string name;
                           // gtest accepts only letters, digits and underscores here, so "no
                           // associated alias" becomes no_associated_alias. Names must stay unique
                           // after this change, so two rows may not differ in punctuation alone.
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

class AssociationItemCreationTest : public AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    // Two associations on the alias's own class mark its items as association items.
    // CreateAssociation then takes both sides from the link rows and not from the wrapper's
    // associated item.
    folderClasses.Set("Company Contacts", "", FolderClass({"Companies", "Contacts"}));
  }
};

TEST_F(AssociationItemCreationTest, AnAssociationItemJoinsTheTwoItemsOfItsLinkRecordset) {
  const Variant company = Saved(outlook::olContactItem, "Acme");
  const Variant contact = Saved(outlook::olContactItem, "Ann Lee");
  const Variant association = Saved(outlook::olContactItem, "Acme to Ann Lee");
  // The row order decides the sides: the first row becomes the associating item and the second the
  // associated one. The items have to be saved beforehand, as the rows are made of their EntryIDs.
  links.rows[runtime::StoredEntryID(association)] = {runtime::StoredEntryID(company), runtime::StoredEntryID(contact)};
  auto wrapper = Wrapper(association, "Company Contacts", "Companies", company);
  Variant existing = Saved(outlook::olContactItem, "Earlier association");

  creation.CreateAssociation(Variant(ObjectPtr(wrapper)), existing);

  ASSERT_EQ(associationItems.requests.size(), 1u);
  // The linked items are looked up again by their ids, so EntryIDs are compared here and not
  // object identity.
  EXPECT_EQ(runtime::StoredEntryID(associationItems.requests[0].associating), runtime::StoredEntryID(company));
  EXPECT_EQ(runtime::StoredEntryID(associationItems.requests[0].associated), runtime::StoredEntryID(contact));
  // The existing association item given is kept, saved first, and updated.
  EXPECT_EQ(associationItems.requests[0].existing.AsObject(), existing.AsObject());
  ASSERT_EQ(saves.saved.size(), 2u);
  EXPECT_EQ(saves.saved[0].AsObject(), existing.AsObject());
  EXPECT_EQ(runtime::StoredEntryID(saves.saved[1]), runtime::StoredEntryID(company));
  EXPECT_TRUE(boxes.prompts.empty());
}

// With a single row there is no second side. The error is shown under the procedure's name, and
// neither a request nor a save is made.
TEST_F(AssociationItemCreationTest, FewerThanTwoLinksShowTheErrorAndWriteNothing) {
  const Variant company = Saved(outlook::olContactItem, "Acme");
  const Variant association = Saved(outlook::olContactItem, "Acme to nobody");
  links.rows[runtime::StoredEntryID(association)] = {runtime::StoredEntryID(company)};
  auto wrapper = Wrapper(association, "Company Contacts");
  Variant existing = Variant::Nothing();

  creation.CreateAssociation(Variant(ObjectPtr(wrapper)), existing);

  EXPECT_TRUE(associationItems.requests.empty());
  EXPECT_TRUE(saves.saved.empty());
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0].rfind("CreateAssociation - ", 0), 0u) << boxes.prompts[0];
}

// The first row still names a stored item, so one side that cannot be found is enough to stop the
// creation before any save.
TEST_F(AssociationItemCreationTest, ALinkedItemThatIsGoneJoinsNothing) {
  const Variant company = Saved(outlook::olContactItem, "Acme");
  const Variant contact = Saved(outlook::olContactItem, "Ann Lee");
  const Variant association = Saved(outlook::olContactItem, "Acme to Ann Lee");
  links.rows[runtime::StoredEntryID(association)] = {runtime::StoredEntryID(company), runtime::StoredEntryID(contact)};
  // The second row names an item the store does not have.
  links.rows[runtime::StoredEntryID(association)][1] = "00000000DEADBEEF";
  auto wrapper = Wrapper(association, "Company Contacts");
  Variant existing = Variant::Nothing();

  creation.CreateAssociation(Variant(ObjectPtr(wrapper)), existing);

  EXPECT_TRUE(associationItems.requests.empty());
  EXPECT_TRUE(saves.saved.empty());
}

// The company starts out unsaved, so a successful run would save it twice, before and after the
// request. The raised error falls between the two, which leaves one save and one prompt.
TEST_F(AssociationItemCreationTest, AFailedAssociationItemIsShownAndEndsTheCreation) {
  folderClasses.Set("Contacts", "", FolderClass({}));
  const Variant company = New(outlook::olContactItem, "Acme");
  const Variant contact = Saved(outlook::olContactItem, "Ann Lee");
  auto wrapper = Wrapper(contact, "Contacts", "Companies", company);
  // The fake raises before it records, so no request is written down for this call.
  associationItems.failing = true;
  Variant existing = Variant::Nothing();

  creation.CreateAssociation(Variant(ObjectPtr(wrapper)), existing);

  // The company saved before the failure stays saved; the last save is not made.
  ASSERT_EQ(saves.saved.size(), 1u);
  EXPECT_FALSE(runtime::StoredEntryID(company).empty());
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0], "CreateAssociation - ClientObject\n5\tInvalid procedure call or argument");
}

}  // namespace
}  // namespace qv::inspectors::association_test
