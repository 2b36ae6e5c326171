/*
 * Adapts the session's folder model, parameter store, explorer list and command-bar builders to
 * the interfaces the search window calls. The methods hold no state of their own: they pass the
 * call on, reorder its arguments, or turn a missing class or list into a raised error.
 */
#include "addin/session/search_window_services.h"

#include "addin/runtime/not_built.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

constexpr std::int32_t kSearchCaptionOnly = 2;  // msoButtonCaption


}  // namespace

Variant SessionSearchWindowFolders::GetFolderByAlias(const std::string& alias) {
  return model_.Directory().GetFolderByAlias(alias);
}

Variant SessionSearchWindowFolders::ClassFolder(const std::string& alias) {
  folders::FolderClassPtr folderClass = model_.FolderClassByKey(alias);
  // Raised here because the line below would otherwise dereference a null class pointer.
  if (!folderClass) Raise(err::InvalidCall, "colFolders", "The folder set has no class \"" + alias + "\"");
  return folderClass->Folder();
}

bool SessionSearchWindowFolders::SearchPersonalItems(bool fallback) {
  const Variant value = parameters_.GetParameter(kSearchPersonalItems, Variant(fallback), false);
  // An Empty or Null value counts as not set, so the fallback stands instead of a converted value.
  return value.IsEmpty() || value.IsNull() ? fallback : value.ToBool();
}

Variant SessionSearchExplorerList::LastExplorerWrapper() {
  if (!shell_.ExplorerListExists()) Raise(err::ObjectNotSet, "Quorvel", "There is no explorer list");
  const Variant count = GetMember(shell_.ExplorerList, "Count");
  // The list counts from one, so its count is also the last wrapper's index: with three wrappers,
  // Item(3) is returned.
  return CallMember(shell_.ExplorerList, "Item", Args{count});
}

Variant BuilderSearchWindowBars::AddCaptionButton(const Variant& owner, const Variant& bar, const std::string& caption,
                                                  const std::string& tag, const std::string& toolTip) {
  CommandBarControlRequest request;
  request.bar = bar;
  request.caption = caption;
  request.tag = tag;
  request.style = kSearchCaptionOnly;
  request.toolTip = toolTip;
  // An owner whose Controls cannot be read passes Nothing on, and the builder is still called.
  const Variant controls = ValueOr([&] { return GetMember(owner, "Controls"); }, Variant::Nothing());
  return builders_.AddCommandBarControl(owner, controls, request);
}

Variant BuilderSearchWindowBars::SetupDefaultLinksCommandBar(const Variant& qvCommandBar, Variant&, Variant& buttons,
                                                             Variant&) {
  // The window the caller passes stays its own: the owner's item wrapper
  // the bar reports is not needed here.
  Variant parent;
  // Only the second of the caller's holders is filled, with the bar's buttons; the first is left
  // untouched, and the reported parent goes into the local and is dropped.
  return bars_.SetupDefaultLinksCommandBar(qvCommandBar, buttons, parent);
}

Variant BuilderSearchWindowBars::SetupEmailCommandBar(const Variant& qvCommandBar, Variant& comboBoxes,
                                                      Variant& buttons) {
  // Unlike the links bar above, both of the caller's holders are handed through here.
  return bars_.SetupEmailCommandBar(qvCommandBar, comboBoxes, buttons);
}

}  // namespace qv::session
