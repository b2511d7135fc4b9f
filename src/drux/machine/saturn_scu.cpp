// saturn_scu.cpp - the Saturn system control unit.
#include "drux/machine/saturn_scu.h"
#include "drux/machine/saturn_scudsp.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

saturn_scu_state scu;
saturn_scu_host host;

// Word offsets of a level's registers: level L at 8 x L.
constexpr int SRC = 0, DST = 1, COUNT = 2, ADD = 3, ENABLE = 4, MODE = 5;
constexpr int DMA_STATUS = 31, DSP_CONTROL = 32, DSP_PROGRAM = 33, DSP_ADDRESS = 34, DSP_DATA = 35;
constexpr int T0_COMPARE = 36, T1_SET = 37, T1_MODE = 38, IRQ_MASK = 40, IRQ_STATUS = 41, VERSION = 50;

struct irq_route { int8_t line; uint8_t vector; };

// By mask/status bit; line -1 for the sources the SCU never raises.
constexpr irq_route routes[SCU_IRQ_SOURCES] = {
	{ 15, 0x40 }, { 14, 0x41 }, { 13, 0x42 }, { 12, 0x43 }, { 11, 0x44 }, { 10, 0x45 }, { -1, 0x46 }, { 8, 0x47 },
	{ 8, 0x48 }, { 6, 0x49 }, { 6, 0x4A }, { 5, 0x4B }, { -1, 0x4C }, { 2, 0x4D }, { -1, 0x4E }, { -1, 0x4F },
};

// Bit 14 is no source.
constexpr bool is_source(int bit) { return bit != 14; }

void scu_log(const char *format, ...) __attribute__((format(printf, 1, 2)));
void scu_log(const char *format, ...)
{
	char text[256];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	host.log(host.param, text);
}

bool enabled(saturn_scu_irq s) { return scu.irq_enable[s] != 0; }

void arm(saturn_scu_timer t, int vpos, int hpos, int32_t parameter) { host.arm_beam(host.param, t, vpos, hpos, parameter); }

/* ----- the core's services ----- */

// The core entries keep their devices here, so a host that mixes its own
// entries with the core's needs no second parameter.
struct core_links
{
	running_machine *machine;
	running_device *maincpu, *screen;
	running_device *timer[3];
};
core_links links;

uint16_t core_read16(void *, address_space *space, uint32_t a) { return memory_read_word_32be(space, a); }
void core_write16(void *, address_space *space, uint32_t a, uint16_t d) { memory_write_word_32be(space, a, d); }
uint32_t core_read32(void *, address_space *space, uint32_t a) { return memory_read_dword_32be(space, a); }
void core_write32(void *, address_space *space, uint32_t a, uint32_t d) { memory_write_dword_32be(space, a, d); }

void core_irq(void *, int line, int state, int vector)
{
	const core_links *l = &links;
	if (l->maincpu)
		cpu_queue_input_line_vector(l->maincpu, line, state, vector);
}

void core_arm_beam(void *, saturn_scu_timer t, int vpos, int hpos, int32_t parameter)
{
	const core_links *l = &links;
	if (!l->screen)
		return;
	const attotime when = video_screen_get_time_until_pos(l->screen, vpos, hpos);
	if (t == SCU_VDP1_IRQ)
		timer_call_once(l->machine, when, nullptr, 0, vdp1_irq, __FILE__, __LINE__, "vdp1_irq");
	else if (l->timer[t])
		timer_device_arm_once(l->timer[t], when, parameter);
}

void core_visible(void *, int32_t *w, int32_t *h)
{
	const core_links *l = &links;
	if (!l->screen)
		return;
	const rectangle *v = video_screen_get_visible_area(l->screen);
	*w = v->max_x + 1;
	*h = v->max_y + 1;
}

uint32_t core_pc(void *, address_space *space)
{
	return space && space->device ? uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)) : 0;
}

void core_log(void *, const char *text) { logerror("%s", text); }

/* ----- DMA ----- */

uint32_t busy_bit(int level) { return 0x10u << (4 * level); }

bool in(uint32_t a, uint32_t lo, uint32_t hi) { return a >= lo && a <= hi; }

void save_adds(const saturn_scu_dma &d) { scu.saved_add = 0x80000000u | (d.dst_add << 8) | d.src_add; }

// A 16-bit write of a transfer takes two SCU clocks; a slice copies 64 KB.
constexpr attoseconds_t SCU_WRITE_TIME = ATTOSECONDS_PER_SECOND / 14318180 * 2;
constexpr uint32_t SCU_SLICE_WRITES = 0x8000;
// An indirect table entry's three long words, read as 16-bit bus cycles.
constexpr uint32_t SCU_ENTRY_READS = 6;

// Steps of the copy, each followed by the addresses and count advancing,
// until the count runs out or `budget` 16-bit writes are made; the writes.
uint32_t copy_block(address_space *space, int level, saturn_scu_dma &d, bool allow_8, uint32_t budget)
{
	uint32_t writes = 0;
	while (int32_t(d.size) > 0 && writes < budget)
	{
		if (d.dst_add == 2)
		{
			host.write16(host.param, space, d.dst, host.read16(host.param, space, d.src));
			writes += 1;
		}
		else if (allow_8 && level == 0 && d.dst_add == 8)
		{
			const uint16_t a = host.read16(host.param, space, d.src);
			host.write16(host.param, space, d.dst, a);
			host.write16(host.param, space, d.dst + 2, a);
			const uint16_t b = host.read16(host.param, space, d.src + 2);
			host.write16(host.param, space, d.dst + 4, b);
			host.write16(host.param, space, d.dst + 6, b);
			writes += 4;
		}
		else
		{
			host.write16(host.param, space, d.dst, host.read16(host.param, space, d.src));
			host.write16(host.param, space, d.dst + 2, host.read16(host.param, space, d.src + 2));
			writes += 2;
		}
		d.dst += d.dst_add;
		d.src += d.src_add;
		d.size -= d.dst_add;
	}
	return writes;
}

// The end of a transfer's work: a direct one leaves the addresses where
// the update bits say; the start bit is toggled back.
void transfer_done(int level)
{
	saturn_scu_transfer &t = scu.transfer[level];
	saturn_scu_dma &d = scu.dma[level];
	if (!t.indirect)
	{
		if (t.mode & 0x10000)
			d.src = t.block.src;
		if (t.mode & 0x100)
			d.dst = t.block.dst;
	}
	scu.stv_scu[8 * level + ENABLE] ^= 1;
	if (scu.sound_dma)
		scu_log("SCSP: Main CPU interrupt\n");
}

// Opens an indirect table's next entry; false when the table has ended.
bool next_entry(saturn_scu_transfer &t, int level)
{
	if (t.last_entry)
		return false;
	saturn_scu_dma &d = scu.dma[level];
	address_space *space = t.space;
	t.block = d;
	t.block.size = host.read32(host.param, space, d.index);
	t.block.dst = host.read32(host.param, space, d.index + 4);
	const uint32_t src = host.read32(host.param, space, d.index + 8);
	if (in(t.block.dst & 0x07FFFFFF, 0x05A00000, 0x05AFFFFF))
	{
		scu_log("Sound RAM DMA write\n");
		scu.sound_dma = 1;
	}
	t.block.dst &= 0x07FFFFFF;
	t.block.src = src & 0x07FFFFFF;
	t.block.size &= level == 0 ? 0xFFFFF : 0xFFFF;
	t.block_open = t.block.size != 0;
	d.index += 12;
	// a table without its end bit stops after 64 K entries or 16 MB copied;
	// the next start reads on from there
	t.bytes += t.block.size;
	if (src & 0x80000000u)
		t.last_entry = 1;
	else if (++t.entries >= 0x10000 || t.bytes >= (16u << 20))
	{
		if (!scu.indirect_cut_logged)
			scu_log("indirect DMA: no end after %u entries, %u bytes\n", t.entries, t.bytes);
		scu.indirect_cut_logged = 1;
		t.last_entry = 1;
	}
	return true;
}

// Up to `budget` writes of a level's transfer (table reads counted as
// their bus cycles); true once its work is done.
bool transfer_run(int level, uint32_t budget, uint32_t *used)
{
	saturn_scu_transfer &t = scu.transfer[level];
	uint32_t spent = 0;
	bool ended = false;
	while (spent < budget)
	{
		if (!t.block_open)
		{
			if (!t.indirect || !next_entry(t, level))
			{
				ended = true;
				break;
			}
			spent += SCU_ENTRY_READS;
			continue;
		}
		spent += copy_block(t.space, level, t.block, !t.indirect, budget - spent);
		if (int32_t(t.block.size) <= 0)
			t.block_open = 0;
	}
	if (!ended && !t.block_open && (!t.indirect || t.last_entry))
		ended = true;
	if (ended)
		transfer_done(level);
	*used = spent;
	return ended;
}

bool transfer_step(running_machine *, void *ptr, uint32_t *units)
{
	const int level = int(static_cast<saturn_scu_transfer *>(ptr) - scu.transfer);
	return transfer_run(level, *units, units);
}

// Its time has passed: the end comes 300 us after the start at the earliest.
void transfer_time_passed(running_machine *machine, void *ptr)
{
	saturn_scu_transfer &t = *static_cast<saturn_scu_transfer *>(ptr);
	const attotime now = timer_current_time(machine);
	const attotime wait = attotime_compare(t.earliest_end, now) > 0 ? attotime_subtract(t.earliest_end, now) : attotime_zero;
	timer_arm_once(t.end_timer, wait, int32_t(&t - scu.transfer));
}

// Copies the block or walks the table set up in the level's transfer.
void transfer_start(address_space *space, int level, bool indirect)
{
	saturn_scu_transfer &t = scu.transfer[level];
	t.space = space;
	t.indirect = indirect;
	t.mode = scu.stv_scu[8 * level + MODE];
	t.entries = t.bytes = 0;
	t.last_entry = 0;
	t.block_open = indirect ? 0 : 1;
	if (scu.machine == nullptr)
	{
		uint32_t used = 0;
		while (!transfer_run(level, 0xFFFFFFFFu, &used))
			;
		if (host.dma_end)
			host.dma_end(host.param, level);
		return;
	}
	t.earliest_end = attotime_add(timer_current_time(scu.machine), attotime_make(0, 300 * (ATTOSECONDS_PER_SECOND / 1000000)));
	timer_arm_once(t.end_timer, attotime_never, level);
	devjob_start(&t.job);
}

// A block being copied steps its count down by its destination add: one
// of 0 never ended.
void transfer_check(running_machine *machine, void *)
{
	static const char *const what[3] = { "the scu_dma0 transfer's destination add",
		                                 "the scu_dma1 transfer's destination add",
		                                 "the scu_dma2 transfer's destination add" };
	for (int level = 0; level < 3; level++)
	{
		const saturn_scu_transfer &t = scu.transfer[level];
		if (t.job.busy && t.block_open && t.block.dst_add == 0)
			state_refuse(machine, what[level]);
	}
}

void direct_dma(address_space *space, int level)
{
	saturn_scu_dma &d = scu.dma[level];
	const uint32_t mode = scu.stv_scu[8 * level + MODE];
	scu.stv_scu[DMA_STATUS] |= busy_bit(level);
	scu.sound_dma = 0;
	if (d.size == 0)
		d.size = level == 0 ? 0x100000 : 0x2000;

	const uint32_t src = d.src & 0x07FFFFFF, dst = d.dst & 0x07FFFFFF;
	if (in(dst, 0x05A00000, 0x05AFFFFF))
	{
		scu_log("Sound RAM DMA write\n");
		scu.sound_dma = 1;
	}
	if (d.src_add != d.dst_add && in(src, 0x02000000, 0x04FFFFFF))
	{
		scu_log("A-Bus invalid transfer,sets to default\n");
		save_adds(d);
		d.src_add = d.dst_add = 4;
	}
	if (in(dst, 0x02000000, 0x04FFFFFF))
		scu_log("A-Bus invalid write\n");
	if (in(dst, 0x00200000, 0x002FFFFF))
		scu_log("WorkRam-L invalid write\n");
	if (in(dst, 0x05D00000, 0x05DFFFFF))
	{
		scu_log("VDP1 register access,must be in word units\n");
		save_adds(d);
		d.src_add = d.dst_add = 2;
	}
	if (in(src, 0x05E00000, 0x05FDFFFF))
		scu_log("VDP-2 invalid read\n");
	if (mode & 0x10000)
	{
		scu_log("Data read update = 1,read address add value must be 1 too\n");
		save_adds(d);
		d.src_add = 4;
	}
	if (in(dst, 0x06000000, 0x060FFFFF) && d.dst_add != 4)
	{
		save_adds(d);
		d.dst_add = 4;
	}

	d.saved_size = d.size;
	if (!(mode & 0x10000))
		d.saved_src = d.src;
	if (!(mode & 0x100))
		d.saved_dst = d.dst;

	// the transfer copies with the add values forced for it; the level's
	// own come back at once
	scu.transfer[level].block = d;
	if (scu.saved_add & 0x80000000u)
	{
		d.dst_add = (scu.saved_add >> 8) & 0x1FF;
		d.src_add = scu.saved_add & 0xFF;
		scu.saved_add &= 0x7FFFFFFFu;
	}
	transfer_start(space, level, false);
}

void indirect_dma(address_space *space, int level)
{
	saturn_scu_dma &d = scu.dma[level];
	scu.stv_scu[DMA_STATUS] |= busy_bit(level);
	scu.sound_dma = 0;
	if (d.index == 0)
		d.index = d.dst;
	transfer_start(space, level, true);
}

void dma_ended(int level, saturn_scu_irq source)
{
	saturn_scu_raise(source);
	scu.stv_scu[DMA_STATUS] &= ~busy_bit(level);
}

} // namespace

/* ----- set-up ----- */

saturn_scu_host saturn_scu_core_host(running_machine *machine)
{
	links = core_links{};
	links.machine = machine;
	if (machine)
	{
		links.maincpu = machine_find_device(machine, "maincpu");
		links.screen = machine->primary_screen;
		links.timer[SCU_SCAN_TIMER] = machine_find_device(machine, "scan_timer");
		links.timer[SCU_T1_TIMER] = machine_find_device(machine, "t1_timer");
		links.timer[SCU_VBOUT_TIMER] = machine_find_device(machine, "vbout_timer");
	}
	saturn_scu_host h{};
	h.param = &links;
	h.read16 = core_read16;
	h.write16 = core_write16;
	h.read32 = core_read32;
	h.irq = core_irq;
	h.arm_beam = core_arm_beam;
	h.visible = core_visible;
	h.pc = core_pc;
	h.log = core_log;
	h.write32 = core_write32;
	return h;
}

void saturn_scu_init(running_machine *machine, const saturn_scu_host *h)
{
	std::memset(&scu, 0, sizeof(scu));
	// The working add values as the cleared add registers give them, so a
	// transfer started before any add write still advances.
	for (saturn_scu_dma &d : scu.dma)
	{
		d.src_add = 1;
		d.dst_add = 2;
	}
	const saturn_scu_host core = saturn_scu_core_host(machine);
	host = h ? *h : core;
	// Entries the caller left unset take the core's.
	if (!host.read16) host.read16 = core.read16;
	if (!host.write16) host.write16 = core.write16;
	if (!host.read32) host.read32 = core.read32;
	if (!host.irq) host.irq = core.irq;
	if (!host.arm_beam) host.arm_beam = core.arm_beam;
	if (!host.visible) host.visible = core.visible;
	if (!host.pc) host.pc = core.pc;
	if (!host.log) host.log = core.log;
	if (!host.write32) host.write32 = core.write32;
	scu.machine = machine;
	if (machine)
	{
		static const timer_callback_func ended[3] = { dma_lv0_ended, dma_lv1_ended, dma_lv2_ended };
		static const char *const names[3] = { "dma_lv0_ended", "dma_lv1_ended", "dma_lv2_ended" };
		static const char *const jobs[3] = { "scu_dma0", "scu_dma1", "scu_dma2" };
		running_device *maincpu = machine_find_device(machine, "maincpu");
		for (int level = 0; level < 3; level++)
		{
			saturn_scu_transfer &t = scu.transfer[level];
			t.space = maincpu ? device_get_space(maincpu, ADDRESS_SPACE_PROGRAM) : nullptr;
			t.end_timer = timer_alloc(machine, ended[level], nullptr, __FILE__, __LINE__, names[level]);
			devjob_init(machine, &t.job, jobs[level], transfer_step, transfer_time_passed, &t, SCU_WRITE_TIME,
			            SCU_SLICE_WRITES);
			auto reg = [&](const char *name, void *data, uint32_t size, uint32_t count) {
				state_register_entry(machine, "scu_transfer", jobs[level], 0, name, data, size, count, __FILE__, __LINE__);
			};
			reg("block", &t.block, 4, sizeof(t.block) / 4);
			reg("level", &scu.dma[level], 4, sizeof(scu.dma[level]) / 4);
			reg("mode", &t.mode, 4, 1);
			reg("entries", &t.entries, 4, 1);
			reg("bytes", &t.bytes, 4, 1);
			reg("indirect", &t.indirect, 1, 1);
			reg("block_open", &t.block_open, 1, 1);
			reg("last_entry", &t.last_entry, 1, 1);
			reg("earliest_end.seconds", &t.earliest_end.seconds, sizeof(t.earliest_end.seconds), 1);
			reg("earliest_end.attoseconds", &t.earliest_end.attoseconds, sizeof(t.earliest_end.attoseconds), 1);
			// the end is armed from it at the transfer's last slice
			timer_state_require_time(machine, t.earliest_end, (std::string("the ") + jobs[level] + " transfer's end").c_str());
			// the destination add counts the copy down: 2 to 256 (2 << 0-7)
			state_require_range(machine, scu.dma[level].dst_add, 2, 256,
			                    (std::string("the ") + jobs[level] + " level's destination add").c_str());
		}
		state_register_check_callback(machine, transfer_check, nullptr);
		// the line and the pixel the beam timers fire at
		for (const char *tag : { "scan_timer", "t1_timer" })
			if (running_device *timer = machine_find_device(machine, tag))
				timer_device_require_param(timer, 0, 1023, "the scu beam timer's position");
	}
	scu_dsp_init(machine);
}

saturn_scu_state *saturn_scu_get_state() { return &scu; }
const saturn_scu_host *saturn_scu_get_host() { return &host; }

void saturn_scu_reset()
{
	if (scu.machine)
		for (saturn_scu_transfer &t : scu.transfer)
		{
			devjob_cancel(&t.job);
			timer_arm_once(t.end_timer, attotime_never, 0);
		}
	scu_dsp_stop();
	scu.stv_scu[DMA_STATUS] = 0;
	scu.timer_0 = scu.timer_1 = 0;
	arm(SCU_VBOUT_TIMER, 0, 0, 0);
	arm(SCU_SCAN_TIMER, 224, 352, 0);
}

void saturn_scu_register_state(running_machine *machine)
{
	state_register_entry(machine, "globals", nullptr, 0, "stv_scu", scu.stv_scu, 4, 64, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "timer_0", &scu.timer_0, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "timer_1", &scu.timer_1, 4, 1, __FILE__, __LINE__);
}

/* ----- registers ----- */

uint32_t stv_scu_r32(address_space *space, offs_t offset, uint32_t)
{
	offset &= 63;
	switch (offset)
	{
	case DSP_CONTROL:
		return 0x00100000 | (scu_dsp_running() ? SCU_DSP_EX : 0);
	case DSP_DATA:
		return scu_dsp_data_r();
	case IRQ_STATUS:
	{
		uint32_t w = 0;
		for (int bit = 0; bit < SCU_IRQ_SOURCES; bit++)
			if (is_source(bit) && scu.irq_enable[bit])
				w |= 1u << bit;
		scu.stv_scu[IRQ_STATUS] = w;
		return ~w;
	}
	case VERSION:
		scu_log("(PC=%08x) SCU version reg read\n", host.pc(host.param, space));
		return 0;
	default:
		return scu.stv_scu[offset];
	}
}

void stv_scu_w32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	offset &= 63;
	uint32_t &reg = scu.stv_scu[offset];
	reg = (reg & ~mem_mask) | (data & mem_mask);
	const uint32_t v = reg;

	if (offset < 24)
	{
		const int level = int(offset / 8);
		saturn_scu_dma &d = scu.dma[level];
		switch (offset % 8)
		{
		case SRC: d.src = v & 0x07FFFFFF; break;
		case DST: d.dst = v & 0x07FFFFFF; break;
		case COUNT: d.size = v & (level == 0 ? 0xFFFFF : 0x1FFF); break;
		case ADD:
			d.src_add = (v & 0x100) ? 4 : 1;
			d.dst_add = 2u << (v & 7);
			break;
		case ENABLE:
		{
			const uint32_t mode = scu.stv_scu[8 * level + MODE];
			if ((v & 1) && (mode & 7) == 7 && (v & 0x100))
			{
				if (mode & 0x1000000)
					indirect_dma(space, level);
				else
					direct_dma(space, level);
			}
			break;
		}
		case MODE:
			if ((v & 0x1000000) && !(v & 0x100))
				d.index = d.dst;
			break;
		default: break;
		}
		return;
	}

	switch (offset)
	{
	case DSP_CONTROL: scu_dsp_control_w(space, data); break;
	case DSP_PROGRAM: scu_dsp_prog_w(data); break;
	case DSP_ADDRESS: scu_dsp_addr_w(data); break;
	case DSP_DATA: scu_dsp_data_w(data); break;
	case IRQ_MASK:
		for (int bit = 0; bit < SCU_IRQ_SOURCES; bit++)
			if (is_source(bit))
				scu.irq_enable[bit] = bit == SCU_IRQ_SMPC ? (v >> bit) & 1 : !((v >> bit) & 1);
		break;
	case IRQ_STATUS:
		for (int bit = 0; bit < SCU_IRQ_SOURCES; bit++)
			if (is_source(bit))
				scu.irq_enable[bit] = (v >> bit) & 1;
		break;
	default: break;
	}
}

/* ----- interrupts and timing ----- */

void saturn_scu_raise(saturn_scu_irq source)
{
	const irq_route &r = routes[source];
	if (r.line < 0)
		return;
	host.irq(host.param, r.line, enabled(source) ? HOLD_LINE : CLEAR_LINE, r.vector);
}

void saturn_vblank_in_irq(running_device *)
{
	host.visible(host.param, &scu.visible_width, &scu.visible_height);
	saturn_scu_raise(SCU_IRQ_VBLANK_IN);
	if (enabled(SCU_IRQ_VBLANK_OUT))
		arm(SCU_VBOUT_TIMER, 0, 0, 0);
	if (enabled(SCU_IRQ_HBLANK_IN) || enabled(SCU_IRQ_TIMER_0) || enabled(SCU_IRQ_TIMER_1))
		arm(SCU_SCAN_TIMER, 0, scu.visible_width, 0);
	arm(SCU_VDP1_IRQ, 0, 0, 0);
}

void vblank_out_tick(running_device *, void *, int32_t)
{
	scu.timer_0 = 0;
	saturn_scu_raise(SCU_IRQ_VBLANK_OUT);
}

void hblank_in_tick(running_device *, void *, int32_t param)
{
	scu.timer_1 = scu.stv_scu[T1_SET] & 0x1FF;
	saturn_scu_raise(SCU_IRQ_HBLANK_IN);
	if (scu.timer_0 == (scu.stv_scu[T0_COMPARE] & 0x3FF))
		saturn_scu_raise(SCU_IRQ_TIMER_0);
	const int32_t m = param + 1;
	if (m < scu.visible_height)
	{
		if (enabled(SCU_IRQ_HBLANK_IN) || enabled(SCU_IRQ_TIMER_0))
			arm(SCU_SCAN_TIMER, m, scu.visible_width, m);
		scu.current_line = m;
		if (enabled(SCU_IRQ_TIMER_1))
			arm(SCU_T1_TIMER, m, 0, 0);
	}
	scu.timer_0++;
}

void timer1_tick(running_device *, void *, int32_t param)
{
	const uint32_t mode = scu.stv_scu[T1_MODE];
	if ((mode & 1) && (!(mode & 0x80) || scu.timer_0 == (scu.stv_scu[T0_COMPARE] & 0x3FF)))
		saturn_scu_raise(SCU_IRQ_TIMER_1);
	if (param + 1 < scu.visible_width && enabled(SCU_IRQ_TIMER_1))
		arm(SCU_T1_TIMER, scu.current_line, param + 1, param + 1);
	if (scu.timer_1 > 0)
		scu.timer_1--;
}

TIMER_CALLBACK(vdp1_irq) { saturn_scu_raise(SCU_IRQ_SPRITE_END); }
TIMER_CALLBACK(dma_lv0_ended) { dma_ended(0, SCU_IRQ_DMA_LV0); }
TIMER_CALLBACK(dma_lv1_ended) { dma_ended(1, SCU_IRQ_DMA_LV1); }
TIMER_CALLBACK(dma_lv2_ended) { dma_ended(2, SCU_IRQ_DMA_LV2); }
