#pragma once
// The layout of a store's database, shared by the code that makes and opens
// store files and the code that reads and writes them.
#include <cstdint>

#include "platform/mapi/errors.h"
#include "platform/sqlite/database.h"

namespace qv::mapi::layout {

// The marker and version in `meta` that make a database one of our stores.
// Version 1 kept the index keys of a multi-valued property's elements under
// the multi-valued tag; 2 keeps every key under the property's scalar tag,
// so that a lookup is one probe of the index; 3 also keys each entry of a
// text that holds a ";"-separated list (link lists, key lists), so that a
// test for one entry is answered by the index instead of every row. Older
// stores are brought to 3 when they are opened.
inline constexpr const char* kFormat = "quorvel-message-store";
inline constexpr std::int64_t kSchemaVersion = 3;
inline constexpr std::int64_t kKeysUnderMultiValuedTags = 1;
inline constexpr std::int64_t kKeysWithoutListEntries = 2;

// The tables of a store; a file with any other table is someone else's.
inline constexpr const char* kTables[] = {"meta", "objects", "props", "keys", "names"};

inline constexpr const char* kSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value);
CREATE TABLE objects(
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  parent INTEGER,
  assoc INTEGER NOT NULL DEFAULT 0,
  position INTEGER NOT NULL DEFAULT 0,
  state INTEGER NOT NULL DEFAULT 0,
  cached INTEGER NOT NULL DEFAULT 0,
  eid BLOB UNIQUE);
CREATE TABLE props(obj INTEGER NOT NULL, tag INTEGER NOT NULL, value, PRIMARY KEY(obj, tag)) WITHOUT ROWID;
CREATE TABLE keys(folder INTEGER NOT NULL, tag INTEGER NOT NULL, key, obj INTEGER NOT NULL);
CREATE TABLE names(id INTEGER PRIMARY KEY, guid BLOB NOT NULL, lid INTEGER, name TEXT COLLATE NOCASE);
)sql";

inline constexpr const char* kIndexes = R"sql(
CREATE INDEX IF NOT EXISTS objects_by_parent ON objects(parent, kind, assoc, state, position);
CREATE INDEX IF NOT EXISTS keys_by_value ON keys(folder, tag, key);
CREATE INDEX IF NOT EXISTS keys_by_obj ON keys(obj);
CREATE INDEX IF NOT EXISTS names_by_name ON names(guid, lid, name);
)sql";

// The database's failures surface as the disk error MAPI reports; a damaged
// file as MAPI's corrupt data, a refused access as its no-access.
inline sql::Failure StoreFailure() { return {err::DISK_ERROR, "MAPI", err::CORRUPT_DATA, err::NO_ACCESS}; }

}  // namespace qv::mapi::layout
