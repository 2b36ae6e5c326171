/*
 * Turns the cache's rows into the XML of an ADO recordset and back, and carries that text between
 * the cache and its storage. One column table drives both directions, so the writer and the reader
 * agree on the names. Loading and saving pass the same gates, the parameter first and the personal
 * folder second, and an error from the storage ends there instead of reaching the caller.
 */
#include "addin/mail/address_cache_files.h"

#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::mail {

namespace {

constexpr const char* kCacheModule = "modCache";

// Ties a column's name and width to the row member it carries, so a new column needs one entry
// here and no change to the loops.
struct CacheColumn {
  const char* name;
  std::size_t width;
  std::string CachedAddress::*value;
};
const CacheColumn kCacheColumns[] = {
    {"Alias", kCacheTextWidth, &CachedAddress::alias},
    {"EmailAddress", kCacheTextWidth, &CachedAddress::emailAddress},
    {"EntryID", kCacheEntryIdWidth, &CachedAddress::entryId},
    {"SearchKey", kCacheTextWidth, &CachedAddress::searchKey},
};

}  // namespace

std::string CacheRowsToXml(const std::vector<CachedAddress>& rows) {
  auto table = ado::Recordset::Create();
  for (const auto& c : kCacheColumns) {
    table->Fields().Append(c.name, ado::adVarChar, static_cast<long>(c.width), ado::adFldIsNullable | ado::adFldMayBeNull);
  }
  table->Open();
  for (const auto& row : rows) {
    bool fits = true;
    // The whole row is measured before AddNew, so no half-filled record arises: an alias of 120
    // passes, one of 121 drops its row.
    for (const auto& c : kCacheColumns) fits = fits && (row.*c.value).size() <= c.width;
    if (!fits) continue;
    table->AddNew();
    for (const auto& c : kCacheColumns) {
      const std::string& v = row.*c.value;
      // Empty text is stored as Null, and the reader turns Null back into empty text.
      table->Field(Variant(std::string(c.name))).SetValue(v.empty() ? Variant::Null() : Variant(v));
    }
    table->Update();
  }
  return table->SaveToString();
}

std::optional<std::vector<CachedAddress>> CacheRowsFromXml(const std::string& xml) {
  std::shared_ptr<ado::Recordset> table;
  try {
    table = ado::Recordset::FromXmlString(xml);
  } catch (const AutomationError&) {
    return std::nullopt;
  }
  if (!table || !table->IsOpen()) return std::nullopt;
  std::vector<CachedAddress> rows;
  try {
    // MoveFirst raises on a recordset without records, so an empty table skips it and gives an
    // empty list, which is still a valid cache.
    if (table->RecordCount() > 0) table->MoveFirst();
    for (; table->RecordCount() > 0 && !table->Eof(); table->MoveNext()) {
      CachedAddress row;
      for (const auto& c : kCacheColumns) {
        const Variant v = table->Field(Variant(std::string(c.name))).Value();
        row.*c.value = v.IsNull() || v.IsEmpty() ? std::string() : v.ToString();
      }
      rows.push_back(std::move(row));
    }
  } catch (const AutomationError&) {
    // A table without these columns is no cache.
    return std::nullopt;
  }
  return rows;
}

void AddressCacheFiles::LoadCacheFiles() {
  modQVL::TraceScope trace(tracer_, kCacheModule, "LoadCacheFiles");
  if (!cache_.SwitchedOn()) return;
  if (!ValueOr([&] { return storage_.PersonalFolderKnown(); }, false)) return;
  AddressCacheStorage::Stored stored;
  // When reading fails, rows already in memory are kept; only a cache not yet built is set up
  // empty.
  if (CaughtError([&] { stored = storage_.ReadStoredCache(); })) {
    if (!cache_.Loaded()) cache_.SetupCacheRS();
    return;
  }
  if (!stored.message) {
    cache_.SetupCacheRS();
    return;
  }
  if (stored.hasCache) {
    if (auto rows = CacheRowsFromXml(stored.xml)) cache_.ReplaceRows(std::move(*rows));
    else cache_.SetupCacheRS();
  }
  if (!cache_.Loaded()) cache_.SetupCacheRS();
}

void AddressCacheFiles::SaveCacheFiles() {
  modQVL::TraceScope trace(tracer_, kCacheModule, "SaveCacheFiles");
  // SwitchedOn is asked first because it may let go of the rows that Loaded then tests.
  if (!cache_.SwitchedOn() || !cache_.Loaded()) return;
  if (!ValueOr([&] { return storage_.PersonalFolderKnown(); }, false)) return;
  Try([&] { storage_.StoreCache(CacheRowsToXml(cache_.Rows())); });
}

}  // namespace qv::mail
