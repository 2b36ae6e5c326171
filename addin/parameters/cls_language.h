#pragma once
// clsLanguage: the translation tables of the session in memory. `rsDefault`
// is the defaults table ("LanguageDefaults.xml"), which no lookup reads;
// `rs` is the working table that Translate reads, extends and saves, or
// Nothing when no table could be opened or made. Beside `rs` the instance
// keeps an index of its rows (translation_index.h) so that a lookup does not
// scan the table.
#include <memory>
#include <string>

#include "addin/parameters/translation_index.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"

namespace qv::modLanguage {
class LanguageSession;
}

namespace qv {

class clsLanguage : public Object {
 public:
  // Loads both tables (see cls_language.cpp for the order in which the
  // files are tried). Reads the session's CurrentLanguage, the program
  // folder and the Windows user name; sets CurrentLanguage from the
  // session's user locale when it is still empty; may delete the user's file
  // and copy or make table files. Never raises.
  static std::shared_ptr<clsLanguage> Create(modLanguage::LanguageSession& session);

  clsLanguage() = default;
  // Closes both tables, ignoring errors; saves nothing.
  ~clsLanguage() override;

  std::string TypeName() const override { return "clsLanguage"; }
  const MemberTable& Members() const override;

  const std::shared_ptr<ado::Recordset>& rsDefault() const { return rsDefault_; }
  void SetRsDefault(std::shared_ptr<ado::Recordset> rs) { rsDefault_ = std::move(rs); }
  const std::shared_ptr<ado::Recordset>& rs() const { return rs_; }
  // Replaces the working table and reads its rows into the index.
  void SetRs(std::shared_ptr<ado::Recordset> rs);

  // The index of the working table's rows. Rows changed in `rs` by anything
  // other than Translate are seen after Reindex().
  modLanguage::TranslationIndex& Index() { return index_; }
  // Reads the working table's rows again; false (and an empty index) when
  // they cannot be read.
  bool Reindex();
  // Reindexes when the index does not hold the rows; raises what reading
  // them raises (3704 a closed table, 3265 a field missing).
  void RequireIndex();
  // Whether the index holds the rows of the working table as it stands.
  bool Indexed() const { return indexed_; }

 private:
  void Load(modLanguage::LanguageSession& session);

  std::shared_ptr<ado::Recordset> rsDefault_;
  std::shared_ptr<ado::Recordset> rs_;
  modLanguage::TranslationIndex index_;
  bool indexed_ = false;
};

}  // namespace qv
