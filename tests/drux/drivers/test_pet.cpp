// The PET/CBM family: the 24 records, their configurations and ROM sets;
// the screens drawn from video RAM by ROMs of ours (with and without the
// CRTC, both character sets, inverse codes, wrapping offsets); the 8096
// bank register, the keyboard, cassette and interrupt wiring driven by our
// mailbox ROM; the SuperPET's 6809; the cartridge and quickload refusals; a
// D64 sector made with cc1541 fetched over the IEEE-488 bus from the 4040
// (and a D80 sector from the 8050) by our PET, DOS and floppy programs.
#include "petrom.h"
#include "systest.h"

#include "drux/drivers/pet.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "emu/machine/pia6821.h"
#include "emu/machine/via6522.h"
#include "emu/video/mc6845.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// A PET booted on ROMs of ours, driven through the mailbox ROM.
class pet_machine
{
public:
	pet_machine(const char *system, pet_screen_kind kind, size_t chargen, sys_setup how = sys_setup(),
	            const std::vector<uint8_t> &m6809 = {})
	{
		how.roms = pet_roms(driver_find_by_name(system), kind, chargen, m6809);
		if (how.roms.empty())
			throw std::runtime_error("our ROMs do not assemble");
		m.reset(new sys_machine(system, how));
	}

	sys_machine &operator*() { return *m; }
	sys_machine *operator->() { return m.get(); }
	running_device *device(const char *tag) { return machine_find_device(*m, tag); }
	uint8_t ram(offs_t a) { return memory_read_byte_8le(m->program(), a); }
	void set_ram(offs_t a, uint8_t v) { memory_write_byte_8le(m->program(), a, v); }

	// Runs a mailbox command to its end; false when it does not end.
	bool command(uint8_t cmd, int limit_ms = 100)
	{
		const uint8_t done = ram(PET_DONE);
		set_ram(PET_MBOX, cmd);
		for (int i = 0; i < limit_ms; i++)
		{
			m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
			if (ram(PET_DONE) != done)
				return true;
		}
		return false;
	}
	// A write and a read by the PET's CPU.
	bool poke(offs_t a, uint8_t v)
	{
		set_ram(PET_PTR, uint8_t(a));
		set_ram(PET_PTR + 1, uint8_t(a >> 8));
		set_ram(PET_VAL, v);
		return command(1);
	}
	int peek(offs_t a)
	{
		set_ram(PET_PTR, uint8_t(a));
		set_ram(PET_PTR + 1, uint8_t(a >> 8));
		return command(2) ? ram(PET_RES) : -1;
	}

	std::unique_ptr<sys_machine> m;
};

uint8_t *region(sys_machine &m, const char *tag) { return memory_region_base(m, tag); }
uint32_t region_size(sys_machine &m, const char *tag) { return memory_region_size(m, tag); }

constexpr uint32_t kGreen = 0xff008000u, kBlack = 0xff000000u;

// One pixel of a glyph of the character ROM: code's set and row, inverse
// from 0x80 on.
uint32_t glyph_pixel(const std::vector<uint8_t> &rom, int set, uint8_t code, int row, int column)
{
	const uint8_t bits = uint8_t(rom[size_t(set) * 0x400 + (code & 0x7f) * 8u + unsigned(row)] ^ ((code & 0x80) ? 0xff : 0));
	return ((bits >> (7 - column)) & 1) ? kGreen : kBlack;
}

/* ----- records ----- */

TEST(PetRecords, TwentyFourSystemsWithTheirRegions)
{
	// clang-format off
	const struct { const char *name, *parent, *year; uint32_t flags, maincpu, gfx; const char *bios; } cases[] = {
		{ "pet2001", "0", "1977", 0x200, 0x10000, 0x1000, "basic1" },
		{ "pet2001n", "pet2001", "1979", 0x200, 0x10000, 0x1000, nullptr },
		{ "pet2001b", "pet2001", "1979", 0x200, 0x10000, 0x1000, nullptr },
		{ "cbm30", "pet2001", "1979", 0x200, 0x10000, 0x1000, nullptr },
		{ "cbm30b", "pet2001", "1979", 0x200, 0x10000, 0x1000, nullptr },
		{ "cbm30nor", "pet2001", "1979", 0x200, 0x10000, 0x1000, nullptr },
		{ "pet40on", "pet2001", "1980", 0x200, 0x10000, 0x1000, "basic4" },
		{ "pet40ob", "pet2001", "1980", 0x200, 0x10000, 0x1000, "basic4" },
		{ "cbm40o", "pet2001", "1980", 0x200, 0x10000, 0x1000, "basic4" },
		{ "cbm40ob", "pet2001", "1980", 0x200, 0x10000, 0x1000, "basic4" },
		{ "pet80", "0", "1981", 0x200, 0x20000, 0x2000, nullptr },
		{ "cbm80", "pet80", "1981", 0x200, 0x20000, 0x2000, "default" },
		{ "cbm80ger", "pet80", "1981", 0x200, 0x20000, 0x2000, nullptr },
		{ "cbm80hun", "pet80", "1981", 0x200, 0x20000, 0x2000, nullptr },
		{ "cbm80swe", "pet80", "1981", 0x200, 0x20000, 0x2000, nullptr },
		{ "pet40b", "pet80", "1981", 0x200, 0x20000, 0x2000, nullptr },
		{ "pet40n", "pet2001", "1981", 0x200, 0x10000, 0x1000, nullptr },
		{ "cbm40b", "pet80", "1981", 0x200, 0x20000, 0x2000, "default" },
		{ "cbm40n", "pet2001", "1981", 0x200, 0x10000, 0x1000, nullptr },
		{ "superpet", "0", "1981", 0x208, 0x10000, 0x4000, nullptr },
		{ "sp9000", "superpet", "1981", 0x208, 0x10000, 0x4000, nullptr },
		{ "mmf9000s", "superpet", "198?", 0x208, 0x10000, 0x4000, nullptr },
		{ "cbm8296", "pet80", "1984", 0x200, 0x20000, 0x4000, nullptr },
		{ "cbm8296d", "pet80", "1984", 0x200, 0x20000, 0x4000, nullptr },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_STREQ(driver->manufacturer, "Commodore Business Machines");
		EXPECT_EQ(driver->flags, c.flags);
		std::map<std::string, uint32_t> regions;
		for (const sys_rom_file &file : sys_rom_set(driver))
			regions[file.region] = 0;
		_machine_config *config = machine_config_build(driver->machine_config);
		for (const rom_entry *r = romrgn_first(driver, romsrc_first(driver, config)); r != nullptr; r = romrgn_next(r))
			regions[ROMREGION_GETTAG(r)] = ROMREGION_GETLENGTH(r);
		global_pool_free_object(config);
		EXPECT_EQ(regions["maincpu"], c.maincpu);
		EXPECT_EQ(regions["gfx1"], c.gfx);
		if (c.bios != nullptr)
		{
			REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
			EXPECT_NE(sys_listxml(c.name).find(std::string("<biosset name=\"") + c.bios + "\""), std::string::npos);
		}
	}
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
	const std::string pet2001 = sys_listxml("pet2001"), pet80 = sys_listxml("pet80"), superpet = sys_listxml("superpet");
	EXPECT_NE(pet2001.find("region=\"c4040\""), std::string::npos);
	EXPECT_NE(pet2001.find("tag=\"c4040:uh3\""), std::string::npos);
	EXPECT_NE(pet80.find("region=\"c8050\""), std::string::npos);
	EXPECT_NE(superpet.find("emulation=\"preliminary\""), std::string::npos);
	EXPECT_NE(pet2001.find("palettesize=\"2\""), std::string::npos);
}

/* ----- the screen ----- */

// The picture of video RAM through the character ROM: 25 rows of 40
// characters of 8 lines, or on 80 columns rows of `lines` raster lines
// (10 by our ROM), two characters to a CRTC column and lines 8 on blank;
// start is the CRTC's.
sys_picture screen_picture(pet_machine &p, pet_screen_kind kind, const std::vector<uint8_t> &rom, int set,
                           uint16_t start = 0, int lines = 10)
{
	std::vector<uint8_t> vram(0x800);
	for (offs_t a = 0; a < vram.size(); a++)
		vram[a] = p.ram(0x8000 + a);
	if (kind != PET_CRTC80)
		return sys_computed_picture(320, 200, [&](int x, int y) {
			const uint8_t code = vram[(start + 40u * unsigned(y / 8) + unsigned(x / 8)) & 0x3ff];
			return glyph_pixel(rom, set, code, y & 7, x & 7);
		});
	return sys_computed_picture(640, 25 * lines, [&](int x, int y) {
		const int ra = y % lines;
		const unsigned at = 2 * (start + 40u * unsigned(y / lines) + unsigned(x / 16)) + unsigned((x / 8) & 1);
		return ra < 8 ? glyph_pixel(rom, set, vram[at & 0x7ff], ra, x & 7) : kBlack;
	});
}

void set_crtc_start(pet_machine &p, uint16_t start)
{
	running_device *crtc = p.device("crtc");
	mc6845_address_w(crtc, 0, 12);
	mc6845_register_w(crtc, 0, uint8_t(start >> 8));
	mc6845_address_w(crtc, 0, 13);
	mc6845_register_w(crtc, 0, uint8_t(start));
}

TEST(PetScreen, FramesDrawnFromVideoRamInBothSets)
{
	const struct { const char *system; pet_screen_kind kind; size_t chargen; uint16_t wrap; } cases[] = {
		{ "pet2001", PET_NO_CRTC, 0x800, 0 },
		{ "pet40n", PET_CRTC40, 0x800, 0x3f0 },
		{ "pet80", PET_CRTC80, 0x800, 0x3f0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		pet_machine p(c.system, c.kind, c.chargen);
		p->run_frames(20);
		ASSERT_EQ(p.ram(PET_BOOT), 0xa5) << "our ROM did not start";
		const std::vector<uint8_t> rom = pet_char_rom(c.chargen);
		EXPECT_EQ(sys_picture_difference(sys_frame(*p), screen_picture(p, c.kind, rom, 0)), "");
		// the VIA's CB1 selects the second set
		pet_via_cb1_w(p.device("via6522_0"), 1);
		p->run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(*p), screen_picture(p, c.kind, rom, 1)), "");
		pet_via_cb1_w(p.device("via6522_0"), 0);
		if (c.wrap != 0)
		{
			// a start near the end wraps at 0x400 (40 columns) or 0x800 (80)
			set_crtc_start(p, c.wrap);
			p->run_frames(2);
			EXPECT_EQ(sys_picture_difference(sys_frame(*p), screen_picture(p, c.kind, rom, 0, c.wrap)), "");
		}
		if (c.kind == PET_CRTC80)
		{
			// rows of 16 raster lines: the characters, then lines 8-15 blank
			set_crtc_start(p, 0);
			running_device *crtc = p.device("crtc");
			mc6845_address_w(crtc, 0, 9);
			mc6845_register_w(crtc, 0, 15);
			p->run_frames(2);
			EXPECT_EQ(sys_picture_difference(sys_frame(*p), screen_picture(p, c.kind, rom, 0, 0, 16)), "");
		}
	}
}

/* ----- 8096 banking ----- */

// Our ROM keeps running from the expansion blocks once 0xC000-0xFFFF is
// banked: the test puts a copy of it there.
void mirror_rom_into_expansion(sys_machine &m)
{
	uint8_t *mem = region(m, "maincpu");
	std::memcpy(mem + 0x1b000, mem + 0xf000, 0x1000);
	std::memcpy(mem + 0x1f000, mem + 0xf000, 0x1000);
}

TEST(PetBanking, BankRegisterMapsTheExpansionRam)
{
	for (const char *system : { "pet80", "pet40b", "cbm8296" })
	{
		SCOPED_TRACE(system);
		pet_machine p(system, PET_CRTC80, 0x800);
		ASSERT_EQ(region_size(*p, "maincpu"), 0x20000u);
		p->run_frames(5);
		mirror_rom_into_expansion(*p);
		uint8_t *mem = region(*p, "maincpu");
		const uint8_t rom_a000 = mem[0xa000];

		ASSERT_TRUE(p.poke(0xfff0, 0x80));
		ASSERT_TRUE(p.poke(0x8000, 0x11));
		ASSERT_TRUE(p.poke(0x9000, 0x12));
		ASSERT_TRUE(p.poke(0xc000, 0x21));
		ASSERT_TRUE(p.poke(0xe800, 0x22));
		EXPECT_EQ(mem[0x10000], 0x11);
		EXPECT_EQ(mem[0x11000], 0x12);
		EXPECT_EQ(mem[0x18000], 0x21);
		EXPECT_EQ(mem[0x1a800], 0x22);
		EXPECT_EQ(p.peek(0xe800), 0x22);

		// bits 2 and 3 take the second blocks
		ASSERT_TRUE(p.poke(0xfff0, 0x8c));
		ASSERT_TRUE(p.poke(0x8001, 0x31));
		ASSERT_TRUE(p.poke(0xc001, 0x32));
		EXPECT_EQ(mem[0x14001], 0x31);
		EXPECT_EQ(mem[0x1c001], 0x32);

		// 0xE0: the screen and the I/O stay, the rest is banked
		ASSERT_TRUE(p.poke(0xfff0, 0xe0));
		ASSERT_TRUE(p.poke(0x8002, 0x41));
		EXPECT_EQ(mem[0x8002], 0x41);
		EXPECT_EQ(mem[0x10002], 0x00);
		ASSERT_TRUE(p.poke(0xe84e, 0x7f));   // the VIA's IER, not RAM
		EXPECT_EQ(mem[0x1a84e], 0x00);
		EXPECT_EQ(p.peek(0xe84e), 0x80);

		// bit 0 protects 0x8000-0xBFFF, bit 1 0xC000-0xFFFF
		ASSERT_TRUE(p.poke(0xfff0, 0x83));
		ASSERT_TRUE(p.poke(0x9000, 0x55));
		ASSERT_TRUE(p.poke(0xc000, 0x56));
		EXPECT_EQ(mem[0x11000], 0x12);
		EXPECT_EQ(mem[0x18000], 0x21);

		// 0x00 brings the ROMs and the I/O back
		ASSERT_TRUE(p.poke(0xfff0, 0x00));
		EXPECT_EQ(p.peek(0xa000), rom_a000);
		EXPECT_EQ(p.peek(0x9000), mem[0x9000]);
		EXPECT_EQ(p.peek(0xe84e), 0x80);
	}
}

// A soft reset with the expansion banked in: the bank register returns to
// the ROM view before the CPU takes its reset vector, so our ROM restarts
// instead of the expansion RAM's vector (a loop at 0x0600 here).
TEST(PetBanking, SoftResetTakesTheVectorFromTheRom)
{
	pet_machine p("cbm8296", PET_CRTC80, 0x800);
	p->run_frames(5);
	mirror_rom_into_expansion(*p);
	uint8_t *mem = region(*p, "maincpu");
	for (uint32_t block : { 0x1b000u, 0x1f000u })
	{
		mem[block + 0xffc] = 0x00;
		mem[block + 0xffd] = 0x06;
	}
	const uint8_t loop[] = { 0xee, 0x10, 0x06, 0x4c, 0x00, 0x06 };   // INC $0610; JMP $0600
	std::memcpy(mem + 0x600, loop, sizeof(loop));
	mem[0x610] = 0;
	ASSERT_TRUE(p.poke(0xfff0, 0x80));
	p->harness().reset();
	p->run_frames(5);
	EXPECT_EQ(mem[0x610], 0) << "the expansion RAM's vector was taken";
	EXPECT_EQ(p.peek(0xa000), mem[0xa000]) << "our ROM answers with the ROMs mapped";
}

/* ----- keyboard, cassettes and interrupts ----- */

TEST(PetWiring, KeyboardRowsTapeSenseAndShiftLock)
{
	const struct { const char *system; int shift_lock_row; } cases[] = { { "pet2001n", 8 }, { "pet2001b", 6 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		pet_machine p(c.system, PET_NO_CRTC, 0x800);
		p->run_frames(5);
		ASSERT_TRUE(p.poke(0xe811, 0x00));   // DDR A: bits 0-3 select the row
		ASSERT_TRUE(p.poke(0xe810, 0x0f));
		ASSERT_TRUE(p.poke(0xe811, 0x04));
		ASSERT_TRUE(p.poke(0xe813, 0x04));
		// bits 4 and 5: both tapes stopped
		EXPECT_EQ(p.peek(0xe810) & 0x30, 0x30);

		p->press(ITEM_ID_CAPSLOCK);
		p->run_frames(2);
		p->press(ITEM_ID_CAPSLOCK, false);
		p->run_frames(2);
		for (int row = 0; row < 16; row++)
		{
			ASSERT_TRUE(p.poke(0xe810, uint8_t(row)));
			EXPECT_EQ(p.peek(0xe812), row == c.shift_lock_row ? 0xfe : 0xff) << "row " << row;
		}
	}
}

TEST(PetWiring, ViaPortBRunsCassetteTwo)
{
	pet_machine p("pet2001n", PET_NO_CRTC, 0x800);
	p->run_frames(5);
	running_device *cassette = p.device("cassette2");
	ASSERT_TRUE(p.poke(0xe840, 0x16));
	EXPECT_EQ(cassette_get_state(cassette) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_ENABLED);
	ASSERT_TRUE(p.poke(0xe840, 0x06));
	EXPECT_EQ(cassette_get_state(cassette) & CASSETTE_MASK_MOTOR, CASSETTE_MOTOR_DISABLED);
}

// A 24 kHz square wave on cassette 2 sampled at 48 kHz: its level changes
// at every tick, so CB1 of "via6522_0" rises every second one.
TEST(PetWiring, CassetteTwoIsSampledAt48kHz)
{
	std::vector<int16_t> samples(48000);
	for (size_t i = 0; i < samples.size(); i++)
		samples[i] = (i & 1) ? -20000 : 20000;
	sys_setup how;
	how.media.push_back({ "cassette2", "tape.wav", sys_wav_file(samples, 48000) });
	pet_machine p("pet2001n", PET_NO_CRTC, 0x800, how);
	p->run_frames(5);
	cassette_change_state(p.device("cassette2"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	ASSERT_TRUE(p.poke(0xe84c, 0x10));   // CB1 on the rising edge
	ASSERT_TRUE(p.poke(0xe840, 0x16));   // cassette 2's motor
	int rises = 0;
	for (int tick = 0; tick < 4800; tick++)
	{
		p->run_for(attotime_in_hz(48000));
		if (p.ram(0xe84d) & 0x10)
		{
			rises++;
			p.set_ram(0xe84d, 0x10);
		}
	}
	EXPECT_NEAR(rises, 2400, 24);
}

TEST(PetWiring, BothIrqOutputsOfAPiaHoldTheLine)
{
	pet_machine p("pet2001n", PET_NO_CRTC, 0x800);
	p->run_frames(5);
	running_device *pia = p.device("pia_0");
	pet_state *state = static_cast<pet_state *>(static_cast<running_machine *>(*p)->driver_data);
	pia6821_w(pia, 1, 0x05);             // CA1 rising edge interrupts
	pia6821_w(pia, 3, 0x05);             // CB1 rising edge interrupts
	pia6821_ca1_w(pia, 0);
	pia6821_ca1_w(pia, 1);
	pia6821_cb1_w(pia, 0);
	pia6821_cb1_w(pia, 1);
	EXPECT_EQ(state->pia0_irq, 1);
	pia6821_r(pia, 0);                   // clears IRQ A only
	EXPECT_EQ(pia6821_get_irq_a(pia), 0);
	EXPECT_EQ(state->pia0_irq, 1) << "IRQ B still holds the line";
	pia6821_r(pia, 2);
	EXPECT_EQ(state->pia0_irq, 0);
}

/* ----- the SuperPET ----- */

// 6809 code of ours: a mark in the shared RAM and screen, then a counter.
std::vector<uint8_t> superpet_6809_image()
{
	std::vector<uint8_t> image(0x10000, 0x12);   // NOP
	const uint8_t code[] = {
		0x86, 0x5a,             // lda #$5a
		0xb7, 0x10, 0x00,       // sta $1000
		0xb7, 0x80, 0x00,       // sta $8000
		0x7c, 0x10, 0x01,       // inc $1001
		0x20, 0xfb,             // bra *-3
	};
	std::copy(std::begin(code), std::end(code), image.begin() + 0xf000);
	image[0xfffe] = 0xf0;
	image[0xffff] = 0x00;
	return image;
}

TEST(PetSuperPet, The6809RunsOnTheSharedRamWhileThe6502IsHalted)
{
	pet_machine p("superpet", PET_CRTC80, 0x1000, sys_setup(), superpet_6809_image());
	p.set_ram(0x1000, 0);
	p->run_frames(5);
	EXPECT_EQ(p.ram(0x1000), 0x5a);
	EXPECT_EQ(p.ram(0x8000), 0x5a);
	const uint8_t count = p.ram(0x1001);
	p->run_frames(1);
	EXPECT_NE(p.ram(0x1001), count) << "the 6809 runs";
	EXPECT_NE(p.ram(PET_BOOT), 0xa5) << "the 6502 is halted";
	EXPECT_EQ(pet_font, 2);

	// the switch at "M6502": the 6502 starts, the 6809 stops
	ASSERT_TRUE(sys_set_field(*p, "CFG", 0x04, 0x00));
	p->run_frames(5);
	EXPECT_EQ(p.ram(PET_BOOT), 0xa5);
	EXPECT_EQ(pet_font, 0);
	const uint8_t stopped = p.ram(0x1001);
	p->run_frames(2);
	EXPECT_EQ(p.ram(0x1001), stopped);

	// the four character sets: the VIA's CB1 gives bit 0, the 6809's selection bit 1
	const std::vector<uint8_t> rom = pet_char_rom(0x1000);
	for (int font : { 0, 1, 2, 3 })
	{
		SCOPED_TRACE(font);
		ASSERT_TRUE(sys_set_field(*p, "CFG", 0x04, (font & 2) ? 0x04 : 0x00));
		pet_via_cb1_w(p.device("via6522_0"), font & 1);
		p->run_frames(2);
		EXPECT_EQ(pet_font, font);
		EXPECT_EQ(sys_picture_difference(sys_frame(*p), screen_picture(p, PET_CRTC80, rom, font)), "");
	}
}

/* ----- cartridges and quickloads ----- */

sys_setup with_medium(const char *slot, const std::string &file, const std::string &bytes)
{
	sys_setup how;
	how.media.push_back({ slot, file, bytes });
	return how;
}

// The quickload waits 3 s after the start, as on every Commodore, so that
// the ROM's cold start has set BASIC up before the program and its pointers
// arrive (and does not clear them again).
const attotime kAfterQuickload = attotime_make(4, 0);

TEST(PetMedia, QuickloadArrivesThreeSecondsAfterTheStart)
{
	const std::string prg = std::string("\x01\x04", 2) + "\x11\x22\x33\x44\x55";
	const struct { const char *system; pet_screen_kind kind; offs_t end_pointer; } cases[] = {
		{ "pet2001n", PET_NO_CRTC, 0x2a },
		{ "pet2001", PET_NO_CRTC, 0x7c },
		{ "pet80", PET_CRTC80, 0x2a },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		pet_machine p(c.system, c.kind, 0x800, with_medium("quickload", "prog.prg", prg));
		p->run_for(attotime_make(2, ATTOSECONDS_PER_SECOND / 2));
		EXPECT_NE(p.ram(0x0401), 0x11) << "loaded before 3 s";
		p->run_for(attotime_make(1, 0));
		for (offs_t i = 0; i < 5; i++)
			EXPECT_EQ(p.ram(0x0401 + i), uint8_t(0x11 * (i + 1)));
		EXPECT_EQ(p.ram(c.end_pointer) | p.ram(c.end_pointer + 1) << 8, 0x0406);
	}
}

TEST(PetMedia, CartridgesLoadAtTheirAddress)
{
	std::string rom(0x1000, '\0');
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = char(i * 7 + 1);
	pet_machine p("pet2001n", PET_NO_CRTC, 0x800, with_medium("cartridge1", "prog.a0", rom));
	p->run_frames(2);
	for (offs_t a : { 0x0u, 0x123u, 0xfffu })
		EXPECT_EQ(p.peek(0xa000 + a), uint8_t(rom[a]));
	EXPECT_NE(p->log().find("Loading cart"), std::string::npos);
}

TEST(PetMedia, BadCartridgesAndQuickloadsAreRefused)
{
	// clang-format off
	const struct { const char *slot, *file; std::string bytes; const char *log; } cases[] = {
		{ "cartridge1", "big.b0", std::string(0x5001, '\x55'), "larger than the room" },   // 0xB000 + 0x5001 > 64 KB
		{ "cartridge1", "empty.a0", std::string(), "empty" },
		{ "quickload", "cut.prg", std::string("\x01", 1), "the smallest image is 2 bytes" },
		{ "quickload", "long.prg", std::string("\x00\xf0", 2) + std::string(0x1001, '\x01'), "past the end" },
		{ "quickload", "bad.p00", std::string("C64Fil"), "the smallest image is 28 bytes" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		std::string said;
		try
		{
			pet_machine p("pet2001n", PET_NO_CRTC, 0x800, with_medium(c.slot, c.file, c.bytes));
			try
			{
				p->run_for(kAfterQuickload);
				ADD_FAILURE() << "the medium was taken";
			}
			catch (emu_fatalerror &err)
			{
				said = err.text();
			}
			said += p->log();
		}
		catch (emu_fatalerror &err)
		{
			said = err.text();
		}
		EXPECT_NE(said.find(c.log), std::string::npos) << said;
	}
}

TEST(PetMedia, Cc65PetProgramQuickloadsWithTheBasicPointers)
{
	REQUIRE_OUTSIDE_TOOL("cl65 --version", "cc65");
	temp_dir dir;
	ASSERT_TRUE(dir.write("prog.c", "int main(void) { *(unsigned char *)0x1234 = 0x5a; return 0; }\n"));
	int status = 0;
	outside_tool_output("cd '" + dir.path() + "' && cl65 -t pet -o prog.prg prog.c 2>&1", &status);
	ASSERT_EQ(status, 0);
	std::ifstream in(dir.path() + "/prog.prg", std::ios::binary);
	const std::string prg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GT(prg.size(), 2u);
	ASSERT_EQ(uint8_t(prg[0]) | uint8_t(prg[1]) << 8, 0x0401);
	const uint16_t end = uint16_t(0x0401 + prg.size() - 2);
	const struct { const char *system; offs_t pairs[3]; } cases[] = {
		{ "pet2001n", { 0x2e, 0x2c, 0x2a } },
		{ "pet2001", { 0x80, 0x7e, 0x7c } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		pet_machine p(c.system, PET_NO_CRTC, 0x800, with_medium("quickload", "prog.prg", prg));
		p->run_for(kAfterQuickload);
		for (size_t i = 2; i < prg.size(); i++)
			ASSERT_EQ(p.ram(offs_t(0x0401 + i - 2)), uint8_t(prg[i])) << i;
		for (offs_t a : c.pairs)
			EXPECT_EQ(p.ram(a) | p.ram(a + 1) << 8, end);
	}
}

/* ----- the disk units ----- */

std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void expect_sector_reaches_the_pet(pet_machine &p, uint8_t track, uint8_t sector, const std::string &expected)
{
	p->run_frames(5);
	ASSERT_EQ(p.ram(PET_BOOT), 0xa5);
	p.set_ram(PET_TRACK, track);
	p.set_ram(PET_SECTOR, sector);
	if (!p.command(3, 3000))
	{
		address_space *fdc = device_get_space(p.device("c4040:uh3"), ADDRESS_SPACE_PROGRAM);
		FAIL() << "no sector: the unit's job " << int(memory_read_byte_8le(fdc, 0x0400)) << ", head at "
		       << floppy_drive_get_current_track(p.device("c4040:floppy0")) << " for position "
		       << int(memory_read_byte_8le(fdc, 0x02)) << "; PCs: PET "
		       << std::hex << device_get_info_int(p.device("maincpu"), CPUINFO_REGISTER + REG_GENPC) << ", DOS "
		       << device_get_info_int(p.device("c4040:un1"), CPUINFO_REGISTER + REG_GENPC) << ", floppy "
		       << device_get_info_int(p.device("c4040:uh3"), CPUINFO_REGISTER + REG_GENPC);
	}
	for (offs_t i = 0; i < 256; i++)
		ASSERT_EQ(p.ram(PET_SECTOR_DATA + i), uint8_t(expected[i])) << "byte " << i;
}

TEST(PetDisk, A4040SendsACc1541SectorByteForByte)
{
	REQUIRE_OUTSIDE_TOOL("command -v cc1541", "cc1541 (Debian package cc1541)");
	temp_dir dir;
	std::string data(3000, '\0');
	for (size_t i = 0; i < data.size(); i++)
		data[i] = char(i * 13 + (i >> 8));
	ASSERT_TRUE(dir.write("file.prg", data));
	int status = 0;
	outside_tool_output("cd '" + dir.path() + "' && cc1541 -n TEST -w file.prg disk.d64 2>&1", &status);
	ASSERT_EQ(status, 0);
	const std::string d64 = read_file(dir.path() + "/disk.d64");
	ASSERT_EQ(d64.size(), 174848u);
	// the directory's first entry names the file's first sector
	const size_t dir_sector = (17 * 21 + 1) * 256;
	const uint8_t track = uint8_t(d64[dir_sector + 3]), sector = uint8_t(d64[dir_sector + 4]);
	size_t offset = 0;
	for (int t = 1; t < track; t++)
		offset += size_t(t <= 17 ? 21 : t <= 24 ? 19 : t <= 30 ? 18 : 17) * 256;
	offset += size_t(sector) * 256;
	pet_machine p("pet2001n", PET_NO_CRTC, 0x800, with_medium("floppydisk1", "disk.d64", d64));
	expect_sector_reaches_the_pet(p, track, sector, d64.substr(offset, 256));
	// the directory sector too, from a track further in
	expect_sector_reaches_the_pet(p, 18, 1, d64.substr(dir_sector, 256));
}

TEST(PetDisk, An8050SendsAD80SectorByteForByte)
{
	std::string d80(533248, '\0');
	const size_t offset = (38 * 29 + 1) * 256;   // track 39, sector 1
	for (size_t i = 0; i < 256; i++)
		d80[offset + i] = char(0xff - i * 3);
	pet_machine p("pet80", PET_CRTC80, 0x800, with_medium("floppydisk1", "disk.d80", d80));
	expect_sector_reaches_the_pet(p, 39, 1, d80.substr(offset, 256));
}

} // namespace
