/*
 * Supplies the Outlook Bar group with the client's windows and folders, the stored shortcut list
 * and new popup buttons. Folder and window questions go to the client or the folder model on each
 * call and nothing is cached here. The shortcut list is both read and written through
 * GetParameter, where the fields of the read request decide whether a missing parameter is created
 * and whether its text is translated.
 */
#include "addin/session/outlook_bar_services.h"

#include "addin/runtime/addin_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

Variant SessionOutlookBarNeighbours::RootFolder() { return runtime::RequireGeneral(p_.objects).QuorvelFolder(); }

Variant SessionOutlookBarNeighbours::ActiveExplorer() { return CallMember(p_.objects.Application, "ActiveExplorer"); }

Variant SessionOutlookBarNeighbours::ExplorerOf(const Variant& owner) {
  // The null test comes first because the owner's type name may be asked only once it is known to
  // be an add-in object. Other wrappers, such as those of item windows, give Nothing.
  auto* wrapper = runtime::AsAddinObject<runtime::WrapperFace>(owner);
  if (wrapper == nullptr || owner.AsObject()->TypeName() != "clsExplorer") return Variant::Nothing();
  return wrapper->GetExplorerObject();
}

Variant SessionOutlookBarNeighbours::Namespace() {
  return CallMember(p_.objects.Application, "GetNamespace", {Variant("MAPI")});
}

std::vector<std::string> SessionOutlookBarNeighbours::FolderClassIds() {
  std::vector<std::string> ids;
  folders::colFolders& set = p_.folders.Folders();
  for (std::int32_t i = 1; i <= set.Count(); ++i) {
    // Each folder is tried by itself: with three folders whose second fails or is null, the result
    // holds the first and third IDs. Positions in the result therefore need not match the set's
    // indexes.
    Try([&] {
      if (auto folder = set.Item(i)) ids.push_back(folder->FolderID());
    });
  }
  return ids;
}

std::string SessionOutlookBarNeighbours::ShortcutList() {
  parameters::ParameterRead read;
  read.removeCRLF = true;
  read.useCachedRS = false;
  if (p_.parameters.MultiLanguage) {
    read.defaultValue = Variant(std::string(modCommandBar::kDefaultOutlookBarShortcuts));
    read.createParameter = true;
    read.translate = false;
  } else {
    read.defaultValue = Variant(std::string());
    read.createParameter = false;
    read.translate = true;
  }
  return p_.parameters.GetParameter(modCommandBar::kOutlookBarShortcutsParameter, read).ToString();
}

void SessionOutlookBarNeighbours::WriteShortcutList(const std::string& list) {
  parameters::ParameterRead read;
  // The list travels as the default value: with createParameter set, a missing parameter is
  // created from it. The value returned is of no interest here.
  read.defaultValue = Variant(list);
  read.createParameter = true;
  read.removeCRLF = true;
  read.translate = true;
  read.useCachedRS = false;
  p_.parameters.GetParameter(modCommandBar::kOutlookBarShortcutsParameter, read);
}

Variant SessionOutlookBarNeighbours::AddPopupButton(const Variant& owner, const Variant& popup,
                                                    const std::string& caption, const std::string& tag,
                                                    const std::string& messageClass, const Variant& folder) {
  // An owner without a readable Controls collection still gets its button; the builder is then
  // handed Nothing in its place.
  const Variant controls = ValueOr([&] { return GetMember(owner, "Controls"); }, Variant::Nothing());
  CommandBarControlRequest request;
  request.bar = popup;
  request.caption = caption;
  request.tag = tag;
  // 1 is Office's control type for a plain button.
  request.type = 1;
  const Variant button = p_.builders.AddCommandBarControl(owner, controls, request);
  // The face is set only on a button that was really made; otherwise the caller receives the
  // builder's empty answer unchanged.
  if (button.HoldsObject()) p_.builders.SetFace(button, messageClass, folder);
  return button;
}

}  // namespace qv::session
