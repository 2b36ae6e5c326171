#include "addin/parameters/pick_lists.h"

#include "addin/parameters/client_session.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::parameters {

namespace {

inline constexpr const char* kPickListsModule = "ClientObject";
inline constexpr std::int32_t vbCritical = 16;

void Report(runtime::MessageBoxes& boxes, const std::string& procedure, const AutomationError& e) {
  std::string title;
  boxes.Show(procedure + " - " + e.Source() + "\r\n" + std::to_string(e.Number()) + "\t" + e.Description(),
             vbCritical, title);
}

}  // namespace

std::string DisplayTextForCode(const std::string& pickValues, const std::string& code, const std::string& delimiter,
                               const std::string& format) {
  const auto entries = vb::Split(pickValues, ";");
  if (entries.empty() || entries.front().empty()) return {};
  for (const auto& entry : entries) {
    const auto parts = vb::Split(entry, delimiter);
    if (parts.size() < 2) continue;
    bool match = false;
    if (!format.empty()) {
      match = ValueOr([&] { return code == vb::Format(Variant(vb::Trim(parts[1])), format); }, false);
    } else {
      match = vb::Trim(code) == vb::Trim(parts[1]);
    }
    if (match) return parts[0];
  }
  return {};
}

std::string PickValuesOf(const Variant& pickListItem, const std::string& prefix) {
  const Variant property =
      CallMember(GetMember(pickListItem, "UserProperties"), "Find", {Variant(prefix + kPickValuesProperty)});
  if (!property.HoldsObject()) return {};
  const Variant value = GetMember(property, "Value");
  return value.IsNull() || value.IsEmpty() ? std::string() : value.ToString();
}

void FillPickListFromFolder(client_object::ClientSession& session, Variant& control, const std::string& folderAlias,
                            const std::string& boundColumn, bool sorted, const std::string& restrict,
                            std::string& dataColumn) {
  modQVL::TraceScope trace(session.Tracer(), kPickListsModule, "FillPickListFromFolder");
  if (!session.SessionRuns()) return;
  try {
    session.PickLists().LoadFromFolder(control, folderAlias, boundColumn.empty() ? std::string("Subject") : boundColumn, sorted,
                           restrict, dataColumn);
  } catch (const AutomationError& e) {
    Report(session.Boxes(), "FillPickListFromFolder", e);
  }
}

void FillPickList(client_object::ClientSession& session, Variant& control, const std::string& pickList, bool sorted,
                  const std::string& restriction) {
  modQVL::TraceScope trace(session.Tracer(), kPickListsModule, "FillPickList");
  if (!session.SessionRuns()) return;
  try {
    session.PickLists().LoadFromItem(control, pickList, sorted, restriction);
  } catch (const AutomationError& e) {
    Report(session.Boxes(), "FillPickList", e);
  }
}

bool PickListExistsByName(client_object::ClientSession& session, const std::string& pickList) {
  modQVL::TraceScope trace(session.Tracer(), kPickListsModule, "PickListExistsByName");
  try {
    return session.PickLists().FindPickList(pickList).HoldsObject();
  } catch (const AutomationError& e) {
    Report(session.Boxes(), "PickListExistsByName", e);
  }
  return false;
}

std::string GetPickListItemByCode(client_object::ClientSession& session, const std::string& pickList,
                                  const std::string& code, std::string& delimiter, std::string& format) {
  modQVL::TraceScope trace(session.Tracer(), kPickListsModule, "GetPickListItemByCode");
  if (delimiter.empty()) delimiter = "=";
  PickListSources& sources = session.PickLists();
  return ValueOr(
      [&]() -> std::string {
        // Pick-list items are ordinary items of the folder, found as the
        // lists find them.
        const Variant item = sources.FindPickList(pickList);
        if (!item.HoldsObject()) return {};
        return DisplayTextForCode(PickValuesOf(item, sources.Prefix()), code, delimiter, format);
      },
      std::string());
}

}  // namespace qv::parameters
