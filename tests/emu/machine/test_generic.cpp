// Generic machine services: coins, the counters section, NVRAM files, memory
// cards and interrupt enables on a small test system.
#include "emu/machine/generic.h"

#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/machine/coinctr.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "emu/cpuintrf.h"
#include "testcpu.h"
#include "testmachine.h"
#include "lib/util/options.h"
#include "lib/util/xmlfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the generic services on a small machine of two test CPUs and two NVRAM devices, with stub
// routines that record how they were called. NVRAM and card routines append to this trace, and
// input-line writes go to line_events with their emulated time. The fixture points the file
// directories at a scratch directory and offers two starting points: make gives a machine still in
// its init phase, enough for counters and files, while boot also starts memory, scheduler and
// devices and loads a program for the interrupt tests. The logs are process-wide, so they are
// cleared before use.
std::vector<std::string> trace;

// The names in a directory: no temporary is ever left behind.
std::set<std::string> names(const std::string &path)
{
	std::set<std::string> result;
	for (const auto &entry : std::filesystem::directory_iterator(path))
		result.insert(entry.path().filename().string());
	return result;
}

// Each NVRAM routine writes its own mark and reads one byte back.
void nvram_text(const char *name, _voxa_file *file, int write)
{
	// The mark is the routine's own name, without a separator. As all routines share one file,
	// each must read back exactly as many bytes as it wrote, in the same order.
	if (write)
	{
		trace.push_back(std::string("save ") + name + (file ? "" : " null"));
		if (file != nullptr)
			voxa_file_write(file, name, uint32_t(std::strlen(name)));
		return;
	}
	// Zero-filled so that the text read is terminated; this needs names shorter than 16
	// characters.
	char buf[16] = {};
	if (file != nullptr)
		voxa_file_read(file, buf, uint32_t(std::strlen(name)));
	trace.push_back(std::string("load ") + name + " " + (file ? buf : "null"));
}

void driver_nvram(running_machine *, _voxa_file *file, int write) { nvram_text("drv", file, write); }
void dev_nvram(running_device *device, _voxa_file *file, int write) { nvram_text(dynstr_text(&device->tag), file, write); }

void nvchip_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_NVRAM:       info->f = reinterpret_cast<genf>(dev_nvram); break;
		// The plus turns the lambda into a plain function pointer, which the cast needs.
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(+[](running_device *) {}); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "NV chip"); break;
	}
}

// Every input-line write a test core receives, with the emulated time of it.
struct line_event
{
	running_device *device;
	int             line;
	int             state;
	attotime        when;
};
std::vector<line_event> line_events;

void recording_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	// The input lines occupy a range of state numbers, so the line is the offset from
	// CPUINFO_INPUT_STATE. Other state writes are passed on without being recorded.
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + MAX_INPUT_LINES)
		line_events.push_back({ device, int(state - CPUINFO_INPUT_STATE), int(info->i),
		                        timer_current_time(device->machine) });
	// The test core's own set routine is looked up and called in either case, so the core still
	// reacts to the line as usual.
	cpuinfo core;
	testcpu_get_info(nullptr, nullptr, CPUINFO_FCT_SET_INFO, &core);
	(*reinterpret_cast<cpu_set_info_func>(core.f))(device, state, info);
}

// Test CPUs with the timing the pulse tests need.
void slow_core(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	// Overrides only what the pulse tests depend on and leaves the rest to the test core. A 1 MHz
	// clock with multiplier 1 and divider 2 gives core cycles of 2 us.
	switch (state)
	{
		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(recording_set_info); break;
		case CPUINFO_INPUT_LINES:      info->i = 2; break;
		case CPUINFO_CLOCK_MULTIPLIER: info->i = 1; break;
		case CPUINFO_CLOCK_DIVIDER:    info->i = 2; break;
		case CPUINFO_MIN_CYCLES:       info->i = 2; break;
		default: testcpu_get_info(device, running, state, info); break;
	}
}

// Changes the clock ratio and takes the rest from slow_core, including the recording and the
// minimum of 2 cycles. 1 MHz times 4 gives cycles of 250 ns.
void fast_core(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_CLOCK_MULTIPLIER: info->i = 4; break;
		case CPUINFO_CLOCK_DIVIDER:    info->i = 1; break;
		default: slow_core(device, running, state, info); break;
	}
}

std::string card;   // what the memory-card routine writes

void memcard_routine(running_machine *, _voxa_file *file, int action)
{
	// Action 1 is the insert, which here leaves the file unread. Other actions write the current
	// card text, so a test changes that text beforehand to tell from the file which call wrote it.
	trace.push_back("card " + std::to_string(action));
	if (action != 1)
		voxa_file_write(file, card.data(), uint32_t(card.size()));
}

MCONFIG_START(nv_config)
	MCONFIG_CPU_ADD("maincpu", slow_core, 1000000)
	MCONFIG_DEVICE_ADD("nv1", nvchip_get_info, 0)
	MCONFIG_CPU_ADD("fastcpu", fast_core, 1000000)
	MCONFIG_DEVICE_ADD("nv2", nvchip_get_info, 0)
	MCONFIG_NVRAM_HANDLER(driver_nvram)
	MCONFIG_MEMCARD_HANDLER(memcard_routine)
MCONFIG_END

MCONFIG_START(plain_config)
	MCONFIG_CPU_ADD("maincpu", slow_core, 1000000)
MCONFIG_END

const game_driver nv_driver = { __FILE__, "0", "nvsys", "Test", "2024", "Test", nv_config, nullptr, nullptr,
	                            nullptr, nullptr, 0 };
// Has neither an NVRAM handler nor an NVRAM device, for the case where there is nothing to save.
const game_driver plain_driver = { __FILE__, "0", "plainsys", "Test", "2024", "Test", plain_config, nullptr, nullptr,
	                               nullptr, nullptr, 0 };

// clang-format off
const option_entry dir_options[] = {
	{ "nvram_directory", "", 0, "" },
	{ "memcard_directory", "", 0, "" },
	{ "samplerate", "48000", 0, "" },
	{ "debug", "0", OPTION_BOOLEAN, "" },
	{ "debug_internal", "0", OPTION_BOOLEAN, "" },
	{ nullptr }
};
// clang-format on

class generic_fixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(scratch.ok());
		dir = scratch.path();
		// Both kinds of file go to the same scratch directory, so a listing of it shows everything
		// a test has left on disk.
		opts.set("nvram_directory", dir);
		opts.set("memcard_directory", dir);
		trace.clear();
		card = "card";
	}
	void TearDown() override { free_machine(); }

	// A machine in its init phase with the generic services started.
	running_machine *make(const game_driver *driver = &nv_driver)
	{
		// The previous machine goes first, so two never exist at once.
		free_machine();
		tm = std::make_unique<test_machine>(driver);
		machine = *tm;
		tm->start_state().start_timers();
		generic_machine_init(machine);
		return machine;
	}
	// A machine started in run-loop order and reset, both CPUs running the
	// program below.
	void boot()
	{
		make();
		tm->start_memory().start_scheduler().start_devices();
		// The callback does nothing; the timer is there to be handed to run_until by run_for.
		stop = timer_alloc(machine, stop_cb, nullptr, __FILE__, __LINE__, "stop_cb");
		tm->reset();

		// 00: NOP; JP 0   80, 90: RETI   F8 (NMI): JP 0
		uint8_t program[256] = { 0x00, 0x06, 0x00 };
		// 0x80 is where an interrupt without a given vector lands and 0x90 is the vector the pulse
		// test passes. Both return at once, so a line still held is taken again.
		program[0x80] = program[0x90] = 0x07;
		// The jump's target byte is the zero already in the array, so the NMI goes back to the
		// main loop without a RETI.
		program[0xf8] = 0x06;
		testcpu_load(cpu("maincpu"), program, sizeof(program));
		testcpu_load(cpu("fastcpu"), program, sizeof(program));
		// Drops any line writes recorded while the machine was started and reset.
		line_events.clear();
	}
	static TIMER_CALLBACK(stop_cb) { (void)machine; (void)ptr; (void)param; }
	attotime now() { return tm->now(); }
	void run_for(attoseconds_t duration) { tm->run_until(attotime_add(now(), attotime_make(0, duration)), stop); }
	running_device *cpu(const char *tag) { return tm->device(tag); }

	void free_machine()
	{
		tm.reset();
		// This pointer refers to the machine owned by tm, so it must not outlive it.
		machine = nullptr;
	}
	void run_reset_callbacks()
	{
		for (callback_item *cb = machine->voxa_data->reset_callback_list; cb != nullptr; cb = cb->next)
			(*cb->func.cb)(machine);
	}

	// Declared before the options and the machine, so it is destroyed after them.
	temp_dir scratch{ "drux_generic" };
	std::string dir;
	scoped_options opts{ dir_options };
	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;
	emu_timer *stop = nullptr;
};

TEST_F(generic_fixture, CoinCountersAndLockouts)
{
	make();
	// Only a change from zero to nonzero counts: the first 1, the 5 and the last 1 make 3. The
	// repeated 1 and the zeros add nothing.
	const int writes[] = { 1, 1, 0, 5, 0, 0, 1 };
	for (int value : writes)
		coin_counter_write(machine, 2, value);
	EXPECT_EQ(coin_counter_value(machine, 2), 3);
	// Counters run from 0 to 7. A write to 8 is ignored and reading it gives 0.
	coin_counter_write(machine, 8, 1);
	EXPECT_EQ(coin_counter_value(machine, 8), 0);

	coin_lockout_write(machine, 3, 1);
	coin_lockout_write(machine, 8, 1);
	EXPECT_EQ(coin_counter_is_locked_out(machine, 3), 1);
	EXPECT_EQ(coin_counter_is_locked_out(machine, 8), 0);
	// The global call overrides the single lockouts in both directions: coin 3, locked on its own
	// above, is free again after the global release.
	coin_lockout_global_write(machine, 1);
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(coin_counter_is_locked_out(machine, i), 1);
	coin_lockout_global_write(machine, 0);
	EXPECT_EQ(coin_counter_is_locked_out(machine, 3), 0);

	tickets_dispensed_add(machine, 4);
	tickets_dispensed_add(machine, 3);
	EXPECT_EQ(tickets_dispensed_count(machine), 7);
}

TEST_F(generic_fixture, CountersSectionRoundTrip)
{
	make();
	coin_counter_write(machine, 0, 1);
	coin_counter_write(machine, 5, 1);
	coin_counter_write(machine, 5, 0);
	coin_counter_write(machine, 5, 1);
	tickets_dispensed_add(machine, 12);

	xml_data_node *root = xml_file_create();
	xml_data_node *section = xml_add_child(root, "counters", nullptr);
	generic_counters_save(machine, 0, section);   // only the system's own file
	EXPECT_EQ(section->child, nullptr);
	generic_counters_save(machine, 3, section);
	// Two coin entries and one for the tickets. Counters still at zero get no entry, so the second
	// entry is already coin 5.
	ASSERT_EQ(xml_count_children(section), 3);
	EXPECT_EQ(xml_attribute_int(section->child, "index", -1), 0);
	EXPECT_EQ(xml_attribute_int(section->child->next, "number", -1), 2);
	EXPECT_EQ(xml_attribute_int(section->child->next->next, "number", -1), 12);

	// A bad index is skipped.
	xml_set_attribute_int(xml_add_child(section, "coins", nullptr), "index", 9);

	// Loading without a section sets the counts to zero, so the values seen after the next load
	// must come from the section.
	generic_counters_load(machine, 0, nullptr);
	EXPECT_EQ(coin_counter_value(machine, 5), 0);
	EXPECT_EQ(tickets_dispensed_count(machine), 0);
	generic_counters_load(machine, 3, section);
	EXPECT_EQ(coin_counter_value(machine, 0), 1);
	EXPECT_EQ(coin_counter_value(machine, 5), 2);
	EXPECT_EQ(tickets_dispensed_count(machine), 12);
	xml_file_free(root);
}

TEST_F(generic_fixture, NvramSharesOneFileDriverFirst)
{
	make();
	nvram_load(machine);   // no file yet: every routine gets null
	nvram_save(machine);
	const std::string nv = dir + "/nvsys.nv";
	// The marks follow one another directly: the driver's, then the devices' in configuration
	// order.
	EXPECT_EQ(read_file(nv), "drvnv1nv2");
	EXPECT_EQ(names(dir), std::set<std::string>{ "nvsys.nv" });

	trace.clear();
	nvram_load(machine);
	// Each routine gets back its own mark, which shows that reading follows the same order as
	// writing.
	const std::vector<std::string> expected = { "load drv drv", "load nv1 nv1", "load nv2 nv2" };
	EXPECT_EQ(trace, expected);
}

TEST_F(generic_fixture, NvramWriteFailureKeepsTheOldFile)
{
	make();
	const std::string nv = dir + "/nvsys.nv";
	write_file(nv, "old");
	ASSERT_EQ(chmod(nv.c_str(), 0444), 0);   // read-only: not replaced
	nvram_save(machine);
	EXPECT_EQ(read_file(nv), "old");
	EXPECT_EQ(names(dir), std::set<std::string>{ "nvsys.nv" });
	// The routines are still called when the file can't be opened, but with null, so they have to
	// accept that even when saving.
	const std::vector<std::string> expected = { "save drv null", "save nv1 null", "save nv2 null" };
	EXPECT_EQ(trace, expected);
}

TEST_F(generic_fixture, NoNvramRoutineMakesNoFile)
{
	make(&plain_driver);
	nvram_save(machine);
	EXPECT_TRUE(names(dir).empty());
}

TEST_F(generic_fixture, GenericNvramRoutines)
{
	make();
	uint8_t block[4];
	// The generic routines work on whatever block the machine points to, here four bytes on the
	// stack.
	machine->generic.nvram = block;
	machine->generic.nvram_size = sizeof(block);

	nvram_generic_fill_ff(machine, nullptr, 0);
	EXPECT_EQ(std::memcmp(block, "\xff\xff\xff\xff", 4), 0);
	nvram_generic_fill_00(machine, nullptr, 0);
	EXPECT_EQ(std::memcmp(block, "\0\0\0\0", 4), 0);

	machine->voxa_data->rand_seed = 0x9d14abd7;
	nvram_generic_randfill(machine, nullptr, 0);
	EXPECT_EQ(block[0], 0xf2);   // low byte of the first value, 0x574A3AF2

	// A region of another size doesn't count; one of the right size is copied.
	std::memcpy(memory_region_alloc(machine, "nvram", 3, 0)->base, "abc", 3);
	nvram_generic_fill_00(machine, nullptr, 0);
	// Had the three-byte region been copied, this would be 'a' and not 0.
	EXPECT_EQ(block[0], 0);
	memory_region_release(machine, "nvram");
	std::memcpy(memory_region_alloc(machine, "nvram", 4, 0)->base, "wxyz", 4);
	nvram_generic_fill_ff(machine, nullptr, 0);
	// A region of the right size takes precedence over the fill value, so no 0xff remains.
	EXPECT_EQ(std::memcmp(block, "wxyz", 4), 0);

	// Through a file: written and read back.
	voxa_file *file = nvram_open(machine, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS);
	ASSERT_NE(file, nullptr);
	// With the write flag set the routine stores the block as it is, still "wxyz", and fills
	// nothing.
	nvram_generic_fill_00(machine, file, 1);
	voxa_file_close(file);
	std::memset(block, 0, 4);
	file = nvram_open(machine, FOPEN_READ);
	ASSERT_NE(file, nullptr);
	nvram_generic_randfill(machine, file, 0);
	voxa_file_close(file);
	EXPECT_EQ(std::memcmp(block, "wxyz", 4), 0);
	EXPECT_EQ(nvram_open(machine, FOPEN_READ | 0x10000 | FOPEN_WRITE), nullptr);
}

TEST_F(generic_fixture, MemoryCards)
{
	make();
	// Cards lie in a directory named after the system, with the index as a three-digit extension.
	const std::string card0 = dir + "/nvsys/memcard.000";
	EXPECT_EQ(memcard_inserted_index(machine), -1);
	// These calls return 0 for success and 1 for failure.
	EXPECT_EQ(memcard_insert(machine, 0), 1);   // no such card
	EXPECT_EQ(memcard_create(machine, 0, 0), 0);
	EXPECT_EQ(read_file(card0), "card");

	card = "new";
	EXPECT_EQ(memcard_create(machine, 0, 0), 1);   // exists: untouched
	EXPECT_EQ(read_file(card0), "card");
	// The last argument allows an existing card to be overwritten.
	EXPECT_EQ(memcard_create(machine, 0, 1), 0);
	EXPECT_EQ(read_file(card0), "new");
	// Refused even with overwriting allowed: the index no longer fits three digits.
	EXPECT_EQ(memcard_create(machine, 1000, 1), 1);

	EXPECT_EQ(memcard_insert(machine, 0), 0);
	EXPECT_EQ(memcard_inserted_index(machine), 0);
	// Creating a card doesn't insert it; card 0 stays the inserted one.
	EXPECT_EQ(memcard_create(machine, 1, 0), 0);
	card = "saved";
	trace.clear();
	EXPECT_EQ(memcard_insert(machine, 1), 0);   // card 0 is ejected (saved) first
	// Action 2 is the eject of card 0, action 1 the insert of card 1.
	const std::vector<std::string> expected = { "card 2", "card 1" };
	EXPECT_EQ(trace, expected);
	EXPECT_EQ(read_file(card0), "saved");
	EXPECT_EQ(memcard_inserted_index(machine), 1);

	// The exit callback writes the inserted card back.
	card = "atexit";
	tm->exit();
	EXPECT_EQ(memcard_inserted_index(machine), -1);
	EXPECT_EQ(read_file(dir + "/nvsys/memcard.001"), "atexit");
	EXPECT_EQ(names(dir + "/nvsys"), (std::set<std::string>{ "memcard.000", "memcard.001" }));

	// A card that can't be written back stays inserted, its file untouched.
	EXPECT_EQ(memcard_insert(machine, 0), 0);
	// Read-only, so opening the card for the write-back fails.
	ASSERT_EQ(chmod(card0.c_str(), 0444), 0);
	card = "lost";
	memcard_eject(machine);
	EXPECT_EQ(memcard_inserted_index(machine), 0);
	EXPECT_EQ(read_file(card0), "saved");
}

// One microsecond, 10^12 attoseconds, so US / 4 is exactly 250 ns.
const attoseconds_t US = ATTOSECONDS_PER_SECOND / 1000000;

TEST_F(generic_fixture, InterruptEnables)
{
	boot();
	running_device *maincpu = cpu("maincpu"), *fastcpu = cpu("fastcpu");
	testcpu_state *core = testcpu_get_state(maincpu);

	// Enabled after reset: a held IRQ is taken once and acknowledged away;
	// asserted lines stay up.
	int_gen_irq0_hold(maincpu);
	run_for(100 * US);
	EXPECT_EQ(core->irqs_taken, 1u);
	EXPECT_EQ(core->irq_state, 0);
	int_gen_irq0_assert(maincpu);
	int_gen_irq1_assert(maincpu);
	int_gen_nmi_assert(maincpu);
	run_for(100 * US);
	EXPECT_GT(core->irqs_taken, 1u);
	EXPECT_EQ(core->nmis_taken, 1u);
	EXPECT_EQ(core->irq_state, 1);
	EXPECT_EQ(core->nmi_state, 1);

	// Disabling clears NMI, then lines 0 and 1, at the next timer pass.
	line_events.clear();
	cpu_interrupt_enable(maincpu, 0);
	// The disable doesn't reach the core at once; the lines drop only when the scheduler next
	// runs.
	EXPECT_EQ(core->irq_state, 1);
	const attotime disabled_at = now();
	scheduler_run_timeslice(machine);
	ASSERT_EQ(line_events.size(), 3u);
	const int order[] = { NMI_LINE, 0, 1 };
	for (int i = 0; i < 3; i++)
	{
		EXPECT_EQ(line_events[i].device, maincpu);
		EXPECT_EQ(line_events[i].line, order[i]);
		EXPECT_EQ(line_events[i].state, CLEAR_LINE);
		// The clears carry the time of the disable itself, so no emulated time passes before them.
		EXPECT_EQ(attotime_compare(line_events[i].when, disabled_at), 0);
	}
	EXPECT_EQ(core->irq_state, 0);
	EXPECT_EQ(core->nmi_state, 0);

	// While disabled every generator does nothing for this CPU only.
	const uint32_t irqs = core->irqs_taken, nmis = core->nmis_taken;
	line_events.clear();
	void (*const generators[])(running_device *) = { int_gen_irq0_hold, int_gen_irq0_assert, int_gen_irq0_pulse,
		                                             int_gen_irq7_hold, int_gen_nmi_pulse, int_gen_nmi_assert };
	for (auto generator : generators)
		generator(maincpu);
	// The second CPU gets the same kind of request to show that the flag is kept for each CPU.
	int_gen_irq0_hold(fastcpu);
	run_for(100 * US);
	EXPECT_EQ(core->irqs_taken, irqs);
	EXPECT_EQ(core->nmis_taken, nmis);
	for (const line_event &e : line_events)
		EXPECT_EQ(e.device, fastcpu);
	EXPECT_EQ(testcpu_get_state(fastcpu)->irqs_taken, 1u);

	// Enabling again, or a reset after another disable, brings them back.
	cpu_interrupt_enable(maincpu, 1);
	int_gen_irq0_hold(maincpu);
	run_for(100 * US);
	EXPECT_EQ(core->irqs_taken, irqs + 1);
	cpu_interrupt_enable(maincpu, 0);
	// Lets the pending clears go out first, so that they are over before the pulse is tried.
	run_for(100 * US);
	int_gen_nmi_pulse(maincpu);
	run_for(100 * US);
	EXPECT_EQ(core->nmis_taken, nmis);
	// Called directly in the form of a timer callback. It sets the enable flag again, while the
	// core's interrupt counts carry on.
	soft_reset(machine, nullptr, 0);
	int_gen_nmi_pulse(maincpu);
	run_for(100 * US);
	EXPECT_EQ(core->nmis_taken, nmis + 1);

	try
	{
		// nv1 is a device of this machine but not a CPU, so the call must end in a fatal error.
		cpu_interrupt_enable(cpu("nv1"), 1);
		FAIL() << "not a CPU";
	}
	catch (emu_fatalerror &err)
	{
		// Only the start of the message is compared, up to the opening bracket.
		EXPECT_NE(std::strstr(err.text(), "Fatal error: cpu_interrupt_enable() called for a CPU > position 7! ("),
		          nullptr);
	}
}

TEST_F(generic_fixture, PulseLastsTheShortestInstruction)
{
	boot();
	struct pulse_case
	{
		const char *  tag;
		int           vector;   // -1: the plain pulse
		attoseconds_t length;
	};
	// Plain: 2 cycles at divider 2 -> 4 core cycles of 2 us; at multiplier
	// 4 -> (2 + 3) / 4 = 1 cycle of 250 ns. With a vector: one core cycle.
	const pulse_case cases[] = { { "maincpu", -1, 8 * US }, { "fastcpu", -1, US / 4 },
		                         { "maincpu", 0x90, 2 * US }, { "fastcpu", 0x90, US / 4 } };
	for (const pulse_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.tag) + (c.vector < 0 ? " plain" : " vector"));
		running_device *device = cpu(c.tag);
		testcpu_state *core = testcpu_get_state(device);
		// Lets the device settle before the line writes and the interrupt count are sampled.
		run_for(20 * US);
		line_events.clear();
		const uint32_t irqs = core->irqs_taken;
		const attotime start = now();
		if (c.vector < 0)
			generic_pulse_irq_line(device, 0);
		else
			generic_pulse_irq_line_and_vector(device, 0, c.vector);
		// Longer than the longest pulse, 8 us, so both the assert and the clear fall inside.
		run_for(20 * US);

		ASSERT_EQ(line_events.size(), 2u);
		EXPECT_EQ(line_events[0].state, ASSERT_LINE);
		// The line goes up at the very time of the call; the pulse length is measured from there.
		EXPECT_EQ(attotime_compare(line_events[0].when, start), 0);
		EXPECT_EQ(line_events[1].state, CLEAR_LINE);
		EXPECT_EQ(attotime_compare(line_events[1].when, attotime_add(start, attotime_make(0, c.length))), 0);
		for (const line_event &e : line_events)
			EXPECT_EQ(e.device, device);
		// The core took the interrupt while the line was up, with its vector.
		EXPECT_EQ(core->irqs_taken, irqs + 1);
		// A plain pulse gives the core's default vector, 0x80.
		EXPECT_EQ(core->last_vector, c.vector < 0 ? 0x80 : c.vector);
		EXPECT_EQ(core->irq_state, 0);
	}
}

TEST_F(generic_fixture, HandlersInAnAddressSpace)
{
	boot();
	running_device *fastcpu = cpu("fastcpu");
	// The space belongs to the second CPU, so a handler that used the first CPU's flag would show
	// up below.
	address_space *space = device_get_space(fastcpu, 0);
	ASSERT_NE(space, nullptr);
	memory_install_handler8(space, 0x10, 0x10, 0, 0, interrupt_enable_read, "interrupt_enable_read",
	                        interrupt_enable_write, "interrupt_enable_write", 0);
	memory_install_handler8(space, 0x20, 0x20, 0, 0, watchdog_reset_read8, "watchdog_reset_read8",
	                        watchdog_reset_write8, "watchdog_reset_write8", 0);

	// The enable flag of the space's own CPU, index 1.
	EXPECT_EQ(memory_read_byte_8le(space, 0x10), 1);
	memory_write_byte_8le(space, 0x10, 0);
	EXPECT_EQ(memory_read_byte_8le(space, 0x10), 0);
	// The first CPU's flag keeps its value.
	EXPECT_EQ(machine->generic_machine_data->interrupt_enable[0], 1);
	int_gen_irq0_hold(fastcpu);
	run_for(100 * US);
	EXPECT_EQ(testcpu_get_state(fastcpu)->irqs_taken, 0u);
	memory_write_byte_8le(space, 0x10, 1);
	EXPECT_EQ(memory_read_byte_8le(space, 0x10), 1);

	// Watchdog reads give the unmapped value at every width.
	for (uint64_t unmap : { uint64_t(0), ~uint64_t(0) })
	{
		// All zeros and then all ones, so the result has to follow the space's own value, cut to
		// the width of the read.
		space->unmap = unmap;
		EXPECT_EQ(memory_read_byte_8le(space, 0x20), uint8_t(unmap));
		EXPECT_EQ(watchdog_reset_read16(space, 0, 0xffff), uint16_t(unmap));
		EXPECT_EQ(watchdog_reset_read32(space, 0, 0xffffffff), uint32_t(unmap));
	}
	// Writes return nothing to compare; here they only have to complete at each width.
	memory_write_byte_8le(space, 0x20, 0x55);
	watchdog_reset_write16(space, 0, 0x1234, 0xffff);
	watchdog_reset_write32(space, 0, 0x12345678, 0xffffffff);
}

TEST_F(generic_fixture, LedsAreNamedOutputs)
{
	make();
	set_led_status(machine, 3, 5);
	// Any nonzero status is stored as 1, so 5 reads back as 1.
	EXPECT_EQ(output_read_value("led3"), 1);
	set_led_status(machine, 3, 0);
	EXPECT_EQ(output_read_value("led3"), 0);
	output_exit(machine);   // the table is process-wide
}

} // namespace
