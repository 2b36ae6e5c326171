/*
 * Creates link recordsets, converts them to and from stored text, and searches or lists their
 * rows. Reading always yields a usable recordset, with the state and problem telling whether the
 * text was understood. The functions that go through the rows first remove the filter, and they
 * move the cursor of the recordset they are given.
 */
#include "addin/links/link_recordset.h"

#include "addin/links/link_properties.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

bool RecordsetHasEntryIdField(ado::Recordset& recordset) {
  for (long i = 0; i < recordset.Fields().Count(); ++i) {
    if (recordset.Field(Variant::Long(i)).Name() == kLinkEntryIdField) return true;
  }
  return false;
}

std::string RecordsetRowEntryId(ado::Recordset& recordset) {
  return recordset.Field(Variant(kLinkEntryIdField)).Value().Text();
}

}  // namespace

std::shared_ptr<ado::Recordset> NewLinkRecordset() {
  auto recordset = ado::Recordset::Create();
  recordset->Fields().Append(kLinkEntryIdField, ado::adVarChar, kLinkEntryIdSize);
  recordset->Open();
  return recordset;
}

LinkRecordsetRead ReadLinkRecordsetText(const std::string& text) {
  LinkRecordsetRead read;
  if (text.empty()) {
    read.recordset = NewLinkRecordset();
    return read;
  }
  // The length is tested before parsing, so an overlong text never reaches the XML reader.
  if (text.size() > kLinkRecordsetMaxText) {
    read.stored = StoredLinks::Unreadable;
    read.problem = "the stored links are longer than " + std::to_string(kLinkRecordsetMaxText) + " characters";
  } else if (auto error = CaughtError([&] { read.recordset = ado::Recordset::FromXmlString(text); })) {
    read.stored = StoredLinks::Unreadable;
    read.problem = error->Description();
    read.recordset.reset();
  } else if (!read.recordset || !RecordsetHasEntryIdField(*read.recordset)) {
    read.stored = StoredLinks::Unreadable;
    read.problem = std::string("the stored recordset has no field \"") + kLinkEntryIdField + "\"";
    read.recordset.reset();
  } else {
    read.stored = StoredLinks::Read;
  }
  // Failed reads get an empty recordset, so callers can dereference it unchecked. They must look
  // at the state before saving, or the unreadable text would be replaced.
  if (!read.recordset) read.recordset = NewLinkRecordset();
  return read;
}

std::string LinkRecordsetText(ado::Recordset& recordset) {
  // A filter would limit the count to the rows it shows, and a recordset with hidden rows could
  // then be taken for an empty one.
  recordset.SetFilter(Variant(""));
  if (recordset.RecordCount() < 1) return {};
  return recordset.SaveToString();
}

// On a match the cursor stays on that row for the caller to use; otherwise it ends past the last
// row, or is not moved if there are no rows.
bool FindLinkRow(ado::Recordset& recordset, const std::string& entryId) {
  recordset.SetFilter(Variant(""));
  if (recordset.RecordCount() < 1) return false;
  for (recordset.MoveFirst(); !recordset.Eof(); recordset.MoveNext()) {
    if (vb::StrComp(RecordsetRowEntryId(recordset), entryId, vb::CompareMode::Text) == 0) return true;
  }
  return false;
}

std::vector<std::string> LinkRowEntryIds(ado::Recordset& recordset) {
  std::vector<std::string> ids;
  recordset.SetFilter(Variant(""));
  if (recordset.RecordCount() < 1) return ids;
  for (recordset.MoveFirst(); !recordset.Eof(); recordset.MoveNext()) ids.push_back(RecordsetRowEntryId(recordset));
  return ids;
}

}  // namespace qv::links
