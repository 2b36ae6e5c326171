/*
 * Reads, changes and saves the links an item stores as a recordset of EntryIDs and a list of
 * search keys, and answers whether one item links another. While a WritesHeld lives, held_ stands
 * in for both properties of its one item, and the destructor writes them out. During a run of
 * links, summaries_ and written_ keep results by the stored text itself, so a changed property
 * simply misses the old entry. Each map is emptied by the first lookup made in it after the run
 * has ended. Failures inside Try become an unchanged, empty or false answer.
 */
#include "addin/links/link_records.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "addin/links/item_lookup.h"
#include "addin/runtime/entry_ids.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/links.h"

namespace qv::links {

namespace {

std::string RecordsTypeName(const Variant& object) {
  return object.HoldsObject() ? object.AsObject()->TypeName() : std::string();
}

bool RecordsIsContactType(const Variant& item) { return vb::Like(RecordsTypeName(item), "Contact*"); }

// What the summaries of a run may hold before they are let go of and made
// again: a run's texts are a few items' links, not megabytes.
constexpr std::size_t kSummaryBytesKept = std::size_t{16} << 20;

// Kept by its text while what is kept stays under the bound; past it,
// everything kept so far is let go (a run over many items would otherwise
// hold every text it met).
template <class Value>
void KeepByText(std::unordered_map<std::string, Value>& kept, std::size_t& bytes, std::string text, Value value) {
  // The check comes before the insertion and counts only the key texts, not the values. With
  // 16,000,000 bytes kept, a text of 1,000,000 would pass the bound of 16,777,216, so the map is
  // emptied and the count restarts at 1,000,000.
  if (bytes + text.size() > kSummaryBytesKept) {
    kept.clear();
    bytes = 0;
  }
  // The size is taken now because the text is moved from in the next statement. The insertion
  // reports true only for a new key, so replacing the value of a known text does not count its
  // bytes twice.
  const std::size_t size = text.size();
  if (kept.insert_or_assign(std::move(text), std::move(value)).second) bytes += size;
}

}  // namespace

// Only the instance that fills held_ sets holds_. One made while another lives therefore neither
// replaces the held item nor ends the outer hold when it is destroyed.
LinkRecords::WritesHeld::WritesHeld(LinkRecords& records, const Variant& item) : records_(records) {
  if (records_.held_ || !item.HoldsObject()) return;
  records_.held_.emplace();
  records_.held_->item = item;
  holds_ = true;
}

LinkRecords::WritesHeld::~WritesHeld() {
  if (!holds_) return;
  // This must run before held_ is moved away, since it turns the held recordset into the text
  // written below. Ending the hold before the writes leaves no held state behind if one of them
  // fails.
  records_.HeldRecordsAsText();
  HeldTexts held = std::move(*records_.held_);
  records_.held_.reset();
  // In the order the additions wrote them; a list is not written past a
  // recordset that could not be.
  Try([&] {
    if (held.records) records_.n_.fields.WriteUserProperty(held.item, kLinksRecordsetField, Variant(*held.records));
    if (held.list) records_.n_.fields.WriteUserProperty(held.item, kLinkListField, Variant(*held.list));
  });
}

// The text is made before anything is touched, so a recordset that cannot be saved leaves both the
// property and the held text as they were.
std::optional<std::string> LinkRecords::WriteLinksText(const Variant& item, ado::Recordset& recordset) {
  std::string text;
  if (!Try([&] { text = LinkRecordsetText(recordset); })) return std::nullopt;
  if (Holds(item)) {
    held_->records = text;
    // The new text replaces any held recordset. Were that kept, the next HeldRecordsAsText would
    // overwrite this text with the older rows.
    held_->recordset.reset();
  } else {
    n_.fields.WriteUserProperty(item, kLinksRecordsetField, Variant(text));
  }
  return text;
}

void LinkRecords::KeepWritten(const std::string& text, const std::shared_ptr<ado::Recordset>& recordset) {
  // Empty and overlong texts are not kept, because ReadLinkRecordsetText does not read them back
  // as a stored recordset: the first yields a new one, the second counts as unreadable.
  if (!keyRun_.Active() || text.empty() || text.size() > kLinkRecordsetMaxText) return;
  KeepByText(written_, writtenBytes_, text, recordset);
  // The questions that only read the links (whether one exists, the
  // rebuild's list) come next for this text: they get the summary the
  // recordset it was made from gives, as reading it back would.
  StoredLinksSummary summary{StoredLinks::Read, {}, {}};
  if (Try([&] { summary.ids = LinkRowEntryIds(*recordset); })) KeepSummary(text, summary);
}

void LinkRecords::HeldRecordsAsText() {
  if (!held_ || !held_->recordset) return;
  const std::shared_ptr<ado::Recordset> recordset = std::move(held_->recordset);
  held_->recordset.reset();
  // Cleared before the conversion is tried, so that a failure leaves no stale text;
  // StoredLinksText then falls back to the property on the item.
  held_->records.reset();
  std::string text;
  if (!Try([&] { text = LinkRecordsetText(*recordset); })) return;
  held_->records = text;
  KeepWritten(text, recordset);
}

std::string LinkRecords::LinkListText(const Variant& item) {
  if (Holds(item) && held_->list) return *held_->list;
  return n_.fields.FormFieldValue(item, kLinkListField).Text();
}

std::string LinkRecords::StoredLinksText(const Variant& item) {
  // A held recordset is newer than any held text, so it is converted first and the next line then
  // finds the current text.
  if (Holds(item)) HeldRecordsAsText();
  if (Holds(item) && held_->records) return *held_->records;
  std::string text;
  if (item.HoldsObject()) Try([&] { text = n_.fields.FormFieldValue(item, kLinksRecordsetField, false).Text(); });
  return text;
}

LinkRecordsetRead LinkRecords::ReadLinksRecordset(const Variant& item) {
  return ReadLinkRecordsetText(StoredLinksText(item));
}

LinkRecordsetRead LinkRecords::RecordsetOfText(const std::string& text) {
  // Outside a run nothing may be reused, so what the last run left is dropped here and the text is
  // parsed.
  if (!keyRun_.Active()) {
    written_.clear();
    writtenBytes_ = 0;
  } else if (auto kept = written_.find(text); kept != written_.end()) {
    // The text is what this recordset saved itself as, so it reads back
    // as the recordset itself.
    LinkRecordsetRead read;
    read.stored = StoredLinks::Read;
    // The recordset is handed over, not shared: the caller may add a row, after which it no longer
    // matches the text it was kept under. The size must be read before the erase, and the minimum
    // keeps the unsigned count from wrapping below zero.
    read.recordset = std::move(kept->second);
    writtenBytes_ -= std::min(writtenBytes_, kept->first.size());
    written_.erase(kept);
    return read;
  }
  return ReadLinkRecordsetText(text);
}

std::shared_ptr<ado::Recordset> LinkRecords::GetLinksRecordset(const Variant& item) {
  return ReadLinksRecordset(item).recordset;
}

// Tries the held recordset first, then the summary kept for the text, and parses only when neither
// answers. If the rows of the held recordset cannot be read, it goes on to the text.
LinkRecords::StoredLinksSummary LinkRecords::SummaryOf(const Variant& item) {
  // A held recordset answers without being made text first.
  if (Holds(item) && held_->recordset) {
    StoredLinksSummary summary{StoredLinks::Read, {}, {}};
    if (Try([&] { summary.ids = LinkRowEntryIds(*held_->recordset); })) return summary;
  }
  std::string text = StoredLinksText(item);
  if (!keyRun_.Active()) {
    summaries_.clear();
    summaryBytes_ = 0;
  } else if (auto kept = summaries_.find(text); kept != summaries_.end()) {
    return kept->second;
  }
  LinkRecordsetRead read = ReadLinkRecordsetText(text);
  StoredLinksSummary summary{read.stored, read.problem, {}};
  // The recordset is present even for unreadable text, where it is a new one without rows, so the
  // ids are then empty while the state and the problem tell why.
  Try([&] { summary.ids = LinkRowEntryIds(*read.recordset); });
  if (keyRun_.Active()) KeepSummary(std::move(text), summary);
  return summary;
}

void LinkRecords::KeepSummary(std::string text, const StoredLinksSummary& summary) {
  KeepByText(summaries_, summaryBytes_, std::move(text), summary);
}

std::vector<std::string> LinkRecords::LinkedEntryIDs(const Variant& item) { return SummaryOf(item).ids; }

void LinkRecords::SaveLinksRecordset(const Variant& item, ado::Recordset& recordset) {
  WriteLinksText(item, recordset);
}

// The row is required before the item is opened, so an EntryID the recordset lacks gives Nothing
// even if such an item exists. A failing search counts as no row.
Variant LinkRecords::GetLinkedItemByID(ado::Recordset& recordset, const std::string& entryId) {
  bool found = false;
  Try([&] { found = !entryId.empty() && FindLinkRow(recordset, entryId); });
  return found ? links::GetItemFromID(n_.tracer, n_.objects, entryId) : Variant::Nothing();
}

// Adds the row first and extends the key list second. The result follows the row alone: once it is
// added the answer is Changed, even if the linked item has no key or the list cannot be written.
LinkUpdate LinkRecords::AddLinkByID(const Variant& item, const std::string& entryId) {
  if (entryId.empty() || !item.HoldsObject()) return LinkUpdate::Unchanged;
  const bool held = Holds(item);
  LinkRecordsetRead read;
  if (held && held_->recordset) {
    // What the hold's last addition made of the links, as its text would read.
    read.stored = StoredLinks::Read;
    // This is the same object as the held one, so the row added below goes straight into it
    // without a round trip through text.
    read.recordset = held_->recordset;
  } else {
    read = RecordsetOfText(StoredLinksText(item));
  }
  if (read.stored == StoredLinks::Unreadable) {
    ReportUnreadable(item, read.problem);
    return LinkUpdate::StoredLinksUnreadable;
  }
  ado::Recordset& recordset = *read.recordset;
  bool present = false;
  // A recordset that cannot be searched cannot be added to safely.
  if (!Try([&] { present = FindLinkRow(recordset, entryId); }) || present) return LinkUpdate::Unchanged;
  bool added = Try([&] {
    recordset.AddNew();
    recordset.Field(Variant(kLinkEntryIdField)).SetValue(Variant(entryId));
    recordset.Update();
  });
  if (!added) return LinkUpdate::Unchanged;
  if (held) {
    held_->recordset = read.recordset;
    // The held text predates the new row, so it is dropped and made again from the recordset when
    // next needed.
    held_->records.reset();
  } else if (const std::optional<std::string> written = WriteLinksText(item, recordset)) {
    KeepWritten(*written, read.recordset);
  }
  Try([&] {
    const std::string key = LinkedSearchKey(entryId);
    if (key.empty()) return;
    const std::string list = LinkListText(item);
    if (LinkListHolds(list, key)) return;
    // With the list "A1;" and the key "B2" the new list is "A1;B2;". During a hold it stays in
    // held_, where LinkListText finds it for the next addition.
    if (Holds(item)) held_->list = list + key + ";";
    else n_.fields.WriteUserProperty(item, kLinkListField, Variant(list + key + ";"));
  });
  return LinkUpdate::Changed;
}

LinkUpdate LinkRecords::RemoveLinkByID(const Variant& item, const std::string& entryId) {
  if (entryId.empty() || !item.HoldsObject()) return LinkUpdate::Unchanged;
  // During a hold this first turns the held recordset into text and parses that, so the removal
  // works on its own copy, and the save below puts the new text into held_.
  LinkRecordsetRead read = ReadLinksRecordset(item);
  if (read.stored == StoredLinks::Unreadable) {
    ReportUnreadable(item, read.problem);
    return LinkUpdate::StoredLinksUnreadable;
  }
  ado::Recordset& recordset = *read.recordset;
  bool removed = false;
  Try([&] {
    // A successful search leaves the cursor on the matching row, which is the row Delete removes.
    // No other move may come between the two.
    if (!FindLinkRow(recordset, entryId)) return;
    recordset.Delete();
    removed = true;
  });
  if (!removed) return LinkUpdate::Unchanged;
  SaveLinksRecordset(item, recordset);
  return LinkUpdate::Changed;
}

std::string LinkRecords::LinkedSearchKey(const std::string& entryId) {
  if (auto kept = keyRun_.Kept(entryId)) return *kept;
  const Variant linked = links::GetItemFromID(n_.tracer, n_.objects, entryId);
  const std::string key = n_.identity.SearchKey(linked);
  // An item that opens is kept even with an empty key, so it is not opened again in this run. One
  // that cannot be opened is not kept and is tried again on the next call.
  if (linked.HoldsObject()) keyRun_.Keep(entryId, key);
  return key;
}

void LinkRecords::KeepLinkedKey(const std::string& entryId, const Variant& linked) {
  // The cheap tests come first, so the search key is worked out only when it can be kept. Unlike
  // LinkedSearchKey, this keeps no empty key.
  if (!keyRun_.Active() || entryId.empty() || !linked.HoldsObject() || keyRun_.Kept(entryId)) return;
  Try([&] {
    const std::string key = n_.identity.SearchKey(linked);
    if (!key.empty()) keyRun_.Keep(entryId, key);
  });
}

bool LinkRecords::StoredLinksReadable(const Variant& item) {
  const StoredLinksSummary read = SummaryOf(item);
  if (read.stored != StoredLinks::Unreadable) return true;
  ReportUnreadable(item, read.problem);
  return false;
}

bool LinkRecords::AppendLinkedKey(const Variant& item, const Variant& linked) {
  if (!item.HoldsObject() || !linked.HoldsObject()) return false;
  bool written = false;
  Try([&] {
    const std::string key = n_.identity.SearchKey(linked);
    if (key.empty()) return;
    std::string list = n_.fields.FormFieldValue(item, kLinkListField).Text();
    if (LinkListHolds(list, key)) return;
    // A list lacking its last separator would run the old key into the new one: "A1" with the key
    // "B2" becomes "A1;B2;" and not "A1B2;".
    if (!list.empty() && list.back() != ';') list += ';';
    n_.fields.WriteUserProperty(item, kLinkListField, Variant(list + key + ";"));
    written = true;
  });
  return written;
}

void LinkRecords::ReportUnreadable(const Variant& item, const std::string& problem) {
  std::string subject;
  // Each member is read in its own Try, so an item without a Subject can still be named by its
  // FullName, and the warning is logged even when both are missing.
  Try([&] { subject = GetMember(item, "Subject").Text(); });
  if (subject.empty()) Try([&] { subject = GetMember(item, "FullName").Text(); });
  n_.events.LogEvent("The links stored on \"" + subject + "\" (" + runtime::StoredEntryID(item) +
                         ") cannot be read and were left as they are: " + problem,
                     runtime::EventType::Warning);
}

Variant LinkRecords::LinkExistsByID(const Variant& item, const Variant& linked, bool returnLink,
                                    std::string& linkName) {
  if (!item.HoldsObject()) return returnLink ? Variant::Nothing() : Variant(true);
  std::string linkedId;
  // A failure leaves the id empty, which the overload called below answers with Empty.
  if (linked.HoldsObject()) Try([&] { linkedId = n_.entryIds.SafeEntryID(linked); });
  return LinkExistsByID(item, linked, linkedId, returnLink, linkName);
}

Variant LinkRecords::LinkExistsByID(const Variant& item, const Variant& linked, const std::string& linkedId,
                                    bool returnLink, std::string& linkName) {
  if (!item.HoldsObject()) return returnLink ? Variant::Nothing() : Variant(true);
  if (linkedId.empty()) return Variant();
  if (RecordsIsContactType(item)) {
    Variant found = Variant::Nothing();
    Try([&] {
      // As GetLinkedItemByID finds the row: the EntryID in any case.
      bool held = false;
      for (const std::string& id : SummaryOf(item).ids) {
        held = held || vb::StrComp(id, linkedId, vb::CompareMode::Text) == 0;
      }
      // The ids are compared before anything is opened, so at most one item is opened however many
      // rows there are.
      if (held) found = links::GetItemFromID(n_.tracer, n_.objects, linkedId);
    });
    if (returnLink) return found;
    return Variant(found.HoldsObject());
  }
  Variant answer;
  Try([&] {
    const Variant links = GetMember(item, "Links");
    const std::int32_t count = GetMember(links, "Count").ToLong();
    // Only a link stored with the asked id can open to the asked item, so
    // the others are not opened; a link name asked about needs every link
    // whose item opens. Only the positions holding the asked id are
    // visited, and no other stored id is written out as text.
    std::optional<outlook::Links::StoredIdMatches> stored;
    if (linkName.empty()) stored = outlook::Links::StoredIdMatchesOf(links, linkedId);
    // Stored positions can serve as positions in the collection only if both sides count the same
    // number of links. When the counts differ, each link is walked instead.
    if (stored && stored->count != static_cast<std::size_t>(count)) stored.reset();
    std::vector<std::int32_t> positions;
    if (stored) {
      // Stored positions count from 0 and the Links collection from 1, so matches at 0 and 4 are
      // visited as items 1 and 5.
      for (const std::size_t at : stored->positions) positions.push_back(static_cast<std::int32_t>(at) + 1);
    } else {
      for (std::int32_t i = 1; i <= count; ++i) positions.push_back(i);
    }
    for (const std::int32_t i : positions) {
      Variant link = Variant::Nothing();
      Variant other = Variant::Nothing();
      if (!Try([&] {
            link = CallMember(links, "Item", {Variant(i)});
            other = GetMember(link, "Item");
          }) ||
          !other.HoldsObject()) {
        continue;
      }
      std::string otherId;
      // The id is confirmed on the opened item by an exact comparison, with case counting, because
      // a matching stored position only makes it a candidate.
      if (Try([&] { otherId = GetMember(other, "EntryID").ToString(); }) && otherId == linkedId) {
        answer = returnLink ? other : Variant(true);
        return;
      }
      std::string name;
      if (!linkName.empty() && Try([&] { name = GetMember(link, "Name").ToString(); }) && name == linkName) {
        // A link named "Smith" found third turns the name into "Smith (3)". The answer stays
        // Empty, so the caller learns of the clash from the changed name alone.
        linkName = name + " (" + std::to_string(i) + ")";
        return;
      }
    }
  });
  return answer;
}

bool LinkRecords::LinkExistsByID(const Variant& item, const Variant& linked) {
  std::string noName;
  const Variant answer = LinkExistsByID(item, linked, false, noName);
  // The full form may answer Empty, which is not a Boolean and so becomes false here. Nothing as
  // the item gives true.
  return answer.IsBoolean() && answer.ToBool();
}

bool LinkRecords::LinkExistsByID(const Variant& item, const Variant& linked, const std::string& linkedId) {
  std::string noName;
  const Variant answer = LinkExistsByID(item, linked, linkedId, false, noName);
  return answer.IsBoolean() && answer.ToBool();
}

}  // namespace qv::links
