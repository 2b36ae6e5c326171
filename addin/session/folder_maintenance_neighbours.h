#pragma once
// What the renaming of folders by language reaches through the session: the
// session's language name, as ClientObject.Language gives it.
#include <string>

#include "addin/folders/language_folders.h"
#include "addin/parameters/language_session.h"

namespace qv::session {

class SessionLanguageFolderName : public folders::SessionLanguageName {
 public:
  explicit SessionLanguageFolderName(modLanguage::LanguageSession& language) : language_(language) {}
  std::string LanguageName() override { return language_.CurrentLanguage(); }

 private:
  modLanguage::LanguageSession& language_;
};

}  // namespace qv::session
