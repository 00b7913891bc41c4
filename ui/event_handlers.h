// A window's event handlers by name ("Button1Click", "ASpeedChange", "Outlook1ItemClick"). Every control
// event runs its handler through Run, so that any error raised while it is handled reaches the error box.
#pragma once

#include <functional>
#include <map>

#include <QString>

namespace klvr {

class TEventHandlers {
 public:
  // The argument is the item's caption for an item click, empty for every other event.
  using THandler = std::function<void(const QString& argument)>;

  void Add(const QString& name, THandler handler);

  // Runs the named handler through the error route.
  void Run(const QString& name, const QString& argument = {}) const;

 private:
  std::map<QString, THandler> handlers_;
};

}  // namespace klvr
