// The administrator's road through the program, as the example script
// docs/examples/admin-road.txt walks it on the shipped default folder set:
// a link removed from a company's Contacts page (the association item gone,
// neither item listing the other), the custom fields checked, the report
// definition files made, the folder defaults left alone, the language
// window cancelled, the folder set copied to the public Favorites with
// Send/Receive run, and a form template published to the personal forms
// library.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;
using test::RoadScriptPlace;

// What the road left, read after it in the same session: the association
// folder, each item's link fields and search key, the definition files.
constexpr const char* kAdminRoadAda = "Application.ClientObject.GetFolderByAlias(\"Contacts\").Items.Item(1)";
constexpr const char* kAdminRoadCompany = "Application.ClientObject.GetFolderByAlias(\"Companies\").Items.Item(1)";

std::string AdminRoadFolder(const std::string& path) {
  return "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\" + path + "\"\n";
}
std::string AdminRoadKeyOf(const std::string& item) {
  return "eval Application.ClientObject.GetSearchKey(" + item + ")";
}

std::string AdminRoadChecks() {
  const std::string links = "open 1\nget qvLinks\nclose discard\n";
  return AdminRoadFolder("Associations\\Contacts to Companies") + "items\n" + AdminRoadFolder("Contacts") + links +
         AdminRoadFolder("Companies") + links +
         AdminRoadKeyOf(kAdminRoadAda) + "\n" + AdminRoadKeyOf(kAdminRoadCompany) + "\n" +
         AdminRoadFolder("System\\Report Definitions") + "items\nquit\n";
}

// The value an `eval` line printed ("= x"), without "= " and the line's end.
std::string AdminRoadValue(const std::string& out, const std::string& command) {
  std::string printed = PrintedAfter(out, command);
  if (printed.rfind("= ", 0) == 0) printed = printed.substr(2);
  while (!printed.empty() && printed.back() == '\n') printed.pop_back();
  return printed;
}

// The profile's public store, where the road's lasting changes are read.
class AdminRoadScenario : public ItemEventScenario {
 protected:
  mapi::StorePtr PublicStore() { return mapi::Store::Open((profile() / "public.qvstore").string()); }
  static mapi::FolderPtr Root(mapi::Store& store) {
    return store.GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->FindSubfolder("Quorvel");
  }
  // The root's cached copy, which the public folders' Favorites hold, has
  // the root's EntryID with its 43rd character "8".
  bool RootInFavorites() {
    auto store = PublicStore();
    std::string id = mapi::ToHex(Root(*store)->EntryId());
    id[42] = '8';
    return Try([&] { store->OpenFolder(mapi::FromHexId(id)); });
  }
  // The display name of the Contacts folder's default post form: the folder
  // set's folders are made without one, and a published form of the folder
  // writes it.
  std::string ContactsPostFormName() {
    auto store = PublicStore();
    auto contacts = Root(*store)->FindSubfolder("Contacts");
    if (!contacts) return "(no folder)";
    const auto value = contacts->Get(static_cast<mapi::PropTag>(kAdminRoadDefaultPostName));
    return value ? value->Str() : std::string();
  }
  // PR_DEF_POST_DISPLAYNAME.
  static constexpr std::uint32_t kAdminRoadDefaultPostName = 0x36E6001E;
};

TEST_F(AdminRoadScenario, TheAdministratorsRoadRunsAsAPersonClicksIt) {
  RoadScriptPlace place;
  ASSERT_FALSE(RootInFavorites());
  ASSERT_EQ(ContactsPostFormName(), "");
  const std::string road = qv::testing::SourceText("docs/examples/admin-road.txt");
  ASSERT_FALSE(road.empty());
  auto r = Run(road + AdminRoadChecks());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // 1. Remove Link asks, and Yes removes the association item and the link
  // both ways.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Remove Link\""),
                  "Are you sure you want to remove the link from [Analytical Engines] to [Ada Lovelace]?"))
      << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "items", 1), "(no items)\n") << r.out;
  const std::string adaKey = AdminRoadValue(r.out, AdminRoadKeyOf(kAdminRoadAda));
  const std::string companyKey = AdminRoadValue(r.out, AdminRoadKeyOf(kAdminRoadCompany));
  ASSERT_FALSE(adaKey.empty());
  ASSERT_FALSE(companyKey.empty());
  const std::string adaLinks = PrintedAfter(r.out, "get qvLinks", 1);
  const std::string companyLinks = PrintedAfter(r.out, "get qvLinks", 2);
  ASSERT_EQ(adaLinks.rfind("qvLinks = ", 0), 0U) << adaLinks;
  ASSERT_EQ(companyLinks.rfind("qvLinks = ", 0), 0U) << companyLinks;
  EXPECT_FALSE(Has(adaLinks, companyKey)) << adaLinks;
  EXPECT_FALSE(Has(companyLinks, adaKey)) << companyLinks;

  // 2. The forms dialog with "Check Only?" ticked; its check logs and says
  // how many issues it logged.
  const std::string dialog = PrintedAfter(r.out, "click \"Verify Custom Fields\"");
  EXPECT_TRUE(Has(dialog, "(frmForms)")) << dialog;
  EXPECT_TRUE(Has(dialog, "chkCheckOnly check: [x] \"Check Only?\"")) << dialog;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdOK"), " issue(s) were logged to the System Log folder.")) << r.out;

  // The report definition files: one per folder, spaces as "_".
  const std::string definitions = PrintedAfter(r.out, "items", 2);
  for (const char* file : {"  Contacts.ttx\n", "  Associations_Contacts_to_Companies.ttx\n", "  System_Log.ttx\n"}) {
    EXPECT_TRUE(Has(definitions, file)) << file << " in:\n" << definitions;
  }
  EXPECT_FALSE(Has(definitions, "Contacts to Companies.ttx")) << definitions;

  // Restore Folder Defaults declined: no status window.
  const std::string restore = PrintedAfter(r.out, "click \"Restore Folder Defaults\"");
  EXPECT_TRUE(Has(restore, "This option will reset ALL Quorvel Folder Properties")) << restore;
  EXPECT_FALSE(Has(restore, "(frmStatus)")) << restore;

  // The language window, closed as it was.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"Language Settings\""), "(frmSelectLanguage)")) << r.out;
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click cmdClose"), "(frmSelectLanguage closed)")) << r.out;

  // The set's root in the public Favorites, and Send/Receive run.
  EXPECT_TRUE(RootInFavorites());
  EXPECT_TRUE(Has(PrintedAfter(r.out, "actions"), "SendReceive")) << r.out;

  // 3. The template post published to the personal forms library: asked,
  // published, and the Contacts folder's new posts take its form by name.
  const std::string publish = PrintedAfter(r.out, "click \"Publish Forms to Personal Forms Library\"");
  EXPECT_TRUE(Has(publish, "Publish 1 forms to Personal Forms Library?")) << publish;
  EXPECT_TRUE(Has(publish, "Publishing 1 forms...")) << publish;
  EXPECT_NE(ContactsPostFormName(), "");
}

}  // namespace
}  // namespace qv::host
