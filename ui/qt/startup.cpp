#include "ui/qt/startup.h"

#include "editor/program_texts.h"
#include "ui/qt/application.h"

namespace klvr {

std::unique_ptr<TForm1> StartEditor() {
  SetApplicationTitle(QString::fromUtf8(program::kApplicationTitle));
  return std::make_unique<TForm1>();
}

}  // namespace klvr
