/*
 * Switches the system parameters between English and the user's working language by emptying their
 * folder and recording the choice. The entry's Tag is both input and output: its ending tells the
 * present language, and a successful switch rewrites it for the next click. Permission,
 * confirmation and deletion come first, in that order, and each can end the run before the flag,
 * the entry or the saved setting changes.
 */
#include "addin/commands/parameter_language_command.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

constexpr std::int32_t kLanguageYesNo = 292;       // Yes and No, question icon, No the default
constexpr std::int32_t kLanguageInformation = 64;  // OK, information icon
constexpr std::int32_t kLanguageExclamation = 48;  // OK, exclamation icon
constexpr std::int32_t kLanguageAnswerYes = 6;

std::int32_t AskLanguage(runtime::MessageBoxes& boxes, const std::string& prompt, std::int32_t style) {
  std::string title = runtime::kProductTitle;
  return boxes.Show(prompt, style, title);
}

}  // namespace

void ParameterLanguageCommand::Run(DispatchClick& dispatch) {
  const Variant entry = dispatch.click.control;
  const std::string tag = dispatch.click.Tag();
  // Only the last seven characters tell the language the parameters are in.
  const bool nowEnglish = vb::LCase(vb::Right(tag, 7)) == "english";
  std::string target = kParametersInEnglish;
  if (nowEnglish) target = ValueOr([&] { return services_.WorkingLanguage(); }, std::string());

  // A rights check that raises counts as a refusal, so nothing is deleted on doubt.
  if (!ValueOr([&] { return services_.MayDeleteEveryParameter(); }, false)) {
    AskLanguage(boxes_, kParametersNotYours, kLanguageExclamation);
    return;
  }
  const std::string question = std::string(kParametersQuestionHead) + target + kParametersQuestionTail;
  if (AskLanguage(boxes_, question, kLanguageYesNo) != kLanguageAnswerYes) return;

  // A folder that cannot be read counts as one left untouched.
  const long left = ValueOr([&] { return services_.DeleteParameters(); }, 1L);
  if (left != 0) {
    AskLanguage(boxes_, std::string(kParametersNotEmptiedHead) + std::to_string(left) + kParametersNotEmptiedTail,
                kLanguageExclamation);
    return;
  }
  Try([&] { services_.SetMultiLanguage(!nowEnglish); });
  // 21 is the length of "Parameters Language: ". With German as working language, "Parameters
  // Language: English" becomes "Parameters Language: German", and the next click, finding no
  // "english" at the end, switches back.
  const std::string prefix = tag.substr(0, std::min<std::size_t>(tag.size(), 21));
  Try([&] { LetMember(entry, "Tag", Variant(prefix + target)); });
  const std::string caption = target + " " + translator_.Translate(kParametersActive);
  Try([&] { LetMember(entry, "Caption", Variant(caption)); });
  Try([&] { services_.SaveParametersLanguage(target); });
  AskLanguage(boxes_, kParametersRestart, kLanguageInformation);
}

}  // namespace qv::commands
