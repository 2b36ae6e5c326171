/*
 * Binds explorer windows to wrapper objects and finds them again by the folder they show. Start-up
 * calls and the NewExplorer event both add wrappers through MakeWrapper, but the start-up path
 * also builds the toolbar. The list itself lives in the shell session, and the clsExplorers
 * destructor releases it, so replacing or dropping that object discards the registered wrappers
 * too.
 */
#include "addin/session/cls_explorers.h"

#include <utility>

#include "addin/controls/form_control_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/outlook/explorer.h"

namespace qv {

namespace {

constexpr const char* kExplorersModule = "clsExplorers";

std::string ExplorersFolderID(const Variant& explorer) {
  return GetMember(GetMember(explorer, "CurrentFolder"), "EntryID").ToString();
}

}  // namespace

namespace session {

ExplorerWindowList::~ExplorerWindowList() { explorers_.reset(); }

// The first listed wrapper whose window shows the folder the given window
// shows; a wrapper whose window cannot be read is passed over.
Variant ExplorerWindowList::WrapperShowing(const Variant& explorer) {
  if (!n_.shell.ExplorerListExists()) return Variant::Nothing();
  for (const Variant& wrapper : Target(n_.shell.ExplorerList).Enumerate()) {
    // The given window's folder is read inside the test as well, so if that read fails no wrapper
    // matches and the result is Nothing.
    const bool same = Test([&] {
      return ExplorersFolderID(runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).GetExplorerObject()) == ExplorersFolderID(explorer);
    }) == Tri::True;
    if (same) return wrapper;
  }
  return Variant::Nothing();
}

std::shared_ptr<clsExplorer> ExplorerWindowList::MakeWrapper(const Variant& explorer, bool isDefault) {
  auto wrapper = clsExplorer::Create(n_);
  // The window is bound before the wrapper is added, so a binding that raises leaves the list
  // unchanged.
  wrapper->SetExplorerObject(explorer);
  wrapper->SetIsDefault(isDefault);
  CallMember(n_.shell.ExplorerList, "Add", {Variant(ObjectPtr(wrapper))});
  return wrapper;
}

void ExplorerWindowList::SetupMainMenuBar(const Variant& explorer, bool isDefault) {
  modQVL::TraceScope trace(n_.tracer, "ThisOutlookSession", "SetupMainMenuBar");
  Variant wrapper = Variant::Nothing();
  if (!isDefault) Try([&] { wrapper = WrapperShowing(explorer); });
  // Also reached when the lookup itself failed, in which case the window gets a new wrapper.
  if (!wrapper.HoldsObject()) {
    Try([&] { wrapper = Variant(ObjectPtr(MakeWrapper(explorer, isDefault))); });
  }
  Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SetupQuorvelCommandBar(); });
}

void ExplorerWindowList::RegisterNewWindow(const Variant& explorer) {
  if (WrapperShowing(explorer).HoldsObject()) return;
  MakeWrapper(explorer, false);
}

Variant ExplorerWindowList::ToolbarControl(const std::string& tag) {
  if (!n_.shell.ExplorerListExists()) return Variant::Nothing();
  if (GetMember(n_.shell.ExplorerList, "Count").ToLong() < 1) return Variant::Nothing();
  Variant first = CallMember(n_.shell.ExplorerList, "Item", {Variant::Long(1)});
  return controls::GetControlByTypeAndTag(GetMember(first, "Controls"), "clsCommandBarButton", tag,
                                          n_.shell.FieldPrefix);
}

Variant ExplorerWindowList::LastWrapper() {
  // The list counts from 1, so with three wrappers item 3 is the last one.
  const long count = GetMember(n_.shell.ExplorerList, "Count").ToLong();
  return CallMember(n_.shell.ExplorerList, "Item", {Variant::Long(count)});
}

void ExplorerWindowList::CreateExplorers() {
  // The old object must go before the new one is made: its destructor releases the explorer list,
  // and run later it would drop the list under the new sink.
  explorers_.reset();
  explorers_ = std::make_shared<clsExplorers>(*this, n_.shell, n_.tracer,
                                              GetMember(n_.objects.Application, "Explorers"));
}

void ExplorerWindowList::ReleaseExplorers() { explorers_.reset(); }

}  // namespace session

clsExplorers::clsExplorers(session::ExplorerWindowList& list, shell::ShellSession& shell,
                           modQVL::ExecutionLog& tracer, const Variant& explorers)
    : list_(list), shell_(shell), tracer_(tracer), explorers_(explorers) {
  auto source = explorers.HoldsObject() ? std::dynamic_pointer_cast<outlook::Explorers>(explorers.AsObject()) : nullptr;
  // Without a usable collection the object stays unhooked, yet its destructor still releases the
  // explorer list.
  if (!source) return;
  sink_ = source->Events().On("NewExplorer", [this](Args& args) {
    modQVL::TraceScope trace(tracer_, kExplorersModule, "oExplorers_NewExplorer");
    Try([&] { list_.RegisterNewWindow(Arg(args, 0, Variant::Nothing())); });
  });
}

clsExplorers::~clsExplorers() {
  shell_.ReleaseExplorerList();
  // The handler holds this and uses list_ and tracer_, so it must be unhooked before the fields
  // go.
  sink_.Disconnect();
  explorers_ = Variant::Nothing();
}

}  // namespace qv
