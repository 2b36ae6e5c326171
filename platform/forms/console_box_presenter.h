#pragma once
// The presenter of the program's line mode for message boxes, the input box
// and the common dialogs (ConsoleFormPresenter shows the forms): they are printed and answered by the next input line. A box
// takes a button's number or caption ("&" and case ignored); an empty line
// presses the default button; at the end of the input a box closes as its
// close box would (Cancel, or OK for an OK-only box) and dialogs cancel.
#include <istream>
#include <ostream>

#include "platform/windows/presenter.h"

namespace qv::forms {

class ConsolePresenter : public win::Presenter {
 public:
  // `echo`: print each answer read (when the input is a script).
  ConsolePresenter(std::istream& in, std::ostream& out, bool echo) : in_(in), out_(out), echo_(echo) {}

  std::int32_t ShowMessageBox(const win::MessageBoxRequest& request) override;
  std::optional<std::string> InputBox(const win::InputBoxRequest& request) override;
  std::optional<win::FileDialogResult> ShowFileDialog(const win::FileDialogRequest& request) override;
  std::optional<std::string> BrowseForFolder(const win::FolderPickerRequest& request) override;
  std::optional<win::PrintDialogResult> ShowPrintDialog(const win::PrintDialogRequest& request) override;
  std::optional<win::ColorDialogResult> ShowColorDialog(const win::ColorDialogRequest& request) override;
  std::optional<win::FontChoice> ShowFontDialog(const win::FontDialogRequest& request) override;
  std::optional<win::PageSetupResult> ShowPageSetupDialog(const win::PageSetupRequest& request) override;

 private:
  // The next answer line; nothing at the end of the input.
  std::optional<std::string> Answer();

  std::istream& in_;
  std::ostream& out_;
  bool echo_;
};

}  // namespace qv::forms
