// The Telmac 1800, Telmac 2000 and OSCOM machines on monitor stand-ins of
// our own: the records, the Telmac 2000's monitor and RAM decode and its
// write-only colour RAM as the CDP1864's DMA colours it, the key latch's
// rows, the OSCOM Nano's MONITOR key on EF4, the quickload's size check and
// the save state.
#include "saveditem.h"
#include "systest.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Takes the mode straight from the CPU core's own context, so it can be read between runs. The
// cast is valid only while the machine's first CPU is a CDP1802.
int cpu_mode(sys_machine &m) { return static_cast<cdp1802_cpustate *>(cpu_get_context(m.cpu()))->mode; }

int ef_lines(sys_machine &m)
{
	// Calls the ef_read callback from the CPU's configuration, so a test gets the lines from the
	// same routine the driver gives the core. The lines are active low: bit 2 (0x04) is EF3 and
	// bit 3 (0x08) is EF4, and a clear bit means asserted.
	return static_cast<const cdp1802_config *>(m.cpu()->baseconfig->static_config)->ef_read(m.cpu());
}

// A monitor of IDL (0x00) at 0 and a marker pattern elsewhere: the CPU
// idles and the DMA fetches the pattern.
std::vector<uint8_t> monitor(uint8_t fill)
{
	std::vector<uint8_t> rom(0x200, fill);
	rom[0] = 0x00;
	// The marker differs from the IDL and from the default fill, so a read of 0x5a at offset 1
	// identifies a copy of the monitor.
	rom[1] = 0x5a;
	return rom;
}

sys_setup with_monitor(const char *file, uint8_t fill = 0xff)
{
	sys_setup how;
	how.roms = { { file, monitor(fill) } };
	return how;
}

// Run/Reset flips on each press, so a second call would undo the first. The frame after the
// release lets the machine see the key up, without which a later press would not count as a new
// one.
void toggle_run(sys_machine &m)
{
	m.press(ITEM_ID_R);
	m.run_frames(1);
	m.press(ITEM_ID_R, false);
	m.run_frames(1);
}

TEST(Tmc1800, Records)
{
	sys_expect_record("tmc1800", "0", 0x8, { "Telercas Oy", "name=\"mmi6341-1.ic2\"", "status=\"nodump\"" });
	sys_expect_record("osc1000b", "tmc1800", 0x8, { "OSCOM Oy", "name=\"mmi6349.5d\"", "name=\"mmi6349.5c\"" });
	sys_expect_record("tmc2000", "0", 0x800,
	                  { "<biosset name=\"prom200\" description=\"PROM N:o 200\" default=\"yes\"",
	                    "<biosset name=\"prom202\"", "<biosset name=\"tool2000\"", "crc=\"79da3221\"" });
	sys_expect_record("oscnano", "tmc2000", 0x800, { "name=\"mmi6349.ic\"", "crc=\"1ec1b432\"" });
}

TEST(Tmc1800, Telmac2000MonitorEverywhereUntilOut4)
{
	sys_machine m("tmc2000", with_monitor("200.m5"));
	m.run_frames(2);
	EXPECT_EQ(cpu_mode(m), CDP1802_MODE_RESET) << "Run/Reset starts at Reset";
	// Each address has 0x001 in its low nine bits, so each one lands on the marker if the 512-byte
	// monitor repeats through both halves of the address space.
	for (offs_t a : { 0x0001u, 0x0201u, 0x7e01u, 0x8001u, 0x8201u, 0xfe01u })
		EXPECT_EQ(sys_peek(m, a), 0x5a) << std::hex << a;
	sys_poke(m, 0x0001, 0x11);
	sys_poke(m, 0x8001, 0x11);
	EXPECT_EQ(sys_peek(m, 0x0001), 0x5a) << "the monitor is read only";

	// OUT 4 with bit 0 clear puts RAM in the lower half in place of the monitor; the poke that
	// follows would be dropped without it.
	sys_out(m, 4, 0);
	sys_poke(m, 0x0000, 0x33);
	EXPECT_EQ(sys_peek(m, 0x1000), 0x33) << "4 KB mirrored";
	EXPECT_EQ(sys_peek(m, 0x8001), 0x5a) << "the monitor above";

	// With bit 0 set, the upper half changes from the monitor to the colour RAM.
	sys_out(m, 4, 1);
	sys_poke(m, 0x8005, 0x42);
	EXPECT_EQ(sys_saved_bytes(m, "state->colorram")[5], 0x42);
	EXPECT_EQ(sys_peek(m, 0x8005), 0xff) << "the colour RAM is write-only";
	// 0x8205 is offset 0x205 in the window, and 0x205 & 0x1ff = 5, so this overwrites the 0x42
	// stored above.
	sys_poke(m, 0x8205, 0x24);
	EXPECT_EQ(sys_saved_bytes(m, "state->colorram")[5], 0x24) << "mirrored every 512 bytes";
}

TEST(Tmc1800, Telmac2000RamSizes)
{
	const struct
	{
		const char *ram;
		// The first address past the fitted RAM, which wraps round to 0x0000: 4 KB gives 0x1000,
		// 16 KB gives 0x4000.
		offs_t      mirror;
	} rows[] = { { "4K", 0x1000 }, { "16K", 0x4000 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.ram);
		sys_setup how = with_monitor("200.m5");
		how.options = { { "ramsize", row.ram } };
		sys_machine m("tmc2000", how);
		m.run_frames(1);
		sys_out(m, 4, 0);
		sys_poke(m, 0x0000, 0x5a);
		EXPECT_EQ(sys_peek(m, row.mirror), 0x5a);
	}
}

// The picture's colours with the colour RAM as given (each byte's low 3
// bits inverted pick the pen of the set pixels).
std::map<uint32_t, size_t> colours_with(const std::function<uint8_t(int)> &colour)
{
	sys_machine m("tmc2000", with_monitor("200.m5"));
	m.run_frames(1);
	// The colour RAM accepts writes only after this OUT. It is filled while the CPU is still in
	// reset, so no program runs in between.
	sys_out(m, 4, 1);
	for (int i = 0; i < 0x200; i++)
		sys_poke(m, 0x8000 + offs_t(i), colour(i));
	toggle_run(m);
	// The read is made for its side effect on the CDP1864; the value is of no interest.
	sys_in(m, 1);   // display on
	m.run_frames(3);
	std::map<uint32_t, size_t> counts;
	for (uint32_t p : sys_frame(m).pixels)
		counts[p]++;
	return counts;
}

TEST(Tmc1800, ColourRamColoursTheDmaByLowNineBits)
{
	const std::map<uint32_t, size_t> white = colours_with([](int) { return uint8_t(0x00); });
	const std::map<uint32_t, size_t> black = colours_with([](int) { return uint8_t(0x07); });
	ASSERT_FALSE(white.empty());
	// the border and background cover more of the screen than the 64 x 128 picture
	auto picture_pen = [](const std::map<uint32_t, size_t> &c) {
		// Sorting the counts in descending order puts the border and background at index 0 and the
		// picture's set pixels at index 1. A frame of a single colour has no index 1 and yields 0.
		std::vector<std::pair<size_t, uint32_t>> by_count;
		for (const auto &e : c)
			by_count.push_back({ e.second, e.first });
		std::sort(by_count.rbegin(), by_count.rend());
		return by_count.size() > 1 ? by_count[1].second : 0u;
	};
	const uint32_t pen7 = picture_pen(white), pen0 = picture_pen(black);
	EXPECT_NE(pen7, pen0) << "colour 0x00 gives pen 7, 0x07 pen 0";
	// Pen 7 must be absent from the all-0x07 picture, so that in the third run its pixels can only
	// come from the one changed byte.
	EXPECT_EQ(black.count(pen7), 0u);
	for (int shift : { 0, 8, 16 })
	{
		EXPECT_GT((pen7 >> shift) & 0xff, 0x40u) << "pen 7 is white: " << std::hex << pen7;
		EXPECT_LT((pen0 >> shift) & 0xff, 0x40u) << "pen 0 is black: " << std::hex << pen0;
	}
	// one byte of 0x00 colours only the DMA bytes whose address ends in 0x005 / 0x205
	const std::map<uint32_t, size_t> one = colours_with([](int i) { return uint8_t(i == 5 ? 0x00 : 0x07); });
	// A map's count is 0 or 1, so this checks that the pen appears at all and keeps at() below
	// from throwing.
	ASSERT_EQ(one.count(pen7), 1u);
	// One entry of 512 should colour far less than 1/64 of the set pixels, which is the share of 8
	// entries.
	EXPECT_LT(one.at(pen7), white.at(pen7) / 64) << "a few bytes' pixels, not the picture";
}

TEST(Tmc1800, Telmac2000StateRoundTrip)
{
	sys_machine m("tmc2000", with_monitor("200.m5"));
	m.run_frames(1);
	sys_out(m, 4, 1);
	for (int i = 0; i < 0x200; i++)
		sys_poke(m, 0x8000 + offs_t(i), uint8_t(i));
	toggle_run(m);
	sys_in(m, 1);
	m.run_frames(2);
	// The comparison covers the first 4 KB of the CPU's region and the colour RAM, which has to
	// come from the saved items because the CPU cannot read it back.
	expect_state_round_trip(m, 100, [&m]() {
		const uint8_t *region = memory_region_base(m, "cdp1802");
		std::vector<uint8_t> bytes(region, region + 0x1000);
		const std::vector<uint8_t> colours = sys_saved_bytes(m, "state->colorram");
		bytes.insert(bytes.end(), colours.begin(), colours.end());
		return bytes;
	});
}

TEST(Tmc1800, KeyLatchRowsBeyondTheRecordReadNoKey)
{
	// Key 0 is held in each row, so EF3 is asserted only if the latch ends up as 0x00. The Telmac
	// 2000 drops bit 6 (0x40 becomes 0x00) but keeps 0x3f, and the Nano drops bit 4; the other two
	// keep the high bits and select no key.
	const struct
	{
		const char *system, *rom;
		uint8_t     latch;
		bool        asserted;
	} rows[] = {
		{ "tmc1800", "mmi6341-1.ic2", 0x00, true },  { "tmc1800", "mmi6341-1.ic2", 0x10, false },
		{ "tmc1800", "mmi6341-1.ic2", 0x40, false }, { "tmc1800", "mmi6341-1.ic2", 0xff, false },
		{ "osc1000b", "mmi6341-1.ic2", 0x80, false }, { "tmc2000", "200.m5", 0x40, true },   // kept as 0x00
		{ "tmc2000", "200.m5", 0x3f, false },         { "oscnano", "mmi6349.ic", 0x10, true }, // kept as 0x00
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.system) + " latch " + std::to_string(row.latch));
		sys_machine m(row.system, with_monitor(row.rom));
		m.press(ITEM_ID_0);
		m.run_frames(1);
		sys_out(m, 2, row.latch);
		EXPECT_EQ((ef_lines(m) & 0x04) == 0, row.asserted);
	}
}

TEST(Tmc1800, OscomNanoMonitorKeyHoldsResetAndEf4)
{
	sys_machine m("oscnano", with_monitor("mmi6349.ic"));
	m.run_frames(1);
	// Unlike the Telmac 2000, the Nano runs from power-on, with no toggle needed.
	EXPECT_EQ(cpu_mode(m), CDP1802_MODE_RUN);
	EXPECT_EQ(ef_lines(m) & 0x08, 0) << "EF4 low while running";
	m.press(ITEM_ID_M);
	m.run_frames(2);
	EXPECT_EQ(cpu_mode(m), CDP1802_MODE_RESET);
	EXPECT_EQ(ef_lines(m) & 0x08, 0x08) << "EF4 high while MONITOR is held";
	m.press(ITEM_ID_M, false);
	// By now the CPU has left reset while EF4 is still high, so a program started by the release
	// can still detect the key. This check and the one 10 ms later bracket the moment EF4 falls.
	m.run_for(attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(cpu_mode(m), CDP1802_MODE_RUN);
	EXPECT_EQ(ef_lines(m) & 0x08, 0x08) << "still high 20 ms after release";
	m.run_for(attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(ef_lines(m) & 0x08, 0) << "low 30 ms after release";
}

TEST(Tmc1800, QuickloadMustFitTheRam)
{
	for (const char *system : { "tmc2000", "tmc1800" })
	{
		SCOPED_TRACE(system);
		const bool telmac2000 = std::string(system) == "tmc2000";
		const size_t ram = telmac2000 ? 4096 : 2048;
		sys_setup fits = with_monitor(telmac2000 ? "200.m5" : "mmi6341-1.ic2");
		// The file fills the RAM exactly, which is the largest size accepted. The byte at ram - 1
		// must be loaded and the one at ram left alone.
		fits.media = { { "quickload", "prog.bin", std::string(ram, '\x7b') } };
		{
			sys_machine m(system, fits);
			EXPECT_EQ(memory_region_base(m, "cdp1802")[ram - 1], 0x7b);
			EXPECT_NE(memory_region_base(m, "cdp1802")[ram], 0x7b);
		}
		// The copy keeps the ROMs and changes only the medium, so one byte too many is the sole
		// cause of the failure.
		sys_setup big = fits;
		big.media = { { "quickload", "big.bin", std::string(ram + 1, '\x7b') } };
		// Capture has to begin before the machine is built, since the message goes to stderr
		// during construction and the test looks for it there, not in the exception.
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine(system, big), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("larger than the RAM"), std::string::npos) << printed;
	}
}

} // namespace
