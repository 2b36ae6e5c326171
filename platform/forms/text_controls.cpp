#include "platform/forms/text_controls.h"

#include "platform/automation/vbruntime.h"
#include "platform/forms/keys.h"

namespace qv::forms {

namespace {

// Removes the last UTF-8 character.
void DropLastCharacter(std::string& s) {
  if (s.empty()) return;
  std::size_t cut = s.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  s.erase(cut);
}
}  // namespace

// ----- TextBox ---------------------------------------------------------------------

void TextBox::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Raise("Change");
}

void TextBox::SetMaxLength(long n) {
  if (n < 0) InvalidValue("MaxLength");
  maxLength_ = n;
}

void TextBox::OnCharacter(int code) {
  if (locked_) return;
  std::string t = text_;
  if (code == key::Back) {
    if (t.empty()) return;
    DropLastCharacter(t);
    return SetText(std::move(t));
  }
  if (code == key::Return) {
    if (!multiLine_) return;
    t += "\r\n";
    return SetText(std::move(t));
  }
  if (code < 32) return;
  if (maxLength_ > 0 && vb::Len(t) >= maxLength_) return;
  SetText(t + vb::ChrW(code));
}

void TextBox::OnKeyCode(int keyCode, int) {
  // Delete with the whole text selected, which is how a person empties a box.
  if (keyCode == key::Delete && !locked_) SetText("");
}

void TextBox::UserReplaceText(std::string_view text) {
  if (!text_.empty()) UserKey(key::Delete);
  UserType(text);
}

const MemberTable& TextBox::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    AddValueMember(t);
    t.Property<TextBox>("Text", [](TextBox& c) { return Variant(c.Text()); },
                        [](TextBox& c, const Variant& v) { c.SetText(v.Text()); });
    t.Property<TextBox>("Locked", [](TextBox& c) { return Variant(c.Locked()); },
                        [](TextBox& c, const Variant& v) { c.SetLocked(ToBoolProperty(v, c, "Locked")); });
    t.Property<TextBox>("MultiLine", [](TextBox& c) { return Variant(c.MultiLine()); },
                        [](TextBox& c, const Variant& v) { c.SetMultiLine(ToBoolProperty(v, c, "MultiLine")); });
    t.Property<TextBox>("MaxLength", [](TextBox& c) { return Variant::Long(c.MaxLength()); },
                        [](TextBox& c, const Variant& v) { c.SetMaxLength(ToLongProperty(v, c, "MaxLength")); });
    t.Property<TextBox>("TextAlign", [](TextBox& c) { return Variant::Long(c.Alignment()); },
                        [](TextBox& c, const Variant& v) {
                          c.SetAlignment(static_cast<int>(ToLongProperty(v, c, "TextAlign")));
                        });
    t.Property<TextBox>("Alignment", [](TextBox& c) { return Variant::Long(c.Alignment()); },
                        [](TextBox& c, const Variant& v) {
                          c.SetAlignment(static_cast<int>(ToLongProperty(v, c, "Alignment")));
                        });
    t.Property<TextBox>("ScrollBars", [](TextBox& c) { return Variant::Long(c.ScrollBars()); },
                        [](TextBox& c, const Variant& v) {
                          c.SetScrollBars(static_cast<int>(ToLongProperty(v, c, "ScrollBars")));
                        });
    t.Property<TextBox>("PasswordChar", [](TextBox& c) { return Variant(c.PasswordChar()); },
                        [](TextBox& c, const Variant& v) { c.SetPasswordChar(v.Text()); });
    t.Property<TextBox>("TextLength", [](TextBox& c) { return Variant::Long(vb::Len(c.Text())); });
    return t;
  }();
  return table;
}

// ----- Label -----------------------------------------------------------------------

const MemberTable& Label::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.Inherit(CommonMembers());
    t.Property<Label>("Caption", [](Label& c) { return Variant(c.Caption()); },
                      [](Label& c, const Variant& v) { c.SetCaption(v.Text()); });
    t.Property<Label>("WordWrap", [](Label& c) { return Variant(c.WordWrap()); },
                      [](Label& c, const Variant& v) { c.SetWordWrap(ToBoolProperty(v, c, "WordWrap")); });
    t.Property<Label>("AutoSize", [](Label& c) { return Variant(c.AutoSize()); },
                      [](Label& c, const Variant& v) { c.SetAutoSize(ToBoolProperty(v, c, "AutoSize")); });
    t.Property<Label>("Alignment", [](Label& c) { return Variant::Long(c.Alignment()); },
                      [](Label& c, const Variant& v) {
                        c.SetAlignment(static_cast<int>(ToLongProperty(v, c, "Alignment")));
                      });
    t.Property<Label>("TextAlign", [](Label& c) { return Variant::Long(c.Alignment()); },
                      [](Label& c, const Variant& v) {
                        c.SetAlignment(static_cast<int>(ToLongProperty(v, c, "TextAlign")));
                      });
    t.Default("Caption");
    return t;
  }();
  return table;
}

}  // namespace qv::forms
