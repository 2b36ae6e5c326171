// Printing in the program, on the shipped default folder set: the program's
// own printer "Quorvel PDF" prints into the profile's printed folder, one
// PDF a job named by its number and title; an item's own print (the client's
// memo style) and the print component (the item as its form shows it) both
// print there, and the numbers go on from one run to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/session_printer.h"
#include "host/tests/item_scenario_fixture.h"
#include "platform/windows/test_support/pdf_reading.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

std::vector<std::string> PrintedFiles(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& f : std::filesystem::directory_iterator(folder)) files.push_back(f.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(ItemEventScenario, TheProgramsPrinterPrintsAnItemsOwnPrintAndThePrintComponentsIntoThePrintedFolder) {
  const std::string component =
      "eval Execute(\"Set p = CreateObject(\"\"QuorvelUtils.PrintServices\"\") : "
      "Set p.ClientObject = Application.ClientObject : "
      "Set p.Selection = Application.ActiveInspector.CurrentItem : p.QVPrint\")\n";
  auto r = Run(Folder("Contacts") +
               "new\nset FullName \"Ada Lovelace\"\nset CompanyName \"Analytical Engines\"\n"
               "set Email1Address \"ada@example.com\"\nset Body \"Met at the demonstration.\"\nclose save\n"
               "open 1\n"
               "eval TypeName(CreateObject(\"QuorvelUtils.PrintServices\"))\n"
               "eval Application.ActiveInspector.CurrentItem.PrintOut\n" +
               component + "close\nquit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "= PrintServices\n")) << "the program registers the print component at start\n" << r.out;
  const auto printed = PrintedFolderOf(profile());
  ASSERT_EQ(PrintedFiles(printed), (std::vector<std::string>{"1-Ada Lovelace.pdf", "2-Ada Lovelace.pdf"})) << r.out;

  // The item's own print: the memo style's header, then the body.
  const std::string memo = win::test::PdfText((printed / "1-Ada Lovelace.pdf").string());
  for (const char* shown : {"Full Name", "Ada Lovelace", "Company", "Analytical Engines", "E-mail", "ada@example.com",
                            "Met at the demonstration."}) {
    EXPECT_TRUE(Has(memo, shown)) << shown << " in\n" << memo;
  }
  EXPECT_FALSE(Has(memo, "Salutation")) << "no caption of the form";
  // The component's: the contact form's General page as the window shows it.
  const std::string form = win::test::PdfText((printed / "2-Ada Lovelace.pdf").string());
  for (const char* shown : {"General", "Full Name", "Salutation", "Company", "Analytical Engines", "E-mail",
                            "Business Phone", "Status", "Active", "Met at the demonstration."}) {
    EXPECT_TRUE(Has(form, shown)) << shown << " in\n" << form;
  }
  EXPECT_EQ(win::test::PdfTitle((printed / "2-Ada Lovelace.pdf").string()), "Ada Lovelace");
  // The person is told where each printout went, after the command that printed it.
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.PrintOut"),
            "= \nprinted: " + (printed / "1-Ada Lovelace.pdf").string() + "\n");
  EXPECT_TRUE(Has(r.out, "printed: " + (printed / "2-Ada Lovelace.pdf").string() + "\n")) << r.out;

  // A later run goes on numbering after what the folder holds.
  auto again = Run(Folder("Contacts") + "open 1\neval Application.ActiveInspector.CurrentItem.PrintOut\nclose\nquit\n");
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(PrintedFiles(printed),
            (std::vector<std::string>{"1-Ada Lovelace.pdf", "2-Ada Lovelace.pdf", "3-Ada Lovelace.pdf"}));
}

}  // namespace
}  // namespace qv::host
