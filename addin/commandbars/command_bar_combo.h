#pragma once
// The wrapper of every combo box the add-in puts on a command bar
// (clsCommandBarComboBox): it keeps the client's combo box with its Change
// followed, the class that owns the control (normally the item wrapper of
// the window), the owner's ItemID and a Collection of hidden values, one per
// entry of the list: "<shown text>;<EntryID>;<StoreID>". What a choice does
// is decided by the combo's Tag, in any case: it writes a field of the open
// item, switches the form's view control, links the chosen contact or the
// chosen recent item, and offers to add it as an attendee or recipient.
#include <memory>
#include <string>

#include "addin/inspectors/contact_recipients.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv::modCommandBar {

// Adding an address to an item's recipients (a required attendee of an
// appointment, a To recipient of a mail or post), through the item's own
// recipients, resolved.
class RecipientEntry {
 public:
  virtual ~RecipientEntry() = default;
  virtual void AddAttendee(const Variant& item, const std::string& address, bool resolve) = 0;
  virtual void AddMailItemRecipient(const Variant& item, const std::string& address, bool resolve,
                                    const std::string& displayName) = 0;
};

// What a choice asks of the client and the rest of the add-in that no
// shared role answers.
class ComboChoiceSources {
 public:
  virtual ~ComboChoiceSources() = default;
  // The number of the client's explorer windows.
  virtual std::int32_t ExplorerCount() = 0;
  // The item of the client's active item window; Nothing without one.
  // Raises when it cannot be read.
  virtual Variant ActiveInspectorItem() = 0;
  // SafeEntryID.
  virtual std::string SafeEntryID(const Variant& object) = 0;
  // The user-property prefix ("qv" by default).
  virtual std::string Prefix() = 0;
  // WriteUserProperty(item, name, text, text type); nothing is saved.
  virtual void WriteTextProperty(const Variant& item, const std::string& name, const std::string& text) = 0;
  // Whether the item has the user property (never made here), and its value
  // as text.
  virtual bool HasUserProperty(const Variant& item, const std::string& name) = 0;
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  // The alias of the folder class the item's folder has ("" without one).
  virtual std::string FolderAliasOfItem(const Variant& item) = 0;
  // GetAliasByFolder.
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // The recent-items list's GetItemFromRecent; Nothing when none.
  virtual Variant RecentItem(const std::string& text) = 0;
  // UpdateQvLinks(item): the link fields rebuilt, not saved.
  virtual void UpdateQvLinks(const Variant& item) = 0;
  // CreateAssociationItem(associating, associated, no item, save, update if
  // it exists, no class, not only checking, write the key field).
  virtual void CreateAssociationItem(const Variant& associating, const Variant& associated) = 0;
  // The guarded message pump.
  virtual void DoEvents(const Variant& caller) = 0;
};

struct ComboChoiceNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::ItemLookup& lookup;
  inspectors::ItemLinking& linking;
  inspectors::FolderClassesByAlias& folderClasses;
  inspectors::SmtpAddresses& addresses;
  RecipientEntry& recipients;
  ComboChoiceSources& sources;
};

// The association message: a link between the two items is refused where
// their folders are joined by an association folder. Empty when an item's
// name cannot be read.
std::string AssociationMessage(runtime::Translator& translator, const std::string& folderItem,
                               const std::string& ownerName, const std::string& chosenName);

// The name an item gives for the association message: its FullName, else
// CompanyName, else Subject; raises when none can be read.
std::string ItemDisplayName(const Variant& item);

class CommandBarComboWrapper : public Object, public runtime::WrapperFace {
 public:
  explicit CommandBarComboWrapper(const ComboChoiceNeighbours& neighbours);
  ~CommandBarComboWrapper() override;
  std::string TypeName() const override { return "clsCommandBarComboBox"; }
  const MemberTable& Members() const override;

  bool Answers(runtime::WrapperMember member) const override {
    using M = runtime::WrapperMember;
    return member == M::ClassItem || member == M::SetObject || member == M::ParentItemClass || member == M::ItemID;
  }
  Variant ClassItem() const override { return control_; }
  // Keeps the combo box and follows its Change.
  void SetObject(const Variant& object) override;
  Variant ParentItemClass() const override;
  // Also joins the Controls of an owner of the program's classes ("cls*").
  void SetParentItemClass(const Variant& owner) override;
  std::string ItemID() const override { return itemId_; }
  void SetItemID(const std::string& id) override { itemId_ = id; }

  // The hidden values: a Collection, empty from construction on.
  Variant Tag() const { return tag_; }
  void SetTag(const Variant& collection) { tag_ = collection; }
  // The owner kept only as a reference: the owner keeps the wrapper.
  void KeepParent(const Variant& owner);

  // A Change of the combo box (its own: a change of another box with the
  // same Tag is not this wrapper's affair).
  void OnChange(const Variant& combo);

 private:
  void ListChoice(const std::string& key, const Variant& item, const Variant& owner, const std::string& text);
  void RecentChoice(const Variant& item, const Variant& owner, const std::string& text);
  // The folder class joining the chosen item's folder and the owner's, when
  // it has exactly two associations; Nothing otherwise.
  Variant AssociationClass(const std::string& chosenAlias, const Variant& owner);
  void ShowAssociationMessage(const Variant& item, const Variant& chosen, const Variant& owner);
  // The entry chosen in the list traced back to its hidden value: the
  // entry at the chosen position when its shown text is the text; else the
  // first entry of that text.
  bool HiddenValueOfChoice(const Variant& combo, const std::string& text, std::string& entryId,
                           std::string& storeId) const;

  ComboChoiceNeighbours n_;
  Variant control_ = Variant::Nothing();
  std::weak_ptr<Object> parent_;
  std::string itemId_;
  Variant tag_;
  Connection change_;
};

}  // namespace qv::modCommandBar
