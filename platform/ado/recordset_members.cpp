// The members of Recordset, Fields and Field as late-bound callers reach them.
#include "platform/ado/errors.h"
#include "platform/ado/fields.h"
#include "platform/ado/member_util.h"
#include "platform/ado/recordset.h"

namespace qv::ado {

namespace {


// An Empty argument counts as left out and gives `fallback`; any other value, Null included, goes
// to ToLong. Callers ask for positions the script may not have supplied, so this leans on Arg
// accepting an index past the end of the list. For Find(text, , -1), position 1 gives its fallback
// 0 and position 2 gives -1.
long LongArg(const Args& a, std::size_t i, long fallback) {
  Variant v = Arg(a, i);
  if (v.IsEmpty() || v.IsMissing()) return fallback;
  return v.ToLong();
}

}  // namespace

// Maps member names to lambdas that call the C++ methods and wrap their results as Variants. The
// table is built on the first call and then shared by every Recordset, so the lambdas must capture
// nothing and work only on the `r` they are handed. A lambda may index `a` directly only up to the
// minimum its ArgCount demands; optional positions go through Arg or LongArg.
const MemberTable& Recordset::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    using R = Recordset;
    // Fields is the default member: rs("Name") is rs.Fields("Name").
    // As ADO's, the Fields and Field objects handed out keep their
    // recordset: rs.Fields.Count on a recordset that no variable holds (a
    // function's result) still answers.
    t.IndexedProperty<R>("Fields", [](R& r, Args& a) -> Variant {
      ObjectPtr part;
      if (a.empty()) {
        part = r.fields_;
      } else {
        ArgCount(a, 1, 1, "Fields");
        part = r.fields_->ItemPtr(a[0]);
      }
      // Members are destroyed in reverse order, so the part is released before the recordset it
      // belongs to.
      struct Kept {
        std::shared_ptr<Object> recordset;
        ObjectPtr part;
      };
      // The lock comes back null when no shared_ptr owns the recordset; the part is then returned
      // with nothing added to hold the recordset.
      std::shared_ptr<Object> self = r.weak_from_this().lock();
      if (!self) return Variant(part);
      // Taken now because `part` is moved from in the next statement.
      Object* const raw = part.get();
      // The aliasing constructor yields a pointer that addresses the Field or Fields object but
      // owns the Kept, so both live until the last copy goes. Storing such a pointer inside the
      // recordset itself would form a cycle that never frees it.
      return Variant(ObjectPtr(std::make_shared<Kept>(Kept{std::move(self), std::move(part)}), raw));
    });
    // Reads or writes a value straight through the field's index, without handing out a Field
    // object or the Kept that goes with it.
    t.IndexedProperty<R>(
        "Collect", [](R& r, Args& a) { ArgCount(a, 1, 1, "Collect"); return r.Value(r.FieldIndex(a[0])); },
        [](R& r, Args& a, const Variant& v) { ArgCount(a, 1, 1, "Collect"); r.SetValue(r.FieldIndex(a[0]), v); });
    t.Property<R>("State", [](R& r) { return Variant::Long(r.State()); });
    t.Property<R>("BOF", [](R& r) { return Variant(r.Bof()); });
    t.Property<R>("EOF", [](R& r) { return Variant(r.Eof()); });
    t.Property<R>("RecordCount", [](R& r) { return Variant::Long(r.RecordCount()); });
    t.Property<R>("AbsolutePosition", [](R& r) { return Variant::Long(r.AbsolutePosition()); },
                  [](R& r, const Variant& v) { r.SetAbsolutePosition(v.ToLong()); });
    t.Property<R>("Bookmark", [](R& r) { return r.Bookmark(); }, [](R& r, const Variant& v) { r.SetBookmark(v); });
    // Filter stays a Variant because ADO allows a criteria string, a constant or an array of
    // bookmarks; Sort is text, so it is converted.
    t.Property<R>("Filter", [](R& r) { return r.Filter(); }, [](R& r, const Variant& v) { r.SetFilter(v); });
    t.Property<R>("Sort", [](R& r) { return Variant(r.Sort()); }, [](R& r, const Variant& v) { r.SetSort(v.ToString()); });
    t.Property<R>("EditMode", [](R& r) { return Variant::Long(r.EditMode()); });
    t.Property<R>("Status", [](R& r) { return Variant::Long(r.Status()); });
    t.Property<R>("LockType", [](R& r) { return Variant::Long(r.LockType()); },
                  [](R& r, const Variant& v) { r.SetLockType(v.ToLong()); });
    t.Property<R>("CursorType", [](R& r) { return Variant::Long(r.CursorType()); },
                  [](R& r, const Variant& v) { r.SetCursorType(v.ToLong()); });
    t.Property<R>("CursorLocation", [](R& r) { return Variant::Long(r.CursorLocation()); },
                  [](R& r, const Variant& v) { r.SetCursorLocation(v.ToLong()); });
    t.Property<R>("MaxRecords", [](R& r) { return Variant::Long(r.MaxRecords()); },
                  [](R& r, const Variant& v) { r.SetMaxRecords(v.ToLong()); });
    // An assignment is accepted and dropped: after setting 100 it still reads 1.
    t.Property<R>("CacheSize", [](R&) { return Variant::Long(1); }, [](R&, const Variant&) {});
    t.Property<R>("Source", [](R& r) { return Variant(r.Source()); });
    AddLetOrSetProperty<R>(t, "ActiveConnection", [](R& r) { return r.ActiveConnection(); },
                           [](R& r, const Variant& v) { r.SetActiveConnection(v); });
    // Left-out cursor and lock types arrive as the unspecified constants, so r.Open can tell them
    // from a type the caller chose. Open(sql, cn, , 3) passes on adOpenUnspecified, 3 and -1.
    t.Method<R>("Open", [](R& r, Args& a) {
      ArgCount(a, 0, 5, "Open");
      r.Open(Arg(a, 0), Arg(a, 1), LongArg(a, 2, adOpenUnspecified), LongArg(a, 3, adLockUnspecified), LongArg(a, 4, -1));
      return Variant();
    });
    t.Method<R>("Close", [](R& r, Args& a) { ArgCount(a, 0, 0, "Close"); r.Close(); return Variant(); });
    t.Method<R>("Clone", [](R& r, Args& a) {
      ArgCount(a, 0, 1, "Clone");
      return Variant(ObjectPtr(r.Clone(LongArg(a, 0, adLockUnspecified))));
    });
    t.Method<R>("Requery", [](R& r, Args& a) { ArgCount(a, 0, 1, "Requery"); r.Requery(); return Variant(); });
    t.Method<R>("MoveFirst", [](R& r, Args& a) { ArgCount(a, 0, 0, "MoveFirst"); r.MoveFirst(); return Variant(); });
    t.Method<R>("MoveLast", [](R& r, Args& a) { ArgCount(a, 0, 0, "MoveLast"); r.MoveLast(); return Variant(); });
    t.Method<R>("MoveNext", [](R& r, Args& a) { ArgCount(a, 0, 0, "MoveNext"); r.MoveNext(); return Variant(); });
    t.Method<R>("MovePrevious", [](R& r, Args& a) { ArgCount(a, 0, 0, "MovePrevious"); r.MovePrevious(); return Variant(); });
    // The offset is required, so a[0] exists here; the start stays a Variant and is left for
    // r.Move to interpret.
    t.Method<R>("Move", [](R& r, Args& a) {
      ArgCount(a, 1, 2, "Move");
      r.Move(a[0].ToLong(), Arg(a, 1));
      return Variant();
    });
    t.Method<R>("AddNew", [](R& r, Args& a) { ArgCount(a, 0, 2, "AddNew"); r.AddNew(Arg(a, 0), Arg(a, 1)); return Variant(); });
    t.Method<R>("Update", [](R& r, Args& a) { ArgCount(a, 0, 2, "Update"); r.Update(Arg(a, 0), Arg(a, 1)); return Variant(); });
    t.Method<R>("CancelUpdate", [](R& r, Args& a) { ArgCount(a, 0, 0, "CancelUpdate"); r.CancelUpdate(); return Variant(); });
    // Without an argument this falls back to the current row, while UpdateBatch and CancelBatch
    // below fall back to adAffectAll.
    t.Method<R>("Delete", [](R& r, Args& a) {
      ArgCount(a, 0, 1, "Delete");
      r.Delete(LongArg(a, 0, adAffectCurrent));
      return Variant();
    });
    t.Method<R>("UpdateBatch", [](R& r, Args& a) {
      ArgCount(a, 0, 1, "UpdateBatch");
      r.UpdateBatch(LongArg(a, 0, adAffectAll));
      return Variant();
    });
    t.Method<R>("CancelBatch", [](R& r, Args& a) {
      ArgCount(a, 0, 1, "CancelBatch");
      r.CancelBatch(LongArg(a, 0, adAffectAll));
      return Variant();
    });
    t.Method<R>("Find", [](R& r, Args& a) {
      ArgCount(a, 1, 4, "Find");
      r.Find(a[0].ToString(), LongArg(a, 1, 0), LongArg(a, 2, adSearchForward), Arg(a, 3));
      return Variant();
    });
    // Save with only a destination asks for ADTG; another format has to be named in the second
    // argument.
    t.Method<R>("Save", [](R& r, Args& a) {
      ArgCount(a, 0, 2, "Save");
      r.Save(Arg(a, 0), LongArg(a, 1, adPersistADTG));
      return Variant();
    });
    t.Method<R>("Supports", [](R& r, Args& a) { ArgCount(a, 1, 1, "Supports"); return Variant(r.Supports(a[0].ToLong())); });
    t.Method<R>("GetRows", [](R& r, Args& a) {
      ArgCount(a, 0, 3, "GetRows");
      return r.GetRows(LongArg(a, 0, -1), Arg(a, 1), Arg(a, 2));
    });
    t.Default("Fields");
    return t;
  }();
  return table;
}

// Item resolves its argument through the same ItemPtr as the recordset's Fields with an argument,
// so rs.Fields("Name") and rs.Fields.Item("Name") accept the same keys.
const MemberTable& Fields::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Fields>("Count", [](Fields& f) { return Variant::Long(f.Count()); });
    t.Method<Fields>("Item", [](Fields& f, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Variant(ObjectPtr(f.ItemPtr(a[0])));
    });
    // Name and type are required; a size left out becomes 0 and left-out attributes become
    // adFldUnspecified.
    t.Method<Fields>("Append", [](Fields& f, Args& a) {
      ArgCount(a, 2, 5, "Append");
      f.Append(a[0].ToString(), a[1].ToLong(), LongArg(a, 2, 0), LongArg(a, 3, adFldUnspecified));
      return Variant();
    });
    t.Method<Fields>("Delete", [](Fields& f, Args& a) { ArgCount(a, 1, 1, "Delete"); f.Delete(a[0]); return Variant(); });
    t.Method<Fields>("Refresh", [](Fields& f, Args& a) { ArgCount(a, 0, 0, "Refresh"); f.Refresh(); return Variant(); });
    t.Default("Item");
    return t;
  }();
  return table;
}

// Value is the one member given a setter here; the rest are read-only to late-bound callers.
const MemberTable& Field::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Field>("Value", [](Field& f) { return f.Value(); }, [](Field& f, const Variant& v) { f.SetValue(v); });
    t.Property<Field>("Name", [](Field& f) { return Variant(f.Name()); });
    t.Property<Field>("Type", [](Field& f) { return Variant::Long(f.Type()); });
    t.Property<Field>("DefinedSize", [](Field& f) { return Variant::Long(f.DefinedSize()); });
    t.Property<Field>("Attributes", [](Field& f) { return Variant::Long(f.Attributes()); });
    // Precision and scale are Byte Variants, as in ADO, so a script's TypeName sees Byte where the
    // other numbers give Long.
    t.Property<Field>("Precision", [](Field& f) { return Variant::Byte(f.Precision()); });
    t.Property<Field>("NumericScale", [](Field& f) { return Variant::Byte(f.NumericScale()); });
    t.Property<Field>("ActualSize", [](Field& f) { return Variant::Long(f.ActualSize()); });
    t.Property<Field>("OriginalValue", [](Field& f) { return f.OriginalValue(); });
    t.Property<Field>("UnderlyingValue", [](Field& f) { return f.UnderlyingValue(); });
    // Lets rs("Name") stand for the value: the recordset's default yields the Field, and the
    // Field's default yields its Value.
    t.Default("Value");
    return t;
  }();
  return table;
}

}  // namespace qv::ado
