#include "addin/parameters/cls_language.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "addin/parameters/language_session.h"
#include "addin/parameters/locale_text.h"
#include "addin/parameters/table_files.h"
#include "addin/parameters/translation_table.h"
#include "platform/automation/try.h"

namespace qv {

namespace fs = std::filesystem;
using namespace modLanguage;

namespace {

bool LanguageFileExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

std::shared_ptr<clsLanguage> clsLanguage::Create(LanguageSession& session) {
  auto language = std::make_shared<clsLanguage>();
  language->Load(session);
  return language;
}

// Where the working table comes from:
//   the user's file, when it exists and can be read;
//   else a fresh copy of the language file saved as the user's file;
//   else the language file itself - after "LanguageDefaults.xml" has been
//   copied over it when it is missing or cannot be read (a readable
//   language file is never replaced);
//   else an empty table in memory; Nothing when even that fails.
void clsLanguage::Load(LanguageSession& session) {
  rsDefault_ = ValueOr(
      [] {
        auto defaults = OpenTableFile(DefaultsFilePath());
        return defaults ? defaults : NewTranslationTable(TableForm::Defaults);
      },
      nullptr);

  std::optional<fs::path> userFile = PerUserFilePath();
  if (!session.CurrentLanguage().empty()) {
    // A change of language: the user's file is made again from the new
    // language's file.
    if (userFile) {
      std::error_code ignored;
      fs::remove(*userFile, ignored);
    }
  } else {
    std::string fromLocale = GetLocaleText(session.Locale(), 0, LOCALE_SNATIVELANGNAME);
    if (IsPlainTableName(fromLocale)) session.SetCurrentLanguage(fromLocale);
  }

  std::optional<fs::path> languageFile;
  if (IsPlainTableName(session.CurrentLanguage())) languageFile = LanguageFilePath(session.CurrentLanguage());

  std::shared_ptr<ado::Recordset> table;
  if (userFile && LanguageFileExists(*userFile)) {
    table = OpenTableFile(*userFile);
  } else if (languageFile) {
    table = OpenTableFile(*languageFile);
    if (table && userFile) {
      Try([&] { table->Close(); });
      table.reset();
      if (Try([&] { CopyTableFile(*languageFile, *userFile); })) table = OpenTableFile(*userFile);
    }
  }

  if (!table && languageFile) {
    table = OpenTableFile(*languageFile);
    if (!table) {
      if (LanguageFileExists(DefaultsFilePath())) Try([&] { CopyTableFile(DefaultsFilePath(), *languageFile); });
      if (LanguageFileExists(*languageFile)) table = OpenTableFile(*languageFile);
      else table = ValueOr([] { return NewTranslationTable(TableForm::Working); }, nullptr);
    }
  } else if (!table) {
    table = ValueOr([] { return NewTranslationTable(TableForm::Working); }, nullptr);
  }

  if (table && !table->IsOpen()) table.reset();
  SetRs(std::move(table));
}

clsLanguage::~clsLanguage() {
  if (rs_) Try([this] { rs_->Close(); });
  rs_.reset();
  if (rsDefault_) Try([this] { rsDefault_->Close(); });
  rsDefault_.reset();
}

void clsLanguage::SetRs(std::shared_ptr<ado::Recordset> rs) {
  rs_ = std::move(rs);
  Reindex();
}

bool clsLanguage::Reindex() {
  indexed_ = false;
  index_.Clear();
  if (!rs_) return false;
  indexed_ = Try([this] { index_.Rebuild(*rs_); });
  return indexed_;
}

void clsLanguage::RequireIndex() {
  if (indexed_) return;
  if (!rs_) Raise(err::ObjectNotSet, "clsLanguage");
  index_.Rebuild(*rs_);
  indexed_ = true;
}

const MemberTable& clsLanguage::Members() const {
  static const MemberTable table = [] {
    auto asRecordset = [](const Variant& v) -> std::shared_ptr<ado::Recordset> {
      if (v.IsNothing()) return nullptr;
      auto rs = std::dynamic_pointer_cast<ado::Recordset>(v.ToObject());
      if (!rs) Raise(err::TypeMismatch, "clsLanguage");
      return rs;
    };
    MemberTable t;
    t.ObjectProperty<clsLanguage>(
        "rsDefault", [](clsLanguage& l) { return l.rsDefault_ ? Variant(l.rsDefault_) : Variant::Nothing(); },
        [asRecordset](clsLanguage& l, const Variant& v) { l.SetRsDefault(asRecordset(v)); });
    t.ObjectProperty<clsLanguage>(
        "rs", [](clsLanguage& l) { return l.rs_ ? Variant(l.rs_) : Variant::Nothing(); },
        [asRecordset](clsLanguage& l, const Variant& v) { l.SetRs(asRecordset(v)); });
    return t;
  }();
  return table;
}

}  // namespace qv
