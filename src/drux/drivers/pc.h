// pc.h - the IBM PC family: the driver state shared by the PC and XT
// systems, the machine glue (src/drux/machine/pc.cpp), the keyboard latch
// (src/drux/machine/pcshare.cpp) and the video fragments the records use.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <cstdint>

struct pc_state
{
	DRIVER_STATE_ALLOC(pc_state)

	running_device *maincpu;
	running_device *pic8259;
	running_device *dma8237;
	running_device *pit8253;

	uint8_t refresh_request;      // DREQ0 flip-flop
	uint8_t pit_out1;
	int     active_dma_channel;   // whose DACK went low last
	uint8_t dma_page[2][4];       // set 0 for channels 0-3

	uint8_t speaker_data;         // port B bit 1
	uint8_t speaker_timer_input;  // OUT2

	int     portc_high_nibble;    // port B bit 3: which switch nibble port C shows
	int     keyboard_clear;       // port B bit 7
	uint8_t keyboard_clock_enable;// port B bit 6
	uint8_t portb_value;

	uint8_t keyboard_clock_line;
	uint8_t keyboard_data_line;
	uint8_t keyboard_shift_register;
	uint8_t keyboard_shift_enable;
};

inline pc_state *pc_get_state(running_machine *machine)
{
	return static_cast<pc_state *>(machine->driver_data);
}

/* ----- machine glue: src/drux/machine/pc.cpp ----- */

typedef void (*pc_keyb_int_func)(running_machine *machine, int state);
typedef void (*pc_irq_line_func)(running_machine *machine, int irq, int state);

// Flags bit 0: the AT keyboard type.
void pc_common_init(running_machine *machine, int flags, pc_keyb_int_func keyboard_interrupt,
                    pc_irq_line_func irq_line);
void pc_irq_line_w(running_machine *machine, int irq, int state);
void pc_keyb_irq1_w(running_machine *machine, int state);
void pc_speaker_set_data(running_machine *machine, int level);
void pc_speaker_set_timer_input(running_machine *machine, int level);
// The NMI mask as last written to port 0xA0 (bit 7 meaningful).
uint8_t pc_nmi_mask(running_machine *machine);

void pc_machine_start(running_machine *machine);
void pc_machine_reset(running_machine *machine);
void pc_frame_poll(running_device *device);
int32_t pc_irq_acknowledge(running_device *device, int32_t irqline);

// I/O handlers.
uint8_t pc_page_r(address_space *space, offs_t offset);
void pc_page_w(address_space *space, offs_t offset, uint8_t data);
void pc_nmi_enable_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc16_388_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16_388_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t pc_fdc_8_r(address_space *space, offs_t offset);
void pc_fdc_8_w(address_space *space, offs_t offset, uint8_t data);

// The Keytronic keyboard's clock and data outputs, as I/O writes of "maincpu".
void pc_kbd_clock_w(address_space *space, offs_t offset, uint8_t data);
void pc_kbd_data_w(address_space *space, offs_t offset, uint8_t data);

// 8237 lines.
void pc_dma_hrq_w(running_device *device, int state);
void pc_dma_eop_w(running_device *device, int state);
uint8_t pc_dma_mem_r(const address_space *space, offs_t offset);
void pc_dma_mem_w(const address_space *space, offs_t offset, uint8_t data);
void pc_dma_dack0_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t pc_dma_fdc_r(running_device *device, uint32_t offset);
void pc_dma_fdc_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t pc_dma_hdc_r(running_device *device, uint32_t offset);
void pc_dma_hdc_w(running_device *device, uint32_t offset, uint8_t data);
void pc_dack0_line_w(running_device *device, int state);
void pc_dack1_line_w(running_device *device, int state);
void pc_dack2_line_w(running_device *device, int state);
void pc_dack3_line_w(running_device *device, int state);

// 8253 outputs.
void pc_pit_out1_w(running_device *device, int state);
void pc_pit_out2_w(running_device *device, int state);

// 8255 records.
uint8_t pc_ppi_ff_r(running_device *device, uint32_t offset);
void pc_ppi_nop_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t pc5150_ppi_porta_r(running_device *device, uint32_t offset);
uint8_t pc5150_ppi_portc_r(running_device *device, uint32_t offset);
void pc5150_ppi_portb_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t pc_xt_ppi_porta_r(running_device *device, uint32_t offset);
uint8_t pc_xt_ppi_portc_r(running_device *device, uint32_t offset);
void pc_xt_ppi_portb_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t pc_kbd_ppi_porta_r(running_device *device, uint32_t offset);
void pc_kbd_ppi_portb_w(running_device *device, uint32_t offset, uint8_t data);

// 8259 and 8250 lines.
void pc_pic_int_w(running_device *device, int state);
void pc_com_irq4_w(running_device *device, int state);
void pc_com_irq3_w(running_device *device, int state);
void pc_com1_handshake_w(running_device *device, int data);
void pc_com2_handshake_w(running_device *device, int data);
void pc_com3_handshake_w(running_device *device, int data);
void pc_com4_handshake_w(running_device *device, int data);
void pc_ym3812_irq_handler(running_device *device, int irq);

// Floppy glue lines.
void pc_fdc_irq6_w(running_machine *machine, int state);
void pc_fdc_drq2_w(running_machine *machine, int state, int read_write);
running_device *pc_fdc_get_upd765(running_machine *machine);

// Driver inits of the PC file.
void ibm5150_driver_init(running_machine *machine);
void pccga_driver_init(running_machine *machine);

/* ----- keyboard latch: src/drux/machine/pcshare.cpp ----- */

void pc_keyb_init(running_machine *machine, int flags, pc_keyb_int_func interrupt);
int pc_keyb_data_r();
void pc_keyb_clear();
void pc_keyb_set_clock(int level);
void pc_keyb_poll();

/* ----- configurations (src/drux/drivers/pc.cpp) ----- */

extern const machine_config_token ibm5150_machine_config[];
extern const machine_config_token ibm5160_machine_config[];

/* ----- video fragments ----- */

extern const machine_config_token pcvideo_cga[];
