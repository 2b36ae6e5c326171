// Window forms: load and unload with the design state, auto-load, the close
// box, the window registry, and modal shows answered by the headless
// presenter's script.
#include <gtest/gtest.h>

#include "platform/forms/button_controls.h"
#include "platform/forms/headless_presenter.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/screen.h"
#include "platform/automation/try.h"
#include "platform/forms/test_support/event_log.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"
#include "platform/windows/desktop.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/window_registry.h"

namespace qv::forms {
namespace {

using testing::EventLog;

// A dialog in the manner of the product's: tables to tick, OK enabled while
// one is ticked, Cancel as the default and cancel button.
class ImportDialog : public WindowForm {
 public:
  ImportDialog() : WindowForm("frmImportTables") {}
  // Form-level state: survives Unload.
  std::vector<std::string> chosen;
  bool cancelUnload = false;
  std::vector<int> unloadModes;

 protected:
  void Design() override {
    wiring_.clear();
    SetCaption("Import Access Data");
    SetClientSize(6600, 3300);
    auto list = Add<ListBox>("lstTables");
    list->SetStyle(1);
    for (const char* t : {"Contacts", "Companies"}) list->AddItem(Variant(t));
    auto ok = Add<CommandButton>("cmdOK");
    ok->SetCaption("&OK");
    ok->SetEnabled(false);
    auto cancel = Add<CommandButton>("cmdCancel");
    cancel->SetCaption("C&ancel");
    cancel->SetDefault(true);
    cancel->SetCancel(true);
    Add<TextBox>("txtNote");
    wiring_.push_back(list->Events().On("ItemCheck", [this](Args&) { Status(); }));
    wiring_.push_back(ok->Events().On("Click", [this](Args&) {
      chosen.clear();
      auto l = Ctl<ListBox>("lstTables");
      for (long r = 0; r < l->ListCount(); ++r) {
        if (l->Selected(r)) chosen.push_back(l->TextOf(r));
      }
      Hide();
    }));
    wiring_.push_back(cancel->Events().On("Click", [this](Args&) {
      chosen.clear();
      Unload();
    }));
  }
  void OnQueryUnload(bool& cancel, UnloadMode mode) override {
    unloadModes.push_back(static_cast<int>(mode));
    cancel = cancelUnload;
  }

 private:
  void Status() {
    auto l = Ctl<ListBox>("lstTables");
    bool any = false;
    for (long r = 0; r < l->ListCount(); ++r) any = any || l->Selected(r);
    Ctl<CommandButton>("cmdOK")->SetEnabled(any);
  }
  std::vector<Connection> wiring_;
};

class WindowFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    presenter.SetFailureHandler([this](const std::string& m) { failures.push_back(m); });
  }
  void TearDown() override {
    presenter.Verify();
    if (!expectFailures) {
      EXPECT_TRUE(failures.empty()) << failures.front();
    }
  }
  std::unique_ptr<win::EventLoop> loop = win::EventLoop::WithVirtualClock();
  win::ScopedCurrent<win::EventLoop> loopScope{*loop};
  win::WindowRegistry& windows = loop->GetDesktop().Windows();
  HeadlessFormPresenter presenter{loop.get()};
  ScopedFormPresenter presenterScope{presenter};
  std::vector<std::string> failures;
  bool expectFailures = false;
  std::shared_ptr<ImportDialog> form = std::make_shared<ImportDialog>();
};

TEST_F(WindowFormTest, EveryLoadStartsFromTheDesignAndFieldsSurviveUnload) {
  form->SetCaption("changed");
  form->SetTag("Form Loaded");
  form->Ctl<TextBox>("txtNote")->SetText("typed");
  form->Ctl<ListBox>("lstTables")->SetSelected(0, true);
  form->chosen = {"kept"};
  ASSERT_TRUE(form->Unload());
  EXPECT_FALSE(form->Loaded());
  EXPECT_EQ(form->Tag(), "");  // reading Tag loads a fresh window
  EXPECT_TRUE(form->Loaded());
  EXPECT_EQ(form->Caption(), "Import Access Data");
  EXPECT_EQ(form->Ctl<TextBox>("txtNote")->Text(), "");
  EXPECT_FALSE(form->Ctl<ListBox>("lstTables")->Selected(0));
  EXPECT_FALSE(form->Ctl<CommandButton>("cmdOK")->Enabled());
  EXPECT_EQ(form->chosen, std::vector<std::string>{"kept"});
  EXPECT_EQ(form->LoadCount(), 2);
}

TEST_F(WindowFormTest, TouchingAControlOrAPropertyLoadsTheForm) {
  struct Touch {
    const char* what;
    std::function<void(ImportDialog&)> touch;
  } table[] = {
      {"a control", [](ImportDialog& f) { f.Ctl<Control>("cmdOK"); }},
      {"a control by name", [](ImportDialog& f) { f.Get("txtNote"); }},
      {"Caption", [](ImportDialog& f) { f.Caption(); }},
      {"Tag by name", [](ImportDialog& f) { f.Get("Tag"); }},
      {"Controls", [](ImportDialog& f) { f.Get("Controls"); }},
      {"hWnd", [](ImportDialog& f) { f.HWnd(); }},
  };
  for (auto& t : table) {
    auto f = std::make_shared<ImportDialog>();
    EventLog log(f->Events());
    f->chosen.push_back("a field does not load");
    EXPECT_FALSE(f->Loaded()) << t.what;
    t.touch(*f);
    EXPECT_TRUE(f->Loaded()) << t.what;
    EXPECT_EQ(log.Names(), "Initialize Load") << t.what;
  }
}

TEST_F(WindowFormTest, UnloadAsksQueryUnloadWithTheModeAndACancelKeepsTheForm) {
  form->Show();
  form->cancelUnload = true;
  EXPECT_FALSE(form->UserClose());
  EXPECT_FALSE(form->Unload());
  EXPECT_TRUE(form->Visible());
  form->cancelUnload = false;
  EXPECT_TRUE(form->UserClose());
  EXPECT_FALSE(form->Loaded());
  EXPECT_EQ(form->unloadModes, (std::vector<int>{0, 1, 0}));
}

TEST_F(WindowFormTest, ALoadedFormIsAWindowOfTheRegistryVisibleWhileShown) {
  form->Load();
  win::WindowHandle h = windows.FindWindow(WindowForm::kWindowClass, "Import Access Data");
  ASSERT_NE(h, 0);
  EXPECT_EQ(h, form->HWnd());
  EXPECT_FALSE(windows.IsVisible(h));
  form->Show();
  EXPECT_TRUE(windows.IsVisible(h));
  EXPECT_EQ(windows.Foreground(), h);
  form->SetCaption("Other");
  EXPECT_EQ(windows.Caption(h), "Other");
  form->Hide();
  EXPECT_FALSE(windows.IsVisible(h));
  form->Unload();
  EXPECT_FALSE(windows.IsWindow(h));
}

TEST_F(WindowFormTest, ModalShowReturnsWhenTheScriptHidesTheForm) {
  presenter.OnForm("frmImportTables").Check("lstTables", "Companies").Click("cmdOK");
  form->Show(true);
  EXPECT_EQ(form->chosen, std::vector<std::string>{"Companies"});
  EXPECT_TRUE(form->Loaded());  // OK hides; the caller reads and unloads
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(presenter.Log().front(), "show frmImportTables modal");
}

TEST_F(WindowFormTest, ScriptStepsNameTheFormByCaptionPatternToo) {
  presenter.OnForm("import*").Key("", "Esc");
  form->chosen = {"old"};
  form->Show(true);
  EXPECT_FALSE(form->Loaded());  // Esc pressed Cancel, which unloads
  EXPECT_TRUE(form->chosen.empty());
}

TEST_F(WindowFormTest, EnterPressesTheFocusedButtonElseTheDefault) {
  form->Show();
  auto ok = form->Ctl<CommandButton>("cmdOK");
  EventLog okLog(*ok);
  form->Ctl<ListBox>("lstTables")->UserCheck(0, true);
  ok->SetFocus();
  form->UserPressKey(key::Return);
  EXPECT_EQ(okLog.Count("Click"), 1);
  EXPECT_EQ(form->chosen, std::vector<std::string>{"Contacts"});
  form->Show();
  form->Ctl<TextBox>("txtNote")->SetFocus();
  form->UserPressKey(key::Return);  // the default button is Cancel
  EXPECT_FALSE(form->Loaded());
}

TEST_F(WindowFormTest, AModalFormWaitingForInputTheScriptDidNotGiveFailsAndCloses) {
  expectFailures = true;
  presenter.OnForm("frmOther").Click("cmdOK");
  form->Show(true);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("frmImportTables"), std::string::npos);
  EXPECT_NE(failures[0].find("waits for input the script did not give"), std::string::npos);
  EXPECT_NE(failures[0].find("click cmdOK on frmOther"), std::string::npos);
  EXPECT_FALSE(form->Loaded());  // closed through its close box
  EXPECT_EQ(presenter.PendingSteps(), 1u);
  presenter.Verify();
  EXPECT_EQ(failures.size(), 2u);
}

TEST_F(WindowFormTest, AStepOnADisabledControlFailsAndChangesNothing) {
  expectFailures = true;
  presenter.OnForm("frmImportTables").Click("cmdOK").Click("cmdCancel");
  form->Show(true);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("cmdOK is disabled or hidden"), std::string::npos);
  EXPECT_FALSE(form->Loaded());
}

TEST_F(WindowFormTest, ACloseBoxThatIsRefusedHidesTheFormSoTheProgramGoesOn) {
  expectFailures = true;
  form->cancelUnload = true;
  form->Show(true);
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_TRUE(form->Loaded());
  EXPECT_FALSE(form->Visible());
}

TEST_F(WindowFormTest, ShowingModallyAFormShownModelessRaises400) {
  form->Show(false);
  EXPECT_EQ(ErrorNumberOf([&] { form->Show(true); }), 400);
}

TEST_F(WindowFormTest, FormMembersByNameAndControlsAsMembers) {
  form->Let("Caption", Variant("By name"));
  EXPECT_EQ(form->Caption(), "By name");
  EXPECT_EQ(form->TypeName(), "frmImportTables");
  Variant note = form->Get("txtNote");
  EXPECT_EQ(TypeNameOf(note), "TextBox");
  form->Let("txtNote", Variant("default member"));
  EXPECT_EQ(form->Ctl<TextBox>("txtNote")->Text(), "default member");
  EXPECT_EQ(ErrorNumberOf([&] { form->Ctl<Control>("nothere"); }), 730);
  EXPECT_EQ(ErrorNumberOf([&] { form->Get("nothere"); }), 438);
  EXPECT_TRUE(form->HasMember("lstTables"));
  EXPECT_EQ(form->ScaleWidth(), 6600);
  form->SetHeight(form->Height() + 165);
  EXPECT_EQ(form->ScaleHeight(), 3465);
}

// The status window's pattern: modeless, a Cancel the person presses while
// the operation pumps.
TEST_F(WindowFormTest, APumpStepPressesCancelOnTheModelessStatusWindowAtItsPass) {
  bool cancelProcess = false;
  std::vector<Connection> wiring;
  auto status = std::make_shared<WindowForm>("frmStatus", [&](WindowForm& f) {
    f.SetCaption("Loading Quorvel");
    auto cancel = f.Add<CommandButton>("cmdCancel");
    cancel->SetCancel(true);
    wiring.push_back(cancel->Events().On("Click", [&, cancel](Args&) {
      cancelProcess = true;
      cancel->SetEnabled(false);
    }));
  });
  loop->DoEvents();  // passes before the script count from where it is given
  presenter.AtPump(3, "frmStatus").Click("cmdCancel");
  status->Show();
  int passes = 0;
  while (!cancelProcess && passes < 10) {
    loop->DoEvents();
    ++passes;
  }
  EXPECT_EQ(passes, 3);
  EXPECT_FALSE(status->Ctl<CommandButton>("cmdCancel")->Enabled());
}

TEST_F(WindowFormTest, APumpStepForAWindowThatDoesNotShowFails) {
  expectFailures = true;
  presenter.AtPump(1, "frmStatus").Click("cmdCancel");
  loop->DoEvents();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("no shown window matches"), std::string::npos);
}

TEST_F(WindowFormTest, StepsLeftOverAreReported) {
  expectFailures = true;
  presenter.OnForm("frmImportTables").Click("cmdCancel");
  presenter.Verify();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("was not used"), std::string::npos);
}

TEST_F(WindowFormTest, AModalWindowPumpsTheLoopBeforeEachStep) {
  int ticks = 0;
  loop->Post([&] { ++ticks; });
  presenter.OnForm("frmImportTables").Click("cmdCancel");
  form->Show(true);
  EXPECT_EQ(ticks, 1);
}

TEST_F(WindowFormTest, TheScreenGivesTheSizeToCentreOnAndKnowsTheActiveForm) {
  Screen& screen = presenter.GetScreen();
  EXPECT_EQ(&CurrentScreen(), &screen);
  screen.SetSize(800, 600);
  EXPECT_EQ(screen.Get("Width").ToDouble(), 12000);
  // What the verifier does at start-up.
  form->SetTop((screen.Height() - form->Height()) / 2);
  form->SetLeft((screen.Width() - form->Width()) / 2);
  EXPECT_EQ(form->Left(), (12000 - 6690) / 2);
  EXPECT_TRUE(screen.Get("ActiveForm").IsNothing());
  form->Show();
  EXPECT_EQ(screen.ActiveForm(), form);
  screen.Let("MousePointer", Variant(11));
  EXPECT_EQ(screen.MousePointer(), 11);
  EXPECT_EQ(ErrorNumberOf([&] { screen.Let("MousePointer", Variant(42)); }), 380);
  EXPECT_EQ(ErrorNumberOf([&] { form->SetMousePointer(16); }), 380);
}

}  // namespace
}  // namespace qv::forms
