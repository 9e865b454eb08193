#pragma once
// A fake Harrowmere CD in a folder, named the way a CD may name things:
//
//   SETUP.DAT           MAPLIB.DKX, maplib.DKD and HARROW.EXE, plus members the
//                       installer skips (*INSTALL.INF, SYSTEM\WING.DLL)
//   DATA/OBJECTS.DKX    an archive pair
//   DATA/OBJECTS.DKD
//   DATA/Extra/NOTE.TXT a subfolder, not copied
//   DATA/Link.dkx       a symbolic link, not copied
//   Sound/Boom.WAV
//   VIDEO/INTRO.AVI     unless `video` is off
//   ID_CD.DSK           unless `id_cd` is off

#include "tests/support/setup_writer.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace saltmarch::test {

struct FakeCd {
    bool video = true;
    bool id_cd = true;
    // Appended to SETUP.DAT after the usual members.
    std::vector<SetupMember> extra_members{};
};

// The files a correct installation writes, by path relative to the
// destination ("data/objects.dkx"), with their bytes.
using InstalledFiles = std::map<std::string, std::vector<std::uint8_t>>;

InstalledFiles build_fake_cd(const std::filesystem::path& root, const FakeCd& given = {});

// A CD whose installation is the world written in `world` (write_world):
// its data, sound and video folders under upper-case names, ID_CD.DSK, and
// every other file at the world's top as a member of SETUP.DAT.
void build_world_cd(const std::filesystem::path& root, const std::filesystem::path& world);

// Every file and link under `root`, by relative path ("sound/boom.wav").
InstalledFiles files_under(const std::filesystem::path& root);

} // namespace saltmarch::test
