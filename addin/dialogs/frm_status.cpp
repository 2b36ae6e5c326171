/*
 * Builds and drives the shared status window, whose Cancel click only raises a flag in the module
 * state for the running operation to poll. Design lays the controls out at full width with the bar
 * and Cancel hidden; loading then translates the texts and, before start-up has finished, reveals
 * Cancel. Showing Cancel takes a column from the status line and the bar, and unloading gives it
 * back. Showing or hiding the bar changes the window's height by one row in the same paired way.
 */
#include "addin/dialogs/frm_status.h"

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/forms/screen.h"

namespace qv::dialogs {

namespace {

// Doubles as the mark of an untouched status line: OnLoad compares the caption with this
// untranslated text.
constexpr const char* kBusy = "Busy";
constexpr int kCentre = 2;  // a label's centred alignment

}  // namespace

std::shared_ptr<frmStatus> StatusModuleState::Window() {
  // The window keeps a reference to this state, so a pointer handed out here must not be used once
  // the state is gone.
  if (!instance_) instance_ = std::make_shared<frmStatus>(*this, tracer_, translator_, state_);
  return instance_;
}

frmStatus::frmStatus(StatusModuleState& module, modQVL::ExecutionLog& tracer, runtime::Translator& translator,
                     const runtime::SessionState& state)
    : WindowForm("frmStatus"), module_(module), tracer_(tracer), translator_(translator), state_(state) {}

void frmStatus::Design() {
  // Drops the connections of an earlier design before the new button gets its own.
  wiring_.clear();
  SetCaption(runtime::kProductTitle);
  SetControlBox(false);
  SetClientSize(kClientWidth, kClientHeight);
  const forms::Screen& screen = forms::CurrentScreen();
  // Centring needs the final size, so it follows SetClientSize.
  SetLeft((screen.Width() - Width()) / 2);
  SetTop((screen.Height() - Height()) / 2);

  auto image = Add<forms::Image>("Image1");
  image->Move(90, 60, 465, 450);

  auto status = Add<forms::Label>("lblStatus");
  status->Move(720, 120, 7395, 495);
  status->SetAlignment(kCentre);
  status->SetCaption(kBusy);

  auto bar = Add<forms::ProgressBar>("pbStatus");
  bar->Move(630, 360, 7455, 345);
  bar->SetVisible(false);

  auto cancel = Add<forms::CommandButton>("cmdCancel");
  cancel->Move(6900, 150, 1215, 375);
  cancel->SetCaption("&Cancel");
  cancel->SetCancel(true);
  cancel->SetVisible(false);
  wiring_.push_back(cancel->Events().On("Click", [this](Args&) { cmdCancel_Click(); }));
}

void frmStatus::GiveCancelColumn(double amount) {
  auto status = lblStatus();
  // With 1230 taken, the status line ends at 720 + 6165 = 6885 and the bar at 630 + 6225 = 6855,
  // both left of Cancel at 6900.
  status->SetWidth(status->Width() - amount);
  auto bar = pbStatus();
  bar->SetWidth(bar->Width() - amount);
}

void frmStatus::OnLoad() {
  modQVL::TraceScope trace(tracer_, "frmStatus", "UserForm_Initialize");
  SetCaption(T("Loading Quorvel Version ") + state_.VersionText);
  auto status = lblStatus();
  // A caption other than the design text was set by someone else and is kept, unless the start-up
  // branch below replaces it.
  if (status->Caption() == kBusy) status->SetCaption(T(kBusy));
  auto cancel = cmdCancel();
  if (module_.bStartupComplete) {
    cancel->SetVisible(false);
  } else {
    // Before the session has started, a cancel ends the start-up.
    status->SetCaption(T(kBusy));
    cancel->SetCaption(T("Cancel"));
    cancel->SetVisible(true);
    GiveCancelColumn(kCancelColumn);
  }
  module_.bStatusFormLoaded = true;
}

void frmStatus::OnUnload(bool&) {
  auto cancel = cmdCancel();
  // Visibility tells whether the column was taken, by OnLoad or by ShowCancel, so the widths grow
  // back only then.
  if (cancel->Visible()) {
    cancel->SetVisible(false);
    GiveCancelColumn(-kCancelColumn);
  }
  module_.bStatusFormLoaded = false;
}

void frmStatus::cmdCancel_Click() {
  module_.bCancelProcess = true;
  // Stays disabled until the window is next loaded: one cancel per load.
  cmdCancel()->SetEnabled(false);
  std::string text;
  // The message is stored untranslated and translated at the click.
  if (!cancelMsg_.empty()) text = T(cancelMsg_);
  else text = T(module_.bStartupComplete ? "Stopping Quorvel Process..." : "Shutting down Quorvel...");
  lblStatus()->SetCaption(text);
  // Lets the new text paint. The click itself stops nothing: the running
  // operation sees the flag at its next poll.
  modQVL::DoEvents(tracer_);
}

void frmStatus::ShowCancel() {
  bool shown = false;
  Try([&] { shown = cmdCancel()->Visible(); });
  // A second pass would narrow the status line again, from 6165 to 4935, while unloading returns
  // just one column.
  if (shown) return;
  Try([&] { cmdCancel()->SetCaption(T("Cancel")); });
  Try([&] { cmdCancel()->SetVisible(true); });
  Try([&] { lblStatus()->SetWidth(lblStatus()->Width() - kCancelColumn); });
  Try([&] { pbStatus()->SetWidth(pbStatus()->Width() - kCancelColumn); });
}

void frmStatus::ShowStatusBar(long count) {
  // The row is added only on the change from hidden to visible; a repeat call just resets the
  // range and progress.
  if (Holds([&] { return !pbStatus()->Visible(); })) {
    Try([&] { SetHeight(Height() + kProgressRow); });
    Try([&] { pbStatus()->SetVisible(true); });
  }
  Try([&] { pbStatus()->SetProgress(0); });
  Try([&] { pbStatus()->SetMin(0); });
  Try([&] { pbStatus()->SetMax(static_cast<double>(count)); });
}

void frmStatus::HideStatusBar() {
  if (Holds([&] { return pbStatus()->Visible(); })) {
    Try([&] { pbStatus()->SetVisible(false); });
    Try([&] { SetHeight(Height() - kProgressRow); });
  }
}

const MemberTable& frmStatus::Members() const {
  // Built once, on the first call, and shared by all instances, so the entries receive the form as
  // an argument instead of capturing it.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<frmStatus>("CancelMsg", [](frmStatus& f) { return Variant(f.CancelMsg()); },
                          [](frmStatus& f, const Variant& v) { f.SetCancelMsg(v.ToString()); });
    t.Method<frmStatus>("ShowCancel", [](frmStatus& f, Args& a) {
      ArgCount(a, 0, 0, "ShowCancel");
      f.ShowCancel();
      return Variant();
    });
    t.Method<frmStatus>("ShowStatusBar", [](frmStatus& f, Args& a) {
      ArgCount(a, 1, 1, "ShowStatusBar");
      f.ShowStatusBar(a[0].ToLong());
      return Variant();
    });
    t.Method<frmStatus>("HideStatusBar", [](frmStatus& f, Args& a) {
      ArgCount(a, 0, 0, "HideStatusBar");
      f.HideStatusBar();
      return Variant();
    });
    t.Inherit(FormMembers());
    return t;
  }();
  return table;
}

}  // namespace qv::dialogs
