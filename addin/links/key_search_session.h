#pragma once
// The key-field search's neighbours as the session has them: clsGeneral's
// store location, the client's version, the language, the store
// classification and the folder conversions of the store session, item
// field access for link lists, Redemption for hidden items, and - from the
// parts above the links - the explorer windows and the folder sorting.
#include <string>

#include "addin/links/key_search_neighbours.h"
#include "addin/parameters/language_session.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/store_classification.h"

namespace qv::links {

// What the search asks of the add-in shell and the contact lookup's folder
// sorting.
class KeySearchShell {
 public:
  virtual ~KeySearchShell() = default;
  // Whether the explorer list holds at least one window.
  virtual bool ExplorerWindowsFollowed() = 0;
  // The folder sorting of the session (FolderSorting::SortFolderBy).
  virtual void SortFolderBy(const Variant& folder, const std::string& field) = 0;
};

class SessionKeySearchNeighbours : public KeySearchNeighbours {
 public:
  SessionKeySearchNeighbours(const runtime::SessionObjects& objects, stores::StoreClassification& classes,
                             stores::FolderConversion& conversion, runtime::ItemFields& fields,
                             modLanguage::LanguageSession& language, KeySearchShell& shell,
                             modQVL::ExecutionLog& tracer)
      : objects_(objects), classes_(classes), conversion_(conversion), fields_(fields), language_(language),
        shell_(shell), tracer_(tracer) {}

  // The empty text without clsGeneral.
  std::string StoreLocation() override;
  std::string OutlookVersion() override;
  std::string InterfaceLanguage() override { return language_.CurrentLanguage(); }
  bool SessionStarted() override { return objects_.SessionStarted; }
  bool ExplorerWindowsFollowed() override { return shell_.ExplorerWindowsFollowed(); }
  bool IsMailboxStore(const Variant& folder) override { return classes_.IsMailboxStore(folder); }
  Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) override {
    return conversion_.MapiFolder2OutlookFolder(cdoFolder);
  }
  Variant OutlookFolder2MapiFolder(const Variant& folder) override;
  Variant OutlookItem2MAPIMessage(const Variant& item) override;
  Variant MapiMessage2OutlookItem(const Variant& message) override;
  void SortFolderBy(const Variant& folder, const std::string& field) override { shell_.SortFolderBy(folder, field); }
  Variant LinkListOf(const Variant& item) override;
  Variant HiddenItemsOf(const Variant& folder) override;
  Variant CdoSession() override;
  Variant NameSpace() override;
  Variant MAPIUtils() override;

 private:
  const runtime::SessionObjects& objects_;
  stores::StoreClassification& classes_;
  stores::FolderConversion& conversion_;
  runtime::ItemFields& fields_;
  modLanguage::LanguageSession& language_;
  KeySearchShell& shell_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::links
