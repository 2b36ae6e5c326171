// The common dialogs as the system runs them: the hook's messages, a
// refused choice that keeps the file dialog open, and the handles the print
// and page-setup dialogs hand to their caller.
#include <gtest/gtest.h>

#include <deque>

#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/gdi.h"
#include "platform/windows/presenter.h"
#include "platform/windows/printer_blocks.h"

namespace qv::win {
namespace {

// Answers each dialog from its own queue; an empty queue cancels.
class QueuedPresenter : public NullPresenter {
 public:
  // Tests push answers in the order the dialogs will ask for them. An entry without a value
  // cancels that one dialog and leaves the later entries in place.
  std::deque<std::optional<FileDialogResult>> files;
  std::deque<std::optional<PrintDialogResult>> prints;
  std::deque<std::optional<PageSetupResult>> pages;
  std::deque<std::optional<ColorDialogResult>> colors;
  // Counts each showing, so a test can tell that a refused choice brought the dialog up again.
  int fileAsks = 0;

  std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest&) override {
    ++fileAsks;
    return Next(files);
  }
  std::optional<PrintDialogResult> ShowPrintDialog(const PrintDialogRequest&) override { return Next(prints); }
  std::optional<PageSetupResult> ShowPageSetupDialog(const PageSetupRequest&) override { return Next(pages); }
  std::optional<ColorDialogResult> ShowColorDialog(const ColorDialogRequest&) override { return Next(colors); }

 private:
  template <class T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
    if (queue.empty()) return std::nullopt;
    // Copied before pop_front, which destroys the element.
    auto v = queue.front();
    queue.pop_front();
    return v;
  }
};

class CommonDialogsTest : public ::testing::Test {
 protected:
  // The order matters: the loop and the presenter are declared before the scopes that make them
  // current, so on destruction each scope ends while its object still exists.
  EventLoop loop;
  ScopedCurrent<EventLoop> useLoop{loop};
  QueuedPresenter user;
  ScopedPresenter usePresenter{user};
  std::vector<HookMessage> heard;
  // Builds a hook that logs every message and answers refuseFileOk to the FileOk notification,
  // where a non-zero answer refuses the choice. It captures this, so it must not outlive the
  // fixture.
  DialogHook Recorder(std::int32_t refuseFileOk = 0) {
    return [this, refuseFileOk](const HookMessage& m) {
      heard.push_back(m);
      return m.msg == wm::Notify && m.notifyCode == cdn::FileOk ? refuseFileOk : 0;
    };
  }
  // Reduces the log to message and notification code; window handles are left out because they are
  // not fixed values a test could list.
  std::vector<std::pair<std::uint32_t, std::int32_t>> Heard() const {
    std::vector<std::pair<std::uint32_t, std::int32_t>> out;
    for (const auto& m : heard) out.emplace_back(m.msg, m.notifyCode);
    return out;
  }
};

TEST_F(CommonDialogsTest, AFileDialogHookHearsTheDialogFromOpeningToClosing) {
  FileDialogRequest request;
  request.filterIndex = 1;
  request.hook = Recorder();
  user.files.push_back(FileDialogResult{{"/data/a.mdb"}, 2, false});
  std::int32_t frame = 0;
  // Starts at -1 while frame starts at 0, so the comparison at the end fails if the hook is never
  // called.
  std::int32_t parentSeen = -1;
  request.hook = [&](const HookMessage& m) {
    heard.push_back(m);
    // The windows exist only while the dialog is up, so they have to be looked at from inside the
    // hook. The frame is kept for the check that it is gone afterwards.
    if (m.msg == wm::InitDialog) {
      parentSeen = CurrentWindows().Parent(m.hDlg);
      frame = CurrentWindows().Foreground();
    }
    return 0;
  };
  auto chosen = ShowFileDialog(request);
  ASSERT_TRUE(chosen);
  // The whole sequence is compared, so an extra, missing or reordered message fails. Messages
  // other than Notify carry code 0.
  EXPECT_EQ(Heard(), (std::vector<std::pair<std::uint32_t, std::int32_t>>{{wm::InitDialog, 0},
                                                                        {wm::Notify, cdn::FolderChange},
                                                                        {wm::Notify, cdn::TypeChange},
                                                                        {wm::Notify, cdn::SelChange},
                                                                        {wm::Notify, cdn::FileOk},
                                                                        {wm::Destroy, 0}}));
  EXPECT_EQ(parentSeen, frame) << "the hook belongs to a child of the dialog's frame";
  EXPECT_FALSE(CurrentWindows().IsWindow(frame)) << "both are gone with the dialog";
}

TEST_F(CommonDialogsTest, ARefusedChoiceKeepsTheFileDialogOpen) {
  FileDialogRequest request;
  int refusals = 1;
  request.hook = [&](const HookMessage& m) {
    // The first FileOk sees 1 and refuses, the second sees 0 and accepts.
    if (m.msg == wm::Notify && m.notifyCode == cdn::FileOk) return refusals-- > 0 ? 1 : 0;
    return 0;
  };
  user.files.push_back(FileDialogResult{{"/data/refused.mdb"}, 1, false});
  user.files.push_back(FileDialogResult{{"/data/kept.mdb"}, 1, false});
  auto chosen = ShowFileDialog(request);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->files, std::vector<std::string>{"/data/kept.mdb"});
  // Once for the refused choice and once for the one kept.
  EXPECT_EQ(user.fileAsks, 2);

  request.hook = Recorder(1);  // refuses everything: the user gives up
  // Only one answer is queued. It is refused, the dialog asks again, and the empty queue then
  // cancels, so no value comes back.
  user.files.push_back(FileDialogResult{{"/data/x.mdb"}, 1, false});
  EXPECT_FALSE(ShowFileDialog(request).has_value());
}

TEST_F(CommonDialogsTest, DialogsWithoutAHookSendNothingAndOthersOpenAndClose) {
  FileDialogRequest plain;
  user.files.push_back(FileDialogResult{{"/a"}, 1, false});
  EXPECT_TRUE(ShowFileDialog(plain).has_value());
  ColorDialogRequest color;
  // Only the colour dialog has the recorder. Its hook hears the opening and the closing with no
  // notifications between them.
  color.hook = Recorder();
  user.colors.push_back(ColorDialogResult{0x123456, {}});
  EXPECT_EQ(ShowColorDialog(color)->color, 0x123456);
  EXPECT_EQ(Heard(), (std::vector<std::pair<std::uint32_t, std::int32_t>>{{wm::InitDialog, 0}, {wm::Destroy, 0}}));
}

TEST_F(CommonDialogsTest, PrintDlgHandsOverBlocksAndADeviceContextTheCallerReleases) {
  // Added first because the answer below leaves the printer name empty, and this printer is the
  // one it must resolve to.
  loop.GetDesktop().GetPrinters().Add("Office Printer");
  PrinterHandles handles;
  // Nothing is queued yet, so the presenter cancels.
  EXPECT_FALSE(PrintDlg({}, true, handles).has_value());
  EXPECT_EQ(handles.hDC, 0);
  EXPECT_EQ(CurrentGlobalMemory().Live(), 0u) << "a cancelled dialog hands over nothing";

  PrintDialogResult answer;
  answer.printerName = "";  // the default printer
  answer.copies = 3;
  answer.orientation = 2;
  user.prints.push_back(answer);
  auto chosen = PrintDlg({}, true, handles);
  ASSERT_TRUE(chosen);
  // The empty name in the answer has been replaced by the real one, which must also appear in the
  // device context and in both memory blocks.
  EXPECT_EQ(chosen->printerName, "Office Printer");
  ASSERT_NE(handles.hDC, 0);
  EXPECT_EQ(CurrentDeviceContexts().Find(handles.hDC)->device, "Office Printer");
  const DevModeFields settings = ReadDevMode(*CurrentGlobalMemory().Read(handles.hDevMode));
  EXPECT_EQ(settings.deviceName, "Office Printer");
  EXPECT_EQ(settings.copies, 3);
  EXPECT_EQ(settings.orientation, 2);
  EXPECT_EQ(DevNamesDevice(*CurrentGlobalMemory().Read(handles.hDevNames)), "Office Printer");
  // One block for the settings and one for the names. Both now belong to the caller, who frees
  // each of them and deletes the device context.
  EXPECT_EQ(CurrentGlobalMemory().Live(), 2u);
  EXPECT_TRUE(CurrentGlobalMemory().Free(handles.hDevMode));
  EXPECT_FALSE(CurrentGlobalMemory().Free(handles.hDevMode)) << "freed once";
  EXPECT_TRUE(CurrentGlobalMemory().Free(handles.hDevNames));
  EXPECT_TRUE(CurrentDeviceContexts().Delete(handles.hDC));
  EXPECT_EQ(CurrentDeviceContexts().Live(), 0u);

  user.pages.push_back(PageSetupResult{});
  // The same handles are passed again with hDC still holding the deleted context, so the 0 checked
  // next shows that the call resets it.
  ASSERT_TRUE(PageSetupDlg({}, handles).has_value());
  EXPECT_EQ(handles.hDC, 0) << "page setup gives no device context";
  // The earlier blocks were freed above, so these two are new ones from page setup.
  EXPECT_EQ(CurrentGlobalMemory().Live(), 2u);
}

TEST(PrinterBlocksTest, DeviceNamesOfEveryLength) {
  struct NameCase {
    std::size_t length;
    std::size_t inSettings;  // what the settings block's 32-byte field keeps
  };
  // A name of 32 fills the field with no room for a terminating null and must still read back
  // whole; one of 40 is cut to 32.
  for (const NameCase& c : {NameCase{0, 0}, NameCase{31, 31}, NameCase{32, 32}, NameCase{40, 32}}) {
    const std::string name(c.length, 'P');
    DevModeFields fields;
    fields.deviceName = name;
    EXPECT_EQ(ReadDevMode(DevModeBytes(fields)).deviceName, name.substr(0, c.inSettings)) << c.length;
    EXPECT_EQ(DevNamesDevice(DevNamesBytes("winspool", name, "LPT1:")), name) << "the names block keeps it whole";
  }
  EXPECT_EQ(DevNamesDevice("abc"), "") << "too short to hold a name";
}

TEST(ScreenTest, WorkAreaDefaultsToTheScreenLessTheTaskbar) {
  WindowRegistry windows;
  // The default leaves 30 pixels at the bottom: 768 - 30 = 738 here, and 600 - 30 = 570 after the
  // size changes, so it is worked out from the current height.
  EXPECT_EQ(windows.WorkArea(), (Rect{0, 0, 1024, 738}));
  windows.SetScreenSize(800, 600);
  EXPECT_EQ(windows.ScreenWidth(), 800);
  EXPECT_EQ(windows.WorkArea(), (Rect{0, 0, 800, 570}));
  // Setting no value means there is no work area to report; it does not bring the default back.
  windows.SetWorkArea(std::nullopt);
  EXPECT_FALSE(windows.WorkArea().has_value());
}

}  // namespace
}  // namespace qv::win
