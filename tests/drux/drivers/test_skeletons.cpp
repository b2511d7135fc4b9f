// The boards that are only begun: each runs a stand-in of ours from its ROM
// set's files over its memory map (a signature in its RAM, 0xFF from an
// empty I/O port) and keeps its screen black; the HR-16's unscrambled
// program ROM, the Plan-80's characters, the PowerVu's debug port and the
// ROM files shorter than their entries.
#include "boardroms.h"
#include "handcode.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/cpu/m6809/m6809dasm.h"
#include "emu/cpu/s2650/s2650dasm.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

const sys_picture &black640()
{
	static const sys_picture black = sys_computed_picture(640, 480, [](int, int) { return 0u; });
	return black;
}

offs_t pc_of(sys_machine &m)
{
	return offs_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC));
}

// The Z80 signature (boardroms.h) with jumps of the 8080.
std::string i8080_signature_source(unsigned ram, unsigned sp)
{
	std::string s = z80_signature_source(ram, sp);
	s.replace(s.find("jr idle"), 7, "jp idle");
	return s;
}

std::vector<uint8_t> filled(size_t length, uint8_t value) { return std::vector<uint8_t>(length, value); }

TEST(Skeletons, Records)
{
	const uint32_t skeleton = GAME_NOT_WORKING | GAME_NO_SOUND;
	const struct
	{
		const char *name, *parent;
		uint32_t flags;
		std::vector<std::string> words;
	} rows[] = {
		{ "sc1", "0", skeleton, { "Schachcomputer SC1", "sc1-v2.bin", "VEB Mikroelektronik Erfurt" } },
		{ "sc2", "0", skeleton, { "Schachcomputer SC2", "bm016.bin" } },
		{ "chessmst", "0", skeleton, { "Chess-Master", "065.bin", "1984" } },
		{ "uts20", "0", skeleton, { "UTS-20", "uts20e.rom", "Sperry Univac" } },
		{ "votrtnt", "0", skeleton, { "Type 'N Talk", "cn49752n.bin", "Baud Rate", "9600" } },
		{ "votrpss", "0", skeleton, { "Personal Speech System", "u-4.100985.bin", "Self Test Mode", "XON/XOFF" } },
		{ "pc2000", "0", skeleton, { "PreComputer 2000", "lh532hee_9344_d.u4", "Video Technology" } },
		{ "d6809", "0", skeleton, { "6809 Portable", "d6809.rom" } },
		{ "sys2900", "0", skeleton, { "System 2900", "104401cpc.bin" } },
		{ "iq151", "0", skeleton, { "IQ-151", "iq151_monitor_orig.rom", "iq151_video64font.rom" } },
		{ "beehive", "0", skeleton, { "DM3270", "dm3270-3.rom" } },
		{ "unior", "radio86", skeleton, { "Unior", "palette.rom" } },
		{ "sol20", "0", skeleton, { "SOL-20", "solos.rom", "baddump" } },
		{ "next", "0", skeleton, { "NeXT", "rev_1.0_v41.bin", "v1.2" } },
		{ "nextnt", "next", skeleton, { "NeXT (Non Turbo)", "rev_2.1_v59.bin" } },
		{ "nexttrb", "next", skeleton, { "NeXT (Turbo)", "rev_3.0_v70.bin" } },
		{ "plan80", "0", skeleton, { "Plan-80", "pl80gzn.bin", "Tesla Eltos" } },
		{ "pro80", "0", skeleton, { "Pro-80", "pro80.bin", "Protec" } },
		{ "indiana", "0", skeleton, { "Indiana University 68030 board", "prom0_7.bin" } },
		{ "unistar", "0", skeleton, { "Unistar Terminal", "callan_video_vid.bin" } },
		{ "qtsbc", "0", skeleton, { "QT SBC +2/4", "qtsbc.bin" } },
		{ "msbc1", "0", skeleton, { "MSBC-1", "msbc1.u18", "Omnibyte" } },
		{ "sbc6510", "0", GAME_NOT_WORKING, { "SBC6510", "sbc6510.gal", "video.bin", "ay8910" } },
		{ "codata", "0", skeleton, { "Codata", "p2.u503", "27-0045-01a boot e1 u104 rev 3.6.2 9-28-83.u104" } },
		{ "pv9234", "0", skeleton, { "PowerVu D9234", "u16.bin", "Scientific Atlanta" } },
		{ "dm7000", "0", skeleton, { "Dreambox 7000", "dm7000.bin" } },
		{ "dm5620", "dm7000", skeleton, { "Dreambox 5620", "dm5620.bin" } },
		{ "dm500", "dm7000", skeleton, { "Dreambox 500", "dm500-philps-boot.bin", "Philips" } },
		{ "hr16", "0", skeleton, { "HR-16", "2-19-0256-v109.u11", "2-27-0004.u16" } },
		{ "hr16b", "hr16", skeleton, { "HR-16B", "2-19-0256-v200.u11" } },
		{ "sr16", "0", skeleton, { "SR-16", "sr16_v1_04.bin", "sr16.u6" } },
		{ "cd2650", "0", skeleton, { "CD 2650", "Central Data" } },
		{ "pipbug", "0", skeleton, { "PIPBUG", "pipbug.rom" } },
		{ "instruct", "0", skeleton, { "Signetics Instructor 50", "instruct.rom" } },
		{ "dolphin", "0", skeleton, { "Dolphin", "dolphin.rom" } },
		{ "chaos", "0", skeleton, { "Chaos 2", "chaos.004" } },
		{ "z80dev", "0", skeleton, { "Z80 dev board", "z80dev.bin" } },
	};
	for (const auto &r : rows)
		sys_expect_record(r.name, r.parent, r.flags, r.words);
}

// Z80 and 8080 boards: the stand-in in the file at the given address (after
// a slide through zeroed RAM where that is not 0) leaves "OK" and what I/O
// port 0x10 reads at ram.
TEST(Skeletons, Intel8BitBoardsRunTheirStandIns)
{
	const struct
	{
		const char *system, *file;
		bool        z80;
		unsigned    ram, sp;
		uint8_t     in;   // what the empty I/O port reads
		bool        screen;
	} rows[] = {
		{ "sc1", "sc1-v2.bin", true, 0x2000, 0x3000, 0xff, true },
		{ "sc2", "bm008.bin", true, 0x1000, 0x1f00, 0xff, true },
		{ "chessmst", "056.bin", true, 0x2800, 0x3f00, 0xff, true },
		{ "uts20", "uts20a.rom", true, 0x5000, 0xff00, 0xff, true },
		{ "sys2900", "104401cpc.bin", true, 0x8000, 0x8100, 0xff, true },
		{ "iq151", "iq151_monitor_orig.rom", true, 0x8000, 0x8100, 0xff, true },
		{ "pro80", "pro80.bin", true, 0x1000, 0x1800, 0xff, true },
		{ "qtsbc", "qtsbc.bin", true, 0x1000, 0x1800, 0xff, true },
		{ "z80dev", "z80dev.bin", true, 0x1000, 0x1100, 0xff, true },
		{ "votrpss", "u-2.1985.bin", true, 0x8000, 0x8f00, 0x00, false },   // every port a no-op
		{ "beehive", "dm3270-1.rom", false, 0x2000, 0x2100, 0xff, true },
		{ "unior", "unior.rom", false, 0x1000, 0x1100, 0xff, true },
		{ "sol20", "solos.rom", false, 0x1000, 0x1100, 0x00, true },   // not forced high
		{ "unistar", "callan_video_pgm1.bin", false, 0x4000, 0x4100, 0xff, true },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_setup how;
		const std::string source = r.z80 ? z80_signature_source(r.ram, r.sp) : i8080_signature_source(r.ram, r.sp);
		how.roms[r.file] = sys_assemble(r.z80 ? ASM_Z80 : ASM_8080, source);
		// the monitors loaded before the last one, and the first SC1 image, are not the ones seen
		for (const char *other : { "sc1.rom", "iq151_monitor_cpm.rom", "iq151_monitor_cpm_old.rom",
		                           "iq151_monitor_disasm.rom" })
			how.roms[other] = filled(0x1000, 0x76);   // HALT
		sys_machine m(r.system, how);
		m.run_frames(10);
		EXPECT_EQ(sys_peek(m, r.ram), 'O');
		EXPECT_EQ(sys_peek(m, r.ram + 1), 'K');
		EXPECT_EQ(sys_peek(m, r.ram + 2), r.in);
		if (r.screen)
		{
			EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
		}
	}
}

// SC2 and Chess-Master have nothing from 0x4000 up: reads give 0xFF and
// writes are lost; the SC2's two RAM blocks hold what is written.
TEST(Skeletons, ChessBoardsAnswerNothingFrom4000Up)
{
	for (const char *system : { "sc2", "chessmst" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, sys_setup{ {}, {}, { { system == std::string("sc2") ? "bm008.bin" : "056.bin", { 0x76 } } } });
		m.run_frames(1);
		for (offs_t a : { 0x4000u, 0x8000u, 0xffffu })
		{
			sys_poke(m, a, 0x12);
			EXPECT_EQ(sys_peek(m, a), 0xff) << a;
		}
	}
	sys_machine m("sc2", sys_setup{ {}, {}, { { "bm012.bin", { 0xaa } } } });
	for (offs_t a : { 0x1000u, 0x1fffu, 0x3400u, 0x3fffu })
	{
		sys_poke(m, a, 0x5a);
		EXPECT_EQ(sys_peek(m, a), 0x5a) << a;
	}
	EXPECT_EQ(sys_peek(m, 0x2000), 0xaa) << "the second ROM block";
	sys_poke(m, 0x2000, 0);
	EXPECT_EQ(sys_peek(m, 0x2000), 0xaa);
}

// The Type 'N Talk's 6802 sees only 15 address bits: its reset vector at
// 0xFFFE is the ROM's last word, its RAM is mirrored.
TEST(Skeletons, TypeNTalkRunsInItsMirroredMap)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_6800, R"(
        * = $6000
start   lds #$07ff
        ldaa #'O'
        staa $10
        ldaa #'K'
        staa $9811
idle    bra idle
        * = $6ffe
        dw start
)", 0x6000);
	ASSERT_EQ(rom.size(), 0x1000u);
	sys_machine m("votrtnt", sys_setup{ {}, {}, { { "cn49752n.bin", rom } } });
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, 0x0010), 'O');
	EXPECT_EQ(sys_peek(m, 0x0011), 'K') << "0x9811 is RAM 0x0011";
	EXPECT_EQ(sys_peek(m, 0x1810), 'O') << "mirrors";
	EXPECT_EQ(sys_peek(m, 0xe010), sys_peek(m, 0x6010)) << "the ROM under the 15-bit mask";
}

// The PreComputer's maps are empty: its ROM is loaded into the 16 MB region
// and nothing else, and the screen stays black.
TEST(Skeletons, PreComputerHasEmptyMaps)
{
	sys_machine m("pc2000", sys_setup{ {}, {}, { { "lh532hee_9344_d.u4", filled(0x40000, 0x00) } } });
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xff);
	EXPECT_EQ(sys_in(m, 0x10), 0xff);
	const uint8_t *region = memory_region_base(m, "maincpu");
	ASSERT_NE(region, nullptr);
	EXPECT_EQ(region[0x3ffff], 0x00);
	EXPECT_EQ(region[0x40000], 0xff) << "erased past the file";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
}

// The 6809 Portable: hand-encoded code at 0xE000 with its reset vector.
TEST(Skeletons, D6809RunsItsStandIn)
{
	const std::vector<hand_line> program = {
		{ 0xe000, { 0x10, 0xce, 0x10, 0x00 }, "lds #$1000" },
		{ 0xe004, { 0x86, 0x4f }, "lda #$4f" },
		{ 0xe006, { 0xb7, 0x08, 0x00 }, "sta $0800" },
		{ 0xe009, { 0x86, 0x4b }, "lda #$4b" },
		{ 0xe00b, { 0xb7, 0xdf, 0xff }, "sta $dfff" },
		{ 0xe00e, { 0x20, 0xfe }, "bra $e00e" },
	};
	hand_check(program, m6809_dasm_disassemble);
	std::vector<uint8_t> rom = hand_image(program, 0x2000, 0xe000, 0x12);
	rom[0x1ffe] = 0xe0;
	rom[0x1fff] = 0x00;
	sys_machine m("d6809", sys_setup{ {}, {}, { { "d6809.rom", rom } } });
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, 0x0800), 'O');
	EXPECT_EQ(sys_peek(m, 0xdfff), 'K');
	EXPECT_EQ(pc_of(m), 0xe00eu);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
}

// The 2650 boards: "OK" at 0x1000 and the ROM's first byte read back (the
// Chaos 2 has ROM there: only its PC is checked).
TEST(Skeletons, S2650BoardsRunTheirStandIns)
{
	const std::vector<hand_line> program = {
		{ 0x0000, { 0x04, 0x4f }, "lodi,0 $4f" },
		{ 0x0002, { 0xcc, 0x10, 0x00 }, "stra,0 $1000" },
		{ 0x0005, { 0x04, 0x4b }, "lodi,0 $4b" },
		{ 0x0007, { 0xcc, 0x10, 0x01 }, "stra,0 $1001" },
		{ 0x000a, { 0x0c, 0x00, 0x00 }, "loda,0 $0000" },
		{ 0x000d, { 0xcc, 0x10, 0x02 }, "stra,0 $1002" },
		{ 0x0010, { 0x1b, 0x7e }, "bctr,a $0010" },
	};
	hand_check(program, s2650_disassemble);
	const struct
	{
		const char *system, *file;
		size_t      length;
	} rows[] = { { "cd2650", "cd2650.rom", 0x400 }, { "pipbug", "pipbug.rom", 0x400 },
		         { "instruct", "instruct.rom", 0x800 }, { "dolphin", "dolphin.rom", 0x100 },
		         { "chaos", "chaos.001", 0x1000 } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, sys_setup{ {}, {}, { { r.file, hand_image(program, r.length) } } });
		m.run_frames(3);
		if (r.system != std::string("chaos"))
		{
			EXPECT_EQ(sys_peek(m, 0x1000), 'O');
			EXPECT_EQ(sys_peek(m, 0x1001), 'K');
			EXPECT_EQ(sys_peek(m, 0x1002), 0x04);
		}
		EXPECT_EQ(pc_of(m), 0x0010u);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
	}
}

// 68000 and 68030 boards: vectors at 0 (the ROM there, or its copy in RAM
// made at reset), "OK" written at ram, then an idle loop.
std::string m68k_signature_source(unsigned ram)
{
	const std::string r = std::to_string(ram);
	return "\t.long 0x8000\n\t.long start\nstart:\n\tmove.b #0x4f," + r + "\n\tmove.b #0x4b," + r +
	       "+1\nidle:\tbra.s idle\n";
}

TEST(Skeletons, M68kBoardsRunTheirStandIns)
{
	const struct
	{
		const char *system;
		asm_target  target;
		std::vector<const char *> lanes;   // even, odd; or one 32-bit file
		unsigned    ram;                   // 0: no RAM, the PC is checked
		int         width;
	} rows[] = {
		{ "msbc1", ASM_M68000, { "msbc1.u19", "msbc1.u18" }, 0, 16 },
		{ "next", ASM_M68020, { "rev_1.2.bin" }, 0x02000000, 32 },
		{ "nextnt", ASM_M68020, { "rev_2.5_v66.bin" }, 0x0b000000, 32 },
		{ "nexttrb", ASM_M68020, { "rev_3.3_v74.bin" }, 0x0b03ffff - 1, 32 },
		{ "indiana", ASM_M68020, { "prom0_9.bin" }, 0x00200000, 32 },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		const std::vector<uint8_t> image = sys_assemble(r.target, m68k_signature_source(r.ram == 0 ? 0x10000 : r.ram));
		ASSERT_FALSE(image.empty());
		sys_setup how;
		if (r.lanes.size() == 2)
			how.roms = { { r.lanes[0], rom_lane(image, 0, 2) }, { r.lanes[1], rom_lane(image, 1, 2) } };
		else
			how.roms = { { r.lanes[0], image } };
		sys_machine m(r.system, how);
		m.run_frames(3);
		const offs_t idle = offs_t(image.size() - 2);
		EXPECT_EQ(pc_of(m), idle);
		if (r.ram != 0)
		{
			EXPECT_EQ(memory_read_byte_32be(m.program(), r.ram), 'O');
			EXPECT_EQ(memory_read_byte_32be(m.program(), r.ram + 1), 'K');
		}
		EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
	}
}

// Indiana's RAM blocks answer through the upper address bits.
TEST(Skeletons, IndianaMirrorsItsRamBlocks)
{
	sys_machine m("indiana", sys_setup{ {}, {}, { { "prom0_9.bin", filled(0x10000, 0x4e) } } });
	address_space *s = m.program();
	const struct
	{
		offs_t at, mirror;
	} rows[] = { { 0x00100000, 0x7f8f8000 }, { 0x00200000, 0x7f800000 }, { 0x00456789, 0x7f800000 },
		         { 0x80000000, 0x7fc00000 } };
	for (const auto &r : rows)
	{
		memory_write_byte_32be(s, r.at, 0xa5);
		EXPECT_EQ(memory_read_byte_32be(s, r.at | r.mirror), 0xa5) << std::hex << r.at;
		EXPECT_EQ(memory_read_byte_32be(s, (r.at | r.mirror) + 1), 0x00) << std::hex << r.at;
	}
	EXPECT_EQ(memory_read_byte_32be(s, 0x7f800000), 0x4e) << "the ROM's mirror";
}

// The Codata's map is empty: its ROMs are only loaded, interleaved.
TEST(Skeletons, CodataLoadsItsRomsUnmapped)
{
	sys_setup how;
	how.roms = { { "27-0042-01a boot 00 u101 rev 3.6.2 9-28-83.u101", filled(0x2000, 0x11) },
		         { "27-0043-01a boot 01 u102 rev 3.6.2 9-28-83.u102", filled(0x2000, 0x22) },
		         { "27-0044-01a boot e0 u103 rev 3.6.2 9-28-83.u103", filled(0x2000, 0x33) },
		         { "27-0045-01a boot e1 u104 rev 3.6.2 9-28-83.u104", filled(0x2000, 0x44) } };
	sys_machine m("codata", how);
	m.run_frames(2);
	const uint8_t *user1 = memory_region_base(m, "user1");
	ASSERT_NE(user1, nullptr);
	// the region holds 16-bit words in host order: big-endian byte a at a ^ 1
	EXPECT_EQ(user1[0x0000 ^ 1], 0x11);
	EXPECT_EQ(user1[0x0001 ^ 1], 0x33);
	EXPECT_EQ(user1[0x4000 ^ 1], 0x22);
	EXPECT_EQ(user1[0x7fff ^ 1], 0x44);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
}

// The PowerVu's debug port prints the byte and its character; its ARM7
// runs from ROM at 0, and the work RAM over the ROM is cleared at reset.
TEST(Skeletons, PowerVuPrintsItsDebugBytes)
{
	const std::vector<uint8_t> image = sys_assemble(ASM_ARM, R"(
	ldr r0, =0x80cc
	mov r1, #0x41
	str r1, [r0]
	ldr r2, =0x3e000
	ldr r3, [r2]
	ldr r4, =0x80000
	str r3, [r4]
	ldr r5, =0xe0000000
	ldr r6, =0x12345678
	str r6, [r5]
idle:	b idle
	.pool
)");
	ASSERT_FALSE(image.empty());
	std::vector<uint8_t> rom = image;
	rom.resize(0x40000, 0xee);   // bytes under the work RAM
	sys_setup how;
	how.roms = { { "u19.bin", rom_lane(rom, 0, 2) }, { "u18.bin", rom_lane(rom, 1, 2) } };
	testing::internal::CaptureStdout();
	std::string printed;
	{
		sys_machine m("pv9234", how);
		m.run_frames(2);
		printed = testing::internal::GetCapturedStdout();
		EXPECT_EQ(memory_read_dword_32le(m.program(), 0x80000), 0x12345678u) << "shared with 0xE0000000";
		EXPECT_EQ(memory_read_dword_32le(m.program(), 0xf8000), 0x12345678u) << "mirrored to 0xFFFFF";
		EXPECT_EQ(memory_read_dword_32le(m.program(), 0xe0ff8000), 0x12345678u);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
	}
	EXPECT_EQ(printed, "41 A\n");
}

// The Dreamboxes' PPC403GA starts at the ROM's last word.
TEST(Skeletons, DreamboxRunsFromItsBootRom)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_POWERPC, R"(
	lis r3, 0x2000
	li r4, 0x4f4b
	sth r4, 0x10(r3)
	lis r5, 0x0100
	sth r4, 0(r5)
idle:	b idle
)");
	ASSERT_FALSE(code.empty());
	std::vector<uint8_t> rom(0x20000, 0);
	std::copy(code.begin(), code.end(), rom.begin() + 0x1000);
	// b -0x1000 + 4 back from 0xFFFFFFFC to 0xFFFE1000
	const uint32_t branch = 0x48000000u | ((0xfffe1000u - 0xfffffffcu) & 0x03fffffcu);
	for (int i = 0; i < 4; i++)
		rom[0x1fffc + i] = uint8_t(branch >> (24 - 8 * i));
	for (const char *system : { "dm7000", "dm5620" })
	{
		SCOPED_TRACE(system);
		sys_setup how;
		how.roms = { { system == std::string("dm7000") ? "dm7000.bin" : "dm5620.bin", rom } };
		sys_machine m(system, how);
		m.run_frames(2);
		EXPECT_EQ(memory_read_word_32be(m.program(), 0x20000010), 0x4f4b) << m.log();
		EXPECT_EQ(memory_read_word_32be(m.program(), 0x01000000), 0x4f4b);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
	}
}

// The HR-16 unscrambles "user1": byte n goes to n with its low eight bits
// reversed; our 8031 program, scrambled so, runs from the result.
TEST(Skeletons, Hr16UnscramblesItsProgramRom)
{
	auto reversed = [](unsigned n) {
		unsigned r = 0;
		for (int i = 0; i < 8; i++)
			if (n & (1u << i))
				r |= 0x80u >> i;
		return (n & 0xff00u) | r;
	};
	// MOV 30h,#5Ah; SJMP $
	const std::vector<uint8_t> program = { 0x75, 0x30, 0x5a, 0x80, 0xfe };
	std::vector<uint8_t> user1(0x8000, 0);
	for (unsigned n = 0; n < user1.size(); n++)
		user1[n] = uint8_t(n * 13 + (n >> 8));
	for (unsigned a = 0; a < program.size(); a++)
		user1[reversed(a)] = program[a];
	for (const char *system : { "hr16", "hr16b" })
	{
		SCOPED_TRACE(system);
		sys_setup how;
		how.roms = { { system == std::string("hr16") ? "2-19-0256-v107.u11" : "2-19-0256-v200.u11", user1 } };
		sys_machine m(system, how);
		const uint8_t *maincpu = memory_region_base(m, "maincpu");
		ASSERT_NE(maincpu, nullptr);
		EXPECT_EQ(maincpu[0x0080], user1[0x0001]);
		EXPECT_EQ(maincpu[0x12c0], user1[0x1203]);
		m.run_frames(2);
		address_space *data = device_get_space(m.cpu(), ADDRESS_SPACE_DATA);
		EXPECT_EQ(memory_read_byte_8le(data, 0x30), 0x5a);
		EXPECT_EQ(pc_of(m), 0x0003u);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
	}
	sys_machine m("sr16", sys_setup{ {}, {}, { { "sr16_v1_04.bin", program } } });
	m.run_frames(2);
	EXPECT_EQ(pc_of(m), 0x0003u) << "the SR-16's ROM is not scrambled";
}

// The SBC6510: a 6510 from its ROM at 0xF000; the AY-3-8910 and the CIA are
// present and not mapped.
TEST(Skeletons, Sbc6510RunsItsStandIn)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_6502, R"(
        .org $f000
reset:  lda #'O'
        sta $1000
        lda #'K'
        sta $dfff
        lda $e000
        sta $1001
idle:   jmp idle
        .res $fffc - *, $ff
        .word reset, reset
)", 0xf000);
	ASSERT_EQ(rom.size(), 0x1000u);
	sys_machine m("sbc6510", sys_setup{ {}, {}, { { "sbc6510.rom", rom } } });
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, 0x1000), 'O');
	EXPECT_EQ(sys_peek(m, 0xdfff), 'K');
	EXPECT_NE(machine_find_device(m, "cia_0"), nullptr);
	EXPECT_NE(machine_find_device(m, "ay8910"), nullptr);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), black640()), "");
}

// The Plan-80: 32 rows of 48 characters from 64-byte video rows, 6 x 8 dots
// (glyph bits 5-0), bit 7 of the code inverting the glyph it names.
TEST(Skeletons, Plan80ShowsItsVideoRam)
{
	std::vector<uint8_t> gfx(0x800);
	for (size_t i = 0; i < gfx.size(); i++)
		gfx[i] = uint8_t(i * 29 + (i >> 3));
	// fill F000-F7FF with low byte XOR high byte of the offset, then stop
	const std::vector<uint8_t> monitor = sys_assemble(ASM_8080, R"(
        org 0f800h
        ld hl,0f000h
fill:   ld a,h
        sub 0f0h
        xor l
        ld (hl),a
        inc hl
        ld a,h
        cp 0f8h
        jp nz,fill
idle:   jp idle
)", 0xf800);
	sys_machine m("plan80", sys_setup{ {}, {}, { { "pl80mon.bin", monitor }, { "pl80gzn.bin", gfx } } });
	m.run_frames(20);
	ASSERT_EQ(sys_peek(m, 0xf7ff), 0x07 ^ 0xff);
	const sys_picture want = sys_computed_picture(288, 256, [&](int x, int y) {
		const unsigned offset = unsigned(y / 8) * 64 + unsigned(x / 6);
		const uint8_t code = uint8_t((offset & 0xff) ^ (offset >> 8));
		uint8_t glyph = gfx[code * 8u + unsigned(y % 8)];
		if (code & 0x80)
			glyph = uint8_t(~glyph);
		return ((glyph >> (5 - x % 6)) & 1) ? 0xffffffu : 0u;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// A ROM file shorter than its entry (of any of the records of these
// boards): the loader names it, the run goes on and nothing past the file
// is read.
TEST(Skeletons, ShortRomFilesAreReported)
{
	const struct
	{
		const char *system, *file;
		size_t      length;
	} rows[] = {
		{ "sc1", "sc1-v2.bin", 0x10 }, { "pv9234", "u17.bin", 0x100 }, { "hr16", "2-19-0256-v107.u11", 0x7fff },
		{ "pipbug", "pipbug.rom", 0 }, { "plan80", "pl80gzn.bin", 0x7ff }, { "votrtnt", "cn49752n.bin", 3 },
		{ "bob85", "bob85.rom", 0x2ff }, { "mk14", "scios.bin", 1 }, { "zexall", "zex.bin", 0x100 },
		{ "ht68k", "ht68k-u3.bin", 0x3fff }, { "vcc", "vcc-engl.bin", 0x20 }, { "rvoicepc", "rv_pc.bin", 0x8001 },
		{ "micronic", "monitor2.bin", 0x10 }, { "mod8", "mon8.007", 0xff },
	};
	for (const auto &row : rows)
	{
		temp_dir dir;
		sys_write_rom_set(dir, row.system, {});
		ASSERT_TRUE(dir.write(std::string(row.system) + "/" + row.file, std::string(row.length, '\xea')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(row.system) + " -rompath . -nothrottle -video none -nosound "
		                                                                         "-seconds_to_run 1", &status);
		EXPECT_NE(out.find(std::string(row.file) + " WRONG LENGTH"), std::string::npos) << row.system << ": " << out;
		EXPECT_TRUE(WIFEXITED(status)) << row.system << ": " << out;
	}
}

} // namespace
