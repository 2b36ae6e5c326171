#pragma once
// What a bound control's Tag asks of its wrapper, read the way each wrapper
// reads it: by whole key (modQVL::GetValueFromDelim: ";"-separated
// "key=value" elements, the key in any case, the first match wins, an
// element without "=" yields its own key), by a part's first characters, by
// a text the Tag contains, or as the whole Tag. The list keys, the button
// commands and the view-control keys have readers of their own
// (list_control_tag.h, button_tag_actions.h, view_controls.h); these are
// the rest. Nothing here changes a control.
#include <string>
#include <string_view>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"

namespace qv::controls {

// A text box's or check box's Journal flag: a ";"-part of the Tag whose
// first seven characters are "JOURNAL" in any case ("JournalEntry=1").
bool TagAsksForJournal(std::string_view tag);

// Whether binding fills a combo box at open by its Tag: the whole key
// "Preload" read as a Boolean, `preloadDefault` (the parameter "PreLoad
// PickLists") when the key is absent; a value that is no Boolean ("Yes",
// the bare key) asks for the list.
bool PreloadedAtOpen(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag,
                     bool preloadDefault);

// Whether the Tag leaves a combo box's list to binding, so that its first
// drop-down does not load it: never for a Tag with a "Folder" value; else
// the whole key "Preload" read as a Boolean (`preloadDefault` when absent),
// and a value that is no Boolean leaves it to the drop-down.
bool PreloadedForDropDown(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag,
                          bool preloadDefault);

// A combo box's bound field: the whole key "BoundField", read only when the
// Tag holds "BoundField" in any case; empty for none.
std::string ComboBoundField(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag);

// A text box on the users folder's form whose Tag is exactly "To" copies
// its text into the user's FullName.
bool CopiesIntoFullName(std::string_view tag);

// A text box whose Tag holds "confirmphone" (any case) takes no typing.
bool RefusesTyping(std::string_view tag);

// A text box whose whole key "Action" is "HYPERLINK" (any case) opens the
// linked contact its text names (ClientObject.GetCustomActionByTag).
bool IsHyperlinkAction(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag);

// What a command button does with its linked item when its Tag runs no
// command: the whole key "Action", empty or "open" opens it, "delete"
// deletes it (any case), any other value leaves it.
enum class ButtonFallback { Open, Delete, Nothing };
ButtonFallback ButtonFallbackOf(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag);

// What the item chosen in a search window does besides the field copy
// (ReturnValueFromTag), read from the Tag of the control that opened the
// window with its blanks removed and in lower case: "link=true" links a
// chosen contact; "linkkey=" names, by the whole key "LinkKey", the field
// that takes the chosen item's "<EntryID>;<StoreID>".
struct SearchReturnTag {
  bool link = false;
  std::string linkKey;
};
SearchReturnTag ReadSearchReturnTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                                    const std::string& tag);

// The keys that name a control's linked item (GetLinkedItemFromControl),
// all whole keys: the field holding its search key or EntryID ("LinkField",
// else "LinkKey"), a primary-key field ("BoundField"), and the folder to
// search ("Alias", else "Folder").
struct LinkedItemTag {
  std::string linkField;
  std::string boundField;
  std::string alias;
};
LinkedItemTag ReadLinkedItemTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag);

}  // namespace qv::controls
