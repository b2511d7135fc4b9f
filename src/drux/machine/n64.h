// n64.h - the N64's reality co-processor interfaces as the VR4300 and the
// RSP see them (SP, DP, MI, VI, AI, PI, RI, SI, the RDRAM registers), the
// PIF RAM with its controller protocol, and the machine start and reset.
//
//   04040000 SP   0 MEM_ADDR 1 DRAM_ADDR 2 RD_LEN 3 WR_LEN 4 STATUS (bit 2 DMA
//                 busy, bit 3 full) 5 DMA_FULL 6 DMA_BUSY 7 SEMAPHORE
//                 11 reads 0x88, 12 a counter; 04080000 the RSP's PC
//   04100000 DP   0 START 1 END 2 CURRENT 3 STATUS (the RDP's registers; bits
//                 5 and 6 read set while the last list's drawing time runs)
//   04300000 MI   0 MODE 1 VERSION 2 INTR 3 INTR_MASK
//   04400000 VI   0 STATUS .. 13 Y_SCALE; 4 CURRENT reads the scanline and a
//                 write acknowledges the VI interrupt
//   04500000 AI   0 DRAM_ADDR 1 LEN 2 CONTROL 3 STATUS 4 DACRATE 5 BITRATE
//   04600000 PI   0 DRAM_ADDR 1 CART_ADDR 2 RD_LEN 3 WR_LEN 4 STATUS (bit 0 DMA
//                 busy, bit 3 interrupt) 5-12 domains
//   04700000 RI   0-7 storage
//   04800000 SI   0 DRAM_ADDR 1 PIF_ADDR_RD64B 4 PIF_ADDR_WR64B 6 STATUS
//   1FC007C0 PIF RAM, 64 bytes
//
// MI interrupt bits: 0x01 SP, 0x02 SI, 0x04 AI, 0x08 VI, 0x10 PI, 0x20 DP;
// they drive input line 0 of the VR4300.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;
struct rsp_config;

enum : uint32_t
{
	MI_INTR_SP = 0x01,
	MI_INTR_SI = 0x02,
	MI_INTR_AI = 0x04,
	MI_INTR_VI = 0x08,
	MI_INTR_PI = 0x10,
	MI_INTR_DP = 0x20
};

// The video interface registers, read by the screen update.
struct n64_vi_regs
{
	uint32_t status, origin, width, intr, burst, v_sync, h_sync, leap, h_start, v_start, v_burst, x_scale,
	    y_scale;
	bool blank; // the computed picture size is empty
};
extern n64_vi_regs n64_vi;

// Host images: RDRAM 8 MB, DMEM and IMEM 4 KB each, in native 32-bit words.
extern uint32_t *rdram;
extern uint32_t *rsp_dmem;
extern uint32_t *rsp_imem;

void rcp_raise_interrupt(running_machine *machine, uint32_t bits);
void rcp_clear_interrupt(running_machine *machine, uint32_t bits);
void rcp_raise_dp_interrupt(running_machine *machine);
// The name the system driver uses for rcp_raise_interrupt.
inline void n64_raise_interrupt(running_machine *machine, uint32_t bits) { rcp_raise_interrupt(machine, bits); }

uint32_t n64_mi_intr();
uint32_t n64_mi_intr_mask();

// What the chips do not build, or a program does wrong, is logged once per
// cause and machine start: a program that repeats it fills no log.
enum n64_log_cause : int
{
	N64_LOG_SP_R, N64_LOG_SP_W, N64_LOG_DP_R, N64_LOG_DP_W, N64_LOG_MI_R, N64_LOG_MI_W, N64_LOG_VI_R,
	N64_LOG_VI_W, N64_LOG_AI_R, N64_LOG_AI_W, N64_LOG_PI_R, N64_LOG_PI_W, N64_LOG_RI_R, N64_LOG_RI_W,
	N64_LOG_RDRAM_R, N64_LOG_SI_W,
	N64_LOG_SP_DMA_RANGE, N64_LOG_VI_PING, N64_LOG_AI_RATE, N64_LOG_AI_UNDERFLOW,
	N64_LOG_SI_UNALIGNED, N64_LOG_PIF_BUTTONS, N64_LOG_PIF_EEPROM_READ, N64_LOG_PIF_EEPROM_WRITE,
	N64_LOG_PIF_OVERFLOW, N64_LOG_HANDLER, N64_LOG_PI_NESTED, N64_LOG_RDP_LOAD_TILE_SIZE, N64_LOG_RDP_KEY_CENTER,
	N64_LOG_RDP_LOAD_BLOCK, N64_LOG_RDP_LOAD_TLUT, N64_LOG_RDP_CI_SIZE, N64_LOG_RDP_TEXEL_FORMAT,
	N64_LOG_RDP_Z_SIZE, N64_LOG_RDP_BLEND_CYCLE, N64_LOG_RDP_BLEND_SIZE, N64_LOG_RDP_RECT_CYCLE,
	N64_LOG_VI_DEPTH, N64_LOG_RDP_INVALID, N64_LOG_CAUSES
};
static_assert(N64_LOG_CAUSES <= 64, "one bit per cause");
void n64_log_once(int cause, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Forgets what was logged (the machine start).
void n64_log_reset();

uint32_t n64_rdram_reg_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_rdram_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_sp_reg_r(running_device *device, offs_t offset, uint32_t mem_mask);
void n64_sp_reg_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_dp_reg_r(running_device *device, offs_t offset, uint32_t mem_mask);
void n64_dp_reg_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_mi_reg_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_mi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_vi_reg_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_vi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_ai_reg_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_ai_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_pi_reg_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_pi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_ri_reg_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_ri_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_si_reg_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_si_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
// IMEM as the VR4300 sees it: a store drops the RSP code compiled from the
// word it changes.
uint32_t n64_imem_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_imem_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t n64_pif_ram_r(address_space *space, offs_t offset, uint32_t mem_mask);
void n64_pif_ram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// The RSP's configuration: the DP and SP registers for its coprocessor 0 and
// its halt/break status routine.
extern const rsp_config n64_rsp_config;
void sp_status_from_rsp(running_device *device, uint32_t status);

void n64_machine_start(running_machine *machine);
void n64_machine_reset(running_machine *machine);

// The PIF's memories, for tests and the debugger.
uint8_t *n64_pif_ram();
uint8_t *n64_eeprom();
uint8_t *n64_mempak();
