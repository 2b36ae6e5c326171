#pragma once
// The presenter shows what the user sees and brings back what the user
// answers: message boxes, the input box and the common dialogs. The headless
// presenter of the tests answers from a script, a console presenter asks on
// the terminal, a graphical one shows windows; the product calls them all the
// same way, through the current presenter.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/windows/dialogs.h"
#include "platform/windows/message_box.h"
#include "platform/windows/service.h"

namespace qv::win {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The result code of the button pressed (a BoxResult), 0 when no box
  // could be shown.
  virtual std::int32_t ShowMessageBox(const MessageBoxRequest& request) = 0;
  // The text entered, nullopt for Cancel.
  virtual std::optional<std::string> InputBox(const InputBoxRequest& request) = 0;
  virtual std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> BrowseForFolder(const FolderPickerRequest& request) = 0;
  virtual std::optional<PrintDialogResult> ShowPrintDialog(const PrintDialogRequest& request) = 0;
  virtual std::optional<ColorDialogResult> ShowColorDialog(const ColorDialogRequest& request) = 0;
  virtual std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request) = 0;
  virtual std::optional<PageSetupResult> ShowPageSetupDialog(const PageSetupRequest& request) = 0;
};

// No user at all: no box can be shown (0) and every dialog is cancelled.
// The current presenter until a session or a test installs another.
class NullPresenter : public Presenter {
 public:
  std::int32_t ShowMessageBox(const MessageBoxRequest&) override { return 0; }
  std::optional<std::string> InputBox(const InputBoxRequest&) override { return std::nullopt; }
  std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> BrowseForFolder(const FolderPickerRequest&) override { return std::nullopt; }
  std::optional<PrintDialogResult> ShowPrintDialog(const PrintDialogRequest&) override { return std::nullopt; }
  std::optional<ColorDialogResult> ShowColorDialog(const ColorDialogRequest&) override { return std::nullopt; }
  std::optional<FontChoice> ShowFontDialog(const FontDialogRequest&) override { return std::nullopt; }
  std::optional<PageSetupResult> ShowPageSetupDialog(const PageSetupRequest&) override { return std::nullopt; }
};

// Passes every box and dialog on to another presenter: the base of a
// presenter that answers some requests itself and leaves the rest to the one
// it stands in front of.
class ForwardingPresenter : public Presenter {
 public:
  explicit ForwardingPresenter(Presenter& inner) : inner_(inner) {}
  std::int32_t ShowMessageBox(const MessageBoxRequest& r) override { return inner_.ShowMessageBox(r); }
  std::optional<std::string> InputBox(const InputBoxRequest& r) override { return inner_.InputBox(r); }
  std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest& r) override {
    return inner_.ShowFileDialog(r);
  }
  std::optional<std::string> BrowseForFolder(const FolderPickerRequest& r) override {
    return inner_.BrowseForFolder(r);
  }
  std::optional<PrintDialogResult> ShowPrintDialog(const PrintDialogRequest& r) override {
    return inner_.ShowPrintDialog(r);
  }
  std::optional<ColorDialogResult> ShowColorDialog(const ColorDialogRequest& r) override {
    return inner_.ShowColorDialog(r);
  }
  std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& r) override { return inner_.ShowFontDialog(r); }
  std::optional<PageSetupResult> ShowPageSetupDialog(const PageSetupRequest& r) override {
    return inner_.ShowPageSetupDialog(r);
  }

 protected:
  Presenter& Inner() { return inner_; }

 private:
  Presenter& inner_;
};

template <>
Presenter& DefaultInstance<Presenter>();

inline Presenter& CurrentPresenter() { return Current<Presenter>::Get(); }
using ScopedPresenter = ScopedCurrent<Presenter>;

// The dialogs through the current presenter. Each registers the dialog as a
// top-level window of class "#32770" while it is up, like the message box.
//
// A dialog with a hook sends it, as Windows does: WM_INITDIALOG when it is
// up and WM_DESTROY when it goes. A file dialog's hook belongs to a child
// window of the dialog's frame (the explorer-style dialog hooks a child);
// it is also sent CDN_FOLDERCHANGE after WM_INITDIALOG, and when the user
// confirms a choice CDN_TYPECHANGE (when the chosen filter differs from the
// one it opened with), CDN_SELCHANGE and CDN_FILEOK: a nonzero answer to
// CDN_FILEOK keeps the dialog open and the user is asked again (at most 100
// times; then it counts as cancelled).
std::optional<std::string> InputBox(const InputBoxRequest& request);
std::optional<FileDialogResult> ShowFileDialog(const FileDialogRequest& request);
std::optional<std::string> BrowseForFolder(const FolderPickerRequest& request);
std::optional<PrintDialogResult> ShowPrintDialog(const PrintDialogRequest& request);
std::optional<ColorDialogResult> ShowColorDialog(const ColorDialogRequest& request);
std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request);
std::optional<PageSetupResult> ShowPageSetupDialog(const PageSetupRequest& request);

// PrintDlg and PageSetupDlg as the system has them: the dialog, and for a
// confirmed one the printer-settings and printer-names blocks (and, with
// `returnDC`, a device context of the chosen printer) in `handles`, which
// the caller owns and must release. A printer name left empty by the user
// is the default printer.
std::optional<PrintDialogResult> PrintDlg(const PrintDialogRequest& request, bool returnDC, PrinterHandles& handles);
std::optional<PageSetupResult> PageSetupDlg(const PageSetupRequest& request, PrinterHandles& handles);

}  // namespace qv::win
