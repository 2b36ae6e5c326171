#include "addin/session/item_window_services.h"

#include <string>

#include "addin/commandbars/tab_pages.h"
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

void SessionItemWindowParts::InitializeMultiPage(const Variant& wrapper, const Variant& controls) {
  modQVL::InitializeMultiPage(tracer_, boxes_, wrapper, controls);
}

}  // namespace qv::session
