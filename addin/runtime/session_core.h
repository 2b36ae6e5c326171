#pragma once
// The five services every part of the add-in works with: the execution
// tracer, the session's objects, the product's message boxes, the status
// window and the translation of visible texts. The session owns one of each
// and hands them over together; a test builds its own.
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"

namespace qv::runtime {

struct SessionCore {
  modQVL::ExecutionLog& tracer;
  SessionObjects& objects;
  MessageBoxes& boxes;
  StatusWindow& statusWindow;
  Translator& translator;
};

}  // namespace qv::runtime
