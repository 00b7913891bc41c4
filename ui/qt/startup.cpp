/*
 * Creates the main window, then the About box as its child, and links them; until then
 * ShowAboutBox does nothing.
 */
#include "ui/qt/startup.h"

#include "editor/program_texts.h"
#include "ui/qt/application.h"

namespace klvr {

TEditorWindows StartEditor() {
  SetApplicationTitle(QString::fromUtf8(program::kApplicationTitle));
  TEditorWindows windows;
  windows.Form1 = std::make_unique<TForm1>();
  windows.Form2 = new TForm2(windows.Form1.get());
  windows.Form1->SetAboutBox(windows.Form2);
  return windows;
}

}  // namespace klvr
