// A new item's wrapper after its first save, a new contact's association,
// and linking an item into another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/inspectors/tests/association_fakes.h"
#include "addin/runtime/entry_ids.h"

namespace qv::inspectors::association_test {
namespace {

// A temporary ID, of the length of one.
const std::string kTemporaryId(32, 'T');

// Checks what follows a new item's first write and what linking an item into another does.
// OpenTask files a task's wrapper among the open wrappers under a temporary ID, and Write runs
// WriteNewItemID on that same collection. The tests then look at the wrapper's ItemID, the
// association requests, the control refreshes and the properties written. Whether the item has
// been saved before Write matters, because the wrapper can only take an EntryID that exists.
// Derived fixtures reuse this setup for WriteItem and AssociationLink.
class AssociationNewItemsTest : public AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    folderClasses.Set("Tasks", "", FolderClass({}));
  }
  // A task opened from a stored contact, its wrapper open under the
  // temporary ID.
  FakePtr OpenTask(const Variant& task) {
    // Kept in the fixture so that a test can compare it with the associating item of the recorded
    // request.
    contact = Saved(outlook::olContactItem, "Ann Lee");
    auto wrapper = Wrapper(task, "Tasks", "Contacts", contact, "clsTaskItem");
    // The ItemID and the key in the collection are the same temporary ID, the state of an open
    // item that has not been stored yet.
    wrapper->With("ItemID", Variant(kTemporaryId));
    Open().Add(Variant(ObjectPtr(wrapper)), kTemporaryId);
    return wrapper;
  }
  void Write(const FakePtr& wrapper, const Variant& item, const Variant& formControls) {
    helpers.WriteNewItemID(Variant(ObjectPtr(wrapper)), item, Open(), formControls);
  }
  // A reference to the live collection, so wrappers added by a test are the ones the helper
  // searches.
  Collection& Open() { return inspectors.OpenWrappers(); }
  // An empty collection is enough, because the tests count refreshes and only need the controls to
  // be present or Nothing.
  static Variant SomeControls() { return Variant(ObjectPtr(Collection::Create())); }

  Variant contact;
};

TEST_F(AssociationNewItemsTest, TheFirstSaveMovesTheWrapperToTheEntryId) {
  // Saved beforehand, so the EntryID is there when Write runs and the wrapper can move to it at
  // once.
  const Variant task = Saved(outlook::olTaskItem, "Call");
  auto wrapper = OpenTask(task);

  Write(wrapper, task, SomeControls());

  EXPECT_EQ(wrapper->Value("ItemID").Text(), runtime::StoredEntryID(task));
  // Its pending association is made on its behalf.
  ASSERT_EQ(associationItems.requests.size(), 1u);
  EXPECT_EQ(associationItems.requests[0].associating.AsObject(), contact.AsObject());
  EXPECT_EQ(associationItems.requests[0].wrapper.AsObject().get(), wrapper.get());
  EXPECT_EQ(controls.refreshes, 1);
  // Without Outlook links, no search key is written.
  EXPECT_TRUE(properties.written.empty());
}

TEST_F(AssociationNewItemsTest, AnItemWithOutlookLinksGetsItsSearchKey) {
  const Variant task = New(outlook::olTaskItem, "Call");
  auto wrapper = OpenTask(task);
  // The link is added before the save, so the stored item already has it when Write looks for
  // links.
  CallMember(GetMember(task, "Links"), "Add", {contact});
  CallMember(task, "Save");

  Write(wrapper, task, SomeControls());

  // The whole list is compared, so the search key must be the one property written. The fake
  // builds a key as "KEY-" plus the item's EntryID.
  EXPECT_EQ(properties.written, std::vector<std::string>{"qvSearchKey=KEY-" + runtime::StoredEntryID(task)});
}

// Whether the view controls are refreshed after the move.
struct RefreshCase {
  const char* name;
  bool withControls;
  // With nullptr the member is left off the wrapper altogether, so the helper must cope with its
  // absence.
  const char* eventManager;  // nullptr: the wrapper has no EventManager
  int refreshes;
};

// A refresh needs controls and an event that is not a close. "Save and Close" and "CLOSE" both
// give 0, so the word is found anywhere in the text and in either case, while a missing
// EventManager counts as not closing.
const RefreshCase kRefreshCases[] = {
    {"no controls", false, nullptr, 0},
    {"no EventManager", true, nullptr, 1},
    {"plain write", true, "Write", 1},
    {"save and close", true, "Save and Close", 0},
    {"close in capitals", true, "CLOSE", 0},
};

class AssociationRefreshTest : public AssociationNewItemsTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(AssociationRefreshTest, RefreshesUnlessClosing) {
  const auto& c = GetParam();
  const Variant task = Saved(outlook::olTaskItem, "Call");
  auto wrapper = OpenTask(task);
  if (c.eventManager) wrapper->With("EventManager", Variant(c.eventManager));

  Write(wrapper, task, c.withControls ? SomeControls() : Variant::Nothing());

  EXPECT_EQ(controls.refreshes, c.refreshes);
  // The move to the EntryID happens in every case; closing or missing controls suppress the
  // refresh alone.
  EXPECT_EQ(wrapper->Value("ItemID").Text(), runtime::StoredEntryID(task));
}

// Characters other than letters and digits become underscores, since GoogleTest rejects them in
// test names: "save and close" runs as "save_and_close".
INSTANTIATE_TEST_SUITE_P(Cases, AssociationRefreshTest, ::testing::ValuesIn(kRefreshCases),
                         [](const ::testing::TestParamInfo<RefreshCase>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

TEST_F(AssociationNewItemsTest, AWrapperWithItsEntryIdAlreadyIsLeftAlone) {
  const Variant task = Saved(outlook::olTaskItem, "Call");
  auto wrapper = OpenTask(task);
  // The ItemID already equals the EntryID although the collection still has the wrapper under its
  // temporary key. The helper goes by the ItemID and makes no association and no refresh.
  wrapper->With("ItemID", Variant(runtime::StoredEntryID(task)));

  Write(wrapper, task, SomeControls());

  EXPECT_TRUE(associationItems.requests.empty());
  EXPECT_EQ(controls.refreshes, 0);
}

// The write before a new item's first save: the association is made, the
// wrapper keeps its temporary ID rather than taking the empty EntryID, and
// the write after the save moves it.
TEST_F(AssociationNewItemsTest, AnItemNotStoredYetKeepsItsTemporaryIdUntilItIs) {
  const Variant task = New(outlook::olTaskItem, "Call");
  auto wrapper = OpenTask(task);

  Write(wrapper, task, SomeControls());

  // Taking the empty EntryID here would leave the wrapper without a usable ID for the next write.
  EXPECT_EQ(wrapper->Value("ItemID").Text(), kTemporaryId);
  EXPECT_EQ(associationItems.requests.size(), 1u);

  // The save assigns the EntryID, so the second write can finish the move that the first one had
  // to leave.
  CallMember(task, "Save");
  Write(wrapper, task, SomeControls());

  EXPECT_EQ(wrapper->Value("ItemID").Text(), runtime::StoredEntryID(task));
}

TEST_F(AssociationNewItemsTest, AnotherUnsavedWrapperIsNotTakenForThisOne) {
  // Two new items whose wrappers have no ID at all yet.
  const Variant other = New(outlook::olTaskItem, "Other");
  auto otherWrapper = Wrapper(other, "Tasks", "", Variant::Nothing(), "clsTaskItem");
  // The other wrapper is added first, so a search that merely compared empty IDs would stop at it
  // before reaching the right one.
  Open().Add(Variant(ObjectPtr(otherWrapper)), "0");
  const Variant task = Saved(outlook::olTaskItem, "Call");
  auto wrapper = OpenTask(task);
  // Replaces the temporary ID from OpenTask, so both wrappers now have the same empty ItemID and
  // the helper must tell them apart by something else.
  wrapper->With("ItemID", Variant(""));

  Write(wrapper, task, Variant::Nothing());

  EXPECT_EQ(otherWrapper->Value("ItemID").Text(), "");
  EXPECT_EQ(wrapper->Value("ItemID").Text(), runtime::StoredEntryID(task));
  // One request, for the task alone; the other wrapper gets neither an ID nor an association.
  EXPECT_EQ(associationItems.requests.size(), 1u);
}

// WriteItem: a new contact opened from a company gets its association.
struct WriteItemCase {
  const char* name;
  // Chooses the wrapper's ItemID: the temporary ID for a new contact, otherwise a different, short
  // ID for a stored one.
  bool temporaryId;
  bool withOpeningItem;
  bool created;
};

// An association is made only when both conditions hold. A stored contact or a missing opening
// item yields no request, and no prompt either.
const WriteItemCase kWriteItemCases[] = {
    {"new contact from a company", true, true, true},
    {"stored contact", false, true, false},
    {"new contact without opening item", true, false, false},
};

class AssociationWriteItemTest : public AssociationNewItemsTest, public ::testing::WithParamInterface<WriteItemCase> {};

TEST_P(AssociationWriteItemTest, MakesTheAssociationOfANewContact) {
  const auto& c = GetParam();
  folderClasses.Set("Contacts", "", FolderClass({}));
  // A second class for Contacts, registered for contacts opened from Companies. It lists Companies
  // as related, whereas the general one above lists nothing.
  folderClasses.Set("Contacts", "Companies", FolderClass({"Companies"}));
  const Variant company = Saved(outlook::olContactItem, "Acme");
  const Variant person = New(outlook::olContactItem, "Ann Lee");
  const Variant opening = c.withOpeningItem ? company : Variant::Nothing();
  auto wrapper = Wrapper(person, "Contacts", "Companies", opening);
  // kTemporaryId has 32 characters and "00AB" has four, so the second case does not look like a
  // new item.
  wrapper->With("ItemID", Variant(c.temporaryId ? kTemporaryId : std::string("00AB")));
  Open().Add(Variant(ObjectPtr(wrapper)), kTemporaryId);

  helpers.WriteItem(Variant(ObjectPtr(wrapper)), person, opening);

  ASSERT_EQ(associationItems.requests.size(), c.created ? 1u : 0u);
  if (c.created) {
    EXPECT_EQ(associationItems.requests[0].associating.AsObject(), company.AsObject());
    EXPECT_EQ(associationItems.requests[0].associated.AsObject(), person.AsObject());
    // The contact in its own first write is not saved again from here.
    for (const auto& saved : saves.saved) EXPECT_NE(saved.AsObject(), person.AsObject());
  }
  EXPECT_TRUE(boxes.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociationWriteItemTest, ::testing::ValuesIn(kWriteItemCases),
                         [](const ::testing::TestParamInfo<WriteItemCase>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// The error does not escape WriteItem: it ends as one prompt that starts with the method's name.
TEST_F(AssociationNewItemsTest, AFailingWriteItemIsShown) {
  auto wrapper = FakeWrapper::Make("clsContactItem");  // no ItemID
  helpers.WriteItem(Variant(ObjectPtr(wrapper)), Variant::Nothing(), Saved(outlook::olContactItem, "Acme"));
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0].rfind("WriteItem - ", 0), 0u) << boxes.prompts[0];
}

// Adds the company and contact relation to the base setup, so AssociationLink can tell from the
// alias which side an entity belongs to. The base SetUp runs first and still supplies the Tasks
// class used by the last test.
class AssociationLinkTest : public AssociationNewItemsTest {
 protected:
  void SetUp() override {
    AssociationNewItemsTest::SetUp();
    folderClasses.Set("Company Contacts", "", FolderClass({"Companies", "Contacts"}));
    folderClasses.Set("Companies", "", FolderClass({}, "CompanyName"));
    folderClasses.Set("Contacts", "", FolderClass({}, ""));
  }
  // No entity fields are added to the item here; the tests read what was written from the
  // properties fake.
  Variant NewAssociation() {
    Variant item = New(outlook::olContactItem);
    LetMember(item, "MessageClass", Variant("IPM.Contact.Association"));
    return item;
  }
};

// Linking an entity into a new association item fills the entity of its side.
struct AssociationLinkCase {
  const char* name;
  const char* alias;
  const char* entity;   // the field written
  const char* entryId;
  const char* value;
};

// Both rows link the same contact, which has a full name and a company name. As a company it gives
// "Acme" to the associating side, as a contact "Ann Lee" to the associated side.
const AssociationLinkCase kAssociationLinkCases[] = {
    {"the company", "Companies", "qvAssociatingEntity", "qvAssociatingEntryID", "Acme"},
    {"a contact", "Contacts", "qvAssociatedEntity", "qvAssociatedEntryID", "Ann Lee"},
};

class AssociationLinkSideTest : public AssociationLinkTest, public ::testing::WithParamInterface<AssociationLinkCase> {};

TEST_P(AssociationLinkSideTest, FillsTheEntityOfTheSide) {
  const auto& c = GetParam();
  const Variant association = NewAssociation();
  Variant entity = Saved(outlook::olContactItem, "Ann Lee");
  LetMember(entity, "CompanyName", Variant("Acme"));
  // Saved again after the company name changed, so the entity has no pending changes and the
  // helper has no reason to save it.
  CallMember(entity, "Save");

  helpers.AssociationLink(association, entity, "Company Contacts", c.alias);

  ASSERT_EQ(links.added.size(), 1u);
  EXPECT_EQ(links.added[0].first.AsObject(), association.AsObject());
  // Compared as a whole list, so the order counts: the name first, then the EntryID, and nothing
  // else.
  EXPECT_EQ(properties.written,
            (std::vector<std::string>{std::string(c.entity) + "=" + c.value,
                                      std::string(c.entryId) + "=" + runtime::StoredEntryID(entity)}));
  EXPECT_TRUE(associationItems.requests.empty());
  EXPECT_TRUE(saves.saved.empty());  // the entity was saved already
  EXPECT_TRUE(boxes.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociationLinkSideTest, ::testing::ValuesIn(kAssociationLinkCases),
                         [](const ::testing::TestParamInfo<AssociationLinkCase>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

TEST_F(AssociationLinkTest, AnAssociationLinkingItsFirstEntityGetsItsAssociationItem) {
  const Variant company = Saved(outlook::olContactItem, "Acme");
  Variant association = NewAssociation();
  // The company is already linked, so the person linked next completes the pair and an association
  // item is requested instead of a single side being filled.
  CallMember(GetMember(association, "Links"), "Add", {company});
  const Variant person = New(outlook::olContactItem, "Ann Lee");

  helpers.AssociationLink(association, person, "Company Contacts", "Contacts");

  ASSERT_EQ(associationItems.requests.size(), 1u);
  // Compared by EntryID, so another object for the same stored company would also match.
  EXPECT_EQ(runtime::StoredEntryID(associationItems.requests[0].associating), runtime::StoredEntryID(company));
  EXPECT_EQ(associationItems.requests[0].associated.AsObject(), person.AsObject());
  // The association itself is passed along as the existing item, so the request is for this item
  // and not for a further one.
  EXPECT_EQ(associationItems.requests[0].existing.AsObject(), association.AsObject());
  // The unsaved item linked is saved.
  ASSERT_EQ(saves.saved.size(), 1u);
  EXPECT_EQ(saves.saved[0].AsObject(), person.AsObject());
}

TEST_F(AssociationLinkTest, AContactIsLinkedIntoAnItemOtherThanAContact) {
  const Variant task = Saved(outlook::olTaskItem, "Call");
  const Variant person = Saved(outlook::olContactItem, "Ann Lee");
  const Variant note = Saved(outlook::olTaskItem, "Other task");

  helpers.AssociationLink(task, person, "Tasks", "Contacts");
  // The target is the same task as before, but the alias is Tasks, so nothing is linked.
  helpers.AssociationLink(task, note, "Tasks", "Tasks");  // not from a contacts folder
  // Without a target item the call does nothing and shows no error.
  helpers.AssociationLink(Variant::Nothing(), person, "Tasks", "Contacts");

  // Three calls, one link: only the contact linked into the task counts.
  ASSERT_EQ(links.added.size(), 1u);
  EXPECT_EQ(links.added[0].first.AsObject(), task.AsObject());
  EXPECT_EQ(links.added[0].second.AsObject(), person.AsObject());
  EXPECT_TRUE(boxes.prompts.empty());
}

}  // namespace
}  // namespace qv::inspectors::association_test
