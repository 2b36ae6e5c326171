#include "platform/windows/text_stream.h"

#include "platform/automation/error.h"
#include "platform/automation/utf8.h"
#include "platform/windows/file_system.h"

namespace qv::win {

namespace {
constexpr const char* kTextStreamSource = "TextStream";
constexpr std::int32_t kBadFileMode = 54;
constexpr std::int32_t kBadFileNumber = 52;
constexpr std::int32_t kPastEnd = 62;
}  // namespace

TextEncoding EncodingFromFormat(std::int32_t format) {
  switch (format) {
    case 0:
    case -2: return TextEncoding::Ansi;
    case -1: return TextEncoding::Utf16;
    default: Raise(err::InvalidCall, kTextStreamSource);
  }
}

std::shared_ptr<TextStream> TextStream::Open(const std::string& path, IoMode mode, bool create,
                                             TextEncoding encoding) {
  std::shared_ptr<TextStream> s(new TextStream());
  s->path_ = FileSystem::NativePath(path).string();
  s->mode_ = mode;
  s->encoding_ = encoding;
  if (FileSystem::FolderExists(path)) Raise(err::PermissionDenied, kTextStreamSource);
  const bool exists = FileSystem::FileExists(path);
  if (mode == IoMode::ForReading) {
    if (!exists) Raise(err::FileNotFound, kTextStreamSource);
    s->text_ = FileSystem::ReadAllText(path, encoding);
  } else {
    if (!exists && !create) Raise(err::FileNotFound, kTextStreamSource);
    const bool appending = mode == IoMode::ForAppending && exists;
    // Creating or emptying the file goes through the checks of WriteText
    // (missing folder 76, read-only file 70); appending checks the same.
    if (appending) {
      FileSystem::AppendText(path, "", TextEncoding::Utf8);
    } else {
      FileSystem::WriteBytes(path, encoding == TextEncoding::Utf16 ? std::string("\xFF\xFE") : std::string());
    }
    s->out_.open(s->path_, std::ios::binary | std::ios::app);
    if (!s->out_) Raise(err::PermissionDenied, kTextStreamSource);
  }
  s->open_ = true;
  return s;
}

TextStream::~TextStream() {
  if (out_.is_open()) out_.close();
}

void TextStream::RequireOpen() const {
  if (!open_) Raise(kBadFileNumber, kTextStreamSource);
}

void TextStream::RequireReading() const {
  RequireOpen();
  if (mode_ != IoMode::ForReading) Raise(kBadFileMode, kTextStreamSource);
}

void TextStream::RequireWriting() const {
  RequireOpen();
  if (mode_ == IoMode::ForReading) Raise(kBadFileMode, kTextStreamSource);
}

char32_t TextStream::Peek(std::size_t& length) const { return vb::utf8::DecodeAt(text_, pos_, length); }

void TextStream::Advance(std::size_t length, char32_t c) {
  pos_ += length;
  if (c == '\n') {
    ++line_;
    column_ = 1;
  } else if (c == '\r') {
    // CR LF counts as one line end: the LF moves the line.
    if (pos_ < text_.size() && text_[pos_] == '\n') {
      ++column_;
    } else {
      ++line_;
      column_ = 1;
    }
  } else {
    ++column_;
  }
}

bool TextStream::AtEndOfStream() const {
  RequireReading();
  return pos_ >= text_.size();
}

bool TextStream::AtEndOfLine() const {
  RequireReading();
  return pos_ >= text_.size() || text_[pos_] == '\r' || text_[pos_] == '\n';
}

std::string TextStream::Read(long characters) {
  RequireReading();
  if (characters < 0) Raise(err::InvalidCall, kTextStreamSource);
  if (pos_ >= text_.size() && characters > 0) Raise(kPastEnd, kTextStreamSource);
  const std::size_t start = pos_;
  for (long i = 0; i < characters && pos_ < text_.size(); ++i) {
    std::size_t len = 1;
    char32_t c = Peek(len);
    Advance(len, c);
  }
  return text_.substr(start, pos_ - start);
}

std::string TextStream::ReadLine() {
  RequireReading();
  if (pos_ >= text_.size()) Raise(kPastEnd, kTextStreamSource);
  const std::size_t start = pos_;
  std::size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) end = text_.size();
  while (pos_ < end) {
    std::size_t len = 1;
    char32_t c = Peek(len);
    Advance(len, c);
  }
  std::string line = text_.substr(start, end - start);
  if (pos_ < text_.size()) {
    const bool crlf = text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
    Advance(1, static_cast<unsigned char>(text_[pos_]));
    if (crlf) Advance(1, '\n');
  }
  return line;
}

std::string TextStream::ReadAll() {
  RequireReading();
  if (pos_ >= text_.size()) Raise(kPastEnd, kTextStreamSource);
  std::string rest = text_.substr(pos_);
  while (pos_ < text_.size()) {
    std::size_t len = 1;
    char32_t c = Peek(len);
    Advance(len, c);
  }
  return rest;
}

void TextStream::Skip(long characters) { Read(characters); }

void TextStream::SkipLine() { ReadLine(); }

void TextStream::Write(const std::string& text) {
  RequireWriting();
  std::string bytes = EncodeText(text, encoding_);
  if (encoding_ == TextEncoding::Utf16) bytes.erase(0, 2);  // the mark was written when the file was made
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out_.flush();
  if (!out_) Raise(57, kTextStreamSource);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    char32_t c = vb::utf8::DecodeAt(text, i, len);
    i += len;
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if (c != '\r') {
      ++column_;
    }
  }
}

void TextStream::WriteLine(const std::string& text) { Write(text + "\r\n"); }

void TextStream::WriteBlankLines(long lines) {
  if (lines < 0) Raise(err::InvalidCall, kTextStreamSource);
  std::string text;
  for (long i = 0; i < lines; ++i) text += "\r\n";
  Write(text);
}

void TextStream::Close() {
  if (out_.is_open()) out_.close();
  open_ = false;
}

const MemberTable& TextStream::Members() const {
  static const MemberTable table = [] {
    using T = TextStream;
    MemberTable t;
    t.Property<T>("AtEndOfLine", [](T& s) { return Variant(s.AtEndOfLine()); });
    t.Property<T>("AtEndOfStream", [](T& s) { return Variant(s.AtEndOfStream()); });
    t.Property<T>("Column", [](T& s) { return Variant::Long(s.Column()); });
    t.Property<T>("Line", [](T& s) { return Variant::Long(s.Line()); });
    t.Method<T>("Close", [](T& s, Args& a) {
      ArgCount(a, 0, 0, "Close");
      s.Close();
      return Variant();
    });
    t.Method<T>("Read", [](T& s, Args& a) {
      ArgCount(a, 1, 1, "Read");
      return Variant(s.Read(a[0].ToLong()));
    });
    t.Method<T>("ReadAll", [](T& s, Args& a) {
      ArgCount(a, 0, 0, "ReadAll");
      return Variant(s.ReadAll());
    });
    t.Method<T>("ReadLine", [](T& s, Args& a) {
      ArgCount(a, 0, 0, "ReadLine");
      return Variant(s.ReadLine());
    });
    t.Method<T>("Skip", [](T& s, Args& a) {
      ArgCount(a, 1, 1, "Skip");
      s.Skip(a[0].ToLong());
      return Variant();
    });
    t.Method<T>("SkipLine", [](T& s, Args& a) {
      ArgCount(a, 0, 0, "SkipLine");
      s.SkipLine();
      return Variant();
    });
    t.Method<T>("Write", [](T& s, Args& a) {
      ArgCount(a, 1, 1, "Write");
      s.Write(a[0].ToString());
      return Variant();
    });
    t.Method<T>("WriteLine", [](T& s, Args& a) {
      ArgCount(a, 0, 1, "WriteLine");
      s.WriteLine(Arg(a, 0, Variant(std::string())).ToString());
      return Variant();
    });
    t.Method<T>("WriteBlankLines", [](T& s, Args& a) {
      ArgCount(a, 1, 1, "WriteBlankLines");
      s.WriteBlankLines(a[0].ToLong());
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace qv::win
