#include "addin/session/addin_session.h"

#include "addin/dialogs/frm_status.h"
#include "addin/dialogs/status_window_service.h"
#include "addin/folders/folder_set.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/links/item_identity.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/locale_text.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_members.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/script_runner.h"
#include "addin/parameters/translate.h"
#include "addin/runtime/event_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/registry_settings.h"
#include "addin/runtime/runtime_services.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/timer_registry.h"
#include "addin/session/pick_list_sources.h"
#include "addin/session/post_load_steps.h"
#include "addin/shell/shell_services.h"
#include "addin/shell/shell_session.h"
#include "addin/stores/store_services.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/outlook/application.h"
#include "platform/windows/service.h"

namespace qv::session {

namespace {

// A subsystem's state owned by the session and made current while it lives.
template <class T>
struct Owned {
  T value;
  win::ScopedCurrent<T> current{value};
  explicit Owned(T initial = T()) : value(std::move(initial)) {}
};

}  // namespace

struct AddinSession::Wiring {
  // The execution tracer's state, which every part that traces is given:
  // first, so that it outlives them all.
  modQVL::ExecutionLog tracer;
  // The user's locale and the language: early, so that the runtime's
  // translation, which reaches the language, never outlives it.
  modLanguage::UserLocale locale = modLanguage::UserLocale::FromEnvironment();
  modLanguage::LanguageSession language{locale, tracer};
  Owned<runtime::RuntimeServices> runtimeServices{runtime::RuntimeServices::Defaults()};
  Owned<runtime::SessionObjects> objects{runtime::SessionObjects::Defaults()};
  Owned<runtime::SessionState> state;
  shell::ShellSession shell;
  inspectors::InspectorSession inspectors;
  dialogs::StatusModuleState statusModule{tracer};
  dialogs::StatusWindowService statusWindow{statusModule};
  runtime::ScopedStatusWindow currentStatusWindow{statusWindow};

  // The runtime's modules.
  runtime::EventLog events;
  modRegistry::RegistryModule registry{events, tracer};
  modTimer::TimerModule timers;

  // Item field access and the neighbours it asks.
  stores::StoreServices store;
  links::IdentityServices identity{tracer};
  inspectors::OpenItemLookup openItems{inspectors, identity};
  shell::ShellFieldPrefix prefix{shell};
  runtime::ItemFields fields{store, identity, openItems, prefix, tracer};

  // The parameter store and its loaded values, and what ClientObject's
  // members reach through the session's ClientSession.
  folders::FolderSetNotBuilt folderSet;
  parameters::ParameterSession parameters{folderSet, language, objects.value, tracer};
  parameters::LoadedParameters loaded;
  shell::ShellExplorerList explorerList{shell};
  SessionPickListSources pickLists{shell};
  client_object::ClientSession client{parameters, loaded, explorerList, openItems, pickLists};
  // CreateObject("Quorvel.ClientObject") makes instances of this session
  // while it lives; what was registered before comes back after it.
  ScopedProgId clientObjectClass{kClientObjectProgId, client_object::ClassFactory(client)};

  // The parameter loader and the neighbours it asks.
  SessionPostLoadSteps postLoadSteps{shell};
  SessionVersions versions;
  parameters::ParameterLoader loader{statusWindow, folderSet, postLoadSteps, versions, parameters, loaded};

  explicit Wiring(std::weak_ptr<outlook::Application> application) : versions(std::move(application)) {}
};

AddinSession::AddinSession(std::shared_ptr<outlook::Application> application)
    : application_(std::move(application)) {
  if (!application_) Raise(err::InvalidCall, "Quorvel", "The add-in's session needs the client's Application");
  wiring_ = std::make_unique<Wiring>(application_);
  Wiring& w = *wiring_;

  std::weak_ptr<outlook::Application> app = application_;
  w.runtimeServices.value.application = [app] {
    auto live = app.lock();
    return live ? Variant(ObjectPtr(live)) : Variant::Nothing();
  };
  modLanguage::InstallTranslation(w.runtimeServices.value, w.language);

  parameters::RegisterParameterMembers();
  scripts::RegisterScriptMembers();
  links::RegisterClientObjectMembers();

  w.shell.LoadFieldPrefix();
  w.shell.CreateExplorerList();
  client_ = ClientObject::Create(w.client);
  w.client.SetGlobalClientObject(Variant(ObjectPtr(client_)));
  application_->Publish(kClientObjectName, Variant(ObjectPtr(client_)));
}

runtime::ItemFields& AddinSession::Fields() const { return wiring_->fields; }

parameters::ParameterLoader& AddinSession::Loader() const { return wiring_->loader; }

client_object::ClientSession& AddinSession::ClientContext() const { return wiring_->client; }

AddinSession::~AddinSession() {
  application_->Publish(kClientObjectName, Variant());
  wiring_->client.SetGlobalClientObject(Variant::Nothing());
  wiring_->shell.ReleaseExplorerList();
  client_.reset();
  wiring_.reset();
}

}  // namespace qv::session
