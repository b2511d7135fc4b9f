// samcoupe.h - the SAM Coupe: the ASIC state shared by drivers/samcoupe.cpp
// (maps, ports, configuration, record), machine/samcoupe.cpp (paging, I/O,
// interrupts, mouse, start and reset) and video/samcoupe.cpp (the display
// routine and the palette).
//
// Its files:
//   chips   src/drux/machine/wd17xx.*, src/emu/sound/saa1099.*,
//           src/emu/machine/msm6242.*, src/drux/machine/ctronics.*
//   disks   src/drux/formats/coupedsk.*
//   tests   tests/drux/drivers/test_samcoupe.cpp, tests/drux/formats/test_coupedsk.cpp,
//           tests/support/samrom.h
//
// Memory: four 16 KB banks "bank1"-"bank4" over internal RAM pages 0-15 or
// 0-31, the 32 KB ROM (ROM 0 at 0x0000, ROM 1 at 0xC000) and external RAM
// in 1 MB blocks of 64 pages behind the internal RAM.
//
// I/O ports (low byte; the high byte h also reaches the handlers):
//   80-81   w  external page registers lext/hext
//   E0-E7, F0-F7  WD1772 (port bit 4 drive, bit 2 side, bits 0-1 register)
//   E8/EA   w  printer data latches; E9/EB r busy, w strobe
//   EF      rw clock register h >> 4 (only with the SAMBUS clock)
//   F8      r  pen: h bit 0 set the display line (192 outside), else the
//              horizontal position; w CLUT entry h AND 15
//   F9      r  status (keyboard bits 5-7 by h, interrupts active low);
//           w  line interrupt
//   FA-FC   rw lmpr, hmpr, vmpr
//   FD      rw MIDI (logged only)
//   FE      r  keyboard and mouse; w border, tape out, speaker
//   FF      r  last attribute; w SAA1099 data (h bit 0 clear) or control
#pragma once

#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

struct emu_timer;

struct coupe_asic
{
	DRIVER_STATE_ALLOC(coupe_asic)

	emu_timer *video_update_timer;
	emu_timer *mouse_reset_timer;

	uint8_t lmpr, hmpr, vmpr;
	uint8_t lext, hext;
	uint8_t border;
	uint8_t clut[16];
	uint8_t line_int;
	uint8_t status;
	uint8_t attribute;

	int32_t mouse_index;
	uint8_t mouse_data[9];
	int32_t mouse_last_x, mouse_last_y;

	// the machine's parts, found at start
	running_device *maincpu, *screen, *speaker, *cassette, *fdc, *saa1099, *rtc, *lpt1, *lpt2, *ram;
	uint8_t *      ram_base;
	uint32_t       ram_size;
	const uint8_t *rom;
	const uint8_t *screen_base;   // the display's page
	uint8_t        bank_kind[4];   // what each bank is mapped as, to skip needless re-installs
	bool           rtc_mapped;
	log_once       keyboard_said;  // each keyboard value (key bits, tape bit) said once
};

inline coupe_asic *samcoupe_get_state(running_machine *machine)
{
	return static_cast<coupe_asic *>(machine->driver_data);
}

/* ----- machine/samcoupe.cpp ----- */

void samcoupe_update_memory(running_machine *machine);
void samcoupe_irq(running_machine *machine, uint8_t bit);
void samcoupe_frame_interrupt(running_device *device);
void samcoupe_start(running_machine *machine);
void samcoupe_reset(running_machine *machine);

uint8_t samcoupe_port_r(address_space *space, offs_t offset);
void samcoupe_port_w(address_space *space, offs_t offset, uint8_t data);

uint8_t samcoupe_disk_r(address_space *space, offs_t offset);
void samcoupe_disk_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_pen_r(address_space *space, offs_t offset);
void samcoupe_clut_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_status_r(address_space *space, offs_t offset);
void samcoupe_line_int_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_lmpr_r(address_space *space, offs_t offset);
void samcoupe_lmpr_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_hmpr_r(address_space *space, offs_t offset);
void samcoupe_hmpr_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_vmpr_r(address_space *space, offs_t offset);
void samcoupe_vmpr_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_midi_r(address_space *space, offs_t offset);
void samcoupe_midi_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_keyboard_r(address_space *space, offs_t offset);
void samcoupe_border_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_attributes_r(address_space *space, offs_t offset);
void samcoupe_ext_mem_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_lpt1_busy_r(address_space *space, offs_t offset);
void samcoupe_lpt1_strobe_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_lpt2_busy_r(address_space *space, offs_t offset);
void samcoupe_lpt2_strobe_w(address_space *space, offs_t offset, uint8_t data);
uint8_t samcoupe_rtc_r(address_space *space, offs_t offset);
void samcoupe_rtc_w(address_space *space, offs_t offset, uint8_t data);

/* ----- video/samcoupe.cpp ----- */

// The display routine for the 16-pixel cell at the position in param
// (y << 10 | x); it re-arms itself for the next cell.
void sam_video_update_callback(running_machine *machine, void *ptr, int32_t param);
// Arms the display routine for the first cell of the next frame.
void samcoupe_video_arm(running_machine *machine);
void samcoupe_video_start(running_machine *machine);
void samcoupe_palette_init(running_machine *machine, const uint8_t *color_prom);
