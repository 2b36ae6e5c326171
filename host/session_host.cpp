/*
 * Turns the client's command-line arguments into settings, chooses the stream its command lines
 * come from, and runs the session on them. SessionCommand parses the options and opens the line
 * editor, standard input or a script read into memory, then hands that stream to RunSession.
 * RunSession gives RunClient two callbacks: one installs the presenters for boxes and window
 * forms, the other is the command loop. Loop and presenters share one input stream, so a line that
 * a dialog consumes is not run as a command. They also share a pointer to the form presenter,
 * through which the loop offers lines to a modeless window and counts its failures.
 */
#include "host/session_host.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "host/session_client.h"
#include "host/session_commands.h"
#include "host/session_driver.h"
#include "host/session_program_folder.h"
#include "host/session_terminal.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/cdo/cdo.h"
#include "platform/forms/console_box_presenter.h"
#include "platform/forms/console_presenter.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/profile.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/redemption/redemption.h"
#include "platform/script/run_command.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/regular_file.h"
#include "platform/windows/environment.h"
#include "platform/windows/service.h"
#include "platform/windows/settings.h"
#include "platform/windows/shell.h"
#include "platform/windows/shipped_data.h"

namespace qv::host {

// An empty result means that neither variable gives a folder. With XDG_DATA_HOME=/data the answer
// is /data/quorvel/profile; with the relative value "data" the variable is passed over and HOME
// decides.
std::string DefaultProfileDir() {
  namespace fs = std::filesystem;
  // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    return (fs::path(xdg) / "quorvel" / "profile").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "quorvel" / "profile").string();
  }
  return {};
}

// Goes through the words once, writing straight into `s`, so after a false return `s` still holds
// the options accepted before the bad one. Each refusal writes one message to `err`. When an
// option is repeated, the last value stands.
bool ParseSessionArgs(const std::vector<std::string>& args, SessionSettings& s, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the option and moves the loop's own index past it, so that the value is
    // not read as an option next. An empty word counts as missing: --user "" is refused.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "quorvel: " << a << " needs a value\n";
        return false;
      }
      into = args[++i];
      return true;
    };
    // Only sets a flag, and the remaining words are still checked: --help followed by an unknown
    // option fails rather than printing the help.
    if (a == "--help" || a == "-h") {
      s.help = true;
    } else if (a == "--console") {
      s.console = true;
    } else if (a == "--virtual-clock") {
      s.virtualClock = true;
    } else if (a == "--word") {
      s.word = true;
    } else if (a == "--profile") {
      if (!value(s.profileDir)) return false;
    } else if (a == "--script") {
      if (!value(s.scriptFile)) return false;
    } else if (a == "--public") {
      if (!value(s.publicStore)) return false;
    } else if (a == "--user") {
      if (!value(s.userName)) return false;
      // The whole name is searched, not just its start: "Ann Lee" passes, "ann@home" is refused.
      // Refusing here stops the start before a profile is opened.
      if (s.userName.find_first_of("\r\n\t@;") != std::string::npos) {
        err << "quorvel: --user takes a name without tabs, line breaks, \"@\" or \";\"\n";
        return false;
      }
    } else if (a == "--client-version") {
      if (!value(s.clientVersion)) return false;
      // Compared as text, not as a number: "11.0" is accepted, "11" is not. A further version
      // needs this test, the message below and the help text changed together.
      if (s.clientVersion != "9.0" && s.clientVersion != "10.0" && s.clientVersion != "11.0" &&
          s.clientVersion != "12.0") {
        err << "quorvel: --client-version takes 9.0, 10.0, 11.0 or 12.0\n";
        return false;
      }
    } else {
      err << "quorvel: unknown option '" << a << "' (see quorvel --help)\n";
      return false;
    }
  }
  return true;
}

// The callbacks hold the streams, the settings and the locals here by reference, so they may run
// only until this function returns.
int RunSession(const SessionSettings& settings, std::istream& in, std::ostream& out, std::ostream& err) {
  // True only for --script. Commands from a pipe count as unscripted: they get the prompt and are
  // not echoed.
  bool scripted = !settings.scriptFile.empty();
  FrontEnd console;
  // The windows' presenter, while the session runs: a command a window read
  // that failed counts as a failed command of the session.
  forms::ConsoleFormPresenter* windowInput = nullptr;
  // The returned pointer owns the presenters. The command loop reaches the form presenter through
  // a raw pointer, so the owner has to be kept until the loop has returned.
  console.install = [&](win::EventLoop&) -> std::shared_ptr<void> {
    struct Installed {
      Installed(std::istream& input, std::ostream& output, std::ostream& errors, bool echo)
          : boxes(input, output, echo),
            installBoxes(boxes),
            forms(input, output, errors, echo),
            installForms(forms) {}
      // The order of these members matters: each presenter is built before the scoped object that
      // installs it and, as destruction runs backwards, is destroyed after it.
      forms::ConsolePresenter boxes;
      win::ScopedPresenter installBoxes;
      forms::ConsoleFormPresenter forms;
      forms::ScopedFormPresenter installForms;
    };
    auto installed = std::make_shared<Installed>(in, out, err, scripted);
    // Null until the presenters are installed, which is why the command loop tests it before each
    // use.
    windowInput = &installed->forms;
    // The terminal shows no page: the user's guide the shell is asked to
    // open is named, for the person to open it.
    win::CurrentShell().SetHandler([&out](const win::ShellRequest& request) {
      // Only the file name is compared, so the guide is recognised in whatever folder it lies; a
      // request for another file prints nothing.
      if (std::filesystem::path(request.file).filename() == kShippedUsersGuide) {
        out << "The user's guide: " << request.file << "\n";
      }
    });
    return installed;
  };
  // Runs one line per turn until the session has quit, the input ends or the driver says stop, and
  // returns the exit status.
  console.drive = [&](outlook::Session& session, win::EventLoop& loop) {
    out << "quorvel: session on " << session.Profile().Directory() << " (client " << session.Version() << ")"
        << (scripted ? "" : "; type \"help\" for the commands") << "\n";
    Driver driver(session, out, err, scripted);
    std::string line;
    // Tested before each read, since a command or the events pumped after it may have ended the
    // session; no further line is then taken from the input.
    while (!session.HasQuit()) {
      if (!scripted) out << "> " << std::flush;
      if (!std::getline(in, line)) break;
      // Lines with Windows endings arrive with a trailing carriage return, which would otherwise
      // stick to the last word: "help\r" becomes "help".
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (scripted) out << "> " << line << "\n";
      // A modeless window in front (the verify-options dialog) takes the
      // actions on its own controls.
      if (windowInput && windowInput->TakeModelessLine(line)) {
        // Lets the effects of the click be handled before the next line is read, as after a driver
        // command.
        loop.DoEvents();
        continue;
      }
      if (!driver.Run(line)) break;
      loop.DoEvents();
    }
    if (!session.HasQuit()) {
      // No one is left to answer the save question.
      for (const auto& insp : session.InspectorList()->List()) {
        const auto& item = insp->CurrentItem();
        // A closed window or a deleted item has no pending changes to report, so only open windows
        // on unsaved items are named.
        if (insp->IsOpen() && !item->Deleted() && !item->Saved()) {
          // Output still buffered is written first, so that the warning follows it where both
          // streams end in the same place.
          out.flush();
          err << "quorvel: the input ended; the changes to \"" << insp->Caption() << "\" were not saved\n";
        }
      }
    }
    // A person at a terminal has seen each error as it came; a file or a pipe
    // of commands is judged by its exit status.
    const bool failed = driver.Failed() || (windowInput && windowInput->Failed());
    // The condition covers both tests: a failed command gives 1 from a pipe or script, but 0 when
    // `interactive` is set.
    return failed && !settings.interactive ? 1 : 0;
  };
  return RunClient(settings, console, err);
}

// The option texts are written by hand and have to be kept in step with ParseSessionArgs; the
// command list is printed by PrintSessionCommands.
void PrintSessionHelp(std::ostream& out) {
  std::string profile = DefaultProfileDir();
  out << "Starts the mail client on a profile, loads the add-in and reads commands, one a line,\n"
      << "from the terminal (with line editing and history), a pipe, or a script file.\n\n"
      << "Options:\n"
      << "  --profile DIR           the profile's folder, made with a mailbox and a public store on the\n"
      << "                          first run; the default is $XDG_DATA_HOME/quorvel/profile, else\n"
      << "                          $HOME/.local/share/quorvel/profile ("
      << (profile.empty() ? std::string("now none: HOME is not set") : "here " + profile) << ")\n"
      << "  --public PATH|URI       the public store the profile works on from now on (kept in its\n"
      << "                          settings): a store file that several profiles share, so that several\n"
      << "                          users of this machine work on one set of public folders, or a server\n"
      << "                          store postgresql://HOST/DATABASE for users of several machines\n"
      << "                          (or libpq's words \"host=HOST dbname=DATABASE\"); a password only in\n"
      << "                          ~/.pgpass or PGPASSFILE, never in the value\n"
      << "  --user NAME             who the profile's user is from now on (kept in its settings; the\n"
      << "                          default is $USER): their items are theirs, the folders' access lists\n"
      << "                          know them by this name\n"
      << "  --script FILE           read the commands from FILE, echoing each as \"> line\"\n"
      << "  --console               stay in the terminal where a display would open the window\n"
      << "  --client-version V      the mail client's version: 9.0 (2000), 10.0 (2002),\n"
      << "                          11.0 (2003, the default) or 12.0 (2007)\n"
      << "  --virtual-clock         time passes only by the wait command, and at once (for scripts\n"
      << "                          that must not wait for the client's timers)\n"
      << "  --word                  the machine has Word: the product's menu then offers its toolbar\n"
      << "                          for Word's normal template (client 9.0 and 12.0)\n\n"
      << "Commands:\n";
  PrintSessionCommands(out, "  ");
  out << "\nWords in \"double quotes\" keep their blanks (\"\" is a quote inside); a line starting\n"
      << "with # is a comment.\n\n"
      << "Message boxes and dialogs print their text and take the next input line: a button's\n"
      << "number or caption (an empty line presses the default button), a path for file and\n"
      << "folder dialogs, \"cancel\" to cancel. At the end of the input each box closes as its\n"
      << "close box does. Window forms (the setup wizard) take their controls' names or captions\n"
      << "(click cmdCancel, click Done) and, as a box, a bare number: 2 chooses the second entry\n"
      << "of the focused list, else of the only list shown (pick lstOptions #2); help there\n"
      << "lists what a form takes. A window shown modeless (the options of \"Verify Custom Fields\")\n"
      << "takes the lines that act on its controls (click cmdOK); every other line stays the session's.\n\n"
      << "Several users on one set of public folders: each user has a profile of their own, and\n"
      << "each profile names the same public store once:\n"
      << "  quorvel --profile ~ann/crm --user ann --public /srv/quorvel/public.qvstore\n"
      << "  quorvel --profile ~bob/crm --user bob --public /srv/quorvel/public.qvstore\n"
      << "The first to start sets up the folder set (the setup wizard); the others start on it.\n"
      << "What one user saves reaches the others' open folders and windows within a second; a\n"
      << "save over another user's newer save is refused (\"changed since it was opened\"). A\n"
      << "store file is shared by the users of one machine (not over a network file system);\n"
      << "users of several machines share a server store (--public postgresql://...).\n\n"
      << "Errors go to standard error. Exit status: 0; 1 when a command read from a file or a\n"
      << "pipe failed (a session at a terminal ends with 0); 2 for bad options or a profile that\n"
      << "cannot be opened.\n";
}

// Returns 2 for bad options or an unreadable script, before any session starts, and 0 after the
// help; otherwise the status is that of RunSession.
int SessionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SessionSettings settings;
  if (!ParseSessionArgs(args, settings, err)) return 2;
  if (settings.help) {
    out << "Usage: quorvel [session] [--profile DIR] [--public PATH|URI] [--user NAME] [--script FILE] [--console]\n"
        << "               [--client-version V] [--virtual-clock] [--word]\n\n";
    PrintSessionHelp(out);
    return 0;
  }
  if (settings.scriptFile.empty()) {
    // Set only on this path: a failing --script run ends with 1 even when started from a terminal.
    settings.interactive = ::isatty(STDIN_FILENO) == 1;
    // The editor draws on the terminal: only when the output goes there too.
    if (out.rdbuf() == std::cout.rdbuf()) {
      // Comparing the buffers tells whether `out` really writes to standard output. The terminal
      // object lives until RunSession returns, so its two streams stay valid throughout; if none
      // can be opened, plain standard input is used.
      if (auto terminal = TerminalInput::Open(out, DefaultHistoryFile())) return RunSession(settings, terminal->In(), terminal->Out(), err);
    }
    return RunSession(settings, std::cin, out, err);
  }
  // A directory would read as an empty script and a device without end: a
  // script is a regular file, as large as a script file run on its own may be.
  win::RegularFileRead read = win::ReadRegularFile(settings.scriptFile, script::kMaxScriptFileBytes);
  using F = win::RegularFileRead::Failure;
  // Doubles as the success flag: empty after the switch means the script was read. A new failure
  // value needs a text here, or it would pass as success.
  std::string why;
  switch (read.failure) {
    case F::None: break;
    case F::Missing: why = "there is no such file"; break;
    case F::Directory: why = "is a directory, not a script file"; break;
    case F::NotRegular: why = "is not a regular file (commands can come through standard input)"; break;
    // The size is spelled out here while the limit applied is kMaxScriptFileBytes, so the two have
    // to change together.
    case F::TooLarge: why = "is larger than 256 MiB"; break;
    case F::CannotOpen:
    case F::CannotRead: why = "cannot be read"; break;
  }
  if (!why.empty()) {
    err << "quorvel: cannot read the script " << settings.scriptFile << ": " << why << "\n";
    return 2;
  }
  // The whole script is in memory by now, so changing the file during the run has no effect on it.
  // The bytes are moved, and `read.bytes` is not to be used afterwards.
  std::istringstream commands(std::move(read.bytes));
  return RunSession(settings, commands, out, err);
}

}  // namespace qv::host
