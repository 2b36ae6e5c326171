// "Verify Custom Fields" of the explorer's product menu in the program, on
// the shipped default folder set: the options dialog opens modeless with
// "Check Only?" ticked, a check logs the differences to the "System Log"
// folder and counts them; an owner's update run adds the fields to the
// folders and its second scan finds nothing left, or, declined, leaves what
// the update logged in the log and counts it; and an update run of a user
// who does not own every folder is refused, naming the folder, while a check
// stays open to that user.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

constexpr const char* kVerifyRun = "modQuorvel VerifyCustomFields Initialize";

class VerifyFieldsScenario : public ItemEventScenario {
 protected:
  // The number of issues a report names ("13 issue(s) were logged ..."),
  // -1 when there is none.
  static long IssuesReported(const std::string& text) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"((\d+) issue\(s\) were logged to the System Log folder\.)"))) return -1;
    return std::stol(m[1]);
  }
  // The items the "System Log" folder lists after `items`.
  static long LogItems(const std::string& listing) {
    long n = 0;
    for (std::size_t at = listing.find("Exception Fields - "); at != std::string::npos;
         at = listing.find("Exception Fields - ", at + 1)) {
      ++n;
    }
    return n;
  }
  // The user's rights on a folder of the set, as its access list's Default
  // entry gives them to everyone the list does not name.
  void RestrictFolder(const std::string& name, std::int32_t rights) {
    auto store = mapi::Store::Open((profile() / "public.qvstore").string());
    auto folder = store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->FindSubfolder("Quorvel")->FindSubfolder(name);
    ASSERT_TRUE(folder) << name;
    mapi::AclEntry everyone;
    everyone.rights = rights;
    mapi::WriteAcl(*folder, {everyone});
  }
};

TEST_F(VerifyFieldsScenario, ACheckLogsTheDifferencesAndCountsThem) {
  auto r = Run(
      "click \"Verify Custom Fields\"\n"
      "click cmdOK\n"
      "No\n" +
      Folder("System\\System Log") +
      "items\n"
      "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string opened = PrintedAfter(r.out, "click \"Verify Custom Fields\"");
  EXPECT_TRUE(Has(opened, "== Verify Custom Fields (frmForms) ==")) << opened;
  EXPECT_TRUE(Has(opened, "chkCheckOnly check: [x] \"Check Only?\"\n")) << opened;
  EXPECT_TRUE(Has(opened, "chkAddToFolder check: [ ] \"Add Fields to Folder?\" (disabled)")) << opened;
  EXPECT_TRUE(Has(opened, "clicked Verify Custom Fields")) << "shown modeless: the click returns at once";

  const std::string ran = PrintedAfter(r.out, "click cmdOK");
  EXPECT_TRUE(Has(ran, "(frmForms closed)")) << ran;
  EXPECT_TRUE(Has(ran, "lblStatus label: \"Verify Custom Fields...\"")) << ran;
  EXPECT_TRUE(Has(ran, "Return to Verify Custom Fields?")) << ran;
  const long issues = IssuesReported(ran);
  EXPECT_GT(issues, 0) << ran;
  // What the check found is in the log, one post a folder, as counted.
  EXPECT_EQ(LogItems(PrintedAfter(r.out, "items")), issues) << r.out;
  EXPECT_EQ(CountOf(r.trace, kVerifyRun), 1u);
}

TEST_F(VerifyFieldsScenario, AnOwnersUpdateRunAndItsSecondScanTakenOrDeclined) {
  const std::string update =
      "click \"Verify Custom Fields\"\n"
      "untick chkCheckOnly\n"
      "tick chkAddToFolder\n"
      "click cmdOK\n";
  const std::string log = Folder("System\\System Log") + "items\n";
  // Declined: what the update run logged stays in the log and is counted.
  auto declined = Run(update + "No\nOK\n" + log + "quit\n");
  ASSERT_EQ(declined.status, 0) << declined.out << declined.err;
  const std::string ran = PrintedAfter(declined.out, "click cmdOK");
  EXPECT_TRUE(Has(ran, "Run another scan now and verify updates were successful?")) << ran;
  const long logged = IssuesReported(ran);
  EXPECT_GT(logged, 0) << ran;
  EXPECT_EQ(LogItems(PrintedAfter(declined.out, "items")), logged) << declined.out;
  EXPECT_EQ(CountOf(declined.trace, kVerifyRun), 1u);

  // Taken (on a fresh profile): the fields are in the folders now, the
  // scan finds nothing and the log starts empty.
  LayFreshProfile();
  auto taken = Run(update + "Yes\nOK\n" + log + "quit\n");
  ASSERT_EQ(taken.status, 0) << taken.out << taken.err;
  const std::string again = PrintedAfter(taken.out, "click cmdOK");
  EXPECT_EQ(IssuesReported(again), 0) << again;
  EXPECT_EQ(LogItems(PrintedAfter(taken.out, "items")), 0) << taken.out;
  EXPECT_EQ(CountOf(taken.trace, kVerifyRun), 2u);
}

TEST_F(VerifyFieldsScenario, AnUpdateRunIsRefusedToAUserWhoDoesNotOwnEveryFolder) {
  // Every right on Contacts but the owner's.
  namespace acl = mapi::rights;
  RestrictFolder("Contacts", acl::ReadAny | acl::Create | acl::EditOwned | acl::DeleteOwned | acl::EditAny |
                                 acl::DeleteAny | acl::CreateSubfolder | acl::Visible);
  auto r = Run(
      "click \"Verify Custom Fields\"\n"
      "untick chkCheckOnly\n"
      "tick chkAddToFolder\n"
      "click cmdOK\n"
      "OK\n"
      // A check stays open to the same user.
      "tick chkCheckOnly\n"
      "click cmdOK\n"
      "No\n"
      "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string refused = PrintedAfter(r.out, "click cmdOK");
  EXPECT_TRUE(Has(refused, "You are not an owner of the folder Contacts. Nothing has been changed.")) << refused;
  EXPECT_FALSE(Has(refused, "(frmForms closed)")) << "the dialog stays for a check";
  const std::string checked = PrintedAfter(r.out, "click cmdOK", 2);
  EXPECT_GT(IssuesReported(checked), 0) << checked;
  EXPECT_EQ(CountOf(r.trace, kVerifyRun), 1u) << "only the check ran";
}

}  // namespace
}  // namespace qv::host
