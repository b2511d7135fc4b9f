// The COSMICOS on a stand-in monitor of ours (CDP1802 code hand-encoded):
// the boot latch's fetches from C0C0 until Q, the display digit counter,
// the hex keypad, the RAM by size and the memory switches, the quickload's
// bounds and the save state that re-maps FF00-FFFF from the switches.
#include "handcode.h"
#include "systest.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpu/cdp1802/cdp1802dasm.h"
#include "drux/image.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At C0C0, where the first fetch after reset lands: a long branch (its
// bytes come through the latch too), FF00 = A5, then DIS through R8 takes
// X:P = A:5 (R5 the continuation) and turns interrupts off; SEQ ends the
// boot latch. An interrupt before the DIS restarts it from 0 (C0C0) with R1.
// clang-format off
const std::vector<hand_line> boot_stub = {
	{ 0xc0c0, { 0xc0, 0xc0, 0xc3 }, "LBR  c0c3" },
	{ 0xc0c3, { 0xf8, 0xc0 }, "LDI  #c0" },
	{ 0xc0c5, { 0xb5 }, "PHI  R5" },
	{ 0xc0c6, { 0xf8, 0xd6 }, "LDI  #d6" },
	{ 0xc0c8, { 0xa5 }, "PLO  R5" },
	{ 0xc0c9, { 0xf8, 0xff }, "LDI  #ff" },
	{ 0xc0cb, { 0xb8 }, "PHI  R8" },
	{ 0xc0cc, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0xc0ce, { 0xa8 }, "PLO  R8" },
	{ 0xc0cf, { 0xf8, 0xa5 }, "LDI  #a5" },
	{ 0xc0d1, { 0x58 }, "STR  R8" },
	{ 0xc0d2, { 0xe8 }, "SEX  R8" },
	{ 0xc0d3, { 0x71 }, "DIS" },
	{ 0xc0d4, { 0x30, 0xd4 }, "BR   c0d4" },   // not reached: P is 5 from here
	{ 0xc0d6, { 0x7b }, "SEQ" },
	{ 0xc0d7, { 0x30, 0xd7 }, "BR   c0d7" },
};
// clang-format on

sys_setup with_monitor(const char *ram = nullptr)
{
	sys_setup how;
	how.roms = { { "hex.ic6", hand_image(boot_stub, 0x400, 0xc000) } };
	if (ram != nullptr)
		how.options = { { "ramsize", ram } };
	return how;
}

int cpu_reg(sys_machine &m, int index) { return int(device_get_info_int(m.cpu(), CPUINFO_REGISTER + index)); }

// The Run button pressed for a frame. The 1 kHz interrupt is pending when
// the CPU leaves reset: after the stand-in's first instruction it goes to
// R1, random from power-up; at 0 it comes back through the latch to C0C0.
void run_mode(sys_machine &m)
{
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + CDP1802_R1, 0);
	m.press(ITEM_ID_G);
	m.run_frames(1);
	m.press(ITEM_ID_G, false);
	m.run_frames(2);
}

TEST(Cosmicos, BootLatchFetchesFromC0C0UntilQ)
{
	hand_check(boot_stub, cdp1802_disassemble);
	sys_machine m("cosmicos", with_monitor());
	m.run_frames(1);
	EXPECT_EQ(output_read_indexed_value("led", 3), 1) << "reset mode";
	EXPECT_NE(sys_peek(m, 0xff00), 0xa5);
	run_mode(m);
	EXPECT_EQ(output_read_indexed_value("led", 0), 1) << "run mode";
	EXPECT_EQ(sys_peek(m, 0xff00), 0xa5) << "the stand-in ran from C0C0 with its PC at 0";
	EXPECT_EQ(cpu_reg(m, CDP1802_P), 5);
	EXPECT_EQ(cpu_reg(m, CDP1802_Q), 1);
	EXPECT_EQ(cpu_reg(m, CDP1802_R5), 0xc0d7) << "idle in the real C0D7 once Q has ended the latch";
}

TEST(Cosmicos, SegmentWritesFillDigitsNineToTwo)
{
	sys_machine m("cosmicos", with_monitor());
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x06), 0x00) << "counter reset";
	for (int i = 0; i <= 9; i++)
		output_store_indexed_value("digit", i, 0);
	for (int w = 0; w < 10; w++)
		sys_out(m, 0x06, uint8_t(0x10 + w));
	for (int d = 9; d >= 2; d--)
		EXPECT_EQ(output_read_indexed_value("digit", d), 0x10 + (9 - d)) << d;
	EXPECT_EQ(output_read_indexed_value("digit", 1), 0) << "the ninth and tenth are dropped";
	EXPECT_EQ(output_read_indexed_value("digit", 0), 0);
	sys_out(m, 0x06, 0x7f);
	EXPECT_EQ(output_read_indexed_value("digit", 9), 0x7f) << "the eleventh starts again at 9";
	sys_out(m, 0x07, 0x3f);   // the front digits' latch, refreshed by the 100 Hz timer
	m.run_frames(2);
	EXPECT_EQ(output_read_indexed_value("digit", 0), 0x3f);
	EXPECT_EQ(output_read_indexed_value("digit", 1), 0x3f);
}

TEST(Cosmicos, HexKeypadRowsByTheKeyLatch)
{
	sys_machine m("cosmicos", with_monitor());
	m.press(ITEM_ID_1);   // ROW1 bit 1
	m.press(ITEM_ID_5);   // ROW2 bit 1
	m.press(ITEM_ID_F);   // ROW4 bit 3
	m.run_frames(1);
	// clang-format off
	const struct { uint8_t latch; uint8_t value; } cases[] = {
		{ 0x03, 0x02 },   // "1" and "5": 2 | 2
		{ 0x01, 0x02 },
		{ 0x04, 0x00 },   // ROW3: nothing held
		{ 0x08, 0x06 },   // bit 3 gives 6
		{ 0xf9, 0x06 | 0x02 },   // the latch keeps 4 bits
	};
	// clang-format on
	for (const auto &c : cases)
	{
		sys_out(m, 0x05, c.latch);
		EXPECT_EQ(sys_in(m, 0x05), c.value) << int(c.latch);
	}
}

TEST(Cosmicos, RamBySizeAndTheMemorySwitches)
{
	// clang-format off
	const struct { const char *size; offs_t last; } sizes[] = {
		{ nullptr, 0x0000 }, { "4K", 0x0fff }, { "48K", 0xbfff },
	};
	// clang-format on
	for (const auto &size : sizes)
	{
		sys_machine m("cosmicos", with_monitor(size.size));
		SCOPED_TRACE(size.size != nullptr ? size.size : "256");
		for (offs_t a : { offs_t(0x0000), offs_t(0x0fff), offs_t(0x1000), offs_t(0xbfff), offs_t(0xff00), offs_t(0xffff) })
		{
			sys_poke(m, a, 0x5a);
			const bool ram = a >= 0xff00 || (size.last != 0 && a <= size.last);
			EXPECT_EQ(sys_peek(m, a) == 0x5a, ram) << std::hex << a;
		}
	}
	sys_machine m("cosmicos", with_monitor());
	sys_poke(m, 0xff10, 0x11);
	m.press(ITEM_ID_M);   // protect on
	m.run_frames(1);
	m.press(ITEM_ID_M, false);
	m.run_frames(1);
	sys_poke(m, 0xff10, 0x22);
	EXPECT_EQ(sys_peek(m, 0xff10), 0x11) << "protected";
	m.press(ITEM_ID_N);   // disable on
	m.run_frames(1);
	m.press(ITEM_ID_N, false);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xff10), 0xff) << "disabled";
}

std::vector<uint8_t> top_page(sys_machine &m) { return sys_program_bytes(m, 0xff00, 0xffff); }

TEST(Cosmicos, SaveStateRemapsFromTheLoadedSwitches)
{
	sys_machine m("cosmicos", with_monitor());
	run_mode(m);
	ASSERT_EQ(sys_peek(m, 0xff00), 0xa5);
	expect_state_round_trip(m, 100, [&]() { return top_page(m); });

	ASSERT_TRUE(save_state(m, "open.sta"));
	m.press(ITEM_ID_N);   // disable on
	m.run_frames(1);
	m.press(ITEM_ID_N, false);
	m.run_frames(1);
	ASSERT_EQ(sys_peek(m, 0xff00), 0xff);
	ASSERT_TRUE(load_state(m, "open.sta"));
	EXPECT_EQ(sys_peek(m, 0xff00), 0xa5) << "the loaded switches map the page back";
}

std::string bytes_of(size_t n, uint8_t fill) { return std::string(n, char(fill)); }

// Quickloads: the file from 0 when 1 to 65536 bytes, else refused with a
// logged line and nothing loaded.
TEST(Cosmicos, QuickloadBounds)
{
	// clang-format off
	const struct { size_t size; bool loads; } cases[] = {
		{ 0, false }, { 1, true }, { 0x10000, true }, { 0x10001, false }, { 0x20000, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		sys_setup how = with_monitor("48K");
		how.files = { { "prog.bin", bytes_of(c.size, 0x3c) } };
		sys_machine m("cosmicos", how);
		m.run_frames(1);
		m.clear_log();
		running_device *quickload = machine_find_device(m, "quickload");
		const int result = image_load(quickload, m.path("prog.bin").c_str(), 0, 0, nullptr);
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0x0000) == 0x3c, c.loads);
		if (c.size == 0)
		{
			// refused when it is mounted, before the loader runs
			EXPECT_EQ(result, 1);
			EXPECT_STREQ(image_error(quickload), "The file is empty");
		}
		else
			EXPECT_EQ(m.log().find("quickload of") != std::string::npos, !c.loads) << m.log();
	}
	sys_setup how = with_monitor();
	how.media = { { "quickload", "big.bin", bytes_of(0x10001, 0) } };
	EXPECT_ANY_THROW(sys_machine("cosmicos", how)) << "refused at start: the machine does not start";
}

TEST(Cosmicos, Record)
{
	sys_expect_record("cosmicos", "0", GAME_IMPERFECT_GRAPHICS | GAME_SUPPORTS_SAVE,
	                  { "Cosmicos", "Radio Bulletin", "hex.ic6", "ascii.ic7", "1979" });
}

} // namespace
