/*
 * Answers what the item-event handlers ask while an item opens or a property changes, by
 * forwarding to the folder model, the parameters and the control lookups. Settings come from two
 * places: the parameters already loaded, and a read through the client for one switch. These
 * methods store nothing between calls, so each answer reflects the model and parameters at that
 * moment.
 */
#include "addin/session/item_handler_services.h"

#include <memory>

#include "addin/controls/form_control_lookup.h"
#include "addin/controls/form_page_lookup.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/pick_lists.h"
#include "addin/runtime/message_pump.h"
#include "addin/session/explorer_session_services.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

Variant SessionItemEventFolders::FolderClassByItem(const Variant& item) {
  // A null class pointer becomes Nothing instead of a Variant around a null object.
  folders::FolderClassPtr found = model_.ByFolder().GetFolderClassByItem(item);
  return found ? Variant(ObjectPtr(found)) : Variant::Nothing();
}

std::string SessionItemEventSettings::SystemFolderAlias(const std::string& standardName) {
  // Tested before Alias is asked, so the error text can carry the unknown name.
  if (!loaded_.SystemFolderAliases.Contains(standardName)) {
    Raise(err::InvalidCall, "SystemFolderAliases", "No system folder alias for \"" + standardName + "\".");
  }
  return loaded_.SystemFolderAliases.Alias(standardName);
}

bool SessionItemEventSettings::LoadRegardingByType() {
  bool on = false;
  Try([&] {
    // An error in the read or in ToBool ends the Try block before the assignment, which leaves
    // false.
    on = client_.Parameters().GetParameter("Load Regarding PickLists according to Type", Variant(false)).ToBool();
  });
  return on;
}

std::string SessionItemEventSettings::RegardingPickList() {
  const Variant value = loaded_.Value("Regarding PickList");
  // Only an Empty value takes the default; a loaded zero-length string is returned unchanged.
  return value.IsEmpty() ? std::string("Regarding") : value.ToString();
}

std::string SessionItemEventSettings::CompanyFolderAlias() {
  // "Accounts" is the fallback and is returned without a check that a class with that key exists.
  return model_.FolderClassByKey("Companies") ? "Companies" : "Accounts";
}

void SessionItemEventSettings::PumpMessages() { modQVL::DoEvents(tracer_); }

Variant SessionItemEventControls::ControlsByType(const Variant& item, const std::string& type, int max) {
  return controls::client::GetControlsByType(client_.Boxes(), item, type, max);
}

Variant SessionItemEventControls::ControlClassByTag(const Variant& controls, const std::string& tag) {
  return controls::GetControlClassByTagAndType(controls, tag, "");
}

bool SessionItemEventControls::PickListExists(const std::string& name) {
  return parameters::PickListExistsByName(client_, name);
}

void SessionItemEventControls::LoadPickList(const Variant& control, const std::string& name) {
  // The parameter is const, so the fill works on a local Variant; replacing that Variant would not
  // reach the caller.
  Variant target = control;
  parameters::FillPickList(client_, target, name, false, std::string());
}

}  // namespace qv::session
