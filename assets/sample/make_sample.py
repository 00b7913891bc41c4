#!/usr/bin/env python3
"""Writes the bundled sample rules file (rules.txt) and a small ArtIni.txt beside this script.

The values are invented for the sample; the layout follows the game's rules files: Windows line ends,
sections of key = value lines, comments after ';' or '//', and many keys the editor passes over.
Run it again after changing it: python3 assets/sample/make_sample.py
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
CATALOG = HERE.parent.parent / "rules" / "catalog.json"

STRUCTURE, VEHICLE, INFANTRY, AIR = "structure", "vehicle", "infantry", "air"

# The sample's values by the unit's key, for every unit of the catalog: kind, cost, build time, speed or None,
# health. The sections follow the catalog's order and take their header lines from it.
UNITS = {
    "AScout": (INFANTRY, 40, 120, "4.5", 120),
    "AKindjal infantry": (INFANTRY, 90, 240, "3", 260),
    "ALight infantry": (INFANTRY, 50, 150, "3.5", 180),
    "ASniper": (INFANTRY, 110, 300, "3", 140),
    "AEngineer": (INFANTRY, 400, 400, "3", 150),
    "ASand bike": (VEHICLE, 180, 360, "14", 350),
    "AMongoose": (VEHICLE, 600, 720, "8", 900),
    "ASonictank": (VEHICLE, 900, 960, "6.5", 1200),
    "AMinotaurus": (VEHICLE, 1200, 1200, "5", 1800),
    "ARepair verhicle": (VEHICLE, 500, 600, "9", 700),
    "AOrnithopter": (AIR, 1000, 900, "22", 500),
    "AAdvanced carryall": (AIR, 800, 720, "18", 650),
    "AAir drone": (AIR, 300, 420, "16", 200),
    "AConstruction yard": (STRUCTURE, 2000, 0, None, 4000),
    "AWindtrap": (STRUCTURE, 225, 450, None, 1100),
    "ABarracks": (STRUCTURE, 225, 450, None, 1300),
    "AGun turret": (STRUCTURE, 250, 500, None, 1200),
    "ARocket turret": (STRUCTURE, 400, 650, None, 1500),
    "ARefinery": (STRUCTURE, 1500, 900, None, 2800),
    "AOutpost": (STRUCTURE, 500, 720, None, 1600),
    "AFactory": (STRUCTURE, 1000, 900, None, 2700),
    "AHangar": (STRUCTURE, 1100, 960, None, 2400),
    "ALanding pad": (STRUCTURE, 600, 720, None, 1400),
    "AStarport": (STRUCTURE, 1600, 1200, None, 3000),
    "APalace": (STRUCTURE, 2500, 1800, None, 5000),
    "HScout": (INFANTRY, 40, 120, "4.5", 130),
    "HLight infantry": (INFANTRY, 50, 150, "3.5", 200),
    "HFlame thrower infantry": (INFANTRY, 120, 300, "3", 240),
    "HTrooper": (INFANTRY, 100, 270, "3", 280),
    "HEngineer": (INFANTRY, 400, 400, "3", 160),
    "HAssault tank": (VEHICLE, 700, 780, "6", 1500),
    "HBuzzsaw": (VEHICLE, 550, 600, "11", 800),
    "HFlame tank": (VEHICLE, 750, 800, "6.5", 1300),
    "HInkvine catapult": (VEHICLE, 900, 960, "5.5", 1000),
    "HMissile tank": (VEHICLE, 950, 1000, "6", 1100),
    "HDevastator": (VEHICLE, 1750, 1500, "3.5", 3500),
    "HAir defense platform": (AIR, 300, 420, "16", 220),
    "HAdvanced carryall": (AIR, 800, 720, "17", 700),
    "HGunship": (AIR, 1100, 960, "20", 900),
    "HConstruction yard": (STRUCTURE, 2000, 0, None, 4400),
    "HWindtrap": (STRUCTURE, 225, 450, None, 1200),
    "HBarracks": (STRUCTURE, 225, 450, None, 1400),
    "HFlame turret": (STRUCTURE, 350, 600, None, 1500),
    "HGun turret": (STRUCTURE, 300, 550, None, 1400),
    "HOutpost": (STRUCTURE, 500, 720, None, 1700),
    "HRefinery": (STRUCTURE, 1500, 900, None, 3000),
    "HFactory": (STRUCTURE, 1000, 900, None, 2900),
    "HHangar": (STRUCTURE, 1100, 960, None, 2600),
    "HHelipad": (STRUCTURE, 600, 720, None, 1500),
    "HStarport": (STRUCTURE, 1600, 1200, None, 3200),
    "HPalace": (STRUCTURE, 2500, 1800, None, 5400),
    "OScout": (INFANTRY, 40, 120, "5", 110),
    "OMortar infantry": (INFANTRY, 130, 330, "2.5", 170),
    "OChemical trooper": (INFANTRY, 120, 300, "3", 190),
    "OAA trooper": (INFANTRY, 110, 300, "3", 180),
    "OSaboteur": (INFANTRY, 300, 480, "4.5", 100),
    "OEngineer": (INFANTRY, 400, 400, "3", 140),
    "ODeviator": (VEHICLE, 1000, 1000, "6", 900),
    "OKobra": (VEHICLE, 1100, 1050, "5", 1200),
    "OAPC": (VEHICLE, 650, 720, "10", 1000),
    "ODust scout": (VEHICLE, 250, 360, "16", 300),
    "OLaser tank": (VEHICLE, 850, 900, "7.5", 1000),
    "OAdvanced carryall": (AIR, 800, 720, "18", 600),
    "OAA mine": (AIR, 200, 300, "0", 150),
    "OEye in the sky": (AIR, 1000, 900, "12", 400),
    "OConstruction yard": (STRUCTURE, 2000, 0, None, 3800),
    "OWindtrap": (STRUCTURE, 225, 450, None, 1000),
    "OBarracks": (STRUCTURE, 225, 450, None, 1200),
    "ORefinery": (STRUCTURE, 1500, 900, None, 2600),
    "OPopup turret": (STRUCTURE, 450, 700, None, 1300),
    "OGas turret": (STRUCTURE, 400, 650, None, 1200),
    "OOutpost": (STRUCTURE, 500, 720, None, 1500),
    "OFactory": (STRUCTURE, 1000, 900, None, 2500),
    "OStarport": (STRUCTURE, 1600, 1200, None, 2900),
    "OPalace": (STRUCTURE, 2500, 1800, None, 4800),
    "OHangar": (STRUCTURE, 1100, 960, None, 2300),
    "SWarrior": (INFANTRY, 150, 300, "4", 300),
    "SFedaykin": (INFANTRY, 300, 480, "4.5", 450),
    "SContaminator": (INFANTRY, 400, 540, "3", 400),
    "SLeech": (VEHICLE, 900, 900, "7", 1100),
    "SMaker": (VEHICLE, 1200, 1200, "4", 2000),
    "SNIAB tank": (VEHICLE, 1500, 1400, "35", 2500),
    "SImperial sardaukar": (INFANTRY, 200, 360, "3.5", 400),
    "SImperial sardaukar elite": (INFANTRY, 350, 540, "4", 600),
    "SInfiltrator": (INFANTRY, 450, 600, "5", 250),
    "SProjector": (VEHICLE, 1000, 1000, "5.5", 800),
    "GHarvester": (VEHICLE, 1100, 900, "6", 2200),
    "GCarryall": (AIR, 900, 720, "19", 800),
}

EXTRA = {
    INFANTRY: ["Size = 1", "Armour = Infantry", "SpeedType = Foot", "Sight = 4", "Weapon = Rifle"],
    VEHICLE: ["Size = 2", "Armour = Medium", "SpeedType = Tracked", "Sight = 5", "TurnRate = 0.25"],
    AIR: ["Size = 2", "Armour = Light", "SpeedType = Air", "Sight = 6", "CanFly = true"],
    STRUCTURE: ["Size = 3", "Armour = Building", "PowerUsed = 20", "Sight = 5", "Footprint = 3x3"],
}


def unit_section(header, kind, cost, build_time, speed, health):
    extra = EXTRA[kind]
    lines = [header, f"TechLevel = {1 + cost // 500}", f"Cost = {cost}", f"BuildTime = {build_time}"]
    lines += extra[:3]
    if speed is not None:
        lines.append(f"Speed = {speed}")
    lines.append(f"Health = {health}")
    lines += extra[3:]  # after Health: the editor never looks at these
    return lines


def catalog_units():
    """The catalog's (header line, key) rows in index order, each with its values here."""
    units = json.loads(CATALOG.read_text(encoding="utf-8"))["units"]
    keys = {key for header, key in units}
    if keys != UNITS.keys():
        raise SystemExit(f"the sample's units differ from the catalog's: {sorted(keys ^ UNITS.keys())}")
    return units


def rules_text():
    lines = [
        "; Rules for the sample game of KLVR-IE",
        "; Written for the editor's first run; every value here is invented.",
        "",
        "[General]",
        "GameSpeed = 4",
        "StartingCredits = 5000",
        "// lines outside the unit sections are copied as they are",
        "",
        "[Weapons]",
        "Rifle = 8",
        "Cost = 999 ; a Cost line outside any unit section",
        "",
    ]
    for header, key in catalog_units():
        lines += unit_section(header, *UNITS[key])
        lines.append("")
    lines += ["[Sandworm]", "Speed = 3.5", "Health = 99999", "", "; end of rules"]
    return "\r\n".join(lines) + "\r\n"


ART_INI = "\r\n".join([
    "; Art settings of the sample game",
    "[Settings]",
    "Palette = sample.pal",
    "",
    "[ATScout]",
    "Model = atscout.xbf",
    "",
]) + "\r\n"


def main():
    (HERE / "rules.txt").write_bytes(rules_text().encode("ascii"))
    (HERE / "ArtIni.txt").write_bytes(ART_INI.encode("ascii"))


if __name__ == "__main__":
    main()
