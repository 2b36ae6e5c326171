#pragma once
// What a button wrapper does for the commands that hold it: clears the
// primary-key fields an item keeps of a parent it is unlinked from, links
// the contacts selected in the active explorer to an item, and opens the
// item selected on an item window's tab page to hand it to the command.
#include <string>

#include "addin/commands/command_bar_button.h"
#include "addin/inspectors/view_control_capture.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// What the services ask of the links, the folder set, the item fields and
// the form controls. Each may raise.
class WrapperServicePorts {
 public:
  virtual ~WrapperServicePorts() = default;
  // ClientObject.GetSearchKey.
  virtual std::string SearchKey(const Variant& item) = 0;
  // FormFieldValue / FormFieldExists / WriteUserProperty on the item.
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  virtual bool FieldExists(const Variant& item, const std::string& name) = 0;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
  // The session's alias of the companies folder ("Companies", "Accounts").
  virtual std::string AccountsAlias() = 0;
  // modQuorvel.AddLink(item, linked): existing links are skipped.
  virtual void AddLink(const Variant& item, const Variant& linked) = 0;
  // The item wrapper's tab-page control (its clsMultiPage), or Nothing.
  virtual Variant TabPages(const Variant& itemWrapper) = 0;
  // modQuorvel.GetControlByName(item wrapper, name).
  virtual Variant ControlByName(const Variant& itemWrapper, const std::string& name) = 0;
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  virtual std::string FolderAliasByItem(const Variant& item) = 0;
  virtual std::string SafeEntryID(const Variant& item) = 0;
  // ClientObject.GetItemFromID with the StoreID of the session's root.
  virtual Variant ItemFromID(const std::string& entryId) = 0;
  // The guarded message pump on behalf of the caller.
  virtual void DoEvents(const Variant& caller) = 0;
};

struct WrapperServiceNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  // The client's Application (the active explorer and item window).
  runtime::SessionObjects& objects;
  // The command side of the view control's capture.
  inspectors::ViewControlCapture& capture;
  WrapperServicePorts& ports;
};

class ButtonWrapperServices final : public WrapperServices {
 public:
  explicit ButtonWrapperServices(const WrapperServiceNeighbours& neighbours) : n_(neighbours) {}

  void AddSelectionAsLinks(CommandBarButton& wrapper, const Variant& item) override {
    AddSelectionAsLinks(Variant(wrapper.shared_from_this()), item);
  }
  Variant GetAssociatedItemFromViewControl(CommandBarButton& wrapper, const Variant& itemClass, bool& vcOpen) override {
    return GetAssociatedItemFromViewControl(Variant(wrapper.shared_from_this()), itemClass, vcOpen);
  }

  // ClearPrimaryKey(oItem, sAlias, oParentItem): the item's "qvPrimary" &
  // Singular(alias) & "SearchKey"/"EntryID" and "qvParentSearchKey"/
  // "qvParentFullName" emptied where they hold the parent's search key;
  // for the accounts alias also a contact's CompanyName and an activity's
  // Companies that name the parent's company. Not saved; failing steps
  // are passed over.
  void ClearPrimaryKey(const Variant& item, const std::string& alias, const Variant& parent) override;

  // AddSelectionAsLinks(oItem): the items selected in the active explorer
  // linked to the item, when it shows a contact folder. An error is shown
  // in the standard form ("AddSelectionAsLinks - ..."); links made before
  // stay. `wrapper` is the one the trace names.
  void AddSelectionAsLinks(const Variant& wrapper, const Variant& item);

  // GetAssociatedItemFromViewControl(oItemClass, bReserved, bVCOpen): the
  // item selected on the item wrapper's current tab page, opened through
  // the view control and captured, or Nothing. When the routing handed no
  // item back, the active item window's item stands for it only when it is
  // of the page's folder and is another item than the one that window
  // showed before the open: the window's own item is never the result.
  // `buttonWrapper` supplies the owner for a missing item wrapper and the
  // button's Tag and caption.
  Variant GetAssociatedItemFromViewControl(const Variant& buttonWrapper, const Variant& itemClass, bool viewControlOpen);

 private:
  std::string PageAlias(const Variant& buttonWrapper, const Variant& pages);
  Variant ActiveWindowItem();

  WrapperServiceNeighbours n_;
};

}  // namespace qv::commands
