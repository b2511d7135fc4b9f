// The Neo-Geo AES, on a BIOS and cartridges of ours (neogeorom.h): the
// records, system control, the main and audio windows, the audio link, the
// open bus, the interrupts with the display-position timer and the
// calendar, and the save state.
#include "neogeorom.h"
#include "systest.h"

#include "drux/drivers/ng_aes.h"
#include "emu/machine/upd4990a.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint16_t peek16(sys_machine &m, uint32_t a) { return memory_read_word_16be(m.program(), a); }
uint32_t peek32(sys_machine &m, uint32_t a) { return memory_read_dword_16be(m.program(), a); }
void poke8(sys_machine &m, uint32_t a, uint8_t d) { memory_write_byte_16be(m.program(), a, d); }
void poke16(sys_machine &m, uint32_t a, uint16_t d) { memory_write_word_16be(m.program(), a, d); }

neogeo_state *state(sys_machine &m) { return neogeo_get_state(m); }
address_space *audio_program(sys_machine &m)
{
	return device_get_space(state(m)->audiocpu, ADDRESS_SPACE_PROGRAM);
}
address_space *audio_io(sys_machine &m) { return device_get_space(state(m)->audiocpu, ADDRESS_SPACE_IO); }

// A sound program that counts in RAM at 0xF800 (so a reset shows), answers
// each command with the command plus one on port 0x0C and keeps it at 0xF802.
const char kCountingSound[] = R"(
	org 0
	di
	ld sp,0xffff
	ld hl,0
	ld (0xf800),hl
loop:
	ld hl,(0xf800)
	inc hl
	ld (0xf800),hl
	jr loop
	org 0x66
	push af
	in a,(0)
	ld (0xf802),a
	inc a
	out (0x0c),a
	pop af
	retn
)";

std::vector<uint8_t> pattern(size_t length, uint8_t seed)
{
	std::vector<uint8_t> bytes(length);
	for (size_t i = 0; i < length; i++)
		bytes[i] = uint8_t(seed + i * 7 + (i >> 8) * 13);
	return bytes;
}

// The BIOS running the body, and a multicart of the resources in the slot
// (a counting sound program as m1 unless one is given).
sys_setup aes_setup(const std::string &body, std::map<std::string, std::vector<uint8_t>> resources = {},
                    const std::string &handlers = "")
{
	sys_setup how;
	how.roms = neogeo_rom_files(body, handlers);
	if (resources.find("m1") == resources.end())
		resources["m1"] = neogeo_z80(kCountingSound);
	const std::vector<uint8_t> zip = neogeo_multicart(resources);
	how.media.push_back({ "cart", "cart.rpk", std::string(zip.begin(), zip.end()) });
	return how;
}

::testing::AssertionResult bios_passes(sys_machine &m, int seconds = 2)
{
	if (!sys_run_to_status(m, kNeoStatus, seconds))
		return ::testing::AssertionFailure() << "status " << int(memory_read_byte_16be(m.program(), kNeoStatus));
	return ::testing::AssertionSuccess();
}

size_t count_of(const std::string &text, const std::string &what)
{
	size_t n = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		n++;
	return n;
}

const char kSpin[] = "1:\tbra.s 1b\n";

TEST(neogeo, RecordsWithTheirRomSetsAndFlags)
{
	sys_expect_record("aes", "0", 0, { "neo-po.bin", "neo-epo.bin", "sm1.sm1", "000-lo.lo", "sfix.sfix", "jap-aes",
	                                   "asia-aes", "softwarelist name=\"aes\"", "aes_cart" });
	sys_expect_record("neocd", "aes", GAME_NOT_WORKING, { "neocd.rom", "000-lo.lo" });
	sys_expect_record("neocdz", "aes", GAME_NOT_WORKING, { "neocd.bin" });
}

TEST(neogeo, BiosBootsFromItsVectorsAndTheCartridgeShowsBehindThem)
{
	std::vector<uint8_t> p1 = pattern(0x100000, 3);
	sys_machine m("aes", aes_setup(R"(
	move.w 0x000080,RESULT
	move.w 0x0ffffe,RESULT+2
	move.w 0xc00000,RESULT+4
	)", { { "p1", p1 } }));
	ASSERT_TRUE(bios_passes(m));
	EXPECT_EQ(peek32(m, 0), kNeoStack) << "the BIOS's vectors at 0";
	// the region holds host-order words: the CPU sees byte 0x81 first
	EXPECT_EQ(peek16(m, kNeoResult), uint16_t(p1[0x81] << 8 | p1[0x80]));
	EXPECT_EQ(peek16(m, kNeoResult + 4), 0x0010);
}

// System control by a table of byte writes: function = bits 1-3 of the
// address, value = bit 4; the even (high-lane) address does nothing.
TEST(neogeo, SystemControlFunctions)
{
	sys_machine m("aes", aes_setup(kSpin));
	m.run_frames(2);
	neogeo_state *s = state(m);
	EXPECT_EQ(count_of(m.log(), "Unmapped system control write."), 3u);
	for (int function : { 2, 3, 4 })
		EXPECT_NE(m.log().find("Unmapped system control write.  Offset: " + std::to_string(function) + "  Data: 0\n"),
		          std::string::npos);
	poke8(m, 0x3a0011, 0);
	EXPECT_EQ(s->video.screen_dark, 1);
	poke8(m, 0x3a0010, 0);
	poke8(m, 0x3a0001 + 0x20, 0);   // a mirror
	EXPECT_EQ(s->video.screen_dark, 0);
	poke8(m, 0x3a0010, 0);          // high lane: ignored
	EXPECT_EQ(s->video.screen_dark, 0);
	poke8(m, 0x3a001b, 0);
	EXPECT_EQ(s->video.fixed_layer_source, 1);
	poke8(m, 0x3a000b, 0);
	EXPECT_EQ(s->video.fixed_layer_source, 0);
	poke8(m, 0x3a001f, 0);
	EXPECT_EQ(s->video.palette_bank, 1);
	poke8(m, 0x3a000f, 0);
	EXPECT_EQ(s->video.palette_bank, 0);

	// vectors from the cartridge and back, the audio CPU running on
	const uint16_t count = memory_read_word_16le(audio_program(m), 0xf800);
	poke8(m, 0x3a0013, 0);
	EXPECT_EQ(s->main_cpu_vector_table_source, 1);
	EXPECT_EQ(peek16(m, 0), 0xffff) << "the erased cartridge region";
	m.run_frames(1);
	poke8(m, 0x3a0003, 0);
	EXPECT_EQ(peek32(m, 0), kNeoStack);
	m.run_frames(1);
	EXPECT_GT(memory_read_word_16le(audio_program(m), 0xf800), count) << "no reset of the audio CPU";
	EXPECT_EQ(count_of(m.log(), "selectign CARTRIDGE ROM"), 1u);

	// every reset: the three lines again, and the functions back at 0
	poke8(m, 0x3a0011, 0);
	poke8(m, 0x3a001d, 0);
	machine_schedule_soft_reset(m);
	m.run_frames(1);
	EXPECT_EQ(count_of(m.log(), "Unmapped system control write."), 6u);
	EXPECT_EQ(s->video.screen_dark, 0);
	EXPECT_EQ(s->save_ram_unlocked, 0);
	EXPECT_EQ(s->video.fixed_layer_source, 1) << "the AES takes its fix tiles from the cartridge from reset on";
}

TEST(neogeo, MainWindowSelection)
{
	const std::vector<uint8_t> p1 = pattern(0x100000, 1), p2 = pattern(0x100000, 77);
	sys_machine m("aes", aes_setup(kSpin, { { "p1", p1 }, { "p2", p2 } }));
	m.run_frames(1);
	m.clear_log();
	poke16(m, 0x2ffff0, 0);
	EXPECT_EQ(state(m)->main_cpu_bank_address, 0x100000u);
	EXPECT_EQ(peek16(m, 0x200010), uint16_t(p2[0x11] << 8 | p2[0x10]));
	EXPECT_EQ(m.log().find("warning"), std::string::npos);
	poke16(m, 0x2ffff0, 1);
	EXPECT_EQ(state(m)->main_cpu_bank_address, 0x100000u);
	EXPECT_NE(m.log().find(": warning: bankswitch to empty bank 01\n"), std::string::npos);
	EXPECT_EQ(peek16(m, 0x000080), uint16_t(p1[0x81] << 8 | p1[0x80]));
}

TEST(neogeo, OneMegabyteProgramHasNoBanks)
{
	sys_setup how;
	how.roms["neocd.rom"] = [] {
		std::vector<uint8_t> bios = neogeo_bios(kSpin);
		bios.resize(0x80000, 0xff);
		return bios;
	}();
	how.roms["000-lo.lo"] = neogeo_zoom_table();
	sys_machine m("neocd", how);
	m.run_frames(1);
	EXPECT_EQ(state(m)->main_cpu_bank_address, 0u);
	poke16(m, 0x2ffff0, 3);
	EXPECT_NE(m.log().find(": warning: bankswitch to 03 but no banks available\n"), std::string::npos);
	EXPECT_EQ(state(m)->main_cpu_bank_address, 0u);
	// the window over the 1 MB region's end reads 0xFF
	poke16(m, 0x2ffff0, 0);
	EXPECT_EQ(state(m)->main_cpu_bank_address, 0x100000u);
	EXPECT_EQ(peek16(m, 0x280000), 0xffff);
	EXPECT_EQ(peek16(m, 0x2ffffe), 0xffff);
}

// Audio windows: a read of port xx08-xx0B selects bank xx for its window;
// each window shows m1 from bank x its size.
TEST(neogeo, AudioWindowsFollowTheBankSelectPorts)
{
	const std::vector<uint8_t> m1 = [] {
		std::vector<uint8_t> bytes = pattern(0x20000, 9);
		const std::vector<uint8_t> code = neogeo_z80(kCountingSound);
		std::copy(code.begin(), code.end(), bytes.begin());
		return bytes;
	}();
	sys_machine m("aes", aes_setup(kSpin, { { "m1", m1 } }));
	m.run_frames(1);
	address_space *program = audio_program(m);
	address_space *io = audio_io(m);
	// start banks: each window shows the region at 0x10000 plus its own address, i.e. m1 at its address
	for (uint32_t a : { 0x8000u, 0xc000u, 0xe000u, 0xf000u })
		EXPECT_EQ(memory_read_byte_8le(program, a), m1[a]) << std::hex << a;
	// the fixed area: m1's first 32 KB
	EXPECT_EQ(memory_read_byte_8le(program, 0x7fff), m1[0x7fff]);
	struct row
	{
		offs_t port;
		int window;
		uint32_t base, size;
	};
	const row rows[] = {
		{ 0x1e08, 0, 0xf000, 0x800 }, { 0x0218, 0, 0xf000, 0x800 }, { 0x0509, 1, 0xe000, 0x1000 },
		{ 0x070a, 2, 0xc000, 0x2000 }, { 0x03fb, 3, 0x8000, 0x4000 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.port);
		EXPECT_EQ(memory_read_byte_8le(io, r.port), 0);
		const uint32_t bank = r.port >> 8;
		EXPECT_EQ(state(m)->audio_cpu_banks[r.window], bank);
		EXPECT_EQ(memory_read_byte_8le(program, r.base + 1), m1[bank * r.size + 1]);
	}
	EXPECT_NE(m.log().find("audio_cpu_bank_select: Region: 0   Bank: 1e\n"), std::string::npos);
}

// A word to 0x320000 is a command with an NMI; the sound program's answer
// shows in bits 8-15 of 0x320000.
TEST(neogeo, AudioCommandAndResult)
{
	sys_machine m("aes", aes_setup(R"(
	move.b #0x11,0x320001     | low lane alone: no command
	move.w #0x100,%d0
1:	dbra %d0,1b
	move.w 0x320000,RESULT
	move.w #0x5a00,0x320000
	move.w #0x400,%d0
1:	dbra %d0,1b
	move.w 0x320000,RESULT+2
	)"));
	ASSERT_TRUE(bios_passes(m));
	EXPECT_EQ(peek16(m, kNeoResult) >> 8, 0) << "no answer to the low-lane write";
	EXPECT_EQ(memory_read_byte_8le(audio_program(m), 0xf802), 0x5a);
	EXPECT_EQ(peek16(m, kNeoResult + 2) >> 8, 0x5b);
	EXPECT_EQ(state(m)->audio_result, 0x5b);
}

// Open bus: the word at the CPU's PC, which has moved past the reading
// instruction: the next opcode.
TEST(neogeo, OpenBusReadsTheOpcodeAtThePc)
{
	sys_machine m("aes", aes_setup(R"(
	lea 0xe00000,%a0
	move.w (%a0),%d0
	move.w %d0,RESULT
	lea 0x360000,%a1
	move.w (%a1),%d1
	move.w %d1,RESULT+2
	)"));
	ASSERT_TRUE(bios_passes(m));
	EXPECT_EQ(peek16(m, kNeoResult), 0x33c0) << "move.w %d0,RESULT";
	EXPECT_EQ(peek16(m, kNeoResult + 2), 0x33c1) << "move.w %d1,RESULT+2";
}

/* ----- interrupts ----- */

// The body programs the display-position timer through the video registers
// and opens the interrupts; the handlers count.
std::string raster_body(uint16_t control, uint32_t counter)
{
	char body[400];
	std::snprintf(body, sizeof(body), R"(
	move.w #0x%04x,0x3c0006
	move.w #0x%04x,0x3c0008
	move.w #0x%04x,0x3c000a
	move.w #0x2000,%%sr
1:	bra.s 1b
	)", control, unsigned(counter >> 16), unsigned(counter & 0xffff));
	return body;
}

TEST(neogeo, DisplayPositionInterruptOncePerLine)
{
	sys_machine m("aes", aes_setup(raster_body(0xb0, 383)));
	m.run_frames(2);
	const uint32_t before = peek32(m, kNeoRasters);
	EXPECT_GT(before, 0u);
	m.run_frames(10);
	const uint32_t lines = peek32(m, kNeoRasters) - before;
	EXPECT_GE(lines, 2639u);
	EXPECT_LE(lines, 2641u);
	EXPECT_GT(peek32(m, kNeoVblanks), 9u);
	EXPECT_EQ(peek32(m, kNeoIrq3s), 1u) << "interrupt 3 from reset, taken once and acknowledged";
}

TEST(neogeo, DisplayPositionReloadAtTheVerticalBlank)
{
	{
		sys_machine m("aes", aes_setup(raster_body(0x50, 0xffffffff)));
		m.run_frames(6);
		EXPECT_EQ(peek32(m, kNeoRasters), 0u) << "counter 0xFFFFFFFF is never armed";
	}
	sys_machine m("aes", aes_setup(raster_body(0x50, 0)));
	m.run_frames(2);
	const uint32_t before = peek32(m, kNeoRasters);
	m.run_frames(5);
	EXPECT_EQ(peek32(m, kNeoRasters) - before, 5u) << "once a frame";
	// it fired (its start moves to the expiry) one pixel clock after the
	// reload at line 240, position 287: a frame less one clock before the next
	neogeo_state *s = state(m);
	const attotime fired = timer_get_start_time(s->display_position_interrupt_timer);
	EXPECT_TRUE(attotime_is_never(timer_get_expire_time(s->display_position_interrupt_timer))) << "one-shot";
	const attotime next_reload = timer_get_expire_time(s->display_position_vblank_timer);
	EXPECT_NEAR(attotime_to_double(attotime_subtract(next_reload, fired)), (264.0 * 384 - 1) / 6000000, 1e-10);
}

// Masked interrupts stay pending: line 3 from reset, line 1 from the first
// vertical blank, line 2 after one expiry; acknowledge 7 clears all three.
TEST(neogeo, PendingInterruptsAndTheirAcknowledge)
{
	sys_machine m("aes", aes_setup(R"(
	move.w #0x0030,0x3c0006
	move.w #0,0x3c0008
	move.w #1000,0x3c000a
1:	bra.s 1b
	)"));
	neogeo_state *s = state(m);
	m.run_cycles(100);
	EXPECT_EQ(s->irq3_pending, 1u);
	EXPECT_EQ(s->vblank_interrupt_pending, 0u);
	m.run_frames(2);
	EXPECT_EQ(s->irq3_pending, 1u);
	EXPECT_EQ(s->vblank_interrupt_pending, 1u);
	EXPECT_EQ(s->display_position_interrupt_pending, 1u);
	poke16(m, 0x3c000c, 0);
	EXPECT_EQ(s->irq3_pending + s->vblank_interrupt_pending + s->display_position_interrupt_pending, 3u);
	poke16(m, 0x3c000c, 7);
	EXPECT_EQ(s->irq3_pending + s->vblank_interrupt_pending + s->display_position_interrupt_pending, 0u);
	EXPECT_EQ(peek32(m, kNeoVblanks) + peek32(m, kNeoRasters) + peek32(m, kNeoIrq3s), 0u) << "all masked";
}

/* ----- calendar ----- */

// The calendar through its lines at 0x380050 and its outputs in 0x320000
// bits 6 (test) and 7 (data).
struct calendar
{
	sys_machine &m;
	void lines(int data) { poke8(m, 0x380051, uint8_t(data)); }
	void clock_bit(int bit)
	{
		lines(bit);
		lines(bit | 2);
		lines(bit);
	}
	void command(int c)
	{
		for (int i = 0; i < 4; i++)
			clock_bit((c >> i) & 1);
		lines(4);
		lines(0);
	}
	void set(const std::vector<uint8_t> &t)
	{
		command(1);
		for (int i = 0; i < 48; i++)
			clock_bit((t[i / 8] >> (i % 8)) & 1);
		command(2);
	}
	std::vector<uint8_t> read()
	{
		command(3);
		command(1);
		std::vector<uint8_t> t(6, 0);
		for (int i = 0; i < 48; i++)
		{
			t[i / 8] |= uint8_t(((peek16(m, 0x320000) >> 7) & 1) << (i % 8));
			clock_bit(0);
		}
		return t;
	}
};

TEST(neogeo, CalendarSecondsStepEverySixtyFrames)
{
	sys_machine m("aes", aes_setup(kSpin));
	m.run_frames(1);
	calendar rtc{ m };
	rtc.set({ 0x59, 0x59, 0x23, 0x31, 0xc4, 0x26 });
	EXPECT_EQ(rtc.read(), (std::vector<uint8_t>{ 0x59, 0x59, 0x23, 0x31, 0xc4, 0x26 }));
	const int test_bit = (peek16(m, 0x320000) >> 6) & 1;
	m.run_frames(1);
	EXPECT_NE((peek16(m, 0x320000) >> 6) & 1, test_bit) << "the test bit toggles each frame";
	// 60 frames of 16.896 ms from the set: one second on
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 16896 * 58));
	EXPECT_EQ(rtc.read()[0], 0x59);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 16896 * 2));
	EXPECT_EQ(rtc.read(), (std::vector<uint8_t>{ 0x00, 0x00, 0x00, 0x01, 0x15, 0x27 }));
}

/* ----- save state ----- */

TEST(neogeo, SaveStateRoundTrip)
{
	sys_machine m("aes", aes_setup(raster_body(0xb0, 3000)));
	m.run_frames(3);
	expect_state_round_trip(m, 100, [&] {
		std::vector<uint8_t> ram;
		for (uint32_t a = 0x100000; a < 0x110000; a += 2)
		{
			const uint16_t w = peek16(m, a);
			ram.push_back(uint8_t(w >> 8));
			ram.push_back(uint8_t(w));
		}
		const neogeo_state *s = state(m);
		ram.push_back(uint8_t(s->main_cpu_bank_address >> 20));
		ram.insert(ram.end(), s->audio_cpu_banks, s->audio_cpu_banks + 4);
		ram.push_back(uint8_t(s->vblank_interrupt_pending | s->display_position_interrupt_pending << 1 | s->irq3_pending << 2));
		return ram;
	});
}

} // anonymous namespace
