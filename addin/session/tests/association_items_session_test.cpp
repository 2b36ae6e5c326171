// ClientObject.CreateAssociationItem as a form's script reaches it in a
// started session on the shipped default folder set: a contact and a company
// joined in "Associations\Contacts to Companies", the same pair again, a
// task and a contact linked directly, a missing side, and an association
// folder whose rights refuse new items.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/session/session_startup_parts.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/acl.h"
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

// Joins pairs of items through ClientObject.CreateAssociationItem in a running session and checks
// what the join leaves behind in the store. Each test makes its items, calls Join, and then reads
// the association folder's item count and the user fields of the items involved. The activity
// state and the loaded parameters are reached through the session's hub, so a test can change them
// between joins without a restart. Join answers an object when an association item was made or
// found; a direct link, a missing side and a refused folder all answer Nothing, so the tests tell
// these apart by the fields and counts.
class ShippedAssociationTest : public test::StartedSessionTest {
 protected:
  // Found by its path in the folder set and wrapped by the client, without asking the add-in for
  // it, so the checks do not lean on the alias lookup they are meant to confirm.
  Variant AssociationFolder() { return Variant(client->WrapFolder(set.Folder("Associations\\Contacts to Companies"))); }
  std::int32_t Count(const Variant& folder) { return GetMember(GetMember(folder, "Items"), "Count").ToLong(); }
  std::string Id(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
  std::string Key(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); }
  Variant Join(const Variant& a, const Variant& b) {
    return CallMember(clientObject, "CreateAssociationItem", {a, b});
  }
  runtime::SessionState& State() { return connect.Session()->Hub().parts.state; }
  parameters::LoadedParameters& Loaded() { return connect.Session()->Hub().parts.loaded; }

};

TEST_F(ShippedAssociationTest, AContactAndACompanyAreJoinedInTheirAssociationFolder) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  // A recognisable text is put in before the join so that the check after it can show the state is
  // left as the caller had it, whatever the join does with it meanwhile.
  State().ActivityState = Variant("ImportMDB");

  const Variant r = Join(contact, company);

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_EQ(State().ActivityState.Text(), "ImportMDB");
  const Variant folder = AssociationFolder();
  EXPECT_EQ(Count(folder), 1);
  // Folders are compared by EntryID because two automation objects for the same folder need not be
  // the same object.
  EXPECT_EQ(GetMember(GetMember(r, "Parent"), "EntryID").ToString(), GetMember(folder, "EntryID").ToString());
  // The custom message class is derived from IPM.Contact, so the client still reports the item as
  // a contact. Code that branches on Class sees association items as contacts.
  EXPECT_EQ(GetMember(r, "Class").ToLong(), outlook::olContact) << GetMember(r, "MessageClass").ToString();
  EXPECT_EQ(GetMember(r, "MessageClass").ToString(), "IPM.Contact.QVAssociation") << "the folder's own form";
  EXPECT_FALSE(Id(r).empty());
  EXPECT_EQ(GetMember(r, "FileAs").ToString(), "Ann Lee to Acme");
  EXPECT_EQ(UserText(r, "qvAssociatingEntity"), "Ann Lee");
  EXPECT_EQ(UserText(r, "qvAssociatedEntity"), "Acme");
  EXPECT_EQ(UserText(r, "qvAssociatingEntryID"), Id(contact));
  EXPECT_EQ(UserText(r, "qvAssociatedEntryID"), Id(company));
  EXPECT_EQ(UserText(r, "qvAssociatingSearchKey"), Key(contact));
  EXPECT_EQ(UserText(r, "qvAssociatedSearchKey"), Key(company));
  // The list holds the item's own key first, then the associating side, then the associated side.
  // Each key is closed by a semicolon, the last one included, so a reader that splits the list
  // gets an empty piece at the end.
  EXPECT_EQ(UserText(r, "qvLinks"), Key(r) + ";" + Key(contact) + ";" + Key(company) + ";");
  // The two contacts link each other and the association.
  EXPECT_NE(UserText(contact, "qvLinks").find(Key(company)), std::string::npos);
  EXPECT_NE(UserText(company, "qvLinks").find(Key(contact)), std::string::npos);
  EXPECT_NE(UserText(company, "qvLinks").find(Key(r)), std::string::npos);
}

// Covers both settings on one pair. With duplicates allowed, the second join raises the count from
// 1 to 2; with them refused, the third join leaves it at 2 and answers an existing item.
TEST_F(ShippedAssociationTest, TheSamePairIsJoinedAgainOrFoundAsTheParameterSays) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  const Variant first = Join(contact, company);
  ASSERT_TRUE(first.HoldsObject());

  // "Allow Duplicate Associations" is on by default: a second item.
  EXPECT_NE(Id(Join(company, contact)), Id(first));
  EXPECT_EQ(Count(AssociationFolder()), 2);

  Loaded().held["Allow Duplicate Associations"] = Variant(false);
  // The sides are passed in the opposite order to the first join, so the search for an existing
  // item must match the pair either way round. The item answered still has the contact as its
  // associating side.
  const Variant found = Join(company, contact);
  EXPECT_EQ(Count(AssociationFolder()), 2) << "found, not made";
  EXPECT_EQ(UserText(found, "qvAssociatingEntryID"), Id(contact));
}

TEST_F(ShippedAssociationTest, ATaskAndAContactAreLinkedDirectly) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant task = NewItem("Tasks", "Subject", "Call Ann");
  const std::int32_t associations = Count(AssociationFolder());

  // Nothing is the answer here even though the link succeeds. A caller cannot take an empty answer
  // as a failed join; the checks below look at the task itself.
  EXPECT_FALSE(Join(task, contact).HoldsObject());

  const Variant links = GetMember(task, "Links");
  // The count must hold before the first link is read, so a failure stops the test here. The
  // collection counts from 1.
  ASSERT_EQ(GetMember(links, "Count").ToLong(), 1);
  EXPECT_EQ(Id(GetMember(CallMember(links, "Item", {Variant(1)}), "Item")), Id(contact));
  // Two keys, the task's own and the contact's, against three in a join through a folder: no
  // association item exists whose key could be listed.
  EXPECT_EQ(UserText(task, "qvLinks"), Key(task) + ";" + Key(contact) + ";");
  EXPECT_EQ(Count(AssociationFolder()), associations);
}

TEST_F(ShippedAssociationTest, WithoutTheAssociatedItemNothingIsJoined) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  State().ActivityState = Variant("ImportMDB");

  EXPECT_FALSE(Join(contact, Variant::Nothing()).HoldsObject());

  EXPECT_EQ(State().ActivityState.Text(), "ImportMDB");
  EXPECT_EQ(Count(AssociationFolder()), 0);
  // The contact has no link list at all, not even one with its own key, so the missing side must
  // be noticed before anything is written to the present one.
  EXPECT_EQ(UserText(contact, "qvLinks"), "(none)");
}

TEST_F(ShippedAssociationTest, AnAssociationFolderWhoseRightsRefuseNewItemsGetsNone) {
  const Variant contact = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  // Reviewers only, the current user among them.
  mapi::WriteAcl(*set.Folder("Associations\\Contacts to Companies"),
                 {{mapi::kAclDefaultMember, {}, "Default", mapi::rights::ReadAny | mapi::rights::Visible}});

  // The rights written above let members read and see the folder but do not include creating
  // items. The refusal must come before the two sides are linked, otherwise the contact would list
  // a company with no association item behind the link.
  EXPECT_FALSE(Join(contact, company).HoldsObject());

  EXPECT_EQ(Count(AssociationFolder()), 0);
  EXPECT_EQ(UserText(contact, "qvLinks"), "(none)");
}

}  // namespace
}  // namespace qv::session
