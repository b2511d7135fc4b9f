// Screens and beam timing, partial updates, the frame update with its
// throttle, frame skipping and speed figure, and video start-up and exit,
// on small test systems run the way the run loop runs them. The host clock
// is a fake one where a test needs it; nothing here waits on real time.
#include "emu/video.h"

#include "emu/emucore.h"
#include "emu/info.h"
#include "emu/ui.h"
#include "faketicks.h"
#include "lib/util/corefile.h"
#include "lib/util/png.h"
#include "runmachine.h"
#include "seam.h"
#include "statepatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

/* ----- stand-ins the tests control ----- */

// A fake host clock, the shown state of screens, the display rate and the
// views of a fake target, each through its seam.
namespace fake {

const osd_ticks_t rate = 1000000;   // microseconds
std::atomic<osd_ticks_t> &ticks = fakeclock::now;
osd_ticks_t &read_cost = fakeclock::read_cost;   // each reading takes this long
osd_ticks_t &oversleep = fakeclock::oversleep;   // each sleep overruns by this much
using sleep_call = fakeclock::sleep_call;
std::vector<sleep_call> &sleeps = fakeclock::sleeps;

int shown(running_device *) { return 1; }
int hidden(running_device *) { return 0; }
using screens_shown = scoped_seam<render_is_live_screen_hook, shown>;
using screens_hidden = scoped_seam<render_is_live_screen_hook, hidden>;

float display_60hz() { return 60.0f; }
using display_at_60hz = scoped_seam<render_get_max_update_rate_hook, display_60hz>;

render_target *const target = reinterpret_cast<render_target *>(0x5a5a0);
struct view { const char *name; uint32_t screens; };
std::vector<view> views;

const char *view_name(render_target *, int index)
{
	return (index >= 0 && size_t(index) < views.size()) ? views[index].name : nullptr;
}
uint32_t view_screens(render_target *, int index)
{
	return (index >= 0 && size_t(index) < views.size()) ? views[index].screens : 0;
}

void reset()
{
	fakeclock::stop();
	fakeclock::rate = rate;
	ticks = 5 * rate;
	read_cost = 1;
	oversleep = 0;
	sleeps.clear();
	views.clear();
}

} // namespace fake

namespace {

const attoseconds_t AS = ATTOSECONDS_PER_SECOND;

/* ----- the test systems ----- */

// What the systems do, set by each test.
struct system_hooks
{
	std::function<uint32_t(running_device *, bitmap_t *, const rectangle *)> update;
	std::function<void(running_device *, int)> vblank;
	std::function<void(running_machine *)> frame;
	std::function<void(running_machine *)> start;
};
system_hooks hooks;

uint32_t hook_update(running_device *screen, bitmap_t *bitmap, const rectangle *clip)
{
	return hooks.update ? hooks.update(screen, bitmap, clip) : 0;
}

void hook_vblank(running_device *screen, void *, int vblank_state)
{
	if (hooks.vblank)
		hooks.vblank(screen, vblank_state);
}

void hook_frame(running_machine *machine)
{
	if (hooks.frame)
		hooks.frame(machine);
}

void hook_start(running_machine *machine)
{
	add_frame_callback(machine, hook_frame);
	for (running_device *screen = machine->devicelist.head; screen != nullptr; screen = screen->next)
		video_screen_register_vblank_callback(screen, hook_vblank, nullptr);
	if (hooks.start)
		hooks.start(machine);
}

#define TEST_SYSTEM \
	MCONFIG_MACHINE_START(hook_start) \
	MCONFIG_VIDEO_UPDATE(hook_update) \
	MCONFIG_PALETTE_LENGTH(16)

// 400 x 262 at 60 Hz, lines 16-255 visible: VBLANK is lines 256-261 and 0-15.
#define SCREEN_A(tag) \
	MCONFIG_SCREEN_ADD(tag, RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(400, 262) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 16, 255) \
	MCONFIG_SCREEN_REFRESH_RATE(60)

// 341 x 312 at 50 Hz (20 ms frames), columns 10-330 and lines 0-287 visible.
#define SCREEN_B(tag) \
	MCONFIG_SCREEN_ADD(tag, RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32) \
	MCONFIG_SCREEN_SIZE(341, 312) \
	MCONFIG_SCREEN_VISIBLE_AREA(10, 330, 0, 287) \
	MCONFIG_SCREEN_REFRESH_RATE(50)

MCONFIG_START(screen_a_config) SCREEN_A("screen") TEST_SYSTEM MCONFIG_END
MCONFIG_START(screen_b_config) SCREEN_B("screen") TEST_SYSTEM MCONFIG_END
MCONFIG_START(scanline_config) SCREEN_A("screen") TEST_SYSTEM MCONFIG_VIDEO_ATTRIBUTES(VIDEO_UPDATE_SCANLINE) MCONFIG_END
MCONFIG_START(after_vblank_config) SCREEN_A("screen") TEST_SYSTEM MCONFIG_VIDEO_ATTRIBUTES(VIDEO_UPDATE_AFTER_VBLANK) MCONFIG_END
MCONFIG_START(always_config) SCREEN_A("screen") TEST_SYSTEM MCONFIG_VIDEO_ATTRIBUTES(VIDEO_ALWAYS_UPDATE) MCONFIG_END
MCONFIG_START(two_screen_config) SCREEN_A("left") SCREEN_B("right") TEST_SYSTEM MCONFIG_END
MCONFIG_START(screenless_config) TEST_SYSTEM MCONFIG_END

// Every line visible and no VBLANK stated: a VBLANK of no length.
MCONFIG_START(all_visible_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(256, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 191)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	TEST_SYSTEM
MCONFIG_END

MCONFIG_START(hz61_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(64, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 55)
	MCONFIG_SCREEN_REFRESH_RATE(61)
	TEST_SYSTEM
MCONFIG_END

// A machine started with fresh hooks and the stand-ins' own answers.
struct video_test : ::testing::Test
{
	void SetUp() override
	{
		hooks = system_hooks();
		fake::reset();
	}
	void TearDown() override
	{
		hooks = system_hooks();
		fake::reset();
	}
};

running_device *screen_of(running_machine *machine, const char *tag = "screen")
{
	return machine_find_device(machine, tag);
}

attotime at(attoseconds_t attoseconds)
{
	return attotime_make(seconds_t(attoseconds / AS), attoseconds % AS);
}

attoseconds_t as_of(attotime t)
{
	return attoseconds_t(t.seconds) * AS + t.attoseconds;
}

/* ----- beam timing ----- */

struct geometry
{
	const char *               name;
	const machine_config_token *config;
	int32_t                    width, height;
	rectangle                  visarea;
	attoseconds_t              frame_period;

	attoseconds_t scantime() const { return frame_period / height; }
	attoseconds_t pixeltime() const { return frame_period / (int64_t(height) * width); }
	int32_t vblank_lines() const { return height - (visarea.max_y + 1 - visarea.min_y); }
	int32_t vblank_line() const { return visarea.max_y + 1; }
};

const geometry geometries[] = {
	{ "A", screen_a_config, 400, 262, { 0, 319, 16, 255 }, AS / 60 },
	{ "B", screen_b_config, 341, 312, { 10, 330, 0, 287 }, AS / 50 },
};

// A moment `lines` lines and `pixels` pixels after a VBLANK start, moved by
// about half a pixel: the beam reports the next pixel once less than half a
// pixel (pixeltime / 2, truncated) is left to it.
enum nudge { EXACT, HALF_PIXEL_LESS_ONE, HALF_PIXEL, MINUS_HALF_PIXEL, MINUS_HALF_PIXEL_LESS_ONE };

attoseconds_t nudge_by(const geometry &g, nudge n)
{
	const attoseconds_t half = g.pixeltime() / 2;
	switch (n)
	{
		case EXACT:                     return 0;
		case HALF_PIXEL_LESS_ONE:       return g.pixeltime() - half - 1;
		case HALF_PIXEL:                return g.pixeltime() - half;
		case MINUS_HALF_PIXEL:          return -half;
		case MINUS_HALF_PIXEL_LESS_ONE: return -half - 1;
	}
	return 0;
}

struct beam_case
{
	int32_t lines, pixels;   // after VBLANK start
	nudge   n;
	int32_t vpos, hpos;      // expected
};

// Positions in each geometry's own lines: VBLANK begins at line vb.
std::vector<beam_case> beam_cases(const geometry &g)
{
	const int32_t vb = g.vblank_line();
	const int32_t h = g.height;
	const int32_t vis = g.vblank_lines();   // lines from VBLANK start to the first visible one
	return {
		{ 0, 0, EXACT, vb, 0 },                                  // VBLANK starts at pixel 0
		{ 0, 7, EXACT, vb, 7 },
		{ 0, 7, HALF_PIXEL_LESS_ONE, vb, 7 },                    // rounds down
		{ 0, 7, HALF_PIXEL, vb, 8 },                             // rounds up: half a pixel early
		{ 0, 7, MINUS_HALF_PIXEL, vb, 7 },
		{ 0, 7, MINUS_HALF_PIXEL_LESS_ONE, vb, 6 },
		{ h - vb - 1, 200, EXACT, h - 1, 200 },                  // last line of the frame
		{ h - vb, 0, EXACT, 0, 0 },                              // wraps to line 0
		{ h - vb, 0, MINUS_HALF_PIXEL, 0, 0 },
		{ vis, g.visarea.min_x, EXACT, g.visarea.min_y, g.visarea.min_x },
		{ vis, g.visarea.max_x, HALF_PIXEL, g.visarea.min_y, g.visarea.max_x + 1 },
		{ vis + 100, g.width - 2, EXACT, (g.visarea.min_y + 100) % h, g.width - 2 },
		{ h - 1, g.width / 2, HALF_PIXEL_LESS_ONE, g.visarea.max_y, g.width / 2 },
	};
}

TEST_F(video_test, BeamPositionsThroughAFrame)
{
	for (const geometry &g : geometries)
		for (const beam_case &c : beam_cases(g))
		{
			SCOPED_TRACE(std::string(g.name) + " lines " + std::to_string(c.lines) + " pixels " + std::to_string(c.pixels) +
			             " nudge " + std::to_string(int(c.n)));
			run_machine m(g.config);
			running_device *screen = screen_of(m.machine);
			// in the third frame: VBLANKs began at one and two frame periods
			const attoseconds_t start = 2 * g.frame_period;
			const attoseconds_t d = c.lines * g.scantime() + c.pixels * g.pixeltime() + nudge_by(g, c.n);
			m.run_until(at(start + d));
			EXPECT_EQ(video_screen_get_vpos(screen), c.vpos);
			EXPECT_EQ(video_screen_get_hpos(screen), c.hpos);
			EXPECT_EQ(video_screen_get_vblank(screen), d >= 0 && d < g.vblank_lines() * g.scantime());
			EXPECT_EQ(video_screen_get_hblank(screen), c.hpos < g.visarea.min_x || c.hpos > g.visarea.max_x);
		}
}

// A loaded size, visible area or refresh that the configuration would not
// take (a bitmap past memory, a division by zero, drawing outside the
// bitmap) is refused; the beam goes on as it was.
TEST_F(video_test, ImpossibleLoadedGeometryIsRefused)
{
	const geometry &g = geometries[0];
	run_machine m(g.config);
	running_device *screen = screen_of(m.machine);
	m.run_until(at(2 * g.frame_period));
	const std::string good = state_file_bytes(m.machine, "good.sta");
	ASSERT_FALSE(good.empty());
	const struct
	{
		const char *key;
		int64_t value;
		uint32_t size;
		const char *what;
	} cases[] = {
		{ "state->width", 0, 4, "size" },
		{ "state->height", -1, 4, "size" },
		{ "state->width", 1000000, 4, "size" },                // 1000000 x 262
		{ "state->height", 263, 4, "refresh" },                // the line time no longer follows
		{ "state->visarea.max_x", 400, 4, "visible area" },    // width 400
		{ "state->visarea.min_y", -1, 4, "visible area" },
		{ "state->visarea.min_x", 320, 4, "visible area" },    // past max_x
		{ "state->frame_period", 0, 8, "refresh" },
		{ "state->frame_period", -1, 8, "refresh" },
		{ "state->scantime", 0, 8, "refresh" },
		{ "state->pixeltime", 1, 8, "refresh" },
		{ "state->vblank_period", -5, 8, "refresh" },
		{ "state->vblank_start_time.seconds", -1, 4, "vertical blank" },
		{ "state->vblank_start_time.seconds", 100, 4, "vertical blank" },   // after the scheduler's time
		{ "qframe_callback/1/timer->param", 0x7fffffff, 4, "input poll" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
		expect_refused_load(m.machine, state_patched(m.machine, good, c.key, &c.value, c.size),
		                    (std::string("State not loaded: the screen screen's ") + c.what + " is out of range").c_str());
	}
	m.run_until(at(4 * g.frame_period));
	EXPECT_EQ(video_screen_get_vpos(screen), g.vblank_line());
	EXPECT_EQ(video_screen_get_hpos(screen), 0);
	EXPECT_EQ(video_screen_get_width(screen), g.width);
	EXPECT_EQ(state_load_bytes(m.machine, "good.sta", good), STATERR_NONE);
}

TEST_F(video_test, ScreenGeometryAndPeriods)
{
	for (const geometry &g : geometries)
	{
		SCOPED_TRACE(g.name);
		run_machine m(g.config);
		running_device *screen = screen_of(m.machine);
		EXPECT_EQ(video_screen_get_width(screen), g.width);
		EXPECT_EQ(video_screen_get_height(screen), g.height);
		const rectangle *vis = video_screen_get_visible_area(screen);
		EXPECT_EQ(vis->min_x, g.visarea.min_x);
		EXPECT_EQ(vis->max_x, g.visarea.max_x);
		EXPECT_EQ(vis->min_y, g.visarea.min_y);
		EXPECT_EQ(vis->max_y, g.visarea.max_y);
		EXPECT_EQ(as_of(video_screen_get_frame_period(screen)), g.frame_period);
		EXPECT_EQ(as_of(video_screen_get_scan_period(screen)), g.scantime());
	}
	// Without a started screen: 1/60 s.
	run_machine m(screenless_config);
	EXPECT_EQ(as_of(video_screen_get_frame_period(nullptr)), AS / 60);
	EXPECT_EQ(as_of(video_screen_get_frame_period(m.machine->primary_screen)), AS / 60);
}

TEST_F(video_test, TimeUntilBeamPositions)
{
	for (const geometry &g : geometries)
	{
		SCOPED_TRACE(g.name);
		const attoseconds_t st = g.scantime(), pt = g.pixeltime(), fp = g.frame_period;
		const int32_t vb = g.vblank_line();
		const attoseconds_t vblank = g.vblank_lines() * st;
		struct until_case
		{
			attoseconds_t now;        // after the second VBLANK start
			int32_t       vpos, hpos;
			attoseconds_t expected;
		};
		// clang-format off
		const until_case cases[] = {
			{ 0, vb, 0, fp },                                     // the current position: a whole frame
			{ 0, vb + 1, 0, st },
			{ 0, vb, 5, 5 * pt },
			{ 0, 0, 0, (g.height - vb) * st },                    // line 0 comes after the VBLANK lines below it
			{ 4 * pt - pt / 2 - 1, vb, 4, pt / 2 + 1 },           // still ahead
			{ 4 * pt - pt / 2, vb, 4, fp + pt / 2 },              // within the last half pixel: passed
			{ 100 * st, vb, 0, fp - 100 * st },
		};
		// clang-format on
		for (const until_case &c : cases)
		{
			run_machine m(g.config);
			running_device *screen = screen_of(m.machine);
			m.run_until(at(fp + c.now));
			EXPECT_EQ(as_of(video_screen_get_time_until_pos(screen, c.vpos, c.hpos)), c.expected)
				<< "at " << c.now << " until " << c.vpos << "," << c.hpos;
		}

		// VBLANK start and end waits, inside and outside VBLANK.
		run_machine m(g.config);
		running_device *screen = screen_of(m.machine);
		m.run_until(at(fp + 3 * st));
		EXPECT_EQ(as_of(video_screen_get_time_until_vblank_start(screen)), fp - 3 * st);
		EXPECT_EQ(as_of(video_screen_get_time_until_vblank_end(screen)), vblank - 3 * st);
		EXPECT_EQ(as_of(video_screen_get_time_until_update(screen)), fp - 3 * st);
		m.run_until(at(fp + 150 * st));
		EXPECT_EQ(as_of(video_screen_get_time_until_vblank_end(screen)), fp + vblank - 150 * st);
	}
}

/* ----- VBLANK, frames and callbacks ----- */

struct event
{
	attoseconds_t when;
	std::string   what;
	bool operator==(const event &o) const { return when == o.when && what == o.what; }
};

std::ostream &operator<<(std::ostream &os, const event &e)
{
	return os << e.what << "@" << e.when;
}

TEST_F(video_test, VblankCallbacksFrameUpdatesAndFrameNumbers)
{
	const geometry &g = geometries[0];
	const attoseconds_t fp = g.frame_period, vblank = g.vblank_lines() * g.scantime();
	struct variant { const machine_config_token *config; bool after; };
	for (const variant v : { variant{ screen_a_config, false }, variant{ after_vblank_config, true } })
	{
		std::vector<event> events;
		hooks.vblank = [&](running_device *screen, int state) {
			events.push_back({ as_of(timer_current_time(screen->machine)), state ? "start" : "end" });
		};
		hooks.frame = [&](running_machine *machine) { events.push_back({ as_of(timer_current_time(machine)), "frame" }); };
		run_machine m(v.config);
		running_device *screen = screen_of(m.machine);
		EXPECT_TRUE(video_screen_get_vblank(screen));   // the machine starts inside a VBLANK
		m.run_until(at(3 * fp + vblank + 1));

		std::vector<event> expected;
		for (int k = 1; k <= 3; k++)
		{
			expected.push_back({ k * fp, "start" });
			if (!v.after)
				expected.push_back({ k * fp, "frame" });
			expected.push_back({ k * fp + vblank, "end" });
			if (v.after)
				expected.push_back({ k * fp + vblank, "frame" });
		}
		EXPECT_EQ(events, expected);
		EXPECT_EQ(video_screen_get_frame_number(screen), 3u);
		EXPECT_EQ(as_of(video_screen_get_time_until_update(screen)),
		          v.after ? fp - 1 : fp - vblank - 1);
	}
}

TEST_F(video_test, VblankOfNoLengthEndsAsItStarts)
{
	std::vector<event> events;
	hooks.vblank = [&](running_device *screen, int state) {
		events.push_back({ as_of(timer_current_time(screen->machine)), state ? "start" : "end" });
		EXPECT_FALSE(video_screen_get_vblank(screen));
	};
	run_machine m(all_visible_config);
	running_device *screen = screen_of(m.machine);
	m.run_until(at(2 * (AS / 50) + AS / 100));
	EXPECT_EQ(events, (std::vector<event>{ { AS / 50, "start" }, { AS / 50, "end" }, { AS / 25, "start" }, { AS / 25, "end" } }));
	EXPECT_FALSE(video_screen_get_vblank(screen));
	EXPECT_EQ(video_screen_get_frame_number(screen), 2u);
}

TEST_F(video_test, EachScreenCountsItsOwnFramesAndThePrimaryDrivesTheFrameUpdate)
{
	std::vector<attoseconds_t> frames;
	hooks.frame = [&](running_machine *machine) { frames.push_back(as_of(timer_current_time(machine))); };
	run_machine m(two_screen_config);
	m.run_until(at(AS / 10 + AS / 200));   // six 60 Hz frames, five 50 Hz frames
	EXPECT_EQ(m.machine->primary_screen, screen_of(m.machine, "left"));
	EXPECT_EQ(video_screen_get_frame_number(screen_of(m.machine, "left")), 6u);
	EXPECT_EQ(video_screen_get_frame_number(screen_of(m.machine, "right")), 5u);
	ASSERT_EQ(frames.size(), 6u);
	for (int k = 0; k < 6; k++)
		EXPECT_EQ(frames[k], (k + 1) * (AS / 60));
}

TEST_F(video_test, ScreenlessMachineRunsOnItsSixtyHertzTimer)
{
	std::vector<attoseconds_t> frames;
	hooks.frame = [&](running_machine *machine) { frames.push_back(as_of(timer_current_time(machine))); };
	run_machine m(screenless_config);
	m.run_until(at(AS / 2));
	ASSERT_EQ(frames.size(), 30u);
	for (size_t k = 0; k < frames.size(); k++)
		EXPECT_EQ(frames[k], attoseconds_t(k + 1) * (AS / 60));
}

// Distinct callbacks that count their calls.
int nth_calls[8];
template<int N>
void nth_callback(running_device *, void *, int)
{
	nth_calls[N]++;
}

TEST_F(video_test, VblankCallbackRegistration)
{
	std::vector<std::string> calls;
	static std::vector<std::string> *sink;
	sink = &calls;
	auto a = [](running_device *, void *param, int state) { if (state) sink->push_back(std::string("a") + static_cast<const char *>(param)); };
	auto b = [](running_device *, void *param, int state) { if (state) sink->push_back(std::string("b") + static_cast<const char *>(param)); };

	run_machine m(screen_a_config);
	running_device *screen = screen_of(m.machine);
	video_screen_register_vblank_callback(screen, b, const_cast<char *>("1"));
	video_screen_register_vblank_callback(screen, a, const_cast<char *>("1"));
	video_screen_register_vblank_callback(screen, b, const_cast<char *>("2"));   // kept once, first parameter
	m.run_until(at(AS / 60 + 1));
	EXPECT_EQ(calls, (std::vector<std::string>{ "b1", "a1" }));

	// hook_start took one slot and these two: seven more fit, the eleventh is fatal.
	static void (*const more[])(running_device *, void *, int) = {
		nth_callback<0>, nth_callback<1>, nth_callback<2>, nth_callback<3>,
		nth_callback<4>, nth_callback<5>, nth_callback<6>, nth_callback<7>,
	};
	for (int i = 0; i < 7; i++)
		video_screen_register_vblank_callback(screen, more[i], nullptr);
	EXPECT_EQ(fatal_text([&] { video_screen_register_vblank_callback(screen, more[7], nullptr); }),
	          "Screen 'screen' already has 10 VBLANK callbacks: no room for another");
	m.run_until(at(2 * (AS / 60) + 1));   // the table still works
	EXPECT_EQ(calls, (std::vector<std::string>{ "b1", "a1", "b1", "a1" }));
}

/* ----- configuration ----- */

TEST_F(video_test, ConfigureChangesTimingAndKeepsGrownBitmaps)
{
	std::vector<const bitmap_t *> bitmaps;
	hooks.update = [&](running_device *, bitmap_t *bitmap, const rectangle *) -> uint32_t {
		bitmaps.push_back(bitmap);
		return 0;
	};
	std::vector<attoseconds_t> starts;
	hooks.vblank = [&](running_device *screen, int state) {
		if (state)
			starts.push_back(as_of(timer_current_time(screen->machine)));
	};
	run_machine m(screen_a_config);
	running_device *screen = screen_of(m.machine);
	m.run_until(at(AS / 60 + AS / 1000));
	ASSERT_FALSE(bitmaps.empty());
	EXPECT_EQ(bitmaps.back()->width, 400);
	EXPECT_EQ(bitmaps.back()->height, 262);

	// Smaller: the bitmaps stay. 50 Hz from now on, VBLANK after line 199.
	const rectangle small = { 0, 255, 0, 199 };
	video_screen_configure(screen, 300, 220, &small, AS / 50);
	EXPECT_EQ(video_screen_get_width(screen), 300);
	EXPECT_EQ(as_of(video_screen_get_frame_period(screen)), AS / 50);
	bitmaps.clear();
	starts.clear();
	m.run_until(at(AS / 2));
	ASSERT_FALSE(bitmaps.empty());
	EXPECT_EQ(bitmaps.back()->width, 400);
	EXPECT_EQ(bitmaps.back()->height, 262);
	ASSERT_GE(starts.size(), 3u);
	for (size_t i = 1; i < starts.size(); i++)
		EXPECT_EQ(starts[i] - starts[i - 1], AS / 50);

	// Wider only: both dimensions become the larger of old and new.
	const rectangle wide = { 0, 499, 0, 199 };
	video_screen_configure(screen, 500, 220, &wide, AS / 50);
	bitmaps.clear();
	m.run_until(at(AS));
	ASSERT_FALSE(bitmaps.empty());
	EXPECT_EQ(bitmaps.back()->width, 500);
	EXPECT_EQ(bitmaps.back()->height, 262);

	video_screen_set_visarea(screen, 8, 407, 4, 195);
	EXPECT_EQ(video_screen_get_visible_area(screen)->min_x, 8);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_y, 195);
	EXPECT_EQ(video_screen_get_width(screen), 500);
}

TEST_F(video_test, ImpossibleScreenGeometryIsFatal)
{
	struct bad_case
	{
		int32_t       width, height;
		rectangle     visarea;
		attoseconds_t period;
		const char *  text;
	};
	// clang-format off
	const bad_case cases[] = {
		{ 0, 262, { 0, 0, 0, 0 }, AS / 60,
		  "Screen 'screen' configured with a size of 0x262 and a frame period of 16666666666666666 attoseconds: all must be positive" },
		{ 400, 0, { 0, 0, 0, 0 }, AS / 60,
		  "Screen 'screen' configured with a size of 400x0 and a frame period of 16666666666666666 attoseconds: all must be positive" },
		{ 400, 262, { 0, 319, 16, 255 }, 0,
		  "Screen 'screen' configured with a size of 400x262 and a frame period of 0 attoseconds: all must be positive" },
		{ 400, 262, { 0, 319, 16, 255 }, 1000,
		  "Screen 'screen' configured with a frame period of 1000 attoseconds, less than one per pixel of 400x262" },
		{ 400, 262, { 0, 400, 16, 255 }, AS / 60,
		  "Screen 'screen' configured with visible area 0-400, 16-255 outside its 400x262 bitmap" },
		{ 400, 262, { -1, 319, 16, 255 }, AS / 60,
		  "Screen 'screen' configured with visible area -1-319, 16-255 outside its 400x262 bitmap" },
		{ 400, 262, { 0, 319, 16, 262 }, AS / 60,
		  "Screen 'screen' configured with visible area 0-319, 16-262 outside its 400x262 bitmap" },
	};
	// clang-format on
	run_machine m(screen_a_config);
	running_device *screen = screen_of(m.machine);
	for (const bad_case &c : cases)
		EXPECT_EQ(fatal_text([&] { video_screen_configure(screen, c.width, c.height, &c.visarea, c.period); }), c.text);
	// The screen is as it was.
	EXPECT_EQ(video_screen_get_width(screen), 400);
	EXPECT_EQ(as_of(video_screen_get_frame_period(screen)), AS / 60);

}

/* ----- partial updates ----- */

struct update_call
{
	const bitmap_t *bitmap;
	int32_t         min_y, max_y;
	int32_t         min_x, max_x;
};

TEST_F(video_test, PartialUpdatesDrawOnlyTheRowsNotYetDrawn)
{
	const geometry &g = geometries[0];
	const attoseconds_t st = g.scantime(), pt = g.pixeltime(), fp = g.frame_period;
	const int32_t to_vblank = g.height - g.vblank_line();   // from line 0 to VBLANK start
	std::vector<update_call> calls;
	hooks.update = [&](running_device *, bitmap_t *bitmap, const rectangle *clip) -> uint32_t {
		calls.push_back({ bitmap, clip->min_y, clip->max_y, clip->min_x, clip->max_x });
		return 0;
	};
	fake::screens_shown live;
	run_machine m(screen_a_config);
	running_device *screen = screen_of(m.machine);

	// Line 0 of the second frame is where the drawing restarts.
	const attoseconds_t line0 = fp + to_vblank * st;
	m.run_until(at(line0 + 100 * st + st / 2));
	calls.clear();
	EXPECT_TRUE(video_screen_update_partial(screen, 100));
	EXPECT_FALSE(video_screen_update_partial(screen, 90));      // already drawn
	EXPECT_TRUE(video_screen_update_partial(screen, 150));
	EXPECT_FALSE(video_screen_update_partial(screen, 10));      // above the visible area, and drawn
	m.run_until(at(line0 + 200 * st + 10 * pt));
	video_screen_update_now(screen);                             // early in line 200: up to 199
	m.run_until(at(line0 + 220 * st + 300 * pt));
	video_screen_update_now(screen);                             // late in line 220: up to 220
	m.run_until(at(2 * fp + 1));                                 // frame end draws the rest

	ASSERT_EQ(calls.size(), 5u);
	const int32_t rows[][2] = { { 16, 100 }, { 101, 150 }, { 151, 199 }, { 200, 220 }, { 221, 255 } };
	for (size_t i = 0; i < calls.size(); i++)
	{
		EXPECT_EQ(calls[i].min_y, rows[i][0]) << i;
		EXPECT_EQ(calls[i].max_y, rows[i][1]) << i;
		EXPECT_EQ(calls[i].min_x, 0);
		EXPECT_EQ(calls[i].max_x, 319);
		EXPECT_EQ(calls[i].bitmap, calls[0].bitmap);
	}
	// Beyond the last visible line nothing is left to draw.
	EXPECT_FALSE(video_screen_update_partial(screen, 261));
}

TEST_F(video_test, BitmapsSwapAtFrameEndOnlyWhenDrawn)
{
	std::vector<const bitmap_t *> frame_bitmaps;
	uint32_t result = 0;
	hooks.update = [&](running_device *, bitmap_t *bitmap, const rectangle *) -> uint32_t {
		frame_bitmaps.push_back(bitmap);
		return result;
	};
	fake::screens_shown live;
	run_machine m(screen_a_config);
	const attoseconds_t fp = AS / 60;
	m.run_until(at(4 * fp + 1));
	ASSERT_EQ(frame_bitmaps.size(), 4u);
	EXPECT_NE(frame_bitmaps[0], frame_bitmaps[1]);
	EXPECT_EQ(frame_bitmaps[0], frame_bitmaps[2]);
	EXPECT_EQ(frame_bitmaps[1], frame_bitmaps[3]);

	// Unchanged frames keep drawing into the same bitmap.
	result = UPDATE_HAS_NOT_CHANGED;
	frame_bitmaps.clear();
	m.run_until(at(8 * fp + 1));
	ASSERT_FALSE(frame_bitmaps.empty());
	for (const bitmap_t *b : frame_bitmaps)
		EXPECT_EQ(b, frame_bitmaps[0]);
}

TEST_F(video_test, ScreensNotShownAreDrawnOnlyWhenAlwaysUpdated)
{
	for (const machine_config_token *config : { screen_a_config, always_config })
	{
		int draws = 0;
		hooks.update = [&](running_device *, bitmap_t *, const rectangle *) -> uint32_t { draws++; return 0; };
		fake::screens_hidden live;
		run_machine m(config);
		m.run_until(at(AS / 10));
		EXPECT_EQ(draws, (config == always_config) ? 6 : 0);
	}
}

TEST_F(video_test, ScanlineUpdatesVisitEveryVisibleLineAtItsTime)
{
	const geometry &g = geometries[0];
	const attoseconds_t st = g.scantime(), fp = g.frame_period;
	std::vector<std::pair<attoseconds_t, int32_t>> calls;
	running_machine *machine = nullptr;
	hooks.update = [&](running_device *, bitmap_t *, const rectangle *clip) -> uint32_t {
		EXPECT_EQ(clip->min_y, clip->max_y);
		calls.push_back({ as_of(timer_current_time(machine)), clip->min_y });
		return 0;
	};
	fake::screens_shown live;
	run_machine m(scanline_config);
	machine = m.machine;
	const attoseconds_t line0 = fp + (g.height - g.vblank_line()) * st;   // line 0 of the second frame
	m.run_until(at(line0));
	calls.clear();
	m.run_until(at(line0 + fp));
	ASSERT_EQ(calls.size(), 240u);
	for (int32_t i = 0; i < 240; i++)
	{
		EXPECT_EQ(calls[i].second, 16 + i);
		EXPECT_EQ(calls[i].first, line0 + (16 + i) * st);
	}
}

/* ----- frame skipping ----- */

TEST_F(video_test, FixedFrameskipFollowsTheTable)
{
	struct skip_case { const char *level; const char *pattern; };   // one cycle: frames 13 to 24
	const skip_case cases[] = {
		{ "0", "000000000000" },
		{ "1", "000000000001" },
		{ "5", "010010100101" },
		{ "10", "011111011111" },
	};
	for (const skip_case &c : cases)
	{
		SCOPED_TRACE(c.level);
		std::string skipped, drawn;
		int draws = 0;
		hooks.update = [&](running_device *, bitmap_t *, const rectangle *) -> uint32_t { draws++; return 0; };
		hooks.frame = [&](running_machine *) {
			skipped += video_skip_this_frame() ? '1' : '0';
			drawn += draws ? '1' : '0';
			draws = 0;
		};
		fake::screens_shown live;
		run_machine m(screen_a_config, { { "frameskip", c.level } });
		EXPECT_EQ(video_get_frameskip(), std::atoi(c.level));
		m.run_until(at(36 * (AS / 60) + 1));
		ASSERT_EQ(skipped.size(), 36u);
		EXPECT_EQ(skipped.substr(12, 12), c.pattern);
		EXPECT_EQ(skipped.substr(24, 12), c.pattern);
		// a skipped frame is not drawn
		for (size_t i = 0; i < skipped.size(); i++)
			EXPECT_NE(skipped[i], drawn[i]) << i;
	}
}

TEST_F(video_test, FrameskipAndSpeedAccessors)
{
	run_machine m(screen_a_config);
	EXPECT_EQ(video_get_frameskip(), 0);
	video_set_frameskip(-1);
	EXPECT_EQ(video_get_frameskip(), -1);
	video_set_frameskip(7);
	EXPECT_EQ(video_get_frameskip(), 7);
	video_set_frameskip(11);
	EXPECT_EQ(video_get_frameskip(), 7);
	video_set_frameskip(-2);
	EXPECT_EQ(video_get_frameskip(), 7);
	EXPECT_EQ(video_get_speed_factor(), 100);
	video_set_speed_factor(250);
	EXPECT_EQ(video_get_speed_factor(), 250);
	EXPECT_EQ(video_get_throttle(), 0);
	video_set_throttle(1);
	EXPECT_EQ(video_get_throttle(), 1);
	EXPECT_EQ(video_get_speed_percent(), 1.0);

	// Fast-forward skips 11 frames of 12.
	video_set_frameskip(0);
	video_set_fastforward(1);
	EXPECT_EQ(video_get_fastforward(), 1);
	std::string skipped;
	hooks.frame = [&](running_machine *) { skipped += video_skip_this_frame() ? '1' : '0'; };
	m.run_until(at(24 * (AS / 60) + 1));
	ASSERT_EQ(skipped.size(), 24u);
	EXPECT_EQ(skipped.substr(12), "011111111111");
}

TEST_F(video_test, SpeedText)
{
	fake::screens_shown live;
	run_machine m(screen_a_config);
	running_device *screen = screen_of(m.machine);
	EXPECT_STREQ(video_get_speed_text(m.machine), "skip 0/10 100%");
	video_set_frameskip(3);
	EXPECT_STREQ(video_get_speed_text(m.machine), "skip 3/10 100%");
	video_set_frameskip(-1);
	EXPECT_STREQ(video_get_speed_text(m.machine), "auto 0/10 100%");
	video_set_fastforward(1);
	EXPECT_STREQ(video_get_speed_text(m.machine), "fast  100%");
	video_set_fastforward(0);

	// Two partial updates in this frame, while paused.
	const attoseconds_t line0 = AS / 60 + 6 * (AS / 60 / 262);   // line 0 comes 6 lines after VBLANK start
	m.run_until(at(line0 + 100 * (AS / 60 / 262)));
	video_screen_update_partial(screen, 40);
	video_screen_update_partial(screen, 80);
	machine_set_pause(m.machine, 1);
	EXPECT_STREQ(video_get_speed_text(m.machine), "paused\n2 partial updates");
	machine_set_pause(m.machine, 0);
	EXPECT_STREQ(video_get_speed_text(m.machine), "auto 0/10 100%\n2 partial updates");
}

/* ----- throttling on the fake clock ----- */

// One frame as the host saw it: emulated microseconds and the host's ticks
// when its frame update ended.
struct frame_time
{
	int64_t emu_us;
	int64_t ticks;
	int64_t offset() const { return ticks - emu_us; }
};

struct paced_run
{
	std::vector<frame_time> frames;
	// Extra host time taken by the emulation of frame n (1-based).
	std::function<osd_ticks_t(int)> work = [](int) { return osd_ticks_t(5000); };

	void attach()
	{
		hooks.vblank = [this](running_device *, int state) {
			if (state)
				fake::ticks += work(int(frames.size()) + 1);
		};
		hooks.frame = [this](running_machine *machine) {
			const attotime now = timer_current_time(machine);
			frames.push_back({ int64_t(now.seconds) * 1000000 + now.attoseconds / 1000000000000, int64_t(fake::ticks) });
		};
	}
};

TEST_F(video_test, ThrottleKeepsEmulatedTimeToTheHostClock)
{
	struct pace_case
	{
		const char *sleep;
		const char *speed;
		int64_t     frame_ticks;   // host time of a 20 ms frame
	};
	const pace_case cases[] = { { "1", "1.0", 20000 }, { "0", "1.0", 20000 }, { "1", "0.5", 40000 } };
	for (const pace_case &c : cases)
	{
		SCOPED_TRACE(std::string("sleep ") + c.sleep + " speed " + c.speed);
		fake::reset();
		fakeclock::start();
		paced_run run;   // 5 ms of host time emulate each frame
		run.attach();
		run_machine m(screen_b_config, { { "throttle", "1" }, { "sleep", c.sleep }, { "speed", c.speed } });
		m.run_until(at(2 * AS));
		ASSERT_EQ(run.frames.size(), 100u);
		for (size_t i = 3; i < run.frames.size(); i++)
			EXPECT_NEAR(double(run.frames[i].ticks - run.frames[i - 1].ticks), double(c.frame_ticks), 3.0) << i;
		if (c.sleep[0] == '1')
		{
			EXPECT_GE(fake::sleeps.size(), 95u);
			for (const fake::sleep_call &s : fake::sleeps)
				EXPECT_NEAR(double(s.requested), double(c.frame_ticks - 5000), 10.0);
		}
		else
			EXPECT_TRUE(fake::sleeps.empty());
	}
}

TEST_F(video_test, ThrottleResyncsAfterAStallAndAfterFallingBehind)
{
	struct stall_case
	{
		const char *name;
		int         first, last;     // frames that take extra host time
		osd_ticks_t extra;
		bool        resync;          // afterwards paced from a new offset
	};
	// clang-format off
	const stall_case cases[] = {
		{ "host stall over a second", 50, 50, 1500000, true },
		{ "one slow frame", 50, 50, 25000, false },   // behind, but mostly ahead: catches up
		{ "many slow frames", 50, 55, 25000, true },  // behind for real: no racing to catch up
	};
	// clang-format on
	for (const stall_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		fake::reset();
		fakeclock::start();
		paced_run run;
		run.work = [&](int n) { return osd_ticks_t(5000 + ((n >= c.first && n <= c.last) ? c.extra : 0)); };
		run.attach();
		run_machine m(screen_b_config, { { "throttle", "1" } });
		m.run_until(at(2 * AS));
		ASSERT_EQ(run.frames.size(), 100u);
		const int64_t before = run.frames[c.first - 2].offset();
		const int64_t after = run.frames[c.last + 5].offset();
		if (c.resync)
			EXPECT_GT(after - before, int64_t(c.extra) - 20000);
		else
			EXPECT_NEAR(double(after), double(before), 3.0);
		// No burst of unpaced frames once the emulation is fast again.
		for (int i = c.last + 3; i < 100; i++)
			EXPECT_NEAR(double(run.frames[i].ticks - run.frames[i - 1].ticks), 20000.0, 3.0) << i;
	}
}

TEST_F(video_test, UnchangedFramesSkipTheThrottleUpToThreeInARow)
{
	fakeclock::start();
	int frame = 0;
	hooks.update = [&](running_device *, bitmap_t *, const rectangle *) -> uint32_t {
		return (frame % 5 == 0) ? 0 : UPDATE_HAS_NOT_CHANGED;   // frames 1, 6, 11, ... change
	};
	std::string throttled;
	size_t sleeps = 0;
	paced_run run;
	run.attach();
	auto record = hooks.frame;
	hooks.frame = [&](running_machine *machine) {
		record(machine);
		if (++frame > 10)
			throttled += (fake::sleeps.size() > sleeps) ? 'T' : '-';
		sleeps = fake::sleeps.size();
	};
	run_machine m(screen_b_config, { { "throttle", "1" } });
	m.run_until(at(AS));
	// Frames 11 to 50: a changed frame, then three unchanged ones unthrottled
	// and the fourth throttled.
	std::string expected;
	for (int i = 0; i < 8; i++)
		expected += "T---T";
	EXPECT_EQ(throttled, expected);
}

TEST_F(video_test, PausedFramesComeThirtyTimesASecondAndSleep)
{
	fakeclock::start();
	paced_run run;
	run.attach();
	run_machine m(screen_b_config, { { "throttle", "1" }, { "sleep", "0" } });
	m.run_until(at(AS / 2));
	ASSERT_TRUE(fake::sleeps.empty());   // no sleeping while running
	const double speed = video_get_speed_percent();

	// The run loop calls the frame update itself while paused.
	machine_set_pause(m.machine, 1);
	std::vector<osd_ticks_t> ends;
	for (int i = 0; i < 10; i++)
	{
		video_frame_update(m.machine, 0);
		ends.push_back(fake::ticks);
	}
	for (size_t i = 1; i < ends.size(); i++)
		EXPECT_NEAR(double(ends[i] - ends[i - 1]), 1000000.0 / 30, 3.0) << i;
	EXPECT_GE(fake::sleeps.size(), 9u);
	EXPECT_EQ(video_get_speed_percent(), speed);
	EXPECT_STREQ(video_get_speed_text(m.machine), "paused");
}

TEST_F(video_test, ThrottleCorrectsForOversleeping)
{
	fakeclock::start();
	fake::oversleep = 2000;   // every sleep lasts 2 ms longer than asked
	paced_run run;
	run.attach();
	run_machine m(screen_b_config, { { "throttle", "1" } });
	m.run_until(at(8 * AS));
	ASSERT_GE(fake::sleeps.size(), 390u);
	// The first sleeps end 2 ms late; the measured oversleep (a running
	// average in whole thousandths) shortens the later ones.
	const size_t n = run.frames.size();
	EXPECT_LT(run.frames[n - 1].offset(), run.frames[1].offset() - 500);
	EXPECT_NEAR(double(run.frames[n - 1].ticks - run.frames[n - 101].ticks), 100 * 20000.0, 20.0);
}

// Appends the automatic frameskip level that each frame's callbacks see.
void record_levels(std::vector<int> &levels)
{
	auto frame = hooks.frame;
	hooks.frame = [&levels, frame](running_machine *machine) {
		frame(machine);
		levels.push_back(std::atoi(video_get_speed_text(machine) + 4));
	};
}

TEST_F(video_test, AutomaticFrameskipFollowsTheMeasuredSpeed)
{
	fakeclock::start();
	paced_run run;
	osd_ticks_t cost = 40000;   // half speed
	run.work = [&](int) { return cost; };
	run.attach();
	std::vector<int> levels;   // the level in force at each frame
	record_levels(levels);
	run_machine m(screen_b_config, { { "throttle", "1" }, { "autoframeskip", "1" } });
	m.run_until(at(2 * AS));
	// Frames 1 and 13 saw full speed; from frame 14 on the speed reads half:
	// frame 25 lowers the hysteresis by 8 from 2 (three levels), each
	// 12 frames later by 8 (four levels), up to the limit of 10.
	ASSERT_EQ(levels.size(), 100u);
	EXPECT_EQ(levels[24], 0);
	EXPECT_EQ(levels[25], 3);
	EXPECT_EQ(levels[37], 7);
	EXPECT_EQ(levels[49], 10);
	for (int level : levels)
		EXPECT_LE(level, 10);

	// Fast again: one level down after every three fast cycles, back to 0.
	cost = 5000;
	levels.clear();
	m.run_until(attotime_make(20, 0));
	int last_drop = -36;
	for (size_t i = 1; i < levels.size(); i++)
		if (levels[i] < levels[i - 1])
		{
			EXPECT_EQ(levels[i], levels[i - 1] - 1) << i;
			EXPECT_GE(int(i) - last_drop, 36) << i;
			last_drop = int(i);
		}
	EXPECT_EQ(levels.back(), 0);
}

// Below a target of 100 the hysteresis and the shortfall are summed before
// the fraction is dropped: at a target of 50 and a measured 0.375 each slow
// cycle adds -1.5, so 2 falls to 0.5 (kept as 0), -1, then -2.5 raises the
// level on the third slow cycle, not the fourth.
TEST_F(video_test, AutomaticFrameskipSumsTheShortfallBeforeTruncating)
{
	fakeclock::start();
	fake::read_cost = 0;
	paced_run run;
	run.work = [](int) { return osd_ticks_t(53333); };   // 20 ms frames in 53.3 ms
	run.attach();
	std::vector<int> levels;
	record_levels(levels);
	run_machine m(screen_b_config, { { "throttle", "1" }, { "autoframeskip", "1" }, { "speed", "0.5" } });
	m.run_until(at(2 * AS));
	// cycles at frames 1 and 13 see full speed; 25, 37 and 49 are slow
	ASSERT_EQ(levels.size(), 100u);
	EXPECT_NEAR(video_get_speed_percent(), 0.375, 0.01);
	EXPECT_EQ(levels[48], 0);
	EXPECT_EQ(levels[49], 1);
	EXPECT_EQ(levels[72], 1);
	EXPECT_EQ(levels[73], 2);
}

TEST_F(video_test, SpeedIsMeasuredEveryQuarterEmulatedSecond)
{
	fakeclock::start();
	fake::read_cost = 0;
	paced_run run;
	run.work = [](int) { return osd_ticks_t(40000); };   // 20 ms frames in 40 ms
	run.attach();
	std::vector<double> speeds;
	auto frame = hooks.frame;
	hooks.frame = [&](running_machine *machine) {
		frame(machine);
		speeds.push_back(video_get_speed_percent());
	};
	run_machine m(screen_b_config, { { "redraw", "2" } });
	m.run_until(at(AS / 2 + 1));
	// The first frame is the reference; frame 14, 0.26 s later, measures
	// (after its frame callbacks, which see the figure from frame 15 on).
	ASSERT_EQ(speeds.size(), 25u);
	EXPECT_EQ(speeds[13], 1.0);
	EXPECT_EQ(speeds[14], 0.5);
	EXPECT_EQ(m.machine->speed, 0.5);
	EXPECT_EQ(m.machine->redraw, 2);
}

// With "redraw" "auto" each measurement adds one extra draw per threshold
// reached and takes one away at 0.75 or below, never below none; any other
// text is a number, and text that is none leaves the count alone.
TEST_F(video_test, RedrawCountFollowsTheMeasuredSpeed)
{
	struct redraw_case
	{
		const char *             redraw;
		std::vector<osd_ticks_t> costs;      // host time of each frame, per measurement
		std::vector<int>         expected;   // the count after each measurement
	};
	// 13 frames of 20 ms a measurement: 40000 is half speed, 25000 0.8,
	// 12500 1.6, 10000 2.0 and 5000 4.0
	const redraw_case cases[] = {
		{ "auto", { 40000, 10000, 5000, 12500, 25000, 40000, 40000 }, { 0, 1, 4, 4, 4, 3, 2 } },
		{ "3", { 40000, 5000 }, { 3, 3 } },
		{ "many", { 5000, 40000 }, { 0, 0 } },
	};
	for (const redraw_case &c : cases)
	{
		SCOPED_TRACE(c.redraw);
		fake::reset();
		fakeclock::start();
		fake::read_cost = 0;
		paced_run run;
		// frame 1 is the reference; measurement k covers frames 13k - 11 to 13k + 1
		run.work = [&](int n) { return c.costs[std::min(size_t(n - 2) / 13, c.costs.size() - 1)]; };
		run.attach();
		std::vector<int> counts;   // as frame n's callbacks see it, after the measurement of frame n - 1
		auto frame = hooks.frame;
		hooks.frame = [&](running_machine *machine) {
			frame(machine);
			counts.push_back(machine->redraw);
		};
		run_machine m(screen_b_config, { { "redraw", c.redraw } });
		m.run_until(at(attoseconds_t(13 * c.costs.size() + 2) * (AS / 50) + 1));
		std::vector<int> after;
		for (size_t k = 1; k <= c.costs.size(); k++)
			after.push_back(counts.at(13 * k + 1));
		EXPECT_EQ(after, c.expected);
	}
}

// A second or more of host time between two frames resynchronises before
// that time is turned into attoseconds: on a nanosecond clock ten seconds
// of ticks would not fit.
TEST_F(video_test, ThrottleResyncsAfterASecondOfHostTimeOnAFastClock)
{
	const osd_ticks_t rate = 1000000000;
	for (osd_ticks_t stall : { rate, 10 * rate, 100 * rate })
	{
		SCOPED_TRACE(stall);
		fake::reset();
		fakeclock::rate = rate;
		fake::ticks = 5 * rate;
		fakeclock::start();
		paced_run run;
		run.work = [&](int n) { return osd_ticks_t(rate / 200 + (n == 50 ? stall : 0)); };
		run.attach();
		run_machine m(screen_b_config, { { "throttle", "1" } });
		m.run_until(at(2 * AS));
		ASSERT_EQ(run.frames.size(), 100u);
		for (const fake::sleep_call &s : fake::sleeps)
			ASSERT_LT(s.requested, rate / 50) << "a sleep at " << s.at;
		// the stalled frame is not made up for: from it on, frames are paced again
		EXPECT_GE(run.frames[49].ticks - run.frames[48].ticks, int64_t(stall));
		for (int i = 51; i < 100; i++)
			EXPECT_NEAR(double(run.frames[i].ticks - run.frames[i - 1].ticks), double(rate / 50), 3.0) << i;
	}
}

TEST_F(video_test, RefreshRateLimitsTheTargetSpeed)
{
	fake::display_at_60hz display;
	run_machine m(hz61_config, { { "refreshspeed", "1" }, { "verbose", "1" } });
	EXPECT_EQ(video_get_speed_factor(), 97);
	EXPECT_NE(m.verbose().find("Adjusting target speed to 97% (hw=60.00Hz, game=61.00Hz, adjusted=59.17Hz)\n"),
	          std::string::npos) << m.verbose();
}

/* ----- timed runs ----- */

TEST_F(video_test, TimedRunEndsAtTheFirstMeasuredFrameOfItsLastSecond)
{
	struct timed_case
	{
		const machine_config_token *config;
		const char *                seconds;
		attoseconds_t               exit_time;
		const char *                average;   // the exit's line, or nothing
		bool                        snapshot;
	};
	// clang-format off
	const timed_case cases[] = {
		{ screen_b_config, "6", 6 * AS, "Average speed: 100.00% (5 seconds)\n", true },   // frame 300 is at 6 s: 5.16 s measured
		{ screen_b_config, "5", 5 * AS, "", true },                                        // 4.16 s measured: no line
		{ screen_a_config, "2", 121 * (AS / 60), "", true },                               // frame 120 is short of 2 s
		{ screenless_config, "2", 121 * (AS / 60), "", false },
	};
	// clang-format on
	for (const timed_case &c : cases)
	{
		SCOPED_TRACE(c.seconds);
		fake::reset();
		fakeclock::start();
		fake::read_cost = 0;
		fake::screens_shown live(c.config == screenless_config ? seam_use::never_called : seam_use::called);
		hooks.frame = [](running_machine *) { fake::ticks += 20000; };   // 20 ms of host time a frame
		run_machine m(c.config, { { "seconds_to_run", c.seconds } });
		std::string snapshot = m.dir() / "runsys/final.png";
		ASSERT_TRUE(m.run_to_exit(attotime_make(10, 0)));
		EXPECT_EQ(as_of(m.now()), c.exit_time);
		EXPECT_TRUE(fake::sleeps.empty());   // unthrottled: flat out
		m.end();
		EXPECT_EQ(m.info(), c.average);
		EXPECT_EQ(access(snapshot.c_str(), F_OK) == 0, c.snapshot);
	}
}

/* ----- start-up ----- */

int spriteram_size;
const uint8_t *proms_seen;
bool palette_called;

void sprite_start(running_device *device)
{
	device->machine->generic.spriteram_size = size_t(spriteram_size);
	memory_region_alloc(device->machine, "proms", 32, 0);
}

void sprite_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(sprite_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Sprites"); break;
	}
}

void palette_cb(running_machine *machine, const uint8_t *color_prom)
{
	palette_called = true;
	proms_seen = color_prom;
	EXPECT_EQ(color_prom, memory_region_base(machine, "proms"));
}

MCONFIG_START(sprite_config)
	MCONFIG_DEVICE_ADD("sprites", sprite_get_info, 0)
	SCREEN_A("screen")
	TEST_SYSTEM
	MCONFIG_VIDEO_ATTRIBUTES(VIDEO_BUFFERS_SPRITERAM)
	MCONFIG_PALETTE_INIT(palette_cb)
MCONFIG_END

TEST_F(video_test, StartUpBuffersSpriteRamAndInitialisesThePalette)
{
	spriteram_size = 0x200;
	palette_called = false;
	{
		run_machine m(sprite_config);
		EXPECT_TRUE(palette_called);
		EXPECT_NE(proms_seen, nullptr);
		ASSERT_NE(m.machine->generic.buffered_spriteram, nullptr);
		EXPECT_EQ(m.machine->generic.buffered_spriteram2, nullptr);
		bool registered = false;
		for (int i = 0; i < state_save_get_reg_count(m.machine); i++)
		{
			void *data;
			uint32_t size, count;
			const char *name = state_get_indexed_entry(m.machine, i, &data, &size, &count);
			if (name != nullptr && std::string(name).find("machine->generic.buffered_spriteram.u8") != std::string::npos)
			{
				registered = true;
				EXPECT_EQ(data, m.machine->generic.buffered_spriteram);
				EXPECT_EQ(size * count, 0x200u);
			}
		}
		EXPECT_TRUE(registered);
	}

	spriteram_size = 0;
	const std::string text = fatal_text([] { run_machine m(sprite_config); });
	EXPECT_EQ(text.rfind("Fatal error: Video buffers spriteram but spriteram size is 0 (src/emu/video:", 0), 0u) << text;
}

TEST_F(video_test, ViewForTarget)
{
	struct view_case
	{
		const machine_config_token *config;
		std::vector<fake::view>     views;
		const char *                name;
		int                         target, targets;
		int                         expected;
		bool                        by_name;   // found without asking for screens
	};
	const std::vector<fake::view> three = { { "Screen 0", 1 }, { "Player 2", 2 }, { "Both", 3 } };
	// clang-format off
	const view_case cases[] = {
		{ two_screen_config, three, "pL", 0, 1, 1, true },             // a name prefix in any case
		{ two_screen_config, three, "auto", 0, 1, 2, false },          // one target: the view of both
		{ two_screen_config, three, "auto", 1, 2, 1, false },          // a target per screen: its own
		{ two_screen_config, three, "native", 0, 1, 2, false },        // no such view: chosen as for "auto"
		{ screen_a_config, { { "Both", 3 }, { "Only", 1 } }, "auto", 0, 1, 1, false },
		{ two_screen_config, { { "Third", 4 } }, "auto", 0, 1, 0, false },   // nothing fits
	};
	// clang-format on
	for (const view_case &c : cases)
	{
		run_machine m(c.config);
		fake::views = c.views;
		scoped_seam<render_target_get_view_name_hook, fake::view_name> names;
		scoped_seam<render_target_get_view_screens_hook, fake::view_screens> screens(c.by_name ? seam_use::never_called
		                                                                                       : seam_use::called);
		EXPECT_EQ(video_get_view_for_target(m.machine, fake::target, c.name, c.target, c.targets), c.expected)
			<< c.name << " " << c.target << "/" << c.targets;
	}
}

} // namespace

/* ----- snapshots, burn-in and movies ----- */

namespace {

// Pen (x / 20 + y / 16) % 16 everywhere, pen n shown as 0xff000000 | n x 0x0f0d0b.
void draw_bands(running_machine *machine)
{
	for (uint32_t pen = 0; pen < 16; pen++)
		palette_set_entry_color(machine->palette, pen, 0xff000000 | (pen * 0x0f0d0b));
	hooks.update = [](running_device *, bitmap_t *bitmap, const rectangle *clip) {
		for (int y = clip->min_y; y <= clip->max_y; y++)
			for (int x = clip->min_x; x <= clip->max_x; x++)
				*bitmap_addr16(bitmap, y, x) = uint16_t((x / 20 + y / 16) % 16);
		return 0u;
	};
}

bool exists(const std::string &path)
{
	return access(path.c_str(), F_OK) == 0;
}

// The PNG's picture (ARGB32) and its text entries.
struct png_file
{
	bitmap_t *bitmap = nullptr;
	std::vector<std::pair<std::string, std::string>> text;
	~png_file() { if (bitmap != nullptr) bitmap_destroy(bitmap); }
};

bool read_png(const std::string &path, png_file *png)
{
	corefile *file;
	if (corefile_open(path.c_str(), FOPEN_READ, &file) != FILERR_NONE)
		return false;
	png_info info{};
	bool ok = png_read_file(file, &info) == PNGERR_NONE;
	for (png_text *t = info.textlist; ok && t != nullptr; t = t->next)
		png->text.emplace_back(t->keyword, t->text);
	png_free(&info);
	corefile_seek(file, 0, SEEK_SET);
	ok = ok && png_read_bitmap(file, &png->bitmap) == PNGERR_NONE;
	corefile_close(file);
	return ok;
}

} // namespace

// A taller screen's state, its line and pixel times following: taken in a
// run whose bitmaps never had its size, drawn to its last line. Refused by
// a later check after the screen's has grown the bitmaps, the load leaves
// the shown frame as it was. A frame of one attosecond a pixel is refused.
bool refuse_later = false;

void refusing_check(running_machine *machine, void *)
{
	if (refuse_later)
		state_refuse(machine, "the test's field");
}

TEST_F(video_test, ALoadedSizePastTheBitmapsGrowsThem)
{
	refuse_later = false;
	hooks.start = [](running_machine *machine) { state_register_check_callback(machine, refusing_check, nullptr); };
	int32_t drawn_to = -1, bitmap_height = 0;
	run_machine m(screen_a_config, { { "snapname", "%g/%i" } });
	draw_bands(m.machine);
	const auto bands = hooks.update;
	hooks.update = [&](running_device *screen, bitmap_t *bitmap, const rectangle *clip) {
		drawn_to = std::max(drawn_to, clip->max_y);
		bitmap_height = bitmap->height;
		return bands(screen, bitmap, clip);
	};
	running_device *screen = screen_of(m.machine);
	const attoseconds_t period = AS / 60;
	m.run_until(at(2 * period + period / 2));
	const std::string good = state_file_bytes(m.machine, "good.sta");
	ASSERT_FALSE(good.empty());
	const auto with = [&](std::string file, const std::vector<std::pair<const char *, int64_t>> &values) {
		for (const auto &v : values)
			file = (std::string(v.first).find("time") != std::string::npos || std::string(v.first).find("period") != std::string::npos)
			           ? state_patched_value(m.machine, file, v.first, int64_t(v.second))
			           : state_patched_value(m.machine, file, v.first, int32_t(v.second));
		return file;
	};
	const std::string tall = with(good, { { "state->height", 300 }, { "state->visarea.max_y", 287 },
	                                      { "state->scantime", period / 300 }, { "state->pixeltime", period / (300 * 400) } });

	video_save_active_screen_snapshots(m.machine);
	refuse_later = true;
	expect_refused_load(m.machine, tall, "State not loaded: the test's field is out of range");
	refuse_later = false;
	video_save_active_screen_snapshots(m.machine);
	png_file shown, after;
	ASSERT_TRUE(read_png(m.dir() / "runsys/0000.png", &shown));
	ASSERT_TRUE(read_png(m.dir() / "runsys/0001.png", &after));
	ASSERT_EQ(after.bitmap->width, shown.bitmap->width);
	ASSERT_EQ(after.bitmap->height, shown.bitmap->height);
	for (int y = 0; y < shown.bitmap->height; y++)
		ASSERT_EQ(std::memcmp(bitmap_addr32(after.bitmap, y, 0), bitmap_addr32(shown.bitmap, y, 0), size_t(shown.bitmap->width) * 4), 0)
		    << "line " << y;

	const std::string tiny = with(good, { { "state->frame_period", 400 * 262 }, { "state->scantime", 400 },
	                                      { "state->pixeltime", 1 }, { "state->vblank_period", 400 * 22 } });
	expect_refused_load(m.machine, tiny, "State not loaded: the screen screen's refresh is out of range");

	ASSERT_EQ(state_load_bytes(m.machine, "tall.sta", tall), STATERR_NONE) << state_refusal(m.machine);
	EXPECT_EQ(video_screen_get_height(screen), 300);
	drawn_to = -1;
	m.run_until(at(4 * period));
	EXPECT_EQ(drawn_to, 287);
	EXPECT_GE(bitmap_height, 300);
}

TEST_F(video_test, SnapshotNamesFollowTheTemplate)
{
	struct name_case
	{
		const char *snapname;
		std::vector<const char *> files;   // after each of three snapshots, the middle file deleted first
	};
	const name_case cases[] = {
		{ "", { "runsys/0000.png", "runsys/0001.png", "runsys/0000.png" } },
		{ "%g/%i", { "runsys/0000.png", "runsys/0001.png", "runsys/0000.png" } },
		{ "pics/%g", { "pics/runsys.png", "pics/runsys.png", "pics/runsys.png" } },
		{ "%g-%i.jpg", { "runsys-0000.png", "runsys-0001.png", "runsys-0000.png" } },
		{ "a.b/%g.%i.x", { "a.b/runsys.0000.png", "a.b/runsys.0001.png", "a.b/runsys.0000.png" } },
	};
	for (const name_case &c : cases)
	{
		SCOPED_TRACE(c.snapname);
		run_machine m(screen_a_config, { { "snapname", c.snapname } });
		for (size_t i = 0; i < c.files.size(); i++)
		{
			if (i == 2)
				std::remove((m.dir() / c.files[0]).c_str());
			video_save_active_screen_snapshots(m.machine);
			EXPECT_TRUE(exists(m.dir() / c.files[i])) << c.files[i];
		}
	}
}

// A snapshot that cannot be written is said on the error channel and in a
// popup; the run's result stays as it was.
TEST_F(video_test, SnapshotThatCannotBeWrittenIsSaid)
{
	run_machine m(screen_a_config, { { "snapname", "blocker/%i" } });
	ASSERT_TRUE(write_file(m.dir() / "blocker", "a regular file"));
	video_save_active_screen_snapshots(m.machine);
	EXPECT_EQ(m.errors(), "Unable to write blocker/0000.png (not found)\n");
	EXPECT_STREQ(ui_popup_text(), "Error: Unable to write blocker/0000.png (not found)");
	EXPECT_EQ(m.machine->voxa_data->output_failed, 0);
	EXPECT_EQ(read_file(m.dir() / "blocker"), "a regular file");
}

TEST_F(video_test, SnapshotShowsTheScreenWithTheSystemsTexts)
{
	hooks.start = draw_bands;
	run_machine m(screen_a_config);
	m.run_until(at(AS / 10));
	video_save_active_screen_snapshots(m.machine);

	png_file png;
	ASSERT_TRUE(read_png(m.dir() / "runsys/0000.png", &png));
	ASSERT_EQ(png.bitmap->width, 320);
	ASSERT_EQ(png.bitmap->height, 240);
	int wrong = 0;
	for (int y = 0; y < 240; y++)
		for (int x = 0; x < 320; x++)
			wrong += *bitmap_addr32(png.bitmap, y, x) != (0xff000000 | (uint32_t((x / 20 + (y + 16) / 16) % 16) * 0x0f0d0b));
	EXPECT_EQ(wrong, 0);
	// clang-format off
	const std::vector<std::pair<std::string, std::string>> text = {
		{ "Software", std::string("DRUX ") + build_version }, { "System", "Test Run test system" } };
	EXPECT_EQ(png.text, text);
}

TEST_F(video_test, SnapshotSizeOption)
{
	hooks.start = draw_bands;
	run_machine m(screen_a_config, { { "snapsize", "64x48" } });
	m.run_until(at(AS / 10));
	video_save_active_screen_snapshots(m.machine);
	png_file png;
	ASSERT_TRUE(read_png(m.dir() / "runsys/0000.png", &png));
	EXPECT_EQ(std::make_pair(png.bitmap->width, png.bitmap->height), std::make_pair(64, 48));
}

TEST_F(video_test, BurnInShowsTheMostShownPointsBlack)
{
	// left half white, right half black, all the time
	hooks.update = [](running_device *, bitmap_t *bitmap, const rectangle *clip) {
		for (int y = clip->min_y; y <= clip->max_y; y++)
			for (int x = clip->min_x; x <= clip->max_x; x++)
				*bitmap_addr16(bitmap, y, x) = (x < 128) ? 0x7fff : 0;
		return 0u;
	};
	// clang-format on
	std::string path;
	{
		run_machine m(all_visible_config, { { "burnin", "1" }, { "snapsize", "8x6" } });
		path = m.dir() / "runsys/burnin-screen.png";
		m.run_until(at(AS / 2));
		EXPECT_FALSE(exists(path));
		m.end();
		png_file png;
		ASSERT_TRUE(read_png(path, &png));
		ASSERT_EQ(std::make_pair(png.bitmap->width, png.bitmap->height), std::make_pair(8, 6));
		for (int y = 0; y < 6; y++)
			for (int x = 0; x < 8; x++)
				EXPECT_EQ(*bitmap_addr32(png.bitmap, y, x), x < 4 ? 0xff000000u : 0xffffffffu) << x << "," << y;
		EXPECT_EQ(png.text.size(), 2u);
	}
	// no burn-in without the option
	run_machine m(all_visible_config);
	m.run_until(at(AS / 10));
	m.end();
	EXPECT_FALSE(exists(m.dir() / "runsys/burnin-screen.png"));
}

namespace {

// The frames of an MNG file: the PNG images between its MHDR and MEND, and
// the text entries of each.
struct mng_contents
{
	uint32_t width = 0, height = 0, ticks = 0;
	std::vector<size_t> texts;   // text entries per frame
	bool ended = false;
};

mng_contents read_mng(const std::string &path)
{
	const std::string data = read_file(path);
	mng_contents mng;
	if (data.compare(0, 8, "\x8aMNG\r\n\x1a\n") != 0)
		return mng;
	auto be32 = [&](size_t at) {
		return uint32_t(uint8_t(data[at])) << 24 | uint32_t(uint8_t(data[at + 1])) << 16 |
		       uint32_t(uint8_t(data[at + 2])) << 8 | uint8_t(data[at + 3]);
	};
	for (size_t at = 8; at + 12 <= data.size();)
	{
		const uint32_t length = be32(at);
		const std::string kind = data.substr(at + 4, 4);
		if (kind == "MHDR")
		{
			mng.width = be32(at + 8);
			mng.height = be32(at + 12);
			mng.ticks = be32(at + 16);
		}
		else if (kind == "IHDR")
			mng.texts.push_back(0);
		else if (kind == "tEXt" && !mng.texts.empty())
			mng.texts.back()++;
		else if (kind == "MEND")
			mng.ended = true;
		at += 12 + length;
	}
	return mng;
}

} // namespace

TEST_F(video_test, MngRecordsAtTheFrameRateInEmulatedTime)
{
	run_machine m(screen_a_config, { { "mngwrite", "movie.mng" } });
	EXPECT_TRUE(video_mng_is_movie_active(m.machine));
	// the frame ends at 1/60 s ... 59/60 s write the frames due at 0 ... 59/60 s
	m.run_until(at(AS - AS / 120));
	m.end();
	const mng_contents mng = read_mng(m.dir() / "movie.mng");
	EXPECT_TRUE(mng.ended);
	EXPECT_EQ(mng.width, 320u);
	EXPECT_EQ(mng.height, 240u);
	EXPECT_EQ(mng.ticks, 60u);
	ASSERT_EQ(mng.texts.size(), 60u);
	EXPECT_EQ(mng.texts[0], 2u);
	EXPECT_EQ(mng.texts[1], 0u);
}

TEST_F(video_test, NewMngFinishesTheFirstAndTakesTheNextName)
{
	run_machine m(hz61_config);
	EXPECT_FALSE(video_mng_is_movie_active(m.machine));
	video_mng_begin_recording(m.machine, nullptr);
	m.run_until(at(AS / 10));
	video_mng_begin_recording(m.machine, nullptr);
	m.run_until(at(AS / 5));
	video_mng_end_recording(m.machine);
	EXPECT_FALSE(video_mng_is_movie_active(m.machine));
	const mng_contents first = read_mng(m.dir() / "runsys/0000.mng");
	const mng_contents second = read_mng(m.dir() / "runsys/0001.mng");
	EXPECT_TRUE(first.ended && second.ended);
	EXPECT_EQ(first.ticks, 61u);
	EXPECT_EQ(first.texts.size() + second.texts.size(), 13u);   // 61 Hz for a fifth of a second
}
