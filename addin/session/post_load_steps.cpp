/*
 * Carries out the steps that follow a parameter load and answers two small questions, whether the
 * Outlook Bar pane was found and which versions are running. A toolbar, root folder or ripple
 * component that is absent leads to a quiet return or to false, while errors outside the guarded
 * calls pass to the caller. RebuildCommandBar takes the first explorer wrapper without looking at
 * the count, so it depends on ExplorerExists having answered true.
 */
#include "addin/session/post_load_steps.h"

#include "addin/commandbars/outlook_bar.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/not_built.h"
#include "addin/session/hub_services.h"
#include "addin/session/session_hub.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/outlook/application.h"

namespace qv::session {

namespace {

// The window's command bar of that name, or Nothing.
Variant PostLoadBarNamed(const Variant& bars, const std::string& name) {
  return ValueOr([&] { return CallMember(bars, "Item", {Variant(name)}); }, Variant::Nothing());
}

}  // namespace

Variant SessionPostLoadSteps::BuildFieldMaps() {
  Variant folder = p_.folders.GetFolderByAlias("Field Mappings");
  return p_.fieldMapping.BuildFieldMapCol(folder);
}

bool SessionPostLoadSteps::ExplorerExists() {
  // The list's existence is tested first, so Count is read only when there is a list to read it
  // from.
  return p_.shell.ExplorerListExists() && GetMember(p_.shell.ExplorerList, "Count").ToLong() >= 1;
}

void SessionPostLoadSteps::ShowAdvancedToolbar() {
  const Variant bars = GetMember(CallMember(p_.objects.Application, "ActiveExplorer"), "CommandBars");
  const std::string advanced = p_.pane.OutlookBarPaneFound() ? std::string("Advanced")
                                                             : p_.translator.Translate("Advanced");
  Variant bar = PostLoadBarNamed(bars, advanced);
  // A failed lookup comes back from PostLoadBarNamed as Nothing instead of an error, which is what
  // lets this second name be tried.
  if (!bar.HoldsObject()) bar = PostLoadBarNamed(bars, p_.translator.Translate("Advanced ToolBar"));
  if (bar.HoldsObject()) LetMember(bar, "Visible", Variant(true));
}

void SessionPostLoadSteps::SetupOutlookBar() {
  const Variant root = runtime::RequireGeneral(p_.objects).QuorvelFolder();
  if (!root.HoldsObject()) return;
  p_.outlookBar.SetupQuorvelBar(GetMember(root, "Name").ToString(), Variant::Nothing(), Variant::Nothing(), false);
}

void SessionPostLoadSteps::RebuildCommandBar() {
  const Variant first = CallMember(p_.shell.ExplorerList, "Item", {Variant::Long(1)});
  runtime::RequireAddinObject<runtime::WrapperFace>(first).SetupQuorvelCommandBar();
}

bool SessionPostLoadSteps::StartRipple() {
  // Cleared before anything can fail, so that each false return below leaves no component held.
  // The new one is stored only after InitRipple has succeeded.
  p_.loaded.Ripple = Variant::Nothing();
  Variant ripple = ValueOr([] { return Variant(GetObject(kRippleProgId)); }, Variant::Nothing());
  if (!ripple.HoldsObject()) {
    ripple = ValueOr([&] { return CallMember(p_.objects.Application, "CreateObject", {Variant(kRippleProgId)}); },
                     Variant::Nothing());
  }
  if (!ripple.HoldsObject()) return false;
  if (!Try([&] { CallMember(ripple, "InitRipple", {stores::CdoSession(p_.objects)}); })) return false;
  p_.loaded.Ripple = ripple;
  return true;
}

bool HubOutlookBarPane::OutlookBarPaneFound() {
  return services_.running != nullptr && services_.running->Startup().OutlookBarPane();
}

std::string SessionVersions::OutlookVersion() {
  // The lock keeps the application alive for the length of the call; once it is gone, the version
  // is an empty string.
  auto app = application_.lock();
  return app ? app->S().Version() : std::string();
}

std::string SessionVersions::VersionText() { return state_.VersionText; }

}  // namespace qv::session
