#include "addin/runtime/arrays.h"

#include <utility>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

namespace {

// ReDim Preserve output(0 To upper) on a one-dimensional array: elements
// kept, new ones Empty. A value that is no array becomes one. An array of
// another lower bound or shape cannot be resized keeping its contents (9).
void RedimPreserve(Variant& output, long upper) {
  if (!output.IsArray()) {
    output = Variant::MakeArray(std::vector<Variant>(static_cast<std::size_t>(upper + 1)));
    return;
  }
  SafeArray& array = output.ArrayMut();
  if (array.Dimensions() != 1 || array.lower[0] != 0) Raise(err::SubscriptOutOfRange);
  array.count[0] = upper + 1;
  array.data.resize(static_cast<std::size_t>(upper + 1));
}

}  // namespace

void Collection2Array(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const Variant& collection,
                      Variant& output) {
  TraceScope trace(tracer, "modQVL", "Collection2Array");
  try {
    if (!collection.IsObject() || collection.IsNothing()) return;
    std::vector<Variant> members = collection.AsObject()->Enumerate();
    if (members.empty()) return;
    RedimPreserve(output, 0);
    for (std::size_t i = 0; i < members.size(); ++i) {
      const Variant& member = members[i];
      if (member.IsNull() || vb::Trim(member.ToString()).empty()) continue;
      RedimPreserve(output, static_cast<long>(i));
      output.ArrayMut().data[i] = member;
    }
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(boxes, "Collection2Array", e);
  }
}

bool IsEmptyArray(const Variant& value) {
  if (!value.IsArray()) return true;
  try {
    value.AsArray().UBound();
    return false;
  } catch (const AutomationError&) {
    return true;
  }
}

}  // namespace qv::modQVL

namespace qv::modArrays {

void SelectionSortText(modQVL::ExecutionLog& tracer, Variant& list, const std::string& order) {
  modQVL::TraceScope trace(tracer, "modArrays", "SelectionSortText");
  try {
    bool ascending = vb::LCase(order) == "ascending";
    const SafeArray& view = list.AsArray();
    long lower = view.LBound(), upper = view.UBound();
    auto keyAt = [&](long index) { return vb::LCase(list.AsArray().data[list.AsArray().Offset(index)].ToString()); };
    for (long p = lower; p < upper; ++p) {
      long chosen = p;
      std::string key = keyAt(p);
      for (long q = p + 1; q <= upper; ++q) {
        std::string candidate = keyAt(q);
        if (ascending ? candidate < key : candidate > key) {
          chosen = q;
          key = std::move(candidate);
        }
      }
      SafeArray& array = list.ArrayMut();
      Variant& atP = array.data[array.Offset(p)];
      Variant& atChosen = array.data[array.Offset(chosen)];
      Variant previous = atP;
      atP = Variant(atChosen.ToString());
      atChosen = std::move(previous);  // when chosen is p this puts the element back as it was
    }
  } catch (const AutomationError& e) {
    throw AutomationError(e.Number(), "modArrays.SelectionSortText", e.Description());
  }
}

}  // namespace qv::modArrays
