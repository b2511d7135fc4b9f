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
#include "emu/memory.h"
#include "emu/render.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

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

// A probe that sets the ports up (A and B outputs but B5-B6) with the
// multiplexer off and the ramp held.
vectrex_probe port_probe()
{
	vectrex_probe p;
	p.poke(VIA_DDRA, 0xff);
	p.poke(VIA_DDRB, 0x9f);
	p.poke(VIA_ORB, 0x81);
	p.poke(VIA_PCR, 0xce);
	return p;
}

// Through multiplexer channel 0-3 (X rate, zero reference, brightness, sound).
void analog(vectrex_probe &p, int channel, uint8_t value)
{
	p.poke(VIA_ORA, value);
	p.poke(VIA_ORB, uint8_t(0x80 | (channel << 1)));
	p.poke(VIA_ORB, 0x81);
}

// The ramp for about 5 x count cycles with the beam on, at the rates (dx, dy).
void segment(vectrex_probe &p, uint8_t dx, uint8_t dy, uint8_t count)
{
	analog(p, 0, dx);
	p.poke(VIA_ORA, dy);
	p.poke(VIA_PCR, 0xee);
	p.poke(VIA_ORB, 0x01);
	p.delay(count);
	p.poke(VIA_ORB, 0x81);
	p.delay(4);   // the held ramp lands before the beam goes off
	p.poke(VIA_PCR, 0xce);
}

// Each refresh (timer 2 at 30000 cycles, 20 ms): the beam zeroed, then two
// segments from the centre, right and then down; the status says passed
// once the first frame is drawn.
vectrex_probe segments_probe()
{
	vectrex_probe p = port_probe();
	p.label("frame", "LDA  #$30");
	p.line("STA  $D008");
	p.line("LDA  #$75");
	p.line("STA  $D009");
	p.poke(VIA_PCR, 0xcc);
	p.delay(4);
	p.poke(VIA_PCR, 0xce);
	analog(p, 1, 0x00);
	analog(p, 2, 0x7f);
	segment(p, 0x40, 0x00, 40);
	segment(p, 0x00, 0x40, 40);
	p.poke(VECTREX_STATUS, 0x00);
	p.label("wait", "LDA  $D00D");
	p.line("BITA #$20");
	p.line("BEQ  wait");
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

} // namespace
