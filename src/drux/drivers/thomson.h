// thomson.h - the Thomson TO7, T9000, TO7/70, MO5 and MO5E: the state and
// routines the records (drivers/thomson.cpp), the TO7 core
// (machine/thomson.cpp), the MO5 machine (machine/thomson_mo5.cpp), the video
// (video/thomson.cpp), the beam and light pen (video/thomson_beam.cpp), the
// game port and the cassette formats share.
//
// Interrupts: every source owns one bit of thom_irq or thom_firq; the 6809's
// IRQ (FIRQ) line is held while the mask is non-zero.
//   thom_irq  bit 0  MC6846 timer           thom_firq bit 1  system PIA, I/O PIA
//   thom_irq  bit 1  game-port PIA (MO5: also the system PIA's IRQ B)
//
// Region "maincpu" (0x24800 bytes): the monitor at its CPU addresses,
// 0x10000-0x1FFFF four 16K cartridge banks (MO5: BASIC in the first),
// 0x20000 the floppy-controller ROM window slots (0x800 each).
#pragma once

#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/attotime.h"
#include "lib/util/bitmap.h"
#include "drux/machine/thomson_floppy.h"

#include <cstdint>

struct cassette_format;

// n µs as an attotime.
inline attotime thom_usec(uint64_t n)
{
	return attotime_make(seconds_t(n / 1000000), attoseconds_t(n % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

/* ----- shared pieces of the records (drivers/thomson.cpp) ----- */

// A key reading 1 when released, its host key and natural-keyboard characters.
#define TK(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__

#define THOM_NETWORK_ID \
	PORT_CONFNAME(0xf8, 0x08, "Network ID") \
	PORT_CONFSETTING(0x00, "0 (Master)") \
	PORT_CONFSETTING(0x08, "1") \
	PORT_CONFSETTING(0x10, "2") \
	PORT_CONFSETTING(0x18, "3") \
	PORT_CONFSETTING(0x20, "4") \
	PORT_CONFSETTING(0x28, "5") \
	PORT_CONFSETTING(0x30, "6") \
	PORT_CONFSETTING(0x38, "7") \
	PORT_CONFSETTING(0x40, "8") \
	PORT_CONFSETTING(0x48, "9") \
	PORT_CONFSETTING(0x50, "10") \
	PORT_CONFSETTING(0x58, "11") \
	PORT_CONFSETTING(0x60, "12") \
	PORT_CONFSETTING(0x68, "13") \
	PORT_CONFSETTING(0x70, "14") \
	PORT_CONFSETTING(0x78, "15") \
	PORT_CONFSETTING(0x80, "16") \
	PORT_CONFSETTING(0x88, "17") \
	PORT_CONFSETTING(0x90, "18") \
	PORT_CONFSETTING(0x98, "19") \
	PORT_CONFSETTING(0xa0, "20") \
	PORT_CONFSETTING(0xa8, "21") \
	PORT_CONFSETTING(0xb0, "22") \
	PORT_CONFSETTING(0xb8, "23") \
	PORT_CONFSETTING(0xc0, "24") \
	PORT_CONFSETTING(0xc8, "25") \
	PORT_CONFSETTING(0xd0, "26") \
	PORT_CONFSETTING(0xd8, "27") \
	PORT_CONFSETTING(0xe0, "28") \
	PORT_CONFSETTING(0xe8, "29") \
	PORT_CONFSETTING(0xf0, "30") \
	PORT_CONFSETTING(0xf8, "31")

INPUT_PORTS_EXTERN(thom_lightpen);
INPUT_PORTS_EXTERN(thom_game_port);
INPUT_PORTS_EXTERN(thom_vconfig);   // "vconfig"
INPUT_PORTS_EXTERN(thom_mconfig);   // "mconfig"
INPUT_PORTS_EXTERN(thom_config);    // "config", "fconfig", "vconfig", "mconfig"
INPUT_PORTS_EXTERN(thom_config_no_modem);   // "config", "fconfig", "vconfig"
extern const machine_config_token to7_machine_config[];   // the base configuration

/* ----- shared machine state (machine/thomson.cpp) ----- */

extern uint8_t thom_irq, thom_firq;
extern uint8_t to7_lightpen;        // 1: the light pen replaces the keyboard / beam registers
extern uint8_t to7_lightpen_step;   // step of the last light-pen callback
extern uint8_t thom_cart_nb_banks;  // 16K banks of the cartridge: 0 (none), 1, 2, 4
extern uint8_t thom_cart_bank;      // last bank the program selected (0-3)

// The two cartridge fields saved under "globals", with their ranges.
void thom_save_cartridge(running_machine *machine);
// The bank a cartridge read sees: the selected one of the cartridge's, the
// first without a cartridge (a loaded state may take it away).
inline uint8_t thom_cart_read_bank() { return thom_cart_nb_banks != 0 ? thom_cart_bank % thom_cart_nb_banks : 0; }

void thom_set_irq(running_machine *machine, int bit, int state);
void thom_set_firq(running_machine *machine, int bit, int state);
void thom_irq_0(running_device *device, int state);
void thom_irq_1(running_device *device, int state);
void thom_firq_1(running_device *device, int state);

// Cassette: motor (system PIA CA2, runs while 0), TO input bit, MC6846 CTO.
void to7_set_cassette_motor(running_device *device, uint32_t offset, uint8_t data);
void mo5_set_cassette_motor(running_device *device, uint32_t offset, uint8_t data);
int to7_get_cassette(running_machine *machine);
void to7_set_cassette(running_device *device, uint32_t offset, uint8_t data);

// TO7 and TO7/70 system PIA.
uint8_t to7_sys_porta_in(running_device *device, uint32_t offset);
uint8_t to7_sys_portb_in(running_device *device, uint32_t offset);
void to7_sys_portb_out(running_device *device, uint32_t offset, uint8_t data);
void to7_sys_cb2_out(running_device *device, uint32_t offset, uint8_t data);
uint8_t to770_sys_porta_in(running_device *device, uint32_t offset);
void to770_sys_portb_out(running_device *device, uint32_t offset, uint8_t data);
void to770_sys_cb2_out(running_device *device, uint32_t offset, uint8_t data);

// MC6846 wiring.
void to7_timer_port_out(running_device *device, uint32_t offset, uint8_t data);
void to770_timer_port_out(running_device *device, uint32_t offset, uint8_t data);
void to7_timer_cp2_out(running_device *device, uint32_t offset, uint8_t data);
uint8_t to7_timer_port_in(running_device *device, uint32_t offset);

// Video callbacks of the TO family.
void to7_lightpen_cb(running_machine *machine, int step);
void to7_set_init(running_machine *machine, int level);

// TO7/70 gate array and RAM pages.
uint8_t to770_gatearray_r(address_space *space, offs_t offset);
void to770_gatearray_w(address_space *space, offs_t offset, uint8_t data);
void to770_update_ram_bank(running_machine *machine);

// TO7 cartridge: up to 16 KB one bank, 32 KB two, 64 KB four.
int to7_cartridge_load(running_device *image);
void to7_cartridge_w(address_space *space, offs_t offset, uint8_t data);
uint8_t to7_cartridge_r(address_space *space, offs_t offset);
void to7_update_cart_bank(running_machine *machine);

void to7_machine_start(running_machine *machine);
void to7_machine_reset(running_machine *machine);
void to770_machine_start(running_machine *machine);
void to770_machine_reset(running_machine *machine);

// MIDI extension stubs (machine/thomson_serial.cpp): reads 0, each access logged.
uint8_t to7_midi_r(address_space *space, offs_t offset);
void to7_midi_w(address_space *space, offs_t offset, uint8_t data);
// E7FE-E7FF: the MEA 8000, or the modem's MC6850 with "mconfig" bit 0 clear
// (machine/thomson_modem.cpp).
extern uint8_t to7_modem_rx, to7_modem_tx;
uint8_t to7_modem_mea8000_r(address_space *space, offs_t offset);
void to7_modem_mea8000_w(address_space *space, offs_t offset, uint8_t data);
int to7_modem_rx_r(running_device *device);
void to7_modem_tx_w(running_device *device, int state);
void to7_modem_cb(running_device *device, int state);
// CC 90-232 on "pia_2" (machine/thomson_serial.cpp): the line to "cc90232"
// and the PIA's and printer's callbacks.
struct serial_connection;
extern serial_connection to7_io_line;
uint8_t to7_io_porta_in(running_device *device, uint32_t offset);
void to7_io_porta_out(running_device *device, uint32_t offset, uint8_t data);
void to7_io_portb_out(running_device *device, uint32_t offset, uint8_t data);
void to7_io_cb2_out(running_device *device, uint32_t offset, uint8_t data);
void to7_io_ack(running_device *device, int state);
// The serial image devices "cc90232", "rf57932" (the 6551 "acia") and "modem".
void cc90232_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void rf57932_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void thom_modem_get_info(const device_config *device, uint32_t state, deviceinfo *info);
// The network's MC6854 frame callback (machine/thomson_net.cpp).
void to7_network_got_frame(running_device *device, uint8_t *data, int length);
// The other extensions' start and reset, shared by every machine start and
// reset.
void to7_io_init(running_machine *machine);
void to7_io_reset(running_machine *machine);
void to7_modem_init(running_machine *machine);
void to7_modem_reset(running_machine *machine);
void to7_midi_init(running_machine *machine);
void to7_midi_reset(running_machine *machine);

/* ----- beam position and light pen (video/thomson_beam.cpp) ----- */

struct thom_beam_state
{
	unsigned counter;
	unsigned frame_active;
	unsigned line_active;
	unsigned clock_phase;
	unsigned line;
};

thom_beam_state mo5_gatearray_beam(running_machine *machine);
thom_beam_state mo5_lightpen_gatearray(running_machine *machine, int dx, int dy, int dp);
int to7_lightpen_gpl(running_machine *machine, int dx, int dy);
// The pure forms: t the frame time in µs, (x, y) the pen in screen pixels
// with the border, bw/bh the displayed border.
thom_beam_state thom_beam_at(unsigned t);
thom_beam_state thom_lightpen_at(int x, int y, int bw, int bh, int dx, int dy, int dp);
int thom_lightpen_gpl_at(int x, int y, int bw, int bh, int dx, int dy);
// Frame events: the video start calls thom_beam_start (allocates the timers
// "thom_set_init" and "thom_lightpen_step"), the end of frame thom_beam_eof.
void thom_beam_start(running_machine *machine);
void thom_beam_eof(running_machine *machine);

/* ----- video (video/thomson.cpp) ----- */

typedef void (*thom_init_func)(running_machine *machine, int level);
typedef void (*thom_lightpen_func)(running_machine *machine, int step);

extern uint8_t *thom_vram;
extern uint16_t thom_bwidth, thom_bheight;
extern int thom_lightpen_nb;
extern thom_init_func thom_init_cb;          // set by thom_set_init_callback
extern thom_lightpen_func thom_lightpen_cb;  // set by thom_set_lightpen_callback

// Frame time in whole µs since the last end of frame.
unsigned thom_video_elapsed(running_machine *machine);
void thom_set_palette(running_machine *machine, int index, uint16_t color);
void thom_set_border_color(running_machine *machine, int index);
void thom_set_video_mode(running_machine *machine, int mode);
void thom_set_video_page(running_machine *machine, int page);
void thom_set_mode_point(running_machine *machine, int point);
void thom_set_init_callback(running_machine *machine, thom_init_func cb);
void thom_set_lightpen_callback(running_machine *machine, int nb, thom_lightpen_func cb);
void thom_floppy_active(running_machine *machine, int write);
void to7_vram_w(address_space *space, offs_t offset, uint8_t data);
void to770_vram_w(address_space *space, offs_t offset, uint8_t data);
void thom_palette_init(running_machine *machine, const uint8_t *color_prom);
void thom_video_start(running_machine *machine);
uint32_t thom_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void thom_video_eof(running_machine *machine);

/* ----- game port, mouse and game sound ----- */

void to7_game_init(running_machine *machine);   // TO family and MO5: player 2 on CB1, CB2
void mo6_game_init(running_machine *machine);   // MO6 and MO5 NR: CA1, CA2 only
void to7_game_reset(running_machine *machine);
uint8_t to7_game_porta_in(running_device *device, uint32_t offset);
uint8_t to7_game_portb_in(running_device *device, uint32_t offset);
void to7_game_portb_out(running_device *device, uint32_t offset, uint8_t data);
void to7_game_cb2_out(running_device *device, uint32_t offset, uint8_t data);

/* ----- MO5 machine (machine/thomson_mo5.cpp) ----- */

extern uint8_t mo5_reg_cart;

uint8_t mo5_sys_porta_in(running_device *device, uint32_t offset);
uint8_t mo5_sys_portb_in(running_device *device, uint32_t offset);
void mo5_sys_porta_out(running_device *device, uint32_t offset, uint8_t data);
void mo5_sys_portb_out(running_device *device, uint32_t offset, uint8_t data);
uint8_t mo5_gatearray_r(address_space *space, offs_t offset);
void mo5_gatearray_w(address_space *space, offs_t offset, uint8_t data);
void mo5_ext_w(address_space *space, offs_t offset, uint8_t data);
void mo5_cartridge_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mo5_cartridge_r(address_space *space, offs_t offset);
int mo5_cartridge_load(running_device *image);
// The tape's level on bit 7 of the MO system PIA's port A: 1 with no motor.
int mo5_cassette_level(running_device *cassette);
void mo5_machine_start(running_machine *machine);
void mo5_machine_reset(running_machine *machine);

/* ----- TO8 generation: gate array and memory (machine/thomson_to8.cpp) ----- */

extern uint8_t to8_reg_ram, to8_reg_cart, to8_reg_sys1, to8_reg_sys2;
extern uint8_t to8_soft_select, to8_soft_bank, to8_bios_bank;
extern uint8_t to8_data_vpage, to8_cart_vpage, to8_lightpen_intr;

void to8_update_ram_bank(running_machine *machine);
void to8_update_cart_bank(running_machine *machine);
uint8_t to8_gatearray_r(address_space *space, offs_t offset);
// The TO8 gate array's read side for a light-pen dx; offset 2 reads
// to8_reg_cart outside light-pen mode when cart_reg, else 0. name is logged
// for an invalid offset.
uint8_t to8_gatearray_read(address_space *space, offs_t offset, int pen_dx, bool cart_reg, const char *name);
void to8_gatearray_w(address_space *space, offs_t offset, uint8_t data);
void to8_cartridge_w(address_space *space, offs_t offset, uint8_t data);
uint8_t to8_cartridge_r(address_space *space, offs_t offset);
uint8_t to8_floppy_r(address_space *space, offs_t offset);
void to8_floppy_w(address_space *space, offs_t offset, uint8_t data);
void to8_sys_porta_out(running_device *device, uint32_t offset, uint8_t data);
void to8_sys_portb_out(running_device *device, uint32_t offset, uint8_t data);
void to8_timer_port_out(running_device *device, uint32_t offset, uint8_t data);
void to9p_timer_port_out(running_device *device, uint32_t offset, uint8_t data);
uint8_t to8_timer_port_in(running_device *device, uint32_t offset);
uint8_t to9p_timer_port_in(running_device *device, uint32_t offset);
void to8_timer_cp2_out(running_device *device, uint32_t offset, uint8_t data);   // game sound mute
void to8_lightpen_cb(running_machine *machine, int step);
void to8_machine_start(running_machine *machine);
void to8_machine_reset(running_machine *machine);
void to9p_machine_start(running_machine *machine);
void to9p_machine_reset(running_machine *machine);

// Video-aware RAM writes of the TO8 and MO6 families (video/thomson.cpp).
void to8_sys_lo_w(address_space *space, offs_t offset, uint8_t data);
void to8_sys_hi_w(address_space *space, offs_t offset, uint8_t data);
void to8_data_lo_w(address_space *space, offs_t offset, uint8_t data);
void to8_data_hi_w(address_space *space, offs_t offset, uint8_t data);
void to8_vcart_w(address_space *space, offs_t offset, uint8_t data);

/* ----- TO8 keyboard (machine/thomson_to8kbd.cpp) ----- */

extern uint8_t to8_kbd_ack, to8_kbd_last_key, to8_kbd_caps;
extern uint16_t to8_kbd_data, to8_kbd_step;
extern uint32_t to8_kbd_key_count;

uint8_t to8_kbd_ktest(running_device *device, uint32_t offset);
void to8_kbd_set_ack(running_machine *machine, int level);
void to8_kbd_init(running_machine *machine);
void to8_kbd_reset(running_machine *machine);

/* ----- palette and video-mode registers (video/thomson_vreg.cpp) ----- */

enum { THOM_VREG_TO9, THOM_VREG_TO8, THOM_VREG_MO6 };

extern uint8_t to9_palette_idx;
extern uint8_t to9_palette_data[32];

void to9_palette_init(running_machine *machine);
void to9_set_video_mode(running_machine *machine, uint8_t data, int family);
void to8_set_sys2(running_machine *machine, uint8_t data);
uint8_t to9_vreg_r(address_space *space, offs_t offset);
void to9_vreg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t to8_vreg_r(address_space *space, offs_t offset);
void to8_vreg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mo6_vreg_r(address_space *space, offs_t offset);
void mo6_vreg_w(address_space *space, offs_t offset, uint8_t data);

/* ----- cassette formats (formats/thom_cas.cpp) ----- */

extern const cassette_format *const to7_cassette_formats[];
extern const cassette_format *const mo5_cassette_formats[];
