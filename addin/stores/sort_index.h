#pragma once
// Before the add-in searches a folder's items on a field, it has the mail
// client sort the folder's items on that field once, so that the client
// builds its index of the folder for the field. The user sees the status
// window "Quorvel Indexing" with a Cancel button, and may switch the
// indexing off for the rest of the session.
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/folder_session_values.h"
#include "addin/stores/folder_set_view.h"
#include "addin/stores/status_cancel.h"
#include "platform/automation/variant.h"
#include "platform/windows/message_box.h"

namespace qv::stores {

// The question after a Cancel, and its buttons: Yes and No, question icon,
// No the default (292).
inline constexpr const char* kCancelAllSortingPrompt =
    "Quorvel Folder sorting cancelled! Do you wish to cancel all folder sorting?";
inline constexpr std::int32_t kCancelAllSortingButtons = win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2;

class FolderSorting {
 public:
  // The session's objects give the client's NameSpace and the running flag
  // (SessionStarted); the values hold the sort busy flag.
  FolderSorting(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, FolderSet& folders,
                FolderSessionValues& values, runtime::StatusWindow& status, StatusCancel& cancel,
                runtime::Translator& translator, runtime::MessageBoxes& boxes)
      : tracer_(tracer),
        objects_(objects),
        folders_(folders),
        values_(values),
        status_(status),
        cancel_(cancel),
        translator_(translator),
        boxes_(boxes) {}

  // Sorts the folder's Items on one field (a text) or on each field of an
  // array, field by field, pumping messages after each and stopping at a
  // Cancel. Does nothing while another sort runs or after the user cancelled
  // all sorting, before the session runs, under a client without
  // ExchangeConnectionMode, and for folders directly in the "System" folder
  // other than "Users". A Cancel pressed during the sort asks whether to
  // cancel all folder sorting; Yes switches sorting off for the session.
  // A cancel that was pending when the call began (another operation's) is
  // left set and asks nothing; a Cancel of this sort is cleared at the end.
  // Every step passes over its errors; nothing is raised.
  void SortFolderBy(const Variant& folder, const Variant& sortFields);

 private:
  // Returns true when the user switched sorting off.
  bool SortUnderStatus(const Variant& folder, const Variant& sortFields, bool cancelAtEntry);
  void Pump();

  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
  FolderSet& folders_;
  FolderSessionValues& values_;
  runtime::StatusWindow& status_;
  StatusCancel& cancel_;
  runtime::Translator& translator_;
  runtime::MessageBoxes& boxes_;
};

}  // namespace qv::stores
