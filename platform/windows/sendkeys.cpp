// VB's SendKeys notation.
#include <set>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/windows/keyboard.h"

namespace qv::win {

namespace {

const std::set<std::string>& KeyNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> n = {"BACKSPACE", "BS",     "BKSP",     "BREAK",  "CAPSLOCK", "DELETE",     "DEL",
                               "DOWN",      "END",    "ENTER",    "ESC",    "HELP",     "HOME",       "INSERT",
                               "INS",       "LEFT",   "NUMLOCK",  "PGDN",   "PGUP",     "PRTSC",      "RIGHT",
                               "SCROLLLOCK", "TAB",   "UP",       "ADD",    "SUBTRACT", "MULTIPLY",   "DIVIDE"};
    for (int i = 1; i <= 16; ++i) n.insert(std::string("F").append(std::to_string(i)));
    return n;
  }();
  return names;
}

[[noreturn]] void Bad(std::string_view keys, const std::string& why) {
  Raise(err::InvalidCall, "SendKeys", why + " in \"" + std::string(keys) + "\"");
}

struct Modifiers {
  bool shift = false, ctrl = false, alt = false;
};

class Parser {
 public:
  explicit Parser(std::string_view keys) : keys_(keys) {}

  std::vector<KeyStroke> Run() {
    Sequence(false, Modifiers{});
    return out_;
  }

 private:
  // Reads keys until the end, or until ")" when inside a group.
  void Sequence(bool inGroup, Modifiers held) {
    Modifiers pending = held;
    while (pos_ < keys_.size()) {
      const char c = keys_[pos_];
      if (c == ')' && inGroup) {
        ++pos_;
        return;
      }
      ++pos_;
      switch (c) {
        case '+': pending.shift = true; continue;
        case '^': pending.ctrl = true; continue;
        case '%': pending.alt = true; continue;
        case '(': Sequence(true, pending); break;
        case '~': Emit("ENTER", pending, 1); break;
        case '{': Braced(pending); break;
        default: Emit(std::string(1, c), pending, 1); break;
      }
      pending = held;
    }
    // A modifier with no key after it presses nothing.
    if (inGroup) Bad(keys_, "Missing \")\"");
  }

  void Braced(Modifiers mods) {
    // "{}}" and "{{}" name the braces themselves.
    std::size_t close = keys_.find('}', pos_ + (pos_ < keys_.size() && keys_[pos_] == '}' ? 1 : 0));
    if (close == std::string_view::npos) Bad(keys_, "Missing \"}\"");
    std::string_view body = keys_.substr(pos_, close - pos_);
    pos_ = close + 1;
    if (body.empty()) Bad(keys_, "Empty braces");
    int repeat = 1;
    std::string_view name = body;
    if (std::size_t space = body.find(' '); space != std::string_view::npos && space > 0) {
      name = body.substr(0, space);
      std::string_view count = body.substr(space + 1);
      if (count.empty() || count.size() > 5) Bad(keys_, "Bad repeat count");
      repeat = 0;
      for (char d : count) {
        if (d < '0' || d > '9') Bad(keys_, "Bad repeat count");
        repeat = repeat * 10 + (d - '0');
      }
    }
    if (name.size() == 1) {
      Emit(std::string(name), mods, repeat);
      return;
    }
    std::string upper = LowerAscii(name);
    for (auto& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    if (!KeyNames().count(upper)) Bad(keys_, "Unknown key {" + std::string(name) + "}");
    Emit(upper, mods, repeat);
  }

  void Emit(const std::string& key, Modifiers mods, int repeat) {
    for (int i = 0; i < repeat; ++i) out_.push_back(KeyStroke{key, mods.shift, mods.ctrl, mods.alt});
  }

  std::string_view keys_;
  std::size_t pos_ = 0;
  std::vector<KeyStroke> out_;
};

}  // namespace

std::vector<KeyStroke> ParseSendKeys(std::string_view keys) { return Parser(keys).Run(); }

}  // namespace qv::win
