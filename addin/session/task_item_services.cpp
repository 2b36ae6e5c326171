#include "addin/session/task_item_services.h"

#include "addin/commandbars/form_design_mode.h"
#include "platform/automation/try.h"
#include "platform/outlook/window.h"
#include "platform/windows/keyboard.h"
#include "platform/windows/window_registry.h"

namespace qv::session {

namespace {

// Outlook's default folder number of the user's own Tasks folder.
constexpr std::int32_t kTaskServicesOwnTasksFolder = 13;

}  // namespace

bool SessionTaskItems::FormInDesignMode(const Variant& item) {
  return modCommandBar::FormInDesignMode(p_.objects, item);
}

std::string SessionTaskItems::UserProperty(const Variant& item, const std::string& name) {
  return p_.fields.FormFieldValue(item, name, false).ToString();
}

std::string SessionTaskItems::DefaultFieldValue(const Variant& item, const std::string& alias) {
  return p_.displayValues.GetDefaultFieldValue(item, alias).Text();
}

void SessionTaskItems::CursorToEnd(const Variant& item) {
  const Variant window = GetMember(item, "GetInspector");
  const auto* client = dynamic_cast<const outlook::ClientWindow*>(window.AsObject().get());
  if (!client || win::CurrentWindows().Foreground() != client->Handle()) return;
  win::CurrentKeyboard().SendKeys("{END}");
}

Variant SessionPublicTasks::NewPersonalTask() {
  const Variant nameSpace = CallMember(objects_.Application, "GetNamespace", {Variant(std::string("MAPI"))});
  const Variant tasks = CallMember(nameSpace, "GetDefaultFolder", {Variant::Long(kTaskServicesOwnTasksFolder)});
  std::string messageClass;
  Try([&] { messageClass = folderHelpers_.GetFolderMessageClass(tasks); });
  if (messageClass.empty()) messageClass = GetMember(tasks, "DefaultMessageClass").ToString();
  return CallMember(GetMember(tasks, "Items"), "Add", {Variant(messageClass)});
}

}  // namespace qv::session
