/*
 * Opens an extra explorer window that serves as the search form of an item window, in one of two
 * kinds chosen by form name. LoadVBForm sets the activity state and passes control to the matching
 * kind, which adds an explorer on a default folder, moves it to the folder of the alias and
 * displays it. In between, the last explorer wrapper is stored in shell.SearchWindow; this has to
 * come before the link bar is built, because that wrapper owns the bar's buttons. Calls on the
 * client's objects are wrapped in Try or ValueOr, so a step that fails is passed over and the
 * opening goes on.
 */
#include "addin/session/search_window.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/win_api.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::session {

namespace {

// The client's default-folder numbers and constants the window uses.
constexpr std::int32_t kSearchCalendar = 9;
constexpr std::int32_t kSearchContacts = 10;
constexpr std::int32_t kSearchJournal = 11;
constexpr std::int32_t kSearchTasks = 13;
constexpr std::int32_t kSearchFolderOnly = 1;   // olFolderDisplayFolderOnly
constexpr std::int32_t kSearchBarTop = 1;       // msoBarTop
constexpr std::int32_t kSearchNormalWindow = 2;  // olNormalWindow
constexpr long kSearchPanes = 4;

// Assigns an object to a member by name (VB's Set).
void SearchSetMember(const Variant& target, std::string_view name, const Variant& value) {
  Args none;
  Target(target).Set(name, none, value);
}

// These two aliases may stand for the user's own default folders instead of a folder of the set;
// the target lookups branch on this.
bool SearchPersonalAlias(const std::string& alias) { return alias == "Appointments" || alias == "Tasks"; }

}  // namespace

// Picks the default folder a new explorer starts on. "IPM.Task.Order" matches "IPM.Task*" and
// gives 13; an empty or unknown class gives 10, the contacts.
std::int32_t SearchWindowDefaultFolder(const std::string& messageClass) {
  if (vb::Like(messageClass, "IPM.Contact*")) return kSearchContacts;
  if (vb::Like(messageClass, "IPM.Task*")) return kSearchTasks;
  if (vb::Like(messageClass, "IPM.Activity*")) return kSearchJournal;
  if (vb::Like(messageClass, "IPM.Appointment*")) return kSearchCalendar;
  return kSearchContacts;
}

// The form name is compared in lower case, and a name outside the four opens nothing. The result
// is false in each case, so it does not tell whether a window was opened.
bool SearchWindow::LoadVBForm(const Variant&, const Variant& parentItem, const std::string& formName,
                              std::string& folderAlias, Variant& control) {
  modQVL::TraceScope trace(n_.tracer, "clsGeneral", "LoadVBForm");
  n_.state.ActivityState = Variant(kSearchFormMode);
  const std::string name = vb::LCase(formName);
  if (name == "frmsearch" || name == "frmsearchsql") {
    OpenExplorerKind(parentItem, folderAlias, control);
  } else if (name == "frmwordsearch" || name == "frmwordsearchsql") {
    OpenWordMailKind(parentItem, folderAlias, control);
  }
  n_.state.ActivityState = Variant(std::string());
  return false;
}

void SearchWindow::OpenExplorerKind(const Variant& parentItem, const std::string& alias, const Variant& control) {
  auto general = shell::GeneralOf(n_.objects);
  // An item window of another type, or no object at all (TypeName then falls back to an empty
  // string), gets no event manager.
  if (ValueOr([&] { return Target(parentItem).TypeName(); }, std::string()) == "clsMailItem") {
    Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(parentItem).SetEventManager(GetMember(control, "Tag").ToString()); });
  }
  if (general) general->ActiveFormControl = control;
  n_.shell.SearchWindow = Variant::Nothing();

  const Variant target = ExplorerTarget(alias);
  // The explorers stay unhooked while the new one is added, moved to its folder and the messages
  // are pumped; hooking them again has to come before TakeLastWrapper asks for the last wrapper.
  Try([&] { n_.explorers.UnhookExplorers(); });
  const std::string messageClass =
      ValueOr([&] { return GetMember(target, "DefaultMessageClass").ToString(); }, std::string());
  // The explorer starts on the default folder of the target's item type and is moved to the target
  // next. Without a target the message class is empty, so it starts on the contacts.
  const Variant explorer = AddExplorer(DefaultFolder(SearchWindowDefaultFolder(messageClass)));
  Try([&] { SearchSetMember(explorer, "CurrentFolder", target); });
  ClientPump();
  GuardedPump();
  Try([&] { n_.explorers.HookExplorers(); });
  n_.state.ActivityState = Variant(std::string());

  TakeLastWrapper();
  const std::string version =
      ValueOr([&] { return GetMember(n_.objects.Application, "Version").ToString(); }, std::string());
  // A "9.0" client keeps its panes. A version that could not be read is empty, differs from "9"
  // and takes the HidePanes path.
  if (vb::Left(version, 1) != "9") HidePanes(explorer);
  AddLinkBar(explorer);
  Try([&] { CallMember(explorer, "Display"); });
  ClientPump();

  const Variant inspector =
      ValueOr([&] { return CallMember(n_.objects.Application, "ActiveInspector"); }, Variant::Nothing());
  if (inspector.HoldsObject()) {
    Try([&] {
      // The 91 raised here ends just this Try; the associated item below is still set.
      if (!general) Raise(91, "clsGeneral", "The session state object is not made yet");
      general->SetActiveInspector(inspector);
    });
    Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(n_.shell.SearchWindow).SetAssociated(GetMember(inspector, "CurrentItem")); });
  }

  // The window is already displayed by now, so a missing folder leaves it open on the default
  // folder, with the message shown and SearchFormActive not set.
  if (!target.HoldsObject()) {
    std::string title = runtime::kProductTitle;
    n_.boxes.Show("Cannot find folder alias {" + alias + "}!", win::mb::Exclamation, title);
  } else if (general) {
    general->SearchFormActive = true;
  }
}

void SearchWindow::OpenWordMailKind(const Variant& parentItem, const std::string& alias, const Variant& control) {
  auto general = shell::GeneralOf(n_.objects);
  Try([&] {
    n_.status.SetStatusLine(n_.translator.Translate(kWordMailStatus));
    n_.status.ShowModeless();
  });
  GuardedPump();
  // Both command bar setups below are given these same two collections, so what one puts in them
  // the other can see.
  Variant links = Variant(Collection::Create());
  Variant mail = Variant(Collection::Create());
  if (general) general->ActiveFormControl = control;
  n_.shell.SearchWindow = Variant::Nothing();

  Variant explorer = AddExplorer(DefaultFolder(kSearchCalendar));
  // Unlike the other kind, the explorers stay hooked here, and the activity state is cleared after
  // the wrapper is taken, not before.
  TakeLastWrapper();
  n_.state.ActivityState = Variant(std::string());
  const Variant target = WordMailTarget(alias);
  // Without a target the explorer stays on the calendar and no message is shown.
  if (target.HoldsObject()) Try([&] { SearchSetMember(explorer, "CurrentFolder", target); });

  Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(n_.shell.SearchWindow).SetExplorerObject(explorer); });
  Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(n_.shell.SearchWindow).SetIsSearchForm(true); });
  // This and the next step tie the two windows together: the item window gets the explorer, and
  // the search window's wrapper gets the item window's own item.
  Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(parentItem).SetSearchForm(explorer); });
  Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(n_.shell.SearchWindow).SetAssociated(runtime::RequireAddinObject<runtime::WrapperFace>(parentItem).ClassItem()); });
  AddLinkBar(explorer);

  const Variant itemBars = ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(parentItem).QVCommandBar(); }, Variant::Nothing());
  Try([&] { n_.bars.SetupDefaultLinksCommandBar(itemBars, links, mail, explorer); });
  Try([&] { n_.bars.SetupEmailCommandBar(itemBars, links, mail); });
  Try([&] {
    const Variant folderClass =
        n_.folderClasses.FolderClassByAlias(runtime::RequireAddinObject<runtime::WrapperFace>(parentItem).Alias());
    // The regarding bar needs the folder class of the item window's alias. An error in finding it
    // skips the bar and leaves the rest of the opening untouched.
    const Variant bar =
        CallMember(itemBars, "SetupRegardingCommandBar", Args{parentItem, Variant::Nothing(), folderClass});
    LetMember(bar, "Visible", Variant(true));
  });

  if (general) general->SearchFormActive = true;
  Try([&] { LetMember(explorer, "WindowState", Variant::Long(kSearchNormalWindow)); });
  Try([&] { CallMember(explorer, "Display"); });
  // The window is found by its caption, so this follows Display and the change of folder.
  Try([&] { modWinAPI::BringWindowToFront(n_.objects, GetMember(explorer, "Caption").ToString()); });
  Try([&] { n_.status.Unload(); });
}

Variant SearchWindow::ExplorerTarget(const std::string& alias) {
  if (!SearchPersonalAlias(alias)) {
    const Variant folder = ValueOr([&] { return n_.folders.GetFolderByAlias(alias); }, Variant::Nothing());
    if (!folder.HoldsObject()) return Variant::Nothing();
    return ValueOr([&] { return n_.folders.ResolveFolder(folder); }, Variant::Nothing());
  }
  // If the question fails, the answer counts as no and the class folder is used. With yes, "Tasks"
  // gives default folder 13 and "Appointments" gives 9.
  if (ValueOr([&] { return n_.folders.SearchPersonalItems(false); }, false)) {
    return DefaultFolder(alias == "Appointments" ? kSearchCalendar : kSearchTasks);
  }
  return ValueOr([&] { return n_.folders.ResolveFolder(n_.folders.ClassFolder(alias)); }, Variant::Nothing());
}

// Differs from ExplorerTarget in two ways: the folder is returned without ResolveFolder, and a
// failed SearchPersonalItems counts as yes, which leads to the default folder.
Variant SearchWindow::WordMailTarget(const std::string& alias) {
  if (!SearchPersonalAlias(alias)) {
    return ValueOr([&] { return n_.folders.GetFolderByAlias(alias); }, Variant::Nothing());
  }
  if (ValueOr([&] { return n_.folders.SearchPersonalItems(true); }, true)) {
    return DefaultFolder(alias == "Appointments" ? kSearchCalendar : kSearchTasks);
  }
  return ValueOr([&] { return n_.folders.ClassFolder(alias); }, Variant::Nothing());
}

Variant SearchWindow::DefaultFolder(std::int32_t number) {
  return ValueOr(
      [&] {
        const Variant ns = CallMember(n_.objects.Application, "GetNamespace", Args{Variant("MAPI")});
        return CallMember(ns, "GetDefaultFolder", Args{Variant::Long(number)});
      },
      Variant::Nothing());
}

// Explorers.Add creates the window without showing it, which lets the callers set up panes and
// bars before they call Display.
Variant SearchWindow::AddExplorer(const Variant& folder) {
  return ValueOr(
      [&] {
        const Variant explorers = GetMember(n_.objects.Application, "Explorers");
        return CallMember(explorers, "Add", Args{folder, Variant::Long(kSearchFolderOnly)});
      },
      Variant::Nothing());
}

// Relies on the new explorer's wrapper being the last one, so no other explorer may be added
// between AddExplorer and this call.
void SearchWindow::TakeLastWrapper() {
  n_.shell.SearchWindow = ValueOr([&] { return n_.explorers.LastExplorerWrapper(); }, Variant::Nothing());
  Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(n_.shell.SearchWindow).SetIsSearchForm(true); });
}

void SearchWindow::HidePanes(const Variant& explorer) {
  const Variant panes = ValueOr([&] { return GetMember(explorer, "Panes"); }, Variant::Nothing());
  // Panes are numbered from 1, and each has its own Try, so one the client lacks or refuses to
  // hide does not keep the others visible.
  for (long i = 1; i <= kSearchPanes; ++i) {
    Try([&] {
      const Variant pane = CallMember(panes, "Item", Args{Variant::Long(i)});
      if (GetMember(pane, "Visible").ToBool()) LetMember(pane, "Visible", Variant(false));
    });
  }
}

void SearchWindow::AddLinkBar(const Variant& explorer) {
  const Variant bar = ValueOr(
      [&] {
        // The last two arguments say that the bar does not replace the menu bar and is temporary,
        // so the client drops it when it closes.
        const Variant bars = GetMember(explorer, "CommandBars");
        return CallMember(bars, "Add",
                          Args{Variant(kLinkBarName), Variant::Long(kSearchBarTop), Variant(false), Variant(true)});
      },
      Variant::Nothing());
  if (!bar.HoldsObject()) return;
  const Variant owner = n_.shell.SearchWindow;
  // Each button has its own Try: if one cannot be added, the other still is, and the bar is made
  // visible.
  Try([&] {
    n_.bars.AddCaptionButton(owner, bar, n_.translator.Translate(kLinkAndCloseCaption), kLinkAndCloseTag,
                             kLinkAndCloseTip);
  });
  Try([&] { n_.bars.AddCaptionButton(owner, bar, n_.translator.Translate(kLinkItemsCaption), kLinkItemsTag, ""); });
  Try([&] { LetMember(bar, "Visible", Variant(true)); });
}

void SearchWindow::ClientPump() { modQVL::DoEvents(n_.tracer); }

// Pumps through the DoEvents overload that also takes the session objects, the status window and
// the general object, where ClientPump passes the tracer alone.
void SearchWindow::GuardedPump() {
  modQVL::DoEvents(n_.tracer, n_.objects, n_.status, runtime::ObjectOf(n_.objects.General));
}

}  // namespace qv::session
