/*
 * Keeps the session's list of recently used items in one recordset, held in rs_, and turns it into
 * combo box entries and back into items. LoadRecentFiles or SetupRecentRS has to put a recordset
 * there first; until then adding, looking up and saving do nothing. AddItemToRecentList trims,
 * searches and writes the rows, then has the explorers' combo boxes refilled through FillList.
 * GetItemFromRecent goes the other way, from a picked text to an opened item. The methods share
 * the recordset's sort order and current row, so a step that depends on either sets it first.
 */
#include "addin/commandbars/recent_items.h"

#include <vector>

#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbars.h"
#include "platform/office/probes.h"

namespace qv::modQVL {

namespace {

constexpr const char* kRecentModule = "modQVL";
// Under this order the last row is the oldest, which the trimming in AddItemToRecentList relies
// on.
constexpr const char* kRecentNewestFirst = "LastModified Desc";
constexpr const char* kRecentByName = "DisplayName";

std::string RecentWithoutStars(const std::string& text) { return vb::Replace(text, "*", ""); }

std::string RecentText(const Variant& object, const char* member) { return GetMember(object, member).ToString(); }

// The lists FillList writes into: the command bars' combo box and the
// forms' combo and list boxes.
bool RecentTakesEntries(const Variant& list) {
  if (!list.HoldsObject()) return false;
  const std::string type = list.AsObject()->TypeName();
  return type == "CommandBarComboBox" || type == "ComboBox" || type == "ListBox";
}

// The client's own combo box of a bar, asked in C++; null for any other list.
office::CommandBarComboBox* RecentOwnCombo(const Variant& list) {
  // The pointer is borrowed from the object the variant holds, so it must not be kept longer than
  // that variant.
  return ObjectCast<office::CommandBarComboBox>(list.HoldsObject() ? list.AsObject().get() : nullptr);
}

// The "Recent" combo box of an explorer's bars: the client's own bars are
// searched in C++ (every new contact's window refills it at its close),
// anything else by name.
Variant RecentComboOf(const Variant& bars) {
  if (auto* own = ObjectCast<office::CommandBars>(bars.HoldsObject() ? bars.AsObject().get() : nullptr)) {
    office::FindCriteria recent;
    recent.tag = std::string("Recent");
    office::ControlPtr found = own->FindControl(recent);
    // A missing control becomes Nothing rather than an object variant around a null pointer, so
    // callers need just the HoldsObject test.
    return found ? Variant(ObjectPtr(std::move(found))) : Variant::Nothing();
  }
  // FindControl takes Type, Id and Tag in that order; the two empty variants leave the first two
  // open, so the tag alone decides.
  return CallMember(bars, "FindControl", {Variant(), Variant(), Variant(std::string("Recent"))});
}

}  // namespace

RecentItems::RecentItems(const RecentItemsNeighbours& neighbours) : n_(neighbours) {}

RecentItems::~RecentItems() = default;

// Hands out the list itself, not a copy: a caller that moves through the rows or sorts them moves
// and sorts rs_ too.
Variant RecentItems::RecentRecordset() const {
  return rs_ ? Variant(std::static_pointer_cast<Object>(rs_)) : Variant::Nothing();
}

// The fields are appended before Open because an ADO recordset without a source takes its columns
// from them and accepts no more once open. rs_ is assigned last, so an error in an earlier step
// leaves the previous list in place and goes on to the caller.
void RecentItems::SetupRecentRS() {
  TraceScope trace(n_.tracer, kRecentModule, "SetupRecentRS");
  auto list = ado::Recordset::Create();
  list->Fields().Append("EntryID", ado::adVarChar, 512, ado::adFldRowID);
  list->Fields().Append("DisplayName", ado::adVarChar, 512, ado::adFldUnspecified);
  list->Fields().Append("LastModified", ado::adDate, 0, ado::adFldUnspecified);
  list->Open();
  list->SetSort(kRecentNewestFirst);
  rs_ = list;
}

void RecentItems::AddItemToRecentList(const std::string& alias, const Variant& item) {
  TraceScope trace(n_.tracer, kRecentModule, "AddItemToRecentList");
  if (!rs_) return;
  std::string accounts;
  Try([&] { accounts = n_.sources.AccountsAlias(); });
  // The empty alias is refused by itself because accounts stays empty when its alias cannot be
  // read, and the two would then compare equal.
  if (alias.empty() || (alias != accounts && alias != "Contacts" && alias != "Opportunities")) return;
  ado::Recordset& list = *rs_;
  Try([&] { list.SetSort(kRecentNewestFirst); });

  std::string entryId;
  Try([&] { entryId = n_.entryIds.SafeEntryID(item); });
  bool found = false;
  if (ValueOr([&] { return list.RecordCount(); }, 0L) > 0) {
    std::int32_t capacity = 0;
    Try([&] { capacity = n_.sources.Capacity(); });
    // A full list loses its oldest row, also when the item is listed.
    if (capacity > 0) {
      Try([&] {
        // Room is made for one more row: with a capacity of 10 and 10 rows, one is deleted and 9
        // remain. If the deleted row was this very item, the search below misses it and it is
        // added anew. MoveLast reaches the oldest row thanks to the sort set above.
        while (list.RecordCount() >= capacity) {
          list.MoveLast();
          list.Delete();
        }
      });
    }
    // The count is read again because trimming may have emptied the list, as a capacity of 1 does;
    // there is then no first row to search from.
    if (ValueOr([&] { return list.RecordCount(); }, 0L) > 0) {
      // A search that cannot be made ends the addition.
      const bool searched = ValueOr(
          [&] {
            list.MoveFirst();
            // An entry ID is hex: a quote to double is rare.
            const std::string quoted =
                entryId.find('\'') == std::string::npos ? entryId : vb::Replace(entryId, "'", "''");
            // A hit leaves the matching row current, and the writes to DisplayName and
            // LastModified below go to that row.
            found = list.Find("EntryID = '" + quoted + "'");
            return true;
          },
          false);
      // Going on without a search result could list the same EntryID twice. Rows already trimmed
      // stay removed.
      if (!searched) return;
    }
  }

  if (!found) {
    Try([&] {
      list.AddNew();
      list.Field("EntryID").SetValue(Variant(entryId));
    });
    std::string name;
    // A Saved property that cannot be read counts as unsaved, which leads to the branch that
    // checks for Subject before reading it.
    const bool saved = ValueOr([&] { return GetMember(item, "Saved").ToBool(); }, false);
    if (saved) {
      Try([&] { name = RecentText(item, "Subject"); });
    } else {
      Try([&] {
        name = HasMember(item, "Subject") ? RecentText(item, "Subject") : n_.sources.MessageSubject(item);
      });
    }
    // An item without a subject (a contact may have none) is shown by its
    // folder's display field, as a refreshed row is: a row without a name
    // could never be picked.
    if (name.empty()) Try([&] { name = DisplayedName(alias, item); });
    Try([&] {
      if (!name.empty()) list.Field("DisplayName").SetValue(Variant(name));
    });
  } else {
    // If the display field cannot be read, the row keeps its earlier name and still becomes the
    // newest through the separate step below.
    Try([&] { list.Field("DisplayName").SetValue(Variant(DisplayedName(alias, item))); });
  }
  Try([&] { list.Field("LastModified").SetValue(Variant(n_.sources.Now())); });
  Try([&] { list.Update(); });

  // The combo boxes are filled in the recordset's current order, so the list is sorted by name for
  // the refill and put back to newest first afterwards.
  Try([&] { list.SetSort(kRecentByName); });
  RefillExplorerCombos();
  Try([&] { list.SetSort(kRecentNewestFirst); });
}

// The field stays "Subject" when the folder class names none or cannot be asked. An error from
// FieldText is not caught here; both calls in AddItemToRecentList stand inside a Try.
std::string RecentItems::DisplayedName(const std::string& alias, const Variant& item) {
  std::string field = "Subject";
  Try([&] {
    const std::string own = n_.sources.DisplayField(alias);
    if (!own.empty()) field = own;
  });
  return RecentWithoutStars(n_.sources.FieldText(item, field));
}

void RecentItems::RefillExplorerCombos() {
  // The explorers are gathered before any is touched, and each is then refilled in its own Try, so
  // one failing window does not keep the others from being refilled.
  std::vector<Variant> explorers;
  Try([&] {
    Variant all = GetMember(n_.objects.Application, "Explorers");
    const std::int32_t count = GetMember(all, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) explorers.push_back(CallMember(all, "Item", {Variant(i)}));
  });
  for (const Variant& explorer : explorers) {
    Try([&] {
      Variant bars = GetMember(explorer, "CommandBars");
      // Only a window that shows the product's toolbar has its combo box.
      if (!office::ProbeBar(bars, "Quorvel").HoldsObject()) return;
      Variant combo = RecentComboOf(bars);
      if (!combo.HoldsObject()) return;
      if (auto* own = RecentOwnCombo(combo)) {
        // The text is read before Clear and set again after the refill, so what stands in the box
        // outlasts the change of entries.
        std::string kept = own->Text();
        own->Clear();
        FillList(combo, RecentRecordset(), "");
        own->SetText(std::move(kept));
        return;
      }
      const Variant kept = GetMember(combo, "Text");
      CallMember(combo, "Clear");
      FillList(combo, RecentRecordset(), "");
      LetMember(combo, "Text", kept);
    });
  }
}

// The kind of source picks the path. Recordset rows are listed in their current order without
// regard to alias, and an error there quietly ends the list with the entries added so far. For a
// Collection a failing element is skipped, while an error outside the elements reaches the message
// box.
void RecentItems::FillList(const Variant& list, const Variant& source, const std::string& alias) {
  TraceScope trace(n_.tracer, kRecentModule, "FillList");
  const auto failed = CaughtError([&] {
    if (!RecentTakesEntries(list) || !source.HoldsObject()) return;
    if (auto rows = std::dynamic_pointer_cast<ado::Recordset>(source.AsObject())) {
      office::CommandBarComboBox* combo = RecentOwnCombo(list);
      Try([&] {
        if (rows->RecordCount() < 1) return;
        rows->MoveFirst();
        while (!rows->Eof()) {
          // A row without a name is passed over; the rows after it are listed.
          const Variant name = rows->Field("DisplayName").Value();
          std::string text = name.IsNull() || name.IsEmpty() ? std::string() : name.ToString();
          if (!text.empty()) {
            if (combo != nullptr) {
              combo->AddItem(std::move(text));
            } else {
              CallMember(list, "AddItem", {Variant(std::move(text))});
            }
          }
          rows->MoveNext();
        }
      });
      return;
    }
    auto ids = std::dynamic_pointer_cast<Collection>(source.AsObject());
    if (!ids) return;
    std::string accounts;
    std::string users;
    Try([&] { accounts = n_.sources.AccountsAlias(); });
    Try([&] { users = n_.sources.UsersAlias(); });
    for (std::int32_t i = 1; i <= ids->Count(); ++i) {
      Try([&] {
        const Variant item = n_.lookup.GetItemFromID(ids->Item(Variant(i)).ToString());
        if (!item.HoldsObject()) return;
        const std::string folderAlias = n_.sources.AliasOfFolder(GetMember(item, "Parent"));
        Variant entry = Variant::Nothing();
        if (folderAlias == accounts && (alias.empty() || alias == accounts)) {
          entry = GetMember(item, "CompanyName");
        } else if (folderAlias == "Contacts" && (alias.empty() || alias == "Contacts")) {
          // A user is listed whatever alias was asked for, unlike the two cases above. The test
          // for an empty users keeps a failed UsersAlias from matching a folder without an alias.
          entry = GetMember(item, "FullName");
        } else if (!users.empty() && folderAlias == users) {
          entry = GetMember(item, "FullName");
        }
        // An item from some other folder has left entry as Nothing and adds no line.
        if (!entry.IsNothing()) CallMember(list, "AddItem", {Variant(entry.ToString())});
      });
    }
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "FillList", *failed);
}

// Opens the listed items one by one and compares their present Subject and name, not the stored
// DisplayName. When two items share a text, the recordset's current sort decides which is
// returned.
Variant RecentItems::GetItemFromRecent(const std::string& text) {
  TraceScope trace(n_.tracer, kRecentModule, "GetItemFromRecent");
  Variant result = Variant::Nothing();
  const auto failed = CaughtError([&] {
    if (!rs_) return;
    ado::Recordset& list = *rs_;
    if (list.RecordCount() < 1) return;
    const std::string accounts = n_.sources.AccountsAlias();
    for (list.MoveFirst(); !list.Eof(); list.MoveNext()) {
      Variant item = Variant::Nothing();
      Try([&] { item = n_.lookup.GetItemFromID(list.Field("EntryID").Value().ToString()); });
      // The row stays in the list; continue still runs MoveNext, so the search goes on with the
      // next one.
      if (!item.HoldsObject()) continue;
      std::string name;
      std::string subject;
      Try([&] { subject = RecentText(item, "Subject"); });
      const auto unread = CaughtError([&] {
        const bool account = n_.sources.AliasOfFolder(GetMember(item, "Parent")) == accounts;
        name = RecentText(item, account ? "CompanyName" : "FullName");
      });
      // With the subject standing in for the name, its form without stars is compared as well:
      // "*Deal" is then found by "Deal".
      if (unread) name = subject;
      if (subject == text || name == text ||
          (name.find('*') != std::string::npos && RecentWithoutStars(name) == text)) {
        result = item;
        return;
      }
    }
  });
  if (failed) {
    runtime::ShowStandardError(n_.boxes, "GetItemFromRecent", *failed);
    return Variant::Nothing();
  }
  return result;
}

void RecentItems::SaveRecentFiles() {
  TraceScope trace(n_.tracer, kRecentModule, "SaveRecentFiles");
  // Without a list nothing is written, so a stored list is not replaced; a list that exists but
  // has no rows is stored like any other.
  if (!rs_) return;
  Try([&] { n_.storage.StoreList(rs_->SaveToString()); });
}

void RecentItems::LoadRecentFiles() {
  TraceScope trace(n_.tracer, kRecentModule, "LoadRecentFiles");
  if (!ValueOr([&] { return n_.storage.PersonalFolderKnown(); }, false)) return;
  RecentItemsStorage::Stored stored;
  // A read that raises leaves stored at its defaults, so it is handled like a missing message and
  // starts an empty list.
  Try([&] { stored = n_.storage.ReadStoredList(); });
  if (!stored.message) {
    SetupRecentRS();
  } else if (stored.hasList) {
    std::shared_ptr<ado::Recordset> read;
    Try([&] { read = ado::Recordset::FromXmlString(stored.xml); });
    // Assigned even when the text could not be parsed: the null drops the list loaded before, and
    // the check below then makes an empty one.
    rs_ = read;
  }
  if (!rs_ || !rs_->IsOpen()) SetupRecentRS();
  Try([&] {
    rs_->SetSort(kRecentByName);
    if (rs_->RecordCount() > 0) rs_->MoveFirst();
  });
}

}  // namespace qv::modQVL
