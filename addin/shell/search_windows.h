#pragma once
// clsGeneral.LoadVBForm as the session state object hands it on: the search
// windows, which the add-in's session makes over the explorer windows, the
// folder set and the command bars (all above the shell).
#include <string>

#include "platform/automation/variant.h"

namespace qv::shell {

class SearchWindows {
 public:
  virtual ~SearchWindows() = default;
  // LoadVBForm(oItem, clsParentItem, sFormName, sFolderName, oControl); the
  // last two by reference. Always False.
  virtual bool LoadVBForm(const Variant& item, const Variant& parentItem, const std::string& formName,
                          std::string& folderAlias, Variant& control) = 0;
};

}  // namespace qv::shell
