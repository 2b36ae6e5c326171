#include "platform/automation/std_font.h"

#include "platform/automation/error.h"

namespace qv {

namespace {
constexpr std::int32_t kInvalidPropertyValue = 380;
}  // namespace

void StdFont::SetSize(double points) {
  if (points < 0 || points > 3276.7) Raise(kInvalidPropertyValue, "StdFont", "Invalid property value");
  size = points;
}

const MemberTable& StdFont::Members() const {
  using F = StdFont;
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<F>(
        "Name", [](F& f) { return Variant(f.name); }, [](F& f, const Variant& v) { f.name = v.ToString(); });
    t.Property<F>(
        "Size", [](F& f) { return Variant(f.size); }, [](F& f, const Variant& v) { f.SetSize(v.ToDouble()); });
    t.Property<F>(
        "Bold", [](F& f) { return Variant(f.Bold()); }, [](F& f, const Variant& v) { f.SetBold(v.ToBool()); });
    t.Property<F>(
        "Italic", [](F& f) { return Variant(f.italic); }, [](F& f, const Variant& v) { f.italic = v.ToBool(); });
    t.Property<F>(
        "Underline", [](F& f) { return Variant(f.underline); },
        [](F& f, const Variant& v) { f.underline = v.ToBool(); });
    t.Property<F>(
        "Strikethrough", [](F& f) { return Variant(f.strikethrough); },
        [](F& f, const Variant& v) { f.strikethrough = v.ToBool(); });
    t.Property<F>(
        "Weight", [](F& f) { return Variant(static_cast<std::int16_t>(f.weight)); },
        [](F& f, const Variant& v) { f.weight = v.ToLong(); });
    t.Property<F>(
        "Charset", [](F& f) { return Variant(static_cast<std::int16_t>(f.charset)); },
        [](F& f, const Variant& v) { f.charset = v.ToLong(); });
    t.Default("Name");
    return t;
  }();
  return table;
}

}  // namespace qv
