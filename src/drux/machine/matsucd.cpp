// matsucd.cpp - the Matsushita CD-ROM drive of the CDTV.
#include "drux/machine/matsucd.h"

#include "drux/devices/chd_cd.h"
#include "emu/machine.h"
#include "emu/sound/cdda.h"
#include "emu/timer.h"
#include "lib/util/cdrom.h"

#include <cstring>

namespace {

// complete() raises STATUS_DONE and subcode_proc updates STATUS_PLAYING, but STATUS_READY,
// STATUS_DISC and STATUS_ACTIVE enter the status byte only when the host sends command 0x81.
enum : uint8_t
{
	STATUS_READY = 0x01, STATUS_PLAYING = 0x04, STATUS_DONE = 0x08, STATUS_BUSY = 0x10, STATUS_ACTIVE = 0x20,
	STATUS_DISC = 0x40
};

constexpr unsigned COMMAND_BYTES = 16;
constexpr int RESPONSE_BYTES = 13;
// The opcode counts as one of the seven. A known command other than 0x81 runs at its seventh byte,
// however few parameters it uses.
constexpr unsigned PARAMETER_COMMAND_LENGTH = 7;

struct matsucd_state
{
	running_machine *machine;
	running_device *cdrom_device, *cdda;
	cdrom_file *cdrom;
	int cdda_set;

	int enabled, cmd_signal;       // the host's lines, active
	int status_enabled;            // 0 for 1 ms after a status change
	int data_ready, subcode_ready; // strobes, set during a pulse

	uint8_t input[COMMAND_BYTES];
	unsigned input_pos;
	uint8_t output[RESPONSE_BYTES];
	int output_pos, output_size;

	uint8_t status;
	int active;
	uint32_t sector_size;
	uint32_t lba, num_blocks;
	uint8_t sector_buffer[CD_MAX_SECTOR_DATA];
	uint32_t sector_pos;

	emu_timer *subcode_timer, *status_timer;
	matsucd_line_func data_ready_cb, status_changed_cb, subcode_ready_cb;
};

matsucd_state cd;

const attotime one_ms = attotime_in_hz(1000);
const attotime subcode_period = attotime_in_hz(75);

// A minute holds 60 * 75 = 4500 frames, so 1:02:03 gives 4500 + 150 + 3 = 4653.
uint32_t msf_to_lba(uint32_t m, uint32_t s, uint32_t f) { return m * 4500 + s * 75 + f; }

// Writes four bytes. Block 4653 becomes 0, 1, 2, 3 in minutes, seconds and frames, or 00 00 12 2d,
// high byte first, as a block number.
void put_position(uint8_t *out, uint32_t lba, bool msf)
{
	if (msf)
	{
		out[0] = 0;
		out[1] = uint8_t(lba / 4500);
		out[2] = uint8_t(lba / 75 % 60);
		out[3] = uint8_t(lba % 75);
	}
	else
	{
		out[0] = uint8_t(lba >> 24);
		out[1] = uint8_t(lba >> 16);
		out[2] = uint8_t(lba >> 8);
		out[3] = uint8_t(lba);
	}
}

uint32_t lba_end_of_disc()
{
	return cdrom_track_start(cd.cdrom, CDROM_LEADOUT_TRACK);
}

// The end of the 0-based track: the start of the next, or the lead-out.
uint32_t track_end(uint32_t track)
{
	return track + 1 >= cdrom_track_count(cd.cdrom) ? lba_end_of_disc() : cdrom_track_start(cd.cdrom, track + 1);
}

// Both edges happen inside this call, so a getter sees the strobe active only when it is called
// from the callback with level 1. The strobe changes before each callback so that the two agree.
void pulse(matsucd_line_func func, int *strobe)
{
	*strobe = 1;
	if (func != nullptr)
		func(cd.machine, 1);
	*strobe = 0;
	if (func != nullptr)
		func(cd.machine, 0);
}

void status_end_proc(running_machine *machine, void *, int32_t)
{
	cd.status_enabled = 1;
	if (cd.status_changed_cb != nullptr)
		cd.status_changed_cb(machine, 1);
}

// An unchanged status raises no signal. A change during the 1 ms window replaces the byte but
// neither calls back again nor extends the window. The byte is stored first, so the callback
// already sees the new one.
void set_status(uint8_t status)
{
	if (status == cd.status)
		return;
	cd.status = status;
	if (cd.status_enabled)
	{
		cd.status_enabled = 0;
		if (cd.status_changed_cb != nullptr)
			cd.status_changed_cb(cd.machine, 0);
		timer_arm_once(cd.status_timer, one_ms, 0);
	}
}

// Ends a command whose response, if any, is already in the output buffer. The positions are reset
// before the pulse because the callback may fetch the first byte at once. The pulse also comes for
// an empty response, as the acknowledgement.
void complete(int response_size)
{
	cd.input_pos = 0;
	cd.output_pos = 0;
	cd.output_size = response_size;
	set_status(uint8_t((cd.status | STATUS_DONE) & ~STATUS_BUSY));
	pulse(cd.data_ready_cb, &cd.data_ready);
}

// The timer is one-shot and is armed again only while audio runs unpaused. STATUS_PLAYING
// therefore appears at the first tick after a start, stays as it was during a pause, and is
// cleared at the first tick that finds the audio inactive.
void subcode_proc(running_machine *, void *, int32_t)
{
	if (cd.cdrom == nullptr)
		return;
	uint8_t status = cd.status;
	if (cd.cdda != nullptr && cdda_audio_active(cd.cdda))
	{
		if (!cdda_audio_paused(cd.cdda))
		{
			pulse(cd.subcode_ready_cb, &cd.subcode_ready);
			timer_arm_once(cd.subcode_timer, subcode_period, 0);
			status |= STATUS_PLAYING;
		}
	}
	else
		status &= uint8_t(~STATUS_PLAYING);
	set_status(status);
}

void audio_start(uint32_t lba, uint32_t length)
{
	if (cd.cdda != nullptr)
		cdda_start_audio(cd.cdda, lba, length);
	timer_arm_once(cd.subcode_timer, subcode_period, 0);
}

void audio_stop()
{
	if (cd.cdda != nullptr)
		cdda_stop_audio(cd.cdda);
	timer_arm(cd.subcode_timer, attotime_never, 0, attotime_zero);
}

// The sector mode of the sector size, or -1.
int sector_mode()
{
	// The size is 0 after matsucd_init, so a read is refused until command 0x84 has set one of
	// these sizes.
	switch (cd.sector_size)
	{
		case 2048: return CD_TRACK_MODE1;
		case 2324: return CD_TRACK_MODE2_FORM2;
		case 2336: return CD_TRACK_MODE2;
		case 2352: return CD_TRACK_MODE2_RAW;
		default:
			logerror("MATSUCD: Sector size %d unsupported!\n", int(cd.sector_size));
			return -1;
	}
}

bool read_sector(int mode)
{
	// Rewinding here makes matsucd_get_next_byte start at the first byte of the new sector.
	cd.sector_pos = 0;
	if (cd.cdrom == nullptr || !cdrom_read_data(cd.cdrom, cd.lba, cd.sector_buffer, uint32_t(mode)))
	{
		logerror("MATSUCD - Warning: Read error on CD!\n");
		return false;
	}
	return true;
}

// Plays start .. end when the range is not empty, else stops.
void play_range(uint32_t start, uint32_t end)
{
	// The test also keeps the unsigned end - start from wrapping: 300 to 1000 plays 700 blocks,
	// while 1000 to 300 stops the audio.
	if (start < end)
	{
		audio_start(start, end - start);
		cd.active = 1;
	}
	else
		audio_stop();
	complete(0);
}

// A command added to execute() must be listed here as well. matsucd_command_w collects the bytes
// after an unlisted opcode without ever running it.
bool known_command(uint8_t byte)
{
	switch (byte)
	{
		case 0x81: case 0x01: case 0x02: case 0x04: case 0x05: case 0x09: case 0x0a: case 0x0b:
		case 0x82: case 0x84: case 0x87: case 0x89: case 0x8a: case 0x8b: case 0xa3:
			return true;
		default:
			return false;
	}
}

uint32_t bytes24(const uint8_t *p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

void command_subcode()
{
	std::memset(cd.output, 0, sizeof cd.output);
	// This state stays when there is no audio device, or when its audio is neither ended nor
	// active.
	uint8_t state = 0x15;
	if (cd.cdda != nullptr)
	{
		if (cdda_audio_ended(cd.cdda))
			state = 0x13;
		else if (cdda_audio_active(cd.cdda))
			state = cdda_audio_paused(cd.cdda) ? 0x12 : 0x11;
	}
	cd.output[0] = state;
	const uint32_t pos = cd.cdda != nullptr ? cdda_get_audio_lba(cd.cdda) : 0;
	// Position 0 counts as no position, and the response then holds the state byte alone, followed
	// by zeros.
	if (pos != 0 && cd.cdrom != nullptr)
	{
		const uint32_t track = cdrom_find_track(cd.cdrom, pos);
		const bool msf = (cd.input[1] & 2) != 0;
		cd.output[1] = uint8_t(cdrom_track_adr_control(cd.cdrom, track));
		cd.output[2] = uint8_t(track + 1);
		put_position(&cd.output[3], pos, msf);
		put_position(&cd.output[7], pos - cdrom_track_start(cd.cdrom, track), msf);
	}
	complete(13);
}

void command_toc()
{
	if (cd.cdrom == nullptr)
	{
		logerror("MATSUCD - Warning: Reading TOC without a CD!\n");
		return;
	}
	const uint32_t entry = cd.input[2], count = cdrom_track_count(cd.cdrom);
	// Entry 0 describes the whole disc and entries 1 to count the tracks, so an entry equal to the
	// count is valid. A refusal returns without complete(), and the host gets no data-ready pulse.
	if (entry > count)
	{
		logerror("MATSUCD - Warning: Reading invalid track entry from TOC!\n");
		return;
	}
	const bool msf = (cd.input[1] & 2) != 0;
	std::memset(cd.output, 0, 8);
	if (entry == 0)
	{
		cd.output[1] = uint8_t(cdrom_track_adr_control(cd.cdrom, 0));
		cd.output[3] = uint8_t(count);
		put_position(&cd.output[4], lba_end_of_disc(), msf);
	}
	else
	{
		cd.output[1] = uint8_t(cdrom_track_adr_control(cd.cdrom, entry - 1));
		cd.output[2] = uint8_t(entry);
		put_position(&cd.output[4], cdrom_track_start(cd.cdrom, entry - 1), msf);
	}
	cd.active = 1;
	complete(8);
}

// Needs all seven bytes in the input buffer. Each branch that succeeds ends in complete(), which
// is what tells the host that the command is over.
void execute()
{
	const uint8_t *in = cd.input;
	switch (in[0])
	{
		case 0x01:
			audio_stop();
			cd.active = 1;
			complete(0);
			break;
		case 0x02:
		{
			audio_stop();
			cd.lba = bytes24(&in[1]);
			cd.num_blocks = uint32_t(in[4]) << 8 | in[5];
			const int mode = sector_mode();
			if (mode < 0)
				break;
			read_sector(mode);
			cd.active = 1;
			complete(0);
			break;
		}
		case 0x04:
			cd.active = 1;
			complete(0);
			break;
		case 0x05:
			audio_stop();
			cd.active = 0;
			complete(0);
			break;
		case 0x09:
			// The second value is a length here, while commands 0x0a and 0x0b work out an end
			// position and go through play_range.
			audio_start(bytes24(&in[1]), bytes24(&in[4]));
			cd.active = 1;
			complete(0);
			break;
		case 0x0a:
		{
			const uint32_t start = msf_to_lba(in[1], in[2], in[3]);
			uint32_t end = msf_to_lba(in[4], in[5], in[6]);
			// An end of ff ff ff means the lead-out. Without a disc the end becomes 0, which makes
			// play_range stop.
			if (bytes24(&in[4]) == 0xffffff)
				end = cd.cdrom != nullptr ? lba_end_of_disc() : 0;
			play_range(start, end);
			break;
		}
		case 0x0b:
		{
			const uint32_t count = cd.cdrom != nullptr ? cdrom_track_count(cd.cdrom) : 0;
			// First track 0 counts as 1 and the last track is cut to the disc's count: on ten
			// tracks, 2 to 99 plays from track 2 to the lead-out. Without a disc the count is 0,
			// and the tests below then keep the null image from being used.
			uint32_t first = in[1] != 0 ? in[1] : 1, last = in[3];
			if (last > count)
				last = count;
			const uint32_t start = first <= count ? cdrom_track_start(cd.cdrom, first - 1) : 0;
			const uint32_t end = last >= 1 ? track_end(last - 1) : 0;
			play_range(start, count != 0 ? end : 0);
			break;
		}
		case 0x82:
			std::memset(cd.output, 0, 6);
			complete(6);
			break;
		case 0x84:
			cd.sector_size = uint32_t(in[2]) << 8 | in[3];
			complete(0);
			break;
		case 0x87:
			command_subcode();
			break;
		case 0x89:
		{
			std::memset(cd.output, 0, 5);
			const uint32_t count = cd.cdrom != nullptr ? cdrom_track_count(cd.cdrom) : 0;
			if (count != 0)
			{
				const uint32_t end = lba_end_of_disc();
				cd.output[0] = 1;
				cd.output[1] = uint8_t(count);
				cd.output[2] = uint8_t(end / 4500);
				cd.output[3] = uint8_t(end / 75 % 60);
				cd.output[4] = uint8_t(end % 75);
			}
			complete(5);
			break;
		}
		case 0x8a:
			command_toc();
			break;
		case 0x8b:
			if (cd.cdda != nullptr)
				cdda_pause_audio(cd.cdda, in[1] == 0);
			// subcode_proc does not arm its timer again while audio is paused, so resuming has to
			// arm it here.
			if (in[1] == 0)
				timer_arm(cd.subcode_timer, attotime_never, 0, attotime_zero);
			else
				timer_arm_once(cd.subcode_timer, subcode_period, 0);
			complete(0);
			break;
		case 0xa3:
			complete(0);
			break;
		default:   // logged at its first byte
			break;
	}
}

} // anonymous namespace

void matsucd_init(running_device *cdrom_device, const char *cdda_tag)
{
	running_machine *machine = cdrom_device != nullptr ? cdrom_device->machine : nullptr;
	// This clears the callbacks too, so they must be set after matsucd_init.
	std::memset(static_cast<void *>(&cd), 0, sizeof cd);
	cd.machine = machine;
	cd.cdrom_device = cdrom_device;
	cd.cdrom = cdrom_device != nullptr ? mess_cd_get_cdrom_file(cdrom_device) : nullptr;
	cd.cdda = machine != nullptr ? machine_find_device(machine, cdda_tag) : nullptr;
	cd.status_enabled = 1;
	if (machine != nullptr)
	{
		cd.subcode_timer = timer_alloc(machine, subcode_proc, nullptr, __FILE__, __LINE__, "matsu_subcode_proc");
		cd.status_timer = timer_alloc(machine, status_end_proc, nullptr, __FILE__, __LINE__, "matsucd_set_status_end");
	}
}

void matsucd_set_data_ready_callback(matsucd_line_func func) { cd.data_ready_cb = func; }
void matsucd_set_status_changed_callback(matsucd_line_func func) { cd.status_changed_cb = func; }
void matsucd_set_subcode_ready_callback(matsucd_line_func func) { cd.subcode_ready_cb = func; }

void matsucd_enable_w(int state) { cd.enabled = state == 0; }
void matsucd_cmd_w(int state) { cd.cmd_signal = state == 0; }

int matsucd_get_status_enabled() { return !cd.status_enabled; }
int matsucd_get_data_ready() { return !cd.data_ready; }
int matsucd_get_subcode_ready() { return !cd.subcode_ready; }

// complete() announces the first byte and each read announces the next, so a five-byte response
// gives five pulses. Reads past the end return 0.
uint8_t matsucd_response_r(running_machine *)
{
	uint8_t data = 0;
	if (cd.output_pos < cd.output_size)
		data = cd.output[cd.output_pos++];
	if (cd.output_pos < cd.output_size)
		pulse(cd.data_ready_cb, &cd.data_ready);
	return data;
}

int matsucd_get_next_byte(uint8_t *out)
{
	// The host chooses the sector size, up to 65535, so the buffer's own size has to be a limit as
	// well.
	if (cd.sector_pos >= cd.sector_size || cd.sector_pos >= sizeof cd.sector_buffer)
		return -1;
	*out = cd.sector_buffer[cd.sector_pos++];
	return 0;
}

void matsucd_read_next_block()
{
	if (cd.num_blocks == 0)
		return;
	cd.num_blocks--;
	cd.lba++;
	int mode = sector_mode();
	// Unlike command 0x02, which gives up on an unsupported size, this still reads the sector,
	// with CD_TRACK_RAW_DONTCARE.
	read_sector(mode < 0 ? CD_TRACK_RAW_DONTCARE : mode);
}

void matsucd_command_w(running_machine *, uint8_t data)
{
	if (!cd.enabled || !cd.cmd_signal)
		return;
	// The image is fetched again and handed to the audio device once, at the first byte accepted
	// after matsucd_init.
	if (!cd.cdda_set)
	{
		if (cd.cdrom_device != nullptr)
			cd.cdrom = mess_cd_get_cdrom_file(cd.cdrom_device);
		if (cd.cdda != nullptr)
			cdda_set_cdrom(cd.cdda, cd.cdrom);
		cd.cdda_set = 1;
	}

	// An unknown command keeps at most a buffer of bytes and ends at the
	// next byte that starts a known one.
	if (cd.input_pos > 0 && !known_command(cd.input[0]))
	{
		if (!known_command(data))
		{
			if (cd.input_pos < COMMAND_BYTES)
				cd.input[cd.input_pos++] = data;
			return;
		}
		cd.input_pos = 0;
	}
	if (cd.input_pos >= PARAMETER_COMMAND_LENGTH)
		cd.input_pos = 0;
	if (cd.input_pos == 0 && !known_command(data))
		logerror("MATSUCD: Unknown/inimplemented command %08x\n", data);
	cd.input[cd.input_pos++] = data;

	if (cd.input[0] == 0x81)
	{
		// The mask keeps STATUS_PLAYING, STATUS_DONE and STATUS_BUSY, and the other bits are
		// rebuilt. The reply is stored before complete() raises STATUS_DONE, so with no disc the
		// first poll after matsucd_init returns 0x01 and the second 0x09.
		uint8_t status = uint8_t((cd.status & 0x1c) | STATUS_READY);
		if (cd.cdrom != nullptr)
			status |= STATUS_DISC;
		if (cd.active)
			status |= STATUS_ACTIVE;
		set_status(status);
		cd.output[0] = cd.status;
		complete(1);
		return;
	}
	if (cd.input_pos == PARAMETER_COMMAND_LENGTH)
	{
		execute();
		if (known_command(cd.input[0]))
			cd.input_pos = 0;   // also after a command refused without completing
	}
}
