// The boards on the generic terminal and the teleprinter: the polled port
// pair's key latch and status, the word and byte ports that print, the
// boards that start at their ROM or from its copy in RAM, the ZEXALL output
// registers, the HT68k's DUART receive FIFO and the MOD-8's bit-serial
// teleprinter.
#include "boardroms.h"
#include "i8008code.h"
#include "systest.h"

#include "drux/machine/terminal.h"
#include "drux/devices/flopdrv.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

std::string text_at(sys_machine &m, const char *tag, int row, int length)
{
	running_device *term = machine_find_device(m, tag);
	std::string s;
	for (int column = 0; term != nullptr && column < length; column++)
		s += char(terminal_char_at(term, column, row));
	return s;
}

TEST(TermBoards, Records)
{
	const uint32_t skeleton = GAME_NOT_WORKING | GAME_NO_SOUND;
	const struct
	{
		const char *name, *parent;
		uint32_t flags;
		std::vector<std::string> words;
	} rows[] = {
		{ "pimps", "0", skeleton, { "PIMPS", "pimps.bin" } },
		{ "sage2", "0", skeleton, { "Sage II", "sage2.u17", "Sage Technology" } },
		{ "zexall", "0", GAME_NO_SOUND, { "ZEXALL Z80 instruction set exerciser (modified for DRUX)", "zex.bin", "2009" } },
		{ "horizon", "0", skeleton, { "Horizon (DD drive)", "horizon.bin", "NorthStar" } },
		{ "horizsd", "horizon", skeleton, { "Horizon (SD drive)", "horizon-sd.bin" } },
		{ "vector1", "horizon", skeleton, { "Vector 1+ (DD drive)", "Vector Graphic" } },
		{ "tricep", "0", skeleton, { "Tricep", "tri2.4_even.u36", "Morrow Designs" } },
		{ "vector4", "0", skeleton, { "Vector 4", "vg-zcb50.bin", "mfdc.bin", "ver 4.0c" } },
		{ "dual68", "0", skeleton, { "Dual Systems 68000", "dual_sio4.bin", "2 * 2KB" } },
		{ "swtpc", "0", skeleton, { "SWTPC 6800", "mikbug.bin", "SWTBUG" } },
		{ "md2", "0", skeleton, { "Micro Decision MD-2", "md2-23.bin", "v1.3b" } },
		{ "md3", "md2", skeleton, { "Micro Decision MD-3", "md3-31.bin" } },
		{ "ht68k", "0", GAME_NO_SOUND, { "TinyGiant HT68k", "ht68k-u3.bin", "Hawthorne Technologies" } },
		{ "mod8", "0", GAME_NO_SOUND, { "MOD-8", "mon8.007", "Microsystems International Ltd." } },
	};
	for (const auto &r : rows)
		sys_expect_record(r.name, r.parent, r.flags, r.words);
}

// The polled pair: the stand-in prints "Hi" through the data port; the
// status reads 1, then 3 from a key until one read of the data port.
TEST(TermBoards, PolledPortPairLatchesAKey)
{
	const struct
	{
		const char *system, *file;
		asm_target  target;
		unsigned    org, data, status;
	} rows[] = { { "pimps", "pimps.bin", ASM_8080, 0xf000, 0xf0, 0xf1 },
		         { "vector4", "vg40cl_ihl.bin", ASM_Z80, 0xe000, 0x02, 0x03 },
		         { "md2", "md2-13.bin", ASM_Z80, 0x0000, 0xfc, 0xfd } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		const std::string data = std::to_string(r.data);
		sys_setup how;
		how.roms[r.file] = sys_assemble(r.target, "        org " + std::to_string(r.org) + "\n        ld a,'H'\n        out (" + data + "),a\n        ld a,'i'\n"
		                                          "        out (" + data + "),a\nidle:   jp idle\n", r.org);
		sys_machine m(r.system, how);
		m.run_frames(20);
		EXPECT_EQ(text_at(m, TERMINAL_TAG, 0, 3), "Hi ");
		EXPECT_EQ(sys_in(m, r.status), 1);
		m.press(ITEM_ID_Q);
		m.run_frames(2);
		EXPECT_EQ(sys_in(m, r.status), 3);
		EXPECT_EQ(sys_in(m, r.status), 3);
		EXPECT_EQ(sys_in(m, r.data), 'q');
		EXPECT_EQ(sys_in(m, r.status), 1);
		EXPECT_EQ(sys_in(m, r.data), 0);
	}
}

// Word ports print their high byte, the SWTPC's byte port the byte.
TEST(TermBoards, WordAndBytePortsPrint)
{
	const std::string tricep = R"(
	.long 0x8000
	.long start
start:
	move.w #0x4100,0xff0028
	move.w 0xff0028,0x1000
idle:	bra.s idle
)";
	const std::string dual68 = R"(
	.long 0x8000
	.long start
start:
	move.w #0x4243,0x7f0000
	move.w #0x4300,0x7f0000
	move.b #0x4b,0x1000
idle:	bra.s idle
)";
	{
		const std::vector<uint8_t> image = sys_assemble(ASM_M68000, tricep);
		sys_setup how;
		how.roms = { { "tri2.4_odd.u37", rom_lane(image, 0, 2) }, { "tri2.4_even.u36", rom_lane(image, 1, 2) } };
		sys_machine m("tricep", how);
		m.run_frames(2);
		EXPECT_EQ(text_at(m, TERMINAL_TAG, 0, 2), "A ");
		EXPECT_EQ(memory_read_word_16be(m.program(), 0x1000), 0xffff) << "the port reads all ones";
	}
	{
		const std::vector<uint8_t> image = sys_assemble(ASM_M68000, dual68);
		sys_setup how;
		how.roms = { { "dual_cpu68000_2.bin", rom_lane(image, 0, 2) }, { "dual_cpu68000_1.bin", rom_lane(image, 1, 2) } };
		sys_machine m("dual68", how);
		m.run_frames(2);
		EXPECT_EQ(text_at(m, TERMINAL_TAG, 0, 3), "BC ");
		EXPECT_EQ(memory_read_byte_16be(m.program(), 0x1000), 0x4b) << "running from the copy in RAM";
	}
	{
		const std::vector<uint8_t> rom = sys_assemble(ASM_6800, R"(
        * = $e000
start   ldaa #'S'
        staa $8005
        ldaa #'W'
        staa $8005
        staa $a07f
idle    bra idle
        * = $e3fe
        dw start
)", 0xe000);
		sys_machine m("swtpc", sys_setup{ {}, {}, { { "swtbug.bin", rom } } });
		m.run_frames(2);
		EXPECT_EQ(text_at(m, TERMINAL_TAG, 0, 3), "SW ");
		EXPECT_EQ(sys_peek(m, 0xa07f), 'W');
	}
}

// The Horizon family starts at its ROM; the Sage II from its ROM's copy in
// RAM.
TEST(TermBoards, BoardsStartWhereTheirResetSays)
{
	const struct
	{
		const char *system, *file;
		unsigned    org;
	} rows[] = { { "horizon", "horizon.bin", 0xe800 }, { "vector1", "horizon.bin", 0xe800 },
		         { "horizsd", "horizon-sd.bin", 0xe900 } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		// the RAM below is 0 (NOP): only a start at the ROM skips the first store
		const std::string source = "        org " + std::to_string(r.org) +
		                           "\n        ld a,'K'\n        ld (1001h),a\nidle:   jr idle\n";
		sys_machine m(r.system, sys_setup{ {}, {}, { { r.file, sys_assemble(ASM_Z80, source, r.org) } } });
		sys_poke(m, 0x1000, 0x11);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0x1001), 'K');
		EXPECT_EQ(sys_peek(m, 0xea00), 0xff) << "nothing between ROM and RAM";
	}
	const std::vector<uint8_t> image = sys_assemble(ASM_M68000, "\t.long 0x8000\n\t.long start\nstart:\n"
	                                                            "\tmove.b #0x4f,0x7ffff\nidle:\tbra.s idle\n");
	sys_setup how;
	how.roms = { { "sage2.u18", rom_lane(image, 0, 2) }, { "sage2.u17", rom_lane(image, 1, 2) } };
	sys_machine m("sage2", how);
	m.run_frames(2);
	EXPECT_EQ(memory_read_byte_16be(m.program(), 0x7ffff), 'O');
	EXPECT_EQ(memory_read_byte_16be(m.program(), 0xfe0001), image[1]) << "the ROM itself";
}

// Unmapped reads give 0xFF on every board's map, byte and word alike.
TEST(TermBoards, UnmappedReadsGiveFf)
{
	const struct { const char *system; int space; offs_t address; const char *cpu = "maincpu"; } rows[] = {
		{ "sage2", ADDRESS_SPACE_PROGRAM, 0x100000 }, { "sage2", ADDRESS_SPACE_PROGRAM, 0xff0000 },
		{ "tricep", ADDRESS_SPACE_PROGRAM, 0x100000 }, { "tricep", ADDRESS_SPACE_PROGRAM, 0xff002a },
		{ "dual68", ADDRESS_SPACE_PROGRAM, 0x010000 }, { "dual68", ADDRESS_SPACE_PROGRAM, 0x7f0000 },
		{ "dual68", ADDRESS_SPACE_IO, 0x00, "siocpu" }, { "dual68", ADDRESS_SPACE_IO, 0xff, "siocpu" },
		{ "ht68k", ADDRESS_SPACE_PROGRAM, 0x100000 }, { "ht68k", ADDRESS_SPACE_PROGRAM, 0xe10000 },
		{ "zexall", ADDRESS_SPACE_IO, 0x00 }, { "zexall", ADDRESS_SPACE_IO, 0xfe },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + " " + std::to_string(r.address));
		sys_setup how;
		for (const sys_rom_file &f : sys_rom_set(driver_find_by_name(r.system)))
			how.roms[f.name] = std::vector<uint8_t>(f.length, 0);
		sys_machine m(r.system, how);
		address_space *space = device_get_space(machine_find_device(m, r.cpu), r.space);
		ASSERT_NE(space, nullptr);
		if (space->dbits == 16)
		{
			EXPECT_EQ(memory_read_word_16be(space, r.address), 0xffff);
			EXPECT_EQ(memory_read_byte_16be(space, r.address + 1), 0xff);
		}
		else
			EXPECT_EQ(memory_read_byte_8le(space, r.address), 0xff);
	}
}

// ZEXALL: a byte per changed request on standard output and the terminal,
// nothing for a repeated request; the reset copies exactly the 0x2289 bytes
// of "romcode".
TEST(Zexall, PrintsAByteForEachNewRequest)
{
	std::vector<uint8_t> image = sys_assemble(ASM_Z80, R"(
        org 0
        ld sp,0f000h
        ld hl,text
next:   ld a,(hl)
        or a
        jr z,done
        ld (0ffffh),a
        inc hl
        ld a,(hl)
        ld (0fffeh),a
        inc hl
        ld a,(0fffdh)
        jr next
done:   ld a,(0fffdh)
        ld (8000h),a
idle:   jr idle
text:   db 'Z',1, 'e',2, 'x',2, 'x',2, '!',7, 0
)");
	ASSERT_FALSE(image.empty());
	image.resize(0x2289, 0x5a);
	testing::internal::CaptureStdout();
	std::string printed;
	{
		sys_machine m("zexall", sys_setup{ {}, {}, { { "zex.bin", image } } });
		m.run_frames(2);
		printed = testing::internal::GetCapturedStdout();
		EXPECT_EQ(text_at(m, TERMINAL_TAG, 0, 4), "Ze! ");
		EXPECT_EQ(sys_peek(m, 0x8000), 3) << "acknowledged three times";
		EXPECT_EQ(sys_peek(m, 0x2288), 0x5a) << "the region's last byte";
		EXPECT_EQ(sys_peek(m, 0x2289), 0x00) << "nothing copied past the region";
	}
	EXPECT_EQ(printed, "Ze!");
}

// The HT68k's keys go into channel A's receive FIFO: the fourth typed
// before the first is read is lost with the overflow logged.
TEST(Ht68k, FourthUnreadKeyOverflowsTheFifo)
{
	// enable channel A's receiver (CRA, register 2 on the odd lane)
	const std::vector<uint8_t> image = sys_assemble(ASM_M68000, "\t.long 0x8000\n\t.long start\nstart:\n"
	                                                            "\tmove.b #0x01,0xe80005\nidle:\tbra.s idle\n");
	sys_setup how;
	how.roms = { { "ht68k-u4.bin", rom_lane(image, 0, 2) }, { "ht68k-u3.bin", rom_lane(image, 1, 2) } };
	sys_machine m("ht68k", how);
	m.run_frames(2);
	m.clear_log();
	for (input_item_id key : { ITEM_ID_A, ITEM_ID_B, ITEM_ID_C, ITEM_ID_D })
	{
		m.press(key);
		m.run_frames(2);
		m.release_all();
		m.run_frames(2);
	}
	EXPECT_NE(m.log().find("68681: FIFO overflow\n"), std::string::npos) << m.log();
	address_space *s = m.program();
	EXPECT_NE(memory_read_byte_16be(s, 0xe80003) & 0x10, 0) << "overrun";
	std::string got;
	for (int i = 0; i < 4; i++)
		got += char(memory_read_byte_16be(s, 0xe80007));
	EXPECT_EQ(got.substr(0, 3), "abc");
	EXPECT_EQ(got.find('d'), std::string::npos) << "the fourth key is lost";
	// the mirror through 0xFF00
	EXPECT_EQ(memory_read_byte_16be(s, 0xe8ff03) & 0x01, 0) << "nothing waiting";
}

// A received key raises level 3 once, autovectored; the handler reads it.
TEST(Ht68k, ReceivedKeyInterruptsAtLevel3)
{
	const std::vector<uint8_t> image = sys_assemble(ASM_M68000, R"(
	.long 0x8000
	.long start
	.org 0x6c
	.long handler
start:
	move.b #0x01,0xe80005
	move.b #0x02,0xe8000b
	move.w #0x2000,%sr
idle:	bra.s idle
handler:
	addq.b #1,0x1000
	move.b 0xe80007,0x1001
	rte
)");
	ASSERT_FALSE(image.empty());
	sys_setup how;
	how.roms = { { "ht68k-u4.bin", rom_lane(image, 0, 2) }, { "ht68k-u3.bin", rom_lane(image, 1, 2) } };
	sys_machine m("ht68k", how);
	m.run_frames(2);
	EXPECT_EQ(memory_read_byte_16be(m.program(), 0x1000), 0);
	for (input_item_id key : { ITEM_ID_X, ITEM_ID_Y })
	{
		m.press(key);
		m.run_frames(2);
		m.release_all();
		m.run_frames(2);
	}
	EXPECT_EQ(memory_read_byte_16be(m.program(), 0x1000), 2) << "one interrupt a key";
	EXPECT_EQ(memory_read_byte_16be(m.program(), 0x1001), 'y');
}

// The DUART's output port selects the HT68k's drive: bit 7 low drive 0,
// and with bits 4-7 all high none, so a restore moves no head (the
// controller first ends the restore of its reset).
TEST(Ht68k, OutputPortBitsFourToSevenHighSelectNoDrive)
{
	const std::vector<uint8_t> image = sys_assemble(ASM_M68000, R"(
	.long 0x8000
	.long start
start:
wait0:	btst #0,0xe00001
	bne.s wait0
	move.b #0x80,0xe8001d
	move.b #10,0xe00007
	move.b #0x10,0xe00001
wait1:	btst #0,0xe00001
	bne.s wait1
	move.b #0x80,0xe8001f
	move.b #0x00,0xe00001
wait2:	btst #0,0xe00001
	bne.s wait2
	move.b #1,0x1000
idle:	bra.s idle
)");
	ASSERT_FALSE(image.empty());
	sys_setup how;
	how.roms = { { "ht68k-u4.bin", rom_lane(image, 0, 2) }, { "ht68k-u3.bin", rom_lane(image, 1, 2) } };
	sys_machine m("ht68k", how);
	m.run_frames(60);
	ASSERT_EQ(memory_read_byte_16be(m.program(), 0x1000), 1) << "both commands ended";
	EXPECT_EQ(floppy_drive_get_current_track(machine_find_device(m, "floppy0")), 10)
	    << "the restore reached no drive";
	EXPECT_EQ(memory_read_byte_16be(m.program(), 0xe00003), 0) << "the track register restored";
}

// MOD-8: ten output bits make a character from bits 8-14 of the register
// before the tenth shift; a typed key interrupts and reads back inverted.
TEST(Mod8, TeleprinterTakesBitsAndGivesKeys)
{
	// an 8008 stand-in: store 0x5A at 0x700 and halt; the key's interrupt
	// runs the acknowledge's 0xC0 (a no-op) and goes on after the halt
	const std::vector<uint8_t> program = i8008_checked_bytes(0, {
		{ { 0x06, 0x5a }, "lai 5a" },
		{ { 0x2e, 0x07 }, "lhi 07" },
		{ { 0x36, 0x00 }, "lli 00" },
		{ { 0xf8 }, "lma" },
		{ { 0x00 }, "hlt" },
		{ { 0x06, 0x77 }, "lai 77" },
		{ { 0xf8 }, "lma" },
		{ { 0x00 }, "hlt" },
	});
	sys_machine m("mod8", sys_setup{ {}, {}, { { "mon8.001", program } } });
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x700), 0x5a);

	auto send = [&](unsigned bits) {   // bit i is the i-th bit sent
		sys_out(m, 0x0b, 0);
		for (int i = 0; i < 10; i++)
			sys_out(m, 0x0a, uint8_t((bits >> i) & 1));
	};
	// bits 1-7 are the character; bits 0, 8 and 9 are not
	send(0x301 | ('O' << 1));
	send(0x000 | ('K' << 1));
	EXPECT_EQ(text_at(m, TELEPRINTER_TAG, 0, 3), "OK ");
	// nine bits make nothing; the start clears the count
	for (int i = 0; i < 9; i++)
		sys_out(m, 0x0a, 1);
	sys_out(m, 0x0b, 0);
	for (int i = 0; i < 9; i++)
		sys_out(m, 0x0a, 1);
	EXPECT_EQ(text_at(m, TELEPRINTER_TAG, 0, 3), "OK ");
	sys_out(m, 0x0a, 1);
	EXPECT_EQ(text_at(m, TELEPRINTER_TAG, 0, 3), "OK\x7f");

	m.press(ITEM_ID_A);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x700), 0x77) << "resumed after the halt";
	unsigned got = 0;
	for (int i = 0; i < 8; i++)
		got |= unsigned(sys_in(m, 0) & 1) << i;
	EXPECT_EQ(got, unsigned(uint8_t(~'a')));
	EXPECT_EQ(sys_in(m, 0), 0) << "shifted out";
}

// The driver's variables are the machine's own, in its pool: nine bits sent
// to one machine leave a second one's count at zero.
TEST(Mod8, StateIsEachMachinesOwn)
{
	for (int run = 0; run < 2; run++)
	{
		sys_machine m("mod8", sys_setup{ {}, {}, { { "mon8.001", std::vector<uint8_t>(0x100, 0x00) } } });   // HLT
		EXPECT_GT(sys_driver_state_size(m), 0u) << run;
		for (int i = 0; i < (run == 0 ? 9 : 10); i++)
			sys_out(m, 0x0a, uint8_t(('K' << 1) >> i & 1));
		EXPECT_EQ(text_at(m, TELEPRINTER_TAG, 0, 1), run == 0 ? " " : "K") << run;
	}
}

} // namespace
