// pasogo.h - the PasoGo's state: the single-chip controller's register
// file with its clock and the EMS page mappers.
//
//   26/27  controller index / data      6C-6F  EMS: 6C page select, 6E/6F
//   20/21  8259                                 the selected mapper's bytes
//   40-43  8254
#pragma once

#include "emu/machine.h"

#include <cstdint>

struct pasogo_ems_mapper
{
	uint8_t data[2];
	uint32_t address;   // (data 1 & 0F) << 22 | data 0 << 14
	int type;           // (data 1 >> 4) & 7: 0/1 RAM, 2 cartridge
	int on;
};

struct pasogo_state
{
	DRIVER_STATE_ALLOC(pasogo_state)

	// the controller
	uint8_t index;
	uint8_t data[256];
	uint16_t bios_timer;
	int seconds, minutes, hours, days;
	int alarm_seconds, alarm_minutes, alarm_hours, alarm_days;
	int onehertz_interrupt_on, alarm_interrupt_on;
	int onehertz_interrupt_request, alarm_interrupt_request;
	int pmu_flag;
	// EMS
	uint8_t ems_data;
	int ems_index;
	pasogo_ems_mapper mapper[26];

	running_device *cpu, *pic;
};
