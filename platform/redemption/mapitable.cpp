#include "platform/redemption/mapitable.h"

#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/source.h"
#include "platform/redemption/values.h"

namespace qv::redemption {

using mapi::Restriction;

// ----- RestrictionObject -----

Restriction RestrictionObject::Build() const {
  std::vector<Restriction> kids;
  for (const auto& c : children_) kids.push_back(c->Build());
  auto value = [this] {
    mapi::PropType t = mapi::TypeOf(tag_);
    if (t == mapi::PT_UNSPECIFIED) t = mapi::NaturalType(value_);
    return mapi::FromVariant(value_, mapi::BaseType(t));
  };
  switch (kind_) {
    case 0: return Restriction::And(std::move(kids));
    case 1: return Restriction::Or(std::move(kids));
    case 2:
      if (kids.size() != 1) mapi::Fail(mapi::err::INVALID_PARAMETER, "a Not restriction needs one term");
      return Restriction::Not(std::move(kids.front()));
    case 3: return Restriction::Content(tag_, value(), fuzzy_);
    case 4:
      if (relop_ < 0 || relop_ > 6) mapi::Fail(mapi::err::INVALID_PARAMETER, "relop " + std::to_string(relop_));
      return Restriction::Prop(tag_, static_cast<mapi::RelOp>(relop_), value());
    case 8: return Restriction::Exist(tag_);
    default: mapi::Fail(mapi::err::NO_SUPPORT, "restriction kind " + std::to_string(kind_));
  }
}

const MemberTable& RestrictionObject::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<RestrictionObject>("Kind", [](RestrictionObject& r) { return Variant::Long(r.kind_); });
    t.Property<RestrictionObject>(
        "ulPropTag", [](RestrictionObject& r) { return Variant::Long(r.tag_); },
        [](RestrictionObject& r, const Variant& v) { r.tag_ = TagArg(v); });
    t.Property<RestrictionObject>(
        "relop", [](RestrictionObject& r) { return Variant::Long(r.relop_); },
        [](RestrictionObject& r, const Variant& v) { r.relop_ = v.ToLong(); });
    t.Property<RestrictionObject>(
        "lpProp", [](RestrictionObject& r) { return r.value_; }, [](RestrictionObject& r, const Variant& v) { r.value_ = v; });
    t.Property<RestrictionObject>(
        "ulFuzzyLevel", [](RestrictionObject& r) { return Variant::Long(r.fuzzy_); },
        [](RestrictionObject& r, const Variant& v) { r.fuzzy_ = static_cast<std::uint32_t>(v.ToLong()); });
    // And / Or / Not: sub-restrictions, each made by Add(kind).
    t.Method<RestrictionObject>("Add", [](RestrictionObject& r, Args& a) {
      ArgCount(a, 1, 1, "Add");
      auto child = std::make_shared<RestrictionObject>(a[0].ToLong());
      r.children_.push_back(child);
      return Variant(ObjectPtr(child));
    });
    t.Property<RestrictionObject>("Count",
                                  [](RestrictionObject& r) { return Variant::Long(r.children_.size()); });
    return t;
  }();
  return table;
}

// ----- TableFilter -----

std::optional<Restriction> TableFilter::Build() const {
  if (!root_) return std::nullopt;
  return root_->Build();
}

const MemberTable& TableFilter::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Method<TableFilter>("Clear", [](TableFilter& f, Args&) {
      f.root_.reset();
      return Variant();
    });
    t.Method<TableFilter>("SetKind", [](TableFilter& f, Args& a) {
      ArgCount(a, 1, 1, "SetKind");
      f.root_ = std::make_shared<RestrictionObject>(a[0].ToLong());
      return Variant(ObjectPtr(f.root_));
    });
    t.Method<TableFilter>("Restrict", [](TableFilter& f, Args&) {
      f.table_.Table().Restrict(f.Build());
      return Variant();
    });
    t.Method<TableFilter>("FindFirst", [](TableFilter& f, Args& a) {
      auto r = f.Build();
      if (!r) mapi::Fail(mapi::err::INVALID_PARAMETER, "the filter is empty");
      return Variant(f.table_.Find(*r, true, Arg(a, 0, Variant(true)).ToBool()));
    });
    t.Method<TableFilter>("FindNext", [](TableFilter& f, Args& a) {
      auto r = f.Build();
      if (!r) mapi::Fail(mapi::err::INVALID_PARAMETER, "the filter is empty");
      return Variant(f.table_.Find(*r, false, Arg(a, 0, Variant(true)).ToBool()));
    });
    return t;
  }();
  return table;
}

// ----- MAPITable -----

MAPITable::MAPITable() : filter_(std::make_shared<TableFilter>(*this)) {}

void MAPITable::Bind(const Variant& item) {
  mapi::FolderPtr folder;
  bool assoc = false;
  if (item.IsObject() && item.AsObject()) {
    if (auto c = dynamic_cast<mapi::ContentsSource*>(item.AsObject().get())) {
      folder = c->ContentsFolder();
      assoc = c->ContentsAssociated();
    } else {
      folder = mapi::FolderOf(item);
    }
  }
  if (!folder) mapi::Fail(mapi::err::INVALID_PARAMETER, "Item must be a folder or its items");
  item_ = item;
  auto t = std::make_unique<mapi::Table>(folder, assoc);
  if (table_) t->SetColumns(table_->Columns());
  table_ = std::move(t);
}

mapi::Table& MAPITable::Table() {
  if (!table_) mapi::Fail(mapi::err::NOT_INITIALIZED, "the table has no Item");
  return *table_;
}

bool MAPITable::Find(const Restriction& r, bool fromStart, bool forward) {
  mapi::Table& t = Table();
  long keep = t.Position();
  if (fromStart) t.SeekRow(forward ? 0 : t.RowCount() - 1);
  if (t.FindRow(r, forward)) return true;
  t.SeekRow(keep);
  return false;
}

Variant MAPITable::Row() {
  mapi::Table& t = Table();
  auto row = t.QueryRow();
  if (!row) return Variant();
  std::vector<Variant> cells;
  for (const auto& cell : *row) {
    cells.push_back(cell ? mapi::ToVariant(*cell, mapi::BinaryForm::ByteArray)
                         : Variant(ErrorValue{mapi::err::NOT_FOUND}));
  }
  return Variant::MakeArray(std::move(cells));
}

namespace {
std::vector<Variant> AsList(const Variant& v) {
  if (v.IsArray()) return v.AsArray().data;
  return {v};
}
}  // namespace

const MemberTable& MAPITable::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<MAPITable>(
        "Item", [](MAPITable& m) { return m.item_; }, [](MAPITable& m, const Variant& v) { m.Bind(v); });
    t.Property<MAPITable>(
        "Columns",
        [](MAPITable& m) {
          std::vector<Variant> tags;
          for (auto tag : m.Table().Columns()) tags.emplace_back(static_cast<std::int32_t>(tag));
          return Variant::MakeArray(std::move(tags));
        },
        [](MAPITable& m, const Variant& v) {
          std::vector<mapi::PropTag> tags;
          for (const auto& e : AsList(v)) tags.push_back(TagArg(e));
          m.Table().SetColumns(std::move(tags));
        });
    t.Method<MAPITable>("Sort", [](MAPITable& m, Args& a) {
      ArgCount(a, 1, 2, "Sort");
      auto tags = AsList(a[0]);
      auto desc = AsList(Arg(a, 1, Variant(false)));
      std::vector<mapi::SortKey> keys;
      for (std::size_t i = 0; i < tags.size(); ++i) {
        bool d = i < desc.size() ? desc[i].ToBool() : desc.back().ToBool();
        keys.push_back({TagArg(tags[i]), d});
      }
      m.Table().Sort(std::move(keys));
      return Variant();
    });
    t.Property<MAPITable>("RowCount", [](MAPITable& m) { return Variant::Long(m.Table().RowCount()); });
    t.Property<MAPITable>(
        "Position", [](MAPITable& m) { return Variant::Long(m.Table().Position()); },
        [](MAPITable& m, const Variant& v) { m.Table().SeekRow(v.ToLong()); });
    t.Method<MAPITable>("GetRow", [](MAPITable& m, Args&) { return m.Row(); });
    t.Method<MAPITable>("GoToFirst", [](MAPITable& m, Args&) {
      m.Table().SeekRow(0);
      return Variant();
    });
    t.Method<MAPITable>("GoToLast", [](MAPITable& m, Args&) {
      m.Table().SeekRow(m.Table().RowCount() - 1);
      return Variant();
    });
    t.Method<MAPITable>("GoToNext", [](MAPITable& m, Args&) {
      m.Table().SeekRow(m.Table().Position() + 1);
      return Variant();
    });
    t.Method<MAPITable>("GoToPrevious", [](MAPITable& m, Args&) {
      m.Table().SeekRow(m.Table().Position() - 1);
      return Variant();
    });
    t.Method<MAPITable>("GoToRow", [](MAPITable& m, Args& a) {
      ArgCount(a, 1, 1, "GoToRow");
      m.Table().SeekRow(a[0].ToLong());
      return Variant();
    });
    t.Property<MAPITable>("Filter", [](MAPITable& m) { return Variant(ObjectPtr(m.filter_)); });
    t.Method<MAPITable>("FindFirst", [](MAPITable& m, Args& a) {
      auto r = m.filter_->Build();
      if (!r) mapi::Fail(mapi::err::INVALID_PARAMETER, "the filter is empty");
      return Variant(m.Find(*r, true, Arg(a, 0, Variant(true)).ToBool()));
    });
    t.Method<MAPITable>("FindNext", [](MAPITable& m, Args& a) {
      auto r = m.filter_->Build();
      if (!r) mapi::Fail(mapi::err::INVALID_PARAMETER, "the filter is empty");
      return Variant(m.Find(*r, false, Arg(a, 0, Variant(true)).ToBool()));
    });
    return t;
  }();
  return table;
}

}  // namespace qv::redemption
