/*
 * Answers the post wrapper by passing its requests to the session parts held in p_: aliases,
 * parameters, fields, pick values and the new mail window. A parameter reload after a close is
 * either run at once or queued on the event loop, and the queued one relies on alive_ to learn
 * whether the session object still exists. A refresh value that cannot be converted and a failed
 * addressing of the new mail are tolerated; other errors mostly reach the caller.
 */
#include "addin/session/post_item_services.h"

#include "addin/items/pick_value_list.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/event_loop.h"

namespace qv::session {

namespace {

constexpr std::int32_t kPostOutboxFolder = 4;  // olFolderOutbox


}  // namespace

std::string SessionPostItems::SystemFolderAlias(const std::string& systemName) {
  // Only a name missing from the aliases raises; a name that is listed has its alias returned
  // unchecked, even an empty one.
  if (!p_.loaded.SystemFolderAliases.Contains(systemName)) {
    Raise(err::InvalidCall, "SystemFolderAliases", "No system folder alias \"" + systemName + "\"");
  }
  return p_.loaded.SystemFolderAliases.Alias(systemName);
}

std::string SessionPostItems::FolderAliasOf(const Variant& item) {
  return p_.folderModel.GetAliasByFolder(GetMember(item, "Parent"));
}

std::string SessionPostItems::ParentFolderAliasOf(const Variant& item) {
  return p_.folderModel.GetParentFolderAlias(GetMember(item, "Parent"));
}

bool SessionPostItems::RefreshParametersOn() {
  const Variant value = p_.parameters.GetParameter("Refresh Parameters", Variant(true));
  // A value that ToBool cannot convert counts as on, the same answer as the default handed to
  // GetParameter.
  return ValueOr([&] { return value.ToBool(); }, true);
}

std::string SessionPostItems::FieldChangeColumns() {
  parameters::ParameterRead read;
  read.defaultValue = Variant(std::string());
  read.removeCRLF = false;
  return vb::Trim(p_.parameters.GetParameter("Field Changes Columns", read).Text());
}

void SessionPostItems::ReloadParametersAfterClose() {
  // The queued call holds only a weak reference. Once no owner of alive_ is left, lock() gives
  // null and the raw loader pointer is not used.
  std::weak_ptr<bool> alive = alive_;
  parameters::ParameterLoader* loader = &p_.loader;
  // Without a running loop (no client around it) there is no close to wait
  // for: the parameters are read again at once.
  win::EventLoop* loop = win::Current<win::EventLoop>::Installed();
  if (!loop) {
    loader->Parameters(false);
    return;
  }
  loop->Post([alive, loader] {
    if (alive.lock()) loader->Parameters(false);
  });
}

void SessionPostItems::EmptyPickListCache() {
  if (p_.loaded.PickListCacheInUse) p_.loaded.NewPickListCache();
}

Variant SessionPostItems::FieldValue(const Variant& item, const std::string& name) {
  return p_.fields.FormFieldValue(item, name);
}

bool SessionPostItems::EnsureTextField(const Variant& item, const std::string& name) {
  return modQVL::FormFieldExists(p_.tracer, item, name, modQVL::olText, true, false);
}

void SessionPostItems::WriteTextField(const Variant& item, const std::string& name, const std::string& value) {
  p_.fields.WriteUserProperty(item, name, Variant(value));
}

void SessionPostItems::ClearBody(const Variant& item) {
  bool save = false;
  const Variant safe = p_.identity.SafeItem(item, save);
  // Falls back to the item itself when SafeItem gives no object. The save flag is not acted on, so
  // the cleared body is not saved here.
  LetMember(safe.HoldsObject() ? safe : item, "Body", Variant(std::string()));
}

std::optional<std::vector<std::string>> SessionPostItems::PickValueEntries(const Variant& wrapper) {
  return items::PickValueListEntries(GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem(), "GetInspector"));
}

void SessionPostItems::ShowNewMail() {
  const Variant ns = CallMember(p_.objects.Application, "GetNamespace", {Variant("MAPI")});
  const Variant outbox = CallMember(ns, "GetDefaultFolder", {Variant::Long(kPostOutboxFolder)});
  // Add without a type makes the folder's default item, which for the Outbox is a mail message.
  const Variant mail = CallMember(GetMember(outbox, "Items"), "Add");
  // Addressing is optional: a failure in here is swallowed and the message is still shown. Display
  // stays outside, so its own failure does reach the caller.
  Try([&] {
    const Variant window = p_.activeWindow.ActiveInspector();
    if (!window.HoldsObject()) return;
    const Variant shown = GetMember(window, "CurrentItem");
    if (shown.HoldsObject()) p_.recipients.AddContactRecipient(mail, shown);
  });
  CallMember(mail, "Display");
}

}  // namespace qv::session
