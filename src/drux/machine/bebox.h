// bebox.h - the BeBox's interrupt controller, processor control and PC
// peripheral glue (machine/bebox.cpp), used by drivers/bebox.cpp.
#pragma once

#include "emu/devintrf.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>

// Collects the handlers by which the address maps and the devices reach one shared record, the
// global bebox. Interrupt sources arrive as bit numbers through bebox_set_irq_bit, are kept as a
// bit set beside one mask per processor, and are read, masked and acknowledged through the 64-bit
// register handlers. DMA works in steps: a DACK callback notes the channel, and the byte
// callbacks, which are given no channel, depend on that note to find the page.
class running_machine;
struct _voxa_file;

// The glue's state, shared by both processors; zero when the machine is
// created and kept across resets.
struct bebox_glue
{
	// Source 5 is mask 0x20 here, and 32 bits leave room for sources 0 to 31.
	uint32_t interrupts;            // source n at bit n
	// The index runs from 0 while the processors are counted from 1, so cpu_imask[1] belongs to
	// CPU 2.
	uint32_t cpu_imask[2];          // CPU 1, CPU 2
	uint32_t crossproc_interrupts;
	int      dma_channel;           // the channel of dma8237_1 whose DACK went low last
	// Page 0x12 with high page 0x80 is held as 0x8012. The first index is the controller, the
	// second its channel.
	uint16_t dma_offset[2][4];      // page (low byte) and high page, by controller and channel
	uint8_t  at_pages[16];
	bool     high_page_read_logged;
	// Source 5 has key 11 when raised and 10 when dropped. A state other than 0 or 1 would run
	// into the keys of the next source.
	log_once irq_said;              // a source raised or dropped: 2 x bit + state
	log_once line_said;             // BEBOX_SAID_*: the lines and masks of each CPU
	running_device *pic8259_master, *pic8259_slave, *dma8237_1, *dma8237_2;
};
// One instance serves the whole program, so two machines alive at once would share these bits.
extern bebox_glue bebox;

// The second argument is a bit number, not a mask: pass 5, not 0x20.
void bebox_set_irq_bit(running_machine *machine, int bit, int state);

uint64_t bebox_cpu0_imask_r(address_space *space, offs_t offset, uint64_t mem_mask);
uint64_t bebox_cpu1_imask_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bebox_cpu0_imask_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void bebox_cpu1_imask_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t bebox_interrupt_sources_r(address_space *space, offs_t offset, uint64_t mem_mask);
uint64_t bebox_crossproc_interrupts_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bebox_crossproc_interrupts_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void bebox_processor_resets_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t bebox_interrupt_ack_r(address_space *space, offs_t offset, uint64_t mem_mask);

uint64_t bebox_page_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bebox_page_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t bebox_80000480_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bebox_80000480_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
// This pair takes the device where its neighbours take the address space, so it has to be mapped
// as a device handler.
uint64_t bebox_dma8237_1_r(running_device *device, offs_t offset, uint64_t mem_mask);
void bebox_dma8237_1_w(running_device *device, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t bebox_800001F0_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bebox_800001F0_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t bebox_800003F0_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bebox_800003F0_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t bebox_flash_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bebox_flash_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t bebox_video_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bebox_video_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void cirrus_64be_42E8_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
uint64_t bb_slave_64be_r(address_space *space, offs_t offset, uint64_t mem_mask);
void bb_slave_64be_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);

// Device callbacks.
void bebox_pic8259_master_set_int_line(running_device *device, int state);
void bebox_dma_hrq_changed(running_device *device, int state);
void bebox_dma8237_out_eop(running_device *device, int state);
uint8_t bebox_dma_read_byte(const address_space *space, offs_t offset);
void bebox_dma_write_byte(const address_space *space, offs_t offset, uint8_t data);
uint8_t bebox_dma8237_fdc_dack_r(running_device *device, offs_t offset);
void bebox_dma8237_fdc_dack_w(running_device *device, offs_t offset, uint8_t data);
// The callback carries only the line state, hence one function per channel.
void bebox_dack0_w(running_device *device, int state);
void bebox_dack1_w(running_device *device, int state);
void bebox_dack2_w(running_device *device, int state);
void bebox_dack3_w(running_device *device, int state);
void bebox_ide_interrupt(running_device *device, int state);
void bebox_uart_transmit(running_device *device, int data);
void bebox_uart_handshake(running_device *device, int data);

void bebox_driver_init(running_machine *machine);
void bebox_machine_start(running_machine *machine);
void bebox_machine_reset(running_machine *machine);
void bebox_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
