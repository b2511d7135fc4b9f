// ymdeltat.cpp - the Delta-T ADPCM unit.
#include "emu/sound/ymdeltat.h"

#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <algorithm>

// Decodes 4-bit ADPCM into samples, from sample memory or from bytes the CPU supplies, and also
// lets the CPU read and write that memory through a port. ymdeltat_write turns registers into
// addresses, a step and a level, while control register 0 sets portstate, whose top three bits
// choose the mode. ymdeltat_calc and ymdeltat_render both advance the unit through next_sample,
// which decodes the nibbles that are due and interpolates between the last two values. now_addr
// counts nibbles, so byte addresses are doubled before they are compared with it.
const int32_t deltat_diff_mul[16] = { 1, 3, 5, 7, 9, 11, 13, 15, -1, -3, -5, -7, -9, -11, -13, -15 };
// Step-size factors in 64ths: small nibbles shrink the step (57/64), large ones grow it, up to
// 153/64. Bit 3 is the sign and does not affect the factor, so the two halves match.
const int32_t deltat_step_mul[16] = { 57, 57, 57, 57, 77, 102, 128, 153, 57, 57, 57, 57, 77, 102, 128, 153 };
const uint8_t deltat_dram_shift[4] = { 3, 0, 0, 0 };

namespace {

constexpr int32_t DELTAT_DELTA_MAX = 24576;
constexpr int32_t DELTAT_DELTA_MIN = 127;
constexpr int32_t DELTAT_DELTA_DEF = 127;

// Sample-memory accesses: addresses the registers can carry past the end
// read 0 and write nothing.
inline uint8_t mem_read(const ymdeltat_unit *unit, uint32_t byte)
{
	return byte < unit->sample_memory_size ? unit->sample_memory[byte] : 0;
}

inline void mem_write(ymdeltat_unit *unit, uint32_t byte, uint8_t value)
{
	if (byte < unit->sample_memory_size)
		unit->sample_memory[byte] = value;
}

// Both callbacks are optional, and a bit mask of 0 means the owner does not use that flag.
inline void status_set(ymdeltat_unit *unit, int bits)
{
	if (unit->status_set != nullptr && bits != 0)
		unit->status_set(unit->status_owner, bits);
}

inline void status_reset(ymdeltat_unit *unit, int bits)
{
	if (unit->status_reset != nullptr && bits != 0)
		unit->status_reset(unit->status_owner, bits);
}

inline int shift_of(const ymdeltat_unit *unit)
{
	return unit->addr_shift - unit->dram_shift;
}

// Start, end and limit depend on the registers and on shift_of, so they must be recomputed when
// either changes. With registers 3 and 2 at 0x01 and 0x20 and a shift of 5 the start is 0x120 << 5
// = 0x2400.
void compute_start(ymdeltat_unit *unit)
{
	unit->start_addr = (uint32_t(unit->regs[3]) * 256 + unit->regs[2]) << shift_of(unit);
}

void compute_end(ymdeltat_unit *unit)
{
	const int s = shift_of(unit);
	// Points at the last byte of the addressed block, not its first: 0x120 with a shift of 5 gives
	// 0x241f.
	unit->end_addr = ((uint32_t(unit->regs[5]) * 256 + unit->regs[4]) << s) + (1u << s) - 1;
}

void compute_limit(ymdeltat_unit *unit)
{
	unit->limit_addr = (uint32_t(unit->regs[13]) * 256 + unit->regs[12]) << shift_of(unit);
}

inline void decode_nibble(ymdeltat_unit *unit, int nibble)
{
	unit->prev_acc = unit->acc;
	// The old step size must be used here, before it is adapted below. From acc 0 and step 127,
	// nibble 7 adds 15 * 127 / 8 = 238 and the step becomes 127 * 153 / 64 = 303. The division
	// rounds toward zero, so positive and negative nibbles move by equal amounts; a right shift
	// would not.
	unit->acc = std::clamp(unit->acc + (deltat_diff_mul[nibble] * unit->adpcmd) / 8, -32768, 32767);
	int32_t d = (unit->adpcmd * deltat_step_mul[nibble]) / 64;
	if (d > DELTAT_DELTA_MAX)
		d = DELTAT_DELTA_MAX;
	else if (d <= 126)
		d = DELTAT_DELTA_MIN;
	unit->adpcmd = d;
}

// The output level at the current position between the last two values.
inline int32_t output_level(ymdeltat_unit *unit)
{
	// now_step is the 16-bit fraction of the way from prev_acc to acc. With values 100 and 200 and
	// now_step 0x4000 the result is 125.
	const int32_t interp = int32_t((int64_t(unit->prev_acc) * int32_t(0x10000 - unit->now_step) +
	                                int64_t(unit->acc) * int32_t(unit->now_step)) >> 16);
	unit->adpcml = interp * unit->level;
	return unit->adpcml;
}

// Bit 7 starts the decoder afresh, bit 5 selects sample memory, bit 4 repeats and bit 0 stops the
// unit. The stop bit is tested last, so it wins over a start in the same write. In YM2610 mode bit
// 5 is always on.
void control1_write(ymdeltat_unit *unit, int v)
{
	if (unit->emulation_mode == YM_DELTAT_EMULATION_MODE_YM2610)
		v |= 0x20;
	unit->portstate = uint8_t(v & 0xf1);
	if (v & 0x80)
	{
		unit->pcm_busy = 1;
		unit->now_step = 0;
		unit->acc = 0;
		unit->prev_acc = 0;
		unit->adpcml = 0;
		unit->adpcmd = DELTAT_DELTA_DEF;
		unit->cur_byte = 0;
	}
	if (v & 0x20)
	{
		unit->now_addr = unit->start_addr << 1;
		// Reads through the port return two dummy values before real data; ymdeltat_read counts
		// them down from here.
		unit->mem_access_pending = 2;
		if (unit->sample_memory == nullptr)
		{
			logerror("YM Delta-T ADPCM rom not mapped\n");
			unit->portstate = 0;
			unit->pcm_busy = 0;
			return;
		}
		if (unit->end_addr >= unit->sample_memory_size)
		{
			logerror("YM Delta-T ADPCM end out of range: $%08x\n", unit->end_addr);
			// The clipped end stays in force until the end address is next computed from its
			// registers.
			unit->end_addr = unit->sample_memory_size - 1;
		}
		if (unit->start_addr >= unit->sample_memory_size)
		{
			logerror("YM Delta-T ADPCM start out of range: $%08x\n", unit->start_addr);
			unit->portstate = 0;
			unit->pcm_busy = 0;
			return;
		}
	}
	else
		unit->now_addr = 0;
	if (v & 0x01)
	{
		unit->portstate = 0;
		unit->pcm_busy = 0;
		status_set(unit, unit->brdy_bit);
	}
}

// One sample's advance through the sample memory; false when the unit
// stops at the end address.
DRUX_ALWAYS_INLINE inline bool advance_memory(ymdeltat_unit *unit)
{
	// now_step is a 16.16 position, and its whole part is the number of nibbles due. From 0xc000 a
	// step of 0x18000 gives 0x24000: two nibbles are decoded and 0x4000 remains for the
	// interpolation.
	unit->now_step += unit->step;
	if (unit->now_step >= 0x10000)
	{
		uint32_t count = unit->now_step >> 16;
		unit->now_step &= 0xffff;
		do
		{
			// Tested before the end, so an address wrapped to 0 is still checked against it. The
			// reset value ~0u doubles to more than the 25-bit address can hold, so it acts as no
			// limit.
			if (unit->now_addr == (unit->limit_addr << 1))
				unit->now_addr = 0;
			// Tested before the fetch, so playback stops on reaching the end byte and does not
			// decode it.
			if (unit->now_addr == (unit->end_addr << 1))
			{
				if (unit->portstate & 0x10)
				{
					// A repeat restarts the decoder too, because the nibbles at the start were
					// coded against its initial state. The loop then carries on with the first
					// nibble, without a gap.
					unit->now_addr = unit->start_addr << 1;
					unit->acc = 0;
					unit->adpcmd = DELTAT_DELTA_DEF;
					unit->prev_acc = 0;
				}
				else
				{
					status_set(unit, unit->eos_bit);
					unit->pcm_busy = 0;
					unit->portstate = 0;
					unit->adpcml = 0;
					unit->prev_acc = 0;
					return false;
				}
			}
			int nibble;
			if (unit->now_addr & 1)
				nibble = unit->cur_byte & 0x0f;
			else
			{
				// The high nibble plays first. The byte is fetched at the even address and kept
				// for the odd one that follows.
				unit->cur_byte = mem_read(unit, unit->now_addr >> 1);
				nibble = unit->cur_byte >> 4;
			}
			unit->now_addr = (unit->now_addr + 1) & 0x1ffffff;
			decode_nibble(unit, nibble);
		} while (--count);
	}
	return true;
}

// One sample's advance through the bytes the CPU writes.
DRUX_ALWAYS_INLINE inline void advance_cpu(ymdeltat_unit *unit)
{
	unit->now_step += unit->step;
	if (unit->now_step >= 0x10000)
	{
		uint32_t count = unit->now_step >> 16;
		unit->now_step &= 0xffff;
		do
		{
			int nibble;
			if (unit->now_addr & 1)
			{
				nibble = unit->cur_byte & 0x0f;
				// Takes over the CPU's byte once both nibbles are used, and raises the ready flag
				// to ask for the next. A start clears cur_byte, so two zero nibbles play before
				// the first CPU byte; if the CPU is late, its last byte is decoded again.
				unit->cur_byte = unit->cpu_byte;
				status_set(unit, unit->brdy_bit);
			}
			else
				nibble = unit->cur_byte >> 4;
			unit->now_addr++;
			decode_nibble(unit, nibble);
		} while (--count);
	}
}

// One sample: the unit advances by its mode and, when it plays, v is its
// output level.
DRUX_ALWAYS_INLINE inline bool next_sample(ymdeltat_unit *unit, int32_t &v)
{
	// Bits 7 and 5 without bit 6 play from memory, bit 7 alone plays CPU bytes. In other modes v
	// is left untouched and the caller gets false.
	switch (unit->portstate & 0xe0)
	{
		case 0xa0:
			if (!advance_memory(unit))
				return false;
			break;
		case 0x80: advance_cpu(unit); break;
		default: return false;
	}
	v = output_level(unit);
	return true;
}

} // anonymous namespace

void ymdeltat_write(ymdeltat_unit *unit, int r, int v)
{
	if (r < 0 || r >= 16)
		return;
	v &= 0xff;
	unit->regs[r] = uint8_t(v);
	switch (r)
	{
		case 0: control1_write(unit, v); break;
		case 1:
		{
			if (unit->emulation_mode == YM_DELTAT_EMULATION_MODE_YM2610)
				v |= 0x01;
			unit->output_slot = unit->output_base + ((v >> 6) & 3);
			// The addresses were scaled with the old shift, so a change of memory type has to
			// recompute all three, but only if the shift really differs.
			if (((unit->control2 ^ v) & 3) != 0 && deltat_dram_shift[v & 3] != unit->dram_shift)
			{
				unit->dram_shift = deltat_dram_shift[v & 3];
				compute_start(unit);
				compute_end(unit);
				compute_limit(unit);
			}
			unit->control2 = uint8_t(v);
			break;
		}
		case 2:
		case 3: compute_start(unit); break;
		case 4:
		case 5: compute_end(unit); break;
		case 8:
			if ((unit->portstate & 0xe0) == 0x60)
			{
				// The first byte written after a control write loads the start address; later ones
				// move on by two nibbles, one byte. Lowering and raising the ready flag marks each
				// byte as taken. At the end address nothing is stored and the end flag is raised
				// instead.
				if (unit->mem_access_pending)
				{
					unit->now_addr = unit->start_addr << 1;
					unit->mem_access_pending = 0;
				}
				if (unit->now_addr != (unit->end_addr << 1))
				{
					mem_write(unit, unit->now_addr >> 1, uint8_t(v));
					unit->now_addr += 2;
					status_reset(unit, unit->brdy_bit);
					status_set(unit, unit->brdy_bit);
				}
				else
					status_set(unit, unit->eos_bit);
			}
			else if ((unit->portstate & 0xe0) == 0x80)
			{
				unit->cpu_byte = uint8_t(v);
				status_reset(unit, unit->brdy_bit);
			}
			break;
		case 9:
		case 10:
			unit->delta_n = uint32_t(unit->regs[10]) * 256 + unit->regs[9];
			// Nibbles per output sample in 16.16 form: with freq_base 1.0 a delta_n of 0x8000
			// decodes one nibble every two samples.
			unit->step = uint32_t(double(unit->delta_n) * unit->freq_base);
			break;
		case 11:
		{
			const int32_t old = unit->level;
			unit->level = v * (unit->output_range / 256) / 32768;
			// Rescales the last output so that it matches the new volume. An old level of 0 is
			// left out, as there is no ratio to apply.
			if (old != 0)
				unit->adpcml = int32_t(double(unit->adpcml) / double(old) * double(unit->level));
			break;
		}
		case 12:
		case 13: compute_limit(unit); break;
		default: break;
	}
}

// Works only in memory read mode. The two pending reads each return 0 and set the address to the
// start, so the third read returns the first byte. At the end address it raises the end flag and
// returns 0.
uint8_t ymdeltat_read(ymdeltat_unit *unit)
{
	if ((unit->portstate & 0xe0) != 0x20)
		return 0;
	if (unit->mem_access_pending)
	{
		unit->now_addr = unit->start_addr << 1;
		unit->mem_access_pending--;
		return 0;
	}
	if (unit->now_addr != (unit->end_addr << 1))
	{
		const uint8_t v = mem_read(unit, unit->now_addr >> 1);
		unit->now_addr += 2;
		status_reset(unit, unit->brdy_bit);
		status_set(unit, unit->brdy_bit);
		return v;
	}
	status_set(unit, unit->eos_bit);
	return 0;
}

void ymdeltat_calc(ymdeltat_unit *unit)
{
	int32_t v;
	if (next_sample(unit, v))
		*unit->output_slot += v;
}

// Overwrites out, with 0 for samples where the unit is stopped, whereas ymdeltat_calc adds to the
// output slot chosen by register 1.
void ymdeltat_render(ymdeltat_unit *unit, int n, int32_t *out)
{
	for (int j = 0; j < n; j++)
	{
		int32_t v = 0;
		next_sample(unit, v);
		out[j] = v;
	}
}

// Clears playback and addresses but keeps the owner's settings, such as freq_base and sample
// memory. output_base must already be set, since output_slot is derived from it.
void ymdeltat_reset(ymdeltat_unit *unit, int pan, int emulation_mode)
{
	unit->now_addr = 0;
	unit->now_step = 0;
	unit->step = 0;
	unit->start_addr = 0;
	unit->limit_addr = ~0u;
	unit->end_addr = 0;
	unit->level = 0;
	unit->acc = 0;
	unit->prev_acc = 0;
	unit->adpcmd = DELTAT_DELTA_DEF;
	unit->adpcml = 0;
	unit->emulation_mode = uint8_t(emulation_mode);
	unit->portstate = emulation_mode == YM_DELTAT_EMULATION_MODE_YM2610 ? 0x20 : 0;
	unit->control2 = emulation_mode == YM_DELTAT_EMULATION_MODE_YM2610 ? 0x01 : 0;
	unit->dram_shift = deltat_dram_shift[unit->control2 & 3];
	unit->output_slot = unit->output_base + (pan & 3);
	status_set(unit, unit->brdy_bit);
}

void ymdeltat_postload(ymdeltat_unit *unit, const uint8_t *regs, bool skip_limit)
{
	// With the old level at 0, rewriting register 11 does not rescale adpcml, so the loaded output
	// value survives.
	unit->level = 0;
	// The data register is a port, not a setting: writing it again would
	// store a byte and move the address.
	for (int r = 1; r < 16; r++)
		if (r != 8 && !(skip_limit && (r == 12 || r == 13)))
			ymdeltat_write(unit, r, regs[r]);
	// Only stored: passing it to control1_write could restart or stop the sample that was playing.
	unit->regs[0] = regs[0];
	// The current byte is not part of the state. It is fetched again because an odd now_addr still
	// needs its low nibble.
	if (unit->sample_memory != nullptr)
		unit->cur_byte = mem_read(unit, unit->now_addr >> 1);
}

// Registers the playback position and decoder values only. Addresses, step and level are left out,
// since ymdeltat_postload works them out from the registers its caller passes in.
void ymdeltat_save(running_device *device, ymdeltat_unit *unit)
{
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto item = [&](const char *name, void *data, uint32_t size) {
		state_register_entry(machine, module, tag, 0, name, data, size, 1, __FILE__, __LINE__);
	};
	item("DELTAT->portstate", &unit->portstate, 1);
	item("DELTAT->now_addr", &unit->now_addr, 4);
	item("DELTAT->now_step", &unit->now_step, 4);
	item("DELTAT->acc", &unit->acc, 4);
	item("DELTAT->prev_acc", &unit->prev_acc, 4);
	item("DELTAT->adpcmd", &unit->adpcmd, 4);
	item("DELTAT->adpcml", &unit->adpcml, 4);
	// what the re-applied registers cannot give back
	item("DELTAT->pcm_busy", &unit->pcm_busy, 1);
	item("DELTAT->mem_access_pending", &unit->mem_access_pending, 1);
	item("DELTAT->cpu_byte", &unit->cpu_byte, 1);
	// the decoder's values within what it clamps them to
	state_require_range(machine, unit->now_step, 0, 0xffff, "the Delta-T unit's step position");
	state_require_range(machine, unit->acc, -32768, 32767, "the Delta-T unit's accumulator");
	state_require_range(machine, unit->prev_acc, -32768, 32767, "the Delta-T unit's accumulator");
	state_require_range(machine, unit->adpcmd, 0, DELTAT_DELTA_MAX, "the Delta-T unit's step size");
	// a 16-bit level times the volume (8 bits of the 24-bit output range),
	// scaled again on a volume write
	state_require_range(machine, unit->adpcml, -(1 << 23), 1 << 23, "the Delta-T unit's output level");
}
