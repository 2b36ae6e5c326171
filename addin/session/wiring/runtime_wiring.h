#pragma once
// The runtime's module: the event log, the settings, the timers, the user's
// activity, the folder picker, Word's control over the processes this
// program started, item field access and the folders' field lists.
//
// Takes: the core. Gives: `fields` (runtime::ItemFields, which every part
// reads and writes items' fields through) and the ports of the roles item
// field access needs of later modules (`identity`, `openItems`, `prefix`,
// `store`) and the item lookup's (`itemLookup`), which lower modules use in
// their place too. The connection phase joins those ports to the links, the
// inspectors, the shell and the store session.
#include "addin/runtime/event_log.h"
#include "addin/runtime/folder_picker.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/registry_settings.h"
#include "addin/runtime/started_processes.h"
#include "addin/runtime/timer_registry.h"
#include "addin/runtime/win_api.h"
#include "addin/runtime/word_control.h"
#include "addin/session/wiring/core_wiring.h"
#include "addin/session/wiring/runtime_ports.h"

namespace qv::session::wiring {

struct RuntimeWiring {
  explicit RuntimeWiring(CoreWiring& coreModule) : core(coreModule) {}
  RuntimeWiring(const RuntimeWiring&) = delete;
  RuntimeWiring& operator=(const RuntimeWiring&) = delete;

  CoreWiring& core;

  runtime::EventLog events;
  modRegistry::RegistryModule registry{events, core.tracer};
  modTimer::TimerModule timers;
  // The last cursor position the mail timers' IsUserActive compares with,
  // and the folder picker's start folder.
  modWinAPI::UserActivity userActivity;
  modFileSystem::FolderPicker folderPicker;
  // The processes this program started: the only ones it may end.
  runtime::StartedProcesses startedProcesses;
  modWord::WordControl word{core.objects, core.translator, core.boxes, startedProcesses, core.tracer};

  // Item field access, over the roles of later modules.
  ItemIdentityPort identity{core.ports};
  OpenItemsPort openItems{core.ports};
  FieldPrefixPort prefix{core.ports};
  StoreAccessPort store{core.ports};
  runtime::ItemFields fields{store, identity, openItems, prefix, core.boxes, core.tracer, &core.sharedChanges};
  // The one way to find an item again by its EntryID (the links').
  ItemLookupPort itemLookup{core.ports};
  // The folder model's folder directory.
  ClientFoldersPort clientFolders{core.ports};
  // The folders' field lists moved through the custom fields posts.
  modQVL::FolderUserFields userFieldLists{core.objects, clientFolders, core.translator, core.tracer};
};

}  // namespace qv::session::wiring
