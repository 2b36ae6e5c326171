/*
 * Runs a database import as one guarded sequence: the person picks tables, ScanTables keeps those
 * with a folder class and a key column, DiscoverLinks finds the columns that point at other
 * folders, and CheckForms probes whether the folders' forms can hold them. Only after two
 * questions do the records step, table by table, and then the links step get to work. The order
 * matters, since the links and the form checks build on the key field ScanTables settles for each
 * table. The session is reached through the neighbours object, and every return after the table
 * dialog ends the status window.
 */
#include "addin/sync/access_import.h"

#include <utility>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

namespace {

constexpr const char* kCrLf = "\r\n";
// Answers of Box that Run compares against.
constexpr std::int32_t kYes = 6;
constexpr std::int32_t kNo = 7;
constexpr std::int32_t kCancel = 2;

bool SameNoCase(const std::string& a, const std::string& b) { return vb::LCase(a) == vb::LCase(b); }

// Whether the table's name followed by ";" occurs in the list (without
// regard to case).
bool Listed(const std::string& list, const std::string& table) {
  // The semicolon belongs to the match, so the last name of a list needs one too:
  // "Companies;Contacts;" lists "contacts", while "Companies;Contacts" does not.
  return vb::InStr(vb::LCase(list), vb::LCase(table + ";")) > 0;
}

// The catalogue's spelling of a column, empty when the table has none.
std::string ColumnOf(const std::vector<ado::ColumnInfo>& columns, const std::string& name) {
  // An empty name would otherwise be compared with every column. The catalogue's spelling is what
  // callers keep, since DiscoverLinks later compares it exactly.
  if (name.empty()) return {};
  for (const ado::ColumnInfo& c : columns) {
    if (SameNoCase(c.name, name)) return c.name;
  }
  return {};
}

std::string BlanksRemoved(const std::string& text) { return vb::Replace(text, " ", ""); }

std::string AssociationRule(std::string key) {
  // For example, "qvCompanyAssociationID" becomes "qvCompanyID"; a key without that ending is left
  // alone.
  if (vb::Like(key, "qv*AssociationID")) key = vb::Replace(key, "AssociationID", "ID");
  return key;
}

// Ends the run's status window however the run ends.
class StatusWindowEnd {
 public:
  explicit StatusWindowEnd(AccessImportNeighbours& n) : n_(n) {}
  // Try holds back an error of EndStatusWindow, because an exception leaving a destructor would
  // end the program.
  ~StatusWindowEnd() { Try([&] { n_.EndStatusWindow(); }); }
  StatusWindowEnd(const StatusWindowEnd&) = delete;
  StatusWindowEnd& operator=(const StatusWindowEnd&) = delete;

 private:
  AccessImportNeighbours& n_;
};

}  // namespace

std::string ImportKeyNames::TableKey(const std::string& singularOfTable) { return "qv" + singularOfTable + "ID"; }

// The words are joined before the blanks go: "Sales" and "Order" give "qvSalesOrderID", where
// TableKey("Sales Order") gives "qvSales OrderID".
std::string ImportKeyNames::FolderKey(const std::vector<std::string>& singularWords, bool associationRule) {
  std::string key = "qv";
  for (const std::string& w : singularWords) key += w;
  key = BlanksRemoved(key + "ID");
  return associationRule ? AssociationRule(key) : key;
}

// "Contact" and "Company" give "qvContacttoCompanyID"; the order of the two matters.
std::string ImportKeyNames::AssociationKey(const std::string& singularFirst, const std::string& singularSecond) {
  return AssociationRule(BlanksRemoved("qv" + singularFirst + "to" + singularSecond + "ID"));
}

std::string ImportKeyNames::SecondKey(const std::string& folderKey) {
  // The size test comes first so that the subtraction cannot wrap round. "qvCompanyID" becomes
  // "qvCompany2ID"; a key without a final "ID" simply gets "2ID" added.
  if (folderKey.size() >= 2 && folderKey.compare(folderKey.size() - 2, 2, "ID") == 0) {
    return folderKey.substr(0, folderKey.size() - 2) + "2ID";
  }
  return folderKey + "2ID";
}

std::string AccessImport::FolderKeyOf(const std::string& alias) {
  std::vector<std::string> words;
  for (const std::string& w : vb::Split(alias, " ")) words.push_back(n_.Singular(w));
  return ImportKeyNames::FolderKey(words, true);
}

// Candidates are tried from the most specific to the most general and the first one present wins.
// A return inside the lambda leaves only the lambda, with the result already in found. One Try
// covers the whole search, so an error also skips the candidates after it.
std::string AccessImport::GetImportKeyField(const std::string& table, const std::vector<ado::ColumnInfo>& columns) {
  std::string found;
  // Errors inside are passed over: a step that fails finds nothing.
  Try([&] {
    const std::string tableKey = ImportKeyNames::TableKey(n_.Singular(table));
    found = ColumnOf(columns, tableKey);
    if (!found.empty()) return;
    const Variant folderClass = n_.FolderClass(table);
    if (auto* face = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass)) {
      std::string candidate;
      // A class that joins two folders is keyed by their two names, and further associations are
      // not looked at; with fewer than two, the key comes from the class's alias.
      if (face->Associations.size() >= 2) {
        candidate = ImportKeyNames::AssociationKey(n_.Singular(face->Associations[0]),
                                                   n_.Singular(face->Associations[1]));
      } else {
        candidate = FolderKeyOf(face->FolderAlias());
      }
      found = ColumnOf(columns, candidate);
      if (!found.empty()) return;
    }
    // Reached also when the table has no folder class, so these two names work for any table.
    found = ColumnOf(columns, "FullName");
    if (found.empty()) found = ColumnOf(columns, "qvKeyField");
  });
  return found;
}

std::vector<ImportTable> AccessImport::ScanTables(ImportDatabase& database, const std::vector<std::string>& chosen,
                                                  const std::string& includeTables, const std::string& excludeTables,
                                                  std::string& message) {
  std::vector<ImportTable> set;
  std::string missingKeys;
  std::string sharedKeys;
  // The set follows the database's order of tables, not the order in which the person chose them.
  // That order also decides which of two tables sharing a key is kept.
  for (const std::string& table : database.TableNames()) {
    bool isChosen = false;
    for (const std::string& alias : chosen) isChosen = isChosen || SameNoCase(alias, table);
    if (!isChosen) continue;
    const Variant folderClass = n_.FolderClass(table);
    auto* face = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
    // A table without a folder class drops out silently, as do those the two lists leave out; only
    // key problems are reported.
    if (!face) continue;
    if (!excludeTables.empty() && Listed(excludeTables, table)) continue;
    if (!includeTables.empty() && !Listed(includeTables, table)) continue;
    const std::vector<ado::ColumnInfo> columns = database.Columns(table);
    const std::string key = GetImportKeyField(table, columns);
    const std::string alias = face->FolderAlias();
    if (key.empty()) {
      // The line names the folder key the person could add, for example "qvCompanyID" for
      // "Companies".
      missingKeys += T(ImportValue(alias) + ": " + ImportValue(FolderKeyOf(alias))) + kCrLf;
      continue;
    }
    face->ConnectKeyField = key;
    // Key fields must differ within the set. If two tables both fall back on "FullName", the first
    // is kept and the second reported. At most one earlier entry can match, and the pointer is
    // used only before the next push_back.
    const ImportTable* earlier = nullptr;
    for (const ImportTable& t : set) {
      if (SameNoCase(t.keyField, key)) earlier = &t;
    }
    if (earlier) {
      // The person chose this table: say why it cannot come along.
      sharedKeys += T(ImportValue(table) + ": " + ImportValue(key) + " is also the key of " + ImportValue(earlier->table)) +
                    kCrLf;
      continue;
    }
    ImportTable entry;
    entry.table = table;
    entry.alias = alias;
    entry.folderClass = folderClass;
    entry.folder = face->Folder();
    entry.keyField = key;
    entry.columns = columns;
    set.push_back(std::move(entry));
  }
  // One text for the box, its lines one value: translation learns the
  // fixed words, never the tables' names.
  if (!missingKeys.empty()) {
    message += std::string("Please add Key Fields to the following Tables: ") + kCrLf + kCrLf + ImportValue(missingKeys);
  }
  if (!sharedKeys.empty()) {
    if (!message.empty()) message += kCrLf;
    message += std::string("Each Table needs a Key Field of its own; these Tables were not imported:") + kCrLf + kCrLf +
               ImportValue(sharedKeys);
  }
  return set;
}

// Every column shaped like a key is matched to the folder it points at. A table "Contacts" keyed
// by "FullName" with a column "qvCompanyID" gives the link Contacts, qvCompanyID, Companies.
std::vector<ImportLink> AccessImport::DiscoverLinks(ImportDatabase& database, const std::vector<ImportTable>& tables) {
  std::vector<ImportLink> links;
  n_.Progress().SetStatus("Establishing Table Links...");
  n_.Progress().DoEvents();
  const std::vector<std::string> aliases = n_.FolderAliases();
  std::vector<std::pair<std::string, std::string>> keys;  // alias, its folder key
  // Worked out once here, as the loop below compares every key-like column with these keys.
  for (const std::string& alias : aliases) keys.emplace_back(alias, FolderKeyOf(alias));
  for (const ImportTable& t : tables) {
    const std::vector<ado::ColumnInfo> columns = database.Columns(t.alias);
    if (columns.empty()) continue;
    const std::string tableKey = t.keyField;
    for (const ado::ColumnInfo& c : columns) {
      const std::string& column = c.name;
      if (!vb::Like(vb::LCase(column), "qv*id")) continue;
      // Takes off "qv" and "ID": "qvCompanyID" has 11 characters, so 7 are kept from the third on,
      // "Company", and made plural. The pattern above guarantees at least four characters, so the
      // length cannot go below zero. This is only a first guess, which a matching folder key
      // replaces.
      std::string target = n_.Plural(column.substr(2, column.size() - 4));
      // The table's own key points at the table itself, so the comparison further down drops it.
      if (column == tableKey) {
        target = t.table;
      } else {
        for (const auto& [alias, key] : keys) {
          if (SameNoCase(key, column)) {
            target = alias;
            break;
          }
          // "qvCompany2ID" would give the guess "Company2" in the plural; matched against the
          // second key of "qvCompanyID", it leads to "Companies" instead.
          if (vb::Like(column, "qv*2ID") && SameNoCase(ImportKeyNames::SecondKey(key), column)) {
            target = alias;
            break;
          }
        }
      }
      if (target.empty()) continue;
      // A link needs a client folder at its target and a folder class for its table, otherwise
      // there is nothing to join.
      if (!n_.FolderByAlias(target).HoldsObject()) continue;
      if (!n_.FolderClass(t.table).HoldsObject()) continue;
      // The table's own key is no link.
      if (SameNoCase(t.table + ":" + column, target + ":" + column)) continue;
      links.push_back({t.table, column, target});
    }
  }
  return links;
}

// Problems are gathered rather than stopping at the first, so the person sees them together. A
// cancel returns early with goOn false, and Run then ignores the text.
std::string AccessImport::CheckForms(const std::vector<ImportTable>& tables, const std::vector<ImportLink>& links,
                                     bool& goOn) {
  goOn = true;
  std::string message;
  n_.Progress().SetStatus("Verifying Folder/Table Key Fields...");
  n_.Progress().DoEvents();
  for (const ImportTable& t : tables) {
    // The cancel flag is looked at once for each table here, but not in the loop over the links.
    if (n_.Progress().CancelRequested()) {
      goOn = false;
      return message;
    }
    AutomationError failure(0, "", "");
    AccessImportNeighbours::FormProbe probe;
    // A folder whose form cannot be probed becomes a line of the message, and the check goes on
    // with the next table.
    if (!Try([&] { probe = n_.ProbeForm(t.folder, {t.keyField}); }, &failure)) {
      message += T(ImportValue(failure.Description()) + ". Folder Alias " + ImportValue(t.alias)) + kCrLf;
      continue;
    }
    // Only custom forms are held to this: "IPM.Contact.Custom" matches the pattern, "IPM.Contact"
    // has no second dot and passes. One name was asked for, so the answer is the first entry.
    if (vb::Like(probe.messageClass, "IPM.*.*") && !probe.has.at(0)) {
      message += T("The Primary Key [" + ImportValue(t.keyField) + "] does not exist on Folder Alias " +
                   ImportValue(t.alias)) +
                 kCrLf;
    }
  }
  for (const ImportLink& link : links) {
    // The column must exist on both ends: for Contacts, qvCompanyID, Companies, both the Contacts
    // and the Companies form are probed for "qvCompanyID".
    const std::pair<std::string, std::string> halves[] = {{link.table, link.column}, {link.target, link.column}};
    for (const auto& half : halves) {
      const std::string& alias = half.first;
      const std::string& column = half.second;
      const Variant folderClass = n_.FolderClass(alias);
      auto* face = runtime::AsAddinObject<runtime::FolderClassFace>(folderClass);
      if (!face) {
        message += T("Cannot find Folder Alias [" + ImportValue(alias) + "]") + kCrLf;
        continue;
      }
      AutomationError failure(0, "", "");
      AccessImportNeighbours::FormProbe probe;
      if (!Try([&] { probe = n_.ProbeForm(face->Folder(), {column}); }, &failure)) {
        message += T(ImportValue(failure.Description()) + ". Folder Alias " + ImportValue(alias)) + kCrLf;
        continue;
      }
      // Columns of the second-key kind are let through, because the target's folder key is
      // "qvCompanyID" and not "qvCompany2ID".
      if (vb::Like(probe.messageClass, "IPM.*.*") && !probe.has.at(0) && !vb::Like(column, "qv*2ID")) {
        message += T("The Primary Key [" + ImportValue(column) + "] does not exist on Folder Alias [" +
                     ImportValue(alias) + "]") +
                   kCrLf;
      }
    }
  }
  return message;
}

bool AccessImport::ImportMDB(const std::string& database, const std::string& includeTables,
                             const std::string& excludeTables) {
  // The scope lives until Run has returned, so the trace spans the whole import.
  modQVL::TraceScope trace(n_.Tracer(), "ClientObject", "ImportMDB");
  return Run(database, includeTables, excludeTables);
}

bool AccessImport::Run(const std::string& database, const std::string& includeTables,
                       const std::string& excludeTables) {
  std::string path = database;
  // A path given by the caller goes to the dialog unchecked; the program folder's file is proposed
  // only when it exists, and otherwise the dialog opens with no file.
  if (path.empty()) {
    std::string folder = n_.ProgramFolder();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    const std::string proposed = folder + "Quorvel.MDB";
    if (n_.FileExists(proposed)) path = proposed;
  }
  // The dialog may change path to another file, so everything after this reads the person's
  // choice, not the caller's.
  const std::vector<std::string> chosen = n_.ChooseTables(path);
  // Stands before the first return so that a cancelled dialog also ends the window. The database
  // is declared later and is therefore released before the window ends.
  StatusWindowEnd end(n_);
  if (chosen.empty()) return false;

  n_.ShowStatusWindow(T("Quorvel Import"));
  n_.Progress().DoEvents();

  std::unique_ptr<ImportDatabase> db;
  AutomationError failure(0, "", "");
  if (!Try([&] { db = n_.OpenDatabase(path); }, &failure)) {
    // The file is outside input: whatever is wrong with it ends the run
    // here, in words.
    n_.HideStatusWindow();
    n_.Box("The database " + ImportValue(path) + " cannot be read: " + ImportValue(failure.Description()), 48);
    return false;
  }
  ImportProgress& progress = n_.Progress();
  progress.SetStatus("Importing Tables from " + ImportValue(db->FileName()) + "...");

  std::string message;
  std::vector<ImportTable> tables;
  if (!Try([&] { tables = ScanTables(*db, chosen, includeTables, excludeTables, message); }, &failure)) {
    // Replaces whatever ScanTables had gathered before it failed.
    message = "The tables cannot be read: " + ImportValue(failure.Description());
  }
  // One table with a problem stops the whole run, even when others passed; no rows have been read
  // yet.
  if (!message.empty()) {
    n_.HideStatusWindow();
    n_.Box(message, 48);
    return false;
  }
  std::vector<ImportLink> links;
  // The failure is not asked for: when the discovery raises, links stays empty and the import goes
  // on without them.
  Try([&] { links = DiscoverLinks(*db, tables); });
  // Happens when no chosen table has a folder class or the lists left them all out; the run ends
  // without a box.
  if (tables.empty()) return false;

  bool goOn = true;
  const std::string problems = CheckForms(tables, links, goOn);
  if (!goOn) return false;
  if (!problems.empty()) {
    n_.HideStatusWindow();
    n_.Box(std::string("The forms of the folders cannot hold what the tables bring:") + kCrLf + kCrLf +
               ImportValue(problems),
           48);
    return false;
  }

  n_.HideStatusWindow();
  if (n_.Box("Import " + ImportValue(std::to_string(tables.size())) + " Selected Table(s)?", 292) == kNo) {
    return false;
  }
  const std::int32_t check = n_.Box("Check for existing items?", 35);
  // Yes and No both go on and only decide whether existing items are looked for; any other answer
  // stops the run.
  if (check == kCancel || (check != kYes && check != kNo)) return false;

  n_.ShowProgressBar();
  progress.DoEvents();
  ImportRun run{*db, progress, check == kYes, tables, links, {}, {}};

  // A step that raises (a part not built, a fault of the store) ends the
  // run with its description; the person sees why nothing more happened.
  auto step = [&](auto&& call) {
    // Starts as Failed so that a call that raises can never count as done. Callers go on only
    // after Done, and Run itself takes back nothing that earlier tables brought in.
    ImportStepEnd result = ImportStepEnd::Failed;
    AutomationError raised(0, "", "");
    if (!Try([&] { result = call(); }, &raised)) {
      n_.HideStatusWindow();
      n_.Box("The import stopped: " + ImportValue(raised.Description()), 16);
      return ImportStepEnd::Failed;
    }
    return result;
  };
  for (const ImportTable& t : tables) {
    std::shared_ptr<ado::Recordset> rows;
    AutomationError unreadable(0, "", "");
    // A table that cannot be opened or filtered costs only itself: it becomes a note for the
    // closing box. The filter, for example "[FullName] <> Null", keeps rows without a key away
    // from the records step.
    const bool opened = Try(
        [&] {
          rows = db->OpenTable(t.table);
          // The key test of the rows, as a filter on the opened table.
          rows->SetFilter(Variant("[" + t.keyField + "] <> Null"));
        },
        &unreadable);
    if (!opened) {
      run.notes.push_back("The table " + ImportValue(t.table) + " could not be read: " +
                          ImportValue(unreadable.Description()));
      continue;
    }
    if (step([&] { return records_.ImportRows(t, *rows, run); }) != ImportStepEnd::Done) return false;
    progress.DoEvents();
    // Cancel is honoured here between tables, after the current one has been finished.
    if (progress.CancelRequested()) return false;
  }
  // Runs after all the tables because a link may point at an item that a later table brings in.
  if (step([&] { return links_.CreateLinks(run); }) != ImportStepEnd::Done) return false;

  std::string complete = "Import Complete";
  // Notes do not change the answer: a run that skipped an unreadable table still ends as complete
  // and returns true. Each note is translated by itself, then the joined lines go in as one value.
  if (!run.notes.empty()) {
    std::string lines;
    for (const std::string& note : run.notes) lines += (lines.empty() ? "" : kCrLf) + T(note);
    complete += std::string(kCrLf) + kCrLf + ImportValue(lines);
  }
  n_.HideStatusWindow();
  n_.Box(complete, 0);
  return true;
}

}  // namespace qv::sync
