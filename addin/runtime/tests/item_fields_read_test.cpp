// Reading fields: SecureField, FormFieldValue, MAPIFieldValue,
// MAPIFieldExists, SafeFieldValue, GetStringPropertyTag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/userprops.h"

namespace qv::runtime::test {
namespace {

class ReadFieldsTest : public StoreFacesTest {
 protected:
  // A saved contact with a binary property 0x67000102 of the given bytes.
  std::string ContactWithBinary(const mapi::Bytes& bytes) {
    auto contact = SavedContact("Binary Holder");
    std::string id = contact->EntryId();
    contact.reset();
    auto m = Stored(id);
    m->Set(kBinaryTag, mapi::PropValue::Binary(bytes));
    m->SaveChanges();
    return id;
  }
  static constexpr mapi::PropTag kBinaryTag = 0x67000102;
  const std::string kBinaryName = std::to_string(kBinaryTag);
};

TEST_F(ReadFieldsTest, SecureFieldMatchesWholeNamesAndContainedParts) {
  Variant contact(NewItem(outlook::olContactItem));
  Variant task(NewItem(outlook::olTaskItem));
  const struct {
    std::string name;
    Variant item;
    bool guarded;
  } cases[] = {
      {"Email1Address", contact, true},  {"MyRecipientList", contact, true}, {"MYRECIPIENTLIST", contact, true},
      {"To", contact, true},             {"tO", contact, true},             {"Tom", contact, false},
      {"Body", contact, true},           {"Owner", task, true},             {"CC", contact, true},
      {"BCC", contact, true},            {"ReceivedByName", contact, true}, {"SenderName", contact, true},
      {"NetMeetingAlias", contact, true}, {"RequiredAttendees", task, true}, {"Organizer", task, true},
      {"Resources", task, true},         {"ReferredBy", contact, true},     {"ContactNames", task, true},
      {"Contacts", task, true},          {"Contacts", contact, false},      {"contacts", task, true},
      {"Subject", contact, false},       {"CompanyName", contact, false},   {"Owners", task, false},
      {"", contact, false},              {"\xC3\x9C" "berEMAIL", contact, true}, {"\xC3\x89T\xC3\x89", contact, false},
      {"\xC3\x89TO", contact, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(modQVL::SecureField(tracer, c.name, c.item), c.guarded) << c.name << " of " << TypeNameOf(c.item);
  }
}

TEST_F(ReadFieldsTest, MailItemNamedPropertyWinsAndAnEmptyOneStopsTheFallback) {
  auto mail = NewItem(outlook::olMailItem);
  mail->SetField("Subject", "Order 17");
  mail->UserProps()->Add("qvStatus", outlook::olText, false, 0)->SetValue(Variant("Open"));
  mail->UserProps()->Add("qvAmount", outlook::olNumber, false, 0)->SetValue(Variant(12.5));
  mail->Save();
  Variant item(mail);

  struct Case {
    std::string name;
    Variant expected;
    bool fallbackAfter;
  };
  const std::vector<Case> cases = {
      // a text named property is read directly and leaves the switch alone
      {"qvStatus", Variant("Open"), true},
      // a number is no PT_STRING8 property: the user property answers, and
      // the switch is off so MAPIFieldValue is not tried
      {"qvAmount", Variant(12.5), false},
      // the built-in property of that name
      {"Subject", Variant("Order 17"), false},
      // nothing at all: the empty text, no fallback either
      {"qvMissing", Variant(""), false},
  };
  for (const auto& c : cases) {
    bool fallback = true;
    int cdoBefore = calls["outlookMessage2MapiMessage"];
    Variant value = fields.FormFieldValue(item, c.name, fallback);
    EXPECT_TRUE(VbEquals(value, c.expected)) << c.name << ": " << value.Text();
    EXPECT_EQ(fallback, c.fallbackAfter) << c.name;
    EXPECT_EQ(calls["outlookMessage2MapiMessage"], cdoBefore) << c.name;
  }
}

TEST_F(ReadFieldsTest, FormFieldValueRoutes) {
  auto mail = NewItem(outlook::olMailItem);
  mail->SetField("Body", "Dear Ann");
  mail->UserProps()->Add("qve-mailid", outlook::olText, false, 0)->SetValue(Variant("M-1"));
  mail->Save();

  // "Body" always goes through the safe item.
  int safeBefore = calls["safeItem"];
  EXPECT_EQ(fields.FormFieldValue(Variant(mail), "Body").Text(), "Dear Ann");
  EXPECT_EQ(calls["safeItem"], safeBefore + 1);

  // "qve-mailid" skips the named-property read (no MAPIUtils asked) and is
  // found as the user property.
  int utilsBefore = calls["mapiUtils"];
  bool fallback = true;
  EXPECT_EQ(fields.FormFieldValue(Variant(mail), "QVE-MailID", fallback).Text(), "M-1");
  EXPECT_EQ(calls["mapiUtils"], utilsBefore);
  EXPECT_TRUE(fallback);

  // Another name of a mail item asks MAPIUtils.
  fields.FormFieldValue(Variant(mail), "qvOther");
  EXPECT_GT(calls["mapiUtils"], utilsBefore);
}

// A client item's user property is read as its UserProperties.Find(name)
// gives its Value, of every type and in any letter case of the name; a name
// it lacks reads as any item's missing field does.
TEST_F(ReadFieldsTest, AClientItemsUserPropertyReadsAsItsFoundPropertysValue) {
  auto contact = SavedContact("Property Reader");
  const struct {
    const char* name;
    std::int32_t type;
    Variant value;
  } kinds[] = {
      {"qvText", outlook::olText, Variant("text")},
      {"qvNumber", outlook::olNumber, Variant(2.5)},
      {"qvInteger", outlook::olInteger, Variant(7)},
      {"qvYes", outlook::olYesNo, Variant(true)},
      {"qvWhen", outlook::olDateTime, Variant::Date(45000.5)},
      {"qvEmpty", outlook::olText, Variant("")},
  };
  for (const auto& k : kinds) contact->UserProps()->Add(k.name, k.type, false, 0)->SetValue(k.value);
  contact->Save();
  const Variant item(contact);
  const auto foundValue = [&](const std::string& name) {
    Variant property = CallMember(GetMember(item, "UserProperties"), "Find", {Variant(name)});
    return property.HoldsObject() ? GetMember(property, "Value") : Variant("missing");
  };
  for (const auto& k : kinds) {
    for (const std::string& name : {std::string(k.name), vb::UCase(k.name)}) {
      const Variant read = fields.FormFieldValue(item, name, false);
      EXPECT_EQ(read.Type(), foundValue(name).Type()) << name;
      EXPECT_TRUE(VbEquals(read, foundValue(name))) << name;
      EXPECT_TRUE(VbEquals(read, k.value)) << name;
    }
  }
  EXPECT_EQ(fields.FormFieldValue(item, "qvNeverAdded", false), Variant(""));
}

TEST_F(ReadFieldsTest, FormFieldValueFallsBackToTheMapiProperty) {
  auto contact = SavedContact("Fallback Contact");
  contact->SetField("CompanyName", "Acme");
  contact->Save();
  Variant item(contact);
  // No user property and no own property called "805371934": with the
  // fallback the tag is read (PR_DISPLAY_NAME); without it the empty text.
  EXPECT_EQ(fields.FormFieldValue(item, "805371934", true).Text(), "Fallback Contact");
  EXPECT_TRUE(VbEquals(fields.FormFieldValue(item, "805371934", false), Variant("")));
  EXPECT_EQ(fields.FormFieldValue(item, "CompanyName", false).Text(), "Acme");
}

TEST_F(ReadFieldsTest, AFieldNamedLikeAMethodIsNeverRun) {
  auto contact = SavedContact("Keep Me");
  std::string id = contact->EntryId();
  for (const char* name : {"Delete", "Save", "Display", "PrintOut", "Copy", "Forward"}) {
    EXPECT_TRUE(VbEquals(fields.FormFieldValue(Variant(contact), name, false), Variant(""))) << name;
  }
  EXPECT_FALSE(contact->Deleted());
  EXPECT_NO_THROW(Stored(id));
  EXPECT_TRUE(client->Actions().empty()) << client->Actions().front();
  EXPECT_EQ(client->InspectorList()->Count(), 0) << "no window was opened";
}

TEST_F(ReadFieldsTest, BinaryPropertiesAsHexText) {
  const struct {
    mapi::Bytes bytes;
    std::string numericName;  // MAPIFieldValue by decimal tag
    std::string safe;         // SafeFieldValue by tag
  } cases[] = {
      {{0x0A}, "", ""},  // one byte: upper bound 0
      {{0x0A, 0xFF}, "0AFF", "0AFF"},
      {{0x00, 0x01, 0xAB}, "0001AB", "0001AB"},
  };
  for (const auto& c : cases) {
    std::string id = ContactWithBinary(c.bytes);
    EXPECT_EQ(fields.MAPIFieldValue(CdoMessage(id), kBinaryName).Text(), c.numericName);
    EXPECT_EQ(fields.MAPIFieldValue(SafeItem(id), kBinaryName).Text(), c.numericName);
    EXPECT_EQ(fields.MAPIFieldValue(ClientItem(id), kBinaryName).Text(), c.numericName);
    EXPECT_EQ(fields.SafeFieldValue(SafeItem(id), Variant::Long(kBinaryTag)).Text(), c.safe);
  }
}

TEST_F(ReadFieldsTest, MapiFieldValueRules) {
  auto contact = SavedContact("Rules");
  contact->SetField("Body", "Notes here");
  contact->UserProps()->Add("qvBlank", outlook::olText, false, 0)->SetValue(Variant("   "));
  contact->UserProps()->Add("qvPadded", outlook::olText, false, 0)->SetValue(Variant(" x "));
  contact->Save();
  std::string id = contact->EntryId();
  Variant message = CdoMessage(id);

  EXPECT_EQ(fields.MAPIFieldValue(message, "body").Text(), "Notes here");
  EXPECT_EQ(fields.MAPIFieldValue(message, "BODY").Text(), "Notes here");
  Variant blank = fields.MAPIFieldValue(message, "qvBlank");
  EXPECT_TRUE(blank.IsString() && blank.AsString().empty()) << "[" << blank.Text() << "]";
  EXPECT_EQ(fields.MAPIFieldValue(message, "qvPadded").Text(), " x ") << "only a text of blanks is emptied";
  EXPECT_TRUE(fields.MAPIFieldValue(message, "qvNoSuchField").IsEmpty());
  EXPECT_EQ(fields.MAPIFieldValue(message, "{00020329-0000-0000-C000-000000000046}qvNoSuchField").Text(), "");
  EXPECT_TRUE(fields.MAPIFieldValue(Variant::Nothing(), "qvBlank").IsEmpty());

  // The store ID is filled from the item's folder for the caller.
  std::string storeId;
  std::int32_t type = 0;
  fields.MAPIFieldValue(Variant(contact), "qvPadded", storeId, type);
  EXPECT_EQ(storeId, StoreIdOf(id));

  // An item never saved has no CDO message.
  auto fresh = NewItem(outlook::olContactItem);
  fresh->UserProps()->Add("qvPadded", outlook::olText, false, 0)->SetValue(Variant("new"));
  EXPECT_TRUE(fields.MAPIFieldValue(Variant(fresh), "qvPadded").IsEmpty());

  // An object that cannot be looked at (no EntryID) is read as a form field.
  auto thing = FakeObject::Make("Thing");
  thing->With("Colour", Variant("red"));
  EXPECT_EQ(fields.MAPIFieldValue(Variant(thing), "Colour").Text(), "red");
}

TEST_F(ReadFieldsTest, MapiFieldExists) {
  auto contact = SavedContact("Exists");
  contact->UserProps()->Add("qvHas", outlook::olText, false, 0)->SetValue(Variant("yes"));
  contact->Save();
  std::string id = contact->EntryId();
  const struct {
    Variant item;
    std::string name;
    bool exists;
  } cases[] = {
      {ClientItem(id), "qvHas", true},     {CdoMessage(id), "qvHas", true},   {ClientItem(id), "qvHasNot", false},
      {CdoMessage(id), "qvHasNot", false}, {Variant::Nothing(), "qvHas", false},
      {Variant(NewItem(outlook::olContactItem)), "qvHas", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fields.MAPIFieldExists(c.item, c.name), c.exists) << c.name;
}

TEST_F(ReadFieldsTest, MapiFieldExistsReportsAFailureBeforeTheRead) {
  fieldServices.outlookMessage2MapiMessage = [](const Variant&, std::string&) -> Variant {
    throw AutomationError(0x8004010F, "CDO", "The session is gone");
  };
  env.User().ExpectBoxContaining("MAPIFieldExists - CDO").Answer(win::BoxResult::OK);
  EXPECT_FALSE(fields.MAPIFieldExists(Variant(SavedContact("Lost")), "qvHas"));
}

TEST_F(ReadFieldsTest, SafeFieldValueOfAMissingFieldByName) {
  auto contact = SavedContact("By Name");
  contact->UserProps()->Add("qvColour", outlook::olText, false, 0)->SetValue(Variant("green"));
  contact->UserProps()->Add("MyRecipientList", outlook::olText, false, 0)->SetValue(Variant("x"));
  contact->Save();
  // Not a property of the safe item: the user property answers ...
  EXPECT_EQ(fields.SafeFieldValue(Variant(contact), Variant("qvColour")).Text(), "green");
  // ... except for a guarded name.
  EXPECT_TRUE(fields.SafeFieldValue(Variant(contact), Variant("MyRecipientList")).IsEmpty());
  // A tag the message lacks is Empty.
  EXPECT_TRUE(fields.SafeFieldValue(Variant(contact), Variant::Long(0x67010102)).IsEmpty());
  // No safe item for the object: Empty.
  EXPECT_TRUE(fields.SafeFieldValue(Variant(FakeObject::Make("Thing")), Variant("qvColour")).IsEmpty());
}

TEST_F(ReadFieldsTest, GetStringPropertyTagMapsTheNameAndReadsDoNot) {
  auto mail = NewItem(outlook::olMailItem);
  mail->Save();
  ASSERT_EQ(MailboxNameTag("qvNeverWritten"), 0U);
  fields.FormFieldValue(Variant(mail), "qvNeverWritten");
  fields.MAPIFieldValue(Variant(mail), "qvNeverWritten");
  fields.MAPIFieldExists(Variant(mail), "qvNeverWritten");
  EXPECT_EQ(MailboxNameTag("qvNeverWritten"), 0U) << "reading a field adds no name to the store's map";

  std::int32_t tag = fields.GetStringPropertyTag(Variant(mail), "qvNewName");
  mapi::PropTag mapped = MailboxNameTag("qvNewName");
  ASSERT_NE(mapped, 0U);
  EXPECT_EQ(static_cast<mapi::PropTag>(tag), mapi::IdOf(mapped) << 16 | 0x001E);
  EXPECT_EQ(fields.GetStringPropertyTag(Variant(mail), "qvNewName"), tag) << "the same tag again";

  fieldServices.mapiUtils = [] { return Variant::Nothing(); };
  EXPECT_EQ(fields.GetStringPropertyTag(Variant(mail), "qvOther"), 0);
}

}  // namespace
}  // namespace qv::runtime::test
