#pragma once
// What ClientObject's members reach: the session's parameter store and
// loaded values, its language, the runtime's session objects (the global
// ClientObject, the session-started switch, clsCDO), and the neighbours the
// add-in's session lends - whether the add-in shell's explorer list exists,
// the wrapper lookup of the item-window routing, the pick lists' sources and
// the product's message box.
// The add-in's session builds one and every ClientObject it makes holds it;
// a test builds its own with fakes of the neighbours.
#include <memory>

#include "addin/parameters/client_object_members.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::parameters {
class PickListSources;
}

namespace qv::client_object {

// Whether the add-in shell's explorer list exists (it is created just
// before the global ClientObject); the add-in shell answers.
class ExplorerList {
 public:
  virtual ~ExplorerList() = default;
  virtual bool Exists() = 0;
};

// What a session shares with the ClientObjects it makes.
struct SessionShare {
  bool alive = true;
  std::shared_ptr<const MemberTables> members;
};

class ClientSession {
 public:
  // The session objects and the language are the parameter store's.
  ClientSession(parameters::ParameterSession& parameters, parameters::LoadedParameters& loaded,
                ExplorerList& explorerList, runtime::OpenItems& openItems, parameters::PickListSources& pickLists,
                runtime::MessageBoxes& boxes);
  ~ClientSession() { share_->alive = false; }
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  // What every ClientObject of this session holds: whether the session
  // lives and the member table it answers with. An instance another program
  // keeps may outlive the session it was made by, and must know.
  std::shared_ptr<const SessionShare> Share() const { return share_; }
  // Hands the session's member table to its ClientObjects, those made
  // before as well. Until it is handed, they answer with the class's own
  // small services.
  void UseMembers(std::shared_ptr<const MemberTables> members);
  // Ends the session for its ClientObjects before its parts go: from now on
  // they answer with the ended table (91). The destructor does it too.
  void End() { share_->alive = false; }

  runtime::SessionObjects& Objects() const { return parameters_.Objects(); }
  parameters::ParameterSession& Parameters() const { return parameters_; }
  parameters::LoadedParameters& Loaded() const { return loaded_; }
  modLanguage::LanguageSession& Language() const { return parameters_.Language(); }
  modQVL::ExecutionLog& Tracer() const { return parameters_.Tracer(); }
  // The wrapper lookup, which the members that keep values per open item
  // need.
  runtime::OpenItems& OpenItems() const { return openItems_; }
  parameters::PickListSources& PickLists() const { return pickLists_; }
  // The product's box, for the members' standard error report.
  runtime::MessageBoxes& Boxes() const { return boxes_; }

  // The global ClientObject, or Nothing.
  Variant GlobalClientObject() const { return Objects().ClientObject; }
  void SetGlobalClientObject(Variant instance) { Objects().ClientObject = std::move(instance); }
  // Whether a session runs: the global ClientObject exists.
  bool SessionRuns() const { return parameters_.SessionRuns(); }
  // None of these raises. Whether the explorer list exists (False when the
  // shell cannot say); the session-started switch; clsCDO.Session (Nothing
  // without clsCDO or before its logon).
  bool ExplorerListExists() const;
  bool SessionStarted() const { return Objects().SessionStarted; }
  Variant CdoSession() const;

 private:
  parameters::ParameterSession& parameters_;
  parameters::LoadedParameters& loaded_;
  ExplorerList& explorerList_;
  runtime::OpenItems& openItems_;
  parameters::PickListSources& pickLists_;
  runtime::MessageBoxes& boxes_;
  std::shared_ptr<SessionShare> share_;
};

// clsCDO.Session of the session objects: Nothing without clsCDO or before
// its logon. Never raises.
Variant CdoSession(const runtime::SessionObjects& objects);

}  // namespace qv::client_object
