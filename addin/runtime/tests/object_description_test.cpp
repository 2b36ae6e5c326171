// The object description of a log line: which member of which object names
// the call's object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/runtime/object_description.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {
namespace {

using modQVL::DescribeObject;

// Every text starts empty and Links starts as an empty list, so a case names only the members that
// matter to it. A later With of the same name replaces the preset, as the cases below rely on.
FakePtr Item(const std::string& typeName, const std::string& messageClass) {
  auto item = FakeObject::Make(typeName);
  item->With("MessageClass", messageClass)
      .With("FullName", "")
      .With("CompanyName", "")
      .With("Subject", "")
      .With("Links", Variant(MakeList("Links", {})));
  return item;
}

// Only GetClassItem is set. Alias, Associated and ParentItemClass stay absent until a case adds
// them, and several cases depend on that absence.
FakeWrapperPtr Wrapper(const std::string& typeName, const FakePtr& item) {
  auto wrapper = FakeWrapper::Make(typeName);
  wrapper->With("GetClassItem", Variant(item));
  return wrapper;
}

struct DescriptionCase {
  const char* name;
  // A builder rather than a finished object: the loop calls it once per case, so no two cases
  // share a fake.
  std::function<Variant()> object;
  std::string expected;
};

class ObjectDescriptionTest : public RuntimeTest {};

TEST_F(ObjectDescriptionTest, Rules) {
  const std::vector<DescriptionCase> cases = {
      {"no object", [] { return Variant::Nothing(); }, ""},
      {"a value that is no object", [] { return Variant("text"); }, ""},
      {"Application with an item window",
       [] {
         // The expected text is the caption of the window in Inspectors, not a member of the
         // application itself.
         auto inspector = FakeObject::Make("Inspector");
         inspector->With("Caption", "Ada Lovelace - Contact");
         auto app = FakeObject::Make("Application");
         app->With("Inspectors", Variant(MakeList("Inspectors", {Variant(inspector)})));
         return Variant(app);
       },
       "Ada Lovelace - Contact"},
      {"Application without item windows",
       [] {
         // The list is there but empty, so asking for a first window without checking would fail
         // here instead of giving "".
         auto app = FakeObject::Make("Application");
         app->With("Inspectors", Variant(MakeList("Inspectors", {})));
         return Variant(app);
       },
       ""},
      {"program class of the Companies folder",
       [] {
         // Both names are filled in, so the result shows which one the Alias picks: choosing the
         // person would give "Ada Lovelace".
         auto item = Item("ContactItem", "IPM.Contact.Company");
         item->With("CompanyName", "Analytical Engines Ltd").With("FullName", "Ada Lovelace");
         auto w = Wrapper("clsContactItem", item);
         w->With("Alias", "COMPANIES");
         return Variant(w);
       },
       "Analytical Engines Ltd"},
      {"program class of a contact",
       [] {
         // The subject is filled in too, to show that the Alias "Contacts" puts FullName ahead of
         // it.
         auto item = Item("ContactItem", "IPM.Contact.Person");
         item->With("FullName", "Ada Lovelace").With("Subject", "subject");
         auto w = Wrapper("clsContactItem", item);
         w->With("Alias", "Contacts");
         return Variant(w);
       },
       "Ada Lovelace"},
      {"program class of other items gives the subject",
       [] {
         // The Alias is neither of the two above, so the Subject answers.
         auto item = Item("TaskItem", "IPM.Task");
         item->With("Subject", "Call back");
         auto w = Wrapper("clsTaskItem", item);
         w->With("Alias", "Tasks");
         return Variant(w);
       },
       "Call back"},
      {"program class without Alias",
       [] {
         // Wrapper adds no Alias, and its absence must lead to the Subject rather than to an error
         // or an empty text.
         auto item = Item("PostItem", "IPM.Post");
         item->With("Subject", "Minutes");
         return Variant(Wrapper("clsPostItem", item));
       },
       "Minutes"},
      {"program class with neither member", [] { return Variant(FakeWrapper::Make("clsExplorer")); }, ""},
      {"ClientObject", [] {
         // The wrapper could hand out an item with a name; the empty result shows that the type
         // name ClientObject is enough to leave it undescribed.
         auto item = Item("ContactItem", "IPM.Contact");
         item->With("FullName", "never read");
         return Variant(Wrapper("ClientObject", item));
       },
       ""},
      {"other object wrapping a contact",
       [] {
         // Without an Alias, a clsContactItem is described by its Subject, but this type goes by
         // the item's message class and so gives the FullName.
         auto item = Item("ContactItem", "IPM.Contact");
         item->With("FullName", "Charles Babbage");
         return Variant(Wrapper("ContactWrapper", item));
       },
       "Charles Babbage"},
      {"contact without a name gives its company",
       [] {
         // FullName keeps its empty preset, which makes CompanyName the next choice.
         auto item = Item("ContactItem", "IPM.Contact");
         item->With("CompanyName", "Difference Engines");
         return Variant(Wrapper("ContactWrapper", item));
       },
       "Difference Engines"},
      {"appointment with a subject",
       [] {
         auto item = Item("AppointmentItem", "IPM.Appointment");
         item->With("Subject", "Review");
         return Variant(Wrapper("AppointmentWrapper", item));
       },
       "Review"},
      {"activity without subject: the associated person",
       [] {
         // Associated belongs to the wrapper, not to the journal item. The item's Subject is
         // empty, so the description moves to the associated contact and takes its FullName.
         auto person = Item("ContactItem", "IPM.Contact");
         person->With("FullName", "Mary Somerville");
         auto w = Wrapper("JournalWrapper", Item("JournalItem", "IPM.Activity"));
         w->With("Associated", Variant(person));
         return Variant(w);
       },
       "Mary Somerville"},
      {"activity without subject: the associated company",
       [] {
         // Two fallbacks in a row: the activity's empty Subject leads to the associate, and the
         // associate's empty FullName leads to its CompanyName.
         auto company = Item("ContactItem", "IPM.Contact");
         company->With("CompanyName", "Royal Society");
         auto w = Wrapper("JournalWrapper", Item("JournalItem", "IPM.Activity"));
         w->With("Associated", Variant(company));
         return Variant(w);
       },
       "Royal Society"},
      {"appointment without subject, associate or link",
       [] {
         // Every source is exhausted: the Subject is empty, Associated is Nothing and Links has no
         // entry. The result is an empty text, not an error.
         auto w = Wrapper("AppointmentWrapper", Item("AppointmentItem", "IPM.Appointment"));
         w->With("Associated", Variant::Nothing());
         return Variant(w);
       },
       ""},
      {"other message classes give the subject",
       [] {
         // FullName is a decoy: for IPM.Note the Subject is taken even when a name is present.
         auto item = Item("MailItem", "IPM.Note");
         item->With("Subject", "Quarterly figures").With("FullName", "not this");
         return Variant(Wrapper("MailWrapper", item));
       },
       "Quarterly figures"},
      {"GetClassItem returning no item", [] { return Variant(Wrapper("Holder", FakeObject::Make("MAPIFolder"))); }, ""},
      {"no GetClassItem: the parent's item",
       [] {
         // ParentItemClass holds a wrapper, so the item is reached in two steps. That parent has
         // no Alias and an empty Subject, so the rule for a program class would give ""; getting
         // the name shows that the message class decides here.
         auto parentItem = Item("ContactItem", "IPM.Contact");
         parentItem->With("FullName", "Ada Lovelace");
         auto control = FakeWrapper::Make("ListControl");
         control->With("ParentItemClass", Variant(Wrapper("clsContactItem", parentItem)));
         return Variant(control);
       },
       "Ada Lovelace"},
      {"no GetClassItem and no parent", [] { return Variant(FakeObject::Make("ContactItem")); }, ""},
      {"a member that cannot be read",
       [] {
         // The error of the getter has to end inside DescribeObject and become an empty text,
         // since describing an object must not break the call being logged.
         auto item = Item("ContactItem", "IPM.Contact");
         item->WithGetter("FullName", [](Args&) -> Variant { Raise(err::Outlook_E_GENERIC); });
         auto w = Wrapper("clsContactItem", item);
         w->With("Alias", "Contacts");
         return Variant(w);
       },
       ""},
  };
  // EXPECT rather than ASSERT, so one wrong rule does not hide the results of the cases after it;
  // the name tells which case failed.
  for (const DescriptionCase& c : cases) {
    EXPECT_EQ(DescribeObject(c.object()), c.expected) << c.name;
  }
}

// A link whose default member is its name, as the mail client's Link has.
class NamedLink : public Object {
 public:
  std::string TypeName() const override { return "Link"; }
  const MemberTable& Members() const override {
    // Built on the first call and shared by all links, which works because the table holds no
    // state of a single link.
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<NamedLink>("Name", [](NamedLink&) { return Variant("Augustus De Morgan"); });
      // Makes the link itself readable as its name, so code that turns the link into text needs no
      // explicit read of Name.
      t.Default("Name");
      return t;
    }();
    return table;
  }
};

// The last source for an activity: the Subject is empty and the wrapper has no Associated at all,
// unlike the table's case where it is Nothing.
TEST_F(ObjectDescriptionTest, ActivityWithoutSubjectOrAssociateNamesItsFirstLink) {
  auto item = Item("AppointmentItem", "IPM.Appointment");
  // Replaces the empty list that Item put there.
  item->With("Links", Variant(MakeList("Links", {Variant(std::make_shared<NamedLink>())})));
  EXPECT_EQ(DescribeObject(Variant(Wrapper("AppointmentWrapper", item))), "Augustus De Morgan");
}

TEST_F(ObjectDescriptionTest, AWrapperIsAskedForItsMembersBeforeAnyIsRead) {
  // A class without Alias is described by its item's subject, and the
  // members it lacks are looked up, never read.
  auto item = Item("ContactItem", "IPM.Contact");
  item->With("FullName", "Ada").With("Subject", "subject");
  auto w = FakeWrapper::Make("clsContactItem");
  w->With("GetClassItem", Variant(item));
  // FullName is "Ada", so this also shows that the missing Alias does not lead to the contact's
  // name.
  EXPECT_EQ(DescribeObject(Variant(w)), "subject");
  EXPECT_EQ(w->Reads("Alias"), 0);
  // One read is enough for the whole description; the wrapper is not asked for its item again.
  EXPECT_EQ(w->Reads("GetClassItem"), 1);

  auto bare = FakeWrapper::Make("clsContactItem");
  EXPECT_EQ(DescribeObject(Variant(bare)), "");
  // The counts cannot be negative, so a sum of 0 means neither member was read.
  EXPECT_EQ(bare->Reads("Alias") + bare->Reads("GetClassItem"), 0);
}

}  // namespace
}  // namespace qv::runtime::test
