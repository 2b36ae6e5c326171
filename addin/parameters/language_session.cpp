#include "addin/parameters/language_session.h"

#include "addin/parameters/cls_language.h"
#include "addin/parameters/learnt_texts.h"
#include "addin/parameters/table_files.h"
#include "platform/automation/try.h"
#include "platform/windows/message_box.h"

namespace qv::modLanguage {

namespace {
}

void LanguageSession::SetCurrentLanguage(std::string_view language) {
  RequirePlainLanguageName(language);
  current_ = std::string(language);
}

void LanguageSession::CreateGlobalLanguage() { language_ = clsLanguage::Create(*this); }

void LanguageSession::EnsureGlobalLanguage() {
  if (!language_) CreateGlobalLanguage();
}

bool LanguageSession::SwitchLanguage(runtime::MessageBoxes& boxes, std::string_view language) {
  if (!IsPlainTableName(language)) {
    runtime::ShowMessage(boxes, RefusedLanguageNameText(language), win::mb::Exclamation);
    return false;
  }
  // The texts only the user's file holds are read before the new instance
  // makes that file again, and added back to it afterwards.
  const std::vector<LearntRow> learnt = UserOnlyRows(current_);
  current_ = std::string(language);
  // The old instance goes first: its destructor closes its tables.
  language_.reset();
  language_ = clsLanguage::Create(*this);
  CarryLearntRows(*language_, current_, learnt);
  return true;
}

void LanguageSession::SaveAndReleaseGlobalLanguage() {
  if (language_ && language_->rs()) {
    ado::Recordset& rs = *language_->rs();
    Try([&] { rs.SetFilter(Variant("")); });
    Try([&] { SaveTableFileIfMissing(rs, LanguageFilePath(current_)); });
  }
  language_.reset();
}

}  // namespace qv::modLanguage
