// n64.cpp - the N64's RCP interface registers, the AI's DMA FIFO, the PIF
// with its controller protocol, and the machine start and reset.
//
// The registers are one set per program run, as the chip set is one per
// machine; the reset clears the ones the chips clear. A DMA copies inside
// its register write, bounded by the memories it reaches, and keeps its
// unit busy for the transfer's emulated time; a CPU that starts another
// while the unit is busy waits until the first is done. No exception leaves
// a write handler: generated code calls them and cannot unwind.
#include "drux/machine/n64.h"

#include "drux/video/n64.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpu/rsp/rspcore.h"
#include "emu/cpu/rsp/rspdrc.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/sound/dmadac.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

uint32_t *rdram;
uint32_t *rsp_dmem;
uint32_t *rsp_imem;
n64_vi_regs n64_vi;

namespace {

constexpr uint32_t RDRAM_BYTES = 0x800000;

/* ----- register state ----- */

uint32_t mi_mode, mi_version, mi_intr, mi_intr_mask;

uint32_t sp_mem_addr, sp_dram_addr, sp_dma_length, sp_dma_count, sp_dma_skip, sp_semaphore;
uint32_t sp_counter; // SP register 12, counts from the program's start

struct ai_fifo_entry
{
	uint32_t address, length;
};
uint32_t ai_dram_addr, ai_len, ai_control, ai_status, ai_dacrate, ai_bitrate;
ai_fifo_entry ai_fifo[2];
int ai_fifo_wpos, ai_fifo_rpos, ai_fifo_num;
emu_timer *audio_timer;
running_device *ai_dac[2];

uint32_t pi_dram_addr, pi_cart_addr, pi_rd_len, pi_wr_len;
uint32_t pi_dom[8]; // DOM1 LAT PWD PGS RLS, DOM2 LAT PWD PGS RLS
bool pi_first_dma = true;

uint32_t ri_regs[8];
uint32_t rdram_regs[10];

uint32_t si_dram_addr, si_pif_addr, si_pif_addr_rd64b, si_pif_addr_wr64b, si_status;

uint8_t pif_ram[64];
uint8_t pif_cmd[64];
uint8_t eeprom[512];
uint8_t mempak[0x8000];

enum : uint32_t
{
	AI_STATUS_FULL = 0x80000001,
	AI_STATUS_BUSY = 0x40000000
};

// One period of the 48,681,812 Hz audio clock, truncated.
constexpr attoseconds_t AI_CLOCK_PERIOD = 20541552561LL;
constexpr double AI_CLOCK = 48681812.0;

running_device *maincpu_of(running_machine *machine) { return machine_find_device(machine, "maincpu"); }
running_device *rsp_of(running_machine *machine) { return machine_find_device(machine, "rsp"); }

uint32_t pc_of(running_device *cpu)
{
	return cpu != nullptr ? uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
}
uint32_t space_pc(address_space *space) { return pc_of(space->device); }

uint32_t rsp_reg(running_device *rsp, int reg) { return uint32_t(device_get_info_int(rsp, CPUINFO_REGISTER + reg)); }
void rsp_set_reg(running_device *rsp, int reg, uint32_t value) { cpu_write_register(rsp, CPUINFO_REGISTER + reg, value); }

log_once logged_causes;

attotime now_of(running_machine *machine) { return scheduler_current_cpu_time(machine, timer_current_time(machine)); }

bool dma_busy(running_machine *machine, attotime busy_until) { return attotime_compare(busy_until, now_of(machine)) > 0; }

// A transfer of the given time on a unit busy until busy_until: the CPU that
// asks while the unit is busy waits for it, and the unit is then busy for
// the new transfer. Returns the transfer's end.
attotime dma_schedule(running_machine *machine, attotime &busy_until, attotime duration)
{
	const attotime now = now_of(machine);
	attotime start = now;
	if (attotime_compare(busy_until, now) > 0)
	{
		if (running_device *cpu = machine->cpuexec_data->executing_cpu)
			cpu_wait_for_time(cpu, attotime_subtract(busy_until, now));
		start = busy_until;
	}
	busy_until = attotime_add(start, duration);
	return busy_until;
}

// The body of a write handler, run so that no exception leaves it: what a
// model below still throws is logged and the write ends there.
template <typename F> void guarded_write(F &&write)
{
	try
	{
		write();
	}
	catch (const emu_fatalerror &e)
	{
		n64_log_once(N64_LOG_HANDLER, "N64: register write abandoned: %s", e.text());
	}
	catch (const std::exception &e)
	{
		n64_log_once(N64_LOG_HANDLER, "N64: register write abandoned: %s\n", e.what());
	}
}

} // namespace

void n64_log_once(int cause, const char *format, ...)
{
	if (!log_once_first(logged_causes, unsigned(cause)))
		return;
	va_list args;
	va_start(args, format);
	vlogerror(format, args);
	va_end(args);
}

void n64_log_reset() { logged_causes = log_once{}; }

/* ----- interrupts ----- */

void rcp_raise_interrupt(running_machine *machine, uint32_t bits)
{
	if ((mi_intr_mask & bits) == 0)
		return;
	mi_intr |= bits;
	cpu_queue_input_line(maincpu_of(machine), INPUT_LINE_IRQ0, ASSERT_LINE);
}

void rcp_clear_interrupt(running_machine *machine, uint32_t bits)
{
	mi_intr &= ~bits;
	cpu_queue_input_line(maincpu_of(machine), INPUT_LINE_IRQ0, CLEAR_LINE);
}

void rcp_raise_dp_interrupt(running_machine *machine) { rcp_raise_interrupt(machine, MI_INTR_DP); }

uint32_t n64_mi_intr() { return mi_intr; }
uint32_t n64_mi_intr_mask() { return mi_intr_mask; }

void sp_status_from_rsp(running_device *device, uint32_t status)
{
	if (status & 1)
	{
		cpu_queue_input_line(device, HALT_LINE, ASSERT_LINE);
		rsp_set_reg(device, RSP_SR, rsp_reg(device, RSP_SR) | 1);
	}
	if (status & 2)
	{
		const uint32_t sr = rsp_reg(device, RSP_SR) | 2;
		rsp_set_reg(device, RSP_SR, sr);
		if (sr & 0x40)
			rcp_raise_interrupt(device->machine, MI_INTR_SP);
	}
}

/* ----- SP ----- */

namespace {

// SP DMA moves 8 bytes a cycle of the 62.5 MHz RCP clock.
constexpr attoseconds_t SP_DMA_BYTE_TIME = ATTOSECONDS_PER_SECOND / 62500000 / 8;
attotime sp_busy_until;

// Copies count + 1 rows between RDRAM and DMEM or IMEM, word by word (both
// sides are word-aligned and rows are multiples of 8 bytes). Bytes of the
// SP side wrap inside their 4 KB memory; RDRAM words above 8 MB read 0 and
// take no writes. The unit is busy for the rows' time; IMEM words that
// change drop the RSP code compiled from them.
void sp_dma(running_device *rsp, bool to_rdram)
{
	if (sp_dma_length == 0)
		return;
	uint32_t length = ((sp_dma_length + 1) + 7) & ~7u;
	sp_mem_addr &= ~3u;
	sp_dram_addr &= ~7u;
	if ((sp_mem_addr & 0xfff) + length > 0x1000)
	{
		n64_log_once(N64_LOG_SP_DMA_RANGE, "sp_dma: dma out of memory area: %08X, %08X\n", sp_mem_addr, length);
		length = 0x1000 - (sp_mem_addr & 0xfff);
	}
	const uint32_t rows = sp_dma_count + 1;
	dma_schedule(rsp->machine, sp_busy_until, attotime{0, SP_DMA_BYTE_TIME * attoseconds_t(rows * length)});
	uint32_t imem_first = 0x400, imem_last = 0; // changed IMEM words
	for (uint32_t row = 0; row < rows; row++)
	{
		const bool imem = sp_mem_addr & 0x1000;
		uint32_t *sp = imem ? rsp_imem : rsp_dmem;
		const uint32_t sp_word = (sp_mem_addr & 0xffc) >> 2;
		const uint32_t dram_word = (sp_dram_addr & ~3u) >> 2;
		for (uint32_t j = 0; j < length / 4; j++)
		{
			uint32_t &w = sp[(sp_word + j) & 0x3ff];
			const uint32_t d = dram_word + j;
			if (to_rdram)
			{
				if (d < RDRAM_BYTES / 4)
					rdram[d] = w;
			}
			else
			{
				const uint32_t v = d < RDRAM_BYTES / 4 ? rdram[d] : 0;
				if (imem && v != w)
				{
					imem_first = std::min(imem_first, (sp_word + j) & 0x3ff);
					imem_last = std::max(imem_last, (sp_word + j) & 0x3ff);
				}
				w = v;
			}
		}
		if (to_rdram)
		{
			sp_dram_addr += length + sp_dma_skip;
			sp_mem_addr += length;
		}
		else
		{
			sp_mem_addr += length + sp_dma_skip;
			sp_dram_addr += length;
		}
	}
	if (imem_first <= imem_last)
		rspdrc_invalidate_imem(rsp, 4 * imem_first, 4 * (imem_last - imem_first + 1));
}

void sp_set_dma_fields(uint32_t data)
{
	sp_dma_length = data & 0xfff;
	sp_dma_count = (data >> 12) & 0xff;
	sp_dma_skip = data >> 20;
}

void sp_status_write(running_device *rsp, uint32_t data)
{
	const uint32_t oldstatus = rsp_reg(rsp, RSP_SR);
	uint32_t newstatus = oldstatus;
	if (data & 0x01)
	{
		cpu_queue_input_line(rsp, HALT_LINE, CLEAR_LINE);
		newstatus &= ~1u;
	}
	if (data & 0x02)
	{
		cpu_queue_input_line(rsp, HALT_LINE, ASSERT_LINE);
		newstatus |= 1;
	}
	if (data & 0x04)
		newstatus &= ~2u;
	if (data & 0x08)
		rcp_clear_interrupt(rsp->machine, MI_INTR_SP);
	if (data & 0x10)
		rcp_raise_interrupt(rsp->machine, MI_INTR_SP);
	if (data & 0x20)
		newstatus &= ~0x20u;
	if (data & 0x40)
	{
		newstatus |= 0x20;
		if ((oldstatus & 3) == 0)
			rsp_set_reg(rsp, RSP_STEPCNT, 1);
	}
	// (clear, set) pairs for interrupt-on-break and signals 0-7
	for (int i = 0; i < 9; i++)
	{
		if (data & (0x80u << (2 * i)))
			newstatus &= ~(0x40u << i);
		if (data & (0x100u << (2 * i)))
			newstatus |= 0x40u << i;
	}
	rsp_set_reg(rsp, RSP_SR, newstatus);
}

} // namespace

uint32_t n64_sp_reg_r(running_device *device, offs_t offset, uint32_t mem_mask)
{
	switch (offset)
	{
		case 0: return sp_mem_addr;
		case 1: return sp_dram_addr;
		case 2: return (sp_dma_skip << 20) | (sp_dma_count << 12) | sp_dma_length;
		case 4: return rsp_reg(device, RSP_SR) | (dma_busy(device->machine, sp_busy_until) ? 0x4 : 0);
		case 5: return 0;
		case 6: return dma_busy(device->machine, sp_busy_until) ? 1 : 0;
		case 7:
			if (sp_semaphore)
				return 1;
			sp_semaphore = 1;
			return 0;
		case 8: case 9: case 10: case 13: case 14: case 15: return 0;
		case 11: return 0x88;
		case 12: return ++sp_counter;
		case 0x10000: return rsp_reg(device, RSP_PC) & 0xfff;
		default:
			n64_log_once(N64_LOG_SP_R, "sp_reg_r: %08X, %08X at %08X\n", offset, mem_mask, pc_of(device));
			return 0;
	}
}

namespace {

void sp_reg_write(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if ((offset & 0x10000) == 0)
	{
		switch (offset & 0xffff)
		{
			case 0: sp_mem_addr = data; return;
			case 1: sp_dram_addr = data & 0xffffff; return;
			case 2: sp_set_dma_fields(data); sp_dma(device, false); return;
			case 3: sp_set_dma_fields(data); sp_dma(device, true); return;
			case 4: sp_status_write(device, data); return;
			case 7:
				if (data == 0)
					sp_semaphore = 0;
				return;
			default: break;
		}
	}
	else if (offset == 0x10000)
	{
		if (rsp_reg(device, RSP_NEXTPC) == 0xffffffff)
			rsp_set_reg(device, RSP_PC, (data & 0xfff) | 0x1000);
		else
			rsp_set_reg(device, RSP_NEXTPC, (data & 0xfff) | 0x1000);
		return;
	}
	n64_log_once(N64_LOG_SP_W, "sp_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, pc_of(device));
}

} // namespace

void n64_sp_reg_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	guarded_write([&] { sp_reg_write(device, offset, data, mem_mask); });
}

/* ----- DP ----- */

namespace {

// The RDP's commands take their cycles of the 62.5 MHz RCP clock; a list
// handed over while the last one is being drawn holds the CPU that hands it.
constexpr attoseconds_t RCP_CYCLE = ATTOSECONDS_PER_SECOND / 62500000;
constexpr uint32_t DP_STATUS_BUSY = 0x60; // pipe and command buffer busy
attotime dp_busy_until;

} // namespace

uint32_t n64_dp_reg_r(running_device *device, offs_t offset, uint32_t mem_mask)
{
	const N64::RDP::Processor *rdp = n64_rdp(device->machine);
	switch (offset)
	{
		case 0: return rdp->m_start;
		case 1: return rdp->m_end;
		case 2: return rdp->m_current;
		case 3: return rdp->m_status | (dma_busy(device->machine, dp_busy_until) ? DP_STATUS_BUSY : 0);
		default:
			n64_log_once(N64_LOG_DP_R, "dp_reg_r: %08X, %08X at %08X\n", offset, mem_mask, pc_of(device));
			return 0;
	}
}

namespace {

void dp_reg_write(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	N64::RDP::Processor *rdp = n64_rdp(device->machine);
	switch (offset)
	{
		case 0:
			rdp->m_start = rdp->m_current = data;
			break;
		case 1:
		{
			rdp->m_end = data;
			rdp->ExecuteCommandList();
			const uint32_t cycles = uint32_t(std::min<uint64_t>(rdp->m_work_cycles, UINT32_MAX));
			rdp->m_work_cycles = 0;
			dma_schedule(device->machine, dp_busy_until, attotime_multiply(attotime{0, RCP_CYCLE}, cycles));
			break;
		}
		case 3:
			for (int bit = 0; bit < 3; bit++)
			{
				if (data & (1u << (2 * bit)))
					rdp->m_status &= ~(1u << bit);
				if (data & (2u << (2 * bit)))
					rdp->m_status |= 1u << bit;
			}
			break;
		default:
			n64_log_once(N64_LOG_DP_W, "dp_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, pc_of(device));
			break;
	}
}

} // namespace

void n64_dp_reg_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	guarded_write([&] { dp_reg_write(device, offset, data, mem_mask); });
}

namespace {

uint32_t rsp_sp_reg_r(running_device *device, int reg, uint32_t mask) { return n64_sp_reg_r(device, offs_t(reg), mask); }
void rsp_sp_reg_w(running_device *device, int reg, uint32_t data, uint32_t mask)
{
	n64_sp_reg_w(device, offs_t(reg), data, mask);
}
uint32_t rsp_dp_reg_r(running_device *device, int reg, uint32_t mask) { return n64_dp_reg_r(device, offs_t(reg), mask); }
void rsp_dp_reg_w(running_device *device, int reg, uint32_t data, uint32_t mask)
{
	n64_dp_reg_w(device, offs_t(reg), data, mask);
}

} // namespace

const rsp_config n64_rsp_config = {rsp_dp_reg_r, rsp_dp_reg_w, rsp_sp_reg_r, rsp_sp_reg_w, sp_status_from_rsp};

/* ----- MI ----- */

uint32_t n64_mi_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	switch (offset)
	{
		case 0: return mi_mode;
		case 1: return mi_version;
		case 2: return mi_intr;
		case 3: return mi_intr_mask;
		default:
			n64_log_once(N64_LOG_MI_R, "mi_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
			return 0;
	}
}

namespace {

void mi_reg_write(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	switch (offset)
	{
		case 0:
			if (data & 0x0080) mi_mode &= ~0x80u;
			if (data & 0x0100) mi_mode |= 0x80;
			if (data & 0x0200) mi_mode &= ~0x100u;
			if (data & 0x0400) mi_mode |= 0x100;
			if (data & 0x1000) mi_mode &= ~0x200u;
			if (data & 0x2000) mi_mode |= 0x200;
			if (data & 0x0800)
				rcp_clear_interrupt(space->machine, MI_INTR_DP);
			break;
		case 1:
			mi_version = data;
			break;
		case 3:
			for (int bit = 0; bit < 6; bit++)
			{
				if (data & (1u << (2 * bit)))
					mi_intr_mask &= ~(1u << bit);
				if (data & (2u << (2 * bit)))
					mi_intr_mask |= 1u << bit;
			}
			break;
		default:
			n64_log_once(N64_LOG_MI_W, "mi_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
			break;
	}
}

} // namespace

void n64_mi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	guarded_write([&] { mi_reg_write(space, offset, data, mem_mask); });
}

/* ----- VI ----- */

namespace {

void vi_update_screen_size(running_machine *machine)
{
	uint32_t width = uint32_t(int32_t(n64_vi.h_start & 0x3ff) - int32_t((n64_vi.h_start >> 16) & 0x3ff)) *
	                 (n64_vi.x_scale & 0xfff);
	width >>= 10;
	uint32_t height = uint32_t(int32_t((n64_vi.v_start & 0x3ff) >> 1) - int32_t((n64_vi.v_start >> 17) & 0x1ff)) *
	                  (n64_vi.y_scale & 0xfff);
	height >>= 10;
	if (width == 0 || height == 0)
	{
		n64_vi.blank = true;
		return;
	}
	n64_vi.blank = false;
	width = std::min<uint32_t>(width, 640);
	height = std::min<uint32_t>(height, 480);
	n64_rdp(machine)->m_misc_state.m_fb_height = height;
	running_device *screen = machine->primary_screen;
	if (screen == nullptr)
		return;
	rectangle visarea = *video_screen_get_visible_area(screen);
	if (visarea.max_x == int32_t(width) - 1 && visarea.max_y == int32_t(height) - 1 &&
	    video_screen_get_width(screen) == int32_t(width))
		return; // a program that rewrites the registers changes nothing
	visarea.max_x = int32_t(width) - 1;
	visarea.max_y = int32_t(height) - 1;
	video_screen_configure(screen, int32_t(width), 525, &visarea,
	                       video_screen_get_frame_period(screen).attoseconds);
}

} // namespace

uint32_t n64_vi_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	switch (offset)
	{
		case 0: return n64_vi.status;
		case 1: return n64_vi.origin;
		case 2: return n64_vi.width;
		case 3: return n64_vi.intr;
		case 4: return uint32_t(video_screen_get_vpos(space->machine->primary_screen));
		case 5: return n64_vi.burst;
		case 6: return n64_vi.v_sync;
		case 7: return n64_vi.h_sync;
		case 8: return n64_vi.leap;
		case 9: return n64_vi.h_start;
		case 10: return n64_vi.v_start;
		case 11: return n64_vi.v_burst;
		case 12: return n64_vi.x_scale;
		case 13: return n64_vi.y_scale;
		default:
			n64_log_once(N64_LOG_VI_R, "vi_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
			return 0;
	}
}

namespace {

void vi_reg_write(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: n64_vi.status = data; vi_update_screen_size(machine); break;
		case 1: n64_vi.origin = data & 0xffffff; break;
		case 2:
			if (data != 0 && data != n64_vi.width)
				vi_update_screen_size(machine);
			n64_vi.width = data;
			n64_rdp(machine)->m_misc_state.m_fb_width = data;
			break;
		case 3: n64_vi.intr = data; break;
		case 4: rcp_clear_interrupt(machine, MI_INTR_VI); break;
		case 5: n64_vi.burst = data; break;
		case 6: n64_vi.v_sync = data; break;
		case 7: n64_vi.h_sync = data; break;
		case 8: n64_vi.leap = data; break;
		case 9: n64_vi.h_start = data; vi_update_screen_size(machine); break;
		case 10: n64_vi.v_start = data; vi_update_screen_size(machine); break;
		case 11: n64_vi.v_burst = data; break;
		case 12: n64_vi.x_scale = data; vi_update_screen_size(machine); break;
		case 13: n64_vi.y_scale = data; vi_update_screen_size(machine); break;
		case 17: n64_log_once(N64_LOG_VI_PING, "E Ping: %08x\n", data); break;
		default:
			n64_log_once(N64_LOG_VI_W, "vi_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
			break;
	}
}

} // namespace

void n64_vi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	guarded_write([&] { vi_reg_write(space, offset, data, mem_mask); });
}

/* ----- AI ----- */

namespace {

// Samples of a DMA reaching past RDRAM are played from here, zero-filled.
int16_t ai_edge_buffer[0x20000 + 2];

void ai_dma_start(running_machine *)
{
	const ai_fifo_entry &entry = ai_fifo[ai_fifo_rpos];
	const uint32_t start = entry.address & ~1u;
	const uint32_t frames = entry.length / 4;
	// dac2's frames begin one frame in, so the transfer reads 2 x frames + 1
	// samples.
	const uint32_t bytes = 2 * (2 * frames + 1);
	const int16_t *source;
	if (start + bytes <= RDRAM_BYTES)
		source = reinterpret_cast<const int16_t *>(reinterpret_cast<const uint8_t *>(rdram) + start);
	else
	{
		std::memset(ai_edge_buffer, 0, sizeof(ai_edge_buffer));
		if (start < RDRAM_BYTES)
			std::memcpy(ai_edge_buffer, reinterpret_cast<const uint8_t *>(rdram) + start,
			            std::min<size_t>(RDRAM_BYTES - start, sizeof(ai_edge_buffer)));
		source = ai_edge_buffer;
	}
	if (frames > 0)
		dmadac_transfer(ai_dac, 2, 2, 2, int(frames), source);
	ai_status |= AI_STATUS_BUSY;
	timer_arm_once(audio_timer, attotime_multiply(attotime{0, AI_CLOCK_PERIOD}, (ai_dacrate + 1) * frames), 0);
}

// Every push counts, also one into a full FIFO that overwrites an entry
// still queued: the AI then plays as many buffers as were pushed, from its
// two slots in turn. The count stops at 2^30 so that a program pushing in
// an endless loop cannot overflow it; the stop shows only after a billion
// pushes, and then only when as many buffers have played.
constexpr int AI_FIFO_COUNT_MOST = 1 << 30;

void audio_fifo_push(running_machine *machine, uint32_t address, uint32_t length)
{
	if (ai_fifo_num >= 2)
		channel_printf_debug("audio_fifo_push: tried to push to full DMA FIFO!!!\n");
	ai_fifo[ai_fifo_wpos] = {address, length};
	if (ai_fifo_num < AI_FIFO_COUNT_MOST)
		ai_fifo_num++;
	ai_fifo_wpos = (ai_fifo_wpos + 1) & 1;
	if (ai_fifo_num > 1)
		ai_status |= AI_STATUS_FULL;
	if ((ai_status & AI_STATUS_BUSY) == 0)
	{
		rcp_raise_interrupt(machine, MI_INTR_AI);
		ai_dma_start(machine);
	}
}

TIMER_CALLBACK(audio_timer_callback)
{
	if (ai_fifo_num <= 0)
	{
		// nothing was playing (a state saved or a reset between): idle
		n64_log_once(N64_LOG_AI_UNDERFLOW, "audio_fifo_pop: FIFO underflow!\n");
		ai_fifo_num = 0;
		ai_status &= ~(AI_STATUS_BUSY | AI_STATUS_FULL);
		return;
	}
	ai_fifo_num--;
	ai_fifo_rpos = (ai_fifo_rpos + 1) & 1;
	if (ai_fifo_num <= 1)
		ai_status &= ~AI_STATUS_FULL;
	rcp_raise_interrupt(machine, MI_INTR_AI);
	if (ai_fifo_num > 0)
		ai_dma_start(machine);
	else
		ai_status &= ~AI_STATUS_BUSY;
}

} // namespace

uint32_t n64_ai_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	switch (offset)
	{
		case 1:
		{
			if (ai_status & AI_STATUS_FULL)
				return ai_len;
			if ((ai_status & AI_STATUS_BUSY) == 0)
				return 0;
			const attotime expire = timer_get_expire_time(audio_timer);
			const double remaining =
			    attotime_compare(expire, attotime_never) == 0
			        ? 1e9
			        : attotime_to_double(attotime_subtract(expire, timer_current_time(space->machine)));
			return uint32_t(uint64_t(int64_t(remaining * AI_CLOCK / double(ai_dacrate + 1))) * 4);
		}
		case 3: return ai_status;
		default:
			n64_log_once(N64_LOG_AI_R, "ai_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
			return 0;
	}
}

namespace {

void ai_reg_write(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: ai_dram_addr = data & 0xffffff; break;
		case 1:
			ai_len = data & 0x3ffff;
			audio_fifo_push(machine, ai_dram_addr, ai_len);
			break;
		case 2: ai_control = data; break;
		case 3: rcp_clear_interrupt(machine, MI_INTR_AI); break;
		case 4:
		{
			ai_dacrate = data & 0x3fff;
			const double frequency = AI_CLOCK / double(ai_dacrate + 1);
			dmadac_set_frequency(ai_dac, 2, frequency);
			n64_log_once(N64_LOG_AI_RATE, "frequency: %f\n", frequency);
			dmadac_enable(ai_dac, 2, 1);
			break;
		}
		case 5: ai_bitrate = data & 0xf; break;
		default:
			n64_log_once(N64_LOG_AI_W, "ai_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
			break;
	}
}

} // namespace

void n64_ai_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	guarded_write([&] { ai_reg_write(space, offset, data, mem_mask); });
}

/* ----- PI ----- */

namespace {

// A cartridge DMA moves about 5 MB a second (a ROM at the usual domain-1
// timing).
constexpr attoseconds_t PI_DMA_BYTE_TIME = ATTOSECONDS_PER_SECOND / 5000000;
// A transfer copies at most its first 64 MB, the largest cartridge: the
// length registers take up to 4 GB, which would hold the emulation for over
// 20 seconds in one register write (5 ns a byte where the bus holds
// nothing), while 64 MB take under half a second. A longer transfer is
// charged its whole time and its registers advance past its whole length.
constexpr uint32_t PI_COPY_MOST = 0x4000000;
attotime pi_busy_until;
emu_timer *pi_timer;
bool pi_copying; // a DMA is copying: a DMA its bytes would start is dropped

TIMER_CALLBACK(pi_dma_done_callback) { rcp_raise_interrupt(machine, MI_INTR_PI); }

// The DMA's bytes take their time; its interrupt comes at the end.
void pi_dma_schedule(running_machine *machine, uint32_t bytes)
{
	const attotime end = dma_schedule(machine, pi_busy_until, attotime_multiply(attotime{0, PI_DMA_BYTE_TIME}, bytes));
	timer_arm_once(pi_timer, attotime_subtract(end, timer_current_time(machine)), 0);
}

// n bytes one at a time through the program space, from the address in
// from_reg on to the one in to_reg & 1FFFFFFFh on; both registers then
// point past them. The RCP's registers, DMEM and IMEM are reached as the
// CPU reaches them.
void pi_dma(address_space *space, uint32_t &from_reg, uint32_t &to_reg, uint32_t n)
{
	const uint32_t from = from_reg, to = to_reg;
	{
		struct copying
		{
			copying() { pi_copying = true; }
			~copying() { pi_copying = false; }
		} during;
		const uint32_t copied = std::min(n, PI_COPY_MOST);
		for (uint32_t i = 0; i < copied; i++)
			memory_write_byte_32be(space, (to + i) & 0x1fffffff, memory_read_byte_32be(space, from + i));
	}
	from_reg = from + n;
	to_reg = to + n;
	pi_dma_schedule(space->machine, n);
}

} // namespace

uint32_t n64_pi_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	switch (offset)
	{
		case 0: return pi_dram_addr;
		case 1: return pi_cart_addr;
		case 4: return dma_busy(space->machine, pi_busy_until) ? 0x1 : 0;
		case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: return pi_dom[offset - 5];
		default:
			n64_log_once(N64_LOG_PI_R, "pi_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
			return 0;
	}
}

namespace {

void pi_reg_write(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: pi_dram_addr = data; break;
		case 1: pi_cart_addr = data; break;
		case 2:
			pi_rd_len = data;
			if (pi_copying)
				n64_log_once(N64_LOG_PI_NESTED, "PI DMA started by the bytes of a PI DMA: dropped\n");
			else if (pi_dram_addr != 0xffffffff && data != 0xffffffff)
				pi_dma(space, pi_dram_addr, pi_cart_addr, data + 1);
			else
				rcp_raise_interrupt(machine, MI_INTR_PI);
			break;
		case 3:
		{
			pi_wr_len = data;
			const uint32_t n = (data + 1 + 3) & ~3u;
			if (pi_copying)
			{
				n64_log_once(N64_LOG_PI_NESTED, "PI DMA started by the bytes of a PI DMA: dropped\n");
				break;
			}
			if (pi_dram_addr != 0xffffffff && n != 0)
				pi_dma(space, pi_cart_addr, pi_dram_addr, n);
			else
				rcp_raise_interrupt(machine, MI_INTR_PI);
			if (pi_first_dma)
			{
				memory_write_dword_32be(space, 0x318, 0x00400000);
				memory_write_dword_32be(space, 0x3f0, 0x00800000);
				pi_first_dma = false;
			}
			break;
		}
		case 4:
			if (data & 2)
				rcp_clear_interrupt(machine, MI_INTR_PI);
			break;
		case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: pi_dom[offset - 5] = data; break;
		default:
			n64_log_once(N64_LOG_PI_W, "pi_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
			break;
	}
}

} // namespace

void n64_pi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	guarded_write([&] { pi_reg_write(space, offset, data, mem_mask); });
}

/* ----- RI and RDRAM ----- */

uint32_t n64_ri_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	if (offset < 8)
		return ri_regs[offset];
	n64_log_once(N64_LOG_RI_R, "ri_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
	return 0;
}

void n64_ri_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (offset < 8)
		ri_regs[offset] = data;
	else
		n64_log_once(N64_LOG_RI_W, "ri_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
}

uint32_t n64_rdram_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	if (offset < 10)
		return rdram_regs[offset];
	n64_log_once(N64_LOG_RDRAM_R, "rdram_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
	return 0;
}

void n64_rdram_reg_w(address_space *, offs_t offset, uint32_t data, uint32_t)
{
	if (offset < 10)
		rdram_regs[offset] = data;
}

/* ----- SI and the PIF ----- */

namespace {

uint8_t pif_crc(const uint8_t *data, int length)
{
	uint8_t crc = 0;
	for (int i = 0; i <= length; i++)
	{
		const uint8_t byte = i < length ? data[i] : 0;
		for (int bit = 7; bit >= 0; bit--)
		{
			const uint8_t tap = (crc & 0x80) ? 0x85 : 0;
			crc = uint8_t(((crc << 1) | ((byte >> bit) & 1)) ^ tap);
		}
	}
	return crc;
}

// Runs one command; true with the reply in reply[] (zero where the command
// leaves it), false for "no device".
bool pif_command(running_machine *machine, int channel, const uint8_t *cmd, int t, int r, uint8_t *reply)
{
	switch (cmd[0])
	{
		case 0x00: // status
			if (channel <= 1)
			{
				reply[0] = 0x05;
				reply[1] = 0x00;
				reply[2] = 0x02;
				return true;
			}
			if (channel == 5)
				channel_printf_debug("EEPROM2? read status\n");
			return false;
		case 0xff: // reset
			reply[0] = reply[1] = reply[2] = 0xff;
			return true;
		case 0x01: // read buttons
			if (channel > 3)
				return false;
			if (t != 1 || r != 4)
			{
				// the controller answers no other form: no device
				n64_log_once(N64_LOG_PIF_BUTTONS, "handle_pif: read button values (bytes to send %d, bytes to receive %d)\n",
				             t, r);
				return false;
			}
			if (channel <= 1)
			{
				const uint32_t buttons = input_port_read(machine, channel == 0 ? "P1" : "P2");
				const uint32_t x = input_port_read(machine, channel == 0 ? "P1_ANALOG_X" : "P2_ANALOG_X");
				const uint32_t y = input_port_read(machine, channel == 0 ? "P1_ANALOG_Y" : "P2_ANALOG_Y");
				reply[0] = uint8_t(buttons >> 8);
				reply[1] = uint8_t(buttons);
				reply[2] = uint8_t(x - 0x80);
				reply[3] = uint8_t(y - 0x80);
				return true;
			}
			return false;
		case 0x02: // pak read: no pak answers
			return false;
		case 0x03: // pak write
		{
			if (t < 3)
				return false;
			const uint32_t address = ((uint32_t(cmd[1]) << 8) | cmd[2]) & ~0x1fu;
			if (address < 0x8000 && t > 3)
			{
				const int count = std::min<int>(t - 3, int(0x8000 - address));
				std::memcpy(mempak + address, cmd + 3, size_t(count));
				pif_crc(cmd + 3, count);
			}
			return false;
		}
		case 0x04: // EEPROM read
			if (channel == 4 && (t != 2 || r != 8))
				n64_log_once(N64_LOG_PIF_EEPROM_READ, "handle_pif: read EEPROM (bytes to send %d, bytes to receive %d)\n", t,
				             r);
			return false;
		case 0x05: // EEPROM write
			if (channel == 4)
			{
				if (t != 10 || r != 1)
				{
					n64_log_once(N64_LOG_PIF_EEPROM_WRITE,
					             "handle_pif: write EEPROM (bytes to send %d, bytes to receive %d)\n", t, r);
					return false;
				}
				std::memcpy(eeprom + ((cmd[1] * 8) & 0xff), cmd + 2, 8);
			}
			return false;
		default:
			channel_printf_debug("handle_pif: unknown/unimplemented command %02X\n", cmd[0]);
			return false;
	}
}

void handle_pif(running_machine *machine)
{
	int channel = 0;
	int p = 0;
	while (p <= 62)
	{
		const uint8_t b = pif_cmd[p];
		if (b == 0xfe)
			break;
		if (b == 0xff)
		{
			p++;
			continue;
		}
		if (b == 0x00 || (b & 0xc0) != 0)
		{
			p++;
			channel++;
			continue;
		}
		const int t = b;
		const int receive = p + 1; // the receive count's byte
		const int r = int8_t(pif_cmd[receive]);
		const uint8_t *cmd = pif_cmd + p + 2;
		p += 2 + t;
		uint8_t reply[64] = {};
		// A command running past the RAM has no device behind it.
		const bool replies = p <= 64 && pif_command(machine, channel, cmd, t, r, reply);
		if (replies)
		{
			if (p + r > 63)
			{
				// the reply would run over the control byte: the block ends
				n64_log_once(N64_LOG_PIF_OVERFLOW, "cmd_ptr overflow\n");
				pif_ram[receive] |= 0x80;
				break;
			}
			if (r > 0)
			{
				std::memcpy(pif_ram + p, reply, size_t(r));
				p += r;
			}
		}
		else if (p <= 64)
			pif_ram[receive] |= 0x80;
		channel++;
	}
}

// SI DRAM addresses beyond RDRAM read 0 and take no writes.
uint32_t si_word(uint32_t address) { return address < RDRAM_BYTES ? rdram[address >> 2] : 0; }

// The SI moves whole words: the low address bits are not wired.
void pif_dma(running_machine *machine, int direction)
{
	if (si_dram_addr & 3)
		n64_log_once(N64_LOG_SI_UNALIGNED, "pif_dma: si_dram_addr unaligned: %08X\n", si_dram_addr);
	const uint32_t base = si_dram_addr & 0x1ffffffc;
	if (direction)
	{
		for (int i = 0; i < 16; i++)
		{
			const uint32_t w = si_word(base + 4 * uint32_t(i));
			pif_ram[4 * i] = uint8_t(w >> 24);
			pif_ram[4 * i + 1] = uint8_t(w >> 16);
			pif_ram[4 * i + 2] = uint8_t(w >> 8);
			pif_ram[4 * i + 3] = uint8_t(w);
		}
		std::memcpy(pif_cmd, pif_ram, 64);
	}
	else
	{
		if (pif_cmd[63] == 1)
		{
			handle_pif(machine);
			pif_ram[63] = 0;
		}
		for (int i = 0; i < 16; i++)
		{
			const uint32_t address = base + 4 * uint32_t(i);
			if (address < RDRAM_BYTES)
				rdram[address >> 2] = (uint32_t(pif_ram[4 * i]) << 24) | (uint32_t(pif_ram[4 * i + 1]) << 16) |
				                      (uint32_t(pif_ram[4 * i + 2]) << 8) | pif_ram[4 * i + 3];
		}
	}
	si_status |= 0x1000;
	rcp_raise_interrupt(machine, MI_INTR_SI);
}

} // namespace

uint32_t n64_si_reg_r(address_space *, offs_t offset, uint32_t)
{
	return offset == 6 ? si_status : 0;
}

namespace {

void si_reg_write(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	switch (offset)
	{
		case 0: si_dram_addr = data; break;
		case 1:
			si_pif_addr = si_pif_addr_rd64b = data;
			pif_dma(space->machine, 0);
			break;
		case 4:
			si_pif_addr = si_pif_addr_wr64b = data;
			pif_dma(space->machine, 1);
			break;
		case 6:
			si_status &= ~0x1000u;
			mi_intr &= ~MI_INTR_SI;
			cpu_queue_input_line(maincpu_of(space->machine), INPUT_LINE_IRQ0, CLEAR_LINE);
			break;
		default:
			n64_log_once(N64_LOG_SI_W, "si_reg_w: %08X, %08X, %08X\n", data, offset, mem_mask);
			break;
	}
}

} // namespace

void n64_si_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	guarded_write([&] { si_reg_write(space, offset, data, mem_mask); });
}

uint32_t n64_pif_ram_r(address_space *, offs_t offset, uint32_t mem_mask)
{
	offset &= 15;
	const uint32_t w = (uint32_t(pif_ram[4 * offset]) << 24) | (uint32_t(pif_ram[4 * offset + 1]) << 16) |
	                   (uint32_t(pif_ram[4 * offset + 2]) << 8) | pif_ram[4 * offset + 3];
	return w & mem_mask;
}

void n64_pif_ram_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	offset &= 15;
	for (int lane = 0; lane < 4; lane++)
	{
		const int shift = 24 - 8 * lane;
		if ((mem_mask >> shift) & 0xff)
			pif_ram[4 * offset + lane] = uint8_t(data >> shift);
	}
	rcp_raise_interrupt(space->machine, MI_INTR_SI);
}

uint32_t n64_imem_r(address_space *, offs_t offset, uint32_t mem_mask) { return rsp_imem[offset & 0x3ff] & mem_mask; }

void n64_imem_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	uint32_t &w = rsp_imem[offset & 0x3ff];
	const uint32_t v = (w & ~mem_mask) | (data & mem_mask);
	if (v == w)
		return;
	w = v;
	rspdrc_invalidate_imem(rsp_of(space->machine), 4 * (offset & 0x3ff), 4);
}

uint8_t *n64_pif_ram() { return pif_ram; }
uint8_t *n64_eeprom() { return eeprom; }
uint8_t *n64_mempak() { return mempak; }

/* ----- start and reset ----- */

void n64_machine_start(running_machine *machine)
{
	running_device *cpu = maincpu_of(machine);
	mips3drc_set_options(cpu, 1);
	mips3drc_add_fastram(cpu, 0x00000000, 0x007fffff, 0, rdram);
	mips3drc_add_code_words(cpu, 0x04001000, 0x04001fff, rsp_imem);

	n64_log_reset();
	running_device *rsp = rsp_of(machine);
	rspdrc_set_options(rsp, 0);
	rspdrc_set_imem(rsp, reinterpret_cast<uint8_t *>(rsp_imem));
	rspdrc_set_dmem(rsp, reinterpret_cast<uint8_t *>(rsp_dmem));
	rspdrc_flush_cache(rsp);

	audio_timer = timer_alloc(machine, audio_timer_callback, nullptr, __FILE__, __LINE__, "audio_timer_callback");
	pi_timer = timer_alloc(machine, pi_dma_done_callback, nullptr, __FILE__, __LINE__, "pi_dma_done_callback");
	pi_busy_until = sp_busy_until = dp_busy_until = attotime_zero;
	ai_dac[0] = machine_find_device(machine, "dac1");
	ai_dac[1] = machine_find_device(machine, "dac2");
}

void n64_machine_reset(running_machine *machine)
{
	mi_version = mi_intr = mi_intr_mask = mi_mode = 0;
	sp_mem_addr = sp_dram_addr = sp_dma_length = sp_dma_count = sp_dma_skip = sp_semaphore = 0;
	const bool blank = n64_vi.blank;
	n64_vi = n64_vi_regs{};
	n64_vi.blank = blank;
	ai_dram_addr = ai_len = ai_control = ai_dacrate = ai_bitrate = ai_status = 0;
	ai_fifo[0] = ai_fifo[1] = ai_fifo_entry{0, 0};
	ai_fifo_wpos = ai_fifo_rpos = ai_fifo_num = 0;
	pi_dram_addr = pi_cart_addr = 0;
	si_dram_addr = si_pif_addr = si_status = 0;
	std::memset(pif_ram, 0, sizeof(pif_ram));
	std::memset(pif_cmd, 0, sizeof(pif_cmd));
	std::memset(eeprom, 0, sizeof(eeprom));
	std::memset(mempak, 0, sizeof(mempak));
	pi_first_dma = true;
	timer_arm_once(audio_timer, attotime_never, 0);
	timer_arm_once(pi_timer, attotime_never, 0);
	pi_busy_until = sp_busy_until = dp_busy_until = attotime_zero;
	cpu_queue_input_line(rsp_of(machine), HALT_LINE, ASSERT_LINE);
}
