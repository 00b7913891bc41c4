/*
 * Passes an address to the desktop and turns a refusal, which Qt reports as false, into an
 * exception.
 */
#include "ui/qt/shell.h"

#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>
#include <string>

namespace klvr {

void OpenAddress(const char* address) {
  if (!QDesktopServices::openUrl(QUrl(QString::fromUtf8(address)))) {
    throw std::runtime_error(std::string("Unable to open ") + address);
  }
}

}  // namespace klvr
