/*
 * Answers the ripple settings from the running session: a parameter's text, and the alias of the
 * folder that holds the item in the active item window.
 */
#include "addin/session/ripple_settings_services.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

std::string SessionRippleSettingsServices::ParameterValue(const std::string& name) {
  parameters::ParameterRead read;
  read.defaultValue = Variant(std::string());
  read.createParameter = false;
  // The entries may be written one per line: the line breaks are separators.
  read.removeCRLF = false;
  read.translate = true;
  // This read stands outside ValueOr, so an error raised here reaches the caller; a Null, Empty or
  // unconvertible value becomes an empty string.
  const Variant value = parameters_.GetParameter(name, read);
  return ValueOr([&] { return value.IsNull() || value.IsEmpty() ? std::string() : value.ToString(); },
                 std::string());
}

std::string SessionRippleSettingsServices::ActiveItemFolderAlias() {
  return ValueOr(
      [&] {
        // With no item window open there is no inspector object, and the alias is empty.
        const Variant inspector = CallMember(objects_.Application, "ActiveInspector");
        if (!inspector.HoldsObject()) return std::string();
        const Variant item = GetMember(inspector, "CurrentItem");
        if (!item.HoldsObject()) return std::string();
        return folderSet_.GetAliasByFolder(GetMember(item, "Parent"));
      },
      std::string());
}

}  // namespace qv::session
