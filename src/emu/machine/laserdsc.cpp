// laserdsc.cpp - the laserdisc core and its players.
#include "emu/machine/laserdsc.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// What the PR-8210's microcontroller last wrote to its port 1.
struct pr8210_player_data
{
	// Bit 4 stops the track in pr8210_advance; the other bits are stored and saved but not tested
	// here.
	uint8_t port1;
};

// The state of one player, reached through the device's token. The device, screen and player
// pointers are set up by laserdisc_start and are not saved; the track, the field number and the
// port 1 byte are.
struct laserdisc_state
{
	running_device *                  device;
	running_device *                  screen;
	// A copy, so laserdisc_set_config can change the overlay values without writing to the
	// configuration the device was created with.
	laserdisc_config                  config;
	const laserdisc_player_interface *player;
	pr8210_player_data                pr8210;
	vbi_metadata                      vbi;   // the field's VBI data: empty, no disc is read
	emu_timer *                       field_timer;
	int32_t                           curtrack;
	// 0 for the first field of a frame, 1 for the second; it is also the number of tracks
	// pr8210_advance moves by.
	int32_t                           fieldnum;
};

laserdisc_state *get_safe_token(running_device *device)
{
	return chip_token<laserdisc_state>(device);
}

// The length of one field: half the screen's frame period, or an NTSC
// field (1001 / 60000 s) without a screen or a period.
attotime field_period(const laserdisc_state *ld)
{
	if (ld->screen != nullptr)
	{
		// The period is asked for on each call, so a change of the screen's frame rate takes
		// effect from the next field.
		const attotime field = attotime_divide(video_screen_get_frame_period(ld->screen), 2);
		if (attotime_compare(field, attotime_zero) > 0)
			return field;
	}
	// Dividing first keeps the product within 64 bits: 10^18 / 60000 * 1001 is about 1.67 * 10^16,
	// or 16.68 ms, while 10^18 * 1001 would overflow.
	return attotime_make(0, ATTOSECONDS_PER_SECOND / 60000 * 1001);
}

// Plays one field: the player sees the field number before it is flipped, and its answer moves the
// track. From track 1 and field 0 the PR-8210 rule gives 0, then 1, so track 2 is reached after
// two fields.
void perform_player_update(running_machine *machine, void *ptr, int32_t)
{
	laserdisc_state *ld = static_cast<laserdisc_state *>(ptr);
	const int32_t advance = ld->player->update(ld->device, &ld->vbi, ld->fieldnum, timer_current_time(machine));
	// The sum is made in 64 bits so that no answer from a player can overflow before the limits
	// below are applied.
	int64_t track = int64_t(ld->curtrack) + advance;
	if (track < 1)
		track = 1;
	if (track > LASERDISC_TRACKS - 1)
		track = LASERDISC_TRACKS - 1;
	ld->curtrack = int32_t(track);
	ld->fieldnum ^= 1;
	// The timer fires once and is armed again here, as the length of the next field may differ;
	// without this line playback would stop.
	timer_arm_once(ld->field_timer, field_period(ld), 0);
}

// The PR-8210's rule: one track after the second field of a frame, none
// while port 1 bit 4 is set.
int32_t pr8210_advance(running_device *device, int fieldnum)
{
	return (get_safe_token(device)->pr8210.port1 & 0x10) ? 0 : fieldnum;
}

// Does not use the VBI data or the time, and shares the port 1 rule with pr8210_update.
int32_t simutrek_update(running_device *device, const vbi_metadata *, int fieldnum, attotime)
{
	return pr8210_advance(device, fieldnum);
}

// Checks everything that can fail before it allocates the timer or registers saved values, so a
// start that throws leaves neither behind.
void laserdisc_start(running_device *device)
{
	laserdisc_state *ld = get_safe_token(device);
	const laserdisc_config *config = chip_config<laserdisc_config>(device);
	if (config == nullptr)
		throw emu_fatalerror("laserdisc '%s': no configuration\n", dynstr_text(&device->tag));
	ld->player = laserdisc_find_player(config->type);
	if (ld->player == nullptr)
		throw emu_fatalerror("laserdisc '%s': unknown player type %d\n", dynstr_text(&device->tag), config->type);
	ld->screen = nullptr;
	if (config->screen != nullptr)
	{
		ld->screen = machine_find_device(device->machine, config->screen);
		if (ld->screen == nullptr || ld->screen->devclass != DEVICE_CLASS_SCREEN)
			throw emu_fatalerror("laserdisc '%s': no screen '%s'\n", dynstr_text(&device->tag), config->screen);
		// The field length comes from the screen, so the player cannot start before it.
		if (!ld->screen->started)
			throw device_missing_dependencies();
	}
	ld->device = device;
	ld->config = *config;
	ld->pr8210 = pr8210_player_data{};
	ld->vbi = vbi_metadata{};
	ld->curtrack = 1;
	ld->fieldnum = 0;
	ld->field_timer = timer_alloc(device->machine, perform_player_update, ld, __FILE__, __LINE__,
	                              "perform_player_update");
	// Needs ld->screen, set above, to work out the first field's length.
	timer_arm_once(ld->field_timer, field_period(ld), 0);
	const char *module = "laserdisc";
	CHIP_SAVE(device, module, 0, ld->curtrack);
	CHIP_SAVE(device, module, 0, ld->fieldnum);
	CHIP_SAVE(device, module, 0, ld->pr8210.port1);
}

} // anonymous namespace

// The entry with a null name ends the table, so a new player goes before it.
const laserdisc_player_interface laserdisc_players[] = {
	{ LASERDISC_TYPE_PIONEER_PR8210, "Pioneer PR-8210", pr8210_update },
	{ LASERDISC_TYPE_SIMUTREK_SPECIAL, "Simutrek PR-8210", simutrek_update },
	{ 0, nullptr, nullptr },
};

// Stops at the null name before comparing types, so type 0 finds nothing and gives null.
const laserdisc_player_interface *laserdisc_find_player(int32_t type)
{
	for (const laserdisc_player_interface *p = laserdisc_players; p->name != nullptr; p++)
		if (p->type == type)
			return p;
	return nullptr;
}

bool device_is_laserdisc(running_device *device)
{
	// A device's type is its get_info function, which is what LASERDISC stands for. A null device
	// gives false.
	return device != nullptr && device->type == LASERDISC;
}

void laserdisc_get_config(running_device *device, laserdisc_config *config)
{
	*config = get_safe_token(device)->config;
}

void laserdisc_set_config(running_device *device, const laserdisc_config *config)
{
	// The player and screen pointers were looked up at start and are not looked up again, so the
	// old type and screen name are put back to keep the configuration in step with them.
	laserdisc_state *ld = get_safe_token(device);
	const int32_t type = ld->config.type;
	const char *screen = ld->config.screen;
	ld->config = *config;
	ld->config.type = type;
	ld->config.screen = screen;
}

int32_t laserdisc_get_track(running_device *device)
{
	return get_safe_token(device)->curtrack;
}

int laserdisc_get_field(running_device *device)
{
	return get_safe_token(device)->fieldnum;
}

void pr8210_port1_w(running_device *device, offs_t, uint8_t data)
{
	// Takes effect at the next field update; the track does not move here.
	get_safe_token(device)->pr8210.port1 = data;
}

int32_t pr8210_update(running_device *device, const vbi_metadata *, int fieldnum, attotime)
{
	return pr8210_advance(device, fieldnum);
}

void laserdisc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// A state not listed leaves info untouched. No reset routine is reported, only a start
	// routine.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(laserdisc_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(laserdisc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Laserdisc Player"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Laserdisc"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/laserdsc.cpp"); break;
	}
}
