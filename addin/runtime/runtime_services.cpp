#include "addin/runtime/runtime_services.h"


#include "addin/runtime/show_message.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::win {
template <>
runtime::RuntimeServices& DefaultInstance<runtime::RuntimeServices>() {
  static runtime::RuntimeServices instance = runtime::RuntimeServices::Defaults();
  return instance;
}
}  // namespace qv::win

namespace qv::runtime {

RuntimeServices RuntimeServices::Defaults() {
  RuntimeServices s;
  s.showMessage = [](const std::string& prompt, std::int32_t buttons, std::string& title) {
    return modLanguage::ShowMessage(prompt, buttons, title);
  };
  s.translate = [](const std::string& text) { return text; };
  s.application = [] { return Variant::Nothing(); };
  return s;
}

RuntimeServices& Services() { return win::Current<RuntimeServices>::Get(); }

std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons, std::string& title) {
  return CallOr(Services().showMessage, 0, prompt, buttons, title);  // a box that cannot be shown answers 0
}

std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons) {
  std::string title;
  return ShowMessage(prompt, buttons, title);
}

std::string Translate(const std::string& text) { return CallOr(Services().translate, text, text); }

Variant OutlookApplication() { return CallOr(Services().application, Variant::Nothing()); }

std::string StandardErrorText(std::string_view procedure, const AutomationError& error) {
  std::string text(procedure);
  text += " - ";
  text += error.Source();
  text += "\n";
  text += std::to_string(error.Number());
  text += "\t";
  text += error.Description();
  return text;
}

void ShowStandardError(std::string_view procedure, const AutomationError& error) {
  ShowMessage(StandardErrorText(procedure, error));
}

}  // namespace qv::runtime
