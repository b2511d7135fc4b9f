// The Cambridge Z88: the BLINK's keyboard, segment banking and clock, and
// the LCD drawn from a screen map in RAM in the fonts of a ROM of ours
// (pasmo), which sysrun runs to its status byte.
#include "systest.h"

#include "drux/drivers/z88.h"

#include <gtest/gtest.h>

namespace {

// SR1 = RAM 0; the screen map copied from ROM 2000 to RAM 0; the fonts'
// and the map's addresses set; ten ticks later the status byte at 7F00
// reads done. Then, once 7F20 is 1, KWAIT on and a loop that reads the
// keyboard to 7F21 and counts its reads at 7F22; once it is 2, a square
// wave through the speaker bit.
const char *const z88_source = R"(
	org 0
	di
	ld a, 20h
	out (0d1h), a
	ld sp, 7ff0h
	xor a
	ld (7f20h), a
	ld (7f22h), a
	ld hl, 7f00h
	ld (hl), 80h
	inc hl
	ld (hl), 0deh
	inc hl
	ld (hl), 0b0h
	inc hl
	ld (hl), 61h
	ld hl, 2000h
	ld de, 4000h
	ld bc, 0800h
	ldir
	ld bc, 0070h
	ld a, 28h
	out (c), a
	ld bc, 0071h
	ld a, 04h
	out (c), a
	ld bc, 0072h
	ld a, 03h
	out (c), a
	ld bc, 0073h
	ld a, 0dh
	out (c), a
	ld bc, 0174h
	xor a
	out (c), a
	in a, (0d0h)
	add a, 10
	ld e, a
wait:	in a, (0d0h)
	cp e
	jr nz, wait
	xor a
	ld (7f00h), a
done:	ld a, (7f20h)
	or a
	jr z, done
	cp 2
	jr z, tone
	ld a, 80h
	out (0b1h), a
snooze:	ld bc, 00b2h
	in a, (c)
	ld (7f21h), a
	ld hl, 7f22h
	inc (hl)
	jr snooze
; COM bit 6 toggled every 32 + 13 x 100 cycles
tone:	xor a
toggle:	out (0b0h), a
	xor 40h
	ld b, 100
delay:	djnz delay
	jr toggle
)";

const uint32_t kLores1 = 0x4000, kLores0 = 0x5000, kHires0 = 0x6000, kHires1 = 0x6800, kMap = 0x2000;
const uint8_t kAttrs[] = { 0x00, 0x01, 0x02, 0x04, 0x10, 0x20, 0x21, 0x34, 0x03, 0x16, 0x35, 0x13 };

// The 128K ROM: the program, the screen map (three cells of the edge cases
// first) and the four fonts.
std::vector<uint8_t> z88_rom()
{
	std::vector<uint8_t> code = sys_assemble(ASM_Z80, z88_source);
	if (code.empty())
		return code;
	std::vector<uint8_t> rom(0x20000, 0);
	std::copy(code.begin(), code.end(), rom.begin());
	for (uint32_t o = kLores1; o < 0x7000; o++)
		rom[o] = uint8_t(o * 7 + (o >> 8) * 13 + 1);
	for (int row = 0; row < 8; row++)
		for (int cell = 0; cell < 128; cell++)
		{
			const int n = row * 107 + cell;
			rom[kMap + row * 256 + cell * 2] = uint8_t(row * 37 + cell * 11);
			rom[kMap + row * 256 + cell * 2 + 1] = kAttrs[n % sizeof(kAttrs)];
		}
	const uint8_t edge[3][2] = { { 0xc5, 0x01 }, { 0xc5, 0x00 }, { 0x10, 0x34 } };
	for (int cell = 0; cell < 3; cell++)
	{
		rom[kMap + cell * 2] = edge[cell][0];
		rom[kMap + cell * 2 + 1] = edge[cell][1];
	}
	return rom;
}

const uint32_t black = 0x000000, white = 0xffffff, grey = 0x808080;

// The LCD as our ROM sets it up: 107 x 8 cells of 8 x 8 in the top 64 lines.
sys_picture z88_picture(const std::vector<uint8_t> &rom)
{
	return sys_computed_picture(856, 480, [&](int x, int y) -> uint32_t {
		if (y >= 64)
			return black;
		const int row = y / 8, cell = x / 8, px = x % 8, py = y % 8;
		const uint8_t c = rom[kMap + row * 256 + cell * 2], a = rom[kMap + row * 256 + cell * 2 + 1];
		uint32_t fg = (a & 4) ? grey : white, bg = black;
		if (a & 0x10)
			std::swap(fg, bg);
		bool on;
		if (a & 0x20)
			on = (rom[((a & 1) ? kHires1 : kHires0) + c * 8 + py] >> (7 - px)) & 1;
		else
		{
			const int code = (a & 1) * 256 + c;
			const uint8_t line = code >= 0x1c0 ? rom[kLores0 + (code & 0x3f) * 8 + py] : rom[kLores1 + code * 8 + py];
			on = (a & 2) && py == 7 ? true : (px >= 1 && px <= 6 && ((line >> (6 - px)) & 1));
		}
		return on ? fg : bg;
	});
}

#define BOOT_Z88(m)                                    \
	const std::vector<uint8_t> rom_ = z88_rom();       \
	if (rom_.empty())                                  \
		FAIL() << "our Z80 program did not assemble";  \
	sys_setup how_;                                    \
	how_.roms = { { "z88v300.rom", rom_ } };           \
	sys_machine m("z88", how_)

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t v) { memory_write_byte_8le(io(m), port, v); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }

TEST(Z88, RecordAndScreen)
{
	BOOT_Z88(m);
	const game_driver *d = m->gamedrv;
	EXPECT_STREQ(d->description, "Z88");
	EXPECT_STREQ(d->manufacturer, "Cambridge Computers");
	EXPECT_EQ(d->flags, 0x8u);
	EXPECT_EQ(m.cpu()->clock, 3276800u);
	m.run_frames(10);
	ASSERT_EQ(peek(m, 0x7f00), 0);
	const sys_picture got = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(got, z88_picture(rom_)), "");
	ASSERT_EQ(got.width, 856);
	// the map comes from RAM byte 0: a change there shows
	EXPECT_EQ(z88_get_blink()->screen, 0x80000u);
	// code 1C5 is lores0 glyph 5, 0C5 lores1 glyph C5 (pixels 1-6 the low six bits)
	for (int py = 0; py < 8; py++)
	{
		const uint8_t lores0 = rom_[kLores0 + 5 * 8 + py], lores1 = rom_[kLores1 + 0xc5 * 8 + py];
		for (int px = 1; px <= 6; px++)
		{
			EXPECT_EQ(got.at(px, py) & 0xffffff, ((lores0 >> (6 - px)) & 1) ? white : black) << px << "," << py;
			EXPECT_EQ(got.at(8 + px, py) & 0xffffff, ((lores1 >> (6 - px)) & 1) ? white : black) << px << "," << py;
		}
		// attribute 34: grey background, black glyph
		const uint8_t hires = rom_[kHires0 + 0x10 * 8 + py];
		for (int px = 0; px < 8; px++)
			EXPECT_EQ(got.at(16 + px, py) & 0xffffff, ((hires >> (7 - px)) & 1) ? black : grey) << px << "," << py;
	}
	// RAM byte 0 is the first cell's character
	poke(m, 0x4000, 0x10);
	poke(m, 0x4001, 0x34);
	m.run_frames(1);
	const sys_picture changed = sys_frame(m);
	for (int px = 0; px < 8; px++)
		EXPECT_EQ(changed.at(px, 0), got.at(16 + px, 0)) << px;
}

TEST(Z88, KeyboardLines)
{
	BOOT_Z88(m);
	m.run_frames(1);
	EXPECT_EQ(in(m, 0x00b2), 0xff);
	m.press(ITEM_ID_BACKSPACE);
	m.press(ITEM_ID_ESC);
	m.run_frames(1);
	const struct
	{
		offs_t  port;
		uint8_t value;
	} cases[] = { { 0xfeb2, 0x7f }, { 0x7fb2, 0xdf }, { 0x7eb2, 0x5f }, { 0x00b2, 0x5f }, { 0xffb2, 0xff }, { 0xfdb2, 0xff } };
	for (const auto &c : cases)
		EXPECT_EQ(in(m, c.port), c.value) << std::hex << c.port;
}

TEST(Z88, SegmentBanking)
{
	BOOT_Z88(m);
	m.run_frames(10);
	ASSERT_EQ(peek(m, 0x7f00), 0);
	uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
	// the reset filled the RAM with FF
	EXPECT_EQ(ram[0x100000], 0xff);
	// SR1 21: RAM 4000 read and written
	out(m, 0xd1, 0x21);
	poke(m, 0x4123, 0x5a);
	EXPECT_EQ(ram[0x4123], 0x5a);
	ram[0x7fff] = 0x77;
	EXPECT_EQ(peek(m, 0x7fff), 0x77);
	// SR1 05: ROM bank 5, read only
	out(m, 0xd1, 0x05);
	EXPECT_EQ(peek(m, 0x4000), rom_[0x14000]);
	poke(m, 0x4000, uint8_t(~rom_[0x14000]));
	EXPECT_EQ(peek(m, 0x4000), rom_[0x14000]);
	EXPECT_EQ(ram[0x4000], 0xff);
	// SR1 A0: nothing there
	out(m, 0xd1, 0xa0);
	poke(m, 0x4000, 0x12);
	EXPECT_EQ(peek(m, 0x4000), 0xff);
	// SR3 9F: the last 16K of the 2M
	out(m, 0xd3, 0x9f);
	poke(m, 0xc000, 0x33);
	EXPECT_EQ(ram[0x1fc000], 0x33);
	// 0000-1FFF: ROM bank 0, then the first 8K of RAM with COM bit 2
	EXPECT_EQ(peek(m, 0x0000), rom_[0]);
	EXPECT_EQ(peek(m, 0x2000), rom_[kMap]);
	out(m, 0xb0, 0x04);
	poke(m, 0x0010, 0x44);
	EXPECT_EQ(ram[0x0010], 0x44);
	EXPECT_EQ(peek(m, 0x2000), rom_[kMap]);
	out(m, 0xb0, 0x00);
	EXPECT_EQ(peek(m, 0x0010), rom_[0x10]);
}

TEST(Z88, ClockTicksSecondsAndTheirInterrupt)
{
	BOOT_Z88(m);
	m.run_frames(10);
	// the clock held at 0 while COM bit 4 is set
	out(m, 0xb0, 0x10);
	in(m, 0xb5);
	m.run_seconds(1);
	for (offs_t port = 0xd0; port <= 0xd4; port++)
		EXPECT_EQ(in(m, port), 0) << std::hex << port;
	EXPECT_EQ(in(m, 0xb5), 0);
	// then 200 ticks make a second
	out(m, 0xb0, 0x00);
	m.run_seconds(1);
	EXPECT_EQ(in(m, 0xd1), 1);
	EXPECT_EQ(in(m, 0xd0), 0);
	EXPECT_EQ(in(m, 0xb5), 0x03);
	EXPECT_EQ(in(m, 0xb5), 0x00) << "TSTA clears when read";
	// a tick with TIME enabled sets STA bit 0; TACK clears the tick again
	out(m, 0xb1, 0x03);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20));
	EXPECT_EQ(in(m, 0xb1) & 0x01, 0x01);
	out(m, 0xb4, 0x07);
	EXPECT_EQ(in(m, 0xb1) & 0x01, 0x00);
	// a minute carries into TIM2
	m.run_seconds(60);
	EXPECT_EQ(in(m, 0xd2), 1);
	EXPECT_EQ(in(m, 0xb5) & 0x04, 0x04);
}

// With KWAIT set a keyboard read puts the CPU to sleep until a key is down.
TEST(Z88, KeyboardReadSnoozesUntilAKey)
{
	BOOT_Z88(m);
	m.run_frames(10);
	ASSERT_EQ(peek(m, 0x7f00), 0);
	poke(m, 0x7f20, 1);
	m.run_frames(5);
	const uint8_t reads = peek(m, 0x7f22);
	EXPECT_LE(reads, 1);
	EXPECT_TRUE(z88_get_blink()->snooze);
	m.run_frames(5);
	EXPECT_EQ(peek(m, 0x7f22), reads) << "the CPU sleeps";
	m.press(ITEM_ID_BACKSPACE);
	m.run_frames(2);
	EXPECT_GT(peek(m, 0x7f22), reads);
	EXPECT_EQ(peek(m, 0x7f21), 0x7f);
	EXPECT_NE(z88_get_blink()->sta & 0x04, 0) << "KEY";
	EXPECT_NE(m.log().find("Z88 wake up from snooze!"), std::string::npos);
}

TEST(Z88, SpeakerFollowsComBit6)
{
	const std::vector<uint8_t> rom = z88_rom();
	ASSERT_FALSE(rom.empty());
	sys_setup how;
	how.roms = { { "z88v300.rom", rom } };
	how.record = true;
	sys_machine m("z88", how);
	m.run_frames(10);
	ASSERT_EQ(peek(m, 0x7f00), 0);
	poke(m, 0x7f20, 2);
	m.run_seconds(1);
	const double expected = 3276800.0 / (2 * (32 + 13 * 100));
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 2), expected, expected * 0.01);
	EXPECT_GT(sys_tone_level(left, left.size() / 2), 1000.0);
}

TEST(Z88, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> rom = z88_rom();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("z88/z88v300.rom", std::string(rom.begin(), rom.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "z88 -rompath . -status 7f00 -png final.png"));
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	EXPECT_EQ(sys_picture_difference(got, z88_picture(rom)), "");
}

} // namespace
