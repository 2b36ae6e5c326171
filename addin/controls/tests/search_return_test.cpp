// The item chosen in a search window handed back to the control that opened
// it: which field is copied where, when a chosen contact is linked, and the
// identity kept in the form's item, by the control's Tag.
#include "addin/controls/search_return.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;

// Each test puts a Tag on a fake control, calls ReturnValueFromTag with a chosen item and the
// form's item, and then checks the field copy, the links, the property writes and the prompts. One
// fake stands in for four of the collaborators, so a link made through AddLink is found by a later
// LinkExistsByID. Links, unlinks and property writes are only recorded, while the copied field is
// read back from the item itself. The recordings pile up from call to call, so tests that loop
// over cases clear the lists they count.
class FakeReturnSources : public SearchReturnSources,
                          public inspectors::ItemLinking,
                          public links::EntryIds,
                          public PrimaryItemChange {
 public:
  Variant ActiveFormControl() override { return control; }
  // Compares the held objects and the direction, not EntryIDs: a link recorded with the two items
  // swapped does not count.
  bool LinkExistsByID(const Variant& item, const Variant& linked) override {
    for (const auto& [target, source] : links) {
      if (target == item.AsObject() && source == linked.AsObject()) return true;
    }
    return false;
  }
  void AddLink(const Variant& target, const Variant& source) override {
    // Raises before anything is recorded, so a failed link leaves `links` as it was.
    if (failLink) Raise(err::ObjectNotSet, "AddLink", "The link cannot be made");
    links.emplace_back(target.AsObject(), source.AsObject());
  }
  void AddPrimaryLinks(const Variant&, const Variant&) override { ADD_FAILURE() << "no primary links here"; }
  std::string SafeEntryID(const Variant& item) override { return GetMember(item, "EntryID").Text(); }
  // A field that was not planted for exactly this item reads as "", which stands for a form that
  // had no primary item before.
  std::string FieldText(const Variant& item, const std::string& field) override {
    for (const auto& [owner, name, value] : fieldTexts) {
      if (owner == item.AsObject() && name == field) return value;
    }
    return "";
  }
  // Derived from the EntryID so that a test can work out the expected key: an item with EntryID
  // 00AA gets KEY-00AA.
  std::string SearchKey(const Variant& item) override { return "KEY-" + GetMember(item, "EntryID").Text(); }
  // Records the request only; `links` keeps its entries, so the two lists must be checked
  // separately.
  void Unlink(const Variant& item, const std::string& entryId, const std::string& searchKey) override {
    unlinked.push_back({item.AsObject(), entryId, searchKey});
  }

  Variant control = Variant::Nothing();
  // What the form's item's fields held before the return.
  std::vector<std::tuple<ObjectPtr, std::string, std::string>> fieldTexts;
  std::vector<std::tuple<ObjectPtr, std::string, std::string>> unlinked;
  std::vector<std::pair<ObjectPtr, ObjectPtr>> links;
  bool failLink = false;
};

class RecordedProperties : public inspectors::UserPropertyWriter {
 public:
  // The item itself is not changed. A test has to look in `written`, and a later FieldText does
  // not see the new value either.
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override {
    written.push_back({item.AsObject(), name, value.Text()});
  }
  struct Write {
    ObjectPtr item;
    std::string name;
    std::string value;
  };
  std::vector<Write> written;
};

class RecordedReturnBoxes : public runtime::MessageBoxes {
 public:
  // Answers at once, so a reported error cannot hold up the test run.
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
  std::vector<std::string> prompts;
};

class SearchReturnTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    contact = Variant(ObjectPtr(SavedContact("Ann Lee")));
    task = Variant(ObjectPtr(NewItem(outlook::olTaskItem)));
    LetMember(task, "Subject", Variant("Call back"));
    // Outlook gives an item its EntryID when it is first saved, and Identity needs one for the
    // chosen task. The form's item can stay unsaved because its own identity is not read here.
    CallMember(task, "Save");
    form = Variant(ObjectPtr(NewItem(outlook::olTaskItem)));
  }

  // Swaps in a new control that carries only a Tag; it takes effect at the next call, through
  // ActiveFormControl.
  void Opened(const std::string& tag) {
    auto control = FakeObject::Make("CommandButton");
    control->With("Tag", Variant(tag));
    sources.control = Variant(ObjectPtr(control));
  }
  // Builds the expected text <EntryID>;<StoreID>, with the store taken from the folder that holds
  // the item.
  std::string Identity(const Variant& item) {
    return GetMember(item, "EntryID").Text() + ";" + GetMember(GetMember(item, "Parent"), "StoreID").Text();
  }

  FakeReturnSources sources;
  RecordedProperties properties;
  RecordedReturnBoxes boxes;
  modQVL::ExecutionLog tracer;
  // Keep this below the fakes and the tracer: members are built in declaration order, and this one
  // is handed all of them.
  SearchReturn searchReturn{{sources, sources, sources, properties, sources, boxes, tracer}};
  Variant contact;
  Variant task;
  Variant form;
};

TEST_F(SearchReturnTest, TheTagSaysWhichFieldIsCopiedWhetherTheContactIsLinkedAndWhereItsIdentityGoes) {
  struct Case {
    std::string tag;
    bool chooseContact;
    bool returned;
    std::string companies;  // the form's Companies afterwards
    bool linked;
    std::string keyField;  // "" for no identity written
  };
  // SourceField and TargetField work like ReturnField and UpdateField. In the second row the
  // blanks and capitals of " link = TRUE " make no difference: Companies becomes "Ann Lee" and one
  // link is made. An empty LinkKey writes no identity.
  const std::vector<Case> cases = {
      {"ReturnField=FullName;UpdateField=Companies;Link=True", true, true, "Ann Lee", true, ""},
      {"ReturnField=FullName;UpdateField=Companies; link = TRUE ", true, true, "Ann Lee", true, ""},
      {"SourceField=FullName;TargetField=Companies;Link=False", true, true, "Ann Lee", false, ""},
      {"ReturnField=FullName;UpdateField=Companies;LinkKey=qvCompanyKey", true, true, "Ann Lee", false, "qvCompanyKey"},
      // A chosen item that is no contact is never linked, but keeps its
      // identity in the form's item.
      {"ReturnField=Subject;UpdateField=Companies;Link=True;LinkKey=qvTaskKey", false, true, "Call back", false,
       "qvTaskKey"},
      {"ReturnField=FullName;UpdateField=Companies;LinkKey=", true, true, "Ann Lee", false, ""},
      // Without the pair of fields nothing is done at all.
      {"Link=True;LinkKey=qvCompanyKey", true, false, "", false, ""},
      {"ReturnField=FullName;Link=True", true, false, "", false, ""},
      {"", true, false, "", false, ""},
  };
  for (const auto& c : cases) {
    // A new item for each row, because the rows that expect no copy need Companies to start out
    // empty.
    form = Variant(ObjectPtr(NewItem(outlook::olTaskItem)));
    sources.links.clear();
    properties.written.clear();
    Opened(c.tag);
    const Variant chosen = c.chooseContact ? contact : task;
    EXPECT_EQ(searchReturn.ReturnValueFromTag(chosen, form), c.returned) << c.tag;
    EXPECT_EQ(GetMember(form, "Companies").Text(), c.companies) << c.tag;
    EXPECT_EQ(sources.links.size(), c.linked ? 1u : 0u) << c.tag;
    if (c.keyField.empty()) {
      EXPECT_TRUE(properties.written.empty()) << c.tag;
    } else {
      // Must be an ASSERT, since the lines below index the first entry.
      ASSERT_EQ(properties.written.size(), 1u) << c.tag;
      EXPECT_EQ(properties.written[0].item, form.AsObject());
      EXPECT_EQ(properties.written[0].name, c.keyField);
      EXPECT_EQ(properties.written[0].value, Identity(chosen));
    }
  }
  // Prompts are not cleared between rows, so this covers the whole table: a Tag without the pair
  // of fields returns false silently.
  EXPECT_TRUE(boxes.prompts.empty());
}

// The company button of a contact keeps the company's identity in a primary
// key field: choosing another company makes it the one primary company - the
// search-key companion follows and the company named before is let go.
TEST_F(SearchReturnTest, AnotherPrimaryItemReplacesTheOneNamedBefore) {
  const std::string tag = "ReturnField=FullName;UpdateField=Companies;Link=True;LinkKey=qvPrimaryCompanyEntryID";
  const std::string chosenId = GetMember(contact, "EntryID").Text();
  struct Case {
    const char* what;
    std::string entryIdBefore;    // the field's value before the return
    std::string searchKeyBefore;  // its companion's
    bool letGo;                   // the item named before is unlinked
  };
  // The last row plants the chosen contact's own EntryID, so nothing may be unlinked, yet both
  // fields are still written again as in the other rows.
  const std::vector<Case> cases = {
      {"the first primary item: nothing to let go", "", "", false},
      {"another one, kept as <EntryID>;<StoreID>", "00AA;STORE", "KEY-A", true},
      {"another one, kept as a bare EntryID", "00AA", "KEY-A", true},
      {"the same one again (any case) stays linked", chosenId + ";STORE", "KEY-SAME", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form = Variant(ObjectPtr(NewItem(outlook::olTaskItem)));
    // The planted texts belong to one item, so they have to be set again after each new form.
    sources.fieldTexts = {{form.AsObject(), "qvPrimaryCompanyEntryID", c.entryIdBefore},
                          {form.AsObject(), "qvPrimaryCompanySearchKey", c.searchKeyBefore}};
    sources.unlinked.clear();
    properties.written.clear();
    Opened(tag);
    EXPECT_TRUE(searchReturn.ReturnValueFromTag(contact, form));
    // The order is checked too: the identity is written first, its search-key companion second.
    ASSERT_EQ(properties.written.size(), 2u);
    EXPECT_EQ(properties.written[0].name, "qvPrimaryCompanyEntryID");
    EXPECT_EQ(properties.written[0].value, Identity(contact));
    EXPECT_EQ(properties.written[1].name, "qvPrimaryCompanySearchKey");
    // The key comes from the chosen contact, not from the KEY-A that the companion held before.
    EXPECT_EQ(properties.written[1].value, "KEY-" + chosenId);
    if (c.letGo) {
      ASSERT_EQ(sources.unlinked.size(), 1u);
      EXPECT_EQ(std::get<0>(sources.unlinked[0]), form.AsObject());
      // Only the part before the semicolon is passed on: "00AA;STORE" and the bare "00AA" both
      // arrive as 00AA.
      EXPECT_EQ(std::get<1>(sources.unlinked[0]), "00AA");
      EXPECT_EQ(std::get<2>(sources.unlinked[0]), "KEY-A");
    } else {
      EXPECT_TRUE(sources.unlinked.empty());
    }
  }
  // A LinkKey that is no primary key field keeps only the identity.
  form = Variant(ObjectPtr(NewItem(outlook::olTaskItem)));
  // An earlier identity is planted so that the empty `unlinked` below proves something: with a
  // primary key field, 00AA would have been let go.
  sources.fieldTexts = {{form.AsObject(), "qvCompanyKey", "00AA;STORE"}};
  sources.unlinked.clear();
  properties.written.clear();
  Opened("ReturnField=FullName;UpdateField=Companies;LinkKey=qvCompanyKey");
  EXPECT_TRUE(searchReturn.ReturnValueFromTag(contact, form));
  EXPECT_EQ(properties.written.size(), 1u);
  EXPECT_TRUE(sources.unlinked.empty());
}

TEST_F(SearchReturnTest, AContactLinkedAlreadyIsNotLinkedAgain) {
  Opened("ReturnField=FullName;UpdateField=Companies;Link=True");
  EXPECT_TRUE(searchReturn.ReturnValueFromTag(contact, form));
  // The same form is used again on purpose. The second return finds the recorded link, adds none
  // and still succeeds.
  EXPECT_TRUE(searchReturn.ReturnValueFromTag(contact, form));
  EXPECT_EQ(sources.links.size(), 1u);
}

TEST_F(SearchReturnTest, NothingHappensWithoutBothItemsOrTheControlThatOpenedTheWindow) {
  Opened("ReturnField=FullName;UpdateField=Companies;Link=True");
  EXPECT_FALSE(searchReturn.ReturnValueFromTag(Variant::Nothing(), form));
  EXPECT_FALSE(searchReturn.ReturnValueFromTag(contact, Variant::Nothing()));
  // Both items are valid in the last call, so only the missing control can make it return false.
  sources.control = Variant::Nothing();
  EXPECT_FALSE(searchReturn.ReturnValueFromTag(contact, form));
  EXPECT_EQ(GetMember(form, "Companies").Text(), "");
  EXPECT_TRUE(sources.links.empty());
}

TEST_F(SearchReturnTest, AFailureIsReportedAndWhatWasDoneStays) {
  // Asks for all three steps, so that the failing link falls between the field copy and the
  // identity.
  Opened("ReturnField=FullName;UpdateField=Companies;Link=True;LinkKey=qvCompanyKey");
  sources.failLink = true;
  // The raised error does not reach the caller; it becomes a false result and one prompt.
  EXPECT_FALSE(searchReturn.ReturnValueFromTag(contact, form));
  ASSERT_EQ(boxes.prompts.size(), 1u);
  // rfind with position 0 matches only at the start, so this checks that the prompt begins with
  // the method's name.
  EXPECT_EQ(boxes.prompts[0].rfind("ReturnValueFromTag - ", 0), 0u) << boxes.prompts[0];
  EXPECT_EQ(GetMember(form, "Companies").Text(), "Ann Lee");
  // The copied name stays but no identity is written, which fixes the order: copy, link, then
  // identity.
  EXPECT_TRUE(properties.written.empty());
}

}  // namespace
}  // namespace qv::controls
