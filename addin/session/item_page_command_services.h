/*
 * Joins four command-session interfaces in one object, so that the commands for a window's linked
 * items work on the same services. The parts struct gathers references to those services, and the
 * session class keeps a copy of it and hands each call to the part concerned. Simple calls are
 * forwarded inline, some with fixed arguments filled in; the others are defined in the source
 * file. The two free functions read names and IDs from found messages and need no session. The
 * class has no state besides its parts, so what one command changes reaches another only through
 * the shared services.
 */
#pragma once
// The session's answers to the item window's commands that work on the
// window's linked items: the linked activities, the replies from a tab
// page, the related list and the new message to the page's contacts.
#include <memory>
#include <optional>
#include <string>

#include "addin/commands/linked_activity.h"
#include "addin/commands/new_message_to_contacts.h"
#include "addin/commands/related_items.h"
#include "addin/commands/reply_commands.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/links/association_queries.h"
#include "addin/links/contact_lookup.h"
#include "addin/mail/selection_helpers.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/session/command_family_services.h"
#include "addin/session/command_services.h"
#include "addin/stores/folder_conversion.h"
#include "platform/outlook/item.h"

namespace qv::session {

// commands::RelatedDisplayName of a found store message, read from the
// message without raising for a missing display name.
std::string RelatedNameOfStored(const Variant& message);
// RelatedNameOfStored and the ID of a found message; a CDO message's are
// read from its stored message, without the calls by name.
commands::RelatedItemsSession::ListedMessage RelatedListedOfStored(const Variant& message);

// Holds references only and owns nothing. Each member must be bound when the struct is made, and a
// list of values without names binds in declaration order, so moving a member means changing the
// places that fill it in. The struct can be copied but not assigned.
struct ItemPageCommandParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::StatusWindow& status;
  SessionCommandClient& client;
  // The tab page and its view control, as the first stage's families find them.
  SessionCommandFamilies& families;
  folders::FolderModel& folderModel;
  // Gives the alias of a folder object, while itemAliases below starts from an item.
  runtime::FolderAliases& folderAliases;
  runtime::ItemFolderAliases& itemAliases;
  inspectors::FolderClassesByAlias& folderClasses;
  runtime::ItemFields& fields;
  runtime::FieldPrefix& prefix;
  runtime::ItemIdentity& identity;
  stores::FolderConversion& conversion;
  inspectors::ItemLinking& linking;
  // Looks up the wrapper of an item that is open; the registry below is used to clear an item's
  // changed mark.
  runtime::OpenItems& openItems;
  inspectors::OpenWrapperRegistry& wrappers;
  inspectors::PropertyChangeHandler& propertyChange;
  links::AssociationQueries& queries;
  links::ContactLookup& contacts;
  mail::SelectionHelpers& selection;
};

// A method here overrides the matching virtual function of every base that declares the same
// signature. A change to one of the shared methods can therefore alter several command families at
// once.
class SessionItemPageCommands final : public commands::LinkedActivitySession,
                                      public commands::TabPageCommandSession,
                                      public commands::RelatedItemsSession,
                                      public commands::NewMessageSession {
 public:
  // Copies the struct, so the argument may be a temporary; the objects it refers to must outlive
  // this session.
  explicit SessionItemPageCommands(const ItemPageCommandParts& parts) : p_(parts) {}

  // Shared.
  void ClearItemChanged(const Variant& item) override { p_.wrappers.ClearItemChanged(item); }
  // Missing stands for an optional argument that was left out, which automation keeps apart from
  // Empty and Nothing.
  void DoEvents() override { p_.families.DoEvents(Variant::Missing()); }
  // The returned pointer is the only handle to the hold, so a caller has to keep it for as long as
  // the hold is wanted; discarding the result gives it up at once.
  std::shared_ptr<void> HoldReads(const Variant& item) override { return outlook::HoldProfileReads(item); }
  std::string DisplayName(const Variant& message) override;
  ListedMessage Listed(const Variant& message) override { return RelatedListedOfStored(message); }
  std::string FolderAliasByItem(const Variant& item) override { return p_.itemAliases.GetFolderAliasByItem(item); }
  std::vector<std::string> FolderAliasesByItems(const std::vector<Variant>& items) override {
    // Passes the whole list in one call, so the item alias service sees all the items together and
    // not one at a time.
    return p_.itemAliases.GetFolderAliasesByItems(items);
  }
  void AddLink(const Variant& item, const Variant& linked) override { p_.linking.AddLink(item, linked); }

  // commands::LinkedActivitySession
  Variant FolderByAlias(const std::string& alias) override { return p_.folderModel.Directory().GetFolderByAlias(alias); }
  std::string SafeEntryID(const Variant& item) override { return p_.conversion.SafeEntryID(item); }
  Variant DefaultFolder(std::int32_t which) override { return p_.client.DefaultFolder(which); }
  bool PropertyExists(const Variant& item, const std::string& name) override { return p_.fields.PropertyExists(item, name); }
  std::string FieldText(const Variant& item, const std::string& name) override {
    // Reads through the form field's value and returns its text, so callers get a string whatever
    // type the field has.
    return p_.fields.FormFieldValue(item, name).Text();
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    // The property type is fixed to text, so a number or date has to be turned into a string by
    // the caller first.
    p_.fields.WriteUserProperty(item, name, Variant(value), modQVL::olText);
  }
  Variant SafeBody(const Variant& item) override { return p_.fields.SafeFieldValue(item, Variant("Body")); }
  std::string Prefix() override { return p_.prefix.Prefix(); }
  void LinksChanged(const Variant& item) override;

  // commands::TabPageCommandSession
  Variant TabPages(const Variant& itemWrapper) override { return p_.families.TabPages(itemWrapper); }
  // Searches from an item wrapper, not from a bare item; the first-stage families do the lookup,
  // which keeps both sets of commands on the same rules.
  Variant ControlByName(const Variant& itemWrapper, const std::string& name) override {
    return p_.families.ControlByName(itemWrapper, name);
  }

  // commands::RelatedItemsSession
  Variant RelatedList(const Variant& owner) override;
  void SetListEntries(const Variant& listWrapper, const Variant& entries) override;
  std::string SearchKey(const Variant& item) override { return p_.identity.SearchKey(item); }
  std::optional<commands::RelatedFolder> FolderClass(const std::string& alias) override;
  // Searches for one key in one folder alias. Use the next method for several keys, since it hands
  // them to the queries in a single call.
  Variant FindRelatedItems(const std::string& searchKey, const std::string& alias, const Variant& parent) override;
  std::vector<Variant> FindRelatedItemsOfKeys(const std::vector<std::pair<std::string, Variant>>& searches,
                                              const std::string& alias) override;

  // commands::NewMessageSession
  Variant ViewControlItems(const Variant& viewControl) override {
    // Nothing fills the second argument, so the selection is asked for with the view control
    // alone.
    return p_.selection.GetViewControlItems(viewControl, Variant::Nothing());
  }
  std::string TabFolderAlias(const Variant& tabPages) override;
  Variant SafeItem(const Variant& item) override {
    // Needed as an argument for the call; its value afterwards is dropped, so callers of this
    // method receive the item and no word about saving.
    bool save = false;
    return p_.identity.SafeItem(item, save);
  }
  Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) override {
    return p_.contacts.FindContactByEMailAddress(address, alias);
  }
  // The order is target first, then source; swapping the two would write the links to the wrong
  // item.
  void AddPrimaryLinks(const Variant& to, const Variant& from) override { p_.linking.AddPrimaryLinks(to, from); }
  Variant NewMail() override;
  Variant ActiveInspector() override;

 private:
  // A copy of the references, not of the services, so changes made to a service elsewhere are seen
  // here.
  ItemPageCommandParts p_;
};

}  // namespace qv::session
