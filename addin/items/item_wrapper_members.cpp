// The item wrappers' members by name: the same members for every class, plus
// the class's binding member and the members only some classes have.
#include <array>
#include <utility>

#include "addin/items/item_wrapper.h"
#include "platform/automation/error.h"

namespace qv::items {

namespace {

using IW = ItemWrapper;

// A text member kept as it is assigned.
void WrapperText(MemberTable& t, const char* name, std::string IW::*member) {
  t.Property<IW>(
      name, [member](IW& w) { return Variant(w.*member); },
      [member](IW& w, const Variant& v) { w.*member = v.ToString(); });
}

void WrapperFlag(MemberTable& t, const char* name, bool IW::*member) {
  t.Property<IW>(
      name, [member](IW& w) { return Variant(w.*member); }, [member](IW& w, const Variant& v) { w.*member = v.ToBool(); });
}

void WrapperObject(MemberTable& t, const char* name, Variant IW::*member) {
  t.ObjectProperty<IW>(
      name, [member](IW& w) { return w.*member; }, [member](IW& w, const Variant& v) { w.*member = v; });
}

// The binding member takes the window by Set, and by Let as a caller that
// assigns an object without Set does.
void WrapperBinding(MemberTable& t, const char* name) {
  Member m;
  m.name = name;
  auto bind = [](Object& o, Args&, const Variant& v) { static_cast<IW&>(o).Bind(v); };
  m.set = bind;
  m.let = bind;
  m.setNoArgs = m.letNoArgs = true;
  t.Add(std::move(m));
}

MemberTable BuildWrapperMembers(const ItemWrapperKind& kind) {
  MemberTable t;
  WrapperText(t, "ItemID", &IW::itemId);
  WrapperText(t, "Alias", &IW::alias);
  WrapperText(t, "AssociatedAlias", &IW::associatedAlias);
  WrapperText(t, "EventManager", &IW::eventManager);
  WrapperFlag(t, "NewItem", &IW::newItem);
  WrapperFlag(t, "ItemChanged", &IW::itemChanged);
  WrapperFlag(t, "KillItem", &IW::killItem);
  WrapperFlag(t, "OpenEvent", &IW::openEvent);
  WrapperObject(t, "FieldChanges", &IW::fieldChanges);
  WrapperObject(t, "Controls", &IW::controls);
  WrapperObject(t, "SearchForm", &IW::searchForm);
  t.ObjectProperty<IW>(
      "Associated", [](IW& w) { return w.Associated(); }, [](IW& w, const Variant& v) { w.SetAssociated(v); });
  t.Method<IW>("GetClassItem", [](IW& w, Args& a) {
    ArgCount(a, 0, 0, "GetClassItem");
    return w.Item();
  });
  // The item window's command bar object belongs to the item-window command
  // bars, which are not built yet: no window has one.
  t.Method<IW>("QVCommandBar", [](IW&, Args& a) {
    ArgCount(a, 0, 0, "QVCommandBar");
    return Variant::Nothing();
  });
  t.Method<IW>("ShutDown", [](IW& w, Args& a) {
    ArgCount(a, 0, 0, "ShutDown");
    w.ShutDown();
    return Variant();
  });
  WrapperBinding(t, kind.bindMember);
  if (kind.mail) {
    WrapperFlag(t, "ReplyMail", &IW::replyMail);
    t.Method<IW>("OpenMail", [](IW& w, Args& a) {
      ArgCount(a, 1, 1, "OpenMail");
      w.OpenMail(a[0]);
      return Variant();
    });
  }
  if (kind.personalMember) WrapperObject(t, kind.personalMember, &IW::personalItem);
  if (kind.setSubject) {
    // The subject made from the linked items is the full item wrappers'
    // work, not built yet: the call says so rather than leave the subject
    // as if it had been made.
    t.Method<IW>("SetSubject", [](IW& w, Args& a) -> Variant {
      ArgCount(a, 0, 0, "SetSubject");
      Raise(err::InvalidCall, w.TypeName(), "SetSubject: the subject of linked items is not built yet");
    });
  }
  return t;
}

}  // namespace

const MemberTable& ItemWrapper::Members() const {
  static const std::array<MemberTable, 11> tables = [] {
    std::array<MemberTable, 11> all;
    for (const auto& kind : ItemWrapperKinds()) all[KindIndex(kind)] = BuildWrapperMembers(kind);
    return all;
  }();
  return tables[KindIndex(kind_)];
}

}  // namespace qv::items
