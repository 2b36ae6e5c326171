#pragma once
// The exit window (frmExit): "Please wait while Quorvel exits." while the
// add-in shuts down with the mail client. The default window's close shows
// it modeless and pumps once so that it paints, then goes on closing the
// session; the client's quit takes it away. It offers no action of its own.
#include <memory>
#include <string>

#include "addin/runtime/translator.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"

namespace qv::dialogs {

inline constexpr const char* kExitWindowText = "Please wait while Quorvel exits.";

class frmExit : public forms::WindowForm {
 public:
  explicit frmExit(runtime::Translator& translator) : WindowForm("frmExit"), translator_(translator) {}

  std::shared_ptr<forms::Label> lblStatus() { return Ctl<forms::Label>("lblStatus"); }

 protected:
  void Design() override;
  void OnLoad() override;

 private:
  runtime::Translator& translator_;
};

// The session's one exit window.
class ExitWindow {
 public:
  explicit ExitWindow(runtime::Translator& translator) : translator_(translator) {}
  ExitWindow(const ExitWindow&) = delete;
  ExitWindow& operator=(const ExitWindow&) = delete;
  ~ExitWindow();

  // Loads the window, gives it the translated caption "Quorvel", shows it
  // modeless and pumps the loop once so that it paints.
  void Show();
  // Unloads the window when it is loaded; nothing otherwise.
  void Unload();
  // The window while loaded, else null.
  std::shared_ptr<frmExit> Current() const;

 private:
  runtime::Translator& translator_;
  std::shared_ptr<frmExit> form_;
};

}  // namespace qv::dialogs
