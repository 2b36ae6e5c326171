#pragma once
// A folder class stored with its folder: the hidden folder-location message
// (message class "IPM.Quorvel.FolderLocation", subject the folder alias; for
// the root's class "IPM.Note.Quorvel" it is the root marker) and the visible
// folder definition post, one per alias, in the folder of alias "Folders".
// Both carry the class's settings as named properties of PS_PUBLIC_STRINGS,
// each typed as its value (Boolean, string, Long, or a list of texts).
//
// A folder-location message is never edited in place: a write makes a new
// message, fills and saves it, and only then removes the old one, so a
// failed write leaves the folder's definition as it was. The two properties
// other parts keep on the root marker ("FolderDefaultsXML",
// "qvContextMenuXML") go over to the new message.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/folders/folder_model.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::folders {

// The properties of the root marker that belong to other parts and survive
// the re-creation of the message.
inline constexpr const char* kFolderDefaultsXmlField = "FolderDefaultsXML";
inline constexpr const char* kContextMenuXmlField = "qvContextMenuXML";
// The alias of the folder that holds the folder definition posts.
inline constexpr const char* kFolderPostsAlias = "Folders";
// The text a folder's description holds once it is a Quorvel folder.
inline constexpr const char* kQuorvelFolderDescription = "Quorvel";
// PR_RESOLVE_METHOD: replication conflicts of the folder, 1 = last writer wins.
inline constexpr std::int32_t kPR_RESOLVE_METHOD = 0x3FE70003;
inline constexpr std::int32_t kResolveLastWriterWins = 1;

// One stored field of a definition: its name and the type of its value.
enum class LocationFieldKind { Boolean, Text, Long, List };
struct LocationField {
  const char* name;
  LocationFieldKind kind;
};
// The fields of a folder-location message in the order they are written
// (33; the post leaves out "FolderItem", "FolderItems" and, in this place,
// "Associations").
const std::vector<LocationField>& FolderLocationFields();
// Fields of an earlier form of the message, deleted wherever found.
const std::vector<std::string>& ObsoleteDefinitionFields();

// A list as it is stored: member k at element k-1, a blank member (empty
// once trimmed) as the empty text unless no later member follows it; a list
// without any other member as one empty text.
Variant StoredDefinitionList(const FolderTextList& list);

// What writing a definition asks of the folder-definition table: the folder
// definition cache rewritten from the folder set.
class FolderDefinitionCache {
 public:
  virtual ~FolderDefinitionCache() = default;
  virtual void RewriteFolderDefinitionCache() = 0;
};

// The pause before a step that met a deleted object is tried again.
class RetryPause {
 public:
  virtual ~RetryPause() = default;
  virtual void Pause(std::int32_t milliseconds) = 0;
};

// The calling thread sleeps.
class ThreadRetryPause : public RetryPause {
 public:
  void Pause(std::int32_t milliseconds) override;
};

class FolderLocationWriter {
 public:
  // How often a step of the post's write that met a deleted object is tried
  // again, each after kDeletedObjectPauseMs, before the write gives up.
  static constexpr int kDeletedObjectRetries = 5;
  static constexpr std::int32_t kDeletedObjectPauseMs = 500;

  FolderLocationWriter(FolderModel& model, stores::MessageSearch& search, FolderDefinitionCache& cache,
                       RetryPause& pause);

  // Writes the class into its folder's folder-location message. `message`
  // is the folder's current message when the caller holds it (else it is
  // searched by subject); on return it holds the new message (a CDO
  // message) or Nothing. `rootFolder`, when Nothing, receives the session's
  // root folder. With `refreshDefaults` the folder definition cache is
  // rewritten after a successful write. True once the new message is saved;
  // a class without a folder gives False and shows nothing; a failure shows
  // "WriteFolderHiddenMessage - ..." and gives False with the old message
  // in place. Afterwards the folder is marked "Quorvel", its conflicts
  // resolved by the last writer, and the link-folder list follows the class.
  bool WriteFolderHiddenMessage(const FolderClassPtr& cls, Variant& message, Variant& rootFolder,
                                bool refreshDefaults = true);
  bool WriteFolderHiddenMessage(const FolderClassPtr& cls, bool refreshDefaults = true);

  // Writes the class into its post in the "Folders" folder, made on first
  // write and otherwise updated in place. False without that folder (nothing
  // shown) or without the right to create items there (nothing shown); any
  // other failure shows "WriteFoldersMessage - ..." and gives False.
  bool WriteFoldersMessage(const FolderClassPtr& cls);

 private:
  Variant NewLocationMessage(const Variant& folder, const std::string& alias, Variant& draft);
  void WriteDefinition(const Variant& message, clsFolder& cls, bool post);
  void WriteField(const Variant& message, const std::string& name, const Variant& value);
  void DeleteObsoleteFields(const Variant& message);
  void CarryOwnedProperties(const Variant& from, const Variant& to);
  void MarkFolder(const Variant& folder);
  void KeepLinkFolders(const FolderClassPtr& cls);
  template <class Step>
  void RetryDeleted(Step&& step);

  FolderModel& model_;
  stores::MessageSearch& search_;
  FolderDefinitionCache& cache_;
  RetryPause& pause_;
};

}  // namespace qv::folders
