/*
 * Fetches the items selected in a mail view by driving the client's own interface through
 * late-bound calls. For a view control the Selection is asked first; if that gives no object, its
 * Forward is run while the shared capture state in General is switched on, and the items are
 * rebuilt from the captured forward's attachments. For a folder, the explorer is moved there,
 * Select All is executed, the Selection is read and the earlier folder is set again. Failed steps
 * mostly turn into Nothing and are tested for later. The first path ends in an empty collection,
 * the second in Nothing.
 */
#include "addin/mail/selection_helpers.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kSelectAllId = 756;
constexpr std::int32_t kDeletedItemsFolder = 3;

// Makes a new collection on each call, so resetting the capture never empties one that was already
// handed to a caller.
Variant NewCollection() { return Variant(std::static_pointer_cast<Object>(Collection::Create())); }

}  // namespace

void SelectionHelpers::ClearCapture() {
  if (runtime::GeneralState* general = n_.objects.General.get()) {
    general->GetItemFromViewControl = false;
    general->Items = NewCollection();
  }
}

Variant SelectionHelpers::GetViewControlItems(const Variant& givenControl, const Variant& givenItem) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "GetViewControlItems");
  Variant result = Variant::Nothing();
  Variant control = givenControl;
  Variant item = givenItem;
  try {
    // The active window is consulted only when both arguments are absent; a given control wins
    // over a given item.
    if (!control.HoldsObject() && !item.HoldsObject()) {
      const Variant inspector = CallMember(n_.objects.Application, "ActiveInspector");
      if (inspector.HoldsObject()) item = GetMember(inspector, "CurrentItem");
    }
    if (!control.HoldsObject() && item.HoldsObject()) control = n_.viewControls.FirstViewControl(item);
    if (control.HoldsObject()) {
      runtime::GeneralState& general = runtime::RequireGeneral(n_.objects);
      // Must be on, with a fresh list, before Forward runs below: RebuiltFromForward takes entry 1
      // of Items, which would otherwise be a leftover of an earlier capture.
      general.GetItemFromViewControl = true;
      general.Items = NewCollection();
    }
  } catch (const AutomationError& e) {
    // Dropping the control skips the whole selection step, so after the message the caller still
    // gets an empty collection.
    control = Variant::Nothing();
    runtime::ShowStandardError(n_.boxes, "GetViewControlItems", e);
  }
  if (control.HoldsObject()) {
    result = ValueOr([&] { return CallMember(control, "Selection"); }, Variant::Nothing());
    // Reached both when Selection raised and when it returned no object, since ValueOr turns the
    // error into Nothing.
    if (!result.HoldsObject()) {
      Try([&] { CallMember(control, "Forward"); });
      // Switched off before the rebuild, so the capture spans the Forward call and not the items
      // that RebuiltFromForward creates. Items itself must stay until the rebuild has read it.
      if (runtime::GeneralState* general = n_.objects.General.get()) general->GetItemFromViewControl = false;
      result = RebuiltFromForward();
    }
    modQVL::DoEvents(n_.tracer);
  }
  ClearCapture();
  if (!result.HoldsObject()) result = NewCollection();
  return result;
}

Variant SelectionHelpers::RebuiltFromForward() {
  Variant result = NewCollection();
  runtime::GeneralState* general = n_.objects.General.get();
  if (!general) return result;
  // Collections count from 1, so this is the first captured item. If nothing was captured the
  // error becomes Nothing, the attachment list stays empty and the method returns before making a
  // folder.
  const Variant forward = ValueOr([&] { return CallMember(general->Items, "Item", {Variant::Long(1)}); },
                                  Variant::Nothing());
  const Variant attachments = ValueOr([&] { return GetMember(forward, "Attachments"); }, Variant::Nothing());
  const std::vector<Variant> each = ValueOr([&] { return attachments.HoldsObject() ? attachments.AsObject()->Enumerate() : std::vector<Variant>(); }, std::vector<Variant>());
  if (each.empty()) return result;
  std::unique_ptr<win::PrivateTempFolder> temp;
  try {
    temp = std::make_unique<win::PrivateTempFolder>("quorvel-forward-");
  } catch (const AutomationError&) {
    return result;
  }
  const Variant deleted = ValueOr(
      [&] {
        return CallMember(GetMember(n_.objects.Application, "Session"), "GetDefaultFolder",
                          {Variant::Long(kDeletedItemsFolder)});
      },
      Variant::Nothing());
  int number = 0;
  for (const Variant& attachment : each) {
    // A name of its own for each: two forwarded items of one name never
    // meet, and no name from the mail reaches the file system.
    const std::string file = temp->File(std::to_string(++number) + ".msg");
    // The number rises even when a save fails: if the second of three attachments cannot be saved,
    // the files used are 1.msg and 3.msg. One bad attachment does not stop the others.
    if (Try([&] { CallMember(attachment, "SaveAsFile", {Variant(file)}); })) {
      const Variant made =
          ValueOr([&] { return CallMember(n_.objects.Application, "CreateItemFromTemplate", {Variant(file), deleted}); },
                  Variant::Nothing());
      // An item joins the result only after its own Save succeeded, so the result can hold fewer
      // items than the forward had attachments.
      if (made.HoldsObject() && Try([&] { CallMember(made, "Save"); })) Try([&] { CallMember(result, "Add", {made}); });
    }
    // The overload with an error code does not throw, so a file that cannot be deleted does not
    // end the loop.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    modQVL::DoEvents(n_.tracer);
  }
  return result;
}

Variant SelectionHelpers::GetFolderItems(const Variant& given) {
  if (!n_.objects.ClientObject.HoldsObject()) {
    modQVL::TraceExecution(n_.tracer, "ClientObject", "GetFolderItems", "Initialize");
    return Variant::Nothing();
  }
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "GetFolderItems");
  Variant result = Variant::Nothing();
  const Variant explorer = ValueOr([&] { return CallMember(n_.objects.Application, "ActiveExplorer"); }, Variant::Nothing());
  // Read before the explorer is moved, because it is both the default folder and the one to go
  // back to.
  const Variant before = ValueOr([&] { return GetMember(explorer, "CurrentFolder"); }, Variant::Nothing());
  const Variant folder = given.HoldsObject() ? given : before;
  if (folder.HoldsObject()) {
    Try([&] { LetMember(explorer, "CurrentFolder", folder); });
    const Variant bars = ValueOr([&] { return GetMember(explorer, "CommandBars"); }, Variant::Nothing());
    const Variant bar = ValueOr([&] { return CallMember(bars, "Item", {Variant("Edit")}); }, Variant::Nothing());
    // The "Edit" bar of the explorer, else wherever the menus hold Select
    // All (the "Edit" menu of the menu bar).
    Variant control = ValueOr(
        [&] {
          return CallMember(GetMember(bar, "Controls"), "FindControl",
                            {Variant::Missing(), Variant::Long(kSelectAllId), Variant::Missing(), Variant::Missing(),
                             Variant(true)});
        },
        Variant::Nothing());
    // Also tried when the first search raised. Arguments go by position, so Missing holds the
    // places around the control id.
    if (!control.HoldsObject()) {
      control = ValueOr(
          [&] {
            return CallMember(bars, "FindControl",
                              {Variant::Missing(), Variant::Long(kSelectAllId), Variant::Missing(), Variant::Missing()});
          },
          Variant::Nothing());
    }
    if (control.HoldsObject()) {
      Try([&] { CallMember(control, "Execute"); });
      // Read while the folder is still shown; once the explorer goes back, Selection would refer
      // to the other view.
      result = ValueOr([&] { return GetMember(explorer, "Selection"); }, Variant::Nothing());
    }
    // Runs whether or not Select All was found, as the explorer may have been moved already.
    Try([&] { LetMember(explorer, "CurrentFolder", before); });
    modQVL::DoEvents(n_.tracer);
  }
  return result;
}

}  // namespace qv::mail
