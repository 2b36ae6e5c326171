// The print and page-setup dialogs of gCommonDialog. The settings and names
// blocks they hand back are freed on every way out.
#include <cmath>
#include <utility>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/gdi.h"
#include "platform/windows/presenter.h"

namespace qv::dialogs {

namespace {

// The last printer settings keep the first 122 bytes of the block.
constexpr std::size_t kKeptSettingsBytes = 122;

// A global memory block the dialog handed over, freed when it goes.
class PrintBlock {
 public:
  // Takes over the handle at once, and a handle of 0 stands for no block. Copying is deleted
  // because two owners would free the same block twice.
  explicit PrintBlock(std::int32_t handle) : handle_(handle) {}
  ~PrintBlock() {
    if (handle_ != 0) win::CurrentGlobalMemory().Free(handle_);
  }
  PrintBlock(const PrintBlock&) = delete;
  PrintBlock& operator=(const PrintBlock&) = delete;
  // Gives an empty string when the block can't be read, so callers parse an empty block instead of
  // testing for failure.
  std::string Bytes() const { return win::CurrentGlobalMemory().Read(handle_).value_or(std::string()); }

 private:
  std::int32_t handle_;
};

// A device context not yet given to its keeper, deleted when it goes.
class PrintDCGuard {
 public:
  explicit PrintDCGuard(std::int32_t handle) : handle_(handle) {}
  ~PrintDCGuard() {
    if (handle_ != 0) win::CurrentDeviceContexts().Delete(handle_);
  }
  PrintDCGuard(const PrintDCGuard&) = delete;
  PrintDCGuard& operator=(const PrintDCGuard&) = delete;
  // Leaves 0 behind, so the destructor deletes nothing and the handle has one owner.
  std::int32_t Release() { return std::exchange(handle_, 0); }

 private:
  std::int32_t handle_;
};

// Squeezes a page number into a signed 16-bit value and accepts both signed and unsigned
// spellings. Thus 40000 becomes -25536 and 65535 becomes -1, while 65536 raises Overflow.
std::int32_t PageNumber16(std::int32_t page) {
  if (page < -32768 || page > 0xFFFF) Raise(err::Overflow, "gCommonDialog", StandardDescription(err::Overflow));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(page));
}

// Does nothing unless the caller supplied a real object. Each property is set by name in a Try of
// its own, as an object may lack some of them.
void SetPrinterProperties(const Variant& printer, std::int32_t copies, const win::DevModeFields& settings) {
  if (!printer.IsObject() || printer.IsNothing()) return;
  Try([&] { LetMember(printer, "Copies", Variant(copies)); });  // late-bound: the form's printer object
  Try([&] { LetMember(printer, "Orientation", Variant(static_cast<std::int32_t>(settings.orientation))); });
  Try([&] { LetMember(printer, "PaperSize", Variant(static_cast<std::int32_t>(settings.paperSize))); });
  Try([&] { LetMember(printer, "PrintQuality", Variant(static_cast<std::int32_t>(settings.printQuality))); });
}

}  // namespace

bool gCommonDialog::CdPrintDlg(PrintArgs& a) {
  // Both are reset first, so a cancel leaves them at 0; apiReturn_ turns 1 only once the dialog is
  // confirmed.
  apiReturn_ = 0;
  extendedError_ = 0;
  std::int32_t flags = a.flags;
  if (a.disablePageNumbers) flags |= pd::NoPageNums;
  if (a.disablePrintToFile) flags |= pd::DisablePrintToFile;
  if (a.disableSelection) flags |= pd::NoSelection;
  if (a.printToFile) flags |= pd::PrintToFile;
  // The sense is reversed here: the field says show, the flag says hide.
  if (!a.showPrintToFile) flags |= pd::HidePrintToFile;
  if (a.preventWarning) flags |= pd::NoWarning;
  if (a.collate) flags |= pd::Collate;
  flags |= pd::UseDevModeCopiesAndCollate | pd::ReturnDC;
  if (a.printRange == 1) flags |= pd::PageNums;
  if (a.printRange == 2) flags |= pd::Selection;
  // Hook and template bits in the caller's flags are dropped. A hook bit is set again below only
  // together with its callback, so neither goes out alone.
  flags &= ~(pd::EnablePrintHook | pd::EnableSetupHook | pd::EnablePrintTemplate | pd::EnableSetupTemplate);

  win::PrintDialogRequest request;
  // An out-of-range page raises here, before a dialog opens or a handle exists.
  request.fromPage = PageNumber16(a.fromPage);
  request.toPage = PageNumber16(a.toPage);
  request.copies = 1;
  // These are read from the merged flags and not from the fields of a, so a bit the caller put
  // straight into a.flags counts too.
  request.collate = (flags & pd::Collate) != 0;
  request.printToFile = (flags & pd::PrintToFile) != 0;
  request.allowPageNumbers = (flags & pd::NoPageNums) == 0;
  request.allowSelection = (flags & pd::NoSelection) == 0;
  request.owner = a.owner;
  if (a.hook) {
    if (flags & pd::PrintSetup) {
      flags |= pd::EnableSetupHook;
      request.hook = [this](const win::HookMessage& m) { return hooks_.PrintSetupHook(m); };
    } else {
      flags |= pd::EnablePrintHook;
      request.hook = [this](const win::HookMessage& m) { return hooks_.PrintHook(m); };
    }
  }
  request.flags = flags;
  // Cleared before the dialog opens, so after a cancel it is empty and doesn't still name the
  // previous printer.
  SelectedPrinterName.clear();

  win::PrinterHandles handles;
  std::optional<win::PrintDialogResult> chosen;
  {
    // The inner braces end the hold as soon as the dialog returns, before its results are handled.
    SinkHold hold(*this, a.hook, a.eventSink);
    chosen = win::PrintDlg(request, true, handles);
  }
  // The handles get their owners before the cancel test, so the early return and a later raise
  // release them as well.
  PrintBlock settingsBlock(handles.hDevMode);
  PrintBlock namesBlock(handles.hDevNames);
  PrintDCGuard dc(handles.hDC);
  if (!chosen) return false;  // a plain cancel: no extended error
  apiReturn_ = 1;

  // The range and print-to-file bits sent in are cleared, then set from the person's answer. If
  // the caller asked for pages (1) and the person picks everything, a.printRange comes back as 0.
  std::int32_t returned = flags & ~(pd::PageNums | pd::Selection | pd::PrintToFile | pd::Collate);
  if (chosen->printRange == 1) returned |= pd::PageNums;
  if (chosen->printRange == 2) returned |= pd::Selection;
  if (chosen->printToFile) returned |= pd::PrintToFile;

  const std::string settingsBytes = settingsBlock.Bytes();
  const win::DevModeFields settings = win::ReadDevMode(settingsBytes);
  lastPrinterSettings_ = settingsBytes.substr(0, kKeptSettingsBytes);

  a.printRange = (returned & pd::PageNums) ? 1 : (returned & pd::Selection) ? 2 : 0;
  // The same 16-bit rule applies on the way back, so page 40000 arrives as -25536. If this raises,
  // dc still owns the device context and deletes it.
  a.fromPage = PageNumber16(chosen->fromPage);
  a.toPage = PageNumber16(chosen->toPage);
  a.printToFile = (returned & pd::PrintToFile) != 0;
  if (returned & pd::Collate) {
    a.collate = true;
    a.copies = 1;  // nCopies, with copies and collation in the settings block
  } else {
    a.collate = settings.collate == 1;
    a.copies = settings.copies;
  }
  SetPrinterProperties(a.printer, a.copies, settings);
  // The names block holds the name whole; the settings block's field holds
  // 32 bytes and loses longer names.
  SelectedPrinterName = win::DevNamesDevice(namesBlock.Bytes());
  if (SelectedPrinterName.empty()) SelectedPrinterName = settings.deviceName;
  // Ownership passes from the guard to HoldDC. a.hdc is only a copy of the handle, which the
  // caller must not delete.
  a.hdc = dc.Release();
  HoldDC(a.hdc);
  return true;
}

bool gCommonDialog::CdPageSetupDlg2(PageSetupArgs& a) {
  apiReturn_ = 0;
  extendedError_ = 0;
  const bool millimetres = a.units != 0;
  // Margins travel as whole hundredths of a millimetre or thousandths of an inch: 1.25 inches goes
  // in as 1250.
  const double factor = millimetres ? 100.0 : 1000.0;
  // Rounding matters because 25.4 as a float is slightly low: times 100 it gives 2539.99996, which
  // a plain cast would cut to 2539 instead of 2540.
  auto scaled = [factor](float margin) { return static_cast<std::int32_t>(std::lround(margin * factor)); };
  win::PageSetupRequest request;
  request.millimetres = millimetres;
  request.margins = {scaled(a.leftMargin), scaled(a.topMargin), scaled(a.rightMargin), scaled(a.bottomMargin)};
  request.minMargins = {scaled(a.minLeftMargin), scaled(a.minTopMargin), scaled(a.minRightMargin),
                        scaled(a.minBottomMargin)};
  request.disableMargins = a.disableMargins;
  request.disableOrientation = a.disableOrientation;
  request.disablePaper = a.disablePaper;
  request.disablePrinter = a.disablePrinter;
  request.owner = a.owner;
  if (a.hook) request.hook = [this](const win::HookMessage& m) { return hooks_.PageSetupHook(m); };

  win::PrinterHandles handles;
  std::optional<win::PageSetupResult> chosen;
  {
    SinkHold hold(*this, a.hook, a.eventSink);
    chosen = win::PageSetupDlg(request, handles);
  }
  PrintBlock settingsBlock(handles.hDevMode);
  PrintBlock namesBlock(handles.hDevNames);
  // On a cancel nothing in a has been changed.
  if (!chosen) return false;
  apiReturn_ = 1;
  // Divides by the factor used on the way in, so 1250 returns as 1.25 in the caller's unit.
  auto unscaled = [factor](std::int32_t value) { return static_cast<float>(value / factor); };
  a.leftMargin = unscaled(chosen->margins.left);
  a.topMargin = unscaled(chosen->margins.top);
  a.rightMargin = unscaled(chosen->margins.right);
  a.bottomMargin = unscaled(chosen->margins.bottom);
  a.minLeftMargin = unscaled(chosen->minMargins.left);
  a.minTopMargin = unscaled(chosen->minMargins.top);
  a.minRightMargin = unscaled(chosen->minMargins.right);
  a.minBottomMargin = unscaled(chosen->minMargins.bottom);
  const win::DevModeFields settings = win::ReadDevMode(settingsBlock.Bytes());
  a.paperSize = settings.paperSize;
  a.orientation = settings.orientation;
  a.printQuality = settings.printQuality;
  SetPrinterProperties(a.printer, settings.copies, settings);
  return true;
}

// Whole-number margins: the margins passed in are not used, the dialog's
// come back rounded as CLng rounds (half to even).
bool gCommonDialog::CdPageSetupDlg(PageSetupArgs& a, PageSetupMargins& margins) {
  // Works on a copy, so the margins held in a stay as they were. After a cancel the three paper
  // fields are copied back unchanged.
  PageSetupArgs inner = a;
  // These zeros are also what a cancel leaves, so margins then comes back all 0.
  inner.leftMargin = inner.minLeftMargin = inner.rightMargin = inner.minRightMargin = 0;
  inner.topMargin = inner.minTopMargin = inner.bottomMargin = inner.minBottomMargin = 0;
  const bool confirmed = CdPageSetupDlg2(inner);
  a.paperSize = inner.paperSize;
  a.orientation = inner.orientation;
  a.printQuality = inner.printQuality;
  // Fractions are lost in either unit: 1.25 inches becomes 1, and 0.5 becomes 0.
  auto whole = [](float v) { return static_cast<std::int32_t>(vb::RoundHalfEven(v)); };
  // Filled by position, each margin followed by its minimum, unlike the left, top, right, bottom
  // order of the request.
  margins = {whole(inner.leftMargin), whole(inner.minLeftMargin), whole(inner.rightMargin),
             whole(inner.minRightMargin), whole(inner.topMargin), whole(inner.minTopMargin),
             whole(inner.bottomMargin), whole(inner.minBottomMargin)};
  return confirmed;
}

}  // namespace qv::dialogs
