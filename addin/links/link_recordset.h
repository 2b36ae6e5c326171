#pragma once
// The link recordset in its stored form: the one field "EntryID"
// (adVarChar, 1024), one row per linked item, persisted as ADO's XML in the
// item's "qvRS" text, and the empty text for a recordset without rows.
//
// The stored text comes from items anyone may have written, so it is read as
// untrusted: text over kLinkRecordsetMaxText is refused before it is parsed,
// the recordset reader refuses documents with a DOCTYPE (no DTD is read, no
// entity expanded), and a recordset without the "EntryID" field is no link
// recordset. A refused text is told apart from a missing one, so that nobody
// saves an empty recordset over links that exist but could not be read.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qv::ado {
class Recordset;
}

namespace qv::links {

// The longest "qvRS" text read: some twenty thousand links.
inline constexpr std::size_t kLinkRecordsetMaxText = std::size_t{4} << 20;

// What the stored text held.
enum class StoredLinks {
  None,        // no text: no links
  Read,        // a link recordset
  Unreadable,  // text that is no link recordset (or too long to read)
};

struct LinkRecordsetRead {
  // Never null: the recordset read, or a new empty one.
  std::shared_ptr<ado::Recordset> recordset;
  StoredLinks stored = StoredLinks::None;
  // Why the text was refused; empty otherwise.
  std::string problem;
};

// A new, open, empty link recordset.
std::shared_ptr<ado::Recordset> NewLinkRecordset();

// The link recordset persisted in the text (see above).
LinkRecordsetRead ReadLinkRecordsetText(const std::string& text);

// The stored form of a link recordset: its XML, or the empty text when it has
// no rows. Any filter is removed first.
std::string LinkRecordsetText(ado::Recordset& recordset);

// Makes the row holding the EntryID current (compared without regard to
// case, as the recordset's filter compares text); False when no row holds it.
// Walks the rows rather than filtering, so that no EntryID can fail to make a
// filter and be taken for a row. Any filter is removed first.
bool FindLinkRow(ado::Recordset& recordset, const std::string& entryId);

// The EntryIDs of the rows, in order. Any filter is removed first.
std::vector<std::string> LinkRowEntryIds(ado::Recordset& recordset);

}  // namespace qv::links
