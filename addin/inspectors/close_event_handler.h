#pragma once
// The shared part of the Close event of the document, journal and task
// wrappers (modQVL's CommonCloseEventHandler). It changes nothing: it reads
// the wrapper's alias and item while a folder window is open, so that a
// wrapper whose item is already gone is reported.
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

struct CloseEventNeighbours {
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class CloseEventHandler {
 public:
  explicit CloseEventHandler(const CloseEventNeighbours& neighbours) : n_(neighbours) {}

  // While the client has an explorer window open: reads the wrapper's
  // Alias (when it has one) and its GetClassItem. A failed read is shown in
  // the standard form ("CommonCloseEventHandler - ...").
  void CommonCloseEventHandler(const Variant& wrapper);

 private:
  CloseEventNeighbours n_;
};

}  // namespace qv::inspectors
