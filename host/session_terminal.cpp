#include "host/session_terminal.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include <fcntl.h>
#include <histedit.h>
#include <unistd.h>

namespace qv::host {

// The two stream buffers have names of their own rather than a place in the
// anonymous namespace, as TerminalInput::State holds them.

// Passes the output on, except the text after the last line break, which
// waits to become the prompt of the next line read (or goes out when the
// stream is flushed at the end).
class PromptHoldingBuf : public std::streambuf {
 public:
  explicit PromptHoldingBuf(std::streambuf* target) : target_(target) {}
  ~PromptHoldingBuf() override { Release(); }

  // The held text, now to be shown by the line editor.
  std::string TakePrompt() {
    std::string prompt;
    prompt.swap(held_);
    return prompt;
  }
  void Release() {
    if (!held_.empty()) target_->sputn(held_.data(), static_cast<std::streamsize>(held_.size()));
    held_.clear();
    target_->pubsync();
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::string_view text(s, static_cast<std::size_t>(n));
    auto lastBreak = text.rfind('\n');
    if (lastBreak == std::string_view::npos) {
      held_.append(text);
      return n;
    }
    if (!held_.empty()) target_->sputn(held_.data(), static_cast<std::streamsize>(held_.size()));
    held_.assign(text.substr(lastBreak + 1));
    target_->sputn(s, static_cast<std::streamsize>(lastBreak + 1));
    return n;
  }
  // A flush shows the complete lines; the held prompt waits for the read.
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  std::string held_;
};

// Lines from libedit, each with its line break; the end of input is Ctrl-D
// on an empty line.
class EditLineBuf : public std::streambuf {
 public:
  EditLineBuf(PromptHoldingBuf& output, std::ostream& out, std::string historyFile)
      : output_(output), out_(out), historyFile_(std::move(historyFile)) {
    history_ = history_init();
    HistEvent event;
    history(history_, &event, H_SETSIZE, 1000);
    history(history_, &event, H_SETUNIQUE, 1);
    if (!historyFile_.empty()) history(history_, &event, H_LOAD, historyFile_.c_str());
    editor_ = el_init("quorvel", stdin, stdout, stderr);
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_PROMPT, &EditLineBuf::Prompt);
    el_set(editor_, EL_EDITOR, "emacs");
    el_set(editor_, EL_SIGNAL, 1);
    el_set(editor_, EL_HIST, history, history_);
    // The user's own key bindings, as other programs built on libedit read them.
    el_source(editor_, nullptr);
  }
  ~EditLineBuf() override {
    el_end(editor_);
    history_end(history_);
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // What the program printed since its last line break is the prompt;
    // the program's output must be on the screen before the editor draws.
    out_.flush();
    prompt_ = output_.TakePrompt();
    int count = 0;
    const char* line = el_gets(editor_, &count);
    if (!line || count <= 0) {
      // Ctrl-D leaves the cursor after the prompt: what follows starts a line.
      out_ << "\n" << std::flush;
      return traits_type::eof();
    }
    line_.assign(line, static_cast<std::size_t>(count));
    if (line_.back() != '\n') line_ += '\n';
    if (line_.find_first_not_of(" \t\r\n") != std::string::npos) {
      HistEvent event;
      history(history_, &event, H_ENTER, line_.c_str());
      SaveHistory();
    }
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  // After each line, so that a session that is killed keeps its commands.
  // The commands may hold what was typed into items: only the user reads them.
  void SaveHistory() {
    if (historyFile_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(historyFile_).parent_path(), ec);
    int fd = ::open(historyFile_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    ::close(fd);
    HistEvent event;
    history(history_, &event, H_SAVE, historyFile_.c_str());
  }

  static char* Prompt(EditLine* editor) {
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    return static_cast<EditLineBuf*>(data)->prompt_.data();
  }

  PromptHoldingBuf& output_;
  std::ostream& out_;
  History* history_ = nullptr;
  EditLine* editor_ = nullptr;
  std::string historyFile_;
  std::string prompt_;
  std::string line_;
};

struct TerminalInput::State {
  State(std::ostream& target, const std::string& historyFile)
      : outputBuf(target.rdbuf()), out(&outputBuf), inputBuf(outputBuf, out, historyFile), in(&inputBuf) {}
  ~State() {
    out.flush();
    outputBuf.Release();
  }
  PromptHoldingBuf outputBuf;
  std::ostream out;
  EditLineBuf inputBuf;
  std::istream in;
};

TerminalInput::TerminalInput(std::unique_ptr<State> state) : state_(std::move(state)) {}
TerminalInput::~TerminalInput() = default;

std::string DefaultHistoryFile() {
  namespace fs = std::filesystem;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    return (fs::path(state) / "quorvel" / "history").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "state" / "quorvel" / "history").string();
  }
  return {};
}

std::unique_ptr<TerminalInput> TerminalInput::Open(std::ostream& out, const std::string& historyFile) {
  if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) return nullptr;
  // The editor counts characters, not bytes, in the user's encoding; only
  // the character type is taken from the environment, numbers stay as they are.
  std::setlocale(LC_CTYPE, "");
  return std::unique_ptr<TerminalInput>(new TerminalInput(std::make_unique<State>(out, historyFile)));
}

std::istream& TerminalInput::In() { return state_->in; }
std::ostream& TerminalInput::Out() { return state_->out; }

}  // namespace qv::host
