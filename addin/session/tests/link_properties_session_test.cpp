// The link and key properties in the running session: the client with the
// shipped default folder set in the user's mailbox, the connection loaded and
// the start-up run, contacts then linked into other items through the
// published ClientObject.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>
#include <vector>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/links/link_properties.h"
#include "addin/links/link_recordset.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/entryid.h"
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

// Checks where a link made by AddLink ends up, which depends on the item that takes it: the
// company gets rows in a recordset field and keys in its link list but no Outlook link, while the
// task gets an Outlook link and has its contact fields filled. Each test saves the items, links
// them, saves the target again and then reads the target fetched by its EntryID, so the order of
// these steps matters.
class LinkPropertiesSessionTest : public test::StartedSessionTest {
 protected:
  // A saved item of the folder of the alias, with these text user
  // properties (as its form holds them).
  Variant SavedItem(const std::string& alias, std::int32_t type, const std::string& nameField, const std::string& name,
                    const std::vector<std::string>& properties = {}) {
    Variant folder = CallMember(clientObject, "GetFolderByAlias", {Variant(alias)});
    Variant item = CallMember(GetMember(folder, "Items"), "Add", {Variant::Long(type)});
    LetMember(item, nameField, Variant(name));
    // The fields are added before the save, so they are already on the item when AddLink runs.
    // Type 1 is Outlook's olText.
    for (const auto& property : properties) {
      CallMember(GetMember(item, "UserProperties"), "Add", {Variant(property), Variant::Long(1)});
    }
    CallMember(item, "Save");
    return item;
  }
  Variant Reopened(const Variant& item) {
    return CallMember(clientObject, "GetItemFromID", {GetMember(item, "EntryID")});
  }
  // Counts Outlook's own Links collection, which is separate from the link recordset and the link
  // list held in user properties.
  static std::int32_t OutlookLinks(const Variant& item) { return GetMember(GetMember(item, "Links"), "Count").ToLong(); }
  static std::string IdOf(const Variant& item) { return GetMember(item, "EntryID").ToString(); }
  std::string KeyOf(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); }

};

TEST_F(LinkPropertiesSessionTest, AContactLinkedIntoACompanyIsStoredInItsLinkRecordsetAndListOnly) {
  const Variant company = SavedItem("Companies", outlook::olContactItem, "CompanyName", "Acme");
  const Variant ann = SavedItem("Contacts", outlook::olContactItem, "FullName", "Ann Lee");
  const Variant bob = SavedItem("Contacts", outlook::olContactItem, "FullName", "Bob Ray");

  CallMember(clientObject, "AddLink", {company, ann});
  CallMember(clientObject, "AddLink", {company, bob});
  // Linking Ann a second time adds nothing: the rows and keys below are still Ann, then Bob.
  CallMember(clientObject, "AddLink", {company, ann});
  // The company is fetched again by EntryID below, so what AddLink put on it is saved first.
  CallMember(company, "Save");

  const Variant again = Reopened(company);
  ASSERT_TRUE(again.IsObject());
  EXPECT_EQ(OutlookLinks(again), 0);
  const links::LinkRecordsetRead read = links::ReadLinkRecordsetText(UserText(again, links::kLinksRecordsetField));
  // Ends the test with the reader's own message before read.recordset is dereferenced, should the
  // text not have been read.
  ASSERT_EQ(read.stored, links::StoredLinks::Read) << read.problem;
  EXPECT_EQ(links::LinkRowEntryIds(*read.recordset), (std::vector<std::string>{IdOf(ann), IdOf(bob)}));
  // The recordset rows identify contacts by EntryID, while this list uses search keys, each closed
  // by a semicolon. The company's own key is not in it.
  EXPECT_EQ(UserText(again, links::kLinkListField), KeyOf(ann) + ";" + KeyOf(bob) + ";");
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();
}

TEST_F(LinkPropertiesSessionTest, ATaskKeepsItsOutlookLinkAndTakesTheContactsKeyFields) {
  const Variant ann = SavedItem("Contacts", outlook::olContactItem, "FullName", "Ann Lee");
  // These three fields are the ones expected to be filled from Ann on linking: her EntryID, her
  // search key and her name.
  const Variant task = SavedItem("Tasks", outlook::olTaskItem, "Subject", "Call Ann",
                                 {links::PrimaryEntryIdField("Contact"), links::PrimarySearchKeyField("Contact"),
                                  links::PrimaryNameField("Contact")});

  CallMember(clientObject, "AddLink", {task, ann});
  CallMember(task, "Save");

  const Variant again = Reopened(task);
  ASSERT_TRUE(again.IsObject());
  // The same AddLink call that leaves the company with 0 Outlook links gives the task 1.
  EXPECT_EQ(OutlookLinks(again), 1);
  EXPECT_EQ(UserText(again, links::PrimaryEntryIdField("Contact")), IdOf(ann));
  EXPECT_EQ(UserText(again, links::PrimarySearchKeyField("Contact")), KeyOf(ann));
  EXPECT_EQ(UserText(again, links::PrimaryNameField("Contact")), "Ann Lee");
  // The recordset field was not among the properties given to the task, and after linking it still
  // reads "(none)", where the company's held two rows.
  EXPECT_EQ(UserText(again, links::kLinksRecordsetField), "(none)");
  EXPECT_TRUE(env.User().Boxes().empty()) << env.User().BoxTexts().front();
}

}  // namespace
}  // namespace qv::session
