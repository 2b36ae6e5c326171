#pragma once
// gCommonDialog: the common dialogs (open, save, file title, colour, font,
// print, page setup) and the default printer behind plain calls. Each call
// takes the dialog's options in an argument record, shows the dialog through
// the platform (the presenter shows our own dialogs), writes the results
// back into the record and answers True when the user confirmed.
//
// Hooked dialogs: the call makes its object the hook module's current hooked
// dialog (mDialogHook, dialog_hook.h) and holds the record's event sink for
// the length of the dialog; the hook forwards each message to the current
// hooked dialog's DialogHook, which passes it on, by name, to the sink
// ("InitDialog", "FileChange", "FolderChange", "TypeChange", "ConfirmOK",
// "DialogClose", "WMCommand").
//
// Handles are released on every path: the settings and names blocks of the
// print and page-setup dialogs are freed before the call returns, a printer
// context the font dialog made for itself is deleted when the dialog closes,
// and the device context a print dialog hands back stays valid until the
// next print dialog of the same object or the object's end, which delete it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "addin/runtime/deferred_action_neighbours.h"
#include "platform/automation/variant.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/printer_blocks.h"

namespace qv {
class StdFont;
}

namespace qv::dialogs {

class DialogHookModule;

namespace ofn {
constexpr std::int32_t ReadOnly = 0x1;
constexpr std::int32_t OverwritePrompt = 0x2;
constexpr std::int32_t HideReadOnly = 0x4;
constexpr std::int32_t EnableHook = 0x20;
constexpr std::int32_t EnableTemplate = 0x40;
constexpr std::int32_t AllowMultiSelect = 0x200;
constexpr std::int32_t PathMustExist = 0x800;
constexpr std::int32_t FileMustExist = 0x1000;
constexpr std::int32_t Explorer = 0x80000;
}  // namespace ofn

namespace cc {
constexpr std::int32_t RgbInit = 0x1;
constexpr std::int32_t FullOpen = 0x2;
constexpr std::int32_t PreventFullOpen = 0x4;
constexpr std::int32_t EnableHook = 0x10;
constexpr std::int32_t SolidColor = 0x80;
constexpr std::int32_t AnyColor = 0x100;
}  // namespace cc

namespace cf {
constexpr std::int32_t ScreenFonts = 0x1;
constexpr std::int32_t PrinterFonts = 0x2;
constexpr std::int32_t EnableHook = 0x8;
constexpr std::int32_t EnableTemplate = 0x10;
constexpr std::int32_t InitToLogFontStruct = 0x40;
constexpr std::int32_t Effects = 0x100;
constexpr std::int32_t Apply = 0x200;
constexpr std::int32_t LimitSize = 0x2000;
}  // namespace cf

namespace pd {
constexpr std::int32_t Selection = 0x1;
constexpr std::int32_t PageNums = 0x2;
constexpr std::int32_t NoSelection = 0x4;
constexpr std::int32_t NoPageNums = 0x8;
constexpr std::int32_t Collate = 0x10;
constexpr std::int32_t PrintToFile = 0x20;
constexpr std::int32_t PrintSetup = 0x40;
constexpr std::int32_t NoWarning = 0x80;
constexpr std::int32_t ReturnDC = 0x100;
constexpr std::int32_t EnablePrintHook = 0x1000;
constexpr std::int32_t EnableSetupHook = 0x2000;
constexpr std::int32_t EnablePrintTemplate = 0x4000;
constexpr std::int32_t EnableSetupTemplate = 0x8000;
constexpr std::int32_t UseDevModeCopiesAndCollate = 0x40000;
constexpr std::int32_t DisablePrintToFile = 0x80000;
constexpr std::int32_t HidePrintToFile = 0x100000;
}  // namespace pd

namespace psd {
constexpr std::int32_t InThousandthsOfInches = 0x4;
constexpr std::int32_t InHundredthsOfMillimeters = 0x8;
constexpr std::int32_t DisableMargins = 0x10;
constexpr std::int32_t DisablePrinter = 0x20;
constexpr std::int32_t DisableOrientation = 0x100;
constexpr std::int32_t DisablePaper = 0x200;
constexpr std::int32_t EnablePageSetupHook = 0x2000;
}  // namespace psd

// CommDlgExtendedError's code for a result that does not fit its buffer.
inline constexpr std::int32_t kBufferTooSmall = 0x3003;

// Open (CdGetOpenFileName2) and save (CdGetSaveFileName2). Texts left
// unset reach the dialog as absent fields.
struct FileDialogArgs {
  std::string fileName;                 // in/out
  std::string fileTitle;                // in/out
  bool fileMustExist = false;           // open
  bool multiSelect = false;             // open
  bool readOnly = false;                // open, in/out
  bool hideReadOnly = false;            // open
  bool overWritePrompt = false;         // save
  std::string filter;                   // in/out
  std::int32_t filterIndex = 1;         // in/out
  std::optional<std::string> initDir;
  std::optional<std::string> dlgTitle;
  std::optional<std::string> defaultExt;
  std::int32_t owner = 0;               // -1: no owner
  std::int32_t flags = 0;               // in/out
  bool hook = false;
  std::int32_t hInstance = 0;           // the module with a custom template
  std::int32_t templateName = 0;
  Variant eventSink = Variant::Nothing();
};

struct ColorArgs {
  std::int32_t color = 0;  // in/out
  bool anyColor = false;
  bool fullOpen = false;
  bool disableFullOpen = false;
  std::int32_t owner = 0;
  std::int32_t flags = 0;  // not used
  bool hook = false;
  Variant eventSink = Variant::Nothing();
};

struct FontArgs {
  std::shared_ptr<StdFont> curFont;  // in/out; none: a new font
  std::int32_t printerDC = 0;        // in/out
  std::int32_t owner = 0;
  std::int32_t color = 0;            // in/out
  std::int32_t minSize = 0;
  std::int32_t maxSize = 0;
  std::int32_t flags = 0;            // in/out
  bool hook = false;
  Variant eventSink = Variant::Nothing();
};

struct PrintArgs {
  std::int32_t hdc = 0;              // out
  std::int32_t printRange = 0;       // in/out: 0 all, 1 pages, 2 selection
  bool disablePageNumbers = false;
  std::int32_t fromPage = 1;         // in/out
  std::int32_t toPage = -1;          // in/out
  bool disableSelection = false;
  std::int16_t copies = 0;           // out
  bool showPrintToFile = false;
  bool disablePrintToFile = false;
  bool printToFile = false;          // in/out
  bool collate = false;              // in/out
  bool preventWarning = false;
  std::int32_t owner = 0;
  Variant printer = Variant::Nothing();  // Copies, Orientation, PaperSize, PrintQuality set from the choice
  std::int32_t flags = 0;
  bool hook = false;
  Variant eventSink = Variant::Nothing();
};

struct PageSetupArgs {
  std::int32_t owner = 0;
  bool disableMargins = false, disableOrientation = false, disablePaper = false, disablePrinter = false;
  float leftMargin = 0, minLeftMargin = 0, rightMargin = 0, minRightMargin = 0;  // in/out
  float topMargin = 0, minTopMargin = 0, bottomMargin = 0, minBottomMargin = 0;  // in/out
  std::int32_t paperSize = 0, orientation = 0, printQuality = 0;                // out
  std::int32_t units = 0;  // 0 inches, else millimetres
  Variant printer = Variant::Nothing();
  std::int32_t flags = 0;  // not used
  bool hook = false;
  Variant eventSink = Variant::Nothing();
};

// CdPageSetupDlg's margins: whole numbers, out only.
struct PageSetupMargins {
  std::int32_t left = 0, minLeft = 0, right = 0, minRight = 0, top = 0, minTop = 0, bottom = 0, minBottom = 0;
};

// The hook procedures of a hooked dialog's event sink (cCommonDialog): the
// layer's hook hands each message to the one that answers it.
class DialogHookSink {
 public:
  virtual ~DialogHookSink() = default;
  virtual void WMCommand(std::int32_t hDlg, std::int32_t& wParam, std::int32_t& lParam) = 0;
  virtual void DialogClose() = 0;
  virtual std::int32_t TypeChange(std::int32_t hDlg) = 0;
  virtual std::int32_t InitDialog(std::int32_t hDlg) = 0;
  virtual std::int32_t FileChange(std::int32_t hDlg) = 0;
  virtual std::int32_t FolderChange(std::int32_t hDlg) = 0;
  // False refuses the name chosen: the dialog stays open.
  virtual bool ConfirmOK() = 0;
};

class gCommonDialog : public runtime::DefaultPrinter {
 public:
  explicit gCommonDialog(DialogHookModule& hooks);
  ~gCommonDialog() override;
  gCommonDialog(const gCommonDialog&) = delete;
  gCommonDialog& operator=(const gCommonDialog&) = delete;

  // The device name of the printer chosen in the last confirmed print
  // dialog, whole, whatever its length; emptied before every print dialog.
  std::string SelectedPrinterName;

  // Windows' default printer; "" when there is none.
  std::string GetSystemDefaultPrinter() const;
  // Makes `printer` the default; True when the default now reads back
  // exactly (with case) equal to it.
  bool SetSystemDefaultPrinter(const std::string& printer) override;

  // What a hook procedure hands Windows for the message: the sink's answer,
  // or Empty (0). A sink that is no DialogHookSink hears nothing.
  Variant DialogHook(const win::HookMessage& message);

  std::int32_t APIReturn() const { return apiReturn_; }
  std::int32_t ExtendedError() const { return extendedError_; }

  bool CdGetOpenFileName2(FileDialogArgs& args);
  bool CdGetOpenFileName(FileDialogArgs& args);
  bool CdGetSaveFileName2(FileDialogArgs& args);
  bool CdGetSaveFileName(FileDialogArgs& args);
  // The title (file name) GetFileTitle gives; "" when it fails.
  std::string CdGetFileTitle(const std::string& file) const;
  bool CdChooseColor(ColorArgs& args);
  // Custom colour i (0-15): -1 for any other index; writing one outside is
  // ignored.
  std::int32_t CustomColor(std::int32_t i);
  void SetCustomColor(std::int32_t i, std::int32_t color);
  bool CdChooseFont(FontArgs& args);
  bool CdPrintDlg(PrintArgs& args);
  bool CdPageSetupDlg2(PageSetupArgs& args);
  bool CdPageSetupDlg(PageSetupArgs& args, PageSetupMargins& margins);

  // The first 122 bytes of the settings block of the last confirmed print
  // dialog, read back as fields; nullopt before one.
  std::optional<win::DevModeFields> LastPrinterSettings() const;
  // The device context the last confirmed print dialog handed back (0 when
  // none); deleted by the next print dialog or the object's end.
  std::int32_t PrintDC() const { return printDC_; }

  // The separators of the open and save filter: "|" and ":" become NUL and
  // two NULs end the list. Raises 6 over 32,767 characters.
  static std::string ConvertFilter(const std::string& filter);
  // Entry n (1-based) of a converted list: description, NUL, pattern; "" for
  // an index that names no entry.
  static std::string SelectedFilter(const std::string& converted, std::int32_t index);

 private:
  // For the length of one dialog: with a hook, this object is the module's
  // current hooked dialog and holds the event sink, let go on every way out.
  class SinkHold {
   public:
    SinkHold(gCommonDialog& owner, bool hook, const Variant& sink);
    ~SinkHold();
    SinkHold(const SinkHold&) = delete;
    SinkHold& operator=(const SinkHold&) = delete;

   private:
    gCommonDialog& owner_;
  };

  Variant NotifySink(DialogHookSink& sink, const win::HookMessage& message);
  void EnsureCustomColors();
  void HoldDC(std::int32_t hdc);
  bool ShowFileDialog(FileDialogArgs& args, bool save);

  DialogHookModule& hooks_;
  Variant eventSink_ = Variant::Nothing();
  std::int32_t apiReturn_ = 0;
  std::int32_t extendedError_ = 0;
  std::array<std::int32_t, 16> customColors_{};
  bool customColorsReady_ = false;
  std::optional<std::string> lastPrinterSettings_;
  std::int32_t printDC_ = 0;
};

}  // namespace qv::dialogs
