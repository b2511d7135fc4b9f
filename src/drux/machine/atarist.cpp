// atarist.cpp - the Atari ST family's machine logic: the memory and RAM
// configuration, the MFP hook-up, the sound chip's ports, the cartridge,
// the keyboard processor's ports, the floppy DMA, the STE DMA sound and
// microwire, and the ST floppy image format.
#include "drux/drivers/atarist.h"

#include "drux/audio/lmc1992.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/mc68901.h"
#include "emu/machine/rs232.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/state.h"

#include <cstring>
#include <utility>

/* ----- memory configuration ----- */

uint16_t atarist_mmu_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->mmu;
}

void atarist_mmu_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_get_state(space->machine)->mmu = uint8_t(data);
}

uint16_t megaste_cache_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->megaste_cache;
}

void megaste_cache_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	atarist_state *state = atarist_get_state(space->machine);
	state->megaste_cache = uint16_t((state->megaste_cache & ~mem_mask) | (data & mem_mask));
	cpu_change_clock(state->maincpu, (state->megaste_cache & 1) ? 16042494 : 8021247);
}

uint16_t stbook_config_r(address_space *space, offs_t, uint16_t)
{
	return uint16_t(input_port_read_by_tag_or_default(space->machine, "SW400", 0) << 8 | 0xff);
}

void stbook_lcd_control_w(address_space *, offs_t, uint16_t, uint16_t) {}

namespace {

void banks_select(running_machine *machine, uint8_t *region)
{
	memory_configure_bank(machine, "bank1", 0, 1, region + 0x000008, 0);
	memory_set_bank(machine, "bank1", 0);
	memory_configure_bank(machine, "bank2", 0, 1, region + 0x200000, 0);
	memory_set_bank(machine, "bank2", 0);
	memory_configure_bank(machine, "bank3", 0, 1, region + 0xfa0000, 0);
	memory_set_bank(machine, "bank3", 0);
}

// "bank3" over the cartridge window, on the image in the region.
void cartridge_bank(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_install_bank(space, 0xfa0000, 0xfbffff, 0, 0, "bank3", "bank3");
	memory_configure_bank(machine, "bank3", 0, 1, memory_region_base(machine, "m68000") + 0xfa0000, 0);
	memory_set_bank(machine, "bank3", 0);
}

// The cartridge window: "bank3" while the slot holds an image, unmapped
// without one. An image given at start is loaded before the machine start.
void cartridge_window(running_machine *machine)
{
	running_device *cart = machine_find_device(machine, "cart");
	if (cart != nullptr && image_is_mounted(cart))
		cartridge_bank(machine);
	else
		memory_unmap_range(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), 0xfa0000, 0xfbffff, 0, 0,
		                   1, 1, 0);
}

} // anonymous namespace

void atarist_setup_ram_banks(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *region = memory_region_base(machine, "m68000");
	const uint32_t size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	switch (size)
	{
		case 256 * 1024:
		case 512 * 1024:
		case 1024 * 1024:
		case 2048 * 1024:
			memory_install_bank(space, 0x000008, size - 1, 0, 0, "bank1", "bank1");
			memory_unmap_range(space, size, 0x3fffff, 0, 0, 1, 1, 0);
			break;
		case 4096 * 1024:
			memory_install_bank(space, 0x000008, 0x1fffff, 0, 0, "bank1", "bank1");
			memory_install_bank(space, 0x200000, 0x3fffff, 0, 0, "bank2", "bank2");
			break;
		default:
			break;
	}
	banks_select(machine, region);
	cartridge_window(machine);
}

void stbook_setup_ram_banks(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *region = memory_region_base(machine, "m68000");
	const uint32_t size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	if (size == 1024 * 1024)
	{
		memory_install_bank(space, 0x000008, 0x07ffff, 0, 0x080000, "bank1", "bank1");
		memory_unmap_range(space, 0x100000, 0x3fffff, 0, 0, 1, 1, 0);
	}
	else if (size == 4096 * 1024)
	{
		memory_install_bank(space, 0x000008, 0x1fffff, 0, 0, "bank1", "bank1");
		memory_install_bank(space, 0x200000, 0x3fffff, 0, 0, "bank2", "bank2");
	}
	banks_select(machine, region);
	cartridge_window(machine);
}

/* ----- the cartridge ----- */

int atarist_cartridge_load(running_device *image)
{
	running_machine *machine = image->machine;
	const uint64_t length = image_file_length(image);
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	if (length > 0x20000)
	{
		logerror("atarist: cartridge of %u bytes refused: over 0x20000\n", unsigned(length));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Cartridge larger than 128 KB");
		return 1;
	}
	uint8_t *region = memory_region_base(machine, "m68000");
	if (image_file_read(image, region + 0xfa0000, uint32_t(length)) != length)
	{
		logerror("atarist: cartridge read short\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Cartridge could not be read");
		return 1;
	}
	// the region holds its 16-bit words in host (little-endian) order
	for (uint32_t i = 0; i + 1 < length; i += 2)
		std::swap(region[0xfa0000 + i], region[0xfa0000 + i + 1]);
	cartridge_bank(machine);
	return 0;
}

/* ----- MFP, ACIA and sound-chip lines ----- */

namespace {

uint8_t gpip_low(atarist_state *state)
{
	uint8_t data = uint8_t(centronics_busy_r(state->centronics) ? 0x01 : 0);
	data |= uint8_t(rs232_get_dcd(state->rs232) << 1);
	data |= uint8_t(rs232_get_cts(state->rs232) << 2);
	data |= uint8_t((state->acia_irq ? 1 : 0) << 4);
	data |= uint8_t((state->fdc_irq ? 1 : 0) << 5);
	data |= uint8_t(rs232_get_ri(state->rs232) << 6);
	return data;
}

} // anonymous namespace

uint8_t atarist_gpip_r(running_device *device, uint32_t)
{
	atarist_state *state = atarist_get_state(device->machine);
	mc68901_tai_w(device, centronics_busy_r(state->centronics));
	return uint8_t(gpip_low(state) | (input_port_read_by_tag_or_default(device->machine, "config", 0x80) & 0x80));
}

uint8_t atariste_gpip_r(running_device *device, uint32_t)
{
	atarist_state *state = atarist_get_state(device->machine);
	const uint8_t monitor = uint8_t(input_port_read_by_tag_or_default(device->machine, "config", 0x80) & 0x80);
	return uint8_t(gpip_low(state) | (monitor ^ (state->dmasnd_active ? 0x80 : 0)));
}

uint8_t stbook_gpip_r(running_device *device, uint32_t)
{
	return gpip_low(atarist_get_state(device->machine));
}

int atarist_rs232_rd_r(running_device *device)
{
	return rs232_get_rd(atarist_get_state(device->machine)->rs232);
}

void atarist_serial_out_w(running_device *device, int state)
{
	rs232_set_td(atarist_get_state(device->machine)->rs232, state);
}

void atarist_timer_d_out_w(running_device *device, int state)
{
	mc68901_tx_clock_w(device, state);
	mc68901_rc_w(device, state);
}

void atarist_mfp_irq_w(running_device *device, int state)
{
	cpu_queue_input_line(atarist_get_state(device->machine)->maincpu, 6, state ? ASSERT_LINE : CLEAR_LINE);
}

void psg_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	atarist_state *state = atarist_get_state(device->machine);
	wd17xx_set_side(state->fdc, (data & 0x01) ? 0 : 1);
	if (!(data & 0x02))
		wd17xx_set_drive(state->fdc, 0);
	if (!(data & 0x04))
		wd17xx_set_drive(state->fdc, 1);
	rs232_set_rts(state->rs232, (data >> 3) & 1);
	rs232_set_dtr(state->rs232, (data >> 4) & 1);
	centronics_strobe_w(state->centronics, (data >> 5) & 1);
}

// The STBook's YM3439 port A is wired as the ST's.
void stbook_psg_port_a_w(running_device *device, uint32_t offset, uint8_t data) { psg_port_a_w(device, offset, data); }

void atarist_acia_irq_w(running_device *device, int level)
{
	atarist_state *state = atarist_get_state(device->machine);
	state->acia_irq = level;
	mc68901_gpip_update(state->mfp);
}

int atarist_keyboard_rx_r(running_device *device) { return atarist_get_state(device->machine)->ikbd_rx; }
void atarist_keyboard_tx_w(running_device *device, int level) { atarist_get_state(device->machine)->ikbd_tx = level; }
int atarist_midi_in_r(running_device *device) { return atarist_get_state(device->machine)->midi_rx; }
void atarist_midi_out_w(running_device *device, int level) { atarist_get_state(device->machine)->midi_tx = level; }

void atarist_fdc_irq_w(running_device *device, int level)
{
	atarist_state *state = atarist_get_state(device->machine);
	state->fdc_irq = level;
	if (state->mfp != nullptr)
		mc68901_gpip_update(state->mfp);
}

int atarist_vector_ack(running_device *device, int line)
{
	atarist_state *state = atarist_get_state(device->machine);
	if (line == 6)
		return mc68901_get_vector(state->mfp);
	if (line == 2)
		atarist_glue_blank_taken(device->machine, 0);
	else if (line == 4)
		atarist_glue_blank_taken(device->machine, 1);
	return -1;
}

/* ----- keyboard processor ----- */

namespace {

const uint8_t mouse_first[3][4] = { { 0, 0, 0, 0 }, { 0, 1, 1, 0 }, { 1, 1, 0, 0 } };
const uint8_t mouse_second[3][4] = { { 0, 0, 0, 0 }, { 1, 1, 0, 0 }, { 0, 1, 1, 0 } };

uint8_t direction(uint8_t now, uint8_t last) { return now == last ? 0 : now > last ? 1 : 2; }

} // anonymous namespace

uint8_t ikbd_port1_r(address_space *space, offs_t) { return atarist_get_state(space->machine)->ikbd_keylatch; }

uint8_t ikbd_port2_r(address_space *space, offs_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	return uint8_t((input_port_read_by_tag_or_default(space->machine, "IKBD_JOY1", 0xff) & 0x06) | (state->ikbd_tx << 3));
}

void ikbd_port2_w(address_space *space, offs_t, uint8_t data)
{
	atarist_get_state(space->machine)->ikbd_rx = (data >> 4) & 1;
}

void ikbd_port3_w(address_space *space, offs_t, uint8_t data)
{
	static const char *const rows[8] = { nullptr, "P31", "P32", "P33", "P34", "P35", "P36", "P37" };
	atarist_state *state = atarist_get_state(space->machine);
	output_store_value("led1", data & 1);
	for (int n = 1; n < 8; n++)
		if (!((data >> n) & 1))
			state->ikbd_keylatch = uint8_t(input_port_read_by_tag_or_default(space->machine, rows[n], 0xff));
}

void ikbd_port4_w(address_space *space, offs_t, uint8_t data)
{
	static const char *const rows[8] = { "P40", "P41", "P42", "P43", "P44", "P45", "P46", "P47" };
	atarist_state *state = atarist_get_state(space->machine);
	for (int n = 0; n < 8; n++)
		if (!((data >> n) & 1))
			state->ikbd_keylatch = uint8_t(input_port_read_by_tag_or_default(space->machine, rows[n], 0xff));
}

uint8_t ikbd_port4_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	atarist_state *state = atarist_get_state(machine);
	if (!(input_port_read_by_tag_or_default(machine, "config", 0) & 0x01))
		return uint8_t(input_port_read_by_tag_or_default(machine, "IKBD_JOY0", 0xff));
	const uint8_t j = uint8_t(input_port_read_by_tag_or_default(machine, "IKBD_JOY0", 0xff) & 0xf0);
	const uint8_t x = uint8_t(input_port_read_by_tag_or_default(machine, "IKBD_MOUSEX", 0));
	const uint8_t y = uint8_t(input_port_read_by_tag_or_default(machine, "IKBD_MOUSEY", 0));
	state->ikbd_mouse_px = direction(x, state->ikbd_mouse_x);
	state->ikbd_mouse_py = direction(y, state->ikbd_mouse_y);
	const int p = state->ikbd_mouse_pc & 3, px = state->ikbd_mouse_px, py = state->ikbd_mouse_py;
	const uint8_t data = uint8_t(j | mouse_first[px][p] | mouse_second[px][p] << 1 | mouse_second[py][p] << 2 |
	                             mouse_first[py][p] << 3);
	state->ikbd_mouse_pc = uint8_t((p + 1) & 3);
	state->ikbd_mouse_x = x;
	state->ikbd_mouse_y = y;
	return data;
}

/* ----- floppy DMA ----- */

uint16_t atarist_fdc_data_r(address_space *space, offs_t, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	if (state->fdc_mode & 0x10)
		return state->fdc_sectors;
	if (state->fdc_mode & 0x08)
	{
		state->fdc_status &= uint16_t(~1);
		return 0;
	}
	return wd17xx_r(state->fdc, (state->fdc_mode >> 1) & 3);
}

void atarist_fdc_data_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	if (state->fdc_mode & 0x10)
	{
		state->fdc_sectors = uint8_t(data);
		if (state->fdc_sectors != 0)
			state->fdc_status |= 2;
		else
			state->fdc_status &= uint16_t(~2);
	}
	else if (state->fdc_mode & 0x08)
		state->fdc_status &= uint16_t(~1);
	else
		wd17xx_w(state->fdc, (state->fdc_mode >> 1) & 3, uint8_t(data));
}

uint16_t atarist_fdc_dma_status_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->fdc_status;
}

void atarist_fdc_dma_mode_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	if ((data ^ state->fdc_mode) & 0x100)
	{
		state->fdc_status = 0;
		state->fdc_sectors = 0;
	}
	state->fdc_mode = data;
}

uint16_t atarist_fdc_dma_base_r(address_space *space, offs_t offset, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	switch (offset)
	{
		case 0: return uint16_t((state->fdc_dmabase >> 16) & 0xff);
		case 1: return uint16_t((state->fdc_dmabase >> 8) & 0xff);
		case 2: return uint16_t(state->fdc_dmabase & 0xff);
		default: return 0;
	}
}

void atarist_fdc_dma_base_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	switch (offset)
	{
		case 0: state->fdc_dmabase = uint32_t((data & 0xff) << 16) | (state->fdc_dmabase & 0xffff); break;
		case 1: state->fdc_dmabase = (state->fdc_dmabase & 0xff) | uint32_t((data & 0xff) << 8); break;
		case 2: state->fdc_dmabase = data & 0xff; break;
	}
	state->fdc_dmabytes = 512;
}

// The controller's data request: the byte it holds (or wants) moves at once.
// The loop ends when the request drops, as this controller gives one byte
// a request.
void atarist_fdc_dma_request_w(running_device *device, int level)
{
	atarist_state *state = atarist_get_state(device->machine);
	if (!level)
	{
		state->fdc_status &= uint16_t(~4);
		return;
	}
	state->fdc_status |= 4;
	if (state->fdc_mode & 0x40)
		return;
	while (state->fdc_sectors != 0 && (state->fdc_status & 4))
	{
		if (state->fdc_mode & 0x100)
			wd17xx_data_w(device, 0, memory_read_byte_16be(state->program, state->fdc_dmabase));
		else
			memory_write_byte_16be(state->program, state->fdc_dmabase, wd17xx_data_r(device, 0));
		state->fdc_dmabase++;
		if (--state->fdc_dmabytes == 0)
		{
			if (--state->fdc_sectors == 0)
				state->fdc_status &= uint16_t(~2);
			else
				state->fdc_dmabytes = 512;
		}
	}
}

/* ----- STE DMA sound and microwire ----- */

namespace {

const attoseconds_t dmasnd_period[4] = { 159591445898499LL, 79789356099896LL, 39894678049948LL, 19947339024974LL };

void dmasnd_start(atarist_state *state)
{
	state->dmasnd_active = 1;
	mc68901_tai_w(state->mfp, 1);
	mc68901_gpip_update(state->mfp);   // GPIP 7 follows the frame
}

void dmasnd_stop(atarist_state *state)
{
	state->dmasnd_active = 0;
	mc68901_tai_w(state->mfp, 0);
	mc68901_gpip_update(state->mfp);
	state->dmasnd_baselatch = state->dmasnd_base;
	state->dmasnd_endlatch = state->dmasnd_end;
}

uint16_t addr_part(uint32_t a, offs_t offset)
{
	switch (offset)
	{
		case 0: return uint16_t((a >> 16) & 0x3f);
		case 1: return uint16_t((a >> 8) & 0xff);
		case 2: return uint16_t(a & 0xfe);
		default: return 0;
	}
}

uint32_t set_part(uint32_t a, offs_t offset, uint16_t data, bool high_clears)
{
	switch (offset)
	{
		case 0: return high_clears ? uint32_t(data & 0x3f) << 16 : (uint32_t(data & 0x3f) << 16) | (a & 0xfffe);
		case 1: return uint32_t(data & 0xff) << 8 | (a & 0x3f00fe);
		case 2: return (data & 0xfeu) | (a & 0x3fff00);
		default: return a;
	}
}

} // anonymous namespace

void atariste_dmasound_tick(running_machine *machine, void *, int32_t)
{
	atarist_state *state = atarist_get_state(machine);
	const uint8_t *region = memory_region_base(machine, "m68000");
	if (state->dmasnd_samples == 0)
	{
		for (int i = 0; i < 8; i++)
		{
			state->dmasnd_fifo[i] = region[(state->dmasnd_cntr & 0xffffff) ^ 1];   // host-order words
			state->dmasnd_samples++;
			state->dmasnd_cntr++;
			if (state->dmasnd_cntr == state->dmasnd_endlatch)
			{
				dmasnd_stop(state);
				break;
			}
		}
	}
	if (state->dmasnd_samples != 0)
		state->dmasnd_samples--;
	if (state->dmasnd_samples == 0 && !state->dmasnd_active)
	{
		if ((state->dmasnd_ctrl & 3) == 3)
		{
			dmasnd_start(state);
			state->dmasnd_cntr = state->dmasnd_baselatch;
		}
		else
			timer_set_enabled(state->dma_sound_timer, 0);
	}
}

void atariste_microwire_tick(running_machine *machine, void *, int32_t)
{
	atarist_state *state = atarist_get_state(machine);
	running_device *lmc = state->lmc1992;
	if (state->mw_shift == 0 && lmc != nullptr)
		lmc1992_set_enable(lmc, 0);
	if ((state->mw_mask & 0x8000) && lmc != nullptr)
	{
		lmc1992_set_data(lmc, (state->mw_data >> 15) & 1);
		lmc1992_set_clock(lmc, 1);
		lmc1992_set_clock(lmc, 0);
	}
	state->mw_mask = uint16_t(state->mw_mask << 1 | state->mw_mask >> 15);
	state->mw_data = uint16_t(state->mw_data << 1 | state->mw_data >> 15);
	if (++state->mw_shift == 16)
	{
		if (lmc != nullptr)
			lmc1992_set_enable(lmc, 1);
		state->mw_shift = 0;
		timer_set_enabled(state->microwire_timer, 0);
	}
}

uint16_t atariste_sound_dma_control_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->dmasnd_ctrl;
}

void atariste_sound_dma_control_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	state->dmasnd_ctrl = data & 3;
	if (data & 1)
	{
		if (!state->dmasnd_active)
		{
			dmasnd_start(state);
			state->dmasnd_cntr = state->dmasnd_baselatch;
			const attotime period = attotime_make(0, dmasnd_period[state->dmasnd_mode & 3]);
			timer_arm(state->dma_sound_timer, attotime_zero, 0, period);
		}
	}
	else
	{
		dmasnd_stop(state);
		timer_set_enabled(state->dma_sound_timer, 0);
	}
}

uint16_t atariste_sound_dma_base_r(address_space *space, offs_t offset, uint16_t)
{
	return addr_part(atarist_get_state(space->machine)->dmasnd_base, offset);
}

void atariste_sound_dma_base_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	state->dmasnd_base = set_part(state->dmasnd_base, offset, data, true);
	if (!state->dmasnd_active)
		state->dmasnd_baselatch = state->dmasnd_base;
}

uint16_t atariste_sound_dma_counter_r(address_space *space, offs_t offset, uint16_t)
{
	return addr_part(atarist_get_state(space->machine)->dmasnd_cntr, offset);
}

uint16_t atariste_sound_dma_end_r(address_space *space, offs_t offset, uint16_t)
{
	return addr_part(atarist_get_state(space->machine)->dmasnd_end, offset);
}

void atariste_sound_dma_end_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	state->dmasnd_end = set_part(state->dmasnd_end, offset, data, true);
	if (!state->dmasnd_active)
		state->dmasnd_endlatch = state->dmasnd_end;
}

uint16_t atariste_sound_mode_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->dmasnd_mode;
}

void atariste_sound_mode_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_get_state(space->machine)->dmasnd_mode = data & 0x8f;
}

uint16_t atariste_microwire_data_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->mw_data;
}

void atariste_microwire_data_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	if (timer_is_enabled(state->microwire_timer))
		return;
	state->mw_data = data;
	const attotime step = attotime_make(0, 2000000000000LL);
	timer_arm(state->microwire_timer, attotime_zero, 0, step);
}

uint16_t atariste_microwire_mask_r(address_space *space, offs_t, uint16_t)
{
	return atarist_get_state(space->machine)->mw_mask;
}

void atariste_microwire_mask_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	atarist_state *state = atarist_get_state(space->machine);
	if (!timer_is_enabled(state->microwire_timer))
		state->mw_mask = data;
}

/* ----- machine starts ----- */

namespace {

#define ST_SAVE(field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, &state->field, sizeof(state->field), 1, \
	                     __FILE__, __LINE__)
#define ST_SAVE_ARRAY(field, count) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, state->field, \
	                     sizeof(state->field) / (count), count, __FILE__, __LINE__)

// The RAM lives in the "m68000" region, from 0 to the RAM size.
void save_ram(running_machine *machine)
{
	uint8_t *region = memory_region_base(machine, "m68000");
	const uint32_t size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	state_register_entry(machine, "globals", nullptr, 0, "ram", region, 1, size < 0x400000 ? size : 0x400000,
	                     __FILE__, __LINE__);
}

void save_st(running_machine *machine, atarist_state *state)
{
	save_ram(machine);
	state->fdc_status |= 1;
	ST_SAVE(mmu);
	ST_SAVE(fdc_dmabase);
	ST_SAVE(fdc_status);
	ST_SAVE(fdc_mode);
	ST_SAVE(fdc_sectors);
	ST_SAVE(fdc_dmabytes);
	ST_SAVE(fdc_irq);
	ST_SAVE(ikbd_keylatch);
	ST_SAVE(ikbd_mouse_x);
	ST_SAVE(ikbd_mouse_y);
	ST_SAVE(ikbd_mouse_px);
	ST_SAVE(ikbd_mouse_py);
	ST_SAVE(ikbd_mouse_pc);
	ST_SAVE(ikbd_rx);
	ST_SAVE(ikbd_tx);
	ST_SAVE(midi_rx);
	ST_SAVE(midi_tx);
	ST_SAVE(acia_irq);
	// the transmit line is shifted into the IKBD's port 2; the byte count steps down once a byte
	state_require_bool(machine, state->ikbd_tx, "the atarist's keyboard transmit line");
	state_require_range(machine, state->fdc_dmabytes, 0, 512, "the atarist's DMA byte count");
}

void save_ste(running_machine *machine, atarist_state *state)
{
	ST_SAVE(dmasnd_base);
	ST_SAVE(dmasnd_end);
	ST_SAVE(dmasnd_cntr);
	ST_SAVE(dmasnd_baselatch);
	ST_SAVE(dmasnd_endlatch);
	ST_SAVE(dmasnd_ctrl);
	ST_SAVE(dmasnd_mode);
	ST_SAVE_ARRAY(dmasnd_fifo, 8);
	ST_SAVE(dmasnd_samples);
	ST_SAVE(dmasnd_active);
	ST_SAVE(mw_data);
	ST_SAVE(mw_mask);
	ST_SAVE(mw_shift);
	// the microwire's 16 bits, one a tick
	state_require_range(machine, state->mw_shift, 0, 15, "the atarist's microwire shift");
}

void find_devices(running_machine *machine, atarist_state *state)
{
	state->maincpu = machine->firstcpu;
	state->program = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
	state->mfp = machine_find_device(machine, "mc68901");
	state->fdc = machine_find_device(machine, "wd1772");
	state->centronics = machine_find_device(machine, "centronics");
	state->rs232 = machine_find_device(machine, "rs232");
	state->lmc1992 = machine_find_device(machine, "lmc1992");
	cpu_set_irq_ack_callback(state->maincpu, atarist_vector_ack);
	// the blitter's (the STBook has one but no shifter)
	atarist_blitter_init(machine);
}

// The reset vectors at 0 are the first 8 bytes of the operating system.
void copy_vectors(running_machine *machine, uint32_t rom)
{
	uint8_t *region = memory_region_base(machine, "m68000");
	std::memcpy(region, region + rom, 8);
}

void sound_timers(running_machine *machine, atarist_state *state)
{
	state->dma_sound_timer = timer_alloc(machine, atariste_dmasound_tick, nullptr, __FILE__, __LINE__,
	                                     "atariste_dmasound_tick");
	state->microwire_timer = timer_alloc(machine, atariste_microwire_tick, nullptr, __FILE__, __LINE__,
	                                     "atariste_microwire_tick");
}

} // anonymous namespace

void atarist_machine_start(running_machine *machine)
{
	atarist_state *state = atarist_get_state(machine);
	copy_vectors(machine, 0xfc0000);
	atarist_setup_ram_banks(machine);
	find_devices(machine, state);
	save_st(machine, state);
}

void megast_machine_start(running_machine *machine) { atarist_machine_start(machine); }

void atariste_machine_start(running_machine *machine)
{
	atarist_state *state = atarist_get_state(machine);
	state->ste = 1;
	copy_vectors(machine, 0xe00000);
	atarist_setup_ram_banks(machine);
	find_devices(machine, state);
	sound_timers(machine, state);
	save_st(machine, state);
	save_ste(machine, state);
}

void megaste_machine_start(running_machine *machine)
{
	atariste_machine_start(machine);
	atarist_state *state = atarist_get_state(machine);
	ST_SAVE(megaste_cache);
}

void stbook_machine_start(running_machine *machine)
{
	atarist_state *state = atarist_get_state(machine);
	copy_vectors(machine, 0xe00000);
	stbook_setup_ram_banks(machine);
	find_devices(machine, state);
	sound_timers(machine, state);
	save_st(machine, state);
	save_ste(machine, state);
}

/* ----- the ST floppy image format ----- */

namespace {

floppy_error st_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 100;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error st_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	if (floppy_image_size(floppy) < 512)
		return floppy_refuse("Invalid ST image: shorter than its boot sector");
	uint8_t boot[512];
	floppy_image_read(floppy, boot, 0, sizeof(boot));
	const int sides = boot[0x1a], sectors = boot[0x18];
	const int total = boot[0x13] | boot[0x14] << 8;
	if (sides == 0 || sectors == 0)
		return floppy_refuse("Invalid ST image: the boot sector gives no sides or no sectors a track");
	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = sides;
	geometry.sectors = sectors;
	geometry.tracks = total / sectors / sides;
	geometry.first_sector_id = 1;
	geometry.sector_length = 512;
	return basicdsk_construct(floppy, &geometry);
}

} // anonymous namespace

FLOPPY_OPTIONS_START(atarist)
	{ "atarist", "st", "Atari ST floppy disk image", st_identify, st_construct, nullptr },
	{ "fdi", "fdi", "Formatted Disk Image", fdi_dsk_identify, fdi_dsk_construct, nullptr },
	{ "td0", "td0", "Teledisk floppy disk image", td0_dsk_identify, td0_dsk_construct, nullptr },
	{ "imd", "imd", "IMD floppy disk image", imd_dsk_identify, imd_dsk_construct, nullptr },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }
};
