#pragma once
// The item bar's per-page buttons: whenever the selected tab page changes,
// the item window's Open, New, Link, Delete, View and Reply buttons are
// re-aimed at the folder of that page (captions, tool tips, Tags, visibility
// and enabled state), from the page's folder class and from the relation
// between the page's folder and the open item's folder. The command
// dispatcher reads the Tags written here ("QV Open;Alias=", "QV New;Alias="
// and "Quorvel Search;Alias=", each followed by a folder alias).
#include <map>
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

// The rights of one item window's pages, read once for each folder while
// the window is open: every change of page re-aims the buttons, and a
// person going back and forth between pages would read the same folders'
// permissions again each time (a table read for each right). A folder
// whose EntryID cannot be read, and a right that could not be read, are
// asked again next time; the rest goes to `inner`.
class PageRightsOnce : public PageButtonSources {
 public:
  explicit PageRightsOnce(PageButtonSources& inner) : inner_(inner) {}
  std::string FolderClassProperty(const std::string& alias, const std::string& property) override {
    return inner_.FolderClassProperty(alias, property);
  }
  Variant FolderByAlias(const std::string& alias) override { return inner_.FolderByAlias(alias); }
  bool MessageCanModify(const Variant& folder) override;
  bool MessageCanCreate(const Variant& folder) override;
  bool MessageCanDelete(const Variant& folder) override;
  std::string FieldChangesAlias() override { return inner_.FieldChangesAlias(); }

 private:
  enum class Right { Modify, Create, Delete };
  bool Kept(Right right, const Variant& folder);
  PageButtonSources& inner_;
  std::map<std::pair<Right, std::string>, bool> kept_;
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
