#include "platform/forms/text_controls.h"

#include "platform/automation/vbruntime.h"
#include "platform/forms/keys.h"

namespace qv::forms {

// ----- TextBox ---------------------------------------------------------------------

void TextBox::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  length_ = vb::Len(text_);
  Raise("Change");
}

void TextBox::SetMaxLength(long n) {
  if (n < 0) InvalidValue("MaxLength");
  maxLength_ = n;
}

// A key changes the text where it stands, and the length is kept as it
// goes: typing a long text costs each key the same, however long the text
// has become.
void TextBox::OnCharacter(int code) {
  if (locked_) return;
  if (code == key::Back) {
    if (text_.empty()) return;
    // The last UTF-8 character goes.
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    length_ -= vb::Len(std::string_view(text_).substr(cut));
    text_.erase(cut);
    Raise("Change");
    return;
  }
  if (code == key::Return) {
    if (!multiLine_) return;
    text_ += "\r\n";
    length_ += 2;
    Raise("Change");
    return;
  }
  if (code < 32) return;
  if (maxLength_ > 0 && length_ >= maxLength_) return;
  const std::string typed = vb::ChrW(code);
  text_ += typed;
  length_ += vb::Len(typed);
  Raise("Change");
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
