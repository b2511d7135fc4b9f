// mea8000.cpp - the MEA 8000 speech synthesiser.
#include "drux/audio/mea8000.h"

#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cmath>
#include <cstring>

namespace {

// Frequencies and bandwidths in hertz index the tables directly, so this must stay above the
// largest one used, 3500.
constexpr int TABLE_SIZE = 3600;
// A power of two, because compute_sample wraps its index with NOISE_SIZE - 1.
constexpr int NOISE_SIZE = 8192;
constexpr int PHI_STEPS = 8096;           // sawtooth phase steps: 8,096 samples a second
constexpr int SUPERSAMPLING = 8;          // ticks per sample
constexpr attoseconds_t TICK = ATTOSECONDS_PER_SECOND / (PHI_STEPS * SUPERSAMPLING);   // 1 / 64,768 s
constexpr uint16_t F4_FREQUENCY = 3500;

// STOPPED expects a start pitch, WAITING the first four frame bytes, STARTED speaks, and SLOWING
// plays the fade-out frame. The saved-state range check relies on STOPPED being lowest and SLOWING
// highest.
enum { STOPPED = 0, WAITING = 1, STARTED = 2, SLOWING = 3 };

// Shared by every chip, recomputed by each start.
int32_t cos_table[TABLE_SIZE];
int32_t exp_table[TABLE_SIZE];
int32_t exp2_table[TABLE_SIZE];
int32_t noise_table[NOISE_SIZE];

// Five-bit two's complement steps, except that code 16 gives 0 because decode_frame uses it to
// select noise.
constexpr int pi_table[32] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
	                           0, -15, -14, -13, -12, -11, -10, -9, -8, -7, -6, -5, -4, -3, -2, -1 };
constexpr uint16_t bw_table[4] = { 726, 309, 125, 50 };
constexpr uint16_t fm1_table[32] = { 150, 162, 174, 188, 202, 217, 233, 250, 267, 286, 305, 325, 346, 368, 391, 415,
	                                 440, 466, 494, 523, 554, 587, 622, 659, 698, 740, 784, 830, 880, 932, 988, 1047 };
constexpr uint16_t fm2_table[32] = { 440, 466, 494, 523, 554, 587, 622, 659, 698, 740, 784, 830, 880, 932, 988, 1047,
	                                 1100, 1179, 1254, 1337, 1428, 1528, 1639, 1761, 1897, 2047, 2214, 2400, 2609, 2842,
	                                 3105, 3400 };
constexpr uint16_t fm3_table[8] = { 1179, 1337, 1528, 1761, 2047, 2400, 2842, 3400 };
constexpr uint16_t ampl_table[16] = { 0, 8, 11, 16, 22, 31, 44, 62, 88, 125, 177, 250, 354, 500, 707, 1000 };

struct mea8000_filter
{
	// Each last_ value is where the glide of the current frame begins; fm and bw are where it
	// ends.
	uint16_t fm, last_fm;
	uint16_t bw, last_bw;
	// The resonator's two previous results, newest first. They are not clamped.
	int32_t  output, last_output;
};

struct mea8000_state
{
	const mea8000_interface *config;
	int32_t        state;
	uint8_t        buf[4];
	uint8_t        bufpos;
	uint8_t        cont;
	uint8_t        roe;
	// Both counted in timer ticks, eight to a sample; framelength is 2^framelog, which lets interp
	// divide by shifting.
	uint16_t       framelength, framepos, framelog;
	int16_t        lastsample, sample;
	// The sawtooth phase while voiced, the position in noise_table while noisy. Each branch of
	// compute_sample brings it back into its own range before using it.
	uint32_t       phi;
	mea8000_filter f[4];
	uint16_t       last_ampl, ampl;
	uint16_t       last_pitch, pitch;
	uint8_t        noise;
	emu_timer *    timer;
	running_device *device;
	running_device *dac;
};

mea8000_state *get_safe_token(running_device *device)
{
	return static_cast<mea8000_state *>(device->token);
}

int table_index(int value, int size)
{
	return (value < 0) ? 0 : (value >= size) ? size - 1 : value;
}

void init_tables(running_machine *machine)
{
	const long double pi = 3.14159265358979323846264338327950288L;
	for (int i = 0; i < TABLE_SIZE; i++)
	{
		// All three tables hold fixed-point values scaled by 512. For a pole of radius r at angle
		// a they give 2cos(a), r and r squared, the coefficients of a two-pole resonator.
		cos_table[i] = int32_t(2.0L * std::cos(2.0L * pi * i / PHI_STEPS) * 512.0L);
		exp_table[i] = int32_t(std::exp(-pi * i / PHI_STEPS) * 512.0L);
		exp2_table[i] = int32_t(std::exp(-2.0L * pi * i / PHI_STEPS) * 512.0L);
	}
	// The range is -512 to 511, the same as the sawtooth's, so both excitations have the same
	// peak. The numbers come from the machine's generator, so each chip started advances it by
	// 8,192 draws.
	for (int i = 0; i < NOISE_SIZE; i++)
		noise_table[i] = int32_t(random_next(machine) & 0x3ff) - 512;
}

bool accepts_data(const mea8000_state *mea)
{
	// While speaking, the buffer holds one frame ahead; the chip is ready again once decode_frame
	// has emptied it. SLOWING refuses data.
	return mea->state == STOPPED || mea->state == WAITING || (mea->state == STARTED && mea->bufpos <= 3);
}

void update_request(mea8000_state *mea)
{
	if (mea->config->req_out_func != nullptr)
		(*mea->config->req_out_func)(mea->device, 0, accepts_data(mea) ? 1 : 0);
}

void silence(mea8000_state *mea)
{
	// 0x8000 is the DAC's middle level, the same word that a zero sample produces in the timer
	// callback.
	timer_set_enabled(mea->timer, 0);
	mea->state = STOPPED;
	dac_data_16_w(mea->dac, 0x8000);
}

void decode_frame(mea8000_state *mea)
{
	// The pitch is relative, so callers must first move the old target into last_pitch. Decoding
	// also empties buf, which frees it for the host's next frame.
	const uint8_t *buf = mea->buf;
	const int fd = (buf[3] >> 5) & 3;
	const int pi = buf[3] & 0x1f;
	mea->f[3].fm = F4_FREQUENCY;
	mea->noise = (pi == 16) ? 1 : 0;
	mea->framelog = uint16_t(9 + fd);
	// A longer frame scales the step up: code 17 with fd 2 gives -15 x 4 = -60, so 200 Hz glides
	// to 140 Hz.
	mea->pitch = uint16_t(mea->last_pitch + pi_table[pi] * (1 << fd));
	mea->bufpos = 0;
	mea->f[0].bw = bw_table[buf[0] >> 6];
	mea->f[1].bw = bw_table[(buf[0] >> 4) & 3];
	mea->f[2].bw = bw_table[(buf[0] >> 2) & 3];
	mea->f[3].bw = bw_table[buf[0] & 3];
	mea->f[1].fm = fm2_table[buf[1] & 0x1f];
	mea->f[2].fm = fm3_table[buf[1] >> 5];
	mea->f[0].fm = fm1_table[buf[2] >> 3];
	// The index straddles two bytes: low bits 5 in byte 2 and a set top bit in byte 3 make 11,
	// amplitude 250.
	mea->ampl = ampl_table[((buf[2] & 7) << 1) | (buf[3] >> 7)];
	// 512 to 4,096 ticks, a multiple of eight, so a frame ends on a sample boundary.
	mea->framelength = uint16_t(1 << mea->framelog);
}

void start_frame(mea8000_state *mea)
{
	// The timer is one-shot: the callback arms it again for each further tick of the frame.
	timer_arm_once(mea->timer, attotime_make(0, TICK), 0);
	mea->framepos = 0;
}

// last + (cur - last) x framepos / framelength, by an arithmetic shift.
int interp(const mea8000_state *mea, int last, int cur)
{
	// Halfway through a 512-tick frame, 200 to 140 gives 200 + ((-60 x 256) >> 9) = 170.
	return last + (((cur - last) * int(mea->framepos)) >> mea->framelog);
}

int16_t compute_sample(mea8000_state *mea)
{
	// Called once per eight ticks, since it advances the phase and the resonators by one sample.
	const int ampl = interp(mea, mea->last_ampl, mea->ampl);
	int32_t excitation;
	if (!mea->noise)
	{
		// Adding the pitch once per sample modulo 8,096 makes the sawtooth repeat pitch times a
		// second. A phase of 4,048 gives excitation 0, the middle of the ramp.
		mea->phi = uint32_t((int64_t(mea->phi) + interp(mea, mea->last_pitch, mea->pitch)) % PHI_STEPS);
		excitation = int32_t((int64_t(mea->phi) * 1024) / PHI_STEPS) - 512;
	}
	else
	{
		mea->phi = (mea->phi + 1) & (NOISE_SIZE - 1);
		excitation = noise_table[mea->phi];
	}

	// The amplitude is at most 1000, so the integer gain is at most 31 and the excitation stays
	// within 15,872 either way.
	int32_t s = excitation * (ampl / 32);
	// The resonators are in series: each one's output is the next one's input, so their order is
	// part of the signal path.
	for (mea8000_filter &f : mea->f)
	{
		const int fm = table_index(interp(mea, f.last_fm, f.fm), TABLE_SIZE);
		const int bw = table_index(interp(mea, f.last_bw, f.bw), TABLE_SIZE);
		const int64_t t = (int64_t(exp_table[bw]) * cos_table[fm]) / 512;
		// y = s + 2r cos(a) x previous - r squared x the one before. The products are 64-bit
		// because the resonator values are not limited.
		const int32_t y = int32_t(s + (t * f.output - int64_t(exp2_table[bw]) * f.last_output) / 512);
		f.last_output = f.output;
		f.output = y;
		s = y;
	}
	// Only the returned sample is limited; the filter memory keeps the full value.
	return int16_t((s > 32767) ? 32767 : (s < -32767) ? -32767 : s);
}

TIMER_CALLBACK(mea8000_timer_expire)
{
	(void)machine;
	(void)param;
	mea8000_state *mea = get_safe_token(static_cast<running_device *>(ptr));
	// A new sample is computed on every eighth tick. The ticks between lead up to it, so the
	// output runs one sample late: from 0 to 800, tick 3 writes 300.
	const int pos = mea->framepos % SUPERSAMPLING;
	int32_t out;
	if (pos != 0)
		out = mea->lastsample + ((mea->sample - mea->lastsample) * pos) / SUPERSAMPLING;
	else
	{
		mea->lastsample = mea->sample;
		mea->sample = compute_sample(mea);
		out = mea->lastsample;
	}
	// Turns the signed sample into offset binary: 0 becomes 0x8000, 32767 becomes 0xffff.
	dac_data_16_w(mea->dac, uint16_t(out - 0x8000));

	mea->framepos++;
	if (mea->framepos < mea->framelength)
	{
		timer_arm_once(mea->timer, attotime_make(0, TICK), 0);
		return;
	}

	// frame end: the targets become the starting points
	mea->last_pitch = mea->pitch;
	for (mea8000_filter &f : mea->f)
	{
		f.last_bw = f.bw;
		f.last_fm = f.fm;
	}
	mea->last_ampl = mea->ampl;
	// A complete buffered frame takes precedence over CONT, and CONT over fading out. A repeated
	// frame holds steady, because its starting points now equal its targets.
	if (mea->bufpos == 4)
	{
		decode_frame(mea);
		start_frame(mea);
	}
	else if (mea->cont)
		start_frame(mea);
	else if (mea->state == STARTED)
	{
		// Only the amplitude target changes; pitch and formants hold for one more frame of the
		// same length.
		mea->ampl = 0;
		start_frame(mea);
		mea->state = SLOWING;
	}
	else if (mea->state == SLOWING)
		silence(mea);
	update_request(mea);
}

void data_w(mea8000_state *mea, uint8_t data)
{
	// The start pitch is in units of 2 Hz, so 60 means 120 Hz. Clearing bufpos drops bytes left
	// from an interrupted frame.
	if (mea->state == STOPPED)
	{
		mea->pitch = uint16_t(2 * data);
		mea->state = WAITING;
		mea->bufpos = 0;
	}
	else if (mea->bufpos < 4)
	{
		// Bytes that arrive while four are already waiting are dropped.
		mea->buf[mea->bufpos++] = data;
		if (mea->bufpos == 4 && mea->state == WAITING)
		{
			// the first frame glides from the start pitch and fades from its
			// own amplitude
			mea->last_pitch = mea->pitch;
			decode_frame(mea);
			// With no earlier frame to glide from, the formants start at their targets and stay
			// constant.
			for (mea8000_filter &f : mea->f)
			{
				f.last_fm = f.fm;
				f.last_bw = f.bw;
			}
			mea->last_ampl = mea->ampl;
			mea->ampl = 0;
			start_frame(mea);
			mea->state = STARTED;
		}
	}
	update_request(mea);
}

void command_w(mea8000_state *mea, uint8_t data)
{
	// Bits 3 and 1 enable the change of the bit they govern, so one write can alter a setting
	// without touching the other: 0x0c sets CONT, 0x08 clears it.
	if (data & 0x08)
		mea->cont = (data >> 2) & 1;
	if (data & 0x02)
		mea->roe = data & 1;
	if (data & 0x10)
		silence(mea);
	update_request(mea);
}

uint32_t previous_pc(running_machine *machine)
{
	return (machine->firstcpu != nullptr) ? uint32_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPCBASE)) : 0;
}

// The interpolation takes framepos / 2^framelog of a step: a frame is at
// most 2^framelog ticks long, and its position within it.
void mea8000_check(running_machine *machine, void *param)
{
	// A position beyond the length could make interp overshoot its target.
	const mea8000_state *mea = static_cast<const mea8000_state *>(param);
	if (mea->framelength > (1u << mea->framelog))
		state_refuse(machine, "the mea8000's frame length");
	else if (mea->framepos > mea->framelength)
		state_refuse(machine, "the mea8000's frame position");
}

void register_state(running_device *device, mea8000_state *mea)
{
	running_machine *machine = device->machine;
	const char *tag = dynstr_text(&device->tag);
	// clang-format off
	const struct { const char *name; void *data; uint32_t size; uint32_t count; } items[] = {
		{ "mea8000->state", &mea->state, 4, 1 },
		{ "mea8000->buf", mea->buf, 1, 4 },
		{ "mea8000->bufpos", &mea->bufpos, 1, 1 },
		{ "mea8000->cont", &mea->cont, 1, 1 },
		{ "mea8000->roe", &mea->roe, 1, 1 },
		{ "mea8000->framelength", &mea->framelength, 2, 1 },
		{ "mea8000->framepos", &mea->framepos, 2, 1 },
		{ "mea8000->framelog", &mea->framelog, 2, 1 },
		{ "mea8000->lastsample", &mea->lastsample, 2, 1 },
		{ "mea8000->sample", &mea->sample, 2, 1 },
		{ "mea8000->phi", &mea->phi, 4, 1 },
	};
	// clang-format on
	for (const auto &item : items)
		state_register_entry(machine, "mea8000", tag, 0, item.name, item.data, item.size, item.count, __FILE__, __LINE__);
	// The four resonators share the same item names; the index argument tells them apart.
	for (uint32_t i = 0; i < 4; i++)
	{
		mea8000_filter &f = mea->f[i];
		// clang-format off
		const struct { const char *name; void *data; uint32_t size; } filter_items[] = {
			{ "mea8000->f[i].fm", &f.fm, 2 }, { "mea8000->f[i].last_fm", &f.last_fm, 2 },
			{ "mea8000->f[i].bw", &f.bw, 2 }, { "mea8000->f[i].last_bw", &f.last_bw, 2 },
			{ "mea8000->f[i].output", &f.output, 4 }, { "mea8000->f[i].last_output", &f.last_output, 4 },
		};
		// clang-format on
		for (const auto &item : filter_items)
			state_register_entry(machine, "mea8000", tag, i, item.name, item.data, item.size, 1, __FILE__, __LINE__);
	}
	// clang-format off
	const struct { const char *name; void *data; uint32_t size; } tail[] = {
		{ "mea8000->last_ampl", &mea->last_ampl, 2 }, { "mea8000->ampl", &mea->ampl, 2 },
		{ "mea8000->last_pitch", &mea->last_pitch, 2 }, { "mea8000->pitch", &mea->pitch, 2 },
		{ "mea8000->noise", &mea->noise, 1 },
	};
	// clang-format on
	for (const auto &item : tail)
		state_register_entry(machine, "mea8000", tag, 0, item.name, item.data, item.size, 1, __FILE__, __LINE__);
	state_require_range(machine, mea->state, STOPPED, SLOWING, "the mea8000's state");
	// decode_frame makes 9 to 12; the limit also bounds the shifts in interp and mea8000_check.
	state_require_range(machine, mea->framelog, 0, 9 + 3, "the mea8000's frame length shift");
	state_register_check_callback(machine, mea8000_check, mea);
}

void mea8000_start(running_device *device)
{
	mea8000_state *mea = get_safe_token(device);
	running_machine *machine = device->machine;
	mea->config = static_cast<const mea8000_interface *>(device->baseconfig->static_config);
	// The chip has no output but the DAC, so a missing one is fatal at start.
	if (mea->config == nullptr || mea->config->channel == nullptr)
		fatal_error("MEA 8000 '%s' has no DAC channel\n", dynstr_text(&device->tag));
	mea->dac = machine_find_device(machine, mea->config->channel);
	if (mea->dac == nullptr)
		fatal_error("MEA 8000 '%s': DAC '%s' not found\n", dynstr_text(&device->tag), mea->config->channel);
	mea->device = device;
	// The tables are shared, so starting a second chip replaces the noise of the first.
	init_tables(machine);
	mea->timer = timer_alloc(machine, mea8000_timer_expire, device, __FILE__, __LINE__, "mea8000_timer_expire");
	register_state(device, mea);
}

void mea8000_reset(running_device *device)
{
	mea8000_state *mea = get_safe_token(device);
	timer_set_enabled(mea->timer, 0);
	mea->phi = 0;
	mea->cont = 0;
	mea->roe = 0;
	// Set before update_request, so that the host is told the chip wants data. The next data byte
	// is then a start pitch.
	mea->state = STOPPED;
	update_request(mea);
	// Clearing the memories keeps the resonance of earlier speech out of the next; a stop command
	// leaves them as they are.
	for (mea8000_filter &f : mea->f)
	{
		f.output = 0;
		f.last_output = 0;
	}
}

} // anonymous namespace

uint8_t mea8000_r(running_device *device, offs_t offset)
{
	mea8000_state *mea = get_safe_token(device);
	// Both offsets return the same ready flag, which matches the request output.
	if (offset == 0 || offset == 1)
		return accepts_data(mea) ? 0x80 : 0;
	logerror("$%04x mea8000_r invalid read offset %i\n", previous_pc(device->machine), int(offset));
	return 0;
}

void mea8000_w(running_device *device, offs_t offset, uint8_t data)
{
	mea8000_state *mea = get_safe_token(device);
	if (offset == 0)
		data_w(mea, data);
	else if (offset == 1)
		command_w(mea, data);
	else
		logerror("$%04x mea8000_w invalid write offset %i\n", previous_pc(device->machine), int(offset));
}

void mea8000_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mea8000_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mea8000_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mea8000_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Philips / Signetics MEA 8000 speech synthesizer"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MEA8000"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.00"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/audio/mea8000.cpp"); break;
	}
}
