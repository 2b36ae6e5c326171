#pragma once
// The main menu's parameter-language entry (row 1 of the dispatcher's
// chain, Tag "Parameters Language: <language>"): the system parameters
// switch between English and the user's working language. The "Parameters"
// folder is emptied, the choice recorded and the entry turned; the
// parameters are made again in the chosen language at the next start.
//
// Every user of the folder set reads these parameters, so only a user who
// may delete every item of the folder (its "delete all" right) runs it. A
// folder that could not be emptied leaves the language, the entry and the
// setting as they were: otherwise the next start would add the parameters
// of the other language beside those left behind.
#include <cstdint>
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"

namespace qv::commands {

// The entry's Tag: this prefix, then the language the parameters are held in.
inline constexpr const char* kParametersLanguagePrefix = "Parameters Language: ";
inline constexpr const char* kParametersInEnglish = "English";
inline constexpr const char* kParametersQuestionHead = "Create parameters using the native language {";
inline constexpr const char* kParametersQuestionTail =
    "}? Please note that existing parameters will be deleted and a restart of Outlook will be required!";
inline constexpr const char* kParametersRestart = "Please close all items and restart Outlook now.";
inline constexpr const char* kParametersActive = "Parameters currently active";
inline constexpr const char* kParametersNotYours =
    "You do not have permission to delete the items of the Parameters folder. The parameters stay as they are; "
    "please ask the owner of the folder set to change their language.";
inline constexpr const char* kParametersNotEmptiedHead = "Not every parameter could be deleted: {";
inline constexpr const char* kParametersNotEmptiedTail =
    "} item(s) are left in the Parameters folder. The parameters stay in the language they were in.";

// What the command asks of the session.
class ParameterLanguageServices {
 public:
  virtual ~ParameterLanguageServices() = default;
  // The session's working language (the language chooser's current one).
  virtual std::string WorkingLanguage() = 0;
  // Whether the current user holds the "delete all" right on the
  // "Parameters" folder; False when the folder or its rights cannot be read.
  virtual bool MayDeleteEveryParameter() = 0;
  // Deletes the folder's items, first to last, stopping at the first that
  // cannot be deleted; the number of items left (0: the folder is empty).
  virtual long DeleteParameters() = 0;
  // The parameter services' multi-language flag (True: held in English).
  virtual void SetMultiLanguage(bool english) = 0;
  // The per-user setting "Parameters" of section "Startup".
  virtual void SaveParametersLanguage(const std::string& language) = 0;
};

class ParameterLanguageCommand : public ChainCommand {
 public:
  ParameterLanguageCommand(runtime::MessageBoxes& boxes, runtime::Translator& translator,
                           ParameterLanguageServices& services)
      : boxes_(boxes), translator_(translator), services_(services) {}
  // The chain goes on afterwards, whatever the command did.
  void Run(DispatchClick& dispatch) override;

 private:
  runtime::MessageBoxes& boxes_;
  runtime::Translator& translator_;
  ParameterLanguageServices& services_;
};

}  // namespace qv::commands
