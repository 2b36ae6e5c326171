// Item field access through the services the session lends it: the store
// session's MAPIUtils and CDO messages, the shell's prefix, the open-wrapper
// collection and the links' safe items and search keys.
#include <gtest/gtest.h>

#include <string>

#include "addin/inspectors/open_wrappers.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/userprops.h"

namespace qv::links::test {
namespace {

class FieldAccessSessionTest : public LinksSessionTest {};

TEST_F(FieldAccessSessionTest, FieldsCrossTheFaces) {
  auto contact = SavedContact("Crossing");
  std::string id = contact->EntryId();
  // Drops this test's own reference, so what is read further down is fetched by entry ID and does
  // not come through this pointer.
  contact.reset();

  Variant message = CdoMessage(id);
  modQVL::WriteMapiField(tracer, message, "qvStatus", Variant("via CDO"), 8);
  // CDO keeps a changed field in the message object until Update saves it. Without this call the
  // item fetched by ID would not show the new qvStatus.
  CallMember(message, "Update");
  Variant item(client->Namespace()->GetItemFromID(id, ""));
  EXPECT_EQ(fields.FormFieldValue(item, "qvStatus").Text(), "via CDO");

  fields.WriteUserProperty(item, "qvStatus", Variant("via the client"));
  // Save comes before the CDO side reads again, since CdoMessage opens the message by its ID and
  // not through this item.
  CallMember(item, "Save");
  EXPECT_EQ(fields.MAPIFieldValue(CdoMessage(id), "qvStatus").Text(), "via the client");
  EXPECT_TRUE(fields.MAPIFieldExists(item, "qvStatus"));
  std::string storeId;
  std::int32_t type = 0;
  // This overload also fills storeId, which starts out empty, so the check below shows that the
  // call set it.
  EXPECT_EQ(fields.MAPIFieldValue(item, "qvStatus", storeId, type).Text(), "via the client");
  EXPECT_FALSE(storeId.empty());
}

TEST_F(FieldAccessSessionTest, GuardedFieldsGoThroughTheLinksSafeItem) {
  auto contact = NewItem(outlook::olContactItem);
  contact->SetField("FullName", "Guarded");
  contact->SetField("Email1Address", "guarded@example.test");
  contact->Save();
  // Counted after Save, so that guarded accesses made while filling the contact belong to the
  // starting value. The read and the existence check must then add none.
  std::size_t guarded = client->GuardedAccesses().size();
  EXPECT_EQ(fields.FormFieldValue(Variant(contact), "Email1Address").Text(), "guarded@example.test");
  EXPECT_TRUE(fields.PropertyExists(Variant(contact), "Email1Address"));
  EXPECT_EQ(client->GuardedAccesses().size(), guarded);
}

TEST_F(FieldAccessSessionTest, CountOfQVLinksUsesTheUsersPrefixAndTheItemsSearchKey) {
  env.Settings().SaveSetting("Quorvel", "Startup", "FieldPrefix", "crm");
  shell.LoadFieldPrefix();
  auto contact = SavedContact("Counted");
  Variant item(contact);
  std::string own = GetSearchKey(tracer, objects, item);
  // The list holds three keys, but the item's own does not count, so the answer is 2. Read from
  // qvLinks, the count would be 1, so the result also tells which prefix was used.
  fields.WriteUserProperty(item, "crmLinks", Variant("AAAA;" + own + ";BBBB;"));
  fields.WriteUserProperty(item, "qvLinks", Variant("CCCC;"));
  EXPECT_EQ(fields.CountOfQVLinks(item), 2);
}

TEST_F(FieldAccessSessionTest, AWordMailOpenInAWrapperGetsItsSubject) {
  auto mail = NewItem(outlook::olMailItem);
  mail->GetInspector()->SetWordMail(true);
  auto wrapper = runtime::test::FakeWrapper::Make("clsMailItem");
  wrapper->With("GetClassItem", Variant(mail));
  // A new mail has no EntryID yet: the wrapper is found by its search key.
  inspectorSession.OpenWrappers().Add(Variant(wrapper), std::string("pending"));
  // The field written is qvStatus, yet the Subject is checked: for a Word mail found in the
  // wrapper collection, the write also leaves the mail titled "Untitled".
  fields.WriteUserProperty(Variant(mail), "qvStatus", Variant("Draft"));
  EXPECT_EQ(mail->Subject(), "Untitled");
}

}  // namespace
}  // namespace qv::links::test
