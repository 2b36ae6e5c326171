/*
 * Answers the session's item commands with calls by member name on the mail client's objects and
 * with lookups in the folder model, the loaded parameters and the links. Folder and pump requests
 * meet in SessionCommandClient, which the command classes hold by reference. What is looked up is
 * asked for again on each call, so an answer follows the current explorer, parameters and
 * connection.
 */
#include "addin/session/command_services.h"

#include "addin/links/system_links.h"
#include "addin/runtime/message_pump.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::session {

// The number is Outlook's default folder constant, so 6 gives the Inbox.
Variant SessionCommandClient::DefaultFolder(std::int32_t which) {
  Variant ns = CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")});
  return CallMember(ns, "GetDefaultFolder", {Variant::Long(which)});
}

void SessionCommandClient::DoEvents() { modQVL::DoEvents(tracer_, objects_, status_, Variant::Nothing()); }

// An unknown alias gives nullopt, which keeps it apart from a class that was found.
std::optional<Variant> SessionTagNewItem::ClassFolder(const std::string& alias) {
  const auto found = p_.model.Directory().GetFolderClassByAlias(alias);
  if (!found) return std::nullopt;
  return found->Folder();
}

// The local Variant keeps the wrapper alive while the reference into it is used. The cast is
// unchecked and relies on NewButtonWrapper making a CommandBarButton.
void SessionTagNewItem::AddSelectionAsLinks(const Variant& item) {
  const Variant made = p_.buttons.NewButtonWrapper();
  auto& wrapper = static_cast<commands::CommandBarButton&>(Target(made));
  wrapper.Services().AddSelectionAsLinks(wrapper, item);
}

bool SessionTagNewItem::HasSystemLinks(const Variant& item) { return links::HasSystemLinks(p_.aliases, item, false); }

std::string SessionTagNewItem::CurrentUserAddress() {
  return GetMember(Variant(CreateObject("Redemption.SafeCurrentUser")), "Address").ToString();
}

Variant SessionFolderNewItem::ActiveExplorerFolder() {
  return GetMember(CallMember(p_.client.Objects().Application, "ActiveExplorer"), "CurrentFolder");
}

// An unknown key gives an empty alias; Contains is asked first so that Alias runs only for a key
// the map has.
std::string SessionFolderNewItem::SystemFolderAlias(const std::string& key) {
  const auto& map = p_.loaded.SystemFolderAliases;
  return map.Contains(key) ? map.Alias(key) : std::string();
}

// Without a CDO session the answer is offline.
bool SessionFolderNewItem::Online() {
  auto cdo = p_.client.Objects().CDO;
  return cdo && cdo->OnLine();
}

}  // namespace qv::session
