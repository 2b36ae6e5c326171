#pragma once
// The session's removal of items (links::DuplicateRemoval), with
// ClientObject's members for it while this lives.
#include "addin/links/client_item_removal.h"
#include "addin/links/duplicate_removal.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"

namespace qv::session {

struct ItemRemovalSessionParts {
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

struct SessionItemRemoval {
  explicit SessionItemRemoval(const ItemRemovalSessionParts& p)
      : duplicates({p.objects, p.boxes, p.tracer}), members(duplicates) {}
  SessionItemRemoval(const SessionItemRemoval&) = delete;
  SessionItemRemoval& operator=(const SessionItemRemoval&) = delete;

  links::DuplicateRemoval duplicates;
  links::ClientItemRemoval members;
};

}  // namespace qv::session
