// ClientObject's ParentAndDefault and GetDefaultFieldValue in a started
// session on the shipped default folder set: an item open in its window
// with an associated (parent) item takes "<parent's display value>, <its own
// name>" as FileAs and Subject, directly or through a folder's field
// attribute "FileAs=[ParentAndDefault]"; the display value of an item by
// its own folder or by another alias.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>
#include <vector>

#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/addin_session.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"

namespace qv::session {
namespace {

// Checks how an item's names are put together from its associated item, and what each call leaves
// behind. Most tests create items in folders, show one in a window so that the session has a
// wrapper for it, store the associated item and its alias on that wrapper, then call ClientObject
// or change a field. The wrapper has to be set up before the call, because the parent is read from
// there. EventManager on the wrapper is the shared state to watch: a call may use it but must
// leave the value it found. One test uses fakes instead of a window, to force a write to fail.
class ParentDefaultTest : public test::StartedSessionTest {
 protected:
  Variant WrapperOf(const Variant& item) {
    const auto& windows = connect.Session()->InspectorWindows();
    bool entryIdOnly = false;
    return windows.inspectors.GetItemClassFromItem(item, entryIdOnly, windows.identity);
  }
  // The item shown in its window, its wrapper told the associated item.
  Variant Opened(const Variant& item, const Variant& associated, const std::string& associatedAlias) {
    // The window must be shown before the wrapper is looked up; an item without a window has none.
    CallMember(item, "Display");
    const Variant wrapper = WrapperOf(item);
    EXPECT_TRUE(wrapper.HoldsObject());
    Args none;
    // Associated says which item is the parent, AssociatedAlias which of that item's fields
    // supplies its name, so a test needs both to get a joined name.
    Target(wrapper).Set("Associated", none, associated);
    LetMember(wrapper, "AssociatedAlias", Variant(associatedAlias));
    return wrapper;
  }
  // Saved first: the contact window asks about unsaved changes.
  void Close(const Variant& item) {
    CallMember(item, "Save");
    CallMember(GetMember(item, "GetInspector"), "Close", {Variant::Long(outlook::olDiscard)});
  }
  static std::string Field(const Variant& item, const char* name) { return GetMember(item, name).Text(); }
  // Sets the attributes on the alias's folder class, so they concern the items of that folder
  // rather than one item. Call it before the field change that is meant to trigger them.
  void GiveAttributes(const std::string& alias, std::vector<Variant> entries) {
    const Variant folderClass = CallMember(clientObject, "GetFolderClassByAlias", {Variant(alias)});
    Args none;
    Target(folderClass).Set("FieldAttributes", none, Variant::MakeArray(std::move(entries)));
  }
};

// One call of ParentAndDefault and the names expected after it. With viaItem the bare item is
// passed, so the wrapper has to be found through the item's open window.
struct ParentCase {
  const char* name;
  const char* alias;        // the item's folder
  const char* nameField;    // the item's own name field
  const char* ownName;
  const char* property;     // the changed property ("" unconditional)
  bool viaItem;             // called with the item instead of its wrapper
  const char* fileAs;       // FileAs afterwards ("-" for none: no FileAs)
  const char* subject;      // Subject afterwards
};

// The names are rebuilt when the property is empty or names a source field of the item or its
// parent, in any letter case: "fullname" matches FullName and gives "Acme" + ", " + "Ann Lee".
// BusinessTelephoneNumber matches neither, so FileAs stays "Lee, Ann" and Subject stays empty. An
// empty own name gives "Acme" with no comma.
TEST_F(ParentDefaultTest, AnItemOpenedFromACompanyTakesItsNameAfterTheCompanysAsFileAsAndSubject) {
  const ParentCase cases[] = {
      {"contact, unconditional", "Contacts", "FullName", "Ann Lee", "", false, "Acme, Ann Lee", "Acme, Ann Lee"},
      {"contact without a name", "Contacts", "FullName", "", "", false, "Acme", "Acme"},
      {"the item's own field changed", "Contacts", "FullName", "Ann Lee", "fullname", false, "Acme, Ann Lee",
       "Acme, Ann Lee"},
      {"the parent's field changed", "Contacts", "FullName", "Ann Lee", "COMPANYNAME", true, "Acme, Ann Lee",
       "Acme, Ann Lee"},
      {"another field changed", "Contacts", "FullName", "Ann Lee", "BusinessTelephoneNumber", false, "Lee, Ann", ""},
      {"a post", "Opportunities", "Subject", "Deal", "", false, "-", "Acme, Deal"},
      {"a post, by the item", "Opportunities", "Subject", "Deal", "Subject", true, "-", "Acme, Deal"},
      {"a post, its FullName is no source", "Opportunities", "Subject", "Deal", "FullName", false, "-", "Deal"},
  };
  // One parent serves all cases, while each case makes its own item, so names written by one case
  // can't satisfy the next.
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  for (const ParentCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Variant item = NewItem(c.alias, c.nameField, c.ownName);
    const Variant wrapper = Opened(item, acme, "Companies");
    // A marker value: finding it again after the call shows that the former word was restored, not
    // merely cleared.
    LetMember(wrapper, "EventManager", Variant("kept"));

    CallMember(clientObject, "ParentAndDefault", {c.viaItem ? item : wrapper, Variant(c.property)});

    if (std::string(c.fileAs) != "-") {
      EXPECT_EQ(Field(item, "FileAs"), c.fileAs);
    }
    EXPECT_EQ(Field(item, "Subject"), c.subject);
    EXPECT_EQ(GetMember(wrapper, "EventManager").ToString(), "kept") << "given back";
    Close(item);
  }
  // A failure inside ParentAndDefault is reported in a message box, so an empty list shows that no
  // case failed unnoticed.
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

TEST_F(ParentDefaultTest, TheParentFieldIsTheDisplayFieldOfTheAssociatedAlias) {
  const Variant bob = NewItem("Contacts", "FullName", "Bob Ray");
  // Bob, though a contact, gets a company name as well, so the result shows which field the alias
  // selected: "Bob Ray" or "Globex".
  LetMember(bob, "CompanyName", Variant("Globex"));
  CallMember(bob, "Save");
  struct Case {
    const char* associatedAlias;
    const char* expected;
  };
  // Contacts name by FullName; an alias without class falls back to FullName;
  // Companies name by CompanyName.
  const Case cases[] = {{"Contacts", "Bob Ray, Ann Lee"}, {"No Such Alias", "Bob Ray, Ann Lee"},
                        {"Companies", "Globex, Ann Lee"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.associatedAlias);
    const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
    Opened(ann, bob, c.associatedAlias);
    // The property argument is left out here, which works like an empty one: the names are rebuilt
    // unconditionally.
    CallMember(clientObject, "ParentAndDefault", {ann});
    EXPECT_EQ(Field(ann, "FileAs"), c.expected);
    Close(ann);
  }
}

TEST_F(ParentDefaultTest, AnItemWithoutAssociatedItemOrWindowKeepsItsNames) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  CallMember(clientObject, "ParentAndDefault", {ann, Variant("")});
  EXPECT_EQ(Field(ann, "FileAs"), "Lee, Ann") << "no window, no wrapper";

  // The alias is set but the associated item is Nothing; an alias alone must not change the names.
  Opened(ann, Variant::Nothing(), "Companies");
  CallMember(clientObject, "ParentAndDefault", {ann});
  EXPECT_EQ(Field(ann, "FileAs"), "Lee, Ann");
  EXPECT_EQ(Field(ann, "Subject"), "");
  Close(ann);
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

TEST_F(ParentDefaultTest, TheFieldAttributeRebuildsTheNamesAndItsWritesApplyNoOtherAttributes) {
  // "Department=FileAs" would copy FileAs into Department whenever FileAs
  // changes under the property-change handling.
  GiveAttributes("Contacts", {Variant("FileAs=[ParentAndDefault]"), Variant("Department=FileAs")});
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  Opened(ann, acme, "Companies");

  // ParentAndDefault is not called directly here: the change of FullName sets off the
  // property-change handling, which runs the attribute.
  LetMember(ann, "FullName", Variant("Ann Smith"));

  EXPECT_EQ(Field(ann, "FileAs"), "Acme, Ann Smith");
  EXPECT_EQ(Field(ann, "Subject"), "Acme, Ann Smith");
  // Had the write of FileAs applied the second attribute, Department would now read "Acme, Ann
  // Smith".
  EXPECT_EQ(Field(ann, "Department"), "") << "the FileAs written by ParentAndDefault applied no attributes";
  EXPECT_EQ(GetMember(WrapperOf(ann), "EventManager").ToString(), "") << "the handler's word given back";

  LetMember(ann, "JobTitle", Variant("Buyer"));
  EXPECT_EQ(Field(ann, "FileAs"), "Acme, Ann Smith") << "a change of another field leaves the names";
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
  Close(ann);
}

// FileAs is written before Subject, so when Subject refuses, the new FileAs remains. The test
// fixes that order, and that EventManager is restored on the failure path too.
TEST_F(ParentDefaultTest, AFailureShowsTheStandardReportAndGivesTheHandlersWordBack) {
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  // A wrapper whose item refuses a new Subject.
  auto item = runtime::test::FakeObject::Make("ContactItem");
  item->With("FullName", Variant("Ann Lee")).With("FileAs", Variant("Lee, Ann")).With("Subject", Variant(""));
  item->ReadOnly("Subject");
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("AssociatedAlias", Variant("Companies")).With("Associated", acme);
  wrapper->With("GetClassItem", Variant(ObjectPtr(item))).With("EventManager", Variant("kept"));
  // The box is announced before the call that shows it; the pattern fixes only how its text
  // begins.
  env.User().ExpectBox("ParentAndDefault - *").Answer(1);

  CallMember(clientObject, "ParentAndDefault", {Variant(ObjectPtr(wrapper)), Variant("FullName")});

  EXPECT_EQ(item->Value("FileAs").ToString(), "Acme, Ann Lee") << "written before the failure";
  EXPECT_EQ(wrapper->Value("EventManager").ToString(), "kept") << "given back after the failure";
  EXPECT_EQ(env.User().BoxTexts().size(), 1u);
}

struct DisplayCase {
  const char* itemAlias;
  const char* alias;
  const char* expected;
};

// Without an alias the item's own folder decides which field is read; with one, that alias's
// folder class does, even for an item from elsewhere: Ann read as "Companies" gives her
// CompanyName, "Globex". An unknown alias gives Empty, unlike ParentAndDefault, which falls back
// to FullName.
TEST_F(ParentDefaultTest, TheDisplayValueIsReadByTheFolderClassOfTheAliasOrOfTheItemsOwnFolder) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  LetMember(ann, "CompanyName", Variant("Globex"));
  // Ann's three source fields hold different texts, so each expected value points to exactly one
  // field.
  LetMember(ann, "Subject", Variant("About Ann"));
  CallMember(ann, "Save");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const Variant deal = NewItem("Opportunities", "Subject", "Deal");
  const DisplayCase cases[] = {
      {"Contacts", "Companies", "Globex"}, {"Contacts", "", "Ann Lee"},   {"Contacts", "Opportunities", "About Ann"},
      {"Companies", "", "Acme"},          {"Opportunities", "", "Deal"}, {"Contacts", "No Such Alias", "(Empty)"},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(std::string(c.itemAlias) + " / " + c.alias);
    const Variant item = std::string(c.itemAlias) == "Contacts" ? ann : std::string(c.itemAlias) == "Companies" ? acme : deal;
    const Variant value = CallMember(clientObject, "GetDefaultFieldValue", {item, Variant(c.alias)});
    // Empty is given a text of its own, so that it can't pass for a field that holds an empty
    // string.
    EXPECT_EQ(value.IsEmpty() ? std::string("(Empty)") : value.Text(), c.expected);
  }
  EXPECT_TRUE(CallMember(clientObject, "GetDefaultFieldValue", {Variant::Nothing()}).IsEmpty());
}

}  // namespace
}  // namespace qv::session
