// softlisttest.h - a one-entry software list of a test's own: the list file
// under hash/, the entry's "rom" area from one file in the ROM path, and
// the options that mount the entry in a slot.
#pragma once

#include "sysmachine.h"
#include "tempdir.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

// Writes list "list" with the entry "game": a part for the interface whose
// "rom" area is the bytes (under list/game/ in the ROM path dir); returns
// the setup that mounts it in the slot.
inline sys_setup sys_software_list_setup(const temp_dir &dir, const std::string &list, const std::string &interface_,
                                         const std::string &slot, const std::vector<uint8_t> &bytes)
{
	char crc[16];
	std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, bytes.data(), unsigned(bytes.size()))));
	const std::string size = std::to_string(bytes.size());
	dir.write(list + "/game/game.bin", std::string(bytes.begin(), bytes.end()));
	dir.write("hash/" + list + ".xml",
	          "<?xml version=\"1.0\"?>\n<softwarelist name=\"" + list + "\" description=\"Ours\">\n"
	          "<software name=\"game\"><description>Game</description><year>2026</year><publisher>Us</publisher>\n"
	          "<part name=\"cart\" interface=\"" + interface_ + "\"><dataarea name=\"rom\" size=\"" + size +
	              "\">\n<rom name=\"game.bin\" size=\"" + size + "\" crc=\"" + crc + "\" sha1=\"" +
	              std::string(40, '0') + "\" offset=\"0\"/>\n</dataarea></part></software>\n</softwarelist>\n");
	sys_setup how;
	how.options = { { "rompath", dir.path() }, { "hashpath", dir.path() + "/hash" }, { slot, "game" } };
	return how;
}
