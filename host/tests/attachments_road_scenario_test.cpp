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

}  // namespace
}  // namespace qv::host
