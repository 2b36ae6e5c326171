/*
 * Copies identifying values of a parent item into an item linked to it, and saves repeated writes
 * while many parents are linked into one item. WriteKeyFields drives the work: FactsOf supplies
 * what is known of the item's folder, and the folder aliases then decide which fields are written.
 * Items of aliased folders are written at once, while mail items go through WriteMailKey, which
 * may hold a key back. BeginRun and EndRun bracket a series of links. Between them kept_ carries
 * one item's facts and held keys, and WriteHeldKeys writes what is still owed when the item
 * changes or the outermost run ends.
 */
#include "addin/links/key_fields.h"

#include "addin/links/link_properties.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// A member that cannot be read gives empty text, which lets a caller go on to its next choice, as
// from FullName to CompanyName.
std::string KeyFieldsText(const Variant& object, const char* member) {
  std::string text;
  Try([&] { text = GetMember(object, member).Text(); });
  return text;
}

}  // namespace

bool KeyFields::HasField(const Variant& item, const std::string& name) {
  return modQVL::FormFieldExists(n_.tracer, item, name);
}

bool KeyFields::IsEmptyField(const Variant& item, const std::string& name) {
  return n_.fields.FormFieldValue(item, name, false).Text().empty();
}

void KeyFields::BeginRun() {
  if (runs_++ == 0) kept_.reset();
}

// Only the call that brings the count back to 0 writes: after two BeginRun calls the first EndRun
// just lowers 2 to 1. An EndRun without a run does nothing.
void KeyFields::EndRun() {
  if (runs_ > 0 && --runs_ == 0) {
    if (kept_) WriteHeldKeys(*kept_);
    kept_.reset();
  }
}

// Outside a run the caller's own `single` is filled, so nothing outlives the call. Inside a run
// the same item object gets its kept facts back; another item first has the earlier one's held
// keys written, because emplace discards them. The returned reference is good until the next such
// change.
KeyFields::FolderFacts& KeyFields::FactsOf(const Variant& item, FolderFacts& single) {
  FolderFacts* facts = &single;
  if (runs_ > 0) {
    if (kept_ && kept_->item.AsObject() == item.AsObject()) return *kept_;
    if (kept_) WriteHeldKeys(*kept_);
    kept_.emplace();
    facts = &*kept_;
  }
  facts->item = item;
  facts->folder = Variant::Nothing();
  Try([&] { facts->folder = GetMember(item, "Parent"); });
  return *facts;
}

void KeyFields::WriteKeyFields(const Variant& item, const Variant& parent) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "WriteKeyFields");
  if (!item.HoldsObject() || !parent.HoldsObject()) return;
  FolderFacts single;
  FolderFacts& facts = FactsOf(item, single);
  const Variant& folder = facts.folder;
  std::string parentAlias;
  Try([&] { parentAlias = n_.itemAliases.GetFolderAliasByItem(parent); });

  // The item's folder lies below the parent's folder: the parent's own keys.
  Try([&] {
    if (!facts.aboveAlias) facts.aboveAlias = n_.aliases.GetAliasByFolder(GetMember(folder, "Parent"));
    // This leaves only the surrounding step; the primary keys below are still written.
    if (*facts.aboveAlias != parentAlias) return;
    Try([&] {
      if (HasField(item, kParentSearchKeyField) && IsEmptyField(item, kParentSearchKeyField)) {
        n_.fields.WriteUserProperty(item, kParentSearchKeyField, Variant(n_.identity.SearchKey(parent)));
      }
    });
    Try([&] {
      if (HasField(item, kParentFullNameField) && IsEmptyField(item, kParentFullNameField)) {
        n_.fields.WriteUserProperty(item, kParentFullNameField, Variant(KeyFieldsText(parent, "FullName")));
      }
    });
  });

  // The primary field names are built from the parent's alias, so without one there is nothing
  // further to write.
  if (parentAlias.empty()) return;
  if (!facts.alias) {
    std::string read;
    Try([&] { read = n_.aliases.GetAliasByFolder(folder); });
    // A failed read is kept as an empty alias, so within a run it is not tried again and the item
    // counts as lying outside the system's folders.
    facts.alias = read;
  }
  const std::string itemAlias = *facts.alias;
  // The field names are worked out again only when a parent of another alias comes, or when no
  // singular is known yet.
  if (facts.singular.empty() || facts.fieldsAlias != parentAlias) {
    facts.singular = modQVL::Singular(n_.tracer, n_.boxes, parentAlias);
    facts.entryIdField = PrimaryEntryIdField(facts.singular);
    facts.searchKeyField = PrimarySearchKeyField(facts.singular);
    facts.fieldsAlias = parentAlias;
  }
  const std::string singular = facts.singular;
  const std::string entryIdField = facts.entryIdField;
  const std::string searchKeyField = facts.searchKeyField;

  // These writes are made at every link, in a run too; only the mail keys further down are held.
  if (!itemAlias.empty()) {
    Try([&] {
      if (HasField(item, entryIdField)) {
        n_.fields.WriteUserProperty(item, entryIdField, Variant(n_.entryIds.SafeEntryID(parent)));
      }
    });
    Try([&] {
      if (HasField(item, searchKeyField)) {
        n_.fields.WriteUserProperty(item, searchKeyField, Variant(n_.identity.SearchKey(parent)));
      }
    });
    Try([&] {
      const Variant folderClass = n_.folderClasses.FolderClassByAlias(itemAlias);
      if (!folderClass.HoldsObject()) return;
      // Leaves this step only: the name field below is still filled for a class without
      // associating fields.
      if (runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).AssociatingFields.empty()) return;
      n_.writers.WriteAssociatingFields(folderClass, parent, item, true, true, false);
    });
    Try([&] {
      const std::string nameField = PrimaryNameField(singular);
      if (!HasField(item, nameField) || !IsEmptyField(item, nameField)) return;
      std::string name = KeyFieldsText(parent, "FullName");
      if (name.empty()) name = KeyFieldsText(parent, "CompanyName");
      n_.fields.WriteUserProperty(item, nameField, Variant(name));
    });
    return;
  }

  // An item outside the system's folders: a mail folder's items always carry
  // the primary item's search key.
  if (!facts.mailFolder) {
    bool read = false;
    // The pattern takes derived forms too: "IPM.Note.Custom" matches, "IPM.Contact" does not. A
    // failed read counts as no mail folder for the rest of the run.
    Try([&] { read = vb::Like(n_.folders.GetFolderMessageClass(folder), "IPM.Note*"); });
    facts.mailFolder = read;
  }
  if (!*facts.mailFolder) return;
  WriteMailKey(facts, entryIdField, true, parent);
  WriteMailKey(facts, searchKeyField, false, parent);
}

// True means that nothing failed, not that a value was stored: an EntryID skipped because the item
// lacks the field also answers true.
bool KeyFields::WriteMailKeyNow(const Variant& item, const std::string& field, bool entryId, const Variant& parent) {
  return Try([&] {
    if (!entryId) {
      n_.fields.WriteUserProperty(item, field, Variant(n_.identity.SearchKey(parent)));
    } else if (HasField(item, field)) {
      n_.fields.WriteUserProperty(item, field, Variant(n_.entryIds.SafeEntryID(parent)));
    }
  });
}

void KeyFields::WriteMailKey(FolderFacts& facts, const std::string& field, bool entryId, const Variant& parent) {
  // Each write of a mail key goes through the item's message and the
  // store's names; in a run of 26 links all but the last would be
  // overwritten unread.
  if (runs_ == 0 || !kept_ || &facts != &*kept_) {
    WriteMailKeyNow(facts.item, field, entryId, parent);
    return;
  }
  // For links to parents A, B and C, A is written at once, B and C only replace `last`, and the
  // end of the run writes C: two writes instead of three.
  for (HeldKey& key : facts.held) {
    if (key.field != field) continue;
    key.last = parent;
    return;
  }
  // The first write of each key stays where it was, so the item gains its
  // properties in the same order as link by link.
  const bool written = WriteMailKeyNow(facts.item, field, entryId, parent);
  // A failed first write is recorded as Nothing, so the end of the run tries again even if no
  // other parent followed.
  facts.held.push_back({field, entryId, written ? parent : Variant::Nothing(), parent});
}

void KeyFields::WriteHeldKeys(FolderFacts& facts) {
  const std::vector<HeldKey> held = std::move(facts.held);
  facts.held.clear();
  for (const HeldKey& key : held) {
    // The item already holds this parent's value. Parents are compared as objects, so a second
    // object for the same parent costs one more write and changes nothing else.
    if (key.written.HoldsObject() && key.written.AsObject() == key.last.AsObject()) continue;
    WriteMailKeyNow(facts.item, key.field, key.entryId, key.last);
  }
}

}  // namespace qv::links
