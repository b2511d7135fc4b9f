// ay8910.cpp - the AY-3-8910 family PSG.
#include "emu/sound/ay8910.h"

#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <algorithm>
#include <cstring>
#include <vector>

// clang-format off
const ay_output_network ay8910_network = { 800000, 8000000, 16,
	{ 15950, 15350, 15090, 14760, 14275, 13620, 12890, 11370, 10600, 8590, 7190, 5985, 4820, 3945, 3017, 2345 } };
const ay_output_network ym2149_network = { 630, 801, 16,
	{ 73770, 37586, 27458, 21451, 15864, 12371, 8922, 6796, 4763, 3521, 2403, 1737, 1123, 762, 438, 251 } };
// The odd entries repeat ym2149_network, so fixed volume v sounds like envelope level 2v + 1:
// volume 15 and envelope level 31 both use 251. Keep the two tables in step when changing either.
const ay_output_network ym2149_env_network = { 630, 801, 32,
	{ 103350, 73770, 52657, 37586, 32125, 27458, 24269, 21451, 18447, 15864, 14009, 12371, 10506, 8922, 7787, 6796,
	  5689, 4763, 4095, 3521, 2909, 2403, 2043, 1737, 1397, 1123, 925, 762, 578, 438, 332, 251 } };
// clang-format on

namespace {

const ay8910_interface default_interface = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL,
	                                         DEVCB_NULL,           DEVCB_NULL,           DEVCB_NULL };

const char *tag_of(const ay8910_context *psg)
{
	return dynstr_text(&psg->device->tag);
}

// One channel's levels for load rl: the network's output divider per level.
void build_single_table(double rl, const ay_output_network &par, int32_t *tab, bool normalise)
{
	// rw adds the conductances of the level's resistor and r_up, and rt adds those of r_down and
	// the load. Their quotient is below 1, so the starting values of min and max are replaced by
	// the first level.
	double temp[32];
	double min = 10.0, max = 0.0;
	for (int j = 0; j < par.res_count; j++)
	{
		const double rw = 1.0 / par.res[j] + 1.0 / par.r_up;
		const double rt = 1.0 / par.r_down + 1.0 / rl + 1.0 / par.res[j] + 1.0 / par.r_up;
		temp[j] = rw / rt;
		if (temp[j] < min)
			min = temp[j];
		if (temp[j] > max)
			max = temp[j];
	}
	// Normalised levels run from -4095 for the lowest quotient, (0 - 0.25) * 0.5 of full scale, to
	// 12287 for the highest, (1 - 0.25) * 0.5. Otherwise the quotient itself is scaled to 32767.
	for (int j = 0; j < par.res_count; j++)
		tab[j] =
			normalise ? int32_t(32767.0 * (((temp[j] - min) / (max - min)) - 0.25) * 0.5) : int32_t(32767.0 * temp[j]);
}

// The three channels mixed into one output through load rl.
void build_3d_table(double rl, const ay_output_network &par, const ay_output_network &par_env, int32_t *tab,
                    bool normalise)
{
	// The table has 8 * 32 * 32 * 32 entries: five level bits per channel with A lowest, then
	// three bits that say which channels follow the envelope. The index built in ay8910_update
	// must keep this layout.
	std::vector<double> temp(8 * 32 * 32 * 32, 0.0);
	std::vector<bool> used(temp.size(), false);
	double min = 10.0, max = 0.0;
	for (int e = 0; e < 8; e++)
	{
		const ay_output_network &pa = (e & 1) ? par_env : par;
		const ay_output_network &pb = (e & 2) ? par_env : par;
		const ay_output_network &pc = (e & 4) ? par_env : par;
		for (int lc = 0; lc < pc.res_count; lc++)
			for (int lb = 0; lb < pb.res_count; lb++)
				for (int la = 0; la < pa.res_count; la++)
				{
					const double n = 1.0 / pa.res[la] + 1.0 / pb.res[lb] + 1.0 / pc.res[lc];
					// The three channels are tied together, so r_up and r_down count three times
					// while the load counts once.
					const double rt = 3.0 / par.r_up + 3.0 / par.r_down + 1.0 / rl + n;
					const double rw = 3.0 / par.r_up + n;
					const size_t index = size_t(e) * 32768 + size_t(lc) * 1024 + size_t(lb) * 32 + size_t(la);
					temp[index] = rw / rt;
					used[index] = true;
					if (temp[index] < min)
						min = temp[index];
					if (temp[index] > max)
						max = temp[index];
				}
	}
	// Networks with 16 levels leave gaps in the 32-wide index. Those entries are skipped here and
	// left as they were in tab; the update does not reach them, because its levels stay within the
	// network's size.
	for (size_t i = 0; i < temp.size(); i++)
		if (used[i])
			tab[i] = normalise ? int32_t(32767.0 * ((temp[i] - min) / (max - min)) * 3.0) : int32_t(32767.0 * temp[i]);
}

void ay8910_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	ay8910_context *psg = static_cast<ay8910_context *>(param);
	const uint8_t *regs = psg->regs;
	int32_t period[3];
	for (int c = 0; c < 3; c++)
	{
		// A 12-bit period from a coarse and a fine register; 0 counts as 1, since a counter cannot
		// fire more often than once per sample.
		period[c] = (regs[2 * c + 1] & 0x0f) * 256 + regs[2 * c];
		if (period[c] == 0)
			period[c] = 1;
	}
	int32_t noise_period = regs[6] & 0x1f;
	if (noise_period == 0)
		noise_period = 1;
	// The step factor evens out the two envelope sizes: 16 steps of 2 samples last as long as 32
	// steps of 1. A register value of 0 gives the period of one step factor.
	int32_t env_period = (regs[12] * 256 + regs[11]) * psg->step;
	if (env_period == 0)
		env_period = psg->step > 0 ? psg->step : 1;
	const uint8_t enable = regs[7];
	// the generator's state in locals: the output buffers may alias the record
	int32_t count[3] = { psg->count[0], psg->count[1], psg->count[2] };
	uint8_t output[3] = { psg->output[0], psg->output[1], psg->output[2] };
	uint8_t output_noise = psg->output_noise;
	int32_t count_noise = psg->count_noise, count_env = psg->count_env, rng = psg->rng;
	int32_t env_volume = psg->env_volume;
	int env_step = psg->env_step;
	uint8_t attack = psg->attack, holding = psg->holding;
	const uint8_t hold = psg->hold, alternate = psg->alternate, mask = psg->env_step_mask;
	uint8_t vol_enabled[3] = { psg->vol_enabled[0], psg->vol_enabled[1], psg->vol_enabled[2] };
	stream_sample_t *out[3] = { outputs[0], psg->streams == 3 ? outputs[1] : nullptr,
		                        psg->streams == 3 ? outputs[2] : nullptr };

	// With every channel at fixed volume 0 no output can change: the
	// generators step as ever and the block is written once at the end.
	bool defer = (regs[8] & 0x1f) == 0 && (regs[9] & 0x1f) == 0 && (regs[10] & 0x1f) == 0;

	// With one output, a run of one value is written when the value changes
	// (or at the end): [run_start, run_end) holds run_value, not written yet.
	int run_start = 0, run_end = 0;
	stream_sample_t run_value = 0;
	// The first call finds an empty range and writes nothing. After that a run is written just
	// before a new one replaces it, so the last run needs the flush at the end of the update.
	auto flush_run = [&] { std::fill(out[0] + run_start, out[0] + run_end, run_value); };

	// the outputs of the current mix, for count samples from s
	auto write_mix = [&](int s, int count_) {
		if (defer)
			return;
		if (out[1] != nullptr)
		{
			for (int c = 0; c < 3; c++)
			{
				// A channel gated off takes entry 0 of its table rather than the number 0, as the
				// lowest level need not be 0 in either scaling.
				const stream_sample_t v = (regs[8 + c] & 0x10)
				                              ? psg->env_table[c][vol_enabled[c] ? env_volume : 0]
				                              : psg->vol_table[c][vol_enabled[c] ? (regs[8 + c] & 0x0f) : 0];
				std::fill(out[c] + s, out[c] + s + count_, v);
			}
		}
		else
		{
			// Same layout as build_3d_table. With A on envelope level 5, B at fixed volume 3 and C
			// gated off, the index is 0x8000 | 5 | 3 << 5 = 0x8065.
			uint32_t index = 0;
			for (int c = 0; c < 3; c++)
			{
				const int shift = 5 * c;
				if (regs[8 + c] & 0x10)
					index |= (0x8000u << c) | (uint32_t(vol_enabled[c] ? env_volume : 0) << shift);
				else
					index |= uint32_t(vol_enabled[c] ? (regs[8 + c] & 0x0f) : 0) << shift;
			}
			const stream_sample_t v = psg->vol3d_table[index];
			if (v != run_value || s != run_end)
			{
				flush_run();
				run_start = s;
				run_value = v;
			}
			run_end = s + count_;
		}
	};
	// A set bit in register 7 leaves a source out by forcing its term to 1. With tone and noise
	// both left out the channel stays on, and its volume alone sets the output.
	auto mixer = [&] {
		for (int c = 0; c < 3; c++)
			vol_enabled[c] = uint8_t((output[c] | ((enable >> c) & 1)) & (output_noise | ((enable >> (3 + c)) & 1)));
	};

	// the generators' events
	auto noise_event = [&] {
		// The noise output toggles when the two lowest bits differ. Then the register shifts, with
		// the XOR landing on bits 16 and 13: from 1 the output toggles and the register becomes
		// 0x12000. A value of 0 would stay 0, which is why reset loads 1.
		if (((rng ^ (rng >> 1)) & 1) != 0)
			output_noise ^= 1;
		if (rng & 1)
			rng ^= 0x24000;
		rng >>= 1;
	};
	auto env_event = [&] {
		// The step counts down from mask to 0, and the volume is the step XOR attack, so attack
		// equal to mask makes it rise. Past 0, alternate flips the direction; hold then freezes at
		// step 0, while otherwise -1 & mask restarts at the top step.
		env_step--;
		if (env_step < 0)
		{
			if (alternate)
				attack ^= mask;
			if (hold)
			{
				holding = 1;
				env_step = 0;
			}
			else
				env_step &= mask;
		}
	};
	// the events of a counter at c of period p over n samples: the first
	// after max(1, p - c) samples, then one every p
	auto advance = [](int32_t &c, int32_t p, int n) {
		// A count may already be at or past a period that was just lowered, in which case the
		// event comes on the next sample. With c = 2, p = 5 and n = 14 the events fall on samples
		// 3, 8 and 13: the result is 3 and c ends at 1.
		const int first = std::max(1, p - c);
		if (n < first)
		{
			c += n;
			return 0;
		}
		c = (n - first) % p;
		return 1 + (n - first) / p;
	};

	// A generator the mix does not hear (a tone or the noise the mixer
	// leaves out everywhere, the envelope no channel uses; all of them in a
	// silent block) does not end a run of unchanged samples: it advances
	// over the run at once, event by event where its events have state.
	bool tone_heard[3], noise_heard = false, env_heard = false;
	for (int c = 0; c < 3; c++)
	{
		// A tone whose channel has volume 0 still counts as heard unless all three channels are
		// silent. That costs shorter runs but does not change the output.
		tone_heard[c] = !defer && !((enable >> c) & 1);
		noise_heard = noise_heard || (!defer && !((enable >> (3 + c)) & 1));
		env_heard = env_heard || (!defer && (regs[8 + c] & 0x10));
	}
	auto advance_unheard = [&](int n) {
		// Two toggles cancel out, so just the parity of the event count matters for a tone. The
		// noise needs its events one by one, because each shifts the register.
		for (int c = 0; c < 3; c++)
			if (!tone_heard[c])
				output[c] = uint8_t(output[c] ^ (advance(count[c], period[c], n) & 1));
		if (!noise_heard)
			for (int e = advance(count_noise, noise_period, n); e > 0; e--)
				noise_event();
		if (!env_heard && !holding)
		{
			// Jumps from one envelope event to the next until the samples are used up or the
			// envelope starts to hold. Once it holds, the counter stays at 0 and the rest of the
			// run has no effect on it.
			for (int left = n; !holding && left > 0;)
			{
				const int first = std::max(1, env_period - count_env);
				if (left < first)
				{
					count_env += left;
					break;
				}
				left -= first;
				count_env = 0;
				env_event();
			}
			env_volume = env_step ^ attack;
		}
	};

	int s = 0;
	while (s < samples)
	{
		// the samples before the next heard counter reaches its period change nothing
		int quiet = samples - s;
		for (int c = 0; c < 3; c++)
			if (tone_heard[c])
				quiet = std::min(quiet, std::max(1, period[c] - count[c]));
		if (noise_heard)
			quiet = std::min(quiet, std::max(1, noise_period - count_noise));
		if (env_heard && !holding)
			quiet = std::min(quiet, std::max(1, env_period - count_env));
		// The distance includes the sample on which the event happens, so that one is taken off
		// and left to the single-sample step below. If a tone has period 10 and count 4, six
		// samples remain: five are quiet and the sixth toggles.
		quiet--;
		if (quiet > 0)
		{
			advance_unheard(quiet);
			for (int c = 0; c < 3; c++)
				if (tone_heard[c])
					count[c] += quiet;
			if (noise_heard)
				count_noise += quiet;
			// Register 7 may have changed since the last update, so the gates are worked out again
			// even though no heard generator has moved.
			mixer();
			if (env_heard && !holding)
			{
				count_env += quiet;
				env_volume = env_step ^ attack;
			}
			write_mix(s, quiet);
			s += quiet;
			if (s == samples)
				break;
		}

		// one sample with its counter events
		for (int c = 0; c < 3; c++)
			if (++count[c] >= period[c])
			{
				// The comparison is >= rather than ==, so a count left above a newly lowered
				// period still fires and starts again from 0.
				output[c] ^= 1;
				count[c] = 0;
			}
		// This step moves the unheard generators too, which is why advance_unheard was given the
		// quiet samples and not this one.
		if (++count_noise >= noise_period)
		{
			noise_event();
			count_noise = 0;
		}
		mixer();
		if (!holding)
		{
			if (++count_env >= env_period)
			{
				count_env = 0;
				env_event();
			}
			env_volume = env_step ^ attack;
		}
		write_mix(s, 1);
		s++;
	}
	if (defer)
	{
		// Clearing the flag lets write_mix through for the whole block. The generators have kept
		// running meanwhile, so raising a volume later picks them up in phase.
		defer = false;
		write_mix(0, samples);
	}
	if (out[1] == nullptr)
		flush_run();
	for (int c = 0; c < 3; c++)
	{
		// Events in this block worked on local copies; without the write-back the next block would
		// repeat the same stretch of tone, noise and envelope.
		psg->count[c] = count[c];
		psg->output[c] = output[c];
		psg->vol_enabled[c] = vol_enabled[c];
	}
	psg->output_noise = output_noise;
	psg->count_noise = count_noise;
	psg->count_env = count_env;
	psg->rng = rng;
	psg->env_volume = env_volume;
	psg->env_step = int8_t(env_step);
	psg->attack = attack;
	psg->holding = holding;
}

void register_state(ay8910_context *psg)
{
	running_machine *machine = psg->device->machine;
	const char *module = running_device_name(psg->device);
	const char *tag = tag_of(psg);
	auto item = [&](const char *name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, module, tag, 0, name, data, size, count, __FILE__, __LINE__);
	};
	// The gates in vol_enabled are not registered, because the mixer recomputes them before the
	// first sample is written. The level tables are built at start and are not registered either.
	item("psg->register_latch", &psg->register_latch, 4, 1);
	item("psg->regs", psg->regs, 1, 16);
	item("psg->last_enable", &psg->last_enable, 4, 1);
	item("psg->count", psg->count, 4, 3);
	item("psg->output", psg->output, 1, 3);
	item("psg->output_noise", &psg->output_noise, 1, 1);
	item("psg->count_noise", &psg->count_noise, 4, 1);
	item("psg->count_env", &psg->count_env, 4, 1);
	item("psg->env_step", &psg->env_step, 1, 1);
	item("psg->env_volume", &psg->env_volume, 4, 1);
	item("psg->hold", &psg->hold, 1, 1);
	item("psg->alternate", &psg->alternate, 1, 1);
	item("psg->attack", &psg->attack, 1, 1);
	item("psg->holding", &psg->holding, 1, 1);
	item("psg->rng", &psg->rng, 4, 1);

	// What a loaded state may hold: the counters below their periods, the
	// envelope's step and volume inside its table.
	const uint8_t mask = psg->env_step_mask;
	state_require_index(machine, psg->register_latch, 16, "the ay8910's register latch");
	state_require_range(machine, psg->last_enable, -1, 0xff, "the ay8910's last enable");
	state_require_range(machine, psg->count, 0, 0x1000, "the ay8910's tone count");
	state_require_bool(machine, psg->output, "the ay8910's tone output");
	state_require_bool(machine, psg->output_noise, "the ay8910's noise output");
	state_require_range(machine, psg->count_noise, 0, 0x20, "the ay8910's noise count");
	// The largest period is 0xFFFF times the step, so the bound scales with it: 0x20000 for a step
	// of 2.
	state_require_range(machine, psg->count_env, 0, int64_t(0x10000) * std::max(psg->step, 1),
	                    "the ay8910's envelope count");
	state_require_range(machine, psg->env_step, 0, mask, "the ay8910's envelope step");
	state_require_range(machine, psg->env_volume, 0, mask, "the ay8910's envelope volume");
	state_require_bool(machine, psg->hold, "the ay8910's envelope hold");
	// Not a plain flag: shapes without bit 3 copy attack into it, so it can hold mask as well as 0
	// or 1. The update just tests it for non-zero.
	state_require_range(machine, psg->alternate, 0, mask, "the ay8910's envelope alternation");
	state_require_range(machine, psg->attack, 0, mask, "the ay8910's envelope attack");
	state_require_bool(machine, psg->holding, "the ay8910's envelope holding");
}

void write_port(ay8910_context *psg, int port)
{
	// Bit 6 of register 7 makes port A an output and bit 7 port B. A port set as input presents
	// 0xff to its callback instead of the stored register value.
	const uint8_t direction = uint8_t(0x40 << port);
	const devcb_resolved_write8 &cb = port ? psg->port_b_write : psg->port_a_write;
	if (cb.write != nullptr)
		devcb_call_write8(&cb, 0, (psg->regs[7] & direction) ? psg->regs[14 + port] : 0xff);
}

void write_rule(ay8910_context *psg, uint8_t data)
{
	const int r = psg->register_latch;
	// The stream must catch up before a value changes, or samples already due would use the new
	// one. Rewriting the same value needs no update, except in register 13, where a write restarts
	// the envelope. The write itself goes ahead either way, so port callbacks see repeated values.
	if (r == 13 || data != psg->regs[r])
		stream_update(psg->channel);
	ay8910_write_register(psg, r, data);
}

// The port warnings, each once for port A (+0) and once for port B (+1).
enum
{
	AY8910_SAID_WRITE_UNCONNECTED = 0,
	AY8910_SAID_WRITE_INPUT = 2,
	AY8910_SAID_READ_OUTPUT = 4,
	AY8910_SAID_READ_UNCONNECTED = 6,
};

ay8910_context *token(running_device *device)
{
	return static_cast<ay8910_context *>(device->token);
}

const ay8910_interface *config_of(running_device *device)
{
	const void *config = device->baseconfig->static_config;
	return config != nullptr ? static_cast<const ay8910_interface *>(config) : &default_interface;
}

void ay8910_start(running_device *device)
{
	ay8910_ssg_start(token(device), SOUND_AY8910, device, int(device->clock), config_of(device));
}

void ym2149_start(running_device *device)
{
	ay8910_ssg_start(token(device), SOUND_YM2149, device, int(device->clock), config_of(device));
}

void ay8910_reset(running_device *device)
{
	ay8910_ssg_reset(token(device));
}

void ay8910_stop(running_device *) {}

void common_info(uint32_t state, deviceinfo *info, const char *name, bool ym)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ay8910_context); break;
		case DEVICE_INFO_START:
			// The start routine chosen here decides the chip type passed on, and with it the level
			// networks and the envelope size.
			info->f = ym ? reinterpret_cast<genf>(ym2149_start) : reinterpret_cast<genf>(ay8910_start);
			break;
		case DEVICE_INFO_STOP: info->f = reinterpret_cast<genf>(ay8910_stop); break;
		case DEVICE_INFO_RESET: info->f = reinterpret_cast<genf>(ay8910_reset); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, name); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "PSG"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/ay8910"); break;
	}
}

} // anonymous namespace

// Stores and applies a value without touching the stream; write_rule does the catching up first. r
// indexes regs directly and must be 0 to 15.
void ay8910_write_register(ay8910_context *psg, int r, int v)
{
	psg->regs[r] = uint8_t(v);
	switch (r)
	{
		case 7:
			// A port callback runs when its own direction bit changes, or for both ports on the
			// first write after reset, when last_enable is -1. Other changes to register 7 leave
			// the ports alone.
			if (psg->last_enable == -1 || ((psg->last_enable ^ psg->regs[7]) & 0x40))
				write_port(psg, 0);
			if (psg->last_enable == -1 || ((psg->last_enable ^ psg->regs[7]) & 0x80))
				write_port(psg, 1);
			psg->last_enable = psg->regs[7];
			break;
		case 13:
			psg->attack = (psg->regs[13] & 0x04) ? psg->env_step_mask : 0;
			if ((psg->regs[13] & 0x08) == 0)
			{
				// Without bit 3 the envelope runs once and ends at 0 in either direction. Rising,
				// alternate is non-zero and flips attack to 0 as the step reaches its end;
				// falling, attack is 0 already. Shape 4 on a 16-step chip thus climbs from 0 to 15
				// and drops to 0.
				psg->hold = 1;
				psg->alternate = psg->attack;
			}
			else
			{
				psg->hold = psg->regs[13] & 0x01;
				psg->alternate = (psg->regs[13] >> 1) & 0x01;
			}
			// The envelope starts again at its first step, but count_env is not cleared, so the
			// first step may be shorter than a full period.
			psg->env_step = int8_t(psg->env_step_mask);
			psg->holding = 0;
			psg->env_volume = psg->env_step ^ psg->attack;
			break;
		case 14:
		case 15:
		{
			const int port = r - 14;
			const char name = char('A' + port);
			const devcb_resolved_write8 &cb = port ? psg->port_b_write : psg->port_a_write;
			// The value is in regs even when the port is an input, so write_port can send it once
			// register 7 turns the port into an output.
			if (psg->regs[7] & (0x40 << port))
			{
				if (cb.write != nullptr)
					devcb_call_write8(&cb, 0, psg->regs[r]);
				else
					logerror_once(psg->said, AY8910_SAID_WRITE_UNCONNECTED + port,
					              "warning - write %02x to 8910 '%s' Port %c\n", psg->regs[r], tag_of(psg), name);
			}
			else
				logerror_once(psg->said, AY8910_SAID_WRITE_INPUT + port,
				              "warning: write to 8910 '%s' Port %c set as input - ignored\n", tag_of(psg), name);
			break;
		}
		default: break;
	}
}

ay8910_context *ay8910_ssg_start(ay8910_context *psg, device_type chip_type, running_device *device, int,
                                 const ay8910_interface *intf)
{
	// A caller may bring its own zeroed record, as the device starts do with their token, or pass
	// null to have one allocated from the machine's pool.
	if (psg == nullptr)
		psg = resource_pool_alloc_clear<ay8910_context>(device->machine, __FILE__, __LINE__);
	psg->device = device;
	psg->intf = *intf;
	devcb_resolve_read8(&psg->port_a_read, &intf->port_a_read, device);
	devcb_resolve_read8(&psg->port_b_read, &intf->port_b_read, device);
	devcb_resolve_write8(&psg->port_a_write, &intf->port_a_write, device);
	devcb_resolve_write8(&psg->port_b_write, &intf->port_b_write, device);
	if (intf->flags & AY8910_SINGLE_OUTPUT)
	{
		logerror("AY-3-8910/YM2149 using single output!\n");
		psg->streams = 1;
	}
	else
		psg->streams = 3;
	if (chip_type == SOUND_AY8910 || chip_type == SOUND_AY8930)
	{
		// These choices come before the tables are built and the state is registered, since both
		// depend on the networks or the envelope mask.
		psg->step = 2;
		psg->par = ay8910_network;
		psg->par_env = ay8910_network;
		psg->env_step_mask = 0x0f;
	}
	else
	{
		psg->step = 1;
		psg->par = ym2149_network;
		psg->par_env = ym2149_env_network;
		psg->env_step_mask = 0x1f;
	}
	const bool normalise = (intf->flags & AY8910_LEGACY_OUTPUT) != 0;
	if (normalise)
		logerror("AY-3-8910/YM2149 using legacy output levels!\n");
	for (int c = 0; c < 3; c++)
	{
		build_single_table(intf->res_load[c], psg->par, psg->vol_table[c], normalise);
		build_single_table(intf->res_load[c], psg->par_env, psg->env_table[c], normalise);
	}
	// The mixed table has a single load and takes that of channel 0; the other two loads affect
	// just the separate tables.
	build_3d_table(intf->res_load[0], psg->par, psg->par_env, psg->vol3d_table, normalise);
	// One sample lasts 8 clocks and a tone toggles once per period, so a full cycle takes 16
	// clocks times the period. At 2,000,000 Hz the rate is 250,000, and period 250 gives 1,000
	// toggles a second, a 500 Hz tone.
	const int rate = int(device->clock / 8);
	psg->channel = stream_create(device, 0, psg->streams, rate, psg, ay8910_update);
	stream_set_sample_rate(psg->channel, rate);
	register_state(psg);
	return psg;
}

void ay8910_ssg_stop(ay8910_context *) {}

void ay8910_ssg_reset(ay8910_context *psg)
{
	psg->register_latch = 0;
	psg->rng = 1;
	for (int c = 0; c < 3; c++)
	{
		psg->output[c] = 0;
		psg->count[c] = 0;
	}
	psg->count_noise = 0;
	psg->count_env = 0;
	psg->output_noise = 1;
	// Set before the loop, so that the write of 0 to register 7 reports both ports as inputs,
	// sending 0xff to their callbacks. Registers 14 and 15 are outside the loop and keep their
	// values.
	psg->last_enable = -1;
	for (int r = 0; r < 14; r++)
		ay8910_write_register(psg, r, 0);
}

void ay8910_ssg_write(ay8910_context *psg, int addr, int data)
{
	if (addr & 1)
		write_rule(psg, uint8_t(data));
	else
		psg->register_latch = data & 0x0f;
}

int ay8910_ssg_read(ay8910_context *psg)
{
	const int r = psg->register_latch;
	if (r > 15)
		return 0;
	if (r == 14 || r == 15)
	{
		const int port = r - 14;
		const char name = char('A' + port);
		const devcb_resolved_read8 &cb = port ? psg->port_b_read : psg->port_a_read;
		// A port set as output is still read through its callback; the direction just adds the
		// warning.
		if (psg->regs[7] & (0x40 << port))
			logerror_once(psg->said, AY8910_SAID_READ_OUTPUT + port,
			              "warning: read from 8910 '%s' Port %c set as output\n", tag_of(psg), name);
		// The value read replaces the stored one, so it is also what a later switch to output
		// would send. Without a callback the last stored value is returned.
		if (cb.read != nullptr)
			psg->regs[r] = devcb_call_read8(&cb, 0);
		else if (log_once_first(psg->said, AY8910_SAID_READ_UNCONNECTED + port))
			logerror("%s: warning - read 8910 '%s' Port %c\n", describe_executing_cpu(psg->device->machine),
			         tag_of(psg), name);
	}
	return psg->regs[r];
}

void ay8910_ssg_set_clock(ay8910_context *psg, int clock)
{
	// Periods are counted in samples, so changing the rate by the same divisor as at start moves
	// tone, noise and envelope together.
	stream_set_sample_rate(psg->channel, clock / 8);
}

void ay8910_address_w(running_device *device, offs_t, uint8_t data)
{
	token(device)->register_latch = data & 0x0f;
}

void ay8910_data_w(running_device *device, offs_t, uint8_t data)
{
	write_rule(token(device), data);
}

uint8_t ay8910_r(running_device *device, offs_t)
{
	return uint8_t(ay8910_ssg_read(token(device)));
}

void ay8910_address_data_w(running_device *device, offs_t offset, uint8_t data)
{
	if (offset & 1)
		ay8910_data_w(device, offset, data);
	else
		ay8910_address_w(device, offset, data);
}

void ay8910_data_address_w(running_device *device, offs_t offset, uint8_t data)
{
	if (offset & 1)
		ay8910_address_w(device, offset, data);
	else
		ay8910_data_w(device, offset, data);
}

void ay8910_set_volume(running_device *device, int channel, int volume)
{
	ay8910_context *psg = token(device);
	// Volume is a percentage, so 50 gives gain 0.5. Channel -1 addresses every output, and a
	// single-output chip applies the gain whatever channel is named.
	for (int ch = 0; ch < psg->streams; ch++)
		if (channel == ch || psg->streams == 1 || channel == -1)
			stream_set_output_gain(psg->channel, ch, float(volume) / 100.0f);
}

// clang-format off
void ay8910a_get_info(const device_config *, uint32_t state, deviceinfo *info) { common_info(state, info, "AY-3-8910A", false); }
void ay8912a_get_info(const device_config *, uint32_t state, deviceinfo *info) { common_info(state, info, "AY-3-8912A", false); }
void ay8913a_get_info(const device_config *, uint32_t state, deviceinfo *info) { common_info(state, info, "AY-3-8913A", false); }
void ay8930_get_info(const device_config *, uint32_t state, deviceinfo *info)  { common_info(state, info, "AY8930", false); }
void ym2149_get_info(const device_config *, uint32_t state, deviceinfo *info)  { common_info(state, info, "YM2149", true); }
void ym3439_get_info(const device_config *, uint32_t state, deviceinfo *info)  { common_info(state, info, "YM3439", true); }
void ymz284_get_info(const device_config *, uint32_t state, deviceinfo *info)  { common_info(state, info, "YMZ284", true); }
void ymz294_get_info(const device_config *, uint32_t state, deviceinfo *info)  { common_info(state, info, "YMZ294", true); }
// clang-format on
