#pragma once
// The names of the front-end pictures: the screens place them by these
// names, the loader looks them up with the prefix in front, and the test
// world writes them. A table alone, so that all of these read the one list.

#include <array>
#include <string_view>

namespace saltmarch {

// The named pictures, in loading order. "M_SBUT_UP" and "M_SBUT_DN" come in
// the variants 0 and 2 only.
inline constexpr std::array<std::string_view, 67> menu_picture_names{
    "RAM_BEST",   "MP_MAP",       "MP_DESC",      "MP_LFILE0",  "MP_LFILE1",  "SP_LPLAY0",
    "SP_LPLAY1",  "MP_LPLAY0",    "MP_LPLAY1",    "MAP_TR_V0",  "MAP_TR_V1",  "MAP_TR_H0",
    "MAP_TR_H1",  "DESC_TR0",     "DESC_TR1",     "LFILE_TR0",  "LFILE_TR1",  "SLPLAY_TR0",
    "SLPLAY_TR1", "LPLAY_TR0",    "LPLAY_TR1",    "LPLAY_FL",   "LPLAY_TP",   "LPLAY_NP",
    "LPLAY_NPM",  "M_CBUT0",      "M_CBUT1",      "M_CBUT2",    "T_PLAYER3",  "T_PLAYER5",
    "M_CHECK0",   "M_CHECK1",     "M_LBUT_UP0",   "M_LBUT_UP1", "M_LBUT_UP2", "M_LBUT_DN0",
    "M_LBUT_DN1", "M_LBUT_DN2",   "M_LBUT_LF0",   "M_LBUT_LF1", "M_LBUT_LF2", "M_LBUT_RT0",
    "M_LBUT_RT1", "M_LBUT_RT2",   "LOAD_RM0",     "LOAD_RM1",   "LOAD_TR0",   "LOAD_TR1",
    "PROV_NAME",  "PROV_RAM0",    "PROV_RAM1",    "PROV_TR0",   "PROV_TR1",   "NEW_BUT0",
    "NEW_BUT1",   "MESS_MS",      "MP_MESS",      "MESS_TR0",   "MESS_TR1",   "M_LOADZ0",
    "M_LOADZ1",   "M_LOADZ_BIG0", "M_LOADZ_BIG1", "M_SBUT_UP0", "M_SBUT_UP2", "M_SBUT_DN0",
    "M_SBUT_DN2",
};

} // namespace saltmarch
