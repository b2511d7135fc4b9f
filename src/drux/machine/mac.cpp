// mac.cpp - the Macintosh machine core: RAM and boot-ROM banks, the boot
// overlay at address 0, start and reset; the VIA wiring, interrupt levels
// and the glue that puts the VIAs, SCC, IWM and 5380 on the CPU's bus; the
// keyboard's serial protocol and the mouse quadrature of the first models;
// the clock chip and its parameter RAM; the scanline timer.
#include "drux/drivers/mac.h"

#include "drux/devices/druxram.h"
#include "drux/devices/sonydriv.h"
#include "drux/machine/8530scc.h"
#include "drux/machine/applefdc.h"
#include "drux/machine/ncr5380.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/debug/debugcpu.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine/via6522.h"
#include "emu/memdirect.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

DASM_ENTRY(mac_trap_dasm);

inline address_space *program_space(running_machine *machine)
{
	return device_get_space(mac_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
}

// Both ends are included. It tests addresses as well as model numbers, so the values must fit an
// int; the 0x40000000 ranges are compared as unsigned instead.
inline bool model_in(int model, int lo, int hi) { return model >= lo && model <= hi; }

// Only the attosecond part is filled, so n must stay below one second: usec(250000) is a quarter
// of a second.
constexpr attotime usec(int n) { return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000)); }

/* ----- boot-ROM overlay ----- */

offs_t mac_overlay_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	mac_state *state = mac_get_state(space->machine);
	// -1 marks the overlay as finished with, so later calls leave at once. While it is on, the
	// first address inside the ROM's own range ends it; which range that is depends on the model.
	if (state->mac_overlay == -1)
		return address;
	const int model = state->mac_model;
	bool in_rom;
	if (model_in(model, 5, 6))
		in_rom = model_in(address, 0x900000, 0x9fffff);
	else if (model_in(model, 3, 4))
		in_rom = model_in(address, 0x400000, 0x4fffff);
	else if (model_in(model, 15, 16))
		in_rom = model_in(address, 0xa00000, 0xafffff);
	else if (model_in(model, 7, 14) || model_in(model, 17, 18))
		in_rom = address >= 0x40000000 && address <= 0x4fffffff;
	else
		in_rom = false;
	if (in_rom)
	{
		mac_map_overlay(space->machine, 0);
		// mac_map_overlay has just stored 0; -1 replaces it to stop this check. It equals neither
		// 0 nor 1, so the next mac_map_overlay call, whichever way it switches, is carried out.
		state->mac_overlay = -1;
	}
	return address;
}

// Rebuilds bank 1 from the loaded mac_overlay value, since loading the variable does not itself
// change the memory map.
void mac_overlay_postload(running_machine *machine, void *)
{
	mac_state *state = mac_get_state(machine);
	const int saved = state->mac_overlay;
	// Without this mac_map_overlay would find the loaded setting already in place and return
	// before mapping anything.
	state->mac_overlay = -1;
	// the mapping comes back; the RAM keeps the loaded bytes that turning
	// the overlay on copies the ROM's first eight over
	uint8_t vectors[8];
	const bool keep = state->ram != nullptr && state->ram_size >= sizeof(vectors);
	if (keep)
		std::memcpy(vectors, state->ram, sizeof(vectors));
	// Both 0 and -1 mean that RAM is mapped. A saved -1 comes back as 0, and the next address seen
	// in the ROM range turns it into -1 again without remapping.
	mac_map_overlay(machine, saved == 1 ? 1 : 0);
	if (keep)
		std::memcpy(state->ram, vectors, sizeof(vectors));
}

const scsiconfig_table mac_scsi_devices = {
	2, { { 6, "harddisk1", SCSI_DEVICE_HARDDISK }, { 5, "harddisk2", SCSI_DEVICE_HARDDISK } }
};
const NCR5380interface mac_5380_intf = { &mac_scsi_devices, mac_scsi_irq };

void mac_scsi_exit(running_machine *)
{
	ncr5380_exit(&mac_5380_intf);
}

TIMER_CALLBACK(mac_scanline_tick);
TIMER_CALLBACK(inquiry_timeout_func);
void mac_rtc_lines(running_machine *machine, uint8_t data);

} // anonymous namespace

// Maps a block of memory over a range that may be larger than the block, which then repeats
// through it. The size has to be a power of two, because size - 1 serves as the address mask.
void mac_install_memory(running_machine *machine, offs_t start, offs_t end, offs_t size, void *pointer, int is_rom,
                        const char *bank)
{
	address_space *space = program_space(machine);
	const offs_t span = end - start + 1;
	// The smaller of range and block gives the mask: 0x20000 bytes over 0 to 0x3fffff give
	// 0x1ffff, 32 copies. A span of 0 is the full 32-bit range wrapped round, so the block's size
	// is used then.
	const offs_t mask = (span != 0 && span < size ? span : size) - 1;
	if (is_rom)
	{
		// ROM gets a bank for reads but none for writes, so the range is unmapped first; otherwise
		// writes could still go to RAM that the other overlay setting banked here.
		memory_unmap_range(space, start, end, mask, 0, 0, 1, 0);
		memory_install_bank(space, start, end, mask, 0, bank, nullptr);
	}
	else
		memory_install_bank(space, start, end, mask, 0, bank, bank);
	memory_set_bankptr(machine, bank, pointer);
	logerror("mac_install_memory(): bank=%s range=[0x%06x...0x%06x] mask=0x%06x ptr=0x%p\n", bank, unsigned(start),
	         unsigned(end), unsigned(mask), pointer);
}

namespace {

// The last address of bank 1 with the overlay on (the ROM) or off (the RAM).
offs_t overlay_end(int model, int on, offs_t size)
{
	// Here the range is exactly as long as the memory, so the end differs between ROM and RAM. A
	// size of 0 wraps to the highest address, which the caller has to allow for.
	if (model_in(model, 15, 20) || model == 51)
		return size - 1;
	// This has to come before the test for 7 to 14, which includes these two models. They alone
	// get a different fixed end for each setting.
	if (model_in(model, 11, 12))
		return on ? 0x3fffffff : 0x3ffffff;
	if (model_in(model, 5, 6))
		return 0x8fffff;
	if (model_in(model, 7, 14))
		return 0x3fffffff;
	return 0x3fffff;
}

} // anonymous namespace

// Switches bank 1 at address 0 between the boot ROM (on) and RAM (off). Callers may repeat a
// setting freely, since only a change does any work; storing -1 in mac_overlay beforehand forces
// the mapping to be redone.
void mac_map_overlay(running_machine *machine, int on)
{
	mac_state *state = mac_get_state(machine);
	on = on ? 1 : 0;
	if (on == state->mac_overlay)
		return;
	const int model = state->mac_model;
	uint8_t *memory;
	offs_t size;
	if (on)
	{
		memory = state->rom;
		size = state->rom_size;
		// Eight bytes are what a 68000 fetches at reset, its stack pointer and its program
		// counter. Copying them puts the same vectors in RAM as in the ROM mapped over it.
		if (state->ram != nullptr && memory != nullptr && state->ram_size >= 8 && size >= 8)
			std::memcpy(state->ram, memory, 8);
	}
	else
	{
		memory = state->ram;
		size = state->ram_size;
	}
	const offs_t end = overlay_end(model, on, size);
	// the other setting's wider range goes too: left mapped, it reached past
	// this one's memory with the other's mask
	const offs_t other_end = overlay_end(model, !on, on ? state->ram_size : state->rom_size);
	// On model 11, turning the overlay off shrinks the end from 0x3fffffff to 0x3ffffff, so
	// 0x4000000 to 0x3fffffff is unmapped. The test of end + 1 covers an end at the top of the
	// address space, where the start would wrap to 0.
	if (other_end > end && end + 1 != 0)
		memory_unmap_range(program_space(machine), end + 1, other_end, 0, 0, 1, 1, 1);
	if (memory != nullptr && size != 0)
		mac_install_memory(machine, 0, end, size, memory, on, "bank1");
	// The setting is recorded even when there was no memory to map.
	state->mac_overlay = on;
}

// Sets up the memory map, the overlay and the keyboard state for one model. It fills the RAM and
// ROM pointers that the mapping calls below it need, so those lookups must stay first.
void mac_model_init(running_machine *machine, int model)
{
	mac_state *state = mac_get_state(machine);
	state->maincpu = machine->firstcpu;
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	// A machine without the RAM device gets a null pointer and size 0, which the later copies and
	// clears test for.
	state->ram = ram != nullptr ? druxram_get_ptr(ram) : nullptr;
	state->ram_size = ram != nullptr ? druxram_get_size(ram) : 0;
	state->rom = memory_region_base(machine, "bootrom");
	state->rom_size = memory_region_size(machine, "bootrom");

	// Forces the mac_map_overlay call below to map the ROM whatever the state held before.
	state->mac_overlay = -1;
	state->scsi_irq = 0;
	state->mac_model = model;

	if (model_in(model, 0, 4))
	{
		mac_install_memory(machine, 0x600000, 0x6fffff, state->ram_size, state->ram, 0, "bank2");
		// Models 0 and 1 repeat the ROM up to 0x5fffff; models 2 to 4 stop at 0x43ffff and leave
		// the addresses after it free.
		mac_install_memory(machine, 0x400000, model <= 1 ? 0x5fffff : 0x43ffff, state->rom_size, state->rom, 1,
		                   "bank3");
	}
	else if (model_in(model, 15, 17))
		mac_install_memory(machine, 0, state->ram_size - 1, state->ram_size, state->ram, 0, "bank2");
	else if (model_in(model, 7, 14) || model == 18)
		mac_install_memory(machine, 0, 0x3fffffff, state->ram_size, state->ram, 0, "bank2");

	// This follows the bank 2 mappings because some of them also begin at 0: the ROM in bank 1 has
	// to be laid over that RAM.
	mac_map_overlay(machine, 1);
	state->mac_overlay = 1;
	if (state->ram != nullptr)
		std::memset(state->ram, 0, state->ram_size);

	// Models 0 to 2 switch the overlay through bit 4 of VIA port A, so only later ones need their
	// addresses watched. Model 51 keeps its overlay as it is.
	if (model >= 3 && model != 51)
		memory_set_direct_update_handler(program_space(machine), mac_overlay_direct_update);

	state->kbd_comm = 0;
	state->kbd_receive = 0;
	state->kbd_shift_reg = 0;
	std::memset(state->key_matrix, 0, sizeof(state->key_matrix));
	state->keycode_buf_index = 0;
	// Allocated once and left unarmed. mac_machine_reset has to carry this pointer over the block
	// of state it clears.
	state->inquiry_timeout = timer_alloc(machine, inquiry_timeout_func, nullptr, __FILE__, __LINE__,
	                                     "inquiry_timeout_func");

	state_register_entry(machine, "globals", nullptr, 0, "mac->mac_overlay", &state->mac_overlay, 4, 1, __FILE__,
	                     __LINE__);
	// Paired with the entry above: the load restores the number, and this callback brings the
	// memory map into line with it.
	state_register_postload_callback(machine, mac_overlay_postload, nullptr);
}

// Looks up the devices and input ports that the handlers use through mac_state. Some of them, such
// as custom and via2, may be missing on a model, hence the null tests where they are used.
void mac_machine_start(running_machine *machine)
{
	mac_state *state = mac_get_state(machine);
	state->maincpu = machine->firstcpu;
	state->via1 = machine_find_device(machine, "via6522_0");
	state->via2 = machine_find_device(machine, "via6522_1");
	state->scc = machine_find_device(machine, "scc");
	state->fdc = machine_find_device(machine, "fdc");
	state->screen = machine->primary_screen;
	state->custom = machine_find_device(machine, "custom");
	static const char *const mouse[3] = { "MOUSE0", "MOUSE1", "MOUSE2" };
	static const char *const keys[7] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6" };
	for (int i = 0; i < 3; i++)
		state->mouse_ports[i] = input_port_by_tag(machine, mouse[i]);
	for (int i = 0; i < 7; i++)
		state->key_ports[i] = input_port_by_tag(machine, keys[i]);
	state->asc_dac[0] = machine_find_device(machine, "ascal");
	state->asc_dac[1] = machine_find_device(machine, "ascar");
	if (state->mac_model > 2)
		state->adb_timer = timer_alloc(machine, mac_adb_tick, nullptr, __FILE__, __LINE__, "mac_adb_tick");
	state->scanline_timer = timer_alloc(machine, mac_scanline_tick, nullptr, __FILE__, __LINE__, "mac_scanline_tick");
	timer_arm_once(state->scanline_timer, video_screen_get_time_until_pos(state->screen, 0, 0), 0);
	mac_asc_start(machine);
}

void mac_scsi_machine_start(running_machine *machine)
{
	mac_machine_start(machine);
	ncr5380_init(machine, &mac_5380_intf);
	add_exit_callback(machine, mac_scsi_exit);
}

// Returns the machine to its power-on state except for the clock, the parameter RAM and the
// timers. The order matters: state is cleared, then the overlay is mapped, and the CPU is reset
// last.
void mac_machine_reset(running_machine *machine)
{
	mac_state *state = mac_get_state(machine);
	const int model = state->mac_model;

	// clear the reset-cleared groups, keeping the clock's time and RAM
	emu_timer *inquiry = state->inquiry_timeout;
	uint8_t seconds[4], pram[256];
	std::memcpy(seconds, state->rtc.seconds, 4);
	std::memcpy(pram, state->rtc.ram, 256);
	const int overlay = state->mac_overlay;
	// Clears all fields from mac_overlay up to, but not including, scc_irq, so the order of
	// members in mac_state decides what a reset wipes. A pointer or timer placed in that span must
	// be saved and put back as inquiry_timeout is.
	std::memset(reinterpret_cast<uint8_t *>(state) + offsetof(mac_state, mac_overlay), 0,
	            offsetof(mac_state, scc_irq) - offsetof(mac_state, mac_overlay));
	state->inquiry_timeout = inquiry;
	// the Power Macintosh's overlay is never switched: keep what is mapped
	if (model > 50)
		state->mac_overlay = overlay;
	std::memcpy(state->rtc.seconds, seconds, 4);
	std::memcpy(state->rtc.ram, pram, 256);

	// No interrupt level is asserted as far as this state knows, so the next update has none to
	// clear.
	state->irq_line = -1;
	// The clock chip's enable is active low, so 1 leaves it deselected.
	state->rtc.enable = 1;

	// The clear above left mac_overlay at 0, so this call really maps the ROM and copies the
	// vectors again.
	if (model <= 50)
		mac_map_overlay(machine, 1);
	mac_set_screen_buffer(machine, 1);
	if (model <= 6 && state->custom != nullptr)
		mac_set_sound_buffer(state->custom, 0);
	if (model > 2)
		mac_adb_reset(machine);
	if (model_in(model, 3, 4))
	{
		if (state->custom != nullptr)
			mac_set_sound_buffer(state->custom, 1);
		if (state->ram != nullptr)
			std::memset(state->ram, 0, state->ram_size);
	}
	state->scsi_irq = 0;
	// Slot requests are active low: all ones means that none is pending.
	state->slot_irqs = 0xff;
	state->via2_ca1 = 0;
	debug_cpu_set_dasm_override(state->maincpu, mac_trap_dasm);
	// the CPU left its reset before the overlay was on: it takes its
	// vectors from the boot ROM now
	device_call_reset(state->maincpu);
}

/* ----- VIA wiring and interrupts ----- */

void mac_update_interrupts(running_machine *machine)
{
	// Reduces the separate request flags to one CPU interrupt level. Whoever changes a flag must
	// call this afterwards, since the flags alone do not reach the CPU.
	mac_state *state = mac_get_state(machine);
	const int model = state->mac_model;
	if (model > 50)
		return;
	int level = -1;
	// The highest source wins. Up to model 6 the SCC and SCSI share level 2 above VIA 1; later
	// models use 4 for the SCC, 2 for VIA 2 and 1 for VIA 1.
	if (model <= 6)
	{
		if (state->scc_irq || state->scsi_irq)
			level = 2;
		else if (state->via1_irq)
			level = 1;
	}
	else
	{
		if (state->scc_irq)
			level = 4;
		else if (state->via2_irq)
			level = 2;
		else if (state->via1_irq)
			level = 1;
	}
	// The old level is dropped before the new one is raised, so one line at most stays asserted.
	// If the SCC clears on a later model while VIA 1 still asks, 4 is cleared and 1 asserted.
	if (state->irq_line != -1)
		cpu_queue_input_line(state->maincpu, state->irq_line, CLEAR_LINE);
	if (level != -1)
		cpu_queue_input_line(state->maincpu, level, ASSERT_LINE);
	state->irq_line = level;
}

namespace {

// A port the machine lacks reads as 0.
inline uint32_t port_value(const input_port_config *port)
{
	return port != nullptr ? input_port_read_direct(port) : 0;
}

uint8_t mac_via1_in_a(running_device *device, uint32_t)
{
	mac_state *state = mac_get_state(device->machine);
	switch (state->mac_model)
	{
		case 4: case 7: case 8: case 9: case 51: return 0x81;
		case 10: case 14: return 0xc1;
		case 11: return 0xc7;
		case 12: return 0x97;
		case 13: return 0xc3;
		case 15: case 16: return 0xd5;
		case 5: case 6: return state->pm_data_recv_a;
		default: return 0x80;
	}
}

uint8_t mac_via1_in_b(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	mac_state *state = mac_get_state(machine);
	const int model = state->mac_model;
	if (model_in(model, 5, 6))
		return state->pm_data_recv_b | 0x80;
	int val = video_screen_get_vpos(state->screen) >= 342 ? 0x40 : 0;
	// The ADB state goes in bits 4 and 5, and bit 3 is low while an ADB interrupt is pending.
	if (mac_adb_is_via(model))
		val |= ((state->adb.state & 3) << 4) | (state->adb.irq_pending ? 0 : 0x08);
	else if (mac_adb_is_packet(model))
		val |= ((state->adb.state << 3) & 0x38) ^ 0x08;
	else
	{
		// Bits 4 and 5 carry the direction levels that mouse_step leaves; bit 3 is low while bit 0
		// of the first mouse port is set.
		val |= (state->mouse_bit_y << 5) | (state->mouse_bit_x << 4);
		if (!(port_value(state->mouse_ports[0]) & 1))
			val |= 0x08;
	}
	// The bit that mac_rtc_lines last put out from the clock chip.
	val |= state->rtc.data_out & 1;
	return uint8_t(val);
}

void mac_via1_out_a(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	mac_state *state = mac_get_state(machine);
	const int model = state->mac_model;
	if (model_in(model, 5, 6))
	{
		std::printf("%02x to PM\n", data);
		state->pm_data_send = data;
		return;
	}
	// The port's bits have different uses by model: bit 4 selects a drive on model 3 but switches
	// the overlay on models 0 to 2.
	mac_set_screen_buffer(machine, (data >> 6) & 1);
	sony_set_sel_line(state->fdc, (data >> 5) & 1);
	if (model == 3)
		state->drive_select = (data >> 4) & 1;
	if (model <= 2 && state->custom != nullptr)
		mac_set_sound_buffer(state->custom, (data >> 3) & 1);
	if (model <= 4 && state->custom != nullptr)
		mac_set_volume(state->custom, data & 7);
	if (model <= 2)
		mac_map_overlay(machine, (data >> 4) & 1);
}

void mac_via1_out_b(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	mac_state *state = mac_get_state(machine);
	const int model = state->mac_model;
	if (model_in(model, 5, 6))
	{
		// Bit 7 is active low: clear turns the sound on.
		if (state->custom != nullptr)
			mac_enable_sound(state->custom, (data & 0x80) == 0);
		sony_set_sel_line(state->fdc, (data >> 5) & 1);
		state->drive_select = (data >> 4) & 1;
		state->pm_last_pb0 = data & 1;
		return;
	}
	if (model <= 4 && state->custom != nullptr)
		mac_enable_sound(state->custom, (data & 0x80) == 0);
	if (model_in(model, 3, 4))
		state->scsiirq_enable = (data & 0x40) ? 0 : 1;
	if (model == 14)
	{
		// Bit 6 is also active low. Setting it both stops further requests and withdraws the slot
		// 14 request that vblank_work raised.
		state->se30_vbl_enable = (data & 0x40) ? 0 : 1;
		if (data & 0x40)
			mac_slot_interrupt(machine, 14, 0);
	}
	// Each write to the port is passed on, because the clock chip's data, clock and enable are
	// simply bits 0 to 2 and its edges are found by comparing successive writes.
	mac_rtc_lines(machine, data);
	if (mac_adb_is_via(model) || mac_adb_is_packet(model))
		mac_adb_portb_w(machine, data);
}

void mac_via1_irq(running_device *device, int level)
{
	mac_get_state(device->machine)->via1_irq = level;
	mac_update_interrupts(device->machine);
}

uint8_t mac_via2_in_a(running_device *device, uint32_t)
{
	mac_state *state = mac_get_state(device->machine);
	// Bits 0 to 5 are the active-low requests of slots 9 to 14; the two bits above them read high,
	// except bit 6 on models 11 and 12.
	uint8_t val = state->slot_irqs | 0xc0;
	if (model_in(state->mac_model, 11, 12))
		val &= ~0x40;
	return val;
}

uint8_t mac_via2_in_b(running_device *device, uint32_t)
{
	switch (mac_get_state(device->machine)->mac_model)
	{
		case 15: case 16: return 0x4f;
		case 14: return 0x87;
		default: return 0xcf;
	}
}

void mac_via2_out_a(running_device *, uint32_t, uint8_t) {}

void mac_via2_out_b(running_device *device, uint32_t, uint8_t data)
{
	// On models that have a second VIA, its port B bit 7 drives CA1 of the first. Models up to 6
	// have that line driven by vblank_work instead.
	via_ca1_w(mac_get_state(device->machine)->via1, (data >> 7) & 1);
}

void mac_via2_irq(running_device *device, int level)
{
	mac_get_state(device->machine)->via2_irq = level;
	mac_update_interrupts(device->machine);
}

} // anonymous namespace

const via6522_interface mac_via6522_intf = {
	DEVCB_HANDLER(mac_via1_in_a), DEVCB_HANDLER(mac_via1_in_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(mac_via1_out_a), DEVCB_HANDLER(mac_via1_out_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(mac_kbd_cb2_w), DEVCB_LINE(mac_via1_irq)
};

// Differs from the interface above only in CB2, which is read and written by the ADB code rather
// than the keyboard's.
const via6522_interface mac_via6522_adb_intf = {
	DEVCB_HANDLER(mac_via1_in_a), DEVCB_HANDLER(mac_via1_in_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(mac_adb_cb2_r), DEVCB_HANDLER(mac_via1_out_a), DEVCB_HANDLER(mac_via1_out_b), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(mac_adb_cb2_w), DEVCB_LINE(mac_via1_irq)
};

const via6522_interface mac_via6522_2_intf = {
	DEVCB_HANDLER(mac_via2_in_a), DEVCB_HANDLER(mac_via2_in_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(mac_via2_out_a), DEVCB_HANDLER(mac_via2_out_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(mac_via2_irq)
};

void mac_scc_irq(running_device *device, int level)
{
	mac_get_state(device->machine)->scc_irq = level;
	mac_update_interrupts(device->machine);
}

void mac_scsi_irq(running_machine *machine, int level)
{
	mac_state *state = mac_get_state(machine);
	// Only models 3 and 4 take this interrupt, and only while port B bit 6 enables it. A level
	// arriving while it is disabled is dropped, not kept for later.
	if (state->scsiirq_enable && model_in(state->mac_model, 3, 4))
	{
		state->scsi_irq = level;
		mac_update_interrupts(machine);
	}
}

void mac_scc_mouse_irq(running_machine *machine, int x, int y)
{
	mac_state *state = mac_get_state(machine);
	int status;
	// With both axes moving, successive calls alternate between the X and Y status. mouse_step
	// passes one axis at a time and so does not depend on this.
	if (x && y)
	{
		status = state->scc_mouse_toggle ? 0x0a : 0x02;
		state->scc_mouse_toggle ^= 1;
	}
	else
		status = x ? 0x0a : 0x02;
	if (state->scc != nullptr)
		scc_set_status(state->scc, status);
	// Raised here without the SCC device's own callback; mac_scc_irq with level 0 takes it back.
	state->scc_irq = 1;
	mac_update_interrupts(machine);
}

void mac_slot_interrupt(running_machine *machine, int slot, int level)
{
	mac_state *state = mac_get_state(machine);
	if (slot < 9 || slot > 14)
		return;
	// Slot 9 is bit 0 and slot 14 is bit 5, so slot 14 clears 0x20 when it asks.
	const uint8_t bit = uint8_t(1 << (slot - 9));
	if (level)
		state->slot_irqs &= uint8_t(~bit);
	else
		state->slot_irqs |= bit;
	// CA1 flips on each call that leaves a slot pending, including one that withdraws another
	// slot. Nothing happens to the line when the last request goes away.
	if ((state->slot_irqs & 0x3f) != 0x3f)
	{
		state->via2_ca1 ^= 1;
		if (state->via2 != nullptr)
			via_ca1_w(state->via2, state->via2_ca1);
	}
}

void mac_fdc_enable_lines(running_device *device, int enable_mask)
{
	mac_state *state = mac_get_state(device->machine);
	// Model 3 takes the drive from drive_select rather than from the controller's mask, but a mask
	// of 0 still disables both.
	if (state->mac_model == 3 && enable_mask != 0)
		enable_mask = state->drive_select ? 1 : 2;
	sony_set_enable_lines(device, enable_mask);
}

/* ----- bus handlers ----- */

namespace {

// A VIA on the high byte lane: register (offset >> 8) & 0x0F, the byte
// read in both halves.
uint16_t via_lane_r(running_device *via, offs_t offset)
{
	const uint8_t data = via_r(via, (offset >> 8) & 0x0f);
	return uint16_t(data | (data << 8));
}

void via_lane_w(running_device *via, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// A write that does not touch the high byte must not reach the VIA, since it would store a
	// stray value in a register.
	if (mem_mask & 0xff00)
		via_w(via, (offset >> 8) & 0x0f, uint8_t(data >> 8));
}

} // anonymous namespace

uint16_t mac_via_r(address_space *space, offs_t offset, uint16_t)
{
	return via_lane_r(mac_get_state(space->machine)->via1, offset);
}

void mac_via_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	via_lane_w(mac_get_state(space->machine)->via1, offset, data, mem_mask);
}

uint16_t mac_via2_r(address_space *space, offs_t offset, uint16_t)
{
	return via_lane_r(mac_get_state(space->machine)->via2, offset);
}

void mac_via2_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	via_lane_w(mac_get_state(space->machine)->via2, offset, data, mem_mask);
}

uint16_t mac_scc_r(address_space *space, offs_t offset, uint16_t)
{
	const uint8_t data = scc8530_r(mac_get_state(space->machine)->scc, offset);
	return uint16_t(data | (data << 8));
}

void mac_scc_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	scc8530_w(mac_get_state(space->machine)->scc, offset, uint8_t(data));
}

void mac_scc_2_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	scc8530_w(mac_get_state(space->machine)->scc, offset, uint8_t(data >> 8));
}

uint16_t mac_iwm_r(address_space *space, offs_t offset, uint16_t)
{
	const uint8_t data = applefdc_r(mac_get_state(space->machine)->fdc, (offset >> 8) & 0x0f);
	return uint16_t(data | (data << 8));
}

void mac_iwm_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// A write without the low byte is still passed on, with data 0, because on an IWM the address
	// itself sets its control lines.
	applefdc_w(mac_get_state(space->machine)->fdc, (offset >> 8) & 0x0f, (mem_mask & 0x00ff) ? uint8_t(data) : 0);
}

uint32_t mac_swim_r(address_space *, offs_t, uint32_t) { return 0x17171717; }

namespace {

// Maps a bus offset to a 5380 register, eight bytes apart. Offset 0x130 also works out as register
// 6 but is turned into 16, the number that the macii_scsi_drq handlers use for data bytes; 0x30
// stays 6.
int scsi_reg_r(offs_t offset)
{
	const int reg = (offset >> 3) & 0x0f;
	return (reg == 6 && offset == 0x130) ? 16 : reg;
}

// The same for writes, where offset 0x100 becomes 16 and the plain register 0 is at offset 0.
int scsi_reg_w(offs_t offset)
{
	const int reg = (offset >> 3) & 0x0f;
	return (reg == 0 && offset == 0x100) ? 16 : reg;
}

} // anonymous namespace

uint16_t macplus_scsi_r(address_space *space, offs_t offset, uint16_t)
{
	return uint16_t(ncr5380_r(space, scsi_reg_r(offset)) << 8);
}

void macplus_scsi_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	ncr5380_w(space, scsi_reg_w(offset), uint8_t(data));
}

void macii_scsi_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	ncr5380_w(space, scsi_reg_w(offset), uint8_t(data >> 8));
}

uint32_t macii_scsi_drq_r(address_space *space, offs_t, uint32_t mem_mask)
{
	switch (mem_mask)
	{
		case 0xff000000: return uint32_t(ncr5380_r(space, 16)) << 24;
		case 0xffff0000:
		{
			// Each read may fetch the next byte, so the two are separate statements: within one
			// expression C++ would not fix which came first. The first byte goes to the top.
			uint32_t v = uint32_t(ncr5380_r(space, 16)) << 24;
			return v | uint32_t(ncr5380_r(space, 16)) << 16;
		}
		case 0xffffffff:
		{
			uint32_t v = 0;
			for (int shift = 24; shift >= 0; shift -= 8)
				v |= uint32_t(ncr5380_r(space, 16)) << shift;
			return v;
		}
		// Any other access width takes no byte from the 5380 and reads as 0.
		default: logerror("macii_scsi_drq_r: unknown mem_mask %08x\n", unsigned(mem_mask)); return 0;
	}
}

void macii_scsi_drq_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	int bytes;
	switch (mem_mask)
	{
		case 0xff000000: bytes = 1; break;
		case 0xffff0000: bytes = 2; break;
		case 0xffffffff: bytes = 4; break;
		default: logerror("macii_scsi_drq_w: unknown mem_mask %08x\n", unsigned(mem_mask)); return;
	}
	// The highest byte goes first: 0x11223344 sends 0x11, 0x22, 0x33, 0x44, and a two-byte write
	// sends only the first two.
	for (int i = 0; i < bytes; i++)
		ncr5380_w(space, 16, uint8_t(data >> (24 - 8 * i)));
}

uint16_t mac_autovector_r(address_space *, offs_t, uint16_t) { return 0; }
void mac_autovector_w(address_space *, offs_t, uint16_t, uint16_t) {}

/* ----- keyboard protocol (models 0-2) ----- */

namespace {

TIMER_CALLBACK(kbd_clock);

void kbd_answer_later(running_machine *machine, int code)
{
	mac_state *state = mac_get_state(machine);
	// An exchange that has ended, or that a reset has cleared, gets no answer.
	if (!state->kbd_comm)
		return;
	// kbd_clock sends this byte 1 ms later, provided kbd_receive is already 0; otherwise it would
	// clock in a command instead.
	state->kbd_shift_reg = uint32_t(code);
	timer_call_once(machine, usec(1000), nullptr, 0, kbd_clock, __FILE__, __LINE__, "kbd_clock");
}

TIMER_CALLBACK(kbd_clock)
{
	// Moves a whole byte over CB1 and CB2 in one call, in the direction kbd_receive gives. After a
	// command it turns the direction round and schedules the answer, so it runs twice in an
	// exchange.
	mac_state *state = mac_get_state(machine);
	if (!state->kbd_comm)
		return;
	for (int i = 0; i < 8; i++)
	{
		// When sending, the bit has to be on CB2 before the clock pulse, highest bit first.
		if (!state->kbd_receive)
			via_cb2_w(state->via1, (state->kbd_shift_reg >> 7) & 1);
		state->kbd_shift_reg <<= 1;
		via_cb1_w(state->via1, 0);
		via_cb1_w(state->via1, 1);
		// the VIA reports CB2 only when it changes: take the level it holds
		if (state->kbd_receive)
			state->kbd_shift_reg |= uint32_t(state->kbd_cb2);
	}
	if (!state->kbd_receive)
	{
		// The answer is out. Only now can a falling CB2 start the next command.
		state->kbd_comm = 0;
		return;
	}
	const int cmd = state->kbd_shift_reg & 0xff;
	state->kbd_receive = 0;
	int answer;
	switch (cmd)
	{
		case 0x10:
			// This command waits for a key. If nothing has changed, no answer goes out yet:
			// vblank_work looks again at each frame, and the timeout answers 0x7b after 250 ms.
			// Command 0x14 answers at once, even with 0x7b.
			state->kbd_last_transition = mac_kbd_scan(machine);
			if (state->kbd_last_transition == 0x7b)
			{
				timer_arm_once(state->inquiry_timeout, usec(250000), 0);
				return;
			}
			answer = state->kbd_last_transition;
			break;
		case 0x14: answer = mac_kbd_scan(machine); break;
		case 0x16:
			// Forgetting the matrix means that keys still held are reported as newly pressed by
			// later scans.
			std::memset(state->key_matrix, 0, sizeof(state->key_matrix));
			state->keycode_buf_index = 0;
			answer = 0x17;
			break;
		case 0x36: answer = 0x7d; break;
		default: answer = 0x00; break;
	}
	kbd_answer_later(machine, answer);
}

TIMER_CALLBACK(inquiry_timeout_func)
{
	kbd_answer_later(machine, 0x7b);
}

} // anonymous namespace

void mac_kbd_cb2_w(running_device *device, int level)
{
	running_machine *machine = device->machine;
	mac_state *state = mac_get_state(machine);
	// CB2 going low while idle is the CPU's request to send. The keyboard supplies the clock, so
	// kbd_clock starts 100 microseconds later to take the command in.
	if (!level && !state->kbd_comm)
	{
		state->kbd_comm = 1;
		state->kbd_receive = 1;
		timer_call_once(machine, usec(100), nullptr, 0, kbd_clock, __FILE__, __LINE__, "kbd_clock");
	}
	// Kept because kbd_clock needs the level for each bit, even when it has not changed since the
	// last one.
	state->kbd_cb2 = level & 1;
	if (state->kbd_comm && state->kbd_receive)
		state->kbd_shift_reg = (state->kbd_shift_reg & ~1u) | uint32_t(level & 1);
}

int mac_kbd_scan(running_machine *machine)
{
	// Returns the next code to send, or 0x7b if there is none. One key change is taken per call,
	// and the rest of a multi-byte code waits in keycode_buf, which is emptied from its end before
	// the keys are read again.
	mac_state *state = mac_get_state(machine);
	if (state->keycode_buf_index > 0)
		return state->keycode_buf[--state->keycode_buf_index];
	for (int row = 0; row < 7; row++)
	{
		const uint16_t now = uint16_t(port_value(state->key_ports[row]));
		const uint16_t changed = now ^ state->key_matrix[row];
		if (changed == 0)
			continue;
		int bit = 0;
		while (!(changed & (1 << bit)))
			bit++;
		// Only the reported bit is updated, so other keys that changed in the same row are found
		// by the next calls.
		state->key_matrix[row] ^= uint16_t(1 << bit);
		const int up = (now >> bit) & 1 ? 0 : 0x80;
		// Row 2, bit 3 gives 0x47 when pressed and 0xc7 when released.
		if (row <= 3)
			return ((row << 5) | (bit << 1) | 1) | up;
		if (row == 6)
		{
			state->keycode_buf[0] = ((bit << 1) | 1) | up;
			state->keycode_buf_index = 1;
			return 0x79;
		}
		// Rows 4 and 5 reuse the codes of rows 0 and 1, told apart by the 0x79 sent before them.
		const int code = ((row & 3) << 5) | (bit << 1) | 1;
		if (code == 0x05 || code == 0x0d || code == 0x11 || code == 0x1b)
		{
			// These four keys also send 0x71, the code of row 3 bit 8, unless that key is already
			// down. Pressing row 4 bit 2 gives 0x71, 0x79, 0x05 over three calls, and releasing it
			// 0xf1, 0x79, 0x85.
			if (state->key_matrix[3] & 0x0100)
			{
				state->keycode_buf[0] = code | up;
				state->keycode_buf_index = 1;
				return 0x79;
			}
			// buffered last-in first-out: 0x79, then the key
			state->keycode_buf[0] = code | up;
			state->keycode_buf[1] = 0x79;
			state->keycode_buf_index = 2;
			return up ? 0xf1 : 0x71;
		}
		state->keycode_buf[0] = code | up;
		state->keycode_buf_index = 1;
		return 0x79;
	}
	return 0x7b;
}

/* ----- clock chip and parameter RAM ----- */

namespace {

uint8_t rtc_read_register(mac_rtc_state &rtc, int reg)
{
	// The four seconds bytes appear twice, at 0 to 3 and 4 to 7. Registers 8 to 11 are RAM 0x10 to
	// 0x13, 16 to 31 are RAM 0 to 15, and 12 to 15 read as 0.
	if (reg <= 7)
		return rtc.seconds[reg & 3];
	if (reg <= 11)
		return rtc.ram[0x10 + (reg & 3)];
	if (reg >= 16)
		return rtc.ram[reg & 15];
	return 0;
}

void rtc_process_byte(mac_rtc_state &rtc, uint8_t byte)
{
	// State 0 takes a command, 1 the data of a plain write, 2 the second address byte of an
	// extended command and 3 the data of an extended write. Each call comes after eight bits have
	// been shifted in.
	switch (rtc.xpstate)
	{
		case 0:
			rtc.command = byte;
			if ((byte & 0x78) == 0x38)
			{
				rtc.xpstate = 2;
				rtc.shift = 0;
				rtc.bit_count = 0;
			}
			else if (byte & 0x80)
			{
				// bit_count is left at 8 on purpose: mac_rtc_lines counts it down to send the
				// answer from bit 7.
				rtc.direction = 1;
				rtc.xpstate = 0;
				rtc.shift = rtc_read_register(rtc, (byte >> 2) & 0x1f);
			}
			else
			{
				rtc.xpstate = 1;
				rtc.shift = 0;
				rtc.bit_count = 0;
			}
			break;
		case 1:
		{
			rtc.xpstate = 0;
			rtc.bit_count = 0;
			const int reg = (rtc.command >> 2) & 0x1f;
			// Register 13 holds the protection itself and must stay writable, or it could not be
			// lifted again. Command 0x35 addresses it: 0x35 >> 2 is 13.
			if (reg != 13 && rtc.write_protect)
				break;
			if (reg <= 7)
				rtc.seconds[reg & 3] = byte;
			else if (reg <= 11)
				rtc.ram[0x10 + (reg & 3)] = byte;
			else if (reg == 13)
				rtc.write_protect = (byte >> 7) & 1;
			else if (reg == 14 || reg == 15)
				std::printf("Unknown RTC write command : %X, data = %d\n", rtc.command, byte);
			else if (reg >= 16)
				rtc.ram[reg & 15] = byte;
			break;
		}
		case 2:
			// The command's low three bits become the top of the address and bits 2 to 6 of the
			// second byte the rest: 0xb9 then 0x54 gives 0x20 | 0x15, or 0x35.
			rtc.xpaddr = uint8_t((rtc.command << 5) | ((byte & 0x7c) >> 2));
			rtc.bit_count = 0;
			if (rtc.command & 0x80)
			{
				rtc.direction = 1;
				rtc.shift = rtc.ram[rtc.xpaddr];
				// State 2 started from a count of 0, so the eight bits to send are set here.
				rtc.bit_count = 8;
				rtc.xpstate = 0;
			}
			else
			{
				rtc.xpstate = 3;
				rtc.shift = 0;
			}
			break;
		case 3:
			rtc.ram[rtc.xpaddr] = byte;
			rtc.xpstate = 0;
			rtc.bit_count = 0;
			break;
	}
}

void mac_rtc_lines(running_machine *machine, uint8_t data)
{
	mac_rtc_state &rtc = mac_get_state(machine)->rtc;
	const int enable = (data >> 2) & 1, clock = (data >> 1) & 1;
	// Any change of the enable line, either way, abandons the transfer under way and returns to
	// waiting for a command.
	if (enable != rtc.enable)
	{
		rtc.enable = uint8_t(enable);
		rtc.data_out = rtc.direction = rtc.bit_count = rtc.shift = rtc.xpstate = 0;
	}
	// Bits move on the falling clock edge and only while enable is low.
	if (!clock && rtc.clock && !rtc.enable)
	{
		if (rtc.direction)
		{
			// The count drops before it is used, so 8 sends bit 7 first. Once at 0, further clocks
			// repeat bit 0.
			if (rtc.bit_count > 0)
				rtc.bit_count--;
			rtc.data_out = (rtc.shift >> rtc.bit_count) & 1;
		}
		else
		{
			rtc.shift = uint8_t((rtc.shift << 1) | (data & 1));
			if (++rtc.bit_count == 8)
				rtc_process_byte(rtc, rtc.shift);
		}
	}
	// Stored last, since the edge test above compares with the clock level of the previous write.
	rtc.clock = uint8_t(clock);
}

// Seconds from 1 January 1904 to a local date and time.
uint32_t seconds_since_1904(const system_time_tm &t)
{
	static const int before_month[12] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
	int64_t days = 0;
	for (int y = 1904; y < t.year; y++)
		days += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
	days += before_month[t.month % 12] + t.mday - 1;
	// The month counts from 0, so the leap day is added from March on. 1 March 1904 gives 59 days
	// from the table plus one, 60 days or 5184000 seconds.
	const bool leap = t.year % 4 == 0 && (t.year % 100 != 0 || t.year % 400 == 0);
	if (leap && t.month > 1)
		days++;
	// The count is cut to 32 bits, the width of the chip's counter, and wraps in February 2040.
	return uint32_t(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
}

} // anonymous namespace

void mac_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	mac_state *state = mac_get_state(machine);
	mac_rtc_state &rtc = state->rtc;
	if (read_or_write)
	{
		voxa_file_write(file, rtc.ram, sizeof(rtc.ram));
		return;
	}
	bool loaded = false;
	if (file != nullptr)
	{
		const uint64_t size = voxa_file_size(file);
		// Only a file of exactly 256 bytes is accepted. After a short read the defaults overwrite
		// whatever part had arrived.
		if (size == sizeof(rtc.ram) && voxa_file_read(file, rtc.ram, sizeof(rtc.ram)) == sizeof(rtc.ram))
			loaded = true;
		else
			logerror("mac: the parameter RAM file holds %u bytes, not 256: using the defaults\n", unsigned(size));
	}
	if (!loaded)
	{
		std::memset(rtc.ram, 0, sizeof(rtc.ram));
		static const uint8_t first[20] = { 0xa8, 0, 0, 0, 0xcc, 0x0a, 0xcc, 0x0a, 0, 0, 0, 0, 'B', 'u', 'g', 's',
			                               0x18, 0x88, 0x01, 0x4c };
		std::memcpy(rtc.ram, first, sizeof(first));
		// These go over the common defaults: with the 'u' left at 0x0d, bytes 0x0c to 0x0f change
		// from "Bugs" to "NuMc".
		if (state->mac_model > 6)
		{
			rtc.ram[0x0c] = 'N';
			rtc.ram[0x0e] = 'M';
			rtc.ram[0x0f] = 'c';
			rtc.ram[0x77] = 0x01;
			rtc.ram[0x78] = rtc.ram[0x79] = rtc.ram[0x7a] = 0xff;
			rtc.ram[0x7b] = 0xdf;
		}
	}
	system_time now;
	machine_get_base_datetime(machine, &now);
	const uint32_t seconds = seconds_since_1904(now.local_time);
	// The time comes from the machine's base date, not from the file. The lowest byte is stored
	// first, the order in which vblank_work carries.
	for (int i = 0; i < 4; i++)
		rtc.seconds[i] = uint8_t(seconds >> (8 * i));
}

/* ----- scanline timer ----- */

namespace {

void mouse_step(running_machine *machine)
{
	mac_state *state = mac_get_state(machine);
	const int x = int(port_value(state->mouse_ports[1]) & 0xff);
	const int y = int(port_value(state->mouse_ports[2]) & 0xff);
	auto track = [](int now, int &last, int &count) {
		if (now == last)
			return;
		int delta = now - last;
		// The ports are 8-bit counters that wrap, so the shorter way round is taken: from 250 to 5
		// is -245, corrected to +11.
		if (delta > 128)
			delta -= 256;
		else if (delta < -128)
			delta += 256;
		count += delta;
		last = now;
	};
	track(x, state->mouse_last_x, state->mouse_count_x);
	track(y, state->mouse_last_y, state->mouse_count_y);
	// At most one count is used up per call, each with its own interrupt, so the CPU can follow
	// the motion. Y waits until X has run out.
	if (state->mouse_count_x != 0)
	{
		if (state->mouse_count_x > 0)
		{
			state->mouse_count_x--;
			state->mouse_bit_x = 1;
		}
		else
		{
			state->mouse_count_x++;
			state->mouse_bit_x = 0;
		}
		mac_scc_mouse_irq(machine, 1, 0);
	}
	else if (state->mouse_count_y != 0)
	{
		if (state->mouse_count_y > 0)
		{
			state->mouse_count_y--;
			// Y's direction bit has the opposite sense to X's: a positive count gives 0 here and 1
			// there.
			state->mouse_bit_y = 0;
		}
		else
		{
			state->mouse_count_y++;
			state->mouse_bit_y = 1;
		}
		mac_scc_mouse_irq(machine, 0, 1);
	}
}

void vblank_work(running_machine *machine)
{
	mac_state *state = mac_get_state(machine);
	const int model = state->mac_model;
	if (model > 2 && state->adb.state == 3)
		mac_adb_vblank(machine);
	// An exchange still open at this point may be an inquiry waiting for a key, which is answered
	// here as soon as a scan finds one.
	if (state->kbd_comm)
	{
		const int code = mac_kbd_scan(machine);
		if (code != 0x7b)
		{
			logerror("keyboard enquiry successful, keycode %X\n", code);
			// Stopped so that the timeout does not send a second answer.
			timer_set_enabled(state->inquiry_timeout, 0);
			kbd_answer_later(machine, code);
		}
	}
	if (model <= 6)
	{
		// The line flips once a frame, so a full cycle takes two frames.
		state->via1_ca1 ^= 1;
		via_ca1_w(state->via1, state->via1_ca1);
	}
	// Sixty frames count as one second of the clock chip, so it follows emulated time and not the
	// host's clock.
	if (++state->frame_count == 60)
	{
		state->frame_count = 0;
		state->via1_ca2 ^= 1;
		via_ca2_w(state->via1, state->via1_ca2);
		// Adds 1 with carry from the lowest byte: ff 01 becomes 00 02. The loop stops at the first
		// byte that does not wrap to 0, so the body is empty.
		for (int i = 0; i < 4 && ++state->rtc.seconds[i] == 0; i++)
		{
		}
	}
	if (model == 14 && state->se30_vbl_enable)
	{
		// The slot is asked for on every second frame while enabled; the request stays until port
		// B bit 6 is written high.
		state->se30_vbl_toggle ^= 1;
		if (!state->se30_vbl_toggle)
			mac_slot_interrupt(machine, 14, 1);
	}
}

TIMER_CALLBACK(mac_scanline_tick)
{
	mac_state *state = mac_get_state(machine);
	const int model = state->mac_model;
	if (model <= 6 && state->custom != nullptr)
		mac_sound_fetch_line(state->custom);
	const int line = video_screen_get_vpos(state->screen);
	if (line == 342)
		vblank_work(machine);
	if (model <= 2 && line % 10 == 0)
		mouse_step(machine);
	timer_arm_once(state->scanline_timer, video_screen_get_time_until_pos(state->screen, (line + 1) % 370, 0), 0);
}

/* ----- trap names for the disassembler ----- */

DASM_ENTRY(mac_trap_dasm)
{
	(void)device;
	(void)pc;
	(void)opram;
	(void)options;
	// The opcode is big-endian. A word without a trap name returns 0 and leaves the buffer alone;
	// a named one returns 2, its length in bytes.
	const uint16_t opcode = uint16_t(oprom[0] << 8 | oprom[1]);
	const char *name = mac_trap_name(opcode);
	if (name == nullptr)
		return 0;
	std::snprintf(buffer, DASM_BUFFER_SIZE, "%s", name);
	return 2;
}

} // anonymous namespace
