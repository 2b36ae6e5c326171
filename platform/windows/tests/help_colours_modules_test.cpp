// System colours and their OLE form, WinHelp requests, and module handles.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/help_and_modules.h"
#include "platform/windows/system_colors.h"
#include "platform/windows/test_support/temp_dir.h"

namespace qv::win {
namespace {

TEST(SystemColorsTest, OleColoursTranslateToTheirCurrentValue) {
  struct OleCase {
    std::uint32_t ole;
    bool translated;
    std::int32_t rgb;
  };
  // A top byte of 00 is a plain colour and passes through unchanged. A top byte of 80 picks a
  // system colour by index, 0x1E (30) being the last one, so 0x1F is refused, as are other top
  // bytes.
  for (const OleCase& c : {OleCase{0x00123456, true, 0x00123456}, OleCase{0x80000005, true, SysColor(5)},
                           OleCase{0x8000001E, true, SysColor(30)}, OleCase{0x8000001F, false, 7},
                           OleCase{0x01000005, false, 7}, OleCase{0xFFFFFFFF, false, 7}}) {
    // The starting 7 shows that a refused colour leaves the output as it was.
    std::int32_t rgb = 7;
    EXPECT_EQ(TranslateOleColor(static_cast<std::int32_t>(c.ole), rgb), c.translated) << std::hex << c.ole;
    EXPECT_EQ(rgb, c.rgb) << std::hex << c.ole;
  }
  EXPECT_EQ(SysColor(5), 0xFFFFFF) << "window background";
  // An index outside the table on either side gives 0.
  EXPECT_EQ(SysColor(31), 0);
  EXPECT_EQ(SysColor(-1), 0);
}

class HelpAndModulesTest : public ::testing::Test {
 protected:
  EventLoop loop;
  ScopedCurrent<EventLoop> useLoop{loop};
  test::TempDir dir;
  // Bare names such as "Quorvel.hlp" and "dialogs.dll" are then looked up in the temporary folder.
  void SetUp() override { loop.GetDesktop().Machine().SetProgramFolder(dir.Path()); }
};

TEST_F(HelpAndModulesTest, WinHelpIsRecordedAndFailsWithoutItsFile) {
  HelpService& help = CurrentHelp();
  // Zero means failure, with the reason kept in LastError; the next success resets it to 0.
  EXPECT_EQ(help.WinHelp(4, "Quorvel.hlp", 1, 20), 0);
  EXPECT_EQ(help.LastError(), 2);
  EXPECT_EQ(SystemMessage(help.LastError()), "The system cannot find the file specified.\r\n");
  dir.Write("Quorvel.hlp", "help");
  EXPECT_NE(help.WinHelp(4, "Quorvel.hlp", 1, 20), 0);
  EXPECT_EQ(help.LastError(), 0);
  EXPECT_NE(help.WinHelp(4, "", 2, 0), 0) << "HELP_QUIT needs no file";
  // The failed request counts too, so index 1 is the first one that succeeded.
  ASSERT_EQ(help.Requests().size(), 3u);
  EXPECT_EQ(help.Requests()[1].data, 20);
}

TEST_F(HelpAndModulesTest, ModulesLoadFromFilesThatExistAndCount) {
  Modules& modules = CurrentModules();
  EXPECT_EQ(modules.LoadLibrary("dialogs.dll"), 0);
  EXPECT_EQ(modules.LoadLibrary(""), 0);
  dir.Write("dialogs.dll", "MZ");
  const std::int32_t h = modules.LoadLibrary("dialogs.dll");
  EXPECT_NE(h, 0);
  EXPECT_EQ(modules.LoadLibrary((dir.Path() / "dialogs.dll").string()), h) << "the same file, the same handle";
  EXPECT_TRUE(modules.FreeLibrary(h));
  // Loaded counts modules, not loads: two loads of one file make one entry, which goes with the
  // second free. A third free finds no such handle.
  EXPECT_EQ(modules.Loaded(), 1u) << "loaded twice, freed once";
  EXPECT_TRUE(modules.FreeLibrary(h));
  EXPECT_FALSE(modules.FreeLibrary(h));
  EXPECT_EQ(modules.Loaded(), 0u);
}

}  // namespace
}  // namespace qv::win
