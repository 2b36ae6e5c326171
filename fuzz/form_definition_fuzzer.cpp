// Feeds arbitrary text to the reader of form-definition files (a form file
// of the folder set, or a form description stored in a folder, where any
// program may have written it). Any input must end in a definition or an
// AutomationError: no crash, no hang, no undefined behaviour. A definition
// read nests no deeper than the limit, names no control twice, and reads
// back as itself once written; its pages are built with the form controls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"

namespace {

int FormDepthOf(const qv::outlook::ControlDef& c) {
  int deepest = 0;
  for (const auto& child : c.children) {
    const int d = FormDepthOf(child);
    if (d > deepest) deepest = d;
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qv::outlook::FormDefinition def;
  try {
    def = qv::outlook::ParseFormDefinition(text);
  } catch (const qv::AutomationError&) {
    return 0;  // no form definition: refused with a clear error
  }
  std::unordered_set<std::string> names;
  for (const auto* c : def.AllControls()) {
    if (!names.insert(qv::LowerAscii(c->name)).second) std::abort();
  }
  for (const auto& page : def.pages) {
    for (const auto& c : page.controls) {
      if (FormDepthOf(c) > qv::outlook::kFormMaxNesting) std::abort();
    }
  }
  qv::outlook::FormDefinition again;
  try {
    again = qv::outlook::ParseFormDefinition(qv::outlook::WriteFormDefinition(def));
  } catch (const qv::AutomationError&) {
    std::abort();  // what was read is written so that it reads again
  }
  if (again.AllControls().size() != def.AllControls().size() || again.userProperties != def.userProperties) std::abort();
  try {
    qv::outlook::BuildPages(def);
  } catch (const qv::AutomationError&) {
    // A control kind the forms library lacks, a property it refuses: an error, not a fault.
  }
  return 0;
}
