/*
 * Removes one link from an item's records or adds a link for each selected item, then has the
 * links rebuilt. The records work on the item behind a wrapper, while the rebuild gets whatever
 * the caller passed. Errors in finding the item or in the rebuild are shown under the calling
 * procedure's name, and stored links that cannot be read end the work before the rebuild.
 */
#include "addin/commands/link_commands.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::modCommandBar {

namespace {


// A wrapper of the program ("cls...") stands for its item.
Variant LinkCommandsItemOf(const Variant& itemOrWrapper) {
  if (itemOrWrapper.HoldsObject() && vb::Like(LowerAscii(itemOrWrapper.AsObject()->TypeName()), "cls*")) {
    return runtime::RequireAddinObject<runtime::WrapperFace>(itemOrWrapper).ClassItem();
  }
  return itemOrWrapper;
}

}  // namespace

void LinkCommands::Rebuild(const Variant& itemOrWrapper, const char* procedure) {
  if (auto error = CaughtError([&] { n_.rebuild.UpdateQvLinks(itemOrWrapper, false, false); })) {
    runtime::ShowStandardError(n_.boxes, procedure, *error);
  }
}

links::LinkUpdate LinkCommands::RemoveLink(const Variant& itemOrWrapper, const std::string& entryId) {
  modQVL::TraceScope trace(n_.tracer, "modCommandBar", "RemoveLink");
  Variant item = Variant::Nothing();
  if (auto error = CaughtError([&] { item = LinkCommandsItemOf(itemOrWrapper); })) {
    runtime::ShowStandardError(n_.boxes, "RemoveLink", *error);
    return links::LinkUpdate::Unchanged;
  }
  if (!item.HoldsObject()) return links::LinkUpdate::Unchanged;
  const links::LinkUpdate update = n_.records.RemoveLinkByID(item, entryId);
  if (update == links::LinkUpdate::StoredLinksUnreadable) {
    runtime::ShowMessage(n_.boxes, kUnreadableLinksPrompt, win::mb::Exclamation);
    return update;
  }
  // Runs for an Unchanged result too, so the rebuild does not depend on a link having been found.
  Rebuild(itemOrWrapper, "RemoveLink");
  return update;
}

std::int32_t LinkCommands::AddLinks(const Variant& itemOrWrapper, const std::vector<Variant>& selected) {
  modQVL::TraceScope trace(n_.tracer, "modCommandBar", "AddLinks");
  Variant item = Variant::Nothing();
  if (auto error = CaughtError([&] { item = LinkCommandsItemOf(itemOrWrapper); })) {
    runtime::ShowStandardError(n_.boxes, "AddLinks", *error);
    return 0;
  }
  if (!item.HoldsObject()) return 0;
  std::int32_t added = 0;
  for (const Variant& linked : selected) {
    // Declared inside the loop, so an item whose EntryID cannot be read passes "" and not the id
    // of the item before it.
    std::string entryId;
    Try([&] { entryId = GetMember(linked, "EntryID").ToString(); });
    const links::LinkUpdate update = n_.records.AddLinkByID(item, entryId);
    if (update == links::LinkUpdate::StoredLinksUnreadable) {
      runtime::ShowMessage(n_.boxes, kUnreadableLinksPrompt, win::mb::Exclamation);
      // Links added before this one stay counted: if the second of three meets unreadable links,
      // the result is at most 1.
      return added;
    }
    // Three selected items of which one gives Unchanged count as 2.
    if (update == links::LinkUpdate::Changed) ++added;
  }
  Rebuild(itemOrWrapper, "AddLinks");
  return added;
}

}  // namespace qv::modCommandBar
