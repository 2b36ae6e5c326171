// Feeds arbitrary text to the readers of a list control's Tag and of a pick
// list's stored entries: the key-prefix reading (with the list keys and with
// a reader whose keys hold their own "="), the list-control settings and
// the entry grammar, and the Tag tests of the control wrappers (journal,
// the current choice's field, the folder-list form, "To", "confirmphone"). Every input must end in a result; the checks below
// hold for any input.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addin/controls/combo_box_wrapper.h"
#include "addin/controls/control_tags.h"
#include "addin/controls/list_control_tag.h"
#include "addin/controls/pick_list_loader.h"
#include "addin/controls/pick_list_entries.h"
#include "addin/controls/tag_prefix_keys.h"

namespace {

constexpr std::array<qv::controls::PrefixKey, 5> kFuzzKeys{
    {{"ACTION"}, {"FOLDER=", 0}, {"FILTER=", 0}, {"VBFORM="}, {"F"}}};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::size_t parts = 1;
  for (char c : text) parts += c == ';' ? 1 : 0;
  const auto found = qv::controls::ReadPrefixTag(text, kFuzzKeys);
  Check(found.size() <= parts);
  for (const auto& p : found) {
    Check(p.key < kFuzzKeys.size());
    Check(p.part.find(';') == std::string::npos);
    // The value is the end of its part.
    Check(p.value.size() <= p.part.size());
    Check(p.part.compare(p.part.size() - p.value.size(), p.value.size(), p.value) == 0);
  }

  const qv::controls::ListControlTag tag = qv::controls::ReadListControlTag(text);
  Check(tag.pickList.find('=') == std::string::npos);
  Check(tag.field.find('=') == std::string::npos);
  Check(tag.folder.empty() || tag.folder.front() != ' ');
  (void)qv::controls::ListSourceOf(tag);

  const std::string choice = qv::controls::PickListChoiceField(std::string(text));
  Check(choice.find('=') == std::string::npos);
  Check(choice.empty() || (choice.front() != ' ' && choice.back() != ' '));
  Check(qv::controls::CopiesIntoFullName(text) == (text == "To"));
  (void)qv::controls::TagAsksForJournal(text);
  (void)qv::controls::RefusesTyping(text);
  Check(!qv::controls::IsFolderListTag(text) || text.find(':') != std::string_view::npos);

  for (const std::string& entry : qv::controls::SplitPickListText(text)) {
    Check(entry.find(';') == std::string::npos);
    const qv::controls::PickListEntry e = qv::controls::ParsePickListEntry(entry);
    Check(e.text.find('=') == std::string::npos);
    Check(e.value.find('=') == std::string::npos);
    Check(e.coded == (entry.find('=') != std::string::npos));
    if (!e.coded) Check(e.text == entry);
  }
  return 0;
}
