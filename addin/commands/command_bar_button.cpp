/*
 * Turns a client button's Click into a call on the first-stage handler and gives commands a live
 * view of that click. The factory methods at the end make a wrapper, bind it to a control and set
 * its owner; from then on a click runs through OnEvent and Clicked to the handler. ButtonClick
 * asks the wrapper for button, owner and ItemID, and the clicked control for the rest. Owner and
 * listener links are weak, so a wrapper lives only while something else holds it.
 */
#include "addin/commands/command_bar_button.h"

#include <utility>

#include "addin/commands/button_click.h"
#include "platform/automation/error.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/control.h"

namespace qv::commands {

// ----- what a command sees of a click -----------------------------------------

OwnerKind OwnerKindOf(const Variant& owner) {
  if (!owner.HoldsObject()) return OwnerKind::kNone;
  const std::string name = Target(owner).TypeName();
  if (name == "CommandBarComboBox") return OwnerKind::kComboBox;
  // The exact names come before the pattern, because "clsExplorer" matches "cls*" too and would be
  // taken for an item wrapper. The pattern test ignores case, so "clsCommandBarButton" and
  // "CLSItem" both give kItemWrapper; the exact tests do not.
  if (name == "clsExplorer") return OwnerKind::kExplorerWrapper;
  if (name == "Explorer") return OwnerKind::kExplorer;
  if (vb::Like(LowerAscii(name), "cls*")) return OwnerKind::kItemWrapper;
  return OwnerKind::kOther;
}

Variant ButtonClick::Button() const { return wrapper_.ClassItem(); }
Variant ButtonClick::Owner() const { return wrapper_.ParentItemClass(); }
OwnerKind ButtonClick::Kind() const { return OwnerKindOf(Owner()); }
std::string ButtonClick::ItemID() const { return wrapper_.ItemID(); }

std::string ButtonClick::Tag() const {
  return ValueOr([&] { return GetMember(control, "Tag").ToString(); }, std::string());
}

std::int32_t ButtonClick::Id() const {
  return ValueOr([&] { return static_cast<std::int32_t>(GetMember(control, "Id").ToLong()); }, 0);
}

std::string ButtonClick::Caption() const {
  return ValueOr([&] { return GetMember(control, "Caption").ToString(); }, std::string());
}

std::string ButtonClick::Parameter() const {
  return ValueOr([&] { return GetMember(control, "Parameter").ToString(); }, std::string());
}

bool ButtonClick::BuiltIn() const {
  return ValueOr([&] { return GetMember(control, "BuiltIn").ToBool(); }, false);
}

// ----- the wrapper ----------------------------------------------------------------

bool CommandBarButton::Answers(runtime::WrapperMember member) const {
  using M = runtime::WrapperMember;
  return member == M::ClassItem || member == M::SetObject || member == M::ParentItemClass || member == M::ItemID;
}

void CommandBarButton::SetObject(const Variant& object) {
  // The old connection goes first, so a wrapper bound again or set to Nothing hears no more of its
  // former button.
  click_ = Connection();
  button_ = object.HoldsObject() ? object : Variant::Nothing();
  auto* control = button_.HoldsObject() ? ObjectCast<office::CommandBarControl>(button_.AsObject().get()) : nullptr;
  // An object that is no command-bar control stays in button_, so ClassItem still returns it
  // although no Click is heard.
  if (!control) return;
  // The wrapper is kept by its owner's Controls (or its builder); the
  // button refers to it without keeping it alive. A wrapper no owner holds
  // yet is connected all the same and never called, as a sink of it was.
  std::weak_ptr<EventListener> listener;
  if (const ObjectPtr self = weak_from_this().lock()) {
    // This pointer shares its count with the wrapper itself, so the weak listener expires when the
    // last holder lets the wrapper go.
    listener = std::shared_ptr<EventListener>(self, static_cast<EventListener*>(this));
  }
  click_ = control->Events().Listen("Click", std::move(listener));
}

void CommandBarButton::OnEvent(std::string_view, Args& a) {
  // handler_ is a plain reference, so the session test has to come before any use of it.
  if (alive_.expired() || a.empty()) return;
  bool cancel = a.size() > 1 && a[1].ToBool();
  Clicked(a[0], cancel);
  // CancelDefault is worked on as a copy and written back, which is how the handler's decision
  // reaches the client. A click raised with one argument starts from False and its result is
  // dropped.
  if (a.size() > 1) a[1] = Variant(cancel);
}

void CommandBarButton::Clicked(const Variant& control, bool& cancelDefault) {
  handler_.ButtonClicked(*this, control, cancelDefault);
}

Variant CommandBarButton::ParentItemClass() const {
  ObjectPtr owner = parent_.lock();
  return owner ? Variant(owner) : Variant::Nothing();
}

void CommandBarButton::KeepParent(const Variant& owner) {
  parent_ = owner.HoldsObject() ? std::weak_ptr<Object>(owner.AsObject()) : std::weak_ptr<Object>();
}

void CommandBarButton::SetParentItemClass(const Variant& owner) {
  KeepParent(owner);
  if (!owner.HoldsObject()) return;
  // shared_from_this needs a wrapper already held by a shared_ptr, as the factory methods make it;
  // on any other it throws.
  runtime::JoinOwnerControls(owner, Variant(shared_from_this()));
}

const MemberTable& CommandBarButton::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    using W = CommandBarButton;
    t.ObjectProperty<W>(
        "GetClassItem", [](W& w) { return w.ClassItem(); }, [](W& w, const Variant& v) { w.SetObject(v); });
    t.ObjectProperty<W>("SetObject", nullptr, [](W& w, const Variant& v) { w.SetObject(v); });
    t.ObjectProperty<W>(
        "ParentItemClass", [](W& w) { return w.ParentItemClass(); },
        [](W& w, const Variant& v) { w.SetParentItemClass(v); });
    t.Property<W>(
        "ItemID", [](W& w) { return Variant(w.ItemID()); }, [](W& w, const Variant& v) { w.SetItemID(v.ToString()); });
    t.Property<W>(
        "Tag", [](W& w) { return w.tag; }, [](W& w, const Variant& v) { w.tag = v; });
    t.Method<W>("ClearPrimaryKey", [](W& w, Args& a) {
      ArgCount(a, 3, 3, "ClearPrimaryKey");
      w.Services().ClearPrimaryKey(a[0], a[1].ToString(), a[2]);
      return Variant();
    });
    t.Method<W>("AddSelectionAsLinks", [](W& w, Args& a) {
      ArgCount(a, 1, 1, "AddSelectionAsLinks");
      w.Services().AddSelectionAsLinks(w, a[0]);
      return Variant();
    });
    // (oItemClass, bReserved, bVCOpen): the third argument is by reference.
    t.Method<W>(
        "GetAssociatedItemFromViewControl",
        [](W& w, Args& a) {
          ArgCount(a, 0, 3, "GetAssociatedItemFromViewControl");
          const Variant itemClass = Arg(a, 0, Variant::Nothing());
          bool vcOpen = a.size() > 2 && !a[2].IsMissing() && a[2].ToBool();
          Variant found = w.Services().GetAssociatedItemFromViewControl(
              w, itemClass.IsMissing() ? Variant::Nothing() : itemClass, vcOpen);
          // The third argument is written back only when the caller passed one; bit 2 in the mask
          // below marks index 2 as by reference.
          if (a.size() > 2 && !a[2].IsMissing()) a[2] = Variant(vcOpen);
          return found;
        },
        std::uint64_t{1} << 2);
    return t;
  }();
  return table;
}

// ----- making wrappers ----------------------------------------------------------------

Variant CommandBarButtons::NewButtonWrapper(const Variant& control, const Variant& parent, const std::string& itemId,
                                            bool join) {
  auto wrapper = std::make_shared<CommandBarButton>(handler_, services_, alive_);
  // Binding waits until make_shared is done: inside the constructor weak_from_this would be empty,
  // and the listener with it.
  wrapper->SetObject(control);
  if (join) {
    wrapper->SetParentItemClass(parent);
  } else {
    // Without the join nothing here but the returned value holds the wrapper, so the caller must
    // keep it or the clicks stop.
    wrapper->KeepParent(parent);
  }
  wrapper->SetItemID(itemId);
  return Variant(ObjectPtr(wrapper));
}

Variant CommandBarButtons::NewButtonWrapper() {
  return Variant(ObjectPtr(std::make_shared<CommandBarButton>(handler_, services_, alive_)));
}

void CommandBarButtons::WrapButton(const Variant& control, const Variant& owner) {
  auto wrapper = std::make_shared<CommandBarButton>(handler_, services_, alive_);
  wrapper->SetObject(control);
  // Nothing is returned, so once this ends the wrapper lives on only if the join made the owner
  // keep it.
  wrapper->SetParentItemClass(owner);
}

}  // namespace qv::commands
