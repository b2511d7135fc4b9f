// sblaster.cpp - the Sound Blaster DSP ports.
#include "drux/machine/sblaster.h"

#include "emu/machine.h"
#include "emu/sound/dac.h"

namespace {

// Keeps the DSP as two small state machines in one shared record: a write to the command port may
// leave it expecting a data byte, or set up an answer that later reads of the data port hand out.
// soundblaster_config_set supplies the version bytes and returns both to idle.
enum read_state : uint8_t { READ_IDLE, READ_VERSION_MAJOR, READ_VERSION_MINOR, READ_SPEAKER };
enum command_state : uint8_t { COMMAND, COMMAND_TIME_CONSTANT, COMMAND_SAMPLE = 10 };

struct soundblaster_state
{
	soundblaster_config config;
	uint8_t             reading;
	uint8_t             command;
	uint8_t             speaker;
};

soundblaster_state sb;

} // anonymous namespace

void soundblaster_config_set(const soundblaster_config *config)
{
	sb = {};
	sb.config = *config;
}

uint8_t soundblaster_r(address_space *, offs_t offset)
{
	switch (offset)
	{
		case 0x0a:
			switch (sb.reading)
			{
				// A version query takes two reads: with version {3, 1} the first returns 3, the
				// second 1 and a third 0xAA.
				case READ_VERSION_MAJOR: sb.reading = READ_VERSION_MINOR; return sb.config.version[0];
				case READ_VERSION_MINOR: sb.reading = READ_IDLE; return sb.config.version[1];
				case READ_SPEAKER: sb.reading = READ_IDLE; return sb.speaker ? 0xff : 0x00;
				default: return 0xaa;
			}
		case 0x0e: return 0x80;
		default: return 0x00;
	}
}

void soundblaster_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset != 0x0c)
		return;
	switch (sb.command)
	{
		case COMMAND_TIME_CONSTANT:
			// The time constant byte is consumed without being stored, so that it is not taken for
			// a command.
			sb.command = COMMAND;
			return;
		case COMMAND_SAMPLE:
			if (running_device *dac = machine_find_device(space->machine, "dac"))
				dac_data_w(dac, data);
			sb.command = COMMAND;
			return;
		default:
			break;
	}
	sb.command = COMMAND;
	switch (data)
	{
		case 0x10: sb.command = COMMAND_SAMPLE; break;
		case 0x40: sb.command = COMMAND_TIME_CONSTANT; break;
		case 0xd1: sb.speaker = 1; break;
		case 0xd3: sb.speaker = 0; break;
		case 0xd8: sb.reading = READ_SPEAKER; break;
		case 0xe1: sb.reading = READ_VERSION_MAJOR; break;
		default: break;
	}
}
