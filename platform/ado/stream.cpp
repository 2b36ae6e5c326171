#include "platform/ado/stream.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

#include "platform/ado/errors.h"
#include "platform/ado/value_text.h"
#include "platform/automation/utf8.h"
#include "platform/automation/vbruntime.h"

namespace qv::ado {

namespace {

const std::string kStreamSource = "ADODB.Stream";

enum class Encoding { Utf16Le, Utf16Be, Utf8, Ansi, Ascii };

bool EncodingOf(const std::string& charset, Encoding& e) {
  std::string c = LowerAscii(charset);
  if (c == "unicode" || c == "utf-16" || c == "utf-16le") e = Encoding::Utf16Le;
  else if (c == "unicodefffe" || c == "utf-16be") e = Encoding::Utf16Be;
  else if (c == "utf-8") e = Encoding::Utf8;
  else if (c == "windows-1252" || c == "iso-8859-1" || c == "latin1") e = Encoding::Ansi;
  else if (c == "us-ascii" || c == "ascii") e = Encoding::Ascii;
  else return false;
  return true;
}

std::string Bom(Encoding e) {
  switch (e) {
    case Encoding::Utf16Le: return "\xFF\xFE";
    case Encoding::Utf16Be: return "\xFE\xFF";
    case Encoding::Utf8: return "\xEF\xBB\xBF";
    default: return {};
  }
}

void PutUnit(std::string& out, unsigned unit, bool bigEndian) {
  char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
  if (bigEndian) out += hi, out += lo;
  else out += lo, out += hi;
}

std::string Encode(std::string_view text, Encoding e) {
  switch (e) {
    case Encoding::Utf8: return std::string(text);
    case Encoding::Ansi: return vb::Utf8ToAnsi(text);
    case Encoding::Ascii: {
      std::string a = vb::Utf8ToAnsi(text);
      for (char& c : a) {
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
      }
      return a;
    }
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      bool be = e == Encoding::Utf16Be;
      std::string out;
      out.reserve(text.size() * 2);
      std::size_t pos = 0;
      while (pos < text.size()) {
        std::size_t len = 1;
        char32_t c = vb::utf8::DecodeAt(text, pos, len);
        if (vb::utf8::IsRawByte(c)) c = vb::utf8::FromCp1252(static_cast<unsigned char>(text[pos]));
        if (c >= 0x10000) {
          char32_t v = c - 0x10000;
          PutUnit(out, 0xD800 + static_cast<unsigned>(v >> 10), be);
          PutUnit(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF), be);
        } else {
          PutUnit(out, static_cast<unsigned>(c), be);
        }
        pos += len;
      }
      return out;
    }
  }
  return std::string(text);
}

// Decodes one character at `pos`; returns false at the end.
bool DecodeOne(const std::string& bytes, std::size_t& pos, Encoding e, std::string& out) {
  if (pos >= bytes.size()) return false;
  switch (e) {
    case Encoding::Utf8: {
      std::size_t len = 1;
      vb::utf8::DecodeAt(bytes, pos, len);
      out.append(bytes, pos, len);
      pos += len;
      return true;
    }
    case Encoding::Ansi:
    case Encoding::Ascii:
      vb::utf8::Append(out, vb::utf8::FromCp1252(static_cast<unsigned char>(bytes[pos])));
      ++pos;
      return true;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      bool be = e == Encoding::Utf16Be;
      auto unitAt = [&](std::size_t p) {
        auto a = static_cast<unsigned char>(bytes[p]), b = static_cast<unsigned char>(bytes[p + 1]);
        return be ? (a << 8 | b) : (b << 8 | a);
      };
      if (pos + 1 >= bytes.size()) {
        ++pos;  // a dangling odd byte reads as nothing
        return true;
      }
      unsigned u = static_cast<unsigned>(unitAt(pos));
      pos += 2;
      char32_t c = u;
      if (u >= 0xD800 && u < 0xDC00 && pos + 1 < bytes.size()) {
        unsigned l = static_cast<unsigned>(unitAt(pos));
        if (l >= 0xDC00 && l < 0xE000) {
          c = 0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00);
          pos += 2;
        } else {
          c = 0xFFFD;
        }
      } else if (u >= 0xD800 && u < 0xE000) {
        c = 0xFFFD;
      }
      vb::utf8::Append(out, c);
      return true;
    }
  }
  return false;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

void Stream::RequireOpen() const {
  if (!open_) RaiseAdo(err::ObjectClosed, kStreamSource);
}

void Stream::RequireText() const {
  RequireOpen();
  if (type_ != adTypeText) RaiseAdo(err::IllegalOperation, kStreamSource, AdoDescription(err::IllegalOperation) + " (the stream is binary)");
}

void Stream::Open(const Variant& source, long mode, long /*options*/) {
  if (open_) RaiseAdo(err::ObjectOpen, kStreamSource);
  if (!(source.IsEmpty() || source.IsMissing() || (source.IsString() && source.AsString().empty()))) {
    RaiseAdo(err::InvalidArgument, kStreamSource, AdoDescription(err::InvalidArgument) + " (streams open without a source)");
  }
  open_ = true;
  mode_ = mode;
  bytes_.clear();
  pos_ = 0;
}

void Stream::Close() {
  RequireOpen();
  open_ = false;
  bytes_.clear();
  pos_ = 0;
}

void Stream::SetType(long type) {
  if (type != adTypeBinary && type != adTypeText) RaiseAdo(err::InvalidArgument, kStreamSource);
  if (open_ && pos_ != 0) {
    RaiseAdo(err::InvalidArgument, kStreamSource, AdoDescription(err::InvalidArgument) + " (Type can be changed at Position 0 only)");
  }
  type_ = type;
}

void Stream::SetCharset(const std::string& charset) {
  Encoding e;
  if (!EncodingOf(charset, e)) {
    RaiseAdo(err::InvalidArgument, kStreamSource, AdoDescription(err::InvalidArgument) + " (unknown character set '" + charset + "')");
  }
  if (open_ && pos_ != 0) {
    RaiseAdo(err::InvalidArgument, kStreamSource, AdoDescription(err::InvalidArgument) + " (Charset can be changed at Position 0 only)");
  }
  charset_ = charset;
}

void Stream::SetLineSeparator(long separator) {
  if (separator != adCR && separator != adCRLF && separator != adLF) RaiseAdo(err::InvalidArgument, kStreamSource);
  lineSeparator_ = separator;
}

long Stream::Position() const {
  RequireOpen();
  return static_cast<long>(pos_);
}

void Stream::SetPosition(long position) {
  RequireOpen();
  if (position < 0 || static_cast<std::size_t>(position) > bytes_.size()) RaiseAdo(err::InvalidArgument, kStreamSource);
  pos_ = static_cast<std::size_t>(position);
}

long Stream::Size() const {
  RequireOpen();
  return static_cast<long>(bytes_.size());
}

bool Stream::EOS() const {
  RequireOpen();
  return pos_ >= bytes_.size();
}

void Stream::SetEOS() {
  RequireOpen();
  bytes_.resize(pos_);
}

void Stream::PutBytes(std::string_view bytes) {
  if (pos_ + bytes.size() > bytes_.size()) bytes_.resize(pos_ + bytes.size());
  bytes_.replace(pos_, bytes.size(), bytes);
  pos_ += bytes.size();
}

std::string Stream::Separator() const {
  switch (lineSeparator_) {
    case adCR: return "\r";
    case adLF: return "\n";
    default: return "\r\n";
  }
}

void Stream::WriteText(std::string_view text, long option) {
  RequireText();
  Encoding e = Encoding::Utf16Le;
  EncodingOf(charset_, e);
  std::string out;
  if (pos_ == 0) out = Bom(e);
  std::string all(text);
  if (option == adWriteLine) all += Separator();
  out += Encode(all, e);
  PutBytes(out);
}

std::string Stream::ReadText(long count) {
  RequireText();
  Encoding e = Encoding::Utf16Le;
  EncodingOf(charset_, e);
  if (pos_ == 0) {
    std::string bom = Bom(e);
    if (!bom.empty() && bytes_.compare(0, bom.size(), bom) == 0) pos_ = bom.size();
  }
  std::string out;
  if (count == adReadLine) {
    std::string sep = Separator();
    while (DecodeOne(bytes_, pos_, e, out)) {
      if (out.size() >= sep.size() && out.compare(out.size() - sep.size(), sep.size(), sep) == 0) {
        out.resize(out.size() - sep.size());
        break;
      }
    }
    return out;
  }
  if (count < adReadLine) RaiseAdo(err::InvalidArgument, kStreamSource);
  long read = 0;
  while ((count < 0 || read < count) && DecodeOne(bytes_, pos_, e, out)) ++read;
  return out;
}

void Stream::SkipLine() { ReadText(adReadLine); }

void Stream::Write(std::string_view bytes) {
  RequireOpen();
  if (type_ != adTypeBinary) RaiseAdo(err::IllegalOperation, kStreamSource, AdoDescription(err::IllegalOperation) + " (the stream holds text)");
  PutBytes(bytes);
}

std::string Stream::Read(long count) {
  RequireOpen();
  if (type_ != adTypeBinary) RaiseAdo(err::IllegalOperation, kStreamSource, AdoDescription(err::IllegalOperation) + " (the stream holds text)");
  std::size_t n = count < 0 ? bytes_.size() - pos_ : std::min(bytes_.size() - pos_, static_cast<std::size_t>(count));
  std::string out = bytes_.substr(pos_, n);
  pos_ += n;
  return out;
}

void Stream::SaveToFile(const std::string& path, long options) {
  RequireOpen();
  bool overwrite = (options & adSaveCreateOverWrite) != 0;
  if (!overwrite && FileExists(path)) {
    RaiseAdo(err::WriteFile, kStreamSource, AdoDescription(err::WriteFile) + " (" + path + " already exists)");
  }
  std::FILE* f = std::fopen(path.c_str(), overwrite ? "wb" : "wbx");
  if (!f) RaiseAdo(err::WriteFile, kStreamSource, AdoDescription(err::WriteFile) + " (" + path + ")");
  bool ok = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) RaiseAdo(err::WriteFile, kStreamSource, AdoDescription(err::WriteFile) + " (" + path + ")");
}

void Stream::LoadFromFile(const std::string& path) {
  RequireOpen();
  std::ifstream in(path, std::ios::binary);
  if (!in) RaiseAdo(err::OpeningFile, kStreamSource, AdoDescription(err::OpeningFile) + " (" + path + ")");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) RaiseAdo(err::ReadFile, kStreamSource, AdoDescription(err::ReadFile) + " (" + path + ")");
  bytes_ = std::move(data);
  pos_ = 0;
}

void Stream::CopyTo(Stream& destination, long count) {
  RequireOpen();
  destination.RequireOpen();
  std::string chunk;
  if (type_ == adTypeText && destination.type_ == adTypeText) {
    destination.WriteText(ReadText(count));
    return;
  }
  std::size_t n = count < 0 ? bytes_.size() - pos_ : std::min(bytes_.size() - pos_, static_cast<std::size_t>(count));
  chunk = bytes_.substr(pos_, n);
  pos_ += n;
  destination.PutBytes(chunk);
}

std::string Stream::BytesFromPosition() const {
  RequireOpen();
  return bytes_.substr(pos_);
}

}  // namespace qv::ado
