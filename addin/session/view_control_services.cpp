#include "addin/session/view_control_services.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

std::optional<controls::ViewFolderClass> SessionViewControlSources::FolderClassByAlias(const std::string& alias) {
  const folders::FolderClassPtr found = model_.Directory().GetFolderClassByAlias(alias);
  if (!found) return std::nullopt;
  // A class of a freshly loaded set has its path worked out once, here.
  const std::string path = model_.Directory().GetFolderPathByAlias(alias);
  return controls::ViewFolderClass{path, static_cast<std::int32_t>(found->Associations.size())};
}

std::string SessionViewControlSources::QuorvelLinks(const Variant& item, const std::string& alias) {
  return lists_.GetQuorvelLinks(item, alias);
}

Variant SessionViewControlSources::MultiPageOf(const Variant& item) {
  Variant found = Variant::Nothing();
  Try([&] {
    bool entryIdOnly = false;
    const Variant wrapper = openItems_.WrapperOf(item, entryIdOnly);
    if (!wrapper.HoldsObject() || !HasMember(wrapper, "Controls")) return;
    const Variant controls = GetMember(wrapper, "Controls");
    const std::int32_t count = GetMember(controls, "Count").ToLong();
    for (std::int32_t i = 1; i <= count && !found.HoldsObject(); ++i) {
      const Variant entry = CallMember(controls, "Item", {Variant::Long(i)});
      if (entry.HoldsObject() && vb::LCase(TypeNameOf(entry)) == "clsmultipage") found = entry;
    }
  });
  return found;
}

}  // namespace qv::session
