// Feeds patterns and texts to the script engine's RegExp object. The first
// byte chooses Global (bit 0), IgnoreCase (bit 1) and Multiline (bit 2); the
// rest is the pattern, then after the first NUL byte the text to match (the
// pattern itself when there is none). Each pattern is run through Test,
// Execute and Replace: any one may end in the object's own errors (5017 for a
// pattern VBScript refuses, 28 for a match past the limits), never in a
// crash, a sanitizer report or a hang, and the three must agree with each
// other and with the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/automation/error.h"
#include "platform/automation/utf8.h"
#include "platform/script/regexp.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void RunPattern(qv::Object& re, const std::string& text) {
  const long length = static_cast<long>(qv::vb::utf8::CountChars(text));
  bool found = re.Call("Test", qv::Args{qv::Variant(text)}).ToBool();
  qv::Variant matches = re.Call("Execute", qv::Args{qv::Variant(text)});
  long count = qv::GetMember(matches, "Count").ToLong();
  Check(found == (count > 0));
  long previousEnd = 0;
  for (long i = 0; i < count; ++i) {
    qv::Variant m = qv::GetMember(matches, "Item", {qv::Variant(static_cast<std::int32_t>(i))});
    long first = qv::GetMember(m, "FirstIndex").ToLong();
    long size = qv::GetMember(m, "Length").ToLong();
    std::string value = qv::GetMember(m, "Value").ToString();
    // Matches lie inside the text, in order, and Length counts the value.
    Check(first >= previousEnd);
    Check(first >= 0 && size >= 0 && first + size <= length);
    Check(static_cast<long>(qv::vb::utf8::CountChars(value)) == size);
    previousEnd = first + size;
    qv::Variant groups = qv::GetMember(m, "SubMatches");
    long groupCount = qv::GetMember(groups, "Count").ToLong();
    for (long g = 0; g < groupCount; ++g) {
      qv::GetMember(groups, "Item", {qv::Variant(static_cast<std::int32_t>(g))});
    }
  }
  std::string replaced = re.Call("Replace", qv::Args{qv::Variant(text), qv::Variant("<$1$&$`$'$$$99>")}).ToString();
  // Without a match the text comes back as it was.
  if (!found) Check(replaced == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t nul = rest.find('\0');
  std::string pattern(rest.substr(0, nul));
  std::string text(nul == std::string_view::npos ? rest : rest.substr(nul + 1));
  qv::ObjectPtr re = qv::script::NewBuiltinObject("RegExp");
  re->Let("Pattern", qv::Variant(pattern));
  re->Let("Global", qv::Variant((data[0] & 1) != 0));
  re->Let("IgnoreCase", qv::Variant((data[0] & 2) != 0));
  re->Let("Multiline", qv::Variant((data[0] & 4) != 0));
  try {
    RunPattern(*re, text);
  } catch (const qv::AutomationError& e) {
    Check(e.Number() == 5017 || e.Number() == 28);
  }
  return 0;
}
