#include "platform/forms/headless_box_presenter.h"

#include <iostream>
#include <sstream>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/event_loop.h"

namespace qv::forms {

using win::BoxResult;

namespace {

const char* KindName(HeadlessPresenter::Kind kind) {
  switch (kind) {
    case HeadlessPresenter::Kind::Box: return "message box";
    case HeadlessPresenter::Kind::InputBox: return "input box";
    case HeadlessPresenter::Kind::FileDialog: return "file dialog";
    case HeadlessPresenter::Kind::FolderPicker: return "folder picker";
    case HeadlessPresenter::Kind::PrintDialog: return "print dialog";
    case HeadlessPresenter::Kind::ColorDialog: return "colour dialog";
    case HeadlessPresenter::Kind::FontDialog: return "font dialog";
    case HeadlessPresenter::Kind::PageSetupDialog: return "page-setup dialog";
  }
  return "dialog";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

class HeadlessPresenter::Report {
 public:
  explicit Report(HeadlessPresenter& owner) : owner_(owner) {}
  ~Report() { owner_.Fail(text_.str()); }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  template <class T>
  Report& operator<<(const T& value) {
    text_ << value;
    return *this;
  }

 private:
  HeadlessPresenter& owner_;
  std::ostringstream text_;
};

void HeadlessPresenter::Fail(const std::string& message) {
  failures_.push_back(message);
  if (onFailure_) onFailure_(message);
  else std::cerr << "headless presenter: " << message << "\n";
}

// Like, where a malformed pattern is the script's mistake, not the code's.
bool HeadlessPresenter::LikeOrFail(const std::string& text, const std::string& pattern) {
  try {
    return vb::Like(text, pattern);
  } catch (const AutomationError& e) {
    Report(*this) << "Bad Like pattern \"" << pattern << "\" in the script: " << e.Description();
    return false;
  }
}

// ----- Expect -----

HeadlessPresenter::Expect& HeadlessPresenter::Expect::WithTitle(std::string likePattern) {
  e_->titlePattern = std::move(likePattern);
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::Times(int n) {
  e_->remaining = n;
  e_->always = false;
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::Always() {
  e_->always = true;
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::WhileUp(std::function<void()> action) {
  e_->whileUp = std::move(action);
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::Answer(std::int32_t resultCode) {
  e_->answer = AnswerKind::Code;
  e_->code = resultCode;
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::Press(std::string caption) {
  e_->answer = AnswerKind::Caption;
  e_->text = std::move(caption);
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::PressDefault() {
  e_->answer = AnswerKind::Default;
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::Close() {
  e_->answer = AnswerKind::Close;
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::Enter(std::string text) {
  e_->answer = AnswerKind::Value;
  e_->text = std::move(text);
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::Choose(std::vector<std::string> files, std::int32_t filterIndex) {
  e_->answer = AnswerKind::Value;
  e_->files.files = std::move(files);
  e_->files.filterIndex = filterIndex;
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::ChooseFolder(std::string folder) {
  e_->answer = AnswerKind::Value;
  e_->text = std::move(folder);
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::ChoosePrinter(win::PrintDialogResult result) {
  e_->answer = AnswerKind::Value;
  e_->printer = std::move(result);
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::TickReadOnly() {
  e_->files.readOnly = true;
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::ChooseColor(
    std::int32_t rgb, std::optional<std::array<std::int32_t, 16>> customColors) {
  e_->answer = AnswerKind::Value;
  e_->color = rgb;
  e_->customColors = customColors;
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::ChooseFont(win::FontChoice font) {
  e_->answer = AnswerKind::Value;
  e_->font = std::move(font);
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::ChoosePageSetup(win::PageSetupResult result) {
  e_->answer = AnswerKind::Value;
  e_->pageSetup = std::move(result);
  return *this;
}

HeadlessPresenter::Expect& HeadlessPresenter::Expect::Cancel() {
  e_->answer = AnswerKind::Cancel;
  return *this;
}

std::string HeadlessPresenter::Expectation::Describe() const {
  std::string d = std::string(KindName(kind)) + (substring ? " containing " : " like ") + Quoted(pattern);
  if (titlePattern) d += " titled like " + Quoted(*titlePattern);
  return d;
}

// ----- HeadlessPresenter -----

HeadlessPresenter::HeadlessPresenter(bool install) {
  if (install) install_.emplace(*this);
}

HeadlessPresenter::~HeadlessPresenter() {
  Verify();
  install_.reset();
}

HeadlessPresenter::Expect HeadlessPresenter::Add(Kind kind, std::string pattern, bool substring) {
  Expectation e;
  e.kind = kind;
  e.pattern = std::move(pattern);
  e.substring = substring;
  expectations_.push_back(std::move(e));
  return Expect(expectations_.back());
}

HeadlessPresenter::Expect HeadlessPresenter::ExpectBox(std::string likePattern) {
  return Add(Kind::Box, std::move(likePattern), false);
}

HeadlessPresenter::Expect HeadlessPresenter::ExpectBoxContaining(std::string text) {
  return Add(Kind::Box, std::move(text), true);
}

HeadlessPresenter::Expect HeadlessPresenter::ExpectInputBox(std::string promptLikePattern) {
  return Add(Kind::InputBox, std::move(promptLikePattern), false);
}

HeadlessPresenter::Expect HeadlessPresenter::ExpectFileDialog(std::string titleLikePattern) {
  return Add(Kind::FileDialog, std::move(titleLikePattern), false);
}

HeadlessPresenter::Expect HeadlessPresenter::ExpectFolderPicker(std::string titleLikePattern) {
  return Add(Kind::FolderPicker, std::move(titleLikePattern), false);
}

HeadlessPresenter::Expect HeadlessPresenter::ExpectPrintDialog() { return Add(Kind::PrintDialog, "*", false); }
HeadlessPresenter::Expect HeadlessPresenter::ExpectColorDialog() { return Add(Kind::ColorDialog, "*", false); }
HeadlessPresenter::Expect HeadlessPresenter::ExpectFontDialog() { return Add(Kind::FontDialog, "*", false); }
HeadlessPresenter::Expect HeadlessPresenter::ExpectPageSetupDialog() {
  return Add(Kind::PageSetupDialog, "*", false);
}

HeadlessPresenter::Expectation* HeadlessPresenter::Match(Kind kind, const std::string& text, const std::string& title) {
  for (auto& e : expectations_) {
    if (e.kind != kind || (!e.always && e.remaining <= 0)) continue;
    const bool textMatches = e.substring ? text.find(e.pattern) != std::string::npos : LikeOrFail(text, e.pattern);
    if (!textMatches) continue;
    if (e.titlePattern && !LikeOrFail(title, *e.titlePattern)) continue;
    if (!e.always) --e.remaining;
    return &e;
  }
  return nullptr;
}

void HeadlessPresenter::Unexpected(const std::string& what) { Report(*this) << "Unexpected " << what; }

std::vector<std::string> HeadlessPresenter::BoxTexts() const {
  std::vector<std::string> texts;
  for (const auto& b : boxes_) texts.push_back(b.request.text);
  return texts;
}

std::int32_t HeadlessPresenter::ShowMessageBox(const win::MessageBoxRequest& request) {
  const auto fallback = static_cast<std::int32_t>(win::DefaultResult(request));
  const std::string what = "message box " + Quoted(request.text) + " (title " + Quoted(request.title) +
                           ", style " + std::to_string(request.style) + ")";
  Expectation* e = Match(Kind::Box, request.text, request.title);
  std::int32_t result = fallback;
  if (!e) {
    Unexpected(what + "; answered with its default button");
  } else {
    if (e->whileUp) e->whileUp();
    switch (e->answer) {
      case AnswerKind::Default: break;
      case AnswerKind::Code:
        if (win::HasResult(request, static_cast<BoxResult>(e->code))) {
          result = e->code;
        } else {
          Report(*this) << "The script answers " << e->code << " to the " << what
                        << ", which has no such button; its default button was pressed";
        }
        break;
      case AnswerKind::Caption: {
        bool found = false;
        const std::string wanted = vb::LCase(win::StripAccessKey(e->text));
        for (const auto& b : win::ButtonsOf(request)) {
          if (vb::LCase(win::StripAccessKey(b.caption)) == wanted) {
            result = static_cast<std::int32_t>(b.result);
            found = true;
            break;
          }
        }
        if (!found) {
          Report(*this) << "The script presses " << Quoted(e->text) << " on the " << what
                        << ", which has no such button; its default button was pressed";
        }
        break;
      }
      case AnswerKind::Close: {
        const BoxResult r = win::CloseResult(request);
        if (r == BoxResult::None) {
          Report(*this) << "The script closes the " << what << ", which cannot be closed; its default button was pressed";
        } else {
          result = static_cast<std::int32_t>(r);
        }
        break;
      }
      default:
        Report(*this) << "The script answers the " << what << " as if it were a dialog";
        break;
    }
  }
  boxes_.push_back({request, result, e != nullptr});
  return result;
}

std::optional<std::string> HeadlessPresenter::InputBox(const win::InputBoxRequest& request) {
  Expectation* e = Match(Kind::InputBox, request.prompt, request.title);
  if (!e) {
    Unexpected("input box " + Quoted(request.prompt) + "; cancelled");
    return std::nullopt;
  }
  if (e->whileUp) e->whileUp();
  if (e->answer == AnswerKind::Value) return e->text;
  if (e->answer == AnswerKind::Default) return request.defaultText;
  return std::nullopt;
}

std::optional<win::FileDialogResult> HeadlessPresenter::ShowFileDialog(const win::FileDialogRequest& request) {
  Expectation* e = Match(Kind::FileDialog, request.title, request.title);
  if (!e) {
    Unexpected("file dialog " + Quoted(request.title) + "; cancelled");
    return std::nullopt;
  }
  if (e->whileUp) e->whileUp();
  if (e->answer != AnswerKind::Value) return std::nullopt;
  if (e->files.files.size() > 1 && !request.multiSelect) {
    Report(*this) << "The script chooses several files in the single-choice file dialog " << Quoted(request.title);
  }
  return e->files;
}

std::optional<std::string> HeadlessPresenter::BrowseForFolder(const win::FolderPickerRequest& request) {
  Expectation* e = Match(Kind::FolderPicker, request.title, request.title);
  if (!e) {
    Unexpected("folder picker " + Quoted(request.title) + "; cancelled");
    return std::nullopt;
  }
  if (e->whileUp) e->whileUp();
  if (e->answer != AnswerKind::Value) return std::nullopt;
  return e->text;
}

std::optional<win::PrintDialogResult> HeadlessPresenter::ShowPrintDialog(const win::PrintDialogRequest&) {
  Expectation* e = Match(Kind::PrintDialog, "", "");
  if (!e) {
    Unexpected("print dialog; cancelled");
    return std::nullopt;
  }
  if (e->whileUp) e->whileUp();
  if (e->answer != AnswerKind::Value) return std::nullopt;
  return e->printer;
}

std::optional<win::ColorDialogResult> HeadlessPresenter::ShowColorDialog(const win::ColorDialogRequest& request) {
  Expectation* e = Match(Kind::ColorDialog, "", "");
  if (!e) {
    Unexpected("colour dialog; cancelled");
    return std::nullopt;
  }
  if (e->whileUp) e->whileUp();
  if (e->answer != AnswerKind::Value) return std::nullopt;
  return win::ColorDialogResult{e->color, e->customColors.value_or(request.customColors)};
}

std::optional<win::FontChoice> HeadlessPresenter::ShowFontDialog(const win::FontDialogRequest&) {
  Expectation* e = Match(Kind::FontDialog, "", "");
  if (!e) {
    Unexpected("font dialog; cancelled");
    return std::nullopt;
  }
  if (e->whileUp) e->whileUp();
  if (e->answer != AnswerKind::Value) return std::nullopt;
  return e->font;
}

std::optional<win::PageSetupResult> HeadlessPresenter::ShowPageSetupDialog(const win::PageSetupRequest&) {
  Expectation* e = Match(Kind::PageSetupDialog, "", "");
  if (!e) {
    Unexpected("page-setup dialog; cancelled");
    return std::nullopt;
  }
  if (e->whileUp) e->whileUp();
  if (e->answer != AnswerKind::Value) return std::nullopt;
  return e->pageSetup;
}

void HeadlessPresenter::AtPump(std::uint64_t k, std::function<void()> action) {
  if (k == 0) {
    Report(*this) << "AtPump counts passes from 1";
    return;
  }
  win::EventLoop& loop = win::CurrentLoop();
  if (loop_ && loop_ != &loop) {
    Report(*this) << "AtPump used with two different event loops";
    return;
  }
  loop_ = &loop;
  actions_.push_back(PumpAction{0, false, loop.PumpCount() + k});
  PumpAction* slot = &actions_.back();
  slot->hookId = loop.AddPumpHook([this, slot, action = std::move(action)](std::uint64_t n) {
    if (n != slot->at || slot->done) return;
    slot->done = true;
    loop_->RemovePumpHook(slot->hookId);
    action();
  });
}

void HeadlessPresenter::Verify() {
  for (const auto& e : expectations_) {
    if (!e.always && e.remaining > 0) {
      Report(*this) << "Expected " << e.Describe() << " was not shown"
                    << (e.remaining > 1 ? " (" + std::to_string(e.remaining) + " more times)" : std::string());
    }
  }
  for (const auto& a : actions_) {
    if (!a.done) {
      Report(*this) << "The action scripted for pump " << a.at << " never ran (the loop stopped at pump "
                    << (loop_ ? loop_->PumpCount() : 0) << ")";
      if (loop_) loop_->RemovePumpHook(a.hookId);
    }
  }
  expectations_.clear();
  actions_.clear();
}

}  // namespace qv::forms
