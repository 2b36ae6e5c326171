/*
 * Stands in for the boxes and dialogs of a window system on a pair of text streams. Each request
 * is printed with its title and details, and a line read through Answer is turned into the result
 * structure the caller expects. Answer returns nothing at the end of the input, which a message
 * box turns into its close result and the dialogs into a cancel. The message box and the colour
 * dialog ask again after an answer they can't use, while the others take the text as it comes. No
 * state is kept between calls except the position in the input stream.
 */
#include "platform/forms/console_box_presenter.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/user_actions.h"

namespace qv::forms {

// An empty string means an empty line was typed, and nothing means the input has ended; callers
// treat the two differently. The echo prints the line as typed, comments included, while the
// caller gets it trimmed.
std::optional<std::string> ConsolePresenter::Answer() {
  std::string line;
  out_ << "? " << std::flush;
  while (true) {
    if (!std::getline(in_, line)) {
      out_ << "(no answer)\n";
      return std::nullopt;
    }
    // getline removes only the newline, so a line ending in CR LF would otherwise carry the CR
    // into the echo.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (echo_) out_ << line << "\n";
    // A comment line ("#" standing alone as its first word) is no answer;
    // the box waits for the next line. "#0080FF" is an answer (a colour).
    const std::string answer = vb::Trim(line);
    // The test for "#" alone is needed because trimming has already cut the blanks after it: "#
    // " arrives here as "#".
    const bool comment = answer == "#" || answer.rfind("# ", 0) == 0 || answer.rfind("#\t", 0) == 0;
    if (!comment) return answer;
    out_ << "? " << std::flush;
  }
}

std::int32_t ConsolePresenter::ShowMessageBox(const win::MessageBoxRequest& request) {
  auto buttons = win::ButtonsOf(request);
  // Without buttons nothing is printed and no input line is used up.
  if (buttons.empty()) return 0;
  out_ << "[box" << (request.title.empty() ? "" : ": " + request.title) << "] " << request.text << "\n";
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    out_ << "  " << (i + 1) << " " << win::StripAccessKey(buttons[i].caption) << "\n";
  }
  while (true) {
    auto answer = Answer();
    if (!answer) {
      auto r = win::CloseResult(request);
      // When the box has no result for being closed, the default button's result is returned, so
      // the end of the input can't leave the loop running.
      return static_cast<std::int32_t>(r == win::BoxResult::None ? win::DefaultResult(request) : r);
    }
    // A script's answer to a box may carry a comment after it ("Yes   #
    // saves them"), as its commands do; no button's caption holds one.
    if (!answer->empty()) *answer = vb::Trim(WithoutComment(*answer));
    // Tested after the trailing comment is cut, so an answer that was only a comment also presses
    // the default button.
    if (answer->empty()) return static_cast<std::int32_t>(win::DefaultResult(request));
    double n = 0;
    // The number counts from 1 and a fraction is cut off: with three buttons, 2.7 gives index 1,
    // the second button. A number out of range is still tried as a caption below.
    if (vb::ParseNumber(*answer, n) && n >= 1 && n <= static_cast<double>(buttons.size()))
      return static_cast<std::int32_t>(buttons[static_cast<std::size_t>(n) - 1].result);
    for (const auto& b : buttons) {
      if (EqualsNoCase(win::StripAccessKey(b.caption), win::StripAccessKey(*answer)))
        return static_cast<std::int32_t>(b.result);
    }
    out_ << "  answer with a button's number or caption\n";
  }
}

// An empty line is returned as an empty text, not as a cancel. The words "cancel" and "=" can't be
// entered as text themselves.
std::optional<std::string> ConsolePresenter::InputBox(const win::InputBoxRequest& request) {
  out_ << "[input" << (request.title.empty() ? "" : ": " + request.title) << "] " << request.prompt;
  if (!request.defaultText.empty()) out_ << " (default: " << request.defaultText << ")";
  out_ << "\n  enter the text, \"=\" for the default, or \"cancel\"\n";
  auto a = Answer();
  if (!a || EqualsNoCase(*a, "cancel")) return std::nullopt;
  if (*a == "=") return request.defaultText;
  return *a;
}

std::optional<win::FileDialogResult> ConsolePresenter::ShowFileDialog(const win::FileDialogRequest& request) {
  out_ << "[" << (request.kind == win::FileDialogRequest::Kind::Open ? "open" : "save") << " file"
       << (request.title.empty() ? "" : ": " + request.title) << "]";
  if (!request.filter.empty()) out_ << " filter " << request.filter;
  out_ << "\n  enter a path, or \"cancel\"\n";
  auto a = Answer();
  if (!a || a->empty() || EqualsNoCase(*a, "cancel")) return std::nullopt;
  win::FileDialogResult r;
  r.files.push_back(*a);
  // The filter can't be chosen here, so the caller gets its own index back.
  r.filterIndex = request.filterIndex;
  return r;
}

std::optional<std::string> ConsolePresenter::BrowseForFolder(const win::FolderPickerRequest& request) {
  out_ << "[folder" << (request.title.empty() ? "" : ": " + request.title) << "]";
  if (!request.startFolder.empty()) out_ << " from " << request.startFolder;
  out_ << "\n  enter a folder path, or \"cancel\"\n";
  auto a = Answer();
  if (!a || a->empty() || EqualsNoCase(*a, "cancel")) return std::nullopt;
  return *a;
}

std::optional<win::PrintDialogResult> ConsolePresenter::ShowPrintDialog(const win::PrintDialogRequest& request) {
  out_ << "[print] copies " << request.copies << "\n  enter a printer name, or \"cancel\"\n";
  auto a = Answer();
  if (!a || a->empty() || EqualsNoCase(*a, "cancel")) return std::nullopt;
  win::PrintDialogResult r;
  r.printerName = *a;
  r.copies = request.copies;
  return r;
}

// A colour as "#RRGGBB" or as a number (an RGB value, red in the low byte).
std::optional<win::ColorDialogResult> ConsolePresenter::ShowColorDialog(const win::ColorDialogRequest& request) {
  out_ << "[color] current " << request.color << "\n  enter #RRGGBB or a number, or \"cancel\"\n";
  while (true) {
    auto a = Answer();
    if (!a || a->empty() || EqualsNoCase(*a, "cancel")) return std::nullopt;
    win::ColorDialogResult r;
    r.customColors = request.customColors;
    double n = 0;
    long rgb = 0;
    if (a->size() == 7 && (*a)[0] == '#' &&
        std::from_chars(a->data() + 1, a->data() + a->size(), rgb, 16).ptr == a->data() + a->size()) {
      // The digits are read with red in the high byte, and the result needs red in the low byte,
      // so the outer bytes change places. "#0080FF" is read as 0x0080FF and becomes 0xFF8000,
      // which is 16744448.
      r.color = static_cast<std::int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
      return r;
    }
    if (vb::ParseNumber(*a, n) && n >= 0 && n <= 0xFFFFFF) {
      // A plain number already has red in its low byte and isn't swapped: 255 is pure red.
      r.color = static_cast<std::int32_t>(n);
      return r;
    }
    out_ << "  answer with #RRGGBB or a number from 0 to 16777215\n";
  }
}

// A font as "name", "name, size" or "name, size, bold".
std::optional<win::FontChoice> ConsolePresenter::ShowFontDialog(const win::FontDialogRequest& request) {
  out_ << "[font] current " << request.font.faceName << " " << request.font.pointSizeTenths / 10
       << "\n  enter a font name, optionally \", size\" and \", bold\", or \"cancel\"\n";
  auto a = Answer();
  if (!a || a->empty() || EqualsNoCase(*a, "cancel")) return std::nullopt;
  // Starting from the requested font keeps the size and weight when the answer leaves them out.
  win::FontChoice f = request.font;
  std::vector<std::string> parts = vb::Split(*a, ",");
  f.faceName = vb::Trim(parts[0]);
  double size = 0;
  if (parts.size() > 1 && vb::ParseNumber(vb::Trim(parts[1]), size) && size > 0) {
    // Sizes are held in tenths of a point, so 10.5 is stored as 105.
    f.pointSizeTenths = static_cast<std::int32_t>(size * 10);
  }
  if (parts.size() > 2) f.weight = EqualsNoCase(vb::Trim(parts[2]), "bold") ? 700 : 400;
  return f;
}

std::optional<win::PageSetupResult> ConsolePresenter::ShowPageSetupDialog(const win::PageSetupRequest& request) {
  out_ << "[page setup]\n  enter a printer name (empty line: the default printer), or \"cancel\"\n";
  auto a = Answer();
  // An empty answer is accepted here, unlike in the print dialog, and gives an empty printer name.
  if (!a || EqualsNoCase(*a, "cancel")) return std::nullopt;
  win::PageSetupResult r;
  r.printerName = *a;
  r.margins = request.margins;
  r.minMargins = request.minMargins;
  return r;
}

}  // namespace qv::forms
