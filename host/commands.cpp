#include "host/commands.h"

#include <ostream>

#include "host/session_host.h"

#include "addin/session/ol2000_connect.h"
#include "platform/ado/print_command.h"
#include "platform/ado/progids.h"
#include "platform/script/run_command.h"
#include "platform/script/script_control.h"
#include "platform/script/windows_ui.h"
#include "platform/windows/progids.h"

namespace qv::host {

namespace {

void PrintHelp(std::ostream& out) {
  out << "quorvel " << Version() << " - a customer-relationship system kept in mail folders\n\n"
      << "Usage:\n"
      << "  quorvel --help       show this help\n"
      << "  quorvel --version    show the version\n";
  for (const auto& c : Commands()) {
    out << "  quorvel " << c.usage << "\n      " << c.summary << "\n";
  }
}

}  // namespace

std::string Version() { return "0.1.0"; }

void RegisterComponents() {
  static const bool registered = [] {
    win::RegisterProgIds();
    ado::RegisterProgIds();
    script::RegisterProgIds();
    script::UseWindowsUi();
    // The add-in, as its installation registers it with the mail client.
    session::RegisterAddIn();
    return true;
  }();
  (void)registered;
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"session", "[session] [--profile DIR] [--script FILE] [--client-version V]",
       "drive the mail client on a profile, from the terminal or a script file (the default)", SessionCommand},
      {"recordset", "recordset FILE.xml", "print a table saved as XML: its fields, an empty line, then its rows",
       [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
         if (args.size() != 1) {
           err << "usage: quorvel recordset FILE.xml\n";
           return 2;
         }
         return ado::PrintRecordsetCommand(args[0], out, err);
       }},
      {"script", "script FILE.vbs [ARGS...]", "run a script: its top-level code, then Main with the arguments",
       [](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
         if (args.empty()) {
           err << "usage: quorvel script FILE.vbs [ARGS...]\n";
           return 2;
         }
         return script::RunScriptCommand(args[0], std::vector<std::string>(args.begin() + 1, args.end()), out, err);
       }},
  };
  return commands;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    PrintHelp(out);
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    out << "quorvel " << Version() << "\n";
    return 0;
  }
  // No command, or only session options: drive the mail client.
  if (args.empty() || args[0].rfind("--", 0) == 0) {
    std::vector<std::string> withCommand{"session"};
    withCommand.insert(withCommand.end(), args.begin(), args.end());
    return Main(withCommand, out, err);
  }
  for (const auto& c : Commands()) {
    if (c.name == args[0]) {
      RegisterComponents();
      return c.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    }
  }
  err << "quorvel: unknown command '" << args[0] << "' (see quorvel --help)\n";
  return 2;
}

}  // namespace qv::host
