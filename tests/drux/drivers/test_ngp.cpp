// test_ngp.cpp - the Neo Geo Pocket and Pocket Color on a BIOS stand-in
// and cartridges of ours encoded for the TLCS-900/H (checked against
// 900dasm), with Z80 code from pasmo: the records, the I/O block and the
// clock, the Z80's start, reset and interrupt wiring, the sound on its
// sides, the flash cartridge's loads and commands, and final.png of mono
// and colour cartridges against the picture the test draws.
#include "ngprom.h"
#include "softlisttest.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/ngp.h"
#include "emu/cpu/tlcs900/tlcs900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/sound/t6w28.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CART_BASE = NGP_CART_BASE;
constexpr uint32_t NMI_MARK = NGP_NMI_COUNT;

std::vector<uint8_t> bios()
{
	std::string wrong;
	std::vector<uint8_t> rom = ngp_bios(&wrong);
	EXPECT_EQ(wrong, "");
	return rom;
}

std::vector<uint8_t> cart(std::function<void(tlcs900_code &)> body = nullptr, size_t size = 0x80000)
{
	std::string wrong;
	std::vector<uint8_t> image = ngp_cart(body, size, &wrong);
	EXPECT_EQ(wrong, "");
	return image;
}

sys_setup ngp_setup(const char *system, const std::vector<uint8_t> &image, bool record = false)
{
	sys_setup how;
	how.roms[std::string(system) == "ngp" ? "ngp_bios.ngp" : "ngpcbios.rom"] = bios();
	how.media.push_back({ "cart", "game.ngp", std::string(image.begin(), image.end()) });
	how.record = record;
	return how;
}

running_device *z80(sys_machine &m) { return machine_find_device(m, "soundcpu"); }
address_space *z80_space(sys_machine &m) { return device_get_space(z80(m), ADDRESS_SPACE_PROGRAM); }
int line_state(running_device *cpu, int line) { return int(device_get_info_int(cpu, CPUINFO_INPUT_STATE + line)); }
bool z80_stopped(sys_machine &m) { return cpu_has_suspend_reasons(z80(m), SUSPEND_BY_HALT) != 0; }

// Z80 code assembled into the shared RAM (main CPU 7000h).
void load_z80(sys_machine &m, const std::string &source)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, "\torg 0\n" + source);
	for (size_t i = 0; i < code.size(); i++)
		sys_poke(m, offs_t(0x7000 + i), code[i]);
}

void run_ms(sys_machine &m, int ms) { m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ms)); }

TEST(NgpRecords, RecordsAndTheirMachines)
{
	// no save-state flag on either record
	sys_expect_record("ngp", "0", 0, { "NeoGeo Pocket", "1998", "SNK", "TLCS-900/H", "clock=\"6144000\"",
	                                   "Z80", "clock=\"3072000\"", "T6W28", "ngp_bios.ngp", "crc=\"6232df8d\"",
	                                   "type=\"lcd\"", "width=\"160\"", "height=\"152\"", "<sound channels=\"2\"/>",
	                                   "ngp_cart", "palettesize=\"8\"" });
	sys_expect_record("ngpc", "ngp", 0, { "NeoGeo Pocket Color", "1999", "ngpcbios.rom", "crc=\"6eeb6f40\"",
	                                      "palettesize=\"4096\"", "refresh=\"59.950237\"" });
}

TEST(NgpIo, InputsToneGateAndCommunicationByte)
{
	sys_machine m("ngp", ngp_setup("ngp", cart()));
	m.run_frames(1);
	// the Power key in bit 0 of B1
	EXPECT_EQ(sys_peek(m, 0xb1), 0x02);
	m.press(ITEM_ID_Q);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xb1), 0x03);
	m.release_all();
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xb1), 0x02);
	// A0/A1 reach the tone generator (its set 0) only while B8 = 55 and B9 = AA
	const t6w28_state *psg = static_cast<const t6w28_state *>(machine_find_device(m, "t6w28")->token);
	struct gate_case
	{
		uint8_t b8, b9;
		offs_t port;
		bool reaches;
	};
	uint8_t volume = 0;
	for (const gate_case &c : { gate_case{ 0x00, 0xaa, 0xa0, false }, gate_case{ 0x55, 0x00, 0xa1, false },
	                            gate_case{ 0x55, 0xaa, 0xa0, true }, gate_case{ 0x55, 0xaa, 0xa1, true },
	                            gate_case{ 0xaa, 0x55, 0xa0, false } })
	{
		SCOPED_TRACE(testing::Message() << std::hex << int(c.b8) << " " << int(c.b9) << " " << c.port);
		sys_poke(m, 0xb8, c.b8);
		sys_poke(m, 0xb9, c.b9);
		const int32_t before = psg->Register[1];
		volume = uint8_t((volume + 3) & 0x0f);
		sys_poke(m, c.port, uint8_t(0x90 | volume));   // tone 0 volume of set 0
		EXPECT_EQ(psg->Register[1], c.reaches ? volume : before);
		EXPECT_EQ(sys_peek(m, c.port), 0x90 | volume);   // stored either way
	}
	// BC is the Z80's 8000h, both ways
	sys_poke(m, 0xbc, 0x5a);
	EXPECT_EQ(memory_read_byte_8le(z80_space(m), 0x8000), 0x5a);
	memory_write_byte_8le(z80_space(m), 0x8000, 0xa7);
	EXPECT_EQ(sys_peek(m, 0xbc), 0xa7);
	// the shared RAM
	sys_poke(m, 0x7123, 0x3c);
	EXPECT_EQ(memory_read_byte_8le(z80_space(m), 0x0123), 0x3c);
}

TEST(NgpClock, SecondsMinutesAndHours)
{
	sys_machine m("ngp", ngp_setup("ngp", cart()));
	struct clock_case
	{
		uint8_t h, mi, s, h2, mi2, s2;
	};
	for (const clock_case &c : { clock_case{ 0x23, 0x59, 0x59, 0x00, 0x00, 0x00 },
	                             clock_case{ 0x25, 0x59, 0x59, 0x26, 0x00, 0x00 },
	                             clock_case{ 0x09, 0x09, 0x19, 0x09, 0x09, 0x20 },
	                             clock_case{ 0x19, 0x39, 0x59, 0x19, 0x40, 0x00 },
	                             // a digit past 9 written by the program carries only past 5F
	                             clock_case{ 0x10, 0x20, 0x5a, 0x10, 0x20, 0x5b },
	                             clock_case{ 0x10, 0x5b, 0x5f, 0x10, 0x5c, 0x00 } })
	{
		SCOPED_TRACE(testing::Message() << std::hex << int(c.h) << ":" << int(c.mi) << ":" << int(c.s));
		// any second of running holds one tick
		sys_poke(m, 0x94, c.h);
		sys_poke(m, 0x95, c.mi);
		sys_poke(m, 0x96, c.s);
		m.run_seconds(1);
		EXPECT_EQ(sys_peek(m, 0x94), c.h2);
		EXPECT_EQ(sys_peek(m, 0x95), c.mi2);
		EXPECT_EQ(sys_peek(m, 0x96), c.s2);
	}
}

// The Z80: stopped from reset, started and reset by 55 to B9, stopped by
// AA; C000 raises INT5, a port write clears it and the Z80's IRQ; TO3's
// rising edge raises the Z80's IRQ; BA pulses its NMI.
TEST(NgpSoundCpu, StartResetAndInterrupts)
{
	sys_machine m("ngp", ngp_setup("ngp", cart()));
	// boots counts at 0100h, then a count runs at 0102h; 0066h counts NMIs at 0103h
	load_z80(m, R"(
	ld hl,0100h
	inc (hl)
loop:
	ld hl,0102h
	inc (hl)
	jr loop
	ds 66h - $
	push hl
	ld hl,0103h
	inc (hl)
	pop hl
	retn
)");
	m.run_frames(2);
	EXPECT_TRUE(z80_stopped(m));
	EXPECT_EQ(sys_peek(m, 0x7100), 0);
	sys_poke(m, 0xb9, 0x55);
	run_ms(m, 5);
	EXPECT_FALSE(z80_stopped(m));
	EXPECT_EQ(sys_peek(m, 0x7100), 1);
	EXPECT_NE(sys_peek(m, 0x7102), 0);
	// again while it runs: reset again
	sys_poke(m, 0xb9, 0x55);
	run_ms(m, 5);
	EXPECT_EQ(sys_peek(m, 0x7100), 2);
	// the NMI
	sys_poke(m, 0xba, 0x00);
	run_ms(m, 1);
	EXPECT_EQ(sys_peek(m, 0x7103), 1);
	// stopped: the count holds
	sys_poke(m, 0xb9, 0xaa);
	run_ms(m, 1);
	const uint8_t count = sys_peek(m, 0x7102);
	run_ms(m, 5);
	EXPECT_TRUE(z80_stopped(m));
	EXPECT_EQ(sys_peek(m, 0x7102), count);

	// C000 raises INT5 (and its request flag); a port write drops it
	running_device *main = m.cpu();
	load_z80(m, R"(
	ld hl,0100h
wait1:
	ld a,(hl)
	or a
	jr z,wait1
	ld (0c000h),a
	ld (hl),0
wait2:
	ld a,(hl)
	or a
	jr z,wait2
	out (12h),a
idle:
	jr idle
)");
	sys_poke(m, 0x7100, 0);
	sys_poke(m, 0xb9, 0x55);
	run_ms(m, 2);
	EXPECT_EQ(line_state(main, TLCS900_INT5), 0);
	sys_poke(m, 0x7100, 1);
	run_ms(m, 2);
	EXPECT_EQ(line_state(main, TLCS900_INT5), 1);
	EXPECT_EQ(sys_peek(m, 0x71) & 0x80, 0x80);
	// the Z80's IRQ from TO3's rising edge (TFFCR: set flip-flop 3)
	EXPECT_EQ(line_state(z80(m), 0), 0);
	sys_poke(m, 0x25, 0x4c);
	run_ms(m, 1);
	EXPECT_EQ(line_state(z80(m), 0), 1);
	// the port write clears both
	sys_poke(m, 0x7100, 1);
	run_ms(m, 2);
	EXPECT_EQ(line_state(main, TLCS900_INT5), 0);
	EXPECT_EQ(line_state(z80(m), 0), 0);
	// flip-flop 3 already set: setting it again is no edge
	sys_poke(m, 0x25, 0x4c);
	run_ms(m, 1);
	EXPECT_EQ(line_state(z80(m), 0), 0);
	// cleared, then set: an edge
	sys_poke(m, 0x25, 0x8c);
	sys_poke(m, 0x25, 0x4c);
	run_ms(m, 1);
	EXPECT_EQ(line_state(z80(m), 0), 1);
}

TEST(NgpPower, KeyDrivesTheNmiWhenEnabled)
{
	sys_machine m("ngp", ngp_setup("ngp", cart()));
	m.run_frames(1);
	// B3 bit 2 clear: the key does nothing
	m.press(ITEM_ID_Q);
	m.run_frames(1);
	m.release_all();
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, NMI_MARK), 0);
	// enabled: down clears the line, up asserts it (a rising edge: the NMI)
	sys_poke(m, 0xb3, 0x04);
	m.press(ITEM_ID_Q);
	m.run_frames(1);
	EXPECT_EQ(line_state(m.cpu(), TLCS900_NMI), 0);
	EXPECT_EQ(sys_peek(m, NMI_MARK), 0);
	m.release_all();
	m.run_frames(1);
	EXPECT_EQ(line_state(m.cpu(), TLCS900_NMI), 1);
	EXPECT_EQ(sys_peek(m, NMI_MARK), 1);
}

// Tones of the T6W28 through the Z80 and the two DACs through the main
// CPU, each on its own side of the mixed sound.
TEST(NgpSound, TonesAndDacsOnTheirSides)
{
	sys_machine m("ngp", ngp_setup("ngp", cart(), true));
	m.run_frames(2);
	// tone 0 of period 254 (378 Hz); the volume of set 1 weighs the left
	// output, the volume of set 0 the right.
	struct side_case
	{
		const char *volumes;
		bool left;
	};
	for (const side_case &c : { side_case{ "\tld (ix+1),90h\n\tld (ix+0),9fh\n", true },
	                            side_case{ "\tld (ix+1),9fh\n\tld (ix+0),90h\n", false } })
	{
		SCOPED_TRACE(c.volumes);
		load_z80(m, std::string("\tld ix,4000h\n\tld (ix+1),8eh\n\tld (ix+1),0fh\n") + c.volumes +
		                "\tld (ix+1),0bfh\n\tld (ix+1),0dfh\n\tld (ix+1),0ffh\n"
		                "\tld (ix+0),0bfh\n\tld (ix+0),0dfh\n\tld (ix+0),0ffh\n"
		                "idle:\n\tjr idle\n");
		sys_poke(m, 0xb9, 0x55);
		m.run_frames(3);
		const size_t from = m.samples().size();
		m.run_frames(30);
		const std::vector<int16_t> tail(m.samples().begin() + long(from), m.samples().end());
		const std::vector<int16_t> left = sys_channel(tail, 0), right = sys_channel(tail, 1);
		const std::vector<int16_t> &loud = c.left ? left : right, &quiet = c.left ? right : left;
		EXPECT_NEAR(sys_tone_frequency(loud, m.sample_rate()), 3072000.0 / (32 * 254), 4.0);
		EXPECT_GT(sys_tone_level(loud), 1000.0);
		EXPECT_LT(sys_tone_level(quiet) * 20, sys_tone_level(loud));
		sys_poke(m, 0xb9, 0xaa);
		m.run_frames(3);
	}
	// the Z80 stopped: silence the tone generator from the main CPU (B8 = 55, B9 = AA)
	sys_poke(m, 0xb8, 0x55);
	for (uint8_t v : { 0x9f, 0xbf, 0xdf, 0xff })
		sys_poke(m, 0xa0, v);
	m.run_frames(2);
	// A3 is the left DAC, A2 the right: a square wave on one side only
	for (offs_t port : { offs_t(0xa3), offs_t(0xa2) })
	{
		SCOPED_TRACE(port);
		const size_t from = m.samples().size();
		for (int half = 0; half < 600; half++)
		{
			sys_poke(m, port, (half & 1) ? 0xff : 0x00);
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2000));   // 1 kHz
		}
		const std::vector<int16_t> tail(m.samples().begin() + long(from), m.samples().end());
		const std::vector<int16_t> left = sys_channel(tail, 0), right = sys_channel(tail, 1);
		const std::vector<int16_t> &loud = port == 0xa3 ? left : right, &quiet = port == 0xa3 ? right : left;
		EXPECT_NEAR(sys_tone_frequency(loud, m.sample_rate()), 1000.0, 10.0);
		EXPECT_GT(sys_tone_level(loud), 1000.0);
		EXPECT_LT(sys_tone_level(quiet) * 20, sys_tone_level(loud));
		sys_poke(m, port, 0);
		m.run_frames(3);
	}
}

// The bench's cartridge as it runs: the vblank pin drives INT4 once a
// frame, the Z80 runs, the main loop counts; the hblank pin drives TI0.
TEST(NgpBlanking, VblankInterruptAndHblankLineOnTheBenchCartridge)
{
	std::string wrong;
	const std::vector<uint8_t> image = ngp_bench_cart(&wrong);
	EXPECT_EQ(wrong, "");
	sys_machine m("ngpc", ngp_setup("ngpc", image));
	m.run_frames(2);
	const uint8_t before = sys_peek(m, NGP_VBLANK_COUNT);
	EXPECT_GE(before, 1);
	m.run_frames(10);
	EXPECT_EQ(uint8_t(sys_peek(m, NGP_VBLANK_COUNT) - before), 10);
	EXPECT_FALSE(z80_stopped(m));
	EXPECT_NE(sys_peek(m, 0x7100), 0);
	EXPECT_NE(sys_peek(m, 0x4000), 0);
	// the hblank pin, once enabled, is the TI0 line: high from the line's
	// start to position 480
	running_device *screen = machine_find_device(m, "screen");
	sys_poke(m, 0x8000, 0xc0);
	for (const std::pair<int, int> &at : { std::make_pair(10, 100), std::make_pair(10, 490), std::make_pair(11, 20),
	                                       std::make_pair(160, 100), std::make_pair(198, 100) })
	{
		m.run_for(video_screen_get_time_until_pos(screen, at.first, at.second));
		EXPECT_EQ(line_state(m.cpu(), TLCS900_TIO), (at.first <= 150 || at.first == 198) && at.second < 480)
		    << at.first << "," << at.second;
	}
}

// The same through the program's -wavwrite: cartridges of ours start the
// Z80 on a tone to one side and toggle the other side's DAC in a loop.
TEST(NgpSound, WavOfToneAndDacSides)
{
	struct side_case
	{
		bool tone_left;
		uint8_t set1_volume, set0_volume, dac_port;
	};
	for (const side_case &c : { side_case{ true, 0x90, 0x9f, 0xa2 }, side_case{ false, 0x9f, 0x90, 0xa3 } })
	{
		SCOPED_TRACE(c.tone_left ? "tone left" : "tone right");
		const std::vector<uint8_t> z80 = sys_assemble(
		    ASM_Z80, "\torg 0\n\tld ix,4000h\n\tld (ix+1),8eh\n\tld (ix+1),0fh\n\tld (ix+1)," +
		                 std::to_string(c.set1_volume) + "\n\tld (ix+0)," + std::to_string(c.set0_volume) +
		                 "\n\tld (ix+1),0bfh\n\tld (ix+1),0dfh\n\tld (ix+1),0ffh\n"
		                 "\tld (ix+0),0bfh\n\tld (ix+0),0dfh\n\tld (ix+0),0ffh\nidle:\n\tjr idle\n");
		const std::vector<uint8_t> image = cart([&](tlcs900_code &code) {
			for (size_t i = 0; i < z80.size(); i++)
				code.store8(uint32_t(0x7000 + i), z80[i]);
			code.store8(0xb9, 0x55);
			code.label("square").store8(c.dac_port, 0xff).ld8(TLCS900_B_, 200).label("high");
			code.djnz(0xc8 + TLCS900_B_, "high");
			code.store8(c.dac_port, 0x00).ld8(TLCS900_B_, 200).label("low");
			code.djnz(0xc8 + TLCS900_B_, "low");
			code.jr(TLCS900_T_, "square");
		});
		temp_dir dir;
		sys_write_rom_set(dir, "ngp", { { "ngp_bios.ngp", bios() } });
		dir.write("game.ngp", std::string(image.begin(), image.end()));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "ngp -rompath . -cart game.ngp -video none -nothrottle "
		                                             "-seconds_to_run 1 -samplerate 48000 -wavwrite out.wav",
		                                 &status);
		EXPECT_EQ(status, 0) << out;
		const std::vector<int16_t> stereo = sys_wav_samples(dir.read("out.wav"));
		ASSERT_GT(stereo.size(), 48000u);
		// the second half of the second
		const std::vector<int16_t> tail(stereo.begin() + long(stereo.size() / 2), stereo.end());
		const std::vector<int16_t> left = sys_channel(tail, 0), right = sys_channel(tail, 1);
		const std::vector<int16_t> &tone = c.tone_left ? left : right, &dac = c.tone_left ? right : left;
		EXPECT_NEAR(sys_tone_frequency(tone, 48000), 3072000.0 / (32 * 254), 4.0);
		EXPECT_GT(sys_tone_level(tone), 1000.0);
		EXPECT_GT(sys_tone_frequency(dac, 48000), 500.0);
		EXPECT_GT(sys_tone_level(dac), 4000.0);
	}
}

/* ----- the flash cartridge ----- */

struct flash_machine
{
	explicit flash_machine(size_t size, const char *system = "ngp") : image(cart(nullptr, size)), m(system, setup())
	{
		region = memory_region_base(m, "cart");
	}
	sys_setup setup()
	{
		// a byte in each identification place tells them apart
		for (uint32_t place : { 0x000000u, 0x07c000u, 0x0fc000u, 0x1fc000u })
			for (uint32_t chip = 0; chip < 2; chip++)
				if (chip * 0x200000 + place + 3 < image.size())
					image[chip * 0x200000 + place + 3] = uint8_t(0x30 + place / 0x40000 + chip);
		return ngp_setup("ngp", image);
	}
	void w(int chip, offs_t offset, uint8_t data)
	{
		sys_poke(m, (chip ? 0x800000 : 0x200000) + offset, data);
	}
	uint8_t r(int chip, offs_t offset) { return sys_peek(m, (chip ? 0x800000 : 0x200000) + offset); }
	void command(int chip, uint8_t code)
	{
		w(chip, 0x5555, 0xaa);
		w(chip, 0x2aaa, 0x55);
		w(chip, 0x5555, code);
	}
	void program(int chip, offs_t offset, uint8_t data)
	{
		command(chip, 0xa0);
		w(chip, offset, data);
	}
	void erase(int chip, offs_t offset)
	{
		command(chip, 0x80);
		w(chip, 0x5555, 0xaa);
		w(chip, 0x2aaa, 0x55);
		w(chip, offset, 0x30);
	}
	std::vector<uint8_t> image;
	sys_machine m;
	uint8_t *region = nullptr;
};

TEST(NgpFlash, LoadsBySize)
{
	struct size_case
	{
		size_t size;
		uint8_t device;   // 0: refused
	};
	for (const size_case &c : { size_case{ 0x80000, 0xab }, size_case{ 0x100000, 0x2c }, size_case{ 0x200000, 0x2f },
	                            size_case{ 0x400000, 0x2f }, size_case{ 0x8000, 0 }, size_case{ 0x300000, 0 },
	                            size_case{ 0x80001, 0 }, size_case{ 0, 0 } })
	{
		SCOPED_TRACE(c.size);
		if (c.device == 0)
		{
			testing::internal::CaptureStderr();
			EXPECT_THROW(sys_machine("ngp", ngp_setup("ngp", std::vector<uint8_t>(c.size, 0x12))), std::exception);
			const std::string printed = testing::internal::GetCapturedStderr();
			EXPECT_NE(printed.find("Incorrect or not support cartridge size"), std::string::npos) << printed;
			continue;
		}
		flash_machine f(c.size);
		// the image at the start of "cart", 0xFF after it
		EXPECT_EQ(std::memcmp(f.region, f.image.data(), c.size), 0);
		for (size_t at = c.size; at < 0x400000; at += 0x1357)
			ASSERT_EQ(f.region[at], 0xff) << at;
		// identification: maker, device, 02, 80 at the four places, then back
		f.command(0, 0x90);
		for (uint32_t place : { 0x000000u, 0x07c000u, 0x0fc000u, 0x1fc000u })
		{
			EXPECT_EQ(f.r(0, place), 0x98);
			EXPECT_EQ(f.r(0, place + 1), c.device);
			EXPECT_EQ(f.r(0, place + 2), 0x02);
			EXPECT_EQ(f.r(0, place + 3), 0x80);
		}
		f.w(0, 0x1234, 0xf0);
		for (uint32_t place : { 0x000000u, 0x07c000u, 0x0fc000u, 0x1fc000u })
			for (uint32_t k = 0; k < 4; k++)
				EXPECT_EQ(f.region[place + k], place + k < c.size ? f.image[place + k] : 0xff) << place + k;
		// the second chip answers only in a 4 MB image
		f.command(1, 0x90);
		EXPECT_EQ(f.r(1, 0), c.size == 0x400000 ? 0x98 : f.region[0x200000]);
		f.w(1, 0, 0xf0);
		f.program(1, 0x10, 0x0f);
		EXPECT_EQ(f.region[0x200010], c.size == 0x400000 ? (f.image[0x200010] & 0x0f) : 0xff);
	}
}

TEST(NgpFlash, ProgramEraseAndIdentificationArea)
{
	flash_machine f(0x200000);
	// programming only clears bits
	f.program(0, 0x1000, 0xf0);
	EXPECT_EQ(f.r(0, 0x1000), f.image[0x1000] & 0xf0);
	f.program(0, 0x1000, 0x0f);
	EXPECT_EQ(f.r(0, 0x1000), 0x00);
	// a byte programmed in the identification area reads back as loaded
	// once the next command ends
	f.program(0, 0x7c001, 0x00);
	EXPECT_EQ(f.r(0, 0x7c001), f.image[0x7c001]);
	// a lone write that is no command: nothing changes
	f.w(0, 0x2000, 0x00);
	EXPECT_EQ(f.r(0, 0x2000), f.image[0x2000]);
	// a broken sequence and an unknown command (10h: no chip erase) do nothing
	f.w(0, 0x5555, 0xaa);
	f.w(0, 0x2aab, 0x55);
	f.w(0, 0x3000, 0x00);
	f.command(0, 0x10);
	f.w(0, 0x3000, 0x00);
	EXPECT_EQ(f.r(0, 0x3000), f.image[0x3000]);
	// the identification overlay stays through the next command's unlock,
	// and goes when that command ends
	f.command(0, 0x90);
	f.w(0, 0x5555, 0xaa);
	EXPECT_EQ(f.r(0, 0), 0x98);
	f.w(0, 0x2aaa, 0x55);
	f.w(0, 0x5555, 0xa0);
	f.w(0, 0x1001, 0x00);
	EXPECT_EQ(f.r(0, 0), f.image[0]);
	EXPECT_EQ(f.r(0, 0x1001), 0x00);
	// block protect (9A twice) ends at the next write; then commands work again
	f.command(0, 0x9a);
	f.command(0, 0x9a);
	f.w(0, 0x1002, 0x00);
	EXPECT_EQ(f.r(0, 0x1002), f.image[0x1002]);
	f.program(0, 0x1002, 0x00);
	EXPECT_EQ(f.r(0, 0x1002), 0x00);
	// block erase: the block holding the offset, by the 2 MB chip's layout
	struct erase_case
	{
		offs_t offset, start, length;
	};
	for (const erase_case &c : { erase_case{ 0x012345, 0x010000, 0x10000 }, erase_case{ 0x1f1234, 0x1f0000, 0x8000 },
	                             erase_case{ 0x1f9000, 0x1f8000, 0x2000 }, erase_case{ 0x1fb000, 0x1fa000, 0x2000 },
	                             erase_case{ 0x1fd000, 0x1fc000, 0x4000 } })
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.offset);
		std::memset(f.region, 0x00, 0x200000);
		f.erase(0, c.offset);
		size_t wrong = 0;
		for (offs_t at = 0x1000; at < 0x200000; at++)
		{
			const bool in_id_area = (at & ~3u) == 0x7c000 || (at & ~3u) == 0xfc000 || (at & ~3u) == 0x1fc000;
			const uint8_t want = (at >= c.start && at < c.start + c.length) ? 0xff : 0x00;
			if (!in_id_area && f.region[at] != want)
				wrong++;
		}
		EXPECT_EQ(wrong, 0u);
		f.w(0, 0, 0xf0);
	}
}

TEST(NgpFlash, SoftwareListEntries)
{
	// an entry within the region loads; a longer one is refused whole
	{
		temp_dir dir;
		std::vector<uint8_t> entry = cart(nullptr, 0x100000);
		entry[5] = 0x42;
		sys_setup how = sys_software_list_setup(dir, "ngp", "ngp_cart", "cart", entry);
		sys_write_rom_set(dir, "ngp", { { "ngp_bios.ngp", bios() } });
		sys_machine m("ngp", how);
		EXPECT_EQ(sys_peek(m, CART_BASE + 5), 0x42);
		EXPECT_EQ(sys_peek(m, CART_BASE + 0x100000), 0xff);
	}
	temp_dir dir;
	std::vector<uint8_t> entry(0x400001, 0x42);
	sys_setup how = sys_software_list_setup(dir, "ngp", "ngp_cart", "cart", entry);
	sys_write_rom_set(dir, "ngp", { { "ngp_bios.ngp", bios() } });
	testing::internal::CaptureStderr();
	EXPECT_THROW(sys_machine("ngp", how), std::exception);
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("Incorrect or not support cartridge size"), std::string::npos) << printed;
}

/* ----- the screen ----- */

const uint8_t GREY[8] = { 0xff, 0xdb, 0xb6, 0x92, 0x6d, 0x49, 0x24, 0x00 };
uint32_t grey(int shade) { return GREY[shade] * 0x010101u; }
uint32_t colour(uint16_t word) { return (word & 0xf) * 0x110000u + ((word >> 4) & 0xf) * 0x1100u + ((word >> 8) & 0xf) * 0x11u; }

// The scene: a window 8-151 x 4-143 (outside colour 4), background 2, a
// character of pixels 1 2 3 0 1 2 3 0 on plane 1 at the map cells whose
// column + row is a multiple of 3, and a sprite of a solid character at
// 100, 50. Mono: plane palette 3 5 7, sprite shade 6. Colour: plane
// palette 15, sprite palette 3 and the words below.
const unsigned PATTERN[8] = { 1, 2, 3, 0, 1, 2, 3, 0 };
const unsigned PLANE_SHADE[4] = { 0, 3, 5, 7 };
const uint16_t PLANE_WORD[4] = { 0, 0x00f, 0x0f0, 0xf00 };
constexpr uint16_t SPRITE_WORD = 0x0a5c, BACKGROUND_WORD = 0x0321, OUTSIDE_WORD = 0x0777;
bool tile_cell(int col, int row) { return (col + row) % 3 == 0; }

void draw_scene(tlcs900_code &c, bool colour_chip)
{
	c.store8(0x8002, 8).store8(0x8003, 4).store8(0x8004, 144).store8(0x8005, 140);
	c.store8(0x8012, 4).store8(0x8118, 0x82);
	c.store8(0x8109, PLANE_SHADE[1]).store8(0x810a, PLANE_SHADE[2]).store8(0x810b, PLANE_SHADE[3]);
	c.store8(0x8103, 6);
	uint16_t bits = 0;
	for (int k = 0; k < 8; k++)
		bits |= uint16_t(PATTERN[k] << (14 - 2 * k));
	for (int row = 0; row < 8; row++)
	{
		c.store16(0xa000 + 16 * 1 + 2 * row, bits);
		c.store16(0xa000 + 16 * 2 + 2 * row, 0xffff);
	}
	for (int row = 0; row < 19; row++)
		for (int col = 0; col < 20; col++)
			if (tile_cell(col, row))
				c.store16(0x9000 + 64 * row + 2 * col, uint16_t(1 | (15 << 9)));
	c.store8(0x8800, 2).store8(0x8801, 3 << 3).store8(0x8802, 100).store8(0x8803, 50);
	if (colour_chip)
	{
		for (int v = 1; v < 4; v++)
			c.store16(0x82f8 + 2 * v, PLANE_WORD[v]);
		c.store8(0x8c00, 3).store16(0x8218 + 2 * 3, SPRITE_WORD);
		c.store16(0x83e0 + 2 * 2, BACKGROUND_WORD).store16(0x83f0 + 2 * 4, OUTSIDE_WORD);
	}
}

sys_picture scene_picture(bool colour_chip)
{
	return sys_computed_picture(160, 152, [colour_chip](int x, int y) {
		if (x < 8 || x >= 152 || y < 4 || y >= 144)
			return colour_chip ? colour(OUTSIDE_WORD) : grey(4);
		if (x >= 100 && x < 108 && y >= 50 && y < 58)
			return colour_chip ? colour(SPRITE_WORD) : grey(6);
		const unsigned v = tile_cell(x / 8, y / 8) ? PATTERN[x % 8] : 0;
		if (v == 0)
			return colour_chip ? colour(BACKGROUND_WORD) : grey(2);
		return colour_chip ? colour(PLANE_WORD[v]) : grey(int(PLANE_SHADE[v]));
	});
}

TEST(NgpScreen, FinalPngOfMonoAndColourCartridges)
{
	for (const char *system : { "ngp", "ngpc" })
	{
		SCOPED_TRACE(system);
		const bool colour_chip = std::string(system) == "ngpc";
		temp_dir dir;
		sys_write_rom_set(dir, system, ngp_setup(system, {}).roms);
		const std::vector<uint8_t> image = cart([&](tlcs900_code &c) { draw_scene(c, colour_chip); });
		dir.write("game.ngp", std::string(image.begin(), image.end()));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(system) + " -rompath . -cart game.ngp -video none "
		                                                                   "-nothrottle -nosound -seconds_to_run 1",
		                                 &status);
		EXPECT_EQ(status, 0) << out;
		const sys_picture got = sys_png_picture(dir.path() + "/snap/" + system + "/final.png");
		EXPECT_EQ(sys_picture_difference(got, scene_picture(colour_chip)), "");
	}
}

} // anonymous namespace
