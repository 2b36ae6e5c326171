/*
 * Stands in for the session interfaces the explorer wrapper calls, so that its code can run
 * without a started session. A test fills public fields before the run; the bars and the close
 * also record what was asked, in counters and lists to read afterwards. Folders are recognised by
 * EntryID, so two objects for one folder get the same answer. The bars fake also writes into the
 * window it is handed (built flag, controls, export button, publish menu), while the close fake
 * passes its steps through one function that records, calls back and then may raise.
 */
#pragma once
// Fakes of what the explorer wrapper asks of the session: the window's bars
// (a small product toolbar built on the client's real command bars: the New
// button, in the default window the folder-set switch button with its
// wrapper, the Sync popup, the export button and the publish menu), the
// folder questions answered from sets the test fills, the parameters and
// the steps of the default window's close, written down in order.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/entry_ids.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/translator.h"
#include "addin/session/cls_explorer.h"
#include "addin/session/explorer_neighbours.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session::testing {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

class WindowBarsFake : public ExplorerWindowBars {
 public:
  explicit WindowBarsFake(runtime::Translator& translator) : translator_(translator) {}

  int builds = 0;
  int contextSetups = 0;
  // Counts the refused asks as well, while contextSetups grows only when the set-up really runs.
  int readyAsks = 0;
  int letterAsks = 0;
  // Whether the context menu exists yet (SetupContextMenuWhenReady runs the
  // take-over then).
  bool contextMenuReady = false;
  struct Face {
    std::string messageClass;
    std::string folderId;
  };
  // One entry per SetFace call, in call order. The folder is kept as its EntryID, so a test
  // compares plain text.
  std::vector<Face> faces;

  // Builds the bar in one pass. Any window gets the New button; the default window also gets the
  // switch button, the Sync popup, the export button and the publish menu.
  void SetupQuorvelCommandBar(ExplorerBarsWindow& window) override {
    ++builds;
    window.SetToolbarBuilt(true);
    // The reset has to come before the buttons are made: further down, the switch button's wrapper
    // is added to this window's Controls().
    window.ResetControls();
    Variant bars = GetMember(window.GetExplorerObject(), "CommandBars");
    // A bar of this name may remain from an earlier build and has to go before Add makes the new
    // one. On a first build there is nothing to delete, and Try lets the build go on.
    Try([&] { CallMember(CallMember(bars, "Item", {Variant("Quorvel")}), "Delete"); });
    // The arguments go by position: name, position, menu bar, temporary. Being temporary, the bar
    // is not kept by Office after the client closes.
    Variant bar = CallMember(bars, "Add", {Variant("Quorvel"), Variant::Long(1), Variant(false), Variant(true)});
    Variant controls = GetMember(bar, "Controls");
    Variant newButton = Button(controls, "QVL New", "New");
    // New and the switch button both start disabled, so one found enabled was enabled after the
    // build.
    LetMember(newButton, "Enabled", Variant(false));
    // A window that is not the default one ends here, with no export button or publish menu handed
    // to it.
    if (!window.IsDefault()) return;
    Variant switchButton = Button(controls, "Switch Quorvel Folders", "Switch");
    LetMember(switchButton, "Enabled", Variant(false));
    // The window's controls hold wrappers, not bare buttons; GetClassItem is how the wrapper gives
    // out the button it stands for.
    auto wrapper = FakeWrapper::Make("clsCommandBarButton");
    wrapper->With("GetClassItem", switchButton);
    CallMember(window.Controls(), "Add", {Variant(ObjectPtr(wrapper))});
    Variant sync = CallMember(controls, "Add", {Variant::Long(10), Variant(), Variant(), Variant(), Variant(true)});
    LetMember(sync, "Caption", Variant(translator_.Translate("S&ync")));
    Variant entries = GetMember(GetMember(sync, "CommandBar"), "Controls");
    for (const SyncMenuCaption& entry : kSyncMenuCaptions) {
      // The tag is the entry's own but the caption is the same placeholder for the whole menu, so
      // a test can tell whether the captions were set again after the build.
      Button(entries, entry.tag, translator_.Translate("built"));
    }
    window.SetExportButton(Button(controls, "Export to Quorvel", "Export"));
    Variant publish = CallMember(controls, "Add", {Variant::Long(10), Variant(), Variant(), Variant(), Variant(true)});
    LetMember(publish, "Caption", Variant("&Publish Quorvel Forms"));
    window.SetPublishMenu(publish);
  }
  void ContextMenuSetup(ExplorerBarsWindow& window) override {
    ++contextSetups;
    window.SetContextMenuDone(true);
  }
  // True is returned only by the call that does the set-up. With a default window and
  // contextMenuReady set, the first call gives true and the next gives false, because the window
  // is then marked done: readyAsks is 2, contextSetups 1.
  bool SetupContextMenuWhenReady(ExplorerBarsWindow& window) override {
    ++readyAsks;
    if (!window.IsDefault() || window.ContextMenuDone() || !contextMenuReady) return false;
    ContextMenuSetup(window);
    return true;
  }
  // Counts the ask and reports that nothing was taken over, whatever the window.
  bool TakeOverLetterCommand(ExplorerBarsWindow&) override {
    ++letterAsks;
    return false;
  }
  void SetFace(const Variant&, const std::string& messageClass, const Variant& folder) override {
    faces.push_back({messageClass, runtime::EntryIDOf(folder)});
  }

 private:
  // Adds a temporary button; the empty Variants keep the places of the optional arguments before
  // the last one. The tag is set apart from the caption, so a button can still be found after its
  // caption changes.
  static Variant Button(const Variant& controls, const std::string& tag, const std::string& caption) {
    Variant button = CallMember(controls, "Add", {Variant::Long(1), Variant(), Variant(), Variant(), Variant(true)});
    LetMember(button, "Tag", Variant(tag));
    LetMember(button, "Caption", Variant(caption));
    return button;
  }

  // Held by reference, so the translator has to outlive this fake.
  runtime::Translator& translator_;
};

// Answers by the folder's EntryID from what the test put in.
class ExplorerFoldersFake : public ExplorerFolders, public runtime::FolderAliases {
 public:
  // These sets hold EntryIDs. An id in failingPublicTests makes IsPublicStore raise even if
  // publicIds holds it too, since the failure is looked up first.
  std::set<std::string> publicIds, pstIds, mailboxIds, failingPublicTests;
  std::map<std::string, Variant> roots;
  Variant sessionRoot = Variant::Nothing();
  std::map<std::string, std::string> aliases;
  std::map<std::string, ExplorerFolderDescription> descriptions;
  std::set<std::string> creatable;
  std::map<std::string, Variant> byAlias;
  std::string publicTop = "Public Folders", allPublic = "All Public Folders", favorites = "Favorites";
  // Grows with lookups that find no root as well, so a test can check that a lookup was not
  // repeated.
  int rootLookups = 0;

  bool IsPublicStore(const Variant& folder) override {
    if (failingPublicTests.count(runtime::EntryIDOf(folder))) Raise(err::ObjectRequired, "IsPublicStore");
    return publicIds.count(runtime::EntryIDOf(folder)) > 0;
  }
  bool IsPSTstore(const Variant& folder) override { return pstIds.count(runtime::EntryIDOf(folder)) > 0; }
  bool IsMailboxStore(const Variant& folder) override { return mailboxIds.count(runtime::EntryIDOf(folder)) > 0; }
  std::string PublicFoldersPath() override { return publicTop; }
  std::string AllPublicFoldersPath() override { return allPublic; }
  std::string FavoritesFoldersPath() override { return favorites; }
  Variant QvRootFromSubFolder(const Variant& folder) override {
    ++rootLookups;
    auto it = roots.find(runtime::EntryIDOf(folder));
    return it == roots.end() ? Variant::Nothing() : it->second;
  }
  bool IsSessionRoot(const Variant& root) override {
    // Compares ids and not object identity, so a root fetched a second time still counts as the
    // session's.
    return runtime::EntryIDOf(root) == runtime::EntryIDOf(sessionRoot);
  }
  std::string GetAliasByFolder(const Variant& folder) override {
    auto it = aliases.find(runtime::EntryIDOf(folder));
    return it == aliases.end() ? std::string() : it->second;
  }
  // No value means that the folder has no description at all, which differs from a description
  // with empty fields.
  std::optional<ExplorerFolderDescription> FolderClassByFolder(const Variant& folder) override {
    auto it = descriptions.find(runtime::EntryIDOf(folder));
    if (it == descriptions.end()) return std::nullopt;
    return it->second;
  }
  bool MessageCanCreate(const Variant& folder) override { return creatable.count(runtime::EntryIDOf(folder)) > 0; }
  Variant FolderByAlias(const std::string& alias) override {
    auto it = byAlias.find(alias);
    return it == byAlias.end() ? Variant::Nothing() : it->second;
  }
  // Marks the text it was given, so a test sees that the singular was asked.
  std::string Singular(const std::string& text) override { return "one " + text; }
};

class ExplorerParametersFake : public ExplorerParameters {
 public:
  bool verify = true;
  bool importContacts = true;
  std::string synchronize = "Manual";
  bool VerifyNonQuorvelFolders() override { return verify; }
  bool ImportContactItems() override { return importContacts; }
  std::string SynchronizePersonalContacts() override { return synchronize; }
};

// Writes each step down; the steps named in `failing` raise.
class DefaultCloseLog : public DefaultExplorerClose {
 public:
  // Holds the steps that raised too, since the name is written before the failure.
  std::vector<std::string> ran;
  std::set<std::string> failing;
  // Not owned. It stays null unless the test sets it, and ItemWindows then returns null.
  outlook::Inspectors* windows = nullptr;
  // Run inside the step of that name (the test's view of the moment).
  std::map<std::string, std::function<void()>> during;

  void ReleaseExplorers() override { Step("ReleaseExplorers"); }
  void SynchronizeContacts() override { Step("SynchronizeContacts"); }
  void ShowExitWindow() override { Step("ShowExitWindow"); }
  void SaveRecentFiles() override { Step("SaveRecentFiles"); }
  void SaveCacheFiles() override { Step("SaveCacheFiles"); }
  void StopLogging() override { Step("StopLogging"); }
  void ReleaseRipple() override { Step("ReleaseRipple"); }
  void RestoreNameParser() override { Step("RestoreNameParser"); }
  void DropOpenWrappers() override { Step("DropOpenWrappers"); }
  void LogOffCdo() override { Step("LogOffCdo"); }
  void SaveTranslations() override { Step("SaveTranslations"); }
  void ReleaseSessionObjects() override { Step("ReleaseSessionObjects"); }
  outlook::Inspectors* ItemWindows() override {
    Step("ItemWindows");
    return windows;
  }
  void ReleaseRedemption() override { Step("ReleaseRedemption"); }
  void EndClientProcess() override { Step("EndClientProcess"); }

 private:
  // The order matters: the name is recorded first, so a callback in `during` already finds its own
  // step last in `ran`, and the failure comes last, so a failing step still runs its callback.
  void Step(const std::string& name) {
    ran.push_back(name);
    auto it = during.find(name);
    if (it != during.end()) it->second();
    if (failing.count(name)) Raise(err::ObjectRequired, name);
  }
};

}  // namespace qv::session::testing
