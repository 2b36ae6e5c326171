/*
 * Decides whether the wrapper that received a button click should act on it, then passes the click
 * to the search-window links, the item-window commands or the general dispatcher. ButtonClicked
 * brackets the work with trace entries and the exit point, and Route picks a path by tag, Id and
 * owner kind. The two wrapper routes return false when the click is finished and true when
 * SearchOrItemCommands should take over. One ButtonClick travels by reference through all of them,
 * so what an early step stores in it, such as ownerEntryId or barName, is there for the later
 * handlers.
 */
#include "addin/commands/first_stage.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

constexpr const char* kModule = "clsCommandBarButton";
constexpr const char* kProcedure = "oCommandBarButton_Click";

Variant ActiveExplorerOf(const Variant& application) {
  return ValueOr([&] { return CallMember(application, "ActiveExplorer"); }, Variant::Nothing());
}

Variant ActiveInspectorOf(const Variant& application) {
  return ValueOr([&] { return CallMember(application, "ActiveInspector"); }, Variant::Nothing());
}

// The window whose bar holds the control: the bar's Parent.
Variant WindowOfControl(const Variant& control) {
  // The inner Parent is the bar, the outer one the window. A failure at either step gives Nothing,
  // which IsItemWindow answers with false.
  return ValueOr([&] { return GetMember(GetMember(control, "Parent"), "Parent"); }, Variant::Nothing());
}

bool IsItemWindow(const Variant& window) {
  return window.HoldsObject() && Target(window).TypeName() == "Inspector";
}

// The number of controls on the bar "Quorvel" of an explorer; raises when
// it cannot be read.
std::int32_t QuorvelBarSize(const Variant& explorer) {
  // Errors are left to the caller, whose Test keeps an unreadable bar from passing for a size.
  const Variant bar = CallMember(GetMember(explorer, "CommandBars"), "Item", {Variant("Quorvel")});
  return GetMember(GetMember(bar, "Controls"), "Count").ToLong();
}

// Runs a command of the item window, traced as the command the click
// reached; true when it ends the click.
template <typename Command>
bool FirstStageReachedEnds(modQVL::ExecutionLog& tracer, const char* name, Command command) {
  // Needs its name: the scope must live until the command has returned, and an unnamed temporary
  // would end before the command started.
  modQVL::TraceScope reached(tracer, kReachedCommandModule, name);
  return command() == AfterCommand::kEnds;
}

}  // namespace

void FirstStage::ButtonClicked(CommandBarButton& wrapper, const Variant& control, bool& cancelDefault) {
  ButtonClick click(wrapper, control, cancelDefault);
  // Must be read before Route, since a command may load the window and ExitPoint needs the state
  // from before.
  const bool statusWasLoaded = n_.status.bStatusFormLoaded;
  // shared_from_this requires that a shared_ptr already owns the wrapper.
  modQVL::TraceExecution(n_.tracer, kModule, ClickProcedureText(click), modQVL::kInitialize,
                         Variant(wrapper.shared_from_this()));
  // Step by step: a failing step is skipped; only the item-window chain has
  // a handler of its own.
  Try([&] { Route(click); });
  modQVL::TraceExecution(n_.tracer, kModule, ClickProcedureText(click), modQVL::kTerminate,
                         Variant(wrapper.shared_from_this()));
  ExitPoint(statusWasLoaded);
}

void FirstStage::ExitPoint(bool statusWasLoaded) {
  if (statusWasLoaded) return;
  // When the question itself fails, the answer counts as no synchronisation and the window is
  // unloaded.
  const bool syncing = ValueOr([&] { return n_.session.Syncing(); }, false);
  if (!syncing && n_.status.bStatusFormLoaded) Try([&] { n_.statusWindow.Unload(); });
  n_.status.bCancelProcess = false;
}

void FirstStage::Route(ButtonClick& click) {
  const std::string tag = vb::LCase(click.Tag());
  // Tested ahead of the start-up check, so logging can be switched while the start-up is still
  // unfinished.
  if (tag == "logging") {
    n_.session.ToggleLogging(click.control);
    return;
  }
  // Recorded before the pass-through and start-up exits, so General holds this control even if the
  // click goes no further.
  if (n_.objects.General) n_.objects.General->CommandBarCtrl = click.control;
  if (click.Id() == kPassThroughId) {
    // False lets the client carry out the button's own action.
    click.cancelDefault = false;
    return;
  }
  if (!n_.status.bStartupComplete) return;
  switch (click.Kind()) {
    case OwnerKind::kComboBox:
      HandOff(click, kQuorvelBarName);
      return;
    case OwnerKind::kExplorerWrapper:
      // False means that the route has dropped the click or already handed it to the dispatcher;
      // going on would run it twice.
      if (!ExplorerWrapperRoute(click, tag)) return;
      break;
    case OwnerKind::kExplorer:
      break;
    case OwnerKind::kNone:
      // The owner has gone with its window.
      return;
    case OwnerKind::kItemWrapper:
    case OwnerKind::kOther:
      if (!ItemWrapperRoute(click)) return;
      break;
  }
  SearchOrItemCommands(click);
}

bool FirstStage::ExplorerWrapperRoute(ButtonClick& click, const std::string& tag) {
  const Variant owner = click.Owner();
  const Variant application = n_.objects.Application;
  if (tag == "qv clink" || tag == "qvl new") {
    // Only the wrapper of the active explorer acts.
    const Variant active = ActiveExplorerOf(application);
    const Variant own = ValueOr(
        [&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).GetExplorerObject(); },
        Variant::Nothing());
    // The windows are compared by caption. Anything but a definite True, including a caption that
    // cannot be read, ends the click.
    const Tri sameCaption =
        Test([&] { return GetMember(active, "Caption").ToString() == GetMember(own, "Caption").ToString(); });
    if (sameCaption != Tri::True) return false;
    const std::int32_t explorers =
        ValueOr([&] { return GetMember(GetMember(application, "Explorers"), "Count").ToLong(); }, 0);
    // Two explorers can carry the same caption, so the bar sizes serve as a second test. With 2
    // explorers and bars of 9 and 8 controls the click ends here; with 9 and 9 it goes on. A count
    // of explorers that cannot be read becomes 0 and skips the test.
    if (explorers > 1 && Test([&] { return QuorvelBarSize(active) != QuorvelBarSize(own); }) == Tri::True) {
      return false;
    }
  }
  // A side step only: whether or not an item is recorded, the routing below still runs. The
  // returns inside leave just the lambda.
  if (click.Id() == kRecentSelectionId && n_.objects.General && n_.objects.General->ActivateFromFolder) {
    Try([&] {
      const Variant selection = GetMember(ActiveExplorerOf(application), "Selection");
      if (GetMember(selection, "Count").ToLong() < 1) return;
      // The collection counts from 1, so only the first selected item is considered.
      const Variant item = CallMember(selection, "Item", {Variant::Long(1)});
      const std::string alias = n_.session.FolderAliasOfItem(item);
      if (alias == "Contacts" || alias == "Users" || alias == "Companies") n_.session.AddItemToRecentList(alias, item);
    });
  }
  const bool isDefault =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).IsDefault(); }, false);
  // Wrappers that are not the default one, or cannot say, go on to SearchOrItemCommands; the
  // default one uses the dispatcher.
  if (!isDefault) return true;
  // An explorer wrapper has no item: a click on an item window's bar that
  // reached it is not its own.
  if (IsItemWindow(WindowOfControl(click.control))) return false;
  HandOff(click, kQuorvelBarName);
  return false;
}

bool FirstStage::ItemWrapperRoute(ButtonClick& click) {
  const Variant owner = click.Owner();
  Variant classItem = Variant::Nothing();
  // Ends the click only when the read succeeds and yields no item. A read that fails goes on with
  // classItem still Nothing.
  if (Try([&] { classItem = runtime::RequireAddinObject<runtime::WrapperFace>(owner).ClassItem(); }) &&
      !classItem.HoldsObject()) {
    return false;
  }

  // One click reaches the wrappers of every window with the same button:
  // the wrapper acts only for the window the click came from.
  const Variant activeItem =
      ValueOr([&] { return GetMember(ActiveInspectorOf(n_.objects.Application), "CurrentItem"); }, Variant::Nothing());
  const bool activeWrapped = activeItem.HoldsObject() &&
                             ValueOr([&] { return n_.session.LiveWrapperOf(activeItem).HoldsObject(); }, false);
  const Variant clickedWindow = WindowOfControl(click.control);
  // The clicked window is compared only if the active item has a live wrapper and the control sits
  // on an item window; otherwise the EntryID guard further down decides alone.
  if (activeWrapped && IsItemWindow(clickedWindow)) {
    const Variant clickedItem = ValueOr([&] { return GetMember(clickedWindow, "CurrentItem"); }, Variant::Nothing());
    if (!clickedItem.HoldsObject()) return false;
    if (n_.session.SafeEntryID(clickedItem) != n_.session.SafeEntryID(classItem)) return false;
    // Items without an EntryID all give "" and would match each other above, so the search keys
    // must agree too.
    if (n_.session.SearchKey(clickedItem) != n_.session.SearchKey(classItem)) return false;
  }

  // Runs after the window comparison but before ownerEntryId is filled and the window guard
  // applied, so the built-in buttons get neither.
  if (n_.builtIns.Run(click) == BuiltInOutcome::kEnds) return false;

  // Window guard.
  click.ownerEntryId = n_.session.SafeEntryID(classItem);
  if (activeItem.HoldsObject()) {
    std::string activeId;
    // An active item whose EntryID cannot be read does not stop the click. An owner without an id
    // has "", so an active item with the id "A1" ends it.
    if (Try([&] { activeId = GetMember(activeItem, "EntryID").ToString(); }) && activeId != click.ownerEntryId) {
      return false;
    }
  }
  return true;
}

void FirstStage::SearchOrItemCommands(ButtonClick& click) {
  const OwnerKind kind = click.Kind();
  if (kind == OwnerKind::kExplorer || kind == OwnerKind::kExplorerWrapper) {
    const std::string buttonTag = ValueOr([&] { return GetMember(click.Button(), "Tag").ToString(); }, std::string());
    // The client's own explorer has no IsSearchForm: it serves no search window.
    const bool searchForm =
        Holds([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(click.Owner()).IsSearchForm(); });
    // "QVL New" goes on even in a search window. As the click's tag it fits none of the
    // item-window patterns, since "qvl new" does not begin with "qv ", and so it ends at the
    // dispatcher.
    if (buttonTag != "QVL New" && searchForm) {
      modQVL::TraceScope reached(n_.tracer, kReachedCommandModule, "search window Link Buttons");
      n_.searchLinks.LinkButtonClick(click);
      return;
    }
  }
  ItemWindowCommands(click);
}

void FirstStage::ItemWindowCommands(ButtonClick& click) {
  try {
    // Set before any command runs, so the client's own send stays cancelled even if a command
    // raises.
    if (click.Id() == kSendId) click.cancelDefault = true;
    const std::string tag = click.Tag();
    const std::string lower = vb::LCase(tag);
    // Rows 16 to 18 are separate tests; 19 to 22 one chain.
    // The log names the command of the item window a click reached, as the
    // dispatcher's chain names its own.
    if (lower == "qv open link" &&
        FirstStageReachedEnds(n_.tracer, "item window Open Link", [&] { return n_.open.OpenLink(click); })) {
      return;
    }
    // The exclusions matter: without them "qv open association" would be taken here and never
    // reach its own branch in the chain.
    if (vb::Like(lower, "qv open*") && !vb::Like(lower, "qv open association*") && !vb::Like(lower, "qv open link*")) {
      modQVL::TraceScope reached(n_.tracer, kReachedCommandModule, "item window Open Item");
      n_.open.OpenItem(click);
      return;
    }
    if (vb::Like(tag, "* Link to*") &&
        FirstStageReachedEnds(n_.tracer, "item window Link To", [&] { return n_.linkTo.LinkTo(click); })) {
      return;
    }
    // Read afresh, because OpenLink or LinkTo may have run by now without ending the click.
    const std::string now = click.Tag();
    const std::string nowLower = vb::LCase(now);
    Variant source = click.control;
    // "qv new contact" is a new item; "qv new association" is kept out for the branch below.
    bool newItem = vb::Like(nowLower, "qv new*") && !vb::Like(nowLower, "qv new asso*");
    // Here the new item starts from the control AltNControl finds. If it finds none, "ALTN"
    // matches no later branch and goes to the dispatcher.
    if (!newItem && now == "ALTN") {
      source = n_.newItems.AltNControl(click);
      newItem = source.HoldsObject();
    }
    if (newItem) {
      modQVL::TraceScope reached(n_.tracer, kReachedCommandModule, "item window New Item");
      n_.newItems.NewItem(click, source);
    } else if (nowLower == "qv new association") {
      modQVL::TraceScope reached(n_.tracer, kReachedCommandModule, "item window New Association");
      n_.newItems.NewAssociation(click);
    } else if (nowLower == "qv open association") {
      modQVL::TraceScope reached(n_.tracer, kReachedCommandModule, "item window Open Association");
      n_.open.OpenAssociation(click);
    } else {
      HandOff(click, "");
    }
  } catch (const AutomationError& error) {
    runtime::ShowStandardError(n_.boxes, kProcedure, error);
  }
}

void FirstStage::HandOff(ButtonClick& click, const char* barName) {
  // Set before Dispatch, which receives the bar name only through the click.
  click.barName = barName;
  n_.dispatcher.Dispatch(click);
}

}  // namespace qv::commands
