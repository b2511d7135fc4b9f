// The Pentagon, Pentagon 1024, ATM and ATM-turbo 2: TR-DOS paged in and out
// by running code, the ROM a 0x7FFD write selects while TR-DOS runs (seen
// alike by data reads and opcode fetches), the lock, the ports, start-up
// with the free ROMs, save states and the records.
#include "betaclone.h"
#include "specmachine.h"

#include "drux/devices/druxram.h"
#include "drux/machine/beta.h"
#include "emu/memdirect.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

using namespace spectest;

namespace {

const char *const beta_clones[] = { "pentagon", "pent1024", "atm", "atmtb2" };

// Entering at 0x3D2F with ROM 1 pages TR-DOS in; a 0x7FFD write there
// picks the ROM for bit 4 clear, seen by the data read at 0x0000 and the
// code fetched next alike; the first fetch from RAM pages TR-DOS out and
// the ROM bit 4 names in.
TEST(BetaClonePaging, TrdosInAt3d2fAndOutAboveTheRom)
{
	// clang-format off
	const struct { const char *system; uint8_t trdos, rom0; } machines[] = {
		{ "pentagon", beta_mark, 0xa0 },
		{ "pent1024", beta_mark, 0xa2 },
		{ "atm",      0xa2,      0xa2 },   // the ROM slot at 0x18000 in both
		{ "atmtb2",   0xa2,      0xa2 },
	};
	// clang-format on
	// entered from RAM, or from ROM 1 code at 0x1000 (JP 0x3D2F)
	for (const auto &c : machines)
		for (const uint16_t entry : { 0x3d2f, 0x1000 })
			for (const uint8_t in_trdos : { 0x00, 0x10 })
			{
				SCOPED_TRACE(std::string(c.system) + (in_trdos ? " 0x10 " : " 0x00 ") + std::to_string(entry));
				spectrum_machine m(c.system, false);
				if (!load_slots(m))
					return;
				const uint8_t jump[] = { 0xc3, 0x2f, 0x3d };
				std::copy(jump, jump + 3, memory_region_base(m, "maincpu") + 0x14000 + 0x1000);
				run_from_ram(m, 0x10, entry, in_trdos);
				EXPECT_EQ(m.peek(0x9001), c.trdos) << "the code run at 0x3D30";
				EXPECT_EQ(m.peek(0x9000), c.trdos) << "the data read at 0x0000";
				EXPECT_EQ(m.peek(0x9002), 0x00) << "the Beta ports answer";
				const uint8_t rom = in_trdos ? 0xa1 : c.rom0;
				EXPECT_EQ(m.peek(0x9004), rom) << "the code run after the 0x7FFD write";
				EXPECT_EQ(m.peek(0x9003), rom) << "the data read after the 0x7FFD write";
				EXPECT_EQ(m.peek(0x9005), in_trdos ? 0xa1 : 0xa0) << "the ROM back in RAM";
				EXPECT_EQ(m.peek(0x9006), 0xff) << "the Beta ports once in RAM";
				EXPECT_FALSE(betadisk_is_active(machine_find_device(m, "beta")));
			}
}

// ROM 0 selected: running 0x3D00-0x3DFF leaves TR-DOS out.
TEST(BetaClonePaging, Rom0At3d00ChangesNothing)
{
	for (const char *system : beta_clones)
	{
		SCOPED_TRACE(system);
		spectrum_machine m(system, false);
		if (!load_slots(m))
			return;
		run_from_ram(m, 0x00, 0x3d00, 0x00);
		EXPECT_EQ(m.peek(0x9007), 0xff);
		EXPECT_EQ(m.peek(0x0000), 0xa0);
	}
}

// Right after reset the interface is on and the ROM for bit 4 clear is in;
// 0x7FFD writes with it on choose between that and ROM 1.
TEST(BetaClonePaging, ResetStartsWithTrdosActive)
{
	// clang-format off
	const struct { const char *system; uint8_t rom0; } machines[] = {
		{ "pentagon", 0xa0 }, { "pent1024", 0xa2 }, { "atm", 0xa2 }, { "atmtb2", 0xa2 },
	};
	// clang-format on
	for (const auto &c : machines)
	{
		SCOPED_TRACE(c.system);
		spectrum_machine m(c.system, false);
		if (!load_slots(m))
			return;
		EXPECT_TRUE(betadisk_is_active(machine_find_device(m, "beta")));
		EXPECT_EQ(m.in(0x003f), 0x00) << "the track register answers";
		m.out(0x7ffd, 0x00);
		EXPECT_EQ(m.peek(0x0000), c.rom0);
		m.out(0x7ffd, 0x10);
		EXPECT_EQ(m.peek(0x0000), 0xa1);
		m.out(0x7ffd, 0x00);
		EXPECT_EQ(m.peek(0x0000), c.rom0);
		EXPECT_TRUE(betadisk_is_active(machine_find_device(m, "beta")));
	}
}

/* ----- paging registers and ports ----- */

TEST(BetaClonePaging, LockAndReachablePages)
{
	for (const char *system : beta_clones)
	{
		SCOPED_TRACE(system);
		spectrum_machine m(system, false);
		const int pages = int(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)) / 0x4000);
		EXPECT_EQ(pages, std::string(system) == "pent1024" ? 64 : 8);
		for (int page = 0; page < pages; page++)
			ram_page(m, page)[0] = uint8_t(page);
		m.out(0x7ffd, 0x0f);
		EXPECT_EQ(m.peek(0xc000), 7) << "page 7 is the highest reachable";
		EXPECT_EQ(m.state()->screen_location, ram_page(m, 7));
		m.out(0x7ffd, 0x23);
		EXPECT_EQ(m.peek(0xc000), 3);
		m.out(0x7ffd, 0x04);
		EXPECT_EQ(m.peek(0xc000), 3) << "locked";
		EXPECT_EQ(m.state()->port_7ffd_data, 0x23);
		soft_reset(m, nullptr, 0);
		EXPECT_EQ(m.state()->port_7ffd_data & 0x20, 0) << "reset unlocks";
	}
}

TEST(BetaClonePorts, NoJoystickNoUlaOutsideFeNoFloatingBus)
{
	for (const char *system : beta_clones)
	{
		SCOPED_TRACE(system);
		spectrum_machine m(system, false);
		betadisk_disable(machine_find_device(m, "beta"));
		for (const uint16_t port : { 0x001f, 0x00fc, 0x40ff, 0x7ffd, 0x1ffd, 0x00fd })
			EXPECT_EQ(m.in(port), 0xff) << std::hex << port;
		m.out(0xfffd, 7);
		m.out(0xbffd, 0x2a);
		EXPECT_EQ(m.in(0xfffd), 0x2a) << "the AY";
		EXPECT_NE(m.in(0x00fe), 0x00) << "the ULA";
	}
}

/* ----- with the free ROMs ----- */

TEST(BetaCloneRom, PentagonBootsOpenSeThroughTheStub)
{
	NEED_FREE_128K_ROMS();
	temp_dir roms;
	write_128k_roms(roms, "pentagon", { "128p-0.rom", "128p-1.rom" });
	spectrum_machine m("pentagon", false, { { "rompath", roms.path() } });
	m.run_seconds(3);
	EXPECT_EQ(m.state()->port_7ffd_data, 0x10) << "the stub pages ROM 1 in";
	const std::vector<std::string> rows = screen_text(m);
	EXPECT_NE(rows[23].find("1981 Nine Tiles Networks Ltd"), std::string::npos) << joined(rows);
}

/* ----- save states ----- */

// In RAM: a counter, 0x7FFD paging, writes to the paged page and the
// screen, the border and an AY register, and a call into TR-DOS on each
// pass, which counts there too.
const char busy_source[] =
    "\torg 0x8000\n\tdi\n\tld sp,0x8f00\n\tld hl,0\n"
    "loop:\n\tinc hl\n\tld (0x9100),hl\n"
    "\tld a,l\n\tand 0x0f\n\tor 0x10\n\tld bc,0x7ffd\n\tout (c),a\n\tld (0xc000),hl\n"
    "\tld a,h\n\tand 7\n\tout (0xfe),a\n\tld (0x4800),hl\n"
    "\tld bc,0xfffd\n\tld a,8\n\tout (c),a\n\tld b,0xbf\n\tld a,l\n\tout (c),a\n"
    "\tjp 0x3d2f\n";
// TR-DOS at 0x3D2F: count in 0x9102, read the track register, back.
const char busy_trdos_source[] =
    "\torg 0x3d2f\n\tnop\n\tld hl,(0x9102)\n\tinc hl\n\tld (0x9102),hl\n"
    "\tin a,(0x3f)\n\tld (0x9104),a\n\tld hl,(0x9100)\n\tjp 0x8007\n";

TEST(BetaCloneState, PentagonSaveRunLoadRunRepeats)
{
	zilogtest::assembled busy, trdos;
	if (!zilogtest::assemble(busy_source, 0x8000, busy) || !zilogtest::assemble(busy_trdos_source, 0x3d2f, trdos))
		return;
	ASSERT_EQ(busy.bytes[7], 0x23) << "the loop starts at 0x8007 (INC HL)";
	spectrum_machine m("pentagon", false);
	uint8_t *rom1 = memory_region_base(m, "maincpu") + 0x14000;
	rom1[0x3d2f] = 0x00;   // the NOP fetched before TR-DOS comes in
	std::copy(trdos.bytes.begin(), trdos.bytes.end(), memory_region_base(m, BETADISK_ROM_REGION) + 0x3d2f);
	for (size_t i = 0; i < busy.bytes.size(); i++)
		memory_write_byte_8le(m.program(), uint16_t(0x8000 + i), busy.bytes[i]);
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, 0x8000);
	m.run_frames(7);
	ASSERT_TRUE(save_state(m, "busy.sta"));
	const int saved_7ffd = m.state()->port_7ffd_data, saved_rom = m.state()->rom_selection;
	m.run_frames(100);
	const machine_picture first = picture(m);
	const int first_beta = betadisk_is_active(machine_find_device(m, "beta"));
	m.out(0x7ffd, uint8_t((saved_7ffd ^ 0x11) & 0x1f));
	ASSERT_TRUE(load_state(m, "busy.sta"));
	EXPECT_EQ(memory_get_read_ptr(m.program(), 0xc000), ram_page(m, saved_7ffd & 7)) << "the loaded paging is applied";
	const uint8_t *rom = saved_rom == 3 ? memory_region_base(m, BETADISK_ROM_REGION)
	                                    : memory_region_base(m, "maincpu") + 0x10000 + saved_rom * 0x4000;
	EXPECT_EQ(memory_get_read_ptr(m.program(), 0x0000), rom) << "and the ROM selection";
	m.run_frames(100);
	const machine_picture second = picture(m);
	EXPECT_EQ(first_beta, betadisk_is_active(machine_find_device(m, "beta")));
	EXPECT_GT(m.peek(0x9102) | m.peek(0x9103), 0) << "TR-DOS ran";
	EXPECT_EQ(m.peek(0x9104), 0x00) << "with the Beta ports on";
	EXPECT_EQ(first.regs, second.regs);
	EXPECT_EQ(first.port_7ffd, second.port_7ffd);
	EXPECT_EQ(first.rom_selection, second.rom_selection);
	EXPECT_EQ(first.ay, second.ay);
	EXPECT_TRUE(first.frame == second.frame) << "the picture";
	EXPECT_TRUE(first == second);
}

/* ----- the records ----- */

TEST(BetaCloneDrivers, Records)
{
	expect_records({
	    { "pentagon", "Pentagon", "<unknown>", "1989" },
	    { "pent1024", "Pentagon 1024", "<unknown>", "19??" },
	    { "atm", "ATM", "MicroART", "1991" },
	    { "atmtb2", "ATM-turbo2", "MicroART", "1993" },
	});
}

TEST(BetaCloneDrivers, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
	expect_validate_and_listxml({
	    { "pentagon", "zxvg-35-0.rom" }, { "pent1024", "gluk51.rom" }, { "atm", "atm106-4.rom" }, { "atmtb2", "sgen.rom" },
	});
}

} // namespace
