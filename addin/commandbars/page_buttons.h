#pragma once
// The item bar's per-page buttons: whenever the selected tab page changes,
// the item window's Open, New, Link, Delete, View and Reply buttons are
// re-aimed at the folder of that page (captions, tool tips, Tags, visibility
// and enabled state), from the page's folder class and from the relation
// between the page's folder and the open item's folder. The command
// dispatcher reads the Tags written here ("QV Open;Alias=", "QV New;Alias="
// and "Quorvel Search;Alias=", each followed by a folder alias).
#include <string>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::modCommandBar {

// What the buttons ask of the folder model and the rights.
class PageButtonSources {
 public:
  virtual ~PageButtonSources() = default;
  // GetFolderClassProperty(alias, property) as text.
  virtual std::string FolderClassProperty(const std::string& alias, const std::string& property) = 0;
  // GetFolderByAlias.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  virtual bool MessageCanModify(const Variant& folder) = 0;
  virtual bool MessageCanCreate(const Variant& folder) = 0;
  virtual bool MessageCanDelete(const Variant& folder) = 0;
  // The system folder alias of "Field Changes".
  virtual std::string FieldChangesAlias() = 0;
};

struct PageButtonNeighbours {
  PageButtonSources& sources;
  inspectors::FolderClassesByAlias& folderClasses;
  runtime::Translator& translator;
  modQVL::ExecutionLog& tracer;
};

// SetCommandBarOpenItems(parent alias, page alias) on the item window's bar
// (`commandBar`, the wrapper's QVCommandBar). Every failing step is passed
// over.
void SetCommandBarOpenItems(const PageButtonNeighbours& n, const Variant& commandBar, const std::string& parentAlias,
                            const std::string& alias);
// SetCommandBarNewItems(parent alias, page alias). The Delete popup follows
// the user's right to delete in the page's folder, on every page.
void SetCommandBarNewItems(const PageButtonNeighbours& n, const Variant& commandBar, const std::string& parentAlias,
                           const std::string& alias);

}  // namespace qv::modCommandBar
