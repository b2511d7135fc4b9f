// archimds.cpp - the Archimedes' MEMC, IOC and VIDC.
#include "drux/machine/archimds.h"

#include "drux/machine/wd17xx.h"
#include "emu/cpu/arm/arm.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

#include <cstring>

#define ARCHIMEDES_TIMER_CLOCK 2000000
// The logical address space is 32 MB, which is 8192 pages of the smallest size, 4 KB.
#define ARCHIMEDES_LOGICAL_END 0x2000000

// Indexes into arc.ioc, taken from the low five bits of the word offset. From 16 on each timer has
// four registers: low byte, high byte, go and latch.
enum
{
	IOC_CONTROL = 0,
	IOC_KEYBOARD = 1,
	IOC_IRQ_STATUS_A = 4,
	IOC_IRQ_CLEAR = 5,
	IOC_IRQ_MASK_A = 6,
	IOC_IRQ_STATUS_B = 8,
	IOC_IRQ_MASK_B = 10,
	IOC_FIQ_STATUS = 12,
	IOC_FIQ_MASK = 14,
	IOC_TIMER0 = 16
};

enum
{
	IRQA_VBLANK = 0x08,
	IRQA_TIMER0 = 0x20,
	IRQA_TIMER1 = 0x40,
	IRQB_SOUND = 0x02,
	IRQB_KEYBOARD = 0x40,
	FIQ_FLOPPY_DRQ = 0x01,
	FIQ_FLOPPY_IRQ = 0x02
};

// Kept outside arc because the start routine clears that. It must point at the RAM before
// archimedes_machine_start copies it.
uint32_t *archimedes_physmem;
static archimedes_state arc;

archimedes_state *archimedes_get_state()
{
	return &arc;
}

// Indexed by the same five bits as the registers, so all 32 entries must stay in place; it serves
// the log only.
static const char *const ioc_names[32] = {
	"(rw) Control", "(read) Keyboard receive (write) keyboard send", "?", "?",
	"(read) IRQ status A", "(read) IRQ request A (write) IRQ clear", "(rw) IRQ mask A", "?",
	"(read) IRQ status B", "(read) IRQ request B", "(rw) IRQ mask B", "?",
	"(read) FIQ status", "(read) FIQ request", "(rw) FIQ mask", "?",
	"(read) Timer 0 count low (write) Timer 0 latch low", "(read) Timer 0 count high (write) Timer 0 latch high",
	"(write) Timer 0 go command", "(write) Timer 0 latch command",
	"(read) Timer 1 count low (write) Timer 1 latch low", "(read) Timer 1 count high (write) Timer 1 latch high",
	"(write) Timer 1 go command", "(write) Timer 1 latch command",
	"(read) Timer 2 count low (write) Timer 2 latch low", "(read) Timer 2 count high (write) Timer 2 latch high",
	"(write) Timer 2 go command", "(write) Timer 2 latch command",
	"(read) Timer 3 count low (write) Timer 3 latch low", "(read) Timer 3 count high (write) Timer 3 latch high",
	"(write) Timer 3 go command", "(write) Timer 3 latch command",
};

/* ----- interrupts ----- */

static void archimedes_request_irq_a(uint8_t bits)
{
	// The status bit is set even when the mask blocks the interrupt, so a program can poll it.
	// Once asserted, the line stays up until a write to IOC_IRQ_CLEAR leaves the whole status at
	// 0.
	arc.ioc[IOC_IRQ_STATUS_A] |= bits;
	if (arc.ioc[IOC_IRQ_MASK_A] & bits)
		cpu_queue_input_line(arc.maincpu, ARM_LINE_IRQ, ASSERT_LINE);
}

// Used for group B and the FIQ, which are given as a pulse and not held like group A.
static void archimedes_pulse(int line)
{
	cpu_queue_input_line(arc.maincpu, line, ASSERT_LINE);
	cpu_queue_input_line(arc.maincpu, line, CLEAR_LINE);
}

static void archimedes_request_irq_b(uint8_t bits)
{
	// The status keeps the bit after the pulse.
	arc.ioc[IOC_IRQ_STATUS_B] |= bits;
	if (arc.ioc[IOC_IRQ_MASK_B] & bits)
		archimedes_pulse(ARM_LINE_IRQ);
}

static void archimedes_fiq_line(uint8_t bit, int state)
{
	// The status bit follows the floppy controller's line both ways, but only the active state
	// interrupts the CPU.
	if (state)
	{
		arc.ioc[IOC_FIQ_STATUS] |= bit;
		if (arc.ioc[IOC_FIQ_MASK] & bit)
			archimedes_pulse(ARM_LINE_FIQ);
	}
	else
		arc.ioc[IOC_FIQ_STATUS] &= uint8_t(~bit);
}

void archimedes_wd1772_intrq_w(running_device *, int state)
{
	archimedes_fiq_line(FIQ_FLOPPY_IRQ, state);
}

void archimedes_wd1772_drq_w(running_device *, int state)
{
	archimedes_fiq_line(FIQ_FLOPPY_DRQ, state);
}

/* ----- timers ----- */

static void ioc_timer(running_machine *, void *, int32_t param)
{
	// The parameter is the timer's number, given when it was armed. Timers 2 and 3 raise no
	// interrupt.
	if (param == 0)
		archimedes_request_irq_a(IRQA_TIMER0);
	else if (param == 1)
		archimedes_request_irq_a(IRQA_TIMER1);
}

static void archimedes_timer_go(int n)
{
	// The latch is copied on go, so later latch writes do not disturb a running timer. A zero
	// count would mean a zero period, so it stops the timer instead.
	arc.timer_count[n] = arc.timer_latch[n];
	if (arc.timer_count[n] == 0)
	{
		timer_set_enabled(arc.timer[n], 0);
		return;
	}
	// One tick is 500 ns, so a latch of 20000 repeats every 10 ms. The largest count, 65535, still
	// fits well inside the attosecond range.
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / ARCHIMEDES_TIMER_CLOCK * arc.timer_count[n]);
	timer_arm(arc.timer[n], period, n, period);
}

// The count now: the latch less the 2 MHz ticks since the last start or expiry.
static void archimedes_timer_latch(int n)
{
	// A stopped timer has no elapsed time to subtract, so its count is reported as it stands.
	if (!timer_is_enabled(arc.timer[n]))
	{
		arc.timer_out[n] = arc.timer_count[n];
		return;
	}
	const uint64_t ticks = uint64_t(attotime_to_double(timer_elapsed(arc.timer[n])) * ARCHIMEDES_TIMER_CLOCK);
	// With a count of 1000 and 100 microseconds gone, 200 ticks have passed and 800 remain. The
	// test for 0 keeps a late reading from wrapping to a huge 16-bit value.
	arc.timer_out[n] = ticks >= arc.timer_count[n] ? 0 : uint16_t(arc.timer_count[n] - ticks);
}

/* ----- VIDC timing ----- */

static void vidc_vblank(running_machine *, void *, int32_t)
{
	archimedes_request_irq_a(IRQA_VBLANK);
	// The timer sets itself again for the line in register 0xb4, so one start from
	// archimedes_vidc_configure keeps it going.
	timer_arm_once(arc.vblank, video_screen_get_time_until_pos(arc.screen, int32_t(arc.vidc[0xb4]), 0), 0);
}

static void a310_audio_tick(running_machine *, void *, int32_t)
{
	// The pointer moves one step a tick. From sound_end on each tick asks for the interrupt again,
	// until a write to the MEMC control register restarts or stops the sound.
	arc.sound_ptr++;
	if (arc.sound_ptr >= arc.sound_end)
		archimedes_request_irq_b(IRQB_SOUND);
}

// The screen from the timing registers; an empty or negative visible area,
// or one past the total, keeps the screen as it was.
static void archimedes_vidc_configure()
{
	// Visible sizes are differences of end and start registers. The registers begin as 0 and are
	// filled one at a time, so a half-programmed set is expected here and must not reach the
	// screen.
	const int width = int(arc.vidc[0x80]), height = int(arc.vidc[0xa0]);
	const int visible_width = int(arc.vidc[0x94]) - int(arc.vidc[0x88]);
	const int visible_height = int(arc.vidc[0xb4]) - int(arc.vidc[0xa8]);
	if (width <= 0 || height <= 0 || visible_width <= 0 || visible_height <= 0 || visible_width > width ||
	    visible_height > height)
	{
		logerror("VIDC: invalid screen (htotal %d vtotal %d vis %d,%d), kept as it was\n", width, height,
		         visible_width, visible_height);
		return;
	}
	rectangle visarea;
	visarea.min_x = 0;
	visarea.min_y = 0;
	// The rectangle includes its last row and column, hence the 1 taken off.
	visarea.max_x = visible_width - 1;
	visarea.max_y = visible_height - 1;
	logerror("Configuring: htotal %d vtotal %d vis %d,%d\n", width, height, visible_width, visible_height);
	video_screen_configure(arc.screen, width, height, &visarea,
	                       video_screen_get_frame_period(arc.screen).attoseconds);
	// Firing at once lets vidc_vblank work out its next time from the new screen; it also requests
	// one vertical blank interrupt straight away.
	timer_arm_once(arc.vblank, attotime_zero, 0);
}

/* ----- MEMC ----- */

static uint32_t archimedes_page_bytes()
{
	// Sizes 0 to 3 give 4, 8, 16 and 32 KB.
	return 4096u << arc.page_size;
}

// The fetch cache no longer shows what the pages say.
static void archimedes_direct_flush()
{
	address_space *space = device_get_space(arc.maincpu, ADDRESS_SPACE_PROGRAM);
	// A start above the end makes the window empty, so the next fetch asks
	// archimedes_direct_update. Any change to the pages, the page size or the overlay needs this,
	// or code would go on running from the old memory.
	space->direct.bytestart = 1;
	space->direct.byteend = 0;
	space->direct.generation++;
}

static offs_t archimedes_direct_update(address_space *, offs_t address, direct_access_data *direct)
{
	if (address >= ARCHIMEDES_LOGICAL_END)
		return address;
	// Until the first page write, fetches come from the ROM and the page table is not consulted.
	if (arc.overlay)
	{
		direct->raw = direct->decrypted = reinterpret_cast<uint8_t *>(const_cast<uint32_t *>(arc.rom));
		direct->bytemask = 0x1fffff;
		direct->bytestart = 0;
		direct->byteend = 0x1fffff;
		return ~offs_t(0);
	}
	const uint32_t size = archimedes_page_bytes();
	const int entry = arc.pages[address / size];
	if (entry < 0)
		return address;   // the handler reads it, as 0
	// The window covers exactly one page, since the next logical page may lie anywhere in RAM.
	// With 8 KB pages, address 0x5004 uses entry 2 and the window 0x4000-0x5fff; the mask reduces
	// the address to the offset within the page.
	const offs_t start = address / size * size;
	direct->raw = direct->decrypted = reinterpret_cast<uint8_t *>(arc.physmem) + uint32_t(entry) * size;
	direct->bytemask = size - 1;
	direct->bytestart = start;
	direct->byteend = start + size - 1;
	return ~offs_t(0);
}

// The word of physical RAM behind a logical byte address, or null.
static uint32_t *archimedes_translate(offs_t byteaddress)
{
	const uint32_t size = archimedes_page_bytes();
	// The index is masked to the table's 8192 entries. With 32 KB pages and entry 5 for page 1,
	// byte 0x9010 is 5 * 0x8000 + 0x1010 = 0x29010, word 0xa404.
	const int entry = arc.pages[(byteaddress / size) & 8191];
	if (entry < 0)
		return nullptr;
	return arc.physmem + (uint32_t(entry) * size + byteaddress % size) / 4;
}

uint32_t archimedes_memc_logical_r(address_space *, offs_t offset, uint32_t)
{
	if (arc.overlay)
		return arc.rom[offset & 0x1fffff];
	// Offsets count 32-bit words and the translation wants bytes. An unmapped page reads as 0.
	const uint32_t *word = archimedes_translate(offset * 4);
	if (word == nullptr)
	{
		logerror("ARCHIMEDES_MEMC: Reading unmapped page, what do we do?\n");
		return 0;
	}
	return *word;
}

// Writes are dropped while the ROM overlay is on. Otherwise only the bytes in mem_mask change:
// 0x11223344 with data 0xaa and mask 0xff becomes 0x112233aa.
void archimedes_memc_logical_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (arc.overlay)
		return;
	uint32_t *word = archimedes_translate(offset * 4);
	if (word == nullptr)
	{
		logerror("ARCHIMEDES_MEMC: Writing unmapped page, what do we do?\n");
		return;
	}
	*word = (*word & ~mem_mask) | (data & mem_mask);
}

void archimedes_memc_page_w(address_space *, offs_t, uint32_t data, uint32_t)
{
	// The first page write takes the ROM away from the logical space for good, until the next
	// reset.
	arc.overlay = false;
	static const uint32_t masks[4] = { 0, 0x7fe000, 0x7fc000, 0x7f8000 };
	uint32_t logical, physical;
	if (arc.page_size == 0)
	{
		// Bits 22-12 are the low part of the page number and bits 11-10 its top two: data 0x5400
		// gives 5 + 2048 = 2053.
		logical = ((data >> 12) & 0x7ff) | ((data >> 10) & 3) << 11;
		physical = (data & 0x80) ? data & 0x7f : 0;
	}
	else
	{
		// Here bits 11-10 are moved above bit 22 first, and the shift then drops the bits below
		// one page. With 32 KB pages, 0x8400 gives 0x808000 >> 15 = 257.
		logical = (((data & 0xc00) << 13) | (data & masks[arc.page_size])) >> (12 + arc.page_size);
		const uint32_t factor = ((data & 0x1000) ? 2 : 0) | ((data >> 7) & 1);
		uint32_t page;
		if (arc.page_size == 1)
			page = (data & 0x7f) ? 64 : 0;
		else if (arc.page_size == 2)
			page = ((data & 3) << 5) | ((data & 0x7f) >> 2);
		else
			page = ((data >> 1) & 1) << 6 | ((data >> 2) & 1) << 5 | (data & 1) << 4 | (data & 0x7f) >> 3;
		physical = factor * page;
	}
	// never a page outside the RAM
	physical &= ARCHIMEDES_RAM_SIZE / archimedes_page_bytes() - 1;
	arc.pages[logical & 8191] = int16_t(physical);
	archimedes_direct_flush();
}

uint32_t archimedes_memc_r(address_space *, offs_t, uint32_t)
{
	return 0;
}

void archimedes_memc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// The register is coded in the data word, not taken from the offset: 0x36e0000 has 0x1b in
	// bits 27-21 and register 7, control, in bits 19-17.
	if (((data >> 21) & 0x7f) != 0x1b)
	{
		logerror("MEMC non-reg: W %x @ %x (mask %08x)\n", data, offset, mem_mask);
		return;
	}
	const uint32_t reg = (data >> 17) & 7;
	switch (reg)
	{
	case 4:
		// The 15-bit field counts units of 16 bytes, so 0x100 means 0x1000.
		arc.sound_start = ((data >> 2) & 0x7fff) * 16;
		break;
	case 5:
		arc.sound_end = ((data >> 2) & 0x7fff) * 16;
		break;
	case 7:
	{
		arc.page_size = int((data >> 2) & 3);
		arc.sound_dma = (data & 0x800) != 0;
		arc.video_dma = (data & 0x400) != 0;
		logerror("MEMC: %x to Control (page size %d, %s, %s)\n", data & 0x1ffc, 4096 << arc.page_size,
		         arc.sound_dma ? "Sound DMA on" : "Sound DMA off", arc.video_dma ? "Video DMA on" : "Video DMA off");
		// A new page size changes how every address is split, so the fetch window goes even though
		// no table entry has changed.
		archimedes_direct_flush();
		if (!arc.sound_dma)
		{
			timer_set_enabled(arc.audio, 0);
			// 0x80 is the resting level also set at start, so the output does not stick at the
			// last sample.
			dac_data_w(arc.dac, 0x80);
			break;
		}
		// A register value of 8 gives 250000 / 10 = 25000 Hz; adding 2 also keeps the divisor from
		// being 0. The rate is taken only here, so a later change of 0xc0 waits for the next
		// control write.
		const double rate = 250000.0 / double((arc.vidc[0xc0] & 0xff) + 2);
		logerror("MEMC: Starting audio DMA at %f Hz, buffer from %x to %x\n", rate, arc.sound_start, arc.sound_end);
		// Each control write with sound on starts again from the beginning of the buffer, even if
		// sound was already running.
		arc.sound_ptr = arc.sound_start;
		const attotime period = attotime_make(0, attoseconds_t(double(ATTOSECONDS_PER_SECOND) / rate));
		timer_arm(arc.audio, period, 0, period);
		break;
	}
	default:
		logerror("MEMC: %x to Unk reg %d\n", data, reg);
		break;
	}
	(void)space;
}

/* ----- VIDC ----- */

uint32_t archimedes_vidc_r(address_space *, offs_t, uint32_t)
{
	return 0;
}

void archimedes_vidc_w(address_space *, offs_t, uint32_t data, uint32_t)
{
	const uint32_t reg = data >> 24;
	if (reg >= 0x80 && reg <= 0xbc)
	{
		// Timing registers keep bits 23-12 only: 0x80200000 stores 0x200, or 512, in register
		// 0x80. Other registers keep the whole word, their number included, so readers must mask
		// it.
		arc.vidc[reg] = (data & 0xffffff) >> 12;
		// The screen is set up only by a nonzero write to 0xb0. Changes to the other timing
		// registers wait for it.
		if (reg == 0xb0 && arc.vidc[reg] != 0)
			archimedes_vidc_configure();
		return;
	}
	arc.vidc[reg] = data;
	logerror("VIDC: %x to register %x\n", data & 0xffffff, reg);
}

/* ----- IOC ----- */

static uint32_t archimedes_pc()
{
	return uint32_t(device_get_info_int(arc.maincpu, CPUINFO_REGISTER + REG_GENPC));
}

uint32_t archimedes_ioc_r(address_space *, offs_t offset, uint32_t mem_mask)
{
	if (offset >= 0x80000 && offset < 0xc0000)
	{
		// The registers repeat every 32 words throughout this range.
		const int reg = int(offset & 0x1f);
		if (reg >= IOC_TIMER0 && (reg & 3) < 2)
		{
			// Both halves come from the copy made by the latch command, so a count that runs on
			// between the two reads cannot give a mixed value. Register 21 is the high byte of
			// timer 1.
			const uint16_t out = arc.timer_out[(reg - IOC_TIMER0) >> 2];
			return (reg & 1) ? out >> 8 : out & 0xff;
		}
		if (reg == IOC_KEYBOARD)
			archimedes_request_irq_b(IRQB_KEYBOARD);
		logerror("IOC: R %s = %02x (PC=%x)\n", ioc_names[reg], arc.ioc[reg], archimedes_pc());
		return arc.ioc[reg];
	}
	if (offset >= 0xc4000 && offset <= 0xc4010)
	{
		logerror("17XX: R @ addr %x mask %08x\n", offset, mem_mask);
		return wd17xx_data_r(arc.wd1772, 0);
	}
	logerror("IOC: R @ %x (mask %08x)\n", offset, mem_mask);
	return 0;
}

void archimedes_ioc_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (offset >= 0x80000 && offset < 0xc0000)
	{
		const int reg = int(offset & 0x1f);
		// Cases that return are commands and leave arc.ioc alone. Those that break, and registers
		// without a case such as the masks, are stored below.
		switch (reg)
		{
		case IOC_CONTROL:
			logerror("IOC I2C: CLK %d DAT %d\n", (data >> 1) & 1, data & 1);
			return;
		case IOC_IRQ_CLEAR:
			// Ones in the data clear bits. Writing 0x20 to a status of 0x28 leaves 0x08, so the
			// line stays up for the request still pending.
			arc.ioc[IOC_IRQ_STATUS_A] &= uint8_t(~data);
			if (arc.ioc[IOC_IRQ_STATUS_A] == 0)
				cpu_queue_input_line(arc.maincpu, ARM_LINE_IRQ, CLEAR_LINE);
			return;
		case 18: case 22: case 26: case 30:
			archimedes_timer_go((reg - IOC_TIMER0) >> 2);
			return;
		case 19: case 23: case 27: case 31:
			archimedes_timer_latch((reg - IOC_TIMER0) >> 2);
			return;
		case 16: case 20: case 24: case 28:
		{
			uint16_t &latch = arc.timer_latch[(reg - IOC_TIMER0) >> 2];
			// Each half is replaced alone and takes effect at the next go command.
			latch = uint16_t((latch & 0xff00) | (data & 0xff));
			break;
		}
		case 17: case 21: case 25: case 29:
		{
			uint16_t &latch = arc.timer_latch[(reg - IOC_TIMER0) >> 2];
			latch = uint16_t((latch & 0x00ff) | (data & 0xff) << 8);
			break;
		}
		}
		arc.ioc[reg] = uint8_t(data);
		return;
	}
	if (offset >= 0xc4000 && offset <= 0xc4010)
	{
		logerror("17XX: %x to addr %x mask %08x\n", data, offset, mem_mask);
		wd17xx_data_w(arc.wd1772, 0, uint8_t(data));
		return;
	}
	logerror("I/O: W %x @ %x (mask %08x)\n", data, offset, mem_mask);
}

/* ----- start and reset ----- */

void archimedes_driver_init(running_machine *machine)
{
	memory_set_direct_update_handler(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM),
	                                 archimedes_direct_update);
}

void archimedes_machine_start(running_machine *machine)
{
	// This wipes the timers and device pointers too, so it must come before any of them is set.
	std::memset(&arc, 0, sizeof(arc));
	arc.maincpu = machine->firstcpu;
	arc.dac = machine_find_device(machine, "dac");
	arc.wd1772 = machine_find_device(machine, "wd1772");
	arc.screen = machine_find_device(machine, "screen");
	arc.physmem = archimedes_physmem;
	arc.rom = reinterpret_cast<const uint32_t *>(memory_region_base(machine, "maincpu"));
	for (int n = 0; n < 4; n++)
		arc.timer[n] = timer_alloc(machine, ioc_timer, nullptr, __FILE__, __LINE__, "ioc_timer");
	arc.vblank = timer_alloc(machine, vidc_vblank, nullptr, __FILE__, __LINE__, "vidc_vblank");
	arc.audio = timer_alloc(machine, a310_audio_tick, nullptr, __FILE__, __LINE__, "a310_audio_tick");
	dac_data_w(arc.dac, 0x80);
}

void archimedes_machine_reset(running_machine *)
{
	arc.overlay = true;
	// The cleared table would map every logical page to physical page 0; -1 is what marks a page
	// as unmapped.
	for (int16_t &page : arc.pages)
		page = -1;
	// The window may still show RAM from before the reset, and without this the CPU could miss the
	// ROM overlay.
	archimedes_direct_flush();
}
