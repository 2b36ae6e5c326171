// The road of mail attachments into the document store, on the shipped
// default folder set, as the example script docs/examples/attachments-road.txt
// walks it on a virtual clock: a received mail with a hostile name and two
// names alike, filed by the mail timer, leaves three linked document items
// and shortcuts; with the documents kept as files they lie in the contact's
// sub-folder (its name made safe) of the documents folder, none outside and
// none written over, and no temporary file stays; a script strips an open
// mail; a company's Contacts page hands out the contact picked in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "host/tests/item_scenario_fixture.h"
#include "platform/windows/private_temp_folder.h"
#include "testing/source_tree.h"
#include "testing/temp_folder.h"
#include "testing/webdav_server.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::RoadScriptPlace;

std::set<std::string> AttachmentsRoadFiles(const std::filesystem::path& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) out.insert(std::filesystem::relative(e.path(), dir).generic_string());
  }
  return out;
}

TEST_F(ItemEventScenario, TheExampleAttachmentsRoadMovesMailAttachmentsIntoTheDocumentStore) {
  // The program's temporary folders go to a folder of the test's own.
  ::qv::testing::PrivateTmpDir tmpDir;
  onVirtualClock = true;
  RoadScriptPlace place;
  win::PrivateTempFolder outside("quorvel-road-");
  const std::filesystem::path documents = outside.Path() / "documents";
  std::filesystem::create_directories(documents / "__Bea Link");
  // A file of the name the first picture takes stays as it is.
  std::ofstream(documents / "__Bea Link" / "image001.png") << "kept";
  std::string road = qv::testing::SourceText("docs/examples/attachments-road.txt");
  ASSERT_FALSE(road.empty());
  for (std::size_t at; (at = road.find("/tmp/quorvel-road-documents")) != std::string::npos;) {
    road.replace(at, std::string("/tmp/quorvel-road-documents").size(), documents.string());
  }
  auto r = Run(road);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // Filed by the timer: three document items linked to Bea, shortcuts in
  // the mail.
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 2),
            "1. PostItem  ____report.pdf\n2. PostItem  image001.png\n3. PostItem  image001.png\n")
      << r.out;
  // The document item's own key, then the mail's links: Bea and her
  // company (its primary link).
  const std::string links = test::PrintedAfter(r.out, "get qvLinks");
  EXPECT_EQ(std::count(links.begin(), links.end(), ';'), 3) << links;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Count"), "= 3\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName"),
            "= Shortcut to ____report.pdf\n");
  EXPECT_TRUE(InOrder(r.trace, {"modQVL CopyEmailToPublicFolder Initialize", "modQVL RemoveAttachments Initialize",
                                "ClientObject StripAttachments Initialize"}));

  // As files: the contact's sub-folder, its name made one safe name, each
  // file under its own name, nothing written over, nothing outside.
  EXPECT_EQ(AttachmentsRoadFiles(outside.Path()),
            (std::set<std::string>{"documents/__Bea Link/____report.pdf", "documents/__Bea Link/image001.png",
                                   "documents/__Bea Link/image001(2).png", "documents/__Bea Link/image001(3).png",
                                   "documents/bea-report.eml"}));
  std::ifstream kept(documents / "__Bea Link" / "image001.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName", 2),
            "= Shortcut to " + (documents / "bea-report.eml").string() + "\n");
  // No temporary folder of the stripping stays.
  const char* tmp = std::getenv("TMPDIR");
  const std::filesystem::path temp = tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path();
  for (const auto& e : std::filesystem::directory_iterator(temp)) {
    EXPECT_FALSE(e.path().filename().string().starts_with("quorvel-attachments-")) << e.path();
  }

  // The view control's selection.
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ClientObject.GetViewControlItems().Count"), "= 1\n") << r.out;

  // The stranger's contact: the question, and after Yes the set's contact
  // with the sender's name and address.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "click Add Sender to Contacts"),
                  "Add this Contact to your Quorvel Contacts Folder?"))
      << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "get FullName"), "FullName = Una Known\n") << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "get Email1Address"), "Email1Address = una@outside.example\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "get MessageClass"), "MessageClass = IPM.Contact.QVContact\n");
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "items", 3), "ContactItem  Una Known")) << r.out;
  // The contact's message file went with its private folder.
  for (const auto& e : std::filesystem::directory_iterator(temp)) {
    EXPECT_FALSE(e.path().filename().string().starts_with("quorvel-contact-")) << e.path();
  }
}


// The same road to a web location: "Documents File System Folder" a WebDAV
// folder. The mail filed by the timer puts its files into the contact's
// folder on the server (the "SP" save), a name already there kept and the
// next number taken; a script strips an open mail to the folder; a folder
// the server does not have leaves the attachment in its mail.
TEST_F(ItemEventScenario, MailAttachmentsGoToAWebFolder) {
  qv::testing::TempFolder served{"road-dav"};
  qv::testing::WebDavServer server{served.Path()};
  if (!server.Running()) GTEST_SKIP() << server.WhyNot();
  std::filesystem::create_directories(served.Path() / "dav" / "__Bea Link");
  std::ofstream(served.Path() / "dav" / "__Bea Link" / "image001.png") << "kept";
  const std::string dav = server.Url() + "/dav";
  onVirtualClock = true;
  RoadScriptPlace place;
  auto r = Run(std::string(R"(folder "\\Public Folders\All Public Folders\Quorvel\System\Parameters"
open 50
set Body Yes
close save
new
set Subject "Strip E-Mail Attachments"
set Body Yes
close save
open 36
set Body )") + dav + R"(
close save
open 39
set Body False
close save
folder "\\Public Folders\All Public Folders\Quorvel\Contacts"
new
set FullName "Bea Link"
set Email1Address bea@example.com
set qvDocumentFolder "../Bea Link"
save
close save
receive docs/examples/attachments-road/bea-report.eml
wait 2
folder Inbox
open 1
eval Application.ActiveInspector.CurrentItem.Attachments.Count
eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName
close
receive bea@example.com "Open mail" docs/examples/attachments-road/bea-report.eml
folder Inbox
open 2
eval Application.ClientObject.StripAttachments(Application.ActiveInspector.CurrentItem, ")" + server.Url() + R"(/missing").RecordCount
eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName
eval Application.ClientObject.StripAttachments(Application.ActiveInspector.CurrentItem, ")" + dav + R"(").RecordCount
eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName
close save
quit
)");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  EXPECT_TRUE(InOrder(r.trace, {"modQVL RemoveAttachments Initialize", "ClientObject StripAttachments Initialize"}));

  // On the server: the contact's folder (its name made safe), the first
  // picture under the next free number, the kept file untouched.
  EXPECT_EQ(AttachmentsRoadFiles(served.Path()),
            (std::set<std::string>{"dav/__Bea Link/____report.pdf", "dav/__Bea Link/image001.png",
                                   "dav/__Bea Link/image001(2).png", "dav/__Bea Link/image001(3).png",
                                   "dav/bea-report.eml"}));
  std::ifstream kept(served.Path() / "dav" / "__Bea Link" / "image001.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Count"), "= 3\n")
      << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName"),
            "= Shortcut to " + dav + "/__Bea%20Link/____report.pdf\n")
      << r.out;

  // A folder the server lacks: nothing saved, the attachment stays; then
  // the real folder takes it.
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ClientObject.StripAttachments(Application.ActiveInspector."
                                      "CurrentItem, \"" + server.Url() + "/missing\").RecordCount"),
            "= 0\n")
      << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName", 2),
            "= bea-report.eml\n")
      << r.out;
  // (after the status window the filing of the saved mail showed)
  EXPECT_TRUE(test::PrintedAfter(r.out, "eval Application.ClientObject.StripAttachments(Application.ActiveInspector."
                                        "CurrentItem, \"" + dav + "\").RecordCount")
                  .ends_with("\n= 1\n"))
      << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Attachments.Item(1).DisplayName", 3),
            "= Shortcut to " + dav + "/bea-report.eml\n")
      << r.out;
}

}  // namespace
}  // namespace qv::host
