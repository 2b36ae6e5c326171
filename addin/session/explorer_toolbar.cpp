/*
 * Builds the Quorvel command bar of an Outlook explorer window and, for the default window, the
 * Quorvel menu on the client's menu bar. SetupQuorvelCommandBar drives one run and hands a Build
 * record from step to step; the steps store the bars, the menu and the Recent combo box in it for
 * later steps, so their order matters. Controls come either from Add, through the shared builders,
 * or from AddDirect, as bare controls that the step fills in itself. Small steps run under Try, so
 * a refused property or missing folder costs that piece and the build goes on.
 */
#include "addin/session/explorer_toolbar.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/logging_switches.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/not_built.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/translator.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/constants.h"
#include "platform/windows/message_box.h"

namespace qv::session {

namespace {

constexpr const char* kToolbarModule = "clsExplorer";
constexpr const char* kToolbarProcedure = "SetupQuorvelCommandBar";
// These two are Outlook's own default-folder numbers (OlDefaultFolders), passed to DefaultFolder.
// The Inbox serves for the face of the New button, Contacts for the appointment command search.
constexpr std::int32_t kToolbarInboxFolder = 6;
constexpr std::int32_t kToolbarContactsFolder = 10;

using office::mso::ButtonCaption;
using office::mso::ButtonIcon;
using office::mso::ButtonIconAndCaption;
using office::mso::ControlButton;
using office::mso::ControlComboBox;
using office::mso::ControlPopup;

// Wraps a 32-bit integer as the Variant that Automation calls take for control types, ids,
// positions and face ids.
Variant ToolbarLong(std::int32_t n) { return Variant(n); }

// The picture of a Sync entry: caption, tool tip, Tag, BeginGroup.
struct ToolbarSyncEntry {
  // Caption and tool tip are translated when the button is made; the tag is written as it stands,
  // so it stays the same in each interface language.
  const char* caption;
  const char* toolTip;
  const char* tag;
  bool beginGroup;
};
constexpr ToolbarSyncEntry kToolbarSyncEntries[] = {
    {"Selected Personal Contacts with Quorvel Contacts", "Selected Personal Contacts with Quorvel Contacts",
     "Synchronize Contact", false},
    {"Flagged Personal Contacts with Quorvel Contacts", "Flagged Personal Contacts with Quorvel Contacts",
     "Synchronize All Contacts", false},
    {"Disable Synchronization for selected Contact(s)", "Deselect Contact(s)", "Deselect Contacts", true},
    {"Open Selected Contact in Quorvel", "Open Selected Contact in Quorvel", "Open Sync Contact", true},
    {"Re-Synchronize Personal Contacts with Quorvel Contacts",
     "Re-Synchronize Personal Contacts with Quorvel Contacts", "ReSynchronize All Contacts", true},
};

// The field order differs from ToolbarSyncEntry: here the tag comes before the tool tip. All three
// are plain character pointers, so the compiler does not notice swapped values in a table row.
struct ToolbarPublishEntry {
  // An ampersand marks the access key of the letter after it, as in "&Folders"; a translation has
  // to bring its own.
  const char* caption;
  const char* tag;
  const char* toolTip;
};
constexpr ToolbarPublishEntry kToolbarPublishEntries[] = {
    {"Publish Forms to Outlook &Folders", "Publish Form to Folder", ""},
    {"Publish Forms to &Personal Forms Library", "Publish Forms to Personal Forms Library", ""},
    {"Publish Forms to &Organizational Library", "Publish Form to Organizational Library",
     "Publish Forms to Organizational Forms Library"},
};

// Main-menu entries shown only with the property page: caption, Tag, FaceId,
// tool tip.
struct ToolbarMenuEntry {
  const char* caption;
  const char* tag;
  // Read for the tables whose entries are built with a picture. The view and settings tables carry
  // 0 here, and their loops leave the face out of the request.
  std::int32_t faceId;
  const char* toolTip;
};

}  // namespace

// State of a single build, made on the stack by SetupQuorvelCommandBar and gone when it returns.
// The object fields start as Nothing, so a step whose predecessor failed can test for that instead
// of meeting an undefined value.
struct ExplorerToolbar::Build {
  ExplorerBarsWindow& window;
  Variant owner = Variant::Nothing();
  Variant explorer = Variant::Nothing();
  Variant bars = Variant::Nothing();
  Variant toolbar = Variant::Nothing();
  Variant menuBar = Variant::Nothing();
  Variant mainMenu = Variant::Nothing();
  // Set by BuildRecentControls, which runs before the main menu is made; GiveRecentParent hands it
  // to the wrappers that work on the chosen recent item.
  Variant recent = Variant::Nothing();
  // Stays Nothing unless the appointment search had to look in another folder; a value here makes
  // the last step of the build set the folder back.
  Variant rememberedFolder = Variant::Nothing();
  bool isDefault = false;
  bool propertyPage = false;
};

std::string ExplorerToolbar::T(const std::string& text) { return n_.translator.Translate(text); }

// Makes a control through the shared builder, which also receives the owner and the window's
// Controls collection. The result is Nothing when the builder fails, so callers test it before
// relying on it.
Variant ExplorerToolbar::Add(Build& b, CommandBarControlRequest request) {
  Variant control = Variant::Nothing();
  Try([&] { control = n_.builders.AddCommandBarControl(b.owner, b.window.Controls(), request); });
  return control;
}

// Calls the Office Controls.Add method itself and returns the bare control. Its arguments are
// Type, Id, Parameter, Before and Temporary; the empty Variants leave the middle three out, so the
// control is a custom one at the end of the bar. Caption, tag and style are up to the caller, and
// the buttons made this way are passed to WrapButton afterwards. A temporary control is dropped
// when the client closes.
Variant ExplorerToolbar::AddDirect(Build&, const Variant& bar, std::int32_t type, bool temporary) {
  Variant control = Variant::Nothing();
  Try([&] {
    control = CallMember(GetMember(bar, "Controls"), "Add",
                         {ToolbarLong(type), Variant(), Variant(), Variant(), Variant(temporary)});
  });
  return control;
}

// The wrapper just made (the last of the owner's Controls) reads the Recent
// combo box through its parent; Nothing when there is no combo box.
void ExplorerToolbar::GiveRecentParent(Build& b) {
  // The collection counts from 1, so its Count is also the index of the newest wrapper: with 12
  // entries, Item(12) is read. Call this directly after the Add it belongs to, since another
  // wrapper added in between would receive the combo box instead.
  Try([&] {
    Variant controls = b.window.Controls();
    Variant count = GetMember(controls, "Count");
    Variant last = CallMember(controls, "Item", {count});
    runtime::RequireAddinObject<runtime::WrapperFace>(last).SetParentItemClass(b.recent);
  });
}

std::string ExplorerToolbar::SingularItemLabel(const Variant& folderClass) {
  return modQVL::Singular(n_.tracer, n_.boxes, runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).FolderItem());
}

// Runs the whole build for one window. The owner, explorer and CommandBars are read first because
// the later steps reach the client through them, and isDefault decides whether the menu, export,
// sync and new-item parts are made.
void ExplorerToolbar::SetupQuorvelCommandBar(ExplorerBarsWindow& window) {
  modQVL::TraceExecution(n_.tracer, kToolbarModule, kToolbarProcedure, modQVL::kInitialize);
  Build b{window};
  // 1. Flagged first: a folder switch while the bars are built must not
  // start another build.
  Try([&] { window.SetToolbarBuilt(true); });
  // Has to come before the first Add: the wrappers of this run are collected in the window's
  // Controls, and clearing them later would drop new ones.
  Try([&] { window.ResetControls(); });
  Try([&] { b.owner = window.Owner(); });
  Try([&] { b.isDefault = window.IsDefault(); });
  Try([&] { b.explorer = window.GetExplorerObject(); });
  Try([&] { b.bars = GetMember(b.explorer, "CommandBars"); });

  // 2. The bar of an earlier build goes.
  Try([&] {
    for (const Variant& bar : Target(b.bars).Enumerate()) {
      bool named = false;
      // The name is read under its own Try, so a bar that does not give its name counts as not
      // matching and the search goes on.
      Try([&] { named = GetMember(bar, "Name").ToString() == kToolbarName; });
      if (named) {
        Try([&] { CallMember(bar, "Delete"); });
        // Leaves the enumeration at once, because the Delete has just changed the collection being
        // walked. One bar at most is removed in a run.
        break;
      }
    }
  });

  // 3, 4. The toolbar.
  if (auto addError = CaughtError([&] {
        b.toolbar = CallMember(b.bars, "Add",
                               {Variant(kToolbarName), ToolbarLong(office::mso::BarTop), Variant(), Variant(true)});
      })) {
    // A failed Add leaves b.toolbar at Nothing, so step 5 then takes its branch without a toolbar.
    // The error text goes into the traced procedure name as well as into the message shown to the
    // user.
    const std::string procedure = std::string(kToolbarProcedure) + " - 1 " + addError->Description();
    modQVL::TraceExecution(n_.tracer, kToolbarModule, procedure, modQVL::kInitialize);
    modQVL::TraceExecution(n_.tracer, kToolbarModule, procedure, modQVL::kTerminate);
    win::ShowMessageBox(addError->Description(), 0, "");
  }

  // 5. Without a toolbar nothing else is built.
  if (b.toolbar.IsNothing() || !b.toolbar.IsObject()) {
    const std::string procedure = std::string(kToolbarProcedure) + " - 2";
    modQVL::TraceExecution(n_.tracer, kToolbarModule, procedure, modQVL::kInitialize);
    modQVL::TraceExecution(n_.tracer, kToolbarModule, procedure, modQVL::kTerminate);
  } else {
    // Read before the main menu is started, since BuildMainMenuHead decides by this flag whether
    // the property page entries are added. A failure leaves it false and those entries out.
    Try([&] { b.propertyPage = n_.sources.PropertyPageAvailable(); });
    BuildToolbarHead(b);     // 6
    if (b.isDefault) {
      // These steps depend on each other: RemoveMainMenu fetches the menu bar that
      // BuildMainMenuHead inserts into, and BuildMainMenuHead makes the menu that
      // BuildMainMenuTail extends further down. The toolbar head must already have run, because it
      // makes the Recent combo box that the menu's Clear Recent entry is given.
      RemoveMainMenu(b);     // 7
      BuildExportButton(b);  // 8
      BuildMainMenuHead(b);  // 9
    }
    // 10. The mail linking.
    Add(b, {.bar = b.toolbar, .tag = "LinkMail", .beginGroup = true, .style = ButtonIcon, .faceId = 258,
            .toolTip = "Link Quorvel Mail Items"});
    // If the setting cannot be read, the fallback false leaves the button out.
    if (ValueOr([&] { return n_.sources.LinkPersonalContacts(); }, false)) {
      Add(b, {.bar = b.toolbar, .caption = "Attach to Personal Contact", .tag = "Attach to Personal Contact",
              .style = ButtonIcon, .faceId = 1099, .toolTip = "Attach selected E-Mail to Personal Contacts"});
    }
    if (b.isDefault) {  // 11
      BuildSyncPopup(b);
      Variant switchButton =
          Add(b, {.bar = b.toolbar, .tag = "Switch Quorvel Folders", .beginGroup = true, .style = ButtonIcon,
                  .faceId = 990, .toolTip = "Switch Quorvel Folders"});
      // The button is made but kept disabled and hidden; no later step of this build shows it.
      Try([&] { LetMember(switchButton, "Enabled", Variant(false)); });
      Try([&] { LetMember(switchButton, "Visible", Variant(false)); });
      BuildMainMenuTail(b);
    }
    BuildToolbarTail(b);  // 12
  }

  // 13. Back to the folder the window showed before the search for the
  // appointment command.
  if (!b.rememberedFolder.IsNothing() && b.rememberedFolder.IsObject()) {
    // Done after all controls are built, so the window leaves the Contacts folder just once.
    // CurrentFolder holds an object, hence Set and not LetMember, which assigns plain values.
    Try([&] { Target(b.explorer).Set("CurrentFolder", b.rememberedFolder); });
  }
  modQVL::TraceExecution(n_.tracer, kToolbarModule, kToolbarProcedure, modQVL::kTerminate);
}

// Fills the left part of the toolbar in display order: each control is appended, so moving a block
// here moves its buttons on screen. It ends with the Recent controls, which windows other than the
// default one get too.
void ExplorerToolbar::BuildToolbarHead(Build& b) {
  // About.
  Add(b, {.bar = b.toolbar, .tag = "QVL About", .style = ButtonIcon, .pictureFile = "QVabout.bmp",
          .toolTip = "About Quorvel"});
  // Shortcuts to the configured folders.
  if (b.isDefault) {
    Variant shortcuts = AddDirect(b, b.toolbar, ControlPopup, true);
    if (shortcuts.IsObject() && !shortcuts.IsNothing()) {
      Try([&] { LetMember(shortcuts, "Caption", Variant(T("Shortcuts"))); });
      Try([&] { LetMember(shortcuts, "Tag", Variant("Shortcuts")); });
      Try([&] { LetMember(shortcuts, "BeginGroup", Variant(true)); });
      runtime::TryTraced(n_.tracer, kToolbarModule, "SetupQuorvelBar", [&] {
        // The shortcuts popup is filled from the root folder's name; if that name cannot be read,
        // the popup stays on the bar without these entries.
        std::string rootName = GetMember(n_.sources.RootFolder(), "Name").ToString();
        n_.builders.SetupQuorvelBar(rootName, shortcuts, b.owner, false);
      });
    }
  }
  // New item: kept (not temporary), disabled until a folder of the set is
  // shown.
  Variant newButton = AddDirect(b, b.toolbar, ControlButton, false);
  if (newButton.IsObject() && !newButton.IsNothing()) {
    Try([&] { LetMember(newButton, "Style", ToolbarLong(ButtonIconAndCaption)); });
    Try([&] { LetMember(newButton, "Caption", Variant(T("New Ite&m"))); });
    Try([&] { LetMember(newButton, "Tag", Variant("QVL New")); });
    Try([&] { LetMember(newButton, "TooltipText", Variant(T("New "))); });
    // The button begins with the face of a mail item, taken for the message class IPM.Note and the
    // Inbox.
    Try([&] { n_.builders.SetFace(newButton, "IPM.Note", n_.sources.DefaultFolder(kToolbarInboxFolder)); });
    Try([&] { LetMember(newButton, "Enabled", Variant(false)); });
    Try([&] { n_.builders.WrapButton(newButton, b.owner); });
  }
  if (b.isDefault) {
    Add(b, {.bar = b.toolbar, .caption = "Print", .tag = "QV Print", .beginGroup = true, .style = ButtonIcon,
            .faceId = 4, .toolTip = "Print using Quorvel"});
    std::string companyAlias;
    Try([&] { companyAlias = n_.sources.CompanyFolderAlias(); });
    // Pairs a folder alias with the fixed part of its button. The bar and the tool tip are missing
    // here and are filled in by the loop, since the tool tip depends on the folder class found.
    const std::pair<std::string, CommandBarControlRequest> newEntries[] = {
        {companyAlias,
         {.tag = "_New Company", .beginGroup = true, .style = ButtonIconAndCaption, .faceId = 1016}},
        {"Contacts", {.tag = "_New Contact", .beginGroup = false, .style = ButtonIconAndCaption, .faceId = 1099}},
    };
    for (const auto& newEntry : newEntries) {
      const std::string& alias = newEntry.first;
      const CommandBarControlRequest& entry = newEntry.second;
      Try([&] {
        Variant folderClass = n_.folderClasses.FolderClassByAlias(alias);
        // The return leaves just the lambda, so an alias without a folder class skips its own
        // button and the loop goes on with the next one.
        if (!folderClass.IsObject() || folderClass.IsNothing()) return;
        // Works on a copy because the table is constant. With an item label of "Contact", the tool
        // tip becomes "New Contact".
        CommandBarControlRequest request = entry;
        request.bar = b.toolbar;
        request.toolTip = "New " + SingularItemLabel(folderClass);
        Add(b, std::move(request));
      });
    }
    TakeOverNewCommands(b);
  }
  BuildRecentControls(b);
}

// Looks up the client's own commands by id and brings them to the toolbar and under the add-in's
// wrappers. Ids that cannot be found are passed over. The appointment command gets a second
// attempt, which may change the folder the window shows.
void ExplorerToolbar::TakeOverNewCommands(Build& b) {
  for (const TakenOverControl& takeOver : kToolbarTakeOvers) {
    Variant control = Variant::Nothing();
    // Kept as a lambda because the appointment command may need the same lookup twice. It writes
    // to the outer control, so a successful second run replaces the Nothing of the first.
    auto find = [&] { control = CallMember(b.bars, "FindControl", {Variant(), ToolbarLong(takeOver.id)}); };
    Try(find);
    if (takeOver.id == kNewAppointmentId) {
      // The client offers the appointment command only in some folders:
      // look for it in the default Contacts folder.
      if (!control.IsObject() || control.IsNothing()) {
        // The current folder has to be noted before the switch below, or there would be nothing to
        // go back to. If the Contacts folder then turns out to be unavailable, no switch happens
        // and the last step of the build merely sets the same folder again.
        Try([&] {
          Variant current = GetMember(b.explorer, "CurrentFolder");
          if (current.IsObject() && !current.IsNothing()) b.rememberedFolder = current;
        });
        Variant contacts = Variant::Nothing();
        Try([&] { contacts = n_.sources.DefaultFolder(kToolbarContactsFolder); });
        if (contacts.IsObject() && !contacts.IsNothing()) {
          modQVL::TraceExecution(n_.tracer, kToolbarModule, "Set oExplorer.CurrentFolder", modQVL::kInitialize);
          // Changing the folder can raise the window's folder events in the middle of the build;
          // the built flag set at the very start is what keeps them from starting another one.
          Try([&] { Target(b.explorer).Set("CurrentFolder", contacts); });
          Try(find);
          modQVL::TraceExecution(n_.tracer, kToolbarModule, "Set oExplorer.CurrentFolder", modQVL::kTerminate);
        }
      }
      modQVL::TraceExecution(n_.tracer, kToolbarModule, "No Meeting Apt", modQVL::kTerminate);
    }
    if (!control.IsObject() || control.IsNothing()) continue;
    Try([&] { CallMember(control, "Copy", {b.toolbar}); });
    // Tests the first character: an empty tag in the table means the control keeps the Tag it has.
    // The pointer itself must not be null.
    if (*takeOver.tag) Try([&] { LetMember(control, "Tag", Variant(takeOver.tag)); });
    Try([&] { LetMember(control, "BeginGroup", Variant(takeOver.beginGroup)); });
    Try([&] { n_.builders.WrapButton(control, b.owner); });
  }
}

// Makes the combo box of recent items and the two buttons that act on it. With a capacity of 0, or
// one that cannot be read, the combo box is left out, but both buttons are still made and are
// given Nothing as their parent.
void ExplorerToolbar::BuildRecentControls(Build& b) {
  std::int32_t capacity = 0;
  Try([&] { capacity = n_.sources.RecentItemsCapacity(); });
  if (capacity > 0) {
    b.recent = Add(b, {.bar = b.toolbar, .caption = T("Re&cent"), .tag = "Recent", .beginGroup = true,
                       .type = ControlComboBox, .width = 200});
    if (b.recent.IsObject() && !b.recent.IsNothing()) {
      Try([&] { n_.builders.FillList(b.recent, n_.sources.RecentItems(), ""); });
    }
  }
  // Brings a result that is no object back to Nothing, so that GiveRecentParent passes on either a
  // real combo box or Nothing.
  if (!b.recent.IsObject()) b.recent = Variant::Nothing();
  if (!Add(b, {.bar = b.toolbar, .caption = T("Open Recent Item"), .tag = "Open Recent", .beginGroup = true,
               .style = ButtonIcon, .faceId = 23})
           .IsNothing()) {
    GiveRecentParent(b);
  }
  if (!Add(b, {.bar = b.toolbar, .tag = "Email Recent", .beginGroup = true, .style = ButtonIcon, .faceId = 24,
               .toolTip = "Send Mail to Recent Item"})
           .IsNothing()) {
    GiveRecentParent(b);
  }
}

// Deletes the Quorvel menu of an earlier build, found by its tag and not by its caption. It also
// stores the menu bar in the Build record, so it must run even when there is no old menu to
// delete.
void ExplorerToolbar::RemoveMainMenu(Build& b) {
  Try([&] { b.menuBar = CallMember(b.bars, "Item", {Variant(kMenuBarName)}); });
  Variant old = Variant::Nothing();
  auto find = [&] { old = CallMember(b.menuBar, "FindControl", {Variant(), Variant(), Variant(kMainMenuTag)}); };
  Try(find);
  // A second lookup is made when the first one failed or found nothing; if that one is empty too,
  // there is nothing to delete.
  if (!old.IsObject() || old.IsNothing()) Try(find);
  if (old.IsObject() && !old.IsNothing()) Try([&] { CallMember(old, "Delete"); });
}

void ExplorerToolbar::BuildExportButton(Build& b) {
  Variant exportButton =
      Add(b, {.bar = b.toolbar, .tag = "Export to Quorvel", .beginGroup = true, .style = ButtonIcon, .faceId = 1099,
              .pictureFile = "QVexport.bmp", .toolTip = "Import Contact Item(s) into Quorvel"});
  // Hidden first and shown again only when the import setting reads as true, so a setting that
  // cannot be read leaves the button hidden.
  Try([&] { LetMember(exportButton, "Visible", Variant(false)); });
  Try([&] {
    if (n_.sources.ImportContactItems()) LetMember(exportButton, "Visible", Variant(true));
  });
  Try([&] { b.window.SetExportButton(exportButton); });
}

void ExplorerToolbar::BuildMainMenuHead(Build& b) {
  Variant help = Variant::Nothing();
  Try([&] { help = CallMember(b.menuBar, "FindControl", {Variant(), ToolbarLong(kHelpMenuId)}); });
  std::int32_t helpIndex = 0;
  if (help.IsObject() && !help.IsNothing()) Try([&] { helpIndex = GetMember(help, "Index").ToLong(); });
  Try([&] {
    // The Before argument places the menu directly in front of Help: if Help has index 10, the new
    // menu takes 10 and Help moves to 11. Index 0 means Help was not found; the argument is then
    // left out and the menu goes to the end of the bar.
    Variant before = helpIndex != 0 ? ToolbarLong(helpIndex) : Variant();
    b.mainMenu = CallMember(GetMember(b.menuBar, "Controls"), "Add",
                            {ToolbarLong(ControlPopup), Variant(), Variant(), before, Variant(true)});
  });
  if (!b.mainMenu.IsObject()) b.mainMenu = Variant::Nothing();
  Try([&] { LetMember(b.mainMenu, "Caption", Variant(kMainMenuCaption)); });
  Try([&] { LetMember(b.mainMenu, "Tag", Variant(kMainMenuTag)); });

  Add(b, {.bar = b.mainMenu, .caption = T("Folder &Setup Wizard"), .tag = "Folder Setup Wizard", .beginGroup = true,
          .style = ButtonIcon, .faceId = 106});
  if (b.propertyPage) BuildPropertyPageEntries(b);
  BuildMainMenuWord(b);
}

// The main menu's entries that need the folder property page.
void ExplorerToolbar::BuildPropertyPageEntries(Build& b) {
  BuildPublishMenu(b);
  const ToolbarMenuEntry folderEntries[] = {
      {"Restore Folder Defaults", "Restore Folder Defaults", 642, "Restore Folder Defaults"},
      {"Save Folder Defaults", "Save Folder Defaults", 1790, "Save Folder Defaults"},
  };
  for (const ToolbarMenuEntry& entry : folderEntries) {
    Add(b, {.bar = b.mainMenu, .caption = T(entry.caption), .tag = entry.tag, .beginGroup = true,
            .style = ButtonIconAndCaption, .faceId = entry.faceId, .toolTip = entry.toolTip});
  }
  bool systemLog = false;
  Try([&] {
    Variant folder = n_.sources.FolderByAlias("System Log");
    // The entry depends on whether a folder with this alias exists; a lookup that fails counts as
    // no folder.
    systemLog = folder.IsObject() && !folder.IsNothing();
  });
  if (systemLog) {
    Add(b, {.bar = b.mainMenu, .caption = T("Verify Custom Fields"), .tag = "Verify Custom Fields",
            .beginGroup = true, .style = ButtonIconAndCaption, .faceId = 611, .toolTip = "Verify Custom Fields"});
  }
  const ToolbarMenuEntry dataEntries[] = {
      {"Import Data", "Import Data", 2109, "Import Data"},
      {"Create Report Definition Files", "Create TTX", 230, "Create Crystal Report Definition Files"},
      {"Clear Recent Items", "Clear Recent", 358, "Clear Recent Items"},
  };
  for (const ToolbarMenuEntry& entry : dataEntries) {
    Variant made = Add(b, {.bar = b.mainMenu, .caption = T(entry.caption), .tag = entry.tag, .beginGroup = true,
                           .style = ButtonIconAndCaption, .faceId = entry.faceId, .toolTip = entry.toolTip});
    // The tag is turned into a std::string because comparing two character pointers would compare
    // addresses. The call sits inside the loop, right after its Add, while the Clear Recent
    // wrapper is still the last one; after the loop it would be too when this row stays at the end
    // of the table.
    if (std::string(entry.tag) == "Clear Recent" && !made.IsNothing()) GiveRecentParent(b);
  }
  bool outlook2000 = false;
  // Like matches the start of the version text: "9.0" fits "9*", "10.0" does not. If the version
  // cannot be read, the flag stays false and the view entries remain enabled.
  Try([&] { outlook2000 = vb::Like(n_.sources.OutlookVersion(), "9*"); });
  const ToolbarMenuEntry viewEntries[] = {
      {"Save Views", "Save Views", 0, "Save Views to XML files"},
      {"Restore Views", "Restore Views", 0, "Restore Views from XML files"},
  };
  for (const ToolbarMenuEntry& entry : viewEntries) {
    Variant made = Add(b, {.bar = b.mainMenu, .caption = T(entry.caption), .tag = entry.tag, .beginGroup = true,
                           .style = ButtonCaption, .toolTip = entry.toolTip});
    if (outlook2000) Try([&] { LetMember(made, "Enabled", Variant(false)); });
  }
}

void ExplorerToolbar::BuildMainMenuWord(Build& b) {
  bool offered = false;
  Try([&] {
    std::string version = n_.sources.OutlookVersion();
    // Versions starting with 10 or 11 are ruled out first, so Word is not looked for there. With
    // "9.0" or "12.0" the answer depends on whether Word is installed; an error in any of these
    // calls means no entry.
    offered = !vb::Like(version, "10*") && !vb::Like(version, "11*") && n_.sources.IsWordInstalled();
  });
  if (!offered) return;
  bool present = false;
  Try([&] { present = n_.sources.IsWordToolbarPresent(); });
  // One entry serves both directions. Its text and tag follow the state found now, and a failed
  // check counts as not installed, which offers the installation.
  const std::string text = present ? "Un-Install Quorvel Toolbar for Word" : "Install Quorvel Toolbar for Word";
  Add(b, {.bar = b.mainMenu, .caption = T(text), .tag = present ? "QVUnInstallWord" : "QVInstallWord",
          .beginGroup = true, .style = ButtonIconAndCaption, .faceId = 144, .toolTip = text});
}

void ExplorerToolbar::BuildPublishMenu(Build& b) {
  Variant publish = AddDirect(b, b.mainMenu, ControlPopup, true);
  // The wrapper never keeps a menu of an earlier build.
  Try([&] { b.window.SetPublishMenu(publish); });
  if (!publish.IsObject() || publish.IsNothing()) return;
  // A popup shows no face of its own: what it refuses is passed over.
  Try([&] { LetMember(publish, "Style", ToolbarLong(ButtonIconAndCaption)); });
  Try([&] { LetMember(publish, "Caption", Variant(T("&Publish Quorvel Forms"))); });
  Try([&] { LetMember(publish, "FaceId", ToolbarLong(1913)); });
  Try([&] { LetMember(publish, "TooltipText", Variant("Publish Form(s)")); });
  Try([&] { LetMember(publish, "BeginGroup", Variant(true)); });
  // The popup starts out disabled as a whole, while its entries are added normally; the window
  // already holds it through SetPublishMenu.
  Try([&] { LetMember(publish, "Enabled", Variant(false)); });
  for (const ToolbarPublishEntry& entry : kToolbarPublishEntries) {
    Add(b, {.bar = publish, .caption = T(entry.caption), .tag = entry.tag, .beginGroup = true,
            .style = ButtonIconAndCaption, .faceId = 1913, .toolTip = entry.toolTip});
  }
}

// Makes the Sync popup and its buttons, and records in the shared session state that the sync menu
// has been built.
void ExplorerToolbar::BuildSyncPopup(Build& b) {
  Variant sync = AddDirect(b, b.toolbar, ControlPopup, true);
  Try([&] { LetMember(sync, "Caption", Variant(T("S&ync"))); });
  Try([&] { LetMember(sync, "Tag", Variant("Sync")); });
  Try([&] { LetMember(sync, "BeginGroup", Variant(true)); });
  for (std::size_t i = 0; i < std::size(kToolbarSyncEntries); ++i) {
    const ToolbarSyncEntry& entry = kToolbarSyncEntries[i];
    Variant button = Variant::Nothing();
    // Without a popup no button is attempted, but the loop still runs to its end, because its last
    // pass sets syncMenuBuilt.
    if (sync.IsObject() && !sync.IsNothing()) button = AddDirect(b, sync, ControlButton, false);
    const bool made = button.IsObject() && !button.IsNothing();
    if (made) {
      Try([&] { LetMember(button, "Caption", Variant(T(entry.caption))); });
      Try([&] { LetMember(button, "TooltipText", Variant(T(entry.toolTip))); });
      Try([&] { LetMember(button, "Tag", Variant(entry.tag)); });
      Try([&] { LetMember(button, "BeginGroup", Variant(entry.beginGroup)); });
    }
    // The synchronisation is on for the session once the default window has
    // come this far, whether or not each entry could be made.
    if (i + 1 == std::size(kToolbarSyncEntries)) n_.syncMenuBuilt = true;
    if (made) {
      Try([&] { n_.builders.WrapButton(button, b.owner); });
      Try([&] { LetMember(button, "Visible", Variant(true)); });
    }
  }
}

void ExplorerToolbar::BuildMainMenuTail(Build& b) {
  Variant favorites = Add(b, {.bar = b.mainMenu, .caption = T("Copy Quorvel Folders to Favorites"),
                              .tag = "Setup Favorites", .beginGroup = true, .style = ButtonIconAndCaption,
                              .toolTip = "Copy Quorvel Folders to Favorites for Offline Use"});
  Try([&] {
    // The pattern finds PST anywhere in the store location, so a location naming a PST store turns
    // the favorites entry off.
    if (vb::Like(n_.sources.StoreLocation(), "*PST*")) LetMember(favorites, "Enabled", Variant(false));
  });
  const ToolbarMenuEntry settingsEntries[] = {
      {"Language Settings", "Language Settings", 0, "Change Language Settings"},
      {"Process Conflicts", "Process Conflicts", 0, "Process Conflict Item(s)"},
  };
  for (const ToolbarMenuEntry& entry : settingsEntries) {
    Add(b, {.bar = b.mainMenu, .caption = T(entry.caption), .tag = entry.tag, .beginGroup = true,
            .style = ButtonIconAndCaption, .toolTip = entry.toolTip});
  }
  // The language of the parameters in use; a click switches to the other.
  Variant language = AddDirect(b, b.mainMenu, ControlButton, true);
  if (language.IsObject() && !language.IsNothing()) {
    // English is assumed when the setting cannot be read. The language goes into both caption and
    // tag, for example the tag "Parameters Language: English"; the tag is not translated.
    std::string parameterLanguage = "English";
    Try([&] { parameterLanguage = n_.sources.ParameterLanguage(); });
    Try([&] { LetMember(language, "Style", ToolbarLong(ButtonCaption)); });
    Try([&] { LetMember(language, "Caption", Variant(parameterLanguage + " " + T("Parameters currently active"))); });
    Try([&] { LetMember(language, "Tag", Variant("Parameters Language: " + parameterLanguage)); });
    Try([&] { LetMember(language, "TooltipText", Variant("Toggle Parameters Native Language")); });
    Try([&] { LetMember(language, "BeginGroup", Variant(true)); });
    Try([&] {
      // With an English interface there is no other language to switch to, so the entry only shows
      // the state.
      if (n_.sources.InterfaceLanguage() == "English") LetMember(language, "Enabled", Variant(false));
    });
    Try([&] { n_.builders.WrapButton(language, b.owner); });
  }
  // The two system folders a user edits most.
  const std::pair<const char*, bool> folderEntries[] = {{"PickLists", true}, {"Parameters", false}};
  for (const auto& folderEntry : folderEntries) {
    // The flag of each pair says whether a separator comes first: PickLists opens the group and
    // Parameters joins it.
    const char* alias = folderEntry.first;
    const bool group = folderEntry.second;
    Try([&] {
      Variant folder = n_.sources.FolderByAlias(alias);
      if (!folder.IsObject() || folder.IsNothing()) return;
      std::string entryId;
      Try([&] { entryId = GetMember(folder, "EntryID").ToString(); });
      // The tag carries the target folder, so an EntryID of 00A1 gives "QV GOTO=00A1". The caption
      // is the folder's own name, taken without translation.
      Variant entry = Add(b, {.bar = b.mainMenu, .caption = GetMember(folder, "Name").ToString(),
                              .tag = "QV GOTO=" + entryId, .beginGroup = group, .style = ButtonIconAndCaption});
      if (entry.IsNothing()) return;
      Try([&] {
        n_.builders.SetFace(entry, GetMember(folder, "DefaultMessageClass").ToString(), folder);
      });
    });
  }
  // Program-execution logging, showing its state.
  Variant logging = AddDirect(b, b.mainMenu, ControlButton, false);
  if (logging.IsObject() && !logging.IsNothing()) {
    Try([&] { LetMember(logging, "Style", ToolbarLong(ButtonIconAndCaption)); });
    Try([&] { LetMember(logging, "FaceId", ToolbarLong(281)); });
    Try([&] { LetMember(logging, "Tag", Variant("Logging")); });
    // Receives the button once its style, face and tag are set; no caption is assigned in this
    // function.
    n_.logging.DefineLoggingMode(logging, false, true);
    Try([&] { LetMember(logging, "BeginGroup", Variant(true)); });
    Try([&] { n_.builders.WrapButton(logging, b.owner); });
    Try([&] { LetMember(logging, "Visible", Variant(true)); });
  }
}

void ExplorerToolbar::BuildToolbarTail(Build& b) {
  Add(b, {.bar = b.toolbar, .tag = "QVL Help", .beginGroup = true, .style = ButtonIcon, .pictureFile = "QVHelp.bmp",
          .toolTip = "Quorvel Help"});
  if (b.isDefault) {
    Variant deleteControl = Variant::Nothing();
    // Takes the client's own delete command, found by id, and wraps it where it is; no copy goes
    // on the toolbar.
    Try([&] { deleteControl = CallMember(b.bars, "FindControl", {Variant(), ToolbarLong(kDeleteControlId)}); });
    if (deleteControl.IsObject() && !deleteControl.IsNothing()) {
      Try([&] { n_.builders.WrapButton(deleteControl, b.owner); });
    }
  }
  // The Activate handler takes the letter command over again.
  Try([&] { b.window.SetHookedControl(Variant::Nothing()); });
  // A bar made by CommandBars.Add starts out invisible, so without this line the toolbar would
  // never appear. Coming last, it also shows the bar with its controls already in place.
  Try([&] { LetMember(b.toolbar, "Visible", Variant(true)); });
}

}  // namespace qv::session
