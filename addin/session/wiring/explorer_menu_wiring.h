#pragma once
// The explorer menu's small commands that the dispatcher's chain reaches:
// Save Views (row 24), Restore Views (25), the about window (27), the
// user's guide (31) and the Word toolbar's Install and Un-Install (50, 51).
//
// Takes: the modules below the commands (the folder set's views, the
// session's root, the Word control). Gives: the commands, registered with
// the dispatcher by `RegisterCommands`, and `about`, the about window.
#include "addin/commands/dispatcher.h"
#include "addin/commands/explorer_menu_commands.h"
#include "addin/session/explorer_menu_services.h"
#include "addin/session/wiring/hub_wiring.h"

namespace qv::session::wiring {

struct ExplorerMenuWiring {
  explicit ExplorerMenuWiring(const HubModules& modules) : m(modules), core(modules.core) {}
  ExplorerMenuWiring(const ExplorerMenuWiring&) = delete;
  ExplorerMenuWiring& operator=(const ExplorerMenuWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    using Name = ::qv::commands::ChainCommandName;
    dispatcher.Register(Name::kSaveViews, saveViews);
    dispatcher.Register(Name::kRestoreViews, restoreViews);
    dispatcher.Register(Name::kAbout, aboutCommand);
    dispatcher.Register(Name::kHelp, help);
    dispatcher.Register(Name::kInstallWordToolbar, installWord);
    dispatcher.Register(Name::kUninstallWordToolbar, uninstallWord);
  }

  HubModules m;
  CoreWiring& core;

  SessionViewFiles views{m.definitions.folderViews, m.shell.generalRoot};
  SessionAboutWindow about{{core.translator, core.boxes, core.state}};
  SessionWordToolbar word{m.runtime.word};
  ::qv::commands::ExplorerMenuParts parts{core.tracer, core.boxes, core.statusWindow, core.translator,
                                          views,       about,      word};
  ::qv::commands::SaveViewsCommand saveViews{parts};
  ::qv::commands::RestoreViewsCommand restoreViews{parts};
  ::qv::commands::AboutCommand aboutCommand{parts};
  ::qv::commands::HelpCommand help;
  ::qv::commands::WordToolbarCommand installWord{parts, true};
  ::qv::commands::WordToolbarCommand uninstallWord{parts, false};
};

}  // namespace qv::session::wiring
