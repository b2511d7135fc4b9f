// n64.cpp - the N64's RCP interface registers, the AI's DMA FIFO, the PIF
// with its controller protocol, and the machine start and reset.
//
// The registers are one set per program run, as the chip set is one per
// machine; the reset clears the ones the chips clear. DMA moves complete
// inside the register write; only the audio playback takes emulated time.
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
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/sound/dmadac.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstdio>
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

uint8_t &rdram_byte(uint32_t address) { return reinterpret_cast<uint8_t *>(rdram)[address ^ 3]; }

} // namespace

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

// Copies count + 1 rows between RDRAM and DMEM or IMEM. Bytes of the SP
// side wrap inside their 4 KB memory; RDRAM bytes above 8 MB read 0 and
// take no writes.
void sp_dma(bool to_rdram)
{
	if (sp_dma_length == 0)
		return;
	uint32_t length = ((sp_dma_length + 1) + 7) & ~7u;
	sp_mem_addr &= ~3u;
	sp_dram_addr &= ~7u;
	if ((sp_mem_addr & 0xfff) + length > 0x1000)
	{
		std::printf("sp_dma: dma out of memory area: %08X, %08X\n", sp_mem_addr, length);
		length = 0x1000 - (sp_mem_addr & 0xfff);
	}
	for (uint32_t row = 0; row <= sp_dma_count; row++)
	{
		uint8_t *sp = reinterpret_cast<uint8_t *>((sp_mem_addr & 0x1000) ? rsp_imem : rsp_dmem);
		const uint32_t sp_base = sp_mem_addr & 0xffc;
		const uint32_t dram_base = sp_dram_addr & ~3u;
		for (uint32_t j = 0; j < length; j++)
		{
			uint8_t &s = sp[((sp_base + j) & 0xfff) ^ 3];
			const uint32_t d = dram_base + j;
			if (to_rdram)
			{
				if (d < RDRAM_BYTES)
					rdram_byte(d) = s;
			}
			else
				s = d < RDRAM_BYTES ? rdram_byte(d) : 0;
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
		case 4: return rsp_reg(device, RSP_SR);
		case 5: case 6: return 0;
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
			logerror("sp_reg_r: %08X, %08X at %08X\n", offset, mem_mask, pc_of(device));
			return 0;
	}
}

void n64_sp_reg_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if ((offset & 0x10000) == 0)
	{
		switch (offset & 0xffff)
		{
			case 0: sp_mem_addr = data; return;
			case 1: sp_dram_addr = data & 0xffffff; return;
			case 2: sp_set_dma_fields(data); sp_dma(false); return;
			case 3: sp_set_dma_fields(data); sp_dma(true); return;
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
	logerror("sp_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, pc_of(device));
}

/* ----- DP ----- */

uint32_t n64_dp_reg_r(running_device *device, offs_t offset, uint32_t mem_mask)
{
	const N64::RDP::Processor *rdp = n64_rdp(device->machine);
	switch (offset)
	{
		case 0: return rdp->m_start;
		case 1: return rdp->m_end;
		case 2: return rdp->m_current;
		case 3: return rdp->m_status;
		default:
			logerror("dp_reg_r: %08X, %08X at %08X\n", offset, mem_mask, pc_of(device));
			return 0;
	}
}

void n64_dp_reg_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	N64::RDP::Processor *rdp = n64_rdp(device->machine);
	switch (offset)
	{
		case 0:
			rdp->m_start = rdp->m_current = data;
			break;
		case 1:
			rdp->m_end = data;
			rdp->ExecuteCommandList();
			break;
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
			logerror("dp_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, pc_of(device));
			break;
	}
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
			logerror("mi_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
			return 0;
	}
}

void n64_mi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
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
			logerror("mi_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
			break;
	}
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
			logerror("vi_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
			return 0;
	}
}

void n64_vi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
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
		case 17: std::printf("E Ping: %08x\n", data); break;
		default:
			logerror("vi_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
			break;
	}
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

void audio_fifo_push(running_machine *machine, uint32_t address, uint32_t length)
{
	if (ai_fifo_num == 2)
		channel_printf_debug("audio_fifo_push: tried to push to full DMA FIFO!!!\n");
	ai_fifo[ai_fifo_wpos] = {address, length};
	ai_fifo_num = std::min(ai_fifo_num + 1, 2);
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
	ai_fifo_num--;
	ai_fifo_rpos = (ai_fifo_rpos + 1) & 1;
	if (ai_fifo_num < 0)
		throw emu_fatalerror("audio_fifo_pop: FIFO underflow!\n");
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
			logerror("ai_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
			return 0;
	}
}

void n64_ai_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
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
			std::printf("frequency: %f\n", frequency);
			dmadac_enable(ai_dac, 2, 1);
			break;
		}
		case 5: ai_bitrate = data & 0xf; break;
		default:
			logerror("ai_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
			break;
	}
}

/* ----- PI ----- */

uint32_t n64_pi_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	switch (offset)
	{
		case 0: return pi_dram_addr;
		case 1: return pi_cart_addr;
		case 4: return 0;
		case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: return pi_dom[offset - 5];
		default:
			logerror("pi_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
			return 0;
	}
}

void n64_pi_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	switch (offset)
	{
		case 0: pi_dram_addr = data; break;
		case 1: pi_cart_addr = data; break;
		case 2:
			pi_rd_len = data;
			if (pi_dram_addr != 0xffffffff && data != 0xffffffff)
			{
				for (uint32_t i = 0; i <= data; i++)
				{
					memory_write_byte_32be(space, pi_cart_addr & 0x1fffffff,
					                       memory_read_byte_32be(space, pi_dram_addr));
					pi_cart_addr++;
					pi_dram_addr++;
				}
			}
			rcp_raise_interrupt(machine, MI_INTR_PI);
			break;
		case 3:
		{
			pi_wr_len = data;
			const uint32_t n = (data + 1 + 3) & ~3u;
			if (pi_dram_addr != 0xffffffff && n != 0)
			{
				for (uint32_t i = 0; i < n; i++)
				{
					memory_write_byte_32be(space, pi_dram_addr & 0x1fffffff,
					                       memory_read_byte_32be(space, pi_cart_addr));
					pi_cart_addr++;
					pi_dram_addr++;
				}
			}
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
			logerror("pi_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
			break;
	}
}

/* ----- RI and RDRAM ----- */

uint32_t n64_ri_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	if (offset < 8)
		return ri_regs[offset];
	logerror("ri_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
	return 0;
}

void n64_ri_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (offset < 8)
		ri_regs[offset] = data;
	else
		logerror("ri_reg_w: %08X, %08X, %08X at %08X\n", data, offset, mem_mask, space_pc(space));
}

uint32_t n64_rdram_reg_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	if (offset < 10)
		return rdram_regs[offset];
	logerror("rdram_reg_r: %08X, %08X at %08X\n", offset, mem_mask, space_pc(space));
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
				throw emu_fatalerror("handle_pif: read button values (bytes to send %d, bytes to receive %d)\n", t,
				                     r);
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
				throw emu_fatalerror("handle_pif: read EEPROM (bytes to send %d, bytes to receive %d)\n", t, r);
			return false;
		case 0x05: // EEPROM write
			if (channel == 4)
			{
				if (t != 10 || r != 1)
					throw emu_fatalerror("handle_pif: write EEPROM (bytes to send %d, bytes to receive %d)\n", t,
					                     r);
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
		const int r = int8_t(pif_cmd[p + 1]);
		const uint8_t *cmd = pif_cmd + p + 2;
		p += 2 + t;
		uint8_t reply[64] = {};
		// A command running past the RAM has no device behind it.
		const bool replies = p <= 64 && pif_command(machine, channel, cmd, t, r, reply);
		if (replies)
		{
			if (p + r > 63)
				throw emu_fatalerror("cmd_ptr overflow\n");
			if (r > 0)
			{
				std::memcpy(pif_ram + p, reply, size_t(r));
				p += r;
			}
		}
		else if (p - 2 <= 63)
			pif_ram[p - 2] |= 0x80;
		channel++;
	}
}

// SI DRAM addresses beyond RDRAM read 0 and take no writes.
uint32_t si_word(uint32_t address) { return address < RDRAM_BYTES ? rdram[address >> 2] : 0; }

void pif_dma(running_machine *machine, int direction)
{
	if (si_dram_addr & 3)
		throw emu_fatalerror("pif_dma: si_dram_addr unaligned: %08X\n", si_dram_addr);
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

void n64_si_reg_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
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
			logerror("si_reg_w: %08X, %08X, %08X\n", data, offset, mem_mask);
			break;
	}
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

uint8_t *n64_pif_ram() { return pif_ram; }
uint8_t *n64_eeprom() { return eeprom; }
uint8_t *n64_mempak() { return mempak; }

/* ----- start and reset ----- */

void n64_machine_start(running_machine *machine)
{
	running_device *cpu = maincpu_of(machine);
	mips3drc_set_options(cpu, 1);
	mips3drc_add_fastram(cpu, 0x00000000, 0x007fffff, 0, rdram);

	running_device *rsp = rsp_of(machine);
	rspdrc_set_options(rsp, 0);
	rspdrc_set_imem(rsp, reinterpret_cast<uint8_t *>(rsp_imem));
	rspdrc_set_dmem(rsp, reinterpret_cast<uint8_t *>(rsp_dmem));
	rspdrc_flush_cache(rsp);

	audio_timer = timer_alloc(machine, audio_timer_callback, nullptr, __FILE__, __LINE__, "audio_timer_callback");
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
	cpu_queue_input_line(rsp_of(machine), HALT_LINE, ASSERT_LINE);
}
