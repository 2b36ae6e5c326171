// Makes the user's guide the program ships in its program folder: one HTML
// page from the documentation's Markdown files, in the order given.
//
//   make_users_guide OUTPUT.html TITLE FILE.md...
//
// What it knows of Markdown is what those files use: headings, paragraphs,
// lists, fenced and indented code, `code`, **strong** and [links](...),
// whose text stays and whose target goes (the page stands alone).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Characters are replaced one at a time and the result is not scanned again, so the ampersand of
// an entity written here is not escaped a second time.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Inline marks of one line of running text.
std::string Inline(const std::string& line) {
  std::string out;
  // The loop has no step of its own: a branch that finds its closing mark jumps past it, and the
  // plain path below moves on by one character.
  for (std::size_t i = 0; i < line.size();) {
    // Code comes before the other marks so that asterisks and brackets between backticks stay as
    // they are; its text is escaped but not read for marks. A backtick without a partner falls
    // through and is printed.
    if (line[i] == '`') {
      const auto close = line.find('`', i + 1);
      if (close != std::string::npos) {
        out += "<code>" + Escaped(line.substr(i + 1, close - i - 1)) + "</code>";
        i = close + 1;
        continue;
      }
    }
    if (line.compare(i, 2, "**") == 0) {
      const auto close = line.find("**", i + 2);
      if (close != std::string::npos) {
        out += "<strong>" + Inline(line.substr(i + 2, close - i - 2)) + "</strong>";
        i = close + 2;
        continue;
      }
    }
    if (line[i] == '[') {
      const auto textEnd = line.find("](", i + 1);
      // For "[a](b) c" at i = 0, textEnd is 2 and targetEnd is 5, so "a" is kept and reading goes
      // on at 6. If either end is missing, the bracket is printed as plain text.
      const auto targetEnd = textEnd == std::string::npos ? std::string::npos : line.find(')', textEnd + 2);
      if (targetEnd != std::string::npos) {
        out += Inline(line.substr(i + 1, textEnd - i - 1));
        i = targetEnd + 1;
        continue;
      }
    }
    out += Escaped(std::string(1, line[i]));
    ++i;
  }
  return out;
}

// Keeps at most one block open and writes it out line by line. Line opens, continues or closes
// blocks, and the order of its tests decides what a line is. End must follow the last line of a
// file, since the open block's closing tag is written only when something ends it.
class Page {
 public:
  explicit Page(std::ostream& out) : out_(out) {}

  void Line(const std::string& line) {
    if (fenced_) {
      if (line.rfind("```", 0) == 0) {
        out_ << "</pre>\n";
        fenced_ = false;
      } else {
        out_ << Escaped(line) << "\n";
      }
      return;
    }
    if (line.rfind("```", 0) == 0) {
      Close();
      out_ << "<pre>";
      fenced_ = true;
      return;
    }
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (block_ == Block::Code) {
        // Held back until more indented code follows: blank lines in a row inside the block come
        // out as one, and those after its last line are dropped.
        pendingBlank_ = true;
        return;
      }
      Close();
      return;
    }
    if (block_ == Block::Code && line.rfind("    ", 0) == 0) {
      if (pendingBlank_) out_ << "\n";
      pendingBlank_ = false;
      out_ << Escaped(line.substr(4)) << "\n";
      return;
    }
    // Needs no open block: after a list item or paragraph, an indented line is its continuation
    // and goes on to the tests below.
    if (block_ == Block::None && line.rfind("    ", 0) == 0) {
      out_ << "<pre>" << Escaped(line.substr(4)) << "\n";
      block_ = Block::Code;
      return;
    }
    if (line[0] == '#') {
      Close();
      const auto level = line.find_first_not_of('#');
      // Appended in steps: GCC 12 at -O3 sees a false overlap in
      // "text" + a temporary (-Wrestrict).
      std::string tag = "h";
      tag += std::to_string(level > 4 ? 4 : level);
      out_ << "<" << tag << ">" << Inline(line.substr(line.find_first_not_of(' ', level))) << "</" << tag << ">\n";
      return;
    }
    const auto text = line.find_first_not_of(' ');
    if (line.compare(text, 2, "- ") == 0 || line.compare(text, 2, "* ") == 0) {
      if (block_ != Block::List) {
        Close();
        out_ << "<ul>\n";
        block_ = Block::List;
      } else {
        // An item stays open so that following lines can add to it; the next item or Close ends
        // it.
        out_ << "</li>\n";
      }
      out_ << "<li>" << Inline(line.substr(text + 2));
      return;
    }
    if (block_ == Block::List || block_ == Block::Paragraph) {
      out_ << "\n" << Inline(line.substr(text));
      return;
    }
    Close();
    out_ << "<p>" << Inline(line.substr(text));
    block_ = Block::Paragraph;
  }

  void Close() {
    switch (block_) {
      case Block::Paragraph: out_ << "</p>\n"; break;
      case Block::List: out_ << "</li>\n</ul>\n"; break;
      case Block::Code: out_ << "</pre>\n"; break;
      case Block::None: break;
    }
    block_ = Block::None;
    pendingBlank_ = false;
  }

  void End() {
    if (fenced_) out_ << "</pre>\n";
    fenced_ = false;
    Close();
  }

 private:
  enum class Block { None, Paragraph, List, Code };
  std::ostream& out_;
  Block block_ = Block::None;
  bool fenced_ = false;
  bool pendingBlank_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_users_guide OUTPUT.html TITLE FILE.md...\n";
    return 2;
  }
  std::ostringstream body;
  Page page(body);
  for (int i = 3; i < argc; ++i) {
    std::ifstream in(argv[i]);
    if (!in) {
      std::cerr << "make_users_guide: cannot read " << argv[i] << "\n";
      return 1;
    }
    for (std::string line; std::getline(in, line);) {
      // A trailing carriage return would keep an empty line from counting as blank, since Line
      // looks for spaces alone.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      page.Line(line);
    }
    page.End();
  }
  // Written whole under another name, then renamed: a build stopped midway
  // leaves no half page.
  const std::string output = argv[1];
  const std::string partial = output + ".part";
  {
    // The stream lives in a block of its own so that the file is closed before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << Escaped(argv[2])
        << "</title>\n</head>\n<body>\n"
        << body.str() << "</body>\n</html>\n";
    if (!out) {
      std::cerr << "make_users_guide: cannot write " << partial << "\n";
      return 1;
    }
  }
  if (std::rename(partial.c_str(), output.c_str()) != 0) {
    std::cerr << "make_users_guide: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
