/*
 * Run reads the links box and turns the chosen row into one of two routes: ByID for an entry with
 * at least three parts, ByName for a shorter one. ByID finds the linked item, lets
 * HeldByAssociation veto the removal for contacts, then searches one of two sources for the
 * matching EntryID. ByName compares link texts and afterwards brings the combo box into line with
 * what is left. Both ask through Confirmed before anything is removed. Most calls on the item are
 * wrapped in Try or ValueOr, so a failed read becomes an empty value or a skipped step.
 */
#include "addin/commands/remove_link_command.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

constexpr std::int32_t kRemoveLinkYes = 6;

// Empty parts are kept, so positions stay fixed: "Smith;A1;S1" splits at 5 and 8 into three parts,
// "Smith;;S1" also gives three with an empty middle, and text without a semicolon comes back as
// one part.
std::vector<std::string> SplitLinkEntry(const std::string& entry) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const auto at = entry.find(';', from);
    parts.push_back(entry.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// A link as text: its default member (the linked item's name).
std::string AsText(const Variant& object) { return object.Value().Text(); }

std::int32_t OutlookLinkCount(const Variant& item) {
  return GetMember(GetMember(item, "Links"), "Count").ToLong();
}

// n counts from 1, as Outlook's collections do.
Variant OutlookLink(const Variant& item, std::int32_t n) {
  return CallMember(GetMember(item, "Links"), "Item", {Variant::Long(n)});
}

void RemoveOutlookLink(const Variant& item, std::int32_t n) {
  CallMember(GetMember(item, "Links"), "Remove", {Variant::Long(n)});
}

// The trailing star also takes in custom contact forms, such as "IPM.Contact.Client".
bool IsContactItem(const Variant& item) {
  return Holds([&] { return vb::Like(GetMember(item, "MessageClass").Text(), "IPM.Contact*"); });
}

}  // namespace

std::string HeldByAssociationMessage(const std::string& folderItem, const std::string& itemText,
                                     const std::string& linkedText) {
  return "You cannot remove the link to this {" + folderItem + "} because an Association exists between [{" +
         itemText + "}] and [{" + linkedText + "}]. Please delete the Association, which will then also remove the link.";
}

void RemoveLinkFromList::Run(DispatchClick& dispatch) {
  const Variant owner = dispatch.click.Owner();
  const std::optional<LinksBoxState> box = n_.services.LinksBox(owner);
  // listIndex counts from 1, and 0 or less means no row is chosen. The sign must be ruled out
  // here, before the cast to an unsigned type on the next line would turn a negative index into a
  // huge one.
  if (!box || box->listIndex <= 0 || box->entries.empty()) return;
  if (static_cast<std::size_t>(box->listIndex) > box->entries.size()) return;
  const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(owner).ClassItem();
  const std::vector<std::string> parts = SplitLinkEntry(box->entries[static_cast<std::size_t>(box->listIndex) - 1]);
  // ByID reads parts[1] and parts[2] without checking, so this test is its precondition.
  if (parts.size() >= 3) {
    ByID(dispatch, owner, item, parts, box->text);
  } else {
    ByName(owner, item, *box);
  }
}

bool RemoveLinkFromList::Confirmed(const std::string& shown) {
  const std::string prompt = "Are you sure you wish to remove the link to {" + shown + "}?";
  return runtime::ShowMessage(n_.boxes, prompt, win::mb::YesNo | win::mb::Question) == kRemoveLinkYes;
}

// The link counts as held in either of two cases: a folder class is found for the linked item's
// alias together with the window's alias, or the window's own class has exactly two associations
// and the item's "qvLinks" text contains the linked item's search key.
bool RemoveLinkFromList::HeldByAssociation(const Variant& owner, const Variant& item, const Variant& linked) {
  std::string linkedAlias;
  // A folder that cannot be read lets the removal go ahead.
  if (!Try([&] { linkedAlias = n_.services.AliasByFolder(GetMember(linked, "Parent")); }) || linkedAlias.empty()) {
    return false;
  }
  const std::string windowAlias =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).Alias(); }, std::string());
  const Variant ownClass = ValueOr([&] { return n_.folderClasses.FolderClassByAlias(windowAlias); }, Variant::Nothing());
  bool held = ValueOr([&] { return n_.folderClasses.FolderClassByAlias(linkedAlias, windowAlias).HoldsObject(); },
                      false);
  if (!held) {
    auto* face = runtime::AsAddinObject<runtime::FolderClassFace>(ownClass);
    held = face && face->Associations.size() == 2 && Test([&] {
             const std::string key = n_.services.SearchKey(linked);
             // An empty key has to be refused first, because find with an empty string succeeds at
             // position 0 and would report every such link as held.
             return !key.empty() && n_.services.FieldText(item, "qvLinks").find(key) != std::string::npos;
           }) == Tri::True;
  }
  if (!held) return false;
  // If the label cannot be read it stays empty; the message is still shown and the link still
  // counts as held.
  std::string label;
  Try([&] {
    label = n_.translator.Translate(runtime::RequireAddinObject<runtime::FolderClassFace>(ownClass).FolderItem());
  });
  const std::string itemText = ItemText(item);
  const std::string linkedText = ItemText(linked);
  runtime::ShowMessage(n_.boxes, HeldByAssociationMessage(label, itemText, linkedText), win::mb::Exclamation);
  return true;
}

void RemoveLinkFromList::ByID(DispatchClick& dispatch, const Variant& owner, const Variant& item,
                              const std::vector<std::string>& parts, const std::string& selected) {
  // An item that can no longer be found ends the command without a question or a message.
  const Variant linked = ValueOr([&] { return n_.services.ItemFromIDs(parts[1], parts[2]); }, Variant::Nothing());
  if (!linked.HoldsObject()) return;
  const bool contact = IsContactItem(item);
  if (contact && HeldByAssociation(owner, item, linked)) {
    dispatch.leave = true;
    return;
  }
  const std::string linkedId = n_.services.SafeEntryID(linked);
  const std::string windowAlias =
      ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(owner).Alias(); }, std::string());
  // The choice of source decides how the removal is done: recordset rows are removed by EntryID,
  // while the item's Links are removed by position.
  const bool recordset =
      contact && ValueOr([&] { return n_.folderClasses.FolderClassByAlias(windowAlias).HoldsObject(); }, false);
  std::vector<std::string> rows;
  std::int32_t passes = 0;
  if (recordset) {
    rows = ValueOr([&] { return n_.services.LinkedEntryIDs(item); }, std::vector<std::string>());
    passes = static_cast<std::int32_t>(rows.size());
  } else {
    passes = ValueOr([&] { return OutlookLinkCount(item); }, 0);
  }
  for (std::int32_t n = 1; n <= passes; ++n) {
    std::string entryId;
    const bool read = Try([&] {
      entryId = recordset ? rows[static_cast<std::size_t>(n) - 1]
                          : n_.services.SafeEntryID(GetMember(OutlookLink(item, n), "Item"));
    });
    // An empty ID never matches, even when linkedId is empty too, so two unreadable IDs are not
    // taken for the same item.
    if (!read || entryId.empty() || entryId != linkedId) continue;
    Try([&] { CallMember(CallMember(item, "GetInspector"), "Activate"); });
    if (!Confirmed(selected)) return;
    if (recordset) {
      Try([&] { n_.services.RemoveLinkByID(item, linkedId); });
      Try([&] { n_.services.LinksChanged(owner, Variant::Nothing()); });
    } else {
      Try([&] { RemoveOutlookLink(item, n); });
    }
    // Leaving at the first match also keeps the loop from going on with positions and a count that
    // the removal has made stale.
    return;
  }
}

void RemoveLinkFromList::ByName(const Variant& owner, const Variant& item, const LinksBoxState& box) {
  const Variant named = ValueOr([&] { return n_.services.LinkedItemFromControl(box.combo); }, Variant::Nothing());
  // The text of the item behind the combo box is preferred; what the box shows is used only when
  // no item can be found for it.
  const std::string namedText = named.HoldsObject() ? ItemText(named) : box.text;
  const std::int32_t count = ValueOr([&] { return OutlookLinkCount(item); }, 0);
  for (std::int32_t n = 1; n <= count; ++n) {
    std::string linkText;
    if (!Try([&] { linkText = AsText(OutlookLink(item, n)); }) || linkText != namedText) continue;
    if (Confirmed(named.HoldsObject() ? linkText : box.text)) Try([&] { RemoveOutlookLink(item, n); });
    // The search stops at the first link with this text, whether the user said Yes or No.
    break;
  }
  // The list is tidied whatever was answered.
  Try([&] { LetMember(box.combo, "Text", Variant(std::string())); });
  // -1 stands for a count that could not be read, and then the list is neither cleared nor
  // refilled.
  const std::int32_t left = ValueOr([&] { return OutlookLinkCount(item); }, -1);
  if (left == 0) {
    Try([&] { CallMember(box.combo, "Clear"); });
  } else if (left > 0) {
    // An unreadable ListCount falls back to the link count, which makes the two equal and skips
    // the refill. With 3 links left and 4 rows listed, the list is filled again.
    const std::int32_t listed = ValueOr([&] { return GetMember(box.combo, "ListCount").ToLong(); }, left);
    if (listed != left) {
      Try([&] {
        n_.services.LinksChanged(owner, runtime::RequireAddinObject<runtime::WrapperFace>(owner).QVCommandBar());
      });
    }
  }
}

}  // namespace qv::commands
