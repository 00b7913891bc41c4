/*
 * Builds rules text from the unit catalog in rounds, the round number feeding the values, so equal
 * arguments give equal text as long as the catalog is the same. The section helpers only append to
 * one shared string, and GenerateRules picks which of them run in each round until the size is
 * reached.
 */
#include "bench/generated_rules.h"

#include "rules/catalog.h"

namespace klvr::bench {
namespace {

// Values cycle with the round: round 0 gives Cost 100 and BuildTime 1000, round 899 gives 999 and
// 9990, round 900 starts over. The key loses its first character wherever it is written.
void AppendSection(std::string& text, const TUnitIni& row, std::size_t round) {
  const std::string n = std::to_string(100 + round % 900);
  text += row.Header + "\r\n";
  text += "; " + row.Key.substr(1) + ", tuned in round " + std::to_string(round) + "\r\n";
  text += "TechLevel = " + std::to_string(1 + round % 8) + "\r\n";
  text += "Cost = " + n + "\r\n";
  text += "BuildTime = " + n + "0\r\n";
  text += "Armour = Medium\r\n";
  text += "SpeedType = Tracked\r\n";
  text += "Speed = " + std::to_string(1 + round % 20) + ".5\r\n";
  text += "Health = " + n + "0 // keep it sturdy\r\n";
  text += "Sight = 5\r\n";
  text += "Weapon = " + row.Key.substr(1) + " gun\r\n";
  text += "\r\n";
}

void AppendForeignSection(std::string& text, std::size_t round) {
  text += "[Effect" + std::to_string(round) + "]\r\n";
  text += "Cost = 1 ; not a unit\r\n";
  text += "Model = fx_" + std::to_string(round) + ".xbf\r\n";
  text += "Duration = 0.75\r\n";
  text += "\r\n";
}

// Seven lines: the section line, the four values, two keys of no unit.
void AppendShortSection(std::string& text, const TUnitIni& row, std::size_t round) {
  const std::string n = std::to_string(10 + round % 90);
  text += row.Header + "\r\n";
  text += "Cost = " + n + "0\r\n";
  text += "BuildTime = " + n + "\r\n";
  text += "Speed = " + std::to_string(1 + round % 9) + "\r\n";
  text += "Health = " + n + "\r\n";
  text += "Armour = 2\r\n";
  text += "Sight = 5\r\n";
}

void AppendShortForeignSection(std::string& text, std::size_t round) {
  text += "[Fx" + std::to_string(round % 1000) + "]\r\n";
  text += "Cost = 1\r\n";
}

}  // namespace

std::string GenerateRules(std::size_t size, TRulesShape shape) {
  TUnitCatalog catalog;
  BuildCatalog(catalog);
  std::string text = "; Generated rules file for benchmarks\r\n\r\n";
  text.reserve(size + 4096);
  for (std::size_t round = 0; text.size() < size; ++round) {
    if (shape == TRulesShape::ShortLines) {
      for (std::size_t i = 0; i < catalog.size(); ++i) {
        AppendShortSection(text, catalog[i], round);
        // Follows the units at index 16, 33, 50 and so on. Adding i to the product gives each
        // place its own number before the modulo.
        if (i % 17 == 16) AppendShortForeignSection(text, round * catalog.size() + i);
      }
      continue;
    }
    if (round == 0 || shape == TRulesShape::Dense) {
      for (const TUnitIni& row : catalog) AppendSection(text, row, round);
    }
    AppendForeignSection(text, round);
  }
  // The size is checked only between rounds, so the text overshoots and is cut to the exact
  // length, possibly in the middle of a line.
  text.resize(size);
  return text;
}

}  // namespace klvr::bench
