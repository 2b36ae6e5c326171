// What a new item opened from another item takes over from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/inspectors/tests/association_fakes.h"
#include "addin/runtime/entry_ids.h"

namespace qv::inspectors::association_test {
namespace {

// Drives the associated-open step with the fakes of the base fixture and reads the outcome from
// what they recorded.
class AssociatedOpenTest : public AssociationTest {
 protected:
  // True lets the open go on, false cancels it. The opening item travels twice, as the first
  // argument and inside the wrapper, so a test hands the same one to both.
  bool Open(const Variant& associated, const Variant& item, const FakePtr& wrapper) {
    return helpers.CommonAssociatedOpenEvent(associated, item, Variant(ObjectPtr(wrapper)));
  }
  // Looks at the links made during the test, not at those planted in links.existing. Objects are
  // compared by identity and the direction counts: the new item is the target, the opening item
  // the source.
  bool Linked(const Variant& target, const Variant& source) const {
    for (const auto& [t, s] : links.added) {
      if (t.AsObject() == target.AsObject() && s.AsObject() == source.AsObject()) return true;
    }
    return false;
  }
};

// Cases in which nothing is taken over and the open goes on.
struct OpenWithoutTakeOver {
  const char* name;
  bool withOpeningItem;
  bool fromFolderView;
  bool itemStored;
};

// Each row gives one reason to stop. An opening item, no folder view and an unstored new item
// together are the case in which fields and links are taken over.
const OpenWithoutTakeOver kOpensWithoutTakeOver[] = {
    {"no opening item", false, false, false},
    {"opened from a folder view", true, true, false},
    {"item stored already", true, false, true},
};

class AssociatedOpenWithoutTakeOverTest : public AssociatedOpenTest,
                                          public ::testing::WithParamInterface<OpenWithoutTakeOver> {};

TEST_P(AssociatedOpenWithoutTakeOverTest, TakesOverNothing) {
  const auto& c = GetParam();
  // The class asks for custom fields on purpose. Had the step run, a ReturnCustomFields call would
  // be on record, so an empty list shows that it stopped before copying.
  folderClasses.Set("Tasks", "", FolderClass({}, "Subject", true));
  const Variant contact = Saved(outlook::olContactItem, "Ann Lee");
  const Variant task = c.itemStored ? Saved(outlook::olTaskItem, "Call") : New(outlook::olTaskItem, "Call");
  activation.fromFolder = c.fromFolderView;
  const Variant opening = c.withOpeningItem ? contact : Variant::Nothing();
  auto wrapper = Wrapper(task, "Tasks", "Contacts", opening, "clsTaskItem");

  EXPECT_TRUE(Open(opening, task, wrapper));

  EXPECT_TRUE(copying.calls.empty());
  EXPECT_TRUE(links.added.empty());
  EXPECT_TRUE(saves.saved.empty());
  EXPECT_TRUE(boxes.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociatedOpenWithoutTakeOverTest, ::testing::ValuesIn(kOpensWithoutTakeOver),
                         [](const ::testing::TestParamInfo<OpenWithoutTakeOver>& param_info) {
                           std::string name;
                           // GoogleTest wants names of letters, digits and underscores, so other
                           // characters are replaced: "opened from a folder view" gives
                           // opened_from_a_folder_view.
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// No folder class is set here, which still allows the link. The save has to come first because an
// Outlook item has no EntryID before it is stored.
TEST_F(AssociatedOpenTest, AnUnsavedOpeningItemIsSavedFirst) {
  const Variant contact = New(outlook::olContactItem, "Ann Lee");
  const Variant task = New(outlook::olTaskItem, "Call");
  auto wrapper = Wrapper(task, "Tasks", "Contacts", contact, "clsTaskItem");

  EXPECT_TRUE(Open(contact, task, wrapper));

  ASSERT_EQ(saves.saved.size(), 1u);
  EXPECT_EQ(saves.saved[0].AsObject(), contact.AsObject());
  EXPECT_FALSE(runtime::StoredEntryID(contact).empty());
  EXPECT_TRUE(Linked(task, contact));
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(AssociatedOpenTest, AnOpeningItemThatCannotBeSavedCancelsTheOpen) {
  const Variant contact = New(outlook::olContactItem, "Ann Lee");
  const Variant task = New(outlook::olTaskItem, "Call");
  // The refusal is keyed by the item's address, so the contact must live until the open is over.
  saves.refused.insert(contact.AsObject().get());
  auto wrapper = Wrapper(task, "Tasks", "Contacts", contact, "clsTaskItem");

  EXPECT_FALSE(Open(contact, task, wrapper));

  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kUnableToSaveExistingItem});
  EXPECT_EQ(boxes.styles, std::vector<std::int32_t>{48});
  // A refused save ends the open before any field or link has reached the task.
  EXPECT_TRUE(copying.calls.empty());
  EXPECT_TRUE(links.added.empty());
}

TEST_F(AssociatedOpenTest, CopiesTheCustomFieldsOnlyWhenTheFolderClassAsks) {
  const Variant contact = Saved(outlook::olContactItem, "Ann Lee");
  for (bool returnCustomFields : {false, true}) {
    copying.calls.clear();
    folderClasses.Set("Tasks", "", FolderClass({}, "Subject", returnCustomFields));
    const Variant task = New(outlook::olTaskItem, "Call");
    auto wrapper = Wrapper(task, "Tasks", "Contacts", contact, "clsTaskItem");

    EXPECT_TRUE(Open(contact, task, wrapper));

    // The order is checked too: custom fields when asked for, then the default fields for the two
    // aliases, then the hook for a single field. The new item is named before the opening one.
    // That makes two calls without the flag and three with it.
    std::vector<std::string> expected;
    if (returnCustomFields) expected.push_back("ReturnCustomFields(Call,Ann Lee)");
    expected.push_back("ReturnDefaultFields(Tasks,Contacts,Call,Ann Lee)");
    expected.push_back("ReturnDefaultField(Call,Ann Lee,Tasks)");
    EXPECT_EQ(copying.calls, expected) << returnCustomFields;
  }
}

// How a contact opening item is linked into the new task, as the folder
// classes of the two aliases say.
struct OpenLinkCase {
  const char* name;
  int pairAssociations;      // -1: no class for ("Contacts", "Tasks")
  int taskAssociations;      // -1: no class for "Tasks"
  bool linkedBefore;
  bool ancestor;             // the contact's folder lies above the task's
  // Whether this open adds a link. It is false for a link that was there before, since Linked
  // reads the added ones alone.
  bool linked;
  // Whether one call for primary links is expected, which no row has without a new link.
  bool primaryLinks;
};

// Without a pair class a missing link is added, and the primary links come along when the task
// class has no associations and the contact's folder is not above. With a pair class, one
// association gives both and two give neither. A link that exists already stops both in either
// branch.
const OpenLinkCase kOpenLinkCases[] = {
    {"no pair class, plain task class", -1, 0, false, false, true, true},
    {"no pair class, no task class", -1, -1, false, false, true, true},
    {"no pair class, task class with associations", -1, 2, false, false, true, false},
    {"no pair class, contact folder above", -1, 0, false, true, true, false},
    {"no pair class, linked before", -1, 0, true, false, false, false},
    {"pair class with one association", 1, 0, false, false, true, true},
    {"pair class with one association, linked before", 1, 0, true, false, false, false},
    {"pair class with two associations", 2, 0, false, false, false, false},
};

class AssociatedOpenLinkTest : public AssociatedOpenTest, public ::testing::WithParamInterface<OpenLinkCase> {};

TEST_P(AssociatedOpenLinkTest, LinksTheOpeningContact) {
  const auto& c = GetParam();
  auto aliases = [](int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(i == 0 ? "Contacts" : "Tasks");
    return list;
  };
  // A count of -1 registers nothing, which is not the same as 0: that registers a class whose
  // association list is empty.
  if (c.pairAssociations >= 0) folderClasses.Set("Contacts", "Tasks", FolderClass(aliases(c.pairAssociations)));
  if (c.taskAssociations >= 0) folderClasses.Set("Tasks", "", FolderClass(aliases(c.taskAssociations)));
  links.ancestor = c.ancestor;
  const Variant contact = Saved(outlook::olContactItem, "Ann Lee");
  const Variant task = New(outlook::olTaskItem, "Call");
  if (c.linkedBefore) links.existing.insert({task.AsObject().get(), contact.AsObject().get()});
  auto wrapper = Wrapper(task, "Tasks", "Contacts", contact, "clsTaskItem");

  EXPECT_TRUE(Open(contact, task, wrapper));

  EXPECT_EQ(Linked(task, contact), c.linked);
  EXPECT_EQ(links.primaries.size(), c.primaryLinks ? 1u : 0u);
  if (c.primaryLinks) {
    EXPECT_EQ(links.primaries[0].first.AsObject(), task.AsObject());
    EXPECT_EQ(links.primaries[0].second.AsObject(), contact.AsObject());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociatedOpenLinkTest, ::testing::ValuesIn(kOpenLinkCases),
                         [](const ::testing::TestParamInfo<OpenLinkCase>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// The opening item is a task here. No folder class is set, a setup in which a contact would be
// linked, so the kind of the item alone makes the difference.
TEST_F(AssociatedOpenTest, AnOpeningItemOtherThanAContactIsNotLinked) {
  const Variant company = Saved(outlook::olTaskItem, "Project");
  const Variant task = New(outlook::olTaskItem, "Call");
  auto wrapper = Wrapper(task, "Tasks", "Projects", company, "clsTaskItem");

  EXPECT_TRUE(Open(company, task, wrapper));

  EXPECT_TRUE(links.added.empty());
  EXPECT_TRUE(links.primaries.empty());
}

TEST_F(AssociatedOpenTest, AJournalEntryNamesTheContactsCompanyUnlessItNamesOne) {
  const Variant contact = Saved(outlook::olContactItem, "Ann Lee");
  LetMember(contact, "CompanyName", Variant("Acme"));
  // The first pass leaves Companies unwritten and expects "Acme"; the second starts with "Globex",
  // which must survive the open.
  for (const std::string before : {"", "Globex"}) {
    const Variant entry = New(outlook::olJournalItem, "Phone call");
    if (!before.empty()) LetMember(entry, "Companies", Variant(before));
    auto wrapper = Wrapper(entry, "Journal", "Contacts", contact, "clsJournalItem");

    EXPECT_TRUE(Open(contact, entry, wrapper));

    EXPECT_EQ(GetMember(entry, "Companies").Text(), before.empty() ? "Acme" : before);
  }
}

TEST_F(AssociatedOpenTest, ANewItemGetsTheOpeningItemsEntryIdInThePairsKeyField) {
  const Variant company = Saved(outlook::olContactItem, "Acme");
  for (bool withAssociations : {false, true}) {
    properties.written.clear();
    // The fourth argument names the key field. An empty association list lets the open write the
    // company's EntryID there, whereas a list holding "Companies" suppresses it.
    folderClasses.Set("Contacts", "Companies",
                      FolderClass(withAssociations ? std::vector<std::string>{"Companies"} : std::vector<std::string>{},
                                  "FullName", false, "qvPrimaryCompanyEntryID"));
    const Variant contact = New(outlook::olContactItem, "Ann Lee");
    auto wrapper = Wrapper(contact, "Contacts", "Companies", company);

    EXPECT_TRUE(Open(company, contact, wrapper));

    if (withAssociations) {
      EXPECT_TRUE(properties.written.empty());
    } else {
      // A write is recorded as field name, equals sign and value. The company was stored
      // beforehand, so it has an EntryID to compare.
      EXPECT_EQ(properties.written,
                std::vector<std::string>{"qvPrimaryCompanyEntryID=" + runtime::StoredEntryID(company)});
    }
  }
}

TEST_F(AssociatedOpenTest, AnItemWithoutAliasTakesItFromItsDefaultFolder) {
  const Variant contact = Saved(outlook::olContactItem, "Ann Lee");
  const Variant task = New(outlook::olTaskItem, "Call");
  const Variant appointment = New(outlook::olAppointmentItem, "Meeting");

  // The empty alias forces the lookup by item type: a task item gives "Tasks" and an appointment
  // item "Appointments".
  EXPECT_TRUE(Open(contact, task, Wrapper(task, "", "Contacts", contact, "clsTaskItem")));
  EXPECT_TRUE(Open(contact, appointment, Wrapper(appointment, "", "Contacts", contact, "clsAppointmentItem")));

  EXPECT_EQ(copying.calls[0], "ReturnDefaultFields(Tasks,Contacts,Call,Ann Lee)");
  // Each open records two calls when no custom fields are asked for, the default fields and the
  // hook, so the second open starts at index 2.
  EXPECT_EQ(copying.calls[2], "ReturnDefaultFields(Appointments,Contacts,Meeting,Ann Lee)");
}

TEST_F(AssociatedOpenTest, AFailureCancelsTheOpenUntilTheOpeningItemHadToBeSaved) {
  folderClasses.failing = true;
  const Variant stored = Saved(outlook::olContactItem, "Ann Lee");
  const Variant task = New(outlook::olTaskItem, "Call");
  EXPECT_FALSE(Open(stored, task, Wrapper(task, "Tasks", "Contacts", stored, "clsTaskItem")));
  EXPECT_TRUE(boxes.prompts.empty());
  EXPECT_TRUE(copying.calls.empty());

  // Once the opening item had to be saved, a failing step is passed over.
  const Variant unsaved = New(outlook::olContactItem, "Bob Ray");
  const Variant other = New(outlook::olTaskItem, "Visit");
  EXPECT_TRUE(Open(unsaved, other, Wrapper(other, "Tasks", "Contacts", unsaved, "clsTaskItem")));
  EXPECT_TRUE(boxes.prompts.empty());
  EXPECT_EQ(copying.calls.size(), 2u);  // the default fields and the hook still ran
  EXPECT_TRUE(Linked(other, unsaved));
}

}  // namespace
}  // namespace qv::inspectors::association_test
