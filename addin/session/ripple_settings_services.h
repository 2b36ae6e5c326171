#pragma once
// What the ripple settings (ClientObject.RippleFields) reach of the session:
// the parameter store and the folder of the item in the active item window.
#include <string>

#include "addin/parameters/parameter_store.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_set_view.h"
#include "addin/sync/ripple_fields.h"

namespace qv::session {

class SessionRippleSettingsServices : public sync::RippleSettingsNeighbours {
 public:
  SessionRippleSettingsServices(modQVL::ExecutionLog& tracer, parameters::ParameterSession& parameters,
                                runtime::SessionObjects& objects, stores::FolderSet& folderSet)
      : tracer_(tracer), parameters_(parameters), objects_(objects), folderSet_(folderSet) {}

  modQVL::ExecutionLog& Tracer() override { return tracer_; }
  std::string ParameterValue(const std::string& name) override;
  std::string ActiveItemFolderAlias() override;

 private:
  modQVL::ExecutionLog& tracer_;
  parameters::ParameterSession& parameters_;
  runtime::SessionObjects& objects_;
  stores::FolderSet& folderSet_;
};

}  // namespace qv::session
