/*
 * Closes an item's window with its edits discarded once the wrapper reports the item unchanged.
 * The wrapper yields the item, an item not known to be saved is saved, and the helper then clears
 * the window's bars and closes it. The bars are handled first, while the window is still there.
 */
#include "addin/inspectors/unchanged_item_close.h"

#include "addin/inspectors/item_window_bars.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::mod2007 {

namespace {

constexpr std::int32_t kUnchangedDiscard = 1;  // olDiscard

void UnchangedCleanAndClose(modQVL::ExecutionLog& tracer, const Variant& item) {
  Variant window = Variant::Nothing();
  Try([&] { window = GetMember(item, "GetInspector"); });
  CleanUpCommandBars(tracer, window);
  Try([&] { CallMember(item, "Close", {Variant(kUnchangedDiscard)}); });
}

}  // namespace

void SaveAndCloseInspector(modQVL::ExecutionLog& tracer, const Variant& wrapper) {
  auto* w = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  // Test has a third outcome besides True and False, so a failed read of ItemChanged stops here
  // too.
  if (!w || Test([&] { return w->ItemChanged(); }) != Tri::False) return;
  Variant item = Variant::Nothing();
  if (!Try([&] { item = w->ClassItem(); }) || !item.IsObject() || !item.AsObject()) return;

  // A Saved that cannot be read counts as unsaved: the save then decides.
  if (Test([&] { return GetMember(item, "Saved").ToBool(); }) != Tri::True) {
    if (runtime::StoredEntryID(item).empty()) return;
    // A failure to lower the flag is ignored; only a failed Save ends the routine before the
    // discard.
    Try([&] { w->SetOpenEvent(false); });
    if (!Try([&] { CallMember(item, "Save"); })) return;
  }
  UnchangedCleanAndClose(tracer, item);
}

}  // namespace qv::mod2007
