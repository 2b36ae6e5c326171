#pragma once
// What the session gives an opening item window beside the shared handlers
// (items::ItemWindowParts): the guarded message pump on behalf of the item
// wrapper, the binding of the form's controls, the current page of the
// window's tab pages (InitializeMultiPage), and the item window's command
// bar (clsCommandBar), which the wrapper binds and keeps as QVCommandBar.
#include "addin/commandbars/item_command_bar.h"
#include "addin/controls/control_binding.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/items/item_event_handlers.h"

namespace qv::session {

class SessionItemWindowParts : public items::ItemWindowParts {
 public:
  SessionItemWindowParts(inspectors::MessagePump& pump, controls::ControlBinding& binding,
                         modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                         const modCommandBar::ItemCommandBarNeighbours& bars)
      : pump_(pump), binding_(binding), tracer_(tracer), boxes_(boxes), bars_(bars) {}

  void MapItemControls(const Variant& item, const Variant& controls, const Variant& wrapper) override;
  Variant NewCommandBar() override;
  void InitializeMultiPage(const Variant& wrapper, const Variant& controls) override;
  void DoEvents(const Variant& caller) override { pump_.DoEvents(caller); }

 private:
  inspectors::MessagePump& pump_;
  controls::ControlBinding& binding_;
  modQVL::ExecutionLog& tracer_;
  runtime::MessageBoxes& boxes_;
  modCommandBar::ItemCommandBarNeighbours bars_;
};

}  // namespace qv::session
