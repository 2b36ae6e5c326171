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

}  // namespace qv::host
