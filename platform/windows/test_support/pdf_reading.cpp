/*
 * Runs the poppler tools through the shell and hands back what they print. Each reader builds a
 * command with the path quoted, OutputOf runs it and raises on failure, and InfoField picks a
 * single line out of pdfinfo's report.
 */
#include "platform/windows/test_support/pdf_reading.h"

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace qv::win::test {

namespace {

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds \' and opens them
  // again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string OutputOf(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run: " + command);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  int status = ::pclose(pipe);
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("failed: " + command + "\n" + out);
  }
  return out;
}

std::string InfoField(const std::string& info, const std::string& name) {
  const std::string key = "\n" + name + ":";
  // The added newline lets the first line match too, and shifts positions by one, hence the -1
  // below. For "Pages:  3" the match is at 0, the search for the value starts at 6 and finds the 3
  // at 8.
  auto at = ("\n" + info).find(key);
  if (at == std::string::npos) return {};
  auto from = info.find_first_not_of(' ', at + key.size() - 1);
  auto end = info.find('\n', from);
  return info.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

std::string PdfText(const std::string& path, int page) {
  std::string command = "pdftotext -enc UTF-8";
  if (page > 0) command += " -f " + std::to_string(page) + " -l " + std::to_string(page);
  // Error output is merged in so that the exception raised by OutputOf carries the tool's own
  // message.
  return OutputOf(command + " " + ShellQuoted(path) + " - 2>&1");
}

int PdfSheets(const std::string& path) {
  return std::stoi(InfoField(OutputOf("pdfinfo " + ShellQuoted(path) + " 2>&1"), "Pages"));
}

std::string PdfTitle(const std::string& path) {
  return InfoField(OutputOf("pdfinfo " + ShellQuoted(path) + " 2>&1"), "Title");
}

}  // namespace qv::win::test
