// amiga.h - the Amiga family's common core: the custom-chip register file,
// chip-RAM access for the DMA engines, interrupts, the board record each
// model hands the core, and the entry points of the chips built on it.
//
// Its files:
//   core      machine/amiga.cpp      registers, DMA control, interrupts,
//                                    serial port, CIA decoding, reset
//   blitter   machine/amigablit.cpp
//   video     video/amiga.cpp        copper, playfields, sprites (OCS/ECS)
//   audio     audio/amiga.cpp        Paula
//   keyboard  machine/amigakbd.cpp
//   floppy    machine/amigafdc.cpp   disk DMA, ADF images
//   autoconfig machine/amigaauto.cpp expansion boards at E80000
//   cartridge machine/amigacrt.cpp   Action Replay (A500)
//   CDTV      machine/amigacd.cpp    DMAC and TPI glue; machine/matsucd.cpp
//                                    the CD-ROM drive
//   CD32      machine/akiko.cpp      Akiko
//   systems   drivers/amiga.cpp      A1000, A500, CDTV
//             drivers/amiga32.cpp    A3000, A1200, CD32
//   chips     src/emu/machine/mos6526.*, msm6242.*, i2cmem.*
#pragma once

#include "emu/devintrf.h"
#include "emu/devjob.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

/* ----- custom registers: word index = byte offset in the window / 2 ----- */

enum
{
	REG_BLTDDAT = 0x000 / 2, REG_DMACONR = 0x002 / 2, REG_VPOSR = 0x004 / 2, REG_VHPOSR = 0x006 / 2,
	REG_DSKDATR = 0x008 / 2, REG_JOY0DAT = 0x00A / 2, REG_JOY1DAT = 0x00C / 2, REG_CLXDAT = 0x00E / 2,
	REG_ADKCONR = 0x010 / 2, REG_POT0DAT = 0x012 / 2, REG_POT1DAT = 0x014 / 2, REG_POTGOR = 0x016 / 2,
	REG_SERDATR = 0x018 / 2, REG_DSKBYTR = 0x01A / 2, REG_INTENAR = 0x01C / 2, REG_INTREQR = 0x01E / 2,
	REG_DSKPTH = 0x020 / 2, REG_DSKPTL = 0x022 / 2, REG_DSKLEN = 0x024 / 2, REG_DSKDAT = 0x026 / 2,
	REG_REFPTR = 0x028 / 2, REG_VPOSW = 0x02A / 2, REG_VHPOSW = 0x02C / 2, REG_COPCON = 0x02E / 2,
	REG_SERDAT = 0x030 / 2, REG_SERPER = 0x032 / 2, REG_POTGO = 0x034 / 2, REG_JOYTEST = 0x036 / 2,
	REG_STREQU = 0x038 / 2, REG_STRVBL = 0x03A / 2, REG_STRHOR = 0x03C / 2, REG_STRLONG = 0x03E / 2,
	REG_BLTCON0 = 0x040 / 2, REG_BLTCON1 = 0x042 / 2, REG_BLTAFWM = 0x044 / 2, REG_BLTALWM = 0x046 / 2,
	REG_BLTCPTH = 0x048 / 2, REG_BLTCPTL = 0x04A / 2, REG_BLTBPTH = 0x04C / 2, REG_BLTBPTL = 0x04E / 2,
	REG_BLTAPTH = 0x050 / 2, REG_BLTAPTL = 0x052 / 2, REG_BLTDPTH = 0x054 / 2, REG_BLTDPTL = 0x056 / 2,
	REG_BLTSIZE = 0x058 / 2, REG_BLTCON0L = 0x05A / 2, REG_BLTSIZV = 0x05C / 2, REG_BLTSIZH = 0x05E / 2,
	REG_BLTCMOD = 0x060 / 2, REG_BLTBMOD = 0x062 / 2, REG_BLTAMOD = 0x064 / 2, REG_BLTDMOD = 0x066 / 2,
	REG_BLTCDAT = 0x070 / 2, REG_BLTBDAT = 0x072 / 2, REG_BLTADAT = 0x074 / 2,
	REG_SPRHDAT = 0x078 / 2, REG_BPLHDAT = 0x07A / 2, REG_DENISEID = 0x07C / 2, REG_DSKSYNC = 0x07E / 2,
	REG_COP1LCH = 0x080 / 2, REG_COP1LCL = 0x082 / 2, REG_COP2LCH = 0x084 / 2, REG_COP2LCL = 0x086 / 2,
	REG_COPJMP1 = 0x088 / 2, REG_COPJMP2 = 0x08A / 2, REG_COPINS = 0x08C / 2,
	REG_DIWSTRT = 0x08E / 2, REG_DIWSTOP = 0x090 / 2, REG_DDFSTRT = 0x092 / 2, REG_DDFSTOP = 0x094 / 2,
	REG_DMACON = 0x096 / 2, REG_CLXCON = 0x098 / 2, REG_INTENA = 0x09A / 2, REG_INTREQ = 0x09C / 2,
	REG_ADKCON = 0x09E / 2,
	REG_AUD0LCH = 0x0A0 / 2, REG_AUD0LCL = 0x0A2 / 2, REG_AUD0LEN = 0x0A4 / 2, REG_AUD0PER = 0x0A6 / 2,
	REG_AUD0VOL = 0x0A8 / 2, REG_AUD0DAT = 0x0AA / 2,   // channel c at + 8 x c
	REG_BPL1PTH = 0x0E0 / 2, REG_BPL1PTL = 0x0E2 / 2,   // plane p at + 2 x p
	REG_BPLCON0 = 0x100 / 2, REG_BPLCON1 = 0x102 / 2, REG_BPLCON2 = 0x104 / 2, REG_BPLCON3 = 0x106 / 2,
	REG_BPL1MOD = 0x108 / 2, REG_BPL2MOD = 0x10A / 2, REG_BPLCON4 = 0x10C / 2, REG_CLXCON2 = 0x10E / 2,
	REG_BPL1DAT = 0x110 / 2,                            // plane p at + p
	REG_SPR0PTH = 0x120 / 2, REG_SPR0PTL = 0x122 / 2,   // sprite s at + 2 x s
	REG_SPR0POS = 0x140 / 2, REG_SPR0CTL = 0x142 / 2, REG_SPR0DATA = 0x144 / 2, REG_SPR0DATB = 0x146 / 2,   // + 4 x s
	REG_COLOR00 = 0x180 / 2,                            // colour n at + n; OCS/ECS half-bright copies at + 0x20 + n
	REG_HTOTAL = 0x1C0 / 2, REG_HSSTOP = 0x1C2 / 2, REG_HBSTRT = 0x1C4 / 2, REG_HBSTOP = 0x1C6 / 2,
	REG_VTOTAL = 0x1C8 / 2, REG_VSSTOP = 0x1CA / 2, REG_VBSTRT = 0x1CC / 2, REG_VBSTOP = 0x1CE / 2,
	REG_BEAMCON0 = 0x1DC / 2, REG_HSSTRT = 0x1DE / 2, REG_VSSTRT = 0x1E0 / 2, REG_HCENTER = 0x1E2 / 2,
	REG_DIWHIGH = 0x1E4 / 2, REG_FMODE = 0x1FC / 2
};

// DMACON bits
#define DMACON_AUD0EN  0x0001
#define DMACON_DSKEN   0x0010
#define DMACON_SPREN   0x0020
#define DMACON_BLTEN   0x0040
#define DMACON_COPEN   0x0080
#define DMACON_BPLEN   0x0100
#define DMACON_DMAEN   0x0200
#define DMACON_BLTPRI  0x0400
#define DMACON_BZERO   0x2000
#define DMACON_BBUSY   0x4000
#define DMACON_SETCLR  0x8000

// INTENA/INTREQ bits
#define INTENA_TBE     0x0001
#define INTENA_DSKBLK  0x0002
#define INTENA_SOFT    0x0004
#define INTENA_PORTS   0x0008
#define INTENA_COPER   0x0010
#define INTENA_VERTB   0x0020
#define INTENA_BLIT    0x0040
#define INTENA_AUD0    0x0080
#define INTENA_RBF     0x0800
#define INTENA_DSKSYN  0x1000
#define INTENA_EXTER   0x2000
#define INTENA_INTEN   0x4000
#define INTENA_SETCLR  0x8000

/* ----- the board record ----- */

struct amiga_board_interface
{
	uint32_t chip_ram_mask;   // 0x7FFFE, 0xFFFFE or 0x1FFFFE (ECS)
	uint16_t (*joy0dat_r)(running_machine *machine);
	uint16_t (*joy1dat_r)(running_machine *machine);
	void (*potgo_w)(running_machine *machine, uint16_t data);
	uint16_t (*dskbytr_r)(running_machine *machine);
	void (*dsklen_w)(running_machine *machine, uint16_t data);
	void (*serdat_w)(running_machine *machine, uint16_t data);
	void (*scanline0_callback)(running_machine *machine);
	void (*reset_callback)(running_machine *machine);
	void (*nmi_callback)(running_machine *machine);
	uint32_t flags;           // bit 0: AGA (with mask 0x1FFFFE only)
};

#define AMIGA_FLAG_AGA 0x00000001

struct amiga_video_state;      // video/amiga.cpp
struct amiga_keyboard_state;   // machine/amigakbd.cpp
struct amiga_fdc_state;        // machine/amigafdc.cpp
struct amiga_autoconfig_state; // machine/amigaauto.cpp

// A blit under way: what it latched at its start and where it stands.
struct amiga_blit
{
	uint32_t ptr[4];          // A, B, C, D
	int32_t mod[4];
	uint32_t rows, words;     // line mode: rows is the steps
	uint32_t y, x;            // the next word (line mode: the next step in y)
	uint32_t carry, sum;
	int32_t ash, bsh;
	uint16_t con0, con1, afwm, alwm;
	uint16_t adat, bdat, cdat, preva, prevb, single;
	uint8_t mode;             // 0 ascending, 1 descending, 2 line
	uint8_t sign;             // line mode: the error term's sign
	uint8_t latched;          // the registers have been taken
};

// The driver state of every Amiga model starts with this record.
struct amiga_state
{
	DRIVER_STATE_ALLOC(amiga_state)

	const amiga_board_interface *intf;
	uint16_t custom_regs[256];

	uint16_t *chip_ram;       // "bank1" entry 0, words as the memory system holds them
	uint32_t chip_ram_size;
	// word n of chip RAM is chip_ram[n ^ chip_ram_word_xor]: 1 for the long
	// words of the 32-bit models on a little-endian host, else 0
	uint32_t chip_ram_word_xor;
	uint16_t (*chip_ram_r)(amiga_state *state, offs_t byteoffs);
	void (*chip_ram_w)(amiga_state *state, offs_t byteoffs, uint16_t data);

	emu_timer *irq_timer, *serial_timer, *scanline_timer;
	amiga_blit blit;
	devjob blit_job;
	uint8_t irq_lines;        // the 68000 levels (bits 1-6) last driven
	running_device *maincpu, *cia_0, *cia_1, *screen, *paula, *rtc;

	amiga_video_state *video;
	amiga_keyboard_state *keyboard;
	amiga_fdc_state *fdc;
	amiga_autoconfig_state *autoconfig;

	// the systems' glue
	uint16_t *boot_rom;
	uint32_t boot_rom_size;
	int overlay;

	// the A1200 and CD32
	uint16_t cd32_potgo;
	int cd32_counter[2];
	uint8_t cd32_clock_levels;   // the last CIA-A port A bits 6 and 7
};

inline amiga_state *amiga_get_state(running_machine *machine)
{
	return static_cast<amiga_state *>(machine->driver_data);
}

#define CUSTOM_REG(x)        (state->custom_regs[x])
#define CUSTOM_REG_SIGNED(x) ((int16_t)CUSTOM_REG(x))

// PTH:PTL pairs as one chip address
inline uint32_t amiga_reg_long(const amiga_state *state, int index)
{
	return (uint32_t)state->custom_regs[index] << 16 | state->custom_regs[index + 1];
}
inline void amiga_set_reg_long(amiga_state *state, int index, uint32_t value)
{
	state->custom_regs[index] = (uint16_t)(value >> 16);
	state->custom_regs[index + 1] = (uint16_t)value;
}

inline bool amiga_is_ecs(const amiga_state *state) { return state->intf->chip_ram_mask == 0x1FFFFE; }
inline bool amiga_is_aga(const amiga_state *state) { return amiga_is_ecs(state) && (state->intf->flags & AMIGA_FLAG_AGA); }

/* ----- machine/amiga.cpp: the core ----- */

void amiga_chipset_init(running_machine *machine, const amiga_board_interface *intf);
uint16_t amiga_custom_r(address_space *space, offs_t offset, uint16_t mem_mask);
void amiga_custom_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// A register write by index (0-255) as the CPU makes it, for the chips' own writes (INTREQ, ...).
void amiga_custom_write(running_machine *machine, offs_t reg, uint16_t data);
uint16_t amiga_cia_r(address_space *space, offs_t offset, uint16_t mem_mask);
void amiga_cia_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// The CIAs' interrupt outputs: INTREQ bit 3 ("cia_0") and bit 13 ("cia_1").
void amiga_cia_0_irq(running_device *device, int level);
void amiga_cia_1_irq(running_device *device, int level);
void amiga_system_reset(running_machine *machine);
void amiga_serial_receive(running_machine *machine, uint16_t data);
void amiga_refresh_irq_lines(running_machine *machine);
uint16_t amiga_chip_ram_read16(running_machine *machine, offs_t byteoffs);
void amiga_chip_ram_write16(running_machine *machine, offs_t byteoffs, uint16_t data);
void amiga_chip_ram_write8(running_machine *machine, offs_t byteoffs, uint8_t data);

/* ----- drivers/amiga.cpp: glue the models share ----- */

// JOYxDAT bits 9, 8, 1, 0 (the custom value of JOYxDAT; param: the joystick's port tag).
uint32_t amiga_joystick_to_joydat(const input_field_config *field, void *param);
// The floppy controller's DSKLEN writer and DSKBYTR reader of the board records.
void amiga_dsklen_w(running_machine *machine, uint16_t data);
uint16_t amiga_dskbytr_r(running_machine *machine);
// The buttons, joysticks, mice and keyboard every model has, for PORT_INCLUDE.
INPUT_PORTS_EXTERN(amiga_common);
// "JOY0DAT", "JOY1DAT" and the joysticks "P1JOY", "P2JOY" they read.
INPUT_PORTS_EXTERN(amiga_joysticks);

/* ----- machine/amigaauto.cpp: expansion autoconfig ----- */

// A board as a driver registers it (copied into the chain).
struct amiga_autoconfig_device
{
	uint8_t link_memory;        // er_Type bit 5
	uint8_t rom_vector_valid;   // er_Type bit 4
	uint8_t multi_device;       // er_Type bit 3
	uint8_t size;               // 64 KB units, a power of two (0: none)
	uint8_t product_number;
	uint8_t prefer_mem_space;   // clears er_Flags bit 7
	uint8_t no_shutup;          // sets er_Flags bit 6
	uint16_t mfr_number;
	uint32_t serial_number;
	uint16_t rom_vector;
	uint8_t (*int_control_r)(running_machine *machine);             // register 0x40
	void (*int_control_w)(running_machine *machine, uint8_t data);
	void (*install)(running_machine *machine, offs_t base);
	void (*uninstall)(running_machine *machine, offs_t base);
};

// Only during the machine's initialisation (else fatal).
void amiga_add_autoconfig(running_machine *machine, const amiga_autoconfig_device *device);
uint16_t amiga_autoconfig_r(address_space *space, offs_t offset, uint16_t mem_mask);
void amiga_autoconfig_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// Unmaps the configured boards and restarts the chain (the reset).
void amiga_autoconfig_reset(running_machine *machine);

/* ----- machine/amigacrt.cpp: Action Replay cartridges (A500) ----- */

// The mirror mask of chip RAM up to 1 MB: each doubling of its size.
offs_t amiga_chip_ram_mirror(const amiga_state *state);
// No cartridge until one is recognised (driver initialisation).
void amiga_cart_forget();
// Recognises the cartridge in "user2" and installs it (the A500's machine start).
void amiga_cart_init(running_machine *machine);
// The chip-RAM watch, each time the overlay goes off.
void amiga_cart_watch_chip_ram(running_machine *machine);
// The NMI hook: the freeze button.
void amiga_cart_freeze(running_machine *machine);

/* ----- machine/amigacd.cpp: the CDTV's DMAC and TPI ----- */

// The "tpi6525" wiring: the drive's lines on port B and C, PORTS.
extern const struct tpi6525_interface cdtv_tpi_intf;
void cdtv_machine_start(running_machine *machine);
void cdtv_machine_reset(running_machine *machine);

/* ----- machine/akiko.cpp: the CD32's Akiko ----- */

// The CD-ROM "cdrom", CD audio "cdda", the EEPROM (driver initialisation).
void akiko_init(running_machine *machine);
uint32_t amiga_akiko32_r(address_space *space, offs_t offset, uint32_t mem_mask);
void amiga_akiko32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
// The EEPROM's 1,024 bytes as the NVRAM file.
void cd32_nvram(running_machine *machine, struct _voxa_file *file, int read_or_write);

/* ----- machine/amigablit.cpp ----- */

// The blit's job; at machine start.
void amiga_blitter_init(running_machine *machine);
// BLTSIZE (or the ECS BLTSIZH) written: a blit of the registers starts.
void amiga_blitter_start(address_space *space);
// BLTPRI set while a blit runs: the blitter takes the bus for the rest.
void amiga_blitter_take_bus(running_machine *machine);

/* ----- video/amiga.cpp: OCS/ECS ----- */

// allocates state->video: the renderer's state and its dual-playfield tables
void amiga_ocs_video_start(running_machine *machine);
// 4,096 entries, one per 12-bit colour
void amiga_ocs_palette_init(running_machine *machine, const uint8_t *color_prom);
// every row of the clip rectangle through amiga_render_scanline_ocs
uint32_t amiga_ocs_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// one line: copper, sprite and bitplane DMA, collisions, and its 912 pixels
// unless bitmap is null (a frame not drawn)
void amiga_render_scanline_ocs(running_machine *machine, bitmap_t *bitmap, int scanline);
// (line last rendered << 8) | colour clock, or the light pen's latch
uint32_t amiga_ocs_beam_position(running_machine *machine);
// COPJMP1/2: the copper goes on at address, not waiting
void amiga_copper_jump(running_machine *machine, uint32_t address);
// SPRxPTL written: the sprite's DMA takes its control words next
void amiga_sprite_dma_restart(running_machine *machine, int sprite);
// SPRxDATA (on: armed, DMA off) or SPRxCTL (off: disarmed) written
void amiga_sprite_arm(running_machine *machine, int sprite, bool on);
// the colour drawn for COLOR00 from now on; -1 ends the override
void amiga_set_genlock_color(running_machine *machine, int color);

/* ----- video/amiga.cpp: AGA ----- */

void amiga_aga_video_start(running_machine *machine);
uint32_t amiga_aga_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// 32-bit RGB pixels; a null bitmap runs the line without drawing
void amiga_render_scanline_aga(running_machine *machine, bitmap_t *bitmap, int scanline);
// COLORxx (register 0-31) into the bank BPLCON3 selects
void amiga_aga_palette_w(running_machine *machine, int reg, uint16_t data);
void amiga_aga_diwhigh_written(running_machine *machine, bool written);
// The 256 ARGB entries.
const uint32_t *amiga_aga_palette(running_machine *machine);

/* ----- audio/amiga.cpp: Paula (device "Amiga Paula", tag "amiga") ----- */

void amiga_paula_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_AMIGA amiga_paula_get_info

// The two speakers and Paula: channels 0 and 3 left, 1 and 2 right.
#define MCONFIG_AMIGA_PAULA(clock, gain) \
	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0) \
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0) \
	MCONFIG_SOUND_ADD("amiga", SOUND_AMIGA, clock) \
	MCONFIG_SOUND_ROUTE(0, "lspeaker", gain) \
	MCONFIG_SOUND_ROUTE(1, "rspeaker", gain) \
	MCONFIG_SOUND_ROUTE(2, "rspeaker", gain) \
	MCONFIG_SOUND_ROUTE(3, "lspeaker", gain)

// Brings the stream up to now (before an AUDx, DMACON or ADKCON change).
void amiga_audio_stream_sync(running_device *paula);
// The CPU wrote AUDxDAT of the channel.
void amiga_audio_data_written(running_device *paula, int channel);

/* ----- machine/amigakbd.cpp ----- */

// Needs "cia_0" and the primary screen; from the driver's initialisation.
void amiga_keyboard_init(running_machine *machine);
// The change callback of every key field; param points at its row number.
void amiga_keyboard_changed(const input_field_config *field, void *param, uint32_t oldval, uint32_t newval);
// The key rows "amiga_keyboard_0" .. "amiga_keyboard_3", for PORT_INCLUDE.
INPUT_PORTS_EXTERN(amiga_keyboard);

/* ----- machine/amigafdc.cpp ----- */

// The configuration of the drives "floppy0" and "floppy1" (the ADF format).
extern const struct floppy_config amiga_floppy_config;

// The controller "fdc" ("Amiga FDC"), added after the drives "floppy0" and
// "floppy1"; its start sets up the controller.
void amiga_fdc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define AMIGA_FDC amiga_fdc_get_info
// The controller without its device, for a machine that has no "fdc".
void amiga_fdc_init(running_machine *machine);
void amiga_fdc_control_w(running_machine *machine, uint8_t data);
uint8_t amiga_fdc_status_bits(running_machine *machine);
void amiga_fdc_setup_dma(running_machine *machine);
uint16_t amiga_fdc_dskbytr(running_machine *machine);
