#pragma once
// The printer the program installs on its desktop at start: "Quorvel PDF",
// the default, printing each job into "<profile>/printed/" as one PDF file
// named by the job's number and title ("1-Ada Lovelace.pdf"). The folder is
// made with the first job; numbers go on after the printouts already there.
#include <cstddef>
#include <filesystem>
#include <ostream>

namespace qv::win {
class Printers;
}

namespace qv::host {

inline constexpr const char* kProgramPrinterName = "Quorvel PDF";
inline constexpr const char* kPrintedFolderName = "printed";

std::filesystem::path PrintedFolderOf(const std::filesystem::path& profileDir);

// Installs the program's printer on `printers` and makes it the default.
void InstallProgramPrinter(win::Printers& printers, const std::filesystem::path& profileDir);

// Tells the person what the jobs from the `from`-th on (counted from 0) of
// `printers` became: "printed: FILE", or "printed on PRINTER: TITLE" for a
// printer that writes no file.
void ReportPrintedJobs(std::ostream& out, const win::Printers& printers, std::size_t from);

}  // namespace qv::host
