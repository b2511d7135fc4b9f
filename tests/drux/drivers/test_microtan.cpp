// test_microtan.cpp - the Microtan 65 on a monitor of ours (ca65) in
// "tanbug.rom": its register and joystick checks through sysrun, the key
// codes it takes by IRQ and their repeat timing, the caps lamp, chunky and
// character cells on the screen, the NMI pulse, the memory size switch at
// reset, tape input to VIA 0's CB2, and the snapshot and hex loaders with
// their refusals.
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/microtan.h"
#include "drux/formats/m65_snqk.h"
#include "drux/image.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr offs_t STATUS = 0x0080;   // DE B0 61 after it
// Eight-bit counter bumped once by each key IRQ. It wraps at 256, so tests compare it with an
// earlier reading or start from the zero the monitor stores at reset.
constexpr offs_t KEY_COUNT = 0x0010;
constexpr offs_t NMI_COUNT = 0x0011;
constexpr offs_t KEY_CODES = 0x0020;   // the last 16 codes, by KEY_COUNT mod 16

// At reset: the status protocol, 0xBFF1, 0xBFF2 and 0xBFFE read 0xFF,
// VIA 0 port A reads "JOY" as 0xFF; then a loop with IRQs on. The IRQ
// takes the key code from 0xBFF3 and acknowledges it at 0xBFF0; the NMI
// counts.
const char *const MONITOR = R"(status = $80
count	= $10
nmis	= $11
codes	= $20
	.org $fc00
reset:	sei
	cld
	ldx #$ff
	txs
	lda #$de
	sta status+1
	lda #$b0
	sta status+2
	lda #$61
	sta status+3
	lda #$80
	sta status
	lda #0
	sta count
	sta nmis
	ldx #1
	lda $bff1
	cmp #$ff
	bne done
	lda $bff2
	cmp #$ff
	bne done
	lda $bffe
	cmp #$ff
	bne done
	lda #0
	sta $bfc3
	lda $bfc1
	cmp #$ff
	bne done
	ldx #0
done:	stx status
	cli
loop:	jmp loop
irq:	pha
	txa
	pha
	lda count
	and #$0f
	tax
	lda $bff3
	sta codes,x
	inc count
	sta $bff0
	pla
	tax
	pla
	rti
nmi:	inc nmis
	rti
	.res $fffa-*, $ff
	.word nmi, reset, irq
)";

// Both factors are odd, so within a byte no two of the 16 rows of a glyph are equal, and two codes
// below 128 differ in every row. A wrong glyph or a shifted row therefore can't match by chance.
// Code 0x41, row 2: 195 + 34 + 1 = 230, or 0xE6.
uint8_t glyph_row(int code, int row) { return uint8_t(code * 3 + row * 17 + 1); }

std::map<std::string, std::vector<uint8_t>> microtan_roms()
{
	// 128 characters of 16 rows, one byte a row: 0x800 bytes, with row r of character c at c * 16
	// + r.
	std::vector<uint8_t> charset(0x800);
	for (int c = 0; c < 128; c++)
		for (int r = 0; r < 16; r++)
			charset[size_t(c * 16 + r)] = glyph_row(c, r);
	return { { "tanbug.rom", sys_assemble(ASM_6502, MONITOR, 0xfc00) }, { "charset.rom", charset } };
}

sys_setup microtan_setup()
{
	sys_setup how;
	how.roms = microtan_roms();
	return how;
}

// Reads go through the machine's address space and can have side effects: reading 0xBFF0 switches
// to chunky mode, and the cell test below relies on that. Use the region pointer where RAM has to
// be looked at directly.
uint8_t peek(sys_machine &m, offs_t a) { return sys_peek(m, a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { sys_poke(m, a, d); }

uint64_t reg(sys_machine &m, int r) { return device_get_info_int(m.cpu(), CPUINFO_REGISTER + r); }

// A machine past the monitor's reset code. STATUS holds 0x80 while the checks run, then 1 if one
// failed or 0 if all passed, so a monitor that never finished is caught too. The expectation
// doesn't stop the test that follows.
struct booted
{
	sys_machine m;
	explicit booted(const sys_setup &how = microtan_setup()) : m("microtan", how)
	{
		m.run_frames(3);
		EXPECT_EQ(peek(m, STATUS), 0) << "the monitor's checks failed";
	}
};

// Keys held for a frame each in turn, then all released: the codes the
// monitor received.
std::vector<uint8_t> codes_after(sys_machine &m, const std::vector<input_item_id> &keys, int frames = 2)
{
	// Codes are counted from here, so earlier key presses in the same test don't matter.
	const uint8_t before = peek(m, KEY_COUNT);
	for (input_item_id key : keys)
	{
		// Keys stay down while the next one is added. A modifier must therefore come before the
		// key it changes, as in { LSHIFT, 1 }.
		m.press(key);
		m.run_frames(1);
	}
	// The default of two frames lets the last key's IRQ arrive but stays far below the 30 frames
	// after which a held key repeats.
	m.run_frames(frames);
	m.release_all();
	// Key rows settle one change per frame, so the releases get a frame for each key and two to
	// spare before the next press.
	m.run_frames(keys.size() + 2);
	std::vector<uint8_t> codes;
	// The index is a byte, so it wraps along with the counter: from 0xFE to 0x01 it visits 0xFE,
	// 0xFF and 0x00, which are slots 14, 15 and 0. More than 16 codes in one call would overwrite
	// the oldest.
	for (uint8_t i = before; i != peek(m, KEY_COUNT); i++)
		codes.push_back(peek(m, KEY_CODES + (i & 0x0f)));
	return codes;
}

// Caps lock toggles, and the lamp is expected dark afterwards, so this must be called with caps
// lock on, as it is after boot. A failed ASSERT leaves this helper but not the calling test.
void caps_off(sys_machine &m)
{
	EXPECT_TRUE(codes_after(m, { ITEM_ID_CAPSLOCK }).empty()) << "caps lock alone sends nothing";
	ASSERT_EQ(output_read_indexed_value("led", 1), 0) << "the lamp follows caps lock";
}

TEST(Microtan, Record)
{
	sys_expect_record("microtan", "0", 0,
	                  { "tanbug.rom", "c8221d9e", "charset.rom", "3b3c5360", "tanex_e2.rom", "Memory size" });
}

TEST(Microtan, SysrunPassesTheMonitorsChecks)
{
	// The monitor's status bytes sit at 0x0080, hence -status 80. The ROM set is written to a
	// temporary directory, which serves as the ROM path.
	temp_dir dir;
	sys_write_rom_set(dir, "microtan", microtan_roms());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "microtan -rompath . -status 80"));
}

TEST(Microtan, HeldKeySendsAtOnceAfterThirtyFramesThenEveryFive)
{
	booted b;
	sys_machine &m = b.m;
	EXPECT_EQ(output_read_indexed_value("led", 1), 1) << "caps lock starts on";
	caps_off(m);
	m.run_frames(10);
	EXPECT_EQ(peek(m, KEY_COUNT), 0) << "no key, no event";

	m.press(ITEM_ID_A);
	// Frames in which the counter moved. The first one depends on when the key scan and the IRQ
	// fall, so the later ones are checked relative to it.
	std::vector<int> sent;
	for (int frame = 0; frame < 50; frame++)
	{
		const uint8_t before = peek(m, KEY_COUNT);
		m.run_frames(1);
		if (peek(m, KEY_COUNT) != before)
			sent.push_back(frame);
	}
	ASSERT_FALSE(sent.empty());
	const int first = sent[0];
	// The 50 frames hold four repeats if the first code comes by frame 4: with first = 1 the codes
	// fall at 1, 31, 36, 41 and 46. The next would come at first + 50, after the loop.
	EXPECT_EQ(sent, (std::vector<int>{ first, first + 30, first + 35, first + 40, first + 45 }));
	// The code is ASCII with bit 7 set: 0xE1 is 0x61, a small "a", since caps lock was turned off.
	EXPECT_EQ(peek(m, KEY_CODES), 0xe1);
	const uint8_t count = peek(m, KEY_COUNT);
	m.release_all();
	// Longer than the 30-frame delay, so a repeat left running would show up.
	m.run_frames(40);
	EXPECT_EQ(peek(m, KEY_COUNT), count) << "the release sent something";
}

TEST(Microtan, ModifiersChooseTheCodeTable)
{
	booted b;
	sys_machine &m = b.m;
	struct key_case
	{
		const char *what;
		bool caps;
		std::vector<input_item_id> keys;
		std::vector<uint8_t> codes;
	};
	const key_case cases[] = {
		{ "caps A", true, { ITEM_ID_A }, { 0xc1 } },
		{ "caps shift 1", true, { ITEM_ID_LSHIFT, ITEM_ID_1 }, { 0xa1 } },
		{ "caps ctrl M", true, { ITEM_ID_LCONTROL, ITEM_ID_M }, { 0x8d } },
		{ "ctrl M", false, { ITEM_ID_LCONTROL, ITEM_ID_M }, { 0x8d } },
		{ "ctrl shift 2: NUL", false, { ITEM_ID_LCONTROL, ITEM_ID_RSHIFT, ITEM_ID_2 }, { 0x80 } },
		{ "ctrl shift 6", false, { ITEM_ID_LCONTROL, ITEM_ID_LSHIFT, ITEM_ID_6 }, { 0x9e } },
		{ "shift A", false, { ITEM_ID_LSHIFT, ITEM_ID_A }, { 0xc1 } },
		{ "keypad 9, no modifier", false, { ITEM_ID_9_PAD }, { 0xb9 } },
	};
	// Tracks the lamp between cases. caps_off can only turn caps lock off, so the cases that want
	// it on have to come first in the table.
	bool caps = true;
	for (const key_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		if (c.caps != caps)
		{
			caps_off(m);
			caps = c.caps;
		}
		EXPECT_EQ(codes_after(m, c.keys), c.codes);
	}
}

TEST(Microtan, RowsSettleOneChangePerFrame)
{
	booted b;
	sys_machine &m = b.m;
	caps_off(m);
	// Q (row 2) and A (row 4) in one frame: row 4 first, row 2 a frame later
	m.press(ITEM_ID_Q);
	m.press(ITEM_ID_A);
	// Waits up to three frames for the first code instead of assuming a fixed delay, and stops as
	// soon as it arrives so that the second key can still be seen one frame later.
	for (int i = 0; i < 3 && peek(m, KEY_COUNT) == 0; i++)
		m.run_frames(1);
	EXPECT_EQ(peek(m, KEY_COUNT), 1);
	EXPECT_EQ(peek(m, KEY_CODES), 0xe1);
	m.run_frames(1);
	EXPECT_EQ(peek(m, KEY_COUNT), 2);
	EXPECT_EQ(peek(m, KEY_CODES + 1), 0xf1);
	m.release_all();
	m.run_frames(3);
	// W released and E pressed in one frame (row 2): only E is sent
	m.press(ITEM_ID_W);
	// Sends W as the third code. E then becomes the fourth, and a count of 4 shows that releasing
	// W sent nothing.
	m.run_frames(2);
	m.press(ITEM_ID_W, false);
	m.press(ITEM_ID_E);
	m.run_frames(3);
	m.release_all();
	m.run_frames(3);
	ASSERT_EQ(peek(m, KEY_COUNT), 4);
	EXPECT_EQ(peek(m, KEY_CODES + 2), 0xf7);
	EXPECT_EQ(peek(m, KEY_CODES + 3), 0xe5);
	// a modifier alone ends the repeat
	m.press(ITEM_ID_A);
	// Ten frames send A once, as the fifth code. Without the shift, the repeat would start 30
	// frames after that and fall inside the next 40.
	m.run_frames(10);
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(40);
	m.release_all();
	m.run_frames(2);
	EXPECT_EQ(peek(m, KEY_COUNT), 5) << "shift alone kept the A repeating";
}

// Cell 0 drawn from the frame: 16 rows of 8 pixels, set bits.
std::vector<uint8_t> cell_rows(sys_machine &m, int cell)
{
	// A frame has to run first, so that bytes just poked are drawn before the picture is taken.
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	std::vector<uint8_t> rows;
	// A picture of another size gives no rows. The caller's comparison then fails instead of
	// reading pixels at wrong places.
	if (frame.width != 256 || frame.height != 256)
		return rows;
	for (int y = 0; y < 16; y++)
	{
		// Cells lie 32 to a line, 8 by 16 pixels each: cell 0x40 starts at x = 0, y = 32 and cell
		// 511 at x = 248, y = 240. The leftmost pixel becomes bit 7, and any colour but black
		// counts as set.
		uint8_t bits = 0;
		for (int x = 0; x < 8; x++)
			if ((frame.at((cell % 32) * 8 + x, (cell / 32) * 16 + y) & 0xffffff) != 0)
				bits = uint8_t(bits | (0x80 >> x));
		rows.push_back(bits);
	}
	return rows;
}

std::vector<uint8_t> glyph(int code)
{
	std::vector<uint8_t> rows;
	for (int r = 0; r < 16; r++)
		rows.push_back(glyph_row(code, r));
	return rows;
}

TEST(Microtan, CellsShowChunkyBlocksOrCharacters)
{
	booted b;
	sys_machine &m = b.m;
	const std::vector<uint8_t> top_half = { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0 };
	// Read for its side effect: it turns chunky mode on for the cells written from here on. The
	// write to 0xBFF3 below turns it off again.
	peek(m, 0xbff0);
	// Screen memory starts at 0x0200, so this is cell 5. In chunky mode each bit lights a block 4
	// pixels wide and 4 high, so bits 0-3 fill the upper eight rows.
	poke(m, 0x0205, 0x0f);
	EXPECT_EQ(cell_rows(m, 5), top_half);
	poke(m, 0xbff3, 0);
	EXPECT_EQ(cell_rows(m, 5), top_half) << "a cell keeps the mode it was written in";
	// The value doesn't change here, but the cell's mode does. A write handler that skipped equal
	// bytes would leave the old blocks on the screen.
	poke(m, 0x0205, 0x0f);
	EXPECT_EQ(cell_rows(m, 5), glyph(0x0f)) << "the same byte again in character mode";
	// Bit 7 isn't part of the character number: 0xC1 shows glyph 0x41.
	poke(m, 0x0240, 0xc1);
	EXPECT_EQ(cell_rows(m, 0x40), glyph(0x41));
	peek(m, 0xbffc);   // 0xBFF0's mirror
	poke(m, 0x03ff, 0x96);   // bits 1, 2, 4, 7
	// Blocks run left to right, then down: even bits on the left, odd ones on the right. Bit 1
	// gives 0x0F in rows 0-3, bit 2 0xF0 in rows 4-7, bit 4 0xF0 in rows 8-11 and bit 7 0x0F in
	// rows 12-15.
	const std::vector<uint8_t> blocks = { 0x0f, 0x0f, 0x0f, 0x0f, 0xf0, 0xf0, 0xf0, 0xf0,
		                                  0xf0, 0xf0, 0xf0, 0xf0, 0x0f, 0x0f, 0x0f, 0x0f };
	EXPECT_EQ(cell_rows(m, 511), blocks);
}

TEST(Microtan, SystemRegistersDecodeTwoAddressBits)
{
	booted b;
	sys_machine &m = b.m;
	microtan_state *s = microtan_get_state(m);
	// Set directly, with no key pressed. Addresses ending in binary 11 read it back, so 0xBFF7
	// acts as 0xBFF3.
	s->keyboard_byte = 0xb5;
	for (offs_t a : { 0xbff1, 0xbff2, 0xbff5, 0xbffe })
		EXPECT_EQ(peek(m, a), 0xff) << std::hex << a;
	EXPECT_EQ(peek(m, 0xbff7), 0xb5);
	EXPECT_EQ(peek(m, 0xbfc1), 0xff) << "JOY through VIA 0 port A";
	// The acknowledge clears bit 7 and keeps the rest: 0xB5 becomes 0x35.
	poke(m, 0xbff4, 0);
	EXPECT_EQ(s->keyboard_byte, 0x35) << "0xBFF4 acknowledges as 0xBFF0";
}

TEST(Microtan, WritingBff1PulsesNmiEightCyclesLater)
{
	booted b;
	sys_machine &m = b.m;
	poke(m, 0xbff1, 0);
	m.run_cycles(5);
	EXPECT_EQ(peek(m, NMI_COUNT), 0) << "before 8 cycles";
	// Leaves time for the pulse itself, the CPU's interrupt entry and the handler's INC.
	m.run_cycles(30);
	EXPECT_EQ(peek(m, NMI_COUNT), 1);
	poke(m, 0xbff1, 0);
	// The second write comes while the first pulse is still pending. Both must be delivered, so a
	// single timer restarted by each write would fail here.
	m.run_cycles(3);
	poke(m, 0xbff1, 0);
	m.run_cycles(80);
	EXPECT_EQ(peek(m, NMI_COUNT), 3) << "two writes, two pulses";
}

TEST(Microtan, MemorySizeTakesEffectAtReset)
{
	booted b;
	sys_machine &m = b.m;
	const struct { uint32_t setting; bool at_0400, at_2000, at_bbff; } cases[] = {
		{ 1, true, false, false },
		{ 2, true, true, true },
		{ 0, false, false, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.setting);
		ASSERT_TRUE(sys_set_field(m, "DSW", 0x03, c.setting));
		// The switch is read at reset, so the new setting is in force only after this and the
		// frames that follow.
		soft_reset(m, nullptr, 0);
		m.run_frames(2);
		for (const auto &at : { std::make_pair(offs_t(0x0400), c.at_0400), std::make_pair(offs_t(0x2000), c.at_2000),
		                        std::make_pair(offs_t(0xbbff), c.at_bbff) })
		{
			poke(m, at.first, 0x5a);
			// A second, different value, so that reading 0xA5 back shows that the address really
			// takes writes and keeps the latest.
			poke(m, at.first, 0xa5);
			EXPECT_EQ(peek(m, at.first) == 0xa5, at.second) << std::hex << at.first;
		}
	}
}

TEST(Microtan, TapeEdgesReachVia0Cb2)
{
	// 1,200 Hz square wave at 48 kHz: 20 samples high, 20 low
	std::vector<int16_t> wave;
	for (int i = 0; i < 48000; i++)
		wave.push_back((i / 20) % 2 ? -20000 : 20000);
	sys_setup how = microtan_setup();
	how.media.push_back({ "cassette", "tone.wav", sys_wav_file(wave, 48000) });
	booted b(how);
	sys_machine &m = b.m;
	// This address is register 12 of the VIA, the peripheral control register. The CB2 flag is bit
	// 3 of register 13 at 0xBFCD, and writing a 1 there clears it.
	poke(m, 0xbfcc, 0x40);   // CB2 input, rising edge
	int edges = 0;
	for (int i = 0; i < 60; i++)
	{
		poke(m, 0xbfcd, 0x08);
		// Half a period of the tone, so a step sees one rise at most, and about every second step
		// sees one. 60 steps last 25 ms, which makes 30 rises; the limits allow two either way.
		m.run_cycles(313);   // 1/2400 s
		if (peek(m, 0xbfcd) & 0x08)
			edges++;
	}
	EXPECT_GE(edges, 28) << "each rise of the 1,200 Hz tone flags CB2";
	EXPECT_LE(edges, 32);
}

/* ----- snapshots and hex files ----- */

std::string m65_file(uint16_t ram_top)
{
	// ram_top is the last RAM address, not a length: the file holds ram_top + 1 RAM bytes after a
	// 4-byte header. Everything behind them is placed relative to n, starting with VIA 0 at n + 5.
	std::string file(size_t(ram_top) + MICROTAN_M65_OVERHEAD, '\0');
	file[2] = char(ram_top);
	file[3] = char(ram_top >> 8);
	for (size_t i = 0; i <= ram_top; i++)
		file[4 + i] = char(i * 7 + 3);
	const size_t n = ram_top;
	file[n + 5 + 3] = char(0x0f);      // VIA 0 DDRA
	file[n + 21 + 11] = char(0x40);    // VIA 1 ACR
	file[n + 54] = 1;                  // chunky mode
	file[n + 55 + 7] = char(0x3e);     // AY 1 mixer
	file[n + 71 + 1] = char(0x05);     // AY 2 tone B coarse
	// One bit a cell, lowest bit first, so 512 cells take 64 bytes and end where the registers
	// begin at n + 151.
	file[n + 87] = char(0x81);         // cells 0 and 7 chunky
	// In order: PC low, PC high, P, A, X, Y and S. The length is passed to replace because the
	// first byte is zero and would end a C string.
	const char regs[7] = { 0x00, 0x03, 0x24, 0x11, 0x22, 0x33, char(0xe0) };
	file.replace(n + 151, 7, regs, 7);
	return file;
}

std::string dmp_file()
{
	// 0x2000 bytes of RAM, 0x40 of cell modes and 7 of registers add up to 0x2047, or 8,263. The
	// length identifies this format, so it must be exact.
	std::string file(MICROTAN_DMP_SIZE, '\0');
	for (size_t i = 0; i < 0x2000; i++)
		file[i] = char(i * 5 + 1);
	file[2] = 0;
	file[3] = 0;   // as an M65 header: N = 0, yet 8,263 bytes is a DMP
	file[0x2000 + 1] = char(0x04);   // cell 10
	const char regs[7] = { 0x00, 0x03, 0x24, 0x44, 0x55, 0x66, char(0xf0) };
	file.replace(0x2040, 7, regs, 7);
	return file;
}

// The file through the device's routine; nothing runs in between.
int load(sys_machine &m, const char *slot, const std::string &name, const std::string &bytes)
{
	// The stream is a temporary, closed at the end of this statement, so the bytes are in the file
	// before the image is opened.
	std::ofstream(m.path(name), std::ios::binary) << bytes;
	running_device *image = machine_find_device(m, slot);
	EXPECT_EQ(image_load_existing(image, m.path(name).c_str()), 0) << image_error(image);
	const int result = std::string(slot) == "snapshot" ? microtan_snapshot_load(image, "m65", int(bytes.size()))
	                                                   : microtan_hexfile_load(image, "hex", int(bytes.size()));
	// Frees the slot, so that a test can load several files one after the other.
	image_unload(image);
	return result;
}

TEST(MicrotanSnapshot, M65RestoresRamChipsAndRegisters)
{
	booted b;
	sys_machine &m = b.m;
	microtan_state *s = microtan_get_state(m);
	const uint8_t *ram = memory_region_base(m, "maincpu");
	poke(m, 0x0001, 0x99);
	ASSERT_EQ(load(m, "snapshot", "one.m65", m65_file(0)), 0);
	EXPECT_EQ(ram[0], 3);
	EXPECT_EQ(ram[1], 0x99) << "N = 0 holds the one byte at 0x0000";

	std::string base = m65_file(0x03ff);
	// A jump to itself keeps the CPU in place when the test later runs cycles. It replaces three
	// pattern bytes, so the comparison below stops at 0x0300. The explicit length keeps the zero
	// byte in the string.
	base.replace(4 + 0x300, 3, std::string("\x4c\x00\x03", 3));   // 0300: JMP 0300
	ASSERT_EQ(load(m, "snapshot", "base.m65", base), 0);
	for (size_t i = 0; i < 0x300; i++)
		ASSERT_EQ(ram[i], uint8_t(i * 7 + 3)) << i;
	EXPECT_EQ(ram[0x3ff], uint8_t(0x3ff * 7 + 3));
	EXPECT_EQ(peek(m, 0xbfc3), 0x0f);
	EXPECT_EQ(peek(m, 0xbfeb), 0x40);
	EXPECT_EQ(s->chunky_mode, 1);
	EXPECT_EQ(s->cell_chunky[0], 1);
	EXPECT_EQ(s->cell_chunky[7], 1);
	EXPECT_EQ(s->cell_chunky[1], 0);
	// The sound chips are read in two steps, first the register number and then the data: the
	// first chip at 0xBC00 and 0xBC01, the second at 0xBC02 and 0xBC03.
	poke(m, 0xbc00, 7);
	EXPECT_EQ(peek(m, 0xbc01), 0x3e);
	poke(m, 0xbc02, 1);
	EXPECT_EQ(peek(m, 0xbc03), 0x05);
	EXPECT_EQ(reg(m, M6502_PC), 0x0300u);
	EXPECT_EQ(reg(m, M6502_A), 0x11u);
	EXPECT_EQ(reg(m, M6502_X), 0x22u);
	EXPECT_EQ(reg(m, M6502_Y), 0x33u);
	EXPECT_EQ(reg(m, M6502_S), 0xe0u);
	EXPECT_NE(m.log().find("PC:0300 P:24 A:11 X:22 Y:33 SP:1E0"), std::string::npos) << m.log();
	// each load's replayed 0xBFF1 write pulses NMI 8 cycles later: the
	// handler counts both (RAM byte 0x11 came from the snapshot)
	const uint8_t nmis = ram[NMI_COUNT];
	m.run_cycles(60);
	// The snapshot put 0x11 * 7 + 3 = 0x7A there, so 0x7C is expected. The RAM checks above have
	// to come before these cycles, since the handler changes this byte and the interrupt writes to
	// the stack.
	EXPECT_EQ(ram[NMI_COUNT], uint8_t(nmis + 2));
}

TEST(MicrotanSnapshot, DmpByLengthLeavesChipsAndExpansionAlone)
{
	booted b;
	sys_machine &m = b.m;
	microtan_state *s = microtan_get_state(m);
	// Marker values a DMP file has no place for; they must survive the load.
	poke(m, 0xbfc3, 0x77);
	s->chunky_mode = 1;
	ASSERT_EQ(load(m, "snapshot", "s.m65", dmp_file()), 0);
	const uint8_t *ram = memory_region_base(m, "maincpu");
	EXPECT_EQ(ram[0x1fff], uint8_t(0x1fff * 5 + 1));
	EXPECT_EQ(ram[2], 0);
	EXPECT_EQ(ram[0x2000], 0) << "above 0x1FFF untouched";
	EXPECT_EQ(s->cell_chunky[10], 1);
	EXPECT_EQ(s->cell_chunky[9], 0);
	EXPECT_EQ(peek(m, 0xbfc3), 0x77);
	EXPECT_EQ(s->chunky_mode, 1);
	EXPECT_EQ(reg(m, M6502_PC), 0x0300u);
	EXPECT_EQ(reg(m, M6502_S), 0xf0u);
	EXPECT_NE(m.log().find("magic size 8263 found, assuming *.DMP format"), std::string::npos);
}

TEST(MicrotanSnapshot, BadFilesAreRefusedAndChangeNothing)
{
	booted b;
	sys_machine &m = b.m;
	// The length fits N = 0x10 while the header says 0x11, so the two disagree by one byte.
	std::string wrong_n = m65_file(0x10);
	wrong_n[2] = 0x11;
	const struct { const char *what; std::string bytes; } cases[] = {
		{ "empty", std::string() },
		{ "three bytes", std::string("\x01\x02\x00", 3) },
		{ "one byte more than DMP", std::string(MICROTAN_DMP_SIZE + 1, '\0') },
		{ "one byte less than DMP", std::string(MICROTAN_DMP_SIZE - 1, '\0') },
		{ "RAM size against the length", wrong_n },
		{ "M65 cut short", m65_file(0x20).substr(0, 0x20 + 150) },
	};
	const std::vector<uint8_t> before = sys_program_bytes(m, 0x0000, 0x03ff);
	const uint64_t pc = reg(m, M6502_PC);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		if (c.bytes.empty())
		{
			// An empty file isn't mounted; the identifying routine gets a null pointer with length
			// 0 and must answer 0.
			EXPECT_EQ(microtan_snapshot_id(nullptr, 0), 0u);
			continue;
		}
		EXPECT_EQ(load(m, "snapshot", "bad.m65", c.bytes), 1);
		// No cycles run during a load, so a difference here could only come from the refused file.
		EXPECT_EQ(sys_program_bytes(m, 0x0000, 0x03ff), before);
		EXPECT_EQ(reg(m, M6502_PC), pc);
	}
}

TEST(MicrotanHex, ZillionTextLoadsAndStarts)
{
	booted b;
	sys_machine &m = b.m;
	ASSERT_EQ(load(m, "quickload", "z.hex", "{\n0200 A9 00\n}\nG0200\n"), 0);
	EXPECT_EQ(peek(m, 0x0200), 0xa9);
	EXPECT_EQ(peek(m, 0x0201), 0x00);
	EXPECT_EQ(reg(m, M6502_PC), 0x0200u);
	// a later G line with the high byte already set is ignored; a "{" inside
	// a line opens the block; bytes past 0x2046 and over-long lines are skipped
	const std::string text = "junk {0300 11 22 33\r\n2040 00 04 24\n2046 01 02\n" + std::string(128, ' ') +
	                         "0310 EE\n}\nG0500\n";
	m.clear_log();
	ASSERT_EQ(load(m, "quickload", "z2.hex", text), 0);
	EXPECT_EQ(sys_program_bytes(m, 0x0300, 0x0302), (std::vector<uint8_t>{ 0x11, 0x22, 0x33 }));
	EXPECT_NE(peek(m, 0x0310), 0xee);
	// The block writes 00 04 to 0x2040, the place of PC in the image, giving 0x0400. Its high byte
	// is no longer zero, so G0500 has no effect.
	EXPECT_EQ(reg(m, M6502_PC), 0x0400u) << "0x2040-0x2041 written by the block itself";
	EXPECT_NE(m.log().find("parse_zillion_hex: record 2046-2047 reaches past 2046, skipped"), std::string::npos)
		<< m.log();
	EXPECT_NE(m.log().find("line of 135 characters skipped"), std::string::npos) << m.log();
	// a file of a start line alone loads: RAM is cleared and the program starts there
	ASSERT_EQ(load(m, "quickload", "g.hex", "G20\n"), 0);
	// G20 is read as 0x0020. The zeros at 0x0300, where the previous load left 11 22 33, show that
	// a load starts from a cleared image.
	EXPECT_EQ(reg(m, M6502_PC), 0x0020u);
	EXPECT_EQ(sys_program_bytes(m, 0x0300, 0x0302), (std::vector<uint8_t>{ 0, 0, 0 }));
	EXPECT_EQ(load(m, "quickload", "nl.hex", "\n"), 0);
}

TEST(MicrotanHex, ZillionProgramRunsAfterTheStartupLoad)
{
	sys_setup how = microtan_setup();
	// LDA #$5A, STA $30, then at 0x0204 a jump to itself. The byte at 0x0030 proves that the
	// program ran, and PC stays at 0x0204.
	how.media.push_back({ "quickload", "run.hex", "{\n0200 A9 5A 85 30 4C 04 02\n}\nG0200\n" });
	sys_machine m("microtan", how);
	m.run_frames(45);
	EXPECT_EQ(peek(m, 0x0030), 0x5a);
	EXPECT_EQ(reg(m, M6502_PC), 0x0204u);
}

std::string intel_record(uint16_t address, const std::vector<uint8_t> &data, uint8_t type = 0)
{
	static const char digits[] = "0123456789ABCDEF";
	std::vector<uint8_t> bytes = { uint8_t(data.size()), uint8_t(address >> 8), uint8_t(address), type };
	bytes.insert(bytes.end(), data.begin(), data.end());
	uint8_t sum = 0;
	for (uint8_t v : bytes)
		sum = uint8_t(sum + v);
	// The checksum makes all bytes add up to 0 modulo 256. For one byte 0x77 at 0x0310 the sum is
	// 01 + 03 + 10 + 00 + 77 = 8B, so 75 is appended. The size field is one byte, so data is
	// limited to 255 bytes.
	bytes.push_back(uint8_t(-sum));
	std::string line = ":";
	for (uint8_t v : bytes)
		line += std::string(1, digits[v >> 4]) + digits[v & 15];
	return line + "\n";
}

TEST(MicrotanHex, IntelSevenByteLastRecordSetsTheRegisters)
{
	booted b;
	sys_machine &m = b.m;
	const std::vector<uint8_t> regs7 = { 0x10, 0x02, 0x24, 0xaa, 0xbb, 0xcc, 0xd0 };
	const struct { const char *what; size_t last; uint64_t pc; } cases[] = {
		{ "7 bytes", 7, 0x0210 }, { "6 bytes", 6, 0 }, { "8 bytes", 8, 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<uint8_t> last = regs7;
		// Six bytes drop S and eight add 0x99. Neither length counts as a register record, so PC
		// stays 0, although the first bytes are the same.
		last.resize(c.last, 0x99);
		const std::string text = intel_record(0x0200, { 1, 2, 3 }) + intel_record(0x0380, last) +
		                         ":00000001FF\n";
		m.clear_log();
		ASSERT_EQ(load(m, "quickload", "i.hex", text), 0);
		EXPECT_EQ(sys_program_bytes(m, 0x0200, 0x0202), (std::vector<uint8_t>{ 1, 2, 3 }));
		EXPECT_EQ(reg(m, M6502_PC), c.pc);
		if (c.last == 7)
		{
			EXPECT_EQ(reg(m, M6502_A), 0xaau);
			EXPECT_EQ(reg(m, M6502_Y), 0xccu);
			EXPECT_EQ(reg(m, M6502_S), 0xd0u);
		}
		const std::string log = m.log();
		EXPECT_NE(log.find("parse_intel_hex: warning null byte is != 0 [:00000001FF]"), std::string::npos) << log;
		EXPECT_NE(log.find("parse_intel_hex: 0200-0202 checksum"), std::string::npos) << log;
	}
}

TEST(MicrotanHex, IntelBadLinesAreLoggedAndSkipped)
{
	booted b;
	sys_machine &m = b.m;
	const struct { const char *what; std::string line; const char *logged; } cases[] = {
		{ "no colon", "X0102\n", "malformed line [X0102]" },
		{ "size only", ":01\n", "only size found [:01]" },
		{ "size and address", ":010300\n", "only size and addr found [:010300]" },
		{ "no data or checksum", ":01030000\n", "only size, addr and null found [:01030000]" },
		{ "reaching 0x2047", intel_record(0x2040, { 1, 2, 3, 4, 5, 6, 7, 8 }), "reaches past 2046, skipped" },
		{ "past the image", intel_record(0xfff0, { 1, 2 }), "reaches past 2046, skipped" },
		{ "over 127 characters", ":" + std::string(130, '0') + "\n", "line of 131 characters skipped" },
		{ "bad checksum, still stored", ":0103100077FF\n", "-0310 checksum FF+8B = 8A" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		m.clear_log();
		// The end record comes first on purpose: the bad line behind it must still be read and
		// logged, so parsing doesn't stop at type 01.
		ASSERT_EQ(load(m, "quickload", "bad.hex", ":00000001FF\n" + c.line), 0);
		EXPECT_NE(m.log().find(c.logged), std::string::npos) << m.log();
	}
	// Holds because the bad checksum is the last case; a further load would clear the image again.
	// FF + 8B leaves 8A instead of 0, yet the byte is stored.
	EXPECT_EQ(peek(m, 0x0310), 0x77);
}

} // namespace
