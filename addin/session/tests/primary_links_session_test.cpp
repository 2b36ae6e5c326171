// The primary links as a form's script reaches them through ClientObject in
// a started session on the shipped default folder set: a contact's company
// found by its search key when the stored EntryID is stale (the EntryID put
// right, the contact not saved), a primary item of a pair the set does not
// mark primary left out, and an item linked to every primary item once.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>
#include <vector>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "platform/script/script_control.h"
#include "platform/windows/progids.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

class ShippedPrimaryLinksTest : public test::StartedSessionTest {
 protected:
  // A contact of the Contacts folder naming the company by a stale EntryID
  // and by its search key.
  Variant ContactOf(const Variant& company, const std::string& staleId) {
    SaveUserText(company, "qvSearchKey", "KEY-ACME");
    const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
    SaveUserText(contact, "qvPrimaryCompanyEntryID", staleId);
    SaveUserText(contact, "qvPrimaryCompanySearchKey", "KEY-ACME");
    return contact;
  }
  Variant PrimaryKeys(const Variant& item) { return CallMember(clientObject, "GetPrimaryKeys", {item}); }
  // The EntryIDs of the members of a collection, in its order.
  static std::vector<std::string> Ids(const Variant& collection) {
    std::vector<std::string> ids;
    const std::int32_t count = GetMember(collection, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) ids.push_back(Id(CallMember(collection, "Item", {Variant::Long(i)})));
    return ids;
  }
  static std::string Id(const Variant& item) {
    return item.HoldsObject() ? GetMember(item, "EntryID").ToString() : std::string("<none>");
  }
  static std::int32_t LinkCount(const Variant& item) {
    return GetMember(GetMember(item, "Links"), "Count").ToLong();
  }

};

TEST_F(ShippedPrimaryLinksTest, AStaleCompanyEntryIdIsFoundBySearchKeyAndPutRight) {
  const Variant company = NewItem("Companies", "FullName", "Acme");
  // The EntryID of a company the store no longer has.
  const Variant contact = ContactOf(company, "00000000AB12CD34EF5600000000000000000000");

  const Variant keys = PrimaryKeys(contact);
  ASSERT_TRUE(keys.HoldsObject());
  ASSERT_GE(GetMember(keys, "Count").ToLong(), 1);
  for (const auto& id : Ids(keys)) EXPECT_EQ(id, Id(company));
  EXPECT_EQ(Id(CallMember(keys, "Item", {Variant("qvPrimaryCompanySearchKey")})), Id(company));
  EXPECT_EQ(UserText(contact, "qvPrimaryCompanyEntryID"), Id(company));
  EXPECT_FALSE(GetMember(contact, "Saved").ToBool()) << "the contact is put right, not saved";
}

TEST_F(ShippedPrimaryLinksTest, AnItemIsLinkedToEveryPrimaryItemOnce) {
  const Variant company = NewItem("Companies", "FullName", "Acme");
  const Variant contact = ContactOf(company, Id(company));
  // Another contact named as this one's primary contact: the set's "Contacts
  // to Contacts" folder does not make it a primary item of a contact.
  const Variant colleague = NewItem("Contacts", "FullName", "Bob Stone");
  SaveUserText(contact, "qvPrimaryContactEntryID", Id(colleague));
  const Variant meeting = NewItem("Appointments", "Subject", "Review");

  EXPECT_EQ(Ids(PrimaryKeys(contact)), (std::vector<std::string>{Id(company), Id(company)}))
      << "named by its EntryID field and by its search-key field";
  CallMember(clientObject, "AddPrimaryLinks", {meeting, contact});
  CallMember(clientObject, "AddPrimaryLinks", {meeting, contact});
  ASSERT_EQ(LinkCount(meeting), 1);
  EXPECT_EQ(Id(GetMember(CallMember(GetMember(meeting, "Links"), "Item", {Variant::Long(1)}), "Item")), Id(company));
}

TEST_F(ShippedPrimaryLinksTest, AnItemWithoutPrimaryKeysGivesAnEmptyCollection) {
  const Variant meeting = NewItem("Appointments", "Subject", "Review");
  const Variant keys = PrimaryKeys(meeting);
  ASSERT_TRUE(keys.HoldsObject());
  EXPECT_EQ(GetMember(keys, "Count").ToLong(), 0);
  CallMember(clientObject, "AddPrimaryLinks", {meeting, meeting});
  EXPECT_EQ(LinkCount(meeting), 0);
}

TEST_F(ShippedPrimaryLinksTest, AnOutlookLinkEntryIsReadByItsIndex) {
  const Variant company = NewItem("Companies", "FullName", "Acme");
  const Variant meeting = NewItem("Appointments", "Subject", "Review");
  CallMember(GetMember(meeting, "Links"), "Add", {company});
  EXPECT_EQ(Id(CallMember(clientObject, "GetLinkItemByIndex", {meeting, Variant::Long(1)})), Id(company));
  for (std::int32_t index : {0, 2, -1}) {
    EXPECT_FALSE(CallMember(clientObject, "GetLinkItemByIndex", {meeting, Variant::Long(index)}).HoldsObject())
        << index;
  }
  EXPECT_FALSE(CallMember(clientObject, "GetLinkItemByIndex", {Variant::Nothing(), Variant::Long(1)}).HoldsObject());
}

// ClientObject.WriteQuorvelLinks (a script used to get 438): the item's link
// fields are rebuilt from its links and the item saved; Nothing does nothing.
TEST_F(ShippedPrimaryLinksTest, WriteQuorvelLinksWritesTheLinkFieldsOfAnItemsLinks) {
  const Variant company = NewItem("Companies", "FullName", "Acme");
  const Variant meeting = NewItem("Appointments", "Subject", "Review");
  CallMember(GetMember(meeting, "Links"), "Add", {company});
  ASSERT_EQ(UserText(meeting, "qvLinks").find(CallMember(clientObject, "GetSearchKey", {company}).ToString()),
            std::string::npos);

  CallMember(clientObject, "WriteQuorvelLinks", {meeting});
  const std::string companyKey = CallMember(clientObject, "GetSearchKey", {company}).ToString();
  ASSERT_FALSE(companyKey.empty());
  EXPECT_NE(UserText(meeting, "qvLinks").find(companyKey), std::string::npos) << UserText(meeting, "qvLinks");
  EXPECT_TRUE(GetMember(meeting, "Saved").ToBool()) << "saved with its new link fields";

  EXPECT_NO_THROW(CallMember(clientObject, "WriteQuorvelLinks", {Variant::Nothing()}));
}

}  // namespace
}  // namespace qv::session
