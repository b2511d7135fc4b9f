// sg1000.cpp - the SG-1000 family: the SG-1000 and SG-1000 II consoles, the
// SC-3000 home computer, the SC-3000 with the SF-7000 expansion and the
// Othello Multivision. A Z80 at 3.58 MHz, a TMS9928A with 16 KB of VRAM and
// an SN76489A; the computers add a keyboard and cassette behind an 8255, the
// SF-7000 an IPL ROM, 64 KB of RAM, a uPD765 with one 40-track drive, a
// Centronics port and an 8251.
//
// The cartridge window is 0x0000-0xBFFF: the loader decides from the image
// size and a few title strings what of 0x8000-0xFFFF is ROM or RAM.
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/upd765.h"
#include "drux/softlist.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/crsshair.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

#include <cstring>

// Builds the machines out of one shared base of Z80, video chip, PSG and RAM, then varies the I/O
// map, start function and cartridge loader for each. A cartridge load copies the image into region
// "z80", and its size and bytes then decide which banks and handlers are laid over the upper
// memory. The computers reach their keys in two steps: a write to 8255 port C latches a row, and
// reads of ports A and B return it. The SF-7000 has no cartridge slot; its second 8255 switches
// ROM for RAM and drives the disk controller and printer.
#define SG1000_CLOCK 3579545

namespace {

// Shared by all the machines, though each uses only part of it. The low three bits of port C are
// kept in keylatch so that later port A and B reads know which row to return. The device pointers
// are filled in by the start functions of the machines that own those devices.
struct sg1000_state
{
	DRIVER_STATE_ALLOC(sg1000_state)

	uint8_t keylatch;
	// Last tablet coordinate sampled by tvdraw_axis_w, X or Y according to that write; it stays
	// put until the next axis write.
	uint8_t tvdraw_data;
	// Level of the disk controller's interrupt line. The program polls it as bit 0 of the
	// SF-7000's port A; it is not wired to a CPU interrupt.
	int32_t fdc_irq;
	// Level of the drive's index pulse, polled as bit 2 of the same port.
	int32_t fdc_index;

	// Looked up in sf7000_machine_start alone, so this pointer and the next may be used only by
	// handlers that the SF-7000 configuration wires up.
	running_device *upd765;
	running_device *centronics;
	// Set by the SC-3000 and SF-7000 start functions. The 8255 handlers test it for null before
	// they use the tape.
	running_device *cassette;
};

sg1000_state *get_state(running_machine *machine)
{
	return static_cast<sg1000_state *>(machine->driver_data);
}

address_space *program_space(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// Compares raw bytes without a terminator, so text that runs on after the match still counts.
// Nothing checks the offset against the region size: offset plus text length must stay inside the
// 64 KB region, as it does for every title tested here.
bool region_has(running_machine *machine, offs_t offset, const char *text)
{
	const uint8_t *z80 = memory_region_base(machine, "z80");
	return z80 != nullptr && std::memcmp(z80 + offset, text, std::strlen(text)) == 0;
}

/* ----- joysticks, keyboard and cassette ----- */

uint8_t sg1000_joysel_r(address_space *, offs_t)
{
	// A constant: bit 7 set and the rest clear, whatever the joysticks are doing. Their real state
	// is read at ports 0xdc and 0xdd.
	return 0x80;
}

// Indexed by keylatch. Rows 0 to 6 are keyboard rows and row 7 is the joysticks, the same PA7 and
// PB7 ports that the SG-1000 I/O map reads directly at 0xdc and 0xdd.
const char *const pa_rows[8] = { "PA0", "PA1", "PA2", "PA3", "PA4", "PA5", "PA6", "PA7" };
const char *const pb_rows[8] = { "PB0", "PB1", "PB2", "PB3", "PB4", "PB5", "PB6", "PB7" };

// Returns the row chosen by the last port C write, so the program must write C first. Keys are
// active low: with row 0 latched and "Q" held, bit 1 drops and the result is 0xfd.
uint8_t sc3000_ppi_a_r(running_device *device, uint32_t)
{
	return uint8_t(input_port_read(device->machine, pa_rows[get_state(device->machine)->keylatch & 7]));
}

uint8_t sc3000_ppi_b_r(running_device *device, uint32_t)
{
	// Only bits 0 to 3 come from the row, since bits 4 to 6 are forced to 1 and bit 7 is cleared
	// for the tape. With row 6 latched and BREAK held the port gives 0xfe, which becomes 0x7e
	// here, and 0xfe again if the tape level is above zero.
	sg1000_state *s = get_state(device->machine);
	// bit 7 is the tape input alone (the rows' unused bits read 1)
	uint8_t data = uint8_t((input_port_read(device->machine, pb_rows[s->keylatch & 7]) & 0x7f) | 0x70);
	if (s->cassette != nullptr && cassette_input(s->cassette) > 0)
		data |= 0x80;
	return data;
}

// Bits 0 to 2 pick the row and bit 4 sets the tape output level. Writing 0x17 selects row 7, the
// joysticks, and drives the tape to +1.0; 0x07 selects the same row at -1.0. Both happen on every
// write, so a program scanning keys must keep bit 4 as it wants the tape to be.
void sc3000_ppi_c_w(running_device *device, uint32_t, uint8_t data)
{
	sg1000_state *s = get_state(device->machine);
	s->keylatch = data & 7;
	if (s->cassette != nullptr)
		cassette_output(s->cassette, (data & 0x10) ? +1.0 : -1.0);
}

/* ----- the SF-7000 ----- */

uint8_t sf7000_ppi_a_r(running_device *device, uint32_t)
{
	// Packs three status lines into one byte for polling: bit 0 disk interrupt, bit 1 printer
	// busy, bit 2 index pulse. The two stored levels are reduced to 0 or 1 first, so that any
	// nonzero level lands in its own bit. Interrupt and index high with the printer idle read as
	// 0x05.
	sg1000_state *s = get_state(device->machine);
	return uint8_t((s->fdc_irq ? 1 : 0) | (centronics_busy_r(s->centronics) << 1) | ((s->fdc_index ? 1 : 0) << 2));
}

// One write drives several independent lines: bit 1 the drive motor, bit 2 terminal count, bit 3
// controller reset, bit 6 the bank at 0x0000 and bit 7 the printer strobe. All are updated each
// time, so changing one means repeating the others. For example 0x48 selects RAM and raises the
// reset line, with motor line, terminal count and strobe at 0.
void sf7000_ppi_c_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	sg1000_state *s = get_state(machine);
	running_device *drive = floppy_get_device(machine, 0);
	floppy_drive_set_motor_line(drive, (data >> 1) & 1);
	// Not tied to any data bit: the ready state is set again on every write, after the motor line
	// has its new value.
	floppy_drive_set_ready_state(drive, 1, 1);
	upd765_tc_w(s->upd765, (data >> 2) & 1);
	upd765_reset_w(s->upd765, (data >> 3) & 1);
	// Entry 0 is the IPL ROM and entry 1 the RAM, as configured in sf7000_machine_start. Only
	// reads of 0x0000-0x3fff change; writes go through "bank2", which is always RAM.
	memory_set_bank(machine, "bank1", (data >> 6) & 1);
	centronics_strobe_w(s->centronics, (data >> 7) & 1);
}

void sf7000_fdc_int_w(running_device *device, int state)
{
	// Only records the level; the program sees it when it next reads port A through
	// sf7000_ppi_a_r.
	get_state(device->machine)->fdc_irq = state;
}

void sf7000_fdc_index_callback(running_device *, running_device *img, int state)
{
	// The machine is taken from the drive that raised the pulse, as the first argument is not
	// used.
	get_state(img->machine)->fdc_index = state;
}

/* ----- the drawing tablet ----- */

void tvdraw_axis_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	sg1000_state *s = get_state(machine);
	// Bit 0 of the written byte picks the axis, and the position is sampled now rather than when
	// 0xa000 is read. A program therefore writes 0x6000 first and then reads the value, once for
	// each axis.
	if (data & 1)
	{
		uint32_t x = input_port_read(machine, "TVDRAW_X");
		// X is held within 4 to 251: an input of 0 gives 4 and 255 gives 251. Y is not clamped but
		// shifted by 32, so its port range of 0 to 159 becomes 32 to 191.
		s->tvdraw_data = uint8_t(x < 4 ? 4 : x > 251 ? 251 : x);
	}
	else
		s->tvdraw_data = uint8_t(input_port_read(machine, "TVDRAW_Y") + 32);
}

// Bit 0 is the pen and the seven unused bits read 1, so the byte is 0xfe with the pen up and 0xff
// with it pressed.
uint8_t tvdraw_status_r(address_space *space, offs_t)
{
	return uint8_t(input_port_read(space->machine, "TVDRAW_PEN"));
}

// Reading has no side effect, so repeated reads give the same coordinate until tvdraw_axis_w
// samples again.
uint8_t tvdraw_data_r(address_space *space, offs_t)
{
	return get_state(space->machine)->tvdraw_data;
}

// Write half of the handler pair at 0xa000: it drops the byte, leaving the sampled coordinate
// untouched.
void tvdraw_nop_w(address_space *, offs_t, uint8_t)
{
}

// Shows the crosshair only when the tablet title is in the region, using the same test that makes
// sg1000_map_cartridge install the tablet handlers. The two must agree, or the pointer would
// appear without a tablet behind it.
TIMER_CALLBACK(lightgun_tick)
{
	crosshair_set_screen(machine, 0, region_has(machine, 0x13b3, "annakmn") ? CROSSHAIR_SCREEN_ALL : nullptr);
}

/* ----- interrupts ----- */

void sg1000_vdp_interrupt(running_machine *machine, int state)
{
	// The line follows the video chip's level and is not a pulse: it stays asserted until the chip
	// calls back with state 0.
	cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0, state ? ASSERT_LINE : CLEAR_LINE);
}

void sg1000_frame_interrupt(running_device *device)
{
	// Runs at each vertical blank but does not touch the CPU. It informs the video chip, which
	// drives the interrupt line through the callback in sg1000_tms9928a.
	TMS9928A_interrupt(device->machine);
}

// The line is the inverse of the port bit: 0 asserts NMI and any other value clears it. The Z80
// takes an NMI on the edge, so a line that stays asserted gives one interrupt and must be cleared
// before the next.
void sg1000_nmi_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	cpu_queue_input_line(field->port->machine->firstcpu, NMI_LINE, newval ? CLEAR_LINE : ASSERT_LINE);
}

// 0x4000 is the 16 KB of video RAM, and the last entry is the interrupt callback. Every start
// function passes this same record to the chip.
const TMS9928A_interface sg1000_tms9928a = { 3, 0x4000, 0, 0, sg1000_vdp_interrupt };

/* ----- cartridges ----- */

// RAM of the RAM device behind a bank mirrored over 0xC000-0xFFFF.
void install_ram_mirror(running_machine *machine, uint32_t size)
{
	address_space *program = program_space(machine);
	// The mirror mask holds the address bits between the RAM size and 16 KB, which makes the RAM
	// repeat through the window. A size of 0x400 gives 0xc000-0xc3ff with mask 0x3c00, and 0x800
	// gives 0xc000-0xc7ff with mask 0x3800. The size must be a power of two no larger than 0x4000,
	// and no larger than the RAM device, whose default is 1K or 2K to match the callers.
	memory_install_bank(program, 0xc000, 0xc000 + size - 1, 0, 0x4000 - size, "bank2", "bank2");
	memory_set_bankptr(machine, "bank2", druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)));
}

// Expects the image to be in region "z80" already, as the title tests read it there. Size is
// tested first, so a 40 KB or 48 KB image is mapped as ROM and its titles are not looked at here.
// An image that matches no case keeps the banks from the address map.
void sg1000_map_cartridge(running_machine *machine, uint32_t size)
{
	address_space *program = program_space(machine);
	uint8_t *z80 = memory_region_base(machine, "z80");
	if (size == 0xa000 || size == 0xc000)
	{
		// The part of the image beyond the first 32 KB: 0xa000 bytes leave 8 KB at 0x8000-0x9fff,
		// and 0xc000 bytes leave 16 KB at 0x8000-0xbfff.
		const offs_t end = size == 0xa000 ? 0x9fff : 0xbfff;
		memory_install_bank(program, 0x8000, end, 0, 0, "bank1", nullptr);
		// Only the write side is unmapped, so a stray write cannot alter the ROM image, while
		// reads still go through the bank installed just before.
		memory_unmap_range(program, 0x8000, end, 0, 0, 0, 1, 1);
		// The image starts at offset 0 of the region, so CPU address and region offset are equal
		// and 0x8000 is the right base.
		memory_set_bankptr(machine, "bank1", z80 + 0x8000);
	}
	else if (region_has(machine, 0x13b3, "annakmn"))
	{
		// Each tablet handler covers a single address. At 0x6000 there is no read handler, so
		// reads there still return cartridge ROM.
		memory_install_handler8(program, 0x6000, 0x6000, 0, 0, nullptr, nullptr, tvdraw_axis_w, "tvdraw_axis_w", 0);
		memory_install_handler8(program, 0x8000, 0x8000, 0, 0, tvdraw_status_r, "tvdraw_status_r", nullptr,
		                        nullptr, 0);
		memory_install_handler8(program, 0xa000, 0xa000, 0, 0, tvdraw_data_r, "tvdraw_data_r", tvdraw_nop_w,
		                        "tvdraw_nop_w", 0);
	}
	else if (region_has(machine, 0x1cc3, "ASCII 1986"))
		memory_install_bank(program, 0x8000, 0x9fff, 0, 0, "bank1", "bank1");
}

// The image copied to the start of region "z80"; one longer than the
// region, or an empty one, is refused.
int read_cartridge(running_device *image, uint32_t *size)
{
	const uint32_t capacity = memory_region_size(image->machine, "z80");
	// The length tests apply to plain image files. A software list entry skips them and depends on
	// the result of cartslot_read_image alone.
	if (image_software_entry(image) == nullptr)
	{
		const uint64_t length = image_file_length(image);
		// The limit is inclusive: with the 0x10000-byte region, 65536 bytes are accepted and 65537
		// refused. Testing before the read means an oversized file leaves the region unchanged.
		if (length > capacity)
		{
			logerror("cart: %llu bytes, longer than the %u-byte region \"z80\": refused\n",
			         static_cast<unsigned long long>(length), capacity);
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Cartridge longer than 64K");
			return 1;
		}
		if (length == 0)
		{
			logerror("cart: the file is empty: refused\n");
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Empty cartridge");
			return 1;
		}
	}
	// The capacity bounds the copy, and size receives the length on which the caller bases its
	// mapping. Callers must not use size after a nonzero return.
	if (cartslot_read_image(image, memory_region_base(image->machine, "z80"), capacity, size) != 0)
	{
		logerror("cart: the image could not be read whole: refused\n");
		return 1;
	}
	return 0;
}

int sg1000_cart_load(running_device *image)
{
	uint32_t size = 0;
	// The read must come before any mapping, because the mapping depends on both the size and the
	// bytes now in the region. On failure the memory map is left as it was.
	if (read_cartridge(image, &size) != 0)
		return 1;
	sg1000_map_cartridge(image->machine, size);
	install_ram_mirror(image->machine, 0x400);
	return 0;
}

// Does what sg1000_cart_load does, with 2 KB of RAM in place of 1 KB and two titles that need RAM
// at 0x8000. Those tests come after the common mapping so that their banks replace whatever it
// installed.
int sc3000_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	uint32_t size = 0;
	if (read_cartridge(image, &size) != 0)
		return 1;
	sg1000_map_cartridge(machine, size);
	// This BASIC gets readable and writable banks over the whole upper 32 KB. The early return
	// matters: going on to install_ram_mirror would lay the repeated 2 KB over 0xc000-0xffff
	// again.
	if (region_has(machine, 0x6a20, "SC-3000 BASIC Level 3 ver 1.0"))
	{
		address_space *program = program_space(machine);
		memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank1", "bank1");
		memory_install_bank(program, 0xc000, 0xffff, 0, 0, "bank2", "bank2");
		return 0;
	}
	// Adds a writable bank at 0x8000-0x9fff and then carries on, so this title also gets the
	// normal 2 KB at 0xc000.
	if (region_has(machine, 0x841, "PIANO"))
		memory_install_bank(program_space(machine), 0x8000, 0x9fff, 0, 0, "bank1", "bank1");
	install_ram_mirror(machine, 0x800);
	return 0;
}

/* ----- machine start and reset ----- */

void sg1000_machine_start(running_machine *machine)
{
	TMS9928A_configure(&sg1000_tms9928a);
	// Called once with no delay and not repeated, so the crosshair choice is made from what the
	// region holds at that moment.
	timer_call_once(machine, attotime_zero, nullptr, 0, lightgun_tick, __FILE__, __LINE__, "lightgun_tick");
	// The quoted text is the item's name in the saved state, not an expression, so renaming the
	// field does not change it.
	state_register_entry(machine, "globals", nullptr, 0, "state->tvdraw_data", &get_state(machine)->tvdraw_data, 1, 1,
	                     __FILE__, __LINE__);
	// the Othello Multivision runs without a cartridge: its RAM is there still
	running_device *cart = machine_find_device(machine, "cart");
	// With a cartridge mounted, sg1000_cart_load installs the same mirror; this covers only the
	// empty slot.
	if (cart == nullptr || !image_is_mounted(cart))
		install_ram_mirror(machine, 0x400);
}

// Installs no RAM itself: the cartridge slot is mandatory on this configuration, and
// sc3000_cart_load lays out the memory above 0x8000.
void sc3000_machine_start(running_machine *machine)
{
	sg1000_state *s = get_state(machine);
	TMS9928A_configure(&sg1000_tms9928a);
	s->cassette = machine_find_device(machine, "cassette");
	timer_call_once(machine, attotime_zero, nullptr, 0, lightgun_tick, __FILE__, __LINE__, "lightgun_tick");
	state_register_entry(machine, "globals", nullptr, 0, "state->tvdraw_data", &s->tvdraw_data, 1, 1, __FILE__,
	                     __LINE__);
	// The row latch is saved because a state may be taken between the port C write and the reads
	// that depend on it.
	state_register_entry(machine, "globals", nullptr, 0, "state->keylatch", &s->keylatch, 1, 1, __FILE__, __LINE__);
}

// Finds the devices that the port handlers use without a null test, then sets up the banks that
// sf7000_machine_reset and port C select. The tablet value is not registered, since no cartridge
// loader runs here to install the tablet handlers.
void sf7000_machine_start(running_machine *machine)
{
	sg1000_state *s = get_state(machine);
	s->upd765 = machine_find_device(machine, "upd765");
	s->centronics = machine_find_device(machine, "centronics");
	s->cassette = machine_find_device(machine, "cassette");
	TMS9928A_configure(&sg1000_tms9928a);
	floppy_drive_set_index_pulse_callback(floppy_get_device(machine, 0), sf7000_fdc_index_callback);
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	// Reads of 0x0000-0x3fff can come from either of two entries, but "bank2", used for writes,
	// has only the RAM. A program running from the IPL ROM can thus fill the RAM beneath it and
	// then switch bit 6 of port C to read back what it wrote.
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "z80"), 0);
	memory_configure_bank(machine, "bank1", 1, 1, ram, 0);
	memory_configure_bank(machine, "bank2", 0, 1, ram, 0);
	state_register_entry(machine, "globals", nullptr, 0, "state->keylatch", &s->keylatch, 1, 1, __FILE__, __LINE__);
	// The size of 4 is that of the int32_t field and has to change if the field's type does.
	state_register_entry(machine, "globals", nullptr, 0, "state->fdc_irq", &s->fdc_irq, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->fdc_index", &s->fdc_index, 4, 1, __FILE__, __LINE__);
}

void sf7000_machine_reset(running_machine *machine)
{
	// The Z80 starts at address 0 after a reset, so the IPL ROM must be readable there again even
	// if the program had switched to RAM.
	memory_set_bank(machine, "bank1", 0);
	memory_set_bank(machine, "bank2", 0);
}

/* ----- device interfaces ----- */

const i8255a_interface sc3000_ppi = { DEVCB_HANDLER(sc3000_ppi_a_r), DEVCB_HANDLER(sc3000_ppi_b_r), DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(sc3000_ppi_c_w) };
// Port A reads status, port B sends the byte to the printer and port C carries the control lines.
// Printing therefore takes a write to B followed by a strobe on bit 7 of C.
const i8255a_interface sf7000_ppi = { DEVCB_HANDLER(sf7000_ppi_a_r), DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_DEVICE_HANDLER("centronics", centronics_data_w),
	                                  DEVCB_HANDLER(sf7000_ppi_c_w) };
// Only the first of the four drive positions is filled, matching the drive 0 that the start
// function and port C use. The ready pin is connected, and sf7000_ppi_c_w sets the drive's ready
// state.
const upd765_interface sf7000_upd765 = { DEVCB_LINE(sf7000_fdc_int_w), nullptr, nullptr, UPD765_RDY_PIN_CONNECTED,
	                                     { "floppy0", nullptr, nullptr, nullptr } };
// No callbacks are attached; the program still reaches the chip's registers at ports 0xe8 and
// 0xe9.
const msm8251_interface sf7000_uart = { nullptr, nullptr, nullptr };

// The geometry string gives one head, 40 tracks, 16 sectors of 256 bytes and sector numbers from
// 1, so a full image is 1 * 40 * 16 * 256 = 163840 bytes.
const floppy_format sf7000_floppy_options[] = {
	{ "sf7", "sf7", "SF7 disk image", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[40]S[16]L[256]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
// The single-sided, 40-track drive type agrees with the H[1]T[40] geometry above; change them
// together.
const floppy_config sf7000_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  FLOPPY_STANDARD_5_25_SSDD40, sf7000_floppy_options, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
// The PSG and the video chip, on every machine.
#define SG1000_IO_COMMON \
	AM_RANGE(0x7f, 0x7f) AM_DEVWRITE("sn76489a", sn76496_w) \
	AM_RANGE(0xbe, 0xbe) AM_READWRITE(TMS9928A_vram_r, TMS9928A_vram_w) \
	AM_RANGE(0xbf, 0xbf) AM_READWRITE(TMS9928A_register_r, TMS9928A_register_w)

// Only the lower 32 KB is fixed to the region. The upper two windows are named banks so that the
// loaders can point them at cartridge ROM or RAM, or replace parts of them.
static ADDRESS_MAP_START(sg1000_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM AM_REGION("z80", 0)
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(sg1000_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	SG1000_IO_COMMON
	AM_RANGE(0xdc, 0xdc) AM_READ_PORT("PA7")
	AM_RANGE(0xdd, 0xdd) AM_READ_PORT("PB7")
	AM_RANGE(0xde, 0xde) AM_READ(sg1000_joysel_r) AM_WRITENOP
	AM_RANGE(0xdf, 0xdf) AM_NOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(sc3000_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	SG1000_IO_COMMON
	AM_RANGE(0xdc, 0xdf) AM_DEVREADWRITE("upd9255", i8255a_r, i8255a_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(sf7000_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
	AM_RANGE(0x4000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sf7000_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	SG1000_IO_COMMON
	AM_RANGE(0xdc, 0xdf) AM_DEVREADWRITE("upd9255_0", i8255a_r, i8255a_w)
	AM_RANGE(0xe0, 0xe0) AM_DEVREAD("upd765", upd765_status_r)
	AM_RANGE(0xe1, 0xe1) AM_DEVREADWRITE("upd765", upd765_data_r, upd765_data_w)
	AM_RANGE(0xe4, 0xe7) AM_DEVREADWRITE("upd9255_1", i8255a_r, i8255a_w)
	AM_RANGE(0xe8, 0xe8) AM_DEVREADWRITE("upd8251", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0xe9, 0xe9) AM_DEVREADWRITE("upd8251", msm8251_status_r, msm8251_control_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define JOY(mask, type, player) PORT_BIT(mask, mask, type) PORT_PLAYER(player) PORT_8WAY
#define BUTTON(mask, n, player) PORT_BIT(mask, mask, BUTTON##n) PORT_PLAYER(player)
#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define FREE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
#define SG1000_JOYSTICKS \
	PORT_START("PA7") \
	JOY(0x01, JOYSTICK_UP, 1) JOY(0x02, JOYSTICK_DOWN, 1) JOY(0x04, JOYSTICK_LEFT, 1) JOY(0x08, JOYSTICK_RIGHT, 1) \
	BUTTON(0x10, 1, 1) BUTTON(0x20, 2, 1) JOY(0x40, JOYSTICK_UP, 2) JOY(0x80, JOYSTICK_DOWN, 2) \
	PORT_START("PB7") \
	JOY(0x01, JOYSTICK_LEFT, 2) JOY(0x02, JOYSTICK_RIGHT, 2) BUTTON(0x04, 1, 2) BUTTON(0x08, 2, 2) FREE(0xf0)

#define SG1000_TABLET \
	PORT_START("TVDRAW_X") \
	PORT_BIT(0xff, 0x60, LIGHTGUN_X) PORT_NAME("Tablet - X Axis") PORT_CROSSHAIR(X, 1.0, 0.0, 0) \
	PORT_SENSITIVITY(50) PORT_KEYDELTA(10) PORT_PLAYER(1) \
	PORT_START("TVDRAW_Y") \
	PORT_BIT(0xff, 0x60, LIGHTGUN_Y) PORT_NAME("Tablet - Y Axis") PORT_CROSSHAIR(Y, 1.0, 0.0, 0) \
	PORT_MINMAX(0, 159) PORT_SENSITIVITY(50) PORT_KEYDELTA(10) PORT_PLAYER(1) \
	PORT_START("TVDRAW_PEN") \
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Pen") FREE(0xfe)

INPUT_PORTS_START(sg1000)
	SG1000_JOYSTICKS
	PORT_START("NMI")
	PORT_BIT(0x01, 0x00, BUTTON3) PORT_NAME("PAUSE") PORT_CODE(KEYCODE(ITEM_ID_P)) PORT_CHANGED(sg1000_nmi_changed, nullptr)
	FREE(0xfe)
	SG1000_TABLET
INPUT_PORTS_END

INPUT_PORTS_START(sc3000)
	PORT_START("PA0")
	KEY(0x01, "1", 1) KEY(0x02, "Q", Q) KEY(0x04, "A", A) KEY(0x08, "Z", Z) KEY(0x10, "ENG DIER'S", RALT)
	KEY(0x20, ",", COMMA) KEY(0x40, "K", K) KEY(0x80, "I", I)
	PORT_START("PA1")
	KEY(0x01, "2", 2) KEY(0x02, "W", W) KEY(0x04, "S", S) KEY(0x08, "X", X) KEY(0x10, "SPC", SPACE)
	KEY(0x20, ".", STOP) KEY(0x40, "L", L) KEY(0x80, "O", O)
	PORT_START("PA2")
	KEY(0x01, "3", 3) KEY(0x02, "E", E) KEY(0x04, "D", D) KEY(0x08, "C", C) KEY(0x10, "HOME CLR", HOME)
	KEY(0x20, "/", SLASH) KEY(0x40, ";", COLON) KEY(0x80, "P", P)
	PORT_START("PA3")
	KEY(0x01, "4", 4) KEY(0x02, "R", R) KEY(0x04, "F", F) KEY(0x08, "V", V) KEY(0x10, "INS DEL", INSERT)
	KEY(0x20, "\xcf\x80", END) KEY(0x40, ":", QUOTE) KEY(0x80, "@", OPENBRACE)
	PORT_START("PA4")
	KEY(0x01, "5", 5) KEY(0x02, "T", T) KEY(0x04, "G", G) KEY(0x08, "B", B) FREE(0x10)
	KEY(0x20, "\xe2\x86\x93", DOWN) KEY(0x40, "]", BACKSLASH) KEY(0x80, "[", CLOSEBRACE)
	PORT_START("PA5")
	KEY(0x01, "6", 6) KEY(0x02, "Y", Y) KEY(0x04, "H", H) KEY(0x08, "N", N) FREE(0x10)
	KEY(0x20, "\xe2\x86\x90", LEFT) KEY(0x40, "CR", ENTER) FREE(0x80)
	PORT_START("PA6")
	KEY(0x01, "7", 7) KEY(0x02, "U", U) KEY(0x04, "J", J) KEY(0x08, "M", M) FREE(0x10)
	KEY(0x20, "\xe2\x86\x92", RIGHT) KEY(0x40, "\xe2\x86\x91", UP) FREE(0x80)
	PORT_START("PB0")
	KEY(0x01, "8", 8) FREE(0xfe)
	PORT_START("PB1")
	KEY(0x01, "9", 9) FREE(0xfe)
	PORT_START("PB2")
	KEY(0x01, "0", 0) FREE(0xfe)
	PORT_START("PB3")
	KEY(0x01, "-", MINUS) FREE(0xfe)
	PORT_START("PB4")
	KEY(0x01, "^", EQUALS) FREE(0xfe)
	PORT_START("PB5")
	KEY(0x01, "\xc2\xa5", BACKSLASH2) FREE(0x06) KEY(0x08, "FUNC", TAB) FREE(0xf0)
	PORT_START("PB6")
	KEY(0x01, "BREAK", ESC) KEY(0x02, "GRAPH", LALT) KEY(0x04, "CTRL", LCONTROL) KEY(0x08, "SHIFT", LSHIFT)
	FREE(0xf0)
	SG1000_JOYSTICKS
	PORT_START("NMI")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("RESET") PORT_CODE(KEYCODE(ITEM_ID_F10)) PORT_CHANGED(sg1000_nmi_changed, nullptr)
	FREE(0xfe)
	SG1000_TABLET
INPUT_PORTS_END

INPUT_PORTS_START(sf7000)
	PORT_INCLUDE(sc3000)
	PORT_START("BAUD")
	PORT_CONFNAME(0x07, 0x05, "Baud rate")
	PORT_CONFSETTING(0x00, "9600 baud")
	PORT_CONFSETTING(0x01, "4800 baud")
	PORT_CONFSETTING(0x02, "2400 baud")
	PORT_CONFSETTING(0x03, "1200 baud")
	PORT_CONFSETTING(0x04, "600 baud")
	PORT_CONFSETTING(0x05, "300 baud")
INPUT_PORTS_END
// clang-format on

#undef JOY
#undef BUTTON
#undef KEY
#undef FREE

/* ----- machine configurations ----- */


MCONFIG_START(sg1000_common_config)
	MCONFIG_DRIVER_DATA(sg1000_state::alloc)
	MCONFIG_CPU_ADD("z80", z80_get_info, SG1000_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sg1000_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sg1000_io_map)
	MCONFIG_CPU_VBLANK_INT("screen", sg1000_frame_interrupt)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(59.922747)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76489a", SOUND_SN76489A, SG1000_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(sg1000_machine_config)
	MCONFIG_INCLUDE(sg1000_common_config)
	MCONFIG_MACHINE_START(sg1000_machine_start)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("sg,bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("sg1000_cart")
	MCONFIG_CARTSLOT_LOAD(sg1000_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "sg1000")
MCONFIG_END

MCONFIG_START(omv_machine_config)
	MCONFIG_INCLUDE(sg1000_machine_config)
	MCONFIG_CARTSLOT_MODIFY("cart")
	MCONFIG_CARTSLOT_NOT_MANDATORY
MCONFIG_END

MCONFIG_START(sc3000_machine_config)
	MCONFIG_INCLUDE(sg1000_common_config)
	MCONFIG_DEVICE_MODIFY("z80")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sc3000_io_map)
	MCONFIG_MACHINE_START(sc3000_machine_start)
	MCONFIG_DEVICE_ADD("upd9255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(sc3000_ppi)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("2K")
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("sg,sc,bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("sg1000_cart")
	MCONFIG_CARTSLOT_LOAD(sc3000_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "sg1000")
MCONFIG_END

MCONFIG_START(sf7000_machine_config)
	MCONFIG_INCLUDE(sg1000_common_config)
	MCONFIG_DEVICE_MODIFY("z80")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sf7000_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sf7000_io_map)
	MCONFIG_MACHINE_START(sf7000_machine_start)
	MCONFIG_MACHINE_RESET(sf7000_machine_reset)
	MCONFIG_DEVICE_ADD("upd9255_0", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(sc3000_ppi)
	MCONFIG_DEVICE_ADD("upd9255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(sf7000_ppi)
	MCONFIG_MSM8251_ADD("upd8251", sf7000_uart)
	MCONFIG_UPD765A_ADD("upd765", sf7000_upd765)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", sf7000_floppy)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(sg1000)
	ROM_REGION(0x10000, "z80", ROMREGION_ERASE00)
ROM_END

#define rom_sg1000m2 rom_sg1000
#define rom_sc3000 rom_sg1000
#define rom_sc3000h rom_sg1000

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(sf7000)
	ROM_REGION(0x10000, "z80", ROMREGION_ERASE00)
	ROM_LOAD("ipl.rom", 0x0000, 0x2000, "")
ROM_END

ROM_START(omv1000)
	ROM_REGION(0x10000, "z80", ROMREGION_ERASE00)
	ROM_LOAD("omvbios.bin", 0x0000, 0x8000, "")
ROM_END

#define rom_omv2000 rom_omv1000

/* ----- system records ----- */

#define SG1000_DRIVER(name, parent, compat, config, ports, description, year, maker, flags)                    \
	extern const game_driver driver_##name;                                                                      \
	const game_driver driver_##name = { "src/drux/drivers/sg1000", parent, #name, description, year, maker,      \
		                                config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), compat, flags }

SG1000_DRIVER(sg1000, "0", nullptr, sg1000_machine_config, sg1000, "SG-1000", "1983", "Sega", 0x800);
// Listed as a clone of the SG-1000, yet it runs on the SC-3000 configuration and inputs, so it has
// the 8255, the keyboard rows and 2 KB of RAM. ROM_NAME resolves through the rom_sg1000m2 define
// to the empty SG-1000 set.
SG1000_DRIVER(sg1000m2, "sg1000", nullptr, sc3000_machine_config, sc3000, "SG-1000 II", "1984", "Sega", 0x800);
SG1000_DRIVER(sc3000, "0", "sg1000", sc3000_machine_config, sc3000, "SC-3000", "1983", "Sega", 0x800);
SG1000_DRIVER(sc3000h, "sc3000", nullptr, sc3000_machine_config, sc3000, "SC-3000H", "1983", "Sega", 0x800);
// Has its own ROM set for the IPL, and its inputs are those of the SC-3000 plus the baud rate
// setting.
SG1000_DRIVER(sf7000, "sc3000", nullptr, sf7000_machine_config, sf7000, "SC-3000/Super Control Station SF-7000",
              "1983", "Sega", 0x800);
// Its ROM fills 0x0000-0x7fff and the slot is optional, so it starts without a cartridge. A
// cartridge image is copied to the same region from offset 0 and so replaces that ROM.
SG1000_DRIVER(omv1000, "sg1000", nullptr, omv_machine_config, sg1000, "Othello Multivision FG-1000", "1984",
              "Tsukuda Original", 0x8);
// Differs from the FG-1000 only in name and description; the ROM set is shared through the
// rom_omv2000 define.
SG1000_DRIVER(omv2000, "sg1000", nullptr, omv_machine_config, sg1000, "Othello Multivision FG-2000", "1984",
              "Tsukuda Original", 0x8);
