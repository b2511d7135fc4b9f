// The Kontiki 100 and Tiki 100: records and ROM sets, the bank switch of the
// system port with the scrolled video RAM window, the keyboard rows, the
// palette and the three video modes, the CTC, PIO and DART on the daisy
// chain with bytes through the DART both ways, a sector read through the
// FD1797 and odd floppy images, the AY tone and the save-state round trip.
// Our boot ROM (tests/support/tiki100rom.h) is assembled with pasmo.
#include "systest.h"
#include "floppytest.h"
#include "shortdisks.h"
#include "tiki100rom.h"

#include "emu/driver.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80dart.h"
#include "emu/machine/z80pio.h"
#include "emu/state.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char *const kSystems[] = { "kontiki", "tiki100" };

sys_setup tiki_setup(bool chain = false, uint8_t sector = tiki100rom::kSector)
{
	const std::vector<uint8_t> rom =
	    tiki100rom::rom_image(sys_assemble(ASM_Z80, tiki100rom::loader_source(), 0),
	                          sys_assemble(ASM_Z80, tiki100rom::program_source(chain, sector), 0x8000));
	EXPECT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	sys_setup how;
	for (const char *name : { "tikirom-1.30.u10", "tikirom-1.35.u10", "tikirom-2.03w.u10" })
		how.roms[name] = rom;
	return how;
}

// A registered save-state entry's bytes by name.
uint8_t *state_entry(sys_machine &m, const char *name, uint32_t *bytes = nullptr)
{
	for (int i = 0; i < state_save_get_reg_count(m); i++)
	{
		void *data = nullptr;
		uint32_t size = 0, count = 0;
		const char *key = state_get_indexed_entry(m, i, &data, &size, &count);
		const size_t n = std::strlen(key), k = std::strlen(name);
		if (n >= k && std::strcmp(key + n - k, name) == 0)
		{
			if (bytes != nullptr)
				*bytes = size * count;
			return static_cast<uint8_t *>(data);
		}
	}
	return nullptr;
}

uint8_t *video_ram(sys_machine &m) { return state_entry(m, "state->video_ram"); }
uint8_t *main_ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }

void ay_write(sys_machine &m, uint8_t reg, uint8_t data)
{
	sys_out(m, 0x16, reg);
	sys_out(m, 0x17, data);
}

// The colour of a pen whose palette latch was NOT v.
uint32_t pen_colour(uint8_t v)
{
	auto three = [](int x) { return uint32_t((x << 5) | (x << 2) | (x >> 1)) & 0xff; };
	return three((v >> 5) & 7) << 16 | three((v >> 2) & 7) << 8 | uint32_t((v & 3) * 0x55);
}

/* ----- records ----- */

TEST(Tiki100Records, ParentBiosesAndSaveStates)
{
	sys_expect_record("kontiki", "0", GAME_SUPPORTS_SAVE, { "KONTIKI 100", "Kontiki Data A/S", "tikirom-1.30.u10" });
	sys_expect_record("tiki100", "kontiki", GAME_SUPPORTS_SAVE,
	                  { "TIKI 100", "Tiki Data A/S", "tikirom-1.35.u10", "tikirom-2.03w.u10", "TIKI ROM v2.03 W" });
	for (const char *system : kSystems)
		for (const sys_rom_file &f : sys_rom_set(driver_find_by_name(system)))
		{
			EXPECT_EQ(f.length, 0x2000u) << f.name;
			EXPECT_EQ(f.region, "z80");
		}
	temp_dir dir;
	int status = -1;
	EXPECT_EQ((sys_drux(dir.path(), "-validate tiki100", &status), status), 0);
}

/* ----- memory ----- */

// The four settings of ROM off (bit 2) and video RAM on (bit 3), the
// window offset by the scroll x 128.
TEST(Tiki100Memory, BankSwitchAndScrolledWindow)
{
	sys_machine m("tiki100", tiki_setup());
	const uint8_t *rom = memory_region_base(m, "z80");
	uint8_t *ram = main_ram(m);
	uint8_t *vram = video_ram(m);
	ASSERT_NE(vram, nullptr);
	ay_write(m, 7, 0x40);
	ay_write(m, 14, 2);

	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]) << "the boot ROM at start";
	sys_poke(m, 0x0100, 0x11);
	EXPECT_EQ(ram[0x0100], 0x00) << "ROM writes go nowhere";
	sys_poke(m, 0x4000, 0x22);
	EXPECT_EQ(ram[0x4000], 0x22);

	sys_out(m, 0x1c, 0x04);
	sys_poke(m, 0x0100, 0x33);
	EXPECT_EQ(ram[0x0100], 0x33) << "RAM at 0000";
	EXPECT_EQ(sys_peek(m, 0x4000), 0x22);

	sys_out(m, 0x1f, 0x0c);   // a mirror of port 1C
	sys_poke(m, 0x0000, 0x44);
	EXPECT_EQ(vram[0x0100], 0x44) << "scroll 2: offset 0100";
	vram[0x00ff] = 0x55;
	EXPECT_EQ(sys_peek(m, 0x7fff), 0x55) << "wrapping at 8000";
	sys_poke(m, 0x9000, 0x66);
	EXPECT_EQ(ram[0x9000], 0x66);
	EXPECT_EQ(ram[0x0100], 0x33) << "RAM kept under the window";

	sys_out(m, 0x1c, 0x08);
	m.clear_log();
	for (offs_t a : { 0x0000u, 0x4000u, 0x8000u, 0xffffu })
	{
		EXPECT_EQ(sys_peek(m, a), 0xff) << std::hex << a;
		sys_poke(m, a, 0x77);
	}
	EXPECT_NE(m.log().find("unmapped"), std::string::npos);
	EXPECT_EQ(ram[0x8000], 0x00);
	EXPECT_EQ(vram[0x0100], 0x44);

	sys_out(m, 0x1c, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0000), rom[0]);
	EXPECT_EQ(sys_peek(m, 0x9000), 0x66);
}

/* ----- keyboard ----- */

// Rows advance on each read from a write to port 00 and wrap after 12.
TEST(Tiki100Keyboard, ThirteenReadsGiveRowsOneToTwelveThenOne)
{
	sys_machine m("tiki100", tiki_setup());
	m.press(ITEM_ID_LSHIFT);   // row 1 bit 1
	m.press(ITEM_ID_6);        // row 5 bit 0
	m.press(ITEM_ID_HOME);     // row 12 bit 0
	m.run_frames(1);
	sys_in(m, 0x00);
	sys_in(m, 0x02);
	sys_out(m, 0x03, 0);
	const uint8_t want[13] = { 0xfd, 0xff, 0xff, 0xff, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 0xfd };
	for (int i = 0; i < 13; i++)
		EXPECT_EQ(sys_in(m, offs_t(i & 3)), want[i]) << "read " << i + 1;
}

/* ----- palette and video ----- */

sys_picture expected_screen(const uint8_t *vram, uint8_t scroll, int bits, const uint32_t *pens)
{
	return sys_computed_picture(1024, 256, [&](int x, int y) {
		const uint8_t byte = vram[(scroll * 128 + y * 128 + x / 8) & 0x7fff];
		const int column = x % 8;
		switch (bits)
		{
			case 1: return pens[(byte >> column) & 1];
			case 2: return pens[(byte >> (column / 2 * 2)) & 3];
			case 3: return pens[(byte >> (column / 4 * 4)) & 15];
			default: return pens[0];
		}
	});
}

// Our ROM sets pens 0-15 and fills the video RAM; each mode draws it from
// the scrolled line on.
TEST(Tiki100Video, ModesPaletteAndScroll)
{
	sys_machine m("tiki100", tiki_setup());
	ASSERT_TRUE(sys_run_to_status(m, tiki100rom::kStatus, 2));
	const uint8_t *vram = video_ram(m);
	uint32_t pens[16];
	for (int n = 0; n < 16; n++)
		pens[n] = pen_colour(uint8_t(~tiki100rom::palette_latch(n)));
	EXPECT_EQ(pens[0], 0x000000u);
	EXPECT_EQ(pens[15], 0xffffffu);
	EXPECT_EQ(vram[0x1234], 0x34 ^ 0x12);
	for (int bits : { 3, 2, 1, 0 })
	{
		SCOPED_TRACE(bits);
		sys_out(m, 0x0d, uint8_t(bits << 4));
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(vram, tiki100rom::kScroll, bits, pens)), "");
	}

	// latch 00 is white, FF black; mode 11b byte 21h: four columns of pen 1, four of pen 2
	sys_out(m, 0x15, 0x00);
	sys_out(m, 0x0c, 0xb1);
	sys_out(m, 0x14, 0xff);
	sys_out(m, 0x0c, 0xb2);
	video_ram(m)[tiki100rom::kScroll * 128] = 0x21;
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 1024);
	for (int x = 0; x < 8; x++)
		EXPECT_EQ(frame.at(x, 0) & 0xffffff, x < 4 ? 0xffffffu : 0x000000u) << x;
}

/* ----- the daisy chain and the DART ----- */

// Requests of all three chips at once are taken CTC, PIO, DART; the DART
// hands the CPU a received byte and sends one (its transmit interrupt
// after, all-sent once the ten bits are clocked out).
TEST(Tiki100Chain, CtcPioDartInOrderAndTheDartBothWays)
{
	sys_machine m("tiki100", tiki_setup(true));
	for (int i = 0; i < 100 && sys_peek(m, tiki100rom::kReady) != 1; i++)
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	ASSERT_EQ(sys_peek(m, tiki100rom::kReady), 1);
	running_device *pio = machine_find_device(m, "z80pio");
	running_device *dart = machine_find_device(m, "z80dart");
	z80pio_astb_w(pio, 0);
	z80pio_astb_w(pio, 1);
	z80dart_receive_data(dart, 0, 0x5a);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_NE(sys_peek(m, tiki100rom::kNotes), 'C') << "nothing taken with interrupts off";
	sys_poke(m, tiki100rom::kGo, 1);
	const bool done = sys_run_to_status(m, tiki100rom::kStatus, 1);
	std::string notes;
	for (int i = 0; i < 4; i++)
		notes += char(sys_peek(m, offs_t(tiki100rom::kNotes + i)));
	ASSERT_TRUE(done) << notes;
	EXPECT_EQ(notes, "CPDT");
	EXPECT_EQ(sys_peek(m, tiki100rom::kReceived), 0x5a);

	auto all_sent = [&]() {
		sys_out(m, 0x06, 0x01);
		return sys_in(m, 0x06) & 1;
	};
	EXPECT_EQ(all_sent(), 0) << "the byte is in the shifter";
	for (int bit = 0; bit < 10; bit++)
	{
		EXPECT_EQ(all_sent(), 0) << bit;
		z80dart_tx_clock_a_w(dart, 1);
		z80dart_tx_clock_a_w(dart, 0);
	}
	EXPECT_EQ(all_sent(), 1);
}

// TRG0 and TRG1 see the 2 MHz clock; ZC/TO 0 and 2 clock channels 2 and 3.
TEST(Tiki100Chain, CtcTriggersAndCascade)
{
	sys_machine m("tiki100", tiki_setup());
	running_device *ctc = machine_find_device(m, "z80ctc");
	sys_out(m, 0x18, 0x45);   // channel 0: counter, constant follows
	sys_out(m, 0x18, 200);    // ZC/TO 0 at 10 kHz
	sys_out(m, 0x1a, 0x45);   // channel 2 counts ZC/TO 0
	sys_out(m, 0x1a, 10);     // ZC/TO 2 at 1 kHz
	sys_out(m, 0x1b, 0x45);   // channel 3 counts ZC/TO 2
	sys_out(m, 0x1b, 100);
	sys_out(m, 0x19, 0x45);   // channel 1 counts TRG1
	sys_out(m, 0x19, 0);      // 256
	// 25.25 ms: 50,500 clock pulses
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 25 + ATTOSECONDS_PER_SECOND / 4000));
	EXPECT_NEAR(int(z80ctc_r(ctc, 0)), 200 - 100, 2) << "252 turns and 100 pulses";
	EXPECT_NEAR(int(z80ctc_r(ctc, 1)), 256 - 68, 2) << "197 turns and 68 pulses";
	EXPECT_NEAR(int(z80ctc_r(ctc, 2)), 10 - 2, 1) << "252 ZC/TO 0 pulses";
	EXPECT_NEAR(int(z80ctc_r(ctc, 3)), 100 - 25, 1) << "25 ZC/TO 2 pulses";
}

/* ----- floppy ----- */

// Our ROM reads a sector through the FD1797: a whole sector of a good
// image, a sector past the end of a short one not found, each image's size
// logged; images the formats do not know are refused with a message.
TEST(Tiki100Floppy, SectorReadAndOddImages)
{
	const std::string good = dsk_image([](int s, int i) { return uint8_t(s * 16 + i); });
	const struct { const char *name; std::string image; uint8_t sector; uint8_t status; int bytes; } loaded[] = {
		{ "good", good, 0xc3, 0x00, 512 },
		{ "short, whole sector", short_dsk(), 0x01, 0x00, 512 },
		{ "short, cut sector", short_dsk(), 0x02, 0x10, 0 },
		{ "no disk", "", 0xc3, 0x80, 0 },
	};
	for (const auto &c : loaded)
	{
		SCOPED_TRACE(c.name);
		sys_setup how = tiki_setup(false, c.sector);
		if (!c.image.empty())
			how.media.push_back({ "flop1", "disk.dsk", c.image });
		sys_machine m("tiki100", how);
		ASSERT_TRUE(sys_run_to_status(m, tiki100rom::kStatus, 2));
		if (!c.image.empty())
		{
			EXPECT_NE(m.log().find("disk.dsk, " + std::to_string(c.image.size()) + " bytes\n"), std::string::npos)
			    << m.log();
		}
		EXPECT_EQ(sys_peek(m, tiki100rom::kFdcStatus) & 0x90, c.status);
		EXPECT_EQ(sys_peek(m, tiki100rom::kFdcCount) | sys_peek(m, tiki100rom::kFdcCount + 1) << 8, c.bytes);
		if (c.bytes != 512)
			continue;
		for (int i : { 0, 1, 255, 511 })
		{
			EXPECT_EQ(sys_peek(m, offs_t(tiki100rom::kSectorData + i)), c.image == good ? uint8_t(32 + i) : uint8_t('1'))
			    << i;
		}
	}

	temp_dir dir;
	sys_write_rom_set(dir, "tiki100", tiki_setup().roms);
	const struct { const char *name; std::string image; } refused[] = {
		{ "empty", "" },
		{ "odd size", std::string(1001, '\xe5') },
		{ "header only", good.substr(0, 0x100 - 7) },
	};
	for (const auto &c : refused)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(dir.write("bad.dsk", c.image));
		int status = 0;
		const std::string out =
		    sys_drux(dir.path(), "tiki100 -rompath . -flop1 bad.dsk -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("bad.dsk"), std::string::npos) << out;
	}
}

/* ----- the program: tone, last frame, runner ----- */

// Tone A at period 256 of the 2 MHz AY: 488.28 Hz within 1 % in the
// recording; the last frame is our ROM's screen in mode 11b.
TEST(Tiki100Program, ToneLastFrameAndRunner)
{
	temp_dir dir;
	sys_write_rom_set(dir, "tiki100", tiki_setup().roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "tiki100 -rompath . -status 8f00"));
	int status = -1;
	const std::string out =
	    sys_drux(dir.path(), "tiki100 -rompath . -video none -nothrottle -seconds_to_run 2 -wavwrite tone.wav", &status);
	ASSERT_EQ(status, 0) << out;
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_GT(rate, 0u);
	const double want = 2000000.0 / 16 / tiki100rom::kTonePeriod;
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), want, want / 100);
	EXPECT_GT(sys_tone_level(samples, rate / 2), 100.0);

	std::vector<uint8_t> vram(0x8000);
	for (uint32_t a = 0; a < 0x8000; a++)
		vram[a] = uint8_t((a & 0xff) ^ (a >> 8));
	uint32_t pens[16];
	for (int n = 0; n < 16; n++)
		pens[n] = pen_colour(uint8_t(n * 0x11));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/tiki100/final.png"),
	                                 expected_screen(vram.data(), tiki100rom::kScroll, 3, pens)),
	          "");
}

/* ----- save states ----- */

// Both records: the round trip keeps RAM, video RAM, frames and sound; the
// bank switch is rebuilt from the loaded bits even when the map was changed
// before the load.
TEST(Tiki100State, RoundTripRebuildsTheBanks)
{
	for (const char *system : kSystems)
	{
		SCOPED_TRACE(system);
		sys_setup how = tiki_setup();
		how.record = true;
		sys_machine m(system, how);
		ASSERT_TRUE(sys_run_to_status(m, tiki100rom::kStatus, 2));
		for (const char *name : { "state->rome", "state->vire", "state->scroll", "state->mode", "state->palette",
		                          "state->keylatch" })
			EXPECT_NE(state_entry(m, name), nullptr) << name;
		uint32_t bytes = 0;
		ASSERT_NE(state_entry(m, "state->video_ram", &bytes), nullptr);
		EXPECT_EQ(bytes, 0x8000u);

		auto memory = [&]() {
			std::vector<uint8_t> all(main_ram(m), main_ram(m) + 0x10000);
			all.insert(all.end(), video_ram(m), video_ram(m) + 0x8000);
			const std::vector<uint8_t> window = sys_program_bytes(m, 0x0000, 0x00ff);
			all.insert(all.end(), window.begin(), window.end());
			return all;
		};
		expect_state_round_trip(m, 100, memory);

		ASSERT_TRUE(save_state(m, "banks.sta"));
		m.run_frames(100);
		const std::vector<uint8_t> first = memory();
		sys_out(m, 0x1c, 0x00);   // the boot ROM back at 0000
		ASSERT_TRUE(load_state(m, "banks.sta"));
		EXPECT_EQ(sys_peek(m, 0x0000), video_ram(m)[tiki100rom::kScroll * 128]) << "the window is back";
		m.run_frames(100);
		EXPECT_TRUE(memory() == first);
	}
}

} // namespace
