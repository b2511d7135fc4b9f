// test_pv1000.cpp - the Casio PV-1000 on its record: cartridge sizes, the
// controller ports, the 240 Hz interrupt, the voices and a tile screen,
// through Z80 cartridges of our own assembled with pasmo at test time.
#include "astrocart.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// With record set, the caller can read the run's sound back through samples(); the sound test
// needs it.
sys_setup cart_setup(const std::string &image, bool record = false)
{
	sys_setup how;
	how.media.push_back({ "cart", "cart.bin", image });
	how.record = record;
	return how;
}

// Reads through the CPU's program space, not the image, so a test sees the mapping that a
// cartridge program would see.
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

// The generated source puts a 0 before the hex digits because the assembler would take a number
// starting with a letter, such as fdh, for a name. Both values are masked to two digits, and A is
// overwritten.
std::string out(int port, int value)
{
	char text[64];
	std::snprintf(text, sizeof(text), "        ld a,0%02xh\n        out (0%02xh),a\n", value & 0xff, port & 0xff);
	return text;
}

// Each result number is one byte from PV1000_RESULTS up, so a program must give every read its own
// number or a later read replaces an earlier one.
std::string read_port(int port, int result)
{
	char text[64];
	std::snprintf(text, sizeof(text), "        in a,(0%02xh)\n        ld (0%04xh),a\n", port, PV1000_RESULTS + result);
	return text;
}

/* ----- cartridges ----- */

TEST(Pv1000Cartridges, SixteenAndEightKilobytesFillTheMapOthersFail)
{
	for (size_t size : { size_t(0x4000), size_t(0x2000) })
	{
		SCOPED_TRACE(size);
		std::string image = pv1000_cart("", "", "", size);
		ASSERT_FALSE(image.empty());
		// Mixing the high address byte into the low one makes pages differ: 0x1234 holds 0x34 ^
		// 0x12 = 0x26, while 0x1334 holds 0x27. Bytes below 0x1000 stay as assembled, so the
		// program can still run.
		for (size_t i = 0x1000; i < size; i++)
			image[i] = char(i ^ (i >> 8));
		sys_machine m("pv1000", cart_setup(image));
		m.run_frames(2);
		EXPECT_EQ(peek(m, PV1000_STATUS), 0) << "the program did not finish";
		for (offs_t a = 0; a < 0x8000; a++)
		{
			// The image repeats through the 32 KB window: address 0x7000 is offset 0x3000 of a 16
			// KB image and 0x1000 of an 8 KB one.
			const size_t i = a % size;
			if (peek(m, a) != uint8_t(image[i]))
			{
				ADD_FAILURE() << "at " << std::hex << a;
				// One mismatch per size is enough; a wrong mapping could otherwise report
				// thousands.
				break;
			}
		}
	}
	for (size_t size : { size_t(0), size_t(1), size_t(0x3000), size_t(1) << 20 })
	{
		SCOPED_TRACE(size);
		temp_dir dir;
		ASSERT_TRUE(dir.write("bad.bin", std::string(size, '\x3c')));
		int status = 0;
		const std::string output =
		    sys_drux(dir.path(), "pv1000 -cart bad.bin -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << output;
		EXPECT_NE(output.find("Unsupported cartridge size"), std::string::npos) << output;
	}
}

/* ----- ports and interrupt ----- */

TEST(Pv1000Ports, ControllerSelectStatusAndReadBack)
{
	// a wait of about half a second first, for the keys held
	const std::string main = "        ld bc,0\nwait:   dec bc\n        ld a,b\n        or c\n        jr nz,wait\n" +
	                         out(0xfd, 0x03) + read_port(0xfc, 0) + read_port(0xfd, 1) + read_port(0xfc, 2) +
	                         out(0xfd, 0x0c) + read_port(0xfd, 3) + out(0xfd, 0x00) + read_port(0xfd, 4) +
	                         out(0xff, 0x21) + read_port(0xff, 5) + out(0xfe, 0x77) + read_port(0xfe, 6);
	sys_machine m("pv1000", cart_setup(pv1000_cart(main)));
	m.press(ITEM_ID_1);      // player 1 start: "IN0" bit 1
	m.press(ITEM_ID_LEFT);   // player 1 left: "IN2" bit 0
	// The wait loop starts with BC at 0, so it makes 65536 passes before the first port access.
	// The frames run here must cover that wait and the port sequence after it.
	m.run_frames(60);
	ASSERT_EQ(peek(m, PV1000_STATUS), 0);
	EXPECT_EQ(peek(m, PV1000_RESULTS + 0), 2) << "a write to 0xFD sets the flag";
	EXPECT_EQ(peek(m, PV1000_RESULTS + 1), 0x02) << "select 0x03 reads IN0";
	EXPECT_EQ(peek(m, PV1000_RESULTS + 2), 1) << "the read cleared the flag";
	EXPECT_EQ(peek(m, PV1000_RESULTS + 3), 0x01) << "select 0x0C reads IN2";
	// Both keys are still held, so the zero comes from the select value and not from a release.
	EXPECT_EQ(peek(m, PV1000_RESULTS + 4), 0x00) << "no port selected";
	EXPECT_EQ(peek(m, PV1000_RESULTS + 5), 0x21);
	EXPECT_EQ(peek(m, PV1000_RESULTS + 6), 0x77);
}

TEST(Pv1000Ports, InterruptTwoHundredFortyTimesASecond)
{
	// The handler saves only HL because the 16-bit inc leaves the flags alone and A is unused. Its
	// literal 0bb00h must equal PV1000_RESULTS, where the count is read back.
	const std::string irq = "        push hl\n        ld hl,(0bb00h)\n        inc hl\n        ld (0bb00h),hl\n"
	                        "        pop hl\n        ei\n        reti\n";
	sys_machine m("pv1000", cart_setup(pv1000_cart("        ei\n", irq)));
	m.run_seconds(1);
	const int count = peek(m, PV1000_RESULTS) + 256 * peek(m, PV1000_RESULTS + 1);
	EXPECT_NEAR(count, 240, 1);
}

/* ----- sound ----- */

TEST(Pv1000Sound, PeriodSetsTheToggleRateAndAllOnesSilences)
{
	// Integer division, giving 17478.
	const int rate = 17897725 / 1024;
	const struct
	{
		// The output toggles every 0x3F - period steps, so a full cycle takes twice that: 0x3C
		// gives 3 steps and 17478 / 6 = 2913 Hz.
		int period;
		double frequency;   // 0: silence
	} cases[] = { { 0x3f, 0 }, { 0x3e, rate / 2.0 }, { 0x3c, rate / 6.0 }, { 0x00, rate / 126.0 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.period);
		// The other two voices get the silent period, so the recording holds just the voice under
		// test.
		const std::string main = out(0xf8, c.period) + out(0xf9, 0x3f) + out(0xfa, 0x3f);
		sys_machine m("pv1000", cart_setup(pv1000_cart(main), true));
		m.run_seconds(1);
		const std::vector<int16_t> samples = sys_channel(m.samples(), 0);
		ASSERT_GT(samples.size(), 40000u);
		if (c.frequency == 0)
			EXPECT_LT(sys_tone_level(samples, 4800), 1.0);
		else
		{
			EXPECT_GT(sys_tone_level(samples, 4800), 100.0);
			EXPECT_NEAR(sys_tone_frequency(samples, 48000, 4800), c.frequency, c.frequency * 0.02);
		}
	}
}

/* ----- the tile screen ----- */

// Cartridge character n (bank 4: tile n - 32) has plane rows of its own; RAM
// character 0 is written by the program.
uint8_t plane(int ch, int plane, int row) { return uint8_t((ch * 37 + plane * 91 + row * 13) ^ (row << plane)); }

// The program fills all 768 tile bytes first and then puts 0xE1 down column 31, from 0xB81F in
// steps of 32; the reverse order would lose that column.
TEST(Pv1000Screen, TilesFromTheCartridgeBankAndCharacterRamInTheFinalSnapshot)
{
	// tile (c, r) = (c + 32 r) mod 0xE0 from the cartridge, column 31 RAM character 1
	std::string main = out(0xff, 0x04) +
	                   "        ld hl,0b800h\n        ld b,0\n        ld de,768\nfill:   ld a,b\n        cp 0e0h\n"
	                   "        jr c,ok\n        sub 0e0h\nok:     ld (hl),a\n        inc hl\n        inc b\n"
	                   "        ld a,b\n        cp 0e0h\n        jr nz,nowrap\n        ld b,0\nnowrap: dec de\n"
	                   "        ld a,d\n        or e\n        jr nz,fill\n"
	                   "        ld hl,0b81fh\n        ld de,32\n        ld b,24\ncol:    ld (hl),0e1h\n"
	                   "        add hl,de\n        djnz col\n"
	                   "        ld hl,ramch\n        ld de,0bc20h\n        ld bc,32\n        ldir\n";
	// Eight unused bytes followed by three planes of eight rows make up the 32 bytes that the
	// program copies to 0xBC20, the place of RAM character 1.
	std::string data = "ramch:  ds 8\n";
	for (int p = 0; p < 3; p++)
		for (int row = 0; row < 8; row++)
			data += "        db " + std::to_string(plane(300, p, row)) + "\n";
	std::string image = pv1000_cart(main, "", data);
	// The loops below write into the image by index, up to 255 * 32 + 31 = 0x1FFF, so an empty one
	// must stop the test here.
	ASSERT_FALSE(image.empty());
	// bank 4 starts at character 32, clear of the program
	for (int ch = 32; ch < 32 + 0xe0; ch++)
		for (int p = 0; p < 3; p++)
			for (int row = 0; row < 8; row++)
				image[size_t(ch * 32 + 8 + p * 8 + row)] = char(plane(ch, p, row));
	temp_dir dir;
	ASSERT_TRUE(dir.write("c.bin", image));
	int status = 0;
	const std::string output = sys_drux(dir.path(), "pv1000 -cart c.bin -video none -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << output;
	// Bit 7 is the leftmost dot, and plane 0 carries the highest weight: planes 1, 0, 1 give index
	// 5, which is 0xff00ff in the table below.
	auto pixel = [](int ch, int x, int y) {
		const int bit = 7 - x;
		return ((plane(ch, 0, y) >> bit) & 1) * 4 + ((plane(ch, 1, y) >> bit) & 1) * 2 + ((plane(ch, 2, y) >> bit) & 1);
	};
	const uint32_t colours[8] = { 0x000000, 0x0000ff, 0x00ff00, 0x00ffff, 0xff0000, 0xff00ff, 0xffff00, 0xffffff };
	const sys_picture want = sys_computed_picture(256, 192, [&](int x, int y) {
		const int c = x / 8, r = y / 8;
		// Adding 32 turns a tile number into a cartridge character. At column 0 of row 7 the tile
		// number 224 wraps to 0, so character 32 appears again.
		const int ch = c == 31 ? 300 : ((c + 32 * r) % 0xe0) + 32;
		return colours[pixel(ch, x % 8, y % 8)];
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/pv1000/final.png"), want), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pv1000 -cart c.bin -status bbf0"));
}

} // namespace
