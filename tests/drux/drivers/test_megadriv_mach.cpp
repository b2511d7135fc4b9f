// test_megadriv_mach.cpp - the Mega Drive console by cartridges of ours: the
// records' regions and version bytes, the line clock and its interrupts, the
// sound Z80's bus, reset, bank register and window, and the sound chips.
#include "drux/machine/megadriv.h"
#include "drux/video/megadriv_vdp.h"
#include "mdtest.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The version byte as the 68000 reads it, by record.
TEST(MegadrivMachine, VersionByteByRecord)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.b 0xa10001,0xffff10
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	const struct
	{
		const char *system;
		uint8_t version;
		int fps;
	} rows[] = { { "genesis", 0xa1, 60 }, { "megadriv", 0xe1, 50 }, { "megadrij", 0x21, 60 }, { "gensvp", 0xa1, 60 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		sys_machine m(row.system, md_setup(cart));
		ASSERT_TRUE(md_run_to_status(m));
		EXPECT_EQ(row.version, md_peek(m, 0xffff10));
		EXPECT_EQ(row.fps, megadriv_console.frames_per_second);
	}
}

// The bus and reset registers by their byte lanes, and the 68000's view of
// Z80 RAM with and without the bus.
TEST(MegadrivMachine, Z80BusFromThe68000)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	move.b #0x99,0xa00010         | no bus yet (Z80 in reset): dropped
	move.w #0x0100,0xa11200       | out of reset, Z80 owns the bus
	move.b 0xa11101,0xffff10      | 1: busy
	move.w #0x0100,0xa11100       | word: take
	move.b 0xa11101,0xffff11
	move.w #0x0000,0xa11100
	move.b 0xa11101,0xffff12      | 1 again
	move.b #0x01,0xa11100         | even byte: take
	move.b 0xa11101,0xffff13
	move.w #0x0000,0xa11100
	move.b #0x01,0xa11101         | odd byte: take through the low lane
	move.b 0xa11101,0xffff14
	move.b #0x77,0xa00001
	move.w #0x1234,0xa00000       | stores 0x12 at 0 only
	move.b 0xa00000,0xffff15
	move.b 0xa00001,0xffff16
	move.b 0xa00010,0xffff17      | the dropped write left 0
	move.b #0x5a,0xa02020         | alias of a00020
	move.b 0xa00020,0xffff18
	move.w #0x0000,0xa11200       | reset held: no bus whatever a11100 says
	move.b 0xa11101,0xffff19
	move.b #0x66,0xa00030
	move.w #0x0100,0xa11200
	move.b 0xa00030,0xffff1a
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	const uint8_t want[] = { 1, 0, 1, 0, 0, 0x12, 0x77, 0, 0x5a, 1, 0 };
	for (size_t i = 0; i < sizeof want; i++)
		EXPECT_EQ(want[i], md_peek(m, 0xffff10 + uint32_t(i))) << "byte " << i;
	EXPECT_NE(std::string::npos, m.log().find("68000 attempting to access Z80 (write) address space without bus"));
	EXPECT_EQ(0, megadriv_console.z80bus.z80_ram[1] == 0x77 ? 0 : 1);
}

// A Z80 program of ours: the bank register as a shift register, the window
// onto the cartridge and onto work RAM, the unmapped area; its interrupt
// once a frame, none while the 68000 holds its bus or its reset.
const char *const kZ80Probe = R"(
	org 0
	jp main
	org 0x38
	push af
	ld a,(0x1003)
	inc a
	ld (0x1003),a
	pop af
	ei
	reti
main:
	di
	ld sp,0x2000
	im 1
	ld hl,0x6000
	ld (hl),1
	ld b,8
bank0:
	ld (hl),0
	djnz bank0
	ld a,(0x8000)
	ld (0x1000),a
	ld b,9
bank1:
	ld (hl),1
	djnz bank1
	ld a,0x5a
	ld (0xff10),a
	ld a,(0x6100)
	ld (0x1001),a
	ld a,1
	ld (0x1002),a
	ei
spin:
	jr spin
)";

TEST(MegadrivMachine, Z80ProgramBanksItsWindowAndTakesFrameInterrupts)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	md_load_z80
	md_pass
	.org 0x8000
	.byte 0xc3
)", kZ80Probe);
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	m.run_frames(10);
	const uint8_t *z80_ram = megadriv_console.z80bus.z80_ram;
	EXPECT_EQ(1, z80_ram[0x1002]);
	EXPECT_EQ(0xc3, z80_ram[0x1000]);         // bank 0x008000
	EXPECT_EQ(0xff8000u, megadriv_console.z80bus.z80_bank_addr);
	EXPECT_EQ(0x5a, md_peek(m, 0xffff10));    // through bank 0xFF8000
	EXPECT_EQ(0xff, z80_ram[0x1001]);

	// One interrupt a frame while the Z80 owns its bus.
	const int before = z80_ram[0x1003];
	m.run_frames(20);
	const int running = z80_ram[0x1003] - before;
	EXPECT_GE(running, 19);
	EXPECT_LE(running, 21);

	// None while the 68000 holds the bus, nor while it holds the reset.
	memory_write_word_16be(m.program(), 0xa11100, 0x0100);
	m.run_frames(20);
	const int held = z80_ram[0x1003];
	memory_write_word_16be(m.program(), 0xa11100, 0x0000);
	m.run_frames(1);
	EXPECT_LE(z80_ram[0x1003] - held, 1);
	EXPECT_EQ(held - before - running, 0);
}

// The bank register from the 68000: bit 0 of the data word, so a byte
// write to the odd address shifts in its bit 0 and one to the even address
// shifts in 0.
TEST(MegadrivMachine, BankRegisterFromThe68000)
{
	const std::vector<uint8_t> cart = md_cart(R"(
start:
	md_running
	moveq #8,%d0
0:	move.b #0x01,0xa06001
	dbra %d0,0b
	move.b #0x01,0xa06000
	md_pass
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("genesis", md_setup(cart));
	ASSERT_TRUE(md_run_to_status(m));
	EXPECT_EQ(0x7f8000u, megadriv_console.z80bus.z80_bank_addr);
}

// The stereo samples drux writes with -wavwrite for two seconds of the cartridge.
std::vector<int16_t> md_wav(const std::vector<uint8_t> &cart, const char *system = "genesis")
{
	temp_dir dir;
	dir.write("tone.bin", std::string(cart.begin(), cart.end()));
	int status = 0;
	const std::string out = sys_drux(dir.path(), std::string(system) +
	                                 " -cart tone.bin -video none -nothrottle -seconds_to_run 2 -wavwrite tone.wav", &status);
	EXPECT_EQ(status, 0) << out;
	return sys_wav_samples(dir.read("tone.wav"));
}

// The Z80 playing a PSG tone: through its own video-chip area and through
// the window at 0xC00011 (bank 0xC00000: nine bits 0 x 7, 1, 1).
TEST(MegadrivSound, PsgToneFromTheZ80)
{
	const std::string psg = R"(
	ld a,LATCH
	call psgw
	ld a,PHIGH
	call psgw
	ld a,0x90
	call psgw
	ld a,0xbf
	call psgw
	ld a,0xdf
	call psgw
	ld a,0xff
	call psgw
spin:
	jr spin
)";
	const struct
	{
		const char *name;
		const char *setup;
		const char *out;
	} paths[] = {
		{ "7F11", "", "psgw:\n\tld (0x7f11),a\n\tret\n" },
		{ "window", "\tld hl,0x6000\n\tld b,7\nbankz:\n\tld (hl),0\n\tdjnz bankz\n\tld (hl),1\n\tld (hl),1\n",
		  "psgw:\n\tld (0x8011),a\n\tret\n" },
	};
	for (const auto &path : paths)
		for (int period : { 0x100, 0x3f })
		{
			SCOPED_TRACE(path.name + std::string(" period ") + std::to_string(period));
			const std::string z80 = "LATCH equ " + std::to_string(0x80 | (period & 0x0f)) + "\nPHIGH equ " +
			                        std::to_string(period >> 4) + "\n\torg 0\n\tdi\n\tld sp,0x2000\n" +
			                        path.setup + psg + path.out;
			const std::vector<uint8_t> cart = md_cart("start:\n\tmd_running\n\tmd_load_z80\n\tmd_pass\n", z80);
			ASSERT_FALSE(cart.empty());
			const std::vector<int16_t> wav = md_wav(cart);
			ASSERT_GT(wav.size(), 96000u);
			const double want = 3579545.0 / (32.0 * period);
			EXPECT_NEAR(sys_tone_frequency(sys_channel(wav, 0), 48000, 9600), want, want * 0.01);
			EXPECT_NEAR(sys_tone_frequency(sys_channel(wav, 1), 48000, 9600), want, want * 0.01);
		}
}

// A YM2612 note keyed by the Z80: one carrier at about 440 Hz, heard only on
// the side the pan bits of register 0xB4 choose.
TEST(MegadrivSound, FmNoteOnThePannedSide)
{
	for (int pan : { 0x80, 0x40 })
	{
		SCOPED_TRACE(pan);
		const std::string z80 = "PAN equ " + std::to_string(pan) + R"(
	org 0
	di
	ld sp,0x2000
	ld hl,regs
next:
	ld a,(hl)
	or a
	jr z,keyed
	ld (0x4000),a
	inc hl
	ld a,(hl)
	ld (0x4001),a
	inc hl
	jr next
keyed:
	jr keyed
regs:
	db 0x22,0x00, 0x27,0x00, 0x2b,0x00
	db 0x30,0x01, 0x34,0x01, 0x38,0x01, 0x3c,0x01
	db 0x40,0x7f, 0x44,0x7f, 0x48,0x7f, 0x4c,0x00
	db 0x50,0x1f, 0x54,0x1f, 0x58,0x1f, 0x5c,0x1f
	db 0x60,0x00, 0x64,0x00, 0x68,0x00, 0x6c,0x00
	db 0x70,0x00, 0x74,0x00, 0x78,0x00, 0x7c,0x00
	db 0x80,0x0f, 0x84,0x0f, 0x88,0x0f, 0x8c,0x0f
	db 0x90,0x00, 0x94,0x00, 0x98,0x00, 0x9c,0x00
	db 0xb0,0x07, 0xb4,PAN
	db 0xa4,0x24, 0xa0,0x3b
	db 0x28,0xf0
	db 0
)";
		const std::vector<uint8_t> cart = md_cart("start:\n\tmd_running\n\tmd_load_z80\n\tmd_pass\n", z80);
		ASSERT_FALSE(cart.empty());
		const std::vector<int16_t> wav = md_wav(cart);
		ASSERT_GT(wav.size(), 96000u);
		const std::vector<int16_t> heard = sys_channel(wav, pan == 0x80 ? 0 : 1);
		const std::vector<int16_t> quiet = sys_channel(wav, pan == 0x80 ? 1 : 0);
		// fnum 1083, block 4 at 7,670,453 / 144 samples a second
		const double want = 1083.0 * 8 * (7670453.0 / 144) / 1048576.0;
		EXPECT_NEAR(sys_tone_frequency(heard, 48000, 9600), want, want * 0.01);
		EXPECT_GT(sys_tone_level(heard, 9600), 1000.0);
		EXPECT_LT(sys_tone_level(quiet, 9600), 50.0);
	}
}

} // anonymous namespace
