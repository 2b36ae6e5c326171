/*
 * Passes the setup of an opening item window to the control binding, the command bar maker and the
 * tab page code, with the neighbours given at construction.
 */
#include "addin/session/item_window_services.h"

#include "addin/commandbars/tab_pages.h"
#include "addin/runtime/not_built.h"

namespace qv::session {

void SessionItemWindowParts::MapItemControls(const Variant& item, const Variant& controls, const Variant& wrapper) {
  binding_.MapItemControls(item, controls, wrapper);
}

Variant SessionItemWindowParts::NewCommandBar() {
  // The bar is not kept here; the caller holds it.
  return Variant(ObjectPtr(modCommandBar::NewItemCommandBar(bars_)));
}

void SessionItemWindowParts::InitializeMultiPage(const Variant& wrapper, const Variant& controls) {
  modQVL::InitializeMultiPage(tracer_, boxes_, wrapper, controls);
}

}  // namespace qv::session
