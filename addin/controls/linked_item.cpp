/*
 * Resolves a form control to the Outlook item it refers to. Find reads the control's Tag and sends
 * the search down one of three routes: ByField for a link field that has a value, ByBoundField for
 * a bound field when no link field is named, and ByText for the rest. The routes are alternatives,
 * not a chain: once a link field with a value or a bound field has been chosen, finding nothing
 * there does not lead on to the text. The key and text routes end in ByKeyField, which searches
 * one folder, so much of the work is deriving that folder's alias. GetLinkedItemFromControl turns
 * a failure raised anywhere below it into Nothing.
 */
#include "addin/controls/linked_item.h"

#include "addin/controls/control_tags.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "addin/runtime/word_forms.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

bool LinkedItemContains(const std::string& text, const std::string& part) {
  return vb::InStr(text, part, vb::CompareMode::Text) > 0;
}

// Removes every occurrence, in any letter case.
std::string LinkedItemWithout(const std::string& text, const std::string& part) {
  return vb::Replace(text, part, "", 1, -1, vb::CompareMode::Text);
}

bool LinkedItemSameText(const std::string& first, const std::string& second) {
  return vb::StrComp(first, second, vb::CompareMode::Text) == 0;
}

// A member the item may lack (a task has no FullName) reads as empty.
std::string LinkedItemMemberText(const Variant& item, const char* member) {
  std::string text;
  Try([&] { text = GetMember(item, member).Text(); });
  return text;
}

// The value a primary item is shown by: its full name, else its subject.
std::string LinkedItemDefaultValue(const Variant& item) {
  const std::string fullName = LinkedItemMemberText(item, "FullName");
  return fullName.empty() ? LinkedItemMemberText(item, "Subject") : fullName;
}

}  // namespace

// Falls back to the default prefix when the configured one cannot be read, so the search goes on
// instead of ending.
std::string LinkedItems::Prefix() {
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });
  return prefix;
}

std::string LinkedItems::TagFolderAlias(const std::string& tag) {
  return ReadLinkedItemTag(n_.tracer, n_.boxes, tag).alias;
}

Variant LinkedItems::GetLinkedItemFromControl(const Variant& control, bool anyFolder) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "GetLinkedItemFromControl");
  Variant found = Variant::Nothing();
  Try([&] { found = Find(control, anyFolder); });
  // Callers can rely on getting either an object or Nothing, whatever kind of value the search
  // left behind.
  return found.HoldsObject() ? found : Variant::Nothing();
}

Variant LinkedItems::Find(const Variant& control, bool anyFolder) {
  if (!control.HoldsObject()) return Variant::Nothing();
  // The control's Parent is taken as its page, and that page's Parent must answer CurrentItem.
  const Variant item = GetMember(GetMember(GetMember(control, "Parent"), "Parent"), "CurrentItem");
  const std::string tag = GetMember(control, "Tag").Text();

  const LinkedItemTag keys = ReadLinkedItemTag(n_.tracer, n_.boxes, tag);
  const std::string& field = keys.linkField;
  if (!field.empty()) {
    const std::string value = n_.sources.FieldValue(item, field);
    // A link field that is named but empty on the item falls through to the text route; the bound
    // field is not consulted in that case.
    if (!value.empty()) return ByField(item, tag, field, value, anyFolder);
  } else {
    if (!keys.boundField.empty()) return ByBoundField(item, keys.boundField);
  }
  return ByText(control, item, tag);
}

Variant LinkedItems::ByField(const Variant& item, const std::string& tag, const std::string& field,
                             const std::string& value, bool anyFolder) {
  // Tested before "entryid", so a field name containing both is treated as a search key.
  if (LinkedItemContains(field, "searchkey")) return BySearchKeyField(item, tag, field, value, anyFolder);
  if (!LinkedItemContains(field, "entryid")) return Variant::Nothing();
  const std::string alias = TagFolderAlias(tag);
  Variant folder = alias.empty() ? Variant::Nothing() : n_.sources.FolderByAlias(alias);
  // The folder only supplies the StoreID for opening the EntryID, so the root folder serves when
  // the Tag names no folder or one that cannot be found.
  if (!folder.HoldsObject()) folder = n_.sources.QuorvelFolder();
  return n_.lookup.GetItemFromID(value, GetMember(folder, "StoreID").Text());
}

Variant LinkedItems::BySearchKeyField(const Variant& item, const std::string& tag, const std::string& field,
                                      const std::string& value, bool anyFolder) {
  // The item's own links are checked before any folder is searched; a link whose item cannot be
  // had is skipped.
  const std::int32_t count = GetMember(GetMember(item, "Links"), "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant linked = n_.sources.LinkItemByIndex(item, i);
    if (linked.HoldsObject() && n_.identity.SearchKey(linked) == value) return linked;
  }

  const std::vector<std::string> associations =
      n_.sources.AssociationsOfFolder(GetMember(item, "Parent")).value_or(std::vector<std::string>{});
  // A field name that also contains "entryid" is looked up among the links only. Without
  // associations, a folder is searched only if the caller passed anyFolder.
  if (LinkedItemContains(field, "entryid") || (associations.empty() && !anyFolder)) return Variant::Nothing();

  Variant folder = Variant::Nothing();
  if (!associations.empty()) {
    // The order of the associations matters: the first alias is the associating side, the second
    // the associated one. A field that names neither side, or the second when only one alias
    // exists, ends the search.
    if (LinkedItemContains(field, "associating")) {
      folder = n_.sources.FolderByAlias(associations.front());
    } else if (LinkedItemContains(field, "associated") && associations.size() > 1) {
      folder = n_.sources.FolderByAlias(associations[1]);
    } else {
      return Variant::Nothing();
    }
  } else {
    std::string alias;
    // For the parent key, the alias comes from the folder above the item's own; if that gives
    // none, the Tag's alias is tried, then the field name.
    if (vb::LCase(field) == "qvparentsearchkey") {
      const Variant parent = n_.sources.ParentFolder(GetMember(item, "Parent"));
      if (parent.HoldsObject()) alias = n_.sources.AliasByFolder(parent);
    }
    if (alias.empty()) alias = TagFolderAlias(tag);
    if (alias.empty()) {
      // For example, "qvPrimaryCompanySearchKey" loses "qvPrimary" and "SearchKey", leaving
      // "Company", whose plural is the alias "Companies".
      alias = modQVL::Plural(n_.tracer, LinkedItemWithout(LinkedItemWithout(field, "qvPrimary"), "SearchKey"));
    }
    if (!alias.empty()) folder = n_.sources.FolderByAlias(alias);
  }
  if (!folder.HoldsObject()) return Variant::Nothing();
  return ByKeyField(Prefix() + "SearchKey", value, folder);
}

Variant LinkedItems::ByKeyField(const std::string& keyField, const std::string& value, const Variant& folder) {
  return n_.search.FindMessageByKeyField(keyField, value, folder, true, false);
}

Variant LinkedItems::ByBoundField(const Variant& item, const std::string& boundField) {
  // The value is read from the search-key field even if the Tag names the EntryID one:
  // "qvPrimaryCompanyEntryID" becomes "qvPrimaryCompanySearchKey", from which the alias
  // "Companies" is then derived.
  const std::string field = vb::Replace(boundField, "entryid", "SearchKey", 1, -1, vb::CompareMode::Text);
  const std::string alias =
      modQVL::Plural(n_.tracer, LinkedItemWithout(LinkedItemWithout(field, Prefix() + "Primary"), "SearchKey"));
  const std::string value = n_.sources.FieldValue(item, field);
  if (value.empty()) return Variant::Nothing();
  const Variant folder = n_.sources.FolderByAlias(alias);
  if (!folder.HoldsObject()) return Variant::Nothing();
  return ByKeyField("qvSearchKey", value, folder);
}

// A linked item whose name is the text; a link whose item cannot be had
// but whose name is the text stands for the primary item of that name.
Variant LinkedItems::AmongOutlookLinks(const Variant& item, const std::string& text) {
  const Variant links = GetMember(item, "Links");
  const std::int32_t count = GetMember(links, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant linked = n_.sources.LinkItemByIndex(item, i);
    if (linked.HoldsObject()) {
      // An empty member cannot match by accident, because ByText returns before this for an empty
      // text.
      for (const char* member : {"FullName", "Subject", "FileAs"}) {
        if (LinkedItemSameText(LinkedItemMemberText(linked, member), text)) return linked;
      }
      // When the linked item could be had but none of its names match, the link's own name is not
      // tried.
      continue;
    }
    const std::string name = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Name").Text();
    if (!LinkedItemSameText(name, text)) continue;
    for (const Variant& primary : n_.sources.PrimaryItems(item)) {
      // The link's name was compared in any letter case, but the primary item's full name or
      // subject must equal the text exactly.
      if (primary.HoldsObject() && LinkedItemDefaultValue(primary) == text) return primary;
    }
  }
  return Variant::Nothing();
}

Variant LinkedItems::ByText(const Variant& control, const Variant& item, const std::string& tag) {
  const std::string text = GetMember(control, "Text").Text();
  // An empty text would otherwise match linked items that lack one of the compared members.
  if (text.empty()) return Variant::Nothing();
  const Variant linked = AmongOutlookLinks(item, text);
  if (linked.HoldsObject()) return linked;

  std::string alias = TagFolderAlias(tag);
  if (alias.empty()) {
    alias = n_.sources.WrapperAlias(item);
    if (!alias.empty()) {
      const Variant folderClass = n_.folderClasses.FolderClassByAlias(alias);
      // An alias of no folder class ends the search.
      if (!folderClass.HoldsObject()) return Variant::Nothing();
      // With exactly two associations the item links two others, so the text decides which side is
      // meant: the first alias if it equals the associating entity's name, else the second. With
      // any other count the wrapper's own alias is kept.
      if (inspectors::AssociationCount(folderClass) == 2) {
        const bool associating = LinkedItemSameText(text, n_.sources.FieldValue(item, "qvAssociatingEntity"));
        alias = inspectors::AssociationAlias(folderClass, associating ? 1 : 2);
      }
    }
  }
  Variant folder = alias.empty() ? Variant::Nothing() : n_.sources.FolderByAlias(alias);
  // Reached with no alias at all or with an alias that has no folder; both cases search the root
  // folder.
  if (!folder.HoldsObject()) folder = n_.sources.QuorvelFolder();
  // Display name takes precedence; the subject is searched only when no item in the folder has
  // that display name.
  const Variant byName = ByKeyField(kDisplayNameKeyField, text, folder);
  if (byName.HoldsObject()) return byName;
  return ByKeyField(kSubjectKeyField, text, folder);
}

}  // namespace qv::controls
