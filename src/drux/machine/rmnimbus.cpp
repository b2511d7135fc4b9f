// rmnimbus.cpp - the RM Nimbus machine: RAM banking under the memory-control
// register, the general I/O latches, start and reset, the debugger commands
// and the sub-BIOS call trace.
#include "drux/drivers/rmnimbus.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuintrf.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/sound/msm5205.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Takes the program counter from the first CPU, whichever CPU made the access being logged.
uint32_t main_pc(running_machine *machine)
{
	return uint32_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
}

/* ----- RAM banking ----- */

struct ram_block
{
	// Both in kilobytes; the start is counted from the beginning of the RAM device's memory.
	uint16_t start_kb, size_kb;
};

struct ram_layout
{
	// The key nimbus_bank_memory compares with the configured RAM size.
	uint32_t  ram_kb;
	ram_block blocks[3];   // size 0: no block
};

// 128K also stands for any size not listed.
const ram_layout kLayouts[] = {
	{ 128, { { 0, 128 }, { 0, 0 }, { 0, 0 } } },
	{ 256, { { 0, 128 }, { 128, 128 }, { 0, 0 } } },
	{ 384, { { 0, 128 }, { 128, 128 }, { 256, 128 } } },
	{ 512, { { 0, 512 }, { 0, 0 }, { 0, 0 } } },
	{ 640, { { 0, 512 }, { 512, 128 }, { 0, 0 } } },
	{ 1024, { { 0, 512 }, { 512, 512 }, { 0, 0 } } },
	{ 1536, { { 0, 512 }, { 512, 512 }, { 1024, 512 } } },
};

// Tells where one 128 KB bank of the address space finds its memory: a block of the current layout
// and a distance into it.
struct bank_source
{
	int8_t   block;        // -1: unmapped
	// An offset at or beyond the block's size leaves the bank unmapped, so the same maps serve 128
	// KB and 512 KB blocks.
	uint16_t offset_kb;
};

// By (register & 0x18) >> 3, then bank.
const bank_source kBankMaps[4][8] = {
	{ { 0, 0 }, { 1, 0 }, { 2, 0 }, { -1, 0 }, { -1, 0 }, { -1, 0 }, { -1, 0 }, { -1, 0 } },
	{ { 1, 0 }, { 1, 128 }, { 1, 256 }, { 1, 384 }, { 0, 0 }, { 0, 128 }, { 0, 256 }, { 0, 384 } },
	{ { 1, 0 }, { 1, 128 }, { 1, 256 }, { 1, 384 }, { 2, 0 }, { 2, 128 }, { 2, 256 }, { 2, 384 } },
	{ { 0, 0 }, { 0, 128 }, { 0, 256 }, { 0, 384 }, { 1, 0 }, { 1, 128 }, { 1, 256 }, { 1, 384 } },
};

const char *const kBankTags[8] = { "bank0", "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7" };

/* ----- debugger commands ----- */

void nimbus_irq_cmd(running_machine *machine, int, int params, const char **param)
{
	// The command is registered with a minimum of 0 parameters, so the count has to be checked
	// here before param is read.
	if (params < 2)
	{
		debug_console_printf(machine, "Error, you must supply an intno and vector to trigger\n");
		return;
	}
	// Both arguments are hexadecimal, while the message prints the interrupt number in decimal:
	// "10 1ff" reports IRQ16 and vector FF, the vector being cut to its low byte.
	const unsigned intno = unsigned(std::strtoul(param[0], nullptr, 16));
	const unsigned vector = unsigned(std::strtoul(param[1], nullptr, 16));
	debug_console_printf(machine, "triggering IRQ%d, Vector=%02X\n", int(intno), vector & 0xff);
	external_int(machine, uint16_t(intno), uint8_t(vector));
}

void nimbus_intmasks_cmd(running_machine *machine, int, int, const char **)
{
	const i186_intr_state &intr = nimbus_get_state(machine)->i186.intr;
	debug_console_printf(machine, "i186.intr.priority_mask=%4X\n", unsigned(intr.priority_mask));
	for (int n = 0; n < 4; n++)
		debug_console_printf(machine, "extInt%d mask=%4X\n", n, unsigned(intr.ext[n]));
	debug_console_printf(machine, "i186.intr.request   = %04X\n", unsigned(intr.request));
	debug_console_printf(machine, "i186.intr.ack_mask  = %04X\n", unsigned(intr.ack_mask));
	debug_console_printf(machine, "i186.intr.in_service= %04X\n", unsigned(intr.in_service));
}

void nimbus_debug_cmd(running_machine *machine, int, int params, const char **param)
{
	rmnimbus_state *state = nimbus_get_state(machine);
	// The level is read as decimal and used as a bit set. Bit 0x02 turns on the sub-BIOS trace, so
	// 2 or 3 enables it and 0 or 1 silences it.
	if (params > 0)
		state->debug_machine = int(std::strtol(param[0], nullptr, 10));
	else
	{
		debug_console_printf(machine, "Error usage : nimbus_debug <debuglevel>\n");
		debug_console_printf(machine, "Current debuglevel=%02X\n", unsigned(state->debug_machine));
	}
}

} // anonymous namespace

// Rebuilds the RAM map from mcu_reg080 and the configured RAM size. Each of the eight banks is
// either installed or unmapped on a full pass, so nothing of the previous map is left behind.
void nimbus_bank_memory(running_machine *machine)
{
	rmnimbus_state *state = nimbus_get_state(machine);
	// Unless the three low bits are all set, the current map stays in force. Writing 0x1e changes
	// the register but moves no memory.
	if ((state->mcu_reg080 & 0x07) != 0x07)
		return;

	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	uint8_t *const base = druxram_get_ptr(ram);
	const uint32_t ram_kb = druxram_get_size(ram) / 1024;
	// Starts from the 128K entry, which remains the choice when the loop finds no equal size.
	const ram_layout *layout = &kLayouts[0];
	for (const ram_layout &l : kLayouts)
		if (l.ram_kb == ram_kb)
			layout = &l;

	address_space *space = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
	// Bits 3 and 4 choose the map: 0x07 gives map 0, 0x0f map 1 and 0x1f map 3.
	const bank_source *map = kBankMaps[(state->mcu_reg080 & 0x18) >> 3];
	for (int bank = 0; bank < 8; bank++)
	{
		const offs_t start = offs_t(bank) * 0x20000;
		// The last bank is half size and ends at 0xeffff, so the top 64 KB of the 1 MB space is
		// not touched here.
		const offs_t end = start + (bank == 7 ? 0xffff : 0x1ffff);
		const bank_source &src = map[bank];
		const ram_block *block = src.block >= 0 ? &layout->blocks[src.block] : nullptr;
		// The block must exist, have memory and reach as far as the offset. With 256K and register
		// 0x0f, bank 0 shows block 1, but bank 1 asks for offset 128 in a block of 128 and is
		// unmapped.
		if (block != nullptr && block->size_kb != 0 && src.offset_kb < block->size_kb)
		{
			memory_install_bank(space, start, end, 0, 0, kBankTags[bank], kBankTags[bank]);
			// With 1024K and register 0x1f, bank 5 uses block 1 at offset 128: (512 + 128) * 1024
			// = 0xa0000, the same as its CPU address.
			memory_set_bankptr(machine, kBankTags[bank], base + (uint32_t(block->start_kb) + src.offset_kb) * 1024);
		}
		else
			memory_unmap_range(space, start, end, 0, 0, 1, 1, 1);
	}
}

uint8_t mcu_r(address_space *space, offs_t)
{
	return nimbus_get_state(space->machine)->mcu_reg080;
}

void mcu_w(address_space *space, offs_t, uint8_t data)
{
	// Stored first because nimbus_bank_memory takes the value from the state, not from an
	// argument.
	nimbus_get_state(space->machine)->mcu_reg080 = data;
	nimbus_bank_memory(space->machine);
}

uint16_t nimbus_io_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	// offset counts words, and the log turns it into a port number: offset 3 is shown as 0038. The
	// mask is logged but does not change the returned word.
	const uint16_t data = nimbus_get_state(space->machine)->IOPorts[offset];
	logerror("Nimbus IOR at pc=%08X from %04X mask=%04X, data=%04X\n", unsigned(main_pc(space->machine)),
	         unsigned(offset * 2 + 0x32), unsigned(mem_mask), unsigned(data));
	return data;
}

void nimbus_io_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	uint16_t &latch = nimbus_get_state(space->machine)->IOPorts[offset];
	// Changes just the bits in mem_mask, so byte writes keep the other half: 0x1234 written with
	// 0xabcd under mask 0x00ff becomes 0x12cd.
	latch = uint16_t((latch & ~mem_mask) | (data & mem_mask));
	logerror("Nimbus IOW at %08X write of %04X to %04X mask=%04X\n", unsigned(main_pc(space->machine)), unsigned(data),
	         unsigned(offset * 2 + 0x32), unsigned(mem_mask));
}

/* ----- start and reset ----- */

void machine_start_nimbus(running_machine *machine)
{
	rmnimbus_state *state = nimbus_get_state(machine);
	// Looked up once here and reused by the rest of the machine code. maincpu is needed by
	// nimbus_bank_memory and by the debugger hook installed below.
	state->maincpu = machine_find_device(machine, "maincpu");
	state->iocpu = machine_find_device(machine, "iocpu");
	state->fdc = machine_find_device(machine, "wd2793");
	state->scsibus = machine_find_device(machine, "scsibus");
	state->sio = machine_find_device(machine, "z80sio");
	state->eeprom = machine_find_device(machine, "er59256");
	state->ay8910 = machine_find_device(machine, "ay8910");
	state->msm5205 = machine_find_device(machine, "msm5205");

	for (int i = 0; i < 3; i++)
	{
		i186_timer_state &t = state->i186.timer[i];
		t.int_timer = timer_alloc(machine, internal_timer_int, nullptr, __FILE__, __LINE__, "internal_timer_int");
		// Has no callback, since it serves to measure time and not to trigger anything.
		t.time_timer = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "i186 stopwatch");
		// Armed for never: the timer is idle until other code gives it a real time, but its
		// parameter already carries the i186 timer number the callback needs.
		timer_arm(t.int_timer, attotime_never, i, attotime_zero);
		timer_state_require_param(t.int_timer, 0, 2, "the i186 timer's number");
		timer_arm(t.time_timer, attotime_never, 0, attotime_zero);
	}
	for (int i = 0; i < 2; i++)
	{
		i186_dma_state &d = state->i186.dma[i];
		d.finish_timer = timer_alloc(machine, dma_timer_callback, nullptr, __FILE__, __LINE__, "dma_timer_callback");
		// Same scheme as the timers above, with the DMA channel as the parameter.
		timer_arm(d.finish_timer, attotime_never, i, attotime_zero);
		timer_state_require_param(d.finish_timer, 0, 1, "the i186 DMA timer's channel");
	}
	nimbus_periph_start(machine);

	// The commands and the instruction hook exist only in a debugging session, so without the
	// debugger no sub-BIOS call is traced, whatever debug_machine holds.
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
	{
		debug_console_register_command(machine, "nimbus_irq", CMDFLAG_NONE, 0, 0, 2, nimbus_irq_cmd);
		debug_console_register_command(machine, "nimbus_intmasks", CMDFLAG_NONE, 0, 0, 0, nimbus_intmasks_cmd);
		debug_console_register_command(machine, "nimbus_debug", CMDFLAG_NONE, 0, 0, 1, nimbus_debug_cmd);
		debug_cpu_set_insn_callback(state->maincpu, nimbus_sub_bios_hook);
	}
	// Bit 0x02 is set, so the trace is on from the start of a debugging session until nimbus_debug
	// changes it.
	state->debug_machine = 2;
}

void machine_reset_nimbus(running_machine *machine)
{
	rmnimbus_state *state = nimbus_get_state(machine);
	i186_reset_interrupt_controller(machine);
	nimbus_periph_reset_iou(machine);
	logerror("peripheral controler reset\n");
	nimbus_periph_reset_link(machine);

	// The sound chip may be absent. When present it is held in reset with its 4-bit mode chosen,
	// and last_playmode below records that same mode.
	if (state->msm5205 != nullptr)
	{
		msm5205_reset_w(state->msm5205, 1);
		msm5205_playmode_w(state->msm5205, MSM5205_S48_4B);
	}
	state->last_playmode = MSM5205_S48_4B;
	state->ay8910_a = 0;

	// The low bits must be set before the call or nimbus_bank_memory would return without mapping.
	// Map 0 then puts the start of each existing block in banks 0-2; with 384K that is one
	// continuous range.
	state->mcu_reg080 = 0x07;
	nimbus_bank_memory(machine);
	nimbus_periph_reset_mouse(machine);
}

/* ----- sub-BIOS call trace ----- */

namespace {

// Indexed by CX. name_call's range check has to match the number of entries.
const char *const kTypes[12] = { "t_mummu", "t_character", "t_disk", "t_piconet", "t_tick", "t_graphics_input",
	                             "t_graphics_output", "t_zend", "t_zep", "t_raw_console", "t_acoustics",
	                             "t_hard_sums" };

// Function names from AX 1 on; a null entry has no name.
const char *const kMummu[] = { "f_add_type_code", "f_del_typc_code", "f_get_TCB", "f_add_driver_code",
	                           "f_del_driver_code", "f_get_DCB", "f_get_copyright" };
const char *const kCharacter[] = { "f_get_output_status", "f_output_character", "f_get_input_status",
	                               "f_get_and_remove", "f_get_no_remove", "f_get_last_and_remove",
	                               "f_get_last_no_remove", "f_set_IO_parameters" };
const char *const kDisk[] = { "f_initialise_unit", "f_pseudo_init_unit", "f_get_device_status",
	                          "f_read_n_sectors", "f_write_n_sectors", "f_verify_n_sectors",
	                          "f_media_check", "f_recalibrate", "f_motors_off" };
const char *const kPiconet[] = { "f_get_slave_status", "f_get_slave_map", "f_change_slave_addr",
	                             "f_read_slave_control", "f_write_slave_control", "f_send_data_byte",
	                             "f_request_data_byte", "f_send_data_block", "f_request_data_block",
	                             "f_reset_slave" };
const char *const kTick[] = { "f_ticks_per_second", "f_link_tick_routine", "f_unlink_tick_routine" };
// The null entry holds the place of AX 9, so that the names after it keep their numbers.
const char *const kGraphicsInput[] = { "f_graphics_input_cold_start", "f_graphics_input_device_off",
	                                   "f_return_button_status", "f_return_switch_and_button_stat",
	                                   "f_start_tracking", "f_stop_tracking", "f_enquire_position",
	                                   "f_set_position", nullptr, "f_return_button_press_info",
	                                   "f_return_button_release_info", "f_set_gain/f_set_squeaks_per_pixel_ratio",
	                                   "f_enquire_graphics_in_misc_data" };
// Null entries hold the places of AX 28 and 37; f_polyline is AX 6 and f_set_new_clt AX 16.
// nimbus_sub_bios_hook compares some of these strings, so respelling one here would stop its
// parameter dump.
const char *const kGraphicsOutput[] = {
	"f_graphics_output_cold_start", "f_graphics_output_warm_start", "f_graphics_output_off",
	"f_reinit_graphics_output", "f_polymarker", "f_polyline", "f_fill_area", "f_flood_fill_area",
	"f_plot_character_string", "f_define_graphics_clipping_area", "f_enquire_clipping_area_limits",
	"f_select_graphics_clipping_area", "f_enq_selctd_graphics_clip_area", "f_set_clt_element",
	"f_enquire_clt_element", "f_set_new_clt", "f_enquire_clt_contents", "f_define_dithering_pattern",
	"f_enquire_dithering_pattern", "f_draw_sprite", "f_move_sprite", "f_erase_sprite", "f_read_pixel",
	"f_read_to_limit", "f_read_area_pixel", "f_write_area_pixel", "f_copy_area_pixel", nullptr,
	"f_read_area_word", "f_write_area_word", "f_copy_area_word", "f_swap_area_word", "f_set_border_colour",
	"f_enquire_border_colour", "f_enquire_miscellaneous_data", "f_circle", nullptr, "f_arc_of_ellipse", "f_isin",
	"f_icos", "f_define_hatching_pattern", "f_enquire_hatching_pattern", "f_enquire_display_line", "f_plonk_logo"
};
const char *const kScreen[] = { "f_plonk_char", "f_plonk_cursor", "f_kill_cursor", "f_scroll", "f_width",
	                            "f_get_char_set", "f_set_char_set", "f_reset_char_set", "f_set_plonk_parameters",
	                            "f_set_cursor_flash_rate" };
const char *const kKeyboard[] = { "f_init_keyboard", "f_get_last_key_code", "f_get_bitmap" };
const char *const kSound[] = { "f_sound_enable", "f_play_note", "f_get_queue_status" };
const char *const kVoice[] = { "f_talk", "f_wait_and_talk", "f_test_talking" };

const char *const kInvalid = "invalid";

struct call_names
{
	const char *type, *driver, *function;
};

// AX 0 is the version call for any table, even a null one. Other values index from 1: in kSound,
// AX 2 is f_play_note and AX 4 is past the end, so it is "invalid".
const char *function_name(const char *const *names, int count, uint16_t ax)
{
	if (ax == 0)
		return "f_get_version_number";
	if (names == nullptr || ax > count || names[ax - 1] == nullptr)
		return kInvalid;
	return names[ax - 1];
}

// Takes the count from the array type, so adding a name to a table needs no change elsewhere.
template<size_t N> const char *function_name(const char *const (&names)[N], uint16_t ax)
{
	return function_name(names, int(N), ax);
}

// Turns the call registers into names: CX is the type, BX the driver where a type has several, AX
// the function. Whatever is not recognised stays "invalid", so the pointers are never null and can
// be printed directly.
call_names name_call(uint16_t cx, uint16_t bx, uint16_t ax)
{
	call_names n = { kInvalid, kInvalid, kInvalid };
	if (cx >= 12)
		return n;
	n.type = kTypes[cx];
	switch (cx)
	{
	case 0: n.driver = "d_mummu"; n.function = function_name(kMummu, ax); break;
	case 1: n.driver = "d_printer"; n.function = function_name(kCharacter, ax); break;
	case 2:
	{
		static const char *const drivers[] = { "d_floppy", "d_winchester", "d_tape", "d_rompack", "d_eeprom" };
		// An unknown drive number loses just the driver name, because the function table is the
		// same for each disk driver.
		n.driver = bx < 5 ? drivers[bx] : kInvalid;
		n.function = function_name(kDisk, ax);
		break;
	}
	case 3: n.driver = "d_piconet"; n.function = function_name(kPiconet, ax); break;
	case 4: n.driver = "d_tick"; n.function = function_name(kTick, ax); break;
	case 5:
	{
		static const char *const drivers[] = { "d_mouse", "d_joystick_1", "d_joystick_2" };
		n.driver = bx < 3 ? drivers[bx] : kInvalid;
		n.function = function_name(kGraphicsInput, ax);
		break;
	}
	case 6: n.driver = "d_ngc_screen"; n.function = function_name(kGraphicsOutput, ax); break;
	case 9:
		// Here BX also chooses the function table, so with any other BX both driver and function
		// stay invalid, even for AX 0.
		if (bx == 0)
			n.driver = "d_screen", n.function = function_name(kScreen, ax);
		else if (bx == 1)
			n.driver = "d_keyboard", n.function = function_name(kKeyboard, ax);
		break;
	case 10:
		if (bx == 0)
			n.driver = "d_sound", n.function = function_name(kSound, ax);
		else if (bx == 1)
			n.driver = "d_voice", n.function = function_name(kVoice, ax);
		break;
	// These types have a name but no function table: AX 0 still gives the version call, other
	// values are invalid, and so is the driver.
	default: n.function = function_name(nullptr, 0, ax); break;   // 7, 8, 11
	}
	return n;
}

// Reads through the program space, byte by byte: any alignment, and
// whatever the space answers where nothing is mapped.
struct block_reader
{
	address_space *space;

	// Wraps at 1 MB like the 20-bit bus, so linear address 0x100000 reads byte 0.
	uint8_t byte(uint32_t linear) const { return memory_read_byte_16le(space, linear & 0xfffff); }
	// Low byte first. Each half is masked on its own, so a word at 0xfffff takes its high byte
	// from address 0.
	uint16_t word(uint32_t linear) const { return uint16_t(byte(linear) | (byte(linear + 1) << 8)); }
};

uint32_t linear(uint16_t seg, uint16_t off)
{
	// The sum is not wrapped: FFFF:FFFF gives 0x10ffef, which log_address prints as it is and
	// block_reader masks on reading.
	return uint32_t(seg) * 16 + off;
}

void log_address(const char *label, uint16_t seg, uint16_t off)
{
	logerror("%s=%04X:%04X [%08X]\n", label, unsigned(seg), unsigned(off), unsigned(linear(seg, off)));
}

void decode_write_n_sectors(const block_reader &r, uint32_t at)
{
	// Dumps the first 16 words of the parameter block on one line, without splitting them into
	// fields.
	for (int i = 0; i < 16; i++)
		logerror("%04X ", unsigned(r.word(at + 2 * i)));
	logerror("\n");
}

void decode_plonk_char(const block_reader &r, uint16_t ds, uint16_t si)
{
	log_address("SegParams:OfsParams", ds, si);
	logerror("plonked_char=%c\n", char(r.word(linear(ds, si)) & 0xff));
}

void decode_set_new_clt(const block_reader &r, uint16_t ds, uint16_t si)
{
	log_address("SegColours:OfsColours", ds, si);
	// Sixteen colour words stored directly at DS:SI, two bytes apart.
	for (int i = 0; i < 16; i++)
		logerror("colour #%02X=%04X\n", unsigned(i), unsigned(r.word(linear(ds, si) + 2 * i)));
}

void decode_plot_character_string(const block_reader &r, uint32_t at)
{
	// The block begins with two far pointers, offset before segment as the x86 stores them,
	// followed by x, y and the length at bytes 8, 10 and 12.
	const uint16_t font_off = r.word(at), font_seg = r.word(at + 2);
	const uint16_t data_off = r.word(at + 4), data_seg = r.word(at + 6);
	const uint16_t x = r.word(at + 8), y = r.word(at + 10), length = r.word(at + 12);
	log_address("SegFont:OfsFont", font_seg, font_off);
	log_address("SegData:OfsData", data_seg, data_off);
	logerror("x=%d, y=%d, length=%d\n", int(x), int(y), int(length));

	// a zero-terminated string ends within its segment at most
	const uint32_t text = linear(data_seg, data_off);
	// A length of 0xffff marks a zero-terminated string, and the 64 KB limit ends the loop if no
	// zero turns up. Any other length is an exact count, so 0 reads nothing.
	const uint32_t limit = length == 0xffff ? 0x10000 : length;
	std::string s;
	for (uint32_t i = 0; i < limit; i++)
	{
		const char c = char(r.byte(text + i));
		if (length == 0xffff && c == 0)
			break;
		s += c;
	}
	logerror("%s\n", s.c_str());
}

// Also used for f_fill_area. The block holds a brush pointer, a pointer to the points and their
// count.
void decode_polyline(const block_reader &r, uint32_t at)
{
	const uint16_t brush_off = r.word(at), brush_seg = r.word(at + 2);
	const uint16_t data_off = r.word(at + 4), data_seg = r.word(at + 6), count = r.word(at + 8);
	log_address("SegBrush:OfsBrush", brush_seg, brush_off);
	logerror("Brush params\n");
	const uint32_t brush = linear(brush_seg, brush_off);
	// The brush is eight consecutive words, fetched together and printed two to a line.
	uint16_t b[8];
	for (int i = 0; i < 8; i++)
		b[i] = r.word(brush + 2 * i);
	logerror("Style=%04X,          StyleIndex=%04X\n", unsigned(b[0]), unsigned(b[1]));
	logerror("Colour1=%04X,        Colour2=%04X\n", unsigned(b[2]), unsigned(b[3]));
	logerror("transparency=%04X,   boundry_spec=%04X\n", unsigned(b[4]), unsigned(b[5]));
	logerror("boundry colour=%04X, save colour=%04X\n", unsigned(b[6]), unsigned(b[7]));
	log_address("SegData:OfsData", data_seg, data_off);
	const uint32_t points = linear(data_seg, data_off);
	// A point takes four bytes, x then y, so point 2 starts 8 bytes in. A count of 0 prints no
	// points.
	for (uint32_t i = 0; i < count; i++)
		logerror("x=%d y=%d\n", int(r.word(points + 4 * i)), int(r.word(points + 4 * i + 2)));
}

const char kRule[] = "=======================================================================\n";

} // anonymous namespace

// The debugger calls this with the address of the current instruction. It only reads memory and
// registers and writes to the log, and it returns 0 on every path.
int nimbus_sub_bios_hook(running_device *device, offs_t curpc)
{
	running_machine *machine = device->machine;
	// Tested first so that, with the trace off, no memory is read for each instruction.
	if (!(nimbus_get_state(machine)->debug_machine & 0x02))
		return 0;
	const block_reader r = { device_get_space(device, ADDRESS_SPACE_PROGRAM) };
	// CD F0 is INT 0xF0, the sub-BIOS call; other instructions leave here. The registers read next
	// are the arguments of that call.
	if (r.byte(curpc) != 0xcd || r.byte(curpc + 1) != 0xf0)
		return 0;

	const uint16_t ax = uint16_t(device_get_info_int(device, CPUINFO_REGISTER + I86_AX));
	const uint16_t bx = uint16_t(device_get_info_int(device, CPUINFO_REGISTER + I86_BX));
	const uint16_t cx = uint16_t(device_get_info_int(device, CPUINFO_REGISTER + I86_CX));
	const uint16_t ds = uint16_t(device_get_info_int(device, CPUINFO_REGISTER + I86_DS));
	const uint16_t si = uint16_t(device_get_info_int(device, CPUINFO_REGISTER + I86_SI));

	logerror("%s", kRule);
	logerror("Sub-bios call at %08X, AX=%04X, BX=%04X, CX=%04X, DS:SI=%04X:%04X\n", unsigned(curpc), unsigned(ax),
	         unsigned(bx), unsigned(cx), unsigned(ds), unsigned(si));
	const call_names n = name_call(cx, bx, ax);
	logerror("Type=%s, Driver=%s, Function=%s\n", n.type, n.driver, n.function);

	// A std::string makes the comparisons below go by content; comparing the bare pointers would
	// not.
	const std::string f = n.function;
	const bool write_sectors = cx == 2 && f == "f_write_n_sectors";
	const bool plonk = cx == 9 && f == "f_plonk_char";
	const bool clt = cx == 6 && f == "f_set_new_clt";
	const bool text = cx == 6 && f == "f_plot_character_string";
	const bool poly = cx == 6 && (f == "f_polyline" || f == "f_fill_area");
	// Only these calls have a decoder. For the rest the log ends with the register and name lines.
	if (write_sectors || plonk || clt || text || poly)
	{
		log_address("DS:SI", ds, si);
		// The linear address of the parameter block. The plonk and colour decoders take DS and SI
		// instead, since they log the pair under their own label.
		const uint32_t at = linear(ds, si);
		if (write_sectors)
			decode_write_n_sectors(r, at);
		else if (plonk)
			decode_plonk_char(r, ds, si);
		else if (clt)
			decode_set_new_clt(r, ds, si);
		else if (text)
			decode_plot_character_string(r, at);
		else
			decode_polyline(r, at);
	}
	logerror("%s", kRule);
	return 0;
}
