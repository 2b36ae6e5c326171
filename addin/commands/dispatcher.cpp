/*
 * Carries one click down a fixed table of tests, running the registered command of each row that
 * holds until a row leaves, a command asks to leave, or the table ends. Dispatch walks the table
 * and asks Holds about each row except row 18, which it works out itself because that row sets the
 * tested Tag the later rows compare. Both share a small cache of lower-cased Tags, which is
 * dropped whenever a command or a message box may have changed what it was read from. Row order is
 * part of the behaviour, as the first leaving row that holds hides the rows below it.
 */
#include "addin/commands/dispatcher.h"

#include "addin/commands/command_bar_button.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

using C = ChainCommandName;
using T = ChainTest;
// A row marked kOn lets later rows see the same click, so one click can run several commands.
constexpr ChainAfter kOn = ChainAfter::kGoesOn;
constexpr ChainAfter kOff = ChainAfter::kLeaves;

// The chain. Rows 1 to 17 test the clicked control's Tag as it is at the
// test; row 18 fixes the tested Tag, which rows 19 on compare. Commands
// that go on by rule may still leave early (DispatchClick::leave).
constexpr std::array<ChainRow, kChainLength> kChain{{
    {1, T::kTagLike, "parameters language: *", C::kParametersLanguage, kOn},
    {2, T::kTagEquals, "qv delete", C::kDeleteOrRemoveLink, kOff},
    {3, T::kTagEquals, "remove link", C::kDeleteOrRemoveLink, kOff},
    {4, T::kTagEquals, "qv remove link", C::kRemoveLinkFromList, kOn},
    {5, T::kTagLike, "quorvel direct*", C::kDirectView, kOn},
    {6, T::kTagLike, "quorvel search*", C::kTabPageSearch, kOn},
    {7, T::kTagEquals, "link to quorvel", C::kLinkToQuorvel, kOn},
    {8, T::kTagEquals, "refresh contacts", C::kRefreshContacts, kOn},
    {9, T::kTagEquals, "refresh recipients", C::kRefreshRecipients, kOn},
    {10, T::kTagEquals, "create quorvel contact", C::kCreateQuorvelContact, kOn},
    {11, T::kTagEquals, "flag private", C::kFlagPrivate, kOn},
    {12, T::kTagLike, "linked *", C::kLinkedActivity, kOn},
    {13, T::kTagEquals, "reply|reply all|forward", C::kReplyOrForward, kOn},
    {14, T::kTagLike, "save attachments*", C::kSaveAttachments, kOff},
    {15, T::kTagLike, "load recipients*", C::kLoadRecipients, kOn},
    {16, T::kTagLike, "related *", C::kRelatedItems, kOn},
    {17, T::kPrint, "qv print", C::kPrint, kOn},
    {18, T::kSetTestedTag, "", C::kTestedTag, kOn},
    {19, T::kAliasKey, "alias", C::kTagNewItem, kOn},
    {20, T::kTestedLike, "* recent", C::kRecentGuard, kOn},
    {21, T::kTestedEquals, "open recent", C::kOpenRecent, kOff},
    {22, T::kTestedEquals, "email recent", C::kEmailRecent, kOff},
    {23, T::kTestedLike, "*clear recent*", C::kClearRecent, kOff},
    {24, T::kTestedLike, "*save views*", C::kSaveViews, kOff},
    {25, T::kTestedLike, "*restore views*", C::kRestoreViews, kOff},
    {26, T::kTestedLike, "*switch quorvel folders*", C::kSwitchFolders, kOff},
    {27, T::kTestedLike, "*qvl about*", C::kAbout, kOff},
    {28, T::kTestedLike, "*folder setup wizard*", C::kSetupWizard, kOff},
    {29, T::kTestedLike, "*qvl new*", C::kNewItemInFolder, kOff},
    {30, T::kTestedLike, "*setup favorites*", C::kSetupFavorites, kOff},
    {31, T::kTestedLike, "*qvl help*", C::kHelp, kOff},
    {32, T::kExportToQuorvel, "export to quorvel", C::kExportToQuorvel, kOff},
    {33, T::kTestedEquals, "attach to personal contact", C::kAttachToPersonalContact, kOff},
    {34, T::kTestedLike, "publish form to folder*", C::kPublishToFolder, kOff},
    // The main menu's entry reads "Publish Forms to Personal Forms Library".
    {35, T::kTestedLike, "publish form to personal*|publish forms to personal*", C::kPublishToPersonal, kOff},
    {36, T::kTestedLike, "publish form to organization*", C::kPublishToOrganization, kOff},
    {37, T::kTestedLike, "*active quorvel folder*", C::kActiveQuorvelFolder, kOff},
    {38, T::kTestedLike, "restore folder defaults*", C::kRestoreFolderDefaults, kOff},
    {39, T::kTestedLike, "save folder defaults*", C::kSaveFolderDefaults, kOff},
    {40, T::kTestedLike, "verify custom fields*", C::kVerifyCustomFields, kOff},
    {41, T::kTestedLike, "import data*", C::kImportData, kOff},
    {42, T::kTestedLike, "_new contact*", C::kNewContact, kOff},
    {43, T::kTestedLike, "_new company*", C::kNewCompany, kOff},
    {44, T::kTestedEquals, "linkmail", C::kLinkMail, kOff},
    {45, T::kTestedEquals, "synchronize contact", C::kSynchronizeContact, kOff},
    {46, T::kTestedEquals, "open sync contact", C::kOpenSyncContact, kOff},
    {47, T::kTestedEquals, "synchronize all contacts", C::kSynchronizeAllContacts, kOff},
    {48, T::kTestedEquals, "resynchronize all contacts", C::kResynchronizeAllContacts, kOff},
    {49, T::kTestedEquals, "deselect contacts", C::kDeselectContacts, kOff},
    {50, T::kTestedEquals, "qvinstallword", C::kInstallWordToolbar, kOff},
    {51, T::kTestedEquals, "qvuninstallword", C::kUninstallWordToolbar, kOff},
    {52, T::kTestedEquals, "create ttx", C::kCreateTtx, kOff},
    {53, T::kTestedLike, "qv goto*", C::kGoTo, kOff},
    {54, T::kTestedEquals, "language settings", C::kLanguageSettings, kOff},
    {55, T::kTestedEquals, "process conflicts", C::kProcessConflicts, kOff},
    {56, T::kTestedEquals, "new message to contact(s)", C::kNewMessageToContacts, kOff},
}};

// The commands' names in the log, in the order of ChainCommandName.
constexpr std::array<std::string_view, static_cast<std::size_t>(ChainCommandName::kCount)> kChainLabels{{
    "Parameters Language",
    "Delete or Remove Link",
    "Remove Link from List",
    "Direct View",
    "Tab Page Search",
    "Link to Quorvel",
    "Refresh Contacts",
    "Refresh Recipients",
    "Create Quorvel Contact",
    "Flag Private",
    "Linked Activity",
    "Reply or Forward",
    "Save Attachments",
    "Load Recipients",
    "Related Items",
    "Print",
    "Tested Tag",
    "New Item by Tag",
    "Recent Guard",
    "Open Recent",
    "Email Recent",
    "Clear Recent",
    "Save Views",
    "Restore Views",
    "Switch Folders",
    "About",
    "Setup Wizard",
    "New Item in Folder",
    "Setup Favorites",
    "Help",
    "Export to Quorvel",
    "Attach to Personal Contact",
    "Publish to Folder",
    "Publish to Personal",
    "Publish to Organization",
    "Active Quorvel Folder",
    "Restore Folder Defaults",
    "Save Folder Defaults",
    "Verify Custom Fields",
    "Import Data",
    "New Contact",
    "New Company",
    "Link Mail",
    "Synchronize Contact",
    "Open Sync Contact",
    "Synchronize All Contacts",
    "Resynchronize All Contacts",
    "Deselect Contacts",
    "Install Word Toolbar",
    "Uninstall Word Toolbar",
    "Create TTX",
    "Go To",
    "Language Settings",
    "Process Conflicts",
    "New Message to Contacts",
}};
// A std::array given too few initializers fills the rest with empty views, so one missing label
// anywhere leaves the last one empty and stops the build. Two labels in swapped places are not
// caught.
static_assert(!kChainLabels.back().empty(), "every command of the chain has its name");

// An equality test whose text lists alternatives separated by "|".
bool EqualsOneOf(const std::string& value, std::string_view alternatives) {
  // With "reply|reply all|forward" the first pass compares "reply", then cuts six characters and
  // leaves "reply all|forward". The value must equal a whole alternative, so "reply a" matches
  // none.
  while (true) {
    const auto bar = alternatives.find('|');
    // Without a bar, find gives npos and substr takes all that is left, so the last or only
    // alternative needs no case of its own.
    if (value == alternatives.substr(0, bar)) return true;
    if (bar == std::string_view::npos) return false;
    alternatives.remove_prefix(bar + 1);
  }
}

// A Like test whose text lists patterns separated by "|".
bool LikeOneOf(const std::string& value, std::string_view patterns) {
  // The bar splits before Like sees the text, so a pattern in the table cannot contain a literal
  // bar.
  while (true) {
    const auto bar = patterns.find('|');
    if (vb::Like(value, patterns.substr(0, bar))) return true;
    if (bar == std::string_view::npos) return false;
    patterns.remove_prefix(bar + 1);
  }
}

}  // namespace

const std::array<ChainRow, kChainLength>& Chain() { return kChain; }

// The enum value is the index, so the labels must keep the enum's order. A value past the end,
// kCount included, gives an empty view instead of a read outside the array.
std::string_view ChainCommandLabel(ChainCommandName name) {
  const auto index = static_cast<std::size_t>(name);
  return index < kChainLabels.size() ? kChainLabels[index] : std::string_view();
}

// Built anew at each call from the click, so the entry and exit lines of one click can differ when
// a command changed the Tag or Caption in between.
std::string ClickProcedureText(const ButtonClick& click) {
  return "oCommandBarButton_Click - " + click.Tag() + "|" + std::to_string(click.Id()) + "|" + click.Caption();
}

// Id 1979 gives "New Task" whatever the Tag was, while an Id not listed gives the Tag back
// unchanged. The result is in mixed case and is lowered only when a later row compares it.
std::string BuiltInTagName(std::int32_t id, const std::string& tag) {
  switch (id) {
    case 5433:
      return "New Appointment";
    case 1979:
      return "New Task";
    case 5677:
      return "New Journal";
    default:
      return tag;
  }
}

// Only the address is kept, so the command must outlive its use by this dispatcher. Registering a
// name again replaces the earlier command. One registration serves each row of that name, as with
// rows 2 and 3.
void GeneralDispatcher::Register(ChainCommandName name, ChainCommand& command) { commands_[Index(name)] = &command; }

// Answers whether a row applies, without running its command. It lowers a Tag at the first row
// that needs it and leaves the result in the caller's cache for the rows after.
bool GeneralDispatcher::Holds(const ChainRow& row, DispatchClick& dispatch, LoweredTags& lowered) const {
  const ButtonClick& click = dispatch.click;
  // The returned reference points into the cache, so it must not be kept across a reset of it.
  auto tag = [&]() -> const std::string& {
    if (!lowered.tag) lowered.tag = vb::LCase(click.Tag());
    return *lowered.tag;
  };
  auto tested = [&]() -> const std::string& {
    if (!lowered.tested) lowered.tested = vb::LCase(dispatch.testedTag);
    return *lowered.tested;
  };
  switch (row.test) {
    case T::kTagEquals:
      return EqualsOneOf(tag(), row.text);
    case T::kTagLike:
      return LikeOneOf(tag(), row.text);
    case T::kPrint: {
      if (tag() == row.text) return true;
      // The Id is read only when the Tag did not match. A failed read counts as 0, which is
      // neither accepted Id, so the row simply does not hold.
      const std::int32_t id = ValueOr(
          [&] { return static_cast<std::int32_t>(GetMember(click.Button(), "Id").ToLong()); }, 0);
      return id == 4 || id == 2521;
    }
    case T::kSetTestedTag:
      return true;
    // The lookup gets the tested Tag in its own case, not the lowered copy, and an empty value
    // counts the same as no alias.
    case T::kAliasKey: {
      // Reading the value may show a box, and a box lets a person act:
      // nothing read before it is trusted after it.
      const bool holds =
          !modQVL::GetValueFromDelim(tracer_, boxes_, dispatch.testedTag, "Alias").ToString().empty();
      // Dropped whether or not an alias was found, since the box may have been shown in either
      // case.
      lowered = LoweredTags();
      return holds;
    }
    case T::kTestedEquals:
      return EqualsOneOf(tested(), row.text);
    case T::kTestedLike:
      return LikeOneOf(tested(), row.text);
    // Though it stands after row 18, this row compares the clicked control's Tag, not the tested
    // one. With the right Tag but another kind of owner it does not hold, and the chain moves on
    // to row 33.
    case T::kExportToQuorvel:
      // An item window's entry imports the window's own contact.
      return tag() == row.text &&
             (click.Kind() == OwnerKind::kExplorerWrapper || click.Kind() == OwnerKind::kItemWrapper);
  }
  // Reached only by a test value that has no case above, and such a row does not hold.
  return false;
}

// Runs the chain for one click, between an entry and an exit line in the trace.
void GeneralDispatcher::Dispatch(ButtonClick& click) {
  modQVL::TraceExecution(tracer_, "modCommandBar", ClickProcedureText(click), modQVL::kInitialize);
  // Cleared for each click, so a chain that runs to its end reports 0 and not the row of an
  // earlier click.
  lastLeavingRow_ = 0;
  // The tested Tag starts as the click's own Tag, which row 18 hands to BuiltInTagName as the
  // fallback for a button without a Tag.
  DispatchClick dispatch{click, click.Tag()};
  LoweredTags lowered;
  for (const ChainRow& row : kChain) {
    // Handled ahead of Holds and finished with continue, so this row runs no command, even one
    // registered under its name.
    if (row.test == T::kSetTestedTag) {
      // The Tag of the wrapped button as the wrapper holds it; a button the
      // wrapper no longer holds is named by its built-in Id.
      const Variant button = click.Button();
      if (HasMember(button, "Tag")) {
        // A read that fails gives an empty text and so ends the chain at row 18, just as an empty
        // Tag does.
        dispatch.testedTag = ValueOr([&] { return GetMember(button, "Tag").ToString(); }, std::string());
        if (dispatch.testedTag.empty()) {
          lastLeavingRow_ = row.order;
          break;
        }
      } else {
        dispatch.testedTag = BuiltInTagName(click.Id(), dispatch.testedTag);
      }
      // Only the tested Tag was set here, so the lowered Tag of the clicked control stays usable.
      lowered.tested.reset();
      continue;
    }
    if (!Holds(row, dispatch, lowered)) continue;
    // With no command registered, the run and its trace lines are skipped, but the leave check
    // below still applies.
    if (ChainCommand* command = commands_[Index(row.command)]) {
      // Row 40 gives "row 40 Verify Custom Fields". The text is built once, so the lines before
      // and after the run match.
      const std::string reached =
          "row " + std::to_string(row.order) + " " + std::string(ChainCommandLabel(row.command));
      modQVL::TraceExecution(tracer_, kReachedCommandModule, reached, modQVL::kInitialize);
      // A command that raises stops at the failing step; the chain does not
      // show it.
      Try([&] { command->Run(dispatch); });
      modQVL::TraceExecution(tracer_, kReachedCommandModule, reached, modQVL::kTerminate);
      // The command may have changed the button's Tag or the tested Tag.
      lowered = LoweredTags();
    }
    // A leaving row ends the chain even when its command raised or none is registered. The flag
    // lets a row that goes on stop the chain too: "open recent" matches row 20 first, and a
    // command there that sets leave keeps row 21 from being tested.
    if (row.after == ChainAfter::kLeaves || dispatch.leave) {
      lastLeavingRow_ = row.order;
      break;
    }
  }
  // A break leaves only the loop, so an early exit and a full run both reach this line.
  modQVL::TraceExecution(tracer_, "modCommandBar", ClickProcedureText(click), modQVL::kTerminate);
}

}  // namespace qv::commands
