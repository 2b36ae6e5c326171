/*
 * Serves late-bound calls on a session: the lambdas registered at the end check the argument
 * count, turn Variants into typed values, call the matching method and copy changed by-reference
 * values back. The methods open a trace first and then reach the session through Context(), which
 * raises once the session has ended. The share, held jointly with the session, tells whether the
 * session is alive and carries both member tables, so it is consulted before the plain session
 * pointer is followed. Members() picks the table by the same flag.
 */
#include "addin/parameters/client_object.h"

#include <filesystem>
#include <system_error>

#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/translate.h"
#include "addin/runtime/arrays.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/shell.h"

namespace qv {

namespace fs = std::filesystem;
using modQVL::TraceScope;

namespace {

constexpr std::int32_t kFileAlreadyExists = 58;

// Gives the trace a reference to the instance. The lock yields null when no shared_ptr owns the
// object, as during its constructor, and the trace then gets Nothing.
Variant Me(ClientObject& c) {
  auto self = c.weak_from_this().lock();
  return self ? Variant(ObjectPtr(self)) : Variant::Nothing();
}

Variant TextArray(const std::vector<std::string>& parts) {
  std::vector<Variant> values;
  values.reserve(parts.size());
  for (const auto& p : parts) values.emplace_back(p);
  return Variant::MakeArray(std::move(values));
}

// The way back from TextArray, used after a sort; elements that are not text are converted by
// ToString. The value must already be an array, which JoinArray checks before it calls this.
std::vector<std::string> TextsOf(const Variant& array) {
  std::vector<std::string> out;
  for (const Variant& v : array.AsArray().data) out.push_back(v.ToString());
  return out;
}

// The delimiter of JoinArray and SplitString: one space when it is missing
// or empty.
std::string DelimiterOr(const Variant& delimiter) {
  if (delimiter.IsMissing() || delimiter.IsEmpty()) return " ";
  std::string d = delimiter.ToString();
  return d.empty() ? " " : d;
}

// The error_code overload reports trouble through ec instead of throwing, so a path whose state
// cannot be read counts as not existing.
bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

// The session is held by plain pointer, which does not keep it alive, while the share is held by
// shared_ptr. That lets an instance still read the alive flag and its member tables after the
// session is gone.
ClientObject::ClientObject(client_object::ClientSession& session) : session_(&session), share_(session.Share()) {
  if (!session.ExplorerListExists()) session.SetGlobalClientObject(Variant::Nothing());
}

// The flag is tested before the pointer is followed, because session_ may point to a destroyed
// session by then. Code in this class should reach the session through here or test the flag
// itself, as Tracer does.
client_object::ClientSession& ClientObject::Context() const {
  if (!share_->alive) client_object::RaiseSessionEnded();
  return *session_;
}

// Does not raise for an ended session, unlike Context. Members open their trace as their first
// step, so the ones that still answer after the session need a log to give it.
modQVL::ExecutionLog& ClientObject::Tracer() { return share_->alive ? session_->Tracer() : afterSession_; }

bool ClientObject::UsingCDOFieldChanges() {
  TraceScope trace(Tracer(), kClientObjectModule, "UsingCDOFieldChanges", Me(*this));
  return false;
}

bool ClientObject::UsingCDOItemWrite() {
  TraceScope trace(Tracer(), kClientObjectModule, "UsingCDOItemWrite", Me(*this));
  return Context().Loaded().CDOItemWrite;
}

// Compares sorted copies, so order is ignored but repeated keys count. With ";" the lists "a;b"
// and "b;a" both become "b;a" and give false, while "a;a;b" and "a;b" give true because they have
// 3 and 2 parts.
bool ClientObject::CompareKeys(const std::string& keys1, const std::string& keys2, std::string& delimiter) {
  TraceScope trace(Tracer(), kClientObjectModule, "CompareKeys", Me(*this));
  try {
    // Two empty lists pass this test and come out equal further down.
    if (keys1.empty() != keys2.empty()) return true;
    std::vector<std::string> a = vb::Split(keys1, delimiter);
    std::vector<std::string> b = vb::Split(keys2, delimiter);
    if (a.size() != b.size()) return true;
    Variant sortedA = TextArray(a);
    Variant sortedB = TextArray(b);
    // Both lists must be sorted in the same direction; which direction it is does not affect the
    // answer.
    modArrays::SelectionSortText(Tracer(), sortedA, "descending");
    modArrays::SelectionSortText(Tracer(), sortedB, "descending");
    return vb::Join(TextsOf(sortedA), delimiter) != vb::Join(TextsOf(sortedB), delimiter);
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(Context().Boxes(), "CompareKeys", e);
    return false;
  }
}

Variant ClientObject::GetDelimiterValues(const std::string& text, const std::string& label, std::string& delimiter,
                                         std::string& splitChar, Variant& defaultValue) {
  TraceScope trace(Tracer(), kClientObjectModule, "GetDelimiterValues", Me(*this));
  // Stands outside the try, so an ended session raises to the caller here, whereas a session that
  // is not running quietly gives Empty, even for an empty text.
  if (!Context().SessionRuns()) return Variant();
  try {
    if (text.empty()) return defaultValue;
    return modQVL::GetValueFromDelim(Tracer(), Context().Boxes(), text, label, delimiter, splitChar, defaultValue);
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(Context().Boxes(), "GetDelimiterValues", e);
    return Variant();
  }
}

Variant ClientObject::Session() {
  TraceScope trace(Tracer(), kClientObjectModule, "Session", Me(*this));
  return Context().CdoSession();
}

std::string ClientObject::SortDelimitedString(const std::string& text) {
  TraceScope trace(Tracer(), kClientObjectModule, "SortDelimitedString", Me(*this));
  // Trimming serves the test alone: a blank text is returned as it came, spaces included.
  if (vb::Trim(text).empty()) return text;
  // One comma anywhere decides for the whole text, so "b;a,c" is split into "b;a" and "c", and the
  // semicolon stays inside its part.
  std::string separator = text.find(',') != std::string::npos ? "," : ";";
  Variant parts = TextArray(vb::Split(text, separator, -1, vb::CompareMode::Text));
  modArrays::SelectionSortText(Tracer(), parts, "ascending");
  std::string joined = vb::Join(TextsOf(parts), separator);
  // An empty part sorts to the front and leaves a leading separator. "b,,a" becomes ",a,b" after
  // the join and "a,b" here. One separator is removed, so further empty parts remain visible.
  if (joined.compare(0, separator.size(), separator) == 0) joined.erase(0, separator.size());
  return joined;
}

std::string ClientObject::JoinArray(const Variant& array, const Variant& delimiter) {
  TraceScope trace(Tracer(), kClientObjectModule, "JoinArray", Me(*this));
  // IsArray is asked first because AsArray is meant for arrays; the || keeps the second test from
  // running on other values.
  if (!array.IsArray() || array.AsArray().Dimensions() > 1) Raise(err::TypeMismatch, "JoinArray");
  return vb::Join(TextsOf(array), DelimiterOr(delimiter));
}

Variant ClientObject::SplitString(const std::string& text, const Variant& delimiter) {
  TraceScope trace(Tracer(), kClientObjectModule, "SplitString", Me(*this));
  // The limit of -1 asks for all parts. Text comparison makes the delimiter "x" split at "X" as
  // well.
  return TextArray(vb::Split(text, DelimiterOr(delimiter), -1, vb::CompareMode::Text));
}

bool ClientObject::IsLike(const std::string& text, const std::string& pattern) {
  TraceScope trace(Tracer(), kClientObjectModule, "IsLike", Me(*this));
  return vb::Like(text, pattern);
}

bool ClientObject::IsRunning() {
  TraceScope trace(Tracer(), kClientObjectModule, "IsRunning", Me(*this));
  // Tested before Context(), which would raise for an ended session where this member has to
  // answer False.
  if (!share_->alive) return false;
  return Context().SessionRuns() && Context().SessionStarted();
}

std::int32_t ClientObject::Shell(const std::string& fileName) {
  TraceScope trace(Tracer(), kClientObjectModule, "Shell", Me(*this));
  std::error_code ec;
  fs::path path(fileName);
  // A folder is no regular file and gives 0 like a missing path; the error_code overload keeps a
  // failed lookup from throwing.
  if (fileName.empty() || !fs::is_regular_file(path, ec)) return 0;
  return win::CurrentShell().Execute("Open", fileName, "", path.parent_path().string(), 1);
}

std::string ClientObject::TranslateText(const std::string& text) {
  TraceScope trace(Tracer(), kClientObjectModule, "TranslateText", Me(*this));
  return modLanguage::Translate(Context().Language(), text);
}

Variant ClientObject::Language() {
  TraceScope trace(Tracer(), kClientObjectModule, "Language", Me(*this));
  return Variant(Context().Language().CurrentLanguage());
}

// The number goes before the last extension: if "report.txt" and "report(2).txt" exist, the result
// is "report(3).txt", and "archive.tar.gz" becomes "archive.tar(2).gz". The name is looked up and
// nothing is created, so it stays free only until someone uses it.
std::string ClientObject::UniqueFileName(const std::string& path) {
  if (!FileExists(path)) return path;
  fs::path p(path);
  std::string stem = p.stem().string();
  std::string extension = p.extension().string();
  // Counting starts at 2 because the original path counts as the first; that leaves 99 numbered
  // names to try.
  for (int n = 2; n <= 100; ++n) {
    fs::path candidate = p.parent_path() / (stem + "(" + std::to_string(n) + ")" + extension);
    if (!FileExists(candidate)) return candidate.string();
  }
  Raise(kFileAlreadyExists, "ClientObject.UniqueFileName",
        "File already exists: no free name beside \"" + path + "\"");
}

// ----- the member table -------------------------------------------------------

namespace {

std::string TextArg(const Args& a, std::size_t i) {
  Variant v = Arg(a, i, Variant(""));
  return v.ToString();
}

}  // namespace

namespace client_object {

void AddSmallServices(MemberTable& t) {
  t.Method<ClientObject>("UsingCDOFieldChanges", [](ClientObject& c, Args& a) {
    ArgCount(a, 0, 0, "UsingCDOFieldChanges");
    return Variant(c.UsingCDOFieldChanges());
  });
  t.Method<ClientObject>("UsingCDOItemWrite", [](ClientObject& c, Args& a) {
    ArgCount(a, 0, 0, "UsingCDOItemWrite");
    return Variant(c.UsingCDOItemWrite());
  });
  // The mask after the lambda marks by-reference parameters by position from 0, so 1U << 2 is the
  // third argument, the delimiter. It has to agree with the argument written back below.
  t.Method<ClientObject>(
      "CompareKeys",
      [](ClientObject& c, Args& a) {
        ArgCount(a, 2, 3, "CompareKeys");
        std::string keys1, keys2, delimiter = ";";
        // These conversions run before the method's own try begins, so a failure is reported here
        // in the same way and gives the same False.
        try {
          keys1 = a[0].ToString();
          keys2 = a[1].ToString();
          Variant d = Arg(a, 2, Variant(";"));
          delimiter = d.ToString();
        } catch (const AutomationError& e) {
          runtime::ShowStandardError(c.Context().Boxes(), "CompareKeys", e);
          return Variant::Integer(0);
        }
        bool differ = c.CompareKeys(keys1, keys2, delimiter);
        // Written back when the caller passed a delimiter; an omitted argument has no variable to
        // receive it.
        if (a.size() > 2 && !a[2].IsMissing()) a[2] = Variant(delimiter);
        // Automation's True is -1, so the Integer compares equal to True in a script.
        return Variant::Integer(differ ? -1 : 0);
      },
      1U << 2);
  t.Method<ClientObject>(
      "GetDelimiterValues",
      [](ClientObject& c, Args& a) {
        ArgCount(a, 2, 5, "GetDelimiterValues");
        std::string text, label, delimiter = TextArg(a, 2), splitChar = TextArg(a, 3);
        Variant defaultValue = Arg(a, 4, Variant(""));
        try {
          text = a[0].ToString();
          label = a[1].ToString();
        } catch (const AutomationError& e) {
          runtime::ShowStandardError(c.Context().Boxes(), "GetDelimiterValues", e);
          return Variant();
        }
        Variant result = c.GetDelimiterValues(text, label, delimiter, splitChar, defaultValue);
        if (a.size() > 2 && !a[2].IsMissing()) a[2] = Variant(delimiter);
        if (a.size() > 3 && !a[3].IsMissing()) a[3] = Variant(splitChar);
        return result;
      },
      (1U << 2) | (1U << 3) | (1U << 4));
  t.Method<ClientObject>("Session", [](ClientObject& c, Args& a) {
    ArgCount(a, 0, 0, "Session");
    return c.Session();
  });
  t.Method<ClientObject>("Shell", [](ClientObject& c, Args& a) {
    ArgCount(a, 1, 1, "Shell");
    return Variant(c.Shell(a[0].ToString()));
  });
  t.Method<ClientObject>("TranslateText", [](ClientObject& c, Args& a) {
    ArgCount(a, 1, 1, "TranslateText");
    return Variant(c.TranslateText(a[0].ToString()));
  });
  t.Method<ClientObject>("Language", [](ClientObject& c, Args& a) {
    ArgCount(a, 0, 0, "Language");
    return c.Language();
  });
}

// The table for an ended session keeps these members as they are. A member added here must
// therefore work without Context(), or test the alive flag first as IsRunning does.
void AddSessionFreeServices(MemberTable& t) {
  t.Method<ClientObject>("SortDelimitedString", [](ClientObject& c, Args& a) {
    ArgCount(a, 1, 1, "SortDelimitedString");
    return Variant(c.SortDelimitedString(a[0].ToString()));
  });
  t.Method<ClientObject>("JoinArray", [](ClientObject& c, Args& a) {
    ArgCount(a, 1, 2, "JoinArray");
    // An omitted delimiter is handed on as Missing, which DelimiterOr turns into one space.
    return Variant(c.JoinArray(a[0], Arg(a, 1, Variant::Missing())));
  });
  t.Method<ClientObject>("SplitString", [](ClientObject& c, Args& a) {
    ArgCount(a, 1, 2, "SplitString");
    return c.SplitString(a[0].ToString(), Arg(a, 1, Variant::Missing()));
  });
  t.Method<ClientObject>("IsLike", [](ClientObject& c, Args& a) {
    ArgCount(a, 2, 2, "IsLike");
    return Variant(c.IsLike(a[0].ToString(), a[1].ToString()));
  });
  t.Method<ClientObject>("IsRunning", [](ClientObject& c, Args& a) {
    ArgCount(a, 0, 0, "IsRunning");
    return Variant(c.IsRunning());
  });
}

}  // namespace client_object

// The choice is made at each call, so an instance kept by another program changes to the ended
// table as soon as the flag falls. The share owns both tables, so the reference stays valid while
// the instance exists.
const MemberTable& ClientObject::Members() const {
  return share_->alive ? share_->members->live : share_->members->ended;
}

namespace client_object {

void RegisterProgIds() {
  ProgIdRegistry::Instance().Register(kClientObjectProgId, []() -> ObjectPtr {
    Raise(err::CannotCreateObject, kClientObjectProgId,
          "Quorvel is not running: ClientObject is served by the add-in's session in the mail client");
  });
}

// The factory captures the session by reference and does not extend its life, so it must be out of
// use before the session is destroyed.
ObjectFactory ClassFactory(ClientSession& session) {
  return [&session] { return ObjectPtr(ClientObject::Create(session)); };
}

}  // namespace client_object

}  // namespace qv
