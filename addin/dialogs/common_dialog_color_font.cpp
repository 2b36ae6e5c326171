// The colour and font dialogs of gCommonDialog.
#include <memory>

#include "addin/dialogs/common_dialog.h"
#include "addin/dialogs/dialog_hook.h"
#include "platform/automation/std_font.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/gdi.h"
#include "platform/windows/presenter.h"
#include "platform/windows/printers.h"

namespace qv::dialogs {

namespace {

constexpr std::size_t kFaceNameBytes = 32;  // LF_FACESIZE

// A printer context the font dialog made for itself, deleted when the
// dialog is over.
class FontPrinterDC {
 public:
  FontPrinterDC() = default;
  ~FontPrinterDC() {
    if (handle_ != 0) win::CurrentDeviceContexts().Delete(handle_);
  }
  FontPrinterDC(const FontPrinterDC&) = delete;
  FontPrinterDC& operator=(const FontPrinterDC&) = delete;
  // Stays at 0 when there is no default printer, and Made then answers false. Call it once per
  // object: a second handle would replace the first, and the destructor deletes just the one
  // stored.
  std::int32_t Make() {
    const std::string printer = win::CurrentPrinters().DefaultPrinter();
    if (!printer.empty()) handle_ = win::CurrentDeviceContexts().Create("printer", printer);
    return handle_;
  }
  bool Made() const { return handle_ != 0; }

 private:
  std::int32_t handle_ = 0;
};

}  // namespace

// The request's Booleans stand for CC_ANYCOLOR (else CC_SOLIDCOLOR),
// CC_FULLOPEN and CC_PREVENTFULLOPEN; CC_RGBINIT always holds: the dialog
// starts on the colour given.
bool gCommonDialog::CdChooseColor(ColorArgs& a) {
  win::ColorDialogRequest request;
  request.color = a.color;
  request.anyColor = a.anyColor;
  request.fullOpen = a.fullOpen;
  request.preventFullOpen = a.disableFullOpen;
  request.owner = a.owner == -1 ? 0 : a.owner;
  if (a.hook) request.hook = [this](const win::HookMessage& m) { return hooks_.ColorHook(m); };
  // Must come before the copy into the request, or a first call would hand the dialog sixteen
  // zeros.
  EnsureCustomColors();
  request.customColors = customColors_;
  std::optional<win::ColorDialogResult> chosen;
  {
    // The inner block ends the hold as soon as the dialog returns, and also when it throws.
    SinkHold hold(*this, a.hook, a.eventSink);
    chosen = win::ShowColorDialog(request);
  }
  apiReturn_ = chosen ? 1 : 0;
  if (!chosen) {
    extendedError_ = 0;
    // On cancel the colour becomes -1 and the custom colours edited in the dialog are dropped.
    a.color = -1;
    return false;
  }
  customColors_ = chosen->customColors;
  a.color = chosen->color;
  return true;
}

// Settles the flags and the printer context, shows the dialog and writes the choice into the
// caller's own font object. A printerDC of -1 asks for a context made here, and only if
// PrinterFonts is set; another value, 0 included, is used as given and switches PrinterFonts on.
bool gCommonDialog::CdChooseFont(FontArgs& a) {
  apiReturn_ = 0;
  extendedError_ = 0;
  FontPrinterDC ownDC;
  if (a.printerDC == -1) {
    a.printerDC = 0;
    if (a.flags & cf::PrinterFonts) a.printerDC = ownDC.Make();
  } else {
    a.flags |= cf::PrinterFonts;
  }
  // The dialog needs at least one source of fonts to list.
  if (!(a.flags & cf::PrinterFonts)) a.flags |= cf::ScreenFonts;
  if (a.color != 0) a.flags |= cf::Effects;
  if (a.minSize != 0 || a.maxSize != 0) a.flags |= cf::LimitSize;
  // The hook bit is dropped from the caller's flags and added again below only when a.hook is set,
  // so it always comes with a hook function.
  a.flags &= ~(cf::EnableHook | cf::EnableTemplate | cf::Apply);
  a.flags |= cf::InitToLogFontStruct;

  if (!a.curFont) a.curFont = std::make_shared<StdFont>();
  StdFont& font = *a.curFont;
  win::FontDialogRequest request;
  // The limit counts ANSI bytes, not UTF-8 ones, so the name is converted before it is cut and
  // converted back afterwards.
  std::string face = vb::Utf8ToAnsi(font.name).substr(0, kFaceNameBytes);
  request.font.faceName = vb::AnsiToUtf8(face.substr(0, face.find('\0')));
  // Sizes travel in tenths of a point, halves going to the even number: 8.25 gives 82.5 and so 82.
  request.font.pointSizeTenths = static_cast<std::int32_t>(vb::RoundHalfEven(font.size * 10));
  request.font.weight = font.weight;
  request.font.italic = font.italic;
  request.font.underline = font.underline;
  request.font.strikeOut = font.strikethrough;
  request.font.color = a.color;
  request.minSize = a.minSize;
  request.maxSize = a.maxSize;
  request.printerDC = a.printerDC;
  request.owner = a.owner == -1 ? 0 : a.owner;
  std::int32_t flags = a.flags;
  if (a.hook) {
    flags |= cf::EnableHook;
    request.hook = [this](const win::HookMessage& m) { return hooks_.FontHook(m); };
  }
  request.flags = flags;
  std::optional<win::FontChoice> chosen;
  {
    SinkHold hold(*this, a.hook, a.eventSink);
    chosen = win::ShowFontDialog(request);
  }
  // The context made for the dialog is gone with it: the caller is not left
  // holding a handle nobody frees.
  if (ownDC.Made()) a.printerDC = 0;
  apiReturn_ = chosen ? 1 : 0;
  if (!chosen) return false;
  // Reached only on confirmation. After a cancel the caller keeps the flags as adjusted above,
  // without the hook bit, and the font is unchanged.
  a.flags = flags;
  a.color = chosen->color;
  font.SetBold(chosen->weight >= 700);
  font.italic = chosen->italic;
  font.strikethrough = chosen->strikeOut;
  font.underline = chosen->underline;
  // Stored after SetBold so that the exact weight stands: 600 counts as not bold but remains 600.
  font.weight = chosen->weight;
  font.SetSize(chosen->pointSizeTenths / 10.0);
  font.name = chosen->faceName;
  return true;
}

}  // namespace qv::dialogs
