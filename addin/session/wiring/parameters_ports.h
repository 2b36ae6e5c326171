/*
 * Lets the parameter store, the loader, the ClientSession and the language chooser be constructed
 * with roles whose servers do not exist yet. Each class implements one role's interface and
 * forwards its calls, arguments and results unchanged, through its public `port` member.
 * ParametersWiring declares these objects ahead of the parts that take them, and that order must
 * stay. No answer is cached here, so a constructor that receives one of these roles must not call
 * it: before the connection phase there is nothing to forward to.
 */
#pragma once
// Ports of the roles the parameters' parts need of subsystems built after
// them: the folder model's views of the folder set, the shell's explorer
// list and the language's bars, the list controls' pick lists, the steps
// after a parameter load and the store session's public-folder names. Each
// passes its calls on once the connection phase has joined it.
#include <string>
#include <vector>

#include "addin/parameters/client_session.h"
#include "addin/parameters/folder_language_neighbours.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/pick_lists.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class ParameterFolderSourcePort final : public parameters::ParameterFolderSource {
 public:
  // The text is the port's identity in diagnostics, so keep it equal to the role's name: unjoined,
  // this one is reported as "ParameterFolderSource is not connected yet: ...".
  explicit ParameterFolderSourcePort(PortList& ports) : port(ports, "ParameterFolderSource") {}
  parameters::ParameterFolderPtr ParametersFolder() override { return port->ParametersFolder(); }
  bool OfflineInPublicStore() override { return port->OfflineInPublicStore(); }

  Port<parameters::ParameterFolderSource> port;
};

class FolderSetViewPort final : public parameters::FolderSetView {
 public:
  explicit FolderSetViewPort(PortList& ports) : port(ports, "FolderSetView") {}
  std::string SetupAs() override { return port->SetupAs(); }
  bool ParametersFolderIsCachedCopy() override { return port->ParametersFolderIsCachedCopy(); }
  bool RootInPersonalFile() override { return port->RootInPersonalFile(); }
  bool FolderExists(const std::string& alias) override { return port->FolderExists(alias); }
  bool FolderClassExists(const std::string& alias) override { return port->FolderClassExists(alias); }
  // Returned by value, so the loader can walk its own copy.
  std::vector<parameters::SetFolder> Folders() override { return port->Folders(); }

  Port<parameters::FolderSetView> port;
};

class FolderPathsPort final : public parameters::FolderPaths {
 public:
  explicit FolderPathsPort(PortList& ports) : port(ports, "FolderPaths") {}
  void ForgetFolderPaths() override { port->ForgetFolderPaths(); }

  Port<parameters::FolderPaths> port;
};

// Serves ClientSession. The loader asks about the explorer through PostLoadSteps::ExplorerExists
// instead, which is a separate port and has to be joined separately.
class ExplorerListPort final : public client_object::ExplorerList {
 public:
  explicit ExplorerListPort(PortList& ports) : port(ports, "ExplorerList") {}
  bool Exists() override { return port->Exists(); }

  Port<client_object::ExplorerList> port;
};

class PickListSourcesPort final : public parameters::PickListSources {
 public:
  explicit PickListSourcesPort(PortList& ports) : port(ports, "PickListSources") {}
  Variant FindPickList(const std::string& pickList) override { return port->FindPickList(pickList); }
  // `control` and `dataColumn` are non-const references handed straight on, so whatever the joined
  // implementation writes to them reaches the caller's own variables.
  void LoadFromFolder(Variant& control, const std::string& alias, const std::string& boundColumn, bool sorted, const std::string& restrict, std::string& dataColumn) override { port->LoadFromFolder(control, alias, boundColumn, sorted, restrict, dataColumn); }
  void LoadFromItem(Variant& control, const std::string& pickList, bool sorted, const std::string& restriction) override { port->LoadFromItem(control, pickList, sorted, restriction); }
  std::string Prefix() override { return port->Prefix(); }

  Port<parameters::PickListSources> port;
};

// Only forwards single steps; their order, and what to do with the results of BuildFieldMaps and
// StartRipple, is left to the ParameterLoader that takes this role.
class PostLoadStepsPort final : public parameters::PostLoadSteps {
 public:
  explicit PostLoadStepsPort(PortList& ports) : port(ports, "PostLoadSteps") {}
  void ShowAdvancedToolbar() override { port->ShowAdvancedToolbar(); }
  Variant BuildFieldMaps() override { return port->BuildFieldMaps(); }
  void SetupPersonalStore() override { port->SetupPersonalStore(); }
  void SetupOutlookBar() override { port->SetupOutlookBar(); }
  bool ExplorerExists() override { return port->ExplorerExists(); }
  void RebuildCommandBar() override { port->RebuildCommandBar(); }
  bool StartRipple() override { return port->StartRipple(); }
  void ClearValueCache() override { port->ClearValueCache(); }

  Port<parameters::PostLoadSteps> port;
};

class StoreNamesPort final : public parameters::StoreNames {
 public:
  explicit StoreNamesPort(PortList& ports) : port(ports, "StoreNames") {}
  void InitialiseMAPIStores(bool warnOffline) override { port->InitialiseMAPIStores(warnOffline); }

  Port<parameters::StoreNames> port;
};

// Goes to the language chooser's neighbours together with FolderPathsPort and StoreNamesPort. Its
// SetupOutlookBar takes a root folder name and a remove flag, unlike the loader's step of the same
// name, which takes none.
class LanguageBarsPort final : public parameters::LanguageBars {
 public:
  explicit LanguageBarsPort(PortList& ports) : port(ports, "LanguageBars") {}
  void SetupOutlookBar(const std::string& rootFolderName, bool remove) override { port->SetupOutlookBar(rootFolderName, remove); }
  bool RebuildFirstExplorerBars() override { return port->RebuildFirstExplorerBars(); }

  Port<parameters::LanguageBars> port;
};

}  // namespace qv::session::wiring
