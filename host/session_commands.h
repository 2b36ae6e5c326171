#pragma once
// The commands of a session, with what each does: the session's `help`, the
// program's --help and the manual page (docs/quorvel.1) list the same table.
#include <iosfwd>
#include <string>
#include <vector>

namespace qv::host {

struct SessionCommandHelp {
  std::string name;         // the word that starts the line
  std::string usage;        // the line as typed, with its arguments
  std::string description;  // what it does, in a sentence or two
};

const std::vector<SessionCommandHelp>& SessionCommandList();

// The table as `help` prints it: each usage, its description indented below.
void PrintSessionCommands(std::ostream& out, const std::string& indent);

}  // namespace qv::host
