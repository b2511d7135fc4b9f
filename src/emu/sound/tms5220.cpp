// tms5220.cpp - the TMS5220 family of speech synthesisers.
#include "emu/sound/tms5220.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <cstring>

namespace {

/* ----- coefficient sets ----- */

struct tms5220_coeffs
{
	// Number of filter coefficients; the arrays and the ten-stage lattice filter are sized for 10.
	int32_t  k_count;
	int32_t  energy_bits;
	int32_t  pitch_bits;
	// Field widths in the speech data. A k_table row has 64 slots, but an n-bit index reaches just
	// the first 2^n: 32 for a 5-bit field, 8 for a 3-bit one. The slots past the listed values are
	// zero.
	int32_t  k_bits[10];
	uint16_t energy_table[16];
	uint16_t pitch_table[64];
	int32_t  k_table[10][64];
	int16_t  chirp_table[52];
	int8_t   interp_shift[8];
};

#define TMS_K_BITS       { 5, 5, 4, 4, 4, 4, 4, 3, 3, 3 }
// Entry 15 is the stop code in parse_frame. Its value is 0, so a stop frame fades the voice out
// instead of cutting it.
#define TMS_ENERGY_TABLE { 0, 1, 2, 3, 4, 6, 8, 11, 16, 23, 33, 47, 63, 85, 114, 0 }
// One pitch period of voiced excitation, indexed by pitch_count. speak_sample uses entry 51 for
// each later count, so that entry must stay 0 to keep the rest of a long period silent.
#define TMS_CHIRP_TABLE \
	{ 0, 42, -44, 50, -78, 18, 37, 20, 2, -31, -59, 2, 95, 90, 5, 15, 38, -4, -91, -91, -42, -35, -36, -4, 37, 43, \
	  34, 33, 15, -1, -8, -18, -19, -17, -9, -10, -6, 0, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }
// Right shift applied to the remaining distance in each of the eight periods of a frame. The last
// shift is 0, so the value lands exactly on its target whatever rounding happened before.
#define TMS_INTERP_SHIFT { 3, 3, 3, 2, 2, 2, 1, 0 }
#define TMS5220_PITCH_TABLE \
	{ 0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, \
	  44, 46, 48, 50, 52, 53, 56, 58, 60, 62, 65, 68, 70, 72, 76, 78, 80, 84, 86, 91, 94, 98, 101, 105, 109, 114, 118, \
	  122, 127, 132, 137, 142, 148, 153, 159 }

// clang-format off
constexpr tms5220_coeffs tms5220_set = {
	10, 4, 6, TMS_K_BITS, TMS_ENERGY_TABLE, TMS5220_PITCH_TABLE,
	{
		{ -501, -498, -497, -495, -493, -491, -488, -482, -478, -474, -469, -464, -459, -452, -445, -437,
		  -412, -380, -339, -288, -227, -158, -81, -1, 80, 157, 226, 287, 337, 379, 411, 436 },
		{ -328, -303, -274, -244, -211, -175, -138, -99, -59, -18, 24, 64, 105, 143, 180, 215,
		  248, 278, 306, 331, 354, 374, 392, 408, 422, 435, 445, 455, 463, 470, 476, 506 },
		{ -441, -387, -333, -279, -225, -171, -117, -63, -9, 45, 98, 152, 206, 260, 314, 368 },
		{ -328, -273, -217, -161, -106, -50, 5, 61, 116, 172, 228, 283, 339, 394, 450, 506 },
		{ -328, -282, -235, -189, -142, -96, -50, -3, 43, 90, 136, 182, 229, 275, 322, 368 },
		{ -256, -212, -168, -123, -79, -35, 10, 54, 98, 143, 187, 232, 276, 320, 365, 409 },
		{ -308, -260, -212, -164, -117, -69, -21, 27, 75, 122, 170, 218, 266, 314, 361, 409 },
		{ -256, -161, -66, 29, 124, 219, 314, 409 },
		{ -256, -176, -96, -15, 65, 146, 226, 307 },
		{ -205, -132, -59, 14, 87, 160, 234, 307 },
	},
	TMS_CHIRP_TABLE, TMS_INTERP_SHIFT
};
// clang-format on

// clang-format off
constexpr tms5220_coeffs tms5220c_set = {
	10, 4, 6, TMS_K_BITS, TMS_ENERGY_TABLE, TMS5220_PITCH_TABLE,
	{
		{ -500, -498, -496, -494, -492, -490, -487, -481, -477, -473, -468, -463, -458, -451, -444, -436,
		  -411, -379, -338, -287, -226, -157, -80, 0, 80, 157, 226, 287, 337, 379, 411, 436 },
		{ -327, -302, -273, -243, -210, -174, -137, -98, -58, -17, 24, 64, 105, 143, 180, 215,
		  248, 278, 306, 331, 354, 374, 392, 408, 422, 435, 445, 455, 463, 470, 476, 505 },
		{ -440, -386, -332, -278, -224, -170, -116, -62, -8, 45, 98, 152, 206, 260, 314, 368 },
		{ -327, -272, -216, -160, -105, -49, 5, 61, 116, 172, 228, 283, 339, 394, 450, 505 },
		{ -327, -281, -234, -188, -141, -95, -49, -2, 43, 90, 136, 182, 229, 275, 322, 368 },
		{ -255, -211, -167, -122, -78, -34, 10, 54, 98, 143, 187, 232, 276, 320, 365, 409 },
		{ -307, -259, -211, -163, -116, -68, -20, 27, 75, 122, 170, 218, 266, 314, 361, 409 },
		{ -255, -160, -65, 29, 124, 219, 314, 409 },
		{ -255, -175, -95, -14, 65, 146, 226, 307 },
		{ -204, -131, -58, 14, 87, 160, 234, 307 },
	},
	TMS_CHIRP_TABLE, TMS_INTERP_SHIFT
};
// clang-format on

// clang-format off
constexpr tms5220_coeffs tms5200_set = {
	10, 4, 6, TMS_K_BITS, TMS_ENERGY_TABLE,
	{ 0, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 36, 38, 40, 41, 43, 45, 48, 49,
	  51, 54, 55, 57, 60, 62, 64, 68, 72, 74, 76, 81, 85, 87, 90, 96, 99, 103, 107, 112, 117, 122, 127, 133, 139, 145,
	  151, 157, 164, 171, 178, 186, 194, 202, 211 },
	{
		{ -501, -498, -495, -490, -485, -478, -469, -459, -446, -431, -412, -389, -362, -331, -295, -253,
		  -207, -156, -102, -45, 13, 70, 126, 179, 228, 272, 311, 345, 374, 399, 420, 437 },
		{ -376, -357, -335, -312, -286, -258, -227, -195, -161, -124, -87, -49, -10, 29, 68, 106,
		  143, 178, 212, 243, 272, 299, 324, 346, 366, 384, 400, 414, 427, 438, 448, 506 },
		{ -407, -381, -349, -311, -268, -218, -162, -102, -39, 25, 89, 149, 206, 257, 302, 341 },
		{ -290, -252, -209, -163, -114, -62, -9, 44, 97, 147, 194, 238, 278, 313, 344, 371 },
		{ -318, -283, -245, -202, -156, -107, -56, -3, 49, 101, 150, 196, 239, 278, 313, 344 },
		{ -193, -152, -109, -65, -20, 26, 71, 115, 158, 198, 235, 270, 301, 330, 355, 377 },
		{ -254, -218, -180, -140, -97, -53, -8, 36, 81, 124, 165, 204, 240, 274, 304, 332 },
		{ -205, -112, -10, 92, 187, 269, 336, 387 },
		{ -249, -183, -110, -32, 48, 126, 198, 261 },
		{ -190, -133, -73, -10, 53, 115, 173, 227 },
	},
	TMS_CHIRP_TABLE, TMS_INTERP_SHIFT
};
// clang-format on

static_assert(tms5220_set.k_table[1][31] == 506 && tms5220c_set.k_table[9][7] == 307 &&
              tms5200_set.pitch_table[63] == 211 && tms5220_set.chirp_table[40] == 1 && tms5220_set.chirp_table[51] == 0,
              "coefficient tables");

// Samples to the frame start, loaded into sample_count, by 2-bit rate.
constexpr uint8_t frame_length[4] = { 0, 50, 100, 150 };

constexpr int VARIANT_TMS5220C = 4;
constexpr int VARIANT_TMS5200 = 5;
constexpr int VARIANT_TMS5220 = 6;
// Must stay a power of two, because head and tail wrap by masking with FIFO_SIZE - 1.
constexpr int FIFO_SIZE = 16;
constexpr int CHUNK = 512;

/* ----- chip state ----- */

struct tms5220_state
{
	int32_t                   variant;
	const tms5220_coeffs *    coeff;
	devcb_resolved_write_line irq_func;

	uint8_t  fifo[FIFO_SIZE];
	// Head is the byte being read, tail the next free slot, and fifo_bits_taken (0 to 7) the bits
	// already used of the head byte. The count tells a full FIFO from an empty one, since head
	// equals tail in both cases.
	uint8_t  fifo_head, fifo_tail, fifo_count, fifo_bits_taken;

	// talk_status drops as soon as a stop code or an empty FIFO ends the speech; speaking_now
	// stays set until the next frame start, so that the last frame can fade out. irq_pin is 1
	// while the interrupt is asserted.
	uint8_t  speaking_now, speak_external, talk_status, buffer_low, buffer_empty, irq_pin;

	// Table indices of the previous and the newest frame. Comparing them shows changes of voicing
	// and the step out of silence; a repeat frame leaves the new k indices as they were.
	uint8_t  old_frame_energy_idx, old_frame_pitch_idx, old_frame_k_idx[10];
	uint8_t  new_frame_energy_idx, new_frame_pitch_idx, new_frame_k_idx[10];

	// Current values are what the filter uses; they move towards the targets over the frame.
	int16_t  current_energy, current_pitch, current_k[10];
	int16_t  target_energy, target_pitch, target_k[10];
	// Energy as it stood one sample earlier; lattice_filter scales the excitation with it.
	uint16_t previous_energy;

	// sample_count runs 0 to 199 and interp_count 0 to 24. They stay in step, interp_count being
	// sample_count modulo 25, because the frame start loads a multiple of 25 while interp_count is
	// 0.
	uint8_t  interp_count, inhibit, sample_count, tms5220c_rate;
	uint16_t pitch_count;

	// u is worked out afresh for each sample; x holds the filter's memory from one sample to the
	// next.
	int32_t  u[11];
	int32_t  x[10];

	// 13-bit shift register for the noise. It must not become 0, since the feedback would then
	// keep it at 0.
	int32_t  RNG;
	int16_t  excitation_data;

	// RDB_flag means data_register holds a byte for the next read, ahead of the status.
	// strobe_lines has the write strobe in bit 0 and the read strobe in bit 1, both active low, so
	// 3 is idle.
	uint8_t  schedule_dummy_read, data_register, RDB_flag, io_ready, strobe_mode, strobe_lines;
	uint8_t  read_data_latch, write_data_latch, digital_select;

	running_device *          device;
	const tms5220_interface * intf;
	sound_stream *            stream;
	int32_t                   clock;
};

const tms5220_interface empty_interface = { DEVCB_NULL, nullptr, nullptr, nullptr };

tms5220_state *get_safe_token(running_device *device)
{
	return static_cast<tms5220_state *>(device->token);
}

// state 1 asserts the interrupt, but the callback gets the inverted, active-low level. It is
// called just on a change, so repeated requests do not reach the host twice.
void set_int_line(tms5220_state *tms, int state)
{
	if (tms->irq_func.write != nullptr && state != tms->irq_pin)
		devcb_call_write_line(&tms->irq_func, !state);
	tms->irq_pin = uint8_t(state);
}

// Recomputes the FIFO flags and must run after each change of fifo_count. An interrupt is raised
// when a flag goes from 0 to 1, not for as long as it is set.
void update_status(tms5220_state *tms)
{
	if (tms->fifo_count <= 8)
	{
		if (!tms->buffer_low)
			set_int_line(tms, 1);
		tms->buffer_low = 1;
	}
	else
		tms->buffer_low = 0;

	if (tms->fifo_count == 0)
	{
		if (!tms->buffer_empty)
			set_int_line(tms, 1);
		tms->buffer_empty = 1;
	}
	else
		tms->buffer_empty = 0;

	// Running dry ends external speech. The talk_status test matters: right after a speak external
	// command the FIFO is empty too, and without the test the command would be cancelled before
	// the first byte came.
	if (tms->speak_external && tms->buffer_empty && tms->talk_status)
	{
		tms->speak_external = 0;
		tms->talk_status = 0;
		set_int_line(tms, 1);
	}
}

uint8_t status_byte(const tms5220_state *tms)
{
	return uint8_t((tms->talk_status << 7) | (tms->buffer_low << 6) | (tms->buffer_empty << 5));
}

int rom_read(tms5220_state *tms, int count)
{
	return (tms->intf->read != nullptr) ? (*tms->intf->read)(tms->device, count) : 0;
}

// After a load address command one bit is read and dropped before the first real read. Clearing
// the flag first makes this happen once per address load.
void dummy_read_if_due(tms5220_state *tms)
{
	if (tms->schedule_dummy_read)
	{
		tms->schedule_dummy_read = 0;
		rom_read(tms, 1);
	}
}

// ROM bits come most significant first; FIFO bytes least significant bit
// first. An empty FIFO gives zeros and consumes nothing.
int read_bits(tms5220_state *tms, int count)
{
	// Tested once per call: if the FIFO runs dry within the field, update_status clears
	// speak_external, but the rest of this field still comes from the loop below as zeros.
	if (!tms->speak_external)
		return rom_read(tms, count);
	int value = 0;
	for (int i = 0; i < count; i++)
	{
		int bit = 0;
		if (tms->fifo_count > 0)
		{
			// The first bit taken ends up as the highest of the result. A byte 0x05 gives the bits
			// 1, 0, 1, 0, so a 4-bit field reads as 10.
			bit = (tms->fifo[tms->fifo_head & (FIFO_SIZE - 1)] >> (tms->fifo_bits_taken & 7)) & 1;
			if (++tms->fifo_bits_taken >= 8)
			{
				tms->fifo_count--;
				tms->fifo[tms->fifo_head & (FIFO_SIZE - 1)] = 0;
				tms->fifo_bits_taken = 0;
				tms->fifo_head = (tms->fifo_head + 1) & (FIFO_SIZE - 1);
				// Called as each byte is used up, so the low and empty interrupts come at the
				// right byte. It may also end the speech here, which is why parse_frame tests
				// talk_status after its reads.
				update_status(tms);
			}
		}
		value = (value << 1) | bit;
	}
	return value;
}

// Starting point of an utterance. With energy index 0, the first frame with sound counts as a step
// out of silence, and start_frame_targets then holds back interpolation instead of gliding from
// old values.
void set_default_frame(tms5220_state *tms)
{
	tms->new_frame_energy_idx = 0;
	tms->new_frame_pitch_idx = 0;
	for (int i = 0; i < 4; i++)
		tms->new_frame_k_idx[i] = 0;
	for (int i = 4; i < 7; i++)
		tms->new_frame_k_idx[i] = 0xf;
	for (int i = 7; i < tms->coeff->k_count; i++)
		tms->new_frame_k_idx[i] = 0x7;
}

// Bits 4 to 6 select the command and bit 7 is ignored. The commands that use the ROM address or
// restart the FIFO do nothing while the chip talks, since they would disturb the data being
// spoken.
void process_command(tms5220_state *tms, uint8_t cmd)
{
	switch ((cmd >> 4) & 7)
	{
		case 0:
		case 2:
			// On the other variants these codes do nothing, so tms5220c_rate stays at its reset
			// value of 0 and frames last 200 samples.
			if (tms->variant == VARIANT_TMS5220C)
				tms->tms5220c_rate = cmd & 0x0f;
			break;

		case 1:
			if (!tms->talk_status)
			{
				dummy_read_if_due(tms);
				if (tms->intf->read != nullptr)
					tms->data_register = uint8_t(rom_read(tms, 8));
				tms->RDB_flag = 1;
			}
			break;

		case 3:
			if (!tms->talk_status)
			{
				tms->RDB_flag = 0;
				if (tms->intf->read_and_branch != nullptr)
					(*tms->intf->read_and_branch)(tms->device);
			}
			break;

		case 4:
			if (!tms->talk_status)
			{
				if (tms->intf->load_address != nullptr)
					(*tms->intf->load_address)(tms->device, cmd & 0x0f);
				tms->schedule_dummy_read = 1;
			}
			break;

		case 5:
			// Speak has no talk_status test, so it can restart speech that is under way. The due
			// dummy read must come first, or the first frame would begin one bit early.
			dummy_read_if_due(tms);
			tms->speaking_now = 1;
			tms->speak_external = 0;
			tms->talk_status = 1;
			set_default_frame(tms);
			break;

		case 6:
			if (!tms->talk_status)
			{
				// Old bytes are dropped so that the new utterance starts on a byte boundary.
				// Talking does not begin here but in data_write, once enough data has arrived.
				tms->fifo_head = tms->fifo_tail = tms->fifo_count = tms->fifo_bits_taken = 0;
				tms->speak_external = 1;
				tms->RDB_flag = 0;
			}
			break;

		case 7:
			dummy_read_if_due(tms);
			device_call_reset(tms->device);
			break;
	}
	update_status(tms);
}

void data_write(tms5220_state *tms, uint8_t data)
{
	// In speak external mode each byte is speech data, so no command is recognised until the
	// speech ends or the chip is reset.
	if (!tms->speak_external)
	{
		process_command(tms, data);
		return;
	}
	// A byte written to a full FIFO is dropped.
	if (tms->fifo_count >= FIFO_SIZE)
		return;
	tms->fifo[tms->fifo_tail & (FIFO_SIZE - 1)] = data;
	tms->fifo_tail = (tms->fifo_tail + 1) & (FIFO_SIZE - 1);
	tms->fifo_count++;
	update_status(tms);
	// Speech starts with the ninth byte: at 8 bytes buffer_low is still set, at 9 update_status
	// clears it. This gives the parser a reserve before the first frame is read.
	if (!tms->talk_status && !tms->buffer_low)
	{
		set_default_frame(tms);
		tms->speaking_now = 1;
		tms->talk_status = 1;
	}
}

/* ----- synthesis ----- */

// Reads the next frame into the new-frame indices, stopping where the
// frame ends or talking has stopped.
void parse_frame(tms5220_state *tms)
{
	const tms5220_coeffs *coeff = tms->coeff;
	const bool rate_field = tms->variant == VARIANT_TMS5220C && (tms->tms5220c_rate & 0x04);
	// The loaded count sets the frame's length: 0 leaves 200 samples until the wrap, 150 leaves
	// 50. With rate bit 2 set on the TMS5220C, each frame carries its own 2-bit rate, read ahead
	// of the energy.
	tms->sample_count = frame_length[rate_field ? read_bits(tms, 2) & 3 : tms->tms5220c_rate & 3];
	update_status(tms);
	do
	{
		if (!tms->talk_status)
			break;
		tms->new_frame_energy_idx = uint8_t(read_bits(tms, coeff->energy_bits));
		update_status(tms);
		if (!tms->talk_status || tms->new_frame_energy_idx == 0 || tms->new_frame_energy_idx == 15)
			break;
		const int repeat = read_bits(tms, 1);
		tms->new_frame_pitch_idx = uint8_t(read_bits(tms, coeff->pitch_bits));
		update_status(tms);
		// A repeat frame brings new energy and pitch but no coefficients, so the indices of the
		// frame before stay in force.
		if (!tms->talk_status || repeat)
			break;
		int i = 0;
		for (; i < 4 && tms->talk_status; i++)
		{
			tms->new_frame_k_idx[i] = uint8_t(read_bits(tms, coeff->k_bits[i]));
			update_status(tms);
		}
		// Pitch index 0 marks an unvoiced frame, which carries four coefficients;
		// start_frame_targets sets the others to 0.
		if (!tms->talk_status || tms->new_frame_pitch_idx == 0)
			break;
		for (; i < coeff->k_count && tms->talk_status; i++)
		{
			tms->new_frame_k_idx[i] = uint8_t(read_bits(tms, coeff->k_bits[i]));
			update_status(tms);
		}
	} while (false);

	// The stop code ends talking at once, but speaking_now is left set so that this frame can fade
	// to zero energy.
	if (tms->new_frame_energy_idx == 15)
	{
		tms->speak_external = 0;
		tms->talk_status = 0;
		set_int_line(tms, 1);
		update_status(tms);
	}
}

void start_frame_targets(tms5220_state *tms)
{
	const tms5220_coeffs *coeff = tms->coeff;
	const int old_pitch = tms->old_frame_pitch_idx & 63, new_pitch = tms->new_frame_pitch_idx & 63;
	// Gliding between voiced and unvoiced, or out of silence, would mix unrelated parameters. In
	// these cases the old values are held until the last period, then jump to the targets.
	tms->inhibit = ((old_pitch == 0) != (new_pitch == 0) ||
	                (tms->old_frame_energy_idx == 0 && tms->new_frame_energy_idx != 0)) ? 1 : 0;

	tms->target_energy = int16_t(coeff->energy_table[tms->new_frame_energy_idx & 15]);
	tms->target_pitch = int16_t(coeff->pitch_table[new_pitch]);
	for (int i = 0; i < coeff->k_count; i++)
		tms->target_k[i] = (i >= 4 && new_pitch == 0) ? 0 : int16_t(coeff->k_table[i][tms->new_frame_k_idx[i] & 63]);
	// If the data ran out within this frame, its fields may be incomplete, so it is faded out.
	if (!tms->talk_status)
		tms->target_energy = 0;
}

// With inhibit 1 the difference becomes 0 and the value stays. The shift rounds downwards: from
// 100 towards 60 with shift 3, -40 >> 3 is -5, giving 95.
int16_t interpolate(int16_t value, int16_t target, int inhibit, int shift)
{
	return int16_t(value + (((target - value) * (1 - inhibit)) >> shift));
}

// Updates one parameter on every second sample of a 25-sample period: slot 2 the energy, slot 4
// the pitch, slots 6 to 24 the coefficients 0 to 9. An energy going from 1 to 114 passes 15, 27,
// 37, 56, 70, 81 and 97, and reaches 114 in the eighth period.
void interpolate_parameters(tms5220_state *tms)
{
	const int period = tms->sample_count / 25;
	// Lifting the inhibit here, with a shift of 0 in this period, makes held parameters jump to
	// their targets before the frame ends.
	if (period == 7)
		tms->inhibit = 0;
	const int slot = tms->interp_count;
	if (slot < 2 || (slot & 1))
		return;
	const int shift = tms->coeff->interp_shift[period & 7];
	if (slot == 2)
		tms->current_energy = interpolate(tms->current_energy, tms->target_energy, tms->inhibit, shift);
	else if (slot == 4)
	{
		// speak_sample picks chirp or noise by the old pitch index, so the excitation changes over
		// at the same sample as the pitch value.
		if (period == 7)
			tms->old_frame_pitch_idx = tms->new_frame_pitch_idx;
		tms->current_pitch = interpolate(tms->current_pitch, tms->target_pitch, tms->inhibit, shift);
	}
	else
	{
		const int k = (slot - 6) / 2;
		if (k < tms->coeff->k_count)
			tms->current_k[k] = interpolate(tms->current_k[k], tms->target_k[k], tms->inhibit, shift);
	}
}

// a reduced into -512..511, b into -16384..16383; the low bit always set.
int32_t matrix_multiply(int32_t a, int32_t b)
{
	// Both factors wrap into range instead of being clipped: a of 512 becomes -512. The product is
	// at most 2^23 in size, so it fits 32 bits.
	a = ((a + 512) & 1023) - 512;
	b = ((b + 16384) & 32767) - 16384;
	return ((a * b) >> 9) | 1;
}

// Ten-stage lattice filter: the scaled excitation enters at u[10], passes down through the stages
// and leaves as u[0].
int32_t lattice_filter(tms5220_state *tms)
{
	int32_t *u = tms->u, *x = tms->x;
	const int16_t *k = tms->current_k;
	u[10] = matrix_multiply(tms->previous_energy, tms->excitation_data * 64);
	// The order from stage 9 down to 0 matters: x[i + 1] is written from x[i] while that still
	// holds the previous sample's value. Counting upwards would feed new values into later stages.
	for (int i = 9; i >= 0; i--)
	{
		u[i] = u[i + 1] - matrix_multiply(k[i], x[i]);
		if (i <= 8)
			x[i + 1] = x[i] + matrix_multiply(k[i], u[i]);
	}
	x[0] = u[0];
	tms->previous_energy = uint16_t(tms->current_energy);
	return u[0];
}

// Wraps to 15 bits, clips to 12, drops the low 4 and spreads the remaining 8 over 16 bits. 2047
// gives d = 127 and 32512 + 254 + 1 = 32767; -2048 gives d = -128 and -32768.
int16_t dac_output(int32_t value)
{
	value = ((value + 16384) & 32767) - 16384;
	if (value > 2047)
		value = 2047;
	else if (value < -2048)
		value = -2048;
	const int32_t d = value >> 4;
	return int16_t(d * 256 + (d & 0x7f) * 2 + ((d >> 6) & 1));
}

// The counters go on while idle, so frames keep their fixed beat and a speak command waits for the
// next frame start, up to 199 samples later.
void advance_idle(tms5220_state *tms)
{
	tms->sample_count = uint8_t((tms->sample_count + 1) % 200);
	tms->interp_count = uint8_t((tms->interp_count + 1) % 25);
}

// One sample while speaking; false (nothing produced) when the chip has
// just fallen idle.
bool speak_sample(tms5220_state *tms, int16_t *out)
{
	// Frame start. The new indices must be copied to the old ones before parse_frame overwrites
	// them, or changes of voicing would go unnoticed.
	if (tms->interp_count == 0 && tms->sample_count == 0)
	{
		tms->sample_count = frame_length[tms->tms5220c_rate & 3];
		tms->old_frame_energy_idx = tms->new_frame_energy_idx;
		tms->old_frame_pitch_idx = tms->new_frame_pitch_idx;
		for (int i = 0; i < tms->coeff->k_count; i++)
			tms->old_frame_k_idx[i] = tms->new_frame_k_idx[i];
		// The frame that ended talking has now played out in full, so the chip falls idle. The
		// caller fills this sample.
		if (!tms->talk_status)
		{
			tms->speaking_now = 0;
			return false;
		}
		parse_frame(tms);
		start_frame_targets(tms);
	}
	else
		interpolate_parameters(tms);

	// Voiced frames use the chirp at the place in the pitch period; unvoiced ones take +64 or -64
	// from the low noise bit.
	if (tms->old_frame_pitch_idx != 0)
		tms->excitation_data = tms->coeff->chirp_table[(tms->pitch_count <= 50) ? tms->pitch_count : 51];
	else
		tms->excitation_data = (tms->RNG & 1) ? -64 : 64;

	int32_t rng = tms->RNG;
	// The noise register moves 20 steps per output sample, so neighbouring samples do not see it
	// shifted by just one bit.
	for (int i = 0; i < 20; i++)
	{
		const int32_t bit = (rng ^ (rng >> 9) ^ (rng >> 10) ^ (rng >> 12)) & 1;
		rng = (rng >> 1) | (bit << 12);
	}
	tms->RNG = rng;

	*out = dac_output(lattice_filter(tms));

	tms->sample_count = uint8_t((tms->sample_count + 1) % 200);
	tms->pitch_count++;
	// The pitch is compared after the increment, so a pitch of 15 gives counts 0 to 14. A pitch of
	// 0 holds the count at 0.
	if (tms->pitch_count >= tms->current_pitch)
		tms->pitch_count = 0;
	tms->interp_count = uint8_t((tms->interp_count + 1) % 25);
	return true;
}

void process_chunk(tms5220_state *tms, int16_t *buffer, int size)
{
	int made = 0;
	// After a new speak external command has come during a fade-out, the chip idles until the FIFO
	// is above 8 bytes.
	if (tms->speaking_now && !(!tms->talk_status && tms->speak_external && tms->buffer_low))
		while (made < size && tms->speaking_now && speak_sample(tms, &buffer[made]))
			made++;
	// Fills what speech did not, including the sample on which speak_sample returned false. The
	// idle level -1 is what dac_output gives for the step just below zero.
	for (; made < size; made++)
	{
		advance_idle(tms);
		buffer[made] = -1;
	}
}

void tms5220_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	tms5220_state *tms = static_cast<tms5220_state *>(param);
	stream_sample_t *out = outputs[0];
	int16_t buffer[CHUNK];
	while (samples > 0)
	{
		const int size = (samples < CHUNK) ? samples : CHUNK;
		process_chunk(tms, buffer, size);
		for (int i = 0; i < size; i++)
			*out++ = buffer[i];
		samples -= size;
	}
}

/* ----- the host side ----- */

TIMER_CALLBACK(io_ready_cb)
{
	(void)machine;
	tms5220_state *tms = static_cast<tms5220_state *>(ptr);
	if (param)
	{
		// 1 means the read strobe alone is low, 2 the write strobe alone.
		if (tms->strobe_lines == 1)
		{
			// Speech up to this moment must be made first, since it can change the status and free
			// FIFO space.
			stream_update(tms->stream);
			if (tms->RDB_flag)
			{
				tms->read_data_latch = tms->data_register;
				tms->RDB_flag = 0;
			}
			else
			{
				// Reading the status acknowledges the interrupt; handing over a data byte in the
				// branch above does not.
				set_int_line(tms, 0);
				tms->read_data_latch = status_byte(tms);
			}
		}
		else if (tms->strobe_lines == 2)
		{
			stream_update(tms->stream);
			data_write(tms, tms->write_data_latch);
		}
	}
	tms->io_ready = uint8_t(param);
}

// bit: 1 read strobe, 0 write strobe.
void set_strobe(running_device *device, int bit, int state)
{
	tms5220_state *tms = get_safe_token(device);
	const int level = state & 1;
	// The first strobe switches the device to strobed access for good: from then on tms5220_data_w
	// just latches its byte and tms5220_status_r returns the latch.
	tms->strobe_mode = 1;
	const uint8_t lines = uint8_t((tms->strobe_lines & ~(1 << bit)) | (level << bit));
	if (lines == tms->strobe_lines)
		return;
	tms->strobe_lines = lines;
	// Both strobes low at once reset the TMS5220C and do nothing on the others.
	if (lines == 0)
	{
		if (tms->variant == VARIANT_TMS5220C)
			device_call_reset(device);
	}
	else if (lines == 3)
		tms->read_data_latch = 0xff;
	else if (level == 0)
	{
		tms->io_ready = 0;
		const int32_t rate = (tms->clock >= 16) ? tms->clock / 16 : 1;
		const attoseconds_t cycles16 = ATTOSECONDS_PER_SECOND / rate;
		timer_call_once(device->machine, attotime_make(0, cycles16), tms, 1, io_ready_cb, __FILE__, __LINE__, "io_ready_cb");
	}
}

/* ----- start and reset ----- */

void select_variant(tms5220_state *tms, int variant)
{
	switch (variant)
	{
		case VARIANT_TMS5220C: tms->coeff = &tms5220c_set; break;
		case VARIANT_TMS5200:  tms->coeff = &tms5200_set; break;
		case VARIANT_TMS5220:  tms->coeff = &tms5220_set; break;
		default: fatal_error("Unknown variant in tms5220_set_variant\n");
	}
	tms->variant = variant;
}

void tms5220_start(running_device *device)
{
	tms5220_state *tms = get_safe_token(device);
	const tms5220_interface *intf = static_cast<const tms5220_interface *>(device->baseconfig->static_config);
	tms->intf = (intf != nullptr) ? intf : &empty_interface;
	tms->device = device;
	// Sets the default variant; the start functions of the other chips call this one first and
	// then select their own tables.
	select_variant(tms, VARIANT_TMS5220);
	tms->clock = int32_t(device->clock);

	devcb_resolve_write_line(&tms->irq_func, &tms->intf->irq, device);
	// One sample takes 80 chip clocks, so 640000 Hz gives 8000 samples a second.
	tms->stream = stream_create(device, 0, 1, int(device->clock / 80), tms, tms5220_stream_update);
	tms->io_ready = 1;
	tms->strobe_mode = 0;
	// Both strobes start released.
	tms->strobe_lines = 3;

	const sound_state_item items[] = {
		{ "tms->fifo", tms->fifo, 1, FIFO_SIZE },
		{ "tms->fifo_head", &tms->fifo_head, 1, 1 },
		{ "tms->fifo_tail", &tms->fifo_tail, 1, 1 },
		{ "tms->fifo_count", &tms->fifo_count, 1, 1 },
		{ "tms->fifo_bits_taken", &tms->fifo_bits_taken, 1, 1 },
		{ "tms->speaking_now", &tms->speaking_now, 1, 1 },
		{ "tms->speak_external", &tms->speak_external, 1, 1 },
		{ "tms->talk_status", &tms->talk_status, 1, 1 },
		{ "tms->buffer_low", &tms->buffer_low, 1, 1 },
		{ "tms->buffer_empty", &tms->buffer_empty, 1, 1 },
		{ "tms->irq_pin", &tms->irq_pin, 1, 1 },
		{ "tms->old_frame_energy_idx", &tms->old_frame_energy_idx, 1, 1 },
		{ "tms->old_frame_pitch_idx", &tms->old_frame_pitch_idx, 1, 1 },
		{ "tms->old_frame_k_idx", tms->old_frame_k_idx, 1, 10 },
		{ "tms->new_frame_energy_idx", &tms->new_frame_energy_idx, 1, 1 },
		{ "tms->new_frame_pitch_idx", &tms->new_frame_pitch_idx, 1, 1 },
		{ "tms->new_frame_k_idx", tms->new_frame_k_idx, 1, 10 },
		{ "tms->current_energy", &tms->current_energy, 2, 1 },
		{ "tms->current_pitch", &tms->current_pitch, 2, 1 },
		{ "tms->current_k", tms->current_k, 2, 10 },
		{ "tms->target_energy", &tms->target_energy, 2, 1 },
		{ "tms->target_pitch", &tms->target_pitch, 2, 1 },
		{ "tms->target_k", tms->target_k, 2, 10 },
		{ "tms->previous_energy", &tms->previous_energy, 2, 1 },
		{ "tms->interp_count", &tms->interp_count, 1, 1 },
		{ "tms->inhibit", &tms->inhibit, 1, 1 },
		{ "tms->sample_count", &tms->sample_count, 1, 1 },
		{ "tms->tms5220c_rate", &tms->tms5220c_rate, 1, 1 },
		{ "tms->pitch_count", &tms->pitch_count, 2, 1 },
		{ "tms->u", tms->u, 4, 11 },
		{ "tms->x", tms->x, 4, 10 },
		{ "tms->RNG", &tms->RNG, 4, 1 },
		{ "tms->excitation_data", &tms->excitation_data, 2, 1 },
		{ "tms->schedule_dummy_read", &tms->schedule_dummy_read, 1, 1 },
		{ "tms->data_register", &tms->data_register, 1, 1 },
		{ "tms->RDB_flag", &tms->RDB_flag, 1, 1 },
		{ "tms->digital_select", &tms->digital_select, 1, 1 },
		{ "tms->io_ready", &tms->io_ready, 1, 1 },
	};
	sound_register_state(device, 0, items);
}

void tms5200_start(running_device *device)
{
	tms5220_start(device);
	select_variant(get_safe_token(device), VARIANT_TMS5200);
}

void tmc0285_start(running_device *device)
{
	tms5220_start(device);
	select_variant(get_safe_token(device), VARIANT_TMS5200);
}

void tms5220c_start(running_device *device)
{
	tms5220_start(device);
	select_variant(get_safe_token(device), VARIANT_TMS5220C);
}

void tms5220_reset(running_device *device)
{
	tms5220_state *tms = get_safe_token(device);
	tms->digital_select = 0;
	tms->fifo_head = tms->fifo_tail = tms->fifo_count = tms->fifo_bits_taken = 0;
	tms->talk_status = tms->speak_external = tms->speaking_now = 0;
	tms->irq_pin = 0;
	tms->buffer_low = tms->buffer_empty = 1;
	tms->RDB_flag = 0;
	tms->current_energy = tms->target_energy = 0;
	tms->current_pitch = tms->target_pitch = 0;
	tms->old_frame_energy_idx = tms->old_frame_pitch_idx = 0;
	tms->new_frame_energy_idx = tms->new_frame_pitch_idx = 0;
	std::memset(tms->old_frame_k_idx, 0, sizeof(tms->old_frame_k_idx));
	std::memset(tms->new_frame_k_idx, 0, sizeof(tms->new_frame_k_idx));
	std::memset(tms->current_k, 0, sizeof(tms->current_k));
	std::memset(tms->target_k, 0, sizeof(tms->target_k));
	tms->inhibit = 1;
	tms->pitch_count = 0;
	tms->tms5220c_rate = 0;
	tms->interp_count = 0;
	// Leaves both counters at 0, so the first sample made while speaking is a frame start.
	tms->sample_count = frame_length[0];
	// The noise register needs a seed other than 0.
	tms->RNG = 0x1fff;
	std::memset(tms->u, 0, sizeof(tms->u));
	std::memset(tms->x, 0, sizeof(tms->x));
	if (tms->intf->load_address != nullptr)
		(*tms->intf->load_address)(device, 0);
	// Address 0 has just been loaded, so the next ROM access needs its dummy read as after a load
	// address command.
	tms->schedule_dummy_read = 1;
}

} // anonymous namespace

void tms5220_data_w(running_device *device, offs_t, uint8_t data)
{
	tms5220_state *tms = get_safe_token(device);
	if (tms->strobe_mode)
	{
		// The byte waits here until the write strobe's callback passes it to data_write.
		tms->write_data_latch = data;
		return;
	}
	stream_update(tms->stream);
	data_write(tms, data);
}

uint8_t tms5220_status_r(running_device *device, offs_t)
{
	tms5220_state *tms = get_safe_token(device);
	if (tms->strobe_mode)
		return (tms->strobe_lines == 1) ? tms->read_data_latch : 0xff;
	stream_update(tms->stream);
	// A byte fetched by the read byte command goes out once, ahead of the status, and leaves the
	// interrupt pending.
	if (tms->RDB_flag)
	{
		tms->RDB_flag = 0;
		return tms->data_register;
	}
	set_int_line(tms, 0);
	return status_byte(tms);
}

// Returns 1 while the chip is busy and 0 when it is ready: busy is a full FIFO during external
// speech, or a strobed access in progress.
static int ready_line(const tms5220_state *tms)
{
	return ((tms->fifo_count >= FIFO_SIZE && tms->speak_external) || tms->io_ready == 0) ? 1 : 0;
}

int tms5220_ready_line_r(running_device *device)
{
	tms5220_state *tms = get_safe_token(device);
	stream_update(tms->stream);
	return ready_line(tms);
}

// Estimates in seconds when the chip will take data again. With sample_count at 8, 200 samples
// remain, and 200 * 80 / 640000 is 25 ms.
double tms5220_time_until_ready(running_device *device)
{
	tms5220_state *tms = get_safe_token(device);
	stream_update(tms->stream);
	if (!ready_line(tms))
		return 0.0;
	int samples = 208 - tms->sample_count;
	// Four zero bits next in the FIFO are a silent frame, which uses so little data that a further
	// frame of 200 samples is allowed for.
	if (tms->fifo_bits_taken <= 3 && ((tms->fifo[tms->fifo_head & (FIFO_SIZE - 1)] >> tms->fifo_bits_taken) & 0x0f) == 0)
		samples += 200;
	return double(samples) * 80.0 / double(tms->clock);
}

// Active low: 0 while the interrupt is asserted.
int tms5220_int_line_r(running_device *device)
{
	tms5220_state *tms = get_safe_token(device);
	stream_update(tms->stream);
	return tms->irq_pin ? 0 : 1;
}

void tms5220_write_strobe_w(running_device *device, int state)
{
	set_strobe(device, 0, state);
}

void tms5220_read_strobe_w(running_device *device, int state)
{
	set_strobe(device, 1, state);
}

// Changes the stream rate and the clock together, since strobe timing and the ready estimate are
// worked out from tms->clock.
void tms5220_set_clock(running_device *device, int clock)
{
	tms5220_state *tms = get_safe_token(device);
	stream_set_sample_rate(tms->stream, clock / 80);
	tms->clock = clock;
}

// Swaps the tables and the variant's behaviour without a reset, so speech in progress goes on with
// the new tables. An unknown number is a fatal error.
void tms5220_set_variant(running_device *device, int variant)
{
	select_variant(get_safe_token(device), variant);
}

void tms5220_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(tms5220_state); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(tms5220_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(tms5220_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "TMS5220"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "TI Speech"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/tms5220.cpp"); break;
	}
}

// Overrides the start function and the name; other queries, such as the state size and the reset
// function, go to tms5220_get_info.
void tms5200_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(tms5200_start); break;
		case DEVICE_INFO_NAME:  std::strcpy(info->s, "TMS5200"); break;
		default:                tms5220_get_info(device, state, info); break;
	}
}

void tmc0285_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(tmc0285_start); break;
		case DEVICE_INFO_NAME:  std::strcpy(info->s, "TMC0285"); break;
		default:                tms5220_get_info(device, state, info); break;
	}
}

void tms5220c_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(tms5220c_start); break;
		case DEVICE_INFO_NAME:  std::strcpy(info->s, "TMS5220C"); break;
		default:                tms5220_get_info(device, state, info); break;
	}
}
