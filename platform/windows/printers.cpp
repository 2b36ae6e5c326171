/*
 * Keeps the installed printers, the default among them and a record of the jobs printed. Print
 * looks a printer up by name without regard to case, gives the job that printer's next number, and
 * either just records it (no folder) or has WritePdf write a file named by PrintFileName. Those
 * names begin with the job number, which lets AddPdfPrinter carry on the numbering from the files
 * it finds in a folder.
 */
#include "platform/windows/printers.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::win {

namespace {

// The job number a PDF's name starts with ("12-Ada Lovelace.pdf", "3.pdf"),
// 0 for any other name.
int JobNumberOfFile(const std::string& name) {
  // Five bytes are one digit and ".pdf". The ending also stops the number parser before the end of
  // the name, so *end below is a real character.
  if (name.size() < 5 || name.compare(name.size() - 4, 4, ".pdf") != 0) return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (ec != std::errc() || n <= 0) return 0;
  // The digits must be the whole first part: "12abc.pdf" is no job's file and counts as 0.
  return (*end == '-' || *end == '.') ? n : 0;
}

// Files "3.pdf" and "12-Report.pdf" give 12, so the next job is 13. A folder that cannot be opened
// gives 0, and an error on the way ends the count with the highest number so far.
int HighestJobIn(const std::string& folder) {
  int highest = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    highest = std::max(highest, JobNumberOfFile(it->path().filename().string()));
  }
  return highest;
}

[[noreturn]] void PrinterFailure(const std::string& what) {
  throw AutomationError(kPrinterError, "Printer", what);
}

}  // namespace

// The result points into printers_, so it must not be kept past a change to the list.
Printers::Installed* Printers::Find(std::string_view name) {
  auto it = std::find_if(printers_.begin(), printers_.end(),
                         [name](const Installed& p) { return EqualsNoCase(p.name, name); });
  return it == printers_.end() ? nullptr : &*it;
}

const Printers::Installed* Printers::Find(std::string_view name) const {
  return const_cast<Printers*>(this)->Find(name);
}

void Printers::Add(std::string name) {
  if (name.empty() || Exists(name)) return;
  // The empty folder marks a printer whose jobs are only recorded. Numbers are raised before use,
  // so 0 makes the first job 1.
  printers_.push_back({std::move(name), {}, 0});
  // Only a printer added to an empty list becomes the default by itself. This does not go into
  // history_, which SetDefaultPrinter fills.
  if (printers_.size() == 1) default_ = printers_.front().name;
}

bool Printers::AddPdfPrinter(std::string name, std::string folder) {
  if (name.empty() || Exists(name)) return false;
  // The folder has to be read before the next line moves it away.
  int last = folder.empty() ? 0 : HighestJobIn(folder);
  printers_.push_back({std::move(name), std::move(folder), last});
  if (printers_.size() == 1) default_ = printers_.front().name;
  return true;
}

bool Printers::Remove(std::string_view name) {
  auto it = std::find_if(printers_.begin(), printers_.end(),
                         [name](const Installed& p) { return EqualsNoCase(p.name, name); });
  if (it == printers_.end()) return false;
  // Must come before the erase, which destroys the name compared here. No other printer takes
  // over, so PrintOnDefault fails until a default is set again.
  if (EqualsNoCase(default_, it->name)) default_.clear();
  printers_.erase(it);
  return true;
}

std::vector<std::string> Printers::Names() const {
  std::vector<std::string> names;
  names.reserve(printers_.size());
  for (const auto& p : printers_) names.push_back(p.name);
  return names;
}

bool Printers::Exists(std::string_view name) const { return Find(name) != nullptr; }

// An empty answer can mean an unknown printer as well as one without a folder.
std::string Printers::OutputFolder(std::string_view name) const {
  const Installed* p = Find(name);
  return p ? p->folder : std::string();
}

bool Printers::SetDefaultPrinter(std::string_view name) {
  const Installed* p = Find(name);
  if (!p) return false;
  // Takes the spelling the printer was installed with, not the caller's.
  default_ = p->name;
  history_.push_back(default_);
  return true;
}

PrintedJob Printers::Print(std::string_view printer, const PrintJob& job) {
  Installed* p = Find(printer);
  if (!p) PrinterFailure("The printer \"" + std::string(printer) + "\" is not installed.");
  PrintedJob record;
  // The number is used up here, before anything is written, so a job that fails does not give it
  // back.
  record.number = ++p->lastJob;
  record.printer = p->name;
  record.title = job.title;
  record.pages = job.pages;
  if (p->folder.empty()) {
    jobs_.push_back(record);
    return record;
  }
  std::error_code ec;
  std::filesystem::create_directories(p->folder, ec);
  std::filesystem::path path = std::filesystem::path(p->folder) / PrintFileName(record.number, job.title);
  // A file that came since the printer counted its folder's jobs is not
  // overwritten: the job takes the next free number.
  while (std::filesystem::exists(path, ec)) {
    record.number = ++p->lastJob;
    path = std::filesystem::path(p->folder) / PrintFileName(record.number, job.title);
  }
  try {
    record.sheets = WritePdf(path.string(), job);
    record.file = path.string();
  } catch (const AutomationError&) {
    // A failed job stays on record too, with its number but no file, since file is set only after
    // WritePdf returns.
    jobs_.push_back(record);
    throw;
  }
  jobs_.push_back(record);
  return record;
}

PrintedJob Printers::PrintOnDefault(const PrintJob& job) {
  if (default_.empty()) PrinterFailure("There is no default printer.");
  return Print(default_, job);
}

// Job 12 titled "Q1/Q2: sales. " becomes "12-Q1_Q2_ sales.pdf"; job 3 with an empty title becomes
// "3.pdf".
std::string PrintFileName(int number, std::string_view title) {
  // Long enough for any name a window shows, short of a file name's 255 bytes.
  constexpr std::size_t kMaxTitleBytes = 120;
  std::string name;
  // The unsigned type matters: as signed chars, the bytes of non-ASCII letters would be negative
  // and be replaced as control characters.
  for (unsigned char c : title) {
    bool bad = c < 0x20 || c == 0x7f || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
    name += bad ? '_' : static_cast<char>(c);
  }
  if (name.size() > kMaxTitleBytes) {
    std::size_t cut = kMaxTitleBytes;
    // Never in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    // If a two-byte letter fills bytes 119 and 120, the cut moves back from 120 to 119 and the
    // letter is dropped whole.
    name.resize(cut);
  }
  // Windows drops trailing blanks and dots from a file name.
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  std::string file = std::to_string(number);
  if (!name.empty()) file += "-" + name;
  return file + ".pdf";
}

}  // namespace qv::win
