#pragma once
// The two stores of the folder-definition table: the folder definition
// cache (property "QVFolderProperties" of the visible post "Startup
// Defaults" in the root folder, read at every start) and the saved folder
// defaults (property "FolderDefaultsXML" of the root marker, read back by
// the restore of folder classes). WriteFolderProperties writes the live
// folder set into either; ReadFolderDefaults reads the saved defaults back.
#include <memory>
#include <string>

#include "addin/folders/folder_definition_table.h"
#include "addin/folders/folder_model.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/folder_conversions.h"
#include "addin/stores/message_search.h"
#include "addin/stores/personal_store.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::folders {

inline constexpr const char* kStartupDefaultsSubject = "Startup Defaults";
inline constexpr const char* kStartupDefaultsClass = "IPM.Post";
inline constexpr const char* kFolderCacheProperty = "QVFolderProperties";
inline constexpr const char* kSavedDefaultsProperty = "FolderDefaultsXML";
// The alias of the root folder's class (the subject of the root marker).
inline constexpr const char* kRootFolderAlias = "IPM.Note.Quorvel";
// The user's personal folder: its class gets a row without a FolderID.
inline constexpr const char* kPersonalFolderAlias = "Quorvel Personal";
// PR_PARENT_ENTRYID as the field readers take it.
inline constexpr const char* kParentEntryIdField = "235471106";
inline constexpr std::int32_t kCdoStringFieldClass = 8;

// The texts the writer shows.
inline constexpr const char* kNoRowsText = "No rows in RecordSet!";
inline constexpr const char* kStreamErrorText = "WriteFolderDefaults Stream Error - ";
inline constexpr const char* kNoXmlText = "No data in XML Text!";
inline constexpr const char* kSaveErrorText = "WriteFolderDefaults - ";
inline constexpr const char* kNotWrittenText = "An error was encountered writing folder defaults!";
// The progress line; the part in braces is the number of classes.
std::string WritingDefaultsStatus(std::size_t count);

// What the tables ask of item field access and ClientObject.
class DefinitionMessageFields {
 public:
  virtual ~DefinitionMessageFields() = default;
  // MAPIFieldValue: a named property (PS_PUBLIC_STRINGS) of a CDO message,
  // or a property by the decimal text of its tag; Empty or "" when none.
  virtual Variant MAPIFieldValue(const Variant& message, const std::string& name) = 0;
  // MAPIFieldExists: whether the message has a value for the named property.
  virtual bool MAPIFieldExists(const Variant& message, const std::string& name) = 0;
  // While the returned holder lives, reading the message's fields makes what
  // they are read through once (a folder-location message is read field by
  // field). Null: nothing held.
  virtual std::shared_ptr<void> HoldMessage(const Variant& message) {
    (void)message;
    return nullptr;
  }
  // ClientObject.MapiMessage2OutlookItem: the CDO message as a mail-client
  // item; Nothing when it cannot be opened.
  virtual Variant MapiMessage2OutlookItem(const Variant& message) = 0;
  // WriteUserProperty (text) and FormFieldValue of a mail-client item.
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) = 0;
  virtual Variant FormFieldValue(const Variant& item, const std::string& name) = 0;
};

// Whether this user may rewrite the folder definition cache: every user of
// the folder set starts from it, so a rewrite from a partial or foreign
// view of the folders would hand that view to everyone.
class FolderCacheRights {
 public:
  virtual ~FolderCacheRights() = default;
  virtual bool MayWriteFolderCache() = 0;
};

// What the two stores reach.
struct DefinitionStoreNeighbours {
  modQVL::ExecutionLog& tracer;
  // The running flag (SessionStarted) and clsGeneral's root folder.
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  runtime::StatusWindow& status;
  // The "Startup Defaults" post is found by subject (the key-field search).
  stores::MessageSearch& search;
  // The root marker is found among the root folder's hidden messages.
  stores::RootTest& rootTest;
  // ResolveFolder: the folder to search for the post.
  stores::FolderConversions& conversions;
  DefinitionMessageFields& fields;
  FolderCacheRights& rights;
};

class FolderDefinitionStores {
 public:
  FolderDefinitionStores(FolderModel& model, const DefinitionStoreNeighbours& n) : model_(model), n_(n) {}

  // The "Startup Defaults" post of the (resolved) root folder as a CDO
  // message; Nothing when there is none.
  Variant FindStartupDefaults();
  // The root marker of the root folder as a CDO message; Nothing when none.
  Variant FindRootMarker();

  // WriteFolderProperties: the live folder set as the folder definition
  // cache (`savedDefaults` False) or the saved folder defaults (True). One
  // row per class that has a FolderID (and the "Quorvel Personal" class),
  // in the set's order; the root folder's class (its FolderID is the
  // target's folder) is written under the alias "IPM.Note.Quorvel". A
  // missing target writes nothing and shows nothing; the cache is written
  // only for a user FolderCacheRights allows. Failures are shown (the texts
  // above) and store nothing. True when the property was written and reads
  // back as written.
  bool WriteFolderProperties(bool savedDefaults);

  // ClientObject.ReadFolderDefaults: the saved folder defaults as an open
  // table, nullptr when there is no root marker, no table, a text that is
  // not a persisted table, or a table without rows. Shows nothing.
  std::shared_ptr<ado::Recordset> ReadFolderDefaults();

 private:
  enum class TableWrite { Written, SaveFailed, NotReadBack };
  TableWrite WriteTableText(const Variant& target, const std::string& property, const std::string& xml);
  void ShowStatus(std::size_t count);

  FolderModel& model_;
  DefinitionStoreNeighbours n_;
};

}  // namespace qv::folders
