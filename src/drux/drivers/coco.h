// coco.h - the Color Computer 1/2/3, the Dragon family and the CP400: the
// driver state shared by drivers/coco.cpp (records, configurations, maps),
// machine/coco.cpp (memory banking, interrupts and the PIA peripherals:
// keyboard, controllers, sound, cassette, printer), the cartridge slot and
// the CoCo 3 graphics chip.
//
// Its files:
//   chips   src/drux/machine/sam6883.*, src/drux/video/m6847.*,
//           src/emu/machine/pia6821.*, src/emu/sound/dac.*
//   tests   tests/drux/drivers/test_coco*.cpp
//
// Regions: "maincpu" the BASIC ROMs (0x8000-0xBFFF shows rom_window);
// "cart" the cartridge ROM at 0xC000-0xFEFF (map type 0).
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

// RAM-size sense of PIA 1 port B bit 2
enum coco_ram_sense
{
	COCO_SENSE_COCO1 = 0,   // coco, cocoe, cp400, Dragon 64 family, Alpha
	COCO_SENSE_COCO2,       // coco2, coco2b, CoCo 3 family
	COCO_SENSE_DRAGON32
};

struct coco3_gime_state;
struct coco3_video_state;

struct coco_state
{
	DRIVER_STATE_ALLOC(coco_state)

	// filled at machine start; null when the system lacks the device
	running_device *cartslot, *cassette, *bitbanger, *printer, *dac, *sam, *pia_0, *pia_1, *pia_2;
	running_device *maincpu, *mc6847;

	uint8_t *rom;          // region "maincpu"
	uint8_t *rom_window;   // ROM at 0x8000-0xBFFF (rom, or rom + 0x8000 on the Dragon 64 second ROM)
	uint8_t *ram_low;      // host memory at 0x0000-0x7FFF
	uint8_t *ram;
	uint32_t ram_size;
	uint8_t *cart;         // region "cart"
	uint32_t cart_size;

	int ram_sense;          // coco_ram_sense
	int rom_switch;         // PIA 1 port B bit 2 switches the Dragon 64 ROMs
	int coco2b_intext;      // PIA 1 port B bit 4 also drives INT/EXT

	// the system's printer routine: bit 1 of the PIA 1 port A byte written
	void (*printer_out)(running_machine *machine, uint8_t data);
	// recomputes PIA 0 port A; the CoCo 3 wraps it
	uint8_t (*update_keyboard)(running_machine *machine);

	// analogue multiplexer selects (saved)
	uint8_t mux_sel1, mux_sel2;
	// hi-res joystick interface ramps (zero when cleared)
	attotime hires_x_end, hires_y_end;
	uint8_t hires_strobe_prev;
	// light gun adaptor
	uint8_t lightgun_prev_clock, lightgun_count, lightgun_status, lightgun_data;
	uint32_t lightgun_xpos;

	emu_timer *keyboard_timer, *sel1_timer, *sel2_timer;
	uint8_t crosshair_visible;   // a light gun is connected
	uint8_t cart_sound;          // the multiplexer selects the cartridge's sound
	uint8_t dgnplus_reg;         // the Dragon 64 Plus paging register (saved)

	// input ports, found at start (null when the set lacks one)
	const input_port_config *port_rows[7];
	const input_port_config *port_joy[4];     // rx, ry, lx, ly
	const input_port_config *port_mouse[4];
	const input_port_config *port_dclg[4];
	const input_port_config *port_ctrl_sel, *port_hires_intf;
	const input_port_config *port_joy_buttons, *port_mouse_buttons, *port_dclg_triggers;

	uint8_t line_pins;        // the video mode pins of the line being fetched
	uint8_t video_wrap[32];   // a display line that runs past the end of RAM
	uint8_t irq_lines;    // bit 0/1 PIA 0 IRQ A/B
	uint8_t firq_lines;   // bit 0/1 PIA 1 IRQ A/B, bit 2/3 PIA 2 IRQ A/B
	// the CoCo 3 graphics chip (bit 4 of irq_lines and firq_lines); null on the others
	coco3_gime_state *gime;
	coco3_video_state *video;
};

inline coco_state *coco_get_state(running_machine *machine)
{
	return static_cast<coco_state *>(machine->driver_data);
}

// Machine start common to every system (the start routines point the state
// at RAM and ROMs first).
void coco_machine_start_common(running_machine *machine, void (*printer_out)(running_machine *, uint8_t));
void coco_machine_start(running_machine *machine);     // coco, cocoe, cp400
void coco2_machine_start(running_machine *machine);    // coco2, coco2b
void dragon_machine_start(running_machine *machine);   // the Dragons

// The memory map from the SAM's size, map type and page one.
void coco_memory_map_update(running_machine *machine);

// SAM interface callbacks (the CoCo 3 uses coco_sam_mpu_rate too)
void coco_sam_page_one(running_device *sam, int p1);
void coco_sam_mpu_rate(running_device *sam, int rate);
void coco_sam_memory_size(running_device *sam, int size);
void coco_sam_map_type(running_device *sam, int type);

// Cartridge slot line callbacks: CART to PIA 1 CB1, NMI and HALT to the CPU.
void coco_cart_line_w(running_device *slot, int level);
void coco_nmi_line_w(running_device *slot, int level);
void coco_halt_line_w(running_device *slot, int level);


// The Dragon 64 Plus paging register at 0xFFE2.
uint8_t dgnplus_reg_r(address_space *space, offs_t offset);
void dgnplus_reg_w(address_space *space, offs_t offset, uint8_t data);

// PIA peripherals: the keyboard and comparator routine, the sound
// multiplexer and DAC, the two printer routines.
uint8_t coco_update_keyboard(running_machine *machine);
int coco_mux_status(running_machine *machine);
void coco_mux_status_update(running_machine *machine);
void coco_dac_update(running_machine *machine);
void coco_bitbanger_printer_out(running_machine *machine, uint8_t data);
void dragon_printer_out(running_machine *machine, uint8_t data);
int coco_bitbanger_filter(running_device *image, const int *pulses, int total_pulses, int total_duration);
void coco_keyboard_changed(const input_field_config *field, void *param, uint32_t old, uint32_t now);
void coco_ctrl_sel_changed(const input_field_config *field, void *param, uint32_t old, uint32_t now);
// Works out once, with no delay, whether player 1's crosshair shows (a light
// gun on either port).
void coco_schedule_crosshair_update(running_machine *machine);

// The video generator's line fetch through the SAM, its mode pins, and its
// sync outputs to PIA 0 CA1 (HS) and CB1 (FS).
const uint8_t *coco_video_line(running_machine *machine, int line);
uint8_t coco_video_pins(running_machine *machine, uint8_t data, int column);
void coco_vdg_hs_w(running_device *device, int level);
void coco_vdg_fs_w(running_device *device, int level);

// PIA IRQ outputs: PIA 0 to IRQ, PIAs 1 and 2 to FIRQ
void coco_pia0_irq_a(running_device *device, int state);
void coco_pia0_irq_b(running_device *device, int state);
void coco_pia1_irq_a(running_device *device, int state);
void coco_pia1_irq_b(running_device *device, int state);
void coco_pia2_irq_a(running_device *device, int state);
void coco_pia2_irq_b(running_device *device, int state);

// PIA configurations
extern const struct pia6821_interface coco_pia_0_intf, coco_pia_1_intf;

INPUT_PORTS_EXTERN(coco);
INPUT_PORTS_EXTERN(coco3);
INPUT_PORTS_EXTERN(dragon);
