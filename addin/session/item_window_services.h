#pragma once
// What the session gives an opening item window beside the shared handlers
// (items::ItemWindowParts): the guarded message pump on behalf of the item
// wrapper, the binding of the form's controls, and the item window's
// command bar and its tab pages, which are not built yet: each of those
// raises 91 saying so, which the wrapper's opening passes over (no
// command-bar builder, QVCommandBar stays Nothing).
#include "addin/controls/control_binding.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/items/item_event_handlers.h"

namespace qv::session {

class SessionItemWindowParts : public items::ItemWindowParts {
 public:
  SessionItemWindowParts(inspectors::MessagePump& pump, controls::ControlBinding& binding)
      : pump_(pump), binding_(binding) {}

  void MapItemControls(const Variant& item, const Variant& controls, const Variant& wrapper) override;
  Variant NewCommandBar() override;
  void InitializeMultiPage(const Variant& wrapper, const Variant& controls) override;
  void DoEvents(const Variant& caller) override { pump_.DoEvents(caller); }

 private:
  inspectors::MessagePump& pump_;
  controls::ControlBinding& binding_;
};

}  // namespace qv::session
