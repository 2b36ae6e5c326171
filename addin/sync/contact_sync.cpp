/*
 * Keeps the contacts of a personal and a shared folder in step, pair by pair. SynchronizeContacts
 * finds each contact's row in the stored state by its key, then has the missing partner made
 * (MakePartner, CopySyncContact) or the two items compared and the winner's values written over
 * the other's (ComparePair). A row holds the shared item's EntryID and both change keys, by which
 * a later run recognises an unchanged pair. StopSync takes contacts out of the state again, and
 * OpenSyncContact shows a contact's partner or offers a run. Many calls sit in Try, so that a
 * failure costs one step and not the whole run.
 */
#include "addin/sync/contact_sync.h"

#include <optional>
#include <utility>

#include "addin/runtime/trace_execution.h"
#include "platform/ado/fields.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

namespace {

constexpr const char* kSyncModule = "modSync";
constexpr std::int32_t kExclamationOk = 48;
// 4 (Yes and No) + 32 (question mark) + 256 (second button preset) = 292, so pressing Enter
// answers No.
constexpr std::int32_t kYesNoQuestionNoDefault = 292;
constexpr std::int32_t kAnswerYes = 6;
constexpr std::int32_t kUserKeywords = 11;
// PR_SEARCH_KEY in decimal, the key field the personal folder is searched by last.
constexpr const char* kSearchKeyTag = "806027522";

// The standard contact properties a personal copy takes over from its
// source, read and assigned by name.
constexpr const char* kContactCopyProperties[] = {
    "Subject", "Body", "Categories", "Importance", "Sensitivity", "Mileage", "BillingInformation", "FullName",
    "FirstName", "MiddleName", "LastName", "Title", "Suffix", "NickName", "Initials", "FileAs", "CompanyName",
    "Department", "JobTitle", "OfficeLocation", "Profession", "ManagerName", "AssistantName", "Spouse", "Birthday",
    "Anniversary", "Gender", "Hobby", "Language", "Account", "CustomerID", "GovernmentIDNumber",
    "OrganizationalIDNumber", "ComputerNetworkName", "FTPSite", "PersonalHomePage", "BusinessHomePage", "WebPage",
    "User1", "User2", "User3", "User4", "IMAddress", "BusinessTelephoneNumber", "HomeTelephoneNumber",
    "PrimaryTelephoneNumber", "Business2TelephoneNumber", "MobileTelephoneNumber", "RadioTelephoneNumber",
    "CarTelephoneNumber", "OtherTelephoneNumber", "PagerNumber", "OtherFaxNumber", "BusinessFaxNumber",
    "HomeFaxNumber", "TelexNumber", "ISDNNumber", "AssistantTelephoneNumber", "Home2TelephoneNumber",
    "CallbackTelephoneNumber", "TTYTDDTelephoneNumber", "CompanyMainTelephoneNumber", "BusinessAddressStreet",
    "BusinessAddressCity", "BusinessAddressState", "BusinessAddressPostalCode", "BusinessAddressCountry",
    "BusinessAddressPostOfficeBox", "HomeAddressStreet", "HomeAddressCity", "HomeAddressState",
    "HomeAddressPostalCode", "HomeAddressCountry", "HomeAddressPostOfficeBox", "OtherAddressStreet",
    "OtherAddressCity", "OtherAddressState", "OtherAddressPostalCode", "OtherAddressCountry",
    "OtherAddressPostOfficeBox", "SelectedMailingAddress", "Email1Address", "Email1DisplayName", "Email2Address",
    "Email2DisplayName", "Email3Address", "Email3DisplayName", "Journal",
};

// The postal codes a shared copy takes from its source once more, after the
// folder's form class is set.
constexpr const char* kPostalCodes[] = {"MailingAddressPostalCode", "BusinessAddressPostalCode",
                                        "OtherAddressPostalCode"};

// Null, Empty, an object and a value that will not convert all give empty text, so a caller cannot
// tell them from a text that is really empty.
std::string SyncText(const Variant& v) {
  if (v.IsNull() || v.IsEmpty() || v.IsObject()) return {};
  std::string text;
  Try([&] { text = v.ToString(); });
  return text;
}

// A field that cannot be read counts as empty. In a comparison with a real change key that means
// "different", so the pair is looked at in full instead of being skipped.
std::string RowText(ado::Recordset& rs, const char* field) {
  std::string text;
  Try([&] { text = SyncText(rs.Field(Variant(field)).Value()); });
  return text;
}

// Lets errors through, unlike RowText: call it inside Try, and follow it with Update on the
// recordset, in the same Try, so that a failed assignment also skips the update.
void SetRow(ado::Recordset& rs, const char* field, const std::string& value) {
  rs.Field(Variant(field)).SetValue(Variant(value));
}

// The typed comparison comes first; only when it raises are the texts compared. Two values without
// a text, such as two objects, then count as the same and are not copied.
bool SameValue(const Variant& a, const Variant& b) {
  bool same = false;
  if (!Try([&] { same = Compare(a, b) == CompareResult::Equal; })) same = SyncText(a) == SyncText(b);
  return same;
}

// Turns a list into one text, {"A", "B"} into "A,B", so that a list on one side equals the same
// list held as plain text on the other. The order of the elements counts.
std::string Joined(const Variant& v) {
  if (!v.IsArray()) return SyncText(v);
  std::vector<std::string> parts;
  for (const Variant& element : v.AsArray().data) parts.push_back(SyncText(element));
  return vb::Join(parts, ",");
}

Variant ParentOf(const Variant& item) {
  Variant parent = Variant::Nothing();
  Try([&] { parent = GetMember(item, "Parent"); });
  return parent;
}

}  // namespace

// These four describe the stored item and not the contact, so they may differ between two partners
// without anything having to be copied. The comparison ignores case.
bool MappedFieldSynchronised(const std::string& outlookFieldName) {
  for (const char* excluded : {"MessageClass", "CreationTime", "Size", "EntryID"}) {
    if (EqualsNoCase(outlookFieldName, excluded)) return false;
  }
  return true;
}

bool UserPropertySynchronised(const std::string& name) {
  return MappedFieldSynchronised(name) && !EqualsNoCase(name, "Company");
}

// The braces mark the numbers as values that translation leaves alone. For position 3 of 10 with
// one update the text reads "Synchronizing {3} of {10} Contact(s).  Updated ({1})   Added ({0})";
// the failed part appears only from the first failure on.
std::string SyncProgressText(long position, long count, const SyncCounts& counts) {
  std::string text = "Synchronizing {" + std::to_string(position) + "} of {" + std::to_string(count) +
                     "} Contact(s).  Updated ({" + std::to_string(counts.updated) + "})   Added ({" +
                     std::to_string(counts.added) + "})";
  if (counts.failed > 0) text += "   Failed ({" + std::to_string(counts.failed) + "})";
  return text;
}

// Returns the saved copy, or Nothing when none could be made. The target decides the way: in the
// personal folder a new item is filled property by property, in another folder the client's own
// copy is moved there. A target whose EntryID cannot be read takes the second way.
Variant ContactSync::CopySyncContact(const Variant& source, const Variant& target) {
  if (!source.HoldsObject() || !target.HoldsObject()) return Variant::Nothing();
  const std::string targetClass = ValueOr([&] { return n_.FolderMessageClass(target); }, std::string());
  std::string personalId;
  Try([&] { personalId = n_.EntryID(n_.PersonalContacts()); });
  const std::string targetId = ValueOr([&] { return n_.EntryID(target); }, std::string());

  if (!targetId.empty() && targetId == personalId) {
    // A new personal contact that takes over the source's standard
    // properties.
    Variant copy = Variant::Nothing();
    if (!Try([&] { copy = CallMember(GetMember(target, "Items"), "Add"); }) || !copy.HoldsObject()) {
      return Variant::Nothing();
    }
    // Each property has its own Try, so one that cannot be read or assigned does not cost the copy
    // the rest. Empty and Null values are passed over and leave the new item's defaults in place.
    for (const char* name : kContactCopyProperties) {
      Try([&] {
        const Variant value = GetMember(source, name);
        if (!value.IsEmpty() && !value.IsNull()) LetMember(copy, name, value);
      });
    }
    Try([&] { LetMember(copy, "MessageClass", Variant(targetClass)); });
    if (!Try([&] { CallMember(copy, "Save"); })) return Variant::Nothing();
    return copy;
  }

  // The client's copy lies beside the source (in the personal folder, with
  // the source's "qvSearchKey"): moved into the shared folder, or removed
  // when the move fails, since a copy left there would be flagged and
  // copied again by every later run.
  Variant beside = Variant::Nothing();
  if (!Try([&] { beside = CallMember(source, "Copy"); }) || !beside.HoldsObject()) return Variant::Nothing();
  Variant moved = Variant::Nothing();
  // The copy is saved before it is moved, and Move returns the item as it lies in the new folder.
  // Later steps therefore work on `moved`; `beside` is used again only to delete it after a
  // failure.
  const bool movedOk = Try([&] {
    CallMember(beside, "Save");
    moved = CallMember(beside, "Move", {target});
  });
  if (!movedOk || !moved.HoldsObject()) {
    Try([&] { CallMember(beside, "Delete"); });
    return Variant::Nothing();
  }
  Try([&] { LetMember(moved, "MessageClass", Variant(targetClass)); });
  for (const char* name : kPostalCodes) {
    Try([&] { LetMember(moved, name, GetMember(source, name)); });
  }
  Try([&] { CallMember(moved, "Save"); });
  Try([&] { n_.ResetIconIndex(moved); });
  return moved;
}

// Answers true only when everything needed is known and agrees: both folder maps were read, the
// row's EntryID is still in the shared folder, that item carries a sync key, and both change keys
// equal the row's. With "A1" and "B2" in the row and "A1" and "B3" in the folders the answer is
// false. In doubt it is false too, which costs only the full comparison.
bool ContactSync::KnownUnchanged(const std::string& currentId, ado::Recordset& rs,
                                 const std::optional<ContactSyncNeighbours::FolderKeyMap>& personalKeys,
                                 const std::optional<ContactSyncNeighbours::FolderKeyMap>& sharedKeys) {
  if (!personalKeys || !sharedKeys) return false;
  const std::string stored = RowText(rs, "qvEntryID");
  if (stored.empty()) return false;
  const auto shared = sharedKeys->find(stored);
  if (shared == sharedKeys->end() || shared->second.syncKey.empty()) return false;
  if (RowText(rs, "qvChangeKey") != shared->second.changeKey) return false;
  const auto mine = personalKeys->find(currentId);
  return mine != personalKeys->end() && RowText(rs, "pfChangeKey") == mine->second.changeKey;
}

// Goes from the surest trace to the weakest and stops at the first hit: the row's stored EntryID,
// the key field, the search key and, for a partner in the personal folder, the search key's
// property tag. Nothing means that the caller has to make a partner.
Variant ContactSync::FindPartner(const Variant& current, const std::string& key, bool sourceIsShared,
                                 const Variant& target, ado::Recordset& rs) {
  (void)current;
  Variant partner = Variant::Nothing();
  // The row stores the EntryID of the shared item, so it leads to the partner only when the run
  // starts from the personal folder.
  if (!sourceIsShared) {
    const std::string stored = RowText(rs, "qvEntryID");
    if (!stored.empty()) {
      Try([&] { partner = n_.ItemInRootStore(stored); });
      if (partner.HoldsObject()) {
        // Starts as true so that a failed check counts as deleted; otherwise the contact could be
        // paired with an item lying among the deleted ones.
        bool deleted = true;
        Try([&] { deleted = n_.InDeletedItems(partner); });
        if (deleted) partner = Variant::Nothing();
      }
      // The row drops an id that no longer leads to a usable item. SynchronizeContacts enters the
      // new one as soon as it has a shared item for this contact.
      if (!partner.HoldsObject()) {
        Try([&] {
          SetRow(rs, "qvEntryID", "");
          rs.Update();
        });
      }
    }
  }
  if (!partner.HoldsObject()) {
    Try([&] { partner = n_.FindByKeyField(n_.FieldPrefix() + "SearchKey", key, target); });
  }
  if (!partner.HoldsObject()) Try([&] { partner = n_.FindBySearchKey(key, target); });
  if (!partner.HoldsObject() && sourceIsShared) {
    Try([&] { partner = n_.FindByKeyField(kSearchKeyTag, key, target); });
  }
  return partner.HoldsObject() ? partner : Variant::Nothing();
}

// Gives both items the same key, copies the user properties and records the pair in the row the
// recordset stands on. The caller must have moved to that row, or added it, beforehand.
Variant ContactSync::MakePartner(const Variant& current, const std::string& key, bool sourceIsShared,
                                 const Variant& target, ado::Recordset& rs, SyncCounts& counts) {
  // The source is marked before its change key is read further down: a write after that reading
  // would change the key, and the next run would take the pair for altered.
  if (ValueOr([&] { return n_.FieldText(current, kSyncKeyField); }, std::string()).empty()) {
    Try([&] { n_.WriteProperties(current, {{kSyncKeyField, Variant(key), 1}}); });
  }
  const Variant copy = CopySyncContact(current, target);
  if (copy.HoldsObject()) {
    std::vector<ContactSyncNeighbours::PropertyValue> values{{kSyncKeyField, Variant(key), 1}};
    std::vector<ContactSyncNeighbours::UserProperty> properties;
    Try([&] { properties = n_.UserProperties(current); });
    // The source's own key field is left out because the list already starts with the key; a
    // second entry could put another value over it.
    for (const auto& p : properties) {
      if (!EqualsNoCase(p.name, kSyncKeyField)) values.push_back({p.name, p.value, p.type});
    }
    Try([&] { n_.WriteProperties(copy, values); });
  }
  const std::string currentKey = ValueOr([&] { return n_.ChangeKey(current); }, std::string());
  const std::string copyKey = copy.HoldsObject() ? ValueOr([&] { return n_.ChangeKey(copy); }, std::string()) : "";
  // The columns go by folder and not by direction: "qvChangeKey" belongs to the shared item,
  // "pfChangeKey" to the personal one. When the source is shared, its key goes into the first and
  // the copy's into the second; otherwise the other way round.
  if (Try([&] {
        SetRow(rs, "qvChangeKey", sourceIsShared ? currentKey : copyKey);
        SetRow(rs, "pfChangeKey", sourceIsShared ? copyKey : currentKey);
        rs.Update();
      })) {
    ++counts.added;
  }
  return copy;
}

// Returns true only when a cancel was seen before anything was written, and the caller then ends
// its loop. An unchanged pair, a written one and a failed write all return false; the caller tells
// them apart by the counts.
bool ContactSync::ComparePair(const Variant& current, const Variant& partner, bool sourceIsShared,
                              ado::Recordset& rs, SyncCounts& counts) {
  const Variant& sharedItem = sourceIsShared ? current : partner;
  const Variant& personalItem = sourceIsShared ? partner : current;
  const std::string sharedKey = ValueOr([&] { return n_.ChangeKey(sharedItem); }, std::string());
  const std::string personalKey = ValueOr([&] { return n_.ChangeKey(personalItem); }, std::string());
  // Matching change keys are not enough: a partner without the sync key is still compared.
  const bool current_ =
      RowText(rs, "qvChangeKey") == sharedKey && RowText(rs, "pfChangeKey") == personalKey &&
      !ValueOr([&] { return n_.FieldText(partner, kSyncKeyField); }, std::string()).empty();
  if (current_) return false;

  // The newer item wins; equal times go to a partner that carries the key.
  bool currentWins = true;
  // If a time cannot be read, `current` stays the winner. With 10 for `current` and 12 for the
  // partner, the partner wins if it carries the sync key; without the key `current` wins although
  // it is older. With 12 against 10 `current` wins in either case.
  Try([&] {
    const double mine = n_.ModificationTime(current);
    const double theirs = n_.ModificationTime(partner);
    if (mine > theirs) return;
    currentWins = SyncText(n_.ReadProperty(partner, kSyncKeyField)).empty();
  });
  const Variant& winner = currentWins ? current : partner;
  const Variant& loser = currentWins ? partner : current;

  // Differences are only collected here and written in one call at the end, so that leaving the
  // loops early leaves the loser untouched.
  std::vector<ContactSyncNeighbours::PropertyValue> values;
  std::vector<ContactSyncNeighbours::MappedField> map;
  Try([&] { map = n_.ContactMap(); });
  for (const auto& entry : map) {
    if (!MappedFieldSynchronised(entry.field)) continue;
    // A map entry without a property name is read under its field name. The value is written under
    // the field name in both cases.
    const std::string property = entry.property.empty() ? entry.field : entry.property;
    // When either side cannot be read, the field is left out and the loser keeps what it has.
    Try([&] {
      const Variant won = n_.ReadProperty(winner, property);
      const Variant lost = n_.ReadProperty(loser, property);
      if (!SameValue(won, lost)) values.push_back({entry.field, won, 0});
    });
    // Cancel between two fields: the loser is left as it was, not half
    // written, and its row keeps the old change keys, so the next run
    // compares the pair afresh.
    if (n_.CancelRequested()) return true;
  }
  // Compares addresses, which works because `loser` and `sharedItem` are references to the same
  // two variants. Turning one of them into a copy would make this false for every pair.
  const bool loserShared = &loser == &sharedItem;
  std::vector<ContactSyncNeighbours::UserProperty> properties;
  // The list comes from the shared item whichever side wins, so a user property found only on the
  // personal item is not considered here.
  Try([&] { properties = n_.UserProperties(sharedItem); });
  for (const auto& p : properties) {
    // An entry without a name ends the list; entries after it are not looked at.
    if (p.name.empty()) break;
    if (n_.CancelRequested()) return true;
    if (!UserPropertySynchronised(p.name)) continue;
    Try([&] {
      const Variant won = n_.ReadProperty(winner, p.name);
      const Variant lost = n_.ReadProperty(loser, p.name);
      if (SameValue(won, lost)) return;
      // Keyword lists that the typed comparison calls different may still hold the same words, one
      // as an array and one as text; joined they agree and no write is needed.
      if (p.type == kUserKeywords && Joined(won) == Joined(lost)) return;
      // The shared folder's contacts keep the fields of their form: a
      // property the shared loser does not have is not made on it.
      if (loserShared && !n_.HasUserProperty(loser, p.name)) return;
      values.push_back({p.name, won, p.type});
    });
  }
  n_.DoEvents();
  // Runs with an empty list as well: a pair whose change keys moved while its fields agree counts
  // as updated and gets its new keys stored.
  if (!Try([&] { n_.WriteProperties(loser, values); })) {
    // The pair keeps its stored change keys and is compared again next time.
    ++counts.failed;
    return false;
  }
  ++counts.updated;
  // The keys are read again after the write, since saving gives the loser a new one. With the old
  // key in the row, the next run would compare the pair again for nothing.
  Try([&] {
    SetRow(rs, "qvChangeKey", n_.ChangeKey(sharedItem));
    SetRow(rs, "pfChangeKey", n_.ChangeKey(personalItem));
    rs.Update();
  });
  return false;
}

// A null `given` means the flagged contacts of the personal folder; otherwise the list is taken as
// it is. The run needs both folders, the key field in the personal folder, a field map and no open
// contact window, and returns zero counts when one is lacking. `reset` is set to true here when
// the flagged contacts were read and there are none.
SyncCounts ContactSync::SynchronizeContacts(const std::vector<Variant>* given, bool& reset) {
  modQVL::TraceScope trace(n_.Tracer(), kSyncModule, "SynchronizeContacts");
  SyncCounts counts;
  Variant personal = Variant::Nothing();
  Variant shared = Variant::Nothing();
  Try([&] { personal = n_.PersonalContacts(); });
  Try([&] { shared = n_.SharedContacts(); });
  if (!personal.HoldsObject() || !shared.HoldsObject()) return counts;

  // Adding a user property with its last argument true also defines the field in the folder. The
  // probe item serves only for that and is not saved.
  if (!ValueOr([&] { return n_.FolderFieldExists(personal, kSyncKeyField); }, false)) {
    Try([&] {
      const Variant probe = CallMember(GetMember(personal, "Items"), "Add");
      if (!n_.HasUserProperty(probe, kSyncKeyField)) {
        CallMember(GetMember(probe, "UserProperties"), "Add", {Variant(kSyncKeyField), Variant::Long(1), Variant(true)});
      }
    });
    // Asked a second time because the attempt above swallows its errors; only the folder itself
    // shows whether the field is there now.
    if (!ValueOr([&] { return n_.FolderFieldExists(personal, kSyncKeyField); }, false)) {
      n_.Ask(kMissingKeyFieldText, kExclamationOk);
      return counts;
    }
  }

  std::vector<Variant> contacts;
  // The flagged contacts by EntryID, opened when a pair needs them (an
  // Empty entry of `contacts` is one not opened yet).
  std::optional<std::vector<std::string>> flaggedIds;
  if (given) {
    contacts = *given;
  } else {
    // Only a read that succeeded and found none may reset the state: a
    // failed read taken for "none" would store an empty state and lose
    // every pairing.
    if (!Try([&] {
          // When no id list is available, the contacts are read as opened items. `flaggedIds` then
          // stays unset and contactAt simply returns them.
          flaggedIds = n_.FlaggedContactIds(personal);
          if (flaggedIds) {
            contacts.assign(flaggedIds->size(), Variant());
          } else {
            contacts = n_.FlaggedContacts(personal);
          }
        })) {
      return counts;
    }
    if (contacts.empty()) reset = true;
  }
  const long count = static_cast<long>(contacts.size());
  // Empty stands for "not opened yet" and Nothing for "tried and not there", so a contact that is
  // gone is not opened again on each call. The returned reference stays valid because `contacts`
  // does not change its size from here on.
  auto contactAt = [&](std::size_t i) -> const Variant& {
    if (flaggedIds && contacts[i].IsEmpty()) {
      contacts[i] = ValueOr([&] { return n_.PersonalContact((*flaggedIds)[i]); }, Variant::Nothing());
      if (!contacts[i].HoldsObject()) contacts[i] = Variant::Nothing();
    }
    return contacts[i];
  };

  std::shared_ptr<ado::Recordset> rs = state_.GetSyncRS(reset);
  if (!rs) return counts;
  // With nothing to do, only a state without rows is written back; one that still holds pairs is
  // left alone.
  if (count == 0) {
    if (rs->RecordCount() == 0) state_.WriteSyncRS(*rs);
    return counts;
  }

  bool sourceIsShared = true;
  // The first contact decides the direction for the whole run, so the contacts of a list must all
  // lie in the same folder.
  Try([&] { sourceIsShared = n_.SameFolder(ParentOf(contactAt(0)), shared); });
  const Variant& target = sourceIsShared ? personal : shared;

  n_.DoEvents();
  // Without a map ComparePair would find no mapped field to copy and still store the new change
  // keys, and later runs would pass over the differences.
  if (ValueOr([&] { return n_.ContactMap(); }, std::vector<ContactSyncNeighbours::MappedField>()).empty()) {
    return counts;
  }
  if (ValueOr([&] { return n_.ContactWindowShown(personal, shared); }, false)) {
    n_.Ask(kCloseContactsText, kExclamationOk);
    return counts;
  }

  Try([&] {
    n_.ShowStatus(n_.Translate("Synchronize Personal Contacts"),
                  "Synchronizing {" + std::to_string(count) + "} Contact(s)... ", count);
  });
  n_.DoEvents();

  // The index and the row helpers share one recordset: after MoveTo or AddRow, what RowText and
  // SetRow touch is this contact's row. Nothing in the loop may move the recordset in between.
  SyncStateIndex index(*rs);
  // From the personal folder, the pairs are first checked against both
  // folders' keys read once, so that an unchanged pair opens no partner and
  // reads no change key item by item.
  std::optional<ContactSyncNeighbours::FolderKeyMap> personalKeys;
  std::optional<ContactSyncNeighbours::FolderKeyMap> sharedKeys;
  // A run from the shared folder leaves both maps unset, and so does a state without rows;
  // KnownUnchanged then answers false and each pair takes the full way.
  if (!sourceIsShared && rs->RecordCount() > 0) {
    personalKeys = ValueOr([&] { return n_.FolderKeys(personal, false); },
                           std::optional<ContactSyncNeighbours::FolderKeyMap>());
    if (personalKeys) {
      sharedKeys = ValueOr([&] { return n_.FolderKeys(shared, true); },
                           std::optional<ContactSyncNeighbours::FolderKeyMap>());
    }
  }
  bool changed = false;
  long progress = 0;
  for (std::size_t at = 0; at < contacts.size(); ++at) {
    if (n_.CancelRequested()) break;
    Try([&] { n_.SetStatus(SyncProgressText(progress + 1, count, counts), progress); });
    n_.DoEvents();

    // The key as the personal folder's one pass read it, else from the item.
    std::string key;
    std::string currentId;
    if (personalKeys) {
      currentId = flaggedIds ? (*flaggedIds)[at] : ValueOr([&] { return n_.EntryID(contactAt(at)); }, std::string());
      const auto mine = personalKeys->find(currentId);
      if (mine != personalKeys->end()) key = mine->second.syncKey;
    }
    if (key.empty()) key = ValueOr([&] { return n_.FieldText(contactAt(at), kSyncKeyField); }, std::string());
    // A contact that has not been synchronised carries no key yet, so its own search key becomes
    // the pair's key; MakePartner writes it onto the item.
    if (key.empty()) key = ValueOr([&] { return n_.SearchKey(contactAt(at)); }, std::string());
    const bool known = index.MoveTo(key);
    if (!known) {
      Try([&] { index.AddRow(key); });
      changed = true;
    }
    // Stands before the contact is fetched below, so that an unchanged flagged contact whose key
    // came from the folder map is not opened at all.
    if (known && KnownUnchanged(currentId, *rs, personalKeys, sharedKeys)) {
      ++progress;
      Try([&] { n_.SetStatus("", progress); });
      if (n_.CancelRequested()) break;
      continue;
    }

    const Variant& current = contactAt(at);
    if (flaggedIds && !current.HoldsObject()) {
      // Listed at the start but gone since (deleted by another hand): its
      // row stays as it was.
      ++progress;
      Try([&] { n_.SetStatus("", progress); });
      if (n_.CancelRequested()) break;
      continue;
    }
    const Variant partner = FindPartner(current, key, sourceIsShared, target, *rs);
    // Follows the shared item of the pair, whichever side it is on. It is Nothing for a new
    // personal contact until MakePartner returns the copy.
    Variant sharedMember = sourceIsShared ? current : partner;
    if (!partner.HoldsObject()) {
      const Variant copy = MakePartner(current, key, sourceIsShared, target, *rs, counts);
      changed = true;
      if (!sourceIsShared) sharedMember = copy;
      if (n_.CancelRequested()) break;
    } else {
      // ComparePair's return value speaks only of a cancel, so the counts show whether it wrote or
      // tried to write. The sum of 4 before and 5 after means that the state has to be saved.
      const long before = counts.updated + counts.failed;
      if (ComparePair(current, partner, sourceIsShared, *rs, counts)) break;
      if (counts.updated + counts.failed != before) changed = true;
    }

    // This id is what FindPartner and KnownUnchanged go by when a run starts from the personal
    // folder. The row is updated only when the id differs.
    if (sharedMember.HoldsObject()) {
      Try([&] {
        const std::string entryId = n_.EntryID(sharedMember);
        if (entryId != RowText(*rs, "qvEntryID")) {
          SetRow(*rs, "qvEntryID", entryId);
          rs->Update();
        }
      });
    }
    ++progress;
    Try([&] { n_.SetStatus("", progress); });
    if (n_.CancelRequested()) break;
  }

  // The run's own counts stay in the status line, the failed pairs among
  // them.
  Try([&] { n_.SetStatus(SyncProgressText(progress, count, counts), progress); });
  // Also reached after a cancel, so the pairs finished up to then keep their new rows.
  if (changed) state_.WriteSyncRS(*rs);
  // A flag left set would stop the next run before its first contact.
  Try([&] { n_.ClearCancel(); });
  n_.DoEvents();
  return counts;
}

// Drops each contact's row from the state and either deletes the personal item (`remove`) or
// empties its key field. For a contact recognised as lying in the shared folder, the personal
// partner is looked up and treated instead, and the shared item stays as it is.
void ContactSync::StopSync(const std::vector<Variant>& contacts, bool remove) {
  modQVL::TraceScope trace(n_.Tracer(), kSyncModule, "StopSync");
  if (contacts.empty()) {
    Try([&] { n_.CloseStatus(); });
    return;
  }
  std::shared_ptr<ado::Recordset> rs = state_.GetSyncRS(false);
  std::optional<SyncStateIndex> index;
  if (rs) index.emplace(*rs);
  const long count = static_cast<long>(contacts.size());
  Try([&] {
    n_.ShowStatus(n_.Translate("Synchronize Personal Contacts"),
                  "Disabling Synchronization for {" + std::to_string(count) + "} Contact(s)... ", count);
  });
  n_.DoEvents();
  Variant personal = Variant::Nothing();
  Variant shared = Variant::Nothing();
  Try([&] { personal = n_.PersonalContacts(); });
  Try([&] { shared = n_.SharedContacts(); });

  bool cancelled = false;
  long progress = 0;
  for (const Variant& contact : contacts) {
    if (n_.CancelRequested()) {
      cancelled = true;
      break;
    }
    if (contact.HoldsObject()) {
      Try([&] {
        n_.SetStatus("Disabling Synchronization for {" + std::to_string(progress + 1) + "} of {" +
                         std::to_string(count) + "} Contact(s)... ",
                     progress);
      });
      n_.DoEvents();
      const std::string key = ValueOr([&] { return n_.SearchKey(contact); }, std::string());
      // `index` is empty when no state could be opened; the items are then still handled and only
      // the rows are skipped.
      const bool found = index && !key.empty() && index->MoveTo(key);
      Variant member = contact;
      if (ValueOr([&] { return n_.SameFolder(ParentOf(contact), shared); }, false)) {
        member = Variant::Nothing();
        Try([&] { member = n_.FindByKeyField(kSyncKeyField, key, personal); });
      }
      if (member.HoldsObject()) {
        if (remove) {
          Try([&] { CallMember(member, "Delete"); });
        } else if (!ValueOr([&] { return n_.FieldText(member, kSyncKeyField); }, std::string()).empty()) {
          Try([&] { n_.WriteProperties(member, {{kSyncKeyField, Variant(std::string()), 1}}); });
        }
      }
      // The index forgets the entry first, while the recordset still stands on that row; after the
      // delete there would be no current row to forget.
      if (found) {
        Try([&] {
          index->ForgetCurrent();
          rs->Delete();
        });
      }
    }
    ++progress;
    Try([&] { n_.SetStatus("", progress); });
    if (n_.CancelRequested()) {
      cancelled = true;
      break;
    }
  }
  // After a cancel the state is not written here, so the rows deleted from the recordset are not
  // saved as gone.
  if (!cancelled && rs) state_.WriteSyncRS(*rs);
  Try([&] { n_.CloseStatus(); });
  Try([&] { n_.ClearCancel(); });
}

// Looks for the partner in the folder the contact does not lie in. A contact from a third folder
// is ignored without a message.
void ContactSync::OpenSyncContact(const Variant& contact) {
  modQVL::TraceScope trace(n_.Tracer(), kSyncModule, "OpenSyncContact");
  if (!contact.HoldsObject()) return;
  Variant personal = Variant::Nothing();
  Variant shared = Variant::Nothing();
  Try([&] { personal = n_.PersonalContacts(); });
  Try([&] { shared = n_.SharedContacts(); });
  const Variant parent = ParentOf(contact);
  const bool inPersonal = ValueOr([&] { return n_.SameFolder(parent, personal); }, false);
  const bool inShared = !inPersonal && ValueOr([&] { return n_.SameFolder(parent, shared); }, false);
  if (!inPersonal && !inShared) return;
  const std::string key = ValueOr([&] { return n_.SearchKey(contact); }, std::string());
  const Variant& folder = inPersonal ? shared : personal;
  Variant partner = Variant::Nothing();
  Try([&] { partner = n_.FindByKeyField(kSyncKeyField, key, folder); });
  if (partner.HoldsObject()) {
    Try([&] { CallMember(partner, "Display"); });
    n_.DoEvents();
    return;
  }
  const std::string word = inPersonal ? "Public" : "Personal";
  if (n_.Ask("Unable to find a Synchronized Copy of this item in your " + word +
                 " Contacts Folder! Synchronize this item now?",
             kYesNoQuestionNoDefault) == kAnswerYes) {
    std::vector<Variant> selection;
    Try([&] { selection = n_.Selection(); });
    // Stays false, because SynchronizeContacts sets it only when it reads the flagged contacts
    // itself and not for a list handed to it.
    bool reset = false;
    SynchronizeContacts(&selection, reset);
  }
}

}  // namespace qv::sync
