// The Scorpion ZS-256 family: TR-DOS paged in and out by running code,
// 0x1FFD paging and the lock on both registers, the magic button, save
// states and the records.
#include "betaclone.h"
#include "specmachine.h"

#include "emu/inptport.h"

#include <gtest/gtest.h>

using namespace spectest;

namespace {

const char *const scorpions[] = { "scorpion", "profi", "kay1024", "quorum", "bestzx" };

// TR-DOS is ROM page 3; a 0x7FFD write while it runs picks ROM 0 or 1.
TEST(ScorpionPaging, TrdosInAt3d2fAndOutAboveTheRom)
{
	for (const char *system : scorpions)
		for (const uint8_t in_trdos : { 0x00, 0x10 })
		{
			SCOPED_TRACE(std::string(system) + (in_trdos ? " 0x10" : " 0x00"));
			spectrum_machine m(system, false);
			if (!load_slots(m))
				return;
			EXPECT_FALSE(betadisk_is_active(machine_find_device(m, "beta"))) << "off after reset";
			run_from_ram(m, 0x10, 0x3d2f, in_trdos);
			EXPECT_EQ(m.peek(0x9001), 0xa3) << "the code run at 0x3D30";
			EXPECT_EQ(m.peek(0x9000), 0xa3) << "the data read at 0x0000";
			EXPECT_EQ(m.peek(0x9002), 0x00) << "the Beta ports answer";
			const uint8_t rom = in_trdos ? 0xa1 : 0xa0;
			EXPECT_EQ(m.peek(0x9004), rom);
			EXPECT_EQ(m.peek(0x9003), rom);
			EXPECT_EQ(m.peek(0x9005), rom) << "the ROM back in RAM";
			EXPECT_EQ(m.peek(0x9006), 0xff) << "the Beta ports once in RAM";
			EXPECT_FALSE(betadisk_is_active(machine_find_device(m, "beta")));
		}
}

TEST(ScorpionPaging, Rom0At3d00ChangesNothing)
{
	spectrum_machine m("scorpion", false);
	if (!load_slots(m))
		return;
	run_from_ram(m, 0x00, 0x3d00, 0x00);
	EXPECT_EQ(m.peek(0x9007), 0xff);
	EXPECT_EQ(m.peek(0x0000), 0xa0);
}

// Writes in turn: the page at 0xC000 (bit 4 of 0x1FFD is its bit 3), RAM
// page 8 at 0x0000, ROM 2, and the lock of both registers.
TEST(ScorpionPaging, Port1ffdAndTheLock)
{
	spectrum_machine m("scorpion", false);
	if (!load_slots(m))
		return;
	EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), 0x40000u);
	for (int page = 0; page < 16; page++)
		ram_page(m, page)[0] = uint8_t(page);
	m.out(0x1ffd, 0x10);
	m.out(0x7ffd, 0x07);
	EXPECT_EQ(m.peek(0xc000), 15);
	m.out(0x1ffd, 0x01);
	EXPECT_EQ(m.peek(0x0000), 8) << "RAM page 8 at 0x0000";
	memory_write_byte_8le(m.program(), 0x0001, 0x5a);
	EXPECT_EQ(ram_page(m, 8)[1], 0x5a) << "and writable";
	EXPECT_EQ(m.peek(0xc000), 7);
	m.out(0x1ffd, 0x02);
	EXPECT_EQ(m.peek(0x0000), 0xa2) << "ROM 2";
	memory_write_byte_8le(m.program(), 0x0001, 0x33);
	EXPECT_EQ(ram_page(m, 8)[1], 0x5a) << "ROM writes go nowhere";
	EXPECT_NE(m.peek(0x0001), 0x33);
	m.out(0x1ffd, 0x00);
	m.out(0x7ffd, 0x33);
	EXPECT_EQ(m.peek(0x0000), 0xa1);
	EXPECT_EQ(m.peek(0xc000), 3);
	m.out(0x1ffd, 0x13);
	m.out(0x7ffd, 0x00);
	EXPECT_EQ(m.state()->port_1ffd_data, 0x00) << "0x1FFD locked";
	EXPECT_EQ(m.peek(0x0000), 0xa1);
	EXPECT_EQ(m.peek(0xc000), 3) << "0x7FFD locked";
}

// RAM page 8 at 0x0000 serves data reads and writes, but opcode fetches
// below 0x4000 keep the ROM and page it back in.
TEST(ScorpionPaging, RomCodeKeepsRunningOverRamAtZero)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble("\tld bc,0x1ffd\n\tld a,1\n\tout (c),a\n\tld a,0x61\n\tld (0x9031),a\n"
	                         "\tld a,(0x0000)\n\tld (0x9030),a\n\tjp 0x8200\n",
	                         0x1000, code))
		return;
	spectrum_machine m("scorpion", false);
	if (!load_slots(m))
		return;
	std::copy(code.bytes.begin(), code.bytes.end(), memory_region_base(m, "maincpu") + 0x14000 + 0x1000);
	std::fill(ram_page(m, 8), ram_page(m, 8) + 0x4000, 0x76);   // HALT
	run_from_ram(m, 0x10, 0x1000, 0x10);
	EXPECT_EQ(m.peek(0x9031), 0x61) << "the ROM code went on";
	EXPECT_EQ(m.peek(0x9030), 0xa1) << "the fetch paged ROM 1 back";
	EXPECT_EQ(m.peek(0x9007), 0xff) << "back in RAM";
	memory_write_byte_8le(m.program(), 0x0000, 0x12);
	EXPECT_EQ(ram_page(m, 8)[0], 0x76) << "writes to 0x0000 unmapped again";
}

// The NMI button (F1) held: at the next 20 ms poll ROM 2 is paged in and NMI taken; our
// handler at 0x0066 of ROM 2 leaves its mark.
TEST(ScorpionNmi, NmiButtonMapsRom2AndPulsesNmi)
{
	zilogtest::assembled handler;
	if (!zilogtest::assemble("\tld a,0x77\n\tld (0x9020),a\n\thalt\n", 0x0066, handler))
		return;
	spectrum_machine m("scorpion", false);
	if (!load_slots(m))
		return;
	uint8_t *rom = memory_region_base(m, "maincpu");
	std::copy(handler.bytes.begin(), handler.bytes.end(), rom + 0x18000 + 0x66);
	const uint8_t loop[] = { 0xf3, 0x18, 0xfe };   // DI; JR $
	for (int i = 0; i < 3; i++)
		memory_write_byte_8le(m.program(), uint16_t(0x8000 + i), loop[i]);
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, 0x8000);
	m.run_frames(3);
	EXPECT_EQ(m.peek(0x9020), 0x00) << "no NMI without the button";
	EXPECT_EQ(m.peek(0x0000), 0xa0);

	m.press(ITEM_ID_F1);
	input_port_frame_update(m);
	ASSERT_EQ(input_port_read(m, "NMI") & 1, 1u);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(m.state()->port_1ffd_data & 0x02, 0x02);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
	EXPECT_EQ(m.peek(0x9020), 0x77) << "the NMI handler in ROM 2 ran";
	EXPECT_EQ(m.peek(0x0000), 0xa2);
}

/* ----- the records ----- */

TEST(ScorpionDrivers, Records)
{
	expect_records({
	    { "scorpion", "Scorpion ZS-256", "<unknown>", "1994" },
	    { "profi", "Profi", "<unknown>", "1991" },
	    { "kay1024", "Kay 1024", "NEMO", "1998" },
	    { "quorum", "Quorum", "unknown", "19??" },
	    { "bestzx", "BestZX", "unknown", "19??" },
	});
}

TEST(ScorpionDrivers, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
	expect_validate_and_listxml({
	    { "scorpion", "gs105a.rom" }, { "profi", "profi1k.rom" }, { "kay1024", "trd503.rom" },
	    { "quorum", "qu7v42.rom" }, { "bestzx", "bestzx.rom" },
	});
}

} // namespace
