// test_vectrex.cpp - the Vectrex and the Spectrum I+ on 6809 programs of our
// own (vectrexrom.h): segments drawn through the VIA and the beam model,
// the frame they make, an AY tone, the port inputs, the refresh paced by
// timer 2, the 3D imager's wheel, the light pen and the cartridge loader.
#include "systest.h"
#include "tempdir.h"
#include "vectrexrom.h"

#include "drux/drivers/vectrex.h"
#include "drux/image.h"
#include "emu/input.h"
#include "emu/machine/generic.h"
#include "emu/memory.h"
#include "emu/render.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const vectrex_state &vx = vectrex_globals;

sys_setup vectrex_setup(const std::vector<uint8_t> &cart, const sys_machine::option_list &options = {})
{
	sys_setup how;
	how.roms["system.img"] = vectrex_system_rom();
	if (!cart.empty())
		how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	how.options = options;
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }

vectrex_probe port_probe()
{
	vectrex_probe p;
	p.ports();
	return p;
}

// Each refresh (timer 2 at 30000 cycles, 20 ms): the beam zeroed, then two
// segments from the centre, right and then down; the status says passed
// once the first frame is drawn.
vectrex_probe segments_probe()
{
	vectrex_probe p = port_probe();
	p.label("frame", "NOP");
	p.start_refresh(30000);
	p.zero();
	p.analog(1, 0x00);
	p.analog(2, 0x7f);
	p.segment(0x40, 0x00, 40);
	p.segment(0x00, 0x40, 40);
	p.poke(VECTREX_STATUS, 0x00);
	p.wait_refresh();
	p.line("LBRA frame");
	return p;
}

int32_t pixels(int32_t units) { return units >> 16; }

TEST(VectrexBeam, SegmentsLandInTheRingAndTheFrame)
{
	sys_machine m("vectrex", vectrex_setup(segments_probe().cart(), { { "rotate", "0" } }));
	m.run_frames(10);
	ASSERT_EQ(peek(m, VECTREX_STATUS), 0);

	// the refresh shows the last frame's points: the zero pulse at the
	// centre, then the ends of the two segments
	std::vector<vectrex_point> shown;
	for (int i = vx.display_start; i != vx.display_end; i = (i + 1) % VECTREX_POINTS)
		shown.push_back(vx.ring[i]);
	ASSERT_GE(shown.size(), 3u);
	const vectrex_point *zero = nullptr, *right = nullptr, *down = nullptr;
	for (const vectrex_point &pt : shown)
	{
		if (pt.intensity == 0 && pt.x == 199 * 65536 && pt.y == 149 * 65536 && right == nullptr)
			zero = &pt;
		if (zero != nullptr && pt.intensity == 254 && pt.y == zero->y && pt.x > zero->x && right == nullptr)
			right = &pt;
		if (right != nullptr && pt.intensity == 254 && pt.x == right->x && pt.y > right->y)
			down = &pt;
	}
	ASSERT_NE(zero, nullptr);
	ASSERT_NE(right, nullptr);
	ASSERT_NE(down, nullptr);
	// 550 units a cycle at rate 0x40 for the 5 x 40 + 7 cycles between the two port B writes
	const int32_t length = (right->x - zero->x) / 0x40;
	EXPECT_EQ((right->x - zero->x) % 0x40, 0);
	EXPECT_NEAR(length / 550.0, 5 * 40 + 2 + 2 + 5, 1.0);
	EXPECT_EQ(down->y - right->y, right->x - zero->x);
	EXPECT_EQ(right->colour, 0xffffffffu);

	// the frame: the 400 x 300 screen as a vector screen's 640 x 480
	// snapshot, bright along both segments, dark away from them (the light
	// pen's crosshair sits at the centre)
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 640);
	ASSERT_EQ(frame.height, 480);
	auto lit = [&](double sx, double sy) {
		const int x = int(sx * 640 / 399), y = int(sy * 480 / 299);
		uint32_t best = 0;
		for (int dy = -1; dy <= 1; dy++)
			for (int dx = -1; dx <= 1; dx++)
				best = std::max(best, frame.at(x + dx, y + dy) & 0xff);
		return best > 0x40;
	};
	const int x0 = pixels(zero->x), y0 = pixels(zero->y), x1 = pixels(right->x), y1 = pixels(down->y);
	for (int x = x0 + 20; x < x1 - 3; x += 7)
		EXPECT_TRUE(lit(x, y0)) << x;
	for (int y = y0 + 20; y < y1 - 3; y += 7)
		EXPECT_TRUE(lit(x1, y)) << y;
	EXPECT_FALSE(lit(x0 + 30, y1));
	EXPECT_FALSE(lit(x1 + 30, y0 + 30));
	EXPECT_FALSE(lit(50, 50));

	// the same through the system runner, with its PNG
	temp_dir dir;
	const std::vector<uint8_t> rom = vectrex_system_rom(), cart = segments_probe().cart();
	dir.write("vectrex/system.img", std::string(rom.begin(), rom.end()));
	dir.write("x.bin", std::string(cart.begin(), cart.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vectrex -rompath . -cart x.bin -status c880 -png f.png"));
	EXPECT_GT(sys_png_picture(dir.path() + "/f.png").width, 0);
}

TEST(VectrexBeam, ControlChangesLandAfterTheSignalDelay)
{
	vectrex_probe p = port_probe();
	p.pass();
	sys_machine m("vectrex", vectrex_setup(p.cart()));
	m.run_frames(2);
	ASSERT_EQ(peek(m, VECTREX_STATUS), 0);
	const attotime just_before = attotime_make(0, 7700000000000LL), rest = attotime_make(0, 200000000000LL);

	// port A is the Y rate at once after the delay; channel 3 feeds the DAC
	poke(m, VIA_ORA, 0x25);
	m.run_for(just_before);
	EXPECT_EQ(vx.analog[4], 0);
	m.run_for(rest);
	EXPECT_EQ(vx.analog[4], 0x25);
	poke(m, VIA_ORB, 0x86);   // multiplexer on, channel 3
	m.run_for(just_before);
	EXPECT_EQ(vx.analog[3], 0);
	m.run_for(rest);
	EXPECT_EQ(vx.analog[3], 0x25);
	poke(m, VIA_ORB, 0x81);

	// a zero pulse with the zero reference 0 puts the beam at the centre
	poke(m, VIA_ORB, 0x01);
	m.run_frames(1);
	EXPECT_NE(vx.x, 199 * 65536);
	const int before = vx.ring_last;
	poke(m, VIA_ORB, 0x81);
	poke(m, VIA_PCR, 0xcc);
	m.run_for(just_before);
	EXPECT_NE(vx.x, 199 * 65536);
	m.run_for(rest);
	EXPECT_EQ(vx.x, 199 * 65536);
	EXPECT_EQ(vx.y, 149 * 65536);
	EXPECT_EQ(vx.ring[vx.ring_last].intensity, 0);
	EXPECT_EQ((vx.ring_last - before + VECTREX_POINTS) % VECTREX_POINTS, 2);   // the ramp's end, then the zero
}

TEST(VectrexBeam, TheRingWrapsAndTheFrameFollowsIt)
{
	vectrex_probe p = port_probe();
	p.pass();
	sys_machine m("vectrex", vectrex_setup(p.cart(), { { "rotate", "0" } }));
	m.run_frames(2);
	vectrex_globals.ring_last = 9998;
	// three zero pulses: entries 9999, 0 and 1
	for (int i = 0; i < 3; i++)
	{
		poke(m, VIA_PCR, 0xcc);
		m.run_cycles(20);
		poke(m, VIA_PCR, 0xce);
		m.run_cycles(20);
	}
	EXPECT_EQ(vx.ring_last, 1);
	EXPECT_EQ(vx.ring[9999].x, 199 * 65536);
	EXPECT_EQ(vx.ring[0].x, 199 * 65536);

	// a range across the wrap: 9998 up to but not 1
	vectrex_state &w = vectrex_globals;
	w.ring[9998] = { 10 << 16, 10 << 16, 0xffffffff, 200 };
	w.ring[9999] = { 100 << 16, 10 << 16, 0xffffffff, 200 };
	w.ring[0] = { 100 << 16, 100 << 16, 0xffffffff, 200 };
	w.ring[1] = { 300 << 16, 200 << 16, 0xffffffff, 200 };
	w.display_start = 9998;
	w.display_end = 1;
	vectrex_video_update(m->primary_screen, nullptr, nullptr);
	std::vector<const container_item *> lines;
	for (const container_item *item = render_container_get_screen(m->primary_screen)->items; item != nullptr;
	     item = item->next)
		if (item->type == ITEM_LINE)
			lines.push_back(item);
	ASSERT_GE(lines.size(), 2u);
	EXPECT_FLOAT_EQ(lines.back()->bounds.x1, 100.0f / 399.0f);
	EXPECT_FLOAT_EQ(lines.back()->bounds.y1, 100.0f / 299.0f);
}

// Tone A at period P, full volume, on the AY through the VIA.
vectrex_probe tone_probe(uint16_t period)
{
	vectrex_probe p = port_probe();
	p.ay(0, uint8_t(period));
	p.ay(1, uint8_t(period >> 8));
	p.ay(7, 0x3e);
	p.ay(8, 0x0f);
	// about 0.7 s of tone before the verdict, for the runner's recording
	p.line("LDB  #2");
	p.label("hold", "LDX  #$FFFF");
	p.label("hold1", "LEAX -1,X");
	p.line("BNE  hold1");
	p.line("DECB");
	p.line("BNE  hold");
	p.pass();
	return p;
}

TEST(VectrexSound, AnAyToneSoundsAtTheClockOver16P)
{
	for (uint16_t period : { uint16_t(100), uint16_t(300) })
	{
		SCOPED_TRACE(period);
		sys_setup how = vectrex_setup(tone_probe(period).cart());
		how.record = true;
		sys_machine m("vectrex", how);
		m.run_frames(60);
		ASSERT_EQ(peek(m, VECTREX_STATUS), 0);
		const std::vector<int16_t> mono = sys_channel(m.samples(), 0);
		const double want = 1500000.0 / (16.0 * period);
		EXPECT_NEAR(sys_tone_frequency(mono, m.sample_rate(), mono.size() / 4), want, want / 100);
	}

	// the runner's WAV
	temp_dir dir;
	const std::vector<uint8_t> rom = vectrex_system_rom(), cart = tone_probe(100).cart();
	dir.write("vectrex/system.img", std::string(rom.begin(), rom.end()));
	dir.write("x.bin", std::string(cart.begin(), cart.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vectrex -rompath . -cart x.bin -status c880 -frames 60 -wav t.wav"));
	const std::vector<int16_t> samples = sys_wav_samples(dir.read("t.wav"));
	const std::vector<int16_t> left = sys_channel(samples, 0);
	EXPECT_NEAR(sys_tone_frequency(left, 48000, left.size() / 4), 937.5, 9.4);
}


/* ----- ports ----- */

// Latches an AY register with the multiplexer off and the ramp held.
void latch_ay(sys_machine &m, uint8_t reg)
{
	poke(m, VIA_DDRA, 0xff);
	poke(m, VIA_ORA, reg);
	poke(m, VIA_ORB, 0x99);
	poke(m, VIA_ORB, 0x81);
}

// Port A with BC1 set and BDIR clear: the AY's data.
uint8_t read_ay(sys_machine &m)
{
	poke(m, VIA_DDRA, 0x00);
	poke(m, VIA_ORB, 0x89);
	const uint8_t data = peek(m, VIA_ORA);
	poke(m, VIA_ORB, 0x81);
	poke(m, VIA_DDRA, 0xff);
	return data;
}

TEST(VectrexPorts, AyButtonsAndTheAxisComparator)
{
	vectrex_probe p = port_probe();
	p.ay(7, 0x3e);   // port A as input
	p.pass();
	sys_machine m("vectrex", vectrex_setup(p.cart()));
	m.run_frames(2);
	ASSERT_EQ(peek(m, VECTREX_STATUS), 0);

	latch_ay(m, 14);
	EXPECT_EQ(read_ay(m), 0xff);
	m.press(ITEM_ID_LCONTROL);   // player 1, button 1
	m.run_frames(1);
	EXPECT_EQ(read_ay(m), 0xfe);
	// while the imager's index pulse is high, bit 7 reads 0
	vectrex_globals.imager_pinlevel = 0x80;
	EXPECT_EQ(read_ay(m), 0x7e);
	vectrex_globals.imager_pinlevel = 0;

	// the axis of port B bits 1-2, less 128, against port A taken as signed
	struct axis_case
	{
		int32_t stick;   // player 1's X axis
		uint8_t dac;
		uint8_t channel;
		bool    above;
	};
	for (const axis_case &c : { axis_case{ 0, 0xfb, 0, true }, axis_case{ 0, 0x05, 0, false },
	                            axis_case{ 0, 0x00, 0, false }, axis_case{ 65536, 0x7e, 0, true },
	                            axis_case{ 65536, 0x7f, 0, false }, axis_case{ -65536, 0x80, 0, false },
	                            axis_case{ 65536, 0x05, 2, false } })
	{
		SCOPED_TRACE(testing::Message() << c.stick << " " << int(c.dac) << " " << int(c.channel));
		m.joystick(ITEM_ID_XAXIS, c.stick);
		m.run_frames(2);
		poke(m, VIA_ORA, c.dac);
		poke(m, VIA_ORB, uint8_t(0x81 | (c.channel << 1)));
		EXPECT_EQ((peek(m, VIA_ORB) & 0x20) != 0, c.above);
	}
}

/* ----- refresh ----- */

// The refresh period of a timer-2 value: whole attoseconds a cycle at 1.5 MHz.
attotime t2_period(uint32_t count) { return attotime_multiply(attotime_make(0, 1000000000000000000LL / 1500000), count); }

TEST(VectrexRefresh, TimerTwoWritesPaceTheRefresh)
{
	vectrex_probe idle = port_probe();
	idle.pass();
	struct refresh_case
	{
		const char *title;   // null: no cartridge
		bool        rearmed;
	};
	// 30000 then 60000 cycles, 5 ms apart: re-armed at the new period, or
	// the running interval at most shortened
	for (const refresh_case &c : { refresh_case{ "DRUX TEST", true }, refresh_case{ "3D MINE STORM", false },
	                               refresh_case{ nullptr, false } })
	{
		SCOPED_TRACE(c.title != nullptr ? c.title : "no cartridge");
		sys_machine m("vectrex", vectrex_setup(c.title != nullptr ? idle.cart(c.title) : std::vector<uint8_t>()));
		m.run_frames(2);
		EXPECT_EQ(vx.reset_refresh, c.rearmed ? 1 : 0);
		poke(m, VIA_T2L, 0x30);
		poke(m, VIA_T2H, 0x75);
		EXPECT_EQ(vx.t2_shadow, 30000);
		EXPECT_EQ(attotime_compare(timer_remaining(vx.refresh_timer), t2_period(30000)), 0);
		const attotime start = m.now();
		m.run_for(attotime_make(0, 5000000000000000LL));
		const attotime elapsed = attotime_subtract(m.now(), start);
		poke(m, VIA_T2L, 0x60);
		poke(m, VIA_T2H, 0xea);
		const attotime want = c.rearmed ? t2_period(60000) : attotime_subtract(t2_period(30000), elapsed);
		EXPECT_EQ(attotime_compare(timer_remaining(vx.refresh_timer), want), 0);
		EXPECT_EQ(attotime_compare(vx.refresh_timer->period, t2_period(60000)), 0);

		// the mirror of register 9 loads timer 2 but leaves the refresh alone
		const attotime left = timer_remaining(vx.refresh_timer);
		poke(m, 0xd018, 0x34);
		poke(m, 0xd019, 0x12);
		EXPECT_EQ(vx.t2_shadow, 60000);
		EXPECT_EQ(attotime_compare(timer_remaining(vx.refresh_timer), left), 0);
		EXPECT_EQ(peek(m, VIA_T2H), 0x12);
		EXPECT_EQ(attotime_compare(vx.refresh_timer->period, t2_period(60000)), 0);
	}
}

/* ----- 3D imager and light pen ----- */

TEST(VectrexImager, TheWheelTurnsTheBeamColourAtTheTableAngles)
{
	vectrex_probe p = port_probe();
	p.ay(7, 0x3e);
	p.pass();
	sys_machine m("vectrex", vectrex_setup(p.cart()));
	EXPECT_EQ(vx.angles, vectrex_angles_default);
	ASSERT_TRUE(sys_set_field(m, "3DCONF", 0x01, 0x01));   // both eyes "Color"
	m.run_frames(2);
	EXPECT_EQ(vx.imager_status, 1);
	latch_ay(m, 14);

	// the wheel at 1 Hz: the right eye's pulse at 1 s, the left eye's half a turn later
	auto run_to = [&](double seconds) {
		const double whole = std::floor(seconds);
		const attotime when = attotime_make(seconds_t(whole), attoseconds_t((seconds - whole) * 1e18));
		m.run_for(attotime_subtract(when, m.now()));
	};
	const uint8_t flags_before = peek(m, VIA_IFR) & 0x02;
	EXPECT_EQ(flags_before, 0);
	run_to(0.999);
	EXPECT_EQ(vx.beam_colour, 0xffffffffu);
	run_to(1.001);
	EXPECT_EQ(vx.imager_status, 2);
	EXPECT_EQ(vx.beam_colour, 0xff0000ffu);            // blue
	EXPECT_EQ(peek(m, VIA_IFR) & 0x02, 0x02);           // CA1 pulsed
	EXPECT_EQ(read_ay(m), 0x7f);                        // the index hole
	run_to(1.004);
	EXPECT_EQ(read_ay(m), 0xff);                        // 1/360 of a turn later
	run_to(1.1630);
	EXPECT_EQ(vx.beam_colour, 0xff0000ffu);
	run_to(1.1632);
	EXPECT_EQ(vx.beam_colour, 0xff00ff00u);            // green
	run_to(1.3304);
	EXPECT_EQ(vx.beam_colour, 0xff00ff00u);
	run_to(1.3306);
	EXPECT_EQ(vx.beam_colour, 0xffff0000u);            // red
	run_to(1.5001);
	EXPECT_EQ(vx.imager_status, 1);
	EXPECT_EQ(vx.beam_colour, 0xff0000ffu);

	// off again: white, and the eye pulses change nothing
	ASSERT_TRUE(sys_set_field(m, "3DCONF", 0x01, 0x00));
	m.run_frames(1);
	EXPECT_EQ(vx.beam_colour, 0xffffffffu);
}

int32_t pen_button = 0;
int32_t pen_state(void *, void *value) { return *static_cast<int32_t *>(value); }

TEST(VectrexLightpen, ThePenAtTheBeamPulsesItsPort)
{
	// a FIRQ handler counting at C890
	vectrex_probe p = port_probe();
	p.poke(0xc890, 0);
	p.poke(0xcbf5, 0x7e);
	p.line("LDX  #firq");
	p.line("STX  $CBF6");
	p.line("ANDCC #$BF");
	p.pass();
	p.label("firq", "INC  $C890");
	p.line("RTI");
	const std::vector<uint8_t> cart = p.cart();

	struct pen_case
	{
		uint8_t port;     // "Lightpen": 0 off, 1 left port, 2 right port
		bool    ca1, firq;
	};
	for (const pen_case &c : { pen_case{ 0, false, false }, pen_case{ 1, true, false }, pen_case{ 2, false, true } })
	{
		SCOPED_TRACE(int(c.port));
		sys_setup how = vectrex_setup(cart, { { "mouse", "1" } });
		how.before = [](test_machine &machine) {
			input_device *mouse = input_device_add(machine, DEVICE_CLASS_MOUSE, "Mouse", nullptr);
			input_device_item_add(mouse, "button", &pen_button, ITEM_ID_BUTTON1, pen_state);
		};
		pen_button = 1;
		sys_machine m("vectrex", how);
		ASSERT_TRUE(sys_set_field(m, "LPENCONF", 0x03, c.port));
		m.run_frames(2);
		ASSERT_EQ(peek(m, VECTREX_STATUS), 0);
		EXPECT_EQ(vx.lightpen_port, c.port);

		// the beam at the centre, where the pen rests; then the beam comes on
		poke(m, VIA_PCR, 0xcc);
		m.run_cycles(20);
		poke(m, VIA_PCR, 0xce);
		m.run_cycles(20);
		poke(m, VIA_IFR, 0x7f);
		poke(m, VIA_PCR, 0xee);
		m.run_cycles(20);
		EXPECT_EQ(vx.pen_down != 0, c.port != 0);
		EXPECT_EQ((peek(m, VIA_IFR) & 0x02) != 0, c.ca1);
		EXPECT_EQ(peek(m, 0xc890) != 0, c.firq);
		pen_button = 0;
	}
}

/* ----- cartridges ----- */

TEST(VectrexCartridge, TheHeaderDecidesAndTheTitlePicksTheTable)
{
	vectrex_probe p = port_probe();
	p.pass();
	const std::vector<uint8_t> good = p.cart();
	std::vector<uint8_t> big(0x8000 + 0x100, 0x5a);
	std::copy(good.begin(), good.end(), big.begin());
	big[0x7fff] = 0xa5;

	struct load_case
	{
		const char *         name;
		std::vector<uint8_t> image;
		const double *       angles;
		int                  reset_refresh;
	};
	const std::vector<load_case> loads = {
		{ "just the mark", { 'g', ' ', 'G', 'C', 'E' }, vectrex_angles_default, 1 },
		{ "a probe", good, vectrex_angles_default, 1 },
		{ "Crazy Coaster", p.cart("CRAZY COASTER"), vectrex_angles_coaster, 1 },
		{ "3D Mine Storm", p.cart("3D MINE STORM"), vectrex_angles_minestorm, 0 },
		{ "oversized: its first 32 KB", big, vectrex_angles_default, 1 },
	};
	for (const load_case &c : loads)
	{
		SCOPED_TRACE(c.name);
		sys_machine m("vectrex", vectrex_setup(c.image));
		EXPECT_EQ(vx.angles, c.angles);
		EXPECT_EQ(vx.reset_refresh, c.reset_refresh);
		const uint8_t *rom = memory_region_base(m, "maincpu");
		EXPECT_EQ(rom[4], 'E');
		EXPECT_EQ(rom[0x7fff], c.image.size() > 0x7fff ? 0xa5 : 0xff);
	}

	// refused at start-up, with the image's error
	std::vector<uint8_t> bad_title = p.cart();
	bad_title[0] = 'G';
	for (const std::vector<uint8_t> &bad : { std::vector<uint8_t>{}, std::vector<uint8_t>{ 'g', ' ', 'G' },
	                                         std::vector<uint8_t>{ 'g', ' ', 'G', 'C', 'X', 0, 0 }, bad_title })
	{
		SCOPED_TRACE(bad.size());
		sys_setup how = vectrex_setup({});
		how.media.push_back({ "cart", "bad.bin", std::string(bad.begin(), bad.end()) });
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("vectrex", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("Invalid image!"), std::string::npos) << printed;
	}

	// mounted while running: logged and refused, the header of the last good image left behind it counts for nothing
	sys_machine m("vectrex", vectrex_setup(good));
	running_device *slot = machine_find_device(m, "cart");
	ASSERT_NE(slot, nullptr);
	m.scratch().write("short.bin", "g G");
	m.clear_log();
	EXPECT_NE(image_load(slot, m.path("short.bin").c_str(), 0, 0, nullptr), 0);
	EXPECT_NE(m.log().find("Invalid image!\n"), std::string::npos) << m.log();

	// a refused image leaves the running cartridge's bytes as they were
	const uint8_t *rom = memory_region_base(m, "maincpu");
	const std::vector<uint8_t> before(rom, rom + 0x8000);
	m.scratch().write("junk.bin", std::string(0x8000, '\x11'));
	EXPECT_NE(image_load(slot, m.path("junk.bin").c_str(), 0, 0, nullptr), 0);
	EXPECT_TRUE(std::equal(before.begin(), before.end(), rom));
}

TEST(VectrexCartridge, RandomCodeAndARunawayRampStayInBounds)
{
	// "g GCE" and random bytes: whatever the code does to the VIA, the
	// beam's sums stay defined
	std::vector<uint8_t> junk(0x8000);
	uint32_t seed = 12345;
	for (uint8_t &b : junk)
	{
		seed = seed * 1664525u + 1013904223u;
		b = uint8_t(seed >> 24);
	}
	const std::string mark = "g GCE";
	std::copy(mark.begin(), mark.end(), junk.begin());
	{
		sys_machine m("vectrex", vectrex_setup(junk));
		m.run_frames(60);
	}

	// a ramp left running for three seconds at the fastest rate
	vectrex_probe p = port_probe();
	p.analog(0, 0x7f);
	p.analog(1, 0x7f);
	p.analog(2, 0x7f);
	p.poke(VIA_ORA, 0x7f);
	p.poke(VIA_PCR, 0xee);
	p.poke(VIA_ORB, 0x01);
	p.pass();
	sys_machine m("vectrex", vectrex_setup(p.cart()));
	m.run_seconds(3);
	ASSERT_EQ(peek(m, VECTREX_STATUS), 0);
	const int before = vx.ring_last;
	poke(m, VIA_ORB, 0x81);
	m.run_frames(1);
	EXPECT_NE(vx.ring_last, before);
	EXPECT_EQ(vx.ring[vx.ring_last].intensity, 254);
}

/* ----- the Spectrum I+ ----- */

TEST(VectrexSpectrumI, LedsCoinAndNvram)
{
	vectrex_probe p = port_probe();
	p.poke(0xa000, 0xa5);
	p.poke(0x8000, 0x5a);
	p.pass();
	sys_setup how;
	how.roms["system.img"] = vectrex_system_rom();
	how.roms["spectrum.bin"] = p.cart("SPECTRUM", 0x8000);
	sys_machine m("raaspec", how);
	m.run_frames(2);
	ASSERT_EQ(peek(m, VECTREX_STATUS), 0);
	EXPECT_NE(m.log().find("Spectrum I+ LED: 10100101\n"), std::string::npos) << m.log();
	EXPECT_EQ(peek(m, 0x8000), 0x5a);
	EXPECT_EQ(machine_find_device(m, "cart"), nullptr);

	EXPECT_EQ(peek(m, VIA_ORB) & 0x40, 0);
	m.press(ITEM_ID_5);   // coin 1
	m.run_frames(1);
	EXPECT_EQ(peek(m, VIA_ORB) & 0x40, 0x40);

	nvram_save(m);   // as the run loop does at exit
	const std::string nv = m.scratch().read("raaspec.nv");
	ASSERT_EQ(nv.size(), 0x800u);
	EXPECT_EQ(uint8_t(nv[0]), 0x5a);
}

TEST(VectrexRecords, ConfigurationsAndRomSets)
{
	const std::string xml = sys_listxml("vectrex");
	for (const char *name : { "3D Imager", "Separate images", "Left eye", "Right eye", "Lightpen" })
		EXPECT_NE(xml.find(std::string("configuration name=\"") + name + "\""), std::string::npos) << name;
	EXPECT_NE(xml.find("rotate=\"270\""), std::string::npos);
	EXPECT_NE(xml.find("type=\"vector\""), std::string::npos);

	struct set_case
	{
		const char *              system;
		std::vector<sys_rom_file> files;
	};
	for (const set_case &c : { set_case{ "vectrex", { { "maincpu", "system.img", 0x2000 } } },
	                           set_case{ "raaspec", { { "maincpu", "spectrum.bin", 0x8000 },
	                                                  { "maincpu", "system.img", 0x2000 } } } })
	{
		const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name(c.system));
		ASSERT_EQ(files.size(), c.files.size()) << c.system;
		for (size_t i = 0; i < files.size(); i++)
		{
			EXPECT_EQ(files[i].region, c.files[i].region);
			EXPECT_EQ(files[i].name, c.files[i].name);
			EXPECT_EQ(files[i].length, c.files[i].length);
		}
	}
}

} // namespace
