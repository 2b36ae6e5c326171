#pragma once
// What a command sees of one click on a product button: the clicked control
// (Ctrl), the wrapper that heard it (its wrapped button, owner and ItemID),
// the click's CancelDefault and the bar name of the hand-off. Tag, Id,
// Caption and Parameter are read from the clicked control each time they
// are asked for, because a command may change them (and the chain reads
// them again after it).
#include <cstdint>
#include <string>

#include "platform/automation/variant.h"

namespace qv::commands {

class CommandBarButton;

// The owner of a wrapper, told apart by the owner's type name.
enum class OwnerKind {
  kNone,               // no owner (or the owner has gone)
  kComboBox,           // "CommandBarComboBox"
  kExplorerWrapper,    // "clsExplorer"
  kExplorer,           // "Explorer", the client's own explorer
  kItemWrapper,        // any other "cls*" name: an item wrapper
  kOther,              // anything else
};

// The kind of an owner by its type name.
OwnerKind OwnerKindOf(const Variant& owner);

// The bar names of the hand-offs to the general dispatcher: the two early
// ones pass the product bar's name, the one at the end of the item-window
// commands an empty name.
inline constexpr const char* kQuorvelBarName = "QuorvelCommandBar";

class ButtonClick {
 public:
  ButtonClick(CommandBarButton& wrapper, const Variant& clicked, bool& cancel)
      : control(clicked), cancelDefault(cancel), wrapper_(wrapper) {}

  CommandBarButton& Wrapper() const { return wrapper_; }
  // The button the wrapper holds (oCommandBarButton); Nothing once the
  // wrapper was told to hear no more clicks.
  Variant Button() const;
  // The wrapper's owner (ParentItemClass) and its kind.
  Variant Owner() const;
  OwnerKind Kind() const;
  // The EntryID of the owning item's window, as the bar builders gave it
  // ("" for explorer buttons).
  std::string ItemID() const;

  // The clicked control's Tag, Id, Caption and Parameter, read now ("" or 0
  // when the control cannot be read).
  std::string Tag() const;
  std::int32_t Id() const;
  std::string Caption() const;
  std::string Parameter() const;
  // Whether the clicked control is one of the client's built-in controls.
  bool BuiltIn() const;

  // Ctrl: a command may put another control in its place (the search
  // window's opening hands one back).
  Variant control;
  // The Click event's by-reference flag: True stops the client's own action
  // of a built-in button.
  bool& cancelDefault;
  // The bar name of the hand-off that reached the dispatcher.
  std::string barName;
  // The EntryID of the owner's item as the first stage's window guard noted
  // it (the item-window commands reuse it).
  std::string ownerEntryId;

 private:
  CommandBarButton& wrapper_;
};

}  // namespace qv::commands
