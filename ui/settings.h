// The program's fixed settings: where "Homepage" and the About box's contact line lead.
#pragma once

namespace klvr::settings {

inline constexpr char kHomePageAddress[] = "https://klvr-ie.example.org/";
inline constexpr char kContactText[] = "Made by the KLVR-IE authors - klvr-ie@example.org";
inline constexpr char kContactAddress[] = "mailto:klvr-ie@example.org";

}  // namespace klvr::settings
