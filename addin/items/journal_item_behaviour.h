#pragma once
// The journal entry's own road (clsJournalItem), in its own order of steps:
//
// Open: one journal entry opens at a time (an Open that starts while
// another entry's runs is refused); an entry opened from an item that is not
// a contact is refused, and one opened from a contact gets the contact and
// the contact's primary items in its links at once. The window's parts and
// the shared opening follow; the window's Check Names command runs; and a
// new entry with an empty subject may take its contact's name as the start
// of its subject ("Journal Subject Default as Name").
// Property changes: the idle mark is down while one is handled; "UnRead" only
// marks the entry changed; a first link added to an entry with an empty
// subject may fill it the same way.
// Write: refused while a change is being handled or without the right to
// change the entry; otherwise the user's name, the first save's ID, users and
// links, the link fields (rebuilt when the links changed or their count no
// longer matches), then the shared write.
// Close: refused while the Open or a change is being handled; an editable
// window of an opened entry is closed through SaveAndCloseInspector.
//
// Decisions of this road: the journal-open mark is held by the Open that set
// it (a refused second Open does not clear it under the first); a window
// whose Open ended in an error still closes (it would otherwise never close);
// the mode word set around the associated opening is put back on every way
// out; keystrokes go only to the entry's own window when it has the focus;
// and the window's part that is not built (its command bar) is passed over
// as on the common road.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addin/inspectors/item_linking.h"
#include "addin/items/item_class_behaviour.h"
#include "platform/automation/object.h"

namespace qv::items {

// What the journal entry's road asks of its neighbours.
class JournalItemNeighbours {
 public:
  virtual ~JournalItemNeighbours() = default;
  // ClientObject.LinkUsers(wrapper, False).
  virtual void LinkUsers(const Variant& wrapper) = 0;
  // UpdateQvLinks(wrapper, True, False): the link fields rebuilt, not saved.
  virtual void UpdateQvLinks(const Variant& wrapper) = 0;
  // CountOfQVLinks: the keys of the item's "qvLinks" other than its own.
  virtual std::int32_t CountOfQVLinks(const Variant& item) = 0;
  // FormFieldValue(item, name) as text.
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  // The prefix of the system's user properties ("qv").
  virtual std::string FieldPrefix() = 0;
  // ClientObject.GetDefaultFieldValue(item, alias) as text: the item's value
  // of the field that names the items of that alias's folder.
  virtual std::string DefaultFieldValue(const Variant& item, const std::string& alias) = 0;
  // The alias of the folder that holds the item (GetAliasByFolder).
  virtual std::string AliasOfItem(const Variant& item) = 0;
  // ClientObject.FormInDesignMode(item).
  virtual bool FormInDesignMode(const Variant& item) = 0;
  // "Journal Subject Default as Name", as the parameters were loaded.
  virtual bool SubjectDefaultAsName() = 0;
  // Whether the window has the keyboard focus (it is the active window).
  virtual bool HasKeyboardFocus(const Variant& window) = 0;
  // Keys in SendKeys notation ("{END}", "%u") to the window with the focus.
  virtual void SendKeys(const std::string& keys) = 0;
};

class JournalItemBehaviour : public ItemClassBehaviour {
 public:
  // `linking`: the contact, and its primary items, in a new entry's links.
  JournalItemBehaviour(JournalItemNeighbours& neighbours, inspectors::ItemLinking& linking)
      : n_(neighbours), linking_(linking) {}
  // Open, PropertyChange, CustomPropertyChange, Write and Close as above.
  bool HandleEvent(ItemWrapper& wrapper, std::string_view event, Args& args) const override;

 private:
  bool OpenEntry(ItemWrapper& wrapper) const;
  // The refusal of an Open: the wrapper goes with the window that does not
  // show.
  bool RefuseOpen(ItemWrapper& wrapper) const;
  // Open's steps from the window's parts on; False when the Open is refused.
  bool SetUpWindow(ItemWrapper& wrapper) const;
  void DefaultSubjectAtOpen(ItemWrapper& wrapper) const;
  void ChangeEntry(ItemWrapper& wrapper, const std::string& name, bool custom) const;
  void DefaultSubjectFromFirstLink(ItemWrapper& wrapper) const;
  bool WriteEntry(ItemWrapper& wrapper) const;
  void WriteSystemEntry(ItemWrapper& wrapper, bool& cancel) const;
  bool CloseEntry(ItemWrapper& wrapper) const;
  // The keys, when the entry's own window has the focus.
  void SendKeysToEntry(ItemWrapper& wrapper, const std::string& keys) const;

  JournalItemNeighbours& n_;
  inspectors::ItemLinking& linking_;
  // The session's journal-open mark: the wrapper whose Open is running.
  mutable const ItemWrapper* opening_ = nullptr;
  // The wrappers whose Write or Close is running: a save or close made of
  // the same entry meanwhile raises the event again and passes through.
  mutable std::vector<const ItemWrapper*> writing_;
  mutable std::vector<const ItemWrapper*> closing_;
};

}  // namespace qv::items
