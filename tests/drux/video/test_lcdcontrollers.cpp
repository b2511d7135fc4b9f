// The LCD controllers SED1330, HD61830 and MSM6255: their registers and
// memory access, golden frames from memories built here, and random
// register traffic that must keep every pixel inside the bitmap (the
// sanitizers check).
#include "drux/video/hd61830.h"
#include "drux/video/msm6255.h"
#include "drux/video/sed1330.h"

#include "emu/emupal.h"
#include "emu/mconfig.h"
#include "displaytest.h"
#include "goldenpens.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

uint8_t vram[0x10000];
std::vector<std::pair<uint32_t, uint8_t>> vram_writes;

uint8_t vram_r(running_device *, uint32_t offset) { return vram[offset & 0xffff]; }
void vram_w(running_device *, uint32_t offset, uint8_t data)
{
	vram_writes.emplace_back(offset, data);
	vram[offset & 0xffff] = data;
}
uint8_t char_ram_r(running_device *, uint16_t ma, uint8_t ra) { return uint8_t(vram[ma] ^ (ra * 0x11)); }

const sed1330_interface sed_intf = { "screen", DEVCB_HANDLER(vram_r), DEVCB_HANDLER(vram_w) };
const msm6255_interface msm_intf = { "screen", 0, char_ram_r };

MCONFIG_START(lcd_config)
	DISPLAY_SCREEN(320, 200)
	MCONFIG_DEVICE_ADD("sed", SED1330, 0)
	MCONFIG_DEVICE_CONFIG(sed_intf)
	MCONFIG_HD61830_ADD("hd", 4900000, "screen")
	MCONFIG_DEVICE_ADD("msm", MSM6255, 0)
	MCONFIG_DEVICE_CONFIG(msm_intf)
MCONFIG_END

void fill_vram()
{
	for (int a = 0; a < 0x10000; a++)
		vram[a] = uint8_t((a * 29) ^ (a >> 6) ^ (a >> 11));
}

struct lcd_test : ::testing::Test
{
	void SetUp() override
	{
		fill_vram();
		vram_writes.clear();
		m = std::make_unique<display_machine>(lcd_config);
		m->tm.clear_log();
	}
	bitmap_t *draw(void (*update)(running_device *, bitmap_t *, const rectangle *), running_device *device)
	{
		bitmap = m->blank(320, 200);
		const rectangle all = { 0, 319, 0, 199 };
		update(device, bitmap.get(), &all);
		return bitmap.get();
	}
	std::unique_ptr<display_machine> m;
	std::unique_ptr<bitmap_t> bitmap;
};

void sed_command(running_device *sed, uint8_t command, std::initializer_list<uint8_t> parameters)
{
	sed1330_command_w(sed, 0, command);
	for (uint8_t p : parameters)
		sed1330_data_w(sed, 0, p);
}

// A 320 x 200 dual-panel set-up: 40 bytes a line, 100 lines a panel.
void sed_setup(running_device *sed)
{
	sed_command(sed, 0x40, { 0x08, 0x07, 0x07, 39, 47, 199, 40, 0 });   // dual panel, 8 x 8, pitch 40
	sed_command(sed, 0x44, { 0x00, 0x00, 99, 0x00, 0x10, 99, 0x00, 0x20, 0x00, 0x30 });
	sed_command(sed, 0x5b, { 0x00 });
	sed_command(sed, 0x5d, { 0x07, 0x87 });   // 8 x 8 block cursor
	sed_command(sed, 0x59, { 0x01 });         // display on, cursor shown
}

TEST_F(lcd_test, Sed1330CursorDirectionAndParameters)
{
	running_device *sed = m->device("sed");
	sed_setup(sed);
	EXPECT_EQ(m->tm.log_text(), "");
	sed_command(sed, 0x46, { 0x34, 0x12 });
	sed1330_command_w(sed, 0, 0x4f);   // down: ap bytes apart
	sed_command(sed, 0x42, { 1, 2, 3 });
	EXPECT_EQ(vram_writes, (std::vector<std::pair<uint32_t, uint8_t>>{ { 0x1234, 1 }, { 0x125c, 2 }, { 0x1284, 3 } }));
	// an eleventh SCROLL parameter, a data byte under CSRDIR
	sed_command(sed, 0x44, { 0, 0, 99, 0, 0x10, 99, 0, 0x20, 0, 0x30, 0x77 });
	sed1330_command_w(sed, 0, 0x4c);
	sed1330_data_w(sed, 0, 0x12);
	EXPECT_EQ(m->tm.log_text(), "SED1330 'sed' Invalid parameter byte 77\nSED1330 'sed' Unsupported instruction 4c\n");
	// reads move the cursor too, and the status reads 0
	sed_command(sed, 0x46, { 0x00, 0x20 });
	sed1330_command_w(sed, 0, 0x4c);
	EXPECT_EQ(sed1330_data_r(sed, 0), vram[0x2000]);
	EXPECT_EQ(sed1330_data_r(sed, 0), vram[0x2001]);
	EXPECT_EQ(sed1330_status_r(sed, 0), 0);
}

TEST_F(lcd_test, Sed1330GoldenFrameAndSinglePanel)
{
	running_device *sed = m->device("sed");
	sed_setup(sed);
	sed_command(sed, 0x46, { 0x05, 0x00 });   // the cursor in block 1's first row
	expect_golden_pens(draw(sed1330_update, sed), "sed1330");
	// single panel: nothing drawn
	sed_command(sed, 0x40, { 0x00 });
	bitmap_t *b = draw(sed1330_update, sed);
	int lit = 0;
	for (int y = 0; y < 200; y++)
		for (int x = 0; x < 320; x++)
			lit += *bitmap_addr16(b, y, x);
	EXPECT_EQ(lit, 0);
}

void hd_write(running_device *hd, uint8_t instruction, uint8_t data)
{
	hd61830_w(hd, 1, instruction);
	hd61830_w(hd, 0, data);
}

TEST_F(lcd_test, Hd61830LatchCarryAndBusy)
{
	running_device *hd = m->device("hd");
	hd_write(hd, 10, 0x00);
	hd_write(hd, 11, 0x01);
	hd_write(hd, 12, 0xa5);
	hd_write(hd, 12, 0x5a);
	// a set bit on a zero byte
	hd_write(hd, 15, 7);
	EXPECT_EQ(hd61830_r(hd, 1), 0x80);   // busy for 36 us
	m->run_for(ATTOSECONDS_PER_SECOND / 1000000 * 40);
	EXPECT_EQ(hd61830_r(hd, 1), 0x00);
	// two reads after an address set: the stale latch, then the byte
	hd_write(hd, 10, 0x00);
	hd_write(hd, 11, 0x01);
	hd61830_w(hd, 1, 13);   // any instruction: reads do not depend on it
	EXPECT_EQ(hd61830_r(hd, 0), 0x00);   // the latch as it stood
	EXPECT_EQ(hd61830_r(hd, 0), 0xa5);
	EXPECT_EQ(hd61830_r(hd, 0), 0x5a);
	EXPECT_EQ(hd61830_r(hd, 0), 0x80);
	// a low byte of 0x05 written after 0x85 carries into the high byte
	hd_write(hd, 11, 0x01);
	hd_write(hd, 10, 0x85);
	hd_write(hd, 10, 0x05);
	hd_write(hd, 12, 0x33);   // written at 0x0205
	hd_write(hd, 10, 0x05);
	hd_write(hd, 11, 0x02);
	hd61830_r(hd, 0);
	EXPECT_EQ(hd61830_r(hd, 0), 0x33);
	hd61830_w(hd, 1, 5);
	hd61830_w(hd, 0, 0);
	EXPECT_NE(m->tm.log_text().find("HD61830 'hd' Illegal Instruction 05!\n"), std::string::npos);
}

TEST_F(lcd_test, Hd61830GoldenFrameAndTextMode)
{
	running_device *hd = m->device("hd");
	hd_write(hd, 0, 0x32);   // graphics mode
	hd_write(hd, 1, 0x07);   // 8 dots a byte
	hd_write(hd, 2, 39);     // 40 bytes a line
	hd_write(hd, 3, 63);     // 64 lines a half
	hd_write(hd, 10, 0);
	hd_write(hd, 11, 0);
	for (int i = 0; i < 40 * 128; i++)
		hd_write(hd, 12, uint8_t(i * 7 + (i / 40) * 3));
	expect_golden_pens(draw(hd61830_update, hd), "hd61830");
	hd_write(hd, 0, 0x30);
	m->tm.clear_log();
	draw(hd61830_update, hd);
	// said once however many frames stay in text mode
	draw(hd61830_update, hd);
	EXPECT_EQ(m->tm.log_text(), "HD61830 text mode not supported!\n");
}

void msm_write(running_device *msm, int reg, uint8_t data)
{
	msm6255_register_w(msm, 1, uint8_t(reg));
	msm6255_register_w(msm, 0, data);
}

TEST_F(lcd_test, Msm6255GraphicsCharactersAndCursor)
{
	running_device *msm = m->device("msm");
	bitmap_t *b = draw(msm6255_update, msm);
	EXPECT_EQ(*bitmap_addr16(b, 10, 10), palette_get_black_pen(m->tm));   // display off
	// graphics: HN 40, HP 8, N 64 draw 320 x 128 from 5,120 bytes from SA
	msm_write(msm, 0, 0x09);
	msm_write(msm, 1, 0x07);
	msm_write(msm, 2, 39);
	msm_write(msm, 3, 63);
	msm_write(msm, 5, 0x00);
	msm_write(msm, 6, 0x10);
	b = draw(msm6255_update, msm);
	for (int y : { 0, 63, 64, 127 })
		for (int x : { 0, 319 })
		{
			const uint32_t a = 0x1000 + (y < 64 ? 0 : 2560) + (y % 64) * 40 + x / 8;
			EXPECT_EQ(*bitmap_addr16(b, y, x), ((vram[a & 0xffff] ^ 0) >> (7 - x % 8)) & 1) << x << " " << y;
		}
	expect_golden_pens(b, "msm6255");
	// mor and dvr read 0
	msm6255_register_w(msm, 1, 0);
	EXPECT_EQ(msm6255_register_r(msm, 0), 0);
	msm6255_register_w(msm, 1, 3);
	EXPECT_EQ(msm6255_register_r(msm, 0), 0);
	EXPECT_EQ(msm6255_register_r(msm, 1), 3);
	// character mode, cursor on line 7 only, blinking every 17th update
	msm_write(msm, 0, 0x78);
	msm_write(msm, 1, 0x77);   // 8 x 8 cells
	msm_write(msm, 3, 7);
	msm_write(msm, 4, 0x77);
	msm_write(msm, 7, 0x18);
	msm_write(msm, 8, 0x11);   // the cursor at SA + 7 x HN: row 0's line 7, column 0
	std::vector<int> shown;
	for (int i = 0; i < 36; i++)
	{
		b = draw(msm6255_update, msm);
		const uint8_t plain = char_ram_r(nullptr, 0x1118, 7);
		shown.push_back(*bitmap_addr16(b, 7, 0) != ((plain >> 7) & 1));
	}
	std::vector<int> want(16, 0);
	want.insert(want.end(), 17, 1);
	want.insert(want.end(), 3, 0);
	EXPECT_EQ(shown, want);
}

// Random register traffic on the three controllers, drawn each time: every
// pixel lands inside the bitmap.
TEST_F(lcd_test, RandomRegisterTrafficStaysInsideTheBitmap)
{
	running_device *sed = m->device("sed"), *hd = m->device("hd"), *msm = m->device("msm");
	std::mt19937 rng(1330);
	for (int i = 0; i < 3000; i++)
	{
		sed1330_command_w(sed, 0, uint8_t(0x40 + rng() % 0x20));
		for (int k = rng() % 12; k > 0; k--)
			sed1330_data_w(sed, 0, uint8_t(rng()));
		hd61830_w(hd, 1, uint8_t(rng() % 16));
		hd61830_w(hd, 0, uint8_t(rng()));
		msm6255_register_w(msm, rng() & 1, uint8_t(rng()));
		if (i % 50 == 0)
		{
			sed_command(sed, 0x40, { 0x08, 0x07, 0x0f, 0xff, 0xff, 0xff, 0xff, 0xff });
			sed_command(sed, 0x44, { 0, 0, 0xff, 0, 0x10, 0xff, 0, 0x20, 0, 0x30 });
			sed_command(sed, 0x59, { 0x03 });
			sed_command(sed, 0x5b, { 0x00 });
			draw(sed1330_update, sed);
			hd_write(hd, 0, 0x02);
			hd_write(hd, 2, 0x7f);
			hd_write(hd, 3, 0x7f);
			draw(hd61830_update, hd);
			msm_write(msm, 0, uint8_t(0x08 | (rng() & 0x71)));
			msm_write(msm, 2, 0x7f);
			msm_write(msm, 3, 0x7f);
			msm_write(msm, 1, 0xf7);
			draw(msm6255_update, msm);
		}
	}
	SUCCEED();
}

} // anonymous namespace
