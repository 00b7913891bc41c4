// A plain model of the pending edits: the typing and slider moves a page's panel holds that its unit's
// record does not, whether "Set" would store them, and the caption each page last showed.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "editor/main_editor.h"
#include "stand_ins.h"

namespace klvr::fuzz {

// The bytes a typed text is stored as, or nothing when "Set" refuses it.
std::optional<std::string> StoredBytes(std::u16string_view text);

class TTypingModel {
 public:
  TTypingModel(const TMainEditor& editor, const TPanels& panels) : editor_(editor), panels_(panels) {}

  // Whether the page's panel holds typing or a slider position that its unit's record does not.
  bool Typing(int page) const;
  // Whether "Set" would store what the page's panel holds, or refuse a text.
  bool Storable(int page) const;

  // The records that typing may be dropped from in an action, as the action found them: of the units
  // typed for and of the units the pages show, which the action may type for. A copy of these few
  // instead of all the records on each action.
  using TUnitsBefore = std::map<int, TUnit>;
  TUnitsBefore UnitsBefore() const;

  std::array<std::optional<std::string>, 5> Shown;  // the caption each page last showed

 private:
  const TMainEditor& editor_;
  const TPanels& panels_;
};

}  // namespace klvr::fuzz
