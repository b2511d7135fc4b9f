// test_cdi.cpp - the CD-i (Mono-I) on BIOS stand-ins of ours (cdirom.h):
// the record and its configuration, the start from planar RAM, the
// SCC68070's timer, UART and DMA registers, the slave's channels, the
// front-panel LCD, the pointer, the MK48T08's clock and NVRAM, and a save
// state round trip with the BIOS running.
#include "cdirom.h"
#include "stateentries.h"
#include "systest.h"

#include "drux/drivers/cdi.h"
#include "emu/cpuintrf.h"
#include "emu/machine/generic.h"
#include "emu/machine/mk48t08.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

sys_setup cdi_setup(const std::string &body)
{
	sys_setup how;
	const std::vector<uint8_t> image = cdi_bios(body);
	EXPECT_FALSE(image.empty()) << asm_assemble(ASM_M68000, cdi_bios_source(body), 0x400000).message;
	how.roms = cdi_bios_files(image);
	return how;
}

cdi_state *state_of(sys_machine &m) { return cdi_get_state(m); }

// A word of planar bank 0 at a byte address.
uint16_t bank0_word(sys_machine &m, uint32_t address) { return state_of(m)->planar_ram[0][address / 2]; }
uint8_t bank0_byte(sys_machine &m, uint32_t address)
{
	const uint16_t w = bank0_word(m, address & ~1u);
	return uint8_t((address & 1) ? w : w >> 8);
}

// Runs until the BIOS prints its verdict: true on "Passed".
bool run_to_verdict(sys_machine &m, int frames = 120)
{
	for (int i = 0; i < frames; i++)
	{
		m.run_frames(1);
		if (m.output().find("Passed\n") != std::string::npos)
			return true;
		if (m.output().find("Failed") != std::string::npos)
			return false;
	}
	return false;
}

std::vector<uint8_t> planar_bank0(sys_machine &m)
{
	const uint8_t *bytes = reinterpret_cast<const uint8_t *>(state_of(m)->planar_ram[0]);
	return std::vector<uint8_t>(bytes, bytes + CDI_PLANAR_BYTES);
}

} // anonymous namespace

/* ----- the record ----- */

TEST(CdiRecord, ConfigurationBiosChoicesAndInputs)
{
	sys_expect_record("cdimono1", "0", 0x0c80,
	                  { "CD-i (Mono-I)", "Philips", "<year>1991</year>", "biosset name=\"mcdi200\" description=\"Magnavox CD-i 200\"",
	                    "biosset name=\"pcdi220\" description=\"Philips CD-i 220 F2\"", "cdi200.rom", "cdi220b.rom",
	                    "name=\"SCC68070\" clock=\"15000000\"", "width=\"192\" height=\"22\"" });

	sys_machine m("cdimono1", cdi_setup(""));
	running_device *screen = machine_find_device(m, "screen");
	running_device *lcd = machine_find_device(m, "lcd");
	ASSERT_TRUE(screen != nullptr && lcd != nullptr);
	EXPECT_EQ(video_screen_get_width(screen), 384);
	EXPECT_EQ(video_screen_get_height(screen), 262);
	EXPECT_EQ(video_screen_get_visible_area(screen)->min_y, 22);
	EXPECT_EQ(video_screen_get_visible_area(screen)->max_y, 261);
	EXPECT_EQ(video_screen_get_width(lcd), 192);
	EXPECT_EQ(video_screen_get_height(lcd), 22);
	for (const char *tag : { "cdrom", "dac1", "dac2", "cdda", "mk48t08", "lspeaker", "rspeaker" })
		EXPECT_NE(machine_find_device(m, tag), nullptr) << tag;

	const std::string layout = m->config->default_layout;
	for (const char *view : { "Main Screen Standard (4:3)", "LCD Standard (15:3)",
	                          "Main Screen Pixel Aspect (~scr0nativexaspect~:~scr0nativeyaspect~)",
	                          "LCD Pixel Aspect (~scr1nativexaspect~:~scr1nativeyaspect~)", "Main Screen + LCD" })
		EXPECT_NE(layout.find(std::string("<view name=\"") + view + "\""), std::string::npos) << view;

	for (const auto &field : std::vector<std::pair<const char *, uint32_t>>{
	         { "MOUSEX", 0x3ff }, { "MOUSEY", 0x3ff }, { "MOUSEBTN", 0x01 }, { "MOUSEBTN", 0x02 },
	         { "DEBUG", 0x01 }, { "DEBUG", 0x02 }, { "DEBUG", 0x04 }, { "DEBUG", 0xf0 } })
		EXPECT_NE(input_field_by_tag_and_mask(m->portlist, field.first, field.second), nullptr)
			<< field.first << " " << field.second;
}

/* ----- start ----- */

// Each BIOS choice loads its own file into the one region; the CPU starts
// from that image's vectors, copied to planar RAM 0.
TEST(CdiMachine, StartsFromTheChosenImagesVectorsInPlanarRam)
{
	std::vector<uint8_t> a = cdi_bios(""), b = cdi_bios("");
	ASSERT_FALSE(a.empty());
	b[1] = 0x06;   // another stack: 0x6eff0
	for (const auto &choice : std::vector<std::pair<const char *, uint32_t>>{ { "mcdi200", 0x7eff0 }, { "pcdi220", 0x6eff0 } })
	{
		SCOPED_TRACE(choice.first);
		sys_setup how;
		how.roms = { { "cdi200.rom", a }, { "cdi220b.rom", b } };
		how.options = { { "bios", choice.first } };
		sys_machine m("cdimono1", how);
		EXPECT_EQ(bank0_word(m, 0) << 16 | bank0_word(m, 2), choice.second);
		EXPECT_EQ(bank0_word(m, 4) << 16 | bank0_word(m, 6), 0x400008u);
		EXPECT_EQ(uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC)), 0x400008u);
		EXPECT_EQ(uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENSP)), choice.second);
		ASSERT_TRUE(run_to_verdict(m)) << m.output();
	}
}

TEST(CdiMachine, WritesToTheRamUnderTheNoOpRangeAreIgnored)
{
	sys_machine m("cdimono1", cdi_setup(""));
	address_space *space = m.program();
	const uint16_t before = memory_read_word_16be(space, 0xe00000);
	memory_write_word_16be(space, 0xe00000, 0x1234);
	EXPECT_EQ(memory_read_word_16be(space, 0xe00000), before);
	EXPECT_EQ(memory_read_word_16be(space, 0xe00000), memory_read_word_16be(space, 0x580000));
	memory_write_word_16be(space, 0x500000, 0x1234);   // the RAM beside it is RAM
	EXPECT_EQ(memory_read_word_16be(space, 0x500000), 0x1234);
}

/* ----- the SCC68070 ----- */

// The BIOS checks the UART, DMA, unknown-word, odd-byte and timer-interrupt
// cases itself; the timer's periods after its last writes (reload 0xFFFF,
// 0x0000 to timer 0) are read from the machine.
TEST(CdiScc68070, BiosChecksAndTimerPeriods)
{
	sys_machine m("cdimono1", cdi_setup(kCdiSccBody));
	ASSERT_TRUE(run_to_verdict(m)) << m.output();
	EXPECT_EQ(bank0_word(m, kCdiTicks), 3);
	const scc68070_regs &r = state_of(m)->scc68070;
	EXPECT_EQ(r.timers.reload_register, 0xffff);
	const attoseconds_t tick = ATTOSECONDS_PER_SECOND / 156250;
	auto period = [&]() {
		const attotime d =
			attotime_subtract(timer_get_expire_time(r.timers.timer0_timer), timer_get_start_time(r.timers.timer0_timer));
		return d.seconds * ATTOSECONDS_PER_SECOND + d.attoseconds;
	};
	EXPECT_EQ(period(), 65536 * tick);
	m.run_for(attotime_make(0, 450 * (ATTOSECONDS_PER_SECOND / 1000)));
	EXPECT_EQ(period(), tick);
	EXPECT_EQ(r.timers.timer_status_register & 0x80, 0x80);   // nothing acknowledges without a level
	EXPECT_EQ(r.dma.channel[0].channel_status & 0x80, 0x80);
	EXPECT_EQ(r.timers.timer_control_register, 0);
}

// The UART's bytes reach the program's standard output, and sysrun stops on
// them.
TEST(CdiScc68070, UartTextOnStandardOutputAndSysrun)
{
	const std::vector<uint8_t> image = cdi_bios(kCdiSccBody);
	ASSERT_FALSE(image.empty());
	temp_dir dir;
	sys_write_rom_set(dir, "cdimono1", cdi_bios_files(image));
	int status = -1;
	const std::string out =
		sys_drux(dir.path(), "cdimono1 -rompath . -video none -nosound -nothrottle -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("Passed\n"), std::string::npos) << out;
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "cdimono1 -rompath . -out stdout -limit 2"));
}

/* ----- the slave ----- */

namespace {

// The LCD cell's segment bits by row and column ('.' lights nothing).
const char *const kLcdSegments[22] = {
	"dddd8888888888889999", "dddd8888888888889999", "dddd8888888888889999", "dddd8888888888889999",
	"ddddff..0000..119999", "ddddfff.0000.1119999", "ddddffff000011119999", "dddd.fff0000111.9999",
	"dddd..ff000011..9999", "ddddeeeeeeeeeeee9999", "ddddeeeeeeeeeeee9999", "cccceeeeeeeeeeeeaaaa",
	"cccceeeeeeeeeeeeaaaa", "cccc..44000033..aaaa", "cccc.4440000333.aaaa", "cccc444400003333aaaa",
	"cccc444.0000.333aaaa", "cccc44..0000..33aaaa", "ccccbbbbbbbbbbbbaaaa", "ccccbbbbbbbbbbbbaaaa",
	"ccccbbbbbbbbbbbbaaaa", "ccccbbbbbbbbbbbbaaaa",
};

uint32_t lcd_pixel(const uint8_t *lcd_state, int x, int y)
{
	for (int k = 0; k < 8; k++)
	{
		const int left = 168 - 24 * k;
		if (x < left || x >= left + 20)
			continue;
		const char bit = kLcdSegments[y][x - left];
		if (bit == '.')
			return 0;
		const int n = bit <= '9' ? bit - '0' : bit - 'a' + 10;
		const uint16_t value = uint16_t(lcd_state[2 * k] << 8 | lcd_state[2 * k + 1]);
		return (value >> n) & 1 ? 0xffffff : 0;
	}
	return 0;
}

} // anonymous namespace

// The BIOS drives the channels: replies, interrupt 2, the front panel, the
// pointer, and commands ended on another channel kept inside the input
// buffer.
TEST(CdiSlave, ChannelsByTheBios)
{
	sys_machine m("cdimono1", cdi_setup(kCdiSlaveBody));
	ASSERT_TRUE(run_to_verdict(m)) << m.output();
	const uint32_t R = kCdiResults;
	EXPECT_EQ(bank0_word(m, R + 0), 0xff);          // an empty channel
	EXPECT_EQ(bank0_byte(m, R + 0x80), 0xf0);       // revision: taken by the interrupt
	EXPECT_EQ(bank0_word(m, R + 2), 0x32);
	EXPECT_EQ(bank0_word(m, R + 4), 0xff);
	EXPECT_EQ(bank0_word(m, R + 6), 1);
	EXPECT_EQ(bank0_word(m, R + 8), 0xf6);          // NTSC/PAL: polled, no interrupt
	EXPECT_EQ(bank0_word(m, R + 0xa), 0x01);
	EXPECT_EQ(bank0_word(m, R + 0xc), 0xff);
	EXPECT_EQ(bank0_word(m, R + 0xe), 1);

	const slave_regs &s = state_of(m)->slave;
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(s.lcd_state[i], 0x10 + i) << i;
	EXPECT_EQ(s.fake_mouse_x, 0xb4);
	EXPECT_EQ(s.fake_mouse_y, 0x85);
	EXPECT_EQ(s.in_index, 0);
	EXPECT_EQ(s.polling_active, 0);
	EXPECT_EQ(s.xbus_interrupt_enable, 0);

	m.run_frames(2);
	const bitmap_t *lcd = state_of(m)->lcd_bitmap;
	ASSERT_NE(lcd, nullptr);
	int lit = 0, wrong = 0;
	for (int y = 0; y < 22; y++)
		for (int x = 0; x < 192; x++)
		{
			const uint32_t got = *bitmap_addr32(lcd, y, x) & 0xffffff;
			lit += got != 0;
			if (got != lcd_pixel(s.lcd_state, x, y) && wrong++ < 4)
				ADD_FAILURE() << "LCD pixel (" << x << "," << y << "): " << got;
		}
	EXPECT_GT(lit, 0);
	EXPECT_EQ(wrong, 0);
}

// However a command is ended, every byte lands inside the 17-byte input
// buffer and the fields behind it keep their values.
TEST(CdiSlave, CommandsEndedOnAnotherChannelStayInTheBuffer)
{
	sys_machine m("cdimono1", cdi_setup(""));
	address_space *space = m.program();
	slave_regs &s = state_of(m)->slave;
	struct sequence
	{
		const char *what;
		std::vector<std::pair<int, uint8_t>> writes;   // channel, byte
	};
	auto repeat = [](int channel, uint8_t byte, int count) {
		return std::vector<std::pair<int, uint8_t>>(size_t(count), { channel, byte });
	};
	std::vector<sequence> cases = {
		{ "panel command fed on channel 2", repeat(2, 0x77, 60) },
		{ "disc status ended on channel 0", repeat(0, 0x66, 60) },
		{ "disc base ended on channel 1", repeat(1, 0x55, 60) },
		{ "pointer ended on channel 3", repeat(3, 0x44, 60) },
	};
	cases[0].writes.insert(cases[0].writes.begin(), { 2, 0xf0 });
	cases[1].writes.insert(cases[1].writes.begin(), { 3, 0xb0 });
	cases[2].writes.insert(cases[2].writes.begin(), { 3, 0xb1 });
	cases[3].writes.insert(cases[3].writes.begin(), { 0, 0xc1 });
	for (const sequence &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::memset(s.lcd_state, 0xa5, sizeof(s.lcd_state));
		for (const auto &w : c.writes)
		{
			slave_w(space, offs_t(w.first), w.second, 0xffff);
			ASSERT_LE(s.in_index, sizeof(s.in_buf));
			ASSERT_LE(s.in_count, sizeof(s.in_buf));
		}
		EXPECT_EQ(s.polling_active, 0);
		EXPECT_EQ(s.xbus_interrupt_enable, 0);
		for (int i = 0; i < 16; i++)
			ASSERT_EQ(s.lcd_state[i], 0xa5) << i;
		for (int n = 0; n < 4; n++)   // close whatever is open
			for (int i = 0; i < 17; i++)
				slave_w(space, offs_t(n), 0x00, 0xffff);
	}
}

// The host mouse moves the pointer by its own steps, wrapped into 0-1023.
TEST(CdiSlave, PointerFollowsTheHostMouseWrapped)
{
	sys_machine m("cdimono1", cdi_setup(""));
	address_space *space = m.program();
	slave_regs &s = state_of(m)->slave;
	for (uint8_t b : { 0xc0, 0x70, 0x7c })   // pointer X = 1020
		slave_w(space, 0, b, 0xffff);
	ASSERT_EQ(s.fake_mouse_x, 1020);
	const input_field_config *x = input_field_by_tag_and_mask(m->portlist, "MOUSEX", 0x3ff);
	ASSERT_TRUE(x != nullptr && x->state != nullptr && x->state->analog != nullptr);
	auto move_to = [&](int count) {
		x->state->analog->accum = x->state->analog->previous = count * 512;
		m.run_frames(1);
	};
	move_to(100);   // the first change after reset only takes the position
	EXPECT_EQ(s.fake_mouse_x, 1020);
	EXPECT_EQ(s.real_mouse_x, input_port_read_by_tag(m, "MOUSEX") & 0x3ff);
	const uint32_t from = input_port_read_by_tag(m, "MOUSEX") & 0x3ff;
	move_to(105);
	ASSERT_EQ((input_port_read_by_tag(m, "MOUSEX") & 0x3ff) - from, 5u);
	EXPECT_EQ(s.fake_mouse_x, 1);
}

/* ----- the timekeeper ----- */

// The clock registers read (R set) by the BIOS hold the machine's start
// time; RAM the BIOS writes comes back through the NVRAM file; files of
// other lengths load what fits.
TEST(CdiTimekeeper, ClockFollowsTheHostTime)
{
	sys_machine m("cdimono1", cdi_setup(kCdiTimekeeperBody));
	ASSERT_TRUE(run_to_verdict(m)) << m.output();
	system_time now;
	machine_get_base_datetime(m, &now);
	const system_time_tm &t = now.local_time;
	auto bcd = [](int v) { return uint16_t((v / 10) << 4 | (v % 10)); };
	const uint16_t want[7] = { bcd(t.second), bcd(t.minute), bcd(t.hour), uint16_t(t.weekday + 1), bcd(t.mday),
		                       bcd(t.month + 1), bcd(t.year % 100) };
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(bank0_word(m, kCdiResults + 0x10 + 2 * uint32_t(i)), want[i]) << i;

	// a second later the seconds have moved on
	running_device *tk = machine_find_device(m, "mk48t08");
	m.run_for(attotime_make(1, 0));
	EXPECT_EQ(timekeeper_r(tk, 0x1ff9), bcd((t.second + 1) % 60));
}

TEST(CdiTimekeeper, BiosRamSurvivesARestartAndOddFilesLoadWhatFits)
{
	temp_dir nvram;
	sys_setup how = cdi_setup(kCdiTimekeeperBody);
	how.options = { { "nvram_directory", nvram.path() } };
	how.before = [](test_machine &tm) { nvram_load(tm); };   // as the run loop does before the reset
	{
		sys_machine m("cdimono1", how);
		ASSERT_TRUE(run_to_verdict(m)) << m.output();
		EXPECT_EQ(bank0_word(m, kCdiResults + 0x20), 0);
		nvram_save(m);   // as the run loop does at exit
	}
	EXPECT_EQ(nvram.read("cdimono1.nv").size(), size_t(MK48T08_BYTES));
	{
		sys_machine m("cdimono1", how);
		ASSERT_TRUE(run_to_verdict(m)) << m.output();
		for (int i = 0; i < 4; i++)
			EXPECT_EQ(bank0_word(m, kCdiResults + 0x20 + 2 * uint32_t(i)), uint8_t("CDi!"[i])) << i;
	}
	for (size_t length : { size_t(3), size_t(MK48T08_BYTES + 100) })
	{
		SCOPED_TRACE(length);
		std::string file(length, 'x');
		file[0] = 'a';
		ASSERT_TRUE(nvram.write("cdimono1.nv", file));
		sys_machine m("cdimono1", how);
		ASSERT_TRUE(run_to_verdict(m)) << m.output();
		EXPECT_EQ(bank0_word(m, kCdiResults + 0x20), 'a');
		EXPECT_EQ(bank0_word(m, kCdiResults + 0x26), length > 3 ? 'x' : 0);
		EXPECT_NE(m.log().find(length > 3 ? "is longer than" : "is shorter than"), std::string::npos);
	}
}

/* ----- save states ----- */

namespace {

// Timer interrupts every 26 ms and a revision request to the slave each
// round, a counter of rounds in the results block.
const std::string kCdiBusyBody = R"(
	move.w #0x0004,0x80002044
	move.w #0xf000,0x80002022
	move.w #0xff00,0x80002024
1:	addq.w #1,RESULTS+0x40
	move.w #0xf0,SLAVE3
	move.l #3000,%d1
	bsr delay
	move.w SLAVE2,RESULTS+0x42
	bra 1b
)";

} // anonymous namespace

TEST(CdiState, RoundTripWithTheBiosRunning)
{
	sys_machine m("cdimono1", cdi_setup(kCdiBusyBody));
	m.run_frames(5);
	ASSERT_GT(bank0_word(m, kCdiTicks), 0);
	bool found_scc = false, found_slave = false, found_cdic = false, found_tk = false;
	for (const auto &entry : state_entries(m))
	{
		found_scc |= entry.first == "globals/0/scc68070->dma.channel[1].memory_address_counter";
		found_slave |= entry.first == "globals/0/slave->channel[2].out_cmd";
		found_cdic |= entry.first == "globals/0/cdic->time";
		found_tk |= entry.first.rfind("mk48t08/", 0) == 0;
	}
	EXPECT_TRUE(found_scc && found_slave && found_cdic && found_tk);
	expect_state_round_trip(m, 30, [&]() { return planar_bank0(m); });
}
