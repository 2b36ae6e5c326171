#pragma once
// The user of a headless test: answers message boxes, the input box and the
// common dialogs from a script the test writes beforehand, and acts at given
// pumps of the event loop ("press Cancel at pump 3"). HeadlessFormPresenter
// does the same for forms and menus.
//
//   HeadlessPresenter user;                  // becomes the current presenter
//   user.ExpectBox("*waiting to be processed*").Press("&Snooze");
//   user.ExpectBoxContaining("cannot be found").Answer(BoxResult::Ignore);
//
// A box that no expectation matches is a failure (its text is in the
// message) and is answered with its default button, so the code under test
// goes on. Expectations not met when the user goes away are failures too.
// Failures go to the failure handler (testing::ScriptedUser's fails the
// GoogleTest test); without one they are printed to stderr. All are kept in
// Failures().
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/presenter.h"

namespace qv::win {
class EventLoop;
}

namespace qv::forms {

class HeadlessPresenter : public win::Presenter {
 public:
  struct Expectation;

  // A handle on one expectation to say how it is answered.
  class Expect {
   public:
    explicit Expect(Expectation& e) : e_(&e) {}
    // The title must match too (Like pattern).
    Expect& WithTitle(std::string likePattern);
    // Matches `n` boxes (1 when not said); Always() any number, none included.
    Expect& Times(int n);
    Expect& Always();
    // Runs while the box or dialog is up, before it is answered (let time
    // pass, check what the status window shows ...).
    Expect& WhileUp(std::function<void()> action);

    // Message boxes. A code or caption the box does not have fails the test
    // and the box's default button is pressed instead.
    Expect& Answer(std::int32_t resultCode);
    Expect& Answer(win::BoxResult result) { return Answer(static_cast<std::int32_t>(result)); }
    Expect& Press(std::string caption);  // "&" and case do not matter
    Expect& PressDefault();
    Expect& Close();                     // Escape: Cancel, or OK on an OK-only box

    // Input box and dialogs.
    Expect& Enter(std::string text);                       // input box
    Expect& Choose(std::vector<std::string> files, std::int32_t filterIndex = 1);  // file dialog
    Expect& ChooseFolder(std::string folder);              // folder picker
    Expect& ChoosePrinter(win::PrintDialogResult result);  // print dialog
    Expect& TickReadOnly();                                // file dialog: the read-only box ticked
    // Colour dialog: the colour chosen, and the custom colours as the user
    // left them (unchanged when not given).
    Expect& ChooseColor(std::int32_t rgb, std::optional<std::array<std::int32_t, 16>> customColors = std::nullopt);
    Expect& ChooseFont(win::FontChoice font);                // font dialog
    Expect& ChoosePageSetup(win::PageSetupResult result);    // page-setup dialog
    Expect& Cancel();                                      // any dialog

   private:
    Expectation* e_;
  };

  struct ShownBox {
    win::MessageBoxRequest request;
    std::int32_t result = 0;
    bool expected = false;
  };

  // Installs itself as the current presenter unless `install` is false.
  using FailureHandler = std::function<void(const std::string& message)>;

  explicit HeadlessPresenter(bool install = true);
  ~HeadlessPresenter() override;
  HeadlessPresenter(const HeadlessPresenter&) = delete;
  HeadlessPresenter& operator=(const HeadlessPresenter&) = delete;

  void SetFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }
  const std::vector<std::string>& Failures() const { return failures_; }

  // A box whose text matches the VB Like pattern (case-sensitive).
  Expect ExpectBox(std::string likePattern);
  // A box whose text contains the text.
  Expect ExpectBoxContaining(std::string text);
  Expect ExpectInputBox(std::string promptLikePattern);
  Expect ExpectFileDialog(std::string titleLikePattern = "*");
  Expect ExpectFolderPicker(std::string titleLikePattern = "*");
  Expect ExpectPrintDialog();
  Expect ExpectColorDialog();
  Expect ExpectFontDialog();
  Expect ExpectPageSetupDialog();

  // Dialogs other than the file dialog send no hook notifications of their
  // own beyond opening and closing; the file dialog's hook may refuse a
  // choice, and the dialog then asks the script again.

  // Runs `action` at the k-th pass of the current event loop from now
  // (k >= 1). The loop must outlive the user. A pass that never comes fails
  // the test when the user goes away.
  void AtPump(std::uint64_t k, std::function<void()> action);

  const std::vector<ShownBox>& Boxes() const { return boxes_; }
  std::vector<std::string> BoxTexts() const;
  // Reports every expectation not met and every action not run as a
  // failure, then forgets them all.
  void Verify();

  // Presenter
  std::int32_t ShowMessageBox(const win::MessageBoxRequest& request) override;
  std::optional<std::string> InputBox(const win::InputBoxRequest& request) override;
  std::optional<win::FileDialogResult> ShowFileDialog(const win::FileDialogRequest& request) override;
  std::optional<std::string> BrowseForFolder(const win::FolderPickerRequest& request) override;
  std::optional<win::PrintDialogResult> ShowPrintDialog(const win::PrintDialogRequest& request) override;
  std::optional<win::ColorDialogResult> ShowColorDialog(const win::ColorDialogRequest& request) override;
  std::optional<win::FontChoice> ShowFontDialog(const win::FontDialogRequest& request) override;
  std::optional<win::PageSetupResult> ShowPageSetupDialog(const win::PageSetupRequest& request) override;

  enum class Kind { Box, InputBox, FileDialog, FolderPicker, PrintDialog, ColorDialog, FontDialog, PageSetupDialog };
  enum class AnswerKind { Default, Code, Caption, Close, Value, Cancel };
  struct Expectation {
    Kind kind = Kind::Box;
    std::string pattern;
    bool substring = false;
    std::optional<std::string> titlePattern;
    int remaining = 1;
    bool always = false;
    std::function<void()> whileUp;
    AnswerKind answer = AnswerKind::Default;
    std::int32_t code = 0;
    std::string text;  // caption, input text or folder
    win::FileDialogResult files;
    win::PrintDialogResult printer;
    std::int32_t color = 0;
    std::optional<std::array<std::int32_t, 16>> customColors;
    win::FontChoice font;
    win::PageSetupResult pageSetup;
    std::string Describe() const;
  };

 private:
  Expect Add(Kind kind, std::string pattern, bool substring);
  Expectation* Match(Kind kind, const std::string& text, const std::string& title);
  void Unexpected(const std::string& what);
  // A failure, written with << and reported when the statement ends.
  class Report;
  void Fail(const std::string& message);
  bool LikeOrFail(const std::string& text, const std::string& pattern);

  FailureHandler onFailure_;
  std::vector<std::string> failures_;

  std::list<Expectation> expectations_;
  std::vector<ShownBox> boxes_;
  struct PumpAction {
    std::uint64_t hookId;
    bool done = false;
    std::uint64_t at;
  };
  std::list<PumpAction> actions_;
  win::EventLoop* loop_ = nullptr;  // the loop the pump actions were hooked into
  std::optional<win::ScopedPresenter> install_;
};

}  // namespace qv::forms
