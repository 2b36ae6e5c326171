/*
 * Runs requests to the current presenter inside a window that exists for the length of the call
 * and, where a request carries a hook, between the messages that hook expects. HookedDialog does
 * this bracketing with its constructor and destructor; ShowFileDialog also loops, asking the
 * presenter again while the hook refuses the choice. PrintDlg and PageSetupDlg build on the plain
 * Show functions and turn a confirmed answer into printer blocks. A cancel travels up through them
 * as nullopt.
 */
#include "platform/windows/presenter.h"

#include "platform/automation/try.h"
#include "platform/windows/gdi.h"
#include "platform/windows/printer_blocks.h"
#include "platform/windows/printers.h"
#include "platform/windows/window_registry.h"

namespace qv::win {

template <>
Presenter& DefaultInstance<Presenter>() {
  static NullPresenter none;
  return none;
}

// Splits the filter at its bars and pairs the parts: "Text|*.txt|All|*.*" gives (Text, *.txt) and
// (All, *.*). A last part without a partner is dropped.
std::vector<std::pair<std::string, std::string>> FileDialogRequest::Filters() const {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // With <= a closing bar still yields an empty last part, so "Text|" gives the pair of "Text" and
  // "". The second test keeps an empty filter from yielding a part at all.
  while (start <= filter.size() && !filter.empty()) {
    std::size_t end = filter.find('|', start);
    if (end == std::string::npos) end = filter.size();
    parts.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
  return out;
}

std::optional<std::string> InputBox(const InputBoxRequest& request) {
  ScopedDialogWindow window(request.title);
  return CurrentPresenter().InputBox(request);
}

namespace {

constexpr int kMostRefusals = 100;

// Without a hook nothing is sent and the answer is 0, so callers need not test for one first.
std::int32_t SendHook(const DialogHook& hook, std::int32_t hDlg, std::uint32_t msg, std::int32_t code = 0) {
  if (!hook) return 0;
  return hook(HookMessage{hDlg, msg, 0, 0, code});
}

// The dialog's window and, for a hooked dialog, WM_INITDIALOG now and
// WM_DESTROY when it goes.
class HookedDialog {
 public:
  HookedDialog(const std::string& caption, const DialogHook& hook, bool childHook)
      : window_(caption), hook_(hook), hDlg_(window_.Handle()) {
    if (hook_ && childHook) {
      // From here on hDlg_ is the child and no longer the frame, so every message to the hook,
      // WM_DESTROY included, carries the child's handle.
      hDlg_ = CurrentWindows().Create(kDialogClass, "", true, window_.Handle());
    }
    SendHook(hook_, hDlg_, wm::InitDialog);
  }
  // A hook's run-time error must not leave the dialog's destructor.
  ~HookedDialog() {
    Try([&] { SendHook(hook_, hDlg_, wm::Destroy); });
  }
  HookedDialog(const HookedDialog&) = delete;
  HookedDialog& operator=(const HookedDialog&) = delete;
  std::int32_t Notify(std::int32_t code) const { return SendHook(hook_, hDlg_, wm::Notify, code); }

 private:
  // Must stay declared before hDlg_, which is initialized from its handle. As a member it also
  // goes only after the destructor's body, so the hook gets WM_DESTROY before window_ is
  // destroyed.
  ScopedDialogWindow window_;
  // A reference, not a copy: the request that holds the hook must outlive this object.
  const DialogHook& hook_;
  std::int32_t hDlg_;
};

}  // namespace

std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest& request) {
  HookedDialog dialog(request.title.empty() ? (request.kind == FileDialogRequest::Kind::Open ? "Open" : "Save As")
                                            : request.title,
                      request.hook, true);
  if (request.hook) dialog.Notify(cdn::FolderChange);
  for (int asked = 0; asked < kMostRefusals; ++asked) {
    auto chosen = CurrentPresenter().ShowFileDialog(request);
    // A cancel ends the loop even after earlier refusals, and without a hook the first answer is
    // final.
    if (!chosen || !request.hook) return chosen;
    // The comparison is with the filter of the unchanged request, not of the previous round, so a
    // differing filter is announced again each time the user is asked.
    if (chosen->filterIndex != request.filterIndex) dialog.Notify(cdn::TypeChange);
    dialog.Notify(cdn::SelChange);
    if (dialog.Notify(cdn::FileOk) == 0) return chosen;
  }
  return std::nullopt;
}

std::optional<std::string> BrowseForFolder(const FolderPickerRequest& request) {
  ScopedDialogWindow window("Browse for Folder");
  return CurrentPresenter().BrowseForFolder(request);
}

std::optional<PrintDialogResult> ShowPrintDialog(const PrintDialogRequest& request) {
  // This has to be a named local: a temporary would send WM_DESTROY at the end of this statement,
  // before the presenter had even been asked. The same holds for the dialogs below.
  HookedDialog dialog("Print", request.hook, false);
  return CurrentPresenter().ShowPrintDialog(request);
}

std::optional<ColorDialogResult> ShowColorDialog(const ColorDialogRequest& request) {
  HookedDialog dialog("Color", request.hook, false);
  return CurrentPresenter().ShowColorDialog(request);
}

std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request) {
  HookedDialog dialog("Font", request.hook, false);
  return CurrentPresenter().ShowFontDialog(request);
}

std::optional<PageSetupResult> ShowPageSetupDialog(const PageSetupRequest& request) {
  HookedDialog dialog("Page Setup", request.hook, false);
  return CurrentPresenter().ShowPageSetupDialog(request);
}

namespace {

// The printer's name goes into both blocks because the settings block holds only its first 32
// bytes, while the names block keeps it whole.
void HandPrinterBlocks(const std::string& printer, const DevModeFields& settings, bool returnDC,
                       PrinterHandles& handles) {
  GlobalMemory& memory = CurrentGlobalMemory();
  handles.hDevMode = memory.Alloc(DevModeBytes(settings));
  handles.hDevNames = memory.Alloc(DevNamesBytes("winspool", printer, "LPT1:"));
  if (returnDC) handles.hDC = CurrentDeviceContexts().Create("printer", printer);
}

}  // namespace

std::optional<PrintDialogResult> PrintDlg(const PrintDialogRequest& request, bool returnDC, PrinterHandles& handles) {
  // Cleared before the dialog runs, so a cancel returns with empty handles and not with values
  // from an earlier call.
  handles = {};
  auto chosen = ShowPrintDialog(request);
  if (!chosen) return chosen;
  // Filled in before the name is copied on, so that the result, both blocks and the device context
  // agree on the printer.
  if (chosen->printerName.empty()) chosen->printerName = CurrentPrinters().DefaultPrinter();
  DevModeFields settings;
  settings.deviceName = chosen->printerName;
  settings.orientation = static_cast<std::int16_t>(chosen->orientation);
  settings.paperSize = static_cast<std::int16_t>(chosen->paperSize);
  settings.copies = static_cast<std::int16_t>(chosen->copies);
  settings.printQuality = static_cast<std::int16_t>(chosen->printQuality);
  settings.collate = chosen->collate ? 1 : 0;
  HandPrinterBlocks(chosen->printerName, settings, returnDC, handles);
  return chosen;
}

std::optional<PageSetupResult> PageSetupDlg(const PageSetupRequest& request, PrinterHandles& handles) {
  handles = {};
  auto chosen = ShowPageSetupDialog(request);
  if (!chosen) return chosen;
  if (chosen->printerName.empty()) chosen->printerName = CurrentPrinters().DefaultPrinter();
  DevModeFields settings;
  settings.deviceName = chosen->printerName;
  settings.orientation = static_cast<std::int16_t>(chosen->orientation);
  settings.paperSize = static_cast<std::int16_t>(chosen->paperSize);
  settings.copies = static_cast<std::int16_t>(chosen->copies);
  settings.printQuality = static_cast<std::int16_t>(chosen->printQuality);
  // Page setup asks for no device context, and its settings keep the default collate of 0, since
  // collate is not set here.
  HandPrinterBlocks(chosen->printerName, settings, false, handles);
  return chosen;
}

}  // namespace qv::win
