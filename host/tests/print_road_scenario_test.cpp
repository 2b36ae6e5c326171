// The Print button through the program, on the shipped default folder set:
// a contact of the set printed by the print component from the folder view
// and from her window (a PDF each in the profile's "printed" folder, on the
// program's printer); two contacts and a task of the user's own folders
// printed as copies on a printer chosen in the Print dialog, the former
// default printer back ten seconds later, the task's public copy left in
// place, and no file of the printout left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "platform/windows/desktop.h"
#include "platform/windows/printers.h"
#include "platform/windows/test_support/pdf_reading.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

// What a script reaches to install a printer of the test's own on the
// running desktop and to read the default printer:
// CreateObject("PrintRoad.Printers").Install(name, folder), .DefaultPrinter.
class PrintRoadPrinters : public Object {
 public:
  std::string TypeName() const override { return "PrintRoadPrinters"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Method<PrintRoadPrinters>("Install", [](PrintRoadPrinters&, Args& a) {
        ArgCount(a, 2, 2, "Install");
        return Variant(win::CurrentPrinters().AddPdfPrinter(a[0].ToString(), a[1].ToString()));
      });
      t.Property<PrintRoadPrinters>("DefaultPrinter",
                                    [](PrintRoadPrinters&) { return Variant(win::CurrentPrinters().DefaultPrinter()); });
      return t;
    }();
    return table;
  }
};

// The program's temporary folder, for the length of a test: what a
// printout leaves there can be seen.
class PrintRoadTemp {
 public:
  PrintRoadTemp() {
    if (const char* was = std::getenv("TMPDIR")) {
      had_ = true;
      was_ = was;
    }
    ::setenv("TMPDIR", folder.String().c_str(), 1);
  }
  ~PrintRoadTemp() {
    if (had_) ::setenv("TMPDIR", was_.c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  PrintRoadTemp(const PrintRoadTemp&) = delete;
  PrintRoadTemp& operator=(const PrintRoadTemp&) = delete;

  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  qv::testing::TempFolder folder{"print-road-temp"};

 private:
  bool had_ = false;
  std::string was_;
};

class PrintRoadScenario : public ItemEventScenario {
 protected:
  static std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  ScopedProgId printers{"PrintRoad.Printers",
                        [] { return std::static_pointer_cast<Object>(std::make_shared<PrintRoadPrinters>()); }};
};

constexpr const char* kPrintRoadDefault = "eval CreateObject(\"PrintRoad.Printers\").DefaultPrinter";

TEST_F(PrintRoadScenario, AContactOfTheSetIsPrintedByThePrintComponentFromTheFolderAndFromHerWindow) {
  onVirtualClock = true;
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Ada Lovelace\"\n"
               "set Email1Address ada@example.com\n"
               "close save\n"
               "select 1\n"
               "click \"QV Print\"\n"
               "open 1\n"
               "click \"QV Print\"\n"
               "close\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;
  EXPECT_FALSE(Has(r.out, "[print]")) << "no Print dialog: " << r.out;
  const auto printed = profile() / "printed";
  ASSERT_EQ(Files(printed), (std::vector<std::string>{"1-Ada Lovelace.pdf", "2-Ada Lovelace.pdf"})) << r.out;
  for (const char* file : {"1-Ada Lovelace.pdf", "2-Ada Lovelace.pdf"}) {
    const std::string text = win::test::PdfText((printed / file).string());
    EXPECT_TRUE(Has(text, "Ada Lovelace")) << file << text;
    EXPECT_TRUE(Has(text, "ada@example.com")) << file << text;
  }
  EXPECT_EQ(CountOf(r.trace, "modCommandBar oCommandBarButton_Click - QV Print|1|Print Initialize"), 2U);
}

TEST_F(PrintRoadScenario, TheUsersOwnItemsPrintAsCopiesOnTheChosenPrinterAndTheDefaultComesBack) {
  onVirtualClock = true;
  qv::testing::TempFolder laser{"print-road-laser"};
  PrintRoadTemp temp;
  auto r = Run("eval CreateObject(\"PrintRoad.Printers\").Install(\"Office Laser\", \"" + laser.String() + "\")\n" +
               // Bea of the set, and a task of the user's own Tasks sent to
               // her: its public copy lies in the set's Tasks.
               Folder("Contacts") +
               "new\n"
               "set FullName \"Bea Link\"\n"
               "set Email1Address bea@example.com\n"
               "close save\n"
               "folder Tasks\n"
               "new\n"
               "set Subject \"Plan review\"\n"
               "to bea@example.com\n"
               "save\n"
               "close save\n" +
               Folder("Tasks") +
               "items\n"
               // Two contacts of the user's own Contacts, each with a field
               // of the user's own.
               "folder Contacts\n"
               "new\n"
               "set FullName \"Ada Lovelace\"\n"
               "set Email1Address ada@example.com\n"
               "set Hobby chess\n"
               "close save\n"
               "new\n"
               "set FullName \"Charles Babbage\"\n"
               "set Hobby engines\n"
               "close save\n"
               "select 1 2\n"
               "click \"QV Print\"\n"
               "Office Laser\n" +
               kPrintRoadDefault + "\n" +
               "wait 9\n" + kPrintRoadDefault + "\n" +
               "wait 1\n" + kPrintRoadDefault + "\n" +
               // The task, then the dialog cancelled.
               "folder Tasks\n"
               "select 1\n"
               "click \"QV Print\"\n"
               "Office Laser\n"
               "click \"QV Print\"\n"
               "cancel\n" +
               kPrintRoadDefault + "\n" + Folder("Tasks") +
               "items\n"
               "folder Contacts\n"
               "items\n"
               "folder \"Deleted Items\"\n"
               "items\n"
               "wait 10\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.out, "error:")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "items", 1), "1. TaskItem  Plan review\n") << r.out;

  // The Print dialog, the chosen printer the default for ten seconds, then
  // the program's own again.
  EXPECT_TRUE(Has(PrintedAfter(r.out, "click \"QV Print\""), "[print]")) << r.out;
  EXPECT_EQ(PrintedAfter(r.out, kPrintRoadDefault, 1), "= Office Laser\n");
  EXPECT_EQ(PrintedAfter(r.out, kPrintRoadDefault, 2), "= Office Laser\n");
  EXPECT_EQ(PrintedAfter(r.out, kPrintRoadDefault, 3), "= Quorvel PDF\n");
  EXPECT_EQ(PrintedAfter(r.out, kPrintRoadDefault, 4), "= Office Laser\n") << "the dialog cancelled changes nothing";

  // A PDF each on the chosen printer, as the client prints a contact and
  // a task; nothing on the program's printer.
  ASSERT_EQ(Files(laser.Path()),
            (std::vector<std::string>{"1-Ada Lovelace.pdf", "2-Charles Babbage.pdf", "3-Plan review.pdf"}))
      << r.out;
  EXPECT_TRUE(Has(win::test::PdfText((laser.Path() / "1-Ada Lovelace.pdf").string()), "ada@example.com"));
  EXPECT_TRUE(Has(win::test::PdfText((laser.Path() / "3-Plan review.pdf").string()), "Plan review"));
  EXPECT_EQ(Files(profile() / "printed"), std::vector<std::string>{});

  // The copies are gone, the originals and the task's public copy stay.
  EXPECT_EQ(PrintedAfter(r.out, "items", 2), "1. TaskItem  Plan review\n") << r.out;
  EXPECT_EQ(PrintedAfter(r.out, "items", 3), "1. ContactItem  Ada Lovelace\n2. ContactItem  Charles Babbage\n");
  EXPECT_EQ(PrintedAfter(r.out, "items", 4), "(no items)\n");
  // No file of the printout is left: none in the program folder, none in
  // the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(profile() / "program" / "QVPrint.msg"));
  EXPECT_EQ(temp.Left(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qv::host
