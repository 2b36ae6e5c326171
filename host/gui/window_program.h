#pragma once
// The window program `quorvel-gui`: the mail client on a profile, as
// `quorvel` runs it, driven through windows instead of line commands.
//
//   quorvel-gui [--profile DIR] [--client-version V]
//
// `quorvel` starts it when a display is available (host/commands.h,
// ChooseStartMode). Boxes, dialogs and window forms (the setup wizard among
// them) are Qt windows of the forms' Qt presenter. A QApplication must
// exist. Exit status: 0; 2 for bad options or a profile that cannot be
// opened.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace qv::forms {
class QtPresenter;
}

namespace qv::host::gui {

class GuideWindow;
class WindowShell;

struct WindowProgramHooks {
  // Runs once the presenter is in place, before the client starts (its
  // start may show the setup wizard).
  std::function<void(forms::QtPresenter& presenter)> presenterReady;
  // Drives the windows instead of Qt's loop (tests); its result is the exit
  // status. The client is quit afterwards when it still runs.
  std::function<int(WindowShell& shell)> drive;
  // Runs once the user's guide window is in place (tests read the page the
  // Help command opens in it).
  std::function<void(GuideWindow& guide)> guideReady;
};

int RunWindowProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const WindowProgramHooks& hooks = {});

void PrintWindowProgramHelp(std::ostream& out);

}  // namespace qv::host::gui
