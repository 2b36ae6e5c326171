/*
 * Answers questions about a control's Tag without keeping any state, so the functions can be
 * called in any order. Whole keys are read through modQVL::GetValueFromDelim, mostly by way of
 * ControlTagValue, which returns the value as text; the remaining tests look at a prefix, a
 * contained text or the entire Tag.
 */
#include "addin/controls/control_tags.h"

#include "addin/runtime/tag_parser.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

std::string ControlTagValue(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag,
                            const std::string& key) {
  return modQVL::GetValueFromDelim(tracer, boxes, tag, key).Text();
}

}  // namespace

bool TagAsksForJournal(std::string_view tag) {
  // "Alias=x;JournalEntry=1" matches on its second part. Parts are not trimmed: " Journal" yields
  // " JOURNA" and does not match.
  for (const std::string& part : vb::Split(std::string(tag), ";")) {
    if (vb::UCase(vb::Left(part, 7)) == "JOURNAL") return true;
  }
  return false;
}

bool PreloadedAtOpen(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag,
                     bool preloadDefault) {
  // Holds counts a failed Boolean conversion as true, whereas PreloadedForDropDown falls back to
  // false, so "Preload=Yes" gets opposite answers from the two.
  return Holds([&] { return modQVL::GetValueFromDelim(tracer, boxes, tag, "Preload", Variant(preloadDefault)).ToBool(); });
}

bool PreloadedForDropDown(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag,
                          bool preloadDefault) {
  // Tested first, so "Folder=X;Preload=True" gives false without Preload being read.
  if (!ControlTagValue(tracer, boxes, tag, "Folder").empty()) return false;
  return ValueOr(
      [&] { return modQVL::GetValueFromDelim(tracer, boxes, tag, "Preload", Variant(preloadDefault)).ToBool(); },
      false);
}

std::string ComboBoundField(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag) {
  if (vb::InStr(tag, "BoundField", vb::CompareMode::Text) == 0) return {};
  return ControlTagValue(tracer, boxes, tag, "BoundField");
}

// Compared with case and in full: neither "to" nor "To;Alias=x" qualifies.
bool CopiesIntoFullName(std::string_view tag) { return tag == "To"; }

bool RefusesTyping(std::string_view tag) { return vb::LCase(std::string(tag)).find("confirmphone") != std::string::npos; }

bool IsHyperlinkAction(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag) {
  return vb::UCase(ControlTagValue(tracer, boxes, tag, "Action")) == "HYPERLINK";
}

ButtonFallback ButtonFallbackOf(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag) {
  // A bare "Action" element yields its own key, "action", and so ends as Nothing rather than Open.
  const std::string action = vb::LCase(ControlTagValue(tracer, boxes, tag, "Action"));
  if (action.empty() || action == "open") return ButtonFallback::Open;
  if (action == "delete") return ButtonFallback::Delete;
  return ButtonFallback::Nothing;
}

SearchReturnTag ReadSearchReturnTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes,
                                    const std::string& tag) {
  SearchReturnTag read;
  // Squeezing lets "Link = True" match as "link=true". The LinkKey value is still read from the
  // original Tag, since the squeezed text has lost the blanks and case of the field name.
  const std::string squeezed = vb::LCase(vb::Replace(tag, " ", ""));
  read.link = squeezed.find("link=true") != std::string::npos;
  if (squeezed.find("linkkey=") != std::string::npos) read.linkKey = ControlTagValue(tracer, boxes, tag, "LinkKey");
  return read;
}

LinkedItemTag ReadLinkedItemTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag) {
  LinkedItemTag read;
  read.linkField = ControlTagValue(tracer, boxes, tag, "LinkField");
  // The second key counts only when the first gives an empty text: "LinkKey=A;Folder=B" fills
  // linkField with "A" and alias with "B".
  if (read.linkField.empty()) read.linkField = ControlTagValue(tracer, boxes, tag, "LinkKey");
  read.boundField = ControlTagValue(tracer, boxes, tag, "BoundField");
  read.alias = ControlTagValue(tracer, boxes, tag, "Alias");
  if (read.alias.empty()) read.alias = ControlTagValue(tracer, boxes, tag, "Folder");
  return read;
}

}  // namespace qv::controls
