#pragma once
// The printers installed on the machine and the default printer. Printer
// names compare without regard to case, as Windows compares them; the name
// read back is the printer's own spelling.
#include <string>
#include <string_view>
#include <vector>


namespace qv::win {

class Printers {
 public:
  // Installs a printer (once; a second Add of the same name changes
  // nothing). The first printer installed becomes the default.
  void Add(std::string name);
  // Uninstalls it; removing the default leaves no default printer.
  bool Remove(std::string_view name);
  std::vector<std::string> Names() const { return names_; }
  bool Exists(std::string_view name) const;

  // "" when there is no default printer.
  std::string DefaultPrinter() const { return default_; }
  // False (and no change) when no printer of that name is installed.
  bool SetDefaultPrinter(std::string_view name);
  // Every change of the default, in order, for tests to read.
  const std::vector<std::string>& DefaultHistory() const { return history_; }

 private:
  std::vector<std::string> names_;
  std::string default_;
  std::vector<std::string> history_;
};

// The current desktop's (desktop.h).
Printers& CurrentPrinters();

}  // namespace qv::win
