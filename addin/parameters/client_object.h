#pragma once
// ClientObject: the add-in's public automation class (ProgID
// "Quorvel.ClientObject", interface _ClientObject of the type library
// Quorvel 1.0). Forms' scripts, the script files, the other programs and the
// add-in itself call it late-bound by member name.
//
// An instance keeps no state of its own: every member works on the session
// whose ClientSession the instance holds (most of them answer their empty
// result while no session runs, that is while the global instance does not
// exist). The only values an instance keeps are the results a few members
// remember per instance (Memo). Instances made by CreateObject come from the
// add-in's session while it is connected (client_object::ClassFactory).
//
// This file gives the class's frame and its small services; the other
// member families are added by the parts of the add-in that own them, into
// the member table of the session (client_object_members.h). An instance
// answers with its session's table; once the session has ended, with the
// table whose members raise 91 but for the few that need no session.
#include <map>
#include <memory>
#include <string>

#include "addin/runtime/execution_log.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"

namespace qv::client_object {
class ClientSession;
struct SessionShare;
}

namespace qv {

inline constexpr const char* kClientObjectProgId = "Quorvel.ClientObject";
inline constexpr const char* kClientObjectModule = "ClientObject";

class ClientObject : public Object {
 public:
  // When the add-in shell's explorer list does not exist, the global
  // instance is cleared. The start-up creates the explorer list before the
  // global instance, so the global instance's own construction keeps it.
  explicit ClientObject(client_object::ClientSession& session);
  static std::shared_ptr<ClientObject> Create(client_object::ClientSession& session) {
    return std::make_shared<ClientObject>(session);
  }

  // The session the members work on. Raises 91 when it has ended: an
  // instance another program kept outlives the session that made it.
  client_object::ClientSession& Context() const;
  // The log the members trace in: the session's while it lives. An instance
  // that outlives its session traces in a log of its own that stays off:
  // the session's log, its switches and its cleanup have ended with it.
  modQVL::ExecutionLog& Tracer();

  std::string TypeName() const override { return "ClientObject"; }
  const MemberTable& Members() const override;

  // ----- the small services -----
  bool UsingCDOFieldChanges();
  // The value of the parameter "CDO Item Write".
  bool UsingCDOItemWrite();
  // Whether two delimited key lists differ, order aside: True when exactly
  // one is empty or they hold different keys. Failures are reported and
  // give False. An empty delimiter becomes ";" and the caller's variable
  // receives it.
  bool CompareKeys(const std::string& keys1, const std::string& keys2, std::string& delimiter);
  // GetValueFromDelim over the text (Empty while no session runs; the
  // default when the text is empty). Failures are reported and give Empty.
  Variant GetDelimiterValues(const std::string& text, const std::string& label, std::string& delimiter,
                             std::string& splitChar, Variant& defaultValue);
  // The CDO session; Nothing before the logon.
  Variant Session();
  // The parts sorted without regard to case, joined again; the separator is
  // "," when the text holds one, else ";".
  std::string SortDelimitedString(const std::string& text);
  // The elements joined with the delimiter (one space when it is empty or
  // missing). Raises 13 for a value that is no one-dimensional array.
  std::string JoinArray(const Variant& array, const Variant& delimiter);
  // The parts of the text (delimiter as for JoinArray, found without regard
  // to case), as an array with lower bound 0.
  Variant SplitString(const std::string& text, const Variant& delimiter);
  bool IsLike(const std::string& text, const std::string& pattern);
  // True while the global instance exists and the session has started;
  // False once the instance's session has ended.
  bool IsRunning();
  // Opens an existing file with its program ("Open", its folder as the
  // working folder); the shell's result, 0 when there is no such file.
  std::int32_t Shell(const std::string& fileName);
  std::string TranslateText(const std::string& text);
  Variant Language();

  // A path of no existing file: the path itself when it is free, else
  // "<folder>/<base>(n)<.extension>" for the first free n from 2 to 100.
  // Raises 58 (File already exists) when all of them are taken, so that no
  // caller writes over a file. Not part of the interface.
  static std::string UniqueFileName(const std::string& path);

  // A value a member remembers for this instance, by the member's own key.
  Variant& Memo(const std::string& key) { return memo_[key]; }

 private:
  client_object::ClientSession* session_;
  // Whether the session lives, and its member table: kept with the
  // instance, which may outlive the session.
  std::shared_ptr<const client_object::SessionShare> share_;
  modQVL::ExecutionLog afterSession_;
  std::map<std::string, Variant> memo_;
};

namespace client_object {

// The members above, as two families every member table starts with: those
// that reach the session, and those that need none (SortDelimitedString,
// JoinArray, SplitString, IsLike, and IsRunning, whose answer is False once
// the session has ended), which an instance that outlives its session still
// answers.
inline constexpr const char* kSmallServicesFamily = "ClientObject";
inline constexpr const char* kSessionFreeServicesFamily = "ClientObject.unbound";
void AddSmallServices(MemberTable& t);
void AddSessionFreeServices(MemberTable& t);

// Registers "Quorvel.ClientObject" as installing the add-in does. While no
// session serves the class, CreateObject raises 429 saying so; a connected
// session puts its ClassFactory in its place for as long as it lives.
void RegisterProgIds();
// A new instance of the session per CreateObject.
ObjectFactory ClassFactory(ClientSession& session);

}  // namespace client_object

}  // namespace qv
