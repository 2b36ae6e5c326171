/*
 * Picks what the program does from its first argument: help or version text, or the entry of a
 * static table that carries a command's usage, help text and handler. A command line that is empty
 * or begins with an option is rewritten to the session command and goes through Main again, so a
 * session has one way in. Components are registered just before a handler runs, so help and the
 * unknown-command error work without them. The choice between window and terminal stands apart:
 * Main does not call it, and its functions answer questions without starting anything.
 */
#include "host/commands.h"

#include <filesystem>
#include <ostream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "host/session_host.h"

#include "addin/session/ol2000_connect.h"
#include "platform/ado/print_command.h"
#include "platform/ado/progids.h"
#include "platform/script/run_command.h"
#include "platform/script/script_control.h"
#include "platform/script/windows_ui.h"
#include "platform/windows/progids.h"
#include "print-services/print_component.h"
#include "property-page/page_component.h"

namespace qv::host {

namespace {

// The bare word "help" is left to Main, which takes it as the first argument alone; after a
// command it is an ordinary argument.
bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

void RecordsetDetails(std::ostream& out) {
  out << "Prints a table saved as XML (a persisted recordset) so that it can be read.\n\n"
      << "First the fields, one a line: the name, the ADO type number (3 Integer, 5 Double,\n"
      << "7 Date, 11 Boolean, 200 text, 201 long text, 202 Unicode text, 203 long Unicode\n"
      << "text, 204 binary, 205 long binary ...) and the defined size (characters for text, bytes for binary,\n"
      << "the storage size for numbers and dates), separated by tabs. Then an empty line. Then\n"
      << "the rows, one a line, the values in the fields' order separated by tabs: dates as\n"
      << "yyyy-mm-ddThh:nn:ss, Booleans as True or False, Null as \\N; a tab, carriage return,\n"
      << "line feed and backslash inside a value as \\t, \\r, \\n and \\\\.\n\n"
      << "Exit status: 0; 1 when the file cannot be read (a message on standard error); 2 for\n"
      << "a wrong command line.\n";
}

// The size limit is worked out from the constant, so the text follows a change of it. The shift by
// 20 turns bytes into whole MiB, rounding down: 1048576 prints as 1, and anything smaller would
// print as 0.
void ScriptDetails(std::ostream& out) {
  out << "Runs a VBScript file so that it can be tried: its top-level code, then Main (when\n"
      << "the script has one) with ARGS as strings; Main's result is printed last as\n"
      << "\"result: VALUE\". The file is read as UTF-8 after a byte-order mark, else as\n"
      << "Windows-1252. Only a regular file of at most "
      << (script::kMaxScriptFileBytes >> 20) << " MiB is read.\n\n"
      << "No one is asked: each message box prints its text and is answered with its default\n"
      << "button; each input box prints its prompt and is answered with its default text.\n\n"
      << "Exit status: 0; 1 after a compile or run-time error (\"quorvel script: FILE: line N:\n"
      << "error NUMBER: DESCRIPTION\" on standard error) or a file that cannot be read; 2 for a\n"
      << "wrong command line.\n";
}

void PrintHelp(std::ostream& out) {
  out << "quorvel " << Version() << " - a customer-relationship system kept in mail folders\n\n"
      << "Usage:\n"
      << "  quorvel --help       show this help\n"
      << "  quorvel --version    show the version\n";
  // Both loops read the command table, so a new entry appears in the help without a change here,
  // in the table's order.
  for (const auto& c : Commands()) {
    out << "  quorvel " << c.usage << "\n      " << c.summary << "\n";
  }
  out << "  quorvel COMMAND --help\n      the help of one command\n";
  for (const auto& c : Commands()) {
    out << "\nquorvel " << c.name << ":\n";
    c.details(out);
  }
  out << "\nSee also the manual page quorvel(1).\n";
}

}  // namespace

StartMode ChooseStartMode(const std::vector<std::string>& args,
                          const std::function<const char*(const char*)>& environment, bool inputIsCommands) {
  bool display = false;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = environment(name);
    // A variable that is set but empty counts as no display, the same as one that is not set.
    display = display || (value && *value);
  }
  if (!display || inputIsCommands) return StartMode::Terminal;
  // A command named (`session` too, the terminal's own) stays in the terminal.
  if (!args.empty() && args[0].rfind("--", 0) != 0) return StartMode::Terminal;
  // Parsed for the decision alone: the settings and any message in `refused` are dropped on
  // return. Options that do not parse choose the terminal.
  SessionSettings settings;
  std::ostringstream refused;
  if (!ParseSessionArgs(args, settings, refused)) return StartMode::Terminal;
  if (settings.help || settings.console || !settings.scriptFile.empty()) return StartMode::Terminal;
  return StartMode::Window;
}

// A terminal and /dev/null are character devices, so both answer false. So does a descriptor that
// fstat cannot examine, such as a closed one.
bool StandardInputIsCommands() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode);
}

// The link in /proc names the real executable, so a start through a symbolic link elsewhere still
// looks in the folder of the program itself. A file that is there but may not be executed gives
// the empty string too.
std::string WindowProgramBeside() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const auto program = self.parent_path() / kWindowProgram;
  return ::access(program.c_str(), X_OK) == 0 ? program.string() : std::string();
}

std::string Version() { return "0.1.0"; }

void RegisterComponents() {
  // The initialiser of a local static runs once, even when threads call this together, and later
  // calls cost nothing. If a registration throws, the static stays uninitialised and the next call
  // starts again from the first one.
  static const bool registered = [] {
    win::RegisterProgIds();
    ado::RegisterProgIds();
    script::RegisterProgIds();
    script::UseWindowsUi();
    // The add-in, as its installation registers it with the mail client,
    // and the folder property page's component, which it installs beside.
    session::RegisterAddIn();
    property_page::RegisterPageComponent();
    // The print component the add-in prints items with, installed beside it.
    print_services::RegisterPrintComponent();
    return true;
  }();
  (void)registered;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Names must differ, since Main runs the first entry that matches.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"session", "[session] [--profile DIR] [--public PATH|URI] [--user NAME] [--script FILE] [--console] [--client-version V] [--virtual-clock] [--word]",
       "drive the mail client on a profile: in a window where a display is, else from the terminal, a pipe "
       "or a script file (the default)", PrintSessionHelp,
       SessionCommand},
      {"recordset", "recordset FILE.xml", "print a table saved as XML: its fields, an empty line, then its rows",
       RecordsetDetails,
       [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
         // Main has already taken the command's name off, so args[0] is the file here.
         if (args.size() != 1) {
           err << "quorvel recordset: one file is needed (usage: quorvel recordset FILE.xml)\n";
           return 2;
         }
         return ado::PrintRecordsetCommand(args[0], out, err);
       }},
      {"script", "script FILE.vbs [ARGS...]", "run a script: its top-level code, then Main with the arguments",
       ScriptDetails,
       [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
         if (args.empty()) {
           err << "quorvel script: a file is needed (usage: quorvel script FILE.vbs [ARGS...])\n";
           return 2;
         }
         // The script gets what follows its file: "script a.vbs x y" passes x and y, and a file
         // alone passes an empty list.
         return script::RunScriptCommand(args[0], std::vector<std::string>(args.begin() + 1, args.end()), out, err);
       }},
  };
  return commands;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (IsHelp(args[0]) || args[0] == "help")) {
    PrintHelp(out);
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    out << "quorvel " << Version() << "\n";
    return 0;
  }
  // No command, or only session options: drive the mail client.
  if (args.empty() || args[0].rfind("--", 0) == 0) {
    // "--user Ann" becomes "session --user Ann". The second call cannot come back here, because
    // "session" does not begin with "--". With "--console --help" the help option is third by
    // then, so it reaches the session's handler and not the check below.
    std::vector<std::string> withCommand{"session"};
    withCommand.insert(withCommand.end(), args.begin(), args.end());
    return Main(withCommand, out, err);
  }
  for (const auto& c : Commands()) {
    if (c.name != args[0]) continue;
    // A file named like an option is still reachable as ./--help.
    if (args.size() > 1 && IsHelp(args[1])) {
      out << "Usage: quorvel " << c.usage << "\n\n";
      c.details(out);
      return 0;
    }
    // Must come before the handler, which may create components by name.
    RegisterComponents();
    return c.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  }
  // A single-dash word other than -h also ends here, as the session shortcut needs two dashes.
  err << "quorvel: unknown command '" << args[0] << "' (see quorvel --help)\n";
  return 2;
}

}  // namespace qv::host
