// x68k.cpp - the X68000 machine: initialisation, start and reset, the system
// ports, the interrupt levels with the IOC and the MFP glue, the SRAM with its
// write key, the RTC window, the area-set registers and the fake bus errors.
#include "drux/drivers/x68k.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine/mc68901.h"
#include "emu/machine/rp5c15.h"
#include "emu/output.h"
#include "emu/ui.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Ties the board's chips to the CPU, with x68k_state as the shared meeting point for devices,
// timers, vectors and register values. Driver init runs first, because it finds the CPU and
// creates the timers that the start functions use. Start then looks up the devices and RAM and
// maps memory, and reset refills RAM, arms the display timers and resets the CPU. The port
// handlers mostly leave values in the state for others to act on, such as the SRAM key and the
// interrupt vectors. Accesses to unpopulated addresses go another way: they schedule a timer whose
// callback builds an exception frame by hand.
constexpr uint32_t USER2_BYTES = 0x20000;

// Byte a of the RAM in host order: words (68000) or long words (68030).
inline uint32_t ram_index(const x68k_state *state, uint32_t a)
{
	// On a little-endian host the big-endian byte 0 of a word sits at index 1, and that of a long
	// word at index 3. So address 4 maps to index 5 on the 68000 and to index 7 on the 68030.
	return a ^ (state->is_68030 ? 3u : 1u);
}

void ram_write_byte(x68k_state *state, uint32_t a, uint8_t data)
{
	// Bytes beyond the RAM are dropped, so a caller may pass a stack address that lies outside it.
	if (a < state->ram_size)
		state->ram[ram_index(state, a)] = data;
}

uint8_t ram_read_byte(const x68k_state *state, uint32_t a)
{
	// Beyond the RAM the result is 0xff, matching the write helper's limit check.
	return a < state->ram_size ? state->ram[ram_index(state, a)] : 0xff;
}

void ram_write_long(x68k_state *state, uint32_t a, uint32_t data)
{
	// Going byte by byte, high byte first, keeps the guest's order right for both host layouts and
	// needs no alignment. For 0x12345678 the shifts are 24, 16, 8 and 0, so 0x12 lands at a.
	for (int i = 0; i < 4; i++)
		ram_write_byte(state, a + i, uint8_t(data >> (24 - 8 * i)));
}

void ram_write_word(x68k_state *state, uint32_t a, uint16_t data)
{
	ram_write_byte(state, a, uint8_t(data >> 8));
	ram_write_byte(state, a + 1, uint8_t(data));
}

void log_irq_ack(int vector, int level)
{
	logerror("SYS: IRQ acknowledged (vector=0x%02x, line = %i)\n", vector, level);
}

emu_timer *alloc_timer(running_machine *machine, timer_callback_func callback, const char *name)
{
	return timer_alloc(machine, callback, nullptr, __FILE__, __LINE__, name);
}

// Schedules the bus error of an access when "Enable fake bus errors" is on.
void bus_error_at(address_space *space, uint32_t address, int cycles)
{
	// Without an "options" port the default 0x02 applies, which leaves the fake errors on.
	running_machine *machine = space->machine;
	if (!(input_port_read_by_tag_or_default(machine, "options", 0x02) & 0x02))
		return;
	x68k_state *state = x68k_get_state(machine);
	// The handler cannot change the CPU registers in the middle of an access, so the error is put
	// off by the given number of CPU cycles. The address travels in the timer's signed parameter
	// and is cast back to unsigned in the callback.
	timer_call_once(machine, cpu_cycles_to_attotime(state->maincpu, uint64_t(cycles)), nullptr, int32_t(address),
	                x68k_fake_bus_error, __FILE__, __LINE__, "x68k_fake_bus_error");
}

// A 16-bit access at word offset from base: its address, plus 1 for the low byte.
void bus_error_after(address_space *space, uint32_t base, offs_t offset, uint16_t mem_mask, int cycles)
{
	// Only a mask without the low byte gives the even address; a full word access gives the odd
	// one. Offset 0x100000 from base 0 reports 0x200000 for mask 0xff00 and 0x200001 for mask
	// 0x00ff.
	bus_error_at(space, base + 2 * offset + ((mem_mask & 0xff) ? 1 : 0), cycles);
}

// A 32-bit access at long offset from 0: the first byte its mask touches.
void bus_error_after32(address_space *space, offs_t offset, uint32_t mem_mask, int cycles)
{
	// Lane 0 is the highest byte of the long word. Mask 0x0000ffff skips lanes 0 and 1, so long
	// offset 0x80000 reports 0x200002. The limit of 3 ends the loop even for an empty mask.
	uint32_t lane = 0;
	while (lane < 3 && !(mem_mask & (0xff000000u >> (8 * lane))))
		lane++;
	bus_error_at(space, 4 * offset + lane, cycles);
}

// Shared by both machines once find_parts has filled in the program space, RAM pointer and RAM
// size; wide selects the 32-bit handlers of the 68030 machine.
void common_start(running_machine *machine, bool wide)
{
	x68k_state *state = x68k_get_state(machine);
	address_space *space = state->program;
	state->spriteram = reinterpret_cast<uint16_t *>(memory_region_base(machine, "user1"));
	// Last RAM address, inclusive as the install calls expect: 0x200000 bytes give 0x1fffff.
	const uint32_t top = state->ram_size - 1;
	if (wide)
		memory_install_handler32(space, 0x000000, 0xbffffb, 0, 0, x68k_rom0_32_r, "x68k_rom0_r", x68k_rom0_32_w,
		                         "x68k_rom0_w", 0);
	else
		memory_install_handler16(space, 0x000000, 0xbffffb, 0, 0, x68k_emptyram_r, "x68k_emptyram_r",
		                         x68k_emptyram_w, "x68k_emptyram_w", 0);
	// Goes over the error handlers installed just above, so that only addresses past the fitted
	// RAM still reach them. Swapping the two steps would hide the RAM behind the handlers.
	memory_install_bank(space, 0, top, 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", state->ram);
	if (wide)
	{
		memory_install_handler32(space, 0xc00000, 0xdfffff, 0, 0, x68k_gvram32_r, "x68k_gvram32_r", x68k_gvram32_w,
		                         "x68k_gvram32_w", 0);
		memory_install_handler32(space, 0xe00000, 0xe7ffff, 0, 0, x68k_tvram32_r, "x68k_tvram32_r", x68k_tvram32_w,
		                         "x68k_tvram32_w", 0);
		memory_install_handler32(space, 0xed0000, 0xed3fff, 0, 0, x68k_sram32_r, "x68k_sram32_r", x68k_sram32_w,
		                         "x68k_sram32_w", 0);
		// The same RAM shows up a second time at 0x3000000, so a write through either window is
		// seen in both.
		memory_install_bank(space, 0x3000000, 0x3000000 + top, 0, 0, "bank5", "bank5");
		memory_set_bankptr(machine, "bank5", state->ram);
	}
	else
	{
		memory_install_handler16(space, 0xc00000, 0xdfffff, 0, 0, x68k_gvram_r, "x68k_gvram_r", x68k_gvram_w,
		                         "x68k_gvram_w", 0);
		memory_install_handler16(space, 0xe00000, 0xe7ffff, 0, 0, x68k_tvram_r, "x68k_tvram_r", x68k_tvram_w,
		                         "x68k_tvram_w", 0);
		memory_install_handler16(space, 0xed0000, 0xed3fff, 0, 0, x68k_sram_r, "x68k_sram_r", x68k_sram_w,
		                         "x68k_sram_w", 0);
	}
	memory_set_bankptr(machine, "bank2", state->gvram);
	memory_set_bankptr(machine, "bank3", state->tvram);
	// The keyboard poll starts at once and repeats every 5 ms, while the SCC timer below waits one
	// full period of 1 ms before its first call.
	timer_arm(state->kb_timer, attotime_zero, 0, attotime_in_hz(200));
	timer_arm(state->scc_ack_timer, attotime_in_hz(1000), 0, attotime_in_hz(1000));
	// Four tenths of a second, worked out in attoseconds; dividing before multiplying keeps the
	// intermediate value small.
	const attotime led_period = attotime_make(0, ATTOSECONDS_PER_SECOND / 10 * 4);
	timer_arm(state->led_timer, led_period, 0, led_period);
	state->mouse_byte = 0;
}

} // anonymous namespace

/* ----- initialisation, start and reset ----- */

void x68k_driver_init(running_machine *machine)
{
	// the state arrives zeroed from the machine's allocation
	x68k_state *state = x68k_get_state(machine);
	// The video arrays belong to the machine's resource pool and come cleared, which is why no
	// matching release appears here.
	state->gvram = resource_pool_alloc_array_clear<uint16_t>(machine, X68K_GVRAM_WORDS, __FILE__, __LINE__);
	state->tvram = resource_pool_alloc_array_clear<uint16_t>(machine, X68K_TVRAM_WORDS, __FILE__, __LINE__);
	state->spritereg = resource_pool_alloc_array_clear<uint16_t>(machine, X68K_SPRITEREG_WORDS, __FILE__, __LINE__);
	// Keeps a copy of the 64 KB found at 0xff0000 in the CPU region; reset takes the first eight
	// bytes of RAM from it.
	std::memcpy(memory_region_base(machine, "user2"), memory_region_base(machine, "maincpu") + 0xff0000, 0x10000);
	state->maincpu = machine_find_device(machine, "maincpu");
	// Needs the CPU device looked up on the line before. From here on x68k_int_ack supplies the
	// vector for each acknowledged interrupt.
	cpu_set_irq_ack_callback(state->maincpu, x68k_int_ack);
	state->kb_delay = 500;
	state->kb_repeat = 110;
	// The timers are only created here. Start arms the keyboard, SCC and LED timers, and reset
	// arms the vertical blank and horizontal sync ones.
	state->kb_timer = alloc_timer(machine, x68k_keyboard_poll, "x68k_keyboard_poll");
	state->hsync_timer = alloc_timer(machine, x68k_hsync, "x68k_hsync");
	state->raster_irq_timer = alloc_timer(machine, x68k_crtc_raster_irq, "x68k_crtc_raster_irq");
	state->vblank_irq_timer = alloc_timer(machine, x68k_crtc_vblank_irq, "x68k_crtc_vblank_irq");
	// Copy and clear share one callback but have a timer each, so both can be pending at the same
	// time.
	state->crtc_copy_timer = alloc_timer(machine, x68k_crtc_operation_end, "x68k_crtc_operation_end");
	state->crtc_clear_timer = alloc_timer(machine, x68k_crtc_operation_end, "x68k_crtc_operation_end");
	state->scc_ack_timer = alloc_timer(machine, x68k_scc_ack, "x68k_scc_ack");
	state->led_timer = alloc_timer(machine, x68k_led_callback, "x68k_led_callback");
	state->md_6button_port1_timer = alloc_timer(machine, md_6button_port1_timeout, "md_6button_port1_timeout");
	state->md_6button_port2_timer = alloc_timer(machine, md_6button_port2_timeout, "md_6button_port2_timeout");
}

void x68030_driver_init(running_machine *machine)
{
	// Both machines share this setup; what differs between them is decided in their start
	// functions.
	x68k_driver_init(machine);
}

// Devices and RAM, looked up once; the start proper follows.
static void find_parts(running_machine *machine, int is_68030)
{
	x68k_state *state = x68k_get_state(machine);
	// Decides the byte order used by ram_index, so it has to be set before any of the RAM byte
	// helpers runs.
	state->is_68030 = is_68030;
	state->program = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	// Pointer and size are cached for the whole run; the memory banks, the bounds checks and the
	// RAM size shown in SRAM all rest on these two values.
	state->ram = druxram_get_ptr(ram);
	state->ram_size = druxram_get_size(ram);
	// The SRAM handlers work directly on the generic NVRAM block, the same memory that x68k_nvram
	// loads and saves.
	state->sram = static_cast<uint16_t *>(machine->generic.nvram);
	state->mfp = machine_find_device(machine, "mc68901");
	state->ppi = machine_find_device(machine, "ppi8255");
	state->dmac = machine_find_device(machine, "hd63450");
	state->hdc = machine_find_device(machine, "x68k_hdc");
	state->scc = machine_find_device(machine, "scc");
	state->rtc = machine_find_device(machine, "rp5c15");
	state->fdc = machine_find_device(machine, "upd72065");
	state->ym2151 = machine_find_device(machine, "ym2151");
	state->okim6258 = machine_find_device(machine, "okim6258");
	static const char *const drives[4] = { "floppy0", "floppy1", "floppy2", "floppy3" };
	for (int n = 0; n < 4; n++)
		state->floppy[n] = machine_find_device(machine, drives[n]);
}

void x68000_machine_start(running_machine *machine)
{
	find_parts(machine, 0);
	common_start(machine, false);
}

void x68030_machine_start(running_machine *machine)
{
	find_parts(machine, 1);
	common_start(machine, true);
}

// Brings RAM, CRTC values, timers and front-panel outputs to their starting state and resets the
// CPU at the end.
void x68k_machine_reset(running_machine *machine)
{
	x68k_state *state = x68k_get_state(machine);
	std::memset(state->ram, 0, state->ram_size);
	// A 68000-family CPU fetches its initial stack pointer from address 0 and its program counter
	// from address 4. RAM is mapped there, so these eight bytes must be put back after the clear.
	std::memcpy(state->ram, memory_region_base(machine, "user2"), 8);
	state->kb_delay = 500;
	state->kb_repeat = 110;
	// Records which drives already hold an image at reset; a missing drive counts as empty.
	for (int n = 0; n < 4; n++)
		state->disk_inserted[n] = state->floppy[n] != nullptr && floppy_drive_image_present(state->floppy[n]);
	static const uint16_t crtc_defaults[9] = { 137, 14, 28, 124, 567, 5, 40, 552, 27 };
	for (int n = 0; n < 9; n++)
		state->crtc_reg[n] = crtc_defaults[n];
	state->vblank = 1;
	running_device *screen = machine->primary_screen;
	timer_arm_once(state->vblank_irq_timer, video_screen_get_time_until_pos(screen, state->crtc_reg[6], 2), 0);
	timer_arm_once(state->hsync_timer, video_screen_get_scan_period(screen), 1);
	// Bit 3 starts high, which is the idle level that x68k_fm_irq also restores when the sound
	// chip drops its interrupt.
	state->mfp_gpio = 0xfb;
	static const char *const leds[] = { "key_led_kana", "key_led_romaji", "key_led_code", "key_led_caps",
		                                "key_led_insert", "key_led_hiragana", "key_led_fullsize" };
	for (const char *led : leds)
		output_store_value(led, 1);
	for (int n = 0; n < 4; n++)
	{
		output_store_indexed_value("eject_drv", n, 1);
		output_store_indexed_value("ctrl_drv", n, 1);
		output_store_indexed_value("access_drv", n, 1);
		if (state->floppy[n] != nullptr)
		{
			// Hooks up the insert and eject notices for drives that exist, so changes after reset
			// reach the driver.
			floppy_drive_set_unload_callback(state->floppy[n], x68k_floppy_unload);
			floppy_drive_set_load_callback(state->floppy[n], x68k_floppy_load);
		}
	}
	// Comes after the RAM has its start vectors back, since the CPU takes its stack pointer and
	// program counter from there.
	device_call_reset(state->maincpu);
}

void x68k_vblank_null(running_device *)
{
}

/* ----- system ports ----- */

uint16_t x68k_sysport_r(address_space *space, offs_t offset, uint16_t)
{
	x68k_state *state = x68k_get_state(space->machine);
	switch (offset)
	{
		case 0: return uint16_t(state->contrast);
		case 1: return uint16_t(state->monitor);
		case 3: return 0x08;
		case 5: return 0xff;
		// Unknown ports are logged and read as 0xff, while writes to them are ignored without a
		// log entry.
		default:
			logerror("Read from invalid or unimplemented system port %04x\n", unsigned(offset));
			return 0xff;
	}
}

// Each port keeps just the bits it uses: writing 0x1f to port 0 stores a contrast of 0x0f, and
// ports 1 and 3 keep bit 3 alone.
void x68k_sysport_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	x68k_state *state = x68k_get_state(space->machine);
	switch (offset)
	{
		case 0: state->contrast = data & 0x0f; break;
		case 1: state->monitor = data & 0x08; break;
		case 3: state->keyctrl = data & 0x08; break;
		// Stored whole, because the SRAM write handlers compare it with 0x31 and refuse writes for
		// any other value.
		case 6: state->sram_writeprotect = data; break;
		default: break;
	}
}

/* ----- interrupts ----- */

int32_t x68k_int_ack(running_device *device, int32_t level)
{
	x68k_state *state = x68k_get_state(device->machine);
	if (level == 6)
	{
		int vector = state->current_vector[6];
		// These two vectors are handed out from the state without asking the MFP. Any other value
		// makes the MFP supply one, which is then remembered.
		if (vector == 0x4b || vector == 0x4c)
			cpu_queue_input_line_vector(device, 6, CLEAR_LINE, vector);
		else
		{
			vector = mc68901_get_vector(state->mfp);
			state->current_vector[6] = vector;
		}
		log_irq_ack(vector, 6);
		return vector;
	}
	// Keeps the level inside the interrupt range before it is used as an array index.
	if (level < 0 || level > 7)
		return 0;
	const int vector = state->current_vector[level];
	cpu_queue_input_line_vector(device, level, CLEAR_LINE, vector);
	// Level 1 carries the IOC's sources, so acknowledging it drops the pending bits in the upper
	// half of the status and leaves the lower four bits alone.
	if (level == 1)
		state->irqstatus &= ~0xf0;
	// Lets the mouse code raise its next interrupt, as the previous one has now been taken.
	if (level == 5)
		state->mouse_irqactive = 0;
	log_irq_ack(vector, level);
	return vector;
}

uint16_t x68k_ioc_r(address_space *space, offs_t offset, uint16_t)
{
	x68k_state *state = x68k_get_state(space->machine);
	if (offset == 0)
	{
		logerror("I/O: Status register read\n");
		// Bit 5 reads as 1 whatever the state holds: a status of 0x84 comes back as 0xa4.
		return uint16_t((state->irqstatus & 0xdf) | 0x20);
	}
	return 0;
}

void x68k_ioc_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	x68k_state *state = x68k_get_state(space->machine);
	if (offset == 0)
	{
		// Replaces the whole status with the low four bits, so pending bits in the upper half are
		// cleared by the write as well.
		state->irqstatus = data & 0x0f;
		logerror("I/O: Status register write %02x\n", unsigned(data));
		return;
	}
	if (offset != 1)
		return;
	// The low two bits name the source and the rest is the vector base. Writing 0x61 gives vector
	// 0x60 to the FDD.
	const int vector = data & 0xfc;
	switch (data & 3)
	{
		case 0: state->fdcvector = vector; logerror("IOC: FDC IRQ vector = 0x%02x\n", vector); break;
		case 1: state->fddvector = vector; logerror("IOC: FDD IRQ vector = 0x%02x\n", vector); break;
		case 2: state->hdcvector = vector; logerror("IOC: HDD IRQ vector = 0x%02x\n", vector); break;
		case 3: state->prnvector = vector; logerror("IOC: Printer IRQ vector = 0x%02x\n", vector); break;
	}
}

// Builds the pin levels from the stored value and the live display flags. Horizontal display pulls
// bit 7 low and vertical blank pulls bit 4 low; bits 0, 1 and 5 read high. Right after reset, with
// hdisp clear, 0xfb becomes 0xeb.
uint8_t x68k_mfp_gpio_r(running_device *device, uint32_t)
{
	const x68k_state *state = x68k_get_state(device->machine);
	uint8_t value = state->mfp_gpio;
	if (state->hdisp)
		value &= ~0x80;
	if (state->vblank)
		value &= ~0x10;
	return uint8_t(value | 0x23);
}

void x68k_mfp_irq_callback(running_device *device, int level)
{
	x68k_state *state = x68k_get_state(device->machine);
	if (level != 0)
	{
		// The line is held until it is acknowledged, and the stored vector is zeroed so that
		// x68k_int_ack asks the MFP rather than reusing an old value.
		cpu_queue_input_line(state->maincpu, 6, HOLD_LINE);
		state->mfp_prev_irq = 2;
		state->current_vector[6] = 0;
	}
	else if (state->mfp_prev_irq != 0)
	{
		// Runs only if a request was raised since the last clear, so repeated low levels do not
		// touch the CPU line again.
		cpu_queue_input_line(state->maincpu, 6, CLEAR_LINE);
		state->mfp_prev_irq = 0;
	}
}

void x68k_mfp_tdo_w(running_device *device, int level)
{
	// One timer output clocks both directions of the serial port, so receive and transmit run at
	// the same rate.
	mc68901_rc_w(device, level);
	mc68901_tx_clock_w(device, level);
}

uint16_t x68k_mfp_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	x68k_state *state = x68k_get_state(space->machine);
	// Registers 21 to 23 belong to the serial part and go to the keyboard side of the driver
	// instead of the chip emulation.
	if (offset >= 21 && offset <= 23)
		return x68k_mfp_usart_r(space->machine, int(offset));
	// The chip sits on the low half of the bus, so an access to the high byte alone reads as all
	// ones and never reaches a register.
	if (!(mem_mask & 0x00ff))
		return 0xffff;
	return mc68901_register_r(state->mfp, offset) & 0xff;
}

void x68k_mfp_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	x68k_state *state = x68k_get_state(space->machine);
	if (offset >= 21 && offset <= 23)
	{
		x68k_mfp_usart_w(space->machine, int(offset), uint8_t(data));
		return;
	}
	// A write to the high byte alone is ignored, for the same reason as in the read handler.
	if (mem_mask & 0x00ff)
		mc68901_register_w(state->mfp, offset, uint8_t(data));
}

void x68k_fm_irq(running_device *device, int level)
{
	x68k_state *state = x68k_get_state(device->machine);
	// The pin is active low: an interrupt clears bit 3 and its end sets it again.
	if (level)
		state->mfp_gpio &= ~0x08;
	else
		state->mfp_gpio |= 0x08;
}

void x68k_rtc_alarm_irq(running_device *device, int level)
{
	x68k_state *state = x68k_get_state(device->machine);
	if (state->mfp_aer & 0x01)
	{
		if (level == 1)
			state->mfp_gpio |= 0x01;
	}
	else if (level == 0)
		state->mfp_gpio &= ~0x01;
}

/* ----- SRAM, RTC and area set ----- */

uint16_t x68k_sram_r(address_space *space, offs_t offset, uint16_t)
{
	const x68k_state *state = x68k_get_state(space->machine);
	// Word 4 reports the RAM size instead of the stored cell. It is the upper half of the long
	// word at byte 8, so 4 MB (0x400000) reads as 0x0040.
	if (offset == 4)
		return uint16_t(state->ram_size >> 16);
	return state->sram[offset & (X68K_SRAM_BYTES / 2 - 1)];
}

void x68k_sram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	x68k_state *state = x68k_get_state(space->machine);
	// Writes are dropped without notice until system port 6 holds the key 0x31.
	if (state->sram_writeprotect != 0x31)
		return;
	uint16_t &word = state->sram[offset & (X68K_SRAM_BYTES / 2 - 1)];
	// Merges only the bus lanes being written: 0x1234 with data 0xabcd and mask 0x00ff becomes
	// 0x12cd.
	word = uint16_t((word & ~mem_mask) | (data & mem_mask));
}

uint32_t x68k_sram32_r(address_space *space, offs_t offset, uint32_t)
{
	const x68k_state *state = x68k_get_state(space->machine);
	// Long word 2 covers the same bytes as word 4 of the 16-bit handler, here with the size
	// already in its upper half: 4 MB gives 0x00400000.
	if (offset == 2)
		return state->ram_size & 0xffff0000u;
	return reinterpret_cast<const uint32_t *>(state->sram)[offset & (X68K_SRAM_BYTES / 4 - 1)];
}

void x68k_sram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	x68k_state *state = x68k_get_state(space->machine);
	if (state->sram_writeprotect != 0x31)
		return;
	// Views the same SRAM block as long words, so the index mask is half that of the 16-bit
	// handler.
	uint32_t &word = reinterpret_cast<uint32_t *>(state->sram)[offset & (X68K_SRAM_BYTES / 4 - 1)];
	word = (word & ~mem_mask) | (data & mem_mask);
}

// Saves the block when read_or_write is non-zero and otherwise loads it. With no file to load, the
// SRAM is left all zero.
void x68k_nvram(running_machine *machine, _voxa_file *file, int read_or_write)
{
	uint8_t *nvram = static_cast<uint8_t *>(machine->generic.nvram);
	const uint32_t size = uint32_t(machine->generic.nvram_size);
	if (read_or_write)
	{
		if (file != nullptr)
			voxa_file_write(file, nvram, size);
		return;
	}
	// Clearing first means that a short file leaves zeros in the part it does not cover. A longer
	// file is read only up to size, and either mismatch is logged.
	std::memset(nvram, 0, size);
	if (file == nullptr)
		return;
	const uint64_t length = voxa_file_size(file);
	const uint32_t got = voxa_file_read(file, nvram, size);
	if (length != size)
		logerror("SRAM: NVRAM file of %llu bytes, %u expected: %u loaded\n", static_cast<unsigned long long>(length),
		         size, got);
}

uint16_t x68k_rtc_r(running_device *device, offs_t offset, uint16_t)
{
	return rp5c15_r(device, offset);
}

void x68k_rtc_w(running_device *device, offs_t offset, uint16_t data, uint16_t)
{
	rp5c15_w(device, offset, uint8_t(data));
}

uint16_t x68k_areaset_r(address_space *, offs_t, uint16_t)
{
	return 0xffff;
}

void x68k_areaset_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	logerror("SYS: Supervisor area set: 0x%02x\n", unsigned(data & 0xff));
}

void x68k_enh_areaset_w(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	// Each register covers a 2 MB step: offset 0 logs 2 MB and offset 3 logs 8 MB. The value is
	// only logged and protects nothing here.
	logerror("SYS: Enhanced Supervisor area set (from %iMB): 0x%02x\n", int(2 * offset + 2), unsigned(data & 0xff));
}

/* ----- bus errors ----- */

uint16_t x68k_emptyram_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// The handler is mapped from address 0, so the word offset alone gives the faulting address.
	// The caller gets a filler value now and the error four cycles later.
	bus_error_after(space, 0x000000, offset, mem_mask, 4);
	return 0xff;
}

void x68k_emptyram_w(address_space *space, offs_t offset, uint16_t, uint16_t mem_mask)
{
	bus_error_after(space, 0x000000, offset, mem_mask, 4);
}

uint16_t x68k_rom0_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// Same scheme with a base of 0xbffffc, the first address above the range covered by the
	// empty-RAM handlers.
	bus_error_after(space, 0xbffffc, offset, mem_mask, 4);
	return 0xff;
}

void x68k_rom0_w(address_space *space, offs_t offset, uint16_t, uint16_t mem_mask)
{
	bus_error_after(space, 0xbffffc, offset, mem_mask, 4);
}

// On the 32-bit bus unpopulated RAM reports the first byte the access touches.
uint32_t x68k_rom0_32_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	bus_error_after32(space, offset, mem_mask, 4);
	return 0xff;
}

void x68k_rom0_32_w(address_space *space, offs_t offset, uint32_t, uint32_t mem_mask)
{
	bus_error_after32(space, offset, mem_mask, 4);
}

uint16_t x68k_exp_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// Expansion accesses wait 16 cycles for the error, against four for empty memory.
	bus_error_after(space, 0xeafa00, offset, mem_mask, 16);
	return 0xffff;
}

void x68k_exp_w(address_space *space, offs_t offset, uint16_t, uint16_t mem_mask)
{
	bus_error_after(space, 0xeafa00, offset, mem_mask, 16);
}

// Timer callback that imitates the CPU's bus error exception: it pushes a frame on the current
// stack and jumps through the vector held in guest RAM.
void x68k_fake_bus_error(running_machine *machine, void *, int32_t param)
{
	x68k_state *state = x68k_get_state(machine);
	const uint32_t address = uint32_t(param);
	uint32_t vector = 0;
	// Vector 2, the bus error, lies at address 8. It is read high byte first through the helper,
	// so both host layouts give the same value.
	for (int i = 0; i < 4; i++)
		vector = (vector << 8) | ram_read_byte(state, 8 + i);
	// A top byte equal to the vector's own number means no error is raised, and the CPU state
	// stays untouched.
	if ((vector >> 24) == 0x02)
		return;
	running_device *cpu = state->maincpu;
	const uint32_t pc = uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + M68K_PC));
	const uint16_t sr = uint16_t(device_get_info_int(cpu, CPUINFO_REGISTER + M68K_SR));
	// Makes room for the 68000's 14-byte bus error frame: access address at +2, status register at
	// +8 and program counter at +10. The words at +0 and +6 are not written and keep what the RAM
	// held.
	const uint32_t sp = uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + M68K_SP)) - 14;
	cpu_write_register(cpu, CPUINFO_REGISTER + M68K_SP, sp);
	ram_write_long(state, sp + 2, address);
	ram_write_word(state, sp + 8, sr);
	ram_write_long(state, sp + 10, pc);
	// Must come after the old program counter has been read and saved in the frame, or the return
	// address would be lost.
	cpu_write_register(cpu, CPUINFO_REGISTER + M68K_PC, vector);
	ui_popup_time(3, "Expansion access [%08x]: PC jump to %08x", address, vector);
}
