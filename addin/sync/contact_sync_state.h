#pragma once
// The contact synchronisation's remembered state: per pair of a personal
// contact and its partner in the folder set's shared "Contacts", the pair's
// key, the shared item's EntryID and the change keys both items had when
// they were last brought into line. It lives in one hidden message per
// folder set ("IPM.Quorvel.Sync", subject: the EntryID of the set's root
// folder) of the user's own Contacts folder, as a recordset saved as XML in
// the message's "qvSyncXML"; each folder set the user works with keeps its
// own message there.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ado/recordset.h"

namespace qv::sync {

inline constexpr const char* kSyncMessageClass = "IPM.Quorvel.Sync";
inline constexpr const char* kSyncXmlProperty = "qvSyncXML";

// The stored state as the session reaches it.
class SyncStateStorage {
 public:
  virtual ~SyncStateStorage() = default;
  struct Stored {
    bool folder = false;   // the personal Contacts folder could be had
    bool message = false;  // the folder set's state message is there
    std::string xml;       // its "qvSyncXML" ("" when it has none)
  };
  virtual Stored Read() = 0;
  // Writes the text into the folder set's message, made first when there is
  // none; raises when it cannot.
  virtual void Write(const std::string& xml) = 0;
};

// The empty, open state recordset: qvSearchKey (text, 32), qvChangeKey
// (44), pfChangeKey (44), qvEntryID (512), all nullable.
std::shared_ptr<ado::Recordset> NewSyncStateRecordset();

// The recordset as ADO's XML text; empty when it cannot be saved.
std::string RecordSetToXMLString(ado::Recordset& rs);

class ContactSyncState {
 public:
  explicit ContactSyncState(SyncStateStorage& storage) : storage_(storage) {}

  // The state of the folder set in use; with `reset` the stored state is
  // ignored (not deleted) and an empty one given. A stored text that is no
  // state or holds no rows gives the empty state. Null only when the
  // personal Contacts folder cannot be had.
  std::shared_ptr<ado::Recordset> GetSyncRS(bool reset);
  // Stores the state; a failure leaves the stored state as it was. Never
  // raises.
  void WriteSyncRS(ado::Recordset& rs);

 private:
  SyncStateStorage& storage_;
};

// The rows of a state by key, found without a search from the first row
// for each pair: built once over the rows and kept up to date as rows are
// added. A key held by two rows finds the first.
class SyncStateIndex {
 public:
  explicit SyncStateIndex(ado::Recordset& rs);
  // Moves to the row of the key; false (and the position unchanged) when
  // there is none.
  bool MoveTo(const std::string& key);
  // Adds a row for the key, saved, and makes it current.
  void AddRow(const std::string& key);
  // Forgets the current row's key before that row is deleted.
  void ForgetCurrent();

 private:
  ado::Recordset& rs_;
  std::map<std::string, Variant> rows_;
};

}  // namespace qv::sync
