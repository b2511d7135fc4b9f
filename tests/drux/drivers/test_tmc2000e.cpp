// The Telmac 2000E: its record, the DIP switches and placeholder ports, and
// the write-only colour RAM as the CDP1864's DMA colours it.
#include "ioname.h"
#include "saveditem.h"
#include "systest.h"

#include "emu/romload.h"
#include "emu/sound/cdp1864.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

TEST(Tmc2000e, Record)
{
	sys_expect_record("tmc2000e", "0", 0x808, { "Telercas Oy", "name=\"1\"", "name=\"4\"", "status=\"nodump\"" });
}

// The printer and the four floppy drives are there to be mounted, though
// nothing reads them yet.
TEST(Tmc2000e, PrinterAndFourFloppyDrives)
{
	sys_machine m("tmc2000e", sys_setup());
	for (const char *tag : { "printer", "floppy0", "floppy1", "floppy2", "floppy3" })
		EXPECT_NE(machine_find_device(m, tag), nullptr) << tag;
	const std::string xml = sys_listxml("tmc2000e");
	for (const char *name : { "instance name=\"printer\"", "instance name=\"floppydisk1\"", "instance name=\"floppydisk4\"" })
		EXPECT_NE(xml.find(name), std::string::npos) << name;
}

TEST(Tmc2000e, PortsAndColourRam)
{
	sys_machine m("tmc2000e", sys_setup());
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 7), 0x0f) << "DSW0 at its defaults";
	for (offs_t port : { 3u, 4u, 5u, 6u })
	{
		sys_out(m, port, 0xa5);
		EXPECT_EQ(sys_in(m, port), 0x00) << port;
	}
	sys_poke(m, 0xfc05, 0x06);
	EXPECT_EQ(sys_saved_bytes(m, "state->colorram")[5], 0x06);
	EXPECT_NE(sys_peek(m, 0xfc05), 0x06) << "the colour RAM has no read side";
}

// Each port has its own routine, the placeholders included.
TEST(Tmc2000e, PortRoutines)
{
	sys_machine m("tmc2000e", sys_setup());
	const struct { offs_t port; const char *read, *write; } ports[] = {
		{ 1, "", "cdp1864_tone_latch_w" }, { 2, "", "cdp1864_step_bgcolor_w" },
		{ 3, "ascii_keyboard_r", "keyboard_latch_w" }, { 4, "io_r", "io_w" }, { 5, "vismac_r", "vismac_w" },
		{ 6, "floppy_r", "floppy_w" }, { 7, "", "io_select_w" },
	};
	for (const auto &p : ports)
	{
		SCOPED_TRACE(p.port);
		if (*p.read != '\0')
		{
			EXPECT_EQ(sys_io_handler_name(m, 0, p.port), p.read);
		}
		EXPECT_EQ(sys_io_handler_name(m, 1, p.port), p.write);
	}
}

// With the RAM filled with set pixels and the colour RAM all c: the pen of
// the picture's set pixels.
uint32_t picture_pen_with(uint8_t c)
{
	sys_machine m("tmc2000e", sys_setup());
	m.run_frames(1);
	for (offs_t a = 0; a < 0x2000; a++)
		sys_poke(m, a, 0xff);
	sys_poke(m, 0x0000, 0x00);   // IDL: the CPU waits while DMA runs on
	for (int i = 0; i < 0x400; i++)
		sys_poke(m, 0xfc00 + offs_t(i), c);
	m.press(ITEM_ID_R);   // Run
	m.run_frames(1);
	m.press(ITEM_ID_R, false);
	cdp1864_dispon_r(machine_find_device(m, "cdp1864"), 0);   // no port of the record turns it on
	m.run_frames(4);
	std::map<uint32_t, size_t> counts;
	for (uint32_t p : sys_frame(m).pixels)
		counts[p]++;
	// the border and background cover more of the screen than the picture
	std::vector<std::pair<size_t, uint32_t>> by_count;
	for (const auto &e : counts)
		by_count.push_back({ e.second, e.first });
	std::sort(by_count.rbegin(), by_count.rend());
	return by_count.size() > 1 ? by_count[1].second : 0u;
}

TEST(Tmc2000e, ColourRamPicksThePen)
{
	const uint32_t c6 = picture_pen_with(6), c0 = picture_pen_with(0);
	EXPECT_NE(c6, c0) << "the colour RAM's low 3 bits pick the pen, not inverted";
}

} // namespace
