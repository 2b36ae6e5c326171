#include "addin/parameters/parameter_store.h"

#include <string>

#include "addin/parameters/translate.h"
#include "addin/runtime/trace_execution.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::parameters {

namespace {

inline constexpr const char* kStoreModule = "ClientObject";
inline constexpr long kFieldAttributes = ado::adFldIsNullable | ado::adFldMayBeNull;

std::string StoredTextOf(const Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing() || v.IsObject()) return {};
  return ValueOr([&] { return v.ToString(); }, std::string());
}


void SetText(ado::Recordset& rs, const char* field, const std::string& text, long width) {
  rs.Field(Variant(std::string(field)))
      .SetValue(Variant(width > 0 && static_cast<long>(text.size()) > width ? text.substr(0, width) : text));
}

void AppendRow(ado::Recordset& rs, const std::string& name, const std::string& folderId, const std::string& value) {
  rs.AddNew();
  SetText(rs, "Parameter", name, kParameterWidth);
  SetText(rs, "FolderID", folderId, kFolderIdWidth);
  SetText(rs, "Value", value, 0);
  rs.Update();
}

// The body a created item holds, by the name's kind, the translation switch
// and the session's language; may rewrite the default (alias names).
std::string CreatedBody(const std::string& callerLower, Variant& defaultValue, bool translate,
                        const std::string& language, const TranslateFn& tr) {
  const bool aliasName = vb::Like(callerLower, "* alias*");
  const bool english = language == "English";
  const bool booleanDefault = defaultValue.Type() == VarType::Boolean;
  const std::string defaultText = StoredTextOf(defaultValue);
  if (english) return (!aliasName && translate) ? tr(defaultText) : defaultText;
  if (!aliasName) {
    if (booleanDefault) {
      const std::string word = defaultValue.ToBool() ? "True" : "False";
      return translate ? tr(word) : word;
    }
    return tr(defaultText);
  }
  if (translate) return tr(defaultText);
  const std::string lower = vb::LCase(tr(defaultText));
  if (lower == "false" || lower == "true") {
    const std::string word = lower == "false" ? "False" : "True";
    defaultValue = Variant(word);
    return word;
  }
  return defaultText;
}

}  // namespace

void ParameterSession::IndexRecordset() {
  if (!recordset) {
    index_.Clear();
    return;
  }
  if (index_.Current(recordset)) return;
  if (!Try([&] { index_.Rebuild(recordset); })) index_.Clear();
}

bool ParameterSession::SessionRuns() const {
  const Variant& global = objects_.ClientObject;
  return global.IsObject() && global.AsObject() != nullptr;
}

ParameterFolderPtr ParameterSession::OpenParametersFolder() {
  return ValueOr([this] { return folders_.ParametersFolder(); }, nullptr);
}

bool ParameterSession::OfflineInPublicStore() {
  return ValueOr([this] { return folders_.OfflineInPublicStore(); }, false);
}

std::shared_ptr<ado::Recordset> ParameterSession::ReadAll(ParameterFolder& source) {
  keptRead_.reset();
  const std::optional<runtime::FolderContentsMark> mark = ValueOr([&] { return source.ContentsMark(); }, std::nullopt);
  auto rs = GetAllParameters(tracer_, source);
  if (mark) keptRead_ = KeptRead{rs, rs->Content(), *mark};
  return rs;
}

bool ParameterSession::RecordsetStillReads(ParameterFolder& source) {
  if (!keptRead_ || !recordset || keptRead_->recordset.lock() != recordset) return false;
  if (!(recordset->Content() == keptRead_->content)) return false;
  const std::optional<runtime::FolderContentsMark> now = ValueOr([&] { return source.ContentsMark(); }, std::nullopt);
  return now && keptRead_->mark.SameAs(*now);
}

std::shared_ptr<ado::Recordset> GetAllParameters(modQVL::ExecutionLog& tracer, ParameterFolder& folder) {
  modQVL::TraceScope trace(tracer, "modQVL", "GetAllParameters");
  auto rs = ado::Recordset::Create();
  rs->Fields().Append("Parameter", ado::adVarWChar, kParameterWidth, kFieldAttributes);
  rs->Fields().Append("FolderID", ado::adVarWChar, kFolderIdWidth, kFieldAttributes);
  // The value column is long text without a defined size: a size would
  // refuse a longer value, its row would be dropped, and a read with
  // CreateParameter would then store that parameter a second time.
  rs->Fields().Append("Value", ado::adLongVarWChar, 0, kFieldAttributes);
  rs->Open();
  rs->SetSort("Parameter");
  const std::string folderId = ValueOr([&] { return folder.EntryIdHex(); }, std::string());
  const std::int32_t count = ValueOr([&] { return folder.Count(); }, 0);
  for (std::int32_t i = 1; i <= count; ++i) {
    const bool read = Try([&] {
      std::string subject, body;
      if (folder.ReadItem(i, subject, body)) AppendRow(*rs, subject, folderId, body);
    });
    // A row left half written is dropped before the next item is read.
    if (!read) Try([&] { rs->CancelUpdate(); });
  }
  return rs;
}

Variant ParameterSession::GetParameter(const std::string& sParameter, ParameterRead& read) {
  if (!SessionRuns()) return Variant();
  modQVL::TraceScope trace(tracer_, kStoreModule, "GetParameter");
  if (sParameter.empty()) return Variant();
  auto& s = *this;
  const TranslateFn tr = [this](const std::string& text) { return modLanguage::Translate(language_, text); };

  // Name rule.
  std::string name = sParameter;
  if (s.MultiLanguage) {
    read.translate = false;
    // The braces dropped where they stand (a name with no "{" keeps any
    // "}"): both are ASCII, never a byte of a longer character, so this is
    // what replacing each by "" gives.
    if (name.find('{') != std::string::npos) std::erase_if(name, [](char ch) { return ch == '{' || ch == '}'; });
  } else if (read.translate) {
    name = tr(name);
  }

  // The cached recordset and the folder. The recordset is read through its
  // index, built again whenever the recordset changed or was replaced.
  // Another user's commit may have changed a parameter item: the folder is
  // read again, as a refresh reads it.
  // A read asking for the folder afresh keeps the recordset while the
  // folder's mark says nothing in it changed since it was read.
  ParameterFolderPtr paramFolder;
  bool opened = false;
  if (shared_.Moved()) {
    s.recordset.reset();
  } else if (!read.useCachedRS && s.recordset) {
    paramFolder = OpenParametersFolder();
    opened = true;
    if (!paramFolder || !RecordsetStillReads(*paramFolder)) s.recordset.reset();
  }
  if (!s.recordset) {
    if (!opened) paramFolder = OpenParametersFolder();
    if (paramFolder) {
      s.recordset = ReadAll(*paramFolder);
      s.folder = paramFolder;
    }
    IndexRecordset();
  } else if (opened) {
    s.folder = paramFolder;
    IndexRecordset();
  } else {
    IndexRecordset();
    paramFolder = index_.Rows() == 0 ? OpenParametersFolder() : s.folder;
    if (!paramFolder) paramFolder = OpenParametersFolder();
    if (paramFolder) s.folder = paramFolder;
  }

  Variant value;
  const std::string* storedValue = index_.Current(s.recordset) ? index_.Find(name) : nullptr;
  const bool found = storedValue != nullptr;

  bool stored = false;
  if (found) {
    const std::string text = FirstLineRule(*storedValue, read.removeCRLF);
    value = Variant(read.translate ? tr(text) : text);
  } else if (read.createParameter) {
    value = Variant(std::string());
    if (OfflineInPublicStore()) {
      read.createParameter = false;
    } else if (paramFolder) {
      std::string body =
          CreatedBody(vb::LCase(sParameter), read.defaultValue, read.translate, language_.CurrentLanguage(), tr);
      if (read.removeCRLF) body = vb::Replace(body, "\r\n", "");
      const std::optional<std::string> saved =
          ValueOr([&] { return paramFolder->CreateItem(name, body); }, std::nullopt);
      if (saved) {
        stored = true;
        std::string text = *saved;
        if (text.size() > 3 && text.compare(text.size() - 3, 3, " \r\n") == 0) text.resize(text.size() - 3);
        value = Variant(read.translate ? tr(text) : text);
      }
    }
  } else {
    value = read.translate ? Variant(tr(StoredTextOf(read.defaultValue))) : read.defaultValue;
  }

  // Default rule.
  if (read.defaultValue.IsMissing()) read.defaultValue = Variant(std::string());
  value = ApplyDefaultRule(value, read.defaultValue, read.translate, tr);

  // Cache the new parameter, only once its item is stored.
  if (!found && stored && s.recordset) {
    const bool wasCurrent = index_.Current(s.recordset);
    const std::string valueText = StoredTextOf(value);
    const bool appended = Try([&] {
      s.recordset->SetFilter(Variant(std::string()));
      AppendRow(*s.recordset, name, paramFolder ? paramFolder->EntryIdHex() : std::string(), valueText);
    });
    // A row left half written would be committed by the next AddNew.
    if (!appended) Try([&] { s.recordset->CancelUpdate(); });
    // The row as the recordset keeps it (a name cut to the field's width).
    const std::string kept = static_cast<long>(name.size()) > kParameterWidth ? name.substr(0, kParameterWidth) : name;
    if (appended && wasCurrent) index_.Appended(s.recordset, kept, valueText);
  }

  if (s.MultiLanguage) {
    // Only an ASCII text of the words' length lowers to one of them (no
    // other character lowers to one of their letters): any other is
    // neither without being lowered.
    const std::string text = tr(StoredTextOf(value));
    if (text.size() == 4 || text.size() == 5) {
      const std::string lower = vb::LCase(text);
      if (lower == "false") value = Variant(false);
      if (lower == "true") value = Variant(true);
    }
  }
  return value;
}

Variant ParameterSession::GetParameter(const std::string& name, const Variant& defaultValue, bool createParameter,
                                       bool removeCRLF, bool translate) {
  ParameterRead read;
  read.defaultValue = defaultValue;
  read.createParameter = createParameter;
  read.removeCRLF = removeCRLF;
  read.translate = translate;
  return GetParameter(name, read);
}

}  // namespace qv::parameters
