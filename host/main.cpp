#include <cstdlib>
#include <iostream>

#include <unistd.h>

#include "host/commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The windows are a program of their own: Qt is a set of shared libraries,
  // and this program stays one static file that starts at once for the
  // terminal, scripts and --version (docs/build.md).
  if (qv::host::ChooseStartMode(args, [](const char* name) { return std::getenv(name); },
                                qv::host::StandardInputIsCommands()) == qv::host::StartMode::Window) {
    const std::string window = qv::host::WindowProgramBeside();
    if (!window.empty()) {
      std::vector<char*> argvWindow(argv, argv + argc + 1);
      argvWindow[0] = const_cast<char*>(window.c_str());
      ::execv(window.c_str(), argvWindow.data());
      std::cerr << "quorvel: the window program " << window << " could not be started; the session runs here\n";
    } else {
      std::cerr << "quorvel: the window program " << qv::host::kWindowProgram
                << " is not installed beside quorvel; the session runs here (--console says so)\n";
    }
  }
  return qv::host::Main(args, std::cout, std::cerr);
}
