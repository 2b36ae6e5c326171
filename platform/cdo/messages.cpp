/*
 * Gives scripts a folder's messages as a collection that can be filtered, sorted, indexed and
 * walked. Setting a filter member or adding a field condition raises the filter's version; Rows
 * compares that version, the sort flag and the store's stamp with those of its last read and, on a
 * difference, takes rows the store has kept or reads a restricted, sorted table. Item, Enumerate
 * and Step call Rows first and then OpenRowMessage, which depends on that order because it uses
 * what the last read left behind. Conditions are stored as given and become MAPI restrictions when
 * Build runs.
 */
#include "platform/cdo/messages.h"

#include "platform/cdo/cdo.h"
#include "platform/cdo/fields.h"
#include "platform/cdo/message.h"
#include "platform/cdo/session.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/sqlite/connection.h"

namespace qv::cdo {

using mapi::Restriction;

namespace {

// The conditions of a filter, as CDO's filter.Fields collection shows them.
class FilterFields : public Object {
 public:
  FilterFields(MessageFilter& owner, mapi::FolderPtr folder) : owner_(owner), folder_(std::move(folder)) {}
  std::string TypeName() const override { return "Fields"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Method<FilterFields>("Add", [](FilterFields& f, Args& a) {
        f.Add(a);
        return Variant();
      });
      t.Property<FilterFields>("Count", [](FilterFields& f) { return Variant::Long(f.count_); });
      return t;
    }();
    return table;
  }

  // Two arguments with a tag first are taken as tag and value. Other calls go by name: the value
  // is then the third argument, and the second helps to settle its type.
  void Add(const Args& a) {
    ArgCount(a, 2, 4, "Add");
    if (a.size() == 2 && LooksLikeTag(a[0])) {
      owner_.AddCondition(TagOf(a[0]), a[1]);
    } else {
      Variant value = Arg(a, 2);
      mapi::PropType type = TypeOfClass(Arg(a, 1, Variant::Long(8)).ToLong(), value);
      Fields resolver(mapi::TargetOf(folder_));
      mapi::PropTag tag = resolver.ResolveName(a[0].ToString(), Arg(a, 3), mapi::PT_UNSPECIFIED, false);
      // An unknown name comes back as 0 and has to stay 0: giving it a type would set its low
      // bits, and ConditionFor would no longer see it as the condition that matches nothing.
      owner_.AddCondition(tag ? mapi::WithType(tag, type) : 0, value);
    }
    // Counted after AddCondition, so a call that throws on the way leaves the count as it was.
    ++count_;
  }

 private:
  MessageFilter& owner_;
  mapi::FolderPtr folder_;
  long count_ = 0;
};

// An Or with no terms has no way to hold, so no row meets it. It still combines like other terms:
// And with it selects nothing, and Or leaves the other terms to decide.
Restriction Never() { return Restriction::Or({}); }

// A value of the filter as text with its type, when the text tells it apart
// from every other value of that type.
bool AppendSelectionValue(std::string& out, const Variant& value) {
  // Types are let through by name, so a new VarType is refused until it is added here. A refusal
  // comes before anything is appended and makes SelectionText give up its whole text.
  switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
    case VarType::Integer:
    case VarType::Long:
    case VarType::LongLong:
    case VarType::Byte:
    case VarType::Boolean:
    case VarType::String:
      break;
    default:
      return false;
  }
  // Null gets empty text without a call to ToString; the type number in front still tells it apart
  // from Empty and from an empty string.
  const std::string text = value.Type() == VarType::Null ? std::string() : value.ToString();
  out += std::to_string(static_cast<int>(value.Type()));
  out += ':';
  // The length goes before the text, so a value holding ';' or ':' cannot run into the next one:
  // the string a;b is written as its type number followed by :3:a;b;
  out += std::to_string(text.size());
  out += ':';
  out += text;
  out += ';';
  return true;
}

Restriction ConditionFor(mapi::PropTag tag, const Variant& value) {
  if (tag == 0) return Never();
  mapi::PropType type = mapi::TypeOf(tag);
  // A tag without a type borrows one from the value, and that choice decides between the substring
  // and the equality branch below.
  if (type == mapi::PT_UNSPECIFIED) type = mapi::NaturalType(value);
  mapi::PropType base = mapi::BaseType(type);
  if (value.IsString() && (base == mapi::PT_STRING8 || base == mapi::PT_UNICODE)) {
    return Restriction::Content(mapi::WithType(tag, base), mapi::PropValue::String(value.AsString()),
                                mapi::FL_SUBSTRING | mapi::FL_IGNORECASE);
  }
  mapi::PropValue v;
  try {
    v = mapi::FromVariant(value, base);
  } catch (const AutomationError&) {
    return Never();  // a value that the property can never hold
  }
  // The tag is given the same base type the value was converted to, so the two sides of the
  // comparison agree.
  return Restriction::Prop(mapi::WithType(tag, base), mapi::RelOp::EQ, v);
}
}  // namespace

void MessageFilter::AddCondition(mapi::PropTag tag, Variant value) {
  conditions_.push_back({tag, std::move(value)});
  ++version_;
}

ObjectPtr MessageFilter::FieldsObject() {
  // Made at the first request and kept, so its count carries on when a script reads Fields again
  // before each Add.
  if (!fields_) fields_ = std::make_shared<FilterFields>(*this, folder_);
  return fields_;
}

// Not and Or do not count as conditions. A filter with just Not set is empty, and Build then gives
// no restriction at all rather than one that excludes everything.
bool MessageFilter::IsEmpty() const {
  return conditions_.empty() && subject_.IsEmpty() && text_.IsEmpty() && type_.IsEmpty() && unread_.IsEmpty();
}

// The switches come first: Not without Or gives NA; and Or without Not gives O; at the start.
// Equal selections may still get different texts, as Unread True and Unread 1 do; that costs a
// second read, not wrong rows.
std::optional<std::string> MessageFilter::SelectionText() const {
  std::string out = not_ ? "N" : "";
  out += or_ ? "O;" : "A;";
  for (const auto& c : conditions_) {
    out += std::to_string(c.tag);
    out += '=';
    if (!AppendSelectionValue(out, c.value)) return std::nullopt;
  }
  // All four are written, Empty ones too, in a fixed order: the place in the text is what tells
  // Subject x from Text x.
  for (const Variant* v : {&subject_, &text_, &type_, &unread_}) {
    if (!AppendSelectionValue(out, *v)) return std::nullopt;
  }
  return out;
}

std::optional<Restriction> MessageFilter::Build() const {
  if (IsEmpty()) return std::nullopt;
  std::vector<Restriction> terms;
  for (const auto& c : conditions_) terms.push_back(ConditionFor(c.tag, c.value));
  // Passed on as text whatever its type, so that ConditionFor takes the substring branch: a
  // Subject given as the number 2024 finds those digits within a longer subject.
  if (!subject_.IsEmpty()) terms.push_back(ConditionFor(mapi::tags::PR_SUBJECT, Variant(subject_.ToString())));
  if (!text_.IsEmpty()) terms.push_back(ConditionFor(mapi::tags::PR_BODY, Variant(text_.ToString())));
  if (!type_.IsEmpty()) {
    // The whole string has to match, unlike the two above: IPM.Note does not select
    // IPM.Note.Custom.
    terms.push_back(Restriction::Content(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(type_.ToString()),
                                         mapi::FL_FULLSTRING | mapi::FL_IGNORECASE));
  }
  if (!unread_.IsEmpty()) {
    // Holds for messages whose read flag is set, so Unread True needs its negation. An Unread left
    // Empty adds no term and keeps both kinds.
    Restriction read = Restriction::BitMask(mapi::tags::PR_MESSAGE_FLAGS, mapi::MSGFLAG_READ, true);
    terms.push_back(unread_.ToBool() ? Restriction::Not(read) : read);
  }
  Restriction all = or_ ? Restriction::Or(std::move(terms)) : Restriction::And(std::move(terms));
  // Not wraps the joined terms, not each one: with Or on, terms a and b become Not(Or(a, b)),
  // which keeps the rows where neither holds.
  return not_ ? Restriction::Not(std::move(all)) : all;
}

const MemberTable& MessageFilter::Members() const {
  // Built at the first call and shared by every filter, so the accessors get their object as an
  // argument and must not capture one.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<MessageFilter>("Fields", [](MessageFilter& f) { return Obj(f.FieldsObject()); });
    auto textProp = [&t](const char* name, Variant MessageFilter::*member) {
      t.Property<MessageFilter>(
          name, [member](MessageFilter& f) { return f.*member; },
          [member](MessageFilter& f, const Variant& v) {
            // Kept unconverted: a value that cannot be converted fails when Build runs, not here.
            // Not and Or below convert at once, before they raise the version.
            f.*member = v;
            ++f.version_;
          });
    };
    textProp("Subject", &MessageFilter::subject_);
    textProp("Text", &MessageFilter::text_);
    textProp("Type", &MessageFilter::type_);
    textProp("Unread", &MessageFilter::unread_);
    t.Property<MessageFilter>(
        "Not", [](MessageFilter& f) { return Variant(f.not_); },
        [](MessageFilter& f, const Variant& v) {
          f.not_ = v.ToBool();
          ++f.version_;
        });
    t.Property<MessageFilter>(
        "Or", [](MessageFilter& f) { return Variant(f.or_); },
        [](MessageFilter& f, const Variant& v) {
          f.or_ = v.ToBool();
          ++f.version_;
        });
    t.Property<MessageFilter>("Class", [](MessageFilter&) { return Variant::Long(26); });
    return t;
  }();
  return table;
}

// ----- Messages -----

Messages::Messages(SessionPtr session, mapi::FolderPtr folder, bool hidden)
    : session_(std::move(session)), folder_(std::move(folder)), hidden_(hidden),
      filter_(std::make_shared<MessageFilter>(folder_)) {}

// Returns the member itself, not a copy. A later call may refill it, so callers finish with the
// reference before calling again.
const std::vector<mapi::ObjectId>& Messages::Rows() {
  // Read again only when the filter, the sort or the store changed since:
  // through this store object, or by another program's commit to its file.
  const mapi::Store::ContentsStamp stamp = folder_->GetStore()->Stamp();
  // Folds both counters into one number. Without the multiplier, changes 1 with version 2 and
  // changes 2 with version 1 would both give 3. The multiplier is odd, so at an unchanged data
  // version two different change counts cannot give the same result, even when the product wraps.
  const std::uint64_t changes = (stamp.changes * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::uint64_t>(stamp.dataVersion);
  if (!sortChanged_ && readVersion_ == filter_->Version() && readChanges_ == changes) return rows_;
  // Another collection of the same folder, filter and sort read them at
  // this state of the store: its rows are these (the messages are opened
  // as they are asked for).
  mapi::Store& store = *folder_->GetStore();
  std::optional<std::string> view = filter_->SelectionText();
  if (view) {
    // Kept rows are in order, so the sort belongs to their key: a descending tag 5 adds v5, an
    // ascending one ^5.
    for (const mapi::SortKey& key : sort_) {
      view->push_back(key.descending ? 'v' : '^');
      view->append(std::to_string(key.tag));
    }
  }
  const std::vector<mapi::ObjectId>* kept = view ? store.KeptRows(folder_->Id(), hidden_, *view) : nullptr;
  rowsKept_ = kept != nullptr;
  if (kept) {
    rows_ = *kept;
    readMessages_.clear();
  } else {
    mapi::Table table(folder_, hidden_);
    table.Restrict(filter_->Build());
    table.Sort(sort_);
    rows_.clear();
    const long n = table.RowCount();
    for (long i = 0; i < n; ++i) rows_.push_back(table.RowId(i));
    readMessages_ = table.TakeRowMessages();
    // Filed under the stamp taken before the read, so a change that lands during the read does not
    // get these rows recorded as its own state.
    if (view) store.KeepRows(folder_->Id(), hidden_, *view, rows_, stamp);
  }
  // Recorded last, so a read that throws leaves the old marks in place and the next call reads
  // again.
  readVersion_ = filter_->Version();
  readChanges_ = changes;
  sortChanged_ = false;
  return rows_;
}

long Messages::Count() { return static_cast<long>(Rows().size()); }

mapi::MessagePtr Messages::OpenRowMessage(mapi::ObjectId id) {
  // Called right after Rows(), which reads the rows again (and keeps that
  // read's messages) whenever the store changed since: the filter's read
  // of a row's message stands for opening it, once. Inside a transaction
  // the message is opened again, as what it wrote may still be undone.
  auto read = readMessages_.find(id);
  if (read != readMessages_.end()) {
    // Taken out before the transaction is looked at, so inside one the loaded message is dropped
    // and the row is opened below. Asking for the same row twice likewise opens it the second
    // time.
    mapi::MessagePtr m = std::move(read->second);
    readMessages_.erase(read);
    if (!folder_->GetStore()->Db().InTransaction()) return m;
  }
  // Kept rows are the folder's live messages at this state of the store
  // (Rows read them again at any change): each is there without asking.
  if (rowsKept_) return folder_->GetStore()->MessageById(id);
  return folder_->OpenMessage(id);
}

ObjectPtr Messages::Item(long index) {
  const auto& rows = Rows();
  // With three rows, 1 to 3 are accepted and 3 opens rows[2]; on an empty collection every index
  // fails.
  if (index < 1 || index > static_cast<long>(rows.size())) NotFound("no message " + std::to_string(index));
  return std::make_shared<Message>(session_, OpenRowMessage(rows[static_cast<std::size_t>(index - 1)]));
}

std::vector<Variant> Messages::Enumerate() {
  std::vector<Variant> out;
  // Rows is evaluated once for the loop and each message is opened before the list is returned, so
  // later changes to the folder do not alter which messages it holds.
  for (auto id : Rows()) out.emplace_back(std::make_shared<Message>(session_, OpenRowMessage(id)));
  return out;
}

ObjectPtr Messages::Add(const Args& a) {
  mapi::MessagePtr m = folder_->CreateMessage(hidden_);
  Variant subject = Arg(a, 0), text = Arg(a, 1), type = Arg(a, 2), importance = Arg(a, 3);
  m->Set(mapi::tags::PR_MESSAGE_CLASS,
         mapi::PropValue::String(type.IsEmpty() ? std::string("IPM.Note") : type.ToString()));
  // An Empty subject or text leaves its property unset instead of storing an empty string.
  if (!subject.IsEmpty()) m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(subject.ToString()));
  if (!text.IsEmpty()) m->Set(mapi::tags::PR_BODY, mapi::PropValue::String(text.ToString()));
  m->Set(mapi::tags::PR_IMPORTANCE, mapi::PropValue::Long(importance.IsEmpty() ? 1 : importance.ToLong()));
  return std::make_shared<Message>(session_, m);
}

Variant Messages::Step(int where) {
  const auto& rows = Rows();
  const long n = static_cast<long>(rows.size());
  switch (where) {
    case 0: cursor_ = 1; break;
    case 1: ++cursor_; break;
    case 2: cursor_ = n; break;
    default: --cursor_; break;
  }
  if (cursor_ < 1 || cursor_ > n) {
    // The cursor may rest at 0, before the first row, or at n + 1, after the last. With three
    // rows, GetNext from 3 goes to 4 and gives Nothing; a further GetNext is held at 4, so one
    // GetPrevious returns to row 3.
    cursor_ = std::clamp<long>(cursor_, 0, n + 1);
    return Variant::Nothing();
  }
  return Variant(std::make_shared<Message>(session_, OpenRowMessage(rows[static_cast<std::size_t>(cursor_ - 1)])));
}

void Messages::Sort(int order, const Variant& field) {
  // CdoNone 0, CdoAscending 1, CdoDescending 2; by time received unless a field is named.
  sortChanged_ = true;
  if (order == 0) {
    sort_.clear();
    return;
  }
  mapi::PropTag tag = mapi::tags::PR_MESSAGE_DELIVERY_TIME;
  if (!field.IsEmpty() && !field.IsMissing()) {
    if (LooksLikeTag(field)) {
      tag = TagOf(field);
    } else {
      Fields resolver(mapi::TargetOf(folder_));
      tag = resolver.ResolveName(field.ToString(), Variant(), mapi::PT_UNSPECIFIED, false);
      // Unlike a filter condition, which then matches nothing, an unknown name is an error here.
      // The previous sort stays in place.
      if (!tag) NotFound("no field \"" + field.ToString() + "\" to sort by");
    }
  }
  // Replaces any earlier sort, so there is one key at a time. An order other than 0 and 2 counts
  // as ascending.
  sort_ = {{tag, order == 2}};
}

void Messages::DeleteAll() {
  // Deletes just the rows the filter selects. Nothing in the loop calls Rows, so the list does not
  // shift as messages go.
  for (auto id : Rows()) folder_->OpenMessage(id)->Delete(mapi::DeleteMode::Soft);
}

const MemberTable& Messages::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<Messages>("Count", [](Messages& m) { return Variant::Long(m.Count()); });
    t.Method<Messages>("Item", [](Messages& m, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return Obj(m.Item(a[0].ToLong()));
    });
    t.Method<Messages>("Add", [](Messages& m, Args& a) { return Obj(m.Add(a)); });
    // Hands out the collection's own filter, so what a script sets on it takes effect at the next
    // Rows.
    t.Property<Messages>("Filter", [](Messages& m) { return Obj(m.filter_); });
    t.Method<Messages>("GetFirst", [](Messages& m, Args&) { return m.Step(0); });
    t.Method<Messages>("GetNext", [](Messages& m, Args&) { return m.Step(1); });
    t.Method<Messages>("GetLast", [](Messages& m, Args&) { return m.Step(2); });
    t.Method<Messages>("GetPrevious", [](Messages& m, Args&) { return m.Step(3); });
    t.Method<Messages>("Sort", [](Messages& m, Args& a) {
      m.Sort(Arg(a, 0, Variant::Long(1)).ToLong(), Arg(a, 1));
      return Variant();
    });
    t.Method<Messages>("Delete", [](Messages& m, Args&) {
      m.DeleteAll();
      return Variant();
    });
    t.Property<Messages>("Class", [](Messages&) { return Variant::Long(19); });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::cdo
