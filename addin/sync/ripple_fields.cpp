/*
 * Turns a folder's ripple setting into a list of field names and offers that list to scripts as a
 * ClientObject method. A script call goes to RippleSettings, which settles the alias, fetches the
 * parameter's text through its neighbours and passes it to the parsing functions, which keep no
 * state. The registered method does not hold the settings directly but shares a Link with
 * RippleFieldsMembers, so the RippleSettings object has to outlive the RippleFieldsMembers object
 * that points to it.
 */
#include "addin/sync/ripple_fields.h"

#include <memory>

#include "addin/parameters/client_object.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::sync {

namespace {

// The texts between each "[" and the next "]"; the whole value when there
// is no such pair.
std::vector<std::string> RippleEntries(const std::string& value) {
  std::vector<std::string> entries;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = value.find('[', at);
    if (open == std::string::npos) break;
    const std::size_t close = value.find(']', open + 1);
    // An opening bracket without a partner ends the search and its text is dropped: "[a:b][c"
    // gives only "a:b".
    if (close == std::string::npos) break;
    entries.push_back(value.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  // An empty pair "[]" has already added an empty entry, so the whole value is not used for it.
  if (entries.empty()) entries.push_back(value);
  return entries;
}

bool IsRippleSeparator(char c) { return c == ';' || c == ',' || c == '\r' || c == '\n'; }

}  // namespace

std::string RippleParameterName(const std::string& alias) { return "Ripple " + vb::Trim(alias) + " Fields"; }

std::vector<std::string> RippleFieldNames(const std::string& value, bool updateLists) {
  std::vector<std::string> names;
  for (const std::string& entry : RippleEntries(value)) {
    const std::size_t first = entry.find(':');
    if (first == std::string::npos) continue;
    std::string list;
    if (updateLists) {
      const std::size_t second = entry.find(':', first + 1);
      // For "A:B:C" first is 1 and second is 3, so the list is "B"; without a second colon it runs
      // to the end of the entry.
      list = entry.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    } else {
      list = entry.substr(0, first);
    }
    std::size_t start = 0;
    // Runs one step past the end so that the last name, which no separator follows, is taken too:
    // for "A;B" the step i = 3 yields "B".
    for (std::size_t i = 0; i <= list.size(); ++i) {
      if (i < list.size() && !IsRippleSeparator(list[i])) continue;
      std::string name = list.substr(start, i - start);
      start = i + 1;
      const std::string trimmed = vb::Trim(name);
      if (trimmed.empty() || trimmed.front() == '\'') continue;
      names.push_back(std::move(name));
    }
  }
  return names;
}

std::vector<std::string> RippleSettings::RippleFields(const std::string& alias, bool updateLists) {
  modQVL::TraceScope trace(n_.Tracer(), "ClientObject", "RippleFields");
  std::vector<std::string> names;
  Try([&] {
    std::string folderAlias = alias;
    if (folderAlias.empty()) folderAlias = n_.ActiveItemFolderAlias();
    if (vb::Trim(folderAlias).empty()) return;
    const std::string value = n_.ParameterValue(RippleParameterName(folderAlias));
    if (value.empty()) return;
    names = RippleFieldNames(value, updateLists);
  });
  return names;
}

RippleFieldsMembers::RippleFieldsMembers(RippleSettings& settings)
    : link_(std::make_shared<Link>(Link{&settings})) {}

// The registered lambdas keep the Link alive after this object has gone; the null tells them that
// the settings can no longer be used.
RippleFieldsMembers::~RippleFieldsMembers() { link_->settings = nullptr; }

void RippleFieldsMembers::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kRippleFieldsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("RippleFields", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 2, "RippleFields");
      const std::string alias =
          a[0].IsMissing() ? std::string() : ValueOr([&] { return a[0].ToString(); }, std::string());
      const bool updateLists = a.size() < 2 || a[1].IsMissing() ? true : a[1].ToBool();
      auto names = std::make_shared<Collection>();
      if (link->settings) {
        for (const std::string& name : link->settings->RippleFields(alias, updateLists)) names->Add(Variant(name));
      }
      return Variant(std::static_pointer_cast<Object>(names));
    });
  });
}

}  // namespace qv::sync
