// ti99_evpc.cpp - the EVPC video card: the V9938 on the console's VDP
// ports, the card's DSR pages and its palette port.
#include "drux/machine/ti99_evpc.h"

#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/video/v9938.h"

namespace {

// Routes the console's VDP port traffic to a V9938 and serves the card's 8 KiB window, with DSR
// ROM below and a palette port in the top 16 bytes. CRU writes choose the ROM page and the NOVRAM
// select, which later window reads pick up from the shared evpc record. Reset locates the ROM,
// clears the selections and installs the handlers, while video start creates the bitmap that is
// handed to the V9938.
struct evpc_state
{
	// Null when the region is absent or too small; DSR reads then give 0.
	uint8_t *dsr;   // region "dsr" + 0x1B800, eight 8 KiB pages
	int      page;
	bool     novram_sel;
	int      scanline_calls;

	// The palette port keeps its values only; the picture uses the V9938's.
	uint8_t pal_write_addr, pal_read_addr, pal_mask;
	bool    pal_read_mode;
	// Next colour component, 0-2, shared by reads and writes; writing either address restarts it.
	int     pal_count;
	uint8_t pal_data[256][3];
};
evpc_state evpc;

// Takes cycles from the CPU that owns the space; a space without a device is not charged.
void charge(address_space *space, int cycles)
{
	if (space->device != nullptr)
		cpu_adjust_remaining_cycles(space->device, -cycles);
}

uint8_t evpc_cru_r(running_machine *, int) { return 0; }

void evpc_cru_w(running_machine *, int offset, int data)
{
	const auto set = [&](int bit) { evpc.page = data ? (evpc.page | bit) : (evpc.page & ~bit); };
	switch (offset)
	{
		// CRU bits 1, 5 and 4 weigh 1, 2 and 4, so the order is not numeric. With bits 5 and 4 on,
		// the page is 6 and starts at 0xC000.
		case 1: set(1); break;
		case 5: set(2); break;
		case 4: set(4); break;
		case 3: evpc.novram_sel = data != 0; break;
		default: break;
	}
}

uint8_t dsr_byte(int offset)
{
	// The page stays within 0-7, so the furthest byte lies inside the 64 KiB that reset checks
	// for.
	return evpc.dsr != nullptr ? evpc.dsr[offset + evpc.page * 0x2000] : 0;
}

uint8_t palette_read(int port)
{
	logerror("palette read, offset=%d\n", port);
	switch (port)
	{
		case 0:
			logerror("EVPC palette address read\n");
			return evpc.pal_write_addr;
		case 2:
		{
			logerror("EVPC palette color read\n");
			// In write mode a colour read gives 0 and moves nothing.
			if (!evpc.pal_read_mode)
				return 0;
			const uint8_t v = evpc.pal_data[evpc.pal_read_addr][evpc.pal_count];
			// The entry address moves on only after the third component, so three reads fetch one
			// colour.
			if (++evpc.pal_count == 3)
			{
				evpc.pal_count = 0;
				evpc.pal_read_addr++;
			}
			return v;
		}
		case 4:
			logerror("EVPC palette mask read\n");
			return evpc.pal_mask;
		case 6:
			logerror("EVPC palette status read\n");
			return evpc.pal_read_mode ? 0 : 3;
		default: return 0;
	}
}

void palette_write(int port, uint8_t data)
{
	logerror("palette write, offset=%d\n, data=%d", port, data);
	switch (port)
	{
		// Write ports lie 8 above the matching reads: address 0 and 8, colour 2 and 10, mask 4 and
		// 12.
		case 8:
			logerror("EVPC palette address write (for write access)\n");
			evpc.pal_write_addr = data;
			evpc.pal_count = 0;
			evpc.pal_read_mode = false;
			break;
		case 10:
			logerror("EVPC palette color write\n");
			// The mode follows the last address written; after a read address, colour writes are
			// dropped.
			if (evpc.pal_read_mode)
				break;
			evpc.pal_data[evpc.pal_write_addr][evpc.pal_count] = data;
			if (++evpc.pal_count == 3)
			{
				evpc.pal_count = 0;
				evpc.pal_write_addr++;
			}
			break;
		case 12:
			logerror("EVPC palette mask write\n");
			evpc.pal_mask = data;
			break;
		case 14:
			logerror("EVPC palette address write (for read access)\n");
			evpc.pal_read_addr = data;
			evpc.pal_count = 0;
			evpc.pal_read_mode = true;
			break;
		default: break;
	}
}

uint8_t evpc_mem_r(running_machine *, int offset)
{
	offset &= 0x1fff;
	if (offset < 0x1f00)
		return dsr_byte(offset);
	// Selecting the NOVRAM hides the ROM at 0x1F00-0x1FEF, which then reads 0.
	if (offset < 0x1ff0)
		return evpc.novram_sel ? 0 : dsr_byte(offset);
	return palette_read(offset - 0x1ff0);
}

void evpc_mem_w(running_machine *, int offset, uint8_t data)
{
	offset &= 0x1fff;
	if (offset >= 0x1ff0)
		palette_write(offset - 0x1ff0, data);
}

const ti99_peb_card_handlers evpc_card = { evpc_cru_r, evpc_cru_w, evpc_mem_r, evpc_mem_w };

} // anonymous namespace

uint16_t ti99_rv38_r(address_space *space, offs_t offset, uint16_t)
{
	charge(space, 4);
	// Only the lowest word-offset bit is decoded, so the two ports repeat every 4 bytes. The byte
	// travels in the upper half of the word.
	const uint8_t v = (offset & 1) ? v9938_0_status_r(space, 0) : v9938_0_vram_r(space, 0);
	return uint16_t(v << 8);
}

void ti99_wv38_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	charge(space, 4);
	const uint8_t v = uint8_t(data >> 8);
	// Two offset bits pick the port, so the four repeat every 8 bytes.
	switch (offset & 3)
	{
		case 0: v9938_0_vram_w(space, 0, v); break;
		case 1: v9938_0_command_w(space, 0, v); break;
		case 2: v9938_0_palette_w(space, 0, v); break;
		default: v9938_0_register_w(space, 0, v); break;
	}
}

void ti99_4ev_scanline_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	v9938_scanline_interrupt(machine, 0);
	if (++evpc.scanline_calls == 262)
	{
		evpc.scanline_calls = 0;
		ti99_mouse_poll(machine);
	}
}

void ti99_evpc_video_start(running_machine *machine)
{
	// Must come first, as v9938_init is given the bitmap created here.
	video_start_generic_tmpbitmap(machine);
	v9938_init(machine, 0, machine->primary_screen, machine->generic.tmpbitmap, MODEL_V9938, 0x20000,
	           ti99_vdp_interrupt);
}

void ti99_evpc_reset(running_machine *machine)
{
	uint8_t *dsr = memory_region_base(machine, "dsr");
	// The size test covers eight whole pages, so dsr_byte needs no range check of its own.
	evpc.dsr = dsr != nullptr && memory_region_size(machine, "dsr") >= 0x1b800 + 0x10000 ? dsr + 0x1b800 : nullptr;
	evpc.page = 0;
	evpc.novram_sel = false;
	evpc.scanline_calls = 0;
	ti99_peb_set_card_handlers(0x1400, &evpc_card);
	// the 4A's VDP ports; the SGCPU's map has its own
	if (ti99_console.model == TI99_MODEL_4A && machine->firstcpu != nullptr)
	{
		address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
		// Each range works in one direction only: writes to the read ports and reads from the
		// write ports go to the nop handlers.
		memory_install_handler16(program, 0x8800, 0x8bff, 0, 0, ti99_rv38_r, "ti99_rv38_r", ti99_nop_8_w,
		                         "ti99_nop_8_w", 0);
		memory_install_handler16(program, 0x8c00, 0x8fff, 0, 0, ti99_nop_8_r, "ti99_nop_8_r", ti99_wv38_w,
		                         "ti99_wv38_w", 0);
	}
}

MCONFIG_START(ti99_evpc_video)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(544, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 543, 0, 479)
	MCONFIG_PALETTE_LENGTH(512)
	MCONFIG_PALETTE_INIT(v9938_palette_init)
	MCONFIG_VIDEO_START(ti99_evpc_video_start)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)
MCONFIG_END
