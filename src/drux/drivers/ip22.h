// ip22.h - the Indy and Indigo2 (IP22 board): a big-endian MIPS III CPU with
// the memory controller (src/drux/machine/sgi.*), the Newport graphics
// (src/drux/video/newport.*) and the HPC3 peripheral controller with its
// PBUS devices (src/drux/machine/ip22.cpp).
//
// Physical map:
//   00000000-0007FFFF bank "bank1": main RAM after reset
//   08000000-0FFFFFFF main RAM, 128 MB (writes through ip22_write_ram)
//   1F0F0000-1F0F1FFF Newport REX3
//   1FA00000-1FA1FFFF memory controller
//   1FB80000-1FB8FFFF HPC3 PBUS DMA (channel = byte offset >> 13)
//   1FB90000-1FB9FFFF HPC3 HD/ENET: 0004 SCSI0DESC, 1004 SCSI0DMACTRL,
//                     4000 ENETR CBP, 4004 ENETR NBDP
//   1FBC0000-1FBC7FFF HPC3 HD0: WD33C93 address (0000, 4000) and data
//                     (0004, 4004) registers, bits 0-7 of the bus
//   1FBD8000-1FBD83FF HAL2 (registers only: 10 status, 20 revision,
//                     30 indirect address, 40-70 indirect data 0-3)
//   1FBD9000-1FBD93FF HPC3 PBUS4: 04, 0C, 14 stored
//   1FBD9800-1FBD9BFF HPC3 PBUS6: 04 parallel control, 08 parallel status,
//                     30/34/38 serial registers, 40/44 8042, 58 reads 20h,
//                     80-AC interrupt registers, B0-BC 8254
//   1FBE0000-1FBE04FF RTC, one register per word: 0-63 the clock block,
//                     64-127 user RAM or (Register A bit 4) the extended
//                     registers, 128-319 user RAM
//   1FC00000-1FC7FFFF PROM, region "user1"
//   20000000-27FFFFFF main RAM again
//
// Interrupts: CPU line 0 follows (int 80h AND int 84h) != 0, line 1
// (int 88h AND int 8Ch), re-evaluated on writes to 80h-A4h; a SCSI
// interrupt sets bit 1 of int 80h.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;
struct emu_timer;

constexpr uint32_t IP22_RAM_BYTES = 128u << 20;
constexpr uint32_t IP22_NVRAM_BYTES = 1024;   // user RAM, then extended RAM

// The RTC: the clock block, the extended registers 40h-5Fh, two RAMs.
struct ip22_rtc_state
{
	uint8_t clock[64];      // 0-9 time and alarms, 10-13 A-D, 14-63 RAM
	uint8_t ext[32];        // extended registers 40h-5Fh
	uint8_t user_ram[512];
	uint8_t ext_ram[512];
};

// Register numbers of the RTC.
enum : uint8_t
{
	RTC_SECONDS = 0, RTC_SECONDS_ALARM, RTC_MINUTES, RTC_MINUTES_ALARM, RTC_HOURS, RTC_HOURS_ALARM,
	RTC_DAY_OF_WEEK, RTC_DAY_OF_MONTH, RTC_MONTH, RTC_YEAR, RTC_REGISTER_A, RTC_REGISTER_B, RTC_REGISTER_C,
	RTC_REGISTER_D,
	RTC_EXT_MODEL = 0x40, RTC_EXT_SERIAL0 = 0x41, RTC_EXT_SERIAL5 = 0x46, RTC_EXT_CRC = 0x47, RTC_EXT_CENTURY = 0x48,
	RTC_EXT_DATE_ALARM = 0x49, RTC_EXT_CONTROL0 = 0x4a, RTC_EXT_CONTROL1 = 0x4b, RTC_EXT_SMI2 = 0x4e,
	RTC_EXT_SMI3 = 0x4f, RTC_EXT_RAM_LSB = 0x50, RTC_EXT_RAM_MSB = 0x51, RTC_EXT_RAM_DATA = 0x53,
	RTC_EXT_WRITE_COUNT = 0x5e
};

// The board, zero when a machine starts.
struct ip22_state
{
	static void *alloc(running_machine *machine);

	uint32_t *mainram;          // IP22_RAM_BYTES, host-order words
	ip22_rtc_state rtc;

	// HPC3
	uint32_t scsi0_desc, scsi0_dma_ctrl;
	uint32_t enetr_cbp, enetr_nbdp;
	uint32_t pbus4_unknown0, pbus4_int_ctrl, pbus4_unknown1;
	uint32_t pbus_dma_desc_ptr, pbus_dma_cur_ptr, pbus_dma_words_left, pbus_dma_next_ptr;
	uint8_t  pbus_dma_active;
	uint32_t hal2_iar, hal2_idr[4];
	uint32_t int_regs[12];      // PBUS6 80h-ACh

	uint8_t  dma_buffer[512];   // one SCSI DMA block

	running_device *maincpu, *pit, *lpt;
	emu_timer *timer, *pbus_dma_timer;
};

void ip22_write_ram(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

uint32_t hpc3_pbusdma_r(address_space *space, offs_t offset, uint32_t mem_mask);
void hpc3_pbusdma_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t hpc3_hd_enet_r(address_space *space, offs_t offset, uint32_t mem_mask);
void hpc3_hd_enet_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t hpc3_hd0_r(address_space *space, offs_t offset, uint32_t mem_mask);
void hpc3_hd0_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t hpc3_unkpbus0_r(address_space *space, offs_t offset, uint32_t mem_mask);
void hpc3_unkpbus0_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t hal2_r(address_space *space, offs_t offset, uint32_t mem_mask);
void hal2_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t hpc3_pbus4_r(address_space *space, offs_t offset, uint32_t mem_mask);
void hpc3_pbus4_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t hpc3_pbus6_r(address_space *space, offs_t offset, uint32_t mem_mask);
void hpc3_pbus6_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t rtc_r(address_space *space, offs_t offset, uint32_t mem_mask);
void rtc_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// The clock tick, once a frame: one second.
void ip22_vbl(running_device *device);
// The WD33C93's interrupt: on a raise, its pending DMA through SCSI0DESC.
void scsi_irq(running_machine *machine, int state);

void ip22_machine_start(running_machine *machine);
void ip22_machine_reset(running_machine *machine);
void ip22_nvram(running_machine *machine, struct _voxa_file *file, int read_or_write);
void init_ip225015(running_machine *machine);
