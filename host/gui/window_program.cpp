/*
 * Runs the mail client with Qt windows in place of line commands. RunWindowProgram checks the
 * options, then hands RunClient a front end of two callbacks: install makes the presenter and
 * guide window, and drive runs a WindowShell over the session. They share the presenter through
 * one local pointer, so install has to run before drive for the shell to get it.
 */
#include "host/gui/window_program.h"

#include <filesystem>
#include <ostream>

#include "host/commands.h"
#include "host/gui/guide_window.h"
#include "host/gui/window_shell.h"
#include "host/session_program_folder.h"
#include "host/session_client.h"
#include "host/session_host.h"
#include "platform/forms/qt/qt_presenter.h"
#include "platform/outlook/session.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/shell.h"

namespace qv::host::gui {

void PrintWindowProgramHelp(std::ostream& out) {
  out << "Usage: quorvel-gui [--profile DIR] [--public PATH|URI] [--user NAME] [--client-version V] [--word]\n\n"
      << "Starts the mail client on a profile in windows, with the add-in loaded: the folder list,\n"
      << "the Outlook Bar and the current folder's items in the main window, each opened item in\n"
      << "a window of its own. quorvel starts it when a display is available; the options are\n"
      << "those of quorvel's session (quorvel session --help). Scripts run in the terminal:\n"
      << "quorvel --script FILE.\n";
}

int RunWindowProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const WindowProgramHooks& hooks) {
  SessionSettings settings;
  if (!ParseSessionArgs(args, settings, err)) return 2;
  // Help is answered before the script and console check, so asking for help along with a script
  // still prints it and returns 0.
  if (settings.help) {
    PrintWindowProgramHelp(out);
    return 0;
  }
  if (!settings.scriptFile.empty() || settings.console) {
    err << "quorvel-gui: scripts and the console run in the terminal: quorvel --script FILE, quorvel --console\n";
    return 2;
  }
  RegisterComponents();
  FrontEnd windows;
  forms::QtPresenter* installed = nullptr;
  windows.install = [&](win::EventLoop& loop) -> std::shared_ptr<void> {
    // One shared object owns both windows' parts, and the caller holds it as a plain void pointer.
    // Members are destroyed in reverse order, the guide before the presenter.
    struct Installed {
      forms::QtPresenter presenter;
      GuideWindow guide;
    };
    auto made = std::make_shared<Installed>();
    installed = &made->presenter;
    made->presenter.AttachLoop(loop);
    // The user's guide the shell is asked to open comes up in a window.
    GuideWindow* guide = &made->guide;
    win::CurrentShell().SetHandler([guide](const win::ShellRequest& request) {
      // Only the file name is compared, so the guide opens from whichever folder the request
      // names; this handler ignores other files.
      if (std::filesystem::path(request.file).filename() == kShippedUsersGuide) guide->Open(request.file);
    });
    if (hooks.presenterReady) hooks.presenterReady(made->presenter);
    if (hooks.guideReady) hooks.guideReady(made->guide);
    return made;
  };
  windows.drive = [&](outlook::Session& session, win::EventLoop& loop) {
    // The shell lives only for this call, so its windows are deleted when drive returns.
    WindowShell shell(session, loop, installed);
    return hooks.drive ? hooks.drive(shell) : shell.Exec();
  };
  return RunClient(settings, windows, err);
}

}  // namespace qv::host::gui
