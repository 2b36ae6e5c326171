#include "addin/session/item_window_services.h"

#include <string>

#include "platform/automation/error.h"

namespace qv::session {

namespace {

[[noreturn]] void ItemWindowPartNotBuilt(const char* what) {
  Raise(err::ObjectNotSet, "Quorvel", std::string(what) + " is not built yet");
}

}  // namespace

void SessionItemWindowParts::MapItemControls(const Variant& item, const Variant& controls, const Variant& wrapper) {
  binding_.MapItemControls(item, controls, wrapper);
}

Variant SessionItemWindowParts::NewCommandBar() {
  ItemWindowPartNotBuilt("The item window's command bar (clsCommandBar)");
}

void SessionItemWindowParts::InitializeMultiPage(const Variant&, const Variant&) {
  ItemWindowPartNotBuilt("The item window's tab pages (InitializeMultiPage)");
}

}  // namespace qv::session
