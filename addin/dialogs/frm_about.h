#pragma once
// The about window (frmAboutQuorvel): the product picture, the program's
// version as one translated line, "System Info", which starts the system's
// information program when the machine names one, and OK. OK and a click on
// the window's own background close it; a click on the picture or the
// version line does not.
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"
#include "platform/windows/registry.h"

namespace qv::dialogs {

// Where the machine names its information program (HKEY_LOCAL_MACHINE).
inline constexpr const char* kSysInfoPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kSysInfoPathValue = "PATH";
inline constexpr const char* kSysInfoLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kSysInfoLocationValue = "MSINFO";
inline constexpr const char* kSysInfoProgram = "MSINFO32.EXE";
inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";
// The longest value GetKeyValue reads, in characters.
inline constexpr std::size_t kKeyValueBuffer = 1024;

// One registry value as text: a text value without its terminating NUL, a
// number as its decimal text, any other kind as "". The key is opened for
// reading only: a user who is no administrator may read the machine's keys
// but not open them for writing. False (and "") when the key does not
// open, the value is missing, or it does not fit kKeyValueBuffer.
bool GetKeyValue(win::Hive root, const std::string& key, const std::string& valueName, std::string& text);

struct AboutParts {
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
  // VersionText: the program's version, shown in the version line.
  const runtime::SessionState& state;
};

class frmAboutQuorvel : public forms::WindowForm {
 public:
  explicit frmAboutQuorvel(const AboutParts& parts);

  // Starts the program the machine names (its "PATH", else "MSINFO32.EXE"
  // in the folder of "Shared Tools Location") in a normal window with the
  // focus; otherwise, and when the start fails, tells the user that the
  // information is unavailable.
  void StartSysInfo();

  std::shared_ptr<forms::TextBox> txtDetails() { return Ctl<forms::TextBox>("txtDetails"); }
  std::shared_ptr<forms::CommandButton> cmdSysInfo() { return Ctl<forms::CommandButton>("cmdSysInfo"); }
  std::shared_ptr<forms::CommandButton> cmdOK() { return Ctl<forms::CommandButton>("cmdOK"); }
  std::shared_ptr<forms::Image> Image1() { return Ctl<forms::Image>("Image1"); }

 protected:
  void Design() override;
  void OnLoad() override;

 private:
  bool StartFromRegistry();
  std::string T(const std::string& text) { return parts_.translator.Translate(text); }

  AboutParts parts_;
  std::vector<Connection> wiring_;
};

// A new window for every showing, shown modally; the last one stays
// reachable (the host's scripts and the tests press its buttons).
class AboutWindow {
 public:
  explicit AboutWindow(const AboutParts& parts) : parts_(parts) {}
  // Shows the window modally; returns when it is closed.
  void Show();
  std::shared_ptr<frmAboutQuorvel> Current() const { return current_; }

 private:
  AboutParts parts_;
  std::shared_ptr<frmAboutQuorvel> current_;
};

}  // namespace qv::dialogs
