#pragma once
// The root test and the search of a folder's hidden messages by subject and
// message class. A folder is the root of a folder set when it holds the
// root marker - the hidden message whose subject is "IPM.Note.Quorvel" - and
// its store can be reached through CDO.
#include <string>

#include "addin/stores/folder_conversion.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/personal_store.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::stores {

// kFolderLocationClass: personal_store.h.
inline constexpr const char* kRootMarkerSubject = "IPM.Note.Quorvel";
inline constexpr const char* kObsoleteRecentFile = "Recent File";
inline constexpr const char* kFolderIdField = "Quorvel FolderID";

class RootSearch : public RootTest {
 public:
  // `resolver` gives the folder to search in (ResolveFolder).
  RootSearch(StoreContext& context, FolderConversion& conversion, FolderConversions& resolver)
      : ctx_(context), conversion_(conversion), resolver_(resolver) {}

  // True when the folder (client or CDO) holds a hidden message with the
  // subject "IPM.Note.Quorvel" and, with a CDO session, its store opens
  // through the session's GetInfoStore. An error of the search shows the
  // source, a line break, the number, a TAB and the description, and gives
  // False; a store that cannot be opened gives False.
  bool ValidQuorvelRootFolder(const Variant& folder) override;
  // A client folder's own folder-location message (class
  // "IPM.Quorvel.FolderLocation", first match only) through the key-field
  // search of the resolved folder. Otherwise the folder's hidden messages
  // (through a Redemption MAPIFolder on its CDO form) whose subject and
  // PR_MESSAGE_CLASS equal the ones given (empty: any; case ignored), opened
  // as CDO messages: the first one, or with `allMatches` all of them (with a
  // folder ID, only those whose "Quorvel FolderID" is it), then the
  // subfolders' (below this folder only one per subject). Every hidden
  // "Recent File" met is deleted. With `thisFolderOnly` the subfolders are
  // not searched and `allMatches` gives the collection even when empty.
  // Nothing when nothing is found.
  Variant FindMessageBySubjectAndType(const Variant& folder, const std::string& subject,
                                      const std::string& messageClass, bool thisFolderOnly, bool allMatches,
                                      const std::string& folderId) override;

 private:
  StoreContext& ctx_;
  FolderConversion& conversion_;
  FolderConversions& resolver_;
};

}  // namespace qv::stores
