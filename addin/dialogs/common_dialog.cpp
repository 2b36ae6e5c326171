/*
 * Keeps the state that the dialogs of one gCommonDialog share and converts between the forms in
 * which filters, colours and hook messages arrive. For a hooked dialog a SinkHold makes the object
 * current in the hook module and stores the event sink. While the dialog runs, its messages reach
 * DialogHook, which sends notifications on through NotifySink and turns the sink's answers into
 * Variants. When the SinkHold ends, the sink is released. The custom colours and the print device
 * context outlive the single dialog and are kept until the object ends or they are replaced.
 */
#include "addin/dialogs/common_dialog.h"

#include "addin/dialogs/dialog_hook.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/gdi.h"
#include "platform/windows/printers.h"
#include "platform/windows/system_colors.h"

namespace qv::dialogs {

namespace {
// GetDefaultPrinterA's buffer: 1024 characters with the NUL.
constexpr std::size_t kDefaultPrinterBuffer = 1024;
// The largest signed 16-bit value: a filter of exactly 32,767 bytes passes, one more raises
// Overflow.
constexpr std::size_t kFilterCounterLimit = 32767;
}  // namespace

gCommonDialog::gCommonDialog(DialogHookModule& hooks) : hooks_(hooks) {}

gCommonDialog::~gCommonDialog() {
  // SinkHold gave the hook module a plain pointer to this object, so the module must forget it
  // before the object is gone.
  hooks_.Forget(this);
  HoldDC(0);
}

// Takes over hdc and deletes the context held before. Pass 0 to hold none, and never the handle
// already held, as that one is deleted first.
void gCommonDialog::HoldDC(std::int32_t hdc) {
  if (printDC_ != 0) win::CurrentDeviceContexts().Delete(printDC_);
  printDC_ = hdc;
}

// ----- default printer -----

std::string gCommonDialog::GetSystemDefaultPrinter() const {
  std::string name;
  // An error raised here leaves the name empty, so the caller gets "" instead of the error.
  Try([&] { name = win::CurrentPrinters().DefaultPrinter(); });
  if (name.size() >= kDefaultPrinterBuffer) return "";  // does not fit: the call fails
  return name.substr(0, name.find('\0'));
}

bool gCommonDialog::SetSystemDefaultPrinter(const std::string& printer) {
  bool set = false;
  // When setting raises an error, set stays false. A name that GetSystemDefaultPrinter shortens or
  // rejects also compares unequal and gives False.
  Try([&] {
    win::CurrentPrinters().SetDefaultPrinter(printer);
    set = GetSystemDefaultPrinter() == printer;
  });
  return set;
}

// ----- hooks -----

gCommonDialog::SinkHold::SinkHold(gCommonDialog& owner, bool hook, const Variant& sink) : owner_(owner) {
  // Without a hook the module's current dialog is left alone and no sink is stored.
  if (!hook) return;
  owner_.hooks_.SetCurrent(&owner_);
  owner_.eventSink_ = sink;
}

gCommonDialog::SinkHold::~SinkHold() { owner_.eventSink_ = Variant::Nothing(); }

Variant gCommonDialog::NotifySink(DialogHookSink& sink, const win::HookMessage& m) {
  switch (m.notifyCode) {
    case win::cdn::TypeChange: return Variant(sink.TypeChange(m.hDlg));
    case win::cdn::FileOk:
      // Refused: DWL_MSGRESULT 1 keeps the dialog open.
      return sink.ConfirmOK() ? Variant() : Variant(1);
    case win::cdn::FolderChange: return Variant(sink.FolderChange(m.hDlg));
    case win::cdn::SelChange: return Variant(sink.FileChange(m.hDlg));
    default: return Variant();
  }
}

Variant gCommonDialog::DialogHook(const win::HookMessage& m) {
  // Held for the call: the sink may end the dialog that holds it.
  const Variant held = eventSink_;
  auto* sink = runtime::AsAddinObject<DialogHookSink>(held);
  if (!sink) return Variant();
  switch (m.msg) {
    case win::wm::Destroy:
      sink->DialogClose();
      return Variant();
    case win::wm::Notify: return NotifySink(*sink, m);
    case win::wm::InitDialog: return Variant(sink->InitDialog(m.hDlg));
    case win::wm::Command: {
      // The sink takes both values by reference, so it gets local copies; what it writes to them
      // does not go back into the message.
      std::int32_t wParam = m.wParam;
      std::int32_t lParam = m.lParam;
      sink->WMCommand(m.hDlg, wParam, lParam);
      return Variant();
    }
    default: return Variant();
  }
}

// ----- custom colours -----

void gCommonDialog::EnsureCustomColors() {
  // Filled once. Every reader and writer calls this first, or a later fill would overwrite a
  // colour already set.
  if (customColorsReady_) return;
  for (std::int32_t i = 0; i < 16; ++i) customColors_[static_cast<std::size_t>(i)] = win::SysColor(i);
  customColorsReady_ = true;
}

std::int32_t gCommonDialog::CustomColor(std::int32_t i) {
  EnsureCustomColors();
  if (i < 0 || i > 15) return -1;
  return customColors_[static_cast<std::size_t>(i)];
}

void gCommonDialog::SetCustomColor(std::int32_t i, std::int32_t color) {
  EnsureCustomColors();
  if (i < 0 || i > 15) return;
  customColors_[static_cast<std::size_t>(i)] = color;
}

// ----- filters -----

std::string gCommonDialog::ConvertFilter(const std::string& filter) {
  if (filter.size() > kFilterCounterLimit) Raise(err::Overflow, "gCommonDialog", StandardDescription(err::Overflow));
  std::string converted = filter;
  for (char& c : converted) {
    if (c == '|' || c == ':') c = '\0';
  }
  // "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL. An empty filter becomes two NULs, which
  // SelectedFilter reads as an empty list.
  converted += std::string(2, '\0');
  return converted;
}

// Walks the list pair by pair. With Text, NUL, *.txt, NUL, All, NUL, *.*, NUL, NUL and index 2,
// the first pass ends at 10 and moves to 11; the second finds its pattern end at 18 and returns
// the 7 characters All, NUL, *.*.
std::string gCommonDialog::SelectedFilter(const std::string& converted, std::int32_t index) {
  if (index < 1) return "";
  std::size_t at = 0;
  for (std::int32_t n = 1;; ++n) {
    if (at >= converted.size() || converted[at] == '\0') return "";  // the list's end
    const std::size_t descriptionEnd = converted.find('\0', at);
    if (descriptionEnd == std::string::npos) return "";
    const std::size_t patternEnd = converted.find('\0', descriptionEnd + 1);
    if (patternEnd == std::string::npos) return "";
    if (n == index) return converted.substr(at, patternEnd - at);
    at = patternEnd + 1;
  }
}

std::optional<win::DevModeFields> gCommonDialog::LastPrinterSettings() const {
  if (!lastPrinterSettings_) return std::nullopt;
  return win::ReadDevMode(*lastPrinterSettings_);
}

}  // namespace qv::dialogs
