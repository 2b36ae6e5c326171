#include "addin/session/session_shutdown_steps.h"

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/session/hub_services.h"
#include "addin/session/session_hub.h"
#include "addin/shell/cls_general.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/application.h"
#include "platform/outlook/inspector.h"

namespace qv::session {

namespace {

constexpr const char* kShutdownSource = "ThisOutlookSession";
// The product toolbar's name.
constexpr const char* kShutdownProductBar = "Quorvel";

std::shared_ptr<outlook::Application> ShutdownApplication(const runtime::SessionObjects& objects) {
  auto app = objects.Application.IsObject()
                 ? std::dynamic_pointer_cast<outlook::Application>(objects.Application.AsObject())
                 : nullptr;
  if (!app) Raise(err::ObjectNotSet, kShutdownSource, "No client Application");
  return app;
}

}  // namespace

// Nothing of the shut-down is logged: the switch goes off before its entry.
void SessionShutdownSteps::StopLogging() {
  s_.parts.tracer.LoggingOn = false;
  modQVL::TraceScope trace(s_.parts.tracer, kShutdownSource, "CloseQV");
}

void SessionShutdownSteps::RestoreNameParser() {
  s_.parts.registry.SetNameParserStyle(s_.parts.objects.Application, "");
}

// The first bar named "Quorvel" of the active explorer window; a name that
// cannot be read ends the search.
void SessionShutdownSteps::RemoveProductBar() {
  Variant explorer = CallMember(s_.parts.objects.Application, "ActiveExplorer");
  if (!explorer.IsObject() || explorer.IsNothing()) return;
  Variant bars = GetMember(explorer, "CommandBars");
  const long count = GetMember(bars, "Count").ToLong();
  for (long i = 1; i <= count; ++i) {
    Variant bar = CallMember(bars, "Item", {Variant::Long(i)});
    std::string name;
    if (!Try([&] { name = GetMember(bar, "Name").ToString(); })) return;
    if (name == kShutdownProductBar) {
      CallMember(bar, "Delete");
      return;
    }
  }
}

void SessionShutdownSteps::DropOpenWrappers() {
  Collection& wrappers = s_.parts.inspectors.OpenWrappers();
  while (Test([&] { return wrappers.Count() >= 1; }) == Tri::True) {
    if (!Try([&] { wrappers.Remove(Variant::Long(1)); })) break;
    Try([&] { modQVL::DoEvents(s_.parts.tracer); });
  }
}

void SessionShutdownSteps::LogOffCdo() {
  auto cdo = stores::CdoOf(s_.parts.objects);
  s_.parts.objects.CDO = nullptr;
  if (!cdo) Raise(err::ObjectNotSet, kShutdownSource, "No CDO session");
  cdo->Logoff();
}

// The working table goes to the language's file when that file is new; the
// texts learned stay in the user's file. clsLanguage goes with it.
void SessionShutdownSteps::SaveTranslations() { s_.parts.language.SaveAndReleaseGlobalLanguage(); }

void SessionShutdownSteps::ReleaseSessionObjects() {
  hub_.ReleaseQvFolders();
  shell::ReleaseGeneral(s_.parts.objects);
}

// The Inbox and Explorers hooks, the search-window reference and the
// ripple component's.
void SessionShutdownSteps::UnhookExplorerEvents() {
  hub_.UnhookInboxAndExplorers();
  s_.parts.shell.SearchWindow = Variant::Nothing();
  s_.parts.loaded.RippleComponent = false;
  s_.parts.loaded.Ripple = Variant::Nothing();
}

// colFolders, the tracer's collections, the Inspectors and NameSpace hooks,
// the global ClientObject (withdrawn from Application too) and the explorer
// list.
void SessionShutdownSteps::ReleaseGlobals() {
  Try([&] { s_.parts.loading.DropSet(); });
  s_.parts.tracer.CallStack.clear();
  hub_.UnhookInspectorsAndNamespace();
  s_.parts.client.SetGlobalClientObject(Variant::Nothing());
  Try([&] { ShutdownApplication(s_.parts.objects)->Publish("ClientObject", Variant()); });
  Try([&] { s_.parts.explorerToolbars.StopRegistration(); });
  s_.parts.shell.ReleaseExplorerList();
}

outlook::Inspectors* SessionShutdownSteps::ItemWindows() {
  Variant windows = GetMember(s_.parts.objects.Application, "Inspectors");
  return windows.IsObject() ? dynamic_cast<outlook::Inspectors*>(windows.AsObject().get()) : nullptr;
}

// The program-wide MAPIUtils belongs to clsCDO and went with it; a clsCDO
// still held gets its MAPI cleanup.
void SessionShutdownSteps::ReleaseRedemption() { s_.parts.mapiCleanup.CleanupMAPIUtils(); }

void SessionShutdownSteps::UnloadStatusWindow() {
  if (s_.parts.status.Loaded()) s_.parts.status.Unload();
}

void SessionShutdownSteps::ReleaseNameSpace() { hub_.MutableState().nameSpace = Variant::Nothing(); }

}  // namespace qv::session
