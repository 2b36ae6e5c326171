#pragma once
// The first phase of a new item window's routing and the two mechanisms it
// serves. Windows that are never wrapped are dropped (excluded mail
// classes, voice mail in a mailbox), a window that already shows shows the
// next item through its live wrapper, a product command that makes the
// client open a window only to reach an item captures that item and has the
// window closed again at once, and a one-shot action asked for during the
// event (the deferred-open timer) starts when the event ends.
//
// The protocol between the routing and the commands runs over two session
// values: the operation mode (SessionState::ActivityState: "VC Open",
// "Kill Next", "Kill Next2"; any other value means no capture is pending)
// and clsGeneral's capture members (GetItemFromViewControl, Items,
// CommandBarOpenAssociated, CommandBarOpenItem, CommandBarCtrl,
// ActiveInspector, ActiveInspectorID), read and set by name.
#include <string>

#include "addin/inspectors/item_wrapper_factory.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/inspectors/routing_neighbours.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "platform/automation/variant.h"

namespace qv::modTimer {
class TimerModule;
}

namespace qv::inspectors {

inline constexpr const char* kModeViewControlOpen = "VC Open";
inline constexpr const char* kModeKillNext = "Kill Next";
inline constexpr const char* kModeKillNext2 = "Kill Next2";
// The interval the deferred-open timer starts with at the end of the event.
inline constexpr std::int32_t kDeferredOpenInterval = 50;

struct ItemWindowGateNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (Version) and clsGeneral (the capture members).
  runtime::SessionObjects& objects;
  // The operation mode.
  runtime::SessionState& state;
  // The deferred-open timer (TimerModule::DeferredActionTimer) and what a
  // new clsTimer is made with.
  modTimer::TimerModule& timers;
  const runtime::DeferredActionNeighbours& deferredActions;
  InspectorSession& inspectors;
  OpenWrapperRegistry& registry;
  ItemWrapperFactory& wrappers;
  RoutingParameters& parameters;
  RoutingStores& stores;
  RoutingLinks& links;
  // The item a view-control command opens, found again by its EntryID.
  runtime::ItemLookup& lookup;
  RoutingMailLinking& mail;
};

// What a gate decided.
enum class GateOutcome { Continue, End };

class ItemWindowGates {
 public:
  explicit ItemWindowGates(const ItemWindowGateNeighbours& neighbours) : n_(neighbours) {}

  // The start of an event: the deferred-open timer of an earlier event is
  // dropped, so that only a timer made during this event starts at its end.
  void BeginEvent();

  // "E-Mail Message Class Exclusions": a mail ("IPM.Note*") whose class
  // equals, in any letter case, a non-empty entry of the comma-separated
  // list (entries are not trimmed) is not routed; the client's pending
  // messages are processed first.
  GateOutcome MessageClassExclusions(const Variant& item);

  // "Kill Next" and "Kill Next2": the window is closed by a closing wrapper;
  // "Kill Next" becomes "Kill Next2", which stays until the command that
  // set the capture resets it.
  GateOutcome KillNext(const Variant& inspector);

  // A window that is shown already now shows another item: its live wrapper
  // (the one whose item is clsGeneral's ActiveInspectorID) rebinds itself
  // to the window's item (OpenMail).
  GateOutcome AlreadyVisibleWindow(const Variant& inspector);

  // The contact take-over of the mail linking, voice mail in a mailbox, the
  // view-control selection capture and the command-bar capture, in that
  // order. `closeFlag` is raised for a window to be closed once wrapped;
  // `openAssociatedWasEmpty` tells whether no command was opening an item
  // when the step began.
  GateOutcome TakeOverAndCaptures(const Variant& inspector, const Variant& item, bool& closeFlag,
                                  bool& openAssociatedWasEmpty);

  // The window is closed at once: a contact wrapper made only for that,
  // registered under a key of its own (so it never displaces a live
  // wrapper), bound to the window, with alias "Contacts" and KillItem.
  void CloseWithClosingWrapper(const Variant& inspector);

  // The live item is shown again after the event: a new deferred-open
  // timer whose OpenItem is "<EntryID>;<StoreID of its folder>".
  void AskDeferredOpen(const Variant& liveItem);

  // The end of an event: a deferred-open timer made during it starts with
  // an interval of 50 ms.
  void EndEvent();

 private:
  // clsGeneral; null before the start-up makes it.
  runtime::GeneralState* General() const;
  std::string Mode() const;

  ItemWindowGateNeighbours n_;
};

}  // namespace qv::inspectors
