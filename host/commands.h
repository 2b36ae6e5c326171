#pragma once
// The program's command line: each sub-command is one entry of a table.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace qv::host {

struct Command {
  std::string name;
  std::string usage;
  std::string summary;
  // What `quorvel NAME --help` prints below the usage line.
  std::function<void(std::ostream& out)> details;
  std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

const std::vector<Command>& Commands();

// Runs the program with its arguments (without the program name); returns the exit status.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

std::string Version();

// Registers the platform's creatable components (CreateObject) once.
void RegisterComponents();

// Where the program starting with `args` is to run its session: in the
// terminal, or in windows through the window program `quorvel-gui`.
// Windows when a display is available (`environment` answers DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM with a non-empty value), the command
// line holds only valid session options without --script, --console or
// --help, and the standard input brings no commands (`inputIsCommands`: a
// pipe or a file, as scripts and tests feed the console).
enum class StartMode { Terminal, Window };
StartMode ChooseStartMode(const std::vector<std::string>& args,
                          const std::function<const char*(const char*)>& environment, bool inputIsCommands);
// Whether the standard input is a pipe, a socket or a regular file.
bool StandardInputIsCommands();
// The window program beside this program's file; empty when it is not there.
std::string WindowProgramBeside();
// The name of the window program.
inline constexpr const char* kWindowProgram = "quorvel-gui";

}  // namespace qv::host
