/*
 * Runs the administrator's menu entries, each asking what must be answered first and then calling
 * the admin service that does the work. The folder defaults pass an ownership check and a
 * confirmation, and end by unloading the status window.
 */
#include "addin/commands/folder_admin_commands.h"

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "platform/automation/try.h"

namespace qv::commands {

namespace {

// Sums of message box flags: 4 for Yes and No, 16 for the critical icon and 256 for the second
// button as default make 276; 32 for the question icon instead of 16 makes 292.
constexpr std::int32_t kAdminCritical = 276;   // Yes and No, critical icon, No the default
constexpr std::int32_t kAdminQuestion = 292;   // Yes and No, question icon, No the default
constexpr std::int32_t kAdminRefused = 48;     // OK, exclamation icon
constexpr std::int32_t kAdminAnswerYes = 6;

}  // namespace

void PublishFormsCommand::Run(DispatchClick&) { p_.admin.PublishForms(target_); }

bool FolderDefaultsCommand::MayChangeEveryFolder() {
  std::optional<std::string> refusal;
  // A check that cannot be made lets nothing through (and shows nothing).
  if (!Try([&] { refusal = p_.admin.OwnerRefusal(); })) return false;
  if (!refusal) return true;
  runtime::ShowMessage(p_.boxes, *refusal, kAdminRefused);
  return false;
}

void FolderDefaultsCommand::Run(DispatchClick&) {
  if (!MayChangeEveryFolder()) return;
  const char* question = restore_ ? kRestoreDefaultsQuestion : kSaveDefaultsQuestion;
  if (runtime::ShowMessage(p_.boxes, question, kAdminCritical) != kAdminAnswerYes) return;
  if (restore_) {
    Try([&] { p_.status.SetCaption(p_.translator.Translate(kRestoreDefaultsCaption)); });
    modLanguage::SetStatusText(p_.status, p_.translator, kReadingDefaults);
    Try([&] { p_.status.ShowModeless(); });
    // Lets the modeless window paint before the restore occupies the thread.
    Try([&] { modQVL::DoEvents(p_.tracer); });
    Try([&] { p_.admin.RestoreFolderDefaults(); });
  } else {
    Try([&] { p_.admin.SaveFolderDefaults(); });
  }
  // Reached after a failed restore or save too, so the status window does not stay behind.
  Try([&] {
    if (p_.status.Loaded()) p_.status.Unload();
  });
}

void ReportDefinitionsCommand::Run(DispatchClick&) {
  if (runtime::ShowMessage(p_.boxes, kReportDefinitionsQuestion, kAdminQuestion) != kAdminAnswerYes) return;
  // A No here does not cancel: the files are still created, with false passed on.
  const bool replaceSpaces = runtime::ShowMessage(p_.boxes, kReplaceSpacesQuestion, kAdminQuestion) == kAdminAnswerYes;
  p_.admin.CreateFieldDefinitionFiles(replaceSpaces);
}

void LanguageSettingsCommand::Run(DispatchClick&) { p_.admin.ShowLanguageSettings(); }

}  // namespace qv::commands
