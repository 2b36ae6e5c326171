#include "addin/runtime/message_boxes.h"

namespace qv::runtime {

std::int32_t ShowMessage(MessageBoxes& boxes, const std::string& prompt, std::int32_t buttons) {
  std::string title;
  return boxes.Show(prompt, buttons, title);
}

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

void ShowStandardError(MessageBoxes& boxes, std::string_view procedure, const AutomationError& error) {
  ShowMessage(boxes, StandardErrorText(procedure, error));
}

}  // namespace qv::runtime
