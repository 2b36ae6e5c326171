// PropertyExists, IsItemIDNew, CountOfQVLinks and CanAddCommandBars.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_fields_support.h"
#include "addin/runtime/named_properties.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

bool IsItemIDNew(modQVL::ExecutionLog& tracer, const std::string& itemId) {
  TraceScope trace(tracer, fields::kModule, "IsItemIDNew");
  return vb::Len(itemId) == 32;
}

bool CanAddCommandBars(modQVL::ExecutionLog& tracer, const Variant& item) {
  TraceScope trace(tracer, fields::kModule, "CanAddCommandBars", item);
  return true;
}

}  // namespace qv::modQVL

namespace qv::runtime {

bool ItemFields::PropertyExists(const Variant& object, const std::string& name) {
  modQVL::TraceScope trace(tracer_, modQVL::fields::kModule, "PropertyExists", object);
  // Asked of every match of a related search: the object is looked at in
  // place unless its safe item stands in, and a short procedure name is
  // made on the stack.
  const Variant* probed = &object;
  Variant safe;
  if (SecureField(tracer_, name, object)) {
    bool save = false;
    safe = SafeItemOf(object, save);
    probed = &safe;
  }
  constexpr std::string_view kProcedure = "PropertyExists - ";
  std::array<char, 64> shortText;
  std::string longText;
  std::string_view procedure;
  if (kProcedure.size() + name.size() <= shortText.size()) {
    std::copy(kProcedure.begin(), kProcedure.end(), shortText.begin());
    std::copy(name.begin(), name.end(), shortText.begin() + static_cast<std::ptrdiff_t>(kProcedure.size()));
    procedure = std::string_view(shortText.data(), kProcedure.size() + name.size());
  } else {
    longText.append(kProcedure).append(name);
    procedure = longText;
  }
  TraceExecution(tracer_, modQVL::fields::kModule, procedure, modQVL::kInitialize);
  TraceExecution(tracer_, modQVL::fields::kModule, procedure, modQVL::kTerminate);
  // The member table answers; reading the member to see whether it raises
  // would run a method of that name, and assigning it would clear the
  // property.
  return qv::HasMember(*probed, name);
}

std::int16_t ItemFields::CountOfQVLinks(const Variant& item) {
  modQVL::TraceScope trace(tracer_, modQVL::fields::kModule, "CountOfQVLinks", item);
  if (!item.HoldsObject()) return 0;
  std::string prefix = kDefaultFieldPrefix;
  Try([&] { prefix = prefix_.Prefix(); });
  std::string links = FormFieldValue(item, prefix + "Links", true).Text();
  if (links.empty()) return 0;
  std::string own = SearchKeyOf(item);
  if (!own.empty()) links = vb::Replace(links, own, "");
  std::int32_t count = 0;
  for (const std::string& part : vb::Split(links, ";")) {
    if (!part.empty() && count < 32767) ++count;
  }
  return static_cast<std::int16_t>(count);
}

}  // namespace qv::runtime
