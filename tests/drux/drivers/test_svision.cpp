// test_svision.cpp - the Supervision and the TV Link: cartridges of ours
// assembled by ca65 for the 65C02, the records, the cartridge mirror and its
// bad sizes, the timer and the DMA interrupt, the LCD against our picture of
// video RAM, the TV Link palette, and the sound as -wavwrite records it.
#include "status6502.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/svision.h"
#include "drux/filemngr.h"
#include "drux/image.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/runloop.h"
#include "emu/ui.h"
#include "emu/uimenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const uint32_t LCD_PENS[4] = { 0xe0e0e0, 0xb9b9b9, 0x545454, 0x121212 };

// A 32 KB cartridge: 16 KB of data for the 8000 window (fill), then the
// code at C000 from reset, with the vectors; the last byte (the IRQ
// vector's high byte) is last.
std::vector<uint8_t> cart_of(const std::string &body, uint8_t fill = 0, uint8_t last = 0xc0)
{
	const std::string source = R"(
	.setcpu "65C02"
	.org $8000
	.res $4000, )" + std::to_string(fill) + R"(
reset:
	sei
	cld
	ldx #$ff
	txs
)" + body + R"(
idle:
	bra idle
nmi:
irq:
	rti
	.res $fffa - *, $ea
	.word nmi, reset
	.byte $00, )" + std::to_string(last) + "\n";
	return sys_assemble(ASM_65C02, source, 0x8000);
}

// Fills video RAM with (offset AND FF) XOR (40 + offset / 256).
const char *const fill_vram = R"(
	stz $00
	lda #$40
	sta $01
@page:
	ldy #0
@byte:
	tya
	eor $01
	sta ($00), y
	iny
	bne @byte
	inc $01
	lda $01
	cmp #$60
	bne @page
)";

uint8_t vram_byte(uint32_t offset) { return uint8_t((offset & 0xff) ^ (0x40 + (offset >> 8))); }

std::string poke(unsigned addr, unsigned value)
{
	char text[64];
	std::snprintf(text, sizeof text, "\tlda #$%02x\n\tsta $%04x\n", value & 0xff, addr);
	return text;
}

sys_setup cart_setup(const std::vector<uint8_t> &cart, bool record = false)
{
	sys_setup how;
	how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	how.record = record;
	return how;
}

int irq_line(sys_machine &m) { return int(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + M6502_IRQ_LINE)); }

struct program_run
{
	sys_picture final_png;
	std::vector<int16_t> stereo;   // left, right interleaved at 48 kHz
};

// The program run a second on the cartridge, with final.png and -wavwrite.
program_run run_program(const char *system, const std::vector<uint8_t> &cart)
{
	temp_dir dir;
	dir.write("cart.bin", std::string(cart.begin(), cart.end()));
	int status = 0;
	const std::string out = sys_drux(dir.path(), std::string(system) +
	                                                 " -cart cart.bin -video none -nothrottle -seconds_to_run 1 "
	                                                 "-samplerate 48000 -wavwrite out.wav",
	                                 &status);
	EXPECT_EQ(status, 0) << out;
	program_run run;
	run.final_png = sys_png_picture(dir.path() + "/snap/" + system + "/final.png");
	run.stereo = sys_wav_samples(dir.read("out.wav"));
	return run;
}

TEST(SvisionRecords, RecordsAndTheirMachines)
{
	sys_expect_record("svision", "0", 0, { "Super Vision", "1992", "Watara", "M65C02", "clock=\"4000000\"",
	                                       "Super Vision Custom", "<sound channels=\"2\"/>", "svision_cart" });
	sys_expect_record("svisions", "svision", 0, { "PeT Communication Simulation", "players=\"2\"" });
	sys_expect_record("svisionp", "svision", 0, { "PAL TV Link Colored", "clock=\"4430000\"", "refresh=\"50" });
	sys_expect_record("svisionn", "svision", 0, { "NTSC TV Link Colored", "clock=\"3560000\"", "refresh=\"60" });
	sys_expect_record("tvlinkp", "svision", 0, { "TV Link PAL", "clock=\"4430000\"" });
}

TEST(SvisionCartridge, MirroredOverTheRegionAndBadSizesRefused)
{
	struct size_case
	{
		size_t size;
		const char *refused;   // the message, or null when it loads
	};
	// 0x6000 does not divide the region: its last whole copy ends 8 KB short
	for (const size_case &c : { size_case{ 0x8000, nullptr }, size_case{ 0x20000, nullptr }, size_case{ 0x6000, nullptr },
	                            size_case{ 16, nullptr }, size_case{ 0, "The file is empty" },
	                            size_case{ 0x20001, "Unsupported cartridge size" },
	                            size_case{ size_t(1) << 20, "Unsupported cartridge size" } })
	{
		SCOPED_TRACE(c.size);
		std::vector<uint8_t> cart(c.size);
		for (size_t i = 0; i < c.size; i++)
			cart[i] = uint8_t(i * 7 + (i >> 12) + 1);
		if (c.refused != nullptr)
		{
			testing::internal::CaptureStderr();
			EXPECT_THROW(sys_machine("svision", cart_setup(cart)), std::exception);
			const std::string printed = testing::internal::GetCapturedStderr();
			EXPECT_NE(printed.find(c.refused), std::string::npos) << printed;
			continue;
		}
		sys_machine m("svision", cart_setup(cart));
		const uint8_t *user1 = memory_region_base(m, "user1");
		const size_t copies = 0x20000 / c.size;
		for (size_t at = 0; at < 0x20000; at++)
			if (user1[at] != (at < copies * c.size ? cart[at % c.size] : 0))
			{
				ADD_FAILURE() << "user1 at " << std::hex << at;
				break;
			}
		if (c.size != 0x8000)
			continue;
		// both windows see the cartridge whatever the page register says
		for (int page = 0; page < 8; page++)
		{
			sys_poke(m, 0x2026, uint8_t(page << 5));
			EXPECT_EQ(sys_peek(m, 0x8000), cart[(page & 1) * 0x4000]) << page;
			EXPECT_EQ(sys_peek(m, 0xc000), cart[0x4000]) << page;
			EXPECT_EQ(sys_peek(m, 0xffff), cart[0x7fff]) << page;
		}
	}
}

// The File Manager's "[empty slot]" on the running machine: the slot's line
// then reads as Image Information reads it, and a hard reset, which could
// not start the system without a cartridge, is not done; the program runs
// on and the user is told why.
TEST(SvisionCartridge, EmptiedInTheFileManagerItReadsEmptyAndAHardResetIsRefused)
{
	sys_machine m("svision", cart_setup(cart_of("loop:\n\tinc $10\n\tbra loop\n")));
	m.run_frames(2);
	running_machine *machine = m.get();
	ui_menu *manager = ui_menu_alloc(machine, nullptr, filemanager_menu, nullptr);
	ui_menu_stack_push(manager);
	filemanager_menu_populate(machine, manager, nullptr);
	ASSERT_GE(manager->numitems, 2);
	EXPECT_STREQ(manager->item[0].subtext, "cart.bin");
	ui_menu_event event{};
	event.iptkey = IPT_UI_SELECT;
	event.itemref = manager->item[0].ref;
	filemanager_menu_event(machine, manager, manager->state, &event);
	ui_menu *selector = ui_menu_stack_top();
	ASSERT_NE(selector, manager);
	file_selector_menu_populate(machine, selector, selector->parameter, selector->state);
	ASSERT_STREQ(selector->item[0].text, "[empty slot]");
	event.itemref = selector->item[0].ref;
	file_selector_menu_event(machine, selector, selector->parameter, selector->state, &event);
	ASSERT_EQ(ui_menu_stack_top(), manager);

	// the manager's next frame
	filemanager_menu_populate(machine, manager, manager->state);
	EXPECT_STREQ(manager->item[0].text, "Cartslot");
	EXPECT_STREQ(manager->item[0].subtext, "---");
	ui_menu *info = ui_menu_alloc(machine, nullptr, ui_drux_menu_image_info, nullptr);
	ui_drux_menu_image_info_populate(machine, info);
	EXPECT_NE(std::string(info->item[0].text).find("Cartslot: ---"), std::string::npos) << info->item[0].text;
	ui_menu_free(info);
	ui_menu_stack_reset(machine);

	ui_popup_time(0, " ");
	machine_schedule_hard_reset(machine);
	EXPECT_FALSE(machine->voxa_data->hard_reset_pending);
	EXPECT_STREQ(ui_popup_text(),
	             "Hard reset not done: svision cannot start without a file in its cartridge slot: mount one first");
	address_space *space = device_get_space(m.cpu(), ADDRESS_SPACE_PROGRAM);
	const uint8_t before = memory_read_byte_8le(space, 0x10);
	m.run_frames(1);
	EXPECT_NE(memory_read_byte_8le(space, 0x10), before) << "the program runs on";
}

TEST(SvisionTimer, PrescalerAndInterruptFlags)
{
	sys_machine m("svision", cart_setup(cart_of(""), true));
	m.run_frames(1);
	struct timer_case
	{
		uint8_t control, count;
		uint64_t cycles;
	};
	for (const timer_case &c : { timer_case{ 0x12, 0x00, 256ull * 0x4000 }, timer_case{ 0x02, 0x03, 3 * 0x100 },
	                             timer_case{ 0x02, 0x00, 256 * 0x100 }, timer_case{ 0x12, 0x02, 2 * 0x4000 } })
	{
		SCOPED_TRACE(testing::Message() << std::hex << int(c.control) << " " << int(c.count));
		sys_poke(m, 0x2026, c.control);
		sys_poke(m, 0x2023, c.count);
		m.run_cycles(c.cycles - 40);
		EXPECT_EQ(sys_peek(m, 0x2027) & 1, 0);
		EXPECT_EQ(irq_line(m), CLEAR_LINE);
		m.run_cycles(80);
		EXPECT_EQ(sys_peek(m, 0x2027) & 1, 1);
		EXPECT_EQ(irq_line(m), ASSERT_LINE);
		sys_peek(m, 0x2024);
		m.run_cycles(10);
		EXPECT_EQ(sys_peek(m, 0x2027) & 1, 0);
		EXPECT_EQ(irq_line(m), CLEAR_LINE);
	}
	// the end of a DMA transfer: reading 24 keeps it, reading 25 clears it
	sys_poke(m, 0x2026, 0x04);
	sys_poke(m, 0x2018, 0x00);
	sys_poke(m, 0x2019, 0x80);
	sys_poke(m, 0x201a, 0x01);
	sys_poke(m, 0x201b, 0x0b);
	sys_poke(m, 0x201c, 0x80);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x2027) & 3, 2);
	EXPECT_EQ(irq_line(m), ASSERT_LINE);
	sys_peek(m, 0x2024);
	m.run_cycles(10);
	EXPECT_EQ(irq_line(m), ASSERT_LINE);
	sys_peek(m, 0x2025);
	m.run_cycles(10);
	EXPECT_EQ(sys_peek(m, 0x2027) & 3, 0);
	EXPECT_EQ(irq_line(m), CLEAR_LINE);
}

// A program's handlers count the frame NMI and the timer IRQ.
TEST(SvisionTimer, ProgramTakesTheFrameNmiAndTimerIrq)
{
	const std::string source = R"(
	.setcpu "65C02"
	.org $c000
reset:
	sei
	ldx #$ff
	txs
	stz $10
	stz $11
	stz $12
)" + std::string(status6502_running) + R"(
	lda #$03
	sta $2026
	lda #$10
	sta $2023
	cli
idle:
	bra idle
nmi:
	inc $10
	rti
irq:
	inc $11
	bne @same
	inc $12
	stz $70
@same:
	lda $2024
	lda #$10
	sta $2023
	rti
	.res $fffa - *, $ea
	.word nmi, reset, irq
)";
	std::vector<uint8_t> code = sys_assemble(ASM_65C02, source, 0xc000);
	ASSERT_EQ(code.size(), 0x4000u);
	sys_machine m("svision", cart_setup(code));
	m.run_frames(61);
	// 61 frames are 4,000,000 cycles: at most 976 timer periods of 0x1000,
	// each restarted some cycles late by the handler
	EXPECT_NEAR(sys_peek(m, 0x10), 61, 1);
	const int irqs = sys_peek(m, 0x11) | (sys_peek(m, 0x12) << 8);
	EXPECT_LE(irqs, 976);
	EXPECT_GE(irqs, 950);
	// the runner reads the status the handler sets after 256 interrupts
	temp_dir dir;
	dir.write("t.bin", std::string(code.begin(), code.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "svision -cart t.bin -status 70"));
}

sys_picture vram_picture(int sx, int sy)
{
	std::vector<uint32_t> start(160);
	uint32_t line = sy * 48u + sx / 4u;
	for (int y = 0; y < 160; y++)
	{
		start[y] = line;
		line += 48;
		if (line > 8159)
			line = 0;
	}
	return sys_computed_picture(160, 160, [&](int x, int y) -> uint32_t {
		const int p = x + (sx & 3);
		const uint8_t b = vram_byte((start[y] + p / 4) & 0x1fff);
		return LCD_PENS[(b >> (2 * (p & 3))) & 3];
	});
}

TEST(SvisionVideo, FinalPngShowsVideoRamAtTheScroll)
{
	struct scroll_case
	{
		int sx, sy;
	};
	// 200 lines down and a start near the end of video RAM wrap within it
	for (const scroll_case &c : { scroll_case{ 0, 0 }, scroll_case{ 5, 3 }, scroll_case{ 0, 200 }, scroll_case{ 255, 169 } })
	{
		SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
		const std::string body = std::string(fill_vram) + poke(0x2000, 0xa0) + poke(0x2002, c.sx) + poke(0x2003, c.sy) +
		                         poke(0x2026, 0x08);
		const program_run run = run_program("svision", cart_of(body));
		EXPECT_EQ(sys_picture_difference(run.final_png, vram_picture(c.sx, c.sy)), "");
	}
}

TEST(SvisionVideo, LcdOffKeepsTheLastLine)
{
	sys_machine m("svision", cart_setup(cart_of(std::string(fill_vram) + poke(0x2000, 0xa0) + poke(0x2026, 0x08))));
	m.run_frames(3);
	const sys_picture on = sys_frame(m);
	ASSERT_EQ(sys_picture_difference(on, vram_picture(0, 0)), "");
	sys_poke(m, 0x2026, 0x00);
	m.run_frames(2);
	const sys_picture want = sys_computed_picture(160, 160, [&](int x, int y) -> uint32_t {
		return y == 159 ? on.pixels[size_t(159 * 160 + x)] : LCD_PENS[0];
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

uint32_t rgb15_to_rgb(uint16_t c)
{
	auto five = [](uint32_t v) { return v << 3; };
	return (five((c >> 10) & 31) << 16) | (five((c >> 5) & 31) << 8) | five(c & 31);
}

TEST(SvisionVideo, TvLinkPaletteRegisters)
{
	// video RAM bytes E4: pens 0, 1, 2, 3 from the left
	const std::string fill = R"(
	ldx #0
	lda #$e4
@l:	sta $4000, x
	inx
	bne @l
)";
	sys_machine m("tvlinkp", cart_setup(cart_of(fill + poke(0x2000, 0xa0) + poke(0x2026, 0x08))));
	EXPECT_EQ(sys_handler_name(m, 0, 0x2024), "tvlink_r");
	EXPECT_EQ(sys_handler_name(m, 1, 0x2024), "tvlink_w");
	m.run_frames(2);
	EXPECT_EQ(tvlink_palette.colour[1], 0x0041);   // after reset
	EXPECT_EQ(svision_regs[0x82a], 0xdf);
	struct palette_case
	{
		std::vector<std::pair<unsigned, uint8_t>> writes;
		uint16_t want[4];
	};
	const palette_case cases[] = {
		// 7 to 803 sets the high bytes 0, 1, 0, 0 first
		{ { { 0x800, 0x3f }, { 0x801, 0x00 }, { 0x802, 0xc5 }, { 0x803, 0x07 } }, { 0x7380, 0x0010, 0x500c, 0x7000 } },
		{ { { 0x804, 0xff }, { 0x800, 0x12 } }, { 0x2110, 0x0010, 0x500c, 0x7000 } },
		{ { { 0x0e, 0x01 } }, { 0x528e, 0x5252, 0x21c8, 0x1842 } },
		{ { { 0x0e, 0x00 } }, { 0x0000, 0x0040, 0x190c, 0x5ad6 } },
	};
	for (const palette_case &c : cases)
	{
		for (const auto &w : c.writes)
			sys_poke(m, 0x2000 + w.first, w.second);
		for (int i = 0; i < 4; i++)
			EXPECT_EQ(tvlink_palette.colour[i], c.want[i]) << i;
		m.run_frames(1);
		const sys_picture frame = sys_frame(m);
		ASSERT_EQ(frame.width, 160);
		for (int i = 0; i < 4; i++)
			EXPECT_EQ(frame.pixels[size_t(i)] & 0xffffff, rgb15_to_rgb(c.want[i])) << i;
	}
	EXPECT_EQ(tvlink_palette.fixed, 0);
}

TEST(SvisionLink, PetCableShiftsTheSecondJoypad)
{
	for (const char *system : { "svision", "svisions" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, cart_setup(cart_of("")));
		sys_poke(m, 0x2022, 0x0f);
		// a step every 2,048 cycles, a byte every 32 steps
		m.run_cycles(32 * 2048);
		int clock_low = 0, data_low = 0;
		for (int i = 0; i < 64; i++)
		{
			m.run_cycles(1024);
			const uint8_t v = sys_peek(m, 0x2021);
			clock_low += (v & 0x04) == 0;
			data_low += (v & 0x08) == 0;
		}
		// nothing held: every bit sent is 1 and the clock toggles
		EXPECT_EQ(data_low, 0);
		if (std::string(system) == "svisions")
			EXPECT_GT(clock_low, 8);
		else
			EXPECT_EQ(clock_low, 0);
	}
}

std::vector<int16_t> channel_of(const program_run &run, int ch) { return sys_channel(run.stereo, ch); }

// The sound device answers its name, start and source; family and version
// are the core's defaults.
TEST(SvisionSound, DeviceAnswersItsNameAndSourceOnly)
{
	const auto answer = [](uint32_t state) {
		char text[DEVICE_INFO_STRING_SIZE] = "";
		deviceinfo info;
		info.s = text;
		svision_sound_get_info(nullptr, state, &info);
		return std::string(text);
	};
	EXPECT_EQ(answer(DEVICE_INFO_NAME), "Super Vision Custom");
	EXPECT_EQ(answer(DEVICE_INFO_SOURCE_FILE), "src/drux/audio/svision");
	EXPECT_EQ(answer(DEVICE_INFO_FAMILY), "");
	EXPECT_EQ(answer(DEVICE_INFO_VERSION), "");
}

TEST(SvisionSound, ToneChannelsPitchAndSides)
{
	struct tone_case
	{
		unsigned base;   // 2010 or 2014
		int period;
		int loud;        // the side that sounds: 0 left, 1 right, -1 none
	};
	for (const tone_case &c : { tone_case{ 0x2010, 125, 1 }, tone_case{ 0x2014, 125, 0 }, tone_case{ 0x2010, 250, 1 },
	                            tone_case{ 0x2014, 0, -1 } })
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.base << " " << std::dec << c.period);
		const std::string body = poke(c.base, c.period & 0xff) + poke(c.base + 1, c.period >> 8) +
		                         poke(c.base + 3, 0xff) + poke(c.base + 2, 0x6f);
		const program_run run = run_program("svision", cart_of(body));
		for (int side = 0; side < 2; side++)
		{
			const std::vector<int16_t> samples = channel_of(run, side);
			ASSERT_GT(samples.size(), 40000u);
			if (side != c.loud)
			{
				EXPECT_LT(sys_tone_level(samples, 4800), 1.0) << side;
				continue;
			}
			EXPECT_GT(sys_tone_level(samples, 4800), 500.0);
			EXPECT_NEAR(sys_tone_frequency(samples, 48000, 4800), 4000000.0 / (32 * c.period),
			            40000.0 / (32 * c.period));
		}
	}
}

// The lengths of the runs of non-zero samples, and their levels.
void runs_of(const std::vector<int16_t> &samples, std::vector<size_t> *lengths, std::vector<int> *levels)
{
	size_t i = 0;
	while (i < samples.size())
	{
		if (samples[i] == 0)
		{
			i++;
			continue;
		}
		const size_t first = i;
		while (i < samples.size() && samples[i] != 0)
		{
			if (levels != nullptr && (levels->empty() || levels->back() != samples[i]))
				levels->push_back(samples[i]);
			i++;
		}
		lengths->push_back(i - first);
	}
}

TEST(SvisionSound, DmaLengthsAndSides)
{
	// 4,000,000 / (48,000 x 256) nibbles a sample
	const double step = 4000000.0 / (48000.0 * 256);
	struct dma_case
	{
		uint8_t size, control;
		double nibbles;
		int side;
	};
	for (const dma_case &c : { dma_case{ 0x00, 0x08, 0x2000, 0 }, dma_case{ 0x01, 0x04, 32, 1 },
	                           dma_case{ 0x10, 0x08, 512, 0 } })
	{
		SCOPED_TRACE(int(c.size));
		const std::string body = poke(0x2018, 0x00) + poke(0x2019, 0x80) + poke(0x201a, c.size) +
		                         poke(0x201b, c.control) + poke(0x201c, 0x80);
		const program_run run = run_program("svision", cart_of(body, 0xff));
		std::vector<size_t> lengths, quiet;
		runs_of(channel_of(run, c.side), &lengths, nullptr);
		runs_of(channel_of(run, 1 - c.side), &quiet, nullptr);
		ASSERT_EQ(lengths.size(), 1u);
		EXPECT_NEAR(double(lengths[0]), c.nibbles / step, 2.0);
		EXPECT_TRUE(quiet.empty());
	}
}

TEST(SvisionSound, DmaFromFfffWrapsToRam)
{
	// A5 at FFFF, then RAM: 3C F0 00
	const std::string body = poke(0x0000, 0x3c) + poke(0x0001, 0xf0) + poke(0x0002, 0x00) + poke(0x2018, 0xff) +
	                         poke(0x2019, 0xff) + poke(0x201a, 0x01) + poke(0x201b, 0x08) + poke(0x201c, 0x80);
	const program_run run = run_program("svision", cart_of(body, 0, 0xa5));
	std::vector<size_t> lengths;
	std::vector<int> levels;
	runs_of(channel_of(run, 0), &lengths, &levels);
	ASSERT_GE(levels.size(), 5u);
	const double unit = levels[4] / 15.0;
	const int want[5] = { 0xa, 0x5, 0x3, 0xc, 0xf };
	for (int i = 0; i < 5; i++)
		EXPECT_EQ(int(std::lround(levels[size_t(i)] / unit)), want[i]) << i;
}

// The first and last non-zero samples' distance, in samples; -1 for none.
long span_of(const std::vector<int16_t> &samples)
{
	long first = -1, last = -1;
	for (size_t i = 0; i < samples.size(); i++)
		if (samples[i] != 0)
		{
			if (first < 0)
				first = long(i);
			last = long(i);
		}
	return first < 0 ? -1 : last - first;
}

TEST(SvisionSound, CountsRunDownByFrames)
{
	struct count_case
	{
		std::string body;
		int frames;   // the count written, in frames
		int side;
	};
	const count_case cases[] = {
		// a tone with the on bit clear
		{ poke(0x2010, 125) + poke(0x2012, 0x2f) + poke(0x2013, 19), 20, 1 },
		{ poke(0x2014, 125) + poke(0x2016, 0x2f) + poke(0x2017, 9), 10, 0 },
		// the noise, play clear, to the left or the right
		{ poke(0x2028, 0x0f) + poke(0x2029, 9) + poke(0x202a, 0x18), 10, 0 },
		{ poke(0x2028, 0x0f) + poke(0x2029, 29) + poke(0x202a, 0x15), 30, 1 },
	};
	for (const count_case &c : cases)
	{
		SCOPED_TRACE(c.body);
		const program_run run = run_program("svision", cart_of(c.body));
		const long span = span_of(channel_of(run, c.side));
		EXPECT_GE(span, (c.frames - 1) * 48000L / 61 - 100);
		EXPECT_LE(span, c.frames * 48000L / 61 + 100);
		EXPECT_EQ(span_of(channel_of(run, 1 - c.side)), -1);
	}
}

} // namespace
