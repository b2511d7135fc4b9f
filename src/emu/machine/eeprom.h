// eeprom.h - serial EEPROMs of the 93Cxx kind: one data-in line, one
// data-out line, a clock and a chip select.
//
// While the chip is selected, each rising clock edge shifts the data-in
// bit into a command buffer that is matched against the interface's
// patterns: '0' and '1' match themselves, 'x' any bit, and a leading '*'
// skips the bits before the pattern's first literal (the zeros in front
// of a start bit). The patterns are followed by
//   read    the address; the chip then sends a 0 and the word, most
//           significant bit first, one bit a rising edge (with multiple
//           reads the next word follows)
//   write   the address and the data word (ignored while locked)
//   erase   the address; the word becomes all ones (ignored while locked)
//   lock / unlock   nothing: the pattern is the whole command
// Deselecting ends the command in progress. A chip with an unlock
// pattern starts locked, as the parts do at power-up.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct _voxa_file;

struct eeprom_interface
{
	int address_bits;       // words = 1 << address_bits
	int data_bits;          // 8 or 16
	const char *cmd_read;
	const char *cmd_write;
	const char *cmd_erase;
	const char *cmd_lock;   // may be null
	const char *cmd_unlock; // may be null
	bool enable_multi_read;
	int reset_delay;        // clocks the chip stays busy after a write (data-out 0)
	// When set, the core's NVRAM file leaves the chip alone: the driver
	// calls eeprom_nvram with a file of its own.
	bool driver_nvram;
};

// The 93C46 in its 64 x 16 form.
extern const eeprom_interface eeprom_interface_93C46;

struct eeprom_config
{
	const eeprom_interface *intf;
	const uint8_t *default_data;   // contents without a file (null: all ones)
	int default_data_size;         // bytes of default_data
};

void eeprom_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define EEPROM eeprom_get_info

#define MCONFIG_EEPROM_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, EEPROM, 0) \
	MCONFIG_DEVICE_CONFIG(config)

void eeprom_write_bit(running_device *device, int state);
int eeprom_read_bit(running_device *device);
void eeprom_set_cs_line(running_device *device, int state);
void eeprom_set_clock_line(running_device *device, int state);

// The words (data_bits wide) and their count.
uint16_t eeprom_word(running_device *device, int address);
int eeprom_words(running_device *device);

// Loads (read_or_write 0) or saves (1) the contents, big-endian words. A
// missing file, or one shorter than the chip, gives the default contents
// (the short file with a logged line); of a longer file the chip's size is
// read. Returns 0, or -1 when a file was given but could not be used.
int eeprom_nvram(running_device *device, _voxa_file *file, int read_or_write);
