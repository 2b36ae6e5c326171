/*
 * Passes the selected items one by one to the conflict service while a status window shows
 * progress. The cancel flag in the shared status state links window and loop: the message pump
 * lets a click on Cancel arrive, and the loop reads the flag at the end of each pass.
 */
#include "addin/commands/process_conflicts_command.h"

#include "addin/runtime/message_pump.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

constexpr std::int32_t kConflictsYesNo = 292;  // Yes and No, question icon, No the default
constexpr std::int32_t kConflictsAnswerYes = 6;

}  // namespace

void ProcessConflictsCommand::Run(DispatchClick&) {
  if (!vb::Like(ValueOr([&] { return services_.StoreLocation(); }, std::string()), "Exch*")) return;
  const std::vector<Variant> selected = ValueOr([&] { return services_.SelectedItems(); }, std::vector<Variant>());
  if (selected.empty()) return;
  std::string title = runtime::kProductTitle;
  if (boxes_.Show(kConflictsQuestion, kConflictsYesNo, title) != kConflictsAnswerYes) return;

  const std::string caption = translator_.Translate(kConflictsCaption);
  auto window = status_.Window();
  Try([&] { window->SetCaption(caption); });
  Try([&] { window->ShowStatusBar(static_cast<long>(selected.size())); });
  Try([&] { window->ShowCancel(); });
  for (const Variant& item : selected) {
    // The subject is the item's own text: it is not translated.
    const std::string subject = ValueOr([&] { return GetMember(item, "Subject").ToString(); }, std::string());
    Try([&] { window->lblStatus()->SetCaption("Process " + subject); });
    Try([&] { window->Show(false); });
    Try([&] { modQVL::DoEvents(tracer_); });
    // The window is looked up by its caption, so this must be the same translated text that was
    // set on it above.
    Try([&] { services_.SetWindowTopMost(caption); });
    Try([&] { services_.ResolveConflict(item); });
    Try([&] { window->pbStatus()->SetProgress(window->pbStatus()->Value() + 1); });
    if (status_.bCancelProcess) break;
  }
  // The flag outlives this run and is not cleared before the loop; left True, it would stop the
  // next run after its first item.
  status_.bCancelProcess = false;
  Try([&] { window->Unload(); });
}

}  // namespace qv::commands
