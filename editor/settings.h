// The program's fixed texts and settings: its title and version line, and where "Homepage" and the
// About box's contact line lead.
#pragma once

namespace klvr::settings {

// The title is the caption of the task bar button and of every error box.
inline constexpr char kApplicationTitle[] = "Kelvar - Ini Editor";
inline constexpr char kVersionLine[] = "KLVR-IE v 0.6";
inline constexpr char kHomePageAddress[] = "https://klvr-ie.example.org/";
inline constexpr char kContactText[] = "Made by the KLVR-IE authors - klvr-ie@example.org";
inline constexpr char kContactAddress[] = "mailto:klvr-ie@example.org";

}  // namespace klvr::settings
