// test_beta.cpp - the Beta on a monitor of ours (betarom.h, ca65): its run
// through sysrun, the digits it lights, the keypad lines behind the
// decoder, the EPROM programmer (address clock, reads, burns, the image
// written back and refused at other sizes), RESET and the save state.
#include "betarom.h"
#include "systest.h"

#include "drux/drivers/beta.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/output.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The segments wanted on digits 0-5 ("bEtA12"), and the port A bytes that
// light them: segment k comes from port A bit source[k]; bit 7 is dropped.
const uint8_t WANTED[6] = { 0x7c, 0x79, 0x78, 0x77, 0x06, 0x5b };

uint8_t port_a_for(uint8_t segments)
{
	static const int source[7] = { 6, 5, 2, 0, 1, 4, 3 };
	uint8_t a = 0x80;
	for (int k = 0; k < 7; k++)
		if ((segments >> k) & 1)
			a |= uint8_t(1 << source[k]);
	return a;
}

std::map<std::string, std::vector<uint8_t>> beta_roms()
{
	uint8_t port_a[6];
	for (int i = 0; i < 6; i++)
		port_a[i] = port_a_for(WANTED[i]);
	return { { "beta.rom", sys_assemble(ASM_6502, beta_monitor_source(port_a), 0x8000) } };
}

// An EPROM image whose bytes differ from their neighbours.
std::string eprom_image(size_t size = 0x800)
{
	std::string image(size, '\0');
	for (size_t i = 0; i < size; i++)
		image[i] = char((i * 37 + (i >> 8) * 11 + 3) & 0xff);
	return image;
}

sys_setup beta_setup(const std::string &eprom = "")
{
	sys_setup how;
	how.roms = beta_roms();
	if (!eprom.empty())
		how.media.push_back({ "cart", "eprom.bin", eprom });
	return how;
}

// The RIOT, once the monitor has handed it over.
struct riot
{
	sys_machine &m;
	explicit riot(sys_machine &machine) : m(machine)
	{
		m.run_frames(2);
		sys_poke(m, BETA_COMMAND, 1);
		m.run_frames(1);
		sys_poke(m, 0x83, 0xff);
	}
	void b(uint8_t v) { sys_poke(m, 0x82, v); }
	void a(uint8_t v)
	{
		sys_poke(m, 0x81, 0xff);
		sys_poke(m, 0x80, v);
	}
	uint8_t read_a()
	{
		sys_poke(m, 0x81, 0x00);
		return sys_peek(m, 0x80);
	}
	// Clocks one address bit in: bit 3, then a rising bit 5.
	void shift(int bit)
	{
		b(bit ? 0x08 : 0x00);
		b(0x20);
	}
	// The eleven address bits, most significant first.
	void address(uint16_t a)
	{
		for (int i = 10; i >= 0; i--)
			shift((a >> i) & 1);
	}
};

TEST(Beta, Record)
{
	sys_expect_record("beta", "0", GAME_IMPERFECT_GRAPHICS | GAME_SUPPORTS_SAVE, { "beta.rom", "Pitronics" });
}

TEST(Beta, SysrunPassesTheMonitorsStatus)
{
	temp_dir dir;
	sys_write_rom_set(dir, "beta", beta_roms());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "beta -rompath . -status 70"));
}

TEST(Beta, MonitorLightsTheSixDigitsAndTheLeds)
{
	sys_machine m("beta", beta_setup());
	m.run_frames(5);
	ASSERT_EQ(sys_peek(m, BETA_STATUS), 0);
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(output_read_indexed_value("digit", n), WANTED[n]) << "digit " << n;
	// the last port B write of a pass selects a keypad line: bit 5 clear
	EXPECT_EQ(output_read_value("led0"), 0);
	EXPECT_EQ(output_read_value("led1"), 1);
}

// The driver's variables are the machine's own, in its pool: a second
// machine starts from zero whatever the first one left.
TEST(Beta, StateIsEachMachinesOwn)
{
	{
		sys_machine m("beta", beta_setup());
		ASSERT_EQ(sys_driver_state_size(m), sizeof(beta_state));
		m.run_frames(5);
		const beta_state *s = static_cast<const beta_state *>(m->driver_data);
		ASSERT_NE(s->old_data, 0) << "the monitor drives port B";
		ASSERT_NE(s->segment, 0) << "and lights segments";
	}
	sys_machine m("beta", beta_setup());
	const beta_state *s = static_cast<const beta_state *>(m->driver_data);
	EXPECT_EQ(s->old_data, 0);
	EXPECT_EQ(s->segment, 0);
	EXPECT_EQ(s->eprom_addr, 0);
	m.run_frames(5);
	EXPECT_EQ(sys_peek(m, BETA_STATUS), 0);
}

TEST(Beta, KeypadLinesReadThroughTheDecoder)
{
	const struct
	{
		input_item_id key;
		int line;     // 6-9
		uint8_t reads;
	} cases[] = {
		{ ITEM_ID_A, 6, 0xfe }, { ITEM_ID_G, 6, 0xef }, { ITEM_ID_5, 7, 0xfb }, { ITEM_ID_M, 7, 0xef },
		{ ITEM_ID_9, 8, 0xf7 }, { ITEM_ID_C, 9, 0xfe }, { ITEM_ID_R, 9, 0xef },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.line);
		sys_machine m("beta", beta_setup());
		m.press(c.key);
		m.run_frames(3);
		for (int line = 6; line <= 9; line++)
			EXPECT_EQ(sys_peek(m, uint16_t(BETA_KEYS + line - 6)), line == c.line ? c.reads : 0xff) << "line " << line;
	}
}

TEST(Beta, KeypadLineWinsOverTheEpromLines)
{
	sys_machine m("beta", beta_setup(eprom_image()));
	m.press(ITEM_ID_2);
	riot r(m);
	for (uint8_t enables : { 0x00, 0x40, 0x80, 0xc0 })
	{
		r.b(uint8_t(enables | 7));
		EXPECT_EQ(r.read_a(), 0xfd) << "enables " << int(enables);
	}
	r.b(0xc0);   // digit 0, both EPROM lines high
	EXPECT_EQ(r.read_a(), 0xff);
}

TEST(Beta, EpromAddressShiftsInOnTheRisingClock)
{
	const std::string image = eprom_image();
	sys_machine m("beta", beta_setup(image));
	riot r(m);
	r.address(0x5a3);
	r.b(0x00);
	EXPECT_EQ(r.read_a(), uint8_t(image[0x5a3]));
	// 0x00, 0x08, 0x20: the 1 of bit 3 before the rise goes in
	r.b(0x00);
	r.b(0x08);
	r.b(0x20);
	r.b(0x00);
	EXPECT_EQ(r.read_a(), uint8_t(image[(0x5a3 << 1 | 1) & 0x7ff]));
	// bit 5 held high clocks nothing more
	r.b(0x08);
	r.b(0x28);
	r.b(0x20);
	r.b(0x28);
	r.b(0x00);
	EXPECT_EQ(r.read_a(), uint8_t(image[(0x5a3 << 2 | 3) & 0x7ff])) << "one rise, one bit";
}

// Reads and burns are both shown as user-interface messages.
TEST(Beta, EpromReadsAndBurnsAreShown)
{
	const std::string image = eprom_image();
	sys_machine m("beta", beta_setup(image));
	riot r(m);
	r.address(0x2c5);
	r.b(0x00);
	ASSERT_EQ(r.read_a(), uint8_t(image[0x2c5]));
	char wanted[64];
	std::snprintf(wanted, sizeof(wanted), "EPROM read 02c5 = %02x\n", unsigned(uint8_t(image[0x2c5])));
	EXPECT_STREQ(ui_popup_text(), wanted);
	r.a(0x0f);
	r.b(0x40);
	r.b(0xc0);
	EXPECT_STREQ(ui_popup_text(), "EPROM write 02c5 = 0f\n");
}

TEST(Beta, EpromBurnsOnceAndIsWrittenBackOnUnload)
{
	std::string image = eprom_image();
	sys_machine m("beta", beta_setup(image));
	riot r(m);
	r.address(0x123);
	r.a(0x5a);                // the data
	r.b(0x40);
	r.b(0xc0);                // burn: bits can only clear
	uint8_t *eprom = memory_region_base(m, "eprom");
	const uint8_t burnt = uint8_t(image[0x123]) & 0x5a;
	EXPECT_EQ(eprom[0x123], burnt);
	r.a(0x00);
	r.b(0xc0);                // bit 7 did not rise
	EXPECT_EQ(eprom[0x123], burnt);
	r.b(0x80);
	r.b(0x80 | 0x40);         // bit 6 set only after bit 7: no burn
	EXPECT_EQ(eprom[0x123], burnt);
	m.exit();
	image[0x123] = char(burnt);
	EXPECT_EQ(m.scratch().read("eprom.bin"), image);
}

TEST(Beta, EpromImagesNotOf2KAreRefused)
{
	for (size_t size : { size_t(1), size_t(0x7ff), size_t(0x801), size_t(0x1000) })
	{
		SCOPED_TRACE(size);
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("beta", beta_setup(eprom_image(size))), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("it must be 2048 bytes"), std::string::npos) << printed;
	}
}

TEST(Beta, ResetKeyHoldsTheCpuUntilReleased)
{
	sys_machine m("beta", beta_setup());
	m.run_frames(2);
	ASSERT_EQ(sys_peek(m, BETA_BOOTS), 1);
	m.press(ITEM_ID_F10);
	m.run_frames(3);
	sys_poke(m, BETA_STATUS, 0x55);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, BETA_STATUS), 0x55) << "the CPU ran while RESET was held";
	m.press(ITEM_ID_F10, false);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, BETA_BOOTS), 2);
	EXPECT_EQ(sys_peek(m, BETA_STATUS), 0);
}

TEST(Beta, SaveStateRoundTrips)
{
	sys_machine m("beta", beta_setup());
	m.run_frames(10);
	expect_state_round_trip(m, 100, [&]() { return sys_program_bytes(m, 0x0000, 0x007f); });
}

} // namespace
