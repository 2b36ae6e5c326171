/*
 * Connects the form control wrappers and the buttons' Tag commands to the session's folders,
 * fields, control lookups and search windows. The two classes each keep a copy of the same bundle
 * of references, so both see the same session state. Absent field values and a missing journal
 * folder become empty text or Nothing, whereas a missing alias for the pick lists is raised as an
 * error.
 */
#include "addin/session/form_wrapper_services.h"

#include "addin/controls/form_control_lookup.h"
#include "addin/controls/form_page_lookup.h"
#include "addin/runtime/message_pump.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

// The default form of a folder, as its CDO folder keeps it.
constexpr std::int32_t kPrDefPostMsgClass = 0x36E5001E;

}  // namespace

std::string SessionSystemFolderAlias(const parameters::LoadedParameters& loaded, const std::string& standard) {
  return loaded.SystemFolderAliases.Alias(standard);
}

std::string SessionButtonTagNeighbours::FolderAliasOfItem(const Variant& item) {
  // An Outlook item's Parent is the folder that holds it, and the folder model is asked for that
  // folder's alias.
  return p_.folders.GetAliasByFolder(GetMember(item, "Parent"));
}

std::string SessionButtonTagNeighbours::PickListFolderAlias() {
  const std::string alias = SessionSystemFolderAlias(p_.loaded, "PickLists");
  // Empty means that no alias is set. Raising here, with VB's error 5 for an invalid call or
  // argument, keeps a blank alias from being taken for a folder.
  if (alias.empty()) {
    throw AutomationError(5, "System Folder Aliases", "The system folder aliases name no folder for \"PickLists\".");
  }
  return alias;
}

void SessionButtonTagNeighbours::OpenSearchWindow(const Variant& item, const Variant& itemWrapper,
                                                  const std::string& window, const std::string& folderAlias,
                                                  const Variant& button) {
  // Copies are handed over, so the caller's alias and button variables stay as they were whatever
  // LoadVBForm assigns to its arguments.
  std::string alias = folderAlias;
  Variant control = button;
  p_.searchWindows.LoadVBForm(item, itemWrapper, window, alias, control);
}

Variant SessionButtonTagNeighbours::ControlFromItem(const Variant& item, const std::string& name) {
  return controls::GetControlFromItem(p_.boxes, item, name);
}

Variant SessionButtonTagNeighbours::ControlByTypeAndTag(const Variant& controls, const std::string& type,
                                                        const std::string& tag) {
  // The prefix is read at each lookup, so a changed prefix applies to the next search.
  return controls::GetControlByTypeAndTag(controls, type, tag, p_.prefix.Prefix());
}

bool SessionFormWrapperNeighbours::HasUserProperty(const Variant& item, const std::string& name) {
  return modQVL::FormFieldExists(p_.tracer, item, name);
}

bool SessionFormWrapperNeighbours::EnsureTextField(const Variant& item, const std::string& name) {
  return modQVL::FormFieldExists(p_.tracer, item, name, modQVL::olText, true);
}

std::string SessionFormWrapperNeighbours::UserPropertyText(const Variant& item, const std::string& name) {
  const Variant value = p_.fields.FormFieldValue(item, name, false);
  // Null and Empty are caught before Text is asked and both give an empty string. A field holding
  // 0 is neither, so its text is returned.
  return value.IsNull() || value.IsEmpty() ? std::string() : value.Text();
}

Variant SessionFormWrapperNeighbours::ControlByTypeAndTag(const Variant& controls, const std::string& type,
                                                          const std::string& tag) {
  return controls::GetControlByTypeAndTag(controls, type, tag, p_.prefix.Prefix());
}

Variant SessionFormWrapperNeighbours::JournalFolder() {
  const Variant folder = p_.folders.GetFolderByAlias("Journals");
  // Turns any answer that holds no object into Nothing, so callers have a single case to test.
  return folder.HoldsObject() ? folder : Variant::Nothing();
}

std::string SessionFormWrapperNeighbours::DefaultMessageClass(const Variant& folder) {
  // The conversion is given a session variable set to Nothing, and whatever it leaves there is
  // dropped on return.
  Variant session = Variant::Nothing();
  const Variant cdoFolder = p_.conversion.OutlookFolder2MapiFolder(folder, session);
  // Fields is looked up by property tag, whose low word 001E marks an 8-bit string in MAPI.
  // Nothing is caught here, so an error from the conversion or from reading the property reaches
  // the caller.
  return GetMember(GetMember(cdoFolder, "Fields", {Variant::Long(kPrDefPostMsgClass)}), "Value").Text();
}

bool SessionFormWrapperNeighbours::ExplorerShown() {
  // Explorers counts Outlook's folder windows, not item windows: with one open the count is 1 and
  // the answer true, with item windows alone it is 0 and false.
  return GetMember(GetMember(p_.objects.Application, "Explorers"), "Count").ToLong() > 0;
}

// Pending window messages are handled during this call, so other event handlers may run and change
// state before it returns.
void SessionFormWrapperNeighbours::Pump() { modQVL::DoEvents(p_.tracer); }

}  // namespace qv::session
