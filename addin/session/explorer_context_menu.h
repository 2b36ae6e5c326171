#pragma once
// The take-over of the client's built-in commands that make an appointment,
// a meeting request, a task or a journal entry for the items selected in a
// folder view (clsExplorer's ContextMenuSetup), and of the letter command of
// contact folders. Each control keeps being the client's own; it gets a Tag
// that names the product's command and a button wrapper that belongs to the
// explorer wrapper, so its click reaches the command dispatcher. Every step
// is passed over when it fails; nothing is reported.
#include <cstdint>

#include "addin/session/explorer_bars_window.h"
#include "platform/automation/variant.h"

namespace qv::runtime {
class Translator;
struct SessionObjects;
}  // namespace qv::runtime

namespace qv::session {

// A context-menu command taken over: its Id and the Tag it gets (empty:
// the control keeps its own).
struct ContextMenuTakeOver {
  std::int32_t id;
  const char* tag;
};
inline constexpr ContextMenuTakeOver kContextMenuTakeOvers[] = {
    {5433, "Alias=Appointments;Action=Add"},
    {1980, "Alias=Appointments;Action=Add;Type=Request"},
    {1979, "Alias=Tasks;Action=Add"},
    {5677, "Alias=Journals;Action=Add"},
    {5671, ""},
};
// The letter command of contact folders, noticed while the user works in a
// folder view.
inline constexpr std::int32_t kLetterToContactId = 1978;
inline constexpr const char* kContextMenuBar = "Context Menu";

class ExplorerContextMenu {
 public:
  // `objects` gives the client's Application (its active explorer).
  ExplorerContextMenu(const runtime::SessionObjects& objects, ExplorerBarBuilders& builders,
                      runtime::Translator& translator)
      : objects_(objects), builders_(builders), translator_(translator) {}

  // ContextMenuSetup: when the active explorer carries the bar "Quorvel",
  // the commands of kContextMenuTakeOvers found among its bars are tagged
  // and wrapped for the window's wrapper. The window is marked done in any
  // case, so it is not tried again.
  void ContextMenuSetup(ExplorerBarsWindow& window);

  // The selection handler's step: in the default window, once, as soon as
  // the active explorer has the bar named by the translation of "Context
  // Menu", runs ContextMenuSetup. True when it ran.
  bool SetupWhenReady(ExplorerBarsWindow& window);

  // The Activate handler's step: in the default window, while it holds no
  // letter command and its current folder's default message class is like
  // "IPM.Contact*", takes the letter command of the window's bars over. True
  // when it was taken over now.
  bool TakeOverLetterCommand(ExplorerBarsWindow& window);

 private:
  Variant ActiveExplorerBars();

  const runtime::SessionObjects& objects_;
  ExplorerBarBuilders& builders_;
  runtime::Translator& translator_;
};

}  // namespace qv::session
