/*
 * Builds lookup maps from the posts of a folder and finds the map for one kind of item. Build
 * resolves the folder, reads each post's class, subject and list, and collects the maps together
 * with the posts it passed over; BuildFieldMapCol writes those failures to the event log and hands
 * on the maps. GetItemFieldMapping turns a class number into a key and looks it up in such a
 * collection. The post subjects therefore have to agree with the texts in FieldMappingKeyOf, or a
 * map is built that no class number reaches.
 */
#include "addin/links/field_mapping.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/try.h"

namespace qv {

// The table is built on the first call and shared by all instances, so its accessors hold a
// pointer to member and receive the instance with each access.
const MemberTable& clsFieldMappingItem::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    auto plain = [&t](const char* name, Variant clsFieldMappingItem::*member) {
      t.Property<clsFieldMappingItem>(
          name, [member](clsFieldMappingItem& c) { return c.*member; },
          [member](clsFieldMappingItem& c, const Variant& v) { c.*member = v; });
    };
    plain("OutLookFieldName", &clsFieldMappingItem::OutLookFieldName);
    plain("CDOPropertyTag", &clsFieldMappingItem::CDOPropertyTag);
    plain("RippleChange", &clsFieldMappingItem::RippleChange);
    return t;
  }();
  return table;
}

namespace links {
namespace {

// PR_MESSAGE_CLASS and PR_SUBJECT as the decimal tags field access reads.
constexpr const char* kFieldMappingClassTag = "1703966";
constexpr const char* kFieldMappingSubjectTag = "3604510";
constexpr std::string_view kFieldMappingPostClass = "IPM.Post";

// The text starts with the error number and so is never empty; BuildFieldMapCol relies on this
// when it takes an empty folderFailure to mean success.
std::string FieldMappingErrorText(const AutomationError& e) {
  std::string text = std::to_string(e.Number());
  if (!e.Description().empty()) text += " " + e.Description();
  return text;
}

}  // namespace

std::vector<FieldMappingEntry> ParseFieldMappingList(std::string_view list) {
  std::vector<FieldMappingEntry> entries;
  std::unordered_set<std::string, NoCaseHash, NoCaseEqual> seen;
  std::size_t start = 0;
  // An empty list passes through once with an empty part. The last part sets `start` to one past
  // the size, which ends the loop.
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view part = list.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const std::size_t equals = part.find('=');
    FieldMappingEntry entry;
    entry.field = std::string(part.substr(0, equals));
    if (equals != std::string_view::npos) {
      const std::string_view rest = part.substr(equals + 1);
      // "A=B=C" gives the field "A" and the property "B"; "A" alone leaves the property empty.
      entry.property = std::string(rest.substr(0, rest.find('=')));
    }
    // A map is keyed by field name: a nameless entry cannot be looked up.
    if (entry.field.empty() || !seen.insert(entry.field).second) continue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

Variant ItemFieldMappingPosts::ResolveFolder(const Variant& folder) { return folders_.ResolveFolder(folder); }

Variant ItemFieldMappingPosts::Items(const Variant& folder) { return GetMember(folder, "Items"); }

Variant ItemFieldMappingPosts::FieldValue(const Variant& item, const std::string& name) {
  return fields_.FormFieldValue(item, name, true);
}

std::string ItemFieldMappingPosts::FieldPrefix() { return prefix_.Prefix(); }

// The number is compared as text, so "40" gives "Contact Item" while "040" gives no key.
std::string FieldMappingKeyOf(std::string_view outlookClass) {
  static const std::pair<std::string_view, const char*> kinds[] = {
      {"26", "Appointment Item"}, {"40", "Contact Item"}, {"69", "Distributionlist Item"},
      {"42", "Journal Item"},     {"43", "Mail Item"},    {"44", "Note Item"},
      {"45", "Post Item"},        {"48", "Task Item"}};
  for (const auto& [number, key] : kinds) {
    if (number == outlookClass) return key;
  }
  return {};
}

FieldMapBuild clsFieldMapping::Build(Variant& folder) {
  FieldMapBuild build;
  // A prefix that cannot be read falls back to "qv" and does not stop the build.
  const std::string prefix = ValueOr([&] { return posts_.FieldPrefix(); }, std::string("qv"));
  Variant items;
  long count = 0;
  if (const auto failed = CaughtError([&] {
        // The caller's variable is replaced before the items are read, so it holds the resolved
        // folder even when a later step here fails.
        folder = posts_.ResolveFolder(folder);
        items = posts_.Items(folder);
        count = GetMember(items, "Count").ToLong();
      })) {
    build.folderFailure = FieldMappingErrorText(*failed);
    return build;
  }

  auto result = Collection::Create();
  for (long position = 1; position <= count; ++position) {
    SkippedFieldMappingPost skip{position, {}, {}};
    std::string messageClass;
    std::string list;
    const auto failed = CaughtError([&] {
      const Variant item = CallMember(items, "Item", {Variant(static_cast<std::int32_t>(position))});
      // Each reason is set before the read it describes, so an error leaves the right one behind.
      // The subject is read ahead of the list so that a post whose list fails can still be named
      // in the log.
      skip.reason = "its message class cannot be read";
      messageClass = posts_.FieldValue(item, kFieldMappingClassTag).Text();
      if (messageClass.compare(0, kFieldMappingPostClass.size(), kFieldMappingPostClass) != 0) return;
      skip.reason = "its subject cannot be read";
      skip.subject = posts_.FieldValue(item, kFieldMappingSubjectTag).Text();
      skip.reason = "its list cannot be read";
      list = posts_.FieldValue(item, prefix + "PickValues").Text();
      skip.reason.clear();
    });
    if (failed) {
      // The reason is still empty when fetching the item itself failed, before its class was read.
      if (skip.reason.empty()) skip.reason = "it cannot be read";
      skip.reason += " (" + FieldMappingErrorText(*failed) + ")";
      build.skipped.push_back(std::move(skip));
      continue;
    }
    // The return inside the lambda leaves just the lambda, so the class is tested again here. It
    // is a case-sensitive prefix test: "IPM.Post.Custom" passes, and another class is left out
    // without a report.
    if (messageClass.compare(0, kFieldMappingPostClass.size(), kFieldMappingPostClass) != 0) continue;
    const std::vector<FieldMappingEntry> entries = ParseFieldMappingList(list);
    // A post without usable entries is passed over silently and does not claim its subject, so a
    // later post with the same subject can still supply the map.
    if (entries.empty()) continue;
    if (skip.subject.empty()) {
      skip.reason = "it names no kind of item";
      build.skipped.push_back(std::move(skip));
      continue;
    }
    // The first post of a kind wins; checking here keeps a second one from being added under a key
    // already in use.
    if (result->Contains(skip.subject)) {
      skip.reason = "an earlier post maps the same kind of item";
      build.skipped.push_back(std::move(skip));
      continue;
    }
    auto map = Collection::Create();
    for (const FieldMappingEntry& entry : entries) {
      auto mapped = std::make_shared<clsFieldMappingItem>();
      mapped->OutLookFieldName = Variant(entry.field);
      mapped->CDOPropertyTag = Variant(entry.property);
      // ParseFieldMappingList has already dropped repeated field names, whatever their case, so no
      // key is added twice to this map.
      map->Add(Variant(std::static_pointer_cast<Object>(mapped)), entry.field);
    }
    result->Add(Variant(std::static_pointer_cast<Object>(map)), skip.subject);
  }
  if (result->Count() > 0) build.maps = Variant(std::static_pointer_cast<Object>(result));
  return build;
}

Variant clsFieldMapping::BuildFieldMapCol(Variant& folder) {
  modQVL::TraceScope trace(tracer_, "clsFieldMapping", "BuildFieldMapCol");
  FieldMapBuild build = Build(folder);
  // A folder failure ends Build before its loop, so either this one warning is logged or the
  // warnings for single posts, not both.
  if (!build.folderFailure.empty()) {
    events_.LogEvent("Field Mappings: the folder's posts cannot be read (" + build.folderFailure + ").",
                     runtime::EventType::Warning);
  }
  for (const SkippedFieldMappingPost& skip : build.skipped) {
    const std::string which = skip.subject.empty() ? "post " + std::to_string(skip.position)
                                                   : "post " + std::to_string(skip.position) + " \"" + skip.subject + "\"";
    events_.LogEvent("Field Mappings: " + which + " was passed over: " + skip.reason + ".",
                     runtime::EventType::Warning);
  }
  return build.maps;
}

Variant clsFieldMapping::GetItemFieldMapping(const Variant& colFieldMappings, const std::string& vstrOutlookClass) {
  modQVL::TraceScope trace(tracer_, "clsFieldMapping", "GetItemFieldMapping");
  const std::string key = FieldMappingKeyOf(vstrOutlookClass);
  // An unknown class number returns before the collection is touched, so it yields Nothing where a
  // known kind without a map raises an error.
  if (key.empty()) return Variant::Nothing();
  try {
    return CallMember(colFieldMappings, "Item", {Variant(key)});
  } catch (const AutomationError& e) {
    // Number and description are kept for callers that test them; the source alone gains the name
    // of this method.
    throw AutomationError(e.Number(),
                          "QuorvelFM.clsFieldMapping.GetItemFieldMapping(), GetItemFieldMapping - " + e.Source(),
                          e.Description());
  }
}

}  // namespace links
}  // namespace qv
