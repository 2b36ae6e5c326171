/*
 * Copies field values between an item and its associated item, following the entry lists of a
 * folder class. Each public copy method first checks that the class wants the copy, hands over to
 * the common contact fields when its list is empty, and otherwise settles which item gives and
 * which takes. The entries are then parsed one by one, filtered by the item's folder alias, and
 * written by name, with WriteOutlookField as the second way. A bad or failing entry is passed over
 * and the rest still run, while an error outside the entries ends the copy with the standard
 * report.
 */
#include "addin/links/field_list_copy.h"

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

constexpr const char* kFieldListModule = "ClientObject";

runtime::FolderClassFace& FieldListClassOf(const Variant& folderClass) {
  return runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass);
}

long FieldListAssociations(const Variant& folderClass) {
  // No class counts as no associations, so the tests for exactly two fail quietly when an alias
  // has no class.
  if (!folderClass.HoldsObject()) return 0;
  return static_cast<long>(FieldListClassOf(folderClass).Associations.size());
}

bool FieldListIsEmpty(const Variant& value) {
  return value.IsEmpty() || value.IsNull() || (value.IsString() && value.AsString().empty());
}

bool FieldListIsZero(const Variant& value) {
  bool zero = false;
  // A value that cannot be compared with a number raises inside the Try and so counts as not zero.
  Try([&] { zero = !value.IsArray() && Compare(value, Variant::Long(0)) == CompareResult::Equal; });
  return zero;
}

// "<class alias> <list>", naming the list of a bad entry.
std::string FieldListWhere(const Variant& folderClass, const char* list) {
  std::string alias;
  // The alias only makes the message clearer; when it cannot be read, the list's name stands
  // alone.
  Try([&] { alias = FieldListClassOf(folderClass).FolderAlias(); });
  return alias.empty() ? std::string(list) : alias + " " + list;
}

}  // namespace

FieldListCopy::FieldListCopy(const FieldListCopyNeighbours& neighbours)
    : n_(neighbours), contactFields_({neighbours.classes, neighbours.identity, neighbours.addresses, neighbours.tracer}) {}

// Decides whether an entry counts for an item in the folder `itemAlias`. An entry without an alias
// applies to each item, and the word "Association" applies when the item's class has exactly two
// associations. Any other alias must match exactly, letter case included.
bool FieldListCopy::EntryApplies(const FieldListEntry& entry, const std::string& itemAlias) {
  if (entry.alias.empty()) return true;
  // "Association", "Associations" in any letter case.
  if (EqualsNoCase(modQVL::Singular(n_.tracer, n_.boxes, LowerAscii(entry.alias)), "Association")) {
    return FieldListAssociations(n_.folderClasses.FolderClassByAlias(itemAlias)) == 2;
  }
  return entry.alias == itemAlias;
}

void FieldListCopy::ShowBadEntry(const std::string& procedure, const std::string& where, const std::string& text,
                                 const std::string& problem) {
  // The property-change handling copies on every change: a bad entry would
  // otherwise be shown again at each keystroke.
  if (!shownEntries_.insert(procedure + "\n" + where + "\n" + text).second) return;
  runtime::ShowStandardError(
      n_.boxes, procedure,
      AutomationError(err::InvalidCall, where, "The entry \"" + text + "\" " + problem + "; it is passed over."));
}

// `index` counts from 1, as the callers' loops do. `entry` is only changed when the text parses;
// on false the caller goes on to the next entry.
bool FieldListCopy::ReadEntry(const runtime::FolderTextList& list, long index, FieldListKind kind,
                              const std::string& procedure, const std::string& where, FieldListEntry& entry) {
  const std::string text = runtime::FolderListItem(list, static_cast<std::int32_t>(index));
  ParsedFieldListEntry parsed = ParseFieldListEntry(text, kind);
  if (!parsed.ok) {
    ShowBadEntry(procedure, where, text, parsed.problem);
    return false;
  }
  entry = std::move(parsed.entry);
  return true;
}

Variant FieldListCopy::ValueOf(const Variant& item, const std::string& field) {
  return n_.fields.FormFieldValue(item, field, true);
}

bool FieldListCopy::SetByName(const Variant& item, const std::string& field, const Variant& value) {
  // A refused assignment comes back as false instead of an error, which lets the callers try
  // WriteOutlookField next.
  return Try([&] { LetMember(item, field, value); });
}

// The direction depends on whether `item` is stored. A new item takes values from `associated`; a
// stored item gives its values to `associated`. Either way a filled target is kept, and an empty
// source value writes nothing.
void FieldListCopy::WriteAssociatedFields(const Variant& folderClass, const Variant& associated, const Variant& item) {
  modQVL::TraceScope trace(n_.tracer, kFieldListModule, "WriteAssociatedFields");
  auto failed = CaughtError([&] {
    runtime::FolderClassFace& cls = FieldListClassOf(folderClass);
    if (!cls.GetAssociatedFields) return;
    const runtime::FolderTextList list = cls.AssociatedFields;
    const long count = static_cast<long>(list.size());
    if (count == 0) {
      contactFields_.WriteCommonContactFields(associated, item, false);
      return;
    }
    std::string itemAlias;
    const Variant itemClass = n_.classes.FolderClassByItem(item);
    if (itemClass.HoldsObject()) {
      itemAlias = FieldListClassOf(itemClass).FolderAlias();
    } else if (FieldListAssociations(folderClass) == 2) {
      // An item whose folder has no class is still handled when the given class has exactly two
      // associations: that class's own alias then stands in for the item's. With any other number
      // nothing is copied.
      itemAlias = cls.FolderAlias();
    } else {
      return;
    }
    const std::string where = FieldListWhere(folderClass, "AssociatedFields");
    // Read once before the loop, so the direction stays the same for all entries.
    const bool isNew = runtime::StoredEntryID(item).empty();
    for (long i = 1; i <= count; ++i) {
      FieldListEntry entry;
      if (!ReadEntry(list, i, FieldListKind::Associated, "WriteAssociatedFields", where, entry)) continue;
      // Each entry has its own Try, so one field that cannot be read or written does not stop
      // those after it.
      Try([&] {
        if (!EntryApplies(entry, itemAlias)) return;
        const Variant value = ValueOf(isNew ? associated : item, entry.source);
        if (FieldListIsEmpty(value)) return;
        if (isNew && FieldListIsEmpty(ValueOf(item, entry.target))) {
          // The second write is made only if the first failed and the target still reads as empty,
          // so a value that arrived despite an error is not written twice. Email1DisplayName never
          // takes this second way.
          if (!SetByName(item, entry.target, value) && FieldListIsEmpty(ValueOf(item, entry.target)) &&
              !EqualsNoCase(entry.target, "Email1DisplayName")) {
            n_.fields.WriteOutlookField(item, entry.target, value);
          }
        } else if (FieldListIsEmpty(ValueOf(associated, entry.target))) {
          // On the associated item the second write needs the field to exist on its form;
          // otherwise the entry is dropped without a message.
          if (!SetByName(associated, entry.target, value) &&
              modQVL::FormFieldExists(n_.tracer, associated, entry.target)) {
            n_.fields.WriteOutlookField(associated, entry.target, value);
          }
        }
      });
    }
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "WriteAssociatedFields", *failed);
}

void FieldListCopy::WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                                           bool writeIfEmpty, bool checkEntryId, bool overWrite) {
  modQVL::TraceScope trace(n_.tracer, kFieldListModule, "WriteAssociatingFields");
  auto failed = CaughtError([&] {
    runtime::FolderClassFace& cls = FieldListClassOf(folderClass);
    if (!cls.GetAssociatingFields) return;
    if (cls.AssociatingFields.empty()) {
      contactFields_.WriteCommonContactFields(associated, item, false);
      return;
    }
    const Variant itemClass = n_.classes.FolderClassByItem(item);
    if (!itemClass.HoldsObject()) return;
    // Entries are filtered by the alias of `item`, even when `associated` turns out to be the
    // giver.
    const std::string itemAlias = FieldListClassOf(itemClass).FolderAlias();
    // A saved contact gives its values; any other associated item takes them.
    bool fromAssociated = false;
    // An associated item whose message class cannot be read leaves the flag false, so `item`
    // gives.
    Try([&] {
      fromAssociated = vb::Like(GetMember(associated, "MessageClass").ToString(), "IPM.Contact*") &&
                       !runtime::StoredEntryID(associated).empty();
    });
    const Variant& from = fromAssociated ? associated : item;
    const Variant& into = fromAssociated ? item : associated;
    // With `checkEntryId`, filled fields are overwritten only in a taker that was never stored.
    // For example, `overWrite` and `checkEntryId` both true with a stored taker give false here,
    // and only its unfilled fields are written.
    const bool overwrites = overWrite && (!checkEntryId || runtime::StoredEntryID(into).empty());
    CopyAssociatingEntries(folderClass, itemAlias, from, into, writeIfEmpty, overwrites, fromAssociated);
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "WriteAssociatingFields", *failed);
}

// The same copy with the direction set by the caller: neither message class nor EntryID is looked
// at, and the entries are filtered by the giver's alias. It reports under the name
// "WriteAssociatingFields", so a bad entry already shown by that method is not shown again here.
void FieldListCopy::GiveAssociatingFields(const Variant& folderClass, const Variant& giver, const Variant& taker,
                                          bool writeIfEmpty, bool overWrite) {
  modQVL::TraceScope trace(n_.tracer, kFieldListModule, "WriteAssociatingFields");
  auto failed = CaughtError([&] {
    runtime::FolderClassFace& cls = FieldListClassOf(folderClass);
    if (!cls.GetAssociatingFields) return;
    if (cls.AssociatingFields.empty()) {
      contactFields_.WriteCommonContactFields(giver, taker, false);
      return;
    }
    const Variant giverClass = n_.classes.FolderClassByItem(giver);
    if (!giverClass.HoldsObject()) return;
    CopyAssociatingEntries(folderClass, FieldListClassOf(giverClass).FolderAlias(), giver, taker, writeIfEmpty,
                           overWrite, true);
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "WriteAssociatingFields", *failed);
}

// The shared loop of both associating copies. `from` and `into` are already settled; the three
// flags only decide which values may be written.
void FieldListCopy::CopyAssociatingEntries(const Variant& folderClass, const std::string& itemAlias,
                                           const Variant& from, const Variant& into, bool writeIfEmpty,
                                           bool overwrites, bool zeroReplaced) {
  const runtime::FolderTextList list = FieldListClassOf(folderClass).AssociatingFields;
  const long count = static_cast<long>(list.size());
  const std::string where = FieldListWhere(folderClass, "AssociatingFields");
  for (long i = 1; i <= count; ++i) {
    FieldListEntry entry;
    if (!ReadEntry(list, i, FieldListKind::Associating, "WriteAssociatingFields", where, entry)) continue;
    Try([&] {
      if (!EntryApplies(entry, itemAlias)) return;
      const Variant value = ValueOf(from, entry.source);
      // With `writeIfEmpty` an empty source value goes on, and together with `overwrites` it
      // clears a filled target.
      if (!writeIfEmpty && FieldListIsEmpty(value)) return;
      if (!overwrites) {
        const Variant current = ValueOf(into, entry.target);
        // A target holding 0 counts as unfilled when `zeroReplaced` is set: with a source of 5 and
        // no overwriting, 0 becomes 5, while a target of 3 stays. Without the flag the 0 stays
        // too.
        if (!FieldListIsEmpty(current) && !(zeroReplaced && FieldListIsZero(current))) return;
      }
      if (!SetByName(into, entry.target, value) && modQVL::FormFieldExists(n_.tracer, into, entry.target)) {
        n_.fields.WriteOutlookField(into, entry.target, value);
      }
    });
  }
}

}  // namespace qv::links
