#pragma once
// clsCommandBarButton: the one wrapper of a product button (and of every
// built-in button the add-in takes over). It holds the button and sinks its
// Click, refers to its owner (ParentItemClass; an owner of the program's
// classes, type name like "cls*", keeps the wrapper in its Controls, so the
// wrapper does not keep the owner alive) and the owning item's ItemID. A
// click goes to the first stage (ButtonClickHandler); the commands call the
// wrapper's services (ClearPrimaryKey, AddSelectionAsLinks,
// GetAssociatedItemFromViewControl) by name or through WrapperServices.
//
// The client raises a click to the sinks of every button of the same
// command in every window; each wrapper runs the first stage, whose guards
// let only the wrapper of the active window act.
#include <memory>
#include <string>
#include <string_view>

#include "addin/commandbars/control_builder.h"
#include "addin/inspectors/common_open_handler.h"
#include "addin/runtime/addin_objects.h"
#include "platform/automation/events.h"
#include "platform/automation/object.h"

namespace qv::commands {

class CommandBarButton;

// The first stage of a click (the wrapper's own click handler).
class ButtonClickHandler {
 public:
  virtual ~ButtonClickHandler() = default;
  // `control` is the clicked control (Ctrl), which may be another button of
  // the same command than the wrapper's own. Never raises.
  virtual void ButtonClicked(CommandBarButton& wrapper, const Variant& control, bool& cancelDefault) = 0;
};

// The wrapper's services that commands call on the clicked button's
// wrapper.
class WrapperServices {
 public:
  virtual ~WrapperServices() = default;
  // The primary-key and parent fields of `item` that name `parentItem`
  // (of folder alias `alias`) emptied; the item is not saved.
  virtual void ClearPrimaryKey(const Variant& item, const std::string& alias, const Variant& parentItem) = 0;
  // The items selected in the active explorer's contact folder linked to
  // `item`.
  virtual void AddSelectionAsLinks(CommandBarButton& wrapper, const Variant& item) = 0;
  // The item selected on the tab page of `itemClass` (an item wrapper;
  // Nothing means the wrapper's own owner), opened through the view
  // control; Nothing when there is none. `vcOpen` asks the new-window
  // routing to hand the item back without routing its window.
  virtual Variant GetAssociatedItemFromViewControl(CommandBarButton& wrapper, const Variant& itemClass,
                                                   bool& vcOpen) = 0;
};

// Until the services are built: nothing is changed and nothing is found.
class NoWrapperServices final : public WrapperServices {
 public:
  void ClearPrimaryKey(const Variant&, const std::string&, const Variant&) override {}
  void AddSelectionAsLinks(CommandBarButton&, const Variant&) override {}
  Variant GetAssociatedItemFromViewControl(CommandBarButton&, const Variant&, bool&) override {
    return Variant::Nothing();
  }
};

class CommandBarButton : public Object, public runtime::WrapperFace, private EventListener {
 public:
  // `alive` expires with the session: a click that reaches a wrapper
  // afterwards does nothing.
  CommandBarButton(ButtonClickHandler& handler, WrapperServices& services, std::weak_ptr<void> alive)
      : handler_(handler), services_(services), alive_(std::move(alive)) {}
  std::string TypeName() const override { return "clsCommandBarButton"; }
  const MemberTable& Members() const override;

  // runtime::WrapperFace: GetClassItem, SetObject, ParentItemClass, ItemID.
  bool Answers(runtime::WrapperMember member) const override;
  Variant ClassItem() const override { return button_; }
  // Binds the wrapper to the button and sinks its Click; Nothing (or an
  // object that is no command-bar control) stops the clicks.
  void SetObject(const Variant& object) override;
  Variant ParentItemClass() const override;
  // Also puts the wrapper into a program owner's Controls.
  void SetParentItemClass(const Variant& owner) override;
  std::string ItemID() const override { return itemId_; }
  void SetItemID(const std::string& id) override { itemId_ = id; }

  // The owner without joining its Controls (a builder that keeps the
  // wrapper itself).
  void KeepParent(const Variant& owner);
  // A Tag of the wrapper's own, kept for the builders that read it back.
  Variant tag = Variant();

  WrapperServices& Services() const { return services_; }

  // The click as the client raises it: Click(Ctrl, CancelDefault).
  void Clicked(const Variant& control, bool& cancelDefault);

 private:
  // The button's Click (the client's own button raises it to its
  // listeners).
  void OnEvent(std::string_view event, Args& args) override;

  ButtonClickHandler& handler_;
  WrapperServices& services_;
  std::weak_ptr<void> alive_;
  Variant button_ = Variant::Nothing();
  Connection click_;
  std::string itemId_;
  std::weak_ptr<Object> parent_;
};

// Makes the wrappers: for the control builder (the explorer bars and the
// item windows' bars), for the common open handler (a new, unbound one) and
// for the explorer's bar builders (bound and joined to its owner).
class CommandBarButtons final : public modCommandBar::ButtonWrappers, public inspectors::ItemButtonWrappers {
 public:
  CommandBarButtons(ButtonClickHandler& handler, WrapperServices& services)
      : handler_(handler), services_(services) {}
  // modCommandBar::ButtonWrappers: bound to `control`, `parent` joined (or
  // only kept), `itemId` kept.
  Variant NewButtonWrapper(const Variant& control, const Variant& parent, const std::string& itemId,
                           bool join) override;
  // inspectors::ItemButtonWrappers: unbound; SetObject, ParentItemClass and
  // ItemID follow by name.
  Variant NewButtonWrapper() override;
  // Bound to `control`, joined to `owner`.
  void WrapButton(const Variant& control, const Variant& owner);

 private:
  ButtonClickHandler& handler_;
  WrapperServices& services_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv::commands
