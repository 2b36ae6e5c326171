#pragma once
// The parameter store: system parameters are items of the "Parameters"
// folder (subject: the name, body: the value), cached for the session in a
// disconnected recordset sorted by name, and read with a default through
// GetParameter, which may also create a missing parameter item.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "addin/parameters/language_session.h"
#include "addin/parameters/parameter_index.h"
#include "addin/parameters/parameter_values.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_contents_mark.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/shared_changes.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::parameters {

inline constexpr long kParameterWidth = 255;
inline constexpr long kFolderIdWidth = 512;

// What the store needs of the "Parameters" folder.
class ParameterFolder {
 public:
  virtual ~ParameterFolder() = default;
  // The mark of the folder's contents now; nullopt when the folder cannot
  // tell one (its contents are then read again whenever asked). A read that
  // asks for the folder afresh (useCachedRS false) keeps the recordset read
  // under a mark that is still the same: reading the folder again would give
  // the same rows.
  virtual std::optional<runtime::FolderContentsMark> ContentsMark() { return std::nullopt; }
  // The folder's EntryID as hexadecimal text.
  virtual std::string EntryIdHex() = 0;
  // The number of items (32 bits: the folder may hold more than 32767).
  virtual std::int32_t Count() = 0;
  // Item `index` (1-based); false when it cannot be read.
  virtual bool ReadItem(std::int32_t index, std::string& subject, std::string& body) = 0;
  // Adds and saves an item holding the name and body (and its search key);
  // the saved body read back, or nullopt when the item could not be stored.
  virtual std::optional<std::string> CreateItem(const std::string& name, const std::string& body) = 0;
};

using ParameterFolderPtr = std::shared_ptr<ParameterFolder>;

// What the store asks of the folder model (addin/folders).
class ParameterFolderSource {
 public:
  virtual ~ParameterFolderSource() = default;
  // GetParametersFolder: the online folder or its checked cached copy; null
  // when there is none.
  virtual ParameterFolderPtr ParametersFolder() = 0;
  // Outlook works offline and the root folder lies in a public store: the
  // store cannot take new items.
  virtual bool OfflineInPublicStore() = 0;
};

// The in/out arguments of one read.
struct ParameterRead {
  Variant defaultValue = Variant::Missing();
  bool createParameter = false;
  bool removeCRLF = true;
  bool translate = true;
  bool useCachedRS = true;
};

// The store of the session: the values it reads and keeps, and the reads.
// The add-in's session builds it with the folder model, the language and
// the runtime's session objects (whether the global ClientObject exists).
class ParameterSession {
 public:
  // With `shared`, a read after another user's commit to a shared store
  // reads the parameter folder again instead of the cached recordset.
  ParameterSession(ParameterFolderSource& folders, modLanguage::LanguageSession& language,
                   runtime::SessionObjects& objects, modQVL::ExecutionLog& tracer,
                   const runtime::SharedChanges* shared = nullptr)
      : folders_(folders), language_(language), objects_(objects), tracer_(tracer), shared_(shared) {}
  ParameterSession(const ParameterSession&) = delete;
  ParameterSession& operator=(const ParameterSession&) = delete;

  // ClientObject.GetParameter. Never raises: at worst the default or Empty.
  Variant GetParameter(const std::string& name, ParameterRead& read);
  // The same with the usual arguments by value.
  Variant GetParameter(const std::string& name, const Variant& defaultValue, bool createParameter = false,
                       bool removeCRLF = true, bool translate = true);

  // Whether a session runs: the global ClientObject exists. Nothing is read
  // without one.
  bool SessionRuns() const;
  // The folder model's parameters folder; null when it has none or the
  // question fails.
  ParameterFolderPtr OpenParametersFolder();
  // A new recordset of every item of `source` (GetAllParameters), with the
  // folder's mark taken before the read, so that a later read asking for
  // the folder afresh can keep it while the mark still matches.
  std::shared_ptr<ado::Recordset> ReadAll(ParameterFolder& source);
  modLanguage::LanguageSession& Language() const { return language_; }
  runtime::SessionObjects& Objects() const { return objects_; }
  modQVL::ExecutionLog& Tracer() const { return tracer_; }

  // The parameter recordset; null until the first read or load. Whoever
  // replaces or changes it need not say so: reads index it again.
  std::shared_ptr<ado::Recordset> recordset;
  // The folder the recordset was read from (reopened without resolving it).
  ParameterFolderPtr folder;
  // True when the parameter items hold English names.
  bool MultiLanguage = false;

 private:
  bool OfflineInPublicStore();
  // Whether `recordset` is the one ReadAll read from a folder whose mark
  // `source` still matches, unchanged since: a read of `source` would give
  // the same rows.
  bool RecordsetStillReads(ParameterFolder& source);
  // Brings the index in step with `recordset`; a recordset that cannot be
  // read leaves it empty (nothing found, no rows).
  void IndexRecordset();

  ParameterFolderSource& folders_;
  modLanguage::LanguageSession& language_;
  runtime::SessionObjects& objects_;
  modQVL::ExecutionLog& tracer_;
  runtime::SharedChangesMark shared_;
  ParameterIndex index_;
  // What ReadAll last read: the recordset as it left it and the folder's mark.
  struct KeptRead {
    std::weak_ptr<ado::Recordset> recordset;
    ado::Recordset::ContentStamp content;
    runtime::FolderContentsMark mark;
  };
  std::optional<KeptRead> keptRead_;
};

// A new recordset holding every item of the folder; an item that cannot be
// read leaves its row incomplete and the next one is read.
std::shared_ptr<ado::Recordset> GetAllParameters(modQVL::ExecutionLog& tracer, ParameterFolder& folder);

}  // namespace qv::parameters
