// The members of Stream as late-bound callers reach them.
#include "platform/ado/errors.h"
#include "platform/ado/stream.h"
#include "platform/ado/value_text.h"

namespace qv::ado {

namespace {

long StreamLongArg(const Args& a, std::size_t i, long fallback) {
  Variant v = Arg(a, i);
  if (v.IsEmpty() || v.IsMissing()) return fallback;
  return v.ToLong();
}

}  // namespace

const MemberTable& Stream::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    using S = Stream;
    t.Method<S>("Open", [](S& s, Args& a) {
      ArgCount(a, 0, 5, "Open");
      s.Open(Arg(a, 0), StreamLongArg(a, 1, adModeUnknown), StreamLongArg(a, 2, adOpenStreamUnspecified));
      return Variant();
    });
    t.Method<S>("Close", [](S& s, Args& a) { ArgCount(a, 0, 0, "Close"); s.Close(); return Variant(); });
    t.Property<S>("State", [](S& s) { return Variant::Long(s.State()); });
    t.Property<S>("Type", [](S& s) { return Variant::Long(s.Type()); }, [](S& s, const Variant& v) { s.SetType(v.ToLong()); });
    t.Property<S>("Charset", [](S& s) { return Variant(s.Charset()); },
                  [](S& s, const Variant& v) { s.SetCharset(v.ToString()); });
    t.Property<S>("LineSeparator", [](S& s) { return Variant::Long(s.LineSeparator()); },
                  [](S& s, const Variant& v) { s.SetLineSeparator(v.ToLong()); });
    t.Property<S>("Mode", [](S& s) { return Variant::Long(s.Mode()); });
    t.Property<S>("Position", [](S& s) { return Variant::Long(s.Position()); },
                  [](S& s, const Variant& v) { s.SetPosition(v.ToLong()); });
    t.Property<S>("Size", [](S& s) { return Variant::Long(s.Size()); });
    t.Property<S>("EOS", [](S& s) { return Variant(s.EOS()); });
    t.Method<S>("SetEOS", [](S& s, Args& a) { ArgCount(a, 0, 0, "SetEOS"); s.SetEOS(); return Variant(); });
    t.Method<S>("WriteText", [](S& s, Args& a) {
      ArgCount(a, 1, 2, "WriteText");
      s.WriteText(a[0].ToString(), StreamLongArg(a, 1, adWriteChar));
      return Variant();
    });
    t.Method<S>("ReadText", [](S& s, Args& a) {
      ArgCount(a, 0, 1, "ReadText");
      return Variant(s.ReadText(StreamLongArg(a, 0, adReadAll)));
    });
    t.Method<S>("SkipLine", [](S& s, Args& a) { ArgCount(a, 0, 0, "SkipLine"); s.SkipLine(); return Variant(); });
    t.Method<S>("Write", [](S& s, Args& a) {
      ArgCount(a, 1, 1, "Write");
      std::string bytes;
      if (!VariantToBytes(a[0], bytes)) RaiseAdo(err::InvalidArgument, "ADODB.Stream");
      s.Write(bytes);
      return Variant();
    });
    t.Method<S>("Read", [](S& s, Args& a) {
      ArgCount(a, 0, 1, "Read");
      return BytesToVariant(s.Read(StreamLongArg(a, 0, -1)));
    });
    t.Method<S>("SaveToFile", [](S& s, Args& a) {
      ArgCount(a, 1, 2, "SaveToFile");
      s.SaveToFile(a[0].ToString(), StreamLongArg(a, 1, adSaveCreateNotExist));
      return Variant();
    });
    t.Method<S>("LoadFromFile", [](S& s, Args& a) {
      ArgCount(a, 1, 1, "LoadFromFile");
      s.LoadFromFile(a[0].ToString());
      return Variant();
    });
    t.Method<S>("CopyTo", [](S& s, Args& a) {
      ArgCount(a, 1, 2, "CopyTo");
      auto dest = std::dynamic_pointer_cast<Stream>(a[0].ToObject());
      if (!dest) RaiseAdo(err::InvalidArgument, "ADODB.Stream");
      s.CopyTo(*dest, StreamLongArg(a, 1, -1));
      return Variant();
    });
    t.Method<S>("Flush", [](S& s, Args& a) { ArgCount(a, 0, 0, "Flush"); s.Flush(); return Variant(); });
    return t;
  }();
  return table;
}

}  // namespace qv::ado
