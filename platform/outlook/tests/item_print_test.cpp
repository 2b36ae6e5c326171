// Item.PrintOut: the client's memo style (the item's name, its header
// fields that have a value, then its body) on the default printer, from the
// object model and from the built-in Print of an item window or an explorer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/office/button.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/office.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/item_print.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/windows/printers.h"
#include "platform/windows/test_support/pdf_reading.h"

namespace qv::outlook::testing {
namespace {

using win::PrintLine;

// Prints items to a PDF printer set up under the test's own folder and compares the recorded jobs
// with the memo expected. SetUp adds that printer after the client has started, and it becomes the
// default as the first one added. Printing is reached by member name, by a direct call and through
// the built-in buttons, while one test builds the job with MemoStyleJob and prints nothing. Jobs
// pile up over a test, so sizes and indexes count from its start.
class ItemPrintTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    Start("11.0");
    env.Printers().AddPdfPrinter("Quorvel PDF", (env.Root() / "printed").string());
  }
  const std::vector<win::PrintedJob>& Jobs() { return env.Printers().Jobs(); }
};

// Turns the outcome into a number to compare: 0 when print returns, else the number of the
// AutomationError. An exception of another type is not caught and fails the test.
std::int32_t PrintOutError(const std::function<void()>& print) {
  try {
    print();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

TEST_F(ItemPrintTest, AContactPrintsItsNameFieldsWithAValueAndBodyIntoOnePdf) {
  auto ada = SavedContact("Ada Lovelace");
  ada->SetField("CompanyName", "Analytical Engines");
  ada->SetField("Email1Address", "ada@example.com");
  ada->SetField("Body", "Wrote the first program.\nNotes on the engine.");
  ada->Save();
  // Called by member name through a Variant, the way a script reaches the item, and not as the C++
  // method.
  CallMember(Variant(ObjectPtr(ada)), "PrintOut", {});

  ASSERT_EQ(Jobs().size(), 1u);
  const win::PrintedJob& job = Jobs()[0];
  EXPECT_EQ(job.printer, "Quorvel PDF");
  EXPECT_EQ(job.title, "Ada Lovelace");
  ASSERT_EQ(job.pages.size(), 1u);
  // The order counts: heading, fields, an empty line, then the body. The body is one text line
  // that keeps its line break inside, not two lines.
  EXPECT_EQ(job.pages[0].lines,
            (std::vector<PrintLine>{PrintLine::HeadingLine("Ada Lovelace"), PrintLine::FieldLine("Full Name", "Ada Lovelace"),
                                    PrintLine::FieldLine("Company", "Analytical Engines"),
                                    PrintLine::FieldLine("E-mail", "ada@example.com"), PrintLine::TextLine(""),
                                    PrintLine::TextLine("Wrote the first program.\nNotes on the engine.")}))
      << "a field without a value (Job Title, phones) is left out";
  EXPECT_EQ(std::filesystem::path(job.file).filename(), "1-Ada Lovelace.pdf");
  // Reads the text back from the file itself, since the recorded lines alone would not show that
  // they reached the PDF.
  const std::string text = win::test::PdfText(job.file);
  for (const char* shown : {"Full Name", "Analytical Engines", "ada@example.com", "Notes on the engine."}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  }
  EXPECT_EQ(session->Actions().back(), "PrintOut: Ada Lovelace") << "still recorded as the client's action";
}

TEST_F(ItemPrintTest, EachKindPrintsTheHeaderFieldsOfItsMemoStyle) {
  struct Case {
    std::int32_t type;
    std::function<void(Item&)> fill;
    std::vector<PrintLine> header;
  };
  const std::vector<Case> cases = {
      {olTaskItem,
       [](Item& t) {
         t.SetField("Subject", "Oil the engine");
         // Stored numbers print as words or with a unit: status 1 becomes "In Progress" and 50
         // becomes "50%".
         t.SetField("Status", Variant::Long(1));
         t.SetField("PercentComplete", Variant::Long(50));
       },
       {PrintLine::FieldLine("Subject", "Oil the engine"), PrintLine::FieldLine("Status", "In Progress"),
        PrintLine::FieldLine("% Complete", "50%")}},
      {olMailItem,
       [](Item& m) {
         // The subject is set first yet expected last, after To and Cc: the order printed is that
         // of the memo style, not of the edits.
         m.SetField("Subject", "Bernoulli numbers");
         m.RecipientList()->SetNamesOfType(olTo, "Charles Babbage");
         m.RecipientList()->SetNamesOfType(olCC, "Mary Somerville");
       },
       {PrintLine::FieldLine("To", "Charles Babbage"), PrintLine::FieldLine("Cc", "Mary Somerville"),
        PrintLine::FieldLine("Subject", "Bernoulli numbers")}},
      {olAppointmentItem,
       [](Item& a) {
         a.SetField("Subject", "Demonstration");
         a.SetField("Location", "Dorset Street");
       },
       {PrintLine::FieldLine("Subject", "Demonstration"), PrintLine::FieldLine("Location", "Dorset Street")}},
  };
  for (const auto& c : cases) {
    auto item = NewItem(c.type);
    c.fill(*item);
    win::PrintJob job = MemoStyleJob(*item);
    ASSERT_EQ(job.pages.size(), 1u);
    std::vector<PrintLine> header;
    for (const auto& line : job.pages[0].lines) {
      // These captions are dropped because the cases set no such field, so a row has no value to
      // expect for them; the remaining fields must match in number and order.
      if (line.kind == PrintLine::Kind::Field && line.caption != "Start" && line.caption != "End" &&
          line.caption != "Due Date" && line.caption != "From" && line.caption != "Sent") {
        header.push_back(line);
      }
    }
    EXPECT_EQ(header, c.header) << item->TypeName();
    EXPECT_EQ(job.pages[0].lines.front(), PrintLine::HeadingLine(job.title)) << item->TypeName();
    EXPECT_EQ(job.title, item->Subject());
  }
}

TEST_F(ItemPrintTest, WithoutADefaultPrinterPrintOutRaisesThePrinterErrorAndPrintsNothing) {
  auto ada = SavedContact("Ada Lovelace");
  env.Printers().AddPdfPrinter("Archive", (env.Root() / "archive").string());
  env.Printers().Remove("Quorvel PDF");
  // Makes sure of the starting point: the default printer was the one removed, and Archive, though
  // still installed, has not moved up into its place.
  ASSERT_EQ(env.Printers().DefaultPrinter(), "");
  EXPECT_EQ(PrintOutError([&] { CallMember(Variant(ObjectPtr(ada)), "PrintOut", {}); }), win::kPrinterError);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_FALSE(std::filesystem::exists(env.Root() / "archive")) << "another printer is not taken instead";
}

TEST_F(ItemPrintTest, PrintOutPrintsOnTheDefaultPrinterAsItIsNow) {
  env.Printers().AddPdfPrinter("Archive", (env.Root() / "archive").string());
  auto ada = SavedContact("Ada Lovelace");
  // Archive is already installed here but was added second, so this first job still goes to
  // Quorvel PDF.
  ada->PrintOut();
  env.Printers().SetDefaultPrinter("Archive");
  // The same item printed again goes to the other printer, so the default is looked up at each
  // print and not kept from the first.
  ada->PrintOut();
  ASSERT_EQ(Jobs().size(), 2u);
  EXPECT_EQ(Jobs()[0].printer, "Quorvel PDF");
  EXPECT_EQ(Jobs()[1].printer, "Archive");
  EXPECT_EQ(std::filesystem::path(Jobs()[1].file).parent_path(), env.Root() / "archive");
}

TEST_F(ItemPrintTest, TheBuiltInPrintOfAWindowPrintsItsItemAndOfAnExplorerEachSelectedItem) {
  auto ada = SavedContact("Ada Lovelace");
  auto charles = SavedContact("Charles Babbage");
  office::FindCriteria print;
  print.id = 4;
  // Searches inside popup menus too, not just the controls that sit directly on a bar.
  print.recursive = true;

  auto window = charles->Display();
  // FindControl gives a general control; the cast yields null if nothing was found or it is no
  // button, which the assertion catches before Execute.
  auto windowPrint = std::dynamic_pointer_cast<office::CommandBarButton>(window->Bars()->Bars()->FindControl(print));
  ASSERT_TRUE(windowPrint);
  windowPrint->Execute();
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].title, "Charles Babbage");

  auto explorer = OpenExplorer(olFolderContacts);
  explorer->Select({ada, charles});
  auto explorerPrint = std::dynamic_pointer_cast<office::CommandBarButton>(explorer->Bars()->Bars()->FindControl(print));
  ASSERT_TRUE(explorerPrint);
  explorerPrint->Execute();
  // One job from the window and two from the explorer make three, with the explorer's in the order
  // of the selection.
  ASSERT_EQ(Jobs().size(), 3u);
  EXPECT_EQ(Jobs()[1].title, "Ada Lovelace");
  EXPECT_EQ(Jobs()[2].title, "Charles Babbage");

  int cancelled = 0;
  // The handler hears the click before the client's own print runs, so setting the second argument
  // can still hold it back: the click is counted once and the jobs stay at three.
  auto veto = explorerPrint->Events().On("Click", [&](Args& a) {
    ++cancelled;
    a[1] = true;  // CancelDefault: the client's own print does not run
  });
  explorerPrint->Execute();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(Jobs().size(), 3u);
}

}  // namespace
}  // namespace qv::outlook::testing
