// mac.h - the Macintosh family from the 128K to the Power Macintosh 6100:
// the driver state every model shares, the model codes, and the entry
// points of the files built on it.
//
// Its files:
//   core      machine/mac.cpp      memory map, boot-ROM overlay, start and
//                                  reset, VIA wiring, interrupts, bus glue,
//                                  keyboard protocol, mouse, clock and
//                                  parameter RAM, the scanline timer
//   adb       machine/macadb.cpp   ADB transceiver and packet front end
//   traps     machine/macdasm.cpp  A-line trap names for the disassembler
//   video     video/mac.cpp        the compact screen
//             video/macii.cpp      cb264 card, RBV, V8, Sonora
//   sound     audio/mac.cpp        the "Mac Custom" sound device
//             audio/macasc.cpp     the ASC glue
//   systems   drivers/mac.cpp      records, maps, ports, configurations
#pragma once

#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// Model codes; every part tests these numbers.
enum mac_model_t
{
	MODEL_MAC_128K512K = 0,   // 128K, 512K
	MODEL_MAC_512KE = 1,
	MODEL_MAC_PLUS = 2,
	MODEL_MAC_SE = 3,
	MODEL_MAC_CLASSIC = 4,
	MODEL_MAC_PORTABLE = 5,   // Portable, PowerBook 100
	MODEL_MAC_PB140 = 6,      // no record
	MODEL_MAC_II = 7,
	MODEL_MAC_II_FDHD = 8,
	MODEL_MAC_IIX = 9,
	MODEL_MAC_IICX = 10,
	MODEL_MAC_IICI = 11,      // IIci, IIsi
	MODEL_MAC_IISI = 12,      // no record
	MODEL_MAC_IIVX = 13,      // no record
	MODEL_MAC_SE30 = 14,
	MODEL_MAC_LC = 15,
	MODEL_MAC_LC_II = 16,
	MODEL_MAC_LC_III = 17,
	MODEL_MAC_CLASSIC_II = 18,
	MODEL_MAC_POWERMAC_6100 = 51
};

// The clock chip and its 256-byte parameter RAM.
struct mac_rtc_state
{
	uint8_t enable;        // last port B bit 2 (active low); 1 after reset
	uint8_t clock;         // last port B bit 1
	uint8_t shift;         // byte being received or sent
	uint8_t bit_count;
	uint8_t direction;     // 0 the computer sends, 1 the clock sends
	uint8_t data_out;      // the bit presented on port B bit 0
	uint8_t command;
	uint8_t write_protect;
	uint8_t seconds[4];    // least significant first
	uint8_t ram[256];
	uint8_t xpaddr;        // address of an extended command
	uint8_t xpstate;       // 0 command, 1 write data, 2 second byte, 3 extended write data
};

// The ADB transceiver (machine/macadb.cpp).
struct mac_adb_state
{
	int state;             // VIA models: port B bits 4-5; packet models: bit 1 PB4, bit 2 PB5, bit 0 sending
	int irq_pending;
	int command_phase;
	int waiting_cmd;
	int datasize;
	uint8_t buffer[260];
	int received;
	int send;
	int bits_left;
	int clock_level;
	int listen_reg, listen_addr;
	int last_talk;
	int srq_flag;
	int mouse_addr, keyboard_addr;
	int mouse_last_x, mouse_last_y, mouse_last_button;
	int mouse_seen, keyboard_seen;
	int keycode_a, keycode_b;
	uint8_t modifiers;
	int pram_count;        // packet models: reply bytes still to send, -1 the last one on its way
	int cb2_level;         // the level VIA 1 holds on CB2, taken at each clock
};

struct mac_state
{
	DRIVER_STATE_ALLOC(mac_state)

	int32_t mac_model;
	int32_t mac_overlay;   // 1 ROM at 0, 0 RAM at 0, -1 not mapped or no longer watched

	// bus glue
	int drive_select;      // SE: VIA 1 port A bit 4; Portable: port B bit 4
	int scsiirq_enable;    // SE, Classic
	int se30_vbl_toggle;
	int se30_vbl_enable;
	uint8_t slot_irqs;     // bits 0-5 = slots 9-14, active low; 0xFF at reset
	int via2_ca1;

	// keyboard and mouse (models 0-2)
	int kbd_last_transition;
	int kbd_comm;          // a transfer is open
	int kbd_receive;       // the computer is sending a command
	int kbd_cb2;           // the level the VIA holds on CB2
	emu_timer *inquiry_timeout;
	uint32_t kbd_shift_reg;
	uint16_t key_matrix[7];
	int keycode_buf[2];
	int keycode_buf_index;
	int mouse_bit_x, mouse_bit_y;

	mac_rtc_state rtc;
	mac_adb_state adb;

	// the Portable's power-manager latches
	uint8_t pm_data_send, pm_data_recv_a, pm_data_recv_b, pm_last_pb0;

	// the ASC's register file and sample buffer
	uint8_t asc_regs[0x2000];
	int16_t asc_buffer[512];

	// ----- below: not cleared by a reset -----

	// interrupt request lines and the 68000 level last driven (-1 none)
	int scc_irq, scsi_irq, via1_irq, via2_irq, irq_line;
	int scc_mouse_toggle;
	// the scanline timer's frame pacing
	int via1_ca1, via1_ca2, frame_count;
	// the mouse: last port values and pending steps
	int mouse_last_x, mouse_last_y, mouse_count_x, mouse_count_y;
	int screen_buffer;     // 1 main, 0 alternate

	// devices and timers looked up at start
	running_device *maincpu, *via1, *via2, *scc, *fdc, *screen, *custom, *ncr5380;
	running_device *asc_dac[2];
	emu_timer *scanline_timer, *adb_timer;
	const struct input_port_config *mouse_ports[3];   // "MOUSE0" to "MOUSE2", or null
	const struct input_port_config *key_ports[7];     // "KEY0" onwards, or null
	uint8_t *ram;
	uint32_t ram_size;
	uint8_t *rom;
	uint32_t rom_size;
	uint8_t *video_ram;    // SE/30 built-in, or the Mac II class video memory (B)
};

inline mac_state *mac_get_state(running_machine *machine)
{
	return static_cast<mac_state *>(machine->driver_data);
}

// Models whose ADB goes through the VIA shift register; the packet models.
inline bool mac_adb_is_via(int model)
{
	return (model >= 3 && model <= 4) || (model >= 7 && model <= 10) || model == 14;
}
inline bool mac_adb_is_packet(int model)
{
	return (model >= 11 && model <= 12) || (model >= 15 && model <= 20);
}

/* ----- machine/mac.cpp: core ----- */

void mac_model_init(running_machine *machine, int model);
void mac_install_memory(running_machine *machine, offs_t start, offs_t end, offs_t size, void *pointer,
                        int is_rom, const char *bank);
void mac_map_overlay(running_machine *machine, int on);
void mac_machine_start(running_machine *machine);
void mac_scsi_machine_start(running_machine *machine);
void mac_machine_reset(running_machine *machine);
void mac_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);

/* ----- machine/mac.cpp: VIA wiring, interrupts, bus glue ----- */

extern const struct via6522_interface mac_via6522_intf;       // keyboard VIA 1
extern const struct via6522_interface mac_via6522_adb_intf;   // ADB VIA 1
extern const struct via6522_interface mac_via6522_2_intf;     // VIA 2
void mac_scc_irq(running_device *device, int state);
void mac_scsi_irq(running_machine *machine, int state);
void mac_scc_mouse_irq(running_machine *machine, int x, int y);
void mac_slot_interrupt(running_machine *machine, int slot, int state);
void mac_fdc_enable_lines(running_device *device, int enable_mask);
void mac_update_interrupts(running_machine *machine);

uint16_t mac_via_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mac_via_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t mac_via2_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mac_via2_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t mac_scc_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mac_scc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void mac_scc_2_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t mac_iwm_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mac_iwm_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t mac_swim_r(address_space *space, offs_t offset, uint32_t mem_mask);
uint16_t macplus_scsi_r(address_space *space, offs_t offset, uint16_t mem_mask);
void macplus_scsi_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void macii_scsi_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t macii_scsi_drq_r(address_space *space, offs_t offset, uint32_t mem_mask);
void macii_scsi_drq_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint16_t mac_autovector_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mac_autovector_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

/* ----- machine/mac.cpp: keyboard (models 0-2) ----- */

void mac_kbd_cb2_w(running_device *device, int state);
int mac_kbd_scan(running_machine *machine);

/* ----- machine/macadb.cpp (B) ----- */

int mac_adb_cb2_r(running_device *device);
void mac_adb_cb2_w(running_device *device, int state);
TIMER_CALLBACK(mac_adb_tick);
// Port B bits 4-5 written by the program (VIA and packet front ends).
void mac_adb_portb_w(running_machine *machine, uint8_t data);
// The autopoll at line 342 while the ADB state is 3.
void mac_adb_vblank(running_machine *machine);
// The reset of the transceiver fields.
void mac_adb_reset(running_machine *machine);

/* ----- machine/macdasm.cpp ----- */

// The system software's name of an A-line trap word, or null.
const char *mac_trap_name(uint16_t opcode);

/* ----- video/mac.cpp: compact screen ----- */

void mac_set_screen_buffer(running_machine *machine, int buffer);
void mac_video_start(running_machine *machine);
void mac_palette_init(running_machine *machine, const uint8_t *color_prom);
uint32_t mac_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t macse30_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- video/macii.cpp (B) ----- */

void cb264_video_start(running_machine *machine);
uint32_t cb264_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void cb264_vblank(running_device *device);
uint32_t mac_cb264_r(address_space *space, offs_t offset, uint32_t mem_mask);
void mac_cb264_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void mac_cb264_ramdac_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void mac_v8_video_start(running_machine *machine);
void sonora_video_start(running_machine *machine);
uint32_t rbv_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint16_t mac_rbv_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mac_rbv_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void rbv_ramdac_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint16_t mac_v8_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mac_v8_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void mac_v8_ramdac_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint16_t mac_sonora_r(address_space *space, offs_t offset, uint16_t mem_mask);
void mac_sonora_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void mac_sonora_ramdac_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t mac_lc3_id(address_space *space, offs_t offset, uint32_t mem_mask);

/* ----- audio/mac.cpp: the "Mac Custom" sound device ----- */

void mac_sound_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_MAC_SOUND mac_sound_get_info
void mac_set_sound_buffer(running_device *device, int buffer);
void mac_set_volume(running_device *device, int volume);
void mac_enable_sound(running_device *device, int on);
void mac_sound_fetch_line(running_device *device);

/* ----- audio/macasc.cpp (B) ----- */

uint8_t mac_asc_r(address_space *space, offs_t offset);
void mac_asc_w(address_space *space, offs_t offset, uint8_t data);
// The DACs looked up at start, so an early write finds them.
void mac_asc_start(running_machine *machine);
