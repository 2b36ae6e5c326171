#include "addin/dialogs/common_dialog.h"

#include "platform/windows/printers.h"

namespace qv::dialogs {

bool CommonDialog::SetSystemDefaultPrinter(const std::string& printer) {
  auto& printers = win::CurrentPrinters();
  printers.SetDefaultPrinter(printer);
  return printers.DefaultPrinter() == printer;
}

}  // namespace qv::dialogs
