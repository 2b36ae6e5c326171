#pragma once
// The parameters' module: the parameter store and its loaded values, the
// ClientSession every ClientObject of the session holds (and the creatable
// class "Quorvel.ClientObject" while the session lives), the parameter
// loader, and each user's language per folder set with the language
// chooser.
//
// Takes: the core and the runtime's module. Gives: `parameters`, `loaded`,
// `client`, `loader`, `folderLanguage`, `userAddress`, and the ports of the
// roles it needs of later modules (the folder model's views, the explorer
// list, the pick lists, the post-load steps, the store names, the
// language's bars and the key-field search), which the connection phase joins.
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/script_runner.h"
#include "addin/parameters/parameter_members.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/folder_language.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/session/language_neighbours.h"
#include "addin/session/post_load_steps.h"
#include "addin/session/user_smtp_address.h"
#include "addin/session/wiring/parameters_ports.h"
#include "addin/session/wiring/runtime_wiring.h"
#include "addin/session/wiring/stores_ports.h"
#include "platform/automation/progid.h"

namespace qv::session::wiring {

struct ParametersWiring {
  ParametersWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule) : core(coreModule), runtime(runtimeModule) {}
  ParametersWiring(const ParametersWiring&) = delete;
  ParametersWiring& operator=(const ParametersWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    ::qv::parameters::RegisterParameterMembers(members);
    ::qv::scripts::RegisterScriptMembers(members);
  }

  CoreWiring& core;
  RuntimeWiring& runtime;

  // The roles of later modules: the folder model's views of the folder set,
  // the shell's explorer list and bars, the list controls' pick lists, the
  // steps after a load and the store session's public-folder names.
  ParameterFolderSourcePort parameterFolders{core.ports};
  FolderSetViewPort folderSetView{core.ports};
  FolderPathsPort folderPaths{core.ports};
  ExplorerListPort explorerList{core.ports};
  PickListSourcesPort pickLists{core.ports};
  PostLoadStepsPort postLoadSteps{core.ports};
  StoreNamesPort storeNames{core.ports};
  LanguageBarsPort languageBars{core.ports};

  // The parameter store and its loaded values, and what ClientObject's
  // members reach through the session's ClientSession.
  parameters::ParameterSession parameters{parameterFolders, core.language, core.objects, core.tracer,
                                          &core.sharedChanges};
  parameters::LoadedParameters loaded;
  client_object::ClientSession client{parameters, loaded, explorerList, runtime.openItems, pickLists, core.boxes};
  // CreateObject("Quorvel.ClientObject") makes instances of this session
  // while it lives; what was registered before comes back after it.
  ScopedProgId clientObjectClass{kClientObjectProgId, client_object::ClassFactory(client)};
  SessionVersions versions{core.application, core.state};
  parameters::ParameterLoader loader{core.statusWindow, folderSetView, postLoadSteps, versions,
                                     parameters,        loaded,        core.boxes};

  // Each user's language per folder set and the language chooser, and what
  // they reach: the root marker, the user's address (GetUserSMTPAddress: its
  // ladder of sources, read afresh at each call).
  MessageSearchPort rootMarkerSearch{core.ports};
  SessionRootMarker rootMarker{core.objects, runtime.fields, rootMarkerSearch};
  SessionUserAddressSources userAddressSources{core.objects, parameters};
  UserSmtpAddress userAddress{userAddressSources, core.tracer};
  parameters::FolderLanguageNeighbours folderLanguageNeighbours{rootMarker, userAddress, storeNames, folderPaths,
                                                                languageBars};
  modLanguage::FolderLanguage folderLanguage{core.language, core.boxes,   core.translator,          core.statusWindow,
                                             core.objects,  folderLanguageNeighbours, core.tracer};
};

}  // namespace qv::session::wiring
