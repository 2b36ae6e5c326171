#pragma once
// The last step of a database import: the link columns found in the
// imported tables become links between the imported items, or association
// items where the system has an association folder for the two folders;
// then the activities the run imported into "Journals" take that folder's
// form.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addin/runtime/folder_class_face.h"
#include "addin/sync/access_import_steps.h"
#include "addin/sync/import_neighbours.h"
#include "addin/sync/import_row_units.h"

namespace qv::sync {

// The two sides of a link, or of a link paired with the next one for an
// association table.
struct ImportLinkSides {
  std::string source;   // the table whose rows are read
  std::string aliasA;
  std::string aliasB;
  std::string columnB;  // the link column of a plain link
  bool paired = false;  // the next link was consumed
};

// The sides of link `index`. A table whose folder class associates two
// folders (`associations` 2) pairs its link with the next one when one
// follows: the sides are then the two targets, the one named by a second
// key ("qv*2*") second. Any other link joins its table's folder to its
// target.
ImportLinkSides LinkSidesOf(const std::vector<ImportLink>& links, std::size_t index, std::size_t associations);

class ImportLinks : public ImportLinksStep {
 public:
  explicit ImportLinks(ImportNeighbours& neighbours) : n_(neighbours) {}

  // The links of the run, in order, then the activities of "Journals".
  // Cancelled when the cancel flag ended it (nothing after the links is
  // done then).
  ImportStepEnd CreateLinks(ImportRun& run) override;

  // The folder key of an alias: "qv" + each word of the alias in the
  // singular, joined, + "ID".
  std::string FolderKey(const std::string& alias);

 private:
  struct Rows;
  struct HeldSides;
  // An item that takes its primary partner's keys: the associating item
  // those of the associated one and the other way round.
  struct PrimarySide {
    const Variant* into;
    const Variant* primary;
    std::string alias;
    bool first = false;
    bool written = false;
  };
  ImportStepEnd LinkEntry(const ImportLinkSides& sides, ImportRun& run);
  ImportStepEnd LinkRow(const ImportLinkSides& sides, runtime::FolderClassFace& classA,
                        runtime::FolderClassFace& classB, Rows& rows, HeldSides& held, ImportRowUnits& units,
                        ImportRun& run);
  ImportStepEnd PlainLinks(const ImportLinkSides& sides, const Variant& itemB, const std::string& value,
                           ImportRowUnits& units, ImportRun& run);
  void Associate(runtime::FolderClassFace& association, runtime::FolderClassFace& classA,
                 runtime::FolderClassFace& classB, const Variant& itemA, const Variant& itemB, Rows& rows,
                 HeldSides& held, ImportRowUnits& units);
  // The association's writes: the keys written first, the association
  // item, the keys written after it, and the saves of its two items.
  // Answers the association item the making answered.
  Variant WriteAssociation(const Variant& itemA, const Variant& itemB, const Variant& existing,
                           runtime::FolderClassFace& association, std::vector<PrimarySide>& sides);
  bool WritePrimaryKeys(runtime::FolderClassFace& association, const Variant& into, const Variant& primary,
                        const std::string& alias);
  // The names the primary keys of an alias's partner take, and what the
  // association's own primary key is called: the same on every row of a
  // step, worked out once a step.
  struct PrimaryNames {
    std::string searchKey;     // "qvPrimary" + the singular of the alias + "SearchKey"
    std::string entryId;       // ... + "EntryID"
    std::string own;           // the association's own primary key; empty when none
    std::string ownSearchKey;  // its search-key twin
    bool sameName = false;     // one of the two is named as the association's own
  };
  const PrimaryNames& PrimaryNamesOf(runtime::FolderClassFace& association, const std::string& alias);
  // Whether an item's primary keys may be written before its association
  // is made, leaving what the making writes as it would be.
  bool PrimaryKeysFirst(runtime::FolderClassFace& association, const Variant& into, const std::string& alias);
  void FinishJournals(ImportRun& run);

  ImportNeighbours& n_;
  // By association class and alias, for the step under way.
  std::map<std::pair<const runtime::FolderClassFace*, std::string>, PrimaryNames> primaryNames_;
};

}  // namespace qv::sync
