// pmd85.h - the PMD-85 family: the Tesla PMD-85.1, .2, .2A, .2B and .3, the
// Didaktik Alfa, the Mato and the Consul 2717. An 8080 at 2 MHz, 64 KB of
// RAM, a 288 x 256 bitmap from RAM 0xC000, up to four 8255s, an 8253, an
// 8251 on a bi-phase tape link at 1200 bit/s and a cassette.
//
// From reset until the first I/O write every model runs a boot mapping that
// mirrors the monitor over low memory; the first OUT switches to the normal
// mapping, with RAM from address 0.
//
// Its files:
//   records  src/drux/drivers/pmd85.cpp
//   machine  src/drux/machine/pmd85.cpp (mapping, I/O, PPIs, tape link, video)
//   tape     src/drux/formats/pmd85_cas.cpp
//   tests    tests/drux/drivers/test_pmd85.cpp, tests/drux/formats/test_pmd85_cas.cpp
#pragma once

#include "drux/devices/serial.h"
#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;
struct emu_timer;

enum pmd85_model
{
	model_pmd85_1 = 0,
	model_pmd85_2a = 2,
	model_pmd85_3 = 4,
	model_alfa = 5,
	model_mato = 6,
	model_c2717 = 7
};

// Model sets as masks of 1 << model.
constexpr uint8_t PMD85_ROM_MODULE_MODELS = 0x95;   // .1/.2, .2A/.2B, .3, Consul 2717

struct pmd85_machine_state
{
	uint8_t model;
	uint8_t boot_map_active;     // from reset until the first I/O write
	uint8_t rom_module_fitted;   // DSW0 bit 0 at reset, ROM-module models only
	uint8_t ppi_latch[4][3];     // last byte written to ports A, B, C of each PPI
	uint8_t upper_rom_enabled;   // bit 0 of PPI 0's last control write (PMD-85.3)
	void (*map_memory)(running_machine *machine);

	// the tape link
	serial_connection tape_line;   // out bit 5: to the receiver; in bit 4: transmit data
	int last_tape_level;
	int bit_phase;
	int idle_phase;
	emu_timer *tape_timer;
};

extern pmd85_machine_state pmd85_state;

// Per-record initialisation: model, mapping routine and (all but the Mato)
// the tape link.
void pmd851_driver_init(running_machine *machine);
void pmd852a_driver_init(running_machine *machine);
void pmd853_driver_init(running_machine *machine);
void alfa_driver_init(running_machine *machine);
void mato_driver_init(running_machine *machine);
void c2717_driver_init(running_machine *machine);

void pmd85_machine_reset(running_machine *machine);

uint8_t pmd85_io_r(address_space *space, offs_t offset);
void pmd85_io_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mato_io_r(address_space *space, offs_t offset);
void mato_io_w(address_space *space, offs_t offset, uint8_t data);

uint8_t pmd85_ppi0_portb_r(running_device *device, uint32_t offset);
uint8_t pmd85_ppi0_portc_r(running_device *device, uint32_t offset);
uint8_t mato_ppi0_portb_r(running_device *device, uint32_t offset);
uint8_t mato_ppi0_portc_r(running_device *device, uint32_t offset);
uint8_t pmd85_ppi3_porta_r(running_device *device, uint32_t offset);
uint8_t pmd85_ppi_unused_r(running_device *device, uint32_t offset);
void pmd85_ppi0_porta_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi0_portb_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi0_portc_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi1_porta_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi1_portb_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi1_portc_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi2_porta_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi2_portb_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi2_portc_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi3_porta_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi3_portb_w(running_device *device, uint32_t offset, uint8_t data);
void pmd85_ppi3_portc_w(running_device *device, uint32_t offset, uint8_t data);

// One 1/2400 s tick of the tape link.
void pmd85_cassette_timer_callback(running_machine *machine, void *ptr, int32_t param);

void pmd85_palette_init(running_machine *machine, const uint8_t *color_prom);
void pmd85_video_start(running_machine *machine);
uint32_t pmd85_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
