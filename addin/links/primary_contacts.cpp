/*
 * Gathers the contacts that belong to the primary items behind an item's links into a recordset,
 * and lists their names in a control when one is given. Each call makes a Run, whose Go lets
 * Gather build the table and FillList then copy it into the control. Gather works in a fixed
 * order: it clears the control, walks the links for primary items, adds missing links, and only
 * then reads the contacts. The steps talk through the Run's members, above all primaries_, keys_
 * and listClosed_. An error while gathering is returned with the result, one while filling the
 * control is dropped.
 */
#include "addin/links/primary_contacts.h"

#include <algorithm>
#include <cstdint>

#include "addin/links/link_properties.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"

namespace qv::links {

namespace {

constexpr const char* kPrimaryContactsProcedure = "GetPrimaryContactsFromItem";
constexpr std::int32_t kPrimaryDisplayNameTag = 0x3001001E;
constexpr std::int32_t kPrimaryEntryIdTag = 0x0FFF0102;
constexpr std::int32_t kPrimaryStoreIdTag = 0x0FFB0102;
constexpr std::int32_t kPrimarySurnameTag = 0x3A11001E;
constexpr std::int32_t kPrimaryGivenNameTag = 0x3A06001E;

// Null, an array and a value that will not convert all read as "", so callers need only test for
// empty.
std::string PrimaryText(const Variant& value) {
  return ValueOr([&] { return value.IsNull() || value.IsArray() ? std::string() : value.Text(); }, std::string());
}

// The member is read before PrimaryText can guard anything, so a missing member raises here.
// Callers that can go on without it wrap the call themselves.
std::string PrimaryMemberText(const Variant& object, const char* member) {
  return PrimaryText(GetMember(object, member));
}

// The entry `index` (1-based) of a class's Associations; "" past its end.
std::string PrimaryAssociation(const Variant& folderClass, std::int32_t index) {
  // Only the upper end is checked, so index must be 1 or more. A class that cannot be read also
  // answers "".
  return ValueOr(
      [&] {
        const auto& associations = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Associations;
        if (static_cast<std::int32_t>(associations.size()) < index) return std::string();
        return runtime::FolderListItem(associations, index);
      },
      std::string());
}

// Which key of an association is the primary one.
enum class PrimarySide { Associating, Associated };

// Answers false for a class that cannot be read. Entry 1 of the Associations goes with the
// associating key and entry 2 with the associated key; the callers pair them that way.
bool PrimaryFlag(const Variant& folderClass, PrimarySide side) {
  return ValueOr(
      [&] {
        const auto& cls = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass);
        return side == PrimarySide::Associating ? cls.AssociatingKeyIsPrimary : cls.AssociatedKeyIsPrimary;
      },
      false);
}

// Not guarded like the helpers above: CompanyKeyField calls it only after PrimaryFlag has read the
// same class successfully.
std::string PrimaryKeyField(const Variant& folderClass, PrimarySide side) {
  auto& cls = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass);
  return side == PrimarySide::Associating ? cls.AssociatingKeyField() : cls.AssociatedKeyField();
}

}  // namespace

// The state of one call.
class PrimaryContacts::Run {
 public:
  Run(PrimaryContactsNeighbours& n, const PrimaryContactsRequest& request) : n_(n), r_(request) {}

  PrimaryContactsResult Go() {
    result_.table = ado::Recordset::Create();
    if (auto failed = CaughtError([&] { Gather(); })) {
      // The gathering ends here; the list keeps what it was given so far.
      result_.failure = *failed;
      // result_ is a member, so a plain return would copy it. The Run is not used again after Go,
      // so its result can be moved out.
      return std::move(result_);
    }
    Try([&] { FillList(); });
    return std::move(result_);
  }

 private:
  void Gather() {
    PrepareList();
    PassOverLinks();
    // From here on an early return leaves the table created but not opened, which FillList
    // recognises by IsOpen.
    if (primaries_.empty()) return;
    // Done after the walk, so that AddLink does not run while PassOverLinks is still stepping
    // through Links by position.
    for (const Variant& account : newLinks_) n_.linking.AddLink(r_.item, account);
    if (!n_.folderClasses.FolderClassByAlias(kPrimaryContactsAlias).HoldsObject()) return;
    const Variant pair = n_.folders.PairClass(companies_, kPrimaryContactsAlias);
    if (!pair.HoldsObject()) return;
    // Contacts that are not the dependent side of their companies have no
    // primary items to belong to.
    if ((PrimaryAssociation(pair, 1) == kPrimaryContactsAlias && !PrimaryFlag(pair, PrimarySide::Associated)) ||
        (PrimaryAssociation(pair, 2) == kPrimaryContactsAlias && !PrimaryFlag(pair, PrimarySide::Associating))) {
      // Contacts in entry 1 need the associated key to be primary, contacts in entry 2 the
      // associating key. Otherwise the table stays unopened, though links found above have already
      // been added.
      listClosed_ = true;
      return;
    }
    OpenTable();
    GatherContacts();
    // Rows added after the order was set take their place in it now.
    result_.table->SetSort("FullName");
  }

  void PrepareList() {
    wrapper_ = r_.controlClass.HoldsObject() && vb::Like(vb::FoldCase(TypeNameOf(r_.controlClass)), "cls*");
    control_ = r_.controlClass;
    if (wrapper_) {
      control_ = runtime::RequireAddinObject<runtime::WrapperFace>(r_.controlClass).ClassItem();
      // The wrapper's Tag and keys_ hold the same collection object, so keys added later in this
      // call show up in the Tag.
      keys_ = Variant(ObjectPtr(Collection::Create()));
      Target(r_.controlClass).Set("Tag", keys_);
    }
    if (control_.HoldsObject() && n_.fields.PropertyExists(control_, "Text")) n_.pump.DoEvents(control_);
    n_.pump.DoEvents(Variant(true));
    if (control_.HoldsObject()) {
      // Not guarded: a control that cannot be cleared ends the gathering before any link is read.
      CallMember(control_, "Clear");
      // This is the Tag of the control itself; with a wrapper, the keys went into the wrapper's
      // Tag instead. Any tag containing "recipients", in any case, turns on recipients mode:
      // "lstRecipients" does as well as "Recipients".
      controlTag_ = vb::FoldCase(ValueOr([&] { return PrimaryMemberText(control_, "Tag"); }, std::string()));
      recipients_ = vb::Like(controlTag_, "*recipients*");
    }
    companies_ = n_.folders.CompaniesAlias();
  }

  // An item whose folder cannot be read gets the empty alias instead of ending the gathering.
  std::string AliasOfItem(const Variant& item) {
    return ValueOr([&] { return n_.folders.AliasByFolder(GetMember(item, "Parent")); }, std::string());
  }

  // Fills primaries_ in two ways: with a linked item that is itself the primary side towards
  // contacts, and with a company that a linked item names in its key field. Only companies of the
  // second kind go into newLinks_ too.
  void PassOverLinks() {
    const Variant links = GetMember(r_.item, "Links");
    const std::int32_t count = GetMember(links, "Count").ToLong();
    // An item counts as saved once it has an entry ID.
    const bool saved = !n_.entryIds.SafeEntryID(r_.item).empty();
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant link = CallMember(links, "Item", {Variant::Long(i)});
      Variant linked = Variant::Nothing();
      std::string alias;
      std::string storeId;
      // A link whose item or folder cannot be read, or whose folder has no alias, is passed over
      // and the walk goes on.
      if (!Try([&] {
            linked = GetMember(link, "Item");
            const Variant folder = GetMember(linked, "Parent");
            alias = n_.folders.AliasByFolder(folder);
            storeId = PrimaryMemberText(folder, "StoreID");
          }) ||
          alias.empty()) {
        continue;
      }
      if (recipients_) ListRecipient(link, linked, storeId);
      const Variant withContacts = n_.folders.PairClass(alias, kPrimaryContactsAlias);
      if (withContacts.HoldsObject() &&
          ((PrimaryAssociation(withContacts, 1) == alias && PrimaryFlag(withContacts, PrimarySide::Associating)) ||
           (PrimaryAssociation(withContacts, 2) == alias && PrimaryFlag(withContacts, PrimarySide::Associated)))) {
        // With entries "Projects" and the contacts' alias, a linked project is taken when the
        // associating key is primary; with the entries swapped, the associated key decides.
        primaries_.push_back(linked);
      }
      const std::string keyField = CompanyKeyField(alias);
      // In recipients mode companies named in key fields are not followed, so no new links are
      // added then.
      if (keyField.empty() || recipients_) continue;
      std::string value = PrimaryText(n_.fields.FormFieldValue(linked, keyField, true));
      // A form field that exists but is empty counts as naming no company. The MAPI property is
      // tried only when the form has no such field.
      if (value.empty() && !modQVL::FormFieldExists(n_.tracer, linked, keyField)) {
        // The call gets a copy, so storeId still names the linked item's store for the lookup
        // below.
        std::string store = storeId;
        std::int32_t type = 0;
        value = PrimaryText(n_.fields.MAPIFieldValue(linked, keyField, store, type));
      }
      if (value.empty()) continue;
      // A saved item keeps the links it has unless forced.
      if (saved && !r_.forceLink) continue;
      const Variant account = n_.lookup.GetItemFromID(value, storeId);
      // A company already linked gets neither a second link nor another place in primaries_ from
      // here.
      if (account.HoldsObject() && !n_.records.LinkExistsByID(r_.item, account)) {
        primaries_.push_back(account);
        newLinks_.push_back(account);
      }
    }
  }

  // The key field in which items of the alias name their company, when the
  // company is the primary side of their association.
  std::string CompanyKeyField(const std::string& alias) {
    // Answers "" when there is no association or the company is not its primary side, and the walk
    // then skips the key lookup. The flag tested and the field returned belong to the same side.
    const Variant pair = n_.folders.PairClass(alias, companies_);
    if (!pair.HoldsObject() || runtime::RequireAddinObject<runtime::FolderClassFace>(pair).Associations.empty()) {
      return {};
    }
    if (PrimaryAssociation(pair, 1) == companies_ && PrimaryFlag(pair, PrimarySide::Associating)) {
      return PrimaryKeyField(pair, PrimarySide::Associating);
    }
    if (PrimaryAssociation(pair, 2) == companies_ && PrimaryFlag(pair, PrimarySide::Associated)) {
      return PrimaryKeyField(pair, PrimarySide::Associated);
    }
    return {};
  }

  // A linked item with an e-mail address goes into a recipients list.
  void ListRecipient(const Variant& link, const Variant& linked, const std::string& storeId) {
    bool save = false;
    const Variant safe = n_.identity.SafeItem(linked, save);
    // These member reads are not guarded, so an error in one ends the whole gathering, not just
    // this link.
    if (!safe.HoldsObject() || PrimaryMemberText(safe, "Email1Address").empty()) return;
    const std::string name = PrimaryMemberText(link, "Name");
    bool listed = true;
    if (wrapper_) {
      const std::string key = name + ";" + n_.entryIds.SafeEntryID(linked) + ";" + storeId;
      // Adding a key twice raises, so an item linked twice under one name is listed once. Without
      // a wrapper there is no key collection and every link is listed.
      listed = Try([&] { CallMember(keys_, "Add", {Variant(key), Variant(key)}); });
    }
    if (listed) CallMember(control_, "AddItem", {Variant(name)});
  }

  // All columns have to be appended before Open, since a recordset takes no new fields once it is
  // open.
  void OpenTable() {
    ado::Fields& fields = result_.table->GetFields();
    for (std::size_t i = 0; i < std::size(kPrimaryContactFields); ++i) {
      fields.Append(kPrimaryContactFields[i], ado::adVarChar, kPrimaryContactWidths[i]);
    }
    // A sortBy of FullName, in any case, needs no column of its own; appending it would repeat a
    // name the table already has.
    extra_ = vb::FoldCase(r_.sortBy) != "fullname";
    if (extra_) fields.Append(r_.sortBy, ado::adVarChar, 255);
    result_.table->Open();
    // sortBy only adds a column for the caller to use; the rows themselves are ordered by
    // FullName.
    result_.table->SetSort("FullName");
  }

  // Duplicates are let in here. AddRow drops them by address in recipients mode, and FillList
  // compares names for a wrapper.
  void Collect(std::vector<Variant>& contacts, const Variant& item) {
    if (item.HoldsObject() && AliasOfItem(item) == kPrimaryContactsAlias) contacts.push_back(item);
  }

  void GatherContacts() {
    // All contacts are collected before the first row is written, so an error on the way leaves an
    // open table without rows.
    std::vector<Variant> contacts;
    for (const Variant& primary : primaries_) {
      // A primary item may itself be a contact and then gets a row too.
      Collect(contacts, primary);
      // A contact is followed through the entry IDs in its link records, any other primary through
      // its Links collection. A lookup that gives no object is dropped by Collect.
      if (vb::Like(TypeNameOf(primary), "Contact*")) {
        for (const std::string& entryId : n_.records.LinkedEntryIDs(primary)) {
          Collect(contacts, n_.lookup.GetItemFromID(entryId));
        }
      } else {
        const Variant links = GetMember(primary, "Links");
        const std::int32_t count = GetMember(links, "Count").ToLong();
        for (std::int32_t i = 1; i <= count; ++i) {
          Collect(contacts, GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item"));
        }
      }
    }
    for (const Variant& contact : contacts) AddRow(contact);
  }

  void AddRow(const Variant& contact) {
    bool save = false;
    const Variant safe = n_.identity.SafeItem(contact, save);
    if (!safe.HoldsObject()) return;
    // Each field is read on its own guard: one that fails becomes "" and the row is still made.
    // Only the name is required.
    auto read = [&](const Variant& field) {
      return ValueOr([&] { return PrimaryText(n_.fields.SafeFieldValue(safe, field)); }, std::string());
    };
    const std::string name = read(Variant::Long(kPrimaryDisplayNameTag));
    if (name.empty()) return;
    ado::Recordset& table = *result_.table;
    const std::string address = read(Variant(std::string(modQVL::kEmail1AddressField)));
    if (recipients_) {
      // One row an address; a contact without one cannot be a recipient.
      if (address.empty()) return;
      if (table.RecordCount() > 0) {
        // Find searches onward from the current row, so it has to start at the first. The count is
        // tested before because MoveFirst raises on an empty recordset.
        table.MoveFirst();
        if (table.Find("EmailAddress = " + outlook::Quote(address))) return;
      }
    }
    table.AddNew();
    // The values are stored by position, so their order must match kPrimaryContactFields.
    const std::string values[] = {name,
                                  read(Variant(std::string(modQVL::kFileAsField))),
                                  read(Variant::Long(kPrimaryEntryIdTag)),
                                  read(Variant::Long(kPrimaryStoreIdTag)),
                                  read(Variant::Long(kPrimarySurnameTag)),
                                  read(Variant::Long(kPrimaryGivenNameTag)),
                                  address};
    // Each value has its own Try, so one that its column refuses does not cost the row the others.
    for (std::size_t i = 0; i < std::size(values); ++i) Try([&] { table.SetValue(i, Variant(values[i])); });
    // The seven values take positions 0 to 6 and the extra column comes at 7. A column added to
    // kPrimaryContactFields needs a value above as well, or this index points at the wrong one.
    if (extra_) Try([&] { table.SetValue(std::size(values), Variant(read(Variant(r_.sortBy)))); });
    table.Update();
  }

  void FillList() {
    ado::Recordset& table = *result_.table;
    // IsOpen comes before RecordCount because a closed recordset cannot be asked for its count.
    if (!control_.HoldsObject() || primaries_.empty() || listClosed_ || !table.IsOpen() || table.RecordCount() == 0) {
      return;
    }
    const std::size_t nameAt = table.FieldIndex(Variant("FullName"));
    const std::size_t idAt = table.FieldIndex(Variant("EntryID"));
    const std::size_t storeAt = table.FieldIndex(Variant("StoreID"));
    const std::size_t addressAt = table.FieldIndex(Variant("EmailAddress"));
    for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
      // One Try for each row: a failing row is skipped, and a return inside moves on to the next
      // row.
      Try([&] {
        const std::string name = PrimaryText(table.Value(nameAt));
        if (controlTag_ == "recipients" && PrimaryText(table.Value(addressAt)).empty()) return;
        if (!wrapper_) {
          CallMember(control_, "AddItem", {Variant(name)});
          return;
        }
        const std::int32_t count = GetMember(control_, "ListCount").ToLong();
        for (std::int32_t i = 1; i <= count; ++i) {
          if (vb::FoldCase(PrimaryText(CallMember(control_, "List", {Variant::Long(i)}))) == vb::FoldCase(name)) return;
        }
        const std::string key = name + ";" + PrimaryText(table.Value(idAt)) + ";" + PrimaryText(table.Value(storeAt));
        // The key goes in before the name, so that a failing Add lists nothing and the collection
        // does not fall behind the control. Its form, name;entry ID;store ID, is the one
        // ListRecipient uses.
        CallMember(keys_, "Add", {Variant(key)});
        CallMember(control_, "AddItem", {Variant(name)});
      });
    }
  }

  // Both are references, so a Run must not outlive the call that made it.
  PrimaryContactsNeighbours& n_;
  const PrimaryContactsRequest& r_;
  PrimaryContactsResult result_;
  bool wrapper_ = false;
  Variant control_ = Variant::Nothing();
  // Stays Nothing without a wrapper; whatever uses it has to test wrapper_ first.
  Variant keys_ = Variant::Nothing();
  std::string controlTag_;
  bool recipients_ = false;
  std::string companies_;
  bool extra_ = false;
  // The contacts' association keeps contacts off the primary side: the list
  // stays as the pass over the links left it.
  bool listClosed_ = false;
  std::vector<Variant> primaries_;
  // The part of primaries_ that still has to be linked to the item.
  std::vector<Variant> newLinks_;
};

PrimaryContactsResult PrimaryContacts::GetPrimaryContactsFromItem(const PrimaryContactsRequest& request) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", kPrimaryContactsProcedure);
  Run run(n_, request);
  return run.Go();
}

}  // namespace qv::links
