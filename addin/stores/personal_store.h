#pragma once
// The user's personal folder and the installation's personal store file.
//
// The personal folder "Quorvel Personal", beside the user's Inbox, holds the
// user's own system messages (the recent-items list, the address cache,
// error reports); it is found or made once per session start and
// registered in the folder set under its name.
//
// The personal store file: an installation may put a personal folders file
// "Quorvel.PST" holding a folder set into the program folder, with a
// "Quorvel.ini" that switches it on ("pstfile=true"); a user without a saved
// root then gets the file added to the profile and its folder set as the
// root, without the setup wizard.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/session_root.h"
#include "platform/automation/variant.h"

namespace qv::stores {

inline constexpr const char* kPersonalFolderName = "Quorvel Personal";
inline constexpr const char* kFolderLocationClass = "IPM.Quorvel.FolderLocation";
inline constexpr const char* kPersonalStoreSwitchFile = "Quorvel.ini";
inline constexpr const char* kPersonalStoreFile = "Quorvel.PST";

// The root test and the hidden-message search of the store session, as the
// personal store parts ask them.
class RootTest {
 public:
  virtual ~RootTest() = default;
  // Whether the folder (client or CDO) holds the root marker and its store
  // opens through CDO.
  virtual bool ValidQuorvelRootFolder(const Variant& folder) = 0;
  // A hidden message of the folder by subject and class (a client folder
  // and the class "IPM.Quorvel.FolderLocation": its own folder-location
  // message); Nothing when none.
  virtual Variant FindMessageBySubjectAndType(const Variant& folder, const std::string& subject,
                                              const std::string& messageClass, bool thisFolderOnly, bool allMatches,
                                              const std::string& folderId) = 0;
};

// The command bars' saving of the recent-items list into its hidden message
// of the personal folder.
class RecentItemsList {
 public:
  virtual ~RecentItemsList() = default;
  virtual void SaveRecentFiles() = 0;
};

class PersonalStore {
 public:
  // The session's objects give the client's NameSpace and clsCDO (renewed
  // when a store file is added).
  PersonalStore(modQVL::ExecutionLog& tracer, runtime::SessionObjects& objects, FolderSet& folders,
                RootTest& rootTest, RecentItemsList& recentItems, SessionRoot& root)
      : tracer_(tracer),
        objects_(objects),
        folders_(folders),
        rootTest_(rootTest),
        recentItems_(recentItems),
        root_(root) {}

  // Registers the class "Quorvel Personal" (replacing one of that key) and
  // gives it the folder "Quorvel Personal" under the parent of the default
  // Inbox, made (a folder of mail items) when missing; a folder without its
  // folder-location message gets one with the subject "Quorvel Personal",
  // and then the recent-items list is saved into it. Without a folder the
  // class gets the folder of alias "System". Each step passes over its
  // errors.
  void SetupPersonalStore();
  // True when the program folder's "Quorvel.ini" switches the store file on
  // (its text, lower-cased and without spaces, holds "pstfile=true"), the
  // user has no saved root ("Startup" "RootFolder" of "Quorvel") and
  // AttachPersonalStoreFile("") succeeds. An ini that cannot be read raises
  // to the caller.
  bool PersonalStoreFileEnabled();
  // Adds the personal folders file (empty: "Quorvel.PST" in the program
  // folder; "\\" counts as one separator) to the profile, renews the CDO
  // session so it sees the new store, and takes the store's root candidate
  // (its top folder's second subfolder when it has more than one, else the
  // first): a root becomes the session's root (True); otherwise the file is
  // taken out of the profile again and the CDO session renewed (False).
  // False also for a missing file, a failed add, or a store the renewed
  // session does not show. Each step passes over its errors.
  bool AttachPersonalStoreFile(const std::string& path);

 private:
  Variant NameSpace();
  void RenewCdoSession();

  modQVL::ExecutionLog& tracer_;
  runtime::SessionObjects& objects_;
  FolderSet& folders_;
  RootTest& rootTest_;
  RecentItemsList& recentItems_;
  SessionRoot& root_;
};

}  // namespace qv::stores
