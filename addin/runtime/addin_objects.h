#pragma once
// The add-in's own objects as its C++ reaches them. Scripts and forms call
// the add-in's classes by member name; C++ calls them through the faces
// below, reached from the Variant that holds the object with one conversion
// (AsAddinObject). By-name calls stay for the other side that really is
// late-bound: the mail client's items, a form's controls, a script's
// objects, Word.
//
// WrapperFace is what the item wrappers (clsContactItem ...), the control
// wrappers (clsComboBox ..., the explorer bars' clsCommandBarButton), the
// form-script bridge, the item-window wrapper (clsInspector), the explorer
// wrapper (clsExplorer) and the item window's command bar offer each other: their class item, alias, item id,
// event manager and the rest. Each class answers only the members it has,
// as its member table does: a member it lacks raises 438 like a by-name
// call of it would, so a caller that passed over a failing by-name call
// passes over this one the same way. Answers() says beforehand whether it
// has one.
//
// GeneralState and CdoState are the session state object (clsGeneral,
// addin/shell) and the CDO session wrapper (clsCDO, addin/stores) as the
// session objects hold them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/variant.h"

namespace qv::runtime {

[[noreturn]] void RaiseNoAddinObject(const Variant& value);

// The one conversion: the face of the object the value holds, or nullptr
// when the value holds no object, Nothing, or an object without that face.
// The pointer lives as long as the object; the caller keeps the Variant.
// Asked a few hundred times an item window, of the same few classes: the
// cast remembers the last classes' answers (ObjectCast).
template <class Face>
Face* AsAddinObject(const Variant& value) {
  if (!value.HoldsObject()) return nullptr;
  return ObjectCast<Face>(value.AsObject().get());
}

// The same conversion for a caller whose step fails as the by-name call it
// stands for would: raises 91 for Nothing, 424 for a value that is no
// object, and 438 for an object without that face.
template <class Face>
Face& RequireAddinObject(const Variant& value) {
  if (Face* face = AsAddinObject<Face>(value)) return *face;
  RaiseNoAddinObject(value);
}

// The object behind a face, for a caller that hands it on by name (to a
// script, a form, a late-bound call); Nothing for none.
template <class Face>
Variant ObjectOf(const std::shared_ptr<Face>& face) {
  if (!face) return Variant::Nothing();
  ObjectPtr object = std::dynamic_pointer_cast<Object>(face);
  return object ? Variant(std::move(object)) : Variant::Nothing();
}

// The members one wrapper offers another, by the names scripts know them.
enum class WrapperMember : std::uint8_t {
  ClassItem,        // GetClassItem: the item or control wrapped
  ItemID,           // the EntryID the wrapper was opened for
  Alias,            // the folder alias of the wrapper's item
  ParentItemClass,  // a control wrapper's item wrapper
  SetObject,        // binds the control (or item) to wrap
  EventManager,     // the mode the item's event handlers run in
  Associated,       // the item the wrapper's item is associated with
  AssociatedAlias,
  OpenEvent,        // the window's Open has run
  NewItem,
  ItemChanged,
  KillItem,
  UpdateLinks,
  FieldChanges,     // the pending clsFieldChanges, keyed by field
  ShutDown,
  ScriptControl,    // the form script's bridge (clsScriptEvents)
  ScriptGlobals,
  ControlEvents,    // the control-event objects (clsControlEvents)
  QVCommandBar,     // the item window's command bar
  SetSubject,
  ReplyMail,
  OpenMail,
  SearchForm,       // the search window a mail wrapper was opened from
  AskCopy,          // a mail wrapper files its mail again at its close
  AutoSave,         // a mail wrapper saves its mail itself at its close
  ItemCloseEvent,   // the item-window wrapper hears the item's Close ran
  PersonalItem,     // a public copy's mailbox item (PersonalCalendarItem, PersonalTaskItem)
  Controls,         // an item wrapper's bound control wrappers
  ListLoaded,       // a list control wrapper has filled its list
  ActiveInspector,  // the item window an item-window wrapper is bound to
  ExplorerObject,   // GetExplorerObject: an explorer wrapper's window
  SetExplorerObject,
  IsSearchForm,     // an explorer wrapper serves a search window
  IsDefault,        // an explorer wrapper is the one of the client's first explorer
  ViewControl,      // the tab control wrapper's view control name (clsMultiPage)
  SetupQuorvelCommandBar,
};

// The member's name as scripts call it ("GetClassItem", "ItemID" ...).
std::string_view WrapperMemberName(WrapperMember member);

class WrapperFace {
 public:
  virtual ~WrapperFace() = default;

  // Whether this object has the member (its class's member table holds it).
  virtual bool Answers(WrapperMember member) const = 0;

  // Each member below raises 438 where the class lacks it.
  virtual Variant ClassItem() const;
  virtual std::string ItemID() const;
  virtual void SetItemID(const std::string& id);
  // Assigning an item wrapper's alias lets its class hear of it (the
  // contact's name parsing follows).
  virtual std::string Alias() const;
  virtual void SetAlias(const std::string& alias);
  virtual Variant ParentItemClass() const;
  virtual void SetParentItemClass(const Variant& itemWrapper);
  virtual void SetObject(const Variant& object);
  virtual std::string EventManager() const;
  virtual void SetEventManager(const std::string& mode);
  virtual Variant Associated() const;
  // An item runs the class's associated-property work, which sets
  // AssociatedAlias; Nothing is kept as it is.
  virtual void SetAssociated(const Variant& item);
  virtual std::string AssociatedAlias() const;
  virtual void SetAssociatedAlias(const std::string& alias);
  virtual bool OpenEvent() const;
  virtual void SetOpenEvent(bool ran);
  virtual bool NewItem() const;
  virtual void SetNewItem(bool on);
  virtual bool ItemChanged() const;
  virtual void SetItemChanged(bool on);
  virtual bool KillItem() const;
  virtual void SetKillItem(bool on);
  virtual void SetUpdateLinks(bool on);
  virtual Variant FieldChanges() const;
  // Takes a Collection (13 for anything else) or Nothing.
  virtual void SetFieldChanges(const Variant& changes);
  virtual void ShutDown();
  virtual Variant ScriptControl() const;
  virtual Variant ScriptGlobals() const;
  virtual void SetScriptGlobals(const Variant& globals);
  virtual Variant ControlEvents() const;
  virtual Variant QVCommandBar() const;
  virtual void SetSubject();
  virtual void SetReplyMail(bool on);
  virtual void OpenMail(const Variant& item);
  virtual Variant SearchForm() const;
  virtual void SetSearchForm(const Variant& explorer);
  virtual bool AskCopy() const;
  virtual void SetAskCopy(bool on);
  virtual void SetAutoSave(bool on);
  virtual void SetItemCloseEvent(bool ran);
  virtual void SetPersonalItem(const Variant& mailboxItem);
  virtual Variant Controls() const;
  virtual void SetListLoaded(bool loaded);
  virtual void SetActiveInspector(const Variant& window);
  virtual Variant GetExplorerObject();
  virtual void SetExplorerObject(const Variant& explorer);
  virtual bool IsSearchForm() const;
  virtual void SetIsSearchForm(bool on);
  virtual bool IsDefault();
  // The name of the view control a tab control's pages share.
  virtual std::string ViewControl();
  virtual void SetupQuorvelCommandBar();

 protected:
  // Raises 438 naming the member: the class has no such member.
  [[noreturn]] static void Lacks(WrapperMember member);
};

// The item a wrapper of the add-in wraps; Nothing when the value is no such
// wrapper or the wrapper no longer answers (its item moved or deleted).
// Never raises.
Variant WrapperClassItem(const Variant& wrapper);

// A control wrapper joins its owner's Controls when the owner is one of the
// add-in's classes (its type name begins with "cls", in any case), as
// Owner.Controls.Add(wrapper) by name would, raising as that would. A
// window's bars make some forty wrappers at every opening: the owner's own
// collection is added to in C++, not through its names.
void JoinOwnerControls(const Variant& owner, const Variant& wrapper);

// clsGeneral as the add-in's C++ reads and sets it: the root folder, the
// store location, the active item window, and the plain holders the command
// bars, the routing and the search window share (kept here, so that every
// part reads the one value; scripts reach the same fields by name).
class GeneralState {
 public:
  virtual ~GeneralState() = default;

  // The root folder of the active folder set, Nothing before one is chosen.
  virtual Variant QuorvelFolder() = 0;
  // The store location ("", "Mailbox-Online", "Exch-Offline", "PST-Online" ...).
  virtual std::string SetupAs() const = 0;
  virtual void SetSetupAs(const std::string& location) = 0;
  // The item window last activated and its item's EntryID; setting the
  // window takes its current item along.
  virtual Variant ActiveInspector() const = 0;
  virtual void SetActiveInspector(const Variant& inspector) = 0;
  virtual std::string ActiveInspectorID() const = 0;
  // SearchFormItemOpen(oClassItem): whether a search window took the item
  // wrapper's opening.
  virtual bool SearchFormItemOpen(const Variant& itemWrapper) = 0;

  bool ActivateFromFolder = false;
  bool GetItemFromViewControl = false;
  bool SearchFormActive = false;
  std::string CommandBarOpenItem;
  std::string CommandBarOpenAssociated;
  // Plain object holders, Nothing until set.
  Variant CommandBarCtrl = Variant::Nothing();
  Variant Items = Variant::Nothing();
  Variant ActiveFormControl = Variant::Nothing();
};

// clsCDO as the add-in's C++ reads it.
class CdoState {
 public:
  virtual ~CdoState() = default;
  // The logged-on CDO session; Nothing before the logon and after the logoff.
  virtual Variant Session() const = 0;
  // Recomputes the online flag from the client and answers it.
  virtual bool OnLine() = 0;
  // The program-wide MAPIUtils the wrapper holds, or null for a wrapper that
  // keeps none. The tracer asks after every traced call: a virtual call in
  // place of a cross-cast from this interface to the wrapper's class.
  virtual const Variant* HeldMAPIUtils() const { return nullptr; }
};

}  // namespace qv::runtime
