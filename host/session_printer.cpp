#include "host/session_printer.h"

#include "platform/windows/printers.h"

namespace qv::host {

std::filesystem::path PrintedFolderOf(const std::filesystem::path& profileDir) {
  return profileDir / kPrintedFolderName;
}

void InstallProgramPrinter(win::Printers& printers, const std::filesystem::path& profileDir) {
  printers.AddPdfPrinter(kProgramPrinterName, PrintedFolderOf(profileDir).string());
  printers.SetDefaultPrinter(kProgramPrinterName);
}

}  // namespace qv::host
