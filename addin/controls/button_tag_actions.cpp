#include "addin/controls/button_tag_actions.h"

#include <array>

#include "addin/controls/control_tags.h"
#include "addin/controls/tag_prefix_keys.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

// The keys of a command button's Tag, in the order a part is tried against
// them. ACTION and MERGEDATA are written without their "=", whatever
// character follows them is skipped.
enum ButtonTagKey : std::size_t { kAction, kMergeData, kVbForm, kSearch, kFolder, kItem, kFilter, kField };
constexpr std::array<PrefixKey, 8> kButtonTagKeys = {{
    {"ACTION"},
    {"MERGEDATA"},
    {"VBFORM=", 0},
    {"SEARCH=", 0},
    {"FOLDER=", 0},
    {"ITEM=", 0},
    {"FILTER=", 0},
    {"FIELD=", 0},
}};

constexpr const char* kButtonActionProcedure = "CustomButtonActionByTag";
constexpr const char* kHyperlinkProcedure = "GetCustomActionByTag";
constexpr const char* kButtonStandardSearch = "frmSearch";
constexpr const char* kButtonDefaultFilter = "FileAs";

std::string ButtonTagWithoutBrackets(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '[' && c != ']') out += c;
  }
  return out;
}

}  // namespace

ButtonTag ReadButtonTag(std::string_view tag) {
  ButtonTag read;
  ForEachPrefixTagPart(tag, kButtonTagKeys, [&](const PrefixTagPart& part) {
    std::string value = WithoutLeadingBlanks(part.value);
    switch (static_cast<ButtonTagKey>(part.key)) {
      case kAction: read.action = std::move(value); break;
      case kMergeData: read.mergeData = std::move(value); break;
      case kVbForm: read.vbForm = std::move(value); break;
      case kSearch: read.search = std::move(value); break;
      case kFolder: read.folder = std::move(value); break;
      case kItem: read.item = std::move(value); break;
      case kFilter: read.filter = std::move(value); break;
      case kField: read.field = std::move(value); break;
    }
    return true;
  });
  return read;
}

bool IsKnownSearchWindow(std::string_view name) {
  const std::string lower = vb::LCase(name);
  return lower == "frmsearch" || lower == "frmsearchsql" || lower == "frmwordsearch" || lower == "frmwordsearchsql";
}

std::string ButtonTagActions::Prefix() {
  return ValueOr([&] { return s_.prefix.Prefix(); }, std::string(runtime::kDefaultFieldPrefix));
}

bool ButtonTagActions::IsPickListForm(const std::string& alias) {
  const std::string upper = vb::UCase(alias);
  if (upper == "FIELD MAPPINGS" || upper == "SYSTEM PICKLISTS") return true;
  // A folder set without a pick-list folder has no such form of its own.
  const std::string pickLists =
      ValueOr([&] { return s_.neighbours.PickListFolderAlias(); }, std::string());
  return !pickLists.empty() && upper == vb::UCase(pickLists);
}

bool ButtonTagActions::CustomButtonActionByTag(const Variant& item, const Variant& itemWrapper,
                                               const Variant& button) {
  modQVL::TraceScope trace(s_.tracer, "modQuorvel", kButtonActionProcedure, button);
  bool handled = false;
  auto failed = CaughtError([&] {
    const std::string text = GetMember(button, "Tag").Text();
    if (text.empty()) return;
    const std::string alias = s_.neighbours.FolderAliasOfItem(item);
    const ButtonTag tag = ReadButtonTag(text);
    const std::string action = vb::UCase(tag.action);
    if (!tag.vbForm.empty()) {
      // A window the search windows do not know opens nothing.
      if (!IsKnownSearchWindow(tag.vbForm)) return;
      s_.neighbours.OpenSearchWindow(item, itemWrapper, tag.vbForm, tag.folder, button);
      handled = true;
    } else if (!tag.search.empty()) {
      s_.neighbours.OpenSearchWindow(item, itemWrapper, kButtonStandardSearch, tag.search, button);
      handled = true;
    } else if (action == "OPEN" && tag.item.starts_with('[') && !tag.folder.empty()) {
      handled = OpenRecord(item, tag);
    } else if ((action == "ADD" || action == "REMOVE") && IsPickListForm(alias)) {
      ChangePickList(item, itemWrapper, action);
      handled = true;
    }
  });
  if (failed) {
    runtime::ShowStandardError(s_.boxes, kButtonActionProcedure, *failed);
    return false;
  }
  return handled;
}

bool ButtonTagActions::OpenRecord(const Variant& item, const ButtonTag& tag) {
  const std::string named = ButtonTagWithoutBrackets(tag.item);
  const std::size_t dot = named.find('.');
  const std::string name = named.substr(0, dot);
  const Variant control = s_.neighbours.ControlFromItem(item, name);
  // No such control on the form: nothing to open.
  if (!control.HoldsObject()) return true;
  std::string property = dot == std::string::npos ? std::string() : vb::LCase(named.substr(dot + 1));
  if (property.empty()) property = "value";
  std::string value;
  // A property the control does not have is the Tag's fault, not an empty
  // value: it is answered as a failure so the button's own handling runs.
  if (!Try([&] { value = GetMember(control, property).Text(); })) return false;
  if (value.empty()) return true;
  return s_.neighbours.DisplayItem(tag.folder, tag.filter.empty() ? kButtonDefaultFilter : tag.filter, value);
}

void ButtonTagActions::ChangePickList(const Variant& item, const Variant& itemWrapper, const std::string& action) {
  const std::string prefix = Prefix();
  const std::string element = prefix + "Element";
  const auto listBox = [&] {
    return s_.neighbours.ControlByTypeAndTag(GetMember(itemWrapper, "Controls"), "clsListBox",
                                             "Field=" + prefix + "PickValues");
  };
  if (action == "ADD") {
    const std::string value = s_.neighbours.FieldValue(item, element).Text();
    if (value.empty()) return;
    const Variant list = listBox();
    // Without a list to take it the entry stays in the element field, so the
    // user's typing is not lost.
    if (!list.HoldsObject()) return;
    // The row holds the value read, also when it came from a named property
    // rather than the user property.
    CallMember(list, "AddItem", {Variant(value)});
  } else {
    const Variant list = listBox();
    if (list.HoldsObject()) {
      const Variant current = GetMember(list, "ListIndex");
      if (current.ToLong() >= 0) CallMember(list, "RemoveItem", {current});
    }
  }
  s_.neighbours.WriteUserProperty(item, element, Variant(std::string()));
}

bool GetCustomActionByTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& controlWrapper,
                          const std::string& eventName, const std::string& delimiter) {
  modQVL::TraceScope trace(tracer, "ClientObject", kHyperlinkProcedure, controlWrapper);
  // Key presses and mouse clicks are answered alike.
  static_cast<void>(eventName);
  Variant control;
  std::string text;
  const bool read = Try([&] {
    control = runtime::RequireAddinObject<runtime::WrapperFace>(controlWrapper).ClassItem();
    text = GetMember(control, "Tag").Text();
  });
  // Splitting a non-empty Tag at any separator gives at least the Tag
  // itself, so only an empty Tag has no element.
  static_cast<void>(delimiter);
  if (!read || !control.HoldsObject() || text.empty()) return false;

  if (!IsHyperlinkAction(tracer, boxes, text)) return false;

  auto failed = CaughtError([&] {
    const std::string shown = GetMember(control, "Text").Text();
    if (shown.empty()) return;
    const Variant links = GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(runtime::RequireAddinObject<runtime::WrapperFace>(controlWrapper).ParentItemClass()).ClassItem(), "Links");
    const std::int32_t count = GetMember(links, "Count").ToLong();
    for (std::int32_t i = 1; i <= count; ++i) {
      const Variant linked = GetMember(CallMember(links, "Item", {Variant::Long(i)}), "Item");
      if (GetMember(linked, "FullName").Text() != shown) continue;
      modQVL::DoEvents(tracer);
      CallMember(CallMember(linked, "GetInspector"), "Display");
      modQVL::DoEvents(tracer);
      return;
    }
  });
  if (failed) {
    runtime::ShowStandardError(boxes, kHyperlinkProcedure, *failed);
    return false;
  }
  return true;
}

}  // namespace qv::controls
