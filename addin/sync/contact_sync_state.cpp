/*
 * Holds the synchronised pairs as an in-memory recordset that is read from and written to the
 * message storage as XML text, with an index of bookmarks over its rows. Storage and XML errors
 * stop here: callers see null, a fresh recordset or no change. The index refers to the caller's
 * recordset, which must outlive it, and its moves change that recordset's current row.
 */
#include "addin/sync/contact_sync_state.h"

#include <utility>

#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/try.h"

namespace qv::sync {

namespace {

std::string StateText(const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString(); }

}  // namespace

std::shared_ptr<ado::Recordset> NewSyncStateRecordset() {
  auto rs = ado::Recordset::Create();
  rs->Fields().Append("qvSearchKey", ado::adVarChar, 32, ado::adFldIsNullable);
  rs->Fields().Append("qvChangeKey", ado::adVarChar, 44, ado::adFldIsNullable);
  rs->Fields().Append("pfChangeKey", ado::adVarChar, 44, ado::adFldIsNullable);
  rs->Fields().Append("qvEntryID", ado::adVarChar, 512, ado::adFldIsNullable);
  rs->Open();
  return rs;
}

std::string RecordSetToXMLString(ado::Recordset& rs) {
  std::string xml;
  Try([&] { xml = rs.SaveToString(); });
  return xml;
}

std::shared_ptr<ado::Recordset> ContactSyncState::GetSyncRS(bool reset) {
  SyncStateStorage::Stored stored;
  // A raise while reading counts as no folder: the caller gets null, not an empty state that could
  // later be written over the stored one.
  if (!Try([&] { stored = storage_.Read(); }) || !stored.folder) return nullptr;
  if (!reset && stored.message && !stored.xml.empty()) {
    std::shared_ptr<ado::Recordset> rs;
    Try([&] {
      auto read = ado::Recordset::FromXmlString(stored.xml);
      if (read && read->RecordCount() > 0) rs = std::move(read);
    });
    if (rs) return rs;
  }
  return NewSyncStateRecordset();
}

void ContactSyncState::WriteSyncRS(ado::Recordset& rs) {
  const std::string xml = RecordSetToXMLString(rs);
  // Empty text means the save to XML failed; storing it would wipe the remembered pairs.
  if (xml.empty()) return;
  Try([&] { storage_.Write(xml); });
}

SyncStateIndex::SyncStateIndex(ado::Recordset& rs) : rs_(rs) {
  Try([&] {
    if (rs_.RecordCount() == 0) return;
    for (rs_.MoveFirst(); !rs_.Eof(); rs_.MoveNext()) {
      const std::string key = StateText(rs_.Field(Variant("qvSearchKey")).Value());
      rows_.emplace(key, rs_.Bookmark());
    }
    // The walk ends past the last row, where no field can be read.
    rs_.MoveFirst();
  });
}

bool SyncStateIndex::MoveTo(const std::string& key) {
  const auto found = rows_.find(key);
  if (found == rows_.end()) return false;
  // A bookmark the recordset no longer accepts gives false, like an unknown key.
  return Try([&] { rs_.SetBookmark(found->second); });
}

void SyncStateIndex::AddRow(const std::string& key) {
  rs_.AddNew();
  rs_.Field(Variant("qvSearchKey")).SetValue(Variant(key));
  rs_.Update();
  rows_.emplace(key, rs_.Bookmark());
}

void SyncStateIndex::ForgetCurrent() {
  Try([&] { rows_.erase(StateText(rs_.Field(Variant("qvSearchKey")).Value())); });
}

}  // namespace qv::sync
