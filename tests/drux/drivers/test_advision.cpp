// test_advision.cpp - the Adventure Vision on a hand-encoded 8048 BIOS of
// ours: one LED dot that fades over eight frames, the controller read, the
// column strobe and its counter, the sound CPU's reset through video bank
// 6, and the cartridge's bounds.
#include "handcode.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/advision.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpu/mcs48/mcs48dasm.h"
#include "emu/cpuexec.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Page 3 of the RAM and the BIOS; one latch-1 byte with bit 0 low (row
// 55) read, one rising strobe (a column), then the controller into R1.
const std::vector<hand_line> bios = {
	{ 0x000, { 0x23, 0xfb }, "mov a,#$FB" },
	{ 0x002, { 0x39 }, "outl p1,a" },
	{ 0x003, { 0xb8, 0x00 }, "mov r0,#$00" },
	{ 0x005, { 0x23, 0xfe }, "mov a,#$FE" },
	{ 0x007, { 0x90 }, "movx @r0,a" },
	{ 0x008, { 0x23, 0x20 }, "mov a,#$20" },
	{ 0x00a, { 0x3a }, "outl p2,a" },
	{ 0x00b, { 0x80 }, "movx a,@r0" },
	{ 0x00c, { 0x23, 0x30 }, "mov a,#$30" },
	{ 0x00e, { 0x3a }, "outl p2,a" },
	{ 0x00f, { 0x23, 0x20 }, "mov a,#$20" },
	{ 0x011, { 0x3a }, "outl p2,a" },
	{ 0x012, { 0x09 }, "in a,p1" },
	{ 0x013, { 0xa9 }, "mov r1,a" },
	{ 0x014, { 0x04, 0x12 }, "jmp $012" },
};

std::string bytes_of(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

sys_setup setup(const std::vector<uint8_t> &cart = std::vector<uint8_t>(0x1000, 0))
{
	sys_setup how;
	how.roms = { { "avbios.u5", hand_image(bios, 0x400) }, { "avsound.u8", {} } };
	how.media.push_back({ "cart", "cart.bin", bytes_of(cart) });
	return how;
}

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t io_r(sys_machine &m, offs_t a) { return memory_read_byte_8le(io(m), a); }
void io_w(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(io(m), a, d); }
uint8_t r1(sys_machine &m) { return memory_read_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_DATA), 1); }

// Lit columns of row r of the frame.
std::vector<int> lit(const sys_picture &frame, int row)
{
	std::vector<int> columns;
	for (int x = 0; x < 150; x++)
		if ((frame.at(85 + x, 30 + 2 * row) & 0xffffff) != 0)
			columns.push_back(x);
	return columns;
}

TEST(AdvisionProgram, EncodingsMatchTheDisassembler) { hand_check(bios, mcs48_disassemble); }

// The CPU's reset raises the strobe with every latch still 0: column 0
// lights whole; the BIOS's strobe then lights row 55 of column 1 alone.
TEST(AdvisionVideo, ADotFadesThroughTheEightPens)
{
	sys_machine m("advision", setup());
	for (int pen = 7; pen >= 0; pen--)
	{
		m.run_frames(1);
		const sys_picture frame = sys_frame(m);
		ASSERT_EQ(frame.width, 320);
		EXPECT_EQ(frame.at(86, 140) & 0xffffff, uint32_t(34 * pen) << 16) << pen;
		EXPECT_EQ(frame.at(85, 138) & 0xffffff, uint32_t(34 * pen) << 16) << pen;
		EXPECT_EQ(frame.at(86, 138) & 0xffffff, 0u);
		EXPECT_EQ(frame.at(86, 139) & 0xffffff, 0u);   // between the LED rows
	}
}

// The driver's variables are the machine's own, in its pool: a second
// machine starts from zero whatever the first one left.
TEST(AdvisionMachine, StateIsEachMachinesOwn)
{
	{
		sys_machine m("advision", setup());
		ASSERT_EQ(sys_driver_state_size(m), sizeof(advision_state));
		m.run_frames(3);
		advision_state *s = static_cast<advision_state *>(m->driver_data);
		ASSERT_EQ(s->frame_count, 3u);
		s->sound_d = s->sound_g = 1;
	}
	sys_machine m("advision", setup());
	const advision_state *s = static_cast<const advision_state *>(m->driver_data);
	EXPECT_EQ(s->frame_count, 0u);
	EXPECT_EQ(s->sound_d | s->sound_g, 0u);
	EXPECT_NE(s->display, nullptr);
	EXPECT_EQ(s->rambank, 0x300u) << "the reset's bank";
}

TEST(AdvisionVideo, StrobesScanOneColumnEachAndTheCounterWraps)
{
	sys_machine m("advision", setup());
	m.run_frames(10);
	// a latch-1 read, two strobes without a clear, then a clear and a third
	io_w(m, MCS48_IO_P2, 0x20);
	io_r(m, 0);
	io_w(m, MCS48_IO_P2, 0x30);
	io_w(m, MCS48_IO_P2, 0x30);
	io_w(m, MCS48_IO_P2, 0x20);
	io_r(m, 0);
	io_w(m, MCS48_IO_P2, 0x30);
	io_w(m, MCS48_IO_P2, 0x20);
	m.run_frames(1);
	const std::vector<int> columns = lit(sys_frame(m), 55);
	ASSERT_EQ(columns.size(), 2u);
	EXPECT_EQ(columns[1], columns[0] + 1);
	m.clear_log();
	for (int i = 0; i < 256; i++)
	{
		io_w(m, MCS48_IO_P2, 0x10);
		io_w(m, MCS48_IO_P2, 0x00);
	}
	EXPECT_NE(m.log().find("HPOS OVERFLOW\n"), std::string::npos);
}

TEST(AdvisionInput, ButtonsPullTheDirectionLines)
{
	sys_machine m("advision", setup());
	m.run_frames(2);
	EXPECT_EQ(r1(m), 0xf8);
	m.press(ITEM_ID_LCONTROL);   // button 1
	m.run_frames(2);
	EXPECT_EQ(r1(m), 0xc8);
}

TEST(AdvisionSound, VideoBankSixHoldsTheSoundCpuInReset)
{
	sys_machine m("advision", setup());
	running_device *cop = machine_find_device(m, "cop411");
	m.run_frames(1);
	EXPECT_TRUE(cpu_has_suspend_reasons(cop, SUSPEND_BY_RESET));
	io_w(m, 1, 0x01);   // RAM byte 1 with bit 0 set
	io_w(m, MCS48_IO_P2, 0xc0);
	io_r(m, 1);
	m.run_frames(1);
	EXPECT_FALSE(cpu_has_suspend_reasons(cop, SUSPEND_BY_RESET));
	io_r(m, 0);   // 0xFE: bit 0 clear
	m.run_frames(1);
	EXPECT_TRUE(cpu_has_suspend_reasons(cop, SUSPEND_BY_RESET));
	// another bank loads no reset
	io_w(m, MCS48_IO_P2, 0xa0);
	io_r(m, 1);
	m.run_frames(1);
	EXPECT_TRUE(cpu_has_suspend_reasons(cop, SUSPEND_BY_RESET));
}

TEST(AdvisionCartridge, LargerThanTheRegionIsRefused)
{
	{
		sys_machine fits("advision", setup(std::vector<uint8_t>(0x1000, 0x5a)));
		EXPECT_EQ(memory_read_byte_8le(fits.program(), 0x0fff), 0x5a);
	}
	EXPECT_ANY_THROW(sys_machine("advision", setup(std::vector<uint8_t>(0x1001, 0))));
	temp_dir dir;
	dir.write("big.bin", std::string(0x1001, '\0'));
	dir.write("advision/avbios.u5", std::string(0x400, '\0'));
	dir.write("advision/avsound.u8", std::string(0x200, '\0'));
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), "advision -rompath . -cart big.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Unsupported cartridge size"), std::string::npos) << out;
}

} // namespace
