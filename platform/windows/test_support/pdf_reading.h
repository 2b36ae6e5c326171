#pragma once
// Reading a printout back as a person's PDF viewer would: its text through
// poppler's pdftotext, its sheets and title through pdfinfo (poppler-utils,
// which tools/deps.sh installs). The bodies are compiled once, in
// platform_windows_testsupport.
#include <string>

namespace qv::win::test {

// The text of the whole file, or of sheet `page` (from 1) alone; raises
// std::runtime_error when pdftotext cannot read it.
std::string PdfText(const std::string& path, int page = 0);
// The number of sheets pdfinfo reports; raises as above.
int PdfSheets(const std::string& path);
// The document's title pdfinfo reports ("" when it has none).
std::string PdfTitle(const std::string& path);

}  // namespace qv::win::test
