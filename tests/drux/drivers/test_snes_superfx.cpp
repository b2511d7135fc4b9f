// test_snes_superfx.cpp - the Super FX on snessfx: the GSU's view of the
// cartridge through its address map, a GSU program of ours drawing into
// cart RAM through the pixel cache while the 5A22 waits and then reads the
// result (in a test machine and through sysrun), and the chip-present rule.
#include "drux/drivers/snes.h"
#include "emu/cpu/dasm.h"
#include "emu/cpu/superfx/superfxdasm.h"

#include "snessuperfx.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

sys_setup cart_setup(const std::vector<uint8_t> &image)
{
	sys_setup how;
	how.roms = snescart::roms();
	how.media = { { "cart", "sfx.sfc", std::string(image.begin(), image.end()) } };
	return how;
}

void expect_listing(const std::vector<snessuperfx::gsu_line> &lines)
{
	uint32_t at = snessuperfx::GSU_CODE;
	for (const snessuperfx::gsu_line &l : lines)
	{
		ASSERT_EQ(l.address, at) << l.text;
		char text[DASM_BUFFER_SIZE];
		const uint8_t b1 = l.bytes.size() > 1 ? l.bytes[1] : 0, b2 = l.bytes.size() > 2 ? l.bytes[2] : 0;
		const uint32_t r = superfx_dasm_one(text, l.address, l.bytes[0], b1, b2, l.alt);
		EXPECT_STREQ(text, l.text);
		EXPECT_EQ(r & DASM_LENGTH_MASK, l.bytes.size()) << l.text;
		at += uint32_t(l.bytes.size());
	}
}

TEST(SnesSuperFx, ProgramsMatchTheDisassembler)
{
	expect_listing(snessuperfx::draw_row());
	expect_listing(snessuperfx::draw_square());
}

// What a GSU read or write of each range reaches in the CPU image.
TEST(SnesSuperFx, GsuAddressMap)
{
	std::vector<uint8_t> image;
	SNES_CART(snessuperfx::cart(), snescart::program(""), image);
	sys_machine m("snessfx", cart_setup(image));
	ASSERT_EQ(snes_get_state(m)->cart_chip, CHIP_SUPERFX);
	running_device *gsu = machine_find_device(m, "superfx");
	ASSERT_NE(gsu, nullptr);
	EXPECT_EQ(gsu->clock, 21480000u);
	address_space *space = device_get_space(gsu, ADDRESS_SPACE_PROGRAM);

	snes_ram[0x018000] = 0x5a;
	snes_ram[0x010000] = 0x00;
	EXPECT_EQ(memory_read_byte_8le(space, 0x010000), 0x5a) << "both halves show the upper half";
	EXPECT_EQ(memory_read_byte_8le(space, 0x818000), 0x5a);
	snes_ram[0x401234] = 0x6b;
	EXPECT_EQ(memory_read_byte_8le(space, 0xc01234), 0x6b);
	EXPECT_EQ(memory_read_byte_8le(space, 0x401234), 0x6b);

	memory_write_byte_8le(space, 0xe00010, 0x77);
	EXPECT_EQ(memory_read_byte_8le(space, 0x600010), 0x77);
	EXPECT_EQ(snes_ram[0xe00010], 0x77);
	memory_write_byte_8le(space, 0x710020, 0x78);
	EXPECT_EQ(sys_peek(m, 0x710020), 0x78) << "the 5A22's cart RAM window";
	snes_ram[0xfe0001] = 0x79;
	EXPECT_EQ(memory_read_byte_8le(space, 0xfe0001), 0x79);

	snes_ram[0x450000] = 0x11;
	snes_ram[0x008123] = 0x22;
	// ROM writes change nothing; the first is logged, none printed
	m.clear_log();
	testing::internal::CaptureStdout();
	for (int i = 0; i < 3; i++)
	{
		memory_write_byte_8le(space, 0x450000, 0x99);
		memory_write_byte_8le(space, 0x808123, 0x98);
	}
	std::fflush(stdout);
	const std::string printed = testing::internal::GetCapturedStdout();
	EXPECT_EQ(snes_ram[0x450000], 0x11);
	EXPECT_EQ(snes_ram[0x008123], 0x22);
	EXPECT_EQ(printed, "");
	EXPECT_EQ(m.log(), "Attempting to write to cart ROM: 00450000 = 99\n");
}

// The cart RAM the drawing leaves: row 2 of characters 0 and 16 (x 0-7 and
// 8-15 at 128 lines), four planes, pixel x in bit 7 - (x & 7).
std::vector<uint8_t> drawn_row()
{
	std::vector<uint8_t> ram(0x400, 0);
	const int y = 2;
	for (int x = 0; x < 16; x++)
	{
		const int c = x + 1;
		if ((c & 15) == 0)
			continue;
		const int at = ((x >> 3) * 16 + (y >> 3)) * 32 + (y & 7) * 2;
		for (int n = 0; n < 4; n++)
			if ((c >> n) & 1)
				ram[size_t(at + (n >> 1) * 16 + (n & 1))] |= uint8_t(0x80 >> (x & 7));
	}
	std::vector<uint8_t> out(ram.begin(), ram.begin() + 32);
	out.insert(out.end(), ram.begin() + 0x200, ram.begin() + 0x220);
	return out;
}

TEST(SnesSuperFx, GsuDrawsThroughThePixelCache)
{
	const std::vector<uint8_t> expected = drawn_row();
	std::vector<uint8_t> image;
	SNES_CART(snessuperfx::cart(), snessuperfx::draw_program(expected), image);
	snessuperfx::place(image, snessuperfx::draw_row());
	{
		sys_machine m("snessfx", cart_setup(image));
		ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS)) << "status " << int(snes_ram[snescart::STATUS]);
		const std::vector<uint8_t> got(snes_ram + 0x7e2000, snes_ram + 0x7e2000 + 32);
		const std::vector<uint8_t> got2(snes_ram + 0x7e2040, snes_ram + 0x7e2040 + 32);
		EXPECT_EQ(got, std::vector<uint8_t>(expected.begin(), expected.begin() + 32));
		EXPECT_EQ(got2, std::vector<uint8_t>(expected.begin() + 32, expected.end()));
		EXPECT_NE(snes_ram[0xf00004], 0) << "the GSU's RAM writes landed in the cart RAM";
	}

	temp_dir dir;
	sys_write_rom_set(dir, "snessfx", snescart::roms());
	ASSERT_TRUE(dir.write("sfx.sfc", std::string(image.begin(), image.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "snessfx -rompath . -cart sfx.sfc -status 7e1000 -frames 30"));
}

// The GSU is there only in the Super FX records, and only a Super FX cart
// reaches it: elsewhere the RAM window of 00:6000 is an unmapped chip read.
TEST(SnesSuperFx, PresentOnlyForASuperFxCartOnSnessfx)
{
	std::vector<uint8_t> sfx, plain;
	SNES_CART(snessuperfx::cart(), snescart::program(""), sfx);
	SNES_CART(snessuperfx::cart(0x00), snescart::program(""), plain);
	const struct
	{
		const char *system;
		const std::vector<uint8_t> &image;
		bool gsu, reached;
	} rows[] = { { "snessfx", sfx, true, true },
		         { "snespsfx", sfx, true, true },
		         { "snessfx", plain, true, false },
		         { "snes", sfx, false, false } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, cart_setup(r.image));
		EXPECT_EQ(machine_find_device(m, "superfx") != nullptr, r.gsu);
		m.run_frames(1);
		snes_ram[0xf00003] = 0x3c;
		m.clear_log();
		const uint8_t v = sys_peek(m, 0x006003);
		const bool unmapped = m.log().find("snes_r_bank1: Unmapped external chip read: 6003") != std::string::npos;
		EXPECT_EQ(!unmapped, r.reached) << m.log();
		if (r.reached)
		{
			EXPECT_EQ(v, 0x3c);
		}
	}
}


// The battery file of a Super FX cart holds what the CPU stored in the
// GSU's RAM (70:0000 on the CPU's side).
TEST(SnesSuperFx, BatteryFileHoldsTheRam)
{
	std::vector<uint8_t> image;
	SNES_CART(snessuperfx::cart(), snescart::program("\tlda #$a5\n\tsta f:$700001\n\tlda #$5a\n\tsta f:$701fff\n"),
	          image);
	sys_machine m("snessfx", cart_setup(image));
	ASSERT_TRUE(sys_run_to_status(m, snescart::STATUS, 1)) << m.log();
	m.exit();
	std::ifstream in(m.path("snessfx/sfx.nv"), std::ios::binary);
	const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	ASSERT_GT(file.size(), 0x1fffu);
	EXPECT_EQ(uint8_t(file[1]), 0xa5);
	EXPECT_EQ(uint8_t(file[0x1fff]), 0x5a);
}

} // namespace
