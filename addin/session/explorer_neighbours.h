#pragma once
// What the wrapper of one explorer window (clsExplorer) asks of the rest of
// the add-in: the window's command bars (the toolbar builder and the
// context-menu take-over), the folder set's and the stores' answers about
// the folder the window switches to, the parameters its handlers read, and
// the steps that end the session's work when the default window closes.
// The session answers them; a test hands in fakes.
#include <optional>
#include <string>

#include "addin/session/explorer_bars_window.h"
#include "platform/automation/variant.h"

namespace qv::outlook {
class Inspectors;
}

namespace qv::session {

// The product's bars of the window (explorer_toolbar.h,
// explorer_context_menu.h).
class ExplorerWindowBars {
 public:
  virtual ~ExplorerWindowBars() = default;
  // SetupQuorvelCommandBar: the window's toolbar and, in the default window,
  // the main menu, built anew.
  virtual void SetupQuorvelCommandBar(ExplorerBarsWindow& window) = 0;
  // ContextMenuSetup: the client's context-menu commands taken over.
  virtual void ContextMenuSetup(ExplorerBarsWindow& window) = 0;
  // The selection handler's step: ContextMenuSetup once the context menu
  // exists (default window only). True when it ran.
  virtual bool SetupContextMenuWhenReady(ExplorerBarsWindow& window) = 0;
  // The Activate handler's step: the letter command of contact folders
  // taken over (default window only). True when it was taken over now.
  virtual bool TakeOverLetterCommand(ExplorerBarsWindow& window) = 0;
  // SetFace: the face of the message class's items on the control.
  virtual void SetFace(const Variant& control, const std::string& messageClass, const Variant& folder) = 0;
};

// The folder description (clsFolder) of a folder of the folder set, as far
// as the folder switch reads it.
struct ExplorerFolderDescription {
  std::string folderAlias;
  // The singular label of the folder's items (FolderItem).
  std::string itemLabel;
};

// The stores' and the folder set's answers about a folder. Every member may
// raise; the wrapper steps over a question that fails.
class ExplorerFolders {
 public:
  virtual ~ExplorerFolders() = default;
  // ClientObject.IsPublicStore, IsPSTstore, IsMailboxStore.
  virtual bool IsPublicStore(const Variant& folder) = 0;
  virtual bool IsPSTstore(const Variant& folder) = 0;
  virtual bool IsMailboxStore(const Variant& folder) = 0;
  // The display names of the public-folder top folder, of its "All Public
  // Folders" folder and of its Favorites folder (PublicFoldersPath,
  // AllPublicFoldersPath, FavoritesFoldersPath).
  virtual std::string PublicFoldersPath() = 0;
  virtual std::string AllPublicFoldersPath() = 0;
  virtual std::string FavoritesFoldersPath() = 0;
  // GetQvRootFromSubFolder: the root of the folder set holding the folder,
  // or Nothing.
  virtual Variant QvRootFromSubFolder(const Variant& folder) = 0;
  // Whether the root is the session's root folder (IsSameFolderOrItem with
  // clsGeneral's QuorvelFolder).
  virtual bool IsSessionRoot(const Variant& root) = 0;
  // ClientObject.GetFolderClassByFolder(folder, False): none for a folder
  // without alias.
  virtual std::optional<ExplorerFolderDescription> FolderClassByFolder(const Variant& folder) = 0;
  // ClientObject.MessageCanCreate: whether the user may create items there.
  virtual bool MessageCanCreate(const Variant& folder) = 0;
  // ClientObject.GetFolderByAlias: the client folder, or Nothing.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // Singular: the English singular of each word of the text.
  virtual std::string Singular(const std::string& text) = 0;
};

// The system parameters the handlers read, as loaded.
class ExplorerParameters {
 public:
  virtual ~ExplorerParameters() = default;
  // "Verify Non-Quorvel Folders" (default True).
  virtual bool VerifyNonQuorvelFolders() = 0;
  // "Import Contact Items into Quorvel" (default True).
  virtual bool ImportContactItems() = 0;
  // "Synchronize Personal Contacts" (default "Manual").
  virtual std::string SynchronizePersonalContacts() = 0;
};

// The steps of the default window's close that belong to other parts of the
// add-in, in the order the close runs them. Each may raise; the close steps
// over one that fails.
class DefaultExplorerClose {
 public:
  virtual ~DefaultExplorerClose() = default;
  // The explorer windows' registration (clsExplorers) let go.
  virtual void ReleaseExplorers() = 0;
  // SynchronizeContacts(Nothing, False): the personal contacts.
  virtual void SynchronizeContacts() = 0;
  // frmExit loaded, its caption the translated "Quorvel", shown modeless.
  virtual void ShowExitWindow() = 0;
  // SaveRecentFiles and SaveCacheFiles of the root in use.
  virtual void SaveRecentFiles() = 0;
  virtual void SaveCacheFiles() = 0;
  // The tracer's procedure filter dropped, the execution log off and every
  // file the add-in holds open closed.
  virtual void StopLogging() = 0;
  // The ripple component let go.
  virtual void ReleaseRipple() = 0;
  // SetNameParserStyle(""): the client's contact name parser as it was.
  virtual void RestoreNameParser() = 0;
  // The open-wrapper collection emptied.
  virtual void DropOpenWrappers() = 0;
  // clsCDO's session logged off and clsCDO released.
  virtual void LogOffCdo() = 0;
  // The working translation table saved to "<program folder>\<language>.xml".
  virtual void SaveTranslations() = 0;
  // clsLanguage, clsQvFolders, clsGeneral, the search-window reference,
  // colFolders, the tracer's collections, the session's ClientObject, the
  // explorer list, clsExplorers and the NameSpace released, in that order.
  virtual void ReleaseSessionObjects() = 0;
  // The client's item windows, or null when there is no client session.
  virtual outlook::Inspectors* ItemWindows() = 0;
  // The Redemption utility object released.
  virtual void ReleaseRedemption() = 0;
  // Outlook 2000 only: the session hub and the Application let go and the
  // client's process ended.
  virtual void EndClientProcess() = 0;
};

}  // namespace qv::session
