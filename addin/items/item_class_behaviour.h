#pragma once
// What a wrapper class adds to the item wrappers' common road: one hook per
// place where a class does more than the contract (its preparations before
// the shared opening, which property changes it hands on, its work around the
// shared write, its Send, its AttachmentAdd and its Close). The defaults are
// the contract's own behaviour - nothing added - and a class whose own
// behaviour is not given keeps them. A class's behaviour is one object of its
// own file per session, made with the neighbours it needs and given to the
// wrappers through ItemClassBehaviours; what it keeps between events lives in
// the wrapper's members, so one object serves every window of its class.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::items {

class ItemWrapper;

class ItemClassBehaviour {
 public:
  virtual ~ItemClassBehaviour() = default;
  // An item event the class runs wholly in an order of its own, where no
  // hook below can say it (the journal entry's and the meeting request's
  // roads): True when the class handled it, having set Cancel (the first
  // argument) itself; the common road then stays out. False leaves the
  // event to the common road.
  virtual bool HandleEvent(ItemWrapper&, std::string_view, Args&) const { return false; }
  // Open: the class's own preparations of the item, after the KillItem
  // test and before SetAssociated.
  virtual void PrepareOpen(ItemWrapper&) const {}
  // Open, right after PrepareOpen: True refuses the window (its opening is
  // cancelled and the wrapper goes with it); what shows in its place, if
  // anything, is the class's to show here.
  virtual bool RefusesOpen(ItemWrapper&) const { return false; }
  // Open: whether the window opens even when SetAssociated answers False
  // (the item it was opened from could not be saved); by default it does
  // not.
  virtual bool OpensWhateverSetAssociatedSays(const ItemWrapper&) const { return false; }
  // Open, once SetAssociated has found the item the window was opened from
  // (Associated) and before the shared opening work.
  virtual void AfterSetAssociated(ItemWrapper&) const {}
  // Open, after SetAssociated and the public copies' test of their contact:
  // True when the class has shown another item in this window's place; the
  // opening is then cancelled and the wrapper goes with it.
  virtual bool OpensElsewhere(ItemWrapper&) const { return false; }
  // Open: the class's last steps, once the window is open (OpenEvent True).
  virtual void OpenDone(ItemWrapper&) const {}
  // Open: whether the form's controls are bound also for a wrapper with an
  // empty Alias (outside the system folders).
  virtual bool BindsControlsOutsideSystemFolders(const ItemWrapper&) const { return false; }
  // Open: whether the window's tab pages are built (InitializeMultiPage).
  virtual bool BuildsTabPages(const ItemWrapper&) const { return true; }
  // Open, once the command-bar builder is made and before the window's own
  // wrapper: the class's own work on the opened window (its views, the
  // client's buttons it takes away).
  virtual void FinishOpen(ItemWrapper&) const {}
  // PropertyChange (custom False) and CustomPropertyChange (custom True),
  // before anything is noted: False passes the change over altogether (not
  // marked, not logged, not handed on).
  virtual bool NotesChange(ItemWrapper&, const std::string&, bool /*custom*/) const { return true; }
  // Whether a noted change is recorded on the pending field changes.
  virtual bool LogsChange(ItemWrapper&, const std::string&, bool /*custom*/) const { return true; }
  // After every change, whatever became of it.
  virtual void ChangeDone(ItemWrapper&, const std::string&) const {}
  // Open, once CommonAssociatedOpenEvent let the window open (the classes
  // that call it).
  virtual void AfterAssociatedOpen(ItemWrapper&) const {}
  // PropertyChange and CustomPropertyChange: whether the change, once noted
  // (ItemChanged, LogFieldChanges), goes on to the shared property-change
  // handler.
  virtual bool HandsChangeOn(ItemWrapper&, const std::string&) const { return true; }
  // The same for a user property's change (CustomPropertyChange); by
  // default as for a built-in one.
  virtual bool HandsCustomChangeOn(ItemWrapper& wrapper, const std::string& name) const {
    return HandsChangeOn(wrapper, name);
  }
  // Write: whether a class that does not run the shared write still asks
  // for the right to change the item before its own write steps (the
  // classes that run it always ask).
  virtual bool AsksRightToChange(const ItemWrapper&) const { return false; }
  // Write: True lets the save go on untouched, as for a read-only window
  // (a form being designed ...): no check, no message.
  virtual bool LeavesWriteAlone(ItemWrapper&) const { return false; }
  // Write, for an item the write handles, after the right to change it was
  // found: True refuses the save (the class has told the user why);
  // ItemChanged is lowered. Raising refuses nothing.
  virtual bool RefusesWrite(ItemWrapper&) const { return false; }
  // Write, for an item the write handles, after the right to change it was
  // found: the class's first-save associations and links before the shared
  // write. Raising cancels nothing; the step is passed over.
  virtual void BeforeSharedWrite(ItemWrapper&) const {}
  // Write, before its own tests: the class may refuse the save (Cancel) or
  // let it go on without the wrappers' write.
  enum class WriteGate : std::uint8_t { Common, Refuse, PassOver };
  virtual WriteGate GateWrite(ItemWrapper&) const { return WriteGate::Common; }
  // Write: the class's work after its shared write steps (the link fields
  // rewritten, the tab pages refreshed ...), before ItemChanged and NewItem
  // are lowered.
  virtual void AfterSharedWrite(ItemWrapper&) const {}
  // Write of a class whose write is its own: its answer (whether the save is
  // cancelled) stands for the common write's; nothing keeps the common write.
  virtual std::optional<bool> OwnWrite(ItemWrapper&) const { return std::nullopt; }
  // Send: the class's own sending work, after the window wrapper was told
  // and the shared send handler ran.
  virtual void Send(ItemWrapper&) const {}
  // Send and Close, before anything: True cancels them (the window stays
  // open) while the class is busy with the item.
  virtual bool HoldsBack(ItemWrapper&) const { return false; }
  // AttachmentAdd, of the classes that hear it.
  virtual void AttachmentAdd(ItemWrapper&, const Variant&) const {}
  // Close, first of all (the window's own close, not one a handler makes of
  // it): the class settles the item's unsaved changes itself. GoOn: the
  // close goes on and the client settles them as it would; Cancel: the
  // window stays open; Save and Drop: the close goes on and ends by closing
  // the window saving them or without them, so that the client does not
  // ask about them again.
  enum class CloseSettlement : std::uint8_t { GoOn, Cancel, Save, Drop };
  virtual CloseSettlement SettlesClose(ItemWrapper&) const { return CloseSettlement::GoOn; }
  // Close: the class's own first steps, before the common core.
  virtual void PrepareClose(ItemWrapper&) const {}
  // Close: the class's own closing work, after the common core and before
  // the wrapper ends (CloseItem).
  virtual void Close(ItemWrapper&) const {}
  // Open: whether the window gets the product's command bar.
  virtual bool BuildsCommandBar(ItemWrapper&) const { return true; }
  // Write: after GateWrite, on every way out of a Write the wrapper
  // handles (a refused one included).
  virtual void WriteEnded(ItemWrapper&) const {}
  // Send, first of all: True cancels the sending.
  virtual bool RefusesSend(ItemWrapper&) const { return false; }
  // The Alias member was assigned (by the routing, as the window is set up).
  virtual void AliasAssigned(ItemWrapper&) const {}
  // The class-only methods: SetSubject (appointments and tasks) and
  // xVerifyAssociation (associations). A class whose own behaviour is not
  // given says so (91, runtime::NotBuiltYet) rather than pass for done.
  virtual void SetSubject(ItemWrapper&) const;
  virtual bool VerifyAssociation(ItemWrapper&, const Variant& other) const;
};

// The contract's behaviour: nothing added.
const ItemClassBehaviour& CommonClassBehaviour();

struct ItemWrapperKind;

// The behaviour of each class of a session, by class name; a class given
// none keeps the contract's.
class ItemClassBehaviours {
 public:
  using Entry = std::pair<std::string_view, const ItemClassBehaviour*>;
  ItemClassBehaviours() = default;
  // Raises 5 for a name that is no item wrapper class.
  ItemClassBehaviours(std::initializer_list<Entry> entries);
  void Use(std::string_view className, const ItemClassBehaviour& behaviour);
  const ItemClassBehaviour& For(const ItemWrapperKind& kind) const;

 private:
  static constexpr std::size_t kClasses = 11;
  std::array<const ItemClassBehaviour*, kClasses> byRow_{};
};

}  // namespace qv::items
