#pragma once
// The item window's link commands: the remove-link command takes the chosen
// link out of the item's link recordset, and the command that adds the
// selected items as links adds each by its EntryID; each then has the
// item's link fields rebuilt from the recordset (UpdateQvLinks).
//
// Links stored on the item that cannot be read are left as they are: the
// command changes nothing, does not rebuild (a rebuild from an empty
// recordset would empty the link list as well) and tells the user.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

// What the commands ask of the links' link rebuild.
class LinkFieldsRebuild {
 public:
  virtual ~LinkFieldsRebuild() = default;
  // UpdateQvLinks(item, noSave, force): True when it ran to the end.
  virtual bool UpdateQvLinks(const Variant& item, bool noSave, bool force) = 0;
};

// What the user is told when the item's stored links cannot be read.
inline constexpr const char* kUnreadableLinksPrompt =
    "The links stored on this item cannot be read. They have been left as they are.";

struct LinkCommandNeighbours {
  links::LinkRecords& records;
  LinkFieldsRebuild& rebuild;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class LinkCommands {
 public:
  explicit LinkCommands(const LinkCommandNeighbours& neighbours) : n_(neighbours) {}

  // The remove-link command on the item (a wrapper stands for its item):
  // RemoveLinkByID, then UpdateQvLinks(item, False, False). Traced as
  // "modCommandBar" / "RemoveLink"; a failure is shown in the standard form
  // ("RemoveLink - ...").
  links::LinkUpdate RemoveLink(const Variant& item, const std::string& entryId);

  // The command that adds the selected items as links: AddLinkByID with the
  // EntryID of each (items without one are passed over), then one
  // UpdateQvLinks(item, False, False). Traced as "modCommandBar" /
  // "AddLinks"; a failure is shown in the standard form ("AddLinks - ...").
  // Answers how many links were added.
  std::int32_t AddLinks(const Variant& item, const std::vector<Variant>& selected);

 private:
  void Rebuild(const Variant& itemOrWrapper, const char* procedure);

  LinkCommandNeighbours n_;
};

}  // namespace qv::modCommandBar
