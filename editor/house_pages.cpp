#include "editor/house_pages.h"

namespace klvr {

const std::array<THousePageRow, 5>& HousePages() {
  static const std::array<THousePageRow, 5> pages{{
      {"Atreides", 'A', "Outlook1", "GroupBox1", {"Button1", "Button2", "Button3"}, "banner-atreides",
       TSize{300, 24}, {"emblem-atreides"}, 240,
       {{"Structures", {"Construction yard", "Windtrap", "Refinery", "Barracks", "Factory", "Outpost",
                        "Rocket turret", "Gun turret", "Hangar", "Landing pad", "Starport", "Palace"}},
        {"Vehicles", {"Sand bike", "Mongoose", "Sonictank", "Minotaurus", "Repair verhicle"}},
        {"Infantry", {"Scout", "Light infantry", "Sniper", "Kindjal infantry", "Engineer"}},
        {"Air", {"Air drone", "Advanced carryall", "Ornithopter"}}}},
      {"Harkonnen", 'H', "Outlook2", "GroupBox2", {"Button4", "Button5", "Button6"}, "banner-harkonnen",
       TSize{300, 24}, {"emblem-harkonnen"}, 243,
       {{"Structures", {"Construction yard", "Windtrap", "Refinery", "Barracks", "Factory", "Flame turret",
                        "Gun turret", "Outpost", "Hangar", "Starport", "Helipad", "Palace"}},
        {"Vehicles", {"Assault tank", "Buzzsaw", "Flame tank", "Inkvine catapult", "Missile tank", "Devastator"}},
        {"Infantry", {"Scout", "Light infantry", "Trooper", "Flame thrower infantry", "Engineer"}},
        {"Air", {"Air defense platform", "Advanced carryall", "Gunship"}}}},
      {"Ordos", 'O', "Outlook3", "GroupBox3", {"Button7", "Button8", "Button9"}, "banner-ordos",
       TSize{300, 24}, {"emblem-ordos"}, 240,
       {{"Structures", {"Construction yard", "Windtrap", "Refinery", "Barracks", "Gas turret", "Popup turret",
                        "Factory", "Outpost", "Hangar", "Starport", "Palace"}},
        {"Vehicles", {"Dust scout", "Laser tank", "APC", "Kobra", "Deviator"}},
        {"Infantry", {"Scout", "Chemical trooper", "AA trooper", "Engineer", "Mortar infantry", "Saboteur"}},
        {"Air", {"Eye in the sky", "Advanced carryall", "AA mine"}}}},
      {"Subhouses", 'S', "Outlook4", "GroupBox4", {"Button10", "Button11", "Button12"}, "banner-subhouses",
       TSize{300, 24}, {"emblem-fremen", "emblem-ix", "emblem-sardauker", "emblem-guild", "emblem-theilaxu"}, 243,
       {{"Fremen", {"Warrior", "Fedaykin"}},
        {"Ix", {"Projector", "Infiltrator"}},
        {"Sardauker", {"Imperial sardaukar", "Imperial sardaukar elite"}},
        {"Guild", {"Maker", "NIAB tank"}},
        {"Theilaxu", {"Contaminator", "Leech"}}}},
      {"General", 'G', "Outlook5", "GroupBox5", {"Button13", "Button14", "Button15"}, "banner-general",
       TSize{400, 97}, {}, 246,
       {{"Units", {"Harvester", "Carryall"}}}},
  }};
  return pages;
}

std::string ControlName(char letter, std::string_view role) { return letter + std::string(role); }

}  // namespace klvr
