// Writing fields and the small helpers: FormFieldExists, WriteUserProperty,
// WriteOutlookField, WriteMapiField, PropertyExists, IsItemIDNew,
// CountOfQVLinks, CanAddCommandBars.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/fake_items.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/userprops.h"

namespace qv::runtime::test {
namespace {

class WriteFieldsTest : public StoreFacesTest {};

TEST_F(WriteFieldsTest, FormFieldExists) {
  auto contact = SavedContact("Exists", "IPM.Contact.Customer");
  contact->UserProps()->Add("qvKnown", outlook::olText, false, 0);
  Variant item(contact);
  const struct {
    Variant item;
    std::string name;
    bool create;
    bool expected;
  } cases[] = {
      {Variant(NewItem(outlook::olMailItem)), "qvNothing", false, true},  // any mail item
      {item, "qvKnown", false, true},
      {item, "QVKNOWN", false, true},
      {item, "qvUnknown", false, false},
      {Variant::Nothing(), "qvKnown", true, false},
      {Variant(FakeObject::Make("Thing")), "qvKnown", true, false},
  };
  for (const auto& c : cases) {
    bool create = c.create;
    bool itemOnly = false;
    EXPECT_EQ(modQVL::FormFieldExists(tracer, c.item, c.name, outlook::olText, create, itemOnly), c.expected) << c.name;
  }
  EXPECT_EQ(contact->UserProps()->Find("qvUnknown"), nullptr) << "asking does not create";

  EXPECT_TRUE(modQVL::FormFieldExists(tracer, item, "qvCreated", outlook::olNumber, true, false));
  auto created = contact->UserProps()->Find("qvCreated");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Type(), outlook::olNumber);
  EXPECT_EQ(contact->MessageClass(), "IPM.Contact.Customer");
}

TEST_F(WriteFieldsTest, FormFieldExistsKeepsTheMessageClassAndAsksForFolderFields) {
  // A property the item has already is found and nothing is added; one it
  // lacks is added, and the class the adding changed is put back.
  for (const bool has : {false, true}) {
    for (const bool only : {false, true}) {
      bool itemOnly = only;
      auto item = std::make_shared<FakeItem>("ContactItem", "IPM.Contact.Customer");
      if (has) item->properties->list.push_back(std::make_shared<FakeProperty>("qvNew", outlook::olText, Variant("x")));
      item->properties->onAdd = [raw = item.get()] { raw->messageClass = "IPM.Contact"; };
      bool create = true;
      EXPECT_TRUE(modQVL::FormFieldExists(tracer, Variant(item), "QVNEW", outlook::olText, create, itemOnly)) << has;
      EXPECT_EQ(item->messageClass, "IPM.Contact.Customer") << has;
      ASSERT_EQ(item->properties->adds.size(), has ? 0U : 1U);
      if (!has) {
        EXPECT_EQ(item->properties->adds[0].addToFolderFields, !only);
      }
    }
  }
}

TEST_F(WriteFieldsTest, WriteUserPropertyOnAClientItem) {
  auto contact = SavedContact("Writer");
  std::string id = contact->EntryId();
  Variant item(contact);

  fields.WriteUserProperty(item, "qvNote", Variant("first"));  // type 0
  auto note = contact->UserProps()->Find("qvNote");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Type(), outlook::olText);
  EXPECT_EQ(note->Value().Text(), "first");
  EXPECT_FALSE(fields.MAPIFieldExists(CdoMessage(id), "qvNote")) << "nothing saved";

  // An existing property keeps its type.
  contact->UserProps()->Add("qvCount", outlook::olNumber, false, 0);
  fields.WriteUserProperty(item, "qvCount", Variant("42"), outlook::olText);
  EXPECT_EQ(contact->UserProps()->Find("qvCount")->Type(), outlook::olNumber);
  EXPECT_TRUE(VbEquals(contact->UserProps()->Find("qvCount")->Value(), Variant(42.0)));

  contact->Save();
  EXPECT_EQ(fields.MAPIFieldValue(CdoMessage(id), "qvNote").Text(), "first");
}

TEST_F(WriteFieldsTest, WriteUserPropertyAssignsOnlyChangedValuesButAlwaysKeywords) {
  const struct {
    std::int32_t type;
    Variant current;
    Variant written;
    int assignments;
  } cases[] = {
      {outlook::olText, Variant("same"), Variant("same"), 0},
      {outlook::olText, Variant("old"), Variant("new"), 1},
      {outlook::olText, Variant("Same"), Variant("same"), 1},  // exact comparison
      {outlook::olNumber, Variant(5.0), Variant("5"), 0},
      {outlook::olKeywords, Variant("a"), Variant("a"), 1},
      {outlook::olText, Variant::Null(), Variant("x"), 0},  // a comparison with Null never holds
  };
  for (const auto& c : cases) {
    auto item = std::make_shared<FakeItem>("ContactItem", "IPM.Contact");
    auto property = std::make_shared<FakeProperty>("qvField", c.type, c.current);
    item->properties->list.push_back(property);
    fields.WriteUserProperty(Variant(item), "qvField", c.written, outlook::olText);
    EXPECT_EQ(property->assignments, c.assignments) << "type " << c.type << " " << c.current.Text();
    EXPECT_TRUE(item->properties->adds.empty());
  }
}

// A property the write's check finds, or adds, is not looked for by a second
// check before its value goes in: the lookups are those of one check and
// of the value's write, whether the item had the property or not.
TEST_F(WriteFieldsTest, WriteUserPropertyLooksThePropertyUpOnceAfterItsCheck) {
  const struct {
    bool had;
    int adds;
    int finds;
  } cases[] = {
      // The write's own look first, the check's (a miss asks Find, then
      // Item, and finds the property it adds), the value's.
      {false, 1, 5},
      // The write's own look, the check's, the value's.
      {true, 0, 3},
  };
  for (const auto& c : cases) {
    auto item = std::make_shared<FakeItem>("ContactItem", "IPM.Contact");
    if (c.had) item->properties->list.push_back(std::make_shared<FakeProperty>("qvField", outlook::olText, Variant("")));
    fields.WriteUserProperty(Variant(item), "qvField", Variant("v"), outlook::olText);
    EXPECT_EQ(static_cast<int>(item->properties->adds.size()), c.adds) << c.had;
    EXPECT_EQ(item->properties->finds, c.finds) << c.had;
    const auto written = item->properties->Lookup("qvField");
    ASSERT_NE(written, nullptr) << c.had;
    EXPECT_EQ(written->value.Text(), "v") << c.had;
    EXPECT_EQ(item->messageClass, "IPM.Contact") << c.had;
  }
}

// A client item's property that is there already is written without the
// plain path's by-name findings: it ends as that path leaves it (a fake
// item, which only the plain path serves, counts the assignments), keeps
// its type and is changed only when something was assigned.
TEST_F(WriteFieldsTest, AnExistingPropertyOfAClientItemIsWrittenAsThePlainPathWritesIt) {
  const struct {
    std::int32_t type;
    Variant current;
    Variant written;
    std::string name;
    Variant expected;
  } cases[] = {
      {outlook::olText, Variant("same"), Variant("same"), "qvField", Variant("same")},
      {outlook::olText, Variant("old"), Variant("new"), "qvField", Variant("new")},
      {outlook::olText, Variant("Same"), Variant("same"), "qvField", Variant("same")},
      {outlook::olText, Variant("old"), Variant("new"), "QVFIELD", Variant("new")},
      {outlook::olNumber, Variant(5.0), Variant("5"), "qvField", Variant(5.0)},
      {outlook::olNumber, Variant(5.0), Variant("7"), "qvField", Variant(7.0)},
      {outlook::olKeywords, Variant("a"), Variant("a"), "qvField", Variant("a")},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string label = std::to_string(c.type) + " " + c.current.Text() + " -> " + c.written.Text();
    auto fake = std::make_shared<FakeItem>("ContactItem", "IPM.Contact");
    auto fakeProperty = std::make_shared<FakeProperty>("qvField", c.type, c.current);
    fake->properties->list.push_back(fakeProperty);
    fields.WriteUserProperty(Variant(fake), c.name, c.written, outlook::olText);

    auto contact = SavedContact("Existing " + std::to_string(++n));
    contact->UserProps()->Add("qvField", c.type, false, 0)->SetValue(c.current);
    contact->Save();
    ASSERT_TRUE(contact->Saved()) << label;
    const auto propertiesBefore = contact->UserProps()->Names();
    fields.WriteUserProperty(Variant(contact), c.name, c.written, outlook::olText);
    auto property = contact->UserProps()->Find("qvField");
    ASSERT_NE(property, nullptr) << label;
    EXPECT_EQ(property->Type(), c.type) << label;
    EXPECT_TRUE(VbEquals(property->Value(), c.expected)) << label;
    EXPECT_EQ(contact->UserProps()->Names(), propertiesBefore) << label;
    EXPECT_EQ(contact->MessageClass(), "IPM.Contact") << label;
    // A client item changes only where its value does; the plain path
    // assigns the same values (and keywords always, with no change).
    const bool changed = !VbEquals(c.current, c.expected);
    EXPECT_EQ(!contact->Saved(), changed) << label;
    const int plainAssignments = c.type == outlook::olKeywords ? 1 : (changed ? 1 : 0);
    EXPECT_EQ(fakeProperty->assignments, plainAssignments) << label;
  }
}

// The write of a client item's property that is there traces what the
// write of any item's does (its check twice), and raises the item's change
// once, under the name as the store keeps it, only when the value changes.
TEST_F(WriteFieldsTest, AnExistingPropertysWriteTracesAndRaisesAsAnyItemsWrite) {
  const auto procedures = [&] {
    std::vector<std::string> out;
    for (const auto& line : LogLines()) {
      auto parts = vb::Split(line, "\t");
      out.push_back(vb::Trim(parts.at(parts.size() - 2)) + " " + parts.back());
    }
    return out;
  };
  tracer.LoggingOn = true;
  auto fake = std::make_shared<FakeItem>("ContactItem", "IPM.Contact");
  fake->properties->list.push_back(std::make_shared<FakeProperty>("qvField", outlook::olText, Variant("old")));
  fields.WriteUserProperty(Variant(fake), "QVFIELD", Variant("new"), outlook::olText);
  const std::vector<std::string> anyItems = procedures();
  ASSERT_FALSE(anyItems.empty());

  auto contact = SavedContact("Traced Write");
  contact->UserProps()->Add("qvField", outlook::olText, false, 0)->SetValue(Variant("old"));
  contact->Save();
  std::vector<std::string> raised;
  const auto watch = contact->Events().On("CustomPropertyChange", [&](Args& a) { raised.push_back(a.at(0).ToString()); });
  const std::size_t before = procedures().size();
  fields.WriteUserProperty(Variant(contact), "QVFIELD", Variant("new"), outlook::olText);
  const std::vector<std::string> all = procedures();
  ASSERT_EQ(all.size(), before + anyItems.size());
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), anyItems);
  EXPECT_EQ(raised, std::vector<std::string>{"qvField"});
  EXPECT_EQ(contact->UserProps()->Find("qvField")->Value(), Variant("new"));
  fields.WriteUserProperty(Variant(contact), "qvfield", Variant("new"), outlook::olText);
  EXPECT_EQ(raised.size(), 1u) << "the same value raises nothing";
}

// A mail's field goes to its named property, and the user property that
// write found (made by it, or there before) takes the value: the property
// read afterwards is that one, holding what was written, once.
TEST_F(WriteFieldsTest, AMailsFieldWriteLeavesTheValueInThePropertyItFound) {
  const struct {
    const char* what;
    std::optional<std::string> before;  // the mail's property before, if any
    std::string written;
  } cases[] = {
      {"none before", std::nullopt, "new"},
      {"another value before", std::string("old"), "new"},
      {"the same value before", std::string("same"), "same"},
      {"an empty value written over one", std::string("old"), ""},
  };
  for (const auto& c : cases) {
    auto mail = NewItem(outlook::olMailItem);
    if (c.before) mail->UserProps()->Add("qvStatus", outlook::olText, false, 0)->SetValue(Variant(*c.before));
    fields.WriteUserProperty(Variant(mail), "qvStatus", Variant(c.written));
    const auto property = mail->UserProps()->Find("qvStatus");
    ASSERT_NE(property, nullptr) << c.what;
    EXPECT_EQ(property->Type(), outlook::olText) << c.what;
    EXPECT_EQ(property->Value().Text(), c.written) << c.what;
    EXPECT_EQ(fields.FormFieldValue(Variant(mail), "qvStatus").Text(), c.written) << c.what;
    const auto names = mail->UserProps()->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "qvStatus"), 1) << c.what;
    // A second field written after it is its own property.
    fields.WriteUserProperty(Variant(mail), "qvOther", Variant("other"));
    EXPECT_EQ(mail->UserProps()->Find("qvOther")->Value().Text(), "other") << c.what;
    EXPECT_EQ(mail->UserProps()->Find("qvStatus")->Value().Text(), c.written) << c.what;
  }
}

TEST_F(WriteFieldsTest, AWordMailTakesItsSubjectFromTheWindowCaption) {
  for (bool openInWrapper : {true, false}) {
    auto mail = NewItem(outlook::olMailItem);
    auto inspector = mail->GetInspector();
    inspector->SetWordMail(true);
    wrappers.clear();
    if (openInWrapper) wrappers.emplace_back(mail, Variant(FakeWrapper::Make("clsMailItem")));
    fields.WriteUserProperty(Variant(mail), "qvStatus", Variant("Draft"));
    EXPECT_EQ(mail->Subject(), openInWrapper ? "Untitled" : "") << inspector->Caption();
    EXPECT_EQ(fields.FormFieldValue(Variant(mail), "qvStatus").Text(), "Draft");
  }
}

TEST_F(WriteFieldsTest, WriteOutlookField) {
  auto contact = SavedContact("Outlook Field");
  Variant item(contact);
  fields.WriteOutlookField(item, "CompanyName", Variant("Acme"));
  EXPECT_EQ(contact->GetField("CompanyName").Text(), "Acme");
  EXPECT_EQ(contact->UserProps()->Find("CompanyName"), nullptr);

  fields.WriteOutlookField(item, "qvRegion", Variant("North"));
  ASSERT_NE(contact->UserProps()->Find("qvRegion"), nullptr);
  EXPECT_EQ(contact->UserProps()->Find("qvRegion")->Value().Text(), "North");

  // A method's name is never called.
  fields.WriteOutlookField(item, "Delete", Variant("x"));
  EXPECT_FALSE(contact->Deleted());
  EXPECT_NO_THROW(Stored(contact->EntryId()));
}

// The fields are a CDO message's: through any other face, or none, nothing
// is written and nothing is raised.
TEST_F(WriteFieldsTest, WriteMapiFieldWritesOnlyThroughACdoMessage) {
  auto contact = SavedContact("Not Through CDO");
  std::string id = contact->EntryId();
  contact.reset();
  Variant item = ClientItem(id);
  for (const Variant& target : {item, SafeItem(id), Variant::Nothing(), Variant("text")}) {
    EXPECT_NO_THROW(modQVL::WriteMapiField(tracer, target, "qvText", Variant("written"), 0));
    EXPECT_NO_THROW(modQVL::WriteMapiField(tracer, target, "1728118815", Variant("by tag"), 0));
  }
  CallMember(item, "Save");
  Variant stored = CdoMessage(id);
  EXPECT_EQ(fields.MAPIFieldValue(stored, "qvText").Text(), "");
  EXPECT_THROW(GetMember(stored, "Fields", {Variant::Long(0x6701001F)}), AutomationError);
}

TEST_F(WriteFieldsTest, WriteMapiField) {
  auto contact = SavedContact("Mapi Writer");
  std::string id = contact->EntryId();
  contact.reset();
  Variant message = CdoMessage(id);

  modQVL::WriteMapiField(tracer, message, "qvText", Variant("plain"), 0);
  modQVL::WriteMapiField(tracer, message, "qvText", Variant("again"), 0);  // the existing field
  modQVL::WriteMapiField(tracer, message, "qvKeys", Variant::MakeArray({Variant()}), 0);
  modQVL::WriteMapiField(tracer, message, "qvNumber", Variant(7.5), 8);         // the value's type wins
  modQVL::WriteMapiField(tracer, message, "1728118815", Variant("by tag"), 0);  // 0x6701001F: added
  modQVL::WriteMapiField(tracer, message, "{00020329-0000-0000-C000-000000000046}qvText", Variant("by set"), 0);
  modQVL::WriteMapiField(tracer, message, "{00020329-0000-0000-C000-000000000046}qvAbsent", Variant("x"), 0);
  CallMember(message, "Update");

  Variant stored = CdoMessage(id);
  EXPECT_EQ(fields.MAPIFieldValue(stored, "qvText").Text(), "by set");
  Variant keys = GetMember(stored, "Fields", {Variant("qvKeys")}).Value();
  ASSERT_TRUE(keys.IsArray());
  ASSERT_EQ(keys.AsArray().data.size(), 1U);
  EXPECT_TRUE(keys.AsArray().data[0].IsString());
  EXPECT_EQ(keys.AsArray().data[0].Text(), "");
  Variant number = GetMember(stored, "Fields", {Variant("qvNumber")}).Value();
  EXPECT_EQ(number.Type(), VarType::Double);
  EXPECT_EQ(fields.MAPIFieldValue(stored, "1728118815").Text(), "by tag");
  EXPECT_FALSE(fields.MAPIFieldExists(stored, "qvAbsent")) << "a {set}name field is only written when it exists";
  EXPECT_EQ(fields.FormFieldValue(ClientItem(id), "qvText").Text(), "by set");
}

TEST_F(WriteFieldsTest, PropertyExistsLooksAndNeverCalls) {
  auto contact = SavedContact("Probe");
  contact->SetField("Email1Address", "p@example.test");
  contact->Save();
  std::size_t guarded = client->GuardedAccesses().size();
  Variant item(contact);
  const struct {
    Variant object;
    std::string name;
    bool exists;
  } cases[] = {
      {item, "FullName", true},
      {item, "fullname", true},
      {item, "NoSuchMember", false},
      {item, "Email1Address", true},  // asked of the safe item
      {item, "Delete", true},         // a method is there, and is not run
      {CdoMessage(contact->EntryId()), "Email1Address", false},  // no safe item for a CDO message
      {CdoMessage(contact->EntryId()), "Subject", true},
      {Variant::Nothing(), "FullName", false},
      {Variant("text"), "Length", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fields.PropertyExists(c.object, c.name), c.exists) << c.name;
  EXPECT_FALSE(contact->Deleted());
  EXPECT_EQ(client->GuardedAccesses().size(), guarded);
  EXPECT_EQ(contact->GetField("Email1Address").Text(), "p@example.test");

  // The item answers a guarded name on its own as well; the safe item only
  // keeps the mail client's guard out of the way.
  EXPECT_TRUE(HasMember(item, "Email1Address"));
  EXPECT_FALSE(HasMember(item, "Alias"));
}

TEST_F(WriteFieldsTest, PropertyExistsTracesTheProbe) {
  tracer.LoggingOn = true;
  fields.PropertyExists(Variant(FakeObject::Make("Thing")), "Colour");
  std::vector<std::string> procedures;
  for (const auto& line : LogLines()) {
    auto fields = vb::Split(line, "\t");
    procedures.push_back(vb::Trim(fields.at(fields.size() - 2)) + " " + fields.back());
  }
  const std::vector<std::string> expected = {
      "PropertyExists Initialize",          "SecureField Initialize",
      "SecureField Terminate",              "PropertyExists - Colour Initialize",
      "PropertyExists - Colour Terminate",  "PropertyExists Terminate",
  };
  EXPECT_EQ(procedures, expected);
}

TEST_F(WriteFieldsTest, IsItemIDNew) {
  const struct {
    std::size_t length;
    bool isNew;
  } cases[] = {{32, true}, {31, false}, {33, false}, {0, false}, {48, false}};
  for (const auto& c : cases) EXPECT_EQ(modQVL::IsItemIDNew(tracer, std::string(c.length, 'A')), c.isNew) << c.length;
}

TEST_F(WriteFieldsTest, CountOfQVLinks) {
  auto contact = SavedContact("Linked");
  Variant item(contact);
  std::string own = fieldServices.getSearchKey(item);
  ASSERT_EQ(own.size(), 32U);
  const struct {
    std::string list;
    std::int16_t count;
  } cases[] = {
      {"", 0},
      {"K1;K2;" + own + ";", 2},
      {own + ";", 0},
      {"K1;" + own + ";K2;K3", 3},
      {";;K1;;", 1},
      {"K1", 1},
  };
  for (const auto& c : cases) {
    fields.WriteUserProperty(item, "qvLinks", Variant(c.list));
    EXPECT_EQ(fields.CountOfQVLinks(item), c.count) << c.list;
  }
  // The list's name follows the session's prefix.
  prefix = "xy";
  EXPECT_EQ(fields.CountOfQVLinks(item), 0);
  fields.WriteUserProperty(item, "xyLinks", Variant("A;B;"));
  EXPECT_EQ(fields.CountOfQVLinks(item), 2);
  EXPECT_EQ(fields.CountOfQVLinks(Variant::Nothing()), 0);
}

TEST_F(WriteFieldsTest, CanAddCommandBars) {
  EXPECT_TRUE(modQVL::CanAddCommandBars(tracer, Variant::Nothing()));
  EXPECT_TRUE(modQVL::CanAddCommandBars(tracer, Variant(SavedContact("Bars"))));
}

}  // namespace
}  // namespace qv::runtime::test
