#pragma once
// What the command bars' module needs of modules built after it.
#include "addin/commandbars/command_bar_combo.h"
#include "addin/commands/command_bar_button.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/mail/recipient_entry.h"
#include "addin/session/command_bar_services.h"
#include "addin/session/post_load_steps.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

// Whether the start-up found the client's Outlook Bar pane: the hub's,
// which the Outlook Bar group (made before the hub) asks.
class OutlookBarPanePort final : public OutlookBarPaneNote {
 public:
  explicit OutlookBarPanePort(PortList& ports) : port(ports, "OutlookBarPane") {}
  bool OutlookBarPaneFound() override { return port->OutlookBarPaneFound(); }

  Port<OutlookBarPaneNote> port;
};

// The common property-change handler of the item events, which fills the
// links bar's Links list.
class LinksFillingPort final : public LinksFilling {
 public:
  explicit LinksFillingPort(PortList& ports) : port(ports, "LinksFilling") {}
  void FillLinks(const Variant& itemWrapper, const Variant& owner) override {
    port->CommonPropertyChangeEventHandler("Links", itemWrapper, owner);
  }

  Port<inspectors::PropertyChangeHandler> port;
};

// The mail's recipient and attendee entry, made after this module. A text it
// refuses adds nothing, which the Recent box's choice leaves at that.
class RecipientEntryPort final : public modCommandBar::RecipientEntry {
 public:
  explicit RecipientEntryPort(PortList& ports) : port(ports, "RecipientEntry") {}
  void AddAttendee(const Variant& item, const std::string& address, bool resolve) override {
    port->AddAttendee(item, address, resolve);
  }
  void AddMailItemRecipient(const Variant& item, const std::string& address, bool resolve,
                            const std::string& displayName) override {
    port->AddMailItemRecipient(item, address, resolve, displayName);
  }

  Port<mail::RecipientEntry> port;
};

// The first stage of a click on a product button: the commands' module,
// made after this one, serves it.
class ButtonClickPort final : public commands::ButtonClickHandler {
 public:
  explicit ButtonClickPort(PortList& ports) : port(ports, "ButtonClicks") {}
  void ButtonClicked(commands::CommandBarButton& wrapper, const Variant& control, bool& cancelDefault) override {
    port->ButtonClicked(wrapper, control, cancelDefault);
  }

  Port<commands::ButtonClickHandler> port;
};

// The button wrapper's services, which the command families serve.
class WrapperServicesPort final : public commands::WrapperServices {
 public:
  explicit WrapperServicesPort(PortList& ports) : port(ports, "WrapperServices") {}
  void ClearPrimaryKey(const Variant& item, const std::string& alias, const Variant& parentItem) override {
    port->ClearPrimaryKey(item, alias, parentItem);
  }
  void AddSelectionAsLinks(commands::CommandBarButton& wrapper, const Variant& item) override {
    port->AddSelectionAsLinks(wrapper, item);
  }
  Variant GetAssociatedItemFromViewControl(commands::CommandBarButton& wrapper, const Variant& itemClass,
                                           bool& vcOpen) override {
    return port->GetAssociatedItemFromViewControl(wrapper, itemClass, vcOpen);
  }

  Port<commands::WrapperServices> port;
};

}  // namespace qv::session::wiring
