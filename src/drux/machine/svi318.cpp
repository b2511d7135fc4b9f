// svi318.cpp - the Spectravideo SVI-318/328 hardware: bank switching, the
// PPI and PSG ports, interrupts, the cartridge and the expansion bus with
// the SVI-806 80-column card.
#include "drux/drivers/svi318.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/msx.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/ins8250.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/output.h"
#include "emu/sound/dac.h"
#include "emu/video.h"
#include "lib/util/palette.h"
#include "emu/video/mc6845.h"
#include "emu/video/tms9928a.h"

#include <algorithm>
#include <cstring>

namespace {

// The loaded cartridge (null when none) and the controller's lines, beside
// the state: the cartridge load may run before the state is cleared.
uint8_t *svi_cart;
// Both lines are kept as 0 or 1 and read back through expansion port 34, this one in bit 7 and the
// data request in bit 6.
int      svi_fdc_intrq;
int      svi_fdc_drq;

svi318_state *st(running_machine *machine) { return static_cast<svi318_state *>(machine->driver_data); }

running_device *dev(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }

// The interrupt callback is left null in both tables; svi_start fills it in on a copy.
const TMS9928A_interface svi_tms_pal = { 4, 0x4000, 13, 13, nullptr };
const TMS9928A_interface svi_tms_ntsc = { 3, 0x4000, 15, 15, nullptr };

void svi318_vdp_interrupt(running_machine *machine, int state)
{
	cpu_queue_input_line(machine->firstcpu, 0, state ? HOLD_LINE : CLEAR_LINE);
}

void svi_start(const TMS9928A_interface &base)
{
	TMS9928A_interface intf = base;
	intf.interrupt_callback = svi318_vdp_interrupt;
	TMS9928A_configure(&intf);
}

// While the cartridge fills the low bank the expansion bus is off: its reads give FF, its writes
// are dropped and serial interrupts do not reach the CPU.
bool svi_bus_dead(running_machine *machine) { return st(machine)->bank_low == SVI_CART; }

} // namespace

/* ----- start and reset ----- */

void svi318_init(running_machine *machine)
{
	running_device *cpu = dev(machine, "maincpu");
	const uint8_t *const *t = msx_cycle_tables();    // the same extra M1 wait state
	z80_set_cycle_tables(cpu, t[0], t[1], t[2], t[3], t[4], t[5]);
	svi318_state *state = st(machine);
	// Clears the whole state, so it must come before any field is set. The null empty_bank it
	// leaves tells svi318_set_banks that initialisation is not finished.
	std::memset(static_cast<void *>(state), 0, sizeof(*state));
	// FF is the opcode of RST 38, which a Z80 in interrupt mode 0 executes when it takes the
	// request.
	cpu_configure_line_vector(cpu, 0, 0xff);
	// Stands in for every bank with nothing behind it. 32K is enough for the low bank, the largest
	// window pointed at it.
	state->empty_bank = resource_pool_alloc_array_clear<uint8_t>(machine, 0x8000, __FILE__, __LINE__);
	std::memset(state->empty_bank, 0xff, 0x8000);
}

void svi318_machine_start_pal(running_machine *) { svi_start(svi_tms_pal); }

void svi318_machine_start_ntsc(running_machine *) { svi_start(svi_tms_ntsc); }

void svi318_machine_reset(running_machine *machine)
{
	TMS9928A_reset();
	svi_fdc_intrq = svi_fdc_drq = 0;
	// With all bits set both selectors come out as SVI_INTERNAL: the ROM low and the RAM high. The
	// banks are rebuilt from this value, so it is stored first.
	st(machine)->bank_switch = 0xff;
	svi318_set_banks(machine);
}

void svi328_806_machine_reset(running_machine *machine)
{
	svi318_machine_reset(machine);
	svi318_state *state = st(machine);
	uint8_t *ram = memory_region_base(machine, "gfx2");
	// The region is allocated only if it does not exist yet, so later resets use the same block.
	if (ram == nullptr)
		ram = memory_region_alloc(machine, "gfx2", 0x1000, 0)->base;
	std::memset(ram, 0x00, 0x800);
	// Only the first 2K holds characters. The second 2K reads FF and stays so, because
	// svi318_writemem4 drops writes to it.
	std::memset(ram + 0x800, 0xff, 0x800);
	state->svi806_ram = ram;
	state->svi806_gfx = memory_region_base(machine, "gfx1");
	state->svi806_present = 1;
	// The common reset set the banks before the card's fields were filled in, so they are set
	// again to give bank4 its pointer.
	svi318_set_banks(machine);
	// Pens 16 and 17 are the black and green that svi806_update_row draws with, just after the 16
	// colours of the TMS9928A.
	palette_set_entry_color(machine->palette, 16, 0xff000000);
	palette_set_entry_color(machine->palette, 17, 0xff00e000);
}

/* ----- banking ----- */

void svi318_set_banks(running_machine *machine)
{
	svi318_state *s = st(machine);
	if (s == nullptr || s->empty_bank == nullptr)
		return;    // the PSG's own reset, before the initialisation
	running_device *ramdev = dev(machine, RAM_DEFAULT_TAG);
	uint8_t *ram = druxram_get_ptr(ramdev);
	const uint32_t size = druxram_get_size(ramdev);
	const uint8_t v = s->bank_switch;

	// The bits are active low and tested in order: bit 0 clear picks the cartridge whatever the
	// others say, then bit 1 clear picks bank 2, and then bit 3 decides between internal and bank
	// 3. So FE gives the cartridge, FD bank 2 and F7 bank 3.
	s->bank_low = !(v & 0x01) ? SVI_CART : !(v & 0x02) ? SVI_BANK2 : (v & 0x08) ? SVI_INTERNAL : SVI_BANK3;
	// The high selector works the same way with bits 2 and 4: FB gives bank 2 and EF bank 3.
	s->bank_high1 = !(v & 0x04) ? SVI_BANK2 : (v & 0x10) ? SVI_INTERNAL : SVI_BANK3;

	// The default is an empty, write-protected bank. A case below changes it only if there is
	// memory to show, so a bank that is not fitted reads FF and ignores writes.
	s->bank_low_ptr = s->empty_bank;
	s->bank_low_read_only = 1;
	switch (s->bank_low)
	{
		case SVI_INTERNAL:
			// The ROM keeps the read-only flag set above.
			s->bank_low_ptr = memory_region_base(machine, "maincpu");
			break;
		case SVI_CART:
			if (svi_cart != nullptr)
				s->bank_low_ptr = svi_cart;
			break;
		case SVI_BANK2:
			if (size > 0xffff)
			{
				// Bank 2 is counted back from the end of RAM, and its low half starts 64K before
				// it. With exactly 64K that is offset 0.
				s->bank_low_ptr = ram + size - 0x10000;
				s->bank_low_read_only = 0;
			}
			break;
		case SVI_BANK3:
			if (size > 0x20000)
			{
				// Bank 3 lies below bank 2 and needs more than 128K. With 160K its low half is at
				// 8000 and its high half at 10000, then bank 2 follows at 18000 and 20000, and the
				// first 32K is left to the internal high bank.
				s->bank_low_ptr = ram + size - 0x20000;
				s->bank_low_read_only = 0;
			}
			break;
	}

	s->bank_high1_ptr = s->bank_high2_ptr = s->empty_bank;
	s->bank_high1_read_only = s->bank_high2_read_only = 1;
	// Sets both 16K halves of the high bank and opens them for writing together.
	auto high = [s](uint8_t *p1, uint8_t *p2) {
		s->bank_high1_ptr = p1;
		s->bank_high2_ptr = p2;
		s->bank_high1_read_only = s->bank_high2_read_only = 0;
	};
	switch (s->bank_high1)
	{
		case SVI_INTERNAL:
			// A 16K machine has RAM only in the upper half of the high bank; the lower half stays
			// empty.
			if (size == 0x4000)
			{
				s->bank_high2_ptr = ram;
				s->bank_high2_read_only = 0;
			}
			else
				high(ram, ram + 0x4000);
			break;
		case SVI_BANK2:
			if (size > 0x10000)
				high(ram + size - 0x8000, ram + size - 0x4000);
			break;
		case SVI_BANK3:
			if (size > 0x20000)
				high(ram + size - 0x18000, ram + size - 0x14000);
			break;
	}

	// With the cartridge in the low bank, a zero in bit 6 or 7 takes both high halves away from
	// RAM. Bit 7 low shows the cartridge's second 16K in the upper half, and bit 6 low its first
	// 16K in the lower half. For 7E only the upper half shows the cartridge and the lower one
	// reads FF.
	if (s->bank_low == SVI_CART && (v & 0xc0) != 0xc0)
	{
		s->bank_high1_ptr = s->bank_high2_ptr = s->empty_bank;
		s->bank_high1_read_only = s->bank_high2_read_only = 1;
		if (svi_cart != nullptr)
		{
			if (!(v & 0x80))
				s->bank_high2_ptr = svi_cart + 0x4000;
			if (!(v & 0x40))
				s->bank_high1_ptr = svi_cart;
		}
	}

	memory_set_bankptr(machine, "bank1", s->bank_low_ptr);
	memory_set_bankptr(machine, "bank2", s->bank_high1_ptr);
	memory_set_bankptr(machine, "bank3", s->bank_high2_ptr);
	// bank4 is the last 4K of the upper half, replaced by the card's memory while that is enabled.
	// This has to come after bank_high2_ptr has its final value.
	if (s->svi806_present)
		memory_set_bankptr(machine, "bank4", s->svi806_ram_enabled ? s->svi806_ram : s->bank_high2_ptr + 0x3000);
}

void svi318_writemem1(address_space *space, offs_t offset, uint8_t data)
{
	svi318_state *s = st(space->machine);
	// Writes go through the same pointer the reads use, so the flag is what protects the ROM, the
	// cartridge and the shared empty bank.
	if (!s->bank_low_read_only)
		s->bank_low_ptr[offset] = data;
}

void svi318_writemem2(address_space *space, offs_t offset, uint8_t data)
{
	svi318_state *s = st(space->machine);
	if (!s->bank_high1_read_only)
		s->bank_high1_ptr[offset] = data;
}

void svi318_writemem3(address_space *space, offs_t offset, uint8_t data)
{
	svi318_state *s = st(space->machine);
	if (!s->bank_high2_read_only)
		s->bank_high2_ptr[offset] = data;
}

void svi318_writemem4(address_space *space, offs_t offset, uint8_t data)
{
	svi318_state *s = st(space->machine);
	if (s->svi806_ram_enabled)
	{
		// The block is 4K long but only its first 2K takes writes.
		if (offset < 0x800)
			s->svi806_ram[offset] = data;
	}
	else if (!s->bank_high2_read_only)
		s->bank_high2_ptr[0x3000 + offset] = data;
}

/* ----- PPI and PSG ----- */

uint8_t svi318_ppi_r(address_space *space, offs_t offset)
{
	return i8255a_r(dev(space->machine, "ppi8255"), offset);
}

void svi318_ppi_w(address_space *space, offs_t offset, uint8_t data)
{
	// The write ports start at the PPI's register 2, so offset 0 reaches port C and offset 1 the
	// control register.
	i8255a_w(dev(space->machine, "ppi8255"), offset + 2, data);
}

uint8_t svi318_ppi_port_a_r(running_device *device, offs_t)
{
	running_machine *machine = device->machine;
	running_device *cassette = dev(machine, "cassette");
	// Bits 3-0 read 1 and bits 5-4 are the buttons. Bit 6 is then set when no tape is loaded and
	// bit 7 when the tape level is above the threshold.
	uint8_t data = uint8_t(0x0f | (input_port_read(machine, "BUTTONS") & 0x30));
	if (cassette_get_image(cassette) == nullptr)
		data |= 0x40;
	if (cassette_input(cassette) > 0.0038)
		data |= 0x80;
	return data;
}

uint8_t svi318_ppi_port_b_r(running_device *device, offs_t)
{
	static const char *const rows[11] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5",
		                                  "LINE6", "LINE7", "LINE8", "LINE9", "LINE10" };
	const uint8_t row = st(device->machine)->keyboard_row;
	// The row number has four bits but there are only eleven rows; 11 to 15 read FF.
	return row < 11 ? uint8_t(input_port_read(device->machine, rows[row])) : 0xff;
}

void svi318_ppi_port_c_w(running_device *device, offs_t, uint8_t data)
{
	running_machine *machine = device->machine;
	running_device *cassette = dev(machine, "cassette");
	// The row chosen here is the one svi318_ppi_port_b_r returns.
	st(machine)->keyboard_row = data & 0x0f;
	// The motor bit is active low and is followed only while a tape is loaded.
	if (cassette_get_image(cassette) != nullptr)
		cassette_change_state(cassette, (data & 0x10) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
		                      CASSETTE_MASK_MOTOR);
	cassette_output(cassette, (data & 0x20) ? -1.0 : +1.0);
	// Bits 6 and 7 each add 62, so the sum is 0, 62 or 124 and stays within the positive range of
	// a signed byte.
	dac_signed_data_w(dev(machine, "dac"), uint8_t(((data >> 6) & 1) * 62 + ((data >> 7) & 1) * 62));
}

uint8_t svi318_psg_port_a_r(const address_space *space, offs_t)
{
	return uint8_t(input_port_read(space->machine, "JOYSTICKS"));
}

void svi318_psg_port_b_w(const address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	svi318_state *s = st(machine);
	// Compared before the new value is stored, so the lamp is updated only when bit 5 changes. It
	// is lit by a 0.
	if ((s->bank_switch ^ data) & 0x20)
		output_store_value("led0", !(data & 0x20));
	s->bank_switch = data;
	svi318_set_banks(machine);
}

/* ----- interrupts ----- */

void svi318_interrupt(running_device *device)
{
	// Read at each call, so a changed setting takes effect without a reset.
	TMS9928A_enable_sprite_limit((input_port_read(device->machine, "CONFIG") & 0x20) ? 1 : 0);
	TMS9928A_interrupt(device->machine);
}

// Reduced to 0 or 1 because port 34 shifts the value into place.
void svi318_fdc_intrq_w(running_device *, int state) { svi_fdc_intrq = state ? 1 : 0; }

void svi318_fdc_drq_w(running_device *, int state) { svi_fdc_drq = state ? 1 : 0; }

void svi318_ins8250_interrupt(running_device *device, int state)
{
	if (!svi_bus_dead(device->machine))
		cpu_queue_input_line(device->machine->firstcpu, 0, state ? HOLD_LINE : CLEAR_LINE);
}

void svi318_ins8250_refresh_connected(running_device *device)
{
	ins8250_handshake_in(device, 0xf0);    // CTS, DSR, RI and DCD all active
}

/* ----- expansion bus ----- */

uint8_t svi318_io_ext_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	if (svi_bus_dead(machine))
		return 0xff;
	switch (offset)
	{
		case 0x12:
			// Only bit 0 carries the busy signal; the others read 1, giving FE or FF.
			return uint8_t(0xfe | (centronics_busy_r(dev(machine, "centronics")) ? 1 : 0));
		case 0x30:
			return wd17xx_status_r(dev(machine, "wd179x"), 0);
		case 0x31:
			return wd17xx_track_r(dev(machine, "wd179x"), 0);
		case 0x32:
			return wd17xx_sector_r(dev(machine, "wd179x"), 0);
		case 0x33:
			return wd17xx_data_r(dev(machine, "wd179x"), 0);
		case 0x34:
			// The remaining six bits read 0: a pending interrupt without a data request gives 80.
			return uint8_t(svi_fdc_intrq << 7 | svi_fdc_drq << 6);
		case 0x51:
		{
			running_device *crtc = dev(machine, "crtc");
			// The CRTC may be absent, and its register then reads like an unused port.
			return crtc != nullptr ? mc6845_register_r(crtc, 0) : 0xff;
		}
	}
	// Each serial chip takes eight ports, and the low three bits pick its register: 2D is register
	// 5 of the second chip.
	if (offset >= 0x20 && offset <= 0x27)
		return ins8250_r(dev(machine, "ins8250_0"), offset & 7);
	if (offset >= 0x28 && offset <= 0x2f)
		return ins8250_r(dev(machine, "ins8250_1"), offset & 7);
	return 0xff;
}

void svi318_io_ext_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	if (svi_bus_dead(machine))
		return;
	running_device *crtc = dev(machine, "crtc");
	switch (offset)
	{
		case 0x10:
			centronics_data_w(dev(machine, "centronics"), 0, data);
			return;
		case 0x11:
			// The strobe is bit 0 of its own port, so the program makes the pulse itself after
			// writing the data to port 10.
			centronics_strobe_w(dev(machine, "centronics"), data & 1);
			return;
		case 0x30:
			wd17xx_command_w(dev(machine, "wd179x"), 0, data);
			return;
		case 0x31:
			wd17xx_track_w(dev(machine, "wd179x"), 0, data);
			return;
		case 0x32:
			wd17xx_sector_w(dev(machine, "wd179x"), 0, data);
			return;
		case 0x33:
			wd17xx_data_w(dev(machine, "wd179x"), 0, data);
			return;
		case 0x34:
			// Only 1 and 2 select a drive; 0 and 3 leave the selection as it was.
			if ((data & 3) == 1)
				wd17xx_set_drive(dev(machine, "wd179x"), 0);
			else if ((data & 3) == 2)
				wd17xx_set_drive(dev(machine, "wd179x"), 1);
			return;
		case 0x38:
			// One write sets both the density line, from bit 0, and the disk side, from bit 1.
			wd17xx_dden_w(dev(machine, "wd179x"), data & 1);
			wd17xx_set_side(dev(machine, "wd179x"), (data >> 1) & 1);
			return;
		case 0x50:
			if (crtc != nullptr)
				mc6845_address_w(crtc, 0, data);
			return;
		case 0x51:
			if (crtc != nullptr)
				mc6845_register_w(crtc, 0, data);
			return;
		case 0x58:
			if (st(machine)->svi806_present)
			{
				st(machine)->svi806_ram_enabled = data & 1;
				// Enabling the card's memory changes what bank4 points to, so the banks are
				// rebuilt at once.
				svi318_set_banks(machine);
			}
			return;
	}
	if (offset >= 0x20 && offset <= 0x27)
		ins8250_w(dev(machine, "ins8250_0"), offset & 7, data);
	else if (offset >= 0x28 && offset <= 0x2f)
		ins8250_w(dev(machine, "ins8250_1"), offset & 7, data);
}

/* ----- cartridge ----- */

void svi318_cart_start(running_device *) { svi_cart = nullptr; }

int svi318_cart_load(running_device *image)
{
	const uint64_t length = image_file_length(image);
	// The limit also keeps the length within 32 bits for the casts below.
	if (length > 0x10000000)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the cartridge is too large");
		return 1;
	}
	// At least 32K is allocated because the whole low bank is mapped onto the block. An 8K image
	// is followed by 24K of FF from the fill below.
	const uint32_t size = std::max<uint32_t>(uint32_t(length), 0x8000);
	uint8_t *block = static_cast<uint8_t *>(image_malloc(image, size));
	if (block == nullptr)
	{
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return 1;
	}
	std::memset(block, 0xff, size);
	// A short read refuses the image, so a partly filled block is never mapped.
	if (image_file_read(image, block, uint32_t(length)) != length)
	{
		logerror("can't read file %s\n", image_filename(image));
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "the cartridge could not be read in full");
		return 1;
	}
	// F3 is DI and 31 is LD SP, the start expected of a cartridge. Both bytes exist even for an
	// empty file, which reads FF here and is refused.
	if (block[0] != 0xf3 || block[1] != 0x31)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "not an SVI cartridge: it does not begin F3 31");
		return 1;
	}
	// Assigned only after every check has passed, so a refused image leaves the pointer alone. The
	// banks are not rebuilt here; svi318_set_banks uses the pointer the next time it runs.
	svi_cart = block;
	return 0;
}

void svi318_cart_unload(running_device *) { svi_cart = nullptr; }

/* ----- SVI-806 ----- */

void svi806_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	const svi318_state *s = st(device->machine);
	uint16_t *line = bitmap_addr16(bitmap, y, 0);
	for (int i = 0; i < x_count; i++)
	{
		// The address wraps within the 2K of character memory, so a row starting near the end
		// continues from its beginning.
		const uint8_t character = s->svi806_ram[(ma + i) & 0x7ff];
		const uint8_t pattern = i == cursor_x ? 0xff : s->svi806_gfx[character * 16 + (ra & 15)];
		// The highest bit is the leftmost pixel.
		for (int b = 0; b < 8; b++)
			line[i * 8 + b] = (pattern & (0x80 >> b)) ? 17 : 16;
	}
}

uint32_t svi328_806_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// Both screens share this handler and are told apart by tag; an unknown tag stops the
	// emulation with an error.
	if (std::strcmp(dynstr_text(&screen->tag), "screen") == 0)
		TMS9928A_update(screen, bitmap, cliprect);
	else if (std::strcmp(dynstr_text(&screen->tag), "svi806") == 0)
		mc6845_update(dev(screen->machine, "crtc"), bitmap, cliprect);
	else
		throw emu_fatalerror("Unknown screen '%s'", dynstr_text(&screen->tag));
	return 0;
}
