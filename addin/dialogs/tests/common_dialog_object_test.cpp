// cCommonDialog: properties in, Show, properties out; its events from
// hooked dialogs; splitting a multiple selection; centring; WinHelp; the
// module with custom templates.
#include <gtest/gtest.h>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/common_dialog_object.h"
#include "addin/dialogs/dialog_hook.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/std_font.h"
#include "platform/windows/gdi.h"
#include "platform/windows/help_and_modules.h"
#include "platform/windows/system_colors.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

using runtime::test::FakeObject;

// Every test gets its own environment, hook module and dialog object. Dialogs are answered in one
// of two ways: from expectations queued on env.User() before the Show call, or by a local
// presenter that records the request and cancels.
class CommonDialogObjectTest : public testing::EnvironmentTest {
 protected:
  // Declared before `dialog`, whose initialiser passes it to Make. Members are destroyed in
  // reverse order, so the module also outlives the fixture's pointer to the dialog.
  DialogHookModule hooks;
  std::shared_ptr<cCommonDialog> dialog = cCommonDialog::Make(hooks);

  // The next file dialog is answered by `files` (cancelled when empty) and
  // its request kept.
  void NextFileDialog(std::vector<std::string> files, std::int32_t index = 1) {
    // An expectation must be queued before the Show call that uses it. `index` matters only when a
    // file is chosen; the cancel branch ignores it.
    auto e = env.User().ExpectFileDialog();
    if (files.empty()) e.Cancel();
    else e.Choose(std::move(files), index);
  }
};

TEST_F(CommonDialogObjectTest, TheSetupFormsBrowseForAFile) {
  struct BrowseCase {
    const char* title;
    const char* filter;
    std::string chosen;  // "" cancels
  };
  for (const BrowseCase& c : {BrowseCase{"Select Database File", "Access Database (*.MDB)|*.MDB", "/data/crm.mdb"},
                              BrowseCase{"Choose PST File", "Personal Folders (*.PST)|*.PST", ""}}) {
    // A new object for each case, because a cancelled ShowOpen rewrites properties: the next test
    // sees FilterIndex, Filter and Flags all changed by one.
    auto form = cCommonDialog::Make(hooks);
    form->DialogTitle = c.title;
    form->CancelError = true;
    form->hWnd = env.Windows().Create("ThunderFormDC", "Import Tables");
    form->Flags = ofn::FileMustExist | ofn::PathMustExist;
    form->InitDir = env.ProgramFolder().string();
    form->Filter = c.filter;
    form->FilterIndex = 1;
    if (c.chosen.empty()) env.User().ExpectFileDialog(c.title).Cancel();
    else env.User().ExpectFileDialog(c.title).Choose({c.chosen});
    EXPECT_NO_THROW(form->ShowOpen()) << "no error on cancel, whatever CancelError holds";
    EXPECT_EQ(form->FileName, c.chosen) << c.title;
  }
}

TEST_F(CommonDialogObjectTest, FilterIndexAfterACancelIsPassedOnAsItIs) {
  EXPECT_EQ(dialog->FilterIndex, 1);
  dialog->Filter = "Text|*.txt";
  NextFileDialog({});
  dialog->ShowOpen();
  // A cancelled open does not leave the properties as the caller set them: the index goes from 1
  // to -1, and the filter and flags are emptied. Callers that reuse the object have to set them
  // again.
  EXPECT_EQ(dialog->FilterIndex, -1);
  EXPECT_EQ(dialog->Filter, "");
  EXPECT_EQ(dialog->Flags, 0);

  // Keeps each request as the dialog layer built it and answers nullopt, which counts as a cancel.
  // Every ShowOpen below therefore also rewrites the properties afterwards.
  struct Probe : win::NullPresenter {
    std::vector<win::FileDialogRequest> requests;
    std::optional<win::FileDialogResult> ShowFileDialog(const win::FileDialogRequest& r) override {
      requests.push_back(r);
      return std::nullopt;
    }
  } probe;
  // Declared after `probe`, so the presenter is uninstalled before the probe it points to is
  // destroyed.
  win::ScopedPresenter useProbe{probe};
  dialog->ShowOpen();
  ASSERT_EQ(probe.requests.size(), 1u);
  EXPECT_EQ(probe.requests[0].filterIndex, -1) << "only 0 is corrected to 1";
  dialog->FilterIndex = 0;
  dialog->ShowOpen();
  EXPECT_EQ(probe.requests[1].filterIndex, 1);
  // Set again because the cancelled open just above has overwritten the 0.
  dialog->FilterIndex = 0;
  dialog->ShowSave();
  EXPECT_EQ(probe.requests[2].filterIndex, 0) << "the save dialog leaves 0";
  // Unlike the open dialog, a cancelled save leaves the index alone: 0 stays 0 and does not become
  // -1.
  EXPECT_EQ(dialog->FilterIndex, 0);

  // A raw number as a caller might pass it. The checks below show which request fields it turns on
  // and which stay off.
  dialog->Flags = 6144;
  dialog->ShowOpen();
  // A reference into the probe's vector. Showing another dialog while `r` is in use could
  // reallocate the vector and leave it dangling.
  const auto& r = probe.requests[3];
  EXPECT_TRUE(r.fileMustExist);
  EXPECT_FALSE(r.hideReadOnly) << "the read-only box shows";
  EXPECT_FALSE(r.multiSelect);
  EXPECT_FALSE(r.flags & ofn::EnableHook);
}

TEST_F(CommonDialogObjectTest, AMultipleSelectionIsSplitIntoFolderAndNames) {
  dialog->Flags = ofn::AllowMultiSelect;
  NextFileDialog({"C:\\data\\a.txt", "C:\\data\\b.txt", "C:\\data\\c.txt"});
  dialog->ShowOpen();
  ASSERT_TRUE(dialog->FileName);
  // With multiple selection FileName holds the whole fixed-size buffer, not just the chosen text,
  // so it can't be compared directly with a path. ParseMultiFileName takes it apart.
  EXPECT_EQ(dialog->FileName->size(), 8192u);
  std::string dir;
  std::vector<std::string> files;
  std::int32_t count = 0;
  // `dir` goes in empty, which makes the parser take the first text as the folder and the
  // remaining three as names.
  dialog->ParseMultiFileName(dir, files, count);
  EXPECT_EQ(dir, "C:\\data");
  EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(count, 3);

  // A folder already known makes every text a file, counted on.
  std::string known = "D:\\x";
  dialog->ParseMultiFileName(known, files, count);
  EXPECT_EQ(known, "D:\\x");
  // The buffer holds four texts, the folder and three names. `files` and `count` still carry the
  // first call's results, so 3 + 4 = 7, with the folder text landing at index 3 and the last name
  // at index 6.
  EXPECT_EQ(count, 7);
  EXPECT_EQ(files[3], "C:\\data");
  EXPECT_EQ(files[6], "c.txt");
}

TEST_F(CommonDialogObjectTest, ASingleNameIsSplitAtItsLastSeparator) {
  using std::string_literals::operator""s;
  struct SplitCase {
    std::string fileName;
    const char* dir;
    const char* file;
  };
  // Both kinds of slash split a name, but a separator in first position does not, so "\a.txt"
  // stays whole with no folder. A text that ends in nulls is read as a list with one entry, so its
  // path is not split either. The s suffix is needed there: a plain literal would lose the nulls
  // on conversion to std::string.
  for (const SplitCase& c : {SplitCase{"C:\\a.txt", "C:", "a.txt"}, SplitCase{"\\a.txt", "", "\\a.txt"},
                             SplitCase{"a.txt", "", "a.txt"}, SplitCase{"/data/a.txt", "/data", "a.txt"},
                             SplitCase{"C:\\one\\a.txt\0\0"s, "", "C:\\one\\a.txt"}}) {
    dialog->FileName = c.fileName;
    std::string dir;
    std::vector<std::string> files;
    std::int32_t count = 0;
    dialog->ParseMultiFileName(dir, files, count);
    EXPECT_EQ(dir, c.dir) << c.fileName;
    EXPECT_EQ(files, std::vector<std::string>{c.file}) << c.fileName;
    EXPECT_EQ(count, 1);
  }
}

TEST_F(CommonDialogObjectTest, ShowColorStartsOnASystemColoursValue) {
  struct ColorCase {
    std::int32_t color;
    std::int32_t start;
  };
  // The value does not fit a signed 32-bit integer, hence the cast. The low byte, 5, is the system
  // colour index that the first case expects to be looked up.
  const std::int32_t windowColor = static_cast<std::int32_t>(0x80000005);
  // A system colour value is resolved to the actual colour, a plain colour passes through
  // unchanged, and 0x01000010, which is neither, starts the dialog on -1.
  for (const ColorCase& c : {ColorCase{windowColor, win::SysColor(5)}, ColorCase{0x00336699, 0x00336699},
                             ColorCase{0x01000010, -1}}) {
    std::int32_t started = 0;
    // A local class can't use the enclosing function's automatic variables, so the probe reports
    // through a pointer.
    struct Probe : win::NullPresenter {
      std::int32_t* started;
      std::optional<win::ColorDialogResult> ShowColorDialog(const win::ColorDialogRequest& r) override {
        *started = r.color;
        return std::nullopt;
      }
    } probe;
    probe.started = &started;
    {
      // The inner block limits the probe to this one call; the expectation queued after the loop
      // needs the environment's own presenter back.
      win::ScopedPresenter useProbe{probe};
      dialog->Color = c.color;
      dialog->ShowColor();
    }
    EXPECT_EQ(started, c.start);
    EXPECT_EQ(dialog->Color, c.color) << "a cancelled dialog keeps the value";
    env.User().Verify();
  }
  env.User().ExpectColorDialog().ChooseColor(0x00FF00);
  dialog->ShowColor();
  EXPECT_EQ(dialog->Color, 0x00FF00);
  // Custom colours start out as the system colours of the same index. An index outside the range
  // gives -1 and no error.
  EXPECT_EQ(dialog->CustomColor(3), win::SysColor(3));
  EXPECT_EQ(dialog->CustomColor(-1), -1);
}

TEST_F(CommonDialogObjectTest, ShowFontChangesTheFontAndFlags) {
  EXPECT_EQ(dialog->FontName(), "MS Sans Serif") << "a new font";
  dialog->SetFontName("Tahoma");
  dialog->SetFontSize(9);
  env.User().ExpectFontDialog().Cancel();
  dialog->ShowFont();
  EXPECT_EQ(dialog->Flags, cf::ScreenFonts | cf::InitToLogFontStruct) << "set even when cancelled";
  EXPECT_EQ(dialog->FontName(), "Tahoma");
  // The size is in tenths of a point, so 110 reads back as FontSize 11, and weight 700 reads back
  // as bold.
  env.User().ExpectFontDialog().ChooseFont({"Verdana", 110, 700, false, true, false, 0x0000FF});
  // A value different from the dialog's answer, so that the check below proves the colour was
  // taken from the dialog.
  dialog->FontColor = 0x000001;
  dialog->ShowFont();
  EXPECT_EQ(dialog->FontName(), "Verdana");
  EXPECT_EQ(dialog->FontSize(), 11);
  EXPECT_TRUE(dialog->FontBold());
  EXPECT_TRUE(dialog->FontUnderline());
  EXPECT_EQ(dialog->FontColor, 0x0000FF);
}

TEST_F(CommonDialogObjectTest, ShowPrinterTakesCopiesAndPages) {
  env.Printers().Add("Office Printer");
  // No print dialog is expected yet, so the error has to come before one is shown.
  dialog->Copies = 40000;
  EXPECT_THROW(dialog->ShowPrinter(), AutomationError) << "over 32,767 copies overflows before the dialog";
  dialog->Copies = 2;
  dialog->FromPage = 1;
  dialog->ToPage = 5;
  dialog->Flags = pd::PageNums;
  auto printer = FakeObject::Make("Printer");
  printer->With("Copies", Variant(1)).With("Orientation", Variant(1)).With("PaperSize", Variant(9));
  printer->With("PrintQuality", Variant(0));
  // The object given here receives the result as well: its Copies goes from 1 to 4 along with the
  // dialog's own property.
  dialog->ObjectProperty = Variant(printer);
  win::PrintDialogResult answer;
  answer.copies = 4;
  answer.fromPage = 2;
  answer.toPage = 3;
  answer.printRange = 1;
  env.User().ExpectPrintDialog().ChoosePrinter(answer);
  dialog->ShowPrinter();
  EXPECT_EQ(dialog->Copies, 4);
  EXPECT_EQ(dialog->FromPage, 2);
  EXPECT_EQ(dialog->ToPage, 3);
  EXPECT_EQ(dialog->Flags, pd::PageNums) << "Flags are not changed";
  EXPECT_EQ(printer->Value("Copies").ToLong(), 4);
  EXPECT_NE(dialog->PrinterDC(), 0);
  EXPECT_EQ(dialog->Layer().SelectedPrinterName, "Office Printer");
  env.User().ExpectPrintDialog().Cancel();
  dialog->ShowPrinter();
  EXPECT_EQ(dialog->Copies, 4) << "a cancelled print dialog keeps Copies";
  // The context stays open after ShowPrinter so that the caller can print with it. Destroying the
  // object is what releases it, so PrinterDC must not be used beyond that.
  dialog.reset();
  EXPECT_EQ(win::CurrentDeviceContexts().Live(), 0u) << "the printer context goes with the object";
}

TEST_F(CommonDialogObjectTest, HookedDialogsRaiseTheObjectsEvents) {
  std::vector<std::string> heard;
  bool refuseOnce = true;
  // The handler captures locals by reference, and `args` is passed by reference too, so what it
  // writes there is seen by the code that raised the event.
  auto connection = dialog->Events().Connect("", [&](std::string_view event, Args& args) {
    heard.emplace_back(event);
    if (event == "Confirm" && refuseOnce) {
      args[0] = Variant(true);
      refuseOnce = false;
    }
  });
  dialog->HookDialog = true;
  // Two answers for one ShowOpen: the first choice is refused by the handler, and the dialog,
  // still open, takes the second.
  env.User().ExpectFileDialog().Choose({"/data/first.txt"});
  env.User().ExpectFileDialog().Choose({"/data/second.txt"});
  dialog->ShowOpen();
  EXPECT_EQ(dialog->FileName, "/data/second.txt") << "Cancel in the confirm event kept the dialog open";
  // DialogInitialised and FolderChanged come once, while SelectionChanged and Confirm come once
  // for each choice, which shows that the refusal did not start a new dialog.
  EXPECT_EQ(heard, (std::vector<std::string>{"DialogInitialised", "FolderChanged", "SelectionChanged", "Confirm",
                                             "SelectionChanged", "Confirm", "DialogClosed"}));
  heard.clear();
  dialog->HookDialog = false;
  env.User().ExpectFileDialog().Cancel();
  dialog->ShowOpen();
  EXPECT_TRUE(heard.empty()) << "no events without HookDialog";
}

TEST_F(CommonDialogObjectTest, ADialogIsCentredOnItsTarget) {
  auto& windows = env.Windows();
  const std::int32_t frame = windows.Create("#32770", "Open", true, 0, {0, 0, 400, 300});
  const std::int32_t child = windows.Create("#32770", "", true, frame, {10, 10, 50, 50});
  const std::int32_t owner = windows.Create("ThunderFormDC", "Owner", true, 0, {100, 100, 300, 200});
  // CentreDialog reads the target's hWnd by name. A target lacking that member is treated like no
  // target at all.
  auto withHwnd = FakeObject::Make("Form");
  withHwnd->With("hWnd", Variant(owner));
  auto withoutHwnd = FakeObject::Make("Form");
  struct CentreCase {
    const char* what;
    Variant target;
    std::optional<win::Rect> workArea;  // nullopt: the call fails
    bool fileDialog;
    win::Rect expected;
  };
  const win::Rect screenArea{0, 0, 1024, 738};
  // Rectangles are left, top, right, bottom, and the frame is 400 by 300. In the work area that
  // gives left (1024 - 400) / 2 = 312 and top (738 - 300) / 2 = 219. The owner's centre is (200,
  // 150), so the frame goes to (0, 0). A target without size leaves the frame where it was.
  const std::vector<CentreCase> cases = {
      {"nothing: the work area", Variant::Nothing(), screenArea, false, {312, 219, 712, 519}},
      {"a form's window", Variant(withHwnd), screenArea, false, {0, 0, 400, 300}},
      {"an object without hWnd", Variant(withoutHwnd), screenArea, false, {312, 219, 712, 519}},
      {"no work area: the screen", Variant::Nothing(), std::nullopt, false, {312, 234, 712, 534}},
      {"a target with no size", Variant::Nothing(), win::Rect{0, 0, 0, 0}, false, {5, 5, 405, 305}},
  };
  for (const CentreCase& c : cases) {
    // Back to a position that only the last case expects, so a call that moves nothing can't pass
    // on the result of the case before.
    windows.Move(frame, {5, 5, 405, 305});
    windows.SetWorkArea(c.workArea);
    dialog->CentreDialog(frame, c.target);
    EXPECT_EQ(windows.GetRect(frame), c.expected) << c.what;
  }
  // After a file dialog the frame of the hooked child moves.
  windows.SetWorkArea(screenArea);
  // Having shown a file dialog changes what CentreDialog and GetDialogSize act on: the parent of
  // the window they are given, not the window itself.
  env.User().ExpectFileDialog().Cancel();
  dialog->ShowOpen();
  dialog->CentreDialog(child, Variant::Nothing());
  EXPECT_EQ(windows.GetRect(frame), (win::Rect{312, 219, 712, 519}));
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  dialog->GetDialogSize(child, left, top, width, height);
  // The frame's 400 by 300 is reported, although the child passed in measures only 40 by 40.
  EXPECT_EQ((std::vector<std::int32_t>{left, top, width, height}), (std::vector<std::int32_t>{312, 219, 400, 300}));
}

TEST_F(CommonDialogObjectTest, ShowHelpRefusesThePositionCommandsAndReportsWindowsErrors) {
  for (std::int32_t command : {kHelpMultiKey, kHelpSetWinPos}) {
    dialog->HelpCommand = command;
    dialog->HelpFile = "anything.hlp";
    // Caught by hand because number, description and source are all checked; ADD_FAILURE reports a
    // call that did not throw.
    try {
      dialog->ShowHelp();
      ADD_FAILURE() << command;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), kInvalidHelpCommand);
      EXPECT_EQ(e.Description(), "Invalid WinHelp Command Passed to ShowHelp function.");
      EXPECT_EQ(e.Source(), "Quorvel.cCommonDialog");
    }
  }
  dialog->HelpCommand = 1;  // HELP_CONTEXT
  dialog->HelpFile = "missing.hlp";
  try {
    dialog->ShowHelp();
    ADD_FAILURE() << "a help file that is not there";
  } catch (const AutomationError& e) {
    // Here the number is the Windows error code itself and the text is the system's message for
    // it, unlike the object's own error above.
    EXPECT_EQ(e.Number(), 2);
    EXPECT_EQ(e.Description(), win::SystemMessage(2));
  }
  env.WriteProgramFile("Quorvel.hlp", "help");
  dialog->HelpFile = "Quorvel.hlp";
  EXPECT_NO_THROW(dialog->ShowHelp());
  // Positioning has its own method, which sends the very command that ShowHelp refuses.
  dialog->SetHelpPosition(10, 20, 300, 200, 1);
  const auto& requests = win::CurrentHelp().Requests();
  // The three are the missing file, the file that exists and the position call; the attempt on the
  // missing file does count.
  ASSERT_EQ(requests.size(), 3u) << "refused commands reach no help";
  EXPECT_EQ(requests.back().command, kHelpSetWinPos);
  EXPECT_EQ(win::CurrentGlobalMemory().Live(), 0u) << "the position block is freed";
}

TEST_F(CommonDialogObjectTest, TheTemplateModuleLoadsFromAFileThatExists) {
  // A missing file raises no error; the caller can tell only from hInstance staying 0. Freeing
  // with nothing loaded is allowed too.
  dialog->cdLoadLibrary("missing.dll");
  EXPECT_EQ(dialog->hInstance, 0);
  dialog->cdFreeLibrary();
  env.WriteProgramFile("QVDialogs.dll", "MZ");
  dialog->cdLoadLibrary("QVDialogs.dll");
  EXPECT_GT(dialog->hInstance, 0);
  EXPECT_EQ(win::CurrentModules().Loaded(), 1u);
  const std::int32_t loaded = dialog->hInstance;
  dialog->cdFreeLibrary();
  EXPECT_EQ(win::CurrentModules().Loaded(), 0u);
  // After cdFreeLibrary a non-zero hInstance no longer means that a module is loaded.
  EXPECT_EQ(dialog->hInstance, loaded) << "keeps its value";
}

TEST_F(CommonDialogObjectTest, TheLayerReachesTheHookMethodsByName) {
  std::vector<std::string> heard;
  auto connection = dialog->Events().Connect("", [&](std::string_view event, Args& args) {
    heard.emplace_back(event);
    if (event == "Command") args[1] = Variant(99);
  });
  Variant object(dialog);
  EXPECT_EQ(CallMember(object, "InitDialog", {Variant(4)}).ToLong(), 0);
  // The handler leaves the Confirm argument alone, so the answer is true and the dialog may close.
  EXPECT_TRUE(CallMember(object, "ConfirmOK", {}).ToBool());
  // A named Args rather than a temporary, so the value the handler writes to slot 1 can be read
  // after the call.
  Args command{Variant(4), Variant(1), Variant(2)};
  dialog->Call("WMCommand", command);
  EXPECT_EQ(command[1].ToLong(), 99) << "wParam by reference";
  EXPECT_EQ(heard, (std::vector<std::string>{"DialogInitialised", "Confirm", "Command"}));
}

TEST_F(CommonDialogObjectTest, FormsReachThePropertiesByName) {
  Variant object(dialog);
  // FontName and the Font object share one state: a name set through the first is read back
  // through the second.
  LetMember(object, "FontName", Variant("Arial"));
  EXPECT_EQ(GetMember(GetMember(object, "Font"), "Name").ToString(), "Arial");
  EXPECT_EQ(GetMember(object, "CustomColor", {Variant(3)}).ToLong(), win::SysColor(3));
  // Index 16 is already out of range, and gives -1 just as a negative index does.
  EXPECT_EQ(GetMember(object, "CustomColor", {Variant(16)}).ToLong(), -1);
  LetMember(object, "Filter", Variant("Text|*.txt"));
  LetMember(object, "DialogTitle", Variant("Pick"));
  LetMember(object, "CancelError", Variant(true));
  env.User().ExpectFileDialog("Pick").Choose({"/data/a.txt"});
  CallMember(object, "ShowOpen", {});
  EXPECT_EQ(GetMember(object, "FileName").ToString(), "/data/a.txt");
  EXPECT_EQ(GetMember(object, "FilterIndex").ToLong(), 1);
  // Slot 0 is the window; slots 1 to 4 are filled by reference with left, top, width and height,
  // so size[3] is the width.
  Args size{Variant(0), Variant(), Variant(), Variant(), Variant()};
  dialog->Call("GetDialogSize", size);
  EXPECT_EQ(size[3].ToLong(), 0) << "no such window: nothing measured";
}

}  // namespace
}  // namespace qv::dialogs
