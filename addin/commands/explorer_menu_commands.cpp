/*
 * Asks the user where needed, hands the work to the service behind each menu entry and reports the
 * outcome. The view and Word commands do nothing until their first question is accepted. The Word
 * command also checks the result afterwards and rewrites the clicked entry's Tag, which decides
 * the chain row the next click reaches.
 */
#include "addin/commands/explorer_menu_commands.h"

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/environment.h"
#include "platform/windows/shell.h"

namespace qv::commands {

namespace {

// The values are sums of message box flags: 292 is 4 + 32 + 256, and 305 is 1 + 48 + 256.
constexpr std::int32_t kMenuYesNo = 292;          // Yes and No, question icon, No the default
constexpr std::int32_t kMenuExclamation = 48;     // OK, exclamation icon
constexpr std::int32_t kMenuOkCancel = 305;       // OK and Cancel, exclamation icon, Cancel the default
constexpr std::int32_t kMenuAnswerOk = 1;
constexpr std::int32_t kMenuAnswerYes = 6;

}  // namespace

void SaveViewsCommand::Run(DispatchClick&) {
  if (runtime::ShowMessage(p_.boxes, kSaveViewsQuestion, kMenuYesNo) != kMenuAnswerYes) return;
  p_.views.SaveViews();
}

void RestoreViewsCommand::Run(DispatchClick&) {
  // Read once, so the check, the message and the restore all use the same folder.
  const std::string folder = p_.views.ViewsFolder();
  if (!p_.views.HasViewFiles(folder)) {
    runtime::ShowMessage(p_.boxes, std::string(kNoViewsFound) + folder + "}", kMenuExclamation);
    return;
  }
  if (runtime::ShowMessage(p_.boxes, kRestoreViewsQuestion, kMenuYesNo) != kMenuAnswerYes) return;
  // A No here does not cancel: the restore still runs, with overwrite false.
  const bool overwrite = runtime::ShowMessage(p_.boxes, kUpdateViewsQuestion, kMenuYesNo) == kMenuAnswerYes;
  p_.views.RestoreViews(folder, overwrite);
}

void AboutCommand::Run(DispatchClick&) { p_.about.ShowAbout(); }

void HelpCommand::Run(DispatchClick&) {
  const std::string folder = win::ProgramFolder().string();
  win::Shell& shell = win::CurrentShell();
  // Only the file-not-found answer leads to the page; other failures end the command quietly.
  if (shell.Execute("Open", kHelpFile, "", folder, 1) == win::Shell::kFileNotFound) {
    shell.Execute("Open", kHelpPage, "", folder, 1);
  }
}

void WordToolbarCommand::Run(DispatchClick& dispatch) {
  if (runtime::ShowMessage(p_.boxes, kCloseWordFirst, kMenuOkCancel) != kMenuAnswerOk) return;
  Try([&] { p_.status.SetCaption(p_.translator.Translate(kWordToolbarCaption)); });
  modLanguage::SetStatusText(p_.status, p_.translator, install_ ? kInstallingWordToolbar : kRemovingWordToolbar);
  Try([&] { p_.status.ShowModeless(); });
  // Lets waiting window messages be handled before the Word work starts.
  Try([&] { modQVL::DoEvents(p_.tracer); });
  Try([&] {
    if (install_) {
      p_.word.AddWordToolbar();
    } else {
      p_.word.RemoveWordToolbar();
    }
  });
  // In a Try of its own, so the status window is closed even when the Word step raised.
  Try([&] { p_.status.Unload(); });
  // The template itself says whether the work was done: Word that could not
  // be started, or a template that could not be found, changes nothing.
  bool present = !install_;
  // If the check raises, present keeps its opposite start value. An install then compares false
  // with true and reports that it was not done.
  Try([&] { present = p_.word.IsWordToolbarPresent(); });
  if (present != install_) {
    runtime::ShowMessage(p_.boxes, install_ ? kWordToolbarNotInstalled : kWordToolbarNotRemoved, kMenuExclamation);
    return;
  }
  runtime::ShowMessage(p_.boxes, install_ ? kWordToolbarInstalled : kWordToolbarRemoved, 0);
  const Variant entry = dispatch.click.Button();
  const std::string caption = p_.translator.Translate(install_ ? kUninstallWordEntry : kInstallWordEntry);
  // After an install the Tag becomes "QVUnInstallWord", which matches row 51 in lower case, so the
  // next click removes the bar. Each property is set separately, so one failure does not block the
  // others.
  Try([&] { LetMember(entry, "Tag", Variant(install_ ? kUninstallWordTag : kInstallWordTag)); });
  Try([&] { LetMember(entry, "Caption", Variant(caption)); });
  Try([&] { LetMember(entry, "ToolTipText", Variant(caption)); });
}

}  // namespace qv::commands
