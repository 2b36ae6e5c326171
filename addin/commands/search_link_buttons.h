#pragma once
// The link buttons of a search window ("&Link and Close", Tag "QV CLink";
// "Link Item(s)", Tag "QV Link"). What becomes of the items the user picked
// there is the affair of the control that opened the search
// (clsGeneral.ActiveFormControl):
//  - a link-to button ("QV Link to*", "QV CLink to*") links the selected
//    contacts to the item being edited, and each contact's primary company
//    with them (path A);
//  - an association button ("cmdassociat*entity", "quorvel search*") makes
//    an association item between the item (or the item an association form
//    stands for) and each selected item (path C);
//  - any other control returns the one selected item into the asking
//    window's item: the control's Tag copies fields and links, and, unless
//    it says "commonfields=false", the common contact fields and the filled
//    custom fields follow (path B).
// The clicked button decides what becomes of the window: "* CLink" closes
// it, "QV Link" brings it back to the front.
#include <string>

#include "addin/commands/command_families.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/status_cancel.h"
#include "platform/automation/variant.h"

namespace qv::commands {

inline constexpr const char* kSingleSelectionPrompt =
    "You may only make a single selection when performing this action!";
inline constexpr const char* kRecipientQuestion = "Add Contact as a Recipient to this Appointment?";
inline constexpr const char* kLinkedToItselfPrompt = "This item cannot be linked to itself!";
inline constexpr const char* kItemLinksCaption = "Quorvel Item Links";

// What the asking control's Tag does with the chosen items.
enum class SearchLinkPath {
  LinkContacts,  // a link-to button: the selected contacts are linked
  Associate,     // an association button: association items are made
  ReturnItem,    // any other control: the one selected item is returned
};

// The path for the asking control: its Tag like "QV Link to*" or
// "QV CLink to*" (any case) links; a Name like "cmdassociat*entity" or a Tag
// like "quorvel search*" (any case) associates - a control without a Name
// is judged by its Caption, one with neither returns, and one whose test
// fails associates; anything else returns.
SearchLinkPath SearchLinkPathOf(const Variant& control);

// Whether the common contact fields follow the returned item: a control
// without a Tag does not; an empty Tag, or one without "commonfields=", does;
// otherwise the option (blanks removed, any case) must be "true".
bool SearchLinkCopiesCommonFields(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                                  const Variant& control);

// What returning one item asks of the form controls and the links. Each may
// raise.
class SearchLinkServices {
 public:
  virtual ~SearchLinkServices() = default;
  // ReturnValueFromTag(chosen, target): the asking control's Tag applied.
  virtual bool ReturnValueFromTag(const Variant& chosen, const Variant& target) = 0;
  // ClientObject.WriteCommonContactFields(from, to, False).
  virtual void WriteCommonContactFields(const Variant& from, const Variant& to) = 0;
  // modQVL.ReturnCustomFields(source, target): filled custom fields into
  // the target's empty ones.
  virtual void ReturnCustomFields(const Variant& source, const Variant& target) = 0;
};

// What linking and associating ask of the item wrappers, the links, the
// mail, the folder set and the item fields. Each may raise.
class SearchLinkPorts {
 public:
  virtual ~SearchLinkPorts() = default;
  // GetItemClassFromItem(item, False): the live item wrapper, or Nothing.
  virtual Variant ItemWrapperOf(const Variant& item) = 0;
  // SetItemEventManager(item, text, force): without `force` only an empty
  // text is replaced.
  virtual void SetItemEventManager(const Variant& item, const std::string& text, bool force) = 0;
  // The contact's SMTP address (GetSMTPAddress of its safe item).
  virtual std::string SmtpAddress(const Variant& contact) = 0;
  // The appointment's recipients resolved through its safe item; False
  // when there is no safe item.
  virtual bool ResolveRecipients(const Variant& appointment) = 0;
  // AddAttendee(appointment, address, True).
  virtual void AddAttendee(const Variant& appointment, const std::string& address) = 0;
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // The session's alias of the companies folder.
  virtual std::string AccountsAlias() = 0;
  // The user's field prefix ("qv").
  virtual std::string Prefix() = 0;
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
  // ClientObject.GetItemFromID with the StoreID of the session's root.
  virtual Variant ItemFromID(const std::string& entryId) = 0;
  // ClientObject.GetFolderClassByItem, or Nothing.
  virtual Variant FolderClassByItem(const Variant& item) = 0;
  // The EntryID of the first row of the item's link recordset, "" when it
  // has none.
  virtual std::string FirstLinkedEntryID(const Variant& item) = 0;
  // The mail client's NameSpace GetItemFromID(entryId, storeId).
  virtual Variant NamespaceItem(const std::string& entryId, const std::string& storeId) = 0;
  // The mailbox copy of a public appointment or task, or Nothing.
  virtual Variant MailboxItemFromPublic(const Variant& item) = 0;
  // ClientObject.CreateAssociationItem(associating, associated, association
  // item or Nothing, save, update-if-exists True, no wrapper, check-only
  // False, write-key-field True).
  virtual void CreateAssociationItem(const Variant& associating, const Variant& associated,
                                     const Variant& associationItem, bool save) = 0;
  // The wrapper's common property-change handling for "Links", then the
  // item's link fields rebuilt (UpdateQvLinks(item, False, False)).
  virtual void LinksChanged(const Variant& wrapper, const Variant& item) = 0;
  // The guarded message pump.
  virtual void DoEvents() = 0;
  // Makes the top-level window of that caption topmost.
  virtual void SetWindowTopMost(const std::string& caption) = 0;
};

struct SearchLinkNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application, clsGeneral.
  runtime::SessionObjects& objects;
  // The search-window reference, dropped when the window closes.
  shell::ShellSession& shell;
  runtime::MessageBoxes& boxes;
  runtime::StatusWindow& status;
  stores::StatusCancel& cancel;
  runtime::Translator& translator;
  inspectors::FolderClassesByAlias& folderClasses;
  inspectors::ItemLinking& linking;
  SearchLinkServices& services;
  SearchLinkPorts& ports;
};

class SearchLinkButtons final : public SearchWindowLinkButtons {
 public:
  explicit SearchLinkButtons(const SearchLinkNeighbours& neighbours) : n_(neighbours) {}

  // The clicked control's Tag decides what becomes of the window.
  void LinkButtonClick(ButtonClick& click) override;

  // A click of a button tagged `tag` in the search window whose wrapper is
  // `owner`. Every failing step is passed over; `cancelDefault` becomes True
  // when the window was closed.
  void Click(const Variant& owner, const std::string& tag, bool& cancelDefault);

 private:
  void RestoreAskingControl(const Variant& owner);
  // False when the click ends at once (more than one item selected).
  bool ReturnSelectedItem(const Variant& control, const Variant& selection);
  Variant ReturnTarget(const Variant& control);
  void LinkContacts(const Variant& owner, const Variant& explorer, const Variant& selection);
  void LinkPrimaryCompany(const Variant& explorer, const Variant& item, const Variant& contact);
  // False when the click ends at once (the item could not be saved).
  bool Associate(const Variant& owner, const Variant& explorer, const Variant& control, const std::string& tag,
                 Variant& selection);
  void ShowProgress(std::int32_t count, bool withCancel);
  void CloseSearchWindow(const Variant& owner, const Variant& explorer);
  void ClosingSteps(const Variant& owner, const Variant& explorer, const std::string& tag, bool& cancelDefault);

  SearchLinkNeighbours n_;
};

}  // namespace qv::commands
