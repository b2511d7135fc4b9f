// The Beta disk clones' ROMs of ours: every ROM slot marked, with code at
// 0x3D00 and 0x3D2F that records which slot it runs from, and a RAM
// program that enters them.
#pragma once

#include "specmachine.h"
#include "zilogtest.h"

#include "drux/devices/druxram.h"
#include "drux/machine/beta.h"

#include <string>
#include <utility>
#include <vector>

namespace spectest {

inline uint8_t *ram_page(spectrum_machine &m, int page)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)) + page * 0x4000;
}

/* ----- ROMs of ours ----- */

// Every ROM slot (pages 0-2 of "maincpu", page 3 on the ATM, the Beta ROM)
// starts with its mark and holds the same code at 0x3D00 and 0x3D2F; each
// copy stores its own mark, so the results show the page that ran.
//
// 0x3D00: to 0x8200 in RAM.
// 0x3D2F (after a NOP, which is fetched before TR-DOS is in): the data byte
// at 0x0000 and the running page to 0x9000/0x9001, the Beta track register
// to 0x9002; on the first pass 0x7FFD = (0x9011), then again the data byte
// and the running page to 0x9003/0x9004; then to 0x8100 in RAM.
inline std::string slot_source(uint8_t mark)
{
	const std::string id = std::to_string(mark);
	return "\torg 0x3d00\n\tjp 0x8200\n"
	       "\torg 0x3d2f\n\tnop\n"
	       "\tld a,(0x0000)\n\tld (0x9000),a\n\tld a," + id + "\n\tld (0x9001),a\n"
	       "\tin a,(0x3f)\n\tld (0x9002),a\n"
	       "\tld bc,0x7ffd\n\tld a,(0x9011)\n\tout (c),a\n"
	       "\tld a,(0x0000)\n\tld (0x9003),a\n\tld a," + id + "\n\tld (0x9004),a\n"
	       "\tjp 0x8100\n";
}

// 0x8000: 0x7FFD = (0x9010), then to (0x9012).
// 0x8100: the data byte at 0x0000 and the Beta track register to 0x9005/0x9006.
// 0x8200: the Beta track register to 0x9007.
inline const char ram_source[] =
    "\torg 0x8000\n\tdi\n\tld sp,0x8f00\n\tld bc,0x7ffd\n\tld a,(0x9010)\n\tout (c),a\n"
    "\tld hl,(0x9012)\n\tjp (hl)\n"
    "\torg 0x8100\n\tld a,(0x0000)\n\tld (0x9005),a\n\tin a,(0x3f)\n\tld (0x9006),a\n\thalt\n"
    "\torg 0x8200\n\tin a,(0x3f)\n\tld (0x9007),a\n\thalt\n";

inline constexpr uint8_t beta_mark = 0xa5;

// Marks 0xA0 + page, 0xA5 for the Beta ROM. False without the assembler.
inline bool load_slots(spectrum_machine &m)
{
	std::vector<std::pair<uint8_t *, uint8_t>> slots = { { memory_region_base(m, BETADISK_ROM_REGION), beta_mark } };
	const int pages = memory_region_size(m, "maincpu") > 0x1c000 ? 4 : 3;
	for (int page = 0; page < pages; page++)
		slots.push_back({ memory_region_base(m, "maincpu") + 0x10000 + page * 0x4000, uint8_t(0xa0 + page) });
	for (const auto &slot : slots)
	{
		zilogtest::assembled code;
		if (!zilogtest::assemble(slot_source(slot.second), 0x3d00, code))
			return false;
		std::copy(code.bytes.begin(), code.bytes.end(), slot.first + 0x3d00);
		slot.first[0] = slot.second;
	}
	zilogtest::assembled ram;
	if (!zilogtest::assemble(ram_source, 0x8000, ram))
		return false;
	for (size_t i = 0; i < ram.bytes.size(); i++)
		memory_write_byte_8le(m.program(), uint16_t(0x8000 + i), ram.bytes[i]);
	return true;
}

inline void run_from_ram(spectrum_machine &m, uint8_t first_7ffd, uint16_t target, uint8_t trdos_7ffd)
{
	memory_write_byte_8le(m.program(), 0x9010, first_7ffd);
	memory_write_byte_8le(m.program(), 0x9011, trdos_7ffd);
	memory_write_byte_8le(m.program(), 0x9012, uint8_t(target));
	memory_write_byte_8le(m.program(), 0x9013, uint8_t(target >> 8));
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, 0x8000);
	m.run_frames(2);
}

} // namespace spectest

namespace spectest {

// drux -listxml of one record is well-formed (xmllint) and lists the ROM
// file, the chips, input and the cartridge slot.
inline void expect_listxml(const temp_dir &dir, const char *name, const char *rom)
{
	SCOPED_TRACE(name);
	int status = 0;
	const std::string xml = dir.path() + "/" + name + ".xml";
	std::string out =
	    outside_tool_output("'" DRUX_PROGRAM "' -listxml " + std::string(name) + " > '" + xml + "' 2>&1", &status);
	ASSERT_EQ(status, 0) << out;
	out = outside_tool_output("xmllint --noout '" + xml + "' 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	const std::string text = read_file(xml);
	EXPECT_NE(text.find("name=\"" + std::string(rom) + "\""), std::string::npos) << rom;
	EXPECT_NE(text.find("Z80"), std::string::npos);
	EXPECT_NE(text.find("AY-3-8912A"), std::string::npos);
	EXPECT_NE(text.find("<input "), std::string::npos);
	EXPECT_NE(text.find("cartridge"), std::string::npos) << "the cartridge slot";
	EXPECT_NE(text.find("floppydisk"), std::string::npos) << "the Beta drives";
}

// -validate passes, and each (record, ROM file) lists as above.
inline void expect_validate_and_listxml(const std::vector<std::pair<const char *, const char *>> &records)
{
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	temp_dir dir;
	for (const auto &r : records)
		expect_listxml(dir, r.first, r.second);
}

struct record
{
	const char *name, *description, *maker, *year;
};

// The records' fields, the 128K's parent and input, "not working".
inline void expect_records(const std::vector<record> &records)
{
	for (const record &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, "spec128");
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->manufacturer, r.maker);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING));
		EXPECT_EQ(driver->ipt, INPUT_PORTS_NAME(spec_plus));
		EXPECT_EQ(driver->driver_init, nullptr);
	}
}

} // namespace spectest
