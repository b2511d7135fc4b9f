// ROM images shorter than their entries on the 4004 systems, the COSMICOS,
// the ETI-660 and the FileStores: each loads what the file holds with a
// "WRONG LENGTH" warning and the machine runs (AddressSanitizer shows that
// nothing past the file is read).
#include "systest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SmallRoms, ShortImagesLoadWhatFitsWithAWarning)
{
	// clang-format off
	const struct { const char *system; const char *file; size_t length; } cases[] = {
		{ "busicom", "busicom.l05", 0x80 },
		{ "4004clk", "clock.u45", 0x01 },
		{ "cosmicos", "hex.ic7", 0x3ff },
		{ "eti660", "eti660.bin", 0x10 },
		{ "e01", "0254,205-03 e01 mos", 0x7ffe },
		{ "e01s", "0282,008-02 e01s rom", 0x8000 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		// every file of the set in its length but one
		sys_setup cut;
		for (const sys_rom_file &file : sys_rom_set(driver_find_by_name(c.system)))
			cut.files[std::string(c.system) + "/" + file.name] = std::string(file.name == c.file ? c.length : file.length, '\0');
		sys_machine m(c.system, cut);
		m.run_frames(3);
		EXPECT_NE(m.output().find(std::string(c.file) + " WRONG LENGTH"), std::string::npos) << m.output();
	}
}

} // namespace
