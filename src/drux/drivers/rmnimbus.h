// rmnimbus.h - the RM Nimbus: the driver state shared by the record
// (drivers/rmnimbus.cpp), the machine and its debugger trace
// (machine/rmnimbus.cpp), the 80186 peripheral block and the peripherals
// (machine/rmnimbus_periph.cpp) and the video engine (video/rmnimbus.cpp).
//
// Every interrupt of the machine reaches the 80186's line 0 through
// external_int and the interrupt controller modelled here; the CPU core
// sees only the line and i186_irq_acknowledge.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;
struct running_device;

constexpr uint32_t NIMBUS_MAIN_CLOCK = 10000000;
constexpr uint32_t NIMBUS_IOU_CLOCK = 11059200;

constexpr int NIMBUS_SCREEN_WIDTH = 640;
constexpr int NIMBUS_SCREEN_HEIGHT = 250;
constexpr int NIMBUS_VIDEO_BYTES = NIMBUS_SCREEN_WIDTH * NIMBUS_SCREEN_HEIGHT;

constexpr int NIMBUS_KEYROWS = 11;
constexpr int NIMBUS_KEYBUF_SIZE = 32;

// INT0 vectors of the peripherals.
enum
{
	EXTERNAL_INT_DISK = 0x80,
	EXTERNAL_INT_MSM5205 = 0x84,
	EXTERNAL_INT_MOUSE_YU = 0x88,
	EXTERNAL_INT_MOUSE_YD = 0x89,
	EXTERNAL_INT_MOUSE_XL = 0x8A,
	EXTERNAL_INT_MOUSE_XR = 0x8B,
	EXTERNAL_INT_PC8031_8C = 0x8C,
	EXTERNAL_INT_PC8031_8E = 0x8E,
	EXTERNAL_INT_PC8031_8F = 0x8F,
	EXTERNAL_INT_Z80SIO = 0x9C
};

/* ----- the 80186 peripheral block ----- */

struct i186_timer_state
{
	uint16_t   control;
	uint16_t   maxA;
	uint16_t   maxB;
	uint16_t   count;
	emu_timer *int_timer;            // expiry: internal_timer_int
	emu_timer *time_timer;           // stopwatch, no callback
	uint8_t    time_timer_active;
	attotime   last_time;            // the last synchronisation
};

struct i186_dma_state
{
	uint32_t   source;               // 20-bit addresses
	uint32_t   dest;
	uint16_t   count;
	uint16_t   control;
	emu_timer *finish_timer;         // dma_timer_callback
};

struct i186_intr_state
{
	uint8_t  pending;                // the CPU's line 0 is asserted
	uint16_t ack_mask;               // the request bit the next acknowledge clears
	uint8_t  priority_mask;
	uint16_t in_service;
	uint16_t request;
	uint16_t status;                 // timers' interrupt status
	uint16_t poll_status;
	uint16_t timer;                  // controls: timer, DMA0/1, INT0-INT3
	uint16_t dma[2];
	uint16_t ext[4];
	uint8_t  ext_vector[2];          // INT0/INT1 vectors in cascade mode
};

struct i186_mem_state
{
	uint16_t UMCS, LMCS, PACS, MMCS, MPCS;
};

struct i186_state
{
	i186_timer_state timer[3];
	i186_dma_state   dma[2];
	i186_intr_state  intr;
	i186_mem_state   mem;
};

/* ----- the peripherals ----- */

struct nimbus_drives_state
{
	uint8_t reg400;                  // drive control
	uint8_t reg410_in;               // disk status
	uint8_t reg410_out;              // SCSI control
	uint8_t drq_ff;                  // SCSI data pending
	uint8_t int_ff;                  // recorded drives interrupt line
};

struct ipc_interface_state
{
	uint8_t ipc_in;                  // link_to_host: 8031 -> 80186
	uint8_t ipc_out;                 // link_to_iou: 80186 -> 8031
	uint8_t status_in;               // host_link_status
	uint8_t status_out;              // iou_link_status
};

struct keyboard_state
{
	uint8_t    keyrows[NIMBUS_KEYROWS];
	uint8_t    queue[NIMBUS_KEYBUF_SIZE];
	uint8_t    head;                 // write index
	uint8_t    tail;                 // read index
	emu_timer *keyscan_timer;
};

struct nimbus_mouse_state
{
	uint8_t    mouse_px, mouse_py;   // previous readings
	uint8_t    mouse_x, mouse_y;
	uint8_t    mouse_pc;
	uint8_t    mouse_pcx, mouse_pcy; // previous interrupt levels
	uint8_t    intstate_x, intstate_y;
	uint8_t    xdir, ydir;           // 0 none, 1 up, 2 down
	uint8_t    xc, yc;               // quadrature phases 0-3
	uint8_t    reg0a4;               // the mouse register
	emu_timer *mouse_timer;
};

/* ----- the video engine ----- */

struct nimbus_video_state
{
	uint8_t *video_mem;              // column by column: x * 250 + y
	uint16_t vidregs[24];            // register n at I/O 2n
	uint8_t  bpp;
	uint16_t pixel_mask;
	uint8_t  hs_count;               // scanline counter
	int      debug_video;
};

/* ----- the driver state ----- */

struct rmnimbus_state
{
	DRIVER_STATE_ALLOC(rmnimbus_state)

	running_device *maincpu;
	running_device *iocpu;
	running_device *fdc;             // "wd2793"
	running_device *scsibus;
	running_device *sio;             // "z80sio"
	running_device *eeprom;          // "er59256"
	running_device *ay8910;
	running_device *msm5205;

	// machine
	uint8_t  mcu_reg080;             // memory control
	uint16_t IOPorts[(0x80 - 0x32) / 2];
	int      debug_machine;          // bit 0 DMA breakpoint, bit 1 sub-BIOS trace

	i186_state i186;

	// peripherals
	uint8_t             iou_reg092;
	nimbus_drives_state nimbus_drives;
	ipc_interface_state ipc_interface;
	keyboard_state      keyboard;
	nimbus_mouse_state  nimbus_mouse;
	uint8_t             last_playmode;
	uint8_t             ay8910_a;    // last port-A byte
	int                 sio_int_state;

	// video
	nimbus_video_state video;
};

inline rmnimbus_state *nimbus_get_state(running_machine *machine)
{
	return static_cast<rmnimbus_state *>(machine->driver_data);
}

/* ----- machine (machine/rmnimbus.cpp) ----- */

void machine_start_nimbus(running_machine *machine);
void machine_reset_nimbus(running_machine *machine);
uint8_t mcu_r(address_space *space, offs_t offset);
void mcu_w(address_space *space, offs_t offset, uint8_t data);
uint16_t nimbus_io_r(address_space *space, offs_t offset, uint16_t mem_mask);
void nimbus_io_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// Maps the eight RAM banks for the memory-control value.
void nimbus_bank_memory(running_machine *machine);
// The sub-BIOS trace (debugger instruction hook).
int nimbus_sub_bios_hook(running_device *device, offs_t curpc);

/* ----- 80186 peripheral block (machine/rmnimbus_periph.cpp) ----- */

uint16_t i186_internal_port_r(address_space *space, offs_t offset, uint16_t mem_mask);
void i186_internal_port_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void external_int(running_machine *machine, uint16_t intno, uint8_t vector);
int32_t i186_irq_acknowledge(running_device *device, int32_t irqline);
void i186_reset_interrupt_controller(running_machine *machine);
void i186_update_irq(running_machine *machine);
void i186_timer_sync(running_machine *machine, int which);
// A new value of count, maxA, maxB or control; a negative one is not written.
void i186_timer_program(running_machine *machine, int which, int new_count, int new_maxA, int new_maxB,
                        int new_control);
// One DMA unit on the channel (the disk DRQ uses channel 1).
void i186_drq(running_machine *machine, int channel);
TIMER_CALLBACK(internal_timer_int);
TIMER_CALLBACK(dma_timer_callback);

/* ----- peripherals (machine/rmnimbus_periph.cpp) ----- */

uint8_t iou_r(address_space *space, offs_t offset);
void iou_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mouse_js_r(address_space *space, offs_t offset);
void mouse_js_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc8031_r(address_space *space, offs_t offset);
void pc8031_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sound_ay8910_r(address_space *space, offs_t offset);
void sound_ay8910_w(address_space *space, offs_t offset, uint8_t data);
uint8_t nimbus_disk_r(address_space *space, offs_t offset);
void nimbus_disk_w(address_space *space, offs_t offset, uint8_t data);
// the 8031 side
uint8_t pc8031_iou_r(address_space *space, offs_t offset);
void pc8031_iou_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc8031_port_r(address_space *space, offs_t offset);
void pc8031_port_w(address_space *space, offs_t offset, uint8_t data);

// device callbacks
int nimbus_fdc_dden_r(running_device *device);
void nimbus_fdc_intrq_w(running_device *device, int state);
void nimbus_fdc_drq_w(running_device *device, int state);
void nimbus_scsi_linechange(running_device *device, uint8_t line, uint8_t state);
void sio_interrupt(running_device *device, int state);
void sio_serial_transmit(running_device *device, int channel, uint8_t data);
int sio_serial_receive(running_device *device, int channel);
void nimbus_sound_ay8910_porta_w(running_device *device, uint32_t offset, uint8_t data);
void nimbus_sound_ay8910_portb_w(running_device *device, uint32_t offset, uint8_t data);
void nimbus_msm5205_vck(running_device *device);
TIMER_CALLBACK(keyscan_callback);
TIMER_CALLBACK(mouse_callback);

// The drives interrupt (WD2793 INTRQ and the SCSI interrupt).
void nimbus_drives_intrq(running_machine *machine, int state);

// Machine start: the keyboard and mouse timers.
void nimbus_periph_start(running_machine *machine);
// Machine reset, in the machine's order: IOU, disks, SCSI and keyboard
// (steps 1-3); the 8031 link and the EEPROM's defaults when it holds none
// (step 4); the mouse (step 5).
void nimbus_periph_reset_iou(running_machine *machine);
void nimbus_periph_reset_link(running_machine *machine);
void nimbus_periph_reset_mouse(running_machine *machine);

/* ----- video (video/rmnimbus.cpp) ----- */

uint16_t nimbus_video_io_r(address_space *space, offs_t offset, uint16_t mem_mask);
void nimbus_video_io_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void palette_init_nimbus(running_machine *machine, const uint8_t *color_prom);
void video_start_nimbus(running_machine *machine);
void video_reset_nimbus(running_machine *machine);
void video_eof_nimbus(running_machine *machine);
uint32_t video_update_nimbus(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
