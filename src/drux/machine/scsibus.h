// scsibus.h - a SCSI bus between one host adapter and up to eight targets:
// its eight lines, the bus phase and the data byte.
//
// Lines 0 SEL, 1 BSY, 2 REQ, 3 ACK, 4 C/D, 5 I/O, 6 MSG, 7 RST, all active
// low (0 = asserted). The phase is MSG x 4 + C/D x 2 + I/O (asserted counts
// 1) while BSY is asserted, 8 (bus free) otherwise.
//
// The bus creates a target for each configured device at start. The host
// selects one by putting its ID bit on the data lines and asserting SEL;
// the target asserts BSY, and when SEL is released it takes the command
// phase. Each byte then moves by REQ/ACK: the target asserts REQ (with a
// data-in, status or message-in byte on the data lines), the host asserts
// ACK (with a command or data-out byte on them), REQ drops, the host drops
// ACK. After the command come its data, the status byte and the COMMAND
// COMPLETE message (0), and the target frees the bus. RST frees it at once.
#pragma once

#include "emu/devintrf.h"
#include "emu/timer.h"

enum
{
	SCSI_LINE_SEL = 0, SCSI_LINE_BSY, SCSI_LINE_REQ, SCSI_LINE_ACK,
	SCSI_LINE_CD, SCSI_LINE_IO, SCSI_LINE_MSG, SCSI_LINE_RST
};

enum
{
	SCSI_PHASE_DATAOUT = 0, SCSI_PHASE_DATAIN = 1, SCSI_PHASE_COMMAND = 2, SCSI_PHASE_STATUS = 3,
	SCSI_PHASE_MESSAGE_OUT = 6, SCSI_PHASE_MESSAGE_IN = 7, SCSI_PHASE_BUS_FREE = 8
};

// The device classes of the configuration.
enum { SCSI_DEVICE_HARDDISK = 1, SCSI_DEVICE_CDROM = 2 };

struct scsi_class;

// The target class of a configured device class; null for an unknown one.
const scsi_class *scsi_device_class(int scsiclass);

// The targets a driver attaches: SCSI ID, image tag and device class.
struct scsiconfig_item
{
	int         scsiID;
	const char *diskregion;
	int         scsiclass;
};

struct scsiconfig_table
{
	int             devs_present;
	scsiconfig_item devices[8];
};

struct scsibus_interface
{
	const scsiconfig_table *scsidevs;
	// the host's line-change callback: (bus, line 0-7, new level 0/1)
	void (*line_change_cb)(running_device *device, uint8_t line, uint8_t state);
};

void scsibus_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SCSIBUS scsibus_get_info

#define MCONFIG_SCSIBUS_ADD(tag, intf)         \
	MCONFIG_DEVICE_ADD(tag, SCSIBUS, 0)        \
	MCONFIG_DEVICE_CONFIG(intf)

// Creates the configured targets (by SCSI ID, image tag and class) on the
// first call only; the bus's start makes that call, so a driver's reset may
// call it again freely.
void init_scsibus(running_device *device);

// The eight line levels, bit n = line n.
uint8_t scsibus_get_lines(running_device *device);
// One line's level; 0 for a line number above 7.
uint8_t scsibus_get_line(running_device *device, uint8_t line);
uint8_t scsibus_get_phase(running_device *device);
// 0x02 -> 1 ... 0x80 -> 7; every other value (0x01, none, several bits) -> 0.
uint8_t scsibus_id_from_bit(uint8_t value);

// The host adapter's line writes and data byte; ACK reaches the bus 90 ns
// after the write.
void scsibus_set_line(running_device *device, uint8_t line, uint8_t state);
uint8_t scsibus_data_r(running_device *device);
void scsibus_data_w(running_device *device, uint8_t data);

// A target's line change: REQ shows after 90 ns, the other lines at once,
// each then reported to the host's callback.
void scsibus_target_set_line(running_device *device, uint8_t line, uint8_t state);

// The REQ timer's callback: the low byte of param is the new REQ level.
void req_timer_callback(running_machine *machine, void *ptr, int32_t param);
