// Date and time built-ins, on the clock of platform/automation (virtual in tests).
#include <cmath>

#include "platform/automation/vbruntime.h"
#include "platform/script/builtins.h"

namespace qv::script {

namespace {


// Both Empty and Missing count as left out and give the fallback; anything else goes through
// ToLong.
int Optional(const Args& a, std::size_t i, int fallback) {
  Variant v = Arg(a, i);
  return (v.IsEmpty() || v.IsMissing()) ? fallback : v.ToLong();
}

Variant NowFn(Engine&, Frame&, Args&) { return Variant(vb::Now()); }
Variant DateFn(Engine&, Frame&, Args&) { return Variant(vb::Today()); }
Variant TimeFn(Engine&, Frame&, Args&) {
  // The clock is read once, so both terms come from the same moment. The fraction of a serial is
  // the time of day: 45000.75 gives 0.75, which is 18:00.
  double serial = vb::Now().serial;
  return Variant(Date{serial - std::floor(serial)});
}
Variant TimerFn(Engine&, Frame&, Args&) { return Variant(static_cast<float>(vb::Timer())); }

// F is a template argument, so each instance is itself a plain BuiltinFn and can stand in the
// table. Null passes through instead of being converted to a date.
template <int (*F)(Date)>
Variant Part(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  return Variant::Integer(F(a[0].ToDate()));
}

Variant WeekdayFn(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  return Variant::Integer(vb::Weekday(a[0].ToDate(), Optional(a, 1, 1)));
}

Variant WeekdayNameFn(Engine&, Frame&, Args& a) {
  long w = a[0].ToLong();
  if (w < 1 || w > 7) Raise(err::InvalidCall);
  bool abbreviate = Arg(a, 1).IsEmpty() ? false : Arg(a, 1).ToBool();
  return Variant(vb::WeekdayName(static_cast<int>(w), abbreviate, Optional(a, 2, 1)));
}

Variant MonthNameFn(Engine&, Frame&, Args& a) {
  long m = a[0].ToLong();
  if (m < 1 || m > 12) Raise(err::InvalidCall);
  bool abbreviate = Arg(a, 1).IsEmpty() ? false : Arg(a, 1).ToBool();
  return Variant(vb::MonthName(static_cast<int>(m), abbreviate));
}

Variant DateAddFn(Engine&, Frame&, Args& a) {
  if (a[2].IsNull()) return Variant::Null();
  return Variant(vb::DateAdd(a[0].ToString(), a[1].ToDouble(), a[2].ToDate()));
}

Variant DateDiffFn(Engine&, Frame&, Args& a) {
  if (a[1].IsNull() || a[2].IsNull()) return Variant::Null();
  std::int64_t d = vb::DateDiff(a[0].ToString(), a[1].ToDate(), a[2].ToDate(), Optional(a, 3, 1));
  // A difference that fits 32 bits is a Long, a larger one a Double: 36525 days counted in seconds
  // are 3155760000, beyond 2147483647.
  if (d >= -2147483648LL && d <= 2147483647LL) return Variant::Long(d);
  return Variant(static_cast<double>(d));
}

Variant DatePartFn(Engine&, Frame&, Args& a) {
  if (a[1].IsNull()) return Variant::Null();
  std::string interval = LowerAscii(a[0].ToString());
  Date d = a[1].ToDate();
  int firstDay = Optional(a, 2, 1);
  if (interval == "yyyy") return Variant::Integer(vb::Year(d));
  // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
  if (interval == "q") return Variant::Integer((vb::Month(d) - 1) / 3 + 1);
  if (interval == "m") return Variant::Integer(vb::Month(d));
  if (interval == "y") {
    // The distance from 1 January is zero-based, hence the 1 added: 1 February is 31 days on and
    // gives 32.
    return Variant::Integer(static_cast<long>(vb::DateDiff("d", vb::DateSerial(vb::Year(d), 1, 1), d)) + 1);
  }
  if (interval == "d") return Variant::Integer(vb::Day(d));
  if (interval == "w") return Variant::Integer(vb::Weekday(d, firstDay));
  if (interval == "ww") {
    // 1 January differs from itself by 0 weeks and so lies in week 1; firstDay sets where the
    // later weeks begin.
    return Variant::Integer(static_cast<long>(vb::DateDiff("ww", vb::DateSerial(vb::Year(d), 1, 1), d, firstDay)) + 1);
  }
  if (interval == "h") return Variant::Integer(vb::Hour(d));
  if (interval == "n") return Variant::Integer(vb::Minute(d));
  if (interval == "s") return Variant::Integer(vb::Second(d));
  Raise(err::InvalidCall);
}

Variant DateSerialFn(Engine&, Frame&, Args& a) {
  return Variant(vb::DateSerial(a[0].ToInteger(), a[1].ToInteger(), a[2].ToInteger()));
}

Variant TimeSerialFn(Engine&, Frame&, Args& a) {
  return Variant(vb::TimeSerial(a[0].ToInteger(), a[1].ToInteger(), a[2].ToInteger()));
}

Variant DateValueFn(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  double serial = a[0].ToDate().serial;
  // Drops the time by rounding toward zero. In a negative serial the fraction is still a time
  // counted forward within the day, so -1.25 is day -1 at 06:00; floor would give day -2.
  return Variant(Date{serial < 0 ? std::ceil(serial) : std::floor(serial)});
}

Variant TimeValueFn(Engine&, Frame&, Args& a) {
  if (a[0].IsNull()) return Variant::Null();
  double serial = a[0].ToDate().serial;
  // The sign belongs to the day alone, so -1.25 gives 0.25, which is 06:00.
  return Variant(Date{std::fabs(serial - std::trunc(serial))});
}

Variant FormatDateTimeFn(Engine&, Frame&, Args& a) {
  // Null is an error here, where the functions that take a date apart give Null back.
  if (a[0].IsNull()) Raise(err::TypeMismatch);
  int format = Optional(a, 1, 0);
  if (format < 0 || format > 4) Raise(err::InvalidCall);
  return Variant(vb::FormatDateTime(a[0].ToDate(), format));
}

}  // namespace

// The functions index their required arguments directly, so each minimum count must cover the
// positions read as a[i]; later ones go through Arg. The name pointers outlive the local array
// because they point to string literals.
void AddDateBuiltins(BuiltinTable& t) {
  const BuiltinDef defs[] = {
      {"Now", 0, 0, NowFn},
      {"Date", 0, 0, DateFn},
      {"Time", 0, 0, TimeFn},
      {"Timer", 0, 0, TimerFn},
      {"Year", 1, 1, Part<vb::Year>},
      {"Month", 1, 1, Part<vb::Month>},
      {"Day", 1, 1, Part<vb::Day>},
      {"Hour", 1, 1, Part<vb::Hour>},
      {"Minute", 1, 1, Part<vb::Minute>},
      {"Second", 1, 1, Part<vb::Second>},
      {"Weekday", 1, 2, WeekdayFn},
      {"WeekdayName", 1, 3, WeekdayNameFn},
      {"MonthName", 1, 2, MonthNameFn},
      {"DateAdd", 3, 3, DateAddFn},
      {"DateDiff", 3, 5, DateDiffFn},
      {"DatePart", 2, 4, DatePartFn},
      {"DateSerial", 3, 3, DateSerialFn},
      {"TimeSerial", 3, 3, TimeSerialFn},
      {"DateValue", 1, 1, DateValueFn},
      {"TimeValue", 1, 1, TimeValueFn},
      {"FormatDateTime", 1, 2, FormatDateTimeFn},
  };
  for (const auto& d : defs) t.emplace(d.name, d);
}

}  // namespace qv::script
