// A folder class's field attributes applied to the client's own items and
// listed for scripts: literal, same-item and associated-item values, the
// property-name filter, the allowed and refused methods, the error report
// until the first method entry, and GetFieldAttributes in both forms, also
// by name through ClientObject.
#include "addin/links/field_attributes.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "addin/links/client_field_attributes.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/outlook/constants.h"

namespace qv::links {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Classes by alias; every item lies in the class `itemEntries` (none when
// unset); the active explorer shows `activeAlias`.
struct AttributeFolders : FieldAttributeFolders {
  std::map<std::string, std::vector<std::string>> byAlias;
  std::optional<std::vector<std::string>> itemEntries;
  std::string activeAlias;
  std::vector<std::string> asked;
  // The alias is noted before the lookup, so asked also holds aliases that have no class. An
  // unknown alias gives nullopt and a class without entries gives an empty list.
  // GetFieldAttributes keeps the two apart, as Empty and as an empty text.
  std::optional<std::vector<std::string>> AttributesOfAlias(const std::string& alias) override {
    asked.push_back(alias);
    auto it = byAlias.find(alias);
    if (it == byAlias.end()) return std::nullopt;
    return it->second;
  }
  // With `lookupFails`, the class of an item cannot be had (raises 91).
  bool lookupFails = false;
  // The failure flag goes before itemEntries, so a test can set both and clear the flag later.
  // Nothing is added to asked here, which lets a test prove that a bare item is not looked up by
  // alias.
  std::optional<std::vector<std::string>> AttributesOfItem(const Variant&) override {
    if (lookupFails) Raise(err::ObjectNotSet, "Folders", "no folder set");
    return itemEntries;
  }
  std::string ActiveFolderAlias() override { return activeAlias; }
};

// The methods, noting each call; each gives `result` or, with `fails`,
// raises 91 as a method not built yet does.
struct AttributeMethods : FieldAttributeMethods {
  std::vector<std::string> calls;
  Variant result;
  bool fails = false;
  // The call is noted before the failure is raised, so a failed call still shows in calls. A
  // wrapper changed in FullName gives "ParentAndDefault(clsContactItem,FullName)". With no
  // property, nothing stands after the comma. The item must hold an object, as its type name is
  // taken.
  Variant CallAttributeMethod(const std::string& method, const Variant& itemClass,
                              const std::string& property) override {
    calls.push_back(method + "(" + itemClass.AsObject()->TypeName() + "," + property + ")");
    if (fails) Raise(err::ObjectNotSet, "ClientObject", "The links' " + method + " is not built yet");
    return result;
  }
};

struct AttributeChanges : inspectors::PropertyChangeLog {
  std::vector<std::string> logged;
  // Notes the wrapper's folder alias and the field as one text, such as "Contacts:JobTitle", in
  // the order of the writes.
  void LogFieldChanges(const Variant& wrapper, const std::string& field) override {
    logged.push_back(GetMember(wrapper, "Alias").ToString() + ":" + field);
  }
};

struct AttributeBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  // Keeps the prompt and answers 1 at once, so a test can count the reports and read their wording
  // without a real box.
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

class FieldAttributesTest : public test::LinksSessionTest {
 protected:
  Variant Contact(const std::vector<std::pair<std::string, std::string>>& values) {
    Variant item(ObjectPtr(NewItem(outlook::olContactItem)));
    for (const auto& [name, value] : values) LetMember(item, name, Variant(value));
    return item;
  }
  // A contact wrapper of the "Contacts" folder around the item, opened from
  // `associated` (Nothing when not given).
  Variant Wrapper(const Variant& item, const Variant& associated = Variant::Nothing()) {
    FakePtr wrapper = FakeWrapper::Make("clsContactItem");
    // Alias selects the list in folders.byAlias and is the first half of each noted change.
    // Associated is what entries with "associated:" read from.
    wrapper->With("GetClassItem", item).With("Alias", Variant("Contacts")).With("Associated", associated);
    return Variant(ObjectPtr(wrapper));
  }
  std::string Field(const Variant& item, const std::string& name) { return GetMember(item, name).Text(); }

  AttributeFolders folders;
  AttributeMethods methods;
  AttributeChanges changes;
  runtime::EventLog events;
  AttributeBoxes shown;
  // Declared after the doubles it is built from, because members are constructed in the order of
  // declaration and destroyed in reverse. The tests fill the doubles later, and this object must
  // see those changes.
  FolderFieldAttributes attributes{{folders, methods, changes, fields, events, shown, tracer}};
};

// One entry applied alone to a fresh contact. The field named here is the one read back, and
// logged says whether exactly one change, "Contacts:" and that field, must be noted.
struct ValueEntryCase {
  std::string entry;
  // The Subject the contact has before.
  std::string subjectBefore;
  std::string field;
  std::string expected;
  bool logged;
};

TEST_F(FieldAttributesTest, EachValueEntryWritesANewValueAndNotesTheChange) {
  const std::vector<ValueEntryCase> cases = {
      {"Subject={Hello}", "", "Subject", "Hello", true},
      {"Subject= {Hello} ", "", "Subject", "Hello", true},
      {"JobTitle=CompanyName", "", "JobTitle", "Acme", true},
      {"Department=associated:CompanyName", "", "Department", "Globex", true},
      {"Department=Associated:CompanyName", "", "Department", "Globex", true},
      // Nothing to give: braces holding nothing, an empty source field.
      {"Subject={}", "Before", "Subject", "Before", false},
      {"Subject=Department", "Before", "Subject", "Before", false},
      // The value it has already, spaces around it aside.
      {"Subject={Hello}", " Hello ", "Subject", " Hello ", false},
      // Skipped: no "=", or two.
      {"Subject", "Before", "Subject", "Before", false},
      {"Subject={a}={b}", "Before", "Subject", "Before", false},
  };
  // The associated item's CompanyName differs from the contact's own "Acme", so the value written
  // tells which of the two items was read.
  const Variant company = Contact({{"CompanyName", "Globex"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    folders.byAlias["Contacts"] = {c.entry};
    const Variant item = Contact({{"FullName", "Ann Lee"}, {"CompanyName", "Acme"}, {"Subject", c.subjectBefore}});
    // The log lives as long as the fixture, so without this a change noted for one case would be
    // counted in the next.
    changes.logged.clear();

    // An empty property name sets no filter, so the entry applies whatever field it mentions.
    attributes.SetFieldAttributes(Wrapper(item, company), "");

    EXPECT_EQ(Field(item, c.field), c.expected);
    EXPECT_EQ(changes.logged, c.logged ? std::vector<std::string>{"Contacts:" + c.field} : std::vector<std::string>{});
  }
  EXPECT_TRUE(shown.prompts.empty());
  EXPECT_TRUE(methods.calls.empty());
}

TEST_F(FieldAttributesTest, AWrapperWithoutAnAssociatedItemTakesNothingFromIt) {
  folders.byAlias["Contacts"] = {"Department=associated:CompanyName", "Subject={Next}"};
  const Variant item = Contact({{"Department", "Sales"}});
  // This wrapper has an Associated member that holds Nothing, so the entry is passed over without
  // a report. A bare Outlook item lacks the member altogether, and there the same kind of entry
  // ends the call with an error.
  attributes.SetFieldAttributes(Wrapper(item), "");
  EXPECT_EQ(Field(item, "Department"), "Sales");
  EXPECT_EQ(Field(item, "Subject"), "Next") << "the next entry still runs";
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(FieldAttributesTest, AChangedPropertyAppliesOnlyTheEntriesThatMentionIt) {
  // Only the first and last entries contain "CompanyName". The parser hands the other two back as
  // method entries although they have no brackets, and those must neither be called nor reported
  // as refused.
  folders.byAlias["Contacts"] = {"JobTitle=CompanyName", "Subject={Fixed}", "Department=associated:Department",
                                 "Profession=CompanyName"};
  for (const char* property : {"CompanyName", "companyname"}) {
    SCOPED_TRACE(property);
    const Variant item = Contact({{"CompanyName", "Acme"}});
    // The associated contact does have a Department, so the blank field found below means that the
    // entry was left out, not that there was nothing to copy.
    attributes.SetFieldAttributes(Wrapper(item, Contact({{"Department", "Sales"}})), property);
    EXPECT_EQ(Field(item, "JobTitle"), "Acme");
    EXPECT_EQ(Field(item, "Profession"), "Acme");
    EXPECT_EQ(Field(item, "Subject"), "") << "an entry that does not mention it";
    EXPECT_EQ(Field(item, "Department"), "");
  }
  EXPECT_TRUE(methods.calls.empty()) << "what the other entries name is no method: nothing is called";
  EXPECT_TRUE(events.Events().empty()) << "and they were written as values: no word of them";
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(FieldAttributesTest, AnAllowedMethodWritesWhatItGivesUnchangedAndEmptyTextToo) {
  struct MethodCase {
    const char* what;
    Variant result;
    std::string expected;
  };
  // Unlike value entries, a method's empty text is written and clears the field. Only an Empty
  // result, as from the default Variant, leaves "Before" in place.
  const std::vector<MethodCase> cases = {
      {"a text", Variant("Acme, Ann Lee"), "Acme, Ann Lee"},
      {"the value it has", Variant("Before"), "Before"},
      {"an empty text clears it", Variant(std::string()), ""},
      {"no result writes nothing", Variant(), "Before"},
  };
  folders.byAlias["Contacts"] = {"FileAs=[ParentAndDefault]"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    methods.calls.clear();
    methods.result = c.result;
    const Variant item = Contact({{"FileAs", "Before"}});
    // The entry does not mention FullName and still runs: the property filter does not hold back
    // entries in brackets. The name is only passed on to the method.
    attributes.SetFieldAttributes(Wrapper(item), "FullName");
    EXPECT_EQ(Field(item, "FileAs"), c.expected);
    EXPECT_EQ(methods.calls, std::vector<std::string>{"ParentAndDefault(clsContactItem,FullName)"});
    EXPECT_TRUE(changes.logged.empty()) << "a method's value is not noted here";
  }
}

TEST_F(FieldAttributesTest, AMethodEntryNamingAnyOtherMethodCallsNothingAndIsReported) {
  folders.byAlias["Contacts"] = {"FileAs=[DeleteItems]", "Subject=[ExecuteScript]", "JobTitle={Set}"};
  const Variant item = Contact({{"FileAs", "Before"}});
  attributes.SetFieldAttributes(Wrapper(item), "");
  EXPECT_TRUE(methods.calls.empty());
  EXPECT_EQ(Field(item, "FileAs"), "Before");
  EXPECT_EQ(Field(item, "JobTitle"), "Set") << "the other entries still apply";
  // One warning for each refused entry, in the order of the entries. The first check looks for the
  // whole entry in the text, the second for the method's name.
  ASSERT_EQ(events.Events().size(), 2U);
  EXPECT_EQ(events.Events()[0].type, runtime::EventType::Warning);
  EXPECT_NE(events.Events()[0].text.find("\"FileAs=[DeleteItems]\""), std::string::npos) << events.Events()[0].text;
  EXPECT_NE(events.Events()[1].text.find("\"ExecuteScript\""), std::string::npos) << events.Events()[1].text;
}

TEST_F(FieldAttributesTest, UntilAMethodEntryAnErrorEndsTheCallWithTheReport) {
  // An Outlook item has no Associated: its associated entry fails.
  folders.itemEntries = std::vector<std::string>{"Department=associated:CompanyName", "Subject={After}"};
  const Variant item = Contact({{"FullName", "Ann Lee"}});
  attributes.SetFieldAttributes(item, "");
  ASSERT_EQ(shown.prompts.size(), 1U);
  // rfind from position 0 can match only at the very start, so this fixes the prefix and leaves
  // the rest of the error text open.
  EXPECT_EQ(shown.prompts[0].rfind("SetFieldAttributes - ", 0), 0U) << shown.prompts[0];
  EXPECT_EQ(Field(item, "Subject"), "") << "the call ended at the error";
}

TEST_F(FieldAttributesTest, AClassThatCannotBeLookedUpEndsTheCallWithTheReport) {
  folders.itemEntries = std::vector<std::string>{"Subject={After}"};
  folders.lookupFails = true;
  const Variant item = Contact({{"FullName", "Ann Lee"}});
  attributes.SetFieldAttributes(item, "");
  ASSERT_EQ(shown.prompts.size(), 1U);
  // The report is built from the method's name, the error's source, a line break, the number, a
  // tab and the description. The values are those raised by AttributesOfItem above.
  EXPECT_EQ(shown.prompts[0], "SetFieldAttributes - Folders\n91\tno folder set");
  EXPECT_EQ(Field(item, "Subject"), "") << "no entry applied";

  // Once the lookup works again, the same call applies the entries silently.
  folders.lookupFails = false;
  // The count of prompts stays at 1 from the failed call, so this second call has shown none.
  attributes.SetFieldAttributes(item, "");
  EXPECT_EQ(shown.prompts.size(), 1U);
  EXPECT_EQ(Field(item, "Subject"), "After");
}

TEST_F(FieldAttributesTest, FromAMethodEntryOnErrorsArePassedOverSilently) {
  methods.fails = true;
  // The order of the entries is the point here. The associated entry fails on a bare item as
  // before, but now follows a method entry, so the call goes on and reaches "Subject={After}".
  // Placed first, it would end the call with a report.
  folders.itemEntries =
      std::vector<std::string>{"FileAs=[ParentAndDefault]", "Department=associated:CompanyName", "Subject={After}"};
  const Variant item = Contact({{"FileAs", "Before"}});
  attributes.SetFieldAttributes(item, "");
  EXPECT_EQ(methods.calls, std::vector<std::string>{"ParentAndDefault(ContactItem,)"});
  EXPECT_EQ(Field(item, "FileAs"), "Before") << "a failed call writes nothing";
  EXPECT_EQ(Field(item, "Subject"), "After");
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(FieldAttributesTest, AnItemTakesTheAttributesOfItsFolderWithoutNotingChanges) {
  folders.itemEntries = std::vector<std::string>{"Subject=FullName"};
  const Variant item = Contact({{"FullName", "Ann Lee"}});
  attributes.SetFieldAttributes(item, "");
  EXPECT_EQ(Field(item, "Subject"), "Ann Lee");
  EXPECT_TRUE(changes.logged.empty()) << "only a wrapper keeps pending changes";
  EXPECT_TRUE(folders.asked.empty()) << "an item's class is that of its folder";
}

TEST_F(FieldAttributesTest, WithoutAClassOrEntriesNothingHappens) {
  const Variant item = Contact({{"Subject", "Before"}});
  // At this point neither the alias nor the item has a class. The calls after these try a class
  // with an empty list and then no item at all, and each must return without a report.
  attributes.SetFieldAttributes(Wrapper(item), "");
  attributes.SetFieldAttributes(item, "");
  folders.byAlias["Contacts"] = {};
  attributes.SetFieldAttributes(Wrapper(item), "");
  attributes.SetFieldAttributes(Variant::Nothing(), "");
  EXPECT_EQ(Field(item, "Subject"), "Before");
  EXPECT_TRUE(shown.prompts.empty());
}

// The wrapper's property-change handling, as the session wires it: each
// written field applies the entries that mention it, at once.
class FieldAttributesEventsTest : public FieldAttributesTest {
 protected:
  // Wraps the contact and applies the attributes again from inside each change event, with the
  // changed field's name as the filter. Outlook raises PropertyChange for built-in fields and
  // CustomPropertyChange for user-defined ones, so both are heard.
  Variant Heard(const outlook::ItemPtr& contact) {
    const Variant wrapper = Wrapper(Variant(ObjectPtr(contact)));
    for (const char* event : {"PropertyChange", "CustomPropertyChange"}) {
      heard.push_back(contact->Events().On(event, [this, wrapper](Args& a) {
        // Counts every event heard, including those whose call then writes nothing.
        ++nested;
        attributes.SetFieldAttributes(wrapper, a[0].ToString());
      }));
    }
    return wrapper;
  }
  // As a member of the derived class this is destroyed before the base's attributes and doubles,
  // which the handlers use.
  std::vector<Connection> heard;
  int nested = 0;
};

TEST_F(FieldAttributesEventsTest, TwoEntriesForOneFieldDoNotHandItBackAndForth) {
  // Both entries mention JobTitle. If nested calls wrote it too, Buyer's event would set Seller,
  // whose event would set Buyer, without end. Instead the outer call writes Buyer, then Seller,
  // and the call nested in each write leaves the field alone.
  folders.byAlias["Contacts"] = {"JobTitle={Buyer}", "JobTitle={Seller}"};
  auto contact = NewItem(outlook::olContactItem);
  const Variant wrapper = Heard(contact);
  attributes.SetFieldAttributes(wrapper, "");
  EXPECT_EQ(Field(Variant(ObjectPtr(contact)), "JobTitle"), "Seller") << "each entry in turn, the last one last";
  EXPECT_EQ(nested, 2) << "each write heard once; the calls they set off wrote nothing back";
  EXPECT_EQ(changes.logged, (std::vector<std::string>{"Contacts:JobTitle", "Contacts:JobTitle"}));
}

TEST_F(FieldAttributesEventsTest, AChangeAnEntryMakesStillReachesTheEntriesThatMentionIt) {
  // The first entry finds JobTitle still empty and writes nothing. The second writes "Buyer",
  // whose event runs the first again and fills FileAs, and that event in turn runs the third and
  // fills Department. So a guard against loops must not stop every nested call.
  folders.byAlias["Contacts"] = {"FileAs=JobTitle", "JobTitle={Buyer}", "Department=FileAs"};
  auto contact = NewItem(outlook::olContactItem);
  // Set before Heard connects the handlers, so this write sets off no call of its own.
  contact->SetField("FileAs", std::string("Before"));
  const Variant wrapper = Heard(contact);
  attributes.SetFieldAttributes(wrapper, "");
  const Variant item{ObjectPtr(contact)};
  EXPECT_EQ(Field(item, "JobTitle"), "Buyer");
  EXPECT_EQ(Field(item, "FileAs"), "Buyer") << "written by the call the JobTitle change set off";
  EXPECT_EQ(Field(item, "Department"), "Buyer");
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(FieldAttributesTest, TheListIsGivenAsTextOrInAnArray) {
  // The empty entry in the middle is dropped from both forms: the text has no doubled semicolon
  // and the array gets two elements, not three.
  folders.byAlias["Contacts"] = {"Subject={Hello}", "", "FileAs=[ParentAndDefault]"};
  folders.byAlias["Tasks"] = {};

  EXPECT_EQ(attributes.GetFieldAttributes("Contacts", nullptr).ToString(), "Subject={Hello};FileAs=[ParentAndDefault];");
  EXPECT_EQ(attributes.GetFieldAttributes("Tasks", nullptr).ToString(), "");
  EXPECT_TRUE(attributes.GetFieldAttributes("Nowhere", nullptr).IsEmpty()) << "an alias without a class";

  Variant array = Variant::MakeArray({Variant("old")}, 5);
  // With an array given, the answer is the number of entries and the array is replaced: its old
  // element is gone and the new bounds run from 0 to 1.
  const Variant count = attributes.GetFieldAttributes("Contacts", &array);
  EXPECT_EQ(count.Type(), VarType::Integer);
  EXPECT_EQ(count.ToLong(), 2);
  ASSERT_TRUE(array.IsArray());
  EXPECT_EQ(array.AsArray().LBound(), 0);
  EXPECT_EQ(array.AsArray().UBound(), 1);
  EXPECT_EQ(array.AsArray().data[0].ToString(), "Subject={Hello}");
  EXPECT_EQ(array.AsArray().data[1].ToString(), "FileAs=[ParentAndDefault]");

  Variant kept = Variant::MakeArray({Variant("old")});
  // With a count of 0 the old element stays, so a caller must go by the count returned and not by
  // the array's bounds.
  EXPECT_EQ(attributes.GetFieldAttributes("Tasks", &kept).ToLong(), 0);
  EXPECT_EQ(kept.AsArray().data.size(), 1U) << "no entries: the array is left as it is";

  Variant notAnArray("text");
  // The alias has entries, but a second argument that is no array gives Empty and is left
  // unchanged, rather than being answered with the text form.
  EXPECT_TRUE(attributes.GetFieldAttributes("Contacts", &notAnArray).IsEmpty());
  EXPECT_EQ(notAnArray.ToString(), "text");
}

TEST_F(FieldAttributesTest, AnEmptyAliasMeansTheActiveExplorersFolder) {
  folders.byAlias["Contacts"] = {"Subject={Hello}"};
  folders.activeAlias = "Contacts";
  EXPECT_EQ(attributes.GetFieldAttributes("", nullptr).ToString(), "Subject={Hello};");
  // With no alias from the caller or from the explorer there is no class to list, so the answer is
  // Empty and not an empty text.
  folders.activeAlias = "";
  EXPECT_TRUE(attributes.GetFieldAttributes("", nullptr).IsEmpty()) << "a folder outside the folder set";
}

TEST_F(FieldAttributesTest, ScriptsReachBothByNameOnClientObject) {
  ClientFieldAttributes members{attributes};
  // The members must be handed over before the calls by name, as ClientObject answers these names
  // through them.
  HandMembers(members);
  const Variant client{ObjectPtr(global)};
  folders.byAlias["Contacts"] = {"Subject={Hello}", "JobTitle=CompanyName"};

  EXPECT_EQ(CallMember(client, "GetFieldAttributes", {Variant("Contacts")}).ToString(),
            "Subject={Hello};JobTitle=CompanyName;");
  // The arguments are kept in a variable here because the array comes back through args[1], which
  // is read after the call.
  Args args{Variant("Contacts"), Variant::MakeArray({})};
  EXPECT_EQ(Target(client).Get("GetFieldAttributes", args).ToLong(), 2);
  ASSERT_TRUE(args[1].IsArray());
  EXPECT_EQ(args[1].AsArray().data.size(), 2U) << "the array is filled in place";
  // An argument passed as Missing counts as left out, so the text form is given and not the count.
  EXPECT_TRUE(CallMember(client, "GetFieldAttributes", {Variant("Contacts"), Variant::Missing()}).IsString());

  const Variant item = Contact({{"CompanyName", "Acme"}});
  const Variant wrapper = Wrapper(item);
  CallMember(client, "SetFieldAttributes", {wrapper, Variant("CompanyName")});
  EXPECT_EQ(Field(item, "JobTitle"), "Acme");
  EXPECT_EQ(Field(item, "Subject"), "") << "only the entry that mentions the property";
  // Without the second argument there is no filter, so the entry for Subject, passed over by the
  // call before, is now applied.
  CallMember(client, "SetFieldAttributes", {wrapper});
  EXPECT_EQ(Field(item, "Subject"), "Hello");
}

TEST_F(FieldAttributesTest, OnceTheSessionEndsTheMembersRaise91) {
  folders.byAlias["Contacts"] = {"Subject={Hello}"};
  const Variant client{ObjectPtr(global)};
  {
    // The block ends the life of this object before the session ends, so the call below is made
    // when it is already gone.
    ClientFieldAttributes members{attributes};
    HandMembers(members);
  }
  clientSession.End();
  // 438 would tell a script that ClientObject has no such member. 91 says that the name is known
  // but the object behind it is not set.
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "GetFieldAttributes", {Variant("Contacts")}); }), err::ObjectNotSet)
      << "the family leaves with the session: 91, not 438";
}

}  // namespace
}  // namespace qv::links
