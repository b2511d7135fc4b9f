// snes.h - the SNES family: the driver state, the DMA channel and cartridge
// records, and the routines shared by the SNES files.
//
// Its files:
//   records     src/drux/drivers/snes.cpp (configurations, ROM sets, sound
//               CPU map, input ports)
//   memory map  src/drux/machine/snesbank.cpp (5A22 map, bank handlers)
//   machine     src/drux/machine/snes.cpp (state, timing, I/O, DMA/HDMA)
//   cartridge   src/drux/machine/snescart.cpp, controllers snesctrl.cpp
//   video       src/drux/video/snesppu.h, src/drux/video/snes.cpp
//   sound       src/drux/audio/snes_snd.*, src/emu/cpu/spc700
//   stand-ins   src/drux/machine/snes_stubs.cpp (routines not yet built)
#pragma once

#include "emu/addrmap.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

/* ----- cartridge codes ----- */

// Add-on chip of the main cartridge (cart_chip).
enum
{
	CHIP_NONE = 0,
	CHIP_DSP1,
	CHIP_DSP2,
	CHIP_DSP3,
	CHIP_DSP4,
	CHIP_SUPERFX,
	CHIP_SA1,
	CHIP_SDD1,
	CHIP_OBC1,
	CHIP_SRTC,
	CHIP_Z80GB,
	CHIP_C4,
	CHIP_ST010,
	CHIP_ST011,
	CHIP_ST018,
	CHIP_SPC7110,
	CHIP_SPC7110_RTC,
	CHIP_UNKNOWN
};

// Mapping mode of a cartridge slot (map_mode).
enum
{
	MODE_LOROM = 0x01,
	MODE_HIROM = 0x02,
	MODE_EXLOROM = 0x04,
	MODE_EXHIROM = 0x08,
	MODE_BSX = 0x10,
	MODE_BSX_LO = 0x20,
	MODE_BSX_HI = 0x40,
	MODE_ST = 0x80
};

// One cartridge slot: record 0 is the main slot (and Sufami Turbo slot A),
// record 1 BS-X slot 2 and Sufami Turbo slot B.
struct snes_cart_slot
{
	uint8_t  map_mode;
	uint32_t sram_size;         // bytes, 0 without SRAM
	uint32_t sram_window;       // bytes of SRAM window the battery file holds
	int32_t  lorom_sram_half;   // 32 KB per SRAM bank instead of 64 KB
	int32_t  slot_loaded;       // a Sufami Turbo pack is in the slot
};

// The cartridge fields of snes_state, in their order there.
struct snes_cart_info
{
	uint8_t        cart_chip;
	uint32_t       cart_size;   // length of the last image, copier header included
	snes_cart_slot cart[2];
};

/* ----- DMA ----- */

struct snes_dma_channel
{
	uint8_t  dmap;                // bit 7 B to A, 6 HDMA indirect, 4 step -1, 3 fixed, 0-2 mode
	uint8_t  dest_addr;           // B address 2100 + dest_addr
	uint16_t src_addr;            // DMA A address; HDMA table start
	uint16_t trans_size;          // DMA count (0: 65536); HDMA indirect address
	uint8_t  bank;                // A bank of the DMA and of the HDMA table
	uint8_t  ibank;               // bank of the HDMA indirect data
	uint16_t hdma_addr;           // current HDMA table address
	uint8_t  hdma_line_counter;   // bit 7: repeat
	uint8_t  unk;                 // 43xB, kept and read back only
	int32_t  do_transfer;         // HDMA transfers on the next line
	int32_t  dma_disabled;        // ends the general DMA after the current byte
};

/* ----- controllers ----- */

struct snes_joypad
{
	uint16_t buttons;
};

struct snes_mouse
{
	int16_t x, y, oldx, oldy;
	uint8_t buttons;
	uint8_t deltax, deltay;
	int32_t speed;   // 0-2
};

struct snes_superscope
{
	int16_t x, y;
	uint8_t buttons;
	int32_t turbo_lock, pause_lock, fire_lock;
	int32_t offscreen;
};

typedef void (*snes_controller_read_func)(running_machine *machine);
typedef uint8_t (*snes_serial_read_func)(running_machine *machine);

/* ----- the driver state ----- */

struct snes_state
{
	DRIVER_STATE_ALLOC(snes_state)

	uint16_t htmult;   // beam dots are multiplied by it
	uint16_t cgram_address;
	uint8_t  vram_read_offset;
	uint8_t  read_ophct, read_opvct;
	uint16_t hblank_offset;
	uint16_t vram_fgr_high, vram_fgr_increment, vram_fgr_count, vram_fgr_mask, vram_fgr_shift, vram_read_buffer;
	uint32_t wram_address;   // 17 bits
	uint16_t htime, vtime;   // 9 bits
	uint16_t vmadd;

	emu_timer *scanline_timer;
	emu_timer *hblank_timer;
	emu_timer *nmi_timer;
	emu_timer *hirq_timer;
	emu_timer *div_timer;
	emu_timer *mult_timer;
	emu_timer *io_timer;

	snes_dma_channel dma_channel[8];
	uint8_t          hdmaen;   // HDMA channels active in this frame

	uint8_t  joy1l, joy1h, joy2l, joy2h, joy3l, joy3h, joy4l, joy4h;   // 4218-421F
	uint16_t data1[2], data2[2];                                         // serial words of the ports
	uint8_t  read_idx[2];                                                // next serial bit
	snes_joypad     joypad[2];
	snes_mouse      mouse[2];
	snes_superscope scope[2];

	snes_controller_read_func controller_read;
	snes_serial_read_func     port1_serial_read;
	snes_serial_read_func     port2_serial_read;

	// the cartridge (snes_cart_info)
	uint8_t        cart_chip;
	uint32_t       cart_size;
	snes_cart_slot cart[2];

	running_device *maincpu;
	running_device *soundcpu;
	running_device *spc700;
	running_device *superfx;   // null without a "superfx" CPU
	log_once        superfx_said;   // the GSU's writes to cart ROM

	// one-shots of the line timing: the OAM address reload at V-blank start
	// and the HDMA restart after a write to 420C
	emu_timer *oam_reset_timer;
	emu_timer *hdma_reset_timer;
};

inline snes_state *snes_get_state(running_machine *machine)
{
	return static_cast<snes_state *>(machine->driver_data);
}

/* ----- memory map (src/drux/machine/snesbank.cpp) ----- */

// The 16 MB image of the CPU address space: byte (bank << 16) | addr.
extern uint8_t *snes_ram;

// BS-X cartridge state (map_mode MODE_BSX).
extern uint8_t  bsx_regs[16];
extern uint8_t *bsx_psram;   // 0x80000 bytes, owned by the machine
extern int      bsx_current_ram;

extern const uint8_t superfx_bus_pattern[16];

extern const addrmap_token snes_map[];

uint8_t snes_r_bank1(address_space *space, offs_t offset);
uint8_t snes_r_bank2(address_space *space, offs_t offset);
uint8_t snes_r_bank3(address_space *space, offs_t offset);
uint8_t snes_r_bank4(address_space *space, offs_t offset);
uint8_t snes_r_bank5(address_space *space, offs_t offset);
uint8_t snes_r_bank6(address_space *space, offs_t offset);
uint8_t snes_r_bank7(address_space *space, offs_t offset);
void    snes_w_bank1(address_space *space, offs_t offset, uint8_t data);
void    snes_w_bank2(address_space *space, offs_t offset, uint8_t data);
void    snes_w_bank4(address_space *space, offs_t offset, uint8_t data);
void    snes_w_bank5(address_space *space, offs_t offset, uint8_t data);
void    snes_w_bank6(address_space *space, offs_t offset, uint8_t data);
void    snes_w_bank7(address_space *space, offs_t offset, uint8_t data);

// The byte the CPU fetched last: (PC - 1) read through the space.
uint8_t snes_open_bus_read(address_space *space);

/* ----- cartridge coprocessors ----- */

// The chip ports the bank handlers reach; address is the full 24-bit
// address. Chips that are not built answer as unmapped chip windows.
enum snes_coproc_port
{
	SNES_DSP1_DATA,      // read and write
	SNES_DSP1_STATUS,    // read
	SNES_DSP2_DATA,      // read and write
	SNES_DSP3,           // read and write (addr)
	SNES_DSP4_DATA,      // dsp4_read_data, dsp4_write_data
	SNES_OBC1,           // read and write (addr)
	SNES_C4_RAM,         // read (addr - 6000) & 1FFF
	SNES_C4_REGISTER,    // read addr & FF
	SNES_C4_WRITE,       // write addr - 6000
	SNES_ST010_RAM,      // read and write (addr)
	SNES_SPC7110_PORT,   // register read of 4800
	SNES_SPC7110_DATA,   // data ROM byte through the bank offsets
	SNES_SDD1,           // read (address - C00000)
	SNES_SRTC            // read 2800, write 2801 (I/O offset)
};

uint8_t snes_coproc_read(address_space *space, int port, offs_t address);
void    snes_coproc_write(address_space *space, int port, offs_t address, uint8_t data);

/* ----- DSP-2 (snes_dsp2.cpp) ----- */

void    dsp2_register_state(running_machine *machine);
void    dsp2_reset();
uint8_t dsp2_port_read();
void    dsp2_port_write(uint8_t data);

/* ----- DSP-3 (snes_dsp3.cpp) ----- */

// offset: the 16-bit address; C000-FFFF is the status port
void    dsp3_register_state(running_machine *machine);
void    dsp3_reset(running_machine *machine);   // reloads the data ROM from "addons"
uint8_t dsp3_port_read(offs_t offset);
void    dsp3_port_write(offs_t offset, uint8_t data);

/* ----- ST010 (snes_st010.cpp) ----- */

void    st010_start(running_machine *machine);   // RAM and save-state items
void    st010_reset();
uint8_t st010_read(offs_t address);
void    st010_write(offs_t address, uint8_t data);

/* ----- DSP-4 (snes_dsp4.cpp) ----- */

uint8_t dsp4_read_data();
void    dsp4_write_data(uint8_t data);
void    dsp4_reset();
void    dsp4_state_register(running_machine *machine);

/* ----- Super FX (snes_superfx.cpp) ----- */

// Handlers of the GSU's program space (its map is in the records): 00-3F
// show the LoROM half-banks in both halves, 40-5F the linear ROM, 60-7D the
// cart RAM at E00000 of snes_ram; 80-FF mirror them. Offsets count from
// the start of each range.
uint8_t superfx_r_bank1(address_space *space, offs_t offset);
uint8_t superfx_r_bank2(address_space *space, offs_t offset);
uint8_t superfx_r_bank3(address_space *space, offs_t offset);
void    superfx_w_bank1(address_space *space, offs_t offset, uint8_t data);
void    superfx_w_bank2(address_space *space, offs_t offset, uint8_t data);
void    superfx_w_bank3(address_space *space, offs_t offset, uint8_t data);

/* ----- DSP-1 (snes_dsp1.cpp) ----- */

// Chip reset with the data ROM from region "addons" bytes 0-7FF, and the
// registration of its save-state items (once, at machine start).
void    dsp1_init(running_machine *machine);
void    dsp1_register_state(running_machine *machine);
// One data-register access (a read returns the byte delivered) and one
// status-port read.
uint8_t dsp1_port_step(bool is_read, uint8_t data);
uint8_t dsp1_status_read();

/* ----- SPC7110 (snes_spc7110.cpp) ----- */

// Registers 4800-4842 and the data ROM of banks D0-FF (address: the 24-bit
// address). The start needs cart_size; the clock start follows it on RTC carts.
void    spc7110_start(running_machine *machine);
void    spc7110_rtc_start(running_machine *machine);
uint8_t spc7110_reg_r(address_space *space, offs_t offset);
void    spc7110_reg_w(address_space *space, offs_t offset, uint8_t data);
uint8_t spc7110_bank_read(offs_t address);
void    spc7110_clock_update(int seconds);

/* ----- S-DD1 (snes_sdd1.cpp) ----- */

// sdd1_rom_r: banks C0-FF, offset = address - C00000. sdd1_dma_write: the
// chip's copy of a DMA channel's source and size (4300-437F).
struct sdd1_decomp;
void    sdd1_decomp_start(running_machine *machine);
void    sdd1_decompress(sdd1_decomp &d, uint32_t offset, uint32_t length, uint8_t *out);
uint8_t sdd1_rom_r(offs_t offset);
uint8_t sdd1_register_read(address_space *space, offs_t addr);
void    sdd1_register_write(offs_t addr, uint8_t data);
void    sdd1_dma_write(offs_t addr, uint8_t data);

/* ----- OBC1 (snes_obc1.cpp) ----- */

// The object table being built lies in snes_ram 0000-1FFF (chip RAM).
struct obc1_state_t
{
	uint32_t offset;    // table base: 1800 or 1C00
	uint32_t address;   // selected object, 0-127
	uint32_t shift;     // its two extra bits' place in their byte
};
extern obc1_state_t obc1_state;

uint8_t obc1_port_read(offs_t offset);
void    obc1_port_write(offs_t offset, uint8_t data);
void    obc1_init(void);
void    obc1_register_state(running_machine *machine);

/* ----- S-RTC (snes_srtc.cpp) ----- */

enum { SRTC_IDLE = 0, SRTC_COMMAND, SRTC_READ, SRTC_WRITE };

struct rtc_state_t
{
	uint8_t  ram[13];   // digits: seconds, minutes, hours, day (units, tens), month, year - 1000, weekday
	uint32_t mode;      // SRTC_*
	int8_t   index;     // next digit; -1 before the first of a read
};
extern rtc_state_t rtc_state;

uint8_t srtc_port_read(running_machine *machine, offs_t offset);
void    srtc_port_write(offs_t offset, uint8_t data);
void    srtc_init(running_machine *machine);
void    srtc_register_state(running_machine *machine);

/* ----- C4 (snes_c4.cpp) ----- */

// C4 addresses 000-BFF are its RAM, 1F00-1FFF its registers; the space is
// the 5A22's, which transfers and graphics commands read.
struct c4_state_t
{
	uint8_t ram[0xc00];
	uint8_t reg[0x100];
};
extern c4_state_t c4;

uint8_t c4_read(offs_t address);
void    c4_write(address_space *space, offs_t address, uint8_t data);
void    c4_init(void);

/* ----- machine (src/drux/machine/snes.cpp) ----- */

void    snes_machine_start(running_machine *machine);
void    snes_machine_reset(running_machine *machine);
uint8_t snes_io_read(address_space *space, offs_t addr);
void    snes_io_write(address_space *space, offs_t addr, uint8_t data);
void    snes_superfx_irq(running_device *device, int state);
// Driver initialisations for a program ROM in region "user3" rather than a
// cartridge: a 20 MB image of the CPU space, mapped LoROM or HiROM.
void    snes_init_rom_lorom(running_machine *machine);
void    snes_init_rom_hirom(running_machine *machine);

/* ----- cartridge and controllers (snescart.cpp, snesctrl.cpp) ----- */

void snescart_init_ram(running_machine *machine);
void snescart_init_st_bios(running_machine *machine);
void snescart_machine_start(running_machine *machine);
void snescart_st_machine_start(running_machine *machine);
int  snescart_load(running_device *image);
int  snescart_load_st_slot(running_device *image);
int  snescart_load_bsx_base(running_device *image);
int  snescart_load_bsx_flash(running_device *image);

void     snes_console_machine_reset(running_machine *machine);
uint32_t snes_mouse_speed_field(const input_field_config *field, void *param);
uint32_t snes_superscope_offscreen_field(const input_field_config *field, void *param);

// The main slot's pieces, shared with the other cartridge loaders: the
// copier header's length (0 or 0x200), one candidate header's score (0-20)
// and the exit save of the battery RAM.
int  snescart_skip_copier_header(running_device *image, uint64_t length);
int  snescart_header_score(const uint8_t *buffer, uint32_t base);
void snescart_save_sram(running_machine *machine);
void snescart_save_st_sram(running_machine *machine);

// The machine's joypad-only controller routines, which the machine reset
// installs (the console reset replaces them with the readers of CTRLSEL).
void    snes_default_input_read(running_machine *machine);
uint8_t snes_default_port1_read(running_machine *machine);
uint8_t snes_default_port2_read(running_machine *machine);

/* ----- video (src/drux/video/snes.cpp) ----- */

void ppu_video_start(running_machine *machine);
uint32_t ppu_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- sound unit (src/drux/audio/snes_snd.*, src/emu/cpu/spc700) ----- */

void spc700_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info);
void spc_unit_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SNES spc_unit_get_info

uint8_t  spc_ram_r(running_device *device, offs_t offset);
void     spc_ram_w(running_device *device, offs_t offset, uint8_t data);
uint8_t  spc_io_r(running_device *device, offs_t offset);
void     spc_io_w(running_device *device, offs_t offset, uint8_t data);
uint8_t  spc_ipl_r(running_device *device, offs_t offset);
uint8_t  spc_ram_100_r(running_device *device, offs_t offset);
void     spc_ram_100_w(running_device *device, offs_t offset, uint8_t data);
uint8_t  spc_cpu_port_read(running_device *device, offs_t offset);
void     spc_cpu_port_write(running_device *device, offs_t offset, uint8_t data);
uint8_t *spc_ram_pointer(running_device *device);
