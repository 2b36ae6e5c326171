// Print jobs: a printer that prints into a folder makes one PDF a job, read
// back here as a person's viewer reads it (pdftotext, pdfinfo).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/windows/printers.h"
#include "platform/windows/test_support/pdf_reading.h"
#include "platform/windows/test_support/temp_dir.h"

namespace qv::win {
namespace {

namespace fs = std::filesystem;

// Builds a one-page job whose title is also its heading, followed by two fields and the body. The
// body may hold line breaks; it is still passed as a single text line.
PrintJob ContactJob(const std::string& name, const std::string& body) {
  PrintJob job;
  job.title = name;
  PrintPage page;
  page.lines = {PrintLine::HeadingLine(name), PrintLine::FieldLine("Company", "Analytical Engines"),
                PrintLine::FieldLine("E-mail", "ada@example.com"), PrintLine::TextLine(body)};
  job.pages.push_back(page);
  return job;
}

// Gives the number of the AutomationError thrown, or 0 when the print succeeds. Other exceptions
// pass through and fail the test.
int32_t PrintErrorOf(const std::function<void()>& print) {
  try {
    print();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

TEST(PrintJobs, AJobOnAFolderPrinterBecomesOnePdfWhosePagesCarryItsText) {
  test::TempDir dir;
  Printers printers;
  // Only registers the folder; it is not created until something is printed.
  ASSERT_TRUE(printers.AddPdfPrinter("Quorvel PDF", (dir / "printed")));
  EXPECT_EQ(printers.DefaultPrinter(), "Quorvel PDF") << "the first printer installed is the default";
  EXPECT_FALSE(fs::exists(dir / "printed")) << "the folder is made with the first job";

  // The line break inside the body must come out as two printed lines, and both are looked for
  // below.
  PrintJob job = ContactJob("Ada Lovelace", "Wrote the first program.\r\nNotes on the engine.");
  PrintPage second;
  second.lines = {PrintLine::HeadingLine("Details"), PrintLine::FieldLine("Status", "Active")};
  job.pages.push_back(second);
  PrintedJob printed = printers.PrintOnDefault(job);

  EXPECT_EQ(printed.number, 1);
  EXPECT_EQ(printed.printer, "Quorvel PDF");
  EXPECT_EQ(printed.title, "Ada Lovelace");
  EXPECT_EQ(printed.pages, job.pages);
  // The file name is the job number, a dash and the title.
  EXPECT_EQ(fs::path(printed.file), fs::path(dir / "printed") / "1-Ada Lovelace.pdf");
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].file, printed.file);
  std::vector<std::string> files;
  for (const auto& f : fs::directory_iterator(dir / "printed")) files.push_back(f.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"1-Ada Lovelace.pdf"}) << "one PDF for the job";

  EXPECT_EQ(printed.sheets, 2) << "each page starts a sheet";
  EXPECT_EQ(test::PdfSheets(printed.file), 2);
  EXPECT_EQ(test::PdfTitle(printed.file), "Ada Lovelace");
  // Sheets are counted from 1.
  const std::string first = test::PdfText(printed.file, 1);
  for (const char* text : {"Ada Lovelace", "Company", "Analytical Engines", "E-mail", "ada@example.com",
                           "Wrote the first program.", "Notes on the engine."}) {
    // Each piece is looked for by itself, so the test does not depend on how the reader spaces a
    // label and its value.
    EXPECT_NE(first.find(text), std::string::npos) << text << " in\n" << first;
  }
  EXPECT_EQ(first.find("Status"), std::string::npos) << "the second page is on the second sheet";
  const std::string next = test::PdfText(printed.file, 2);
  EXPECT_NE(next.find("Details"), std::string::npos) << next;
  EXPECT_NE(next.find("Active"), std::string::npos) << next;
}

TEST(PrintJobs, APageLongerThanASheetGoesOnToTheNextAndNothingIsLost) {
  test::TempDir dir;
  Printers printers;
  printers.AddPdfPrinter("Quorvel PDF", dir / "printed");
  std::string body;
  // 120 lines are more than one sheet holds. The exact number of sheets depends on the layout, so
  // the test asks for at least two and compares the count with the PDF itself.
  for (int i = 1; i <= 120; ++i) body += "Line " + std::to_string(i) + " of the notes\n";
  body += "The very last line";
  PrintedJob printed = printers.PrintOnDefault(ContactJob("Long Notes", body));
  EXPECT_GE(printed.sheets, 2);
  EXPECT_EQ(test::PdfSheets(printed.file), printed.sheets);
  EXPECT_NE(test::PdfText(printed.file, 1).find("Line 1 of the notes"), std::string::npos);
  EXPECT_NE(test::PdfText(printed.file, printed.sheets).find("The very last line"), std::string::npos);
  const std::string all = test::PdfText(printed.file);
  for (int i = 1; i <= 120; ++i) {
    EXPECT_NE(all.find("Line " + std::to_string(i) + " of the notes\n"), std::string::npos) << i;
  }
}

TEST(PrintJobs, AJobPrintsOnThePrinterNamedNotOnTheDefault) {
  test::TempDir dir;
  Printers printers;
  printers.AddPdfPrinter("Quorvel PDF", dir / "default");
  printers.AddPdfPrinter("Archive", dir / "archive");
  // Added without a folder, so its jobs are recorded but leave no file and count no sheets.
  printers.Add("Office Printer");
  // Printer names are found whatever their case.
  PrintedJob onArchive = printers.Print("archive", ContactJob("Ada Lovelace", ""));
  EXPECT_EQ(onArchive.printer, "Archive") << "the printer's own spelling";
  EXPECT_EQ(fs::path(onArchive.file), fs::path(dir / "archive") / "1-Ada Lovelace.pdf");
  EXPECT_FALSE(fs::exists(dir / "default")) << "nothing on the default printer";
  EXPECT_EQ(printers.DefaultPrinter(), "Quorvel PDF") << "printing does not change the default";
  EXPECT_EQ(printers.OutputFolder("ARCHIVE"), dir / "archive");

  PrintedJob onPaper = printers.Print("Office Printer", ContactJob("Charles Babbage", ""));
  EXPECT_EQ(onPaper.number, 1) << "each printer counts its own jobs";
  EXPECT_EQ(onPaper.file, "") << "a printer without a folder writes no file";
  EXPECT_EQ(onPaper.sheets, 0);
  // Jobs is one list for all printers in the order of printing, while the numbers run per printer.
  ASSERT_EQ(printers.Jobs().size(), 2u) << "yet every job is recorded";
  EXPECT_EQ(printers.Jobs()[1].printer, "Office Printer");
  EXPECT_EQ(printers.Jobs()[1].title, "Charles Babbage");
}

TEST(PrintJobs, WithoutADefaultOrWithAnUnknownPrinterItIsThePrinterError) {
  test::TempDir dir;
  Printers none;
  EXPECT_EQ(PrintErrorOf([&] { none.PrintOnDefault(ContactJob("Ada", "")); }), kPrinterError);

  Printers removed;
  removed.AddPdfPrinter("Quorvel PDF", dir / "printed");
  removed.AddPdfPrinter("Archive", dir / "archive");
  // The first printer added was the default. Removing it leaves no default at all, although
  // Archive is still installed.
  removed.Remove("Quorvel PDF");
  ASSERT_EQ(removed.DefaultPrinter(), "");
  EXPECT_EQ(PrintErrorOf([&] { removed.PrintOnDefault(ContactJob("Ada", "")); }), kPrinterError)
      << "another printer installed is not taken for the default";
  EXPECT_EQ(PrintErrorOf([&] { removed.Print("Nowhere", ContactJob("Ada", "")); }), kPrinterError);
  // These prints fail before a printer is found, so they leave no record, unlike a print that
  // fails on writing its file.
  EXPECT_TRUE(removed.Jobs().empty()) << "nothing printed, nothing recorded";
  EXPECT_FALSE(fs::exists(dir / "archive"));
  EXPECT_FALSE(fs::exists(dir / "printed"));
}

TEST(PrintJobs, NumbersGoOnAfterThePrintoutsAlreadyInTheFolder) {
  test::TempDir dir;
  // The highest number in the folder decides. "7-Old Printout.pdf" and "12.pdf" count; 99 does not
  // because the file is no PDF, nor 40 because the name does not begin with the number. The next
  // job is therefore 12 + 1 = 13.
  dir.Write("printed/7-Old Printout.pdf", "%PDF");
  dir.Write("printed/12.pdf", "%PDF");
  dir.Write("printed/99-notes.txt", "not a printout");
  dir.Write("printed/x-40.pdf", "not ours");
  Printers printers;
  printers.AddPdfPrinter("Quorvel PDF", dir / "printed");
  EXPECT_EQ(printers.PrintOnDefault(ContactJob("Ada Lovelace", "")).number, 13);
  // A file that comes after the printer counted takes nothing away.
  dir.Write("printed/14-Ada Lovelace.pdf", "someone else's");
  // Job 14 would get the name of the file just written, so the number moves on to 15 and that file
  // keeps its content.
  PrintedJob next = printers.PrintOnDefault(ContactJob("Ada Lovelace", ""));
  EXPECT_EQ(next.number, 15);
  EXPECT_EQ(dir.Read("printed/14-Ada Lovelace.pdf"), "someone else's");
}

TEST(PrintJobs, AFolderThatCannotBeWrittenFailsThePrintAndKeepsTheRecord) {
  test::TempDir dir;
  // A plain file already has the name of the output folder, so the folder cannot be made.
  dir.Write("printed", "a file where the folder should be");
  Printers printers;
  printers.AddPdfPrinter("Quorvel PDF", dir / "printed");
  EXPECT_EQ(PrintErrorOf([&] { printers.PrintOnDefault(ContactJob("Ada Lovelace", "")); }), kPrinterError);
  // The printer was found, so the job stays recorded even though the call raised an error; its
  // empty file name tells that nothing was written.
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].file, "");
}

TEST(PrintJobs, TextThatIsNoValidUtf8StillPrints) {
  test::TempDir dir;
  Printers printers;
  printers.AddPdfPrinter("Quorvel PDF", dir / "printed");
  PrintedJob printed = printers.PrintOnDefault(ContactJob("Caf\xE9 \x01Owner", "Bad \xFF\xFE bytes\x07 and a tab\there"));
  // The control byte 01 becomes "_", while the byte E9 stays in the name although it is not valid
  // UTF-8.
  EXPECT_EQ(fs::path(printed.file).filename(), "1-Caf\xE9 _Owner.pdf");
  const std::string text = test::PdfText(printed.file);
  EXPECT_NE(text.find("Bad"), std::string::npos) << text;
  // The control byte 07 leaves no trace between "bytes" and "and". The search stops before the
  // tab, so how a tab prints is left open.
  EXPECT_NE(text.find("bytes and a tab"), std::string::npos) << text;
}

TEST(PrintJobs, FileNamesOfJobs) {
  struct Case {
    int number;
    std::string title, file;
  };
  // Characters Windows forbids in names, and control characters, become "_". Dots and spaces at
  // the end are cut, so "Report. . " gives "Report" and ".." leaves nothing; an empty title also
  // drops the dash. At most 120 bytes of the title are kept: in the last case the accented letter
  // would end at byte 121, so the cut falls at 119 and the "z" goes too.
  const std::vector<Case> cases = {
      {1, "Ada Lovelace", "1-Ada Lovelace.pdf"},
      {2, "", "2.pdf"},
      {3, "a/b\\c:d*e?f\"g<h>i|j", "3-a_b_c_d_e_f_g_h_i_j.pdf"},
      {4, "Report. . ", "4-Report.pdf"},
      {5, "..", "5.pdf"},
      {6, "Tab\there\nnew", "6-Tab_here_new.pdf"},
      {7, std::string(300, 'x'), "7-" + std::string(120, 'x') + ".pdf"},
      // 119 bytes and a two-byte letter: the letter is left out whole.
      {8, std::string(119, 'x') + "\xC3\xA9" + "z", "8-" + std::string(119, 'x') + ".pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintFileName(c.number, c.title), c.file) << c.title;
}

}  // namespace
}  // namespace qv::win
