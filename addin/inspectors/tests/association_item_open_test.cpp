// An association item's window and its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/inspectors/tests/association_fakes.h"
#include "addin/runtime/entry_ids.h"

namespace qv::inspectors::association_test {
namespace {

// Drives AssociationItemOpen and AssociationRelationship against fakes. SetUp registers the folder
// classes and adds both entity buttons, NewAssociation builds an unsaved item with the four entity
// fields, and Open hands wrapper, item and opening item to the helper. The tests then read the
// result from the item's fields, the buttons' Enabled values and the recorded prompts and saves.
// The folder classes and buttons must be in place before a test calls the helper, and a test that
// needs a broken form removes them again.
class AssociationItemOpenTest : public AssociationTest {
 protected:
  void SetUp() override {
    AssociationTest::SetUp();
    // The relation lists its two sides in order: Companies is the associating side, Contacts the
    // associated one. Each side's own class names the field its display name comes from,
    // CompanyName or FullName.
    folderClasses.Set("Company Contacts", "", FolderClass({"Companies", "Contacts"}));
    folderClasses.Set("Companies", "", FolderClass({}, "CompanyName"));
    folderClasses.Set("Contacts", "", FolderClass({}, "FullName"));
    // The fixture keeps the button pointers, so a test can preset or read Enabled without looking
    // the control up again.
    associating = controls.Add(kAssociatingEntityButton);
    associatedButton = controls.Add(kAssociatedEntityButton);
  }
  // A new association item of the association form, with the form's fields.
  Variant NewAssociation() {
    Variant item = New(outlook::olContactItem);
    LetMember(item, "MessageClass", Variant("IPM.Contact.Association"));
    // The fields are added without a value. A side the helper leaves alone therefore reads as ""
    // and not as a missing field.
    for (const char* name : {"qvAssociatingEntity", "qvAssociatingEntryID", "qvAssociatedEntity", "qvAssociatedEntryID"}) {
      CallMember(GetMember(item, "UserProperties"), "Add", {Variant(name), Variant(1)});
    }
    return item;
  }
  static std::string Property(const Variant& item, const std::string& name) {
    const Variant p = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    return p.HoldsObject() ? GetMember(p, "Value").Text() : "<none>";
  }
  // True lets the window open, false cancels it.
  bool Open(const FakePtr& wrapper, const Variant& item, const Variant& opening) {
    return helpers.AssociationItemOpen(Variant(ObjectPtr(wrapper)), item, opening);
  }
  bool Enabled(const FakePtr& button) const { return button->Value("Enabled").ToBool(); }

  FakePtr associating;
  FakePtr associatedButton;
};

// An existing association item: complete with two links in Outlook's Links
// or in its link recordset.
struct ExistingAssociationCase {
  const char* name;
  int outlookLinks;
  int recordsetRows;
  // Expected state of both buttons, which go together for an existing association.
  bool buttonsEnabled;
};

// The two sources are not added up: one Outlook link and one recordset row leave the buttons
// enabled, while two in either source alone disable them.
const ExistingAssociationCase kExistingAssociationCases[] = {
    {"one link each", 1, 1, true},
    {"none", 0, 0, true},
    {"two Outlook links", 2, 0, false},
    {"two recordset rows", 0, 2, false},
};

class ExistingAssociationTest : public AssociationItemOpenTest,
                                public ::testing::WithParamInterface<ExistingAssociationCase> {};

TEST_P(ExistingAssociationTest, EnablesTheEntityButtonsUntilComplete) {
  const auto& c = GetParam();
  Variant association = NewAssociation();
  // The first save gives the item the EntryID that the recordset rows below are keyed by. The
  // second one stores the links added in between.
  CallMember(association, "Save");
  const Variant linksOf = GetMember(association, "Links");
  for (int i = 0; i < c.outlookLinks; ++i) {
    CallMember(linksOf, "Add", {Saved(outlook::olContactItem, "Linked " + std::to_string(i))});
  }
  CallMember(association, "Save");
  for (int i = 0; i < c.recordsetRows; ++i)
    links.rows[runtime::StoredEntryID(association)].push_back("ROW" + std::to_string(i));
  // Both buttons start in the opposite of the expected state, so the test passes only if the
  // helper really writes Enabled. With two Outlook links they start enabled and must end disabled.
  associating->With("Enabled", Variant(!c.buttonsEnabled));
  associatedButton->With("Enabled", Variant(!c.buttonsEnabled));

  EXPECT_TRUE(Open(Wrapper(association, "Company Contacts", "Companies"), association, Variant::Nothing()));

  EXPECT_EQ(Enabled(associating), c.buttonsEnabled);
  EXPECT_EQ(Enabled(associatedButton), c.buttonsEnabled);
  EXPECT_TRUE(boxes.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ExistingAssociationTest, ::testing::ValuesIn(kExistingAssociationCases),
                         [](const ::testing::TestParamInfo<ExistingAssociationCase>& param_info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "one link each" becomes "one_link_each". The names must
                           // still differ after the replacement.
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// With neither links nor an opening item there is no entity to start from, so both buttons are
// disabled, yet the window still opens.
TEST_F(AssociationItemOpenTest, ANewAssociationWithoutOpeningItemDisablesBothButtons) {
  const Variant association = NewAssociation();
  EXPECT_TRUE(Open(Wrapper(association, "Company Contacts"), association, Variant::Nothing()));
  EXPECT_FALSE(Enabled(associating));
  EXPECT_FALSE(Enabled(associatedButton));
}

// The opening item is on the side whose alias the wrapper's AssociatedAlias
// is: its name and EntryID go into that side's fields, that side's button is
// disabled.
struct AssociationSideCase {
  const char* name;
  const char* associatedAlias;
  bool company;  // the opening item is the company (else a contact)
  const char* entityField;
  const char* entryIdField;
  // The other button is expected in the opposite state.
  bool associatingEnabled;
};

// In the first row Companies is the associating side, so "Acme" goes into qvAssociatingEntity and
// the associating button ends disabled while the associated one ends enabled. The second row
// mirrors this.
const AssociationSideCase kAssociationSideCases[] = {
    {"from the company", "Companies", true, "qvAssociatingEntity", "qvAssociatingEntryID", false},
    {"from the contact", "Contacts", false, "qvAssociatedEntity", "qvAssociatedEntryID", true},
};

class AssociationSideTest : public AssociationItemOpenTest,
                            public ::testing::WithParamInterface<AssociationSideCase> {};

TEST_P(AssociationSideTest, FillsTheSideOfTheOpeningItem) {
  const auto& c = GetParam();
  Variant opening = Saved(outlook::olContactItem, "Ann Lee");
  // The company's contact name stays "Ann Lee", so finding "Acme" in the entity field shows that
  // the name was read from CompanyName.
  if (c.company) LetMember(opening, "CompanyName", Variant("Acme"));
  const Variant association = NewAssociation();
  auto wrapper = Wrapper(association, "Company Contacts", c.associatedAlias, opening, "clsAssociations");

  EXPECT_TRUE(Open(wrapper, association, opening));

  EXPECT_EQ(Property(association, c.entityField), c.company ? "Acme" : "Ann Lee");
  EXPECT_EQ(Property(association, c.entryIdField), runtime::StoredEntryID(opening));
  // Account also receives the opening item's EntryID, whichever side that item is on.
  EXPECT_EQ(GetMember(association, "Account").Text(), runtime::StoredEntryID(opening));
  EXPECT_EQ(Enabled(associating), c.associatingEnabled);
  EXPECT_EQ(Enabled(associatedButton), !c.associatingEnabled);
  // The other side is left for the user.
  const std::string other = std::string(c.entityField).find("Associating") != std::string::npos
                                ? "qvAssociatedEntity"
                                : "qvAssociatingEntity";
  EXPECT_EQ(Property(association, other), "");
  // Filling in a side runs the message pump exactly once.
  EXPECT_EQ(pump.pumps, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociationSideTest, ::testing::ValuesIn(kAssociationSideCases),
                         [](const ::testing::TestParamInfo<AssociationSideCase>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

// A contact the user has named in its window: the window files it as the
// name says.
TEST_F(AssociationItemOpenTest, ANamedOpeningItemIsSavedFirst) {
  // New leaves the contact unsaved, so it has no EntryID to copy until the helper saves it.
  const Variant opening = New(outlook::olContactItem, "Ann Lee");
  LetMember(opening, "FileAs", Variant("Lee, Ann"));
  const Variant association = NewAssociation();
  EXPECT_TRUE(Open(Wrapper(association, "Company Contacts", "Contacts", opening), association, opening));
  ASSERT_EQ(saves.saved.size(), 1u);
  // Saving has to come before filling the fields: an ID copied earlier would be empty and would
  // not match the stored one.
  EXPECT_EQ(Property(association, "qvAssociatedEntryID"), runtime::StoredEntryID(opening));
}

TEST_F(AssociationItemOpenTest, ABlankNewOpeningItemIsNotSavedAndCancelsTheOpen) {
  const Variant opening = New(outlook::olContactItem);  // FileAs empty
  const Variant association = NewAssociation();
  // An empty FileAs marks the item as blank: no save is tried, the user is told, and the open is
  // cancelled.
  EXPECT_FALSE(Open(Wrapper(association, "Company Contacts", "Contacts", opening), association, opening));
  EXPECT_TRUE(saves.saved.empty());
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kAssociatingItemNotSaved});
}

TEST_F(AssociationItemOpenTest, AnOpeningItemThatStaysUnsavedCancelsTheOpen) {
  const Variant opening = New(outlook::olContactItem, "Ann Lee");
  LetMember(opening, "FileAs", Variant("Lee, Ann"));
  // Refusal is set per object, so just this contact's save fails.
  saves.refused.insert(opening.AsObject().get());
  const Variant association = NewAssociation();
  EXPECT_FALSE(Open(Wrapper(association, "Company Contacts", "Contacts", opening), association, opening));
  // The refused attempt is still recorded. One entry means the helper tried once and did not
  // retry.
  EXPECT_EQ(saves.saved.size(), 1u);
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kAssociatingItemNotSaved});
}

TEST_F(AssociationItemOpenTest, AFormWithoutEitherButtonIsInvalid) {
  // Removes the controls that SetUp added, so the helper finds neither button.
  controls.controls.clear();
  const Variant opening = Saved(outlook::olContactItem, "Ann Lee");
  const Variant association = NewAssociation();
  EXPECT_FALSE(Open(Wrapper(association, "Company Contacts", "Contacts", opening), association, opening));
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kInvalidAssociationForm});
  // The form is checked before the fields are filled, so a rejected form leaves the association
  // untouched.
  EXPECT_EQ(Property(association, "qvAssociatedEntryID"), "");
}

TEST_F(AssociationItemOpenTest, AFormWithOneButtonWorksAndTheMissingOneIsSkipped) {
  // The missing button belongs to the opening contact's own side, the one that would be disabled.
  // That side's fields must be filled all the same.
  controls.controls.erase(kAssociatedEntityButton);
  const Variant opening = Saved(outlook::olContactItem, "Ann Lee");
  const Variant association = NewAssociation();
  EXPECT_TRUE(Open(Wrapper(association, "Company Contacts", "Contacts", opening), association, opening));
  EXPECT_TRUE(Enabled(associating));
  EXPECT_EQ(Property(association, "qvAssociatedEntity"), "Ann Lee");
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(AssociationItemOpenTest, AFormWithoutTheEntityFieldsShowsTheErrorAndCancels) {
  const Variant opening = Saved(outlook::olContactItem, "Ann Lee");
  // A plain contact without the four user properties, so there is no field to write the entity
  // into.
  Variant association = New(outlook::olContactItem);
  EXPECT_FALSE(Open(Wrapper(association, "Company Contacts", "Contacts", opening), association, opening));
  ASSERT_EQ(boxes.prompts.size(), 1u);
  // rfind with position 0 is a prefix test. Just the method name in front is fixed, the error text
  // after it is free.
  EXPECT_EQ(boxes.prompts[0].rfind("AssociationItemOpen - ", 0), 0u) << boxes.prompts[0];
}

// The association item's name from its two entities.
struct RelationshipCase {
  const char* name;
  const char* associating;
  const char* associated;
  // Whether qvAssociation exists on the item before the call.
  bool withAssociationField;
  const char* fileAs;
};

// The separator is added even when the second name is empty, which gives "Acme to " with its
// trailing space.
const RelationshipCase kRelationshipCases[] = {
    {"both entities", "Acme", "Ann Lee", false, "Acme to Ann Lee"},
    {"no associated entity", "Acme", "", false, "Acme to "},
    {"with the association field", "Acme", "Ann Lee", true, "Acme to Ann Lee"},
};

class AssociationRelationshipTest : public AssociationItemOpenTest,
                                    public ::testing::WithParamInterface<RelationshipCase> {};

TEST_P(AssociationRelationshipTest, NamesTheItemAfterItsEntities) {
  const auto& c = GetParam();
  const Variant association = NewAssociation();
  const Variant userProperties = GetMember(association, "UserProperties");
  LetMember(CallMember(userProperties, "Find", {Variant("qvAssociatingEntity")}), "Value", Variant(c.associating));
  LetMember(CallMember(userProperties, "Find", {Variant("qvAssociatedEntity")}), "Value", Variant(c.associated));
  if (c.withAssociationField) CallMember(userProperties, "Add", {Variant("qvAssociation"), Variant(1)});

  helpers.AssociationRelationship(association);

  EXPECT_EQ(GetMember(association, "FileAs").Text(), c.fileAs);
  EXPECT_EQ(Property(association, "qvAssociation"), c.withAssociationField ? c.fileAs : "<none>");
  // The relationship fields are made when missing and left empty.
  EXPECT_EQ(Property(association, "qvAssociatingRelationship"), "");
  EXPECT_EQ(Property(association, "qvAssociatedRelationship"), "");
  EXPECT_TRUE(boxes.prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AssociationRelationshipTest, ::testing::ValuesIn(kRelationshipCases),
                         [](const ::testing::TestParamInfo<RelationshipCase>& param_info) {
                           std::string name;
                           for (const char* p = param_info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

}  // namespace
}  // namespace qv::inspectors::association_test
