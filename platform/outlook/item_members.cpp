// The member tables of the item classes: the catalogue's properties of the
// class and version, and the computed members and methods.
#include <map>

#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/application.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"
#include "platform/outlook/propconv.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/userprops.h"

namespace qv::outlook {

namespace {

using K = ItemKind;

// Kinds that carry a recipient list and so get Recipients, To, CC and BCC. A distribution list is
// among them because its members are kept in that same list: MemberCount and GetMember read it
// too. A contact is not.
bool Addressed(K k) {
  return k == K::Mail || k == K::Meeting || k == K::Appointment || k == K::Task || k == K::Journal ||
         k == K::DistList || k == K::Post || k == K::Report;
}

// Adds the members that are computed rather than looked up in the catalogue. The kind and the
// version decide here, once, which names exist; the lambdas are handed the item at each call and
// hold none themselves, so one table can serve every item of the same kind and version.
void AddCommon(MemberTable& t, K kind, int version) {
  t.Property<Item>("Application", [](Item& i) { return Variant(i.S().App()); });
  t.Property<Item>("Session", [](Item& i) { return Variant(i.S().Namespace()); });
  t.Property<Item>("Parent", [](Item& i) { return i.ParentObject(); });
  // Reading Class is how a program asks whether an item still answers.
  t.Property<Item>("Class", [](Item& i) {
    i.RequireLive();
    return Variant(i.Info().objectClass);
  });
  t.Property<Item>("EntryID", [](Item& i) { return Variant(i.EntryId()); });
  t.Property<Item>("Saved", [](Item& i) { return Variant(i.Saved()); });
  t.Property<Item>("UnRead", [](Item& i) { return Variant(i.UnRead()); },
                   [](Item& i, const Variant& v) { i.SetUnRead(v.ToBool()); });
  t.ObjectProperty<Item>("UserProperties", [](Item& i) { return Variant(i.UserProps()); });
  t.ObjectProperty<Item>("Links", [](Item& i) { return Variant(i.LinkList()); });
  t.ObjectProperty<Item>("Attachments", [](Item& i) { return Variant(i.AttachmentList()); });
  // The lookup by class and parent folder runs first and its result is dropped. The description is
  // then fetched by session and class alone, so the item's folder enters only through that first
  // call.
  t.ObjectProperty<Item>("FormDescription", [](Item& i) {
    (void)i.S().Forms().SharedFor(i.MessageClass(), i.ParentFolder());
    auto description = i.S().Forms().Description(i.SessionWeak(), i.MessageClass());
    description->BindItem(i.Self<Item>());
    // Only an item backed by a message can carry a form script of its own. The script is optional
    // and is moved into the description, which is already bound to this item by then.
    if (i.Message()) {
      if (auto carried = CarriedFormScript(*i.Message())) description->CarryOneOff(std::move(*carried));
    }
    return Variant(description);
  });
  t.ObjectProperty<Item>("GetInspector", [](Item& i) { return Variant(i.GetInspector()); });
  t.Method<Item>("Save", [](Item& i, Args& a) {
    ArgCount(a, 0, 0, "Save");
    i.Save();
    return Variant();
  });
  t.Method<Item>("Close", [](Item& i, Args& a) {
    ArgCount(a, 1, 1, "Close");
    i.Close(a[0].ToLong());
    return Variant();
  });
  t.Method<Item>("Display", [](Item& i, Args& a) {
    ArgCount(a, 0, 1, "Display");
    // An omitted argument means not modal. IsMissing is tested before ToBool so that a missing
    // marker is never converted.
    Variant modal = Arg(a, 0, false);
    i.Display(!modal.IsMissing() && modal.ToBool());
    return Variant();
  });
  t.Method<Item>("Delete", [](Item& i, Args& a) {
    ArgCount(a, 0, 0, "Delete");
    i.Delete();
    return Variant();
  });
  t.Method<Item>("Copy", [](Item& i, Args& a) {
    ArgCount(a, 0, 0, "Copy");
    return Variant(i.Copy());
  });
  t.Method<Item>("Move", [](Item& i, Args& a) {
    ArgCount(a, 1, 1, "Move");
    auto f = AsFolder(a[0]);
    // Anything that is not a folder is refused here, before the item is touched. The caller gets
    // back what Item::Move returns.
    if (!f) Raise(qv::err::TypeMismatch, "Move");
    return Variant(i.Move(f->Folder()));
  });
  t.Method<Item>("PrintOut", [](Item& i, Args& a) {
    ArgCount(a, 0, 0, "PrintOut");
    i.PrintOut();
    return Variant();
  });
  t.Method<Item>("SaveAs", [](Item& i, Args& a) {
    ArgCount(a, 1, 2, "SaveAs");
    // The type may be left off the end or passed as missing, and both end as olMSG. The path is
    // required.
    Variant type = Arg(a, 1, std::int32_t{olMSG});
    i.SaveAs(a[0].ToString(), type.IsMissing() ? olMSG : type.ToLong());
    return Variant();
  });
  // Below version 11 the name is not in the table at all.
  if (version >= 11) {
    t.Property<Item>("IsConflict", [](Item& i) {
      // A message without the flag reads as not in conflict; the value is looked at only when it
      // is there.
      auto v = i.Message()->Get(mapi::tags::PR_CONFLICT_FLAG);
      return Variant(v && v->Int() != 0);
    });
  }
  if (Addressed(kind)) {
    t.ObjectProperty<Item>("Recipients", [](Item& i) { return Variant(i.RecipientList()); });
    // Makes the getter and setter for one recipient type. The type is captured by value because
    // both closures live on in the table long after this call.
    auto names = [](std::int32_t type) {
      return std::make_pair(
          std::function<Variant(Item&)>([type](Item& i) { return Variant(i.RecipientList()->NamesOfType(type)); }),
          std::function<void(Item&, const Variant&)>([type](Item& i, const Variant& v) {
            i.RecipientList()->SetNamesOfType(type, v.Text());
            // The setter knows only the type, so the property name for the event is worked out
            // from it: olCC gives "CC". The event follows the change, so a handler reads the new
            // names.
            i.RaisePropertyChange(type == olTo ? "To" : type == olCC ? "CC" : "BCC");
          }));
    };
    for (auto [name, type] : {std::pair<const char*, std::int32_t>{"To", olTo}, {"CC", olCC}, {"BCC", olBCC}}) {
      auto [get, let] = names(type);
      t.Property<Item>(name, get, let);
    }
  }
  if (kind == K::Mail || kind == K::Post || kind == K::Meeting || kind == K::Report) {
    t.Property<Item>("Sent", [](Item& i) { return Variant(i.Sent()); });
    t.Property<Item>("Submitted", [](Item& i) { return Variant(false); });
  }
  if (kind == K::Mail || kind == K::Meeting || kind == K::Task || kind == K::Appointment || kind == K::Post ||
      kind == K::Journal) {
    // Both names lead to Item::Send; a post item has Post and no Send, the other kinds listed have
    // Send and no Post.
    t.Method<Item>(kind == K::Post ? "Post" : "Send", [](Item& i, Args& a) {
      ArgCount(a, 0, 0, "Send");
      i.Send();
      return Variant();
    });
  }
  // Wider than the reply group below: reports, appointments, tasks, contacts and distribution
  // lists can be forwarded but have no Reply or ReplyAll.
  if (kind == K::Mail || kind == K::Post || kind == K::Meeting || kind == K::Journal || kind == K::Report ||
      kind == K::Appointment || kind == K::Task || kind == K::Contact || kind == K::DistList) {
    t.Method<Item>("Forward", [](Item& i, Args& a) {
      ArgCount(a, 0, 0, "Forward");
      return Variant(i.Forward());
    });
  }
  if (kind == K::Mail || kind == K::Post || kind == K::Meeting || kind == K::Journal) {
    t.Method<Item>("Reply", [](Item& i, Args& a) {
      ArgCount(a, 0, 0, "Reply");
      return Variant(i.Reply(false));
    });
    t.Method<Item>("ReplyAll", [](Item& i, Args& a) {
      ArgCount(a, 0, 0, "ReplyAll");
      return Variant(i.Reply(true));
    });
  }
  if (kind == K::Mail) {
    t.ObjectProperty<Item>(
        "SaveSentMessageFolder",
        [](Item& i) {
          // The property holds the folder's entry id as binary. An absent value, or one of another
          // type, reads as Nothing.
          auto v = i.Message()->Get(0x0E0A0102);
          if (!v || v->Type() != mapi::PT_BINARY) return Variant::Nothing();
          // A stored id whose folder can no longer be opened also reads as Nothing instead of
          // failing the program that asks.
          try {
            return Variant(i.S().WrapFolder(i.S().Profile().OpenFolder(v->Bin())));
          } catch (const AutomationError&) {
            return Variant::Nothing();
          }
        },
        [](Item& i, const Variant& v) {
          auto f = AsFolder(v);
          if (!f) Raise(qv::err::TypeMismatch, "SaveSentMessageFolder");
          // This writes to the message directly, not through SetField, so the item has to be told
          // of the change by MarkChanged afterwards.
          i.Message()->Set(0x0E0A0102, mapi::PropValue::Binary(f->Folder()->EntryId()));
          i.MarkChanged();
        });
  }
  if (kind == K::Meeting) {
    t.Method<Item>("GetAssociatedAppointment", [](Item& i, Args& a) {
      ArgCount(a, 1, 1, "GetAssociatedAppointment");
      // Each call creates a new appointment and fills it from five fields of the meeting.
      auto app = i.S().App()->CreateItem(olAppointmentItem);
      for (const char* f : {"Subject", "Start", "End", "Location", "Body"}) {
        // The catch sits inside the loop, so a field that either item refuses is skipped and the
        // remaining ones are still copied.
        try {
          app->SetField(f, i.GetField(f));
        } catch (const AutomationError&) {
        }
      }
      // With False the caller receives the appointment unsaved and decides whether to keep it.
      if (a[0].ToBool()) app->Save();
      return Variant(app);
    });
  }
  if (kind == K::Task) {
    t.Method<Item>("Assign", [](Item& i, Args& a) {
      ArgCount(a, 0, 0, "Assign");
      i.S().RecordAction("Assign: " + i.Subject());
      return Variant();
    });
    t.Method<Item>("MarkComplete", [](Item& i, Args& a) {
      ArgCount(a, 0, 0, "MarkComplete");
      // The four fields describe one state and are set together so they agree. Status 2 is the
      // value the memo print shows as "Completed". Save is not called here.
      i.SetField("Complete", true);
      i.SetField("PercentComplete", 100.0);
      i.SetField("Status", std::int32_t{2});
      i.SetField("DateCompleted", vb::Now());
      return Variant();
    });
  }
  if (kind == K::DistList) {
    t.Property<Item>("MemberCount", [](Item& i) { return Variant::Long(i.RecipientList()->Count()); });
    t.Method<Item>("GetMember", [](Item& i, Args& a) {
      ArgCount(a, 1, 1, "GetMember");
      return Variant(i.RecipientList()->Item(a[0]));
    });
    t.Method<Item>("AddMember", [](Item& i, Args& a) {
      ArgCount(a, 1, 1, "AddMember");
      // The argument must be a Recipient object; a plain name is a type mismatch. Only its name is
      // taken over: a new entry is added to this list and resolved at once, and the object passed
      // in stays where it was.
      auto r = std::dynamic_pointer_cast<Recipient>(a[0].ToObject());
      if (!r) Raise(qv::err::TypeMismatch, "AddMember");
      auto added = i.RecipientList()->Add(r->Name());
      added->Resolve();
      return Variant();
    });
  }
}

// Builds the whole table for one kind and version: catalogue properties first, then the computed
// members, with Subject as the default member.
MemberTable BuildMemberTable(K kind, int version) {
  MemberTable t;
  for (const auto& def : AllProperties()) {
    // A property introduced in version 11, for example, is left out of a version 10 table.
    if (!def.For(kind) || def.minVersion > version) continue;
    // The closures keep this pointer, so the catalogue's entries must stay in place as long as the
    // tables do.
    const PropertyDef* d = &def;
    // A read-only property may become writable later: with writableFrom 11 it is not writable in
    // version 10 but is in 11, while 0 means never. A property that is not writable still gets a
    // setter, which hands SetBuiltIn an empty value in place of the caller's.
    bool writable = !def.readOnly || (def.writableFrom != 0 && version >= def.writableFrom);
    std::function<void(Item&, const Variant&)> let;
    if (writable) let = [d](Item& i, const Variant& v) { i.SetBuiltIn(*d, v); };
    else let = [d](Item& i, const Variant&) { i.SetBuiltIn(*d, Variant()); };
    t.Property<Item>(def.name, [d](Item& i) { return i.GetBuiltIn(*d); }, let);
  }
  AddCommon(t, kind, version);
  t.Default("Subject");
  return t;
}

}  // namespace

const MemberTable& Item::Members() const {
  // One table per kind and major version, built when first asked for and kept for the life of the
  // program. Adding to a std::map moves no existing entry, so references returned earlier stay
  // valid.
  static std::map<std::pair<std::uint32_t, int>, MemberTable> tables;
  // Used when the session is already gone, so an item that outlives it still has a table to answer
  // from.
  int version = 11;
  if (auto s = session_.lock()) version = s->Major();
  auto key = std::make_pair(static_cast<std::uint32_t>(kind_), version);
  auto it = tables.find(key);
  if (it == tables.end()) it = tables.emplace(key, BuildMemberTable(kind_, version)).first;
  return it->second;
}


}  // namespace qv::outlook
