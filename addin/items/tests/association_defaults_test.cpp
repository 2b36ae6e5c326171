// The defaults an association item gives the item it is made for: which
// copies run, in what order, and when none runs.
#include "addin/items/association_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"

namespace qv::modQVL {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// Every neighbour writes down what it was asked, in one list.
struct AssocDefaultsCalls : runtime::FolderAliases,
                            inspectors::FolderClassesByAlias,
                            inspectors::AssociatedFieldCopying,
                            inspectors::MessagePump,
                            runtime::MessageBoxes {
  // Holds the names and arguments in the order they arrive, so comparing it with an expected list
  // checks both which calls ran and their sequence.
  std::vector<std::string> calls;
  std::vector<std::string> aliasAnswers;  // one per question; empty once used up
  Variant folderClass = Variant::Nothing();
  bool defaultFieldsFail = false;
  std::vector<std::string> boxes;

  // Each question takes one answer off the front. With {"", "Companies"} the first look finds no
  // alias and the second finds Companies; an exhausted list keeps answering with an empty string.
  std::string GetAliasByFolder(const Variant&) override {
    calls.push_back("GetAliasByFolder");
    if (aliasAnswers.empty()) return {};
    std::string answer = aliasAnswers.front();
    aliasAnswers.erase(aliasAnswers.begin());
    return answer;
  }
  Variant FolderClassByAlias(const std::string& first, const std::string& second) override {
    calls.push_back("FolderClassByAlias " + first + "|" + second);
    return folderClass;
  }
  // Writes the subjects as source>target, so "Link>Ann" also proves the direction of the copy.
  void ReturnCustomFields(const Variant& source, const Variant& target) override {
    calls.push_back("ReturnCustomFields " + GetMember(source, "Subject").ToString() + ">" +
                    GetMember(target, "Subject").ToString());
  }
  void ReturnDefaultFields(const std::string& alias, const std::string& associatedAlias, const Variant&,
                           const Variant&) override {
    // Recorded before the throw, so a failing copy still leaves its entry in the list.
    calls.push_back("ReturnDefaultFields " + alias + "|" + associatedAlias);
    if (defaultFieldsFail) throw AutomationError(5, "ClientObject", "The field list cannot be read.");
  }
  // Leaves no entry, so a call to this one would not show up in the expected lists.
  void ReturnDefaultField(const Variant&, const Variant&, const std::string&) override {}
  void DoEvents(const Variant&) override { calls.push_back("DoEvents"); }
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    boxes.push_back(prompt);
    return 1;
  }
};

class AssociationDefaultsTest : public runtime::test::RuntimeTest {
 protected:
  AssocDefaultsCalls n;
  // The same object stands in for five neighbours, which is what puts their calls into one common
  // sequence. It is declared above the procedure because members are built in declaration order.
  AssociationDefaultsProcedure procedure{{n, n, n, n, n, tracer}};

  // An empty entryId stands for an item never stored. The parent folder is a fresh object each
  // time and carries no alias; the alias comes from the queued answers instead.
  static FakePtr Item(const std::string& subject, const std::string& entryId) {
    auto item = FakeObject::Make("ContactItem");
    item->With("Subject", Variant(subject)).With("EntryID", Variant(entryId));
    item->With("Parent", Variant(FakeObject::Make("MAPIFolder")));
    return item;
  }
  static Variant ClassWithCustomFields(bool on) {
    auto folderClass = runtime::test::FakeFolderClass::Make();
    folderClass->With("ReturnCustomFields", Variant(on));
    return Variant(folderClass);
  }
};

TEST_F(AssociationDefaultsTest, TheFolderClassDecidesWhetherCustomFieldsGoBackBeforeTheDefaultFields) {
  struct Row {
    const char* name;
    Variant folderClass;
    std::vector<std::string> aliasAnswers;
    std::vector<std::string> expected;
  };
  // The rows differ in two inputs: the folder class and the queued aliases. Only a class that
  // answers true adds ReturnCustomFields, and an empty first alias adds a second GetAliasByFolder
  // before the first DoEvents.
  const std::vector<Row> rows = {
      {"custom fields on",
       ClassWithCustomFields(true),
       {"Contacts"},
       {"GetAliasByFolder", "DoEvents", "FolderClassByAlias Contact Associations|", "ReturnCustomFields Link>Ann",
        "DoEvents", "ReturnDefaultFields Contact Associations|Contacts", "DoEvents"}},
      {"custom fields off",
       ClassWithCustomFields(false),
       {"Contacts"},
       {"GetAliasByFolder", "DoEvents", "FolderClassByAlias Contact Associations|", "DoEvents",
        "ReturnDefaultFields Contact Associations|Contacts", "DoEvents"}},
      {"no folder class for the alias",
       Variant::Nothing(),
       {"Contacts"},
       {"GetAliasByFolder", "DoEvents", "FolderClassByAlias Contact Associations|", "DoEvents",
        "ReturnDefaultFields Contact Associations|Contacts", "DoEvents"}},
      {"the parent's alias found at the second look",
       Variant::Nothing(),
       {"", "Companies"},
       {"GetAliasByFolder", "GetAliasByFolder", "DoEvents", "FolderClassByAlias Contact Associations|", "DoEvents",
        "ReturnDefaultFields Contact Associations|Companies", "DoEvents"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The recorder is shared by the rows, so without this each list would still begin with the
    // calls of the row before.
    n.calls.clear();
    n.folderClass = row.folderClass;
    n.aliasAnswers = row.aliasAnswers;
    EXPECT_TRUE(procedure.AssociationDefaults(Variant(Item("Link", "")), "Contact Associations",
                                              Variant(Item("Ann", "EE01"))));
    EXPECT_EQ(n.calls, row.expected);
  }
  // The boxes are not cleared between rows, so this one check covers the whole table.
  EXPECT_TRUE(n.boxes.empty());
}

TEST_F(AssociationDefaultsTest, NothingIsCopiedWithoutAParentOrForAnItemThatIsItsOwnParent) {
  // Custom fields are switched on so that a copy which wrongly ran would leave an entry.
  n.folderClass = ClassWithCustomFields(true);
  EXPECT_FALSE(procedure.AssociationDefaults(Variant(Item("Link", "AA01")), "Contact Associations", Variant::Nothing()));
  EXPECT_TRUE(n.calls.empty());

  const Variant itself(Item("Link", "AA01"));
  EXPECT_FALSE(procedure.AssociationDefaults(itself, "Contact Associations", itself));
  // Looking up aliases or pumping messages is allowed here; what must be absent is a call whose
  // name starts with "Return". rfind with position 0 matches at the start of the string and
  // nowhere else.
  for (const auto& call : n.calls) {
    EXPECT_EQ(call.rfind("Return", 0), std::string::npos) << call;
  }

  // Two items never stored both have an empty EntryID: they are not the same item.
  n.calls.clear();
  EXPECT_TRUE(procedure.AssociationDefaults(Variant(Item("Link", "")), "Contact Associations",
                                            Variant(Item("Ann", ""))));
  // The folder class set at the top still applies, so the custom copy has to appear. The alias
  // queue is empty here, and that alone does not stop the copy.
  EXPECT_NE(std::find(n.calls.begin(), n.calls.end(), "ReturnCustomFields Link>Ann"), n.calls.end());
}

TEST_F(AssociationDefaultsTest, AFailingCopyIsShownOnceAndAnswersFalse) {
  n.aliasAnswers = {"Contacts"};
  n.defaultFieldsFail = true;
  EXPECT_FALSE(procedure.AssociationDefaults(Variant(Item("Link", "")), "Contact Associations",
                                             Variant(Item("Ann", "EE01"))));
  // A fatal check, because front() on an empty vector is undefined.
  ASSERT_EQ(n.boxes.size(), 1u);
  // The prompt has to open with the procedure's name followed by the source given to the error,
  // here ClientObject.
  EXPECT_EQ(n.boxes.front().rfind("AssociationDefaults - ClientObject", 0), 0u) << n.boxes.front();
  EXPECT_NE(n.boxes.front().find("The field list cannot be read."), std::string::npos);
}

}  // namespace
}  // namespace qv::modQVL
