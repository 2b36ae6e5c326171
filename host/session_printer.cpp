#include "host/session_printer.h"

#include "platform/automation/object.h"
#include "platform/windows/printers.h"

namespace qv::host {

std::filesystem::path PrintedFolderOf(const std::filesystem::path& profileDir) {
  return profileDir / kPrintedFolderName;
}

void InstallProgramPrinter(win::Printers& printers, const std::filesystem::path& profileDir) {
  printers.AddPdfPrinter(kProgramPrinterName, PrintedFolderOf(profileDir).string());
  // On the program's fresh desktop it is the first printer, so already the
  // default; the history of defaults then starts with the user's changes.
  if (!EqualsNoCase(printers.DefaultPrinter(), kProgramPrinterName)) printers.SetDefaultPrinter(kProgramPrinterName);
}

void ReportPrintedJobs(std::ostream& out, const win::Printers& printers, std::size_t from) {
  const auto& jobs = printers.Jobs();
  for (std::size_t i = from; i < jobs.size(); ++i) {
    if (!jobs[i].file.empty()) out << "printed: " << jobs[i].file << "\n";
    else out << "printed on " << jobs[i].printer << ": " << jobs[i].title << "\n";
  }
}

}  // namespace qv::host
