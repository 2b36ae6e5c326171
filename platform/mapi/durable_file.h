#pragma once
// Files of a profile that must never be seen half-written: each is written
// beside its place under another name, synced, and renamed into place, and
// the folder is synced so the rename itself survives a power cut. A reader
// finds the old file or the new one, never a mixture.
#include <string>

namespace qv::mapi::durable {

// Syncs a folder's entries (new names, renames) to the disk. Raises
// MAPI_E_DISK_ERROR with the system's words when that fails.
void SyncFolder(const std::string& folder);

// Renames `from` to `to` and syncs their folder. Without `replace`, an
// existing `to` is never overwritten (MAPI_E_COLLISION), even one that
// appears while this runs.
void MoveIntoPlace(const std::string& from, const std::string& to, bool replace);

// Replaces the file at `path` with `text` as a whole.
void WriteFile(const std::string& path, const std::string& text);

}  // namespace qv::mapi::durable
