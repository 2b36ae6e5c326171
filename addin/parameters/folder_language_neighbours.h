#pragma once
// What the folder language check and the language chooser need of the parts
// around them: the root marker of the folder set and its fields, the user's
// address, the public-folder names of the stores, the folder paths of the
// folder set, and the Outlook Bar group and explorer toolbar to build again
// in the new language. Each owner implements its interface; the add-in's
// session joins them.
#include <string>

#include "platform/automation/variant.h"

namespace qv::parameters {

class RootMarkerSource {
 public:
  virtual ~RootMarkerSource() = default;
  // The root marker of the active folder set: the hidden message of its root
  // folder whose subject is "IPM.Note.Quorvel", as a CDO message, or
  // Nothing. May raise.
  virtual Variant FindRootMarker() = 0;
  // A field of a message as item field access reads it (a property tag as
  // decimal text, or a named property). May raise.
  virtual Variant FieldOf(const Variant& message, const std::string& name) = 0;
  // The display name of the folder set's root folder. May raise.
  virtual std::string RootFolderName() = 0;
};

class UserAddress {
 public:
  virtual ~UserAddress() = default;
  // The current user's SMTP address, "" when none is known. May raise.
  virtual std::string UserSMTPAddress() = 0;
};

class StoreNames {
 public:
  virtual ~StoreNames() = default;
  // Reads the public-folder names of the session's stores again (with
  // `warnOffline` a store that cannot be opened is reported also offline).
  // May raise.
  virtual void InitialiseMAPIStores(bool warnOffline) = 0;
};

class FolderPaths {
 public:
  virtual ~FolderPaths() = default;
  // Every folder of the folder set forgets its path, so that it is worked
  // out again (with the new names) when next read. May raise.
  virtual void ForgetFolderPaths() = 0;
};

class LanguageBars {
 public:
  virtual ~LanguageBars() = default;
  // The product's Outlook Bar group, named by the root folder's name:
  // removed (`remove`) or built again with translated names. May raise.
  virtual void SetupOutlookBar(const std::string& rootFolderName, bool remove) = 0;
  // The toolbar and menu of the first window of the explorer list, built
  // again; false (nothing done) when the list holds no window. May raise.
  virtual bool RebuildFirstExplorerBars() = 0;
};

// Everything the folder language check and the chooser reach, joined once by
// the session.
struct FolderLanguageNeighbours {
  RootMarkerSource& rootMarker;
  UserAddress& user;
  StoreNames& stores;
  FolderPaths& folders;
  LanguageBars& bars;
};

}  // namespace qv::parameters
