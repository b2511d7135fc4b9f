// test_crvision.cpp - the CreatiVision on its records, through a BIOS of our
// own (ca65) and cartridges of our own: the cartridge sizes and where their
// bytes show, the keyboard matrix through the PIA, the Reset key's NMI, the
// SN76489 behind port B, and a cartridge built by cc65 whose TMS9928A
// screen is the picture the test computes.
#include "crvisionrom.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks two things for each system: that its record carries the listed parent, description and
// BIOS file, and that a -validate run of the program for it exits with status 0. A failure does
// not stop the loop, so one run reports every system that is wrong.
TEST(CrvisionRecords, ParentsAndDescriptions)
{
	// The parent "0" marks a system with no parent; the other six are clones of crvision. Two BIOS
	// files are shared out among the seven: crvision.u20 and funboot.rom.
	const struct { const char *name, *parent, *description, *bios; } rows[] = {
		{ "crvision", "0", "CreatiVision", "crvision.u20" },
		{ "fnvision", "crvision", "FunVision", "funboot.rom" },
		{ "crvisioj", "crvision", "CreatiVision (Japan)", "crvision.u20" },
		{ "wizzard", "crvision", "Wizzard (Oceania)", "crvision.u20" },
		{ "rameses", "crvision", "Rameses (Oceania)", "funboot.rom" },
		{ "vz2000", "crvision", "VZ 2000 (Oceania)", "funboot.rom" },
		{ "crvisio2", "crvision", "CreatiVision MK-II (Europe)", "crvision.u20" },
	};
	for (const auto &r : rows)
	{
		sys_expect_record(r.name, r.parent, 0, { r.description, r.bios });
		int status = 0;
		const std::string out = sys_drux(".", std::string(r.name) + " -validate", &status);
		EXPECT_EQ(status, 0) << r.name << ": " << out;
	}
}

/* ----- cartridges ----- */

std::string pattern(size_t size)
{
	std::string bytes(size, '\0');
	// 7 is odd, so the 256 bytes of a page all differ, and the page term moves each page on by 3.
	// Offsets 0, 0x1000, 0x2000 and 0x4000 give 01, 31, 61 and C1, so a probe that reads the wrong
	// block of the cartridge fails. Offset 0 gives 01 and not 0, which tells it from a byte that
	// is not loaded.
	for (size_t i = 0; i < size; i++)
		bytes[i] = char((i * 7 + (i >> 8) * 3 + 1) & 0xff);
	return bytes;
}

TEST(CrvisionCartridge, SizesPlaceTheirBytes)
{
	// (address, file offset); -1 for a byte that is not loaded
	struct probe
	{
		offs_t address;
		int offset;
	};
	// Sizes up to 0x3000 that exceed 8K keep their first 8K at both 8000 and A000 and repeat the
	// rest from 4000 to 7FFF. From 0x4000 on, the first 8K shows at A000 only and the second at
	// 8000. The 0x1800 cartridge has its first 4K at 9000 and B000, with its last 2K repeated
	// below each.
	const struct { size_t size; std::vector<probe> probes; } rows[] = {
		{ 0x1000, { { 0x9000, 0 }, { 0x9fff, 0xfff }, { 0xb000, 0 }, { 0xbfff, 0xfff }, { 0x8000, -1 }, { 0x4000, -1 } } },
		{ 0x1800, { { 0x8000, 0x1000 }, { 0x8800, 0x1000 }, { 0x8fff, 0x17ff }, { 0x9000, 0 }, { 0xa800, 0x1000 }, { 0xb000, 0 } } },
		{ 0x2000, { { 0x8000, 0 }, { 0x9fff, 0x1fff }, { 0xa000, 0 }, { 0xbfff, 0x1fff }, { 0x4000, -1 } } },
		{ 0x2800, { { 0x4000, 0x2000 }, { 0x4800, 0x2000 }, { 0x7fff, 0x27ff }, { 0x8000, 0 }, { 0xa000, 0 }, { 0xbfff, 0x1fff } } },
		{ 0x3000, { { 0x4000, 0x2000 }, { 0x5000, 0x2000 }, { 0x7fff, 0x2fff }, { 0x8000, 0 }, { 0xa000, 0 } } },
		{ 0x4000, { { 0xa000, 0 }, { 0xbfff, 0x1fff }, { 0x8000, 0x2000 }, { 0x9fff, 0x3fff }, { 0x4000, -1 } } },
		{ 0x4800, { { 0x4000, 0x4000 }, { 0x7800, 0x4000 }, { 0x7fff, 0x47ff }, { 0x8000, 0x2000 }, { 0xa000, 0 } } },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "size 0x" << std::hex << r.size);
		const std::string cart = pattern(r.size);
		sys_setup how;
		how.roms = crvision_rom_files("crvision");
		how.media.push_back({ "cart", "c.bin", cart });
		sys_machine m("crvision", how);
		// The cast to uint8_t matters where char is signed: a pattern byte of 80 or more would
		// otherwise be expected as a negative number.
		for (const probe &p : r.probes)
			EXPECT_EQ(sys_peek(m, p.address), p.offset < 0 ? 0 : uint8_t(cart[size_t(p.offset)]))
				<< std::hex << p.address;
	}
}

TEST(CrvisionBadInput, CartridgeSizesNotListedAreRefused)
{
	// An empty file, one below the smallest size, one between two sizes, one a byte short of
	// 0x4800, and one above the largest.
	for (size_t size : { size_t(0), size_t(0x800), size_t(0x2100), size_t(0x47ff), size_t(0x5000) })
	{
		SCOPED_TRACE(size);
		sys_setup how;
		how.roms = crvision_rom_files("crvision");
		how.media.push_back({ "cart", "c.bin", pattern(size) });
		// Each capture must be ended by GetCapturedStderr before the next pass starts another, as
		// googletest allows one at a time. EXPECT_THROW does not leave the loop body when it
		// fails, so that call is still reached.
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("crvision", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("Unsupported cartridge size"), std::string::npos) << printed;
	}
}

/* ----- keyboard, Reset key ----- */

// Port B read with each PA line selected alone (0010-0013), with none
// (0014) and with lines 0 and 1 together (0015), over and over.
const char *const scan_body = R"(
	lda #0
	sta $00
scan:
	ldx #0
line:
	lda masks,x
	sta $1000
	lda $1002
	sta $10,x
	inx
	cpx #6
	bne line
	jmp scan
masks:
	.byte $fe, $fd, $fb, $f7, $ff, $fc
)";

TEST(CrvisionKeyboard, PaLinesSelectAndKeysPullPbLines)
{
	const struct { const char *name; std::vector<input_item_id> keys; uint8_t lines[6]; } rows[] = {
		{ "nothing", {}, { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff } },
		{ "joystick right", { ITEM_ID_RIGHT }, { 0xfb, 0xff, 0xff, 0xff, 0xff, 0xfb } },
		{ "1", { ITEM_ID_1 }, { 0xf3, 0xff, 0xff, 0xff, 0xff, 0xf3 } },
		{ "A, PA1-0 bit 4", { ITEM_ID_A }, { 0xff, 0xee, 0xff, 0xff, 0xff, 0xee } },
		{ "Shift, PA1-7 bit 7 alone", { ITEM_ID_LSHIFT }, { 0xff, 0x7f, 0xff, 0xff, 0xff, 0x7f } },
		{ "Space, PA2-2 bit 3", { ITEM_ID_SPACE }, { 0xff, 0xff, 0xf3, 0xff, 0xff, 0xff } },
		{ "N, PA3-4 bit 6", { ITEM_ID_N }, { 0xff, 0xff, 0xff, 0xaf, 0xff, 0xff } },
		{ "1 and A", { ITEM_ID_1, ITEM_ID_A }, { 0xf3, 0xee, 0xff, 0xff, 0xff, 0xe2 } },
	};
	const std::vector<uint8_t> cart = crvision_asm_cart(scan_body);
	ASSERT_FALSE(cart.empty());
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		// A new machine for each row, so no key stays held from the row before.
		sys_machine m("crvision", crvision_setup("crvision", cart));
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(3);
		// The cartridge clears $00 before its first scan; without this check the bytes at 10-15
		// could be read although the scan never ran.
		ASSERT_EQ(sys_peek(m, CRVISION_STATUS), 0);
		for (int i = 0; i < 6; i++)
			EXPECT_EQ(sys_peek(m, offs_t(0x10 + i)), r.lines[i]) << i;
	}
}

TEST(CrvisionKeyboard, ResetKeyRaisesNmiOnRelease)
{
	const std::vector<uint8_t> cart = crvision_asm_cart("\tlda #0\n\tsta $00\nidle:\n\tjmp idle\n");
	ASSERT_FALSE(cart.empty());
	sys_machine m("crvision", crvision_setup("crvision", cart));
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, CRVISION_NMIS), 0);
	// The count must stay put while the key is held and rise by one after it is let go: 0 then 1
	// in the first round, 1 then 2 in the second. The second round shows that the key works again
	// after a release.
	for (int round = 1; round <= 2; round++)
	{
		m.press(ITEM_ID_F10);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, CRVISION_NMIS), round - 1);
		m.press(ITEM_ID_F10, false);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, CRVISION_NMIS), round);
	}
}

/* ----- sound ----- */

// Tone 1 at period N through PIA port B, loudest; the others silent.
std::string tone_body(int period)
{
	char text[600];
	// The period goes out as its low four bits in a latch byte, then its upper six: 100 (64 hex)
	// gives $84, $06. $90 is full volume for tone 1, and $bf, $df, $ff mute the other channels.
	// The Y loop spaces the writes by 256 turns, and the jump keeps the CPU from running the table
	// as code.
	std::snprintf(text, sizeof(text), R"(
%s
	ldx #0
send:
	lda bytes,x
	sta $1002
	ldy #0
wait:
	dey
	bne wait
	inx
	cpx #6
	bne send
	jmp done2
bytes:
	.byte $%02x, $%02x, $90, $bf, $df, $ff
done2:
)", crvision_pia_b_output(), 0x80 | (period & 15), (period >> 4) & 0x3f);
	return text;
}

TEST(CrvisionSound, Sn76489ToneThroughPortB)
{
	for (int period : { 100, 254 })
	{
		SCOPED_TRACE(period);
		const std::vector<uint8_t> cart = crvision_asm_cart(tone_body(period));
		ASSERT_FALSE(cart.empty());
		sys_setup how = crvision_setup("crvision", cart);
		how.record = true;
		sys_machine m("crvision", how);
		m.run_frames(40);
		ASSERT_EQ(sys_peek(m, CRVISION_STATUS), 0);
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		ASSERT_GT(left.size(), 20000u);
		// The chip divides its 2 MHz clock by 32 times the period: 625 Hz for 100, about 246 Hz
		// for 254. Measuring starts at sample 9600, past the start-up, and the size check above
		// leaves over 10,000 samples for it.
		const double want = 2000000.0 / (32.0 * period);
		EXPECT_NEAR(sys_tone_frequency(left, int(m.sample_rate()), 9600), want, want / 100);
	}
}

/* ----- a cc65 cartridge and its screen ----- */

// Graphics I: patterns at 0000, names at 1800, colours at 2000, no
// sprites, backdrop 4; table bytes from the formulas below.
const char *const screen_program = R"(
#define VDP_DATA (*(volatile unsigned char *)0x3000)
#define VDP_CTRL (*(volatile unsigned char *)0x3001)

static void reg(unsigned char r, unsigned char v) { VDP_CTRL = v; VDP_CTRL = 0x80 | r; }
static void at(unsigned int a) { VDP_CTRL = a & 0xff; VDP_CTRL = 0x40 | (a >> 8); }

int main(void)
{
	unsigned int i;
	__asm__("sei");
	reg(1, 0x80);
	reg(0, 0x00); reg(2, 0x06); reg(3, 0x80); reg(4, 0x00); reg(5, 0x36); reg(6, 0x07); reg(7, 0x04);
	at(0x0000);
	for (i = 0; i < 2048; i++) VDP_DATA = (unsigned char)(i ^ (i >> 3));
	at(0x1800);
	for (i = 0; i < 768; i++) VDP_DATA = (unsigned char)(i * 7);
	at(0x2000);
	for (i = 0; i < 32; i++) VDP_DATA = (unsigned char)(i * 0x13 + 0x21);
	at(0x1b00);
	VDP_DATA = 0xd0;
	reg(1, 0xc0);
	*(volatile unsigned char *)0x00 = 0;
	for (;;) {}
	return 0;
}
)";

const uint32_t tms_colours[16] = { 0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc, 0xd4524d, 0x42ebf5,
	                               0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80, 0x21b03b, 0xc95bba, 0xcccccc, 0xffffff };

sys_picture screen_picture()
{
	// Repeats the cartridge's formulas, so a change to one needs the same change in the other.
	// Pixel (9, 10) is in cell 33, name 231, pattern address 1850, pattern byte DD. Its bit 6 is
	// set and the colour byte is 35, so the pen is 3.
	return sys_computed_picture(256, 192, [](int x, int y) {
		const unsigned cell = unsigned((y / 8) * 32 + x / 8);
		const unsigned name = (cell * 7) & 0xff;
		const unsigned p = name * 8 + unsigned(y & 7);
		const uint8_t pattern = uint8_t(p ^ (p >> 3));
		const uint8_t colour = uint8_t((name / 8) * 0x13 + 0x21);
		int pen = (pattern & (0x80 >> (x & 7))) ? colour >> 4 : colour & 15;
		// Pen 0 is transparent and shows the backdrop, which the cartridge sets to 4 through
		// register 7. Names 40 to 47 have colour byte 80, so their clear bits take this path.
		if (pen == 0)
			pen = 4;
		return tms_colours[pen];
	});
}

TEST(CrvisionScreen, Cc65CartridgeDrawsTheComputedPicture)
{
	const std::vector<uint8_t> cart = crvision_c_cart(screen_program);
	ASSERT_EQ(cart.size(), 0x1000u);
	for (const char *system : { "crvision", "crvisioj", "fnvision" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, crvision_setup(system, cart));
		m.run_frames(30);
		// The program clears $00 only after filling its tables and turning the display on, so a 0
		// here means the picture is complete.
		ASSERT_EQ(sys_peek(m, CRVISION_STATUS), 0);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), screen_picture()), "");
	}
}

TEST(CrvisionScreen, FrameInterruptsSysrunAndFinalPng)
{
	// the cc65 start-up code enables the frame interrupt, which the BIOS counts
	const std::vector<uint8_t> cart = crvision_c_cart(R"(
int main(void) { *(volatile unsigned char *)0x00 = 0; for (;;) {} return 0; }
)");
	ASSERT_EQ(cart.size(), 0x1000u);
	{
		sys_machine m("crvision", crvision_setup("crvision", cart));
		m.run_frames(50);
		ASSERT_EQ(sys_peek(m, CRVISION_STATUS), 0);
		// Counting begins only when the start-up code has enabled the interrupt, so 47 to 51 is
		// accepted for 50 frames.
		EXPECT_NEAR(sys_peek(m, CRVISION_FRAMES), 49, 2);
	}
	const std::vector<uint8_t> screen = crvision_c_cart(screen_program);
	temp_dir dir;
	const std::vector<uint8_t> bios = crvision_bios();
	ASSERT_TRUE(dir.write("crvision/crvision.u20", std::string(bios.begin(), bios.end())));
	ASSERT_TRUE(dir.write("c.bin", std::string(screen.begin(), screen.end())));
	// The 0 after -status is the address of the status byte, the $00 that the program clears.
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "crvision -rompath . -cart c.bin -frames 30 -status 0"));
	int status = 0;
	// This run shows no window, yet it must still leave the last frame in snap/crvision/final.png,
	// which is compared with the same computed picture.
	const std::string out = sys_drux(dir.path(), "crvision -rompath . -cart c.bin -video none -nothrottle -seconds_to_run 2", &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/crvision/final.png"), screen_picture()), "");
}

} // namespace
