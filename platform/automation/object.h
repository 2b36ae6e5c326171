#pragma once
// Automation objects: reference-counted, with a type name and members reached
// by name through a per-class member table, as late-bound callers expect.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv {

// Arguments of a by-name call. A callee may assign to an argument; the caller
// copies it back where the member declares that parameter by reference.
using Args = std::vector<Variant>;

// Case-insensitive (ASCII) hashing and equality for member names and keys.
// Both are transparent, so a map keyed by std::string is searched with a
// string_view and no copy.
struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const;
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string LowerAscii(std::string_view s);
// A cheaper case-blind hash, for an index whose order never shows (a
// Collection's keys, which keep the order they were added in): every
// byte's 0x20 bit is dropped instead of A-Z alone being lowered, so texts
// equal without case hash alike and a few non-letters (0 and 0x10, @ and
// `) hash alike too, for EqualsNoCase to tell apart. A related list keys
// about a hundred texts of several hundred characters a click (entry IDs
// as hex, an entry's name, ID and StoreID): read sixteen bytes to a
// multiplication, they cost a third of what NoCaseHash costs them. A map
// that may be walked keeps NoCaseHash, whose order is the one it has
// always had.
std::size_t NoCaseKeyHash(std::string_view s);

// A callable a member table keeps: a plain function pointer, plus shared
// state only when the callable captures something. A captureless lambda
// becomes a static thunk that default-constructs it, so the thousand-odd
// registrations neither allocate nor instantiate a std::function each.
template <class Sig>
class MemberFn;

template <class R, class... A>
class MemberFn<R(A...)> {
 public:
  MemberFn() = default;
  MemberFn(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, MemberFn> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_v<std::decay_t<F>&, A...>)
  MemberFn(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_empty_v<Fn> && std::is_default_constructible_v<Fn>) {
      call_ = [](void*, A... a) -> R { return Invoke(Fn{}, std::forward<A>(a)...); };
    } else {
      if constexpr (std::is_constructible_v<bool, const Fn&>) {
        if (!static_cast<bool>(f)) return;  // an empty std::function or a null pointer
      }
      state_ = std::make_shared<Fn>(std::forward<F>(f));
      call_ = [](void* s, A... a) -> R { return Invoke(*static_cast<Fn*>(s), std::forward<A>(a)...); };
    }
  }

  // A function of that shape that needs no state, taken as it is: the
  // member tables' adapters give one per accessor, so that the thousand-odd
  // registrations skip the conversion above and its checks at compile time.
  static MemberFn FromThunk(R (*call)(void*, A...)) {
    MemberFn fn;
    fn.call_ = call;
    return fn;
  }

  R operator()(A... a) const { return call_(state_.get(), std::forward<A>(a)...); }
  explicit operator bool() const { return call_ != nullptr; }

 private:
  template <class Fn, class... B>
  static R Invoke(Fn&& fn, B&&... b) {
    if constexpr (std::is_void_v<R>) {
      fn(std::forward<B>(b)...);
    } else {
      return fn(std::forward<B>(b)...);
    }
  }

  R (*call_)(void*, A...) = nullptr;
  std::shared_ptr<void> state_;
};

using MemberGet = MemberFn<Variant(Object&, Args&)>;
using MemberPut = MemberFn<void(Object&, Args&, const Variant&)>;

struct Member {
  std::string name;
  // Property get or method call (IDispatch makes no difference between them).
  MemberGet get;
  // Property let (value assignment); for objects also used when `set` is empty.
  MemberPut let;
  // Property set (object assignment).
  MemberPut set;
  // Bit i set: parameter i is by reference.
  std::uint64_t byRef = 0;
  bool isMethod = false;

  // Set where that accessor takes no arguments: any argument raises 450
  // naming the member.
  bool getNoArgs = false;
  bool letNoArgs = false;
  bool setNoArgs = false;

  bool IsByRef(std::size_t i) const { return i < 64 && (byRef >> i) & 1U; }

  // The accessors with their argument check; callers test `get`, `let`,
  // `set` for presence first.
  Variant CallGet(Object& o, Args& args) const;
  void CallLet(Object& o, Args& args, const Variant& value) const;
  void CallSet(Object& o, Args& args, const Variant& value) const;
};

class MemberTable {
 public:
  // Typed builders; `T` is the concrete class the callables receive:
  // get(T&) / get(T&, Args&) returning something a Variant is made from,
  // let(T&, const Variant&) / let(T&, Args&, const Variant&). An accessor
  // left out (nullptr) is not defined.
  template <class T, class Get, class Let = std::nullptr_t>
  MemberTable& Property(std::string name, Get get, Let let = nullptr);
  template <class T, class Get, class Let = std::nullptr_t>
  MemberTable& IndexedProperty(std::string name, Get get, Let let = nullptr);
  template <class T, class Get, class SetFn = std::nullptr_t>
  MemberTable& ObjectProperty(std::string name, Get get, SetFn set = nullptr);
  template <class T, class Call>
  MemberTable& Method(std::string name, Call call, std::uint64_t byRef = 0);
  MemberTable& Default(std::string memberName) {
    default_ = std::move(memberName);
    return *this;
  }
  // Members of a base class's table are inherited unless redefined.
  MemberTable& Inherit(const MemberTable& base);

  const Member* Find(std::string_view name) const;
  const std::string& DefaultMember() const { return default_; }
  // Names in declaration order.
  const std::vector<std::string>& Names() const { return order_; }

  MemberTable& Add(Member m);

 private:
  // The slot of the member of that name, or of the empty slot where it
  // would go.
  std::size_t SlotOf(std::string_view name, std::size_t hash) const;
  void Place(std::size_t entry);

  // Every by-name access looks its member up here: the members sit in
  // declaration order, found through an open-addressed table of their
  // indices beside their names' hashes, so a lookup hashes the name once
  // and compares names only where a hash matches (the node map it replaced
  // hashed again each neighbour of a bucket it passed).
  std::vector<Member> entries_;
  std::vector<std::size_t> hashes_;
  std::vector<std::uint32_t> slots_;  // entry index + 1; 0 is empty
  std::vector<std::string> order_;
  std::string default_;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;

  // The COM type name callers test ("ContactItem", "MAPIFolder", "Collection" ...).
  virtual std::string TypeName() const = 0;
  // The class's member table; objects without by-name members return an empty one.
  virtual const MemberTable& Members() const;

  // By-name access. "" names the default member. Raise 438 when there is no
  // such member, 450 when a property cannot be assigned.
  virtual Variant Get(std::string_view name, Args& args);
  virtual void Let(std::string_view name, Args& args, const Variant& value);
  virtual void Set(std::string_view name, Args& args, const Variant& value);
  virtual Variant Call(std::string_view name, Args& args);
  // The member a by-name access of that name reaches, for callers that ask
  // what it is: whether there is one, method or property, by-reference
  // parameters. nullptr when the object has none. An object that passes
  // members it lacks on to another object (a safe item to its item, a
  // control's wrapper to the control) answers for that object as well, so
  // no caller redoes the delegation. A member found here is reached through
  // Get/Let/Set/Call, which route it to the object that owns it; its
  // accessors are never called on this object directly.
  virtual const Member* FindMember(std::string_view name) const;
  // Whether the object answers a member of that name.
  bool HasMember(std::string_view name) const { return FindMember(name) != nullptr; }
  // For Each: the elements in order. Raises 451 when the object is no collection.
  virtual std::vector<Variant> Enumerate();
  // Declared by-reference parameters of a member, for callers that copy back.
  virtual std::uint64_t ByRefMask(std::string_view name) const;

  // Conveniences for typed callers.
  Variant Get(std::string_view name);
  Variant Get(std::string_view name, Variant a1);
  void Let(std::string_view name, const Variant& value);
  void Set(std::string_view name, const Variant& value);
  Variant Call(std::string_view name);
  Variant Call(std::string_view name, Args&& args);

  template <class T>
  std::shared_ptr<T> Self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

 protected:
  const Member& Require(std::string_view name) const;
};

// An empty member table, for objects with no by-name members.
const MemberTable& EmptyMembers();

// Calls by name on a Variant that must hold an object (raise 424 or 91 otherwise).
Variant GetMember(const Variant& target, std::string_view name, Args args = {});
void LetMember(const Variant& target, std::string_view name, const Variant& value);
Variant CallMember(const Variant& target, std::string_view name, Args args = {});
// Whether the value is an object that answers a member of that name; false
// for Nothing and for values that are no object. Nothing is read or called.
bool HasMember(const Variant& target, std::string_view name);
// The object a value holds: raises 424 when it holds no object, 91 for Nothing.
Object& Target(const Variant& target);
// What FindMember answers for a member an object resolves by name in its own
// Get/Let/Call rather than through its table (script class members, the
// values of a property bag, a form's controls): a property without accessors.
const Member& DynamicMember();

// ----- builder templates ----------------------------------------------------

namespace detail {
// A captureless lambda: rebuilt where it is called, nothing kept.
template <class F>
inline constexpr bool kStateless = std::is_empty_v<F> && std::is_default_constructible_v<F>;

// False for nullptr, an empty std::function or a null function pointer.
template <class F>
bool Given(const F& f) {
  if constexpr (std::is_same_v<F, std::nullptr_t>) {
    return false;
  } else if constexpr (!kStateless<F> && std::is_constructible_v<bool, const F&>) {
    return static_cast<bool>(f);
  } else {
    return true;
  }
}

// A captureless get(T&) or get(T&, Args&), rebuilt where it is called.
template <class T, bool Indexed, class G>
Variant StatelessGet(void*, Object& o, Args& a) {
  if constexpr (Indexed) return G{}(static_cast<T&>(o), a);
  else return G{}(static_cast<T&>(o));
}

// A captureless put(T&, const Variant&) or put(T&, Args&, const Variant&).
template <class T, bool Indexed, class P>
void StatelessPut(void*, Object& o, Args& a, const Variant& v) {
  if constexpr (Indexed) P{}(static_cast<T&>(o), a, v);
  else P{}(static_cast<T&>(o), v);
}

// get(T&) or, with `Indexed`, get(T&, Args&).
template <class T, bool Indexed, class G>
MemberGet AdaptGet(G g) {
  if constexpr (std::is_same_v<G, std::nullptr_t>) {
    return {};
  } else if constexpr (kStateless<G>) {
    return MemberGet::FromThunk(&StatelessGet<T, Indexed, G>);
  } else {
    if (!Given(g)) return {};
    return [g = std::move(g)](Object& o, Args& a) mutable -> Variant {
      if constexpr (Indexed) return g(static_cast<T&>(o), a);
      else return g(static_cast<T&>(o));
    };
  }
}

// put(T&, const Variant&) or, with `Indexed`, put(T&, Args&, const Variant&).
template <class T, bool Indexed, class P>
MemberPut AdaptPut(P p) {
  if constexpr (std::is_same_v<P, std::nullptr_t>) {
    return {};
  } else if constexpr (kStateless<P>) {
    return MemberPut::FromThunk(&StatelessPut<T, Indexed, P>);
  } else {
    if (!Given(p)) return {};
    return [p = std::move(p)](Object& o, Args& a, const Variant& v) mutable {
      if constexpr (Indexed) p(static_cast<T&>(o), a, v);
      else p(static_cast<T&>(o), v);
    };
  }
}
}  // namespace detail

template <class T, class Get, class Let>
MemberTable& MemberTable::Property(std::string name, Get get, Let let) {
  Member m;
  m.name = std::move(name);
  m.get = detail::AdaptGet<T, false>(std::move(get));
  m.let = detail::AdaptPut<T, false>(std::move(let));
  m.getNoArgs = m.letNoArgs = true;
  return Add(std::move(m));
}

template <class T, class Get, class Let>
MemberTable& MemberTable::IndexedProperty(std::string name, Get get, Let let) {
  Member m;
  m.name = std::move(name);
  m.get = detail::AdaptGet<T, true>(std::move(get));
  m.let = detail::AdaptPut<T, true>(std::move(let));
  return Add(std::move(m));
}

template <class T, class Get, class SetFn>
MemberTable& MemberTable::ObjectProperty(std::string name, Get get, SetFn set) {
  Member m;
  m.name = std::move(name);
  m.get = detail::AdaptGet<T, false>(std::move(get));
  m.set = detail::AdaptPut<T, false>(std::move(set));
  m.getNoArgs = m.setNoArgs = true;
  return Add(std::move(m));
}

template <class T, class Call>
MemberTable& MemberTable::Method(std::string name, Call call, std::uint64_t byRef) {
  Member m;
  m.name = std::move(name);
  m.get = detail::AdaptGet<T, true>(std::move(call));
  m.byRef = byRef;
  m.isMethod = true;
  return Add(std::move(m));
}

// Argument helpers for member implementations.
// The i-th argument, or `fallback` when it was omitted.
Variant Arg(const Args& args, std::size_t i, Variant fallback = Variant());
// Raises 450 unless min <= args.size() <= max.
void ArgCount(const Args& args, std::size_t min, std::size_t max, std::string_view member = {});

}  // namespace qv
