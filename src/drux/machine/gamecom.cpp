// gamecom.cpp - the Game.com's internal registers: the core registers
// forwarded to the SM8500, the four bank registers, the keypad and
// touch-screen scan, the two programmable timers and the clock timer, the
// latched sound registers, the cartridge select and the cartridge loader.
#include "drux/drivers/gamecom.h"

#include "drux/image.h"
#include "emu/cpu/sm8500/sm8500.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>

// Points into the CPU device's own storage, set by gamecom_driver_init; the reset clears 128 bytes
// of it.
uint8_t *gamecom_internal_registers;
// Null while no cartridge is selected; set_bank then ignores pages from 20h up.
uint8_t *gamecom_selected_cart;
uint8_t *gamecom_cart_base;

namespace {

// One programmable timer. Cycles gather in the accumulator, and each full prescale moves the count
// by one until it meets the limit. An enabled timer must have a nonzero prescale, or flush_timers
// would loop forever; timer_control sets both together.
struct gamecom_timer
{
	bool     enabled;
	uint32_t accumulator, prescale;
	uint8_t  count, limit;
};

const uint32_t prescale_cycles[8] = { 2, 1024, 2048, 4096, 8192, 16384, 32768, 65536 };
constexpr uint32_t CART_REGION_SIZE = 0x200000;

running_device *cpu;
emu_timer *clock_timer;
gamecom_timer timers[2];
running_device *timer_cpu;
int32_t timer_slack;     // cycles before an enabled timer counts
int32_t timer_pending;   // cycles not yet added to the accumulators
bool timers_on;
uint8_t sound_latch[5];       // 40h, 42h, 44h, 4Ah, 4Eh
uint16_t sound_latch16[3];    // 46h/47h, 48h/49h, 4Ch/4Dh
uint8_t second_registers[32];   // 60h-7Fh
// 16 means no touch: the scanned columns end at 12, so it matches none of them.
int stylus_column = 16, stylus_row = 16;

uint8_t core_get(unsigned address)
{
	return uint8_t(device_get_info_int(cpu, CPUINFO_REGISTER + sm8500_register_index(address)));
}

void core_set(unsigned address, uint8_t data)
{
	cpu_write_register(cpu, CPUINFO_REGISTER + sm8500_register_index(address), data);
}

// Raises and drops the line at once, so that a request is made without the line staying asserted.
void pulse_line(int line)
{
	cpu_queue_input_line(cpu, line, ASSERT_LINE);
	cpu_queue_input_line(cpu, line, CLEAR_LINE);
}

// Touch-screen column c answers the rows the stylus touches there.
void scan_column(running_machine *machine, int column)
{
	// The stylus is sampled at column 0 alone. Columns 1 to 12 answer from that sample, so one
	// pass over the screen sees a single position.
	if (column == 0)
	{
		if (input_port_read(machine, "IN2") & 0x04)
			stylus_column = stylus_row = 16;
		else
		{
			// The top four bits of the port give the cell: 0x5c is column 5.
			stylus_column = int(input_port_read(machine, "STYX") >> 4);
			stylus_row = int(input_port_read(machine, "STYY") >> 4);
		}
	}
	if (column == stylus_column)
	{
		// Ten row bits, low where touched. Row 3 gives 0x3f7, so register 14h gets 0xf7 and the
		// low bits of 15h stay 3; row 9 gives 0x1ff and clears bit 1 of 15h. Rows from 10 up clear
		// nothing.
		const unsigned mask = ~(1u << stylus_row) & 0x3ffu;
		core_set(0x14, uint8_t(mask));
		core_set(0x15, uint8_t((core_get(0x15) & 0xfc) | ((mask >> 8) & 3)));
	}
	else
	{
		core_set(0x14, 0xff);
		core_set(0x15, uint8_t(core_get(0x15) | 3));
	}
}

void keypad_scan(running_machine *machine, uint8_t data)
{
	// Register 15h is the high byte and the value just written to 16h the low one. A single low
	// bit picks the column; other patterns change nothing. An answer may clear the low two bits of
	// 15h, so the program has to write 15h again before the next column can match.
	const unsigned scan = unsigned(core_get(0x15)) << 8 | data;
	switch (scan)
	{
		case 0xfbff: scan_column(machine, 0); break;
		case 0xf7ff: scan_column(machine, 1); break;
		case 0xefff: scan_column(machine, 2); break;
		case 0xdfff: scan_column(machine, 3); break;
		case 0xbfff: scan_column(machine, 4); break;
		case 0x7fff: scan_column(machine, 5); break;
		case 0xfffe: scan_column(machine, 6); break;
		case 0xfffd: scan_column(machine, 7); break;
		case 0xfffb: scan_column(machine, 8); break;
		case 0xfff7: scan_column(machine, 9); break;
		case 0xffef: scan_column(machine, 10); break;
		case 0xffdf: scan_column(machine, 11); break;
		case 0xffbf: scan_column(machine, 12); break;
		// Bit 7 low reads ten keys, eight from IN0 and two from IN1, instead of a screen column.
		case 0xff7f:
			core_set(0x14, uint8_t(input_port_read(machine, "IN0")));
			core_set(0x15, uint8_t((core_get(0x15) & 0xfc) | (input_port_read(machine, "IN1") & 3)));
			break;
		case 0xffff:
			core_set(0x14, uint8_t((core_get(0x14) & 0xfc) | (input_port_read(machine, "IN2") & 3)));
			core_set(0x15, 0xff);
			break;
		default: break;
	}
}

// Bank n (0-3) to value v: ROM below 20h, else the selected cartridge.
void set_bank(running_machine *machine, int bank, uint8_t value)
{
	static const char *const tags[4] = { "bank1", "bank2", "bank3", "bank4" };
	// Pages are 8K and the number counts from the start of either region: page 21h is at 0x42000
	// of the cartridge. The largest, FFh, ends exactly at 2 MB.
	if (value < 0x20)
		memory_set_bankptr(machine, tags[bank], memory_region_base(machine, "user1") + value * 0x2000u);
	else if (gamecom_selected_cart != nullptr)
		memory_set_bankptr(machine, tags[bank], gamecom_selected_cart + value * 0x2000u);
}

void clock_timer_callback(running_machine *, void *, int32_t)
{
	uint8_t &r = gamecom_internal_registers[0x54];
	// The low six bits count 0 to 63 and wrap; the top two keep the run and period settings.
	r = uint8_t((r & 0xc0) | ((r + 1) & 0x3f));
	pulse_line(SM8500_CLOCK_INT);
}

// The cycles told so far reach the accumulators: counts, limits and interrupts.
void flush_timers()
{
	for (int i = 0; i < 2; i++)
	{
		gamecom_timer &t = timers[i];
		if (!t.enabled)
			continue;
		t.accumulator += uint32_t(timer_pending);
		// A limit of 5 interrupts on every fifth count. A limit of 0 is met when the 8-bit count
		// wraps, after 256.
		while (t.accumulator >= t.prescale)
		{
			t.count++;
			t.accumulator -= t.prescale;
			if (t.count == t.limit)
			{
				t.count = 0;
				cpu_queue_input_line(timer_cpu, i == 0 ? SM8500_TIM0_INT : SM8500_TIM1_INT, ASSERT_LINE);
				cpu_queue_input_line(timer_cpu, i == 0 ? SM8500_TIM0_INT : SM8500_TIM1_INT, CLEAR_LINE);
			}
		}
	}
	timer_pending = 0;
	timers_on = timers[0].enabled || timers[1].enabled;
	// The shortest wait among the enabled timers: with a prescale of 1024 and 1000 cycles gathered
	// it is 24. Until then gamecom_update_timers need not look at the timers.
	timer_slack = 0x7fffffff;
	for (const gamecom_timer &t : timers)
		if (t.enabled)
			timer_slack = std::min(timer_slack, int32_t(t.prescale - t.accumulator));
}

void timer_control(gamecom_timer &t, uint8_t data)
{
	// The cycles up to this write belong to the old setting. The second flush, with nothing
	// pending, works out timers_on and the slack for the new one.
	flush_timers();
	t.enabled = (data & 0x80) != 0;
	t.prescale = prescale_cycles[data & 7];
	t.count = 0;
	t.accumulator = 0;
	flush_timers();
}

unsigned pc_of()
{
	return unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC));
}

} // namespace

/* ----- the register block ----- */

uint8_t gamecom_internal_r(address_space *, offs_t offset)
{
	// Core registers come from the CPU. 51h and 53h give the running count, although a write there
	// sets the limit. The rest reads back what was stored.
	offset &= 0x7f;
	if (sm8500_register_index(offset) != 0)
		return core_get(offset);
	if (offset == 0x51 || offset == 0x53)
	{
		flush_timers();
		return timers[offset == 0x51 ? 0 : 1].count;
	}
	return gamecom_internal_registers[offset];
}

void gamecom_internal_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	offset &= 0x7f;
	if (sm8500_register_index(offset) != 0)
	{
		// A register the CPU holds is not copied to the block; the read takes it from the CPU too.
		core_set(offset, data);
		if (offset == 0x16)
			keypad_scan(machine, data);
		else if (offset == 0x17)
			gamecom_selected_cart = (data & 0xc0) == 0x40 ? gamecom_cart_base : nullptr;
		return;
	}
	switch (offset)
	{
		case 0x24: logerror("Write to MMU0\n"); break;
		case 0x25: case 0x26: case 0x27: case 0x28: set_bank(machine, int(offset - 0x25), data); break;
		case 0x34: gamecom_dma_setup(machine, data); break;
		case 0x3c: data &= 0x7f; break;
		case 0x40: sound_latch[0] = data; break;
		case 0x42: sound_latch[1] = data; break;
		case 0x44: sound_latch[2] = data; break;
		case 0x4a: sound_latch[3] = data; break;
		case 0x4e: sound_latch[4] = data; break;
		case 0x46: case 0x48: case 0x4c:
		{
			uint16_t &l = sound_latch16[offset == 0x46 ? 0 : offset == 0x48 ? 1 : 2];
			l = uint16_t((l & 0x00ff) | data << 8);
			break;
		}
		case 0x47: case 0x49: case 0x4d:
		{
			uint16_t &l = sound_latch16[offset == 0x47 ? 0 : offset == 0x49 ? 1 : 2];
			l = uint16_t((l & 0xff00) | data);
			break;
		}
		case 0x50: timer_control(timers[0], data); break;
		case 0x52: timer_control(timers[1], data); break;
		// Flushing first lets the elapsed cycles count against the old limit.
		case 0x51: flush_timers(); timers[0].limit = data; break;
		case 0x53: flush_timers(); timers[1].limit = data; break;
		case 0x54:
			// Bit 7 runs the clock, with the first tick after a second and further ones every 60
			// seconds or every second by bit 6. Stopping it clears the count in the low six bits.
			if (data & 0x80)
				timer_arm(clock_timer, attotime_make(1, 0), 0, attotime_make((data & 0x40) ? 60 : 1, 0));
			else
			{
				timer_set_enabled(clock_timer, 0);
				data &= 0xc0;
			}
			break;
		// Reserved addresses are logged, yet the value is still stored below.
		case 0x18: case 0x1b: case 0x29: case 0x2a: case 0x2f: case 0x33: case 0x3e: case 0x3f:
		case 0x41: case 0x43: case 0x45: case 0x4b: case 0x4f:
			logerror("%X: Write to reserved address (0x%02X). Value written: 0x%02X\n", pc_of(), unsigned(offset),
			         data);
			break;
		default:
			if (offset >= 0x55 && offset <= 0x5d)
				logerror("%X: Write to reserved address (0x%02X). Value written: 0x%02X\n", pc_of(),
				         unsigned(offset), data);
			break;
	}
	if (offset >= 0x60)
		second_registers[offset - 0x60] = data;
	gamecom_internal_registers[offset] = data;
}

/* ----- the core's routines ----- */

void gamecom_update_timers(running_device *device, int cycles)
{
	// until a timer would count, only the slack shrinks
	if (!timers_on)
		return;
	timer_cpu = device;
	timer_pending += cycles;
	if ((timer_slack -= cycles) <= 0)
		flush_timers();
}

void gamecom_handle_dma(running_device *device, int)
{
	// The flag is dropped after the transfer and before the interrupt, so one request gives one
	// transfer and one interrupt.
	if (!gamecom_dma.pending)
		return;
	gamecom_dma_transfer();
	gamecom_dma.pending = false;
	cpu_queue_input_line(device, SM8500_DMA_INT, ASSERT_LINE);
	cpu_queue_input_line(device, SM8500_DMA_INT, CLEAR_LINE);
}

/* ----- start and reset ----- */

void gamecom_driver_init(running_machine *machine)
{
	// The reset and the cartridge loader use the pointers set here, so this has to run first.
	cpu = timer_cpu = machine_find_device(machine, "maincpu");
	gamecom_internal_registers = static_cast<uint8_t *>(device_get_info_ptr(cpu, DEVICE_INFO_DEVICE_SPECIFIC_PTR));
	gamecom_cart_base = memory_region_base(machine, "user2");
	clock_timer = timer_alloc(machine, clock_timer_callback, nullptr, __FILE__, __LINE__,
	                          "gamecom_clock_timer_callback");
}

void gamecom_machine_reset(running_machine *machine)
{
	uint8_t *rom = memory_region_base(machine, "user1");
	memory_set_bankptr(machine, "bank1", rom);
	memory_set_bankptr(machine, "bank2", rom);
	memory_set_bankptr(machine, "bank3", rom);
	memory_set_bankptr(machine, "bank4", rom);
	std::memset(gamecom_internal_registers, 0, 128);
	std::memset(timers, 0, sizeof(timers));
	timer_pending = 0;
	// With both timers cleared this leaves timers_on false and the slack at its largest.
	flush_timers();
	std::memset(sound_latch, 0, sizeof(sound_latch));
	std::memset(sound_latch16, 0, sizeof(sound_latch16));
	std::memset(second_registers, 0, sizeof(second_registers));
	stylus_column = stylus_row = 16;
	gamecom_selected_cart = nullptr;
	gamecom_dma = gamecom_dma_state();
	gamecom_dma.source = rom;
	gamecom_dma.dest = gamecom_vram;
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	// Start values go through the normal write path and must follow the clearing of the block
	// above.
	gamecom_internal_w(space, 0x2b, 0xff);
	gamecom_internal_w(space, 0x2d, 0x42);
	gamecom_internal_w(space, 0x5f, 0x38);
}

/* ----- the cartridge ----- */

namespace {

int refuse(running_device *image, const char *message)
{
	image_set_error(image, IMAGE_ERROR_UNSPECIFIED, message);
	return 1;
}

} // namespace

int gamecom_cart_load(running_device *image)
{
	const bool from_list = image_software_entry(image) != nullptr;
	const uint64_t length = from_list ? image_software_region_length(image, "rom") : image_file_length(image);
	uint32_t offset;
	switch (length)
	{
		case 0x8000: case 0x40000: case 0x80000: case 0x100000: case 0x200000: offset = 0; break;
		// Page 20h, the first that shows the cartridge, lies at 0x40000. This size starts there
		// and fills the region exactly to 2 MB.
		case 0x1c0000: offset = 0x40000; break;
		default:
			logerror("Error loading cartridge: Invalid file size 0x%X\n", unsigned(length));
			return refuse(image, "Unhandled cart size");
	}
	const uint32_t size = uint32_t(length);
	uint8_t *cart = gamecom_cart_base;
	if (from_list)
	{
		const uint8_t *data = image_software_region_base(image, "rom");
		if (data == nullptr)
			return refuse(image, "Unable to load all of the cart");
		std::memcpy(cart + offset, data, size);
	}
	else if (image_file_read(image, cart + offset, size) != size)
		return refuse(image, "Unable to load all of the cart");
	// mirror what is filled over the rest of the 2 MB
	for (uint32_t filled = size; offset == 0 && filled < CART_REGION_SIZE; filled *= 2)
		std::memcpy(cart + filled, cart, filled);
	return 0;
}
