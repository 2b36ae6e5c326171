// The fields an item exchanges with its associated item, over a running
// client's items and the runtime's item field access: custom fields, the
// folder classes' field lists for a pair of aliases, and the one-line
// relation of a wrapper's item to its associated item.
#include "addin/inspectors/associated_field_copying.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/outlook/constants.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// Records each prompt and answers 1 without opening a dialog, so a test can check both the wording
// and the number of reports. The style and the title are ignored.
struct CopyBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

// Folder classes by alias or pair ("first|second"); Nothing for others.
struct CopyFolderClasses : FolderClassesByAlias {
  std::map<std::string, Variant> classes;
  Variant FolderClassByAlias(const std::string& first, const std::string& second) override {
    // An empty second alias gives the plain key "Contacts", while two aliases give
    // "Contacts|Companies". The class of an alias and the class of a pair are therefore separate
    // entries in one map.
    auto it = classes.find(second.empty() ? first : first + "|" + second);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
};

// Each call written down as "<which>(<class>)" with its arguments.
struct CopyWriters : AssociationFieldWriters {
  // The objects are kept beside the text so that a test can compare them by identity with the
  // items it passed in.
  struct Call {
    std::string what;
    Variant folderClass, associated, item;
  };
  std::vector<Call> calls;
  // Makes both Write methods raise error 5 before they record anything. GiveAssociatingFields
  // ignores it.
  bool fails = false;
  void WriteAssociatedFields(const Variant& folderClass, const Variant& associated, const Variant& item) override {
    if (fails) Raise(5, "ClientObject", "Invalid procedure call or argument");
    // The class is named by its FolderAlias member, so a class built with the alias "Pair" is
    // recorded as "associated(Pair)".
    calls.push_back({"associated(" + GetMember(folderClass, "FolderAlias").ToString() + ")", folderClass, associated,
                     item});
  }
  void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                              bool writeIfEmpty, bool checkEntryId, bool overWrite) override {
    if (fails) Raise(5, "ClientObject", "Invalid procedure call or argument");
    // Each flag that is true adds its word after a space, in this fixed order. "associating(Pair)
    // checkId" therefore also shows that writeIfEmpty and overWrite were false.
    calls.push_back({"associating(" + GetMember(folderClass, "FolderAlias").ToString() + ")" +
                         (writeIfEmpty ? " ifEmpty" : "") + (checkEntryId ? " checkId" : "") +
                         (overWrite ? " overWrite" : ""),
                     folderClass, associated, item});
  }
  void GiveAssociatingFields(const Variant& folderClass, const Variant& giver, const Variant& taker, bool,
                             bool) override {
    calls.push_back({"giving", folderClass, giver, taker});
  }
};

// The alias can be changed by a test because it ends up inside a field name: "Accounts" gives
// crmPrimaryAccountsEntryID.
struct CopyCompany : CompanyFolderAlias {
  std::string alias = "Companies";
  std::string CompanyAlias() override { return alias; }
};

class AssociatedFieldCopyTest : public runtime::test::StoreFacesTest {
 protected:
  // A contact with the user properties given (name, type, value).
  struct Field {
    std::string name;
    std::int32_t type;
    Variant value;
  };
  // Adds the user properties in the order given, after the name. With save set to false the item
  // stays unsaved, a state that changes what ReturnDefaultFields copies.
  Variant Contact(const std::string& name, const std::vector<Field>& fieldList, bool save = true) {
    auto contact = NewItem(outlook::olContactItem);
    Variant item(std::static_pointer_cast<Object>(contact));
    LetMember(item, "FullName", Variant(name));
    for (const auto& f : fieldList) {
      Variant property = CallMember(GetMember(item, "UserProperties"), "Add", {Variant(f.name), Variant::Long(f.type)});
      // An Empty value leaves the property on the item without ever assigning it, which is a
      // different state from leaving the field out of the list.
      if (!f.value.IsEmpty()) LetMember(property, "Value", f.value);
    }
    if (save) CallMember(item, "Save");
    return item;
  }
  static Variant Property(const Variant& item, const std::string& name) {
    Variant found = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    // Find can answer with an object Variant that holds Nothing, so both the kind and the pointer
    // are checked before Value is read. A missing property comes back as Empty.
    return found.IsObject() && found.AsObject() ? GetMember(found, "Value") : Variant();
  }
  // Tells a missing property from one that exists but holds no text, which the cases without a
  // target field need.
  static bool HasProperty(const Variant& item, const std::string& name) {
    Variant found = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    return found.IsObject() && found.AsObject();
  }
  // The order of the associations matters, because ReturnDefaultFields takes the direction of the
  // copy from it. The alias only labels the class in the recorded calls.
  static Variant FolderClass(const std::string& alias, const std::vector<std::string>& associations) {
    auto folderClass = runtime::test::FakeFolderClass::Make();
    folderClass->Associations = associations;
    folderClass->With("FolderAlias", Variant(alias));
    return Variant(folderClass);
  }

  CopyBoxes shown;
  CopyFolderClasses folderClasses;
  CopyWriters writers;
  ItemFieldCopyAccess access{fields, tracer};
  CopyCompany company;
  InspectorSession inspectors;
  // Has to stay below the members it is built from, since members are constructed in the order
  // they are declared. Tests change company.alias and writers.fails afterwards and expect this
  // object to notice. fieldServices fills two of the roles.
  AssociatedFieldCopy copy{
      {inspectors, fieldServices, folderClasses, writers, access, fieldServices, company, shown, tracer}};
};

// Property types handed to UserProperties.Add: 1 makes a text field and 3 a number field.
constexpr std::int32_t kCopyText = 1;
constexpr std::int32_t kCopyNumber = 3;

// Each case copies one field from a saved source to an unsaved target. The target's value gives
// way when it is empty, the text "0" or the number 0, while "East" and 2.0 stay. Bookkeeping
// fields stay empty although the source is filled, and their names match in any case, as
// QVASSOCIATEDENTITY shows.
TEST_F(AssociatedFieldCopyTest, AFilledCustomFieldGoesIntoAnEmptyOrZeroOne) {
  struct CustomCase {
    const char* what;
    Field source;
    std::optional<Field> target;  // none: the target lacks the field
    Variant expected;             // the target's value afterwards; Empty: no such field
  };
  const std::vector<CustomCase> cases = {
      {"empty target", {"Region", kCopyText, Variant("West")}, Field{"Region", kCopyText, Variant()}, Variant("West")},
      {"target holds a value", {"Region", kCopyText, Variant("West")}, Field{"Region", kCopyText, Variant("East")},
       Variant("East")},
      {"target holds the text 0", {"Region", kCopyText, Variant("West")}, Field{"Region", kCopyText, Variant("0")},
       Variant("West")},
      {"target holds the number 0", {"Rating", kCopyNumber, Variant(4.5)}, Field{"Rating", kCopyNumber, Variant(0.0)},
       Variant(4.5)},
      {"target holds a number", {"Rating", kCopyNumber, Variant(4.5)}, Field{"Rating", kCopyNumber, Variant(2.0)},
       Variant(2.0)},
      {"empty source", {"Region", kCopyText, Variant("")}, Field{"Region", kCopyText, Variant()}, Variant("")},
      {"target lacks the field", {"Region", kCopyText, Variant("West")}, std::nullopt, Variant()},
      {"the links list", {"qvLinks", kCopyText, Variant("K1;K2;")}, Field{"qvLinks", kCopyText, Variant()},
       Variant("")},
      {"the associating EntryID", {"qvAssociatingEntryID", kCopyText, Variant("E1")},
       Field{"qvAssociatingEntryID", kCopyText, Variant()}, Variant("")},
      {"the search key", {"qvSearchKey", kCopyText, Variant("S1")}, Field{"qvSearchKey", kCopyText, Variant()},
       Variant("")},
      {"a search key of another form", {"QVSEARCHKEYOLD", kCopyText, Variant("S0")},
       Field{"QVSEARCHKEYOLD", kCopyText, Variant()}, Variant("")},
      {"the primary company", {"qvPrimaryCompaniesEntryID", kCopyText, Variant("C1")},
       Field{"qvPrimaryCompaniesEntryID", kCopyText, Variant()}, Variant("")},
      {"the bookkeeping names in another case", {"QVASSOCIATEDENTITY", kCopyText, Variant("Contacts")},
       Field{"QVASSOCIATEDENTITY", kCopyText, Variant()}, Variant("")},
      // Names that are only part of a bookkeeping name are the user's own.
      {"a field called Links", {"Links", kCopyText, Variant("www")}, Field{"Links", kCopyText, Variant()},
       Variant("www")},
      {"a field called Entity", {"Entity", kCopyText, Variant("Ltd")}, Field{"Entity", kCopyText, Variant()},
       Variant("Ltd")},
      {"a field called ID", {"ID", kCopyText, Variant("77")}, Field{"ID", kCopyText, Variant()}, Variant("77")},
      {"a field called PrimaryContact", {"PrimaryContact", kCopyText, Variant("Ann")},
       Field{"PrimaryContact", kCopyText, Variant()}, Variant("Ann")},
  };
  for (const auto& c : cases) {
    // All cases run through the same assertions, so the trace is what names the failing case.
    SCOPED_TRACE(c.what);
    Variant source = Contact("Source", {c.source});
    // A case without a target field gets a contact with no user properties, so the copy meets a
    // name it cannot find there.
    Variant target = c.target ? Contact("Target", {*c.target}, false) : Contact("Target", {}, false);
    copy.ReturnCustomFields(source, target);
    if (c.expected.IsEmpty()) {
      EXPECT_FALSE(HasProperty(target, c.source.name)) << "no field is made on the target";
    } else {
      // Comparing Variants lets text and number cases share one check. An unassigned text property
      // has to compare equal to "" here; Text() only serves the failure message.
      EXPECT_EQ(Compare(Property(target, c.source.name), c.expected), CompareResult::Equal)
          << Property(target, c.source.name).Text();
    }
  }
  // The prompts pile up over the loop, so one check at the end covers all the cases.
  EXPECT_TRUE(shown.prompts.empty());
}

// The prefix and the company alias are changed after the copier was built, so the names have to be
// worked out when they are asked for and not kept from construction.
TEST_F(AssociatedFieldCopyTest, TheExcludedNamesFollowThePrefixAndTheCompanyFolder) {
  prefix = "crm";
  company.alias = "Accounts";
  const std::vector<std::string> expected = {"crmLinks",           "crmAssociatingEntryID",
                                             "crmAssociatedEntryID", "crmAssociatingEntity",
                                             "crmAssociatedEntity", "crmPrimaryAccountsEntryID",
                                             "crmPrimaryContactID"};
  // Comparing whole vectors also fixes the order of the names, not just which ones are there.
  EXPECT_EQ(copy.ExcludedCustomFields(), expected);

  Variant source = Contact("Source", {{"crmPrimaryAccountsEntryID", kCopyText, Variant("A1")},
                                      {"crmSearchKey", kCopyText, Variant("S1")},
                                      {"qvLinks", kCopyText, Variant("K1;")}});
  Variant target = Contact("Target",
                           {{"crmPrimaryAccountsEntryID", kCopyText, Variant()},
                            {"crmSearchKey", kCopyText, Variant()},
                            {"qvLinks", kCopyText, Variant()}},
                           false);
  copy.ReturnCustomFields(source, target);
  EXPECT_EQ(Property(target, "crmPrimaryAccountsEntryID").ToString(), "");
  // crmSearchKey is not in the list checked above and still is not copied, so the search key is
  // held back apart from that list. The QVSEARCHKEYOLD case shows that a longer name is held back
  // as well.
  EXPECT_EQ(Property(target, "crmSearchKey").ToString(), "");
  EXPECT_EQ(Property(target, "qvLinks").ToString(), "K1;") << "another prefix's links are a field like any other";
}

// The alias's own class decides when it has exactly two associations: the associated alias in
// second place gives WriteAssociatedFields, in first place WriteAssociatingFields. Otherwise the
// pair's class decides the other way round, with the associated alias first giving
// WriteAssociatedFields. The pair's class needs two associations and an unsaved item; a saved item
// still copies through its own class.
TEST_F(AssociatedFieldCopyTest, TheFolderClassesOfThePairChooseTheFieldsCopied) {
  struct PairCase {
    const char* what;
    std::vector<std::string> own;   // the associations of the alias's class; none: no class
    // False registers no class at all. True with an empty list registers a class without
    // associations, which is a separate case.
    bool hasOwn;
    std::vector<std::string> pair;  // the associations of the pair's class
    bool hasPair;
    bool saved;
    std::string expected;  // "" for no copying
  };
  const std::vector<PairCase> cases = {
      {"an association item towards its second side", {"Contacts", "Companies"}, true, {}, false, false,
       "associated(Associations)"},
      {"an association item towards its first side, saved", {"Companies", "Contacts"}, true, {}, false, true,
       "associating(Associations) checkId"},
      {"the pair lists the associated alias first", {}, true, {"Companies", "Contacts"}, true, false,
       "associated(Pair)"},
      {"the pair lists the alias first", {}, true, {"Contacts", "Companies"}, true, false,
       "associating(Pair) checkId"},
      {"no class of the alias", {}, false, {"Companies", "Contacts"}, true, false, "associated(Pair)"},
      {"three associations of the alias's class", {"Contacts", "Companies", "Users"}, true,
       {"Companies", "Contacts"}, true, false, "associated(Pair)"},
      {"a saved item and the pair", {}, true, {"Companies", "Contacts"}, true, true, ""},
      {"a pair of one association", {}, true, {"Companies"}, true, false, ""},
      {"no classes", {}, false, {}, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The writers and the class table are shared by the loop, so what an earlier case left would
    // otherwise count in the next one.
    writers.calls.clear();
    folderClasses.classes.clear();
    if (c.hasOwn) folderClasses.classes["Contacts"] = FolderClass("Associations", c.own);
    if (c.hasPair) folderClasses.classes["Contacts|Companies"] = FolderClass("Pair", c.pair);
    Variant item = Contact("Ann", {}, c.saved);
    Variant associated = Contact("Acme", {});
    copy.ReturnDefaultFields("Contacts", "Companies", item, associated);
    if (c.expected.empty()) {
      EXPECT_TRUE(writers.calls.empty());
      continue;
    }
    // Guards the indexing below. A failed ASSERT leaves the whole test, so the remaining cases do
    // not run.
    ASSERT_EQ(writers.calls.size(), 1u);
    EXPECT_EQ(writers.calls[0].what, c.expected);
    // The associated item and the item keep their argument places in both directions; only the
    // method called differs. Identity is compared, so a copy of either item would fail.
    EXPECT_EQ(writers.calls[0].associated.AsObject(), associated.AsObject());
    EXPECT_EQ(writers.calls[0].item.AsObject(), item.AsObject());
  }
  EXPECT_TRUE(shown.prompts.empty());
}

// An error raised by a writer must not reach the caller. It becomes one prompt made of the
// procedure, the error's source, a line break, the number, a tab and the description.
TEST_F(AssociatedFieldCopyTest, AFailedCopyIsReportedOnce) {
  writers.fails = true;
  folderClasses.classes["Contacts|Companies"] = FolderClass("Pair", {"Companies", "Contacts"});
  copy.ReturnDefaultFields("Contacts", "Companies", Contact("Ann", {}, false), Contact("Acme", {}));
  ASSERT_EQ(shown.prompts.size(), 1u);
  EXPECT_EQ(shown.prompts[0], "ReturnDefaultFields - ClientObject\n5\tInvalid procedure call or argument");
}

// ReturnDefaultField has to leave a filled field as it is, call no writer and show nothing.
TEST_F(AssociatedFieldCopyTest, TheHookChangesNothing) {
  Variant item = Contact("Ann", {{"Region", kCopyText, Variant("West")}}, false);
  copy.ReturnDefaultField(item, Contact("Acme", {}), "Contacts");
  EXPECT_EQ(Property(item, "Region").ToString(), "West");
  EXPECT_TRUE(writers.calls.empty());
  EXPECT_TRUE(shown.prompts.empty());
}

// The text is the associated item's CompanyName, then ", " and the item's own Department. With no
// department the separator goes too, so "Acme" stands alone, and without an associated item the
// result is empty even though the item could supply its part.
TEST_F(AssociatedFieldCopyTest, TheRelationReadsAsTheAssociatedFieldAndTheItemsField) {
  Variant acme = Contact("Acme Boss", {});
  LetMember(acme, "CompanyName", Variant("Acme"));
  // CompanyName is set after Contact has already saved the item, so a second save is needed to
  // store it.
  CallMember(acme, "Save");
  Variant ann = Contact("Ann", {});
  auto wrapper = FakeWrapper::Make("clsContactItem");
  wrapper->With("Associated", acme).With("GetClassItem", ann);
  // Passing the bare item ann works only through this entry, which leads from her EntryID to the
  // wrapper and so to Acme. Contact has saved her, so the EntryID exists. Bob is not registered
  // and therefore yields "".
  inspectors.OpenWrappers().Add(Variant(wrapper), GetMember(ann, "EntryID").ToString());
  Variant other = Contact("Bob", {});
  auto bare = FakeWrapper::Make("clsContactItem");
  bare->With("Associated", Variant::Nothing()).With("GetClassItem", other);

  struct RelationCase {
    const char* what;
    std::string department;
    Variant argument;
    std::string expected;
  };
  const std::vector<RelationCase> cases = {
      {"no department", "", Variant(wrapper), "Acme"},
      {"a department", "Sales", Variant(wrapper), "Acme, Sales"},
      {"the item of an open wrapper", "Sales", ann, "Acme, Sales"},
      {"an item open in no wrapper", "Sales", other, ""},
      {"a wrapper without an associated item", "Sales", Variant(bare), ""},
      {"Nothing", "Sales", Variant::Nothing(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewritten in each case because the cases share this one contact, and "Sales" or "" must not
    // carry over from the case before.
    LetMember(ann, "Department", Variant(c.department));
    EXPECT_EQ(copy.AssociatedFieldAndItemField(c.argument, "CompanyName", "Department"), c.expected);
  }
  EXPECT_TRUE(shown.prompts.empty());
}

// The associated item's part is read first, so "Acme" is already built when GetClassItem raises.
// The caller still gets that part, without a trailing separator, and the error is shown once.
TEST_F(AssociatedFieldCopyTest, ARelationThatFailsHalfWayIsReportedWithWhatWasBuilt) {
  Variant acme = Contact("Acme Boss", {});
  LetMember(acme, "CompanyName", Variant("Acme"));
  auto wrapper = FakeWrapper::Make("clsContactItem");
  wrapper->With("Associated", acme).WithGetter("GetClassItem", [](Args&) -> Variant {
    Raise(91, "clsContactItem", "Object variable or With block variable not set");
  });
  EXPECT_EQ(copy.AssociatedFieldAndItemField(Variant(wrapper), "CompanyName", "Department"), "Acme");
  ASSERT_EQ(shown.prompts.size(), 1u);
  // rfind with position 0 matches only at the start of the string, so this is a prefix test. The
  // description after the tab is left open.
  EXPECT_EQ(shown.prompts[0].rfind("AssociatedFieldAndItemField - clsContactItem\n91\t", 0), 0u) << shown.prompts[0];
}

}  // namespace
}  // namespace qv::inspectors
