#include "addin/session/parameter_language_services.h"

#include "addin/shell/user_settings.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

constexpr const char* kRebuildParametersAlias = "Parameters";

}  // namespace

Variant SessionParameterLanguage::ParametersFolder() { return folders_.FolderByAlias(kRebuildParametersAlias); }

bool SessionParameterLanguage::MayDeleteEveryParameter() {
  const Variant folder = ParametersFolder();
  if (!folder.HoldsObject()) return false;
  return rights_.ReadRights(folder).DeleteAll;
}

long SessionParameterLanguage::DeleteParameters() {
  const Variant items = GetMember(ParametersFolder(), "Items");
  auto count = [&] { return static_cast<long>(GetMember(items, "Count").ToLong()); };
  // The first item each time: the one before it is gone. An item that
  // cannot be deleted ends the loop with it still there.
  while (count() > 0) {
    if (!Try([&] { CallMember(CallMember(items, "Item", {Variant::Long(1)}), "Delete"); })) break;
  }
  return count();
}

void SessionParameterLanguage::SaveParametersLanguage(const std::string& language) {
  shell::WriteSetting(shell::kStartupSection, shell::setting::kParameters, language);
}

}  // namespace qv::session
