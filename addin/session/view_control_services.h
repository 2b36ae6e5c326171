#pragma once
// The view controls of the item windows' forms (controls::ViewControls) as
// the session makes them: the folder model's paths by alias, the item's
// link list and the tab-control wrapper among the Controls of the item's
// open wrapper.
#include <string>

#include "addin/controls/view_controls.h"
#include "addin/folders/folder_model.h"
#include "addin/links/link_lists.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"

namespace qv::session {

class SessionViewControlSources : public controls::ViewControlSources {
 public:
  SessionViewControlSources(folders::FolderModel& model, links::LinkLists& lists, runtime::OpenItems& openItems,
                            runtime::MessageBoxes& boxes)
      : model_(model), lists_(lists), openItems_(openItems), boxes_(boxes) {}
  std::string FolderPathByAlias(const std::string& alias) override;
  std::string QuorvelLinks(const Variant& item, const std::string& alias) override;
  // GetControlsClassByType(item, "clsMultiPage", 1)'s member; Nothing when
  // the item is not open or its wrapper keeps none.
  Variant MultiPageOf(const Variant& item) override;

 private:
  folders::FolderModel& model_;
  links::LinkLists& lists_;
  runtime::OpenItems& openItems_;
  runtime::MessageBoxes& boxes_;
};

struct ViewControlSessionParts {
  folders::FolderModel& folderModel;
  inspectors::FolderClassesByAlias& folderClasses;
  links::LinkLists& lists;
  runtime::ItemIdentity& identity;
  runtime::OpenItems& openItems;
  runtime::FieldPrefix& prefix;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

struct SessionViewControls {
  explicit SessionViewControls(const ViewControlSessionParts& p)
      : sources(p.folderModel, p.lists, p.openItems, p.boxes),
        views({sources, p.folderClasses, p.identity, p.prefix, p.boxes, p.tracer}) {}
  SessionViewControls(const SessionViewControls&) = delete;
  SessionViewControls& operator=(const SessionViewControls&) = delete;

  SessionViewControlSources sources;
  controls::ViewControls views;
};

}  // namespace qv::session
