// gCommonDialog: what each dialog call asks of the dialog, what it writes
// back, the hook's forwarding to the event sink, and the handles it gives
// back on every path.
#include <gtest/gtest.h>

#include <deque>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/std_font.h"
#include "platform/windows/gdi.h"
#include "platform/windows/presenter.h"
#include "platform/windows/system_colors.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

using runtime::test::FakeObject;

// Answers each kind of dialog from a queue (empty: cancelled) and keeps
// every request it was given.
class LayerUser : public win::NullPresenter {
 public:
  // An entry without a value is a cancel too, so a test can script a cancel explicitly or simply
  // leave the queue empty.
  std::deque<std::optional<win::FileDialogResult>> files;
  std::deque<std::optional<win::PrintDialogResult>> prints;
  std::deque<std::optional<win::ColorDialogResult>> colors;
  std::deque<std::optional<win::FontChoice>> fonts;
  std::deque<std::optional<win::PageSetupResult>> pages;
  // The requests are stored as copies and before an answer is taken, so a cancelled dialog leaves
  // its request behind as well.
  std::vector<win::FileDialogRequest> fileRequests;
  std::vector<win::PrintDialogRequest> printRequests;
  std::vector<win::ColorDialogRequest> colorRequests;
  std::vector<win::FontDialogRequest> fontRequests;
  std::vector<win::PageSetupRequest> pageRequests;

  std::optional<win::FileDialogResult> ShowFileDialog(const win::FileDialogRequest& r) override {
    fileRequests.push_back(r);
    return Next(files);
  }
  std::optional<win::PrintDialogResult> ShowPrintDialog(const win::PrintDialogRequest& r) override {
    printRequests.push_back(r);
    return Next(prints);
  }
  std::optional<win::ColorDialogResult> ShowColorDialog(const win::ColorDialogRequest& r) override {
    colorRequests.push_back(r);
    return Next(colors);
  }
  std::optional<win::FontChoice> ShowFontDialog(const win::FontDialogRequest& r) override {
    fontRequests.push_back(r);
    return Next(fonts);
  }
  std::optional<win::PageSetupResult> ShowPageSetupDialog(const win::PageSetupRequest& r) override {
    pageRequests.push_back(r);
    return Next(pages);
  }

 private:
  // Takes the oldest answer. The empty test comes first because front() on an empty deque is
  // undefined, and the answer is copied before pop_front destroys the element.
  template <class T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto v = queue.front();
    queue.pop_front();
    return v;
  }
};

class CommonDialogLayerTest : public testing::EnvironmentTest {
 protected:
  // The order of these members matters: they are built top to bottom and destroyed in reverse. The
  // dialog therefore ends before the hook module it was given, and the presenter scope ends before
  // the user it refers to.
  LayerUser user;
  win::ScopedPresenter usePresenter{user};
  DialogHookModule hooks;
  gCommonDialog dialog{hooks};

  // Only builds a confirmed answer; the test still has to queue it. By default it reports the
  // first filter and no read-only choice.
  static win::FileDialogResult Files(std::vector<std::string> files, std::int32_t index = 1, bool readOnly = false) {
    return win::FileDialogResult{std::move(files), index, readOnly};
  }
};

// Checks both directions: ConvertFilter turns the separators into NULs and closes with two more,
// and SelectedFilter picks a pair of texts by a one-based index. Index n takes texts 2n-1 and 2n,
// so index 2 of the five texts in the colon case gives the third and fourth, "*.msg" and "All".
TEST_F(CommonDialogLayerTest, TheFilterReachesTheDialogAsNulSeparatedTexts) {
  struct FilterCase {
    const char* filter;
    std::string converted;
    std::int32_t index;
    std::string selected;
  };
  using std::string_literals::operator""s;
  // The s suffix keeps the embedded NULs. A plain literal converted to std::string would end at
  // the first one, and the comparison would cover only the first text.
  const std::vector<FilterCase> cases = {
      {"Access Database (*.MDB)|*.MDB", "Access Database (*.MDB)\0*.MDB\0\0"s, 1, "Access Database (*.MDB)\0*.MDB"s},
      {"Text|*.txt|All|*.*", "Text\0*.txt\0All\0*.*\0\0"s, 2, "All\0*.*"s},
      // A colon ends a text too: every later text moves one place along.
      {"Mail: saved|*.msg|All|*.*", "Mail\0 saved\0*.msg\0All\0*.*\0\0"s, 2, "*.msg\0All"s},
      {"Text|*.txt", "Text\0*.txt\0\0"s, 2, ""},
      {"", "\0\0"s, 1, ""},
  };
  for (const FilterCase& c : cases) {
    EXPECT_EQ(gCommonDialog::ConvertFilter(c.filter), c.converted) << c.filter;
    EXPECT_EQ(gCommonDialog::SelectedFilter(c.converted, c.index), c.selected) << c.filter;
  }
  // Index 0 lies below the first pair and selects nothing, just as an index past the last pair
  // does in the table.
  EXPECT_EQ(gCommonDialog::SelectedFilter(gCommonDialog::ConvertFilter("A|*.a"), 0), "");
  // The longest filter accepted is 32767 characters, which the two closing NULs bring to 32769;
  // one character more raises.
  EXPECT_THROW(gCommonDialog::ConvertFilter(std::string(32768, 'x')), AutomationError);
  EXPECT_EQ(gCommonDialog::ConvertFilter(std::string(32767, 'x')).size(), 32769u);
}

TEST_F(CommonDialogLayerTest, AConfirmedOpenWritesTheChoiceBack) {
  user.files.push_back(Files({"/data/crm.mdb"}));
  FileDialogArgs args;
  args.filter = "Access Database (*.MDB)|*.MDB";
  args.fileMustExist = true;
  args.hideReadOnly = true;
  args.flags = 0xFFFF;  // only the options reach the dialog
  args.dlgTitle = "Select Database File";
  ASSERT_TRUE(dialog.CdGetOpenFileName(args));
  ASSERT_EQ(user.fileRequests.size(), 1u);
  const auto& request = user.fileRequests[0];
  EXPECT_EQ(request.flags, ofn::FileMustExist | ofn::HideReadOnly);
  EXPECT_EQ(request.filter, "Access Database (*.MDB)|*.MDB");
  EXPECT_EQ(request.title, "Select Database File");
  EXPECT_EQ(args.fileName, "/data/crm.mdb");
  EXPECT_EQ(args.fileTitle, "crm.mdb");
  // The length is given because the constructor would otherwise stop at the NUL: 23 characters,
  // the NUL and 5 more make 29. Only the selected pair comes back, without the closing NULs.
  EXPECT_EQ(args.filter, std::string("Access Database (*.MDB)\0*.MDB", 29));
  EXPECT_EQ(args.filterIndex, 1);
  EXPECT_EQ(args.flags, ofn::FileMustExist | ofn::HideReadOnly);
  EXPECT_EQ(dialog.APIReturn(), 1);
  EXPECT_FALSE(args.readOnly);

  // The same arguments are used again, so this call starts from the name, flags and filter that
  // the first one wrote back.
  user.files.push_back(Files({"/data/crm.mdb"}, 1, true));
  ASSERT_TRUE(dialog.CdGetOpenFileName(args));
  EXPECT_TRUE(args.readOnly) << "the returned flags carry the read-only choice";
  EXPECT_TRUE(args.flags & ofn::ReadOnly);
}

// No answer is queued, so both calls are cancelled. The old name, title, filter and flags must all
// be cleared, while the filter index ends differently: -1 after an open and 0 after a save.
TEST_F(CommonDialogLayerTest, ACancelledFileDialogClearsItsResults) {
  struct CancelCase {
    bool save;
    std::int32_t filterIndex;
  };
  for (const CancelCase& c : {CancelCase{false, -1}, CancelCase{true, 0}}) {
    FileDialogArgs args;
    args.fileName = "/old/name.pst";
    args.fileTitle = "name.pst";
    args.filter = "Personal Folders (*.PST)|*.PST";
    args.flags = ofn::FileMustExist;
    const bool confirmed = c.save ? dialog.CdGetSaveFileName(args) : dialog.CdGetOpenFileName(args);
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(args.fileName, "");
    EXPECT_EQ(args.fileTitle, "");
    EXPECT_EQ(args.filter, "");
    EXPECT_EQ(args.flags, 0);
    EXPECT_EQ(args.filterIndex, c.filterIndex) << (c.save ? "save" : "open");
    EXPECT_EQ(dialog.APIReturn(), 0);
    EXPECT_EQ(dialog.ExtendedError(), 0) << "a plain cancel";
  }
}

// A single file comes back as its full path. Several come back as the folder once, without its
// closing backslash, then the bare names, with a NUL between the parts. Either form ends with two
// NULs and is padded to a fixed size.
TEST_F(CommonDialogLayerTest, AMultipleSelectionComesBackAsOneNulSeparatedBuffer) {
  using std::string_literals::operator""s;
  struct MultiCase {
    std::vector<std::string> files;
    std::string text;
  };
  for (const MultiCase& c : {MultiCase{{"C:\\data\\a.txt"}, "C:\\data\\a.txt\0\0"s},
                             MultiCase{{"C:\\data\\a.txt", "C:\\data\\b.txt", "C:\\data\\c.txt"},
                                       "C:\\data\0a.txt\0b.txt\0c.txt\0\0"s}}) {
    user.files.push_back(Files(c.files));
    FileDialogArgs args;
    args.multiSelect = true;
    args.fileTitle = "kept";
    ASSERT_TRUE(dialog.CdGetOpenFileName2(args));
    EXPECT_TRUE(user.fileRequests.back().flags & ofn::Explorer);
    ASSERT_EQ(args.fileName.size(), 8192u) << "NUL padding to the buffer's end";
    EXPECT_EQ(args.fileName.substr(0, c.text.size()), c.text);
    // The search starts just behind the expected text, so npos means that nothing but NULs fills
    // the rest of the 8192 bytes.
    EXPECT_EQ(args.fileName.find_first_not_of('\0', c.text.size()), std::string::npos);
    EXPECT_EQ(args.fileTitle, "kept");
  }
}

// Covers both ends of the limit. A starting name that is too long raises before a dialog is shown,
// whereas a chosen name that is too long makes the call return false and leaves the reason in
// ExtendedError.
TEST_F(CommonDialogLayerTest, NamesLongerThanTheirBufferAreRefused) {
  FileDialogArgs args;
  args.fileName = std::string(261, 'x');
  EXPECT_THROW(dialog.CdGetOpenFileName(args), AutomationError);
  args.fileName = std::string(261, 'x');
  args.multiSelect = true;
  user.files.push_back(std::nullopt);
  EXPECT_FALSE(dialog.CdGetOpenFileName(args)) << "the multiple-selection buffer is larger";
  EXPECT_EQ(user.fileRequests.size(), 1u) << "no dialog for the refused name";

  // A choice that does not fit the buffer fails the dialog.
  user.files.push_back(Files({"/" + std::string(300, 'y')}));
  FileDialogArgs small;
  EXPECT_FALSE(dialog.CdGetSaveFileName(small));
  EXPECT_EQ(dialog.ExtendedError(), kBufferTooSmall);
}

// The caller's template flag survives only when CdGetOpenFileName2 is used with a nonzero module
// handle. The plain call drops it even when a handle is given. The dialogs are cancelled, since
// only the recorded request matters.
TEST_F(CommonDialogLayerTest, TheTemplateBitReachesTheDialogOnlyWithAModule) {
  struct TemplateCase {
    std::int32_t hInstance;
    bool plainCall;
    bool templateBit;
  };
  for (const TemplateCase& c : {TemplateCase{0, false, false}, TemplateCase{0x400000, false, true},
                                TemplateCase{0x400000, true, false}}) {
    user.files.push_back(std::nullopt);
    FileDialogArgs args;
    args.flags = ofn::EnableTemplate;
    args.hInstance = c.hInstance;
    args.templateName = 101;
    if (c.plainCall) dialog.CdGetOpenFileName(args);
    else dialog.CdGetOpenFileName2(args);
    EXPECT_EQ((user.fileRequests.back().flags & ofn::EnableTemplate) != 0, c.templateBit);
  }
}

TEST_F(CommonDialogLayerTest, FileTitles) {
  struct TitleCase {
    const char* file;
    const char* title;
  };
  // Both kinds of slash separate folders. A path that ends in a separator has no title, and
  // neither has a name with a wildcard, although "*.mdb" does follow the last backslash.
  for (const TitleCase& c : {TitleCase{"C:\\data\\crm.mdb", "crm.mdb"}, TitleCase{"/data/crm.mdb", "crm.mdb"},
                             TitleCase{"crm.mdb", "crm.mdb"}, TitleCase{"C:\\data\\", ""}, TitleCase{"", ""},
                             TitleCase{"C:\\data\\*.mdb", ""}}) {
    EXPECT_EQ(dialog.CdGetFileTitle(c.file), c.title) << c.file;
  }
}

// The object holds sixteen custom colours, numbered 0 to 15. Reading outside that range gives -1
// and writing there changes nothing.
TEST_F(CommonDialogLayerTest, CustomColoursStartAsTheSystemColoursAndCarryOver) {
  EXPECT_EQ(dialog.CustomColor(5), win::SysColor(5));
  EXPECT_EQ(dialog.CustomColor(16), -1);
  EXPECT_EQ(dialog.CustomColor(-1), -1);
  dialog.SetCustomColor(16, 0x123456);  // ignored
  dialog.SetCustomColor(2, 0x00FF00);

  // The answer carries a whole table of sixteen, so the colour the user edited in slot 0 can be
  // told from what the object held before.
  std::array<std::int32_t, 16> edited{};
  edited[0] = 0x0000FF;
  user.colors.push_back(win::ColorDialogResult{0xABCDEF, edited});
  ColorArgs args;
  args.color = 0x101010;
  args.anyColor = true;
  ASSERT_TRUE(dialog.CdChooseColor(args));
  EXPECT_EQ(user.colorRequests[0].customColors[2], 0x00FF00) << "the dialog is given the object's colours";
  EXPECT_EQ(user.colorRequests[0].color, 0x101010);
  EXPECT_EQ(args.color, 0xABCDEF);
  EXPECT_EQ(dialog.CustomColor(0), 0x0000FF) << "the user's custom colours are kept for the next dialog";

  // The only answer has been used up, so this second dialog is cancelled.
  ASSERT_FALSE(dialog.CdChooseColor(args));
  EXPECT_EQ(args.color, -1) << "a cancelled colour dialog sets the colour to -1";
}

TEST_F(CommonDialogLayerTest, TheFontDialogChangesFlagsFirstAndFillsTheFont) {
  auto font = std::make_shared<StdFont>();
  font->name = "Tahoma";
  font->SetSize(10);
  FontArgs args;
  args.curFont = font;
  args.printerDC = -1;
  args.color = 0x0000FF;
  args.minSize = 8;
  // Both flags passed in are dropped, and the flags expected below are all ones the call adds
  // itself.
  args.flags = cf::EnableHook | cf::Apply;
  ASSERT_FALSE(dialog.CdChooseFont(args));
  EXPECT_EQ(args.flags, cf::ScreenFonts | cf::Effects | cf::LimitSize | cf::InitToLogFontStruct)
      << "changed before the dialog, so also when it is cancelled";
  EXPECT_EQ(user.fontRequests[0].font.faceName, "Tahoma");
  EXPECT_EQ(user.fontRequests[0].font.pointSizeTenths, 100);

  // Sizes travel in tenths of a point, so the font's 10 was sent as 100 and the 125 here becomes
  // 12.5. The weight of 700 makes the font bold. The results show through the test's own pointer
  // because the arguments share the font object.
  user.fonts.push_back(win::FontChoice{"Arial", 125, 700, true, true, false, 0x00FF00});
  ASSERT_TRUE(dialog.CdChooseFont(args));
  EXPECT_EQ(font->name, "Arial");
  EXPECT_DOUBLE_EQ(font->size, 12.5);
  EXPECT_TRUE(font->Bold());
  EXPECT_TRUE(font->italic);
  EXPECT_TRUE(font->underline);
  EXPECT_EQ(args.color, 0x00FF00);

  // The 40 letters are cut to 32 in the request.
  font->name = std::string(40, 'F');
  ASSERT_FALSE(dialog.CdChooseFont(args));
  EXPECT_EQ(user.fontRequests.back().font.faceName, std::string(32, 'F')) << "a face name holds 32 bytes";
}

TEST_F(CommonDialogLayerTest, AFontDialogsOwnPrinterContextIsDeletedOnEveryPath) {
  env.Printers().Add("Office Printer");
  for (bool confirm : {false, true}) {
    if (confirm) user.fonts.push_back(win::FontChoice{"Arial", 100, 400});
    FontArgs args;
    // With printer fonts asked for, -1 makes the call obtain a context for the default printer by
    // itself. It must then delete that context whether the dialog is confirmed or cancelled, which
    // is why the loop runs both ways and expects no live context after either.
    args.printerDC = -1;
    args.flags = cf::PrinterFonts;
    EXPECT_EQ(dialog.CdChooseFont(args), confirm);
    EXPECT_NE(user.fontRequests.back().printerDC, 0) << "the dialog is given the default printer's context";
    EXPECT_EQ(win::CurrentDeviceContexts().Live(), 0u);
    EXPECT_EQ(args.printerDC, 0) << "no handle left with the caller";
  }
  // A context that the caller supplies stays the caller's: its handle is still in the arguments
  // afterwards, even though this dialog is cancelled.
  FontArgs given;
  given.printerDC = 0x3000;
  user.fonts.push_back(std::nullopt);
  dialog.CdChooseFont(given);
  EXPECT_TRUE(given.flags & cf::PrinterFonts) << "a context of the caller's asks for printer fonts";
  EXPECT_EQ(given.printerDC, 0x3000);
}

TEST_F(CommonDialogLayerTest, ThePrintDialogsRequestAndResults) {
  env.Printers().Add("Office Printer");
  auto printer = FakeObject::Make("Printer");
  printer->With("Copies", Variant(1)).With("Orientation", Variant(1)).With("PaperSize", Variant(1));
  // PrintQuality is marked read-only on the fake printer. The call must still succeed and copy the
  // other three properties.
  printer->ReadOnly("PrintQuality");
  win::PrintDialogResult answer;
  answer.printerName = "Office Printer";
  answer.printRange = 1;
  answer.fromPage = 2;
  // Page numbers come back as sixteen bits, and 0xFFFF read as a signed sixteen-bit number is -1,
  // the same value that went in.
  answer.toPage = 0xFFFF;
  answer.copies = 3;
  answer.collate = true;
  answer.orientation = 2;
  answer.paperSize = 1;
  user.prints.push_back(answer);
  PrintArgs args;
  args.toPage = -1;
  args.disablePrintToFile = true;
  args.printer = Variant(printer);
  // The hook and template bits are not passed on, while NoWarning is. The remaining bits in the
  // request are added by the call.
  args.flags = pd::EnablePrintHook | pd::EnableSetupTemplate | pd::NoWarning;
  ASSERT_TRUE(dialog.CdPrintDlg(args));
  const auto& request = user.printRequests[0];
  EXPECT_EQ(request.flags, pd::NoWarning | pd::DisablePrintToFile | pd::HidePrintToFile |
                               pd::UseDevModeCopiesAndCollate | pd::ReturnDC);
  EXPECT_EQ(request.toPage, -1);
  EXPECT_EQ(args.printRange, 1);
  EXPECT_EQ(args.fromPage, 2);
  EXPECT_EQ(args.toPage, -1) << "0xFFFF comes back as -1";
  EXPECT_EQ(args.copies, 3) << "copies and collation from the settings block";
  EXPECT_TRUE(args.collate);
  EXPECT_NE(args.hdc, 0);
  EXPECT_EQ(printer->Value("Copies").ToLong(), 3);
  EXPECT_EQ(printer->Value("Orientation").ToLong(), 2);
  EXPECT_EQ(printer->Value("PaperSize").ToLong(), 1);
  EXPECT_EQ(dialog.SelectedPrinterName, "Office Printer");
  ASSERT_TRUE(dialog.LastPrinterSettings());
  EXPECT_EQ(dialog.LastPrinterSettings()->orientation, 2);

  // With no answer left this dialog is cancelled. The printer name is cleared, but the arguments
  // keep what the first dialog wrote into them.
  ASSERT_FALSE(dialog.CdPrintDlg(args));
  EXPECT_EQ(dialog.SelectedPrinterName, "") << "a cancelled print dialog leaves no printer name";
  EXPECT_EQ(args.copies, 3) << "nor changes the arguments";

  // A page number of 70000 does not fit in sixteen bits, whose largest value is 65535, so the call
  // raises instead of cutting it down.
  PrintArgs outOfRange;
  outOfRange.toPage = 70000;
  EXPECT_THROW(dialog.CdPrintDlg(outOfRange), AutomationError);
}

TEST_F(CommonDialogLayerTest, PrinterNamesOfAnyLengthComeBackWhole) {
  // The lengths run from just under to well over 32, so a name cut at that size would show up
  // here.
  for (std::size_t length : {std::size_t{31}, std::size_t{32}, std::size_t{40}}) {
    const std::string name(length, 'P');
    env.Printers().Add(name);
    win::PrintDialogResult answer;
    answer.printerName = name;
    user.prints.push_back(answer);
    PrintArgs args;
    ASSERT_TRUE(dialog.CdPrintDlg(args));
    EXPECT_EQ(dialog.SelectedPrinterName, name) << "a name of " << length << " characters is no Cancel";
  }
}

TEST_F(CommonDialogLayerTest, PrintHandlesAreReleasedOnEveryPath) {
  env.Printers().Add("Office Printer");
  auto& memory = win::CurrentGlobalMemory();
  auto& contexts = win::CurrentDeviceContexts();
  {
    // A separate object in its own block lets the test watch what its destructor releases: the
    // last device context must be gone once the block ends.
    gCommonDialog printing(hooks);
    PrintArgs args;
    EXPECT_FALSE(printing.CdPrintDlg(args));
    EXPECT_EQ(memory.Live(), 0u);
    EXPECT_EQ(contexts.Live(), 0u);

    user.prints.push_back(win::PrintDialogResult{});
    ASSERT_TRUE(printing.CdPrintDlg(args));
    EXPECT_EQ(memory.Live(), 0u) << "the settings and names blocks are freed";
    EXPECT_EQ(contexts.Live(), 1u) << "the context handed back lives with the object";
    // The handle is saved because the next call overwrites args.hdc, and the test then needs the
    // old value to prove that this context was deleted.
    const std::int32_t first = args.hdc;
    EXPECT_EQ(printing.PrintDC(), first);

    user.prints.push_back(win::PrintDialogResult{});
    ASSERT_TRUE(printing.CdPrintDlg(args));
    EXPECT_FALSE(contexts.Find(first).has_value()) << "the next print dialog deletes the previous context";
    EXPECT_EQ(contexts.Live(), 1u);

    // A printer object whose property raises stops nothing and leaks nothing.
    auto broken = FakeObject::Make("Printer");
    // Reading Copies raises and writing it is refused, so the fake printer fails while its
    // properties are being handled. The print dialog must still count as confirmed, and its memory
    // blocks must still be freed.
    broken->WithGetter("Copies", [](Args&) -> Variant { Raise(5, "Printer"); });
    broken->ReadOnly("Copies");
    args.printer = Variant(broken);
    user.prints.push_back(win::PrintDialogResult{});
    ASSERT_TRUE(printing.CdPrintDlg(args));
    EXPECT_EQ(memory.Live(), 0u);
  }
  EXPECT_EQ(contexts.Live(), 0u) << "and goes with it";

  user.pages.push_back(win::PageSetupResult{});
  PageSetupArgs page;
  ASSERT_TRUE(dialog.CdPageSetupDlg2(page));
  EXPECT_EQ(memory.Live(), 0u);
}

TEST_F(CommonDialogLayerTest, PageSetupMarginsInInchesOrMillimetres) {
  struct UnitCase {
    std::int32_t units;
    bool millimetres;
    std::int32_t scaledLeft;
    float back;
  };
  // Inches are sent in thousandths and millimetres in hundredths. So 1.25 becomes 1250 or 125, and
  // the 750 that comes back reads as 0.75 inch or 7.5 millimetres.
  for (const UnitCase& c : {UnitCase{0, false, 1250, 0.75f}, UnitCase{1, true, 125, 7.5f}}) {
    win::PageSetupResult result;
    result.margins = {c.millimetres ? 750 : 750, 0, 0, 0};
    result.orientation = 2;
    user.pages.push_back(result);
    PageSetupArgs args;
    args.units = c.units;
    args.leftMargin = 1.25f;
    args.disablePrinter = true;
    ASSERT_TRUE(dialog.CdPageSetupDlg2(args));
    const auto& request = user.pageRequests.back();
    EXPECT_EQ(request.millimetres, c.millimetres);
    EXPECT_EQ(request.margins.left, c.scaledLeft);
    EXPECT_TRUE(request.disablePrinter);
    EXPECT_FLOAT_EQ(args.leftMargin, c.back);
    EXPECT_EQ(args.orientation, 2);
  }
  win::PageSetupResult result;
  // Divided by 1000 these are four ties, 2.5, 1.5, 0.5 and 3.5, which round to 2, 2, 0 and 4.
  // Rounding halves up would give 3, 2, 1 and 4, so the left and right margins tell the two rules
  // apart.
  result.margins = {2500, 1500, 500, 3500};
  user.pages.push_back(result);
  PageSetupArgs args;
  args.leftMargin = 9;  // not used
  PageSetupMargins margins;
  ASSERT_TRUE(dialog.CdPageSetupDlg(args, margins));
  // CdPageSetupDlg sends no margin of its own, so the 9 in the arguments does not reach the
  // dialog; the results go to the separate margins object.
  EXPECT_EQ(user.pageRequests.back().margins.left, 0);
  EXPECT_EQ(margins.left, 2) << "2.5 rounds half to even";
  EXPECT_EQ(margins.top, 2);
  EXPECT_EQ(margins.right, 0);
  EXPECT_EQ(margins.bottom, 4);
}

TEST_F(CommonDialogLayerTest, TheDefaultPrinterReadsBackExactly) {
  EXPECT_EQ(dialog.GetSystemDefaultPrinter(), "");
  env.Printers().Add("Office Printer");
  env.Printers().Add("Plotter");
  // The first printer added stays the default when a second one is added.
  EXPECT_EQ(dialog.GetSystemDefaultPrinter(), "Office Printer");
  EXPECT_TRUE(dialog.SetSystemDefaultPrinter("Plotter"));
  // The setter reports success only if the name read back equals the name given, letter for
  // letter. A false result therefore does not prove that the default is unchanged, as the next
  // check shows.
  EXPECT_FALSE(dialog.SetSystemDefaultPrinter("office printer")) << "another case reads back differently";
  EXPECT_EQ(env.Printers().DefaultPrinter(), "Office Printer") << "although the printer became the default";
  EXPECT_FALSE(dialog.SetSystemDefaultPrinter("No Such Printer"));
}

// ----- hooks -----

// A hooked dialog's event sink whose hook procedures answer as the members
// the test gives it by name (a procedure it was not given raises 438).
class FakeHookSink : public FakeObject, public DialogHookSink {
 public:
  FakeHookSink() : FakeObject("cCommonDialog") {}
  // The result of the call is dropped, as this hook procedure has none to return.
  void WMCommand(std::int32_t hDlg, std::int32_t& wParam, std::int32_t& lParam) override {
    Args args{Variant(hDlg), Variant(wParam), Variant(lParam)};
    Call("WMCommand", args);
  }
  void DialogClose() override { Hook("DialogClose", {}); }
  std::int32_t TypeChange(std::int32_t hDlg) override { return Hook("TypeChange", {Variant(hDlg)}).ToLong(); }
  std::int32_t InitDialog(std::int32_t hDlg) override { return Hook("InitDialog", {Variant(hDlg)}).ToLong(); }
  std::int32_t FileChange(std::int32_t hDlg) override { return Hook("FileChange", {Variant(hDlg)}).ToLong(); }
  std::int32_t FolderChange(std::int32_t hDlg) override { return Hook("FolderChange", {Variant(hDlg)}).ToLong(); }
  bool ConfirmOK() override { return Hook("ConfirmOK", {}).ToBool(); }

 private:
  // Taking the arguments by value lets the callers write a braced list and still gives Call a
  // named object to work on.
  Variant Hook(const char* name, Args args) { return Call(name, args); }
};

class CommonDialogHookTest : public CommonDialogLayerTest {
 protected:
  std::vector<std::string> calls;
  // The getters write to the call list and read the confirm flag through the fixture pointer. The
  // flag is declared after the sink, which is harmless because it is read only when a getter runs,
  // after the fixture is complete.
  std::shared_ptr<FakeHookSink> sink = [this] {
    auto s = std::make_shared<FakeHookSink>();
    for (const char* name : {"InitDialog", "FileChange", "FolderChange", "TypeChange"}) {
      // The name is captured by value, because the loop variable is gone by the time the getter is
      // called. The log entry carries the dialog handle, as in "InitDialog(7)".
      s->WithGetter(name, [this, name](Args& a) {
        calls.push_back(std::string(name) + "(" + a.at(0).ToString() + ")");
        return Variant(0);
      });
    }
    s->WithGetter("ConfirmOK", [this](Args&) {
      calls.push_back("ConfirmOK");
      return Variant(confirm);
    });
    s->WithGetter("DialogClose", [this](Args&) {
      calls.push_back("DialogClose");
      return Variant();
    });
    // Logs the second argument, wParam, instead of the handle. The 5 is there to be ignored: the
    // hook test expects an empty answer for a command message.
    s->WithGetter("WMCommand", [this](Args& a) {
      calls.push_back("WMCommand(" + a.at(1).ToString() + ")");
      return Variant(5);
    });
    return s;
  }();
  // Read afresh at each ConfirmOK call, so a test can switch from accepting to refusing halfway
  // through.
  bool confirm = true;
};

TEST_F(CommonDialogHookTest, DialogHookForwardsEachMessageToTheSink) {
  struct HookCase {
    std::uint32_t msg;
    std::int32_t code;
    const char* call;  // "" when the sink is not called
    // Only whether the answer is empty gets compared. Variant(0) marks a message whose result is
    // handed back, and an empty one marks a message with nothing to hand back.
    Variant handedBack;
  };
  const std::vector<HookCase> cases = {
      {win::wm::Destroy, 0, "DialogClose", Variant()},
      {win::wm::Notify, win::cdn::TypeChange, "TypeChange(7)", Variant(0)},
      {win::wm::Notify, win::cdn::FolderChange, "FolderChange(7)", Variant(0)},
      {win::wm::Notify, win::cdn::SelChange, "FileChange(7)", Variant(0)},
      {win::wm::Notify, win::cdn::FileOk, "ConfirmOK", Variant()},
      {win::wm::Notify, -601, "", Variant()},
      {win::wm::InitDialog, 0, "InitDialog(7)", Variant(0)},
      {win::wm::Command, 0, "WMCommand(9)", Variant()},
      {0x200, 0, "", Variant()},
  };
  // The sink is held only while a hooked dialog is open: hold it through one.
  ColorArgs args;
  args.hook = true;
  args.eventSink = Variant(sink);
  // Set at the end of the probe. Without it the test would pass unnoticed if the dialog were not
  // shown and none of the cases ran.
  bool checked = false;
  struct Probe : win::NullPresenter {
    std::function<void()> during;
    std::optional<win::ColorDialogResult> ShowColorDialog(const win::ColorDialogRequest&) override {
      during();
      return std::nullopt;
    }
  } probe;
  probe.during = [&] {
    for (const HookCase& c : cases) {
      calls.clear();
      const Variant answer = dialog.DialogHook(win::HookMessage{7, c.msg, 9, 0, c.code});
      EXPECT_EQ(calls, std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
          << c.msg << " " << c.code;
      EXPECT_EQ(answer.IsEmpty(), c.handedBack.IsEmpty()) << c.msg << " " << c.code;
    }
    // An accepted name gave an empty answer in the table above; a refused one must give 1.
    confirm = false;
    EXPECT_EQ(dialog.DialogHook(win::HookMessage{7, win::wm::Notify, 0, 0, win::cdn::FileOk}).ToLong(), 1)
        << "a refused name keeps the dialog open";
    checked = true;
  };
  win::ScopedPresenter useProbe{probe};
  dialog.CdChooseColor(args);
  EXPECT_TRUE(checked);
  // Opening and closing the dialog may have logged calls of their own, so the list is emptied
  // before checking that the sink is no longer reached.
  calls.clear();
  EXPECT_TRUE(dialog.DialogHook(win::HookMessage{7, win::wm::InitDialog, 0, 0, 0}).IsEmpty())
      << "the sink is let go when the dialog returns";
  EXPECT_TRUE(calls.empty());
}

// The first answer is refused by the sink, so the dialog asks again and finds the queue empty,
// which is a cancel. That makes two requests for one call.
TEST_F(CommonDialogHookTest, ARefusingSinkKeepsTheFileDialogOpen) {
  confirm = false;
  user.files.push_back(Files({"/data/refused.mdb"}));
  FileDialogArgs args;
  args.hook = true;
  args.eventSink = Variant(sink);
  EXPECT_FALSE(dialog.CdGetOpenFileName(args)) << "refused, then cancelled";
  EXPECT_EQ(user.fileRequests.size(), 2u) << "the dialog stayed open and asked again";
  // rfind with position 0 tests only the start of the text, so the check does not depend on the
  // handle the dialog happens to have.
  EXPECT_EQ(calls.front().rfind("InitDialog(", 0), 0u);
  EXPECT_EQ(calls.back(), "DialogClose");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ConfirmOK"), calls.end());
  EXPECT_TRUE(user.fileRequests[0].flags & ofn::EnableHook);

  confirm = true;
  calls.clear();
  user.files.push_back(Files({"/data/kept.mdb"}, 2));
  args.filter = "A|*.a|B|*.b";
  ASSERT_TRUE(dialog.CdGetOpenFileName(args));
  EXPECT_EQ(args.fileName, "/data/kept.mdb");
  std::vector<std::string> names;
  // The handle is cut off to compare names alone. ConfirmOK and DialogClose have no parenthesis,
  // so find gives npos and substr keeps the whole text.
  for (const auto& c : calls) names.push_back(c.substr(0, c.find('(')));
  EXPECT_EQ(names, (std::vector<std::string>{"InitDialog", "FolderChange", "TypeChange", "FileChange", "ConfirmOK",
                                             "DialogClose"}));
}

TEST_F(CommonDialogHookTest, TheModuleForwardsToTheLatestHookedDialog) {
  EXPECT_EQ(hooks.OpenSaveHook(win::HookMessage{1, win::wm::InitDialog, 0, 0, 0}), 0) << "no hooked dialog yet";
  gCommonDialog outer(hooks);
  gCommonDialog inner(hooks);
  FileDialogArgs args;
  args.hook = true;
  args.eventSink = Variant(sink);
  // One cancel is queued for the first call; the later ones are cancelled because the queue is
  // empty.
  user.files.push_back(std::nullopt);
  outer.CdGetOpenFileName(args);
  EXPECT_EQ(hooks.Current(), &outer);
  inner.CdGetOpenFileName(args);
  EXPECT_EQ(hooks.Current(), &inner) << "the next hooked call takes the module over";
  FileDialogArgs plain;
  outer.CdGetOpenFileName(plain);
  EXPECT_EQ(hooks.Current(), &inner) << "a call without a hook leaves it";
  {
    // This object takes the module over and then ends. Its destructor has to clear the module's
    // pointer, or the next hook message would go to a destroyed object. The earlier dialog is not
    // put back, so Current is null.
    gCommonDialog gone(hooks);
    gone.CdGetOpenFileName(args);
  }
  EXPECT_EQ(hooks.Current(), nullptr) << "an object that ended is no longer reached";
  EXPECT_EQ(hooks.FontHook(win::HookMessage{1, win::wm::InitDialog, 0, 0, 0}), 0);
}

TEST_F(CommonDialogHookTest, ASinkThatRaisesCountsAsNotHandled) {
  // This sink has getters for only two procedures and both raise; the others raise 438. ConfirmOK
  // is among them, and its failure must not count as a refusal, or the chosen file would be
  // rejected.
  auto failing = std::make_shared<FakeHookSink>();
  failing->WithGetter("InitDialog", [](Args&) -> Variant { Raise(5, "sink"); });
  failing->WithGetter("DialogClose", [](Args&) -> Variant { Raise(5, "sink"); });
  user.files.push_back(Files({"/data/a.mdb"}));
  FileDialogArgs args;
  args.hook = true;
  args.eventSink = Variant(failing);
  EXPECT_TRUE(dialog.CdGetOpenFileName(args)) << "the dialog goes on";
}

}  // namespace
}  // namespace qv::dialogs
