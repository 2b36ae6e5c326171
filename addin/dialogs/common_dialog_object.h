#pragma once
// cCommonDialog: the object through which forms show the common dialogs.
// The caller sets properties, calls one Show operation and reads the same
// properties back; the properties keep their values from one Show to the
// next. It keeps one gCommonDialog, made on first use, and is the event sink
// of its hooked dialogs: the layer calls its hook methods by name and each
// raises one event to the object's client (Events()):
//
//   "DialogInitialised"(hDlg)  "SelectionChanged"(hDlg)  "FolderChanged"(hDlg)
//   "Confirm"(bCancel by reference, False when raised)  "FileTypeChanged"(hDlg)
//   "DialogClosed"()  "Command"(hDlg, wParam, lParam)
//
// They come only while a dialog shown with HookDialog True is open. A
// cancelled dialog never raises an error, whatever CancelError holds.
// Made with Make(hooks): it hands itself to the layer as the event sink.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/dialogs/common_dialog.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv {
class StdFont;
}

namespace qv::dialogs {

class DialogHookModule;
class gCommonDialog;
struct FileDialogArgs;

// WinHelp commands ShowHelp refuses: they are sent by SetHelpPosition.
inline constexpr std::int32_t kHelpMultiKey = 513;
inline constexpr std::int32_t kHelpSetWinPos = 515;
inline constexpr std::int32_t kInvalidHelpCommand = 13705;

class cCommonDialog : public Object, public DialogHookSink {
  struct Key {};

 public:
  static std::shared_ptr<cCommonDialog> Make(DialogHookModule& hooks);
  cCommonDialog(Key, DialogHookModule& hooks);
  ~cCommonDialog() override;

  std::string TypeName() const override { return "cCommonDialog"; }
  const MemberTable& Members() const override;
  EventSource& Events() { return events_; }

  // ----- properties -----
  bool CancelError = false;
  std::optional<std::string> FileName;  // unset: an absent field
  std::optional<std::string> Filter;
  std::int32_t FilterIndex = 1;
  std::int32_t Color = 0;
  std::int32_t Copies = 0;
  std::optional<std::string> DefaultExt;
  std::optional<std::string> DialogTitle;
  std::int32_t Flags = 0;
  std::int32_t FontColor = 0;
  std::int32_t FromPage = 0;
  std::int32_t hWnd = 0;
  std::int32_t HelpCommand = 0;
  std::optional<std::string> HelpContext;
  std::optional<std::string> HelpFile;
  std::optional<std::string> HelpKey;
  std::optional<std::string> InitDir;
  std::int32_t Max = 0;
  std::int32_t MaxFileSize = 0;
  std::int32_t Min = 0;
  Variant ObjectProperty = Variant::Nothing();  // "Object": the printer object of the print dialog
  bool PrinterDefault = false;
  std::int32_t ToPage = 0;
  std::optional<std::string> FileTitle;
  bool HookDialog = false;
  std::int32_t hInstance = 0;
  std::int32_t TemplateName = 0;

  // The font, made on first use.
  std::shared_ptr<StdFont> Font();
  void SetFont(std::shared_ptr<StdFont> font) { font_ = std::move(font); }
  bool FontBold();
  void SetFontBold(bool on);
  bool FontItalic();
  void SetFontItalic(bool on);
  std::string FontName();
  void SetFontName(const std::string& name);
  std::int32_t FontSize();  // whole points
  void SetFontSize(std::int32_t points);
  bool FontStrikethru();
  void SetFontStrikethru(bool on);
  bool FontUnderline();
  void SetFontUnderline(bool on);

  // Custom colour i (0-15) of the inner layer; -1 for any other index.
  std::int32_t CustomColor(std::int32_t i);
  void SetCustomColor(std::int32_t i, std::int32_t color);

  // ----- hook methods (called by the layer; forms may call them by name) -----
  void WMCommand(std::int32_t hDlg, std::int32_t& wParam, std::int32_t& lParam) override;
  void DialogClose() override;
  std::int32_t TypeChange(std::int32_t hDlg) override;
  std::int32_t InitDialog(std::int32_t hDlg) override;
  std::int32_t FileChange(std::int32_t hDlg) override;
  std::int32_t FolderChange(std::int32_t hDlg) override;
  bool ConfirmOK() override;

  // Splits a multiple selection in FileName: the folder into sDir (while it
  // is empty), each name into sFiles, counting on from iFileCount.
  void ParseMultiFileName(std::string& sDir, std::vector<std::string>& sFiles, std::int32_t& iFileCount) const;
  // Centres the dialog (the frame of a file dialog) on oCentreTo's window,
  // else on the work area, else on the screen.
  void CentreDialog(std::int32_t hDlg, const Variant& oCentreTo);
  void GetDialogSize(std::int32_t hDlg, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                     std::int32_t& height) const;
  void SetHelpPosition(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t windowType);

  void ShowOpen();
  void ShowSave();
  void ShowColor();
  void ShowFont();
  void ShowPrinter();
  void ShowHelp();

  void cdLoadLibrary(const std::string& dllName);
  void cdFreeLibrary();

  // The device context the last print dialog handed back (0 when none); the
  // inner layer keeps it and deletes it with the next print dialog or at
  // the object's end.
  std::int32_t PrinterDC() const { return printerDC_; }
  // The inner layer, made when first needed.
  gCommonDialog& Layer();

 private:
  // What the open and save dialogs share: the properties in, the choice out.
  void FillFileArgs(FileDialogArgs& a);
  void TakeFileResults(const FileDialogArgs& a);
  std::int32_t DialogWindow(std::int32_t hDlg) const;

  DialogHookModule& hooks_;
  std::unique_ptr<gCommonDialog> layer_;
  std::shared_ptr<StdFont> font_;
  bool fileDialog_ = false;
  std::int32_t printerDC_ = 0;
  mutable EventSource events_;
};

// What an Open dialog for one file is shown with.
struct OpenFileRequest {
  std::string title;
  std::int32_t flags = 0;
  std::string initialFolder;
  std::string filter;  // "Name (*.x)|*.x|..."; the first entry chosen
};

// The file the person picks in an Open dialog, made absolute; nothing when
// the dialog is cancelled.
std::optional<std::string> ChooseFileToOpen(DialogHookModule& hooks, const OpenFileRequest& request);

}  // namespace qv::dialogs
