#pragma once
// The folder-definition table's tests: a folder model over the store
// builder's profile (its root "Quorvel" with the root marker and a dozen
// system folders), the stores of the table over the store session's own
// search and root test, field access straight through CDO, and the rights
// check answered by the test.
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_definition_store.h"
#include "addin/folders/folder_load_session.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/root_test.h"
#include "addin/stores/store_folders.h"
#include "platform/ado/recordset.h"

namespace qv::folders::test {

// Field access through the CDO message itself: named properties by name,
// properties by the decimal text of their tag; the client item through the
// NameSpace. Records whether the tracer's switch was on at each read.
class CdoMessageFields : public DefinitionMessageFields {
 public:
  explicit CdoMessageFields(runtime::SessionObjects& objects, modQVL::ExecutionLog& tracer)
      : objects_(objects), tracer_(tracer) {}
  std::vector<bool> loggingAtRead;
  // When set, what the store gives back for the table's property.
  std::function<Variant(const std::string&)> readBack;
  Variant MAPIFieldValue(const Variant& message, const std::string& name) override;
  bool MAPIFieldExists(const Variant& message, const std::string& name) override;
  Variant MapiMessage2OutlookItem(const Variant& message) override;
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override;
  Variant FormFieldValue(const Variant& item, const std::string& name) override;

 private:
  runtime::SessionObjects& objects_;
  modQVL::ExecutionLog& tracer_;
};

class AllowCacheRights : public FolderCacheRights {
 public:
  bool allow = true;
  bool MayWriteFolderCache() override { return allow; }
};

// The session start's side of the load: the cancel flag, the online state
// and the public folder the test gives; the language checks and script runs
// it is asked for.
class LoadSessionFake : public FolderLoadSession {
 public:
  bool cancel = false;
  // Set on the n-th question for the flag (1 = the first), 0: never.
  int cancelAtQuestion = 0;
  int questions = 0;
  bool online = true;
  Variant publicFolder = Variant::Nothing();
  std::vector<Variant> languageChecks;
  struct ScriptRun {
    bool online;
    std::string storeLocation;
  };
  std::vector<ScriptRun> scripts;
  bool CancelRequested() override {
    if (++questions == cancelAtQuestion) cancel = true;
    return cancel;
  }
  void RequestCancel() override { cancel = true; }
  bool OnLine() override { return online; }
  Variant GetPublicFolder(const Variant&) override { return publicFolder; }
  void CheckFolderLanguage(const Variant& rootMarker) override { languageChecks.push_back(rootMarker); }
  void RunLoadFoldersScript(bool isOnline, const std::string& storeLocation) override {
    scripts.push_back({isOnline, storeLocation});
  }
};

class FolderTableTest : public FolderModelTest {
 protected:
  void SetUp() override;

  // A class of the model's set under its alias, with a FolderID unless
  // `folderId` is empty.
  FolderClassPtr AddClass(const std::string& alias, const std::string& folderId);
  // The root folder of the builder's profile as a client folder, made the
  // session's root.
  Variant UseRoot();
  // The property's text on a message of the store, "" when it has none.
  static std::string StoredText(const mapi::MessagePtr& message, const std::string& property);
  static void StoreText(const mapi::MessagePtr& message, const std::string& property, const std::string& text);
  // The first message of the folder with that subject (hidden or not).
  static mapi::MessagePtr MessageBySubject(const mapi::FolderPtr& folder, const std::string& subject, bool hidden);
  // The table stored in the property, nullptr when there is none.
  std::shared_ptr<ado::Recordset> StoredTable(const mapi::MessagePtr& message, const std::string& property);
  static std::vector<std::string> Aliases(ado::Recordset& table);
  static std::vector<std::string> Aliases(colFolders& set);
  // The texts of the system error log's lines (after the date and TAB).
  std::vector<std::string> ErrorLogTexts() const;

  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  stores::StoreFolders storeFolders{context, classes};
  stores::RootSearch rootSearch{context, storeFolders.conversion, storeFolders};
  CdoMessageFields fields{objects, tracer};
  AllowCacheRights rights;
  DefinitionStoreNeighbours tableNeighbours{tracer,      objects,    boxes,  translator, status,
                                            StoreSessionTest::neighbours, rootSearch, storeFolders, fields, rights};
  FolderDefinitionStores tables{model, tableNeighbours};
  LoadSessionFake loadSession;
};

}  // namespace qv::folders::test
