#pragma once
// The printers installed on the machine, the default printer, and what is
// printed on them. Printer names compare without regard to case, as Windows
// compares them; the name read back is the printer's own spelling.
//
// A print job is a title and its laid-out pages, each page a list of lines
// (a heading, a caption with its value, or running text). A printer may
// print into a folder: each job printed on it becomes one PDF file there,
// "<job number>-<title>.pdf", the text set in the page's width and carried
// on to further sheets when it does not fit on one (pdf_printer.cpp). A
// printer without a folder prints nowhere. Either way every job is recorded
// (printer, title, pages, file) for tests to read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::win {

// VB's "Printer error": printing with no printer to print on.
inline constexpr std::int32_t kPrinterError = 482;

struct PrintLine {
  enum class Kind {
    Heading,  // a title: the page's or a group's name, set larger and bold
    Field,    // a caption and its value, side by side
    Text,     // running text (a body): its line breaks kept, long lines wrapped
  };
  Kind kind = Kind::Text;
  std::string caption;  // Field only
  std::string text;     // the heading, the value, or the running text

  static PrintLine HeadingLine(std::string text) { return {Kind::Heading, {}, std::move(text)}; }
  static PrintLine FieldLine(std::string caption, std::string value) {
    return {Kind::Field, std::move(caption), std::move(value)};
  }
  static PrintLine TextLine(std::string text) { return {Kind::Text, {}, std::move(text)}; }
  bool operator==(const PrintLine&) const = default;
};

// One page as the printing program laid it out; a page that does not fit on
// one sheet goes on to the next sheet, and the next page starts a new sheet.
struct PrintPage {
  std::vector<PrintLine> lines;
  bool operator==(const PrintPage&) const = default;
};

struct PrintJob {
  std::string title;
  std::vector<PrintPage> pages;
};

// A job as a printer took it.
struct PrintedJob {
  int number = 0;  // the printer's count of jobs, from 1
  std::string printer;
  std::string title;
  std::vector<PrintPage> pages;
  // The PDF written ("" for a printer that prints into no folder) and the
  // number of its sheets (0 when no file was written).
  std::string file;
  int sheets = 0;
};

class Printers {
 public:
  // Installs a printer (once; a second Add of the same name changes
  // nothing). The first printer installed becomes the default.
  void Add(std::string name);
  // Installs a printer that prints each job into one PDF file in `folder`
  // (made when the first job comes). Its job numbers go on after the
  // highest "<n>-" a PDF already in the folder carries, so a later run never
  // overwrites an earlier printout. A printer of that name already
  // installed is left as it is (false).
  bool AddPdfPrinter(std::string name, std::string folder);
  // Uninstalls it; removing the default leaves no default printer.
  bool Remove(std::string_view name);
  std::vector<std::string> Names() const;
  bool Exists(std::string_view name) const;
  // The folder a printer prints into ("" for none, or no such printer).
  std::string OutputFolder(std::string_view name) const;

  // "" when there is no default printer.
  std::string DefaultPrinter() const { return default_; }
  // False (and no change) when no printer of that name is installed.
  bool SetDefaultPrinter(std::string_view name);
  // Every change of the default, in order, for tests to read.
  const std::vector<std::string>& DefaultHistory() const { return history_; }

  // Prints the job on the named printer and gives its record. Raises
  // kPrinterError when no such printer is installed, and when its PDF cannot
  // be written (the record is kept all the same, without a file).
  PrintedJob Print(std::string_view printer, const PrintJob& job);
  // The same on the default printer; kPrinterError when there is none.
  PrintedJob PrintOnDefault(const PrintJob& job);
  // Every job printed on any printer, in order.
  const std::vector<PrintedJob>& Jobs() const { return jobs_; }

 private:
  struct Installed {
    std::string name;
    std::string folder;  // "" prints nowhere
    int lastJob = 0;
  };
  Installed* Find(std::string_view name);
  const Installed* Find(std::string_view name) const;

  std::vector<Installed> printers_;
  std::string default_;
  std::vector<std::string> history_;
  std::vector<PrintedJob> jobs_;
};

// The file name a printer gives a job: "<number>-<title>.pdf", the title's
// characters that cannot stand in a file name (on Linux or Windows) and
// control characters replaced by "_", its length bounded; "<number>.pdf"
// for an empty title.
std::string PrintFileName(int number, std::string_view title);

// Writes the job's pages as a PDF file at `path`; gives the number of its
// sheets. Raises kPrinterError when the file cannot be written.
int WritePdf(const std::string& path, const PrintJob& job);

// The current desktop's (desktop.h).
Printers& CurrentPrinters();

}  // namespace qv::win
