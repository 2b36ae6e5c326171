// Field access through the three faces of the store: a field written through
// one face is read back through each of the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/store_faces_fixture.h"

namespace qv::runtime::test {
namespace {

// Checks that values written through one kind of store object come back through the others. The
// round-trip test works by entry ID: it saves a contact, drops the object, has Write open, change
// and save the item, then opens new objects for the reads. The other two tests keep a live client
// item, one to compare reads before and after a save, one to count guard and safe-item requests
// while reading.
enum class Face { Client, Cdo, Safe };

const char* Name(Face f) {
  // With no default case, a compiler that checks enum switches can report a Face added without a
  // name.
  switch (f) {
    case Face::Client: return "client item";
    case Face::Cdo: return "CDO message";
    case Face::Safe: return "safe item";
  }
  return "?";
}

class FieldFacesTest : public StoreFacesTest {
 protected:
  // Writes a text field through one face and saves the message there.
  void Write(Face face, const std::string& entryId, const std::string& name, const std::string& value) {
    // Each branch ends by saving through the object it changed, because the later reads open the
    // item again by ID and would miss an unsaved change. The CDO message does this with Update,
    // the other two with Save.
    switch (face) {
      case Face::Client: {
        Variant item = ClientItem(entryId);
        fields.WriteUserProperty(item, name, Variant(value));
        CallMember(item, "Save");
        break;
      }
      case Face::Cdo: {
        Variant message = CdoMessage(entryId);
        modQVL::WriteMapiField(tracer, message, name, Variant(value), 8);
        CallMember(message, "Update");
        break;
      }
      case Face::Safe: {
        Variant safe = SafeItem(entryId);
        // The safe item's Fields takes a numeric tag, so the name is mapped to one first. The tag
        // is the mapped ID shifted left 16 bits, or'ed with 0x001E: ID 0x8005 would give
        // 0x8005001E, which is negative as an int32.
        std::int32_t tag = fields.GetStringPropertyTag(safe, name);
        Args index{Variant(tag)};
        safe.AsObject()->Let("Fields", index, Variant(value));
        CallMember(safe, "Save");
        break;
      }
    }
  }
};

TEST_F(FieldFacesTest, WrittenThroughOneFaceReadThroughEveryOther) {
  const std::vector<Face> faces = {Face::Client, Face::Cdo, Face::Safe};
  int n = 0;
  for (Face writer : faces) {
    auto contact = SavedContact("Round Trip");
    std::string id = contact->EntryId();
    contact.reset();
    // The text differs per writer ("value 1" for the client item, "value 2" for CDO, "value 3" for
    // the safe item), so a value left from an earlier round cannot pass.
    std::string value = "value " + std::to_string(++n);
    Write(writer, id, "qvStatus", value);
    SCOPED_TRACE(std::string("written through the ") + Name(writer));

    EXPECT_EQ(fields.FormFieldValue(ClientItem(id), "qvStatus").Text(), value) << "FormFieldValue of the client item";
    EXPECT_EQ(fields.MAPIFieldValue(CdoMessage(id), "qvStatus").Text(), value) << "MAPIFieldValue of the CDO message";
    EXPECT_EQ(fields.MAPIFieldValue(SafeItem(id), "qvStatus").Text(), value) << "MAPIFieldValue of the safe item";
    EXPECT_EQ(fields.MAPIFieldValue(ClientItem(id), "qvStatus").Text(), value)
        << "MAPIFieldValue of the client item (read as its CDO message)";
    EXPECT_EQ(fields.FormFieldValue(SafeItem(id), "qvStatus").Text(), value) << "FormFieldValue of the safe item";
    EXPECT_TRUE(fields.MAPIFieldExists(ClientItem(id), "qvStatus"));
    EXPECT_TRUE(fields.MAPIFieldExists(CdoMessage(id), "qvStatus"));
    EXPECT_TRUE(modQVL::FormFieldExists(tracer, ClientItem(id), "qvStatus"));
    std::string storeId;
    std::int32_t type = 0;
    // The set in braces stands directly before the name, and must lead to the same value as the
    // bare name.
    EXPECT_EQ(fields.MAPIFieldValue(CdoMessage(id), "{00020329-0000-0000-C000-000000000046}qvStatus", storeId, type)
                  .Text(),
              value)
        << "the CDO name with its property set";
  }
}

TEST_F(FieldFacesTest, AMailItemsFieldGoesToTheNamedPropertyWithoutASave) {
  auto mail = NewItem(outlook::olMailItem);
  mail->SetField("Subject", "Quote");
  // The first save gives the mail the entry ID that CdoMessage needs below.
  mail->Save();
  std::string id = mail->EntryId();

  fields.WriteUserProperty(Variant(mail), "qvStatus", Variant("Sent to customer"));

  EXPECT_EQ(fields.FormFieldValue(Variant(mail), "qvStatus").Text(), "Sent to customer");
  // Must run before the second Save, which makes the field visible to the CDO message.
  EXPECT_FALSE(fields.MAPIFieldExists(CdoMessage(id), "qvStatus")) << "nothing saved";
  mail->Save();
  EXPECT_EQ(fields.MAPIFieldValue(CdoMessage(id), "qvStatus").Text(), "Sent to customer");
  EXPECT_EQ(fields.FormFieldValue(ClientItem(id), "qvStatus").Text(), "Sent to customer");
}

TEST_F(FieldFacesTest, GuardedFieldsAreReadThroughTheSafeItem) {
  auto contact = NewItem(outlook::olContactItem);
  contact->SetField("FullName", "Ann Lee");
  contact->SetField("Email1Address", "ann@example.test");
  contact->SetField("FileAs", "Lee, Ann");
  contact->Save();
  std::string id = contact->EntryId();
  // Taken after the setup, so that only accesses made by the read below count.
  std::size_t guardedBefore = client->GuardedAccesses().size();

  EXPECT_EQ(fields.FormFieldValue(Variant(contact), "Email1Address").Text(), "ann@example.test");
  EXPECT_EQ(client->GuardedAccesses().size(), guardedBefore) << "the client's guard was not asked";
  // This is a total, not a difference: a safe item requested earlier in the test would break it.
  EXPECT_EQ(calls["safeItem"], 1);

  const struct {
    std::string field;
    std::string expected;
  } cases[] = {
      {modQVL::kEmail1AddressField, "ann@example.test"},
      {"0x8083{0420060000000000c000000000000046}", "ann@example.test"},
      {modQVL::kFileAsField, "Lee, Ann"},
      {"Email1Address", "ann@example.test"},
      {"FullName", "Ann Lee"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fields.SafeFieldValue(SafeItem(id), Variant(c.field)).Text(), c.expected) << c.field;
    EXPECT_EQ(fields.SafeFieldValue(Variant(contact), Variant(c.field)).Text(), c.expected) << c.field;
  }
  // A CDO message has no safe item of its own.
  EXPECT_TRUE(fields.SafeFieldValue(CdoMessage(id), Variant("Email1Address")).IsEmpty());
}

}  // namespace
}  // namespace qv::runtime::test
