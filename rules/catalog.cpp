// The catalog rows. Headers are matched byte for byte against rules-file lines, so the leading spaces of
// some rows and the comment of the GUNIABTank row are part of the data.
#include "rules/catalog.h"

#include <array>
#include <string_view>

namespace klvr {
namespace {

struct TCatalogRow {
  std::string_view Header;
  std::string_view Key;
};

constexpr std::array<TCatalogRow, kCatalogSize> kRows{{
    {"[ATScout]", "AScout"},  // 0
    {"[ATKindjal]", "AKindjal infantry"},  // 1
    {"[ATInfantry]", "ALight infantry"},  // 2
    {"[ATSniper]", "ASniper"},  // 3
    {"[ATEngineer]", "AEngineer"},  // 4
    {"[ATTrike]", "ASand bike"},  // 5
    {" [ATMongoose]", "AMongoose"},  // 6
    {" [ATSonicTank]", "ASonictank"},  // 7
    {"[ATMinotaurus]", "AMinotaurus"},  // 8
    {"[ATRepairUnit]", "ARepair verhicle"},  // 9
    {"[ATOrni]", "AOrnithopter"},  // 10
    {"[ATADVCarryall]", "AAdvanced carryall"},  // 11
    {"[ATADP]", "AAir drone"},  // 12
    {"[ATConYard]", "AConstruction yard"},  // 13
    {"[ATSmWindtrap]", "AWindtrap"},  // 14
    {"[ATBarracks]", "ABarracks"},  // 15
    {"[ATPillBox]", "AGun turret"},  // 16
    {"[ATRocketTurret]", "ARocket turret"},  // 17
    {"[ATRefinery]", "ARefinery"},  // 18
    {"[ATOutpost]", "AOutpost"},  // 19
    {"[ATFactory]", "AFactory"},  // 20
    {"[ATHanger]", "AHangar"},  // 21
    {"[ATHelipad]", "ALanding pad"},  // 22
    {"[ATStarport]", "AStarport"},  // 23
    {"[ATPalace]", "APalace"},  // 24
    {"[HKScout]", "HScout"},  // 25
    {"[HKLightInf]", "HLight infantry"},  // 26
    {" [HKFlamer]", "HFlame thrower infantry"},  // 27
    {"[HKTrooper]", "HTrooper"},  // 28
    {"[HKEngineer]", "HEngineer"},  // 29
    {"[HKAssault]", "HAssault tank"},  // 30
    {"[HKBuzzsaw]", "HBuzzsaw"},  // 31
    {" [HKFlame]", "HFlame tank"},  // 32
    {"[HKInkVine]", "HInkvine catapult"},  // 33
    {"[HKMissile]", "HMissile tank"},  // 34
    {"[HKDevastator]", "HDevastator"},  // 35
    {"[HKADP]", "HAir defense platform"},  // 36
    {"[HKADVCarryall]", "HAdvanced carryall"},  // 37
    {"[HKGunship]", "HGunship"},  // 38
    {"[HKConYard]", "HConstruction yard"},  // 39
    {"[HKSmWindtrap]", "HWindtrap"},  // 40
    {" [HKBarracks]", "HBarracks"},  // 41
    {"[HKFlameTurret]", "HFlame turret"},  // 42
    {"[HKGunTurret]", "HGun turret"},  // 43
    {"[HKOutpost]", "HOutpost"},  // 44
    {"[HKRefinery]", "HRefinery"},  // 45
    {"[HKFactory]", "HFactory"},  // 46
    {" [HKHanger]", "HHangar"},  // 47
    {"[HKHelipad]", "HHelipad"},  // 48
    {"[HKStarport]", "HStarport"},  // 49
    {"[HKPalace]", "HPalace"},  // 50
    {"[ORScout]", "OScout"},  // 51
    {"[ORMortar]", "OMortar infantry"},  // 52
    {" [ORChemical]", "OChemical trooper"},  // 53
    {"[ORAATrooper]", "OAA trooper"},  // 54
    {"[ORSaboteur]", "OSaboteur"},  // 55
    {"[OREngineer]", "OEngineer"},  // 56
    {" [ORDeviator]", "ODeviator"},  // 57
    {"[ORKobra]", "OKobra"},  // 58
    {"[ORAPC]", "OAPC"},  // 59
    {"[ORDustScout]", "ODust scout"},  // 60
    {"[ORLaserTank]", "OLaser tank"},  // 61
    {"[ORADVCarryall]", "OAdvanced carryall"},  // 62
    {"[ORADP]", "OAA mine"},  // 63
    {"[OREITS]", "OEye in the sky"},  // 64
    {"[ORConYard]", "OConstruction yard"},  // 65
    {"[ORSmWindtrap]", "OWindtrap"},  // 66
    {" [ORBarracks]", "OBarracks"},  // 67
    {"[ORRefinery]", "ORefinery"},  // 68
    {"[ORPopUpTurret]", "OPopup turret"},  // 69
    {"[ORGasTurret]", "OGas turret"},  // 70
    {"[OROutpost]", "OOutpost"},  // 71
    {"[ORFactory]", "OFactory"},  // 72
    {"[ORStarport]", "OStarport"},  // 73
    {"[ORPalace]", "OPalace"},  // 74
    {"[ORHanger]", "OHangar"},  // 75
    {"[FRFremen]", "SWarrior"},  // 76
    {"[FRADVFremen]", "SFedaykin"},  // 77
    {"[TLContaminator]", "SContaminator"},  // 78
    {"[TLLeech]", "SLeech"},  // 79
    {"[GUMaker]", "SMaker"},  // 80
    {"[GUNIABTank] //this unit needs to be spectacular!!!!!!!!", "SNIAB tank"},  // 81
    {"[IMSardaukar]", "SImperial sardaukar"},  // 82
    {"[IMADVSardaukar]", "SImperial sardaukar elite"},  // 83
    {"[IXInfiltrator]", "SInfiltrator"},  // 84
    {"[IXProjector]", "SProjector"},  // 85
    {"[Harvester]", "GHarvester"},  // 86
    {"[Carryall]", "GCarryall"},  // 87
}};

struct TPageOfLetter {
  char Letter;
  TPageRange Range;
};

constexpr std::array<TPageOfLetter, 5> kPages{{
    {'A', {0, 24}},
    {'H', {25, 50}},
    {'O', {51, 75}},
    {'S', {76, 85}},
    {'G', {86, 87}},
}};

}  // namespace

void BuildCatalog(TUnitCatalog& catalog) {
  catalog.clear();
  catalog.reserve(kRows.size());
  for (const TCatalogRow& row : kRows) {
    catalog.push_back({std::string(row.Header), std::string(row.Key)});
  }
}

std::optional<TPageRange> PageRange(char houseLetter) {
  for (const TPageOfLetter& page : kPages) {
    if (page.Letter == houseLetter) return page.Range;
  }
  return std::nullopt;
}

}  // namespace klvr
