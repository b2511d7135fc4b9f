// newbrain.h - the Grundy NewBrain: what the driver, its video and its
// tests share.
#pragma once

#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstdint>

struct newbrain_state
{
	DRIVER_STATE_ALLOC(newbrain_state)

	int pwrup;          // 1: every bank shows the top ROM
	int userint;
	int userint0;
	int clkint;         // active low
	int aciaint;
	int copint;         // active low
	int anint;          // A/D end of conversion
	int bee;
	uint8_t enrg1;      // bit 0 clock interrupt off, bit 2 video on
	uint8_t enrg2;
	uint8_t cop_bus;    // the COP's L latch
	int cop_so;
	int cop_tdo;
	int cop_tdi;
	int cop_rd, cop_wr, cop_access;
	int keylatch;       // keyboard and display column 0-15
	int keydata;
	int paging, mpm, a16;
	uint8_t pr[16];
	int fdc_int, fdc_att;
	uint8_t user;
	int tvcnsl;
	int tvctl;
	uint16_t tvram;
	int segment_data[16];

	uint8_t eim_ram[0x10000];   // the expansion interface's RAM
	int acia_rxd, acia_txd;

	running_device *maincpu;
	running_device *copcpu;
	running_device *fdccpu;
	running_device *cassette1;
	running_device *cassette2;
	running_device *ctc;
	running_device *acia;
	running_device *fdc;
	emu_timer *reset_timer;
	emu_timer *pwrup_timer;
	const uint8_t *char_rom;
};

inline newbrain_state *newbrain_get_state(running_machine *machine)
{
	return static_cast<newbrain_state *>(machine->driver_data);
}

// the "409" banks for the current power-up and paging state
void newbrain_bank_update(running_machine *machine);

void newbrain_video_start(running_machine *machine);
uint32_t newbrain_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
