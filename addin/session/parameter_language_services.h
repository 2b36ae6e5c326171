#pragma once
// The session's answers to the parameter-language command
// (addin/commands/parameter_language_command.h): the working language, the
// user's "delete all" right on the "Parameters" folder read from its access
// list, the folder emptied item by item, the parameter services' language
// flag and the per-user setting the parameter loader reads at the next start.
#include <string>

#include "addin/commands/parameter_language_command.h"
#include "addin/folders/folder_rights.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/client_folders.h"

namespace qv::session {

class SessionParameterLanguage : public commands::ParameterLanguageServices {
 public:
  SessionParameterLanguage(modLanguage::LanguageSession& language, runtime::ClientFolders& folders,
                           folders::FolderRights& rights, parameters::ParameterSession& parameters)
      : language_(language), folders_(folders), rights_(rights), parameters_(parameters) {}

  std::string WorkingLanguage() override { return language_.CurrentLanguage(); }
  bool MayDeleteEveryParameter() override;
  long DeleteParameters() override;
  void SetMultiLanguage(bool english) override { parameters_.MultiLanguage = english; }
  void SaveParametersLanguage(const std::string& language) override;

 private:
  Variant ParametersFolder();

  modLanguage::LanguageSession& language_;
  runtime::ClientFolders& folders_;
  folders::FolderRights& rights_;
  parameters::ParameterSession& parameters_;
};

}  // namespace qv::session
