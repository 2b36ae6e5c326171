#include <QApplication>
#include <iostream>

#include "host/gui/window_program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is told without windows: a terminal without a display gets it too.
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") return qv::host::gui::RunWindowProgram(args, std::cout, std::cerr);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvel");
  return qv::host::gui::RunWindowProgram(args, std::cout, std::cerr);
}
