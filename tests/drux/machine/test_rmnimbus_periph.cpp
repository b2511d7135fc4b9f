// The Nimbus's 80186 peripheral block on a bare 80186 machine of its own:
// the interrupt controller's choice as a table of cases, the mask and
// re-evaluation rules, timers programmed by 80186 code and their interrupt
// periods, the timer control rules against the time base, and the DMA
// unit moved per DRQ.
#include "systest.h"

#include "nimbusrom.h"
#include "scsidisk.h"
#include "drux/devices/harddriv.h"
#include "drux/drivers/rmnimbus.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/scsibus.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuexec.h"
#include "emu/machine/er59256.h"
#include "emu/inputx.h"
#include "emu/machine/generic.h"
#include "emu/runloop.h"
#include "nimbusrom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// (id, time) of each write to the record port 0x100.
std::vector<std::pair<int, attotime>> records;

// Keeps the low byte as the id, with the emulated time of the write; the timer period test works
// from these pairs.
void record_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	records.emplace_back(data & 0xff, timer_current_time(space->machine));
}

// Fills in the device pointers of the driver state and allocates the timers before the
// peripherals' own start routine runs.
void block_start(running_machine *machine)
{
	rmnimbus_state *st = nimbus_get_state(machine);
	st->maincpu = machine_find_device(machine, "maincpu");
	st->scsibus = machine_find_device(machine, "scsibus");
	st->fdc = machine_find_device(machine, "wd2793");
	for (i186_timer_state &t : st->i186.timer)
	{
		t.int_timer = timer_alloc(machine, internal_timer_int, nullptr, __FILE__, __LINE__, "internal_timer_int");
		// Has no callback: it is only read for the time elapsed, while int_timer above fires at
		// the end of a count.
		t.time_timer = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "i186 stopwatch");
	}
	nimbus_periph_start(machine);
}

void block_reset(running_machine *machine)
{
	i186_reset_interrupt_controller(machine);
	nimbus_periph_reset_iou(machine);
	nimbus_periph_reset_link(machine);
}

const scsiconfig_table block_disks = { 1, { { 0, "harddisk0", SCSI_DEVICE_HARDDISK } } };
const scsibus_interface block_scsi = { &block_disks, nimbus_scsi_linechange };
const wd17xx_interface block_fdc = { DEVCB_LINE(nimbus_fdc_dden_r), DEVCB_LINE(nimbus_fdc_intrq_w),
	                                 DEVCB_LINE(nimbus_fdc_drq_w), { "floppy0", "floppy1", nullptr, nullptr } };
// clang-format off
const floppy_format block_floppy_formats[] = {
	FLOPPY_OPTION_PC_DSK
	FLOPPY_OPTIONS_DEFAULT_LIST };
// clang-format on
const floppy_config block_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_DSDD40, block_floppy_formats, 0 };

// clang-format off
ADDRESS_MAP_START(block_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(block_io, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0100, 0x0101) AM_WRITE(record_w)
	AM_RANGE(0x0092, 0x0093) AM_READWRITE_BITS(iou_r, iou_w, 8, 0x01)
	AM_RANGE(0x0400, 0x041f) AM_READWRITE_BITS(nimbus_disk_r, nimbus_disk_w, 8, 0x01)
	AM_RANGE(0xff00, 0xffff) AM_READWRITE(i186_internal_port_r, i186_internal_port_w)
ADDRESS_MAP_END
// clang-format on

uint32_t block_video_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

// RAM covers the whole megabyte, reset vector included, so tests can place code anywhere. The
// screen has nothing to draw.
MCONFIG_START(block_config)
	MCONFIG_DRIVER_DATA(rmnimbus_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i80186_get_info, NIMBUS_MAIN_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, block_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, block_io)
	MCONFIG_MACHINE_START(block_start)
	MCONFIG_MACHINE_RESET(block_reset)
	MCONFIG_SCSIBUS_ADD("scsibus", block_scsi)
	MCONFIG_HARDDISK_ADD("harddisk0")
	MCONFIG_WD17XX_ADD("wd2793", WD2793, block_fdc)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", block_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", block_floppy)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(64, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 63)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_VIDEO_UPDATE(block_video_update)
MCONFIG_END

const game_driver block_driver = make_test_driver("i186blk", block_config);

// A bare 80186 with the peripheral block and short ways into it. Tests either set registers
// directly with out and in, or load a program and let the CPU run it.
struct block_machine
{
	sys_machine sys;
	test_machine &tm = sys.harness();
	// records is shared by the whole file, so it is emptied once the machine is built and holds
	// only this machine's writes.
	explicit block_machine(const sys_setup &how = sys_setup()) : sys(&block_driver, how) { records.clear(); }
	rmnimbus_state *st() { return nimbus_get_state(tm); }
	address_space *io() { return device_get_space(tm.device("maincpu"), ADDRESS_SPACE_IO); }
	address_space *mem() { return device_get_space(tm.device("maincpu"), ADDRESS_SPACE_PROGRAM); }
	// Calls the block's handler directly, not through the CPU. The handler takes a word index:
	// port 0xff38 becomes 0x1c.
	void out(offs_t port, uint16_t data) { i186_internal_port_w(io(), (port - 0xff00) / 2, data, 0xffff); }
	uint16_t in(offs_t port) { return i186_internal_port_r(io(), (port - 0xff00) / 2, 0xffff); }
	// Fills only the attoseconds part, so us must stay below 1,000,000.
	void run_for_us(int64_t us) { sys.run_for(attotime_make(0, us * 1000000000000LL)); }
	// 80186 code at F000:0000, reached from the reset vector.
	void load_code(const std::string &body)
	{
		// Assembled at origin 0, because segment F000h with offset 0 is address 0xf0000, where the
		// bytes are stored.
		const std::vector<uint8_t> code = sys_assemble(ASM_X86_16, "cpu 186\nbits 16\n" + body, 0);
		ASSERT_FALSE(code.empty());
		for (size_t i = 0; i < code.size(); i++)
			memory_write_byte_16le(mem(), offs_t(0xf0000 + i), code[i]);
		const uint8_t jump[5] = { 0xea, 0x00, 0x00, 0x00, 0xf0 };
		for (int i = 0; i < 5; i++)
			memory_write_byte_16le(mem(), offs_t(0xffff0 + i), jump[i]);
	}
};

/* ----- the interrupt controller ----- */

struct choice_case
{
	const char *what;
	// Control register values: bit 3 masks the source and bits 0-2 give its priority, 0 being the
	// highest. 0x0f is masked, 0x02 is open at level 2.
	uint16_t timer, dma0, dma1, ext[4];
	uint8_t  priority_mask;
	// In in_service and request, bits 2 and 3 are the DMA channels and bits 4-7 INT0 to INT3. Bit
	// 0 of request stands for the timers, whose separate bits are in status.
	uint16_t in_service, request, status;
	// Bit 15 says an interrupt is waiting and the low bits give its type: 0x0a and 0x0b for DMA,
	// 0x0c to 0x0f for INT0 to INT3, and 0x08, 0x12 and 0x13 for the timers. In the row for order
	// at one level, request 0xc8 is DMA 1, INT2 and INT3; all have level 3, and DMA 1 wins with
	// 0x800b.
	uint16_t poll;   // 0: nothing signalled
};

// clang-format off
const choice_case choice_cases[] = {
	// what                                   tmr   dma0  dma1  INT0  INT1  INT2  INT3  pm in_srv request status poll
	{ "a masked source never wins",          0x0f, 0x0f, 0x0f,{0x08, 0x0f, 0x0f, 0x0f }, 7, 0x00, 0x0010, 0, 0 },
	{ "an unmasked one does",                0x0f, 0x0f, 0x0f,{0x00, 0x0f, 0x0f, 0x0f }, 7, 0x00, 0x0010, 0, 0x800c },
	{ "the order at one level",              0x03, 0x03, 0x03,{0x03, 0x03, 0x03, 0x03 }, 7, 0x00, 0x00c8, 0, 0x800b },
	{ "the lower level first",               0x05, 0x05, 0x05,{0x05, 0x05, 0x05, 0x02 }, 7, 0x00, 0x008c, 0, 0x800f },
	{ "priority mask 0 passes only level 0", 0x0f, 0x0f, 0x0f,{0x01, 0x00, 0x0f, 0x0f }, 0, 0x00, 0x0010, 0, 0 },
	{ "  a level-0 source under it",         0x0f, 0x0f, 0x0f,{0x01, 0x00, 0x0f, 0x0f }, 0, 0x00, 0x0030, 0, 0x800d },
	{ "in service at p blocks higher levels",0x0f, 0x0f, 0x0f,{0x02, 0x03, 0x0f, 0x0f }, 7, 0x10, 0x0020, 0, 0 },
	{ "  and later sources of level p",      0x0f, 0x0f, 0x0f,{0x02, 0x02, 0x0f, 0x0f }, 7, 0x10, 0x0020, 0, 0 },
	{ "  but not earlier ones of level p",   0x0f, 0x02, 0x0f,{0x02, 0x0f, 0x0f, 0x0f }, 7, 0x10, 0x0004, 0, 0x800a },
	{ "  nor lower levels",                  0x0f, 0x0f, 0x0f,{0x02, 0x01, 0x0f, 0x0f }, 7, 0x10, 0x0020, 0, 0x800d },
	{ "timers request through their status", 0x04, 0x0f, 0x0f,{0x0f, 0x0f, 0x0f, 0x0f }, 7, 0x00, 0x0000, 2, 0x8012 },
	{ "  timer 2",                           0x04, 0x0f, 0x0f,{0x0f, 0x0f, 0x0f, 0x0f }, 7, 0x00, 0x0000, 4, 0x8013 },
	{ "  a timer request bit alone is not",  0x04, 0x0f, 0x0f,{0x0f, 0x0f, 0x0f, 0x0f }, 7, 0x00, 0x0001, 0, 0 },
};
// clang-format on

TEST(NimbusI186, InterruptChoiceTable)
{
	for (const choice_case &c : choice_cases)
	{
		SCOPED_TRACE(c.what);
		// A new machine for each row, so no request or in-service bit carries over.
		block_machine m;
		i186_intr_state &intr = m.st()->i186.intr;
		intr.timer = c.timer;
		intr.dma[0] = c.dma0;
		intr.dma[1] = c.dma1;
		for (int n = 0; n < 4; n++)
			intr.ext[n] = c.ext[n];
		intr.priority_mask = c.priority_mask;
		intr.in_service = c.in_service;
		intr.request = c.request;
		intr.status = c.status;
		// Storing the fields above does not by itself make the controller choose, so the choice is
		// run here.
		i186_update_irq(m.tm);
		EXPECT_EQ(intr.poll_status, c.poll);
		EXPECT_EQ(intr.pending, c.poll != 0);
	}
}

TEST(NimbusI186, ImaskWriteReevaluatesAndAControlWriteDoesNot)
{
	block_machine m;
	i186_intr_state &intr = m.st()->i186.intr;
	// The request is latched even though the source is masked; unmasking later finds it waiting.
	external_int(m.tm, 0, 0x80);
	EXPECT_EQ(intr.request, 0x10);
	EXPECT_EQ(m.in(0xff26), 0) << "INT0 masked since reset";
	m.out(0xff38, 0x0000);   // I0CON: unmasked, priority 0
	EXPECT_EQ(m.in(0xff26), 0) << "a control write does not re-evaluate";
	// 0xed has the bits of the timers, both DMA channels and INT1 to INT3 set; bit 4, INT0, is
	// clear.
	EXPECT_EQ(m.in(0xff28), 0x00ed) << "IMASK gathers the MSK bits";
	m.out(0xff28, 0x00ed);   // INT0 unmasked
	// 0xff26 shows the choice without taking it, so the interrupt is still requested on the next
	// line. Reading 0xff24 below acknowledges it.
	EXPECT_EQ(m.in(0xff26), 0x800c);
	EXPECT_EQ(m.in(0xff2e), 0x10);

	// POLL acknowledges: in service, request gone, the type returned
	EXPECT_EQ(m.in(0xff24), 0x000c);
	EXPECT_EQ(intr.in_service, 0x10);
	EXPECT_EQ(intr.request, 0);
	EXPECT_EQ(intr.pending, 0);
	// Bit 15 makes this a nonspecific EOI, which names no source; INT0 is the only one in service
	// here.
	m.out(0xff22, 0x8000);   // EOI
	EXPECT_EQ(intr.in_service, 0);
}

TEST(NimbusI186, CascadeVectorsAndBadInterruptNumbers)
{
	block_machine m;
	m.out(0xff38, 0x20);   // INT0 cascade, priority 0
	m.out(0xff28, 0xed);
	external_int(m.tm, 0, 0x9c);
	// In cascade mode the acknowledge returns the vector the device passed with its request, 0x9c.
	EXPECT_EQ(i186_irq_acknowledge(m.tm.device("maincpu"), 0), 0x9c);
	m.out(0xff22, 0);
	m.out(0xff38, 0x00);   // fully nested: the type
	// The vector 0x80 given here must be ignored, since outside cascade mode INT0 has the fixed
	// type 0x0c.
	external_int(m.tm, 0, 0x80);
	m.out(0xff28, 0xed);
	EXPECT_EQ(i186_irq_acknowledge(m.tm.device("maincpu"), 0), 0x0c);

	m.tm.clear_log();
	// The inputs are numbered 0 to 3. A 4 is logged and leaves the requests as they were.
	external_int(m.tm, 4, 0x20);
	EXPECT_NE(m.tm.log_text().find("external_int() invalid external interupt no : 0x04"), std::string::npos);
	EXPECT_EQ(m.st()->i186.intr.request, 0);
}

/* ----- timers ----- */

TEST(NimbusI186, TimerControlRules)
{
	block_machine m;
	i186_timer_state &t = m.st()->i186.timer[0];
	m.out(0xff52, 1000);
	m.out(0xff56, 0xc001);   // EN with INH, CONT
	// The timer counts at 2 MHz, two ticks a microsecond.
	m.run_for_us(100);       // 200 ticks
	EXPECT_EQ(m.in(0xff50), 200);
	// EN changes only when INH is written along with it, so this write leaves the timer running
	// and the count goes on to 300.
	m.out(0xff56, 0x0001);   // EN = 0 without INH: still running
	EXPECT_TRUE(t.control & 0x8000);
	m.run_for_us(50);
	EXPECT_EQ(m.in(0xff50), 300);
	m.out(0xff56, 0x4001);   // stopped with INH
	EXPECT_FALSE(t.control & 0x8000);
	EXPECT_FALSE(t.control & 0x4000) << "INH is not stored";
	m.run_for_us(50);
	// Still the 300 it held when stopped: a stopped timer keeps its count.
	EXPECT_EQ(m.in(0xff50), 300);

	m.out(0xff50, 5);        // written while disabled
	m.run_for_us(50);
	EXPECT_EQ(m.in(0xff50), 5);
	m.out(0xff56, 0x8001);   // EN without INH: still stopped
	m.run_for_us(50);
	EXPECT_EQ(m.in(0xff50), 5);
	m.out(0xff56, 0xc001);
	m.run_for_us(10);
	// Counting resumes from the 5 written while stopped: 5 + 20 ticks.
	EXPECT_EQ(m.in(0xff50), 25);
	m.run_for_us(500);       // 1000 more ticks wrap at maxA
	// 25 + 1000 passes maxA, 1000, once and comes back to 25; the MC bit records that the maximum
	// was reached.
	EXPECT_EQ(m.in(0xff50), 25);
	EXPECT_TRUE(t.control & 0x20) << "MC";

	// maxA 0 counts 65,536 ticks
	i186_timer_state &t1 = m.st()->i186.timer[1];
	m.out(0xff58, 0);
	m.out(0xff5a, 0);
	// Adds the INT bit to EN, INH and CONT, so the interrupt timer is started.
	m.out(0xff5e, 0xe001);
	EXPECT_TRUE(timer_is_enabled(t1.int_timer));
	// 65,536 ticks at 2 MHz are 32.768 ms. No emulated time has passed since the control write, so
	// the remaining time must match exactly.
	EXPECT_EQ(attotime_compare(timer_remaining(t1.int_timer), attotime_make(0, 65536 * (ATTOSECONDS_PER_SECOND / 2000000))),
	          0);

	m.tm.clear_log();
	m.out(0xff66, 0x0008);   // prescaled: not modelled
	EXPECT_NE(m.tm.log_text().find("unsupported timer mode 0008"), std::string::npos);
}

// Timer 0 every 100 ticks and timer 1 every 65,536, through the CPU's
// acknowledge: each handler reports to port 0x100 and ends the interrupt.
const char *const timer_program = R"(
start:  cli
        xor ax, ax
        mov ds, ax
        mov ss, ax
        mov sp, 0x8000
        mov word [0x08*4], tick0
        mov word [0x08*4+2], 0xf000
        mov word [0x12*4], tick1
        mov word [0x12*4+2], 0xf000
        mov dx, 0xffa8          ; MPCS: the acknowledge goes to the block
        xor ax, ax
        out dx, ax
        mov dx, 0xff32          ; timers unmasked, priority 0
        out dx, ax
        mov dx, 0xff52
        mov ax, 100
        out dx, ax
        mov dx, 0xff56
        mov ax, 0xe001          ; EN INH INT CONT
        out dx, ax
        mov dx, 0xff5a
        xor ax, ax              ; maxA 0
        out dx, ax
        mov dx, 0xff5e
        mov ax, 0xe001
        out dx, ax
        sti
idle:   hlt
        jmp idle
tick0:  push ax
        push dx
        mov al, 0
        jmp report
tick1:  push ax
        push dx
        mov al, 1
report: mov dx, 0x100
        out dx, al
        mov dx, 0xff22
        mov ax, 0x8000
        out dx, ax
        pop dx
        pop ax
        iret
)";

TEST(NimbusI186, TimerInterruptsArriveAtTheirPeriods)
{
	block_machine m;
	m.load_code(timer_program);
	// 140 ms holds four periods of timer 1, which end at about 131 ms, and some 2,800 of timer 0.
	m.run_for_us(140000);
	// id is the byte each handler writes to port 0x100. at_least leaves room for the program's
	// start.
	const struct { int id; double period_us; size_t at_least; } timers[] = {
		{ 0, 50.0, 2000 },
		{ 1, 32768.0, 4 },
	};
	for (const auto &t : timers)
	{
		SCOPED_TRACE(t.id);
		std::vector<double> at;
		for (const auto &r : records)
			if (r.first == t.id)
				at.push_back(attotime_to_double(r.second) * 1e6);
		// Must stop the test here, as front and back need entries and the mean needs at least one
		// whole period.
		ASSERT_GE(at.size(), t.at_least);
		const double span = at.back() - at.front();
		// n records span n - 1 periods. With 2,000 records the tolerance is about 0.26
		// microseconds; with four it is about 6.9.
		const double periods = double(at.size() - 1);
		// the latency differs from one interrupt to the next (one timer's
		// handler delays the other's), the periods do not: within half a
		// tick over the run, less the latencies at its two ends
		EXPECT_NEAR(span / periods, t.period_us, 0.25 + 20.0 / periods);
		// The mean alone could hide a lost interrupt. A single missed tick of timer 0 makes a gap
		// of 100 instead of 50, outside the 40 allowed.
		for (size_t i = 1; i < at.size(); i++)
			ASSERT_NEAR(at[i] - at[i - 1], t.period_us, 40.0) << i;
	}
}

/* ----- DMA ----- */

TEST(NimbusI186, DrqMovesOneUnitOnlyWhileTheChannelRuns)
{
	block_machine m;
	i186_dma_state &d = m.st()->i186.dma[1];
	// Two different bytes, so that a unit moved twice or out of order shows in the destination.
	memory_write_byte_16le(m.mem(), 0x1000, 0x5a);
	memory_write_byte_16le(m.mem(), 0x1001, 0xa5);
	// Source low and high, destination low and high, then the count. They are set before the
	// control word that could start the channel.
	m.out(0xffd0, 0x1000);
	m.out(0xffd2, 0x0000);
	m.out(0xffd4, 0x2000);
	m.out(0xffd6, 0x0000);
	m.out(0xffd8, 2);
	m.out(0xffda, 0xb700);   // memory to memory, both increment, TC, INT; not started
	EXPECT_EQ(d.control & 2, 0);
	// The request comes while the channel is stopped: nothing may move or count down, and it is
	// logged.
	i186_drq(m.tm, 1);
	EXPECT_EQ(memory_read_byte_16le(m.mem(), 0x2000), 0);
	EXPECT_EQ(d.count, 2);
	EXPECT_NE(m.tm.log_text().find("drq1 with dma channel stopped"), std::string::npos);

	m.out(0xffda, 0xb702);   // ST without CHG: kept clear
	EXPECT_EQ(d.control & 2, 0);
	m.out(0xffda, 0xb706);   // ST with CHG
	EXPECT_EQ(d.control, 0xb702) << "CHG is not stored";
	// The control word has bit 0 clear, so a unit is one byte: the count goes from 2 to 1 and the
	// destination from 0x2000 to 0x2001.
	i186_drq(m.tm, 1);
	EXPECT_EQ(memory_read_byte_16le(m.mem(), 0x2000), 0x5a);
	EXPECT_EQ(d.count, 1);
	EXPECT_EQ(d.dest, 0x2001u);
	i186_drq(m.tm, 1);
	EXPECT_EQ(memory_read_byte_16le(m.mem(), 0x2001), 0xa5);
	EXPECT_EQ(d.control & 2, 0) << "TC stops the channel at count 0";
	// Bit 3 is DMA channel 1's request, raised because the control word's INT bit is set.
	EXPECT_EQ(m.st()->i186.intr.request & 0x08, 0x08);
	// The count has run out and the channel is stopped, so a further DRQ must leave the next
	// destination byte alone.
	i186_drq(m.tm, 1);
	EXPECT_EQ(memory_read_byte_16le(m.mem(), 0x2002), 0);
}

/* ----- the disk ports ----- */

TEST(NimbusDisks, BlockOfAScsiDiskThroughTheBus)
{
	temp_dir dir;
	make_scsidisk(dir / "disk.chd");
	sys_setup how;
	how.media = { { "harddisk", "disk.chd", dir.read("disk.chd") } };
	block_machine m(how);
	m.load_code(kNimbusScsiReadProgram);
	m.run_for_us(20000);
	// The program sets this flag at its end. It is checked first because the status, message and
	// data mean nothing before then.
	ASSERT_EQ(memory_read_byte_16le(m.mem(), 0x1ff2), 1) << "the program did not finish";
	EXPECT_EQ(memory_read_byte_16le(m.mem(), 0x1ff0), 0) << "GOOD";
	EXPECT_EQ(memory_read_byte_16le(m.mem(), 0x1ff1), 0) << "COMMAND COMPLETE";
	// The data must match the pattern of block 5, so reading a different block fails too.
	for (int i = 0; i < SCSIDISK_BLOCK_BYTES; i++)
		ASSERT_EQ(memory_read_byte_16le(m.mem(), offs_t(0x2000 + i)), scsidisk_pattern(5, i)) << i;
	EXPECT_EQ(memory_read_byte_16le(m.mem(), 0x2000 + SCSIDISK_BLOCK_BYTES), 0) << "one block only";
}

// Sector 3 of track 0 read into 0000:3000 through the WD2793, the drive
// selected by SELECT; the last status at 0x1FF3.
const char *const floppy_program = R"(
start:  cli
        xor ax, ax
        mov ds, ax
        mov es, ax
        mov ss, ax
        mov sp, 0x8000
        mov dx, 0x400
        mov al, SELECT
        out dx, al
        mov dx, 0x40c
        mov al, 3
        out dx, al
        mov dx, 0x408
        mov al, 0x80            ; read sector
        out dx, al
        mov di, 0x3000
poll:   mov dx, 0x408
        in al, dx
        test al, 0x02
        jnz take
        test al, 0x01
        jnz poll
        mov [0x1ff3], al
        mov byte [0x1ff4], 1
idle:   hlt
        jmp idle
take:   mov dx, 0x40e
        in al, dx
        stosb
        jmp poll
)";

// Depends on both sector and position, so a wrong sector or a shifted read is noticed. Sector 3
// has index 2 and starts with 2 * 7 + 1 = 15.
uint8_t floppy_pattern(int sector_index, int i) { return uint8_t(sector_index * 7 + i * 5 + 1); }

TEST(NimbusDisks, SectorThroughTheWd2793AndTheDriveSelect)
{
	// a 360K sector dump: 40 tracks, 2 sides, 9 sectors of 512 bytes
	std::string image(40 * 2 * 9 * 512, '\0');
	// Sectors lie one after another in the dump, so i / 512 is the index and i % 512 the place
	// within the sector.
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char(floppy_pattern(int(i / 512), int(i % 512)));
	// clang-format off
	const struct { int select; bool read; } cases[] = {
		{ 0x01, true },    // drive 0
		{ 0x03, true },    // two select bits: drive 0
		{ 0x00, true },    // none: drive 0
		{ 0x02, false },   // drive 1, empty
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.select);
		sys_setup how;
		// Only the first drive gets a disk; the case that selects drive 1 therefore finds none.
		how.media = { { "flop1", "disk.dsk", image } };
		block_machine m(how);
		std::string source = floppy_program;
		// Puts the select value into the source text before assembly, so each case runs its own
		// program. The word occurs once in it.
		source.replace(source.find("SELECT"), 6, std::to_string(c.select));
		m.load_code(source);
		m.run_for_us(200000);
		ASSERT_EQ(memory_read_byte_16le(m.mem(), 0x1ff4), 1) << "the program did not finish";
		const uint8_t status = memory_read_byte_16le(m.mem(), 0x1ff3);
		if (c.read)
		{
			// 0x9c gathers the WD2793's not ready, record not found, CRC error and lost data bits.
			EXPECT_EQ(status & 0x9c, 0) << std::hex << int(status);
			for (int i = 0; i < 512; i++)
				ASSERT_EQ(memory_read_byte_16le(m.mem(), offs_t(0x3000 + i)), floppy_pattern(2, i)) << i;
		}
		else
		{
			EXPECT_EQ(status & 0x80, 0x80) << "not ready";
			// With no disk the program sees no data request, so its buffer stays as it was.
			EXPECT_EQ(memory_read_byte_16le(m.mem(), 0x3000), 0);
		}
	}
}

/* ----- the IOU side, on the Nimbus ----- */

// The 8031's EEPROM routines on P1 (CLK bit 0, DI bit 1, DO bit 2, CS
// bit 3): the 16 words read into its internal RAM at 50h (high byte
// first), word 5 set to 1234h unless it holds that already and read back
// to 70h; then each byte n from the 80186 answered with the byte at 50h + n.
const char *const iou_eeprom_program = R"(
	.org 0
start:	mov sp,#0x20
	mov r0,#0x50
	mov r7,#0
rall:	mov a,r7
	acall readword
	mov a,r4
	mov @r0,a
	inc r0
	mov a,r5
	mov @r0,a
	inc r0
	inc r7
	cjne r7,#16,rall
	mov a,#5
	acall readword
	cjne r4,#0x12,dowrite
	cjne r5,#0x34,dowrite
	sjmp check
dowrite: mov a,#0x30
	acall command
	acall deselect
	mov r4,#0x12
	mov r5,#0x34
	mov a,#5
	acall writeword
check:	mov a,#5
	acall readword
	mov a,r4
	mov @r0,a
	inc r0
	mov a,r5
	mov @r0,a
poll:	mov dptr,#0x0001
	movx a,@dptr
	anl a,#0x02
	jz poll
	mov dptr,#0x0000
	movx a,@dptr
	add a,#0x50
	mov r0,a
	mov a,@r0
	movx @dptr,a
	sjmp poll

; one bit from C on a rising clock edge, CS held; P1.2 kept high to
; read DO
sendbit: mov a,#0x0c
	jnc sb0
	mov a,#0x0e
sb0:	mov p1,a
	orl a,#0x01
	mov p1,a
	ret
sendbyte: mov r2,#8
sbl:	rlc a
	mov r3,a
	acall sendbit
	mov a,r3
	djnz r2,sbl
	ret
deselect: mov p1,#0x04
	ret
; the start bit and the command in A
command: mov r3,a
	acall deselect
	setb c
	acall sendbit
	mov a,r3
	acall sendbyte
	ret
; the word at address A into r4:r5
readword: orl a,#0x80
	acall command
	mov r2,#16
rwl:	clr c
	acall sendbit
	mov a,p1
	anl a,#0x04
	add a,#0xff
	mov a,r5
	rlc a
	mov r5,a
	mov a,r4
	rlc a
	mov r4,a
	djnz r2,rwl
	acall deselect
	ret
; r4:r5 to the word at address A
writeword: orl a,#0x40
	acall command
	mov a,r4
	acall sendbyte
	mov a,r5
	acall sendbyte
	acall deselect
	ret
)";

// Bytes 0-33 sent to the 8031 through 0x0C0, each answer taken back once
// 0x0C2 bit 2 says one is waiting, to 1000:0100 on.
const char *const link_body = R"(
	mov si, 0x100
	xor bl, bl
.next:	mov dx, 0xc0
	mov al, bl
	out dx, al
	mov dx, 0xc2
.wait:	in al, dx
	test al, 0x04
	jz .wait
	mov dx, 0xc0
	in al, dx
	mov [si], al
	inc si
	inc bl
	cmp bl, 34
	jb .next
)";

// Word n of the 8031's answers, high byte first.
uint16_t link_word(sys_machine &m, int n)
{
	// The answers start at 1000:0100, which is address 0x10100. Words 0 to 15 are the first dump;
	// word 16 is the last pair of the 34 bytes, word 5 read back.
	return uint16_t(sys_peek(m, offs_t(0x10100 + 2 * n)) << 8 | sys_peek(m, offs_t(0x10101 + 2 * n)));
}

TEST(NimbusIou, LinkByteAndTheEepromThroughTheIouProgram)
{
	sys_setup how;
	how.roms = nimbus_roms(sys_assemble(ASM_X86_16, nimbus_bios_source(link_body)),
	                       sys_assemble(ASM_AS31, iou_eeprom_program));
	sys_machine m("nimbus", how);
	// Nothing is compared until the BIOS program reports its end, as the answers arrive one at a
	// time over the link.
	ASSERT_TRUE(sys_run_to_status(m, kNimbusStatus, 2)) << m.log();
	EXPECT_EQ(sys_peek(m, kNimbusStatus), 0);
	const uint16_t defaults[16] = { 0x0280, 0x017f, 0xe822, 0x8129, 0x0329, 0, 0, 0, 0, 0, 0, 0, 0,
	                                0x8796, 0x2025, 0xb9e6 };
	// Word 5 is still 0 here, since the 8031 copies all 16 words to its RAM before it writes the
	// new value.
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(link_word(m, i), defaults[i]) << "word " << i;
	EXPECT_EQ(link_word(m, 16), 0x1234) << "written and read back";

	// Clears the answers of the first run, so the checks below cannot pass on old bytes.
	for (offs_t a = 0x10100; a < 0x10100 + 34; a++)
		sys_poke(m, a, 0);
	soft_reset(m, nullptr, 0);
	ASSERT_TRUE(sys_run_to_status(m, kNimbusStatus, 2));
	// The dump is taken before any write, so 0x1234 in it can only come from the earlier run. The
	// 8031 then finds the value present and skips the write.
	EXPECT_EQ(link_word(m, 5), 0x1234) << "the word survives a soft reset";
	EXPECT_EQ(link_word(m, 0), 0x0280) << "and so do the others";
	EXPECT_EQ(link_word(m, 16), 0x1234);
}

/* ----- sound ----- */

// OKI ADPCM: 4-bit codes of a 12-bit signal, each the nearest a decoder
// following the same steps reaches.
std::vector<uint8_t> adpcm_encode(const std::vector<int> &signal)
{
	// Step sizes by index, each about a tenth larger than the one before.
	static const int steps[49] = { 16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,  45,   50,   55,   60,   66,  73,
	                               80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209, 230,  253,  279,  307,  337,
	                               371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552 };
	// Change of index for a code's three magnitude bits: small codes shrink the step slowly, large
	// ones raise it fast.
	static const int adjust[8] = { -1, -1, -1, -1, 2, 4, 6, 8 };
	std::vector<uint8_t> codes;
	// The state a decoder would have, starting from rest. For targets 0 and 505, code 0 gives 2;
	// then code 7 adds 2 + 4 + 8 + 16 = 30, giving 32 and index 8, where the step is 34.
	int value = 0, index = 0;
	for (int target : signal)
	{
		const int step = steps[index];
		int best = 0, best_value = 0;
		// Tries all 16 codes and keeps the nearest. The comparison is strict, so a tie keeps the
		// earlier code.
		for (int code = 0; code < 16; code++)
		{
			// The eighth of a step is added for each code, so even code 0 moves the value.
			int diff = step / 8;
			if (code & 1) diff += step / 4;
			if (code & 2) diff += step / 2;
			if (code & 4) diff += step;
			int v = (code & 8) ? value - diff : value + diff;
			// Held to the signed 12-bit range before comparing, so the error measured is that of
			// the limited output.
			v = v > 2047 ? 2047 : v < -2048 ? -2048 : v;
			if (code == 0 || std::abs(v - target) < std::abs(best_value - target))
			{
				best = code;
				best_value = v;
			}
		}
		codes.push_back(uint8_t(best));
		// Goes on from the decoded value and not the target; otherwise the errors would add up
		// unseen in the decoder.
		value = best_value;
		index += adjust[best & 7];
		index = index < 0 ? 0 : index > 48 ? 48 : index;
	}
	return codes;
}

// The MSM5205's clock interrupt (INT0, vector 84h in cascade mode, IOU bit
// 2) feeds it the next code through AY-3-8910 port A; the codes follow the
// routines, one a byte. Done when [0x200] is set.
std::string sound_body()
{
	// The vector, the controller and the AY are set up before the IOU write lets the chip
	// interrupt, and interrupts are enabled last. Port A stays selected, so the handler needs only
	// one write for each code. The loop then waits for the flag that the handler sets after the
	// last code.
	return R"(
	xor ax, ax
	mov es, ax
	mov word [es:0x84*4], feed
	mov word [es:0x84*4+2], 0xf000
	mov dx, 0xffa8          ; MPCS: the acknowledge goes to the block
	out dx, ax
	mov dx, 0xff38          ; INT0: cascade, priority 0
	mov ax, 0x20
	out dx, ax
	mov dx, 0xff28
	mov ax, 0xed
	out dx, ax
	mov word [0x202], codes
	mov byte [0x200], 0
	mov dx, 0xe0            ; AY port B: play mode 5 (divide by 48, 4 bits)
	mov al, 15
	out dx, al
	mov dx, 0xe2
	mov al, 5
	out dx, al
	mov dx, 0xe0            ; AY register 7: both ports out, no tones
	mov al, 7
	out dx, al
	mov dx, 0xe2
	mov al, 0xff
	out dx, al
	mov dx, 0xe0
	mov al, 14              ; port A from here on
	out dx, al
	mov dx, 0x92            ; IOU: the MSM5205 runs and interrupts
	mov al, 0x04
	out dx, al
	sti
.wait:	cmp byte [0x200], 0
	je .wait
	cli
)";
}

std::string sound_routines(const std::vector<uint8_t> &codes)
{
	std::ostringstream out;
	// Each interrupt sends one code and moves the pointer at [0x202] on. Once it reaches codes_end
	// the handler sends nothing more and sets [0x200]. Both paths end the interrupt, since without
	// the EOI INT0 would stay in service and block the next one.
	out << R"(
feed:	push ax
	push dx
	push si
	mov si, [0x202]
	cmp si, codes_end
	jb .next
	mov byte [0x200], 1
	jmp .eoi
.next:	cs lodsb
	mov [0x202], si
	mov dx, 0xe2
	out dx, al
.eoi:	mov dx, 0xff22
	mov ax, 0x8000
	out dx, ax
	pop si
	pop dx
	pop ax
	iret
codes:
)";
	// Writes 32 codes to a line. With no codes the two labels coincide, and the first interrupt
	// already reports the end.
	for (size_t i = 0; i < codes.size(); i += 32)
	{
		out << "\tdb ";
		for (size_t j = i; j < codes.size() && j < i + 32; j++)
			out << (j > i ? "," : "") << int(codes[j]);
		out << "\n";
	}
	out << "codes_end:\n";
	return out.str();
}

TEST(NimbusSound, AdpcmThroughTheAyPortsAtEightThousandSamples)
{
	// 8,000 samples a second give about 18.3 samples to a cycle. The amplitude of 1500 used below
	// stays within the 12-bit range.
	constexpr double tone = 437.5;
	std::vector<int> signal;
	for (int n = 0; n < 8000; n++)
		signal.push_back(int(std::lround(1500.0 * std::sin(2 * M_PI * tone * n / 8000.0))));
	sys_setup how;
	how.roms = nimbus_roms(sys_assemble(ASM_X86_16, nimbus_bios_source(sound_body(), sound_routines(adpcm_encode(signal)))),
	                       sys_assemble(ASM_AS31, nimbus_iou_echo_source()));
	// Keeps the sound output, which the checks at the end measure.
	how.record = true;
	sys_machine m("nimbus", how);
	ASSERT_TRUE(sys_run_to_status(m, kNimbusStatus, 3)) << "the codes did not run out";
	const attotime took = m.now();
	// the status is seen at the next frame's end
	EXPECT_NEAR(attotime_to_double(took), 1.0, 0.15) << "8,000 codes a second";
	const int rate = m.sample_rate();
	std::vector<int16_t> played;   // the left channel from 0.2 s to 0.8 s
	// Samples come in left and right pairs, so i starts on an even index and moves by 2. Leaving
	// out the first and last 0.2 s avoids the start and the end of the tone.
	for (size_t i = size_t(rate / 5) * 2; i + 1 < m.samples().size() && i < size_t(rate * 4 / 5) * 2; i += 2)
		played.push_back(m.samples()[i]);
	// 0.6 s is expected; a recording shorter than half a second fails here, before any frequency
	// is measured.
	ASSERT_GT(played.size(), size_t(rate / 2));
	EXPECT_NEAR(sys_tone_frequency(played, rate), tone, tone / 100);
	// The level check keeps a faint tone of the right pitch from passing.
	EXPECT_GT(sys_tone_level(played), 1000.0);
}

/* ----- reset state, gates and bad input, on the Nimbus ----- */

sys_setup idle_nimbus()
{
	// The BIOS program has no body of its own, so the tests that use it can set device state by
	// hand.
	sys_setup how;
	how.roms = nimbus_roms(sys_assemble(ASM_X86_16, nimbus_bios_source("")), sys_assemble(ASM_AS31, nimbus_iou_echo_source()));
	return how;
}

TEST(NimbusPeripherals, KeyboardScanQueuesOnlyChanges)
{
	sys_machine m("nimbus", idle_nimbus());
	rmnimbus_state *st = nimbus_get_state(m);
	running_device *sio = m.harness().device("z80sio");
	// Keys read 0 when held, so 0xff is a row with none.
	for (uint8_t row : st->keyboard.keyrows)
		EXPECT_EQ(row, 0xff);
	m.run_frames(3);
	EXPECT_EQ(sio_serial_receive(sio, 0), -1) << "no key held: the first scans queue nothing";
	m.press(ITEM_ID_Q);   // KEY2 bit 0
	m.run_frames(2);
	m.press(ITEM_ID_Q, false);
	m.run_frames(2);
	// Read before channel A, to show that it neither returns the waiting codes nor removes them.
	EXPECT_EQ(sio_serial_receive(sio, 1), -1) << "channel B has no keyboard";
	// The code is the row times 8 plus the bit, 2 * 8 + 0 = 0x10; a release sets bit 7.
	EXPECT_EQ(sio_serial_receive(sio, 0), 0x10) << "pressed";
	EXPECT_EQ(sio_serial_receive(sio, 0), 0x90) << "released";
	EXPECT_EQ(sio_serial_receive(sio, 0), -1);

	// 32 changes between two reads wrap the queue: it reads as empty
	for (int row = 0; row < 4; row++)
		st->keyboard.keyrows[row] = 0x00;
	// No key is held, so the rows read 0xff against the recorded 0x00. Each of the four rows
	// differs in 8 bits, which makes 32 changes in one scan.
	keyscan_callback(m, nullptr, 0);
	EXPECT_EQ(sio_serial_receive(sio, 0), -1);
}

TEST(NimbusPeripherals, DiskInterruptsNeedIouBitZero)
{
	sys_machine m("nimbus", idle_nimbus());
	rmnimbus_state *st = nimbus_get_state(m);
	i186_intr_state &intr = st->i186.intr;
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	// Writes the EOI register, 0xff22, by its word index.
	auto eoi = [&] { i186_internal_port_w(io, 0x22 / 2, 0x8000, 0xffff); };

	// Bit 0 clear closes the gate, so the rising line must leave no trace for a later EOI to find.
	st->iou_reg092 = 0x00;
	nimbus_drives_intrq(m, 1);
	EXPECT_EQ(st->nimbus_drives.int_ff, 0) << "not recorded";
	EXPECT_EQ(intr.request & 0x10, 0) << "not signalled";
	eoi();
	EXPECT_EQ(intr.request & 0x10, 0) << "and not raised again by EOI";

	st->iou_reg092 = 0x01;
	nimbus_drives_intrq(m, 1);
	EXPECT_EQ(st->nimbus_drives.int_ff, 1);
	EXPECT_EQ(intr.request & 0x10, 0x10);
	// Removes the request by hand while the disk line stays high, so the bit seen after the EOI
	// must have been raised by it.
	intr.request = 0;
	eoi();
	EXPECT_EQ(intr.request & 0x10, 0x10) << "EOI raises a line still high again";
	EXPECT_EQ(st->nimbus_drives.int_ff, 0);
}

TEST(NimbusPeripherals, ScsiDataReadWithReqNegatedLeavesAck)
{
	sys_machine m("nimbus", idle_nimbus());
	running_device *bus = m.harness().device("scsibus");
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	// Bus lines are active low: 1 means negated. The test depends on REQ being idle.
	ASSERT_EQ(scsibus_get_line(bus, SCSI_LINE_REQ), 1);
	// Reads and then writes the data port at 0x418; with REQ asserted, either access could take
	// part in a handshake.
	nimbus_disk_r(io, (0x418 - 0x400) / 2);
	nimbus_disk_w(io, (0x418 - 0x400) / 2, 0x55);
	// A millisecond is far longer than the bus delay, so an ACK change still on its way would have
	// arrived.
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(scsibus_get_line(bus, SCSI_LINE_ACK), 1) << "ACK left alone";
	EXPECT_EQ(nimbus_disk_r(io, (0x410 - 0x400) / 2) & 0xf0, 0) << "REQ, C/D, I/O and BSY negated";
}

// REQ rising with ACK clear raises ACK, which reaches the bus 90 ns later
// (the bus's delay), not at once.
TEST(NimbusPeripherals, ScsiAckFollowsReqOnTheBusLater)
{
	sys_machine m("nimbus", idle_nimbus());
	running_device *bus = m.harness().device("scsibus");
	const attotime microsecond = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000);
	// ACK is asserted first and given time to settle, so the later change to 1 can be seen.
	scsibus_set_line(bus, SCSI_LINE_ACK, 0);
	m.run_for(microsecond);
	ASSERT_EQ(scsibus_get_line(bus, SCSI_LINE_ACK), 0);
	// Calls the line-change callback directly, as the bus would, so no disk or command is needed.
	nimbus_scsi_linechange(bus, SCSI_LINE_REQ, 1);
	EXPECT_EQ(scsibus_get_line(bus, SCSI_LINE_ACK), 0) << "not at once";
	m.run_for(microsecond);
	EXPECT_EQ(scsibus_get_line(bus, SCSI_LINE_ACK), 1);
}

TEST(NimbusPeripherals, MouseQuadratureAndItsInterrupts)
{
	sys_machine m("nimbus", idle_nimbus());
	rmnimbus_state *st = nimbus_get_state(m);
	nimbus_mouse_state &mouse = st->nimbus_mouse;
	// The default of 1 is returned if the port does not exist, so a missing port fails here and
	// does not pass for an axis at 0.
	ASSERT_EQ(input_port_read_by_tag_or_default(m, "mousex", 1), 0u);
	ASSERT_EQ(input_port_read_by_tag_or_default(m, "mousey", 1), 0u);
	// The axes read 0: a previous reading above it is a step down (255
	// too: a plain unsigned comparison). Phase levels A ^ B: 0 -> 1,
	// 1 -> 0, 3 -> 0; X takes port A bit 6 on top, Y bit 7.
	// clang-format off
	const struct {
		// Start phases, previous readings and interrupt states, then the two register values, then
		// the expected phases, vector and low bits. In the first row 255 to 0 steps X down from
		// phase 0 to 3, whose level 0 is inverted by port A bit 6 to 1. That differs from ix, so X
		// interrupts. In the interrupt rows the idle axis is preset to its own level and stays
		// quiet.
		uint8_t xc0, yc0, px, py, ix, iy, iou, porta, xc, yc; const char *vector; uint8_t low;
	} cases[] = {
		// xc0 yc0  px  py ix iy  iou  porta  xc yc  vector
		{  0,  0, 255,  0, 0, 1, 0x08, 0x40,  3, 0, "vector 8A", 0 },
		{  0,  0,   1,  0, 0, 1, 0x08, 0x00,  3, 0, nullptr,     0 },
		{  2,  0,   1,  0, 0, 1, 0x08, 0x40,  1, 0, "vector 8B", 0 },
		{  0,  0,   0,  1, 1, 0, 0x08, 0x80,  0, 3, "vector 89", 0 },
		{  0,  2,   0,  1, 1, 0, 0x08, 0x00,  0, 1, nullptr,     0 },
		// without IOU bit 3: bit 3 A(x), bit 2 !A(x), bit 1 !A(y), bit 0 A(y)
		{  2,  0,   1,  0, 0, 0, 0x00, 0x40,  1, 0, nullptr,     0x0a },
		{  0,  2,   1,  1, 0, 0, 0x00, 0xc0,  3, 1, nullptr,     0x05 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "phases " << int(c.xc0) << "," << int(c.yc0) << " from " << int(c.px) << ","
		                                << int(c.py) << " iou " << int(c.iou));
		mouse.xc = c.xc0;
		mouse.yc = c.yc0;
		mouse.mouse_px = c.px;
		mouse.mouse_py = c.py;
		mouse.intstate_x = c.ix;
		mouse.intstate_y = c.iy;
		st->iou_reg092 = c.iou;
		st->ay8910_a = c.porta;
		m.clear_log();
		// One direct call makes one step, with no timer involved.
		mouse_callback(m, nullptr, 0);
		EXPECT_EQ(mouse.xc, c.xc);
		EXPECT_EQ(mouse.yc, c.yc);
		const std::string log = m.log();
		const size_t first = log.find("generating external int");
		if (c.vector != nullptr)
		{
			EXPECT_NE(log.find(c.vector), std::string::npos) << log;
			// Searches on from the first message, so a second interrupt in the same step is
			// caught.
			EXPECT_EQ(log.find("generating external int", first + 1), std::string::npos) << "one interrupt: " << log;
		}
		else
		{
			EXPECT_EQ(first, std::string::npos) << log;
		}
		// The table holds 0 in low for rows with IOU bit 3 set, where it is not an expected value.
		if (!(c.iou & 0x08))
		{
			EXPECT_EQ(mouse.reg0a4 & 0x0f, c.low);
		}
		EXPECT_EQ(mouse.reg0a4 & 0xc0, 0xc0);
	}
}

TEST(NimbusPeripherals, BadDiskImagesAndEepromFiles)
{
	temp_dir dir;
	// The runs below are separate processes that look for the ROMs in this directory.
	sys_write_rom_set(dir, "nimbus", idle_nimbus().roms);
	make_scsidisk(dir / "disk.chd");
	const std::string whole = dir.read("disk.chd");
	ASSERT_TRUE(dir.write("empty.chd", ""));
	// Only the first 200 bytes of a good image, so the file begins correctly but cannot be read in
	// full.
	ASSERT_TRUE(dir.write("cut.chd", whole.substr(0, 200)));
	ASSERT_TRUE(dir.write("short.hd", std::string(100, '\0')));
	// clang-format off
	const struct { const char *args; bool runs; const char *text; } runs[] = {
		{ "-hard1 disk.chd",  true,  nullptr },
		{ "-hard1 empty.chd", false, "load (empty.chd) failed" },
		{ "-hard2 cut.chd",   false, "load (cut.chd) failed" },
		{ "-hard4 short.hd",  false, "load (short.hd) failed" },
	};
	// clang-format on
	for (const auto &r : runs)
	{
		SCOPED_TRACE(r.args);
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("nimbus -rompath . ") + r.args +
		                                                 " -video none -nothrottle -seconds_to_run 1", &status);
		// A process ended by a signal fails here even where a refusal is expected: a bad image
		// must lead to an orderly exit.
		EXPECT_TRUE(WIFEXITED(status)) << out;
		EXPECT_EQ(WEXITSTATUS(status) == 0, r.runs) << out;
		if (r.text != nullptr)
		{
			EXPECT_NE(out.find(r.text), std::string::npos) << out;
		}
	}

	// the EEPROM's contents file: 32 bytes loaded, shorter refused (the
	// defaults), longer loaded from its first 32
	// clang-format off
	const struct { size_t size; uint16_t word0; const char *line; } files[] = {
		{ 32,   0x0104, nullptr },
		{ 0,    0x0280, "shorter" },
		{ 31,   0x0280, "shorter" },
		{ 33,   0x0104, "longer" },
		{ 4096, 0x0104, "longer" },
	};
	// clang-format on
	for (const auto &f : files)
	{
		SCOPED_TRACE(f.size);
		sys_setup how = idle_nimbus();
		std::string bytes(f.size, '\0');
		// The first two bytes are 1 and 4, which the high-byte-first EEPROM words turn into
		// 0x0104; the default word 0 is 0x0280, so the two sources can be told apart.
		for (size_t i = 0; i < f.size; i++)
			bytes[i] = char(i * 3 + 1);
		how.files["nimbus.nv"] = bytes;
		how.before = [](test_machine &tm) { nvram_load(tm); };   // as the run loop does before its reset
		sys_machine m("nimbus", how);
		EXPECT_EQ(er59256_word(m.harness().device("er59256"), 0), f.word0);
		if (f.line != nullptr)
		{
			// The log must name the wrong length in both directions, even for the longer files
			// that are still loaded.
			EXPECT_NE(m.log().find(f.line), std::string::npos) << m.log();
		}
	}
}

} // namespace
