#pragma once
// An item's link recordset ("qvRS", the EntryIDs of the items a
// contact-type item links) and link list ("qvLinks", their search keys):
// reading and saving the recordset, a linked item found by EntryID (through
// links::GetItemFromID, item_lookup.h), links
// added and removed by EntryID (modLinks) and whether an item links
// another. Whether one folder lies above another is the contact lookup's
// (contact_lookup.h).
//
// Links stored on an item that cannot be read are never overwritten: adding
// or removing a link then changes nothing, answers StoredLinksUnreadable and
// notes the refusal in the session's event log, so the stored text can still
// be recovered. Nothing here saves the item; none of it raises.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "addin/links/key_fields.h"
#include "addin/links/link_properties.h"
#include "addin/links/link_recordset.h"
#include "addin/links/linked_key_run.h"
#include "addin/runtime/event_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/shared_changes.h"
#include "platform/automation/variant.h"

namespace qv::ado {
class Recordset;
}

namespace qv::links {

// What adding or removing a link by EntryID did.
enum class LinkUpdate {
  Changed,                // the recordset (and for an addition the list) was written
  Unchanged,              // nothing to do: no item or EntryID, linked already, or not linked
  StoredLinksUnreadable,  // "qvRS" holds text that is no link recordset: left as it is
};

struct LinkRecordNeighbours {
  // "qvRS" and "qvLinks" are read and written through item field access.
  runtime::ItemFields& fields;
  // Search keys.
  runtime::ItemIdentity& identity;
  // The client's Application (its NameSpace) and clsGeneral, whose root
  // folder's store an EntryID without StoreID is looked up in.
  const runtime::SessionObjects& objects;
  // Where stored links that cannot be read are reported.
  runtime::EventLog& events;
  modQVL::ExecutionLog& tracer;
  // SafeEntryID of the item asked about in LinkExistsByID.
  EntryIds& entryIds;
};

class LinkRecords {
 public:
  // `shared`: other users' commits, which drop the keys a run of links
  // keeps (none: nothing drops them before the run ends).
  explicit LinkRecords(const LinkRecordNeighbours& neighbours, const runtime::SharedChanges* shared = nullptr)
      : n_(neighbours), keyRun_(shared) {}

  // GetLinksRecordset: the recordset persisted in the item's "qvRS" (read as
  // a user or built-in property, no MAPI fallback); a new, empty one (the
  // field "EntryID", adVarChar of 1024) when the property is missing, empty
  // or holds no link recordset.
  std::shared_ptr<ado::Recordset> GetLinksRecordset(const Variant& item);
  // The same, telling what the stored text held (see link_recordset.h).
  LinkRecordsetRead ReadLinksRecordset(const Variant& item);
  // The EntryIDs of its rows, in order.
  std::vector<std::string> LinkedEntryIDs(const Variant& item);
  // SaveLinksRecordset: "qvRS" becomes the recordset as XML, the empty text
  // for a recordset without rows (the filter is removed first).
  void SaveLinksRecordset(const Variant& item, ado::Recordset& recordset);
  // GetLinkedItemByID: the item of the EntryID (in the root folder's store)
  // when the recordset has a row for it, else Nothing. The filter is removed.
  Variant GetLinkedItemByID(ado::Recordset& recordset, const std::string& entryId);
  // AddLinkByID: a row for the EntryID unless one holds it (in any case);
  // for a new row the linked item's search key (LinkedSearchKey) is
  // appended to "qvLinks" followed by ";" unless the list holds it in any
  // case.
  LinkUpdate AddLinkByID(const Variant& item, const std::string& entryId);
  // RemoveLinkByID: the row holding the EntryID goes; "qvLinks" stays as it
  // is (the link rebuild recomputes it from the recordset).
  LinkUpdate RemoveLinkByID(const Variant& item, const std::string& entryId);

  // Whether the links stored on the item can be read: False only when its
  // "qvRS" holds text that is no link recordset, which is then noted in the
  // session's event log as AddLinkByID notes it.
  bool StoredLinksReadable(const Variant& item);

  // The linked item's search key appended to the item's "qvLinks" (read with
  // the MAPI fallback), the list first made to end with ";", the key
  // followed by ";" - unless the list holds it in any case. What ClientObject's
  // AddLink adds while a database import runs. False when nothing was
  // written (no key, held already, a failure).
  bool AppendLinkedKey(const Variant& item, const Variant& linked);

  // ClientObject.LinkExistsByID(item, linked, returnLink, linkName): whether
  // the item links `linked`, found by its SafeEntryID.
  // - Nothing as the item: True (Nothing with `returnLink`): there is
  //   nothing to link to.
  // - `linked` without EntryID: Empty (tested as False).
  // - A contact-type item (type name "Contact*") answers from its link
  //   recordset alone: True, or the linked item with `returnLink`, when a row
  //   holds the EntryID and its item can be opened; else False (Nothing).
  // - Any other item walks its Outlook links in order, passing over links
  //   whose item cannot be had: the link to that EntryID answers True (the
  //   linked item with `returnLink`); a link to another item named exactly
  //   `linkName` (when one is given) turns `linkName` into
  //   "<name> (<position>)", position 1-based, and ends the walk with Empty.
  //   No match: Empty.
  Variant LinkExistsByID(const Variant& item, const Variant& linked, bool returnLink, std::string& linkName);
  // The same asked as a test (no link returned, no link name).
  bool LinkExistsByID(const Variant& item, const Variant& linked);
  // The test with the SafeEntryID of `linked` known to the caller.
  bool LinkExistsByID(const Variant& item, const Variant& linked, const std::string& linkedId);

  // While one lives, the additions to `item` (AddLinkByID) keep its new
  // "qvRS" and "qvLinks" and write them once, when it ends, instead of once
  // each: an association joins two items to the one item, and each of them
  // gains two links before its save. What the item's links are read as in
  // between (StoredLinksText, the list an addition extends) is what is held.
  // One item at a time: another made while one lives holds nothing.
  class WritesHeld {
   public:
    WritesHeld(LinkRecords& records, const Variant& item);
    ~WritesHeld();
    WritesHeld(const WritesHeld&) = delete;
    WritesHeld& operator=(const WritesHeld&) = delete;

   private:
    LinkRecords& records_;
    bool holds_ = false;
  };

  // The search key of the item of the EntryID (in the root folder's
  // store); empty when it cannot be opened. During a run of links the key
  // of an item opened once is kept (linked_key_run.h).
  std::string LinkedSearchKey(const std::string& entryId);
  // During a run of links: the search key of `linked`, an item at hand
  // stored under `entryId`, kept for that EntryID, so that the next
  // LinkedSearchKey of it does not open the item again. Nothing outside a
  // run, for an item without a key, or for one kept already.
  void KeepLinkedKey(const std::string& entryId, const Variant& linked);
  // The run of links, which the link lists' rebuild keeps its keys in too.
  LinkedKeyRun& KeyRun() { return keyRun_; }

 private:
  // What a stored text holds, as the questions that only read it need it:
  // whether it is readable (and why not) and the EntryIDs of its rows.
  struct StoredLinksSummary {
    StoredLinks stored = StoredLinks::None;
    std::string problem;
    std::vector<std::string> ids;
  };
  // The item's stored text read as a link recordset and summed up. During
  // a run of links the same few items' texts are read again and again
  // between two writes (whether a link exists, whether the links can be
  // read, the rebuild's list of them): the summary of a text is worked out
  // once while the run lasts. It depends on the text alone, so nothing the
  // stores do can make a kept one wrong.
  StoredLinksSummary SummaryOf(const Variant& item);
  // Kept for the rest of the run (all let go of when they grow too big).
  void KeepSummary(std::string text, const StoredLinksSummary& summary);
  void ReportUnreadable(const Variant& item, const std::string& problem);
  Variant LinkExistsByID(const Variant& item, const Variant& linked, const std::string& linkedId, bool returnLink,
                         std::string& linkName);
  // "qvRS" as the item's field access reads it (the empty text when it
  // cannot be read).
  std::string StoredLinksText(const Variant& item);
  // The recordset of a stored text: during a run of links, the one whose
  // text this object wrote last (a company gains a link on every row of its
  // contacts, and each addition read back as XML the text it had just
  // written); else read from the text.
  LinkRecordsetRead RecordsetOfText(const std::string& text);

  // The texts an addition wrote, while WritesHeld holds them back. The
  // recordset an addition changed is held as it is and made text only when
  // the text is asked for, or when the writes end: an item gaining two
  // links in one hold was written out as text twice.
  struct HeldTexts {
    Variant item;
    std::optional<std::string> records;
    std::optional<std::string> list;
    std::shared_ptr<ado::Recordset> recordset;  // changed since `records`
  };
  // The held recordset made text (kept as the addition kept its text);
  // `records` is left empty when it cannot be.
  void HeldRecordsAsText();
  bool Holds(const Variant& item) const { return held_ && held_->item.AsObject() == item.AsObject(); }
  // "qvRS" written, or held; the text, or nothing when the recordset cannot
  // be read back as text ("qvRS" is then left as it is rather than emptied).
  std::optional<std::string> WriteLinksText(const Variant& item, ado::Recordset& recordset);
  // During a run of links, the recordset a text was written from and its
  // summary, kept by that text.
  void KeepWritten(const std::string& text, const std::shared_ptr<ado::Recordset>& recordset);
  // "qvLinks" as stored, or as held.
  std::string LinkListText(const Variant& item);

  LinkRecordNeighbours n_;
  LinkedKeyRun keyRun_;
  std::optional<HeldTexts> held_;
  std::unordered_map<std::string, StoredLinksSummary> summaries_;
  std::size_t summaryBytes_ = 0;
  // By the text each was written as; taken out when used, so no two
  // additions share one.
  std::unordered_map<std::string, std::shared_ptr<ado::Recordset>> written_;
  std::size_t writtenBytes_ = 0;
};

}  // namespace qv::links
