// ng_aes.cpp - the Neo-Geo AES console and the Neo-Geo CD records on its
// hardware: records, ROM sets, memory maps, the banked windows of both CPUs,
// system and I/O control, the audio link, machine start, reset and state
// reload. Interrupts, card and save RAM: machine/neogeo.cpp; the cartridge
// slot: devices/aescart.cpp; the video: video/neogeo.cpp.
#include "drux/drivers/ng_aes.h"

#include "drux/devices/aescart.h"
#include "drux/softlist.h"
#include "emu/audio/generic.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/generic.h"
#include "emu/machine/upd4990a.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2610intf.h"
#include "emu/state.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

namespace {

// Size of the banked cartridge window and the step between its banks. The rounding in
// neogeo_machine_start masks with MEGABYTE - 1, which needs a power of two.
constexpr uint32_t MEGABYTE = 0x100000;

// Besides the log lines, neogeo_unmapped_r uses this to find the word it returns, so the result
// has to be an address in the CPU's program space.
offs_t pc_of(running_device *cpu) { return offs_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)); }

neogeo_state *state_of(address_space *space) { return neogeo_get_state(space->machine); }

// The region's bytes, or, where it is shorter than needed, a copy padded
// with 0xFF to that length (ROM, so the copy never goes stale).
uint8_t *padded_region(running_machine *machine, const char *tag, uint32_t needed)
{
	// The base is null when the ROM set has no such region; the caller then gets a buffer holding
	// nothing but 0xFF.
	uint8_t *base = memory_region_base(machine, tag);
	const uint32_t length = memory_region_size(machine, tag);
	// A region that is long enough is handed out as it is, without a copy.
	if (base != nullptr && length >= needed)
		return base;
	// The copy comes from the machine's resource pool, so callers keep the pointer without freeing
	// it.
	uint8_t *copy = resource_pool_alloc_array<uint8_t>(machine, needed, __FILE__, __LINE__);
	// The fill comes before the copy, so whatever lies past the region's end stays 0xFF.
	std::memset(copy, 0xff, needed);
	if (base != nullptr)
		std::memcpy(copy, base, std::min(length, needed));
	return copy;
}

/* ----- main-CPU window ----- */

void main_cpu_bank_select_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	const uint32_t length = memory_region_size(space->machine, "maincpu");
	const offs_t pc = pc_of(state_of(space)->maincpu);
	// With a megabyte or less there is nothing to switch to, so a non-zero bank number leaves the
	// window where it was. Bank 0 goes on and ends in the fallback below.
	if (length <= MEGABYTE && (data & 7) != 0)
	{
		logerror("PC %06x: warning: bankswitch to %02x but no banks available\n", unsigned(pc), unsigned(data));
		return;
	}
	// Bank numbers start at the second megabyte, because the first has its own fixed place in the
	// map. Writing 3 gives (3 + 1) * 0x100000 = 0x400000, and bits above the low three are
	// ignored.
	uint32_t address = ((data & 7) + 1) * MEGABYTE;
	// A bank starting at or past the region's end falls back to the first one: with a 0x200000
	// region, bank 1 gives 0x200000 and becomes 0x100000. A partly filled last megabyte passes, as
	// main_rom is padded to whole megabytes.
	if (address >= length)
	{
		logerror("PC %06x: warning: bankswitch to empty bank %02x\n", unsigned(pc), unsigned(data));
		address = MEGABYTE;
	}
	neogeo_set_main_cpu_bank_address(space, address);
}

/* ----- audio CPU ----- */

void select_audio_cpu_banks(running_machine *machine)
{
	const neogeo_state *s = neogeo_get_state(machine);
	// The index is the region number that the port handlers pass: 0 for the window at 0xF000, 1
	// for 0xE000, 2 for 0xC000, 3 for 0x8000. neogeo_machine_start configures its banks from a
	// table in the same order, and the two must agree.
	static const char *const tags[4] = { "audio_cart", "udio_cart", "dio_cart", "io_cart" };
	for (int r = 0; r < 4; r++)
		memory_set_bank(machine, tags[r], s->audio_cpu_banks[r]);
}

// Common part of the four port reads. The audio program picks a bank by reading a port, and the
// number travels in the upper half of the 16-bit port address, where the Z80 puts a register
// during IN.
void audio_cpu_bank_select(address_space *space, offs_t port, int region)
{
	neogeo_state *s = state_of(space);
	// The I/O map's mask keeps the upper bits of the port in the offset. A read of port 0x1E08
	// arrives as 0x1E00 and selects bank 0x1E in region 0.
	const uint8_t bank = uint8_t(port >> 8);
	logerror("Audio CPU PC %03x: audio_cpu_bank_select: Region: %d   Bank: %02x\n", unsigned(pc_of(s->audiocpu)), region,
	         unsigned(bank));
	// The number is stored before the banks are set, because select_audio_cpu_banks works from the
	// stored array. The array is also what a saved state keeps.
	s->audio_cpu_banks[region] = bank;
	select_audio_cpu_banks(space->machine);
}

// The read is made for its side effect and the 0 it returns carries no information. Banks here are
// 0x800 bytes, and the window size doubles with each following region.
uint8_t audio_cpu_bank_select_f000_f7ff_r(address_space *space, offs_t offset)
{
	audio_cpu_bank_select(space, offset, 0);
	return 0;
}

// Region 1, with banks of 0x1000 bytes.
uint8_t audio_cpu_bank_select_e000_efff_r(address_space *space, offs_t offset)
{
	audio_cpu_bank_select(space, offset, 1);
	return 0;
}

// Region 2, with banks of 0x2000 bytes.
uint8_t audio_cpu_bank_select_c000_dfff_r(address_space *space, offs_t offset)
{
	audio_cpu_bank_select(space, offset, 2);
	return 0;
}

// Region 3, with banks of 0x4000 bytes, the largest window and so the one that sets the padding of
// audio_rom.
uint8_t audio_cpu_bank_select_8000_bfff_r(address_space *space, offs_t offset)
{
	audio_cpu_bank_select(space, offset, 3);
	return 0;
}

// The fixed area always shows the cartridge's sound program; the audio CPU
// restarts when that changes (once, at start).
void select_audio_cpu_rom_source(running_machine *machine, uint8_t)
{
	neogeo_state *s = neogeo_get_state(machine);
	// The requested source is an unnamed parameter and has no effect. System control writes of
	// either value, and the reload of a state, therefore end up at bank entry 1.
	s->audio_cpu_rom_source = 1;
	memory_set_bank(machine, "audio_main", 1);
	// neogeo_machine_start clears the last source to 0 before its call, so that call sees a
	// difference and pulses the reset line. Later calls find 1 on both sides and leave the audio
	// CPU running.
	if (s->audio_cpu_rom_source != s->audio_cpu_rom_source_last)
	{
		s->audio_cpu_rom_source_last = s->audio_cpu_rom_source;
		cpu_queue_input_line(s->audiocpu, RESET_LINE, PULSE_LINE);
		logerror("Audio CPU PC %03x: selectign %s ROM\n", unsigned(pc_of(s->audiocpu)),
		         s->audio_cpu_rom_source ? "CARTRIDGE" : "BIOS");
	}
}

void audio_command_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	// The command sits in the upper byte of the word. A write to the low byte alone carries no
	// command and must not raise the NMI.
	if (mem_mask == 0x00ff)
		return;
	// The latch is filled before the NMI is raised, so the audio CPU's handler finds the new
	// command there.
	soundlatch_w(space, 0, uint8_t(data >> 8));
	cpu_queue_input_line(state_of(space)->audiocpu, NMI_LINE, ASSERT_LINE);
	// For the next 50 microseconds (a millionth of a second times 50) the scheduler switches
	// between the CPUs more finely, so the audio CPU can answer while the main CPU waits.
	scheduler_boost_interleave(space->machine, attotime_zero, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 50));
}

// Reading the command is also its acknowledgement. The Z80 takes an NMI on the line's edge, so the
// line has to drop here before the next audio_command_w can trigger another.
uint8_t audio_command_r(address_space *space, offs_t)
{
	const uint8_t command = soundlatch_r(space, 0);
	cpu_queue_input_line(state_of(space)->audiocpu, NMI_LINE, CLEAR_LINE);
	return command;
}

// The reply waits here until the main CPU polls it in the upper byte of port IN3, through
// get_audio_result. No interrupt announces it.
void audio_result_w(address_space *space, offs_t, uint8_t data) { state_of(space)->audio_result = data; }

// The YM2610's interrupt output drives the Z80's ordinary interrupt line as a level, held for as
// long as the chip reports it.
void neogeo_audio_cpu_irq(running_device *device, int level)
{
	cpu_queue_input_line(neogeo_get_state(device->machine)->audiocpu, 0, level ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- system and I/O control ----- */

void system_control_w(address_space *space, offs_t offset, uint16_t, uint16_t mem_mask)
{
	// The address carries the whole message and the data is ignored, but the write must touch the
	// low byte of the word to count.
	if ((mem_mask & 0x00ff) == 0)
		return;
	running_machine *machine = space->machine;
	neogeo_state *s = neogeo_get_state(machine);
	// The offset counts 16-bit words: its low three bits choose the function and bit 3 is the new
	// value. A byte write to 0x3A0013 has offset 9, so function 1 gets value 1 and the cartridge's
	// vectors appear at address 0.
	const uint8_t value = (offset >> 3) & 1;
	const unsigned function = offset & 7;
	switch (function)
	{
		case 0: neogeo_set_screen_dark(&s->video, value); break;
		case 1:
			s->main_cpu_vector_table_source = value;
			// Entry 0 is the BIOS and entry 1 the program ROM, as configured in
			// neogeo_machine_start. The field beside it lets neogeo_postload repeat the choice.
			memory_set_bank(machine, "vectors", value);
			select_audio_cpu_rom_source(machine, value);
			break;
		case 5: neogeo_set_fixed_layer_source(&s->video, value); break;
		case 6: s->save_ram_unlocked = value; break;
		case 7: neogeo_set_palette_bank(&s->video, value); break;
		// Functions 2, 3 and 4 land here and are just logged. The loop in neogeo_machine_reset
		// passes through them too, so each reset adds three such lines.
		default:
			logerror("PC: %x  Unmapped system control write.  Offset: %x  Data: %x\n", unsigned(pc_of(s->maincpu)),
			         function, unsigned(value));
			break;
	}
}

void io_control_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	neogeo_state *s = state_of(space);
	// Offsets count words from 0x380000, so 0x28 is the clock chip's register at 0x380050.
	switch (offset)
	{
		case 0x00: s->controller_select = uint8_t(data); break;
		case 0x28: upd4990a_lines_w(s->upd4990a, 0, data, mem_mask); break;
		default:
			logerror("PC: %x  Unmapped I/O control write.  Offset: %x  Data: %x\n", unsigned(pc_of(s->maincpu)),
			         unsigned(offset), unsigned(data));
			break;
	}
}

/* ----- video glue ----- */

uint16_t video_register_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return neogeo_video_register_read(&state_of(space)->video, space, offset, mem_mask);
}

void video_register_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	neogeo_video_register_write(&state_of(space)->video, space, offset, data, mem_mask);
}

// The offset is a word index into the 0x2000 bytes mapped at 0x400000, so 0 to 0xFFF. The mirrors
// above it fold onto the same words.
uint16_t paletteram_r(address_space *space, offs_t offset, uint16_t)
{
	return neogeo_paletteram_read(&state_of(space)->video, offset);
}

void paletteram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	neogeo_paletteram_write(&state_of(space)->video, offset, data, mem_mask);
}

void ng_video_start(running_machine *machine)
{
	neogeo_state *s = neogeo_get_state(machine);
	// The hooks connect the video registers to the interrupt code and to the unmapped read. They
	// are filled in before neogeo_video_start, so the video side has them from its start on.
	s->video.hooks.set_display_position_interrupt_control = neogeo_set_display_position_interrupt_control;
	s->video.hooks.set_display_counter_high = neogeo_set_display_counter_high;
	s->video.hooks.set_display_counter_low = neogeo_set_display_counter_low;
	s->video.hooks.acknowledge_interrupts = neogeo_acknowledge_interrupts;
	s->video.hooks.unmapped_r = neogeo_unmapped_r;
	neogeo_video_start(machine, &s->video);
}

void ng_video_reset(running_machine *machine) { neogeo_video_reset(&neogeo_get_state(machine)->video); }

uint32_t ng_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return neogeo_video_update(&neogeo_get_state(screen->machine)->video, bitmap, cliprect);
}

/* ----- machine ----- */

void neogeo_postload(running_machine *machine, void *)
{
	// A saved state holds the bank numbers and the window's offset, while the bank pointers belong
	// to the running process. They are rebuilt here from the restored fields.
	neogeo_state *s = neogeo_get_state(machine);
	// The sum stays inside main_rom only for an address that neogeo_check would accept.
	memory_set_bankptr(machine, "cartridge", s->main_rom + s->main_cpu_bank_address);
	memory_set_bank(machine, "vectors", s->main_cpu_vector_table_source);
	select_audio_cpu_banks(machine);
	select_audio_cpu_rom_source(machine, s->audio_cpu_rom_source);
}

void neogeo_check(running_machine *machine, void *param)
{
	// The parameter is the padded length itself, carried in a pointer-sized value, and must not be
	// dereferenced.
	const uint32_t span = uint32_t(reinterpret_cast<uintptr_t>(param));
	const uint32_t address = neogeo_get_state(machine)->main_cpu_bank_address;
	// The window needs a full megabyte behind its start: a span of 0x200000 allows 0 and 0x100000.
	// The span is at least two megabytes, so the subtraction cannot wrap.
	if (address % MEGABYTE != 0 || address > span - MEGABYTE)
		state_refuse(machine, "the neogeo's program bank");
}

// The element size comes from the field's type, so changing that type in neogeo_state also changes
// the entry in the saved state. Arrays pass their element count.
template <typename T>
void save_item(running_machine *machine, const char *name, T *field, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, field, sizeof(T), count, __FILE__, __LINE__);
}

void neogeo_machine_start(running_machine *machine)
{
	neogeo_state *s = neogeo_get_state(machine);
	// The device pointers come first because later steps depend on them: setting the cartridge
	// window logs the main CPU's PC, and selecting the sound program pulses the audio CPU's reset.
	s->maincpu = machine_find_device(machine, "maincpu");
	s->audiocpu = machine_find_device(machine, "audiocpu");
	s->upd4990a = machine_find_device(machine, "upd4990a");
	s->screen = machine_find_device(machine, "screen");

	memory_set_bankptr(machine, "bios", memory_region_base(machine, "mainbios"));

	// the windows over "maincpu" never reach past a short region
	const uint32_t main_length = memory_region_size(machine, "maincpu");
	// Rounds up to whole megabytes, with two as the least. A length of 0x280000 gives 0x300000;
	// 0x100000 is already whole and is raised to 0x200000, so bank 0 has 0xFF bytes to show.
	const uint32_t main_span = std::max((main_length + MEGABYTE - 1) & ~(MEGABYTE - 1), 2 * MEGABYTE);
	s->main_rom = padded_region(machine, "maincpu", main_span);
	// The vectors bank has two entries, numbered like the value of system control function 1. It
	// covers the first 0x80 bytes of the address space.
	memory_configure_bank(machine, "vectors", 0, 1, memory_region_base(machine, "mainbios"), 0);
	memory_configure_bank(machine, "vectors", 1, 1, s->main_rom, 0);
	// With a cartridge installed, the fixed ROM area is read through a bank. It begins at CPU
	// address 0x000080, hence the same offset into main_rom.
	if (aes_cartridge_rom_installed(machine))
		memory_set_bankptr(machine, "cart_rom", s->main_rom + 0x80);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// The window opens on the second megabyte, or on the first when there is no second. Using the
	// shared setter keeps the recorded address and the bank pointer in step.
	neogeo_set_main_cpu_bank_address(program, main_length > MEGABYTE ? MEGABYTE : 0);

	// the audio windows: entry b of window r at 0x10000 + ((b << (11 + r)) & M)
	const uint32_t audio_length = memory_region_size(machine, "audiocpu");
	// Limits bank offsets to the ROM behind the first 0x10000 bytes, at most 0x40000 of it. A
	// region of 0x20000 bytes gives 0xFFFF; one of 0x50000 or 0x90000 gives 0x3FFFF.
	const uint32_t mask = (audio_length - 0x10001) & 0x3ffff;
	// A window can start as high as 0x10000 + mask and is up to 0x4000 long, so this length covers
	// every case. With a mask of 0x3FFFF it is 0x53FFF: a 0x50000 region is copied and padded, a
	// 0x90000 one is used directly.
	s->audio_rom = padded_region(machine, "audiocpu", std::max(audio_length, 0x10000 + mask + 0x4000));
	// Entry 0 is set up only if the ROM set has this region; select_audio_cpu_rom_source picks
	// entry 1 in any case.
	if (memory_region_base(machine, "audiobios") != nullptr)
		memory_configure_bank(machine, "audio_main", 0, 1, memory_region_base(machine, "audiobios"), 0);
	memory_configure_bank(machine, "audio_main", 1, 1, s->audio_rom, 0);
	static const char *const tags[4] = { "audio_cart", "udio_cart", "dio_cart", "io_cart" };
	// All 256 entries of each window are configured in advance, so any byte the audio program
	// sends has a bank. Numbers past the ROM wrap through the mask: bank 0xFF of region 3 is
	// 0x3FC000, masked to 0x3C000.
	for (int r = 0; r < 4; r++)
		for (int b = 0; b < 256; b++)
			memory_configure_bank(machine, tags[r], b, 1, s->audio_rom + 0x10000 + ((uint32_t(b) << (11 + r)) & mask), 0);
	// These banks line the windows up with their own addresses: 0x1E << 11 is 0xF000, 0x0E << 12
	// is 0xE000, 0x06 << 13 is 0xC000 and 0x02 << 14 is 0x8000. Together they show one continuous
	// stretch of ROM.
	static const uint8_t start_banks[4] = { 0x1e, 0x0e, 0x06, 0x02 };
	std::memcpy(s->audio_cpu_banks, start_banks, sizeof(start_banks));
	select_audio_cpu_banks(machine);

	s->audio_cpu_rom_source_last = 0;
	select_audio_cpu_rom_source(machine, 0);

	// The timers are created once here and started by neogeo_machine_reset, which can run again
	// without allocating more.
	neogeo_allocate_interrupt_timers(machine);
	std::memset(s->memcard_data, 0, sizeof(s->memcard_data));
	// Set at machine start; neogeo_machine_reset leaves the flag as it finds it.
	s->irq3_pending = 1;

	save_item(machine, "state->display_position_interrupt_control", &s->display_position_interrupt_control);
	save_item(machine, "state->display_counter", &s->display_counter);
	save_item(machine, "state->vblank_interrupt_pending", &s->vblank_interrupt_pending);
	save_item(machine, "state->display_position_interrupt_pending", &s->display_position_interrupt_pending);
	save_item(machine, "state->irq3_pending", &s->irq3_pending);
	save_item(machine, "state->audio_result", &s->audio_result);
	save_item(machine, "state->controller_select", &s->controller_select);
	save_item(machine, "state->main_cpu_bank_address", &s->main_cpu_bank_address);
	save_item(machine, "state->main_cpu_vector_table_source", &s->main_cpu_vector_table_source);
	// The value selects an entry of the vectors bank on reload, and only entries 0 and 1 are
	// configured.
	state_require_range(machine, s->main_cpu_vector_table_source, 0, 1, "the neogeo's vector table source");
	// the cartridge window is a megabyte of the program ROM, at a whole megabyte
	state_register_check_callback(machine, neogeo_check, reinterpret_cast<void *>(uintptr_t(main_span)));
	// These need no range check, because each of the 256 values a byte can hold has a configured
	// bank.
	save_item(machine, "state->audio_cpu_banks", s->audio_cpu_banks, 4);
	save_item(machine, "state->audio_cpu_rom_source", &s->audio_cpu_rom_source);
	save_item(machine, "state->audio_cpu_rom_source_last", &s->audio_cpu_rom_source_last);
	save_item(machine, "state->save_ram_unlocked", &s->save_ram_unlocked);
	save_item(machine, "memcard_data", s->memcard_data, NEOGEO_MEMCARD_BYTES);
	save_item(machine, "state->output_data", &s->output_data);
	save_item(machine, "state->output_latch", &s->output_latch);
	save_item(machine, "state->el_value", &s->el_value);
	save_item(machine, "state->led1_value", &s->led1_value);
	save_item(machine, "state->led2_value", &s->led2_value);
	save_item(machine, "state->recurse", &s->recurse);
	state_register_postload_callback(machine, neogeo_postload, nullptr);
}

void neogeo_machine_reset(running_machine *machine)
{
	neogeo_state *s = neogeo_get_state(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// Offsets 0 to 7 have bit 3 clear, so every system control function is given the value 0. The
	// mask 0x00FF gets the calls past the handler's low-byte test.
	for (offs_t offset = 0; offset < 8; offset++)
		system_control_w(program, offset, 0, 0x00ff);
	// The 68000 fetches its stack pointer and start address from address 0 on reset. The loop
	// above must therefore have switched the vectors to the BIOS first.
	device_call_reset(s->maincpu);
	neogeo_start_interrupt_timers(machine);
	neogeo_update_interrupts(machine);
	s->recurse = 0;
	// The loop has just set the fixed layer source to 0 through function 5, so this call has to
	// come after it to leave 1 in place.
	neogeo_set_fixed_layer_source(&s->video, 1);
}

/* ----- maps ----- */

// clang-format off
ADDRESS_MAP_START(neogeo_main_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x00007f) AM_READ_BANK("vectors")
	AM_RANGE(0x000080, 0x0fffff) AM_ROM AM_REGION("maincpu", 0x80)
	AM_RANGE(0x100000, 0x10ffff) AM_MIRROR(0x0f0000) AM_RAM
	AM_RANGE(0x200000, 0x2fffff) AM_READ_BANK("cartridge")
	AM_RANGE(0x2ffff0, 0x2fffff) AM_WRITE(main_cpu_bank_select_w)
	AM_RANGE(0x300000, 0x300001) AM_MIRROR(0x01ff7e) AM_READ_PORT("IN0")
	AM_RANGE(0x300080, 0x300081) AM_MIRROR(0x01ff7e) AM_READ_PORT("IN4")
	AM_RANGE(0x300000, 0x300001) AM_MIRROR(0x01ffe0) AM_READ(neogeo_unmapped_r) AM_WRITENOP
	AM_RANGE(0x320000, 0x320001) AM_MIRROR(0x01fffe) AM_READ_PORT("IN3") AM_WRITE(audio_command_w)
	AM_RANGE(0x340000, 0x340001) AM_MIRROR(0x01fffe) AM_READ_PORT("IN1")
	AM_RANGE(0x360000, 0x37ffff) AM_READ(neogeo_unmapped_r)
	AM_RANGE(0x380000, 0x380001) AM_MIRROR(0x01fffe) AM_READ_PORT("IN2")
	AM_RANGE(0x380000, 0x38007f) AM_MIRROR(0x01ff80) AM_WRITE(io_control_w)
	AM_RANGE(0x3a0000, 0x3a001f) AM_MIRROR(0x01ffe0) AM_READWRITE(neogeo_unmapped_r, system_control_w)
	AM_RANGE(0x3c0000, 0x3c0007) AM_MIRROR(0x01fff8) AM_READ(video_register_r)
	AM_RANGE(0x3c0000, 0x3c000f) AM_MIRROR(0x01fff0) AM_WRITE(video_register_w)
	AM_RANGE(0x3e0000, 0x3fffff) AM_READ(neogeo_unmapped_r)
	AM_RANGE(0x400000, 0x401fff) AM_MIRROR(0x3fe000) AM_READWRITE(paletteram_r, paletteram_w)
	AM_RANGE(0x800000, 0x800fff) AM_READWRITE(neogeo_memcard_r, neogeo_memcard_w)
	AM_RANGE(0xc00000, 0xc1ffff) AM_MIRROR(0x0e0000) AM_READ_BANK("bios")
	AM_RANGE(0xd00000, 0xd0ffff) AM_MIRROR(0x0f0000) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(neogeo_save_ram_w)
		AM_BASE_MEMBER(neogeo_state, save_ram)
	AM_RANGE(0xe00000, 0xffffff) AM_READ(neogeo_unmapped_r)
ADDRESS_MAP_END

ADDRESS_MAP_START(audio_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("audio_main")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("io_cart")
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("dio_cart")
	AM_RANGE(0xe000, 0xefff) AM_READ_BANK("udio_cart")
	AM_RANGE(0xf000, 0xf7ff) AM_READ_BANK("audio_cart")
	AM_RANGE(0xf800, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(audio_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x00) AM_MIRROR(0xff00) AM_READ(audio_command_r)
	AM_RANGE(0x04, 0x07) AM_MIRROR(0xff00) AM_DEVREADWRITE("ymsnd", ym2610_r, ym2610_w)
	AM_RANGE(0x08, 0x08) AM_MIRROR(0xfff0) AM_MASK(0xfff0) AM_READ(audio_cpu_bank_select_f000_f7ff_r)
	AM_RANGE(0x09, 0x09) AM_MIRROR(0xfff0) AM_MASK(0xfff0) AM_READ(audio_cpu_bank_select_e000_efff_r)
	AM_RANGE(0x0a, 0x0a) AM_MIRROR(0xfff0) AM_MASK(0xfff0) AM_READ(audio_cpu_bank_select_c000_dfff_r)
	AM_RANGE(0x0b, 0x0b) AM_MIRROR(0xfff0) AM_MASK(0xfff0) AM_READ(audio_cpu_bank_select_8000_bfff_r)
	AM_RANGE(0x0c, 0x0c) AM_MIRROR(0xff00) AM_WRITE(audio_result_w)
	AM_RANGE(0x08, 0x08) AM_MIRROR(0xff00) AM_WRITENOP
	AM_RANGE(0x18, 0x18) AM_MIRROR(0xff00) AM_WRITENOP
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

uint32_t get_memcard_status(const input_field_config *field, void *)
{
	// The three status bits are low when a card is present: an index of 0 or more gives 0, no card
	// gives 7, which fills mask 0x7000 of IN2.
	return memcard_inserted_index(field->port->machine) >= 0 ? 0 : 7;
}

uint32_t get_calendar_status(const input_field_config *field, void *)
{
	running_device *rtc = neogeo_get_state(field->port->machine)->upd4990a;
	// The two bits fill mask 0x00C0 of IN3: the test bit lands on 0x0040 and the data output on
	// 0x0080.
	return uint32_t((upd4990a_data_out_r(rtc) << 1) | upd4990a_test_bit_r(rtc));
}

uint32_t get_audio_result(const input_field_config *field, void *)
{
	return neogeo_get_state(field->port->machine)->audio_result;
}

// An active-low key of a controller setting's category.
#define NEOGEO_KEY(mask, type, player, category) \
	PORT_BIT(mask, mask, type) PORT_PLAYER(player) PORT_CATEGORY(category)

// The keys take the upper byte of the word, and the ports using this macro fill the low byte with
// ones. A key's default equals its mask, so a released key reads 1.
#define NEOGEO_JOY(player, category) \
	NEOGEO_KEY(0x0100, JOYSTICK_UP, player, category) \
	NEOGEO_KEY(0x0200, JOYSTICK_DOWN, player, category) \
	NEOGEO_KEY(0x0400, JOYSTICK_LEFT, player, category) \
	NEOGEO_KEY(0x0800, JOYSTICK_RIGHT, player, category) \
	NEOGEO_KEY(0x1000, BUTTON1, player, category) \
	NEOGEO_KEY(0x2000, BUTTON2, player, category) \
	NEOGEO_KEY(0x4000, BUTTON3, player, category) \
	NEOGEO_KEY(0x8000, BUTTON4, player, category)

// Opens four ports of its own for one player, with tags built from the number, such as "MJ01_P1".
// Bits written after the macro would join the last of them, so it belongs at the end of the port
// list. MJ03 repeats the joystick and buttons in the low byte.
#define NEOGEO_MAHJONG(player, category) \
	PORT_START("MJ01_P" #player) \
	NEOGEO_KEY(0x01, MAHJONG_A, player, category) \
	NEOGEO_KEY(0x02, MAHJONG_B, player, category) \
	NEOGEO_KEY(0x04, MAHJONG_C, player, category) \
	NEOGEO_KEY(0x08, MAHJONG_D, player, category) \
	NEOGEO_KEY(0x10, MAHJONG_E, player, category) \
	NEOGEO_KEY(0x20, MAHJONG_F, player, category) \
	NEOGEO_KEY(0x40, MAHJONG_G, player, category) \
	PORT_BIT(0x80, 0x80, UNKNOWN) \
	PORT_BIT(0xff00, 0, UNUSED) \
	PORT_START("MJ02_P" #player) \
	NEOGEO_KEY(0x01, MAHJONG_H, player, category) \
	NEOGEO_KEY(0x02, MAHJONG_I, player, category) \
	NEOGEO_KEY(0x04, MAHJONG_J, player, category) \
	NEOGEO_KEY(0x08, MAHJONG_K, player, category) \
	NEOGEO_KEY(0x10, MAHJONG_L, player, category) \
	NEOGEO_KEY(0x20, MAHJONG_M, player, category) \
	NEOGEO_KEY(0x40, MAHJONG_N, player, category) \
	PORT_BIT(0x80, 0x80, UNKNOWN) \
	PORT_BIT(0xff00, 0, UNUSED) \
	PORT_START("MJ03_P" #player) \
	NEOGEO_KEY(0x01, JOYSTICK_UP, player, category) \
	NEOGEO_KEY(0x02, JOYSTICK_DOWN, player, category) \
	NEOGEO_KEY(0x04, JOYSTICK_LEFT, player, category) \
	NEOGEO_KEY(0x08, JOYSTICK_RIGHT, player, category) \
	NEOGEO_KEY(0x10, BUTTON1, player, category) \
	NEOGEO_KEY(0x20, BUTTON2, player, category) \
	NEOGEO_KEY(0x40, BUTTON3, player, category) \
	NEOGEO_KEY(0x80, BUTTON4, player, category) \
	PORT_BIT(0xff00, 0, UNUSED) \
	PORT_START("MJ04_P" #player) \
	NEOGEO_KEY(0x01, MAHJONG_PON, player, category) \
	NEOGEO_KEY(0x02, MAHJONG_CHI, player, category) \
	NEOGEO_KEY(0x04, MAHJONG_KAN, player, category) \
	NEOGEO_KEY(0x08, MAHJONG_RON, player, category) \
	NEOGEO_KEY(0x10, MAHJONG_REACH, player, category) \
	PORT_BIT(0xe0, 0xe0, UNKNOWN) \
	PORT_BIT(0xff00, 0, UNUSED)

// CTRLSEL holds player 1's controller in the low four bits and player 2's in the high four, and
// the last number of each item is the key category it enables. A setting of 0x21 turns on
// categories 1 and 4: a joystick for player 1, a mahjong panel for player 2.
INPUT_PORTS_START(aes)
	PORT_START("CTRLSEL")
	PORT_CATEGORY_CLASS(0x0f, 0x01, "P1 Controller")
	PORT_CATEGORY_ITEM(0x00, "Unconnected", 0)
	PORT_CATEGORY_ITEM(0x01, "NeoGeo Controller", 1)
	PORT_CATEGORY_ITEM(0x02, "NeoGeo Mahjong Panel", 3)
	PORT_CATEGORY_CLASS(0xf0, 0x10, "P2 Controller")
	PORT_CATEGORY_ITEM(0x00, "Unconnected", 0)
	PORT_CATEGORY_ITEM(0x10, "NeoGeo Controller", 2)
	PORT_CATEGORY_ITEM(0x20, "NeoGeo Mahjong Panel", 4)

	PORT_START("IN0")
	PORT_BIT(0x00ff, 0x00ff, UNUSED)
	NEOGEO_JOY(1, 1)

	PORT_START("IN1")
	PORT_BIT(0x00ff, 0x00ff, UNUSED)
	NEOGEO_JOY(2, 2)

	PORT_START("IN2")
	PORT_BIT(0x00ff, 0x00ff, UNUSED)
	PORT_BIT(0x0100, 0x0100, START1)
	PORT_BIT(0x0200, 0x0200, OTHER) PORT_NAME("Next Game") PORT_CODE(KEYCODE(ITEM_ID_7))
	PORT_BIT(0x0400, 0x0400, START2)
	PORT_BIT(0x0800, 0x0800, OTHER) PORT_NAME("Previous Game") PORT_CODE(KEYCODE(ITEM_ID_8))
	PORT_BIT(0x7000, 0, SPECIAL) PORT_CUSTOM(get_memcard_status, nullptr)
	PORT_BIT(0x8000, 0x8000, UNKNOWN)

	PORT_START("IN3")
	PORT_BIT(0x0001, 0x0001, COIN1)
	PORT_BIT(0x0002, 0x0002, COIN2)
	PORT_BIT(0x0004, 0x0004, SERVICE1)
	PORT_BIT(0x0018, 0x0018, UNKNOWN)
	PORT_BIT(0x0020, 0x0020, SPECIAL)
	PORT_BIT(0x00c0, 0, SPECIAL) PORT_CUSTOM(get_calendar_status, nullptr)
	PORT_BIT(0xff00, 0, SPECIAL) PORT_CUSTOM(get_audio_result, nullptr)

	PORT_START("IN4")
	PORT_BIT(0x003f, 0, UNKNOWN)
	PORT_BIT(0x0040, 0x0040, SPECIAL)
	PORT_BIT(0x0080, 0x0080, OTHER) PORT_NAME("Enter BIOS") PORT_CODE(KEYCODE(ITEM_ID_F2))
	PORT_BIT(0xff00, 0xff00, UNUSED)

	NEOGEO_MAHJONG(1, 3)
	NEOGEO_MAHJONG(2, 4)
INPUT_PORTS_END

/* ----- configurations ----- */

const ym2610_interface ym2610_config = { neogeo_audio_cpu_irq };

// The visible picture is 320 pixels wide and drawn 4 units across, so hiding 8 pixels on each side
// takes bars of 8 / 320 * 4 = 0.1. The stretched view scales 304 pixels to 4 units instead, which
// pushes 0.105263 over each edge.
const char neogeo_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"blank\" defstate=\"0\">\n"
	"\t\t<rect><color red=\"0.0\" green=\"0.0\" blue=\"0.0\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"Screen 0 Standard (4:3)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Screen 0 Cropped (304x224)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t\t<bezel element=\"blank\"><bounds left=\"0\" top=\"0\" right=\"0.1\" bottom=\"3\" /></bezel>\n"
	"\t\t<bezel element=\"blank\"><bounds left=\"3.9\" top=\"0\" right=\"4\" bottom=\"3\" /></bezel>\n"
	"\t</view>\n"
	"\t<view name=\"Screen 0 Stretched (304x224)\">\n"
	"\t\t<bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" />\n"
	"\t\t<screen index=\"0\"><bounds left=\"-0.105263\" top=\"0\" right=\"4.105263\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// The hardware common to all three systems; the aes configuration adds the cartridge slot and
// software list. The visible area, 30 to 349 by 16 to 239, is 320 by 224 pixels. Sound output 0
// goes to both speakers, output 1 to the left and output 2 to the right.
MCONFIG_START(neogeo_base)
	MCONFIG_DRIVER_DATA(neogeo_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, neogeo_main_map)
	MCONFIG_CPU_ADD("audiocpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, audio_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, audio_io_map)
	MCONFIG_MACHINE_START(neogeo_machine_start)
	MCONFIG_MACHINE_RESET(neogeo_machine_reset)
	MCONFIG_NVRAM_HANDLER(neogeo_nvram_handler)
	MCONFIG_MEMCARD_HANDLER(neogeo_memcard_handler)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_REFRESH_RATE(59.185606)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2560)
	MCONFIG_SCREEN_SIZE(NEOGEO_SCREEN_COLUMNS, NEOGEO_SCREEN_LINES)
	MCONFIG_SCREEN_VISIBLE_AREA(30, 349, 16, 239)
	MCONFIG_DEFAULT_LAYOUT(neogeo_layout)
	MCONFIG_VIDEO_START(ng_video_start)
	MCONFIG_VIDEO_RESET(ng_video_reset)
	MCONFIG_VIDEO_UPDATE(ng_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("ymsnd", SOUND_YM2610, 8000000)
	MCONFIG_SOUND_CONFIG(ym2610_config)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.60)
	MCONFIG_SOUND_ROUTE(0, "rspeaker", 0.60)
	MCONFIG_SOUND_ROUTE(1, "lspeaker", 1.00)
	MCONFIG_SOUND_ROUTE(2, "rspeaker", 1.00)

	MCONFIG_UPD4990A_ADD("upd4990a")
MCONFIG_END

MCONFIG_START(aes)
	MCONFIG_INCLUDE(neogeo_base)
	MCONFIG_AES_MULTICART_ADD("aes_multicart")
	MCONFIG_SOFTWARE_LIST_ADD(0, "aes")
MCONFIG_END

/* ----- ROM sets ----- */

#define NEOGEO_BIOS_FILE(index, file, hash) \
	ROMX_LOAD(file, 0x00000, 0x20000, hash, ROM_GROUPWORD | ROM_REVERSE | ROM_BIOS(index))

ROM_START(aes)
	ROM_REGION16_BE(0x80000, "mainbios", 0)
	ROM_SYSTEM_BIOS(0, "jap-aes", "Japan AES")
	NEOGEO_BIOS_FILE(1, "neo-po.bin", "c:16d0c132#s:4e4a440cae46f3889d20234aebd7f8d5f522e22c#")
	ROM_SYSTEM_BIOS(1, "asia-aes", "Asia AES")
	NEOGEO_BIOS_FILE(2, "neo-epo.bin", "c:d27a71f1#s:1b3b22092f30c4d1b2c15f04d1670eb1e9fbea07#")
	ROM_REGION(0x200000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x20000, "audiobios", 0)
	ROM_LOAD("sm1.sm1", 0x00000, 0x20000, "c:94416d67#s:42f9d7ddd6c0931fd64226a60dc73602b2819dcf#")
	ROM_REGION(0x90000, "audiocpu", ROMREGION_ERASEFF)
	ROM_REGION(0x20000, "zoomy", 0)
	ROM_LOAD("000-lo.lo", 0x00000, 0x20000, "c:5a86cff2#s:5992277debadeb64d1c1c64b0a92d9293eaf7e4a#")
	ROM_REGION(0x20000, "fixedbios", 0)
	ROM_LOAD("sfix.sfix", 0x00000, 0x20000, "c:c2ea0cfd#s:fd4a618cdcdbf849374f0a50dd8efe9dbab706c3#")
	ROM_REGION(0x20000, "fixed", ROMREGION_ERASEFF)
	ROM_REGION(0x1000000, "ymsnd", ROMREGION_ERASEFF)
	ROM_REGION(0x1000000, "ymsnd.deltat", ROMREGION_ERASEFF)
	ROM_REGION(0x900000, "sprites", ROMREGION_ERASEFF)
ROM_END

#define NEOCD_REGIONS(file, hash) \
	ROM_REGION16_BE(0x80000, "mainbios", 0) \
	ROMX_LOAD(file, 0x00000, 0x80000, hash, ROM_GROUPWORD | ROM_REVERSE) \
	ROM_REGION(0x100000, "maincpu", ROMREGION_ERASEFF) \
	ROM_REGION(0x20000, "audiobios", ROMREGION_ERASEFF) \
	ROM_REGION(0x50000, "audiocpu", ROMREGION_ERASEFF) \
	ROM_REGION(0x20000, "zoomy", 0) \
	ROM_LOAD("000-lo.lo", 0x00000, 0x20000, "c:5a86cff2#s:5992277debadeb64d1c1c64b0a92d9293eaf7e4a#") \
	ROM_REGION(0x20000, "fixedbios", ROMREGION_ERASEFF) \
	ROM_REGION(0x20000, "fixed", ROMREGION_ERASEFF) \
	ROM_REGION(0x10000, "ym", ROMREGION_ERASEFF) \
	ROM_REGION(0x100000, "sprites", ROMREGION_ERASEFF)

ROM_START(neocd)
	NEOCD_REGIONS("neocd.rom", "c:33697892#s:b0f1c4fa8d4492a04431805f6537138b842b549f#")
ROM_END

ROM_START(neocdz)
	NEOCD_REGIONS("neocd.bin", "c:df9de490#s:7bb26d1e5d1e930515219cb18bcde5b7b23e2eda#")
ROM_END

void neogeo_init(running_machine *) {}

} // anonymous namespace

/* ----- shared with machine/neogeo.cpp and the cartridge slot ----- */

uint16_t neogeo_unmapped_r(address_space *space, offs_t, uint16_t)
{
	neogeo_state *s = state_of(space);
	// If the PC itself lies in an unmapped range, the read below comes straight back into this
	// handler. The flag stops that second entry, which returns 0xFFFF, and the outer call passes
	// the same value on.
	if (s->recurse)
		return 0xffff;
	s->recurse = 1;
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// An unmapped address yields the word at the main CPU's current PC, so the result changes with
	// the code that is running.
	const uint16_t word = memory_read_word_16be(program, pc_of(s->maincpu));
	// The flag must be cleared again, or every later unmapped read would return 0xFFFF.
	s->recurse = 0;
	return word;
}

// No range check is made: the address has to be a whole megabyte with a full megabyte of main_rom
// behind it. main_rom must be set before the first call.
void neogeo_set_main_cpu_bank_address(address_space *space, uint32_t address)
{
	neogeo_state *s = state_of(space);
	logerror("MAIN CPU PC %06x: neogeo_set_main_cpu_bank_address %06x\n", unsigned(pc_of(s->maincpu)), unsigned(address));
	// The offset is kept because it can be saved and checked on reload, which the pointer made
	// from it cannot.
	s->main_cpu_bank_address = address;
	memory_set_bankptr(space->machine, "cartridge", s->main_rom + address);
}

/* ----- system drivers ----- */

#define NEOGEO_DRIVER(id, parent, year, description, config, flags) \
	extern const game_driver driver_##id; \
	const game_driver driver_##id = { "src/drux/drivers/ng_aes", parent, #id, description, year, "SNK", \
	                                  config, INPUT_PORTS_NAME(aes), neogeo_init, ROM_NAME(id), nullptr, flags };

// clang-format off
NEOGEO_DRIVER(aes,    "0",   "1990", "Neo-Geo AES", aes,         0)
NEOGEO_DRIVER(neocd,  "aes", "1994", "Neo-Geo CD",  neogeo_base, GAME_NOT_WORKING)
NEOGEO_DRIVER(neocdz, "aes", "1996", "Neo-Geo CDZ", neogeo_base, GAME_NOT_WORKING)
// clang-format on
