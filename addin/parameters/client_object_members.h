#pragma once
// The member table of ClientObject. The class's interface (_ClientObject)
// has a fixed member order; its members are written by many parts of the
// add-in, each adding its family of members. The table belongs to the
// session: the session fills a MemberTableBuilder from the parts that serve
// the members, builds it once, and hands the result to its ClientSession,
// which every ClientObject of the session answers with. Nothing of it is
// kept for the process, so two sessions one after another each have their
// own table and the end of one leaves the other's alone.
//
// A built table lists the members in interface order whichever family
// brought them, so families may be added in any order and from any library
// above this one; a member the interface does not list follows the
// interface's members, in the order its family was added.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/object.h"

namespace qv::client_object {

// The members of _ClientObject in interface order.
std::span<const std::string_view> InterfaceOrder();

// Adds a family's members with the MemberTable builders for the class
// qv::ClientObject (t.Method<ClientObject>("GetSearchKey", ...)).
using MemberFamily = std::function<void(MemberTable& table)>;

// What a family's members do once the session that made the instance has
// ended: raise 91 like every member that reaches the session (the rule), or
// go on answering, for the few that need no session at all.
enum class AfterSession { Raises, Answers };

// The two tables one session's ClientObjects answer with: `live` while the
// session lives, `ended` once it has ended - the same names, each raising
// 91 ("The Quorvel session of this ClientObject has ended") but for the
// members whose family answers without a session.
struct MemberTables {
  MemberTable live;
  MemberTable ended;
};

class MemberTableBuilder {
 public:
  // Starts with the class's own small services (family "ClientObject").
  MemberTableBuilder();

  // Adds a family, or replaces the one added under that name (in its
  // place).
  MemberTableBuilder& Add(const std::string& family, MemberFamily addMembers,
                          AfterSession after = AfterSession::Raises);
  void Remove(const std::string& family);
  // The names of the families, in the order they were added.
  std::vector<std::string> Families() const;

  // The tables of the families added so far. Later additions change no
  // table built before.
  std::shared_ptr<const MemberTables> Build() const;

 private:
  struct Family {
    std::string name;
    MemberFamily add;
    AfterSession after;
  };
  std::vector<Family> families_;
};

// Adds a member of the interface whose part is not built yet: every call
// raises 91 (runtime::NotBuiltYet) naming the member and what it waits for
// ("ClientObject.ImportMDB (the import of Access tables) is not built yet").
// Each subsystem adds the stand-ins of its own members that are still
// missing, and drops each as the member lands.
void AddNotBuiltMember(MemberTable& t, const std::string& name, const std::string& what);

// Raises 91 saying the session of the instance has ended; the source names
// the member when one is given.
[[noreturn]] void RaiseSessionEnded(std::string_view member = {});

}  // namespace qv::client_object
