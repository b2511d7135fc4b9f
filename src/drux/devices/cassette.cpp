// cassette.cpp - the cassette device.
#include "drux/devices/cassette.h"

#include "drux/formats/wavfile.h"
#include "drux/image.h"
#include "drux/utils.h"
#include "emu/machine.h"
#include "emu/render.h"
#include "emu/ui.h"
#include "emu/timer.h"
#include "lib/util/corefile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

// Models a tape deck whose position is worked out on demand instead of being advanced by a timer.
// The token holds a position and the machine time at which it was right; cassette_update adds the
// time passed since, reading a sample when playing or writing the held level when recording. Code
// that changes the state, the level or the position therefore has to update first, so that the
// stretch just ended is counted under the old values. Loading opens or creates the tape and
// rewinds it, and unloading writes a modified tape back or into a WAV file beside it.
const cassette_format *const cassette_default_formats[] = { &wavfile_format, nullptr };
const cassette_config default_cassette_config = { cassette_default_formats, nullptr,
                                                  cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED) };
// For systems where the tape should wait: loading puts the play state back to this default, so a
// new tape stands still until something sets it to play.
const cassette_config stopped_cassette_config = { cassette_default_formats, nullptr,
                                                  cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

namespace {

// The largest 32-bit sample, used to convert between samples and levels of -1.0 to 1.0.
constexpr double FULL_SCALE = 2147483647.0;

struct cassette_token
{
	const cassette_config *config;
	cassette_image *       cassette;
	// Combines the play state, the motor and the speaker bits; the CASSETTE_MASK_ constants select
	// each group.
	int                    state;
	double                 position;
	// The machine time at which position was right. While the tape moves, the true position is
	// position + (now - position_time): 10.0 s noted at time 5.0 is 12.5 s at time 7.5.
	double                 position_time;
	// The last sample read when playing, or the level being recorded. It covers the stretch since
	// the last update and is not yet on the tape.
	int32_t                value;
	bool                   full;       // a recording the tape could not take was reported
};

cassette_token *get_token(running_device *device)
{
	return static_cast<cassette_token *>(device->token);
}

const cassette_config *get_config(const device_config *device)
{
	const void *config = device->static_config;
	return config != nullptr ? static_cast<const cassette_config *>(config) : &default_cassette_config;
}

double machine_time(running_device *device)
{
	return attotime_to_double(timer_current_time(device->machine));
}

bool tape_is_moving(int state)
{
	// Both have to hold: play or record is selected and the motor is on. The speaker bits have no
	// influence.
	return (state & CASSETTE_MASK_UISTATE) != CASSETTE_STOPPED && (state & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_ENABLED;
}

double tape_length(const cassette_token *token)
{
	// No tape, or one without a sample rate, has length 0, which also avoids a division by zero.
	// 441000 samples at 44100 per second give 10 s.
	if (token->cassette == nullptr || token->cassette->sample_frequency == 0)
		return 0.0;
	return double(token->cassette->sample_count) / token->cassette->sample_frequency;
}

// A playing tape that has run past its end since the last update is
// brought up to date, so that it stops there though nothing read it.
void catch_up_with_end(running_device *device)
{
	const cassette_token *token = get_token(device);
	// Only playing is stopped by the end; a recording may run past it, which makes the tape
	// longer. Without a tape there is no end to reach.
	if (token->cassette == nullptr || (token->state & CASSETTE_MASK_UISTATE) != CASSETTE_PLAY ||
	    !tape_is_moving(token->state))
		return;
	if (token->position + (machine_time(device) - token->position_time) > tape_length(token))
		cassette_update(device);
}

void store_state(running_device *device, int state)
{
	cassette_token *token = get_token(device);
	if (token->state != state)
	{
		// Updates while the old state is still in place. A motor switched off after 3 s of play
		// has then moved the tape by those 3 s; with the order reversed they would be lost.
		cassette_update(device);
		token->state = state;
	}
}

void cassette_start(running_device *device)
{
	cassette_token *token = get_token(device);
	token->config = get_config(device->baseconfig);
	token->cassette = nullptr;
	token->state = token->config->default_state;
	token->position = 0.0;
	token->position_time = 0.0;
	token->value = 0;
}

// The format a new tape is made in: the first of the list that can save and
// whose extensions name the file's; none when no format does.
const cassette_format *creation_format(const cassette_config *config, const char *extension)
{
	// Without an extension no format can be chosen, and the creation fails.
	if (extension == nullptr)
		return nullptr;
	for (const cassette_format *const *format = config->formats != nullptr ? config->formats : cassette_default_formats;
	     *format != nullptr; format++)
		if ((*format)->save != nullptr && extension_in_list((*format)->extensions, extension))
			return *format;
	return nullptr;
}

image_error_code image_error_of(cassette_error err)
{
	switch (err)
	{
		case CASSETTE_ERROR_SUCCESS:     return IMAGE_ERROR_SUCCESS;
		case CASSETTE_ERROR_INTERNAL:    return IMAGE_ERROR_INTERNAL;
		case CASSETTE_ERROR_UNSUPPORTED: return IMAGE_ERROR_UNSUPPORTED;
		case CASSETTE_ERROR_OUTOFMEMORY: return IMAGE_ERROR_OUTOFMEMORY;
		default:                         return IMAGE_ERROR_INVALIDIMAGE;
	}
}

int cassette_load(running_device *device)
{
	cassette_token *token = get_token(device);
	const cassette_config *config = token->config;
	cassette_error err;

	if (image_is_created(device))
	{
		// a name in no format that can be written is a mistyped tape, not a new one
		const cassette_format *format = creation_format(config, image_filetype(device));
		if (format == nullptr)
		{
			image_set_error(device, IMAGE_ERROR_FILENOTFOUND, nullptr);
			return 1;
		}
		// Marked as saved on exit, so that unloading writes the tape through the format chosen
		// here.
		err = cassette_create(device->machine, device, &image_device_ioprocs, format, config->create_opts,
		                      CASSETTE_FLAG_READWRITE | CASSETTE_FLAG_SAVEONEXIT, &token->cassette);
		// an empty new file is no tape yet: it is written at unload even
		// when nothing was recorded, so that it loads again
		if (err == CASSETTE_ERROR_SUCCESS)
			token->cassette->flags |= CASSETTE_FLAG_DIRTY;
	}
	else
	{
		const char *extension = image_filetype(device);
		err = CASSETTE_ERROR_INVALIDIMAGE;
		// Tries to open the tape for writing first. A failure turns the image read-only, which
		// ends the loop and leads to the read-only attempt below; a success leaves it writable, so
		// that attempt is skipped. An image that is read-only from the start goes there directly.
		while (image_is_writable(device))
		{
			err = cassette_open_formats(device->machine, device, &image_device_ioprocs, extension, config->formats,
			                            CASSETTE_FLAG_READWRITE | CASSETTE_FLAG_SAVEONEXIT, &token->cassette);
			if (err == CASSETTE_ERROR_SUCCESS)
				break;
			image_make_readonly(device);
		}
		if (!image_is_writable(device))
			err = cassette_open_formats(device->machine, device, &image_device_ioprocs, extension, config->formats,
			                            CASSETTE_FLAG_READONLY, &token->cassette);
	}
	if (err != CASSETTE_ERROR_SUCCESS)
	{
		token->cassette = nullptr;
		// Only an invalid image carries a text of its own; the other errors are reported by their
		// code alone.
		image_set_error(device, image_error_of(err), err == CASSETTE_ERROR_INVALIDIMAGE ? cassette_refusal() : nullptr);
		return 1;
	}

	// Takes just the play state from the configuration. The motor and speaker bits keep what the
	// driver has set, even if it set them before the tape was loaded.
	store_state(device, (config->default_state & CASSETTE_MASK_UISTATE) | (token->state & ~CASSETTE_MASK_UISTATE));
	token->full = false;
	// Rewinds after the state is stored, because storing it may run an update that moves the
	// position. The time is set here too, since an unchanged state causes no update, and the time
	// before the load would otherwise count as tape movement.
	token->position = 0.0;
	token->position_time = machine_time(device);
	return 0;
}

// A modified tape is written to a file beside the image that replaces it
// only when the whole tape is written; on failure the old image stays.
void save_replacing(running_device *device, cassette_image *cassette)
{
	corefile *file;
	file_error fileerr = corefile_open(image_filename(device), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file);
	if (fileerr == FILERR_NONE)
	{
		// The tape's own file access is swapped for the new file during the save only. The
		// procedures used do not close the file, because it is still to be committed or closed
		// here.
		const image_io old_io = cassette->io;
		cassette->io.procs = &corefile_ioprocs_noclose;
		cassette->io.file = file;
		const cassette_error err = cassette_save(cassette);
		// Put back whether the save worked or not: the tape is closed later through its own
		// access, when the new file is already gone.
		cassette->io = old_io;
		if (err != CASSETTE_ERROR_SUCCESS)
		{
			// Closed without a commit, so the unfinished file does not take the image's place.
			corefile_close(file);
			fileerr = FILERR_FAILURE;
		}
		else
			fileerr = corefile_commit(file);
	}
	if (fileerr != FILERR_NONE)
		channel_printf_error("%s: the tape could not be saved; the image is left as it was\n", image_filename(device));
	// saved or not, closing must not write into the old image
	cassette->flags &= ~CASSETTE_FLAG_DIRTY;
}

// A recording on a tape whose own file cannot take it (a format that cannot
// be written, or a file opened read-only) is kept in a WAV file beside it:
// the image's name with the extension ".wav", numbered when that is taken.
void save_beside(running_device *device, cassette_image *cassette)
{
	char *stem = strip_extension(image_filename(device));
	if (stem == nullptr)
		throw std::bad_alloc();
	std::string name;
	// A name counts as free when it cannot be opened for reading. For "tape.cas" the names tried
	// are "tape.wav", "tape-1.wav", "tape-2.wav" and so on.
	for (int n = 0; n < 100; n++)
	{
		name = std::string(stem) + (n > 0 ? "-" + std::to_string(n) : std::string()) + ".wav";
		corefile *existing;
		if (corefile_open(name.c_str(), FOPEN_READ, &existing) != FILERR_NONE)
			break;
		corefile_close(existing);
	}
	tracked_free(stem, __FILE__, __LINE__);
	if (cassette_dump_wav(cassette, name.c_str()) == 0)
		channel_printf_info("%s: the recording is saved as %s\n", image_filename(device), name.c_str());
	else
		channel_printf_error("%s: the recording could not be saved as %s\n", image_filename(device), name.c_str());
	cassette->flags &= ~CASSETTE_FLAG_DIRTY;
}

void cassette_unload(running_device *device)
{
	cassette_token *token = get_token(device);
	// Writes the stretch since the last level change, which so far exists only in the token. It
	// has to come before the test of the dirty flag, because this write may be the first one on
	// the tape.
	if ((token->state & CASSETTE_MASK_UISTATE) == CASSETTE_RECORD)
		cassette_update(device);
	cassette_image *cassette = token->cassette;
	if (cassette != nullptr && (cassette->flags & CASSETTE_FLAG_DIRTY) != 0)
	{
		if ((cassette->flags & CASSETTE_FLAG_SAVEONEXIT) != 0 && cassette->format != nullptr &&
		    cassette->format->save != nullptr)
			save_replacing(device, cassette);
		else
			save_beside(device, cassette);
	}
	cassette_close(cassette);
	// Cleared before the state is stored, since that runs an update, which would otherwise reach
	// into the closed tape.
	token->cassette = nullptr;
	store_state(device, (token->state & ~CASSETTE_MASK_UISTATE) | CASSETTE_STOPPED);
}

} // anonymous namespace

/* ----- operations ----- */

void cassette_update(running_device *device)
{
	cassette_token *token = get_token(device);
	const double now = machine_time(device);
	if (!tape_is_moving(token->state))
	{
		// Time spent standing still is dropped by moving the reference time on; it would otherwise
		// be added in one jump when the tape starts again.
		token->position_time = now;
		return;
	}

	const double new_position = token->position + (now - token->position_time);
	switch (token->state & CASSETTE_MASK_UISTATE)
	{
		case CASSETTE_PLAY:
			if (token->cassette != nullptr)
			{
				// The sample is taken before the end is tested, and the value then stays as it is
				// until the next update.
				cassette_get_sample(token->cassette, 0, new_position, 0.0, &token->value);
				const double length = tape_length(token);
				// the end stops the tape; the motor and speaker stay the driver's
				if (new_position > length)
				{
					// The position is cut to the end exactly: on a tape of 10 s, a computed 10.4
					// becomes 10.0 and the state turns to stopped.
					token->position = length;
					token->state = (token->state & ~CASSETTE_MASK_UISTATE) | CASSETTE_STOPPED;
				}
				else
					token->position = new_position;
			}
			else
				token->position = new_position;
			break;

		case CASSETTE_RECORD:
			// Writes the held level over the whole stretch from the old position to the new one.
			// The position moves on even when the tape refuses the data, so the recording stays in
			// step with machine time.
			if (token->cassette != nullptr &&
			    cassette_put_sample(token->cassette, 0, token->position, new_position - token->position, token->value) !=
			        CASSETTE_ERROR_SUCCESS &&
			    !token->full)
			{
				// said once a tape: the tape keeps what it took before
				token->full = true;
				channel_printf_error("%s: the tape cannot take more of the recording; what follows %.1f s is lost\n",
				                     image_filename(device), token->position);
			}
			token->position = new_position;
			break;

		default:
			token->position = new_position;
			break;
	}
	token->position_time = now;
}

int cassette_get_state(running_device *device)
{
	catch_up_with_end(device);
	return get_token(device)->state;
}

cassette_image *cassette_get_image(running_device *device)
{
	return get_token(device)->cassette;
}

double cassette_get_position(running_device *device)
{
	// Stops a tape that has passed its end, so the result is then the length itself. Otherwise the
	// time since the last update is added without being stored, and reading the position neither
	// plays nor records.
	catch_up_with_end(device);
	cassette_token *token = get_token(device);
	double position = token->position;
	if (tape_is_moving(token->state))
		position += machine_time(device) - token->position_time;
	return position;
}

double cassette_get_length(running_device *device)
{
	return tape_length(get_token(device));
}

double cassette_input(running_device *device)
{
	// without a tape the value stands still and the position is kept
	// lazily (every reader of it updates first)
	cassette_token *token = get_token(device);
	if (token->cassette != nullptr)
		cassette_update(device);
	return token->value / FULL_SCALE;
}

// Ignored unless recording. A level is written only when it changes or another update comes, so a
// long steady level costs one write for its whole duration.
void cassette_output(running_device *device, double value)
{
	cassette_token *token = get_token(device);
	if ((token->state & CASSETTE_MASK_UISTATE) != CASSETTE_RECORD)
		return;
	int32_t level;
	// The limits are handled apart because a double beyond the 32-bit range has no defined
	// conversion. Inside them the result is cut towards zero: 0.5 becomes 1073741823.
	if (value >= 1.0)
		level = 2147483647;
	else if (value <= -1.0)
		level = -2147483647;
	else
		level = int32_t(value * FULL_SCALE);
	if (level != token->value)
	{
		// Writes the old level up to this moment before the new one replaces it; the other way
		// round, the past stretch would be recorded with the new level.
		cassette_update(device);
		token->value = level;
	}
}

void cassette_change_state(running_device *device, int state, int mask)
{
	const int old = get_token(device)->state;
	// Only the bits in mask are taken from state. With CASSETTE_MASK_MOTOR the motor can be
	// switched while play or record goes on.
	store_state(device, (old & ~mask) | (state & mask));
}

void cassette_set_state(running_device *device, int state)
{
	store_state(device, state);
}

void cassette_seek(running_device *device, double time, int origin)
{
	cassette_token *token = get_token(device);
	// Settles the time up to now at the old position and moves the reference time on, so that it
	// is not added to the new position.
	cassette_update(device);
	const double length = tape_length(token);
	double position;
	switch (origin)
	{
		case 1:  position = token->position + time; break;
		case 2:  position = length + time; break;
		default: position = time; break;
	}
	// Cut to the length first and to 0 second. On a 60 s tape, -5 from the end gives 55, and +10
	// from position 58 gives 60; without a tape the result is 0.
	if (position > length)
		position = length;
	if (position < 0.0)
		position = 0.0;
	token->position = position;
}

void cassette_position_text(char *text, size_t size, running_device *device)
{
	// The first character of the picture is shapes[frame] and the second shapes[frame + 4], so
	// only frame 0 shows two dashes. The frame changes every 4 s of tape. Playing at 75 s of 605 s
	// gives frame 18 % 4 = 2 and the text "|  P 01:15 (0075) [10:05 (0605)]".
	static const char shapes[] = "-\\|/-   ";
	cassette_token *token = get_token(device);
	const int n = int(cassette_get_position(device));
	const int m = int(tape_length(token));
	const int frame = (n / 4) % 4;
	std::snprintf(text, size, "%c%c %c %02d:%02d (%04d) [%02d:%02d (%04d)]", shapes[frame], shapes[frame + 4],
	              (token->state & CASSETTE_MASK_UISTATE) == CASSETTE_PLAY ? 'P' : 'R', n / 60, n % 60, n, m / 60, m % 60, m);
}

namespace {

void cassette_display(running_device *device)
{
	cassette_token *token = get_token(device);
	if (token->cassette == nullptr || (token->state & CASSETTE_MASK_UISTATE) == CASSETTE_STOPPED ||
	    (token->state & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_DISABLED)
		return;

	// one row per cassette device, in device-list order
	int row = 0;
	for (running_device *other = device->machine->devicelist.head; other != nullptr && other != device; other = other->next)
		if (other->type == device->type)
			row++;
	// Puts each cassette device on its own row, so that two running tapes do not cover each other.
	// With a line height of 0.03 the first is at 0.025 and the second at 0.075.
	const float y = (float(row) + 0.5f) * (ui_get_line_height() + 0.02f);

	char text[64];
	cassette_position_text(text, sizeof(text), device);
	ui_draw_text_box(render_container_get_ui(), text, JUSTIFY_LEFT, 0.0f, y, 0xe0101030);
}

} // anonymous namespace

/* ----- device information ----- */

void cassette_device_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cassette_token); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_CASSETTE; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cassette_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(cassette_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(cassette_unload); break;
		case IMAGE_INFO_DISPLAY:              info->f = reinterpret_cast<genf>(cassette_display); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Cassette"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Cassette"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/cassette.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:
			// The extensions come from the formats of the device's configuration, so without a
			// device the string is left as it was.
			if (device != nullptr)
			{
				char extensions[256] = "";
				for (const cassette_format *const *format = get_config(device)->formats; *format != nullptr; format++)
					extension_list_add_256(extensions, (*format)->extensions);
				std::strcpy(info->s, extensions);
			}
			break;
	}
}
