// The status window: its design, load and unload before and after the
// session's start-up, Cancel (by click, by Esc, at a given pump), the Cancel
// column and the progress bar's row, the message box that moves it out of the
// way, and two operations sharing it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/dialogs/frm_status.h"
#include "addin/dialogs/status_cancel_service.h"
#include "addin/dialogs/status_window_service.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/extended_msg_box.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/forms/headless_presenter.h"
#include "platform/forms/keys.h"
#include "platform/forms/screen.h"
#include "platform/windows/message_box.h"
#include "testing/test_environment.h"

namespace qv::dialogs {
namespace {

// Drives the status window through a headless presenter and checks its controls, its geometry and
// the flags of the module behind it. The window comes from the module's Window(), and the service
// and the message boxes are built on the same module, so a change made through one shows through
// the others. bStartupComplete has to be set before the form loads, because the load decides from
// it whether Cancel appears. Scripted clicks and keys reach the form when the environment's loop
// is pumped, and a Cancel arrives as bCancelProcess, which the running operation has to poll and
// reset itself.
class StatusWindowTest : public testing::EnvironmentTest {
 protected:
  // Order matters here: members are built from top to bottom and several take earlier ones as
  // constructor arguments. The module needs the tracer, translator and session, the service needs
  // the module, and the message boxes need the service and the captions.
  forms::HeadlessFormPresenter presenter{&env.Loop()};
  forms::ScopedFormPresenter installPresenter{presenter};
  forms::Screen& screen = presenter.GetScreen();
  modQVL::ExecutionLog tracer;
  runtime::test::FakeTranslator translator;
  runtime::SessionState session;
  runtime::SessionObjects objects{Variant::Nothing()};
  mExtendedMsgBox::CaptionList captions;
  StatusModuleState module{tracer, translator, session};
  StatusWindowService statusService{module};
  modLanguage::ProductMessageBox boxes{translator, statusService, objects, session, captions};

  // Keys are matched whole, including the space at the end of the first one. The version text is
  // appended after translation, so "Chargement de Quorvel version " and "1.02.0003" join without
  // further spacing.
  std::map<std::string, std::string> french = {
      {"Loading Quorvel Version ", "Chargement de Quorvel version "},
      {"Busy", "Occupé"},
      {"Cancel", "Annuler"},
      {"Stopping Quorvel Process...", "Arrêt du traitement Quorvel..."},
      {"Shutting down Quorvel...", "Fermeture de Quorvel..."},
      {"Import stopped by the user", "Importation arrêtée par l'utilisateur"},
  };

  void SetUp() override {
    presenter.SetFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    // A text missing from the map comes back unchanged, which is why captions such as
    // "Synchronizing folders" can be compared in English.
    translator.translate = [this](const std::string& text) {
      auto it = french.find(text);
      return it == french.end() ? text : it->second;
    };
    session.VersionText = "1.02.0003";
  }

  std::shared_ptr<frmStatus> Form() { return module.Window(); }
  void SetStatusText(const std::string& text) { modLanguage::SetStatusText(statusService, translator, text); }
  double StatusWidth() { return Form()->lblStatus()->Width(); }
  double BarWidth() { return Form()->pbStatus()->Width(); }
  // Pumps until the cancel flag is set; the passes it took (at most 10).
  int PumpUntilCancelled() {
    int passes = 0;
    // The flag is tested before each pass, so a flag already set gives 0. The limit of 10 ends the
    // loop when a scripted Cancel does not arrive, and the 10 then fails the comparison, since the
    // tests expect 5 passes at the most.
    while (!module.bCancelProcess && passes < 10) {
      env.Loop().DoEvents();
      ++passes;
    }
    return passes;
  }
};

constexpr double kDesignHeight = frmStatus::kClientHeight + forms::WindowForm::kChromeHeight;  // 990

// Checks the untouched design, on which the other tests' arithmetic rests. The bar runs from 360
// to 705, past the client height of 585, so the window has to grow before the bar can be seen in
// full.
TEST_F(StatusWindowTest, DesignLayout) {
  module.bStartupComplete = true;  // Cancel hidden: the design widths stay
  auto form = Form();
  form->Load();
  struct Case {
    const char* control;
    double left, top, width, height;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"Image1", 90, 60, 465, 450, true},
      {"lblStatus", 720, 120, 7395, 495, true},
      {"pbStatus", 630, 360, 7455, 345, false},
      {"cmdCancel", 6900, 150, 1215, 375, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    auto control = form->Ctl(c.control);
    EXPECT_EQ(control->Left(), c.left);
    EXPECT_EQ(control->Top(), c.top);
    EXPECT_EQ(control->Width(), c.width);
    EXPECT_EQ(control->Height(), c.height);
    EXPECT_EQ(control->Visible(), c.visible);
  }
  EXPECT_EQ(form->lblStatus()->Alignment(), 2);
  EXPECT_TRUE(form->cmdCancel()->IsCancel());
  // The button's own mark and the form's reference must agree on one control; the Esc tests below
  // depend on that pairing.
  EXPECT_EQ(form->CancelButton(), form->cmdCancel());
  EXPECT_FALSE(form->ControlBox());
  EXPECT_EQ(form->ScaleWidth(), 8205);
  EXPECT_EQ(form->ScaleHeight(), 585);
  EXPECT_EQ(form->Height(), kDesignHeight);
  EXPECT_EQ(form->Left(), (screen.Width() - form->Width()) / 2);
  EXPECT_EQ(form->Top(), (screen.Height() - form->Height()) / 2);
  EXPECT_FALSE(form->Visible());  // loading does not show it
}

// Both rows use the same window, so the unload at the end of a row is what makes the next load run
// again with the other flag value. Fetching the window does not load it, as the first check in the
// loop shows.
TEST_F(StatusWindowTest, LoadBeforeAndAfterTheSessionHasStarted) {
  struct Case {
    const char* name;
    bool startupComplete;
    bool cancelShown;
    double statusWidth, barWidth;
  };
  // Cancel starts at 6900 while the label reaches 720 + 7395 = 8115, so they would overlap. Taking
  // 1230 off ends the label at 720 + 6165 = 6885, just left of the button, and the bar at 630 +
  // 6225 = 6855.
  const std::vector<Case> cases = {
      {"during start-up Cancel shows at once", false, true, 7395 - 1230, 7455 - 1230},
      {"after start-up no Cancel", true, false, 7395, 7455},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    module.bStartupComplete = c.startupComplete;
    auto form = Form();
    EXPECT_FALSE(module.bStatusFormLoaded);
    form->Load();
    EXPECT_TRUE(module.bStatusFormLoaded);
    EXPECT_EQ(form->Caption(), "Chargement de Quorvel version 1.02.0003");
    EXPECT_EQ(form->lblStatus()->Caption(), "Occupé");
    EXPECT_EQ(form->cmdCancel()->Visible(), c.cancelShown);
    // The button's caption is translated at the moment it is shown, so a hidden Cancel still has
    // its design text with the access key mark.
    EXPECT_EQ(form->cmdCancel()->Caption(), c.cancelShown ? "Annuler" : "&Cancel");
    EXPECT_TRUE(form->cmdCancel()->Enabled());
    EXPECT_EQ(StatusWidth(), c.statusWidth);
    EXPECT_EQ(BarWidth(), c.barWidth);
    EXPECT_TRUE(form->Unload());
    EXPECT_FALSE(module.bStatusFormLoaded);
  }
}

// Logging must be on before the load, since the load is what gets traced. A log row pads the form
// name to 32 and the procedure name to 40, with a tab after each, before the step. The empty call
// stack at the end shows that the entry was matched by an exit.
TEST_F(StatusWindowTest, LoadIsTraced) {
  tracer.LoggingOn = true;
  Form()->Load();
  std::string log = env.Folder().Read("program/Quorvel.log");
  const std::string names = modQVL::PadToWidth("frmStatus", 32) + "\t" + modQVL::PadToWidth("UserForm_Initialize", 40) + "\t";
  for (const char* step : {"Initialize\r\n", "Terminate\r\n"}) {
    EXPECT_NE(log.find(names + step), std::string::npos) << log;
  }
  EXPECT_TRUE(tracer.CallStack.empty());
}

// Narrowing has to happen once per load. If the second call subtracted the column again, the label
// would drop to 7395 - 2460 = 4935 instead of staying at 6165.
TEST_F(StatusWindowTest, ASecondShowCancelChangesNothing) {
  module.bStartupComplete = true;
  auto form = Form();
  form->ShowCancel();
  form->ShowCancel();
  EXPECT_TRUE(form->cmdCancel()->Visible());
  EXPECT_EQ(form->cmdCancel()->Caption(), "Annuler");
  EXPECT_EQ(StatusWidth(), 7395 - 1230);
  EXPECT_EQ(BarWidth(), 7455 - 1230);

  // During start-up the load already showed it: ShowCancel narrows nothing more.
  form->Unload();
  // Changed while the window is unloaded, so that the load caused by the next ShowCancel sees it.
  // That load shows Cancel first, and the call itself then finds nothing left to do.
  module.bStartupComplete = false;
  form->ShowCancel();
  EXPECT_EQ(StatusWidth(), 7395 - 1230);
}

TEST_F(StatusWindowTest, ProgressBarRowAndReset) {
  module.bStartupComplete = true;
  auto form = Form();
  auto bar = form->pbStatus();
  struct Step {
    const char* name;
    std::function<void()> action;
    double height;
    bool barVisible;
    double max;
    double value;
  };
  // The rows build on one another and must stay in this order: each starts from the state the row
  // before it left. The 165 added for the bar makes the client area 585 + 165 = 750, enough for a
  // bar that ends at 705. Hiding the bar takes the height back but leaves Max and Value as they
  // were.
  const std::vector<Step> steps = {
      {"first bar grows the window", [&] { form->ShowStatusBar(10); }, kDesignHeight + 165, true, 10, 0},
      {"a pass moves the bar", [&] { bar->SetProgress(7); }, kDesignHeight + 165, true, 10, 7},
      {"a second bar only resets", [&] { form->ShowStatusBar(25); }, kDesignHeight + 165, true, 25, 0},
      {"a count the bar refuses keeps its Max", [&] { form->ShowStatusBar(0); }, kDesignHeight + 165, true, 25, 0},
      {"hiding gives the row back", [&] { form->HideStatusBar(); }, kDesignHeight, false, 25, 0},
      {"hiding a hidden bar changes nothing", [&] { form->HideStatusBar(); }, kDesignHeight, false, 25, 0},
      {"late-bound", [&] { form->Call("ShowStatusBar", {Variant::Long(3)}); }, kDesignHeight + 165, true, 3, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.action();
    EXPECT_EQ(form->Height(), s.height);
    EXPECT_EQ(bar->Visible(), s.barVisible);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), s.max);
    EXPECT_EQ(bar->Value(), s.value);
  }
}

// The text shown on Cancel is chosen in two steps: the operation's own text wins when there is
// one, and otherwise bStartupComplete decides between shutting down and stopping. The last row
// proves the precedence, as its flag alone would have given the shutting down text.
TEST_F(StatusWindowTest, CancelTextsAndTheFlag) {
  struct Case {
    const char* name;
    bool startupComplete;
    std::string cancelMsg;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"before the session has started", false, "", "Fermeture de Quorvel..."},
      {"after it has started", true, "", "Arrêt du traitement Quorvel..."},
      {"the operation's own text, translated", true, "Import stopped by the user",
       "Importation arrêtée par l'utilisateur"},
      {"the own text also during start-up", false, "Import stopped by the user",
       "Importation arrêtée par l'utilisateur"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    module.bStartupComplete = c.startupComplete;
    module.bCancelProcess = false;
    auto form = Form();
    // Set in each row, since the text outlives an unload and would otherwise carry over from the
    // row before.
    form->SetCancelMsg(c.cancelMsg);
    form->ShowCancel();
    form->Show(false);
    form->cmdCancel()->UserClick();
    EXPECT_TRUE(module.bCancelProcess);
    EXPECT_EQ(form->lblStatus()->Caption(), c.shown);
    EXPECT_FALSE(form->cmdCancel()->Enabled());
    EXPECT_TRUE(form->Visible());  // the click stops nothing itself
    form->Unload();
  }
}

// The disabled button, not the flag, is what limits a load to one Cancel. An operation may lower
// the flag and carry on, but the button stays disabled until the window has been unloaded.
TEST_F(StatusWindowTest, OneCancelPerLoad) {
  module.bStartupComplete = true;
  auto form = Form();
  form->ShowCancel();
  form->Show(false);
  form->UserPressKey(forms::key::Escape);
  EXPECT_TRUE(module.bCancelProcess);
  EXPECT_EQ(form->lblStatus()->Caption(), "Arrêt du traitement Quorvel...");

  // The operation resets the flag; neither Esc nor ShowCancel brings Cancel back.
  module.bCancelProcess = false;
  form->ShowCancel();
  EXPECT_FALSE(form->cmdCancel()->Enabled());
  form->UserPressKey(forms::key::Escape);  // Esc presses only an enabled Cancel
  EXPECT_FALSE(module.bCancelProcess);

  // The next load starts from the design: Cancel hidden and enabled.
  form->Unload();
  EXPECT_FALSE(form->cmdCancel()->Visible());
  EXPECT_TRUE(form->cmdCancel()->Enabled());
  EXPECT_FALSE(form->pbStatus()->Visible());
}

TEST_F(StatusWindowTest, UnloadWithCancelShownRestoresBothWidths) {
  module.bStartupComplete = true;
  auto form = Form();
  form->ShowCancel();
  form->ShowStatusBar(4);
  form->Show(false);
  // The starting values of the widths and of cancelShown are the opposite of a good result, so the
  // checks fail if the handler does not run.
  double statusWidth = 0, barWidth = 0;
  bool cancelShown = true;
  bool flagDuringUnload = false;
  Connection sink = form->Events().On("Unload", [&](Args&) {  // runs after the form's own handler
    statusWidth = StatusWidth();
    barWidth = BarWidth();
    cancelShown = form->cmdCancel()->Visible();
    // The form's own handler has already lowered the flag by now, so code reacting to the Unload
    // event sees the window as no longer loaded.
    flagDuringUnload = module.bStatusFormLoaded;
  });
  EXPECT_TRUE(module.bStatusFormLoaded);
  EXPECT_TRUE(form->Unload());
  EXPECT_EQ(statusWidth, 7395);
  EXPECT_EQ(barWidth, 7455);
  EXPECT_FALSE(cancelShown);
  EXPECT_FALSE(flagDuringUnload);
  EXPECT_FALSE(module.bStatusFormLoaded);
  EXPECT_FALSE(form->Loaded());
}

// The pump number counts from the moment the script is registered, not from the start of the test.
// The second row depends on this: it expects its Esc at pass 1 although the first row has already
// used three passes.
TEST_F(StatusWindowTest, CancelAtAGivenPumpReachesTheOperation) {
  struct Case {
    const char* name;
    std::uint64_t pump;
    std::function<void(forms::HeadlessFormPresenter::FormScript)> act;
  };
  const std::vector<Case> cases = {
      {"a click at the third pass", 3, [](auto script) { script.Click("cmdCancel"); }},
      {"Esc at the first pass", 1, [](auto script) { script.Key("", "Esc"); }},
      {"found by the caption too", 5, [](auto script) { script.Click("cmdCancel"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    module.bCancelProcess = false;
    module.bStartupComplete = true;
    auto form = Form();
    form->SetCaption("Synchronizing folders");
    SetStatusText("Busy");
    form->ShowCancel();
    form->Show(false);
    // The row with pump 5 finds the window by a caption pattern, the others by the form's name.
    // The caption set above must therefore begin with "Synchronizing".
    c.act(presenter.AtPump(c.pump, c.pump == 5 ? "Synchronizing*" : "frmStatus"));
    EXPECT_EQ(PumpUntilCancelled(), static_cast<int>(c.pump));
    EXPECT_EQ(form->lblStatus()->Caption(), "Arrêt du traitement Quorvel...");
    module.bCancelProcess = false;
    form->Unload();
    presenter.Verify();
  }
}

// Relies on bStartupComplete being false from the outset. There is no ShowCancel call, so the
// click finds its button because the load, set off here by the status text, has shown it.
TEST_F(StatusWindowTest, StartupCancelShowsShuttingDown) {
  // Before the session has started the window offers Cancel from its first appearance.
  auto form = Form();
  SetStatusText("Busy");
  form->Show(false);
  presenter.AtPump(2, "frmStatus").Click("cmdCancel");
  EXPECT_EQ(PumpUntilCancelled(), 2);
  EXPECT_EQ(form->lblStatus()->Caption(), "Fermeture de Quorvel...");
}

// The box hides the window for its own duration and then shows it again, without unloading it in
// between. The handle is taken beforehand so that the native window can be checked beside the
// form's own Visible.
TEST_F(StatusWindowTest, TheWindowStepsAsideWhileAMessageBoxIsUp) {
  struct Case {
    const char* name;
    bool shownBefore;
  };
  for (const Case& c : {Case{"shown", true}, Case{"loaded but hidden", false}}) {
    SCOPED_TRACE(c.name);
    // A window of its own for each case.
    StatusModuleState fresh{tracer, translator, session};
    StatusWindowService freshService{fresh};
    modLanguage::ProductMessageBox freshBoxes{translator, freshService, objects, session, captions};
    fresh.bStartupComplete = true;
    auto form = fresh.Window();
    form->Load();
    if (c.shownBefore) form->Show(false);
    const win::WindowHandle window = form->HWnd();
    // Both start as true so that the checks fail if the callback is not run while the box is up.
    bool visibleWhileUp = true;
    bool windowShownWhileUp = true;
    env.User().ExpectBox("Continue with the import?").WhileUp([&] {
      visibleWhileUp = form->Visible();
      windowShownWhileUp = env.Windows().IsVisible(window);
    }).Answer(win::BoxResult::Yes);
    std::string title;
    // 6 is the standard message box result for Yes, matching the scripted answer.
    EXPECT_EQ(freshBoxes.ShowMessage("Continue with the import?", win::mb::YesNo, title), 6);
    EXPECT_FALSE(visibleWhileUp);
    EXPECT_FALSE(windowShownWhileUp);
    // This holds for the hidden case too: what decides is that the window was loaded, not that it
    // was visible, so a loaded but hidden window ends up shown.
    EXPECT_TRUE(form->Visible());  // back, modeless, after the answer
    EXPECT_FALSE(form->ShownModal());
    EXPECT_TRUE(env.Windows().IsVisible(window));
    // A count of 1 shows the window was hidden and not reloaded; a reload would have put the
    // load's own caption and status text back.
    EXPECT_EQ(form->LoadCount(), 1);
    env.User().Verify();
    form->Unload();
  }
}

// The counterpart of the test above: with the window not loaded, the box must not bring it into
// being as a side effect of trying to hide it or show it again.
TEST_F(StatusWindowTest, AMessageBoxLeavesAnUnloadedWindowAlone) {
  env.User().ExpectBox("Nothing to do.").Answer(1);
  std::string title;
  boxes.ShowMessage("Nothing to do.", win::mb::OKOnly, title);
  EXPECT_FALSE(module.bStatusFormLoaded);
  EXPECT_FALSE(Form()->Loaded());
}

TEST_F(StatusWindowTest, StatusTextLoadsTheWindowWithoutShowingIt) {
  SetStatusText("Busy");
  EXPECT_TRUE(module.bStatusFormLoaded);
  EXPECT_FALSE(Form()->Visible());
  EXPECT_EQ(Form()->lblStatus()->Caption(), "Occupé");
  // This text is not in the map, so it arrives unchanged, with its braces kept.
  SetStatusText("Loading {Contacts}...");
  EXPECT_EQ(Form()->lblStatus()->Caption(), "Loading {Contacts}...");
}

TEST_F(StatusWindowTest, TheLoadersCaptionProgressAndUnloadReachTheOneWindow) {
  runtime::StatusWindow& window = statusService;
  window.SetCaption("Quorvel Parameters");
  EXPECT_TRUE(module.bStatusFormLoaded);
  EXPECT_EQ(Form()->Caption(), "Quorvel Parameters") << "as given: the caller translates";
  // The position comes first and the total second: 5 of 73 gives Value 5 and Max 73. The call sets
  // the range itself, with no ShowStatusBar before it.
  window.SetProgress(5, 73);
  EXPECT_EQ(Form()->pbStatus()->Max(), 73);
  EXPECT_EQ(Form()->pbStatus()->Value(), 5);
  window.ShowModeless();
  EXPECT_TRUE(Form()->Visible());
  window.Unload();
  EXPECT_FALSE(module.bStatusFormLoaded);
}

TEST_F(StatusWindowTest, TheStoreOperationsReachTheCancelFlagAndWhatTheWindowShows) {
  module.bStartupComplete = true;
  StatusCancelService service{module};
  stores::StatusCancel& cancel = service;
  statusService.SetCaption("Loading");
  SetStatusText("Loading Folder List...");
  EXPECT_EQ(cancel.Caption(), "Loading");
  EXPECT_EQ(cancel.StatusLine(), "Loading Folder List...");

  // Cancel is still hidden here because start-up is complete, so this is the full 7395 and the
  // column comes off it once, leaving 6165.
  const double before = StatusWidth();
  cancel.ShowCancel();
  EXPECT_TRUE(Form()->cmdCancel()->Visible());
  EXPECT_EQ(StatusWidth(), before - frmStatus::kCancelColumn);

  EXPECT_FALSE(cancel.CancelRequested());
  module.bCancelProcess = true;
  EXPECT_TRUE(cancel.CancelRequested());
  cancel.ClearCancel();
  EXPECT_FALSE(module.bCancelProcess);
}

// One long operation as every caller runs it, with the window possibly
// shown already by another.
class Operation {
 public:
  // Saves what the window shows, then takes it over. The saved caption and text are the translated
  // ones read from the screen, and they are kept only if the window was loaded already.
  Operation(StatusModuleState& module, StatusWindowService& status, runtime::Translator& translator, std::string title,
            std::string text, long passes)
      : module_(module) {
    auto form = module.Window();
    // Must be read before Load, which sets the flag; afterwards each operation would believe that
    // it had found the window in use.
    wasLoaded_ = module.bStatusFormLoaded;
    if (wasLoaded_) {
      caption_ = form->Caption();
      text_ = form->lblStatus()->Caption();
    }
    form->Load();
    // The load writes its own caption and status text, so the operation's texts have to follow it.
    form->SetCaption(translator.Translate(title));
    modLanguage::SetStatusText(status, translator, text);
    form->lblStatus()->SetWordWrap(false);
    form->ShowStatusBar(passes);
    form->ShowCancel();
    form->Show(false);
    win::CurrentLoop().DoEvents();
  }
  // Callers have to call this themselves, the inner operation before the outer one, as no
  // destructor does it. The operation that found the window unloaded unloads it; one that found it
  // loaded puts the texts back and leaves it up.
  void End() {
    auto form = module_.Window();
    // Done on both ways out, so a Cancel meant for this operation is not taken up by the one
    // around it.
    module_.bCancelProcess = false;
    if (!wasLoaded_) {
      form->Unload();
      return;
    }
    form->SetCaption(caption_);
    // Set directly on the label, because the saved text has been translated already and must not
    // go through the translator again.
    form->lblStatus()->SetCaption(text_);
    form->HideStatusBar();
  }

 private:
  StatusModuleState& module_;
  bool wasLoaded_ = false;
  std::string caption_, text_;
};

// The outer operation finds no loaded window and so unloads it at its end, while the inner one
// finds it loaded and restores it. The height goes from the design plus 165 back to the design
// when the inner bar is hidden.
TEST_F(StatusWindowTest, AnOperationInsideAnotherPutsTheOuterOnesWindowBack) {
  module.bStartupComplete = true;
  Operation outer(module, statusService, translator, "Synchronizing folders", "Contacts", 3);
  Form()->HideStatusBar();  // the outer operation shows no bar
  Operation inner(module, statusService, translator, "Quorvel Indexing", "Indexing...", 40);
  EXPECT_EQ(Form()->Caption(), "Quorvel Indexing");
  EXPECT_EQ(Form()->Height(), kDesignHeight + 165);
  inner.End();
  EXPECT_TRUE(module.bStatusFormLoaded);
  EXPECT_TRUE(Form()->Visible());
  EXPECT_EQ(Form()->Caption(), "Synchronizing folders");
  EXPECT_EQ(Form()->lblStatus()->Caption(), "Contacts");
  EXPECT_EQ(Form()->Height(), kDesignHeight);
  outer.End();
  EXPECT_FALSE(module.bStatusFormLoaded);
  EXPECT_FALSE(Form()->Loaded());
}

TEST_F(StatusWindowTest, MembersByName) {
  auto form = Form();
  const auto& names = form->Members().Names();
  // An assertion that stops the test, since the next check reads four names from the start of the
  // list.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"CancelMsg", "ShowCancel", "ShowStatusBar", "HideStatusBar"}));
  form->Let("CancelMsg", Variant("Stopping the import..."));
  EXPECT_EQ(form->CancelMsg(), "Stopping the import...");
  EXPECT_FALSE(form->Loaded());  // a form-level variable does not load the window
  // Called by name, this loads the window just as the direct call does.
  form->Call("ShowCancel");
  EXPECT_TRUE(form->cmdCancel()->Visible());
  LetMember(form->Get("lblStatus"), "Caption", Variant("By name"));
  EXPECT_EQ(form->lblStatus()->Caption(), "By name");
  form->Call("HideStatusBar");
  EXPECT_EQ(form->TypeName(), "frmStatus");
  // The same instance for every caller; the text set before survives unloads.
  form->Unload();
  EXPECT_EQ(module.Window(), form);
  EXPECT_EQ(module.Window()->CancelMsg(), "Stopping the import...");
}

}  // namespace
}  // namespace qv::dialogs
