/*
 * Carries out the item window's commands on linked items with the add-in's services and Outlook's
 * Application object. For the related list it finds the list control among an owner's controls,
 * searches for related messages by key and folder alias, and puts the finished entries on the
 * control. The names and IDs shown there are read from the stored MAPI message where one can be
 * reached, and through automation calls by name otherwise. The remaining methods report link
 * changes, describe folders and create or find Outlook windows and mail.
 */
#include "addin/session/item_page_command_services.h"

#include <memory>

#include "addin/commandbars/command_bar_combo.h"
#include "addin/commandbars/multipage_wrapper.h"
#include "addin/controls/form_control_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/stores/folder_set_view.h"
#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/cdo/message.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/source.h"

namespace qv::session {

namespace {

// The item type CreateItem takes for a mail item.
constexpr std::int32_t kItemPageNewMail = 0;

}  // namespace

void SessionItemPageCommands::LinksChanged(const Variant& item) {
  bool entryIdOnly = false;
  // The handler is given the open item's wrapper when there is one, otherwise the bare item, so a
  // change of links is reported for items without a wrapper too. The entryIdOnly result is not
  // used here.
  const Variant wrapper = p_.openItems.WrapperOf(item, entryIdOnly);
  p_.propertyChange.CommonPropertyChangeEventHandler("Links", wrapper.HoldsObject() ? wrapper : item,
                                                     Variant::Nothing());
}

Variant SessionItemPageCommands::RelatedList(const Variant& owner) {
  const Variant controls = runtime::RequireAddinObject<runtime::WrapperFace>(owner).Controls();
  return controls::GetControlClassByTagAndType(controls, "Related", "");
}

void SessionItemPageCommands::SetListEntries(const Variant& listWrapper, const Variant& entries) {
  // The cast is tried only on a Variant that holds an object. A missing object and an object of
  // another class both end in error 438, the Visual Basic error for an unsupported member.
  auto* list = listWrapper.HoldsObject() ? dynamic_cast<modCommandBar::CommandBarComboWrapper*>(listWrapper.AsObject().get())
                                         : nullptr;
  if (!list) Raise(438, "SetListEntries", "Object doesn't support this property or method");
  // The entries travel as the combo wrapper's Tag, replacing the Tag it had.
  list->SetTag(entries);
}

std::optional<commands::RelatedFolder> SessionItemPageCommands::FolderClass(const std::string& alias) {
  const stores::FolderClassPtr folderClass = stores::FolderClassOf(p_.folderClasses.FolderClassByAlias(alias));
  if (!folderClass) return std::nullopt;
  commands::RelatedFolder folder;
  // Taken from the class that was found and not from the argument, so the caller gets the folder
  // set's own spelling.
  folder.alias = folderClass->FolderAlias();
  // An error while reading the folder or its StoreID is tolerated: the result is still returned,
  // with an empty storeId. Callers therefore can't take a returned folder as proof of a known
  // store.
  Try([&] { folder.storeId = GetMember(folderClass->Folder(), "StoreID").ToString(); });
  return folder;
}

Variant SessionItemPageCommands::FindRelatedItems(const std::string& searchKey, const std::string& alias,
                                                  const Variant& parent) {
  // The query takes a collection of aliases, so the single alias is wrapped in a collection of
  // one.
  auto aliases = Collection::Create();
  aliases->Add(Variant(alias));
  return p_.queries.FindRelatedItems(searchKey, Variant(std::static_pointer_cast<Object>(aliases)), parent);
}

std::vector<Variant> SessionItemPageCommands::FindRelatedItemsOfKeys(
    const std::vector<std::pair<std::string, Variant>>& searches, const std::string& alias) {
  auto aliases = Collection::Create();
  aliases->Add(Variant(alias));
  std::vector<links::AssociationQueries::RelatedSearch> asked;
  asked.reserve(searches.size());
  // Keeps the order of the searches, one request for each pair, duplicates included; the one alias
  // applies to them all.
  for (const auto& [key, parent] : searches) asked.push_back({key, parent});
  return p_.queries.FindRelatedItemsOfKeys(asked, Variant(std::static_pointer_cast<Object>(aliases)));
}

std::string SessionItemPageCommands::DisplayName(const Variant& message) { return RelatedNameOfStored(message); }

namespace {

// The name a related item is listed under: its display name, else its
// subject; a CDO message's subject is its stored message's, read without a
// call by name.
std::string ListedName(const mapi::Message& stored, const cdo::Message* cdoMessage, const Variant& message) {
  std::string name = stored.GetString(mapi::tags::PR_DISPLAY_NAME);
  if (!name.empty()) return name;
  // An activity without a display name and with the subject "Call back" is listed as "Call back".
  // Only a message that is not a CDO message needs the automation call here.
  return cdoMessage ? stored.GetString(mapi::tags::PR_SUBJECT) : GetMember(message, "Subject").ToString();
}

}  // namespace

std::string RelatedNameOfStored(const Variant& message) {
  // Most related items are activities, which have no display name: asking
  // the message itself answers "none" without the error the Fields
  // collection raises for a missing field.
  auto* source = message.HoldsObject() ? dynamic_cast<mapi::MessageSource*>(message.AsObject().get()) : nullptr;
  // Stays null both for an object that is no message source and for a source without a stored
  // message; the two cases share the fallback below.
  const mapi::MessagePtr stored = source ? source->SourceMessage() : nullptr;
  if (!stored) return commands::RelatedDisplayName(message);
  return ListedName(*stored, nullptr, message);
}

commands::RelatedItemsSession::ListedMessage RelatedListedOfStored(const Variant& message) {
  // A CDO message's Subject and ID are its stored message's subject and
  // entry id: read here without a call by name and its Variant each.
  cdo::Message* cdoMessage = cdo::AsMessage(message);
  commands::RelatedItemsSession::ListedMessage listed;
  // Without a CDO message the name may still come from a stored message, but the ID has to be
  // asked for by name.
  if (!cdoMessage) {
    listed.name = RelatedNameOfStored(message);
    listed.id = GetMember(message, "ID").ToString();
    return listed;
  }
  const mapi::MessagePtr& stored = cdoMessage->Msg();
  // The stored message is dereferenced without a null test, so this path relies on a CDO message
  // having one.
  listed.name = ListedName(*stored, cdoMessage, message);
  listed.id = stored->EntryIdHex();
  return listed;
}

std::string SessionItemPageCommands::TabFolderAlias(const Variant& tabPages) {
  auto* pages = tabPages.HoldsObject() ? dynamic_cast<modCommandBar::MultiPageWrapper*>(tabPages.AsObject().get())
                                       : nullptr;
  // An object that is not a multipage wrapper, or one whose Folder is not set, gives an empty
  // alias, and the alias lookup is not called.
  if (!pages || !pages->Folder().HoldsObject()) return {};
  return p_.folderAliases.GetAliasByFolder(pages->Folder());
}

Variant SessionItemPageCommands::NewMail() {
  return CallMember(p_.objects.Application, "CreateItem", {Variant::Long(kItemPageNewMail)});
}

Variant SessionItemPageCommands::ActiveInspector() {
  // Outlook answers Nothing when no inspector window is open, so callers have to expect a result
  // without an object.
  return CallMember(p_.objects.Application, "ActiveInspector");
}

}  // namespace qv::session
