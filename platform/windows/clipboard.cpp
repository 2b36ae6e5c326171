#include "platform/windows/clipboard.h"

#include <algorithm>

#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::win {

void Clipboard::Put(std::uint32_t format, std::string bytes, bool synthesized) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.format == format; });
  if (it != entries_.end()) {
    it->bytes = std::move(bytes);
    it->synthesized = synthesized;
    return;
  }
  entries_.push_back({format, std::move(bytes), synthesized});
  // The system's own additions come after everything a program put.
  std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.synthesized; });
}

const Clipboard::Entry* Clipboard::Find(std::uint32_t format) const {
  for (const auto& e : entries_) {
    if (e.format == format) return &e;
  }
  return nullptr;
}

bool Clipboard::Clear() {
  if (locked_) return false;
  owner_ = 0;
  entries_.clear();
  picture_.reset();
  return true;
}

bool Clipboard::SetText(const std::string& text) {
  if (locked_) return false;
  const std::string ansi = vb::Utf8ToAnsi(text);
  Put(cf::Text, ansi, false);
  Put(cf::UnicodeText, text, false);
  Put(cf::OemText, ansi, true);
  return true;
}

std::optional<std::string> Clipboard::GetText() const {
  if (locked_) return std::nullopt;
  if (const Entry* e = Find(cf::UnicodeText)) return e->bytes;
  for (std::uint32_t f : {cf::Text, cf::OemText}) {
    if (const Entry* e = Find(f)) return vb::AnsiToUtf8(e->bytes);
  }
  return std::nullopt;
}

bool Clipboard::SetPicture(const Picture& picture) {
  if (locked_) return false;
  picture_ = picture;
  Put(cf::Bitmap, picture.bytes, false);
  Put(cf::Dib, picture.bytes, true);
  return true;
}

std::optional<Picture> Clipboard::GetPicture() const {
  if (locked_ || !picture_) return std::nullopt;
  return picture_;
}

bool Clipboard::SetData(std::uint32_t format, std::string bytes) {
  if (locked_ || format == 0) return false;
  if (format == cf::Bitmap || format == cf::Dib) {
    // Raw image bytes without a description: a picture of unknown size.
    return SetPicture(Picture{"BMP", std::move(bytes), 0, 0});
  }
  Put(format, std::move(bytes), false);
  return true;
}

std::optional<std::string> Clipboard::GetData(std::uint32_t format) const {
  if (locked_) return std::nullopt;
  if (const Entry* e = Find(format)) return e->bytes;
  return std::nullopt;
}

bool Clipboard::HasFormat(std::uint32_t format) const { return !locked_ && Find(format) != nullptr; }

std::vector<std::uint32_t> Clipboard::Formats() const {
  std::vector<std::uint32_t> out;
  if (locked_) return out;
  for (const auto& e : entries_) out.push_back(e.format);
  return out;
}

std::int32_t Clipboard::PriorityFormat(const std::vector<std::uint32_t>& formats) const {
  if (entries_.empty()) return 0;
  for (std::uint32_t f : formats) {
    if (Find(f)) return static_cast<std::int32_t>(f);
  }
  return -1;
}

std::uint32_t Clipboard::RegisterFormat(const std::string& name) {
  if (name.empty()) return 0;
  const std::string key = LowerAscii(name);
  auto it = registered_.find(key);
  if (it != registered_.end()) return it->second;
  const std::uint32_t format = cf::FirstRegistered + static_cast<std::uint32_t>(registered_.size());
  registered_[key] = format;
  names_[format] = name;
  return format;
}

std::string Clipboard::RegisteredName(std::uint32_t format) const {
  auto it = names_.find(format);
  return it == names_.end() ? std::string() : it->second;
}

Clipboard::Saved Clipboard::Save() const { return Saved{GetText(), GetPicture()}; }

void Clipboard::Restore(const Saved& saved) {
  Clear();
  if (saved.text && !saved.text->empty()) SetText(*saved.text);
  if (saved.picture) SetPicture(*saved.picture);
}

}  // namespace qv::win
