// The item wrappers' members by name: those every class has, then those of
// the class's row (ItemWrapperKind::members), then its binding member.
#include <array>
#include <utility>

#include "addin/items/item_wrapper.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::items {

namespace {

using IW = ItemWrapper;

// Nothing, or an object of that type name.
bool WrapperHolds(const Variant& value, const char* typeName) {
  // Nothing passes, so a caller can clear the member with it. That test also has to come before
  // the type name is read, as Nothing has no object to ask.
  if (!value.IsObject()) return false;
  return value.IsNothing() || value.AsObject()->TypeName() == typeName;
}

// A text member kept as it is assigned.
void WrapperText(MemberTable& t, const char* name, std::string IW::*member) {
  // The pointer to member is captured by value, because the accessors live on in the table after
  // this call returns.
  t.Property<IW>(
      name, [member](IW& w) { return Variant(w.*member); },
      [member](IW& w, const Variant& v) { w.*member = v.ToString(); });
}

// A value that is not a Boolean goes through ToBool on assignment, so the field itself stays a
// plain bool.
void WrapperFlag(MemberTable& t, const char* name, bool IW::*member) {
  t.Property<IW>(
      name, [member](IW& w) { return Variant(w.*member); }, [member](IW& w, const Variant& v) { w.*member = v.ToBool(); });
}

// Whatever is assigned is kept without a type check; members that need one, such as FieldChanges,
// write their own setter.
void WrapperObject(MemberTable& t, const char* name, Variant IW::*member) {
  t.ObjectProperty<IW>(
      name, [member](IW& w) { return w.*member; }, [member](IW& w, const Variant& v) { w.*member = v; });
}

// An object the wrapper owns and hands out (get only).
void WrapperOwnObject(MemberTable& t, const char* name, Variant IW::*member) {
  // With no setter, callers by name can use the object but not replace it; C++ code still assigns
  // the field directly, as the journal's Open does with controls.
  t.ObjectProperty<IW>(name, [member](IW& w) { return w.*member; });
}

// The binding member takes the window by Set, and by Let as a caller that
// assigns an object without Set does.
void WrapperBinding(MemberTable& t, const char* name) {
  // Built by hand, since Set and Let must share one function. The cast to IW is unchecked and
  // holds because ItemWrapper::Members hands these tables out for wrappers alone.
  Member m;
  m.name = name;
  auto bind = [](Object& o, Args&, const Variant& v) { static_cast<IW&>(o).Bind(v); };
  m.set = bind;
  m.let = bind;
  m.setNoArgs = m.letNoArgs = true;
  t.Add(std::move(m));
}


// A bit that is not set leaves the name out of the table altogether. The bits for item events
// (AttachmentAdd, PropertyChange, Write, Send, AttendeeTimer) add no entry here or in
// AddClassMembers.
void AddEditingMembers(MemberTable& t, const ItemWrapperKind& kind) {
  if (kind.Has(member::ShutDown)) {
    t.Method<IW>("ShutDown", [](IW& w, Args& a) {
      ArgCount(a, 0, 0, "ShutDown");
      w.ShutDownWrapper();
      return Variant();
    });
  }
  if (kind.Has(member::ScriptGlobals)) WrapperObject(t, "ScriptGlobals", &IW::scriptGlobals);
  if (kind.Has(member::Body)) {
    // Stored as the Variant it came in, with no conversion to text.
    t.Property<IW>(
        "Body", [](IW& w) { return w.body; }, [](IW& w, const Variant& v) { w.body = v; });
  }
  if (kind.Has(member::RippleFields)) WrapperObject(t, "RippleFields", &IW::rippleFields);
  if (kind.Has(member::EventManager)) WrapperText(t, "EventManager", &IW::eventManager);
  if (kind.Has(member::NewItem)) WrapperFlag(t, "NewItem", &IW::newItem);
  if (kind.Has(member::FieldChanges)) {
    // A Collection of the pending clsFieldChanges, keyed by field name.
    t.ObjectProperty<IW>(
        "FieldChanges", [](IW& w) { return w.fieldChanges; },
        [](IW& w, const Variant& v) {
          // The check runs before the assignment, so a refused value leaves the earlier collection
          // in place.
          if (!WrapperHolds(v, "Collection")) Raise(err::TypeMismatch, w.TypeName(), "Type mismatch");
          w.fieldChanges = v;
        });
  }
  if (kind.Has(member::ScriptControl)) {
    // Kept as the form script's link (clsScriptEvents); anything else is
    // passed over and the earlier one stays.
    t.ObjectProperty<IW>(
        "ScriptControl", [](IW& w) { return w.scriptControl; },
        [](IW& w, const Variant& v) {
          // Nothing also passes WrapperHolds, so assigning it does drop the link.
          if (WrapperHolds(v, "clsScriptEvents")) w.scriptControl = v;
        });
  }
  if (kind.Has(member::OpenEvent)) WrapperFlag(t, "OpenEvent", &IW::openEvent);
  if (kind.Has(member::ControlEvents)) WrapperOwnObject(t, "ControlEvents", &IW::controlEvents);
  if (kind.Has(member::AssociatedAlias)) WrapperText(t, "AssociatedAlias", &IW::associatedAlias);
  if (kind.Has(member::UpdateLinks)) WrapperFlag(t, "UpdateLinks", &IW::updateLinks);
  if (kind.Has(member::Controls)) WrapperOwnObject(t, "Controls", &IW::controls);
  if (kind.Has(member::ItemChanged)) WrapperFlag(t, "ItemChanged", &IW::itemChanged);
  if (kind.Has(member::KillItem)) WrapperFlag(t, "KillItem", &IW::killItem);
  if (kind.Has(member::ViewControlHeight)) {
    t.Property<IW>(
        "ViewControlHeight", [](IW& w) { return Variant(w.viewControlHeight); },
        [](IW& w, const Variant& v) { w.viewControlHeight = v.ToLong(); });
  }
  if (kind.Has(member::QVCommandBar)) {
    // Get only by name; the bar is put in place from C++ through SetCommandBar.
    t.ObjectProperty<IW>("QVCommandBar", [](IW& w) { return w.CommandBar(); });
  }
  if (kind.Has(member::Associated)) {
    t.ObjectProperty<IW>(
        "Associated", [](IW& w) { return w.AssociatedItem(); }, [](IW& w, const Variant& v) { w.SetAssociated(v); });
  }
}

void AddClassMembers(MemberTable& t, const ItemWrapperKind& kind) {
  if (kind.Has(member::RefreshParameters)) WrapperFlag(t, "RefreshParameters", &IW::refreshParameters);
  // One bit brings all eight members, so a class has either the whole set or none of it.
  if (kind.Has(member::MailMembers)) {
    WrapperObject(t, "SaveSentMessageFolder", &IW::saveSentMessageFolder);
    t.Method<IW>("OpenMail", [](IW& w, Args& a) {
      ArgCount(a, 1, 1, "OpenMail");
      // The count check above has to come first, as a[0] needs an argument to be there.
      w.OpenMail(a[0]);
      return Variant();
    });
    WrapperFlag(t, "AutoSave", &IW::autoSave);
    WrapperObject(t, "SearchForm", &IW::searchForm);
    WrapperObject(t, "Links", &IW::links);
    WrapperFlag(t, "ReplyMail", &IW::replyMail);
    WrapperFlag(t, "AskCopy", &IW::askCopy);
    WrapperFlag(t, "QuorvelItem", &IW::quorvelItem);
  }
  if (kind.Has(member::LinkRecipients)) WrapperFlag(t, "LinkRecipients", &IW::linkRecipients);
  if (kind.Has(member::SetSubject)) {
    t.Method<IW>("SetSubject", [](IW& w, Args& a) {
      ArgCount(a, 0, 0, "SetSubject");
      w.Behaviour().SetSubject(w);
      return Variant();
    });
  }
  // Chosen by the row's name, not by a bit: nullptr adds nothing, and each class's own name
  // reaches the same personalItem field.
  if (kind.personalMember) WrapperObject(t, kind.personalMember, &IW::personalItem);
  if (kind.Has(member::AssociationMembers)) {
    WrapperObject(t, "OpenLink", &IW::openLink);
    t.Method<IW>("xVerifyAssociation", [](IW& w, Args& a) {
      ArgCount(a, 1, 1, "xVerifyAssociation");
      return Variant(w.Behaviour().VerifyAssociation(w, a[0]));
    });
  }
}

// Runs once for each class, not for each wrapper: the accessors get their wrapper as an argument,
// so the table holds no wrapper's state.
MemberTable BuildWrapperMembers(const ItemWrapperKind& kind) {
  MemberTable t;
  WrapperText(t, "ItemID", &IW::itemId);
  // The class hears of a new alias (the contact's name parser follows it).
  t.Property<IW>(
      "Alias", [](IW& w) { return Variant(w.alias); },
      [](IW& w, const Variant& v) { w.SetAlias(v.ToString()); });
  t.Method<IW>("GetClassItem", [](IW& w, Args& a) {
    ArgCount(a, 0, 0, "GetClassItem");
    return w.Item();
  });
  AddEditingMembers(t, kind);
  AddClassMembers(t, kind);
  WrapperBinding(t, kind.bindMember);
  return t;
}

}  // namespace

// The tables are built on the first call and then shared by every wrapper of a class. The array
// size must keep up with ItemWrapperKinds(): a twelfth row would have index 11 and be written past
// the end. row_ has to be the KindIndex of the wrapper's kind, or it would answer to another
// class's names.
const MemberTable& ItemWrapper::Members() const {
  static const std::array<MemberTable, 11> tables = [] {
    std::array<MemberTable, 11> all;
    for (const auto& kind : ItemWrapperKinds()) all[KindIndex(kind)] = BuildWrapperMembers(kind);
    return all;
  }();
  return tables[row_];
}

}  // namespace qv::items
