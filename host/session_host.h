#pragma once
// The program's session: `quorvel` with no command (or with session
// options) opens a profile directory, starts the mail client on it, loads
// the registered add-ins and lets a person drive the client line by line;
// `--script FILE` reads the same lines from a file.
//
//   quorvel [--profile DIR] [--public PATH|URI] [--user NAME] [--script FILE] [--console]
//           [--client-version 9.0|10.0|11.0|12.0] [--virtual-clock] [--word]
//
// The profile directory defaults to $XDG_DATA_HOME/quorvel/profile
// ($HOME/.local/share/quorvel/profile without XDG_DATA_HOME); the first run
// creates it with a mailbox and a public store. Without either variable the
// session is refused unless --profile names the directory.
#include <iosfwd>
#include <string>
#include <vector>

namespace qv::host {

struct SessionSettings {
  std::string profileDir;  // empty: DefaultProfileDir()
  std::string scriptFile;  // empty: read the terminal
  std::string clientVersion = "11.0";
  // --public: the public store this profile works on from now on (kept in
  // its settings): a store file several profiles share, or a server store
  // (postgresql://... or libpq's "host=... dbname=..."). Empty: the one the settings name, else the
  // profile's own public.qvstore.
  std::string publicStore;
  // --user: who the profile's user is from now on (kept in its settings):
  // the name the store records as the creator of their items and the
  // folders' access lists know them by. Empty: the one the settings name,
  // else $USER.
  std::string userName;
  // Commands come from a person at a terminal: failed commands leave the
  // exit status 0, since each was reported as it failed.
  bool interactive = false;
  bool help = false;  // --help: the session's help instead of a session
  // --console: the session stays in the terminal even where a display is
  // (the window program is `quorvel-gui`, host/gui).
  bool console = false;
  // --virtual-clock: time moves only by `wait`, which then takes no time
  // (scripts and tests that must not wait for the mail timers).
  bool virtualClock = false;
  // --word: the machine has Word (the client's CreateObject("Word.Application")
  // starts one), with its normal template for the session's life.
  bool word = false;
};

// $XDG_DATA_HOME/quorvel/profile, else $HOME/.local/share/quorvel/profile;
// empty when neither is set.
std::string DefaultProfileDir();
// Reads the session options; false (and a message on `err`) on anything else.
bool ParseSessionArgs(const std::vector<std::string>& args, SessionSettings& settings, std::ostream& err);
// Runs a session reading commands from `in`. Exit status: 0, or 1 when a
// command failed (unless the session is interactive), or 2 when the profile
// could not be opened.
int RunSession(const SessionSettings& settings, std::istream& in, std::ostream& out, std::ostream& err);
// What the session's options and commands do (`quorvel session --help`).
void PrintSessionHelp(std::ostream& out);
// The table entry: parses the options, then reads the script file or the terminal.
int SessionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qv::host
