// test_sms_io.cpp - the Master System's I/O ports on cartridges of ours:
// the controller ports and the memory-control byte that switches them off,
// rapid fire, the light phaser on a bright and a dark picture, the TH lines
// read back (inverted on a Japanese machine), the H-counter latch, the FM
// unit's detection port, the pause button's NMI and the Game Gear's port 0.
#include "smsrom.h"
#include "systest.h"

#include "drux/machine/sms.h"
#include "drux/video/smsvdp.h"
#include "emu/video.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

sys_setup cartridge_setup(const std::string &body)
{
	std::string error;
	const std::vector<uint8_t> rom = smsrom::cartridge(body, 2, true, &error);
	EXPECT_FALSE(rom.empty()) << error;
	sys_setup how;
	how.media.push_back({ "cart", "io.sms", smsrom::as_string(rom) });
	return how;
}

const char *const idle = "main:\n\tjr main\n";

// Idles and counts NMIs at C100h.
const char *const nmi_counter = R"(
main:	jr main
nmi_handler:
	push af
	ld a, (0c100h)
	inc a
	ld (0c100h), a
	pop af
	retn
)";

// Runs until the beam reaches (x, y) of the screen.
void run_to_beam(sys_machine &m, int y, int x)
{
	m.run_for(video_screen_get_time_until_pos(m->primary_screen, y, x));
}

// Mode 4 with the display off: every line the backdrop, CRAM 16 in the
// colour given (6 bits).
void backdrop(sys_machine &m, uint8_t colour)
{
	sys_out(m, 0xbf, 0x04);
	sys_out(m, 0xbf, 0x80);
	sys_out(m, 0xbf, 0x10);
	sys_out(m, 0xbf, 0xc0);
	sys_out(m, 0xbe, colour);
	m.run_frames(2);
}

TEST(MasterSystemIo, MemoryControlBit2SwitchesTheControllersOff)
{
	sys_machine m("sms", cartridge_setup(idle));
	m.press(ITEM_ID_UP);
	m.run_frames(2);
	EXPECT_EQ(sys_in(m, 0xdc), 0xfe);
	EXPECT_EQ(sys_in(m, 0xc0), 0xfe) << "mirrored over the even ports";
	sys_out(m, 0x3e, 0xac);
	EXPECT_EQ(sys_in(m, 0xdc), 0xff);
	EXPECT_EQ(sys_in(m, 0xdd), 0xff);
	EXPECT_EQ(sys_peek(m, smsrom::kStatus), 0x80) << "the cartridge stays in";
	sys_out(m, 0x3e, 0xa8);
	EXPECT_EQ(sys_in(m, 0xdc), 0xfe);
}

TEST(MasterSystemIo, RapidFireAlternatesEveryTenthOfASecond)
{
	for (bool rapid : { false, true })
	{
		SCOPED_TRACE(rapid ? "rapid fire on button A" : "rapid fire off");
		sys_machine m("sms", cartridge_setup(idle));
		if (rapid)
		{
			ASSERT_TRUE(sys_set_field(m, "RFU", 0x03, 0x01));
		}
		m.press(ITEM_ID_LCONTROL);
		std::vector<int> button;
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20));
		for (int i = 0; i < 4; i++)
		{
			button.push_back((sys_in(m, 0xdc) >> 4) & 1);
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		}
		EXPECT_EQ(button, rapid ? (std::vector<int>{ 0, 1, 0, 1 }) : (std::vector<int>{ 0, 0, 0, 0 }));
	}
}

// The phaser at the middle of the screen with the beam there: a bright
// picture clears TH A (port DD bit 6) and latches the H counter once; the
// latch comes back only after a read that saw a dark picture.
TEST(MasterSystemIo, LightPhaserLatchesOncePerFlash)
{
	sys_machine m("sms", cartridge_setup(idle));
	ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x0f, 0x01));
	const rectangle *visible = video_screen_get_visible_area(m->primary_screen);
	const int x = visible->min_x + (visible->max_x - visible->min_x) * 0x80 / 255;
	const int y = visible->min_y + (visible->max_y - visible->min_y) * 0x80 / 255;
	const uint8_t latched = uint8_t((x + 50 - 46) / 2);

	auto aimed_read = [&]() {
		run_to_beam(m, y, x);
		return sys_in(m, 0xdd);
	};
	backdrop(m, 0x3f);
	EXPECT_EQ(aimed_read() & 0x40, 0) << "a hit";
	EXPECT_EQ(sys_in(m, 0x7f), latched);
	// a rising TH A output latches another value; a second hit does not
	// latch again
	sys_out(m, 0x3f, 0x0a);
	sys_out(m, 0x3f, 0x2a);
	const uint8_t other = sys_in(m, 0x7f);
	ASSERT_NE(other, latched);
	EXPECT_EQ(aimed_read() & 0x40, 0);
	EXPECT_EQ(sys_in(m, 0x7f), other);

	backdrop(m, 0x00);
	EXPECT_EQ(aimed_read() & 0x40, 0x40) << "no light";
	backdrop(m, 0x3f);
	EXPECT_EQ(aimed_read() & 0x40, 0);
	EXPECT_EQ(sys_in(m, 0x7f), latched) << "latched again after the dark read";
	// the whole screen bright, the beam 30 lines below the aim or 80 columns
	// to its side: no light
	run_to_beam(m, y + 30, x);
	EXPECT_EQ(sys_in(m, 0xdd) & 0x40, 0x40) << "the beam below the aim";
	run_to_beam(m, y, x + 80);
	EXPECT_EQ(sys_in(m, 0xdd) & 0x40, 0x40) << "the beam beside the aim";
	EXPECT_EQ(aimed_read() & 0x40, 0) << "at the aim again";
}

// The lines above and below the picture hold the backdrop too: aimed at the
// top or bottom edge, the phaser sees the light on the border lines within
// its five-line window.
TEST(MasterSystemIo, LightPhaserSeesTheBorderLinesByTheEdges)
{
	sys_machine m("sms", cartridge_setup(idle));
	running_device *vdp = machine_find_device(m, "sms_vdp");
	ASSERT_NE(vdp, nullptr);
	const rectangle *visible = video_screen_get_visible_area(m->primary_screen);
	const int x = (visible->min_x + visible->max_x) / 2;
	backdrop(m, 0x3f);
	for (const int edge : { visible->min_y, visible->max_y })
	{
		const int line = edge == visible->min_y ? edge - 3 : edge + 3;
		SCOPED_TRACE(line);
		run_to_beam(m, line, x);
		EXPECT_GT(sms_vdp_check_lightgun(vdp, x, edge, 60, 5), 127);
	}
}

// With both TH lines outputs, port DD bits 7 and 6 read their levels (I/O
// control bits 7 and 5), inverted on a Japanese machine.
TEST(MasterSystemIo, ThLinesReadBack)
{
	const struct
	{
		const char *system;
		uint8_t control, bits;
	} rows[] = {
		{ "sms", 0xf5, 0xc0 }, { "sms", 0x55, 0x00 }, { "sms", 0x75, 0x40 }, { "sms", 0xff, 0xc0 },
		{ "smsj", 0xf5, 0x00 }, { "smsj", 0x55, 0xc0 }, { "smsj", 0x75, 0x80 }, { "smsj", 0xff, 0xc0 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << row.system << " I/O control " << std::hex << int(row.control));
		sys_machine m(row.system, cartridge_setup(idle));
		m.run_frames(1);
		sys_out(m, 0x3f, row.control);
		EXPECT_EQ(sys_in(m, 0xdd) & 0xc0, row.bits);
	}
}

// A rising TH level latches the H counter from the cycles left until the
// line's last column: 0x93 there, 0xE9 at the line's first column.
TEST(MasterSystemIo, HCounterLatch)
{
	const struct
	{
		int column;
		uint8_t h;
	} rows[] = { { 341, 0x93 }, { 0, 0xe9 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.column);
		sys_machine m("sms", cartridge_setup(idle));
		m.run_frames(1);
		sys_out(m, 0x3f, 0x08);
		run_to_beam(m, 100, row.column);
		sys_out(m, 0x3f, 0x88);
		EXPECT_EQ(sys_in(m, 0x7f), row.h);
		EXPECT_EQ(sys_in(m, 0x41), row.h) << "every odd port of 40h-7Fh";
	}
}

// Port F2h answers the detection latch only on a machine with the FM
// unit; elsewhere it is controller port A.
TEST(MasterSystemIo, FmDetection)
{
	const struct
	{
		const char *system;
		int after_reset, after_0, after_3;
	} rows[] = {
		{ "sms", 0xff, 0xff, 0xff }, { "sms1", 0xff, 0xff, 0xff },
		{ "smsj", 1, 0, 1 }, { "sms2kr", 1, 0, 1 }, { "sg1000m3", 1, 0, 1 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		sys_machine m(row.system, cartridge_setup(idle));
		m.run_frames(1);
		EXPECT_EQ(sys_in(m, 0xf2), row.after_reset);
		sys_out(m, 0xf2, 0);
		EXPECT_EQ(sys_in(m, 0xf2), row.after_0);
		sys_out(m, 0xf2, 3);
		EXPECT_EQ(sys_in(m, 0xf2), row.after_3);
	}
}

// Holding pause gives one NMI; releasing and pressing again another.
TEST(MasterSystemIo, PauseButtonPulsesTheNmiOnce)
{
	sys_machine m("sms", cartridge_setup(nmi_counter));
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xc100), 0);
	m.press(ITEM_ID_1);
	m.run_frames(5);
	EXPECT_EQ(sys_peek(m, 0xc100), 1);
	m.press(ITEM_ID_1, false);
	m.run_frames(2);
	m.press(ITEM_ID_1);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, 0xc100), 2);
}

// The Game Gear's start button is the pause button only for a Master
// System cartridge (a file named .sms).
TEST(MasterSystemIo, GameGearStartPausesOnlyAMasterSystemCartridge)
{
	for (const char *file : { "io.sms", "io.gg" })
	{
		SCOPED_TRACE(file);
		sys_setup how = cartridge_setup(nmi_counter);
		how.media[0].file = file;
		sys_machine m("gamegear", how);
		m.press(ITEM_ID_1);
		m.run_frames(4);
		const bool sms = std::string(file) == "io.sms";
		EXPECT_EQ(sms_cartridge(0).features & FEATURE_GGSMS, sms ? FEATURE_GGSMS : 0);
		EXPECT_EQ(sys_peek(m, 0xc100), sms ? 1 : 0);
		// the video chip in its Master System mode: 32 bytes of colour RAM
		sys_out(m, 0xbf, 0x21);
		sys_out(m, 0xbf, 0xc0);
		sys_out(m, 0xbe, 0x2a);
		const uint8_t *cram = sms_vdp_cram(machine_find_device(m, "sms_vdp"));
		EXPECT_EQ(cram[0x01], sms ? 0x2a : 0x00);
		EXPECT_EQ(cram[0x21], sms ? 0x00 : 0x2a);
	}
}

// The paddle shows one nibble of its position, the other once more than
// 256 cycles have passed since the last flip, with bit 5 telling which.
TEST(MasterSystemIo, PaddleNibbles)
{
	sys_machine m("sms", cartridge_setup(idle));
	ASSERT_TRUE(sys_set_field(m, "CTRLSEL", 0x0f, 0x02));
	m.run_frames(1);
	const uint8_t first = sys_in(m, 0xdc);
	EXPECT_EQ(sys_in(m, 0xdc), first) << "no flip within 256 cycles";
	m.run_cycles(1000);
	const uint8_t second = sys_in(m, 0xdc);
	// centre 80h: high nibble 8 with bit 5 set, low nibble 0 with it clear
	EXPECT_EQ(std::min(first, second), 0xd0);
	EXPECT_EQ(std::max(first, second), 0xf8);
}

TEST(MasterSystemIo, GameGearStartAndRegion)
{
	for (const char *system : { "gamegear", "gamegeaj" })
	{
		SCOPED_TRACE(system);
		sys_setup how = cartridge_setup(idle);
		how.media[0].file = "io.gg";
		sys_machine m(system, how);
		m.run_frames(1);
		const uint8_t region = std::string(system) == "gamegear" ? 0x40 : 0x00;
		EXPECT_EQ(sys_in(m, 0x00), 0x80 | region);
		m.press(ITEM_ID_1);
		m.run_frames(1);
		EXPECT_EQ(sys_in(m, 0x00), region);
		m.press(ITEM_ID_UP);
		m.run_frames(1);
		EXPECT_EQ(sys_in(m, 0xdc) & 0x3f, 0x3e);
		EXPECT_EQ(sys_in(m, 0xc0) & 0x3f, 0x3e);
	}
}

// The Game Gear's mirrors of the BIOS and I/O control ports: every even
// port of 08h-3Eh and every odd port of 09h-3Fh, 20h-2Fh among them.
TEST(MasterSystemIo, GameGearBiosAndIoControlMirrors)
{
	sys_setup how = cartridge_setup(idle);
	how.media[0].file = "io.gg";
	sys_machine m("gamegear", how);
	m.run_frames(1);
	uint8_t value = 0xac;
	for (offs_t port : { 0x08, 0x0e, 0x10, 0x1e, 0x20, 0x2e, 0x30, 0x3e })
	{
		sys_out(m, port, value);
		EXPECT_EQ(sms_bios_port(), value) << "port " << port;
		value ^= 0x04;
	}
	int row = 100;
	for (offs_t port : { 0x07, 0x09, 0x11, 0x1f, 0x21, 0x2f, 0x31, 0x3f })
	{
		const bool last = (row & 1) != 0;
		sys_out(m, port, 0x08);
		run_to_beam(m, row, last ? 341 : 0);
		sys_out(m, port, 0x88);
		EXPECT_EQ(sys_in(m, 0x7f), last ? 0x93 : 0xe9) << "port " << port << " latched the H counter";
		row++;
	}
}

} // namespace
