/*
 * Joins the session's parts and keeps the event sinks through which the mail client reaches them.
 * A new explorer window runs the start-up sequence, whose steps call back into the hub to set the
 * hooks and make the folder object; the shut-down's steps call back in the same way to release
 * them. What both sides share is kept in the hub's state, and the NameSpace must be stored there
 * before the NameSpace and Inbox hooks are set. Questions from the root discovery are passed on to
 * the folder object, so they need a start that has reached StartFolders.
 */
#include "addin/session/session_hub.h"

#include "addin/runtime/not_built.h"
#include "addin/runtime/show_message.h"
#include "addin/session/cls_qv_folders.h"
#include "addin/session/folder_property_page.h"
#include "addin/session/folder_property_page_services.h"
#include "addin/session/session_shutdown.h"
#include "addin/session/session_shutdown_steps.h"
#include "addin/session/session_startup_parts.h"
#include "addin/session/session_switch.h"
#include "addin/session/session_switch_parts.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/outlook/application.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/folder.h"

namespace qv::session {

namespace {

constexpr const char* kHubSource = "ThisOutlookSession";
constexpr std::int32_t kHubInbox = 6;  // olFolderInbox

// The events hang on the concrete client class, not on the Variant. A value without an object and
// an object of another class both end in a type mismatch, so the pointer returned is never null.
template <class T>
std::shared_ptr<T> HubSourceOf(const Variant& object, const char* what) {
  auto typed = object.IsObject() ? std::dynamic_pointer_cast<T>(object.AsObject()) : nullptr;
  if (!typed) Raise(err::TypeMismatch, kHubSource, std::string("Not the client's ") + what);
  return typed;
}

}  // namespace

// The order counts: the sequence is given the start-up parts, and the page neighbours are given
// the sequence, so each must exist first. The parts and the discovery receive a hub still being
// built and may only keep the reference here. The hub is entered as running last, once its parts
// are made.
SessionHub::SessionHub(HubServices& services)
    : services_(services),
      discovery_(stores::DiscoveryNeighbours{
          services.parts.tracer, services.parts.objects, services.parts.boxes, services.parts.status,
          services.cancel, services.parts.translator, services.parts.root, *this, services.parts.folderSet,
          services.parts.loading, services.parts.wizard, services.discoveryStores, services.parts.storeFolders,
          services.parts.search, services.parts.identity, services.folderValues}) {
  HubSessionParts& p = services.parts;
  startupParts_ = std::make_unique<SessionStartupParts>(services, *this);
  sequence_ = std::make_unique<StartupSequence>(StartupNeighbours{
      *startupParts_, p.boxes, p.status,
      [&p](const std::string& text) { modLanguage::SetStatusText(p.status, p.translator, text); },
      p.statusModule.bCancelProcess, services.logging, p.objects, p.state});
  shutdownSteps_ = std::make_unique<SessionShutdownSteps>(services, *this);
  shutdown_ = std::make_unique<SessionShutdown>(*shutdownSteps_);
  switchParts_ = std::make_unique<SessionSwitchParts>(services, *this);
  switch_ = std::make_unique<SessionSwitch>(*switchParts_);
  pageNeighbours_ = std::make_unique<SessionPropertyPageNeighbours>(p.objects, p.storeClasses, p.storeFolders,
                                                                    p.loaded, *sequence_, discovery_);
  pageHook_ = std::make_unique<FolderPropertyPageHook>(*pageNeighbours_, p.translator, p.tracer);
  services.running = this;
}

SessionHub::~SessionHub() {
  // Another hub may have entered itself meanwhile; without the test this destructor would wipe out
  // that hub's entry.
  if (services_.running == this) services_.running = nullptr;
  // The handlers use the hub's parts, and the state with the sinks is declared before those parts
  // and would outlive them, so the sinks are cut while everything still stands. Each group has its
  // own Try: an error in one neither keeps the other hooked nor leaves the destructor.
  Try([&] { UnhookInboxAndExplorers(); });
  Try([&] { UnhookInspectorsAndNamespace(); });
  state_.defaultExplorer = Variant::Nothing();
  ReleaseQvFolders();
}

void SessionHub::SetExplorers(const Variant& explorers) {
  // The old sink goes first, so a second call never leaves two handlers that would each run
  // NewExplorer.
  state_.explorersSink.Disconnect();
  state_.explorers = explorers;
  auto source = HubSourceOf<outlook::Explorers>(explorers, "Explorers");
  state_.explorersSink = source->Events().On("NewExplorer", [this](Args& args) {
    const Variant explorer = Arg(args, 0, Variant::Nothing());
    // An error of the start-up ends here and does not travel back into the client's event.
    Try([&] { NewExplorer(explorer); });
  });
}

StartupOutcome SessionHub::NewExplorer(const Variant& explorer) {
  const StartupOutcome outcome = sequence_->NewExplorer(explorer);
  // Returns before the outcome is stored, so LastOutcome keeps telling how the real attempt went:
  // a first window that gives Started and a second that gives AlreadyAttempted leave it at
  // Started.
  if (outcome == StartupOutcome::AlreadyAttempted) return outcome;
  outcome_ = outcome;
  if (outcome == StartupOutcome::Started) {
    // From here the status window no longer ends a start with its Cancel,
    // and the folder conversions look in the loaded folder set.
    services_.parts.objects.StartupComplete = true;
    services_.parts.statusModule.bStartupComplete = true;
  }
  return outcome;
}

void SessionHub::CloseQV() { shutdown_->CloseQV(); }

void SessionHub::SwitchFolders(const Variant& target) { switch_->SwitchFolders(target); }

bool SessionHub::ValidQuorvelSession(const Variant& item, bool wrappersGiven, bool& called) {
  return switch_->ValidQuorvelSession(item, wrappersGiven, called);
}

// Until the start-up makes clsQvFolders the discovery has no session to
// ask: it never runs before.
namespace {
clsQvFolders& HubQvFolders(const std::shared_ptr<clsQvFolders>& folders) {
  if (!folders) Raise(err::ObjectNotSet, kHubSource, "The session folder object is not made");
  return *folders;
}
}  // namespace

// These five look the folder object up at each call and keep no pointer, because StartFolders
// replaces it and a shut-down drops it.
Variant SessionHub::Switch2QvFolder() { return HubQvFolders(state_.qvFolders).Switch2QvFolder(); }
void SessionHub::ClearSwitch2QvFolder() { HubQvFolders(state_.qvFolders).ClearSwitch2QvFolder(); }
void SessionHub::SetActiveRoot(const Variant& folder) { HubQvFolders(state_.qvFolders).SetActiveRoot(folder); }
void SessionHub::SetupQvLocation() { HubQvFolders(state_.qvFolders).SetupQvLocation(); }
void SessionHub::SaveQuorvelSetup() { HubQvFolders(state_.qvFolders).SaveQuorvelSetup(); }

// The old sink and object go before the new source is checked, so a failure leaves the hub
// unhooked, not half hooked. The hooked object is held apart from the session's NameSpace: the
// shut-down unhooks first and gives up the session's own reference only in its last step.
void SessionHub::HookNamespace() {
  state_.nameSpaceSink.Disconnect();
  state_.hookedNameSpace = Variant::Nothing();
  auto source = HubSourceOf<outlook::NameSpace>(state_.nameSpace, "NameSpace");
  state_.hookedNameSpace = state_.nameSpace;
  state_.nameSpaceSink = source->Events().On("OptionsPagesAdd", [this](Args& args) {
    const Variant pages = Arg(args, 0, Variant::Nothing());
    const Variant folder = Arg(args, 1, Variant::Nothing());
    pageHook_->OptionsPagesAdd(pages, folder);
  });
}

void SessionHub::HookInbox() {
  state_.inboxSink.Disconnect();
  state_.inboxItems = Variant::Nothing();
  Variant items =
      GetMember(CallMember(state_.nameSpace, "GetDefaultFolder", {Variant::Long(kHubInbox)}), "Items");
  auto source = HubSourceOf<outlook::Items>(items, "Items");
  // The collection itself must be held: Outlook stops raising ItemAdd once nobody refers to the
  // Items object that was hooked.
  state_.inboxItems = items;
  state_.inboxSink = source->Events().On("ItemAdd", [this](Args& args) {
    const Variant item = Arg(args, 0, Variant::Nothing());
    runtime::TryTraced(services_.parts.tracer, kHubSource, "Inbox ItemAdd",
                       [&] { services_.parts.inboxMail.ItemAdd(item); });
  });
}

// Goes through Application and not the stored NameSpace, so unlike the Inbox hook it does not
// depend on GetNamespace.
void SessionHub::HookInspectors() {
  state_.inspectorsSink.Disconnect();
  state_.inspectors = Variant::Nothing();
  Variant inspectors = GetMember(services_.parts.objects.Application, "Inspectors");
  auto source = HubSourceOf<outlook::Inspectors>(inspectors, "Inspectors");
  state_.inspectors = inspectors;
  state_.inspectorsSink = source->Events().On("NewInspector", [this](Args& args) {
    const Variant inspector = Arg(args, 0, Variant::Nothing());
    Try([&] { services_.parts.itemRouting.NewInspector(inspector); });
  });
}

void SessionHub::SetDefaultExplorer(const Variant& explorer) { state_.defaultExplorer = explorer; }

void SessionHub::UnhookInboxAndExplorers() {
  // Has its own Try so that an error here still lets both sinks below be dropped. The shut-down
  // and the destructor both come this way, so a closed session is unhooked twice, the second time
  // with the fields already Nothing.
  Try([&] { services_.parts.sharedState.Stop(); });
  state_.inboxSink.Disconnect();
  state_.inboxItems = Variant::Nothing();
  state_.explorersSink.Disconnect();
  state_.explorers = Variant::Nothing();
}

void SessionHub::UnhookInspectorsAndNamespace() {
  state_.inspectorsSink.Disconnect();
  state_.inspectors = Variant::Nothing();
  state_.nameSpaceSink.Disconnect();
  state_.hookedNameSpace = Variant::Nothing();
}

bool SessionHub::StartFolders() {
  ReleaseQvFolders();
  HubSessionParts& p = services_.parts;
  state_.qvFolders = std::make_shared<clsQvFolders>(QvFoldersNeighbours{
      p.tracer, p.objects, p.boxes, p.status, services_.cancel, p.translator, rootDiscovery_, p.qvParameters,
      p.qvFolderSet, p.qvFolderStores, *this, p.folderEvents});
  // A start that cannot be rescued closes the session, which releases the
  // folder object while it is still at work: it is kept until it returns.
  std::shared_ptr<clsQvFolders> starting = state_.qvFolders;
  // On false the session may already be closed and the hub's reference gone, so QvFolders() can be
  // null right after this returns.
  return starting->StartQuorvel();
}

// Drops only the hub's share. While a failing StartFolders still holds its local copy the object
// lives on, yet calls made through the hub already raise 91.
void SessionHub::ReleaseQvFolders() { state_.qvFolders.reset(); }

}  // namespace qv::session
