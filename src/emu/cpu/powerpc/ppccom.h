// ppccom.h - state and common services of the PowerPC cores: the state record
// the recompiler and the helpers share, init/reset/exit, the common
// information answers, the FPSCR result-class helper, and the special-purpose
// register, time-base and decrementer helpers.
//
// Helpers called from generated code take the state only; operands come in
// param0/param1 and a result goes to param1:
//
//   helper             param0               param1
//   ppccom_fprf_update FPR index            -
//   ppccom_mfspr       SPR number           result
//   ppccom_mtspr       SPR number           value
//   ppccom_mftb        268 (low) / 269      result
//
// Time base = (total cycles - tb_zero_cycles) / tb_clock_divider; the
// decrementer counts down at the same rate to dec_zero_cycles. The 601 has
// a real-time clock instead (divider 0): 128 ns ticks at 7.8125 MHz, read as
// RTCU (seconds, SPR 4, written at 20) and RTCL (nanoseconds in bits 7-29,
// SPR 5, written at 21; also the register table's TBL and TBH), and a
// decrementer stepping down by 128 per tick (SPR 22, read also at 6).
#pragma once

#include "emu/cpuintrf.h"
#include "emu/cpu/vtlb.h"
#include "emu/devjob.h"
#include "emu/logonce.h"
#include "emu/memory.h"

#include <cstdint>


#define PPC_CAP_OEA        0x01   // OEA: BATs, segments, decrementer
#define PPC_CAP_VEA        0x02
#define PPC_CAP_FPU        0x04
#define PPC_CAP_MISALIGNED 0x08
#define PPC_CAP_4XX        0x10   // 4xx embedded: DCRs, on-chip peripherals
#define PPC_CAP_603_MMU    0x20   // software-reloaded TLB, 128 fixed entries

// SPR numbers the common code names.
enum
{
	SPROEA_DSISR = 18, SPROEA_DAR = 19, SPROEA_DEC = 22, SPROEA_SDR1 = 25, SPROEA_SRR0 = 26, SPROEA_SRR1 = 27,
	SPRG0 = 272, SPR_PVR = 287, SPROEA_EAR = 282, SPROEA_IBAT0U = 528, SPROEA_DBAT3L = 543, SPROEA_DABR = 1013,
	SPR603_TBL_R = 268, SPR603_TBU_R = 269, SPR603_TBL_W = 284, SPR603_TBU_W = 285,
	SPR603_DMISS = 976, SPR603_DCMP = 977, SPR603_HASH1 = 978, SPR603_HASH2 = 979, SPR603_IMISS = 980,
	SPR603_ICMP = 981, SPR603_RPA = 982, SPR603_HID0 = 1008, SPR603_HID1 = 1009, SPR603_IABR = 1010,
	SPR4XX_TBHU = 972, SPR4XX_TBLU = 973, SPR4XX_ESR = 980, SPR4XX_EVPR = 982, SPR4XX_TSR = 984,
	SPR4XX_TCR = 986, SPR4XX_PIT = 987, SPR4XX_TBHI = 988, SPR4XX_TBLO = 989, SPR4XX_SRR2 = 990,
	SPR4XX_SRR3 = 991, SPR4XX_IAC1 = 1012, SPR4XX_DAC2 = 1015, SPR4XX_DCCR = 1018, SPR4XX_ICCR = 1019,
	SPR4XX_PBL1 = 1020, SPR4XX_PBU1 = 1021, SPR4XX_PBL2 = 1022, SPR4XX_PBU2 = 1023,
	SPR601_RTCU_R = 4, SPR601_RTCL_R = 5, SPR601_DEC_R = 6, SPR601_RTCU_W = 20, SPR601_RTCL_W = 21
};

#define PPC_MODEL_601 0x00010000

// DCR numbers read through the register table.
enum { DCR4XX_EXISR = 0x40, DCR4XX_EXIER = 0x42, DCR4XX_IOCR = 0xa0 };

// Register-table indexes.
enum
{
	PPC_PC = 1, PPC_R0, PPC_CR = PPC_R0 + 32, PPC_LR, PPC_CTR, PPC_XER, PPC_F0, PPC_FPSCR = PPC_F0 + 32, PPC_MSR,
	PPC_SRR0, PPC_SRR1, PPC_SPRG0, PPC_SDR1 = PPC_SPRG0 + 4, PPC_EXIER, PPC_EXISR, PPC_EVPR, PPC_IOCR, PPC_TBL,
	PPC_TBH, PPC_DEC
};
static_assert(PPC_CR == 34 && PPC_F0 == 38 && PPC_FPSCR == 70 && PPC_SDR1 == 78 && PPC_DEC == 85, "register indexes");

typedef int32_t (*ppc_irq_callback)(running_device *device, int32_t line);

struct ppc4xx_spu_state
{
	uint8_t     regs[9];
	uint8_t     txbuf;
	uint8_t     rxbuf;
	emu_timer * timer;
	uint8_t     rxbuffer[256];
	uint32_t    rxin;
	uint32_t    rxout;
	void (*tx_callback)(running_device *device, uint8_t data);
};

struct powerpc_state;

// A 4xx DMA channel's memory-to-memory transfer in slices on emulated time
// (its unit is a bus cycle: a transfer unit of 1, 2 or 4 bytes takes a read
// and a write, one of 16 bytes four of each).
struct ppc4xx_dma_channel
{
	devjob          job;
	powerpc_state * ppc;
	int32_t         n;
	char            tag[48];   // names the job's timer and state
};

struct ppc_config
{
	uint32_t bus_clock;   // Hz
};

struct powerpc_state
{
	uint32_t          pc;
	int32_t           icount;
	uint32_t          r[32];
	double            f[32];
	uint32_t          cr[8];
	uint32_t          xerso;
	uint32_t          fpscr;
	uint32_t          msr;
	uint32_t          sr[16];
	uint32_t          spr[1024];
	uint32_t          dcr[256];
	uint32_t          param0;
	uint32_t          param1;
	vtlb_state *      vtlb;
	uint32_t          model;
	uint8_t           caps;
	uint8_t           cache_line_bytes;
	uint32_t          tb_clock_divider;
	ppc4xx_spu_state  spu;
	ppc4xx_dma_channel dma[4];
	emu_timer *       fit_timer;
	emu_timer *       pit_timer;
	uint32_t          pit_reload;
	uint32_t          irqstate;
	uint32_t          mmu603_cmp;
	uint32_t          mmu603_hash[2];
	uint32_t          mmu603_r[4];
	ppc_irq_callback  irq_ack_callback;
	running_device *  device;
	address_space *   program;
	uint32_t          fetch_xor;
	uint32_t          irq_pending;   // bit 0 external, bit 1 decrementer
	uint32_t          bus_clock;
	uint32_t          core_clock;
	uint64_t          tb_zero_cycles;
	uint64_t          dec_zero_cycles;
	emu_timer *       dec_timer;
	log_once          logged;        // PPC_LOGGED_* causes already logged
	void *            drcdata;
};

// Warnings a guest can provoke, each given once per core.
enum : unsigned
{
	PPC_LOGGED_4XX_MMU, PPC_LOGGED_DMA_NO_TCE, PPC_LOGGED_DMA_CHAINING, PPC_LOGGED_DMA_FLYBY, PPC_LOGGED_DMA_HW_MEM,
	PPC_LOGGED_UNIMPLEMENTED, PPC_LOGGED_SPU_RX_OVERRUN
};

// A PowerPC device's context holds only the address of its state.
inline powerpc_state *ppc_get_state(running_device *device)
{
	return *static_cast<powerpc_state **>(cpu_get_context(device));
}

void ppccom_init(powerpc_state *ppc, uint32_t model, uint8_t caps, int tb_divider, running_device *device,
                 ppc_irq_callback irqcallback);
void ppccom_reset(powerpc_state *ppc);
void ppccom_exit(powerpc_state *ppc);

// ppc may be null for the static answers; unknown codes are left alone.
void ppccom_get_info(powerpc_state *ppc, uint32_t state, cpuinfo *info);
void ppccom_set_info(powerpc_state *ppc, uint32_t state, cpuinfo *info);

void ppccom_fprf_update(powerpc_state *ppc);

// Intention: bits 0-1 read/write/fetch, 4 user mode, 8 no side effects
// (debugger and front-end look-ups). Space 0 only; false when the access
// must fault. Page-table R/C bits and the 603 miss words are updated here.
// The 403GCX's TLB is not emulated: with relocation on it runs untranslated.
#define PPC_TRANSLATE_USER   4
#define PPC_TRANSLATE_DEBUG  8
bool ppccom_translate(powerpc_state *ppc, int space, int intention, uint32_t *address);
void ppccom_tlb_fill(powerpc_state *ppc);    // param0 address, param1 intention
void ppccom_tlbie(powerpc_state *ppc);       // param0 address
void ppccom_tlbia(powerpc_state *ppc);
void ppccom_tlb_flush(powerpc_state *ppc);
void ppccom_tlbl(powerpc_state *ppc);        // param0 address, param1 0 tlbld / 1 tlbli

void ppccom_mfspr(powerpc_state *ppc);
// True when mfspr (or mtspr, with write) of SPR n only reads (writes) spr[n].
bool ppccom_spr_is_plain(const powerpc_state *ppc, uint32_t n, bool write);
void ppccom_mtspr(powerpc_state *ppc);
void ppccom_mftb(powerpc_state *ppc);
uint64_t ppccom_timebase(powerpc_state *ppc);
uint32_t ppccom_decrementer(powerpc_state *ppc);
void ppccom_set_decrementer(powerpc_state *ppc, uint32_t value);

// 4xx on-chip peripherals: DCRs, interrupt controller, FIT/PIT, serial port
// (window 0x40000000-0x4000000F), DMA. Interrupt sources share EXISR's bits.
void ppccom_mfdcr(powerpc_state *ppc);    // param0 DCR, param1 result
void ppccom_mtdcr(powerpc_state *ppc);    // param0 DCR, param1 value
void ppc4xx_irq_line_set(powerpc_state *ppc, uint32_t bits, bool assert_);
void ppc4xx_fit_callback(running_machine *machine, void *ptr, int32_t param);
void ppc4xx_pit_callback(running_machine *machine, void *ptr, int32_t param);
void ppc4xx_spu_callback(running_machine *machine, void *ptr, int32_t param);
uint8_t ppc4xx_spu_read(powerpc_state *ppc, uint32_t offset);
void ppc4xx_spu_write(powerpc_state *ppc, uint32_t offset, uint8_t data);
// A received byte; with the ring full it is dropped and SPLS overrun set.
void ppc4xx_spu_receive(powerpc_state *ppc, uint8_t data);
void ppc4xx_spu_set_tx(powerpc_state *ppc, void (*callback)(running_device *device, uint8_t data));
// Starts a channel as DMACRn says: a memory-to-memory transfer runs on
// emulated time, its terminal count set once that time has passed.
void ppc4xx_dma_exec(powerpc_state *ppc, int channel);
// The same serial port seen from the bus and the host side of a 4xx device.
uint8_t ppc4xx_spu_r(address_space *space, offs_t offset);
void ppc4xx_spu_w(address_space *space, offs_t offset, uint8_t data);
void ppc4xx_spu_rx_data(running_device *device, uint8_t data);
void ppc4xx_spu_set_tx_callback(running_device *device, void (*callback)(running_device *device, uint8_t data));
// 4xx answers (5 input lines, a 32-bit bus of 31 address bits) before the common ones.
void ppc4xx_get_info(powerpc_state *ppc, uint32_t state, cpuinfo *info);
void ppc4xx_set_info(powerpc_state *ppc, uint32_t state, cpuinfo *info);
