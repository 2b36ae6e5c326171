// The simulated desktop: windows, clipboard, keyboard, printers, processes, shell.
#include <gtest/gtest.h>

#include "platform/automation/error.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/keyboard.h"
#include "platform/windows/printers.h"
#include "platform/windows/processes.h"
#include "platform/windows/shell.h"
#include "platform/windows/test_support/temp_dir.h"
#include "platform/windows/window_registry.h"

namespace qv::win {
namespace {

TEST(WindowRegistryTest, FindWindowByClassAndCaption) {
  WindowRegistry w;
  const auto explorer = w.Create("rctrl_renwnd32", "Inbox - Quorvel");
  const auto status = w.Create("ThunderFormDC", "Quorvel Status", false);
  const auto other = w.Create("rctrl_renwnd32", "Contacts - Quorvel");
  EXPECT_EQ(w.FindWindow(std::nullopt, "inbox - quorvel"), explorer) << "captions ignore case";
  EXPECT_EQ(w.FindWindow("ThunderFormDC", std::nullopt), status) << "hidden windows are found";
  EXPECT_EQ(w.FindWindow("rctrl_renwnd32", std::nullopt), other) << "top of the Z order first";
  EXPECT_EQ(w.FindWindow("rctrl_renwnd32", "Nothing"), 0);
  EXPECT_EQ(w.FindWindowEx(0, other, "rctrl_renwnd32", std::nullopt), explorer);
  EXPECT_FALSE(w.IsVisible(status));
  w.Show(status, true);
  EXPECT_TRUE(w.IsVisible(status));
}

TEST(WindowRegistryTest, ForegroundZOrderAndTopMost) {
  WindowRegistry w;
  const auto a = w.Create("C", "A");
  const auto b = w.Create("C", "B");
  EXPECT_EQ(w.TopLevel(), (std::vector<WindowHandle>{b, a}));
  w.SetForeground(a);
  EXPECT_EQ(w.Foreground(), a);
  EXPECT_EQ(w.TopLevel().front(), a);
  w.SetTopMost(b, true);
  w.SetForeground(a);
  EXPECT_EQ(w.TopLevel(), (std::vector<WindowHandle>{b, a})) << "a topmost window stays above";
  EXPECT_TRUE(w.Destroy(a));
  EXPECT_EQ(w.Foreground(), b) << "the next window takes the foreground";
  EXPECT_FALSE(w.Destroy(a));
  EXPECT_FALSE(w.SetForeground(a));
}

TEST(WindowRegistryTest, SetWindowPosPlacesMovesShowsAndIsRecorded) {
  struct Case {
    std::string name;
    WindowHandle insertAfter;  // -3: the window "a"
    std::int32_t flags;
    std::vector<std::string> order;  // captions, top of the Z order first
    bool topMost;
    bool visible;
    Rect rect;
  };
  const Rect start{10, 20, 110, 220};
  const std::int32_t keep = swp::NoMove | swp::NoSize;
  const std::vector<Case> cases = {
      {"topmost", hwnd::TopMost, keep | swp::ShowWindow, {"c", "b", "a"}, true, true, start},
      {"top of its band", hwnd::Top, keep, {"c", "b", "a"}, false, false, start},
      {"bottom", hwnd::Bottom, keep, {"b", "a", "c"}, false, false, start},
      {"right below another window", -3, keep, {"b", "a", "c"}, false, false, start},
      {"no Z order: moved and sized only", hwnd::TopMost, swp::NoZOrder, {"b", "a", "c"}, false, false,
       Rect{5, 6, 55, 76}},
      {"moved, not sized", hwnd::Top, swp::NoSize, {"c", "b", "a"}, false, false, Rect{5, 6, 105, 206}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRegistry w;
    const auto a = w.Create("C", "a");
    w.Create("C", "b");
    const auto target = w.Create("C", "c", false, 0, start);
    w.SetTopMost(a, true);
    w.SetTopMost(a, false);
    w.BringToTop(w.FindWindow(std::nullopt, "b"));
    ASSERT_TRUE(w.SetWindowPos(target, c.insertAfter == -3 ? a : c.insertAfter, Rect{5, 6, 55, 76}, c.flags));
    std::vector<std::string> order;
    for (WindowHandle h : w.TopLevel()) order.push_back(w.Caption(h));
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(w.Info(target)->topMost, c.topMost);
    EXPECT_EQ(w.IsVisible(target), c.visible);
    EXPECT_EQ(*w.GetRect(target), c.rect);
    EXPECT_EQ(w.PositionRequests().back().flags, c.flags);
    EXPECT_TRUE(w.PositionRequests().back().done);
  }
}

TEST(WindowRegistryTest, SetWindowPosTakesTopmostAwayAndKeepsTheForeground) {
  WindowRegistry w;
  const auto a = w.Create("C", "a");
  const auto b = w.Create("C", "b");
  w.SetForeground(b);
  ASSERT_TRUE(w.SetWindowPos(a, hwnd::TopMost, Rect{}, 0x43));
  ASSERT_TRUE(w.SetWindowPos(a, hwnd::NoTopMost, Rect{}, 0x43));
  EXPECT_FALSE(w.Info(a)->topMost);
  EXPECT_EQ(w.TopLevel(), (std::vector<WindowHandle>{a, b})) << "no longer topmost, still above the others";
  EXPECT_EQ(w.Foreground(), b);
  EXPECT_TRUE(w.SetActiveWindow(a));
  EXPECT_EQ(w.Foreground(), a);
  EXPECT_FALSE(w.SetWindowPos(0, hwnd::TopMost, Rect{}, 0x43));
  EXPECT_FALSE(w.PositionRequests().back().done);
  EXPECT_EQ(w.PositionRequests().size(), 3u);
}

TEST(WindowRegistryTest, ChildrenAndWindowFromPoint) {
  WindowRegistry w;
  const auto inspector = w.Create("rctrl_renwnd32", "Message", true, 0, {0, 0, 800, 600});
  const auto to = w.Create("RichEdit20A", "", true, inspector, {100, 50, 700, 70});
  EXPECT_EQ(w.Children(inspector), std::vector<WindowHandle>{to});
  EXPECT_EQ(w.FindWindowEx(inspector, 0, "richedit20a", std::nullopt), to);
  EXPECT_EQ(w.WindowFromPoint(150, 60), to);
  EXPECT_EQ(w.WindowFromPoint(10, 10), inspector);
  EXPECT_EQ(w.WindowFromPoint(900, 10), 0);
  w.SetForeground(to);
  EXPECT_EQ(w.Foreground(), inspector) << "a child activates its top-level window";
  w.Destroy(inspector);
  EXPECT_FALSE(w.IsWindow(to));
  EXPECT_THROW(w.Create("X", "orphan", true, 12345), AutomationError);
}

TEST(ClipboardTest, TextInBothFormsAndPictures) {
  Clipboard c;
  EXPECT_TRUE(c.SetText("M\xC3\xBCller \xE2\x82\xAC"));
  EXPECT_EQ(c.GetText(), "M\xC3\xBCller \xE2\x82\xAC");
  EXPECT_EQ(c.GetData(cf::Text), "M\xFCller \x80") << "CF_TEXT holds cp1252";
  EXPECT_EQ(c.Formats(), (std::vector<std::uint32_t>{cf::Text, cf::UnicodeText, cf::OemText}));
  const Picture face{"BMP", "BM...", 16, 16};
  EXPECT_TRUE(c.SetPicture(face));
  EXPECT_EQ(c.GetPicture(), face);
  EXPECT_EQ(c.Formats(), (std::vector<std::uint32_t>{cf::Text, cf::UnicodeText, cf::Bitmap, cf::OemText, cf::Dib}));
  EXPECT_EQ(c.PriorityFormat({cf::DspBitmap, cf::Bitmap}), static_cast<std::int32_t>(cf::Bitmap));
  EXPECT_EQ(c.PriorityFormat({cf::DspText}), -1);
  c.Clear();
  EXPECT_EQ(c.PriorityFormat({cf::Text}), 0);
  EXPECT_FALSE(c.GetText().has_value());
}

TEST(ClipboardTest, SaveAndRestoreKeepOnlyTextAndPicture) {
  Clipboard c;
  const auto custom = c.RegisterFormat("Quorvel Link");
  EXPECT_EQ(c.RegisterFormat("QUORVEL LINK"), custom);
  EXPECT_GE(custom, cf::FirstRegistered);
  EXPECT_EQ(c.RegisteredName(custom), "Quorvel Link");
  c.SetText("user's text");
  c.SetData(custom, "link");
  const auto saved = c.Save();
  c.Clear();
  c.SetPicture({"BMP", "face", 16, 16});
  c.Restore(saved);
  EXPECT_EQ(c.GetText(), "user's text");
  EXPECT_FALSE(c.GetPicture().has_value());
  EXPECT_FALSE(c.HasFormat(custom)) << "other formats do not survive";
  // An empty clipboard saved stays empty.
  c.Clear();
  const auto empty = c.Save();
  c.SetText("x");
  c.Restore(empty);
  EXPECT_TRUE(c.Formats().empty());
}

TEST(ClipboardTest, HeldByAnotherProgramEverythingFails) {
  Clipboard c;
  c.SetText("kept");
  c.SetLockedByOtherProgram(true);
  EXPECT_FALSE(c.Clear());
  EXPECT_FALSE(c.SetText("x"));
  EXPECT_FALSE(c.GetText().has_value());
  EXPECT_FALSE(c.SetPicture({}));
  c.SetLockedByOtherProgram(false);
  EXPECT_EQ(c.GetText(), "kept");
}

struct SendKeysCase {
  const char* keys;
  std::vector<KeyStroke> strokes;
};

TEST(SendKeysTest, NotationIsParsed) {
  const std::vector<SendKeysCase> cases = {
      {"ab", {{"a"}, {"b"}}},
      {"^k", {{"k", false, true, false}}},
      {"+(ab)c", {{"a", true}, {"b", true}, {"c"}}},
      {"%{F4}", {{"F4", false, false, true}}},
      {"~{enter}{TAB 2}", {{"ENTER"}, {"ENTER"}, {"TAB"}, {"TAB"}}},
      {"{+}{^}{{}{}}{~}", {{"+"}, {"^"}, {"{"}, {"}"}, {"~"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSendKeys(c.keys), c.strokes) << c.keys;
  for (const char* bad : {"{ENTER", "{}", "{NOSUCHKEY}", "+(ab", "{TAB x}"}) {
    EXPECT_THROW(ParseSendKeys(bad), AutomationError) << bad;
  }
}

TEST(KeyboardTest, SendKeysRecordedWithTheForegroundWindow) {
  EventLoop loop;
  ScopedCurrent<EventLoop> install(loop);
  WindowRegistry& w = loop.GetDesktop().Windows();
  const auto mail = w.Create("rctrl_renwnd32", "Untitled - Message");
  w.SetForeground(mail);
  Keyboard k;
  std::vector<std::string> received;
  k.SetReceiver([&](const SentKeys& s) { received.push_back(s.targetCaption + ":" + s.keys); });
  k.SendKeys("^k");
  ASSERT_EQ(k.Sent().size(), 1u);
  EXPECT_EQ(k.Sent()[0].target, mail);
  EXPECT_EQ(k.Sent()[0].strokes, (std::vector<KeyStroke>{{"k", false, true, false}}));
  EXPECT_EQ(received, std::vector<std::string>{"Untitled - Message:^k"});
  EXPECT_THROW(k.SendKeys("{oops"), AutomationError);
  EXPECT_EQ(k.Sent().size(), 1u) << "a malformed request records nothing";
  k.KeyEvent(vk::Control, false);
  k.KeyEvent('K', false);
  k.KeyEvent(vk::Control, true);
  k.KeyEvent('K', true);
  EXPECT_EQ(k.Events().size(), 4u);
  EXPECT_EQ(k.Events()[1], (KeyEventRecord{'K', false, mail}));
}

TEST(KeyboardTest, VkKeyScanOnTheUsLayout) {
  EXPECT_EQ(Keyboard::VkKeyScan('k'), 'K');
  EXPECT_EQ(Keyboard::VkKeyScan('K'), 0x100 | 'K');
  EXPECT_EQ(Keyboard::VkKeyScan('5'), '5');
  EXPECT_EQ(Keyboard::VkKeyScan('%'), 0x100 | '5');
  EXPECT_EQ(Keyboard::VkKeyScan('@'), 0x100 | '2');
  EXPECT_EQ(Keyboard::VkKeyScan(';'), 0xBA);
  EXPECT_EQ(Keyboard::VkKeyScan(':'), 0x1BA);
  EXPECT_EQ(Keyboard::VkKeyScan(' '), 0x20);
  EXPECT_EQ(Keyboard::VkKeyScan(0xE9), -1) << "no key types e-acute on this layout";
}

TEST(KeyboardTest, ScanCodesOnTheUsLayout) {
  struct Case {
    unsigned char ch;
    std::uint32_t oemKeyScan;
  };
  const std::vector<Case> cases = {
      {'a', 0x1E}, {'A', 0x1001E}, {'z', 0x2C}, {'0', 0x0B}, {')', 0x1000B}, {' ', 0x39},
      {'\r', 0x1C}, {'~', 0x10029}, {0xE9, 0xFFFFFFFF}, {0x01, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    EXPECT_EQ(Keyboard::OemKeyScan(c.ch), c.oemKeyScan);
  }
  EXPECT_EQ(Keyboard::MapVirtualKey(vk::Shift), 0x2Au);
  EXPECT_EQ(Keyboard::MapVirtualKey(vk::Control), 0x1Du);
  EXPECT_EQ(Keyboard::MapVirtualKey(vk::F1), 0x3Bu);
  EXPECT_EQ(Keyboard::MapVirtualKey(0xFF), 0u);
  EXPECT_EQ(Keyboard::CharToOem('k'), 'k');
  EXPECT_EQ(Keyboard::CharToOem(0xE9), 0x82) << "é";
  EXPECT_EQ(Keyboard::CharToOem(0x80), '?') << "the euro sign has no OEM code";
}

TEST(KeyboardTest, AsyncKeyStateAndCursor) {
  Keyboard k;
  EXPECT_EQ(k.AsyncKeyState(vk::Space), 0);
  k.SetKeyDown(vk::Space, true);
  EXPECT_EQ(static_cast<std::uint16_t>(k.AsyncKeyState(vk::Space)), 0x8001u);
  EXPECT_EQ(static_cast<std::uint16_t>(k.AsyncKeyState(vk::Space)), 0x8000u) << "pressed-since bit cleared by the query";
  k.SetKeyDown(vk::Space, false);
  EXPECT_EQ(k.AsyncKeyState(vk::Space), 0);
  k.SetKeyDown('A', true);
  k.SetKeyDown('A', false);
  EXPECT_EQ(k.AsyncKeyState('A'), 1) << "a press between two queries is seen";
  EXPECT_THROW(k.SetKeyDown(300, true), AutomationError);
  k.SetCursorPos({10, 0});
  EXPECT_EQ(k.CursorPos(), (Point{10, 0}));
}

TEST(PrintersTest, DefaultPrinterGetAndSet) {
  Printers p;
  EXPECT_EQ(p.DefaultPrinter(), "");
  p.Add("HP LaserJet 4");
  p.Add("Office Color");
  p.Add("hp laserjet 4");  // the same printer
  EXPECT_EQ(p.Names().size(), 2u);
  EXPECT_EQ(p.DefaultPrinter(), "HP LaserJet 4");
  EXPECT_TRUE(p.SetDefaultPrinter("office color"));
  EXPECT_EQ(p.DefaultPrinter(), "Office Color") << "read back in the printer's own spelling";
  EXPECT_FALSE(p.SetDefaultPrinter("Nowhere"));
  EXPECT_EQ(p.DefaultPrinter(), "Office Color");
  EXPECT_EQ(p.DefaultHistory(), std::vector<std::string>{"Office Color"});
  p.Remove("OFFICE COLOR");
  EXPECT_EQ(p.DefaultPrinter(), "");
}

TEST(ProcessesTest, FindByNameAndEndIsOnlyRecorded) {
  Processes p;
  const auto outlook = p.Start("C:\\Program Files\\Microsoft Office\\OUTLOOK.EXE");
  const auto word1 = p.Start("/opt/office/WINWORD.EXE");
  const auto word2 = p.Start("/opt/office/WINWORD.EXE");
  const auto hidden = p.Start("/sys/secret.exe", false);
  EXPECT_EQ(p.FindByName("winword.exe")->id, word1);
  EXPECT_EQ(p.FindByName("Outlook.exe")->id, outlook);
  EXPECT_FALSE(p.FindByName("C:\\x\\winword.exe").has_value()) << "a name with a folder finds nothing";
  EXPECT_FALSE(p.FindByName("secret.exe").has_value()) << "a process that cannot be opened is never found";
  std::vector<std::int32_t> ended;
  p.SetEndHandler([&](const ProcessInfo& info) { ended.push_back(info.id); });
  EXPECT_TRUE(p.EndProcess(word1));
  EXPECT_EQ(p.FindByName("WINWORD.EXE")->id, word2);
  EXPECT_FALSE(p.EndProcess(word1)) << "already gone";
  EXPECT_FALSE(p.EndProcess(hidden));
  p.SetRefusesEnd(word2, true);
  EXPECT_FALSE(p.EndProcess(word2));
  EXPECT_EQ(ended, std::vector<std::int32_t>{word1});
  ASSERT_EQ(p.EndRequests().size(), 4u);
  EXPECT_EQ(p.EndRequests()[0].name, "WINWORD.EXE");
  EXPECT_TRUE(p.EndRequests()[0].accepted);
  EXPECT_EQ(p.EndRequests()[1].name, "") << "the id named no process";
}

TEST(ProcessesTest, ExitIsNoRequestAndSnapshotListsEveryProcess) {
  Processes p;
  const auto word = p.Start("/opt/office/WINWORD.EXE");
  const auto hidden = p.Start("/sys/secret.exe", false);
  ASSERT_EQ(p.Snapshot().size(), 2u) << "a snapshot lists processes that cannot be opened too";
  EXPECT_FALSE(p.Snapshot()[1].accessible);
  std::vector<std::int32_t> ended;
  p.SetEndHandler([&](const ProcessInfo& info) { ended.push_back(info.id); });
  EXPECT_TRUE(p.Exit(word));
  EXPECT_FALSE(p.Exit(word)) << "already gone";
  EXPECT_EQ(ended, std::vector<std::int32_t>{word});
  EXPECT_TRUE(p.EndRequests().empty()) << "a program that quits was not asked to end";
  p.SetUnreadable(true);
  EXPECT_THROW(p.Snapshot(), AutomationError);
  EXPECT_THROW(p.FindByName("secret.exe"), AutomationError);
  p.SetUnreadable(false);
  EXPECT_EQ(p.Snapshot().front().id, hidden);
}

TEST(ShellTest, RequestsRecordedWithWindowsResults) {
  test::TempDir dir;
  const std::string doc = dir.Write("letter.doc", "x");
  Shell s;
  std::vector<std::string> handled;
  s.SetHandler([&](const ShellRequest& r) { handled.push_back(r.verb + " " + r.file); });
  EXPECT_GT(s.Open(doc), 32);
  EXPECT_GT(s.Execute("Print", doc), 32);
  EXPECT_GT(s.Open("http://example.com/x"), 32);
  EXPECT_GT(s.Open("mailto:someone@example.com"), 32);
  EXPECT_EQ(s.Open(dir / "missing.doc"), Shell::kFileNotFound);
  EXPECT_EQ(s.Open(dir / "nofolder/missing.doc"), Shell::kPathNotFound);
  EXPECT_EQ(s.Execute("print", dir.Path().string()), Shell::kNoAssociation);
  EXPECT_EQ(s.Open("C:\\nothing.doc"), Shell::kPathNotFound) << "a drive letter is no scheme: looked up as a path";
  EXPECT_EQ(s.Requests().size(), 8u);
  EXPECT_EQ(handled, (std::vector<std::string>{"open " + doc, "print " + doc, "open http://example.com/x",
                                               "open mailto:someone@example.com"}));
}

TEST(DesktopTest, EachLoopBringsItsOwnDesktopAndTheCurrentOneFollowsTheInstalledLoop) {
  EventLoop outer;
  ScopedCurrent<EventLoop> installOuter(outer);
  EXPECT_EQ(&CurrentDesktop(), &outer.GetDesktop());
  CurrentWindows().Create("C", "outer window");
  CurrentClipboard().SetText("outer text");
  CurrentEnvironment().SetUserName("outer user");
  {
    EventLoop inner;
    ScopedCurrent<EventLoop> installInner(inner);
    EXPECT_EQ(&CurrentDesktop(), &inner.GetDesktop());
    EXPECT_TRUE(CurrentWindows().TopLevel().empty());
    EXPECT_FALSE(CurrentClipboard().GetText().has_value());
    CurrentEnvironment().SetUserName("inner user");
    CurrentPrinters().Add("Inner Printer");
  }
  EXPECT_EQ(&CurrentWindows(), &outer.GetDesktop().Windows());
  EXPECT_EQ(CurrentWindows().TopLevel().size(), 1u);
  EXPECT_EQ(CurrentClipboard().GetText(), std::optional<std::string>("outer text"));
  EXPECT_EQ(CurrentEnvironment().UserName(), "outer user");
  EXPECT_TRUE(CurrentPrinters().Names().empty());
}

}  // namespace
}  // namespace qv::win
