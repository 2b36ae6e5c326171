#include "addin/controls/view_controls.h"

#include <vector>

#include "addin/controls/view_control_filters.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

bool ViewControlIsPagesControl(const Variant& control) {
  return vb::LCase(GetMember(control, "Name").Text()) == vb::LCase(kPagesViewControlName);
}

// The full names of the items of the item's Outlook links, in link order.
std::vector<std::string> ViewControlLinkNames(const Variant& item) {
  std::vector<std::string> names;
  const Variant links = GetMember(item, "Links");
  const std::int32_t count = GetMember(links, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item");
    names.push_back(GetMember(linked, "FullName").Text());
  }
  return names;
}

}  // namespace

std::string WholeTagValue(const std::string& tag, const std::string& key) {
  for (const std::string& element : vb::Split(tag, ";")) {
    if (element.empty()) continue;
    const std::size_t separator = element.find('=');
    const std::string elementKey = element.substr(0, separator);
    if (vb::StrComp(elementKey, key, vb::CompareMode::Text) != 0) continue;
    return separator == std::string::npos ? elementKey : element.substr(separator + 1);
  }
  return {};
}

ViewControlTag ReadViewControlTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag) {
  ViewControlTag read;
  read.alias = modQVL::GetValueFromDelim(tracer, boxes, tag, "Alias").Text();
  if (read.alias.empty()) read.alias = modQVL::GetValueFromDelim(tracer, boxes, tag, "Folder").Text();
  read.restriction = WholeTagValue(tag, "Restriction");
  const Variant restrict = modQVL::GetValueFromDelim(tracer, boxes, tag, "Restrict", Variant("True"));
  if (!restrict.Text().empty()) read.restrict = restrict.ToBool();
  return read;
}

std::string ViewControls::Prefix() {
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });
  return prefix;
}

// A view control that shares its page with the tab control is set by the
// tab control's page change, unless the tab control's first page names an
// alias. A tab control that cannot be read does not stop the control.
bool ViewControls::TabPageGuardStops(const Variant& control) {
  bool stops = false;
  Try([&] {
    if (!ViewControlIsPagesControl(control)) return;
    const Variant tabs = CallMember(GetMember(GetMember(control, "Parent"), "Controls"), "Item",
                                    {Variant(std::string(kPagesTabControlName))});
    if (!tabs.HoldsObject()) return;
    stops = true;
    const Variant first = CallMember(GetMember(tabs, "Pages"), "Item", {Variant::Long(0)});
    stops = GetMember(first, "Tag").Text().rfind("Alias", 0) != 0;
  });
  return stops;
}

// An item that is no contact lists the items of its own link list: by their
// link lists in an association folder (or with no folder named), by their
// search keys in a folder without associations.
std::string ViewControls::ItemFilter(const Variant& item, const Variant& control, std::string& alias) {
  if (alias.empty()) {
    const Variant multiPage = n_.sources.MultiPageOf(item);
    if (multiPage.HoldsObject()) {
      const Variant tabs = runtime::RequireAddinObject<runtime::WrapperFace>(multiPage).ClassItem();
      const Variant page = CallMember(GetMember(tabs, "Pages"), "Item", {GetMember(tabs, "Value")});
      alias = modQVL::GetValueFromDelim(n_.tracer, n_.boxes, GetMember(page, "Tag").Text(), "Alias").Text();
    }
  }
  bool bySearchKey = false;
  if (!alias.empty()) {
    const Variant folderClass = n_.folderClasses.FolderClassByAlias(alias);
    if (folderClass.HoldsObject()) {
      LetMember(control, "Folder", Variant(n_.sources.FolderPathByAlias(alias)));
      bySearchKey = inspectors::AssociationCount(folderClass) == 0;
    }
  }
  return LinkListFilter(Prefix(), n_.sources.QuorvelLinks(item, alias), bySearchKey);
}

void ViewControls::LoadViewControl(const Variant& item, const Variant& control, std::string& alias) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "LoadViewControl");
  if (TabPageGuardStops(control)) return;
  const auto failed = CaughtError([&] {
    // The whole Tag is read before the control is touched: a Tag that
    // cannot be read leaves the control as it was.
    const ViewControlTag tag = ReadViewControlTag(n_.tracer, n_.boxes, GetMember(control, "Tag").Text());
    if (ViewControlIsPagesControl(control)) LetMember(control, "Visible", Variant(false));
    if (tag.alias.empty()) return;
    // No folder class, or one whose folder has no path: nothing to show.
    const Variant path(n_.sources.FolderPathByAlias(tag.alias));
    if (path.ToString().empty()) return;
    if (!tag.restrict) {
      LetMember(control, "Folder", path);
      return;
    }

    std::string filter;
    if (vb::UCase(tag.restriction) == "[LINKS]") {
      LetMember(control, "Folder", path);
      filter = FullNameFilter(ViewControlLinkNames(item));
    } else if (GetMember(item, "MessageClass").Text().rfind("IPM.Contact", 0) == 0) {
      LetMember(control, "Folder", path);
      filter = tag.restriction.empty() ? LinkedToKeyFilter(Prefix(), n_.identity.SearchKey(item)) : tag.restriction;
    } else {
      filter = ItemFilter(item, control, alias);
    }
    if (!GetMember(control, "View").Text().empty()) LetMember(control, "View", Variant(std::string(kViewControlViewName)));
    LetMember(control, "Restriction", Variant(filter));
    LetMember(control, "Visible", Variant(true));
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "LoadViewControl", *failed);
}

void ViewControls::RefreshViewControls(const Variant& item, const Variant& controls) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "RefreshViewControls");
  const auto failed = CaughtError([&] {
    const std::int32_t count = GetMember(controls, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant entry = CallMember(controls, "Item", {Variant::Long(i)});
      if (!entry.HoldsObject() || vb::Like(TypeNameOf(entry), "cls*")) continue;
      if (TypeNameOf(GetMember(entry, "Object")).find("OV") == std::string::npos) continue;
      // Redrawing waits while folder and filter change, and follows the
      // folder again afterwards unless it waited already.
      const bool deferred = GetMember(entry, "DeferUpdate").ToBool();
      LetMember(entry, "DeferUpdate", Variant(true));
      std::string noAlias;
      LoadViewControl(item, entry, noAlias);
      CallMember(entry, "ForceUpdate");
      if (!deferred) LetMember(entry, "DeferUpdate", Variant(false));
    }
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "RefreshViewControls", *failed);
}

}  // namespace qv::controls
