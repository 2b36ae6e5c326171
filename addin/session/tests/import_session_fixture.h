#pragma once
// A started session on the shipped default folder set that runs a database
// import's two writing steps as the import runs them, over a sample
// database the test writes.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "addin/session/addin_session.h"
#include "addin/sync/access_import_steps.h"
#include "addin/sync/test_support/import_sample_tables.h"
#include "platform/automation/object.h"

namespace qv::session::test {

// What an import shows, kept; every question answered OK, cancelled only
// once the test asks for it.
class KeptImportProgress : public sync::ImportProgress {
 public:
  void SetStatus(const std::string& text) override {
    statuses.push_back(text);
    if (onStatus) onStatus(text);
  }
  void SetProgress(long, long) override {}
  void DoEvents() override {}
  bool CancelRequested() override { return cancel; }
  std::int32_t ShowMessage(const std::string& text, std::int32_t) override {
    messages.push_back(text);
    return 1;
  }
  std::vector<std::string> statuses;
  std::vector<std::string> messages;
  // Called with each status as it is set.
  std::function<void(const std::string&)> onStatus;
  bool cancel = false;
};

// A table of the import set: its name (the alias of its folder) and key.
struct ImportSetTable {
  const char* table;
  const char* key;
};

class ImportSessionTest : public StartedSessionTest {
 protected:
  // One run of the two steps over the database at `path`: each table of the
  // set opened by name and filtered to its key, in the order given, then
  // the links.
  sync::ImportStepEnd RunImportSteps(const std::string& path, std::initializer_list<ImportSetTable> set,
                                     const std::vector<sync::ImportLink>& links, bool checkExisting) {
    sync::test::SampleDatabase database(path);
    std::vector<sync::ImportTable> tables;
    for (const ImportSetTable& t : set) {
      const Variant cls = CallMember(clientObject, "GetFolderClassByAlias", {Variant(std::string(t.table))});
      LetMember(cls, "ConnectKeyField", Variant(std::string(t.key)));
      tables.push_back({t.table, t.table, cls, Folder(t.table), t.key, database.Columns(t.table)});
    }
    sync::ImportRun run{database, progress, checkExisting, tables, links, {}, {}};
    AddinSession& product = *connect.Session();
    for (const sync::ImportTable& table : tables) {
      std::shared_ptr<ado::Recordset> rows = database.OpenTable(table.table);
      rows->SetFilter(Variant("[" + table.keyField + "] <> Null"));
      const sync::ImportStepEnd end = product.ImportRecords().ImportRows(table, *rows, run);
      if (end != sync::ImportStepEnd::Done) return end;
    }
    return product.ImportLinks().CreateLinks(run);
  }

  // The items of the folder of that alias, as the client counts them.
  long Count(const std::string& alias) { return GetMember(GetMember(Folder(alias), "Items"), "Count").ToLong(); }

  KeptImportProgress progress;
};

}  // namespace qv::session::test
