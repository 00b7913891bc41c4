#!/usr/bin/env python3
"""Writes the bundled sample rules file (rules.txt) and a small ArtIni.txt beside this script.

The values are invented for the sample; the layout follows the game's rules files: Windows line ends,
sections of key = value lines, comments after ';' or '//', and many keys the editor passes over.
Run it again after changing it: python3 assets/sample/make_sample.py
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

# (header line, kind, cost, build time, speed or None, health)
STRUCTURE, VEHICLE, INFANTRY, AIR = "structure", "vehicle", "infantry", "air"

UNITS = [
    ("[ATScout]", INFANTRY, 40, 120, "4.5", 120),
    ("[ATKindjal]", INFANTRY, 90, 240, "3", 260),
    ("[ATInfantry]", INFANTRY, 50, 150, "3.5", 180),
    ("[ATSniper]", INFANTRY, 110, 300, "3", 140),
    ("[ATEngineer]", INFANTRY, 400, 400, "3", 150),
    ("[ATTrike]", VEHICLE, 180, 360, "14", 350),
    (" [ATMongoose]", VEHICLE, 600, 720, "8", 900),
    (" [ATSonicTank]", VEHICLE, 900, 960, "6.5", 1200),
    ("[ATMinotaurus]", VEHICLE, 1200, 1200, "5", 1800),
    ("[ATRepairUnit]", VEHICLE, 500, 600, "9", 700),
    ("[ATOrni]", AIR, 1000, 900, "22", 500),
    ("[ATADVCarryall]", AIR, 800, 720, "18", 650),
    ("[ATADP]", AIR, 300, 420, "16", 200),
    ("[ATConYard]", STRUCTURE, 2000, 0, None, 4000),
    ("[ATSmWindtrap]", STRUCTURE, 225, 450, None, 1100),
    ("[ATBarracks]", STRUCTURE, 225, 450, None, 1300),
    ("[ATPillBox]", STRUCTURE, 250, 500, None, 1200),
    ("[ATRocketTurret]", STRUCTURE, 400, 650, None, 1500),
    ("[ATRefinery]", STRUCTURE, 1500, 900, None, 2800),
    ("[ATOutpost]", STRUCTURE, 500, 720, None, 1600),
    ("[ATFactory]", STRUCTURE, 1000, 900, None, 2700),
    ("[ATHanger]", STRUCTURE, 1100, 960, None, 2400),
    ("[ATHelipad]", STRUCTURE, 600, 720, None, 1400),
    ("[ATStarport]", STRUCTURE, 1600, 1200, None, 3000),
    ("[ATPalace]", STRUCTURE, 2500, 1800, None, 5000),
    ("[HKScout]", INFANTRY, 40, 120, "4.5", 130),
    ("[HKLightInf]", INFANTRY, 50, 150, "3.5", 200),
    (" [HKFlamer]", INFANTRY, 120, 300, "3", 240),
    ("[HKTrooper]", INFANTRY, 100, 270, "3", 280),
    ("[HKEngineer]", INFANTRY, 400, 400, "3", 160),
    ("[HKAssault]", VEHICLE, 700, 780, "6", 1500),
    ("[HKBuzzsaw]", VEHICLE, 550, 600, "11", 800),
    (" [HKFlame]", VEHICLE, 750, 800, "6.5", 1300),
    ("[HKInkVine]", VEHICLE, 900, 960, "5.5", 1000),
    ("[HKMissile]", VEHICLE, 950, 1000, "6", 1100),
    ("[HKDevastator]", VEHICLE, 1750, 1500, "3.5", 3500),
    ("[HKADP]", AIR, 300, 420, "16", 220),
    ("[HKADVCarryall]", AIR, 800, 720, "17", 700),
    ("[HKGunship]", AIR, 1100, 960, "20", 900),
    ("[HKConYard]", STRUCTURE, 2000, 0, None, 4400),
    ("[HKSmWindtrap]", STRUCTURE, 225, 450, None, 1200),
    (" [HKBarracks]", STRUCTURE, 225, 450, None, 1400),
    ("[HKFlameTurret]", STRUCTURE, 350, 600, None, 1500),
    ("[HKGunTurret]", STRUCTURE, 300, 550, None, 1400),
    ("[HKOutpost]", STRUCTURE, 500, 720, None, 1700),
    ("[HKRefinery]", STRUCTURE, 1500, 900, None, 3000),
    ("[HKFactory]", STRUCTURE, 1000, 900, None, 2900),
    (" [HKHanger]", STRUCTURE, 1100, 960, None, 2600),
    ("[HKHelipad]", STRUCTURE, 600, 720, None, 1500),
    ("[HKStarport]", STRUCTURE, 1600, 1200, None, 3200),
    ("[HKPalace]", STRUCTURE, 2500, 1800, None, 5400),
    ("[ORScout]", INFANTRY, 40, 120, "5", 110),
    ("[ORMortar]", INFANTRY, 130, 330, "2.5", 170),
    (" [ORChemical]", INFANTRY, 120, 300, "3", 190),
    ("[ORAATrooper]", INFANTRY, 110, 300, "3", 180),
    ("[ORSaboteur]", INFANTRY, 300, 480, "4.5", 100),
    ("[OREngineer]", INFANTRY, 400, 400, "3", 140),
    (" [ORDeviator]", VEHICLE, 1000, 1000, "6", 900),
    ("[ORKobra]", VEHICLE, 1100, 1050, "5", 1200),
    ("[ORAPC]", VEHICLE, 650, 720, "10", 1000),
    ("[ORDustScout]", VEHICLE, 250, 360, "16", 300),
    ("[ORLaserTank]", VEHICLE, 850, 900, "7.5", 1000),
    ("[ORADVCarryall]", AIR, 800, 720, "18", 600),
    ("[ORADP]", AIR, 200, 300, "0", 150),
    ("[OREITS]", AIR, 1000, 900, "12", 400),
    ("[ORConYard]", STRUCTURE, 2000, 0, None, 3800),
    ("[ORSmWindtrap]", STRUCTURE, 225, 450, None, 1000),
    (" [ORBarracks]", STRUCTURE, 225, 450, None, 1200),
    ("[ORRefinery]", STRUCTURE, 1500, 900, None, 2600),
    ("[ORPopUpTurret]", STRUCTURE, 450, 700, None, 1300),
    ("[ORGasTurret]", STRUCTURE, 400, 650, None, 1200),
    ("[OROutpost]", STRUCTURE, 500, 720, None, 1500),
    ("[ORFactory]", STRUCTURE, 1000, 900, None, 2500),
    ("[ORStarport]", STRUCTURE, 1600, 1200, None, 2900),
    ("[ORPalace]", STRUCTURE, 2500, 1800, None, 4800),
    ("[ORHanger]", STRUCTURE, 1100, 960, None, 2300),
    ("[FRFremen]", INFANTRY, 150, 300, "4", 300),
    ("[FRADVFremen]", INFANTRY, 300, 480, "4.5", 450),
    ("[TLContaminator]", INFANTRY, 400, 540, "3", 400),
    ("[TLLeech]", VEHICLE, 900, 900, "7", 1100),
    ("[GUMaker]", VEHICLE, 1200, 1200, "4", 2000),
    ("[GUNIABTank] //this unit needs to be spectacular!!!!!!!!", VEHICLE, 1500, 1400, "35", 2500),
    ("[IMSardaukar]", INFANTRY, 200, 360, "3.5", 400),
    ("[IMADVSardaukar]", INFANTRY, 350, 540, "4", 600),
    ("[IXInfiltrator]", INFANTRY, 450, 600, "5", 250),
    ("[IXProjector]", VEHICLE, 1000, 1000, "5.5", 800),
    ("[Harvester]", VEHICLE, 1100, 900, "6", 2200),
    ("[Carryall]", AIR, 900, 720, "19", 800),
]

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
    for unit in UNITS:
        lines += unit_section(*unit)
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
