// generic.h - machine services many drivers share: coin lock-outs, the
// NVRAM file, memory cards, per-CPU interrupt enables with the interrupt
// routines that respect them, interrupt pulses, watchdog reset handlers and
// LED outputs.
//
// The NVRAM file "<system>.nv" (search path "nvram_directory") holds the
// configuration's NVRAM data first, then that of each device with an NVRAM
// routine in device-list order. Memory card n is "<system>\memcard.NNN"
// (search path "memcard_directory"). Both are opaque blocks; a file that
// replaces an earlier one is written beside it and renamed on success.
//
// Coin counts and tickets are kept in the "counters" section of the
// per-system configuration file.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;
struct _voxa_file;
struct xml_data_node;

#define COIN_COUNTERS 8

// One per machine, zero-filled, in the machine's pool.
struct _generic_machine_private
{
	uint32_t dispensed_tickets;
	uint32_t coin_count[COIN_COUNTERS];
	uint32_t coin_locked_out[COIN_COUNTERS];
	uint32_t last_coin[COIN_COUNTERS];
	int32_t  memcard_inserted;                // -1: none
	uint8_t  interrupt_enable[8];             // by CPU index
};
typedef _generic_machine_private generic_machine_private;

// After save-state registration opens.
void generic_machine_init(running_machine *machine);

/* ----- coin lock-outs (counters and tickets: coinctr.h) ----- */

// Indexes above 7 are ignored; their lock-out reads 0.
void coin_lockout_write(running_machine *machine, int num, int on);
int coin_counter_is_locked_out(running_machine *machine, int num);
void coin_lockout_global_write(running_machine *machine, int on);

// The "counters" configuration section: type 0 clears, type 3 loads or
// saves the per-system file; other types are ignored.
void generic_counters_load(running_machine *machine, int config_type, xml_data_node *parentnode);
void generic_counters_save(running_machine *machine, int config_type, xml_data_node *parentnode);

/* ----- NVRAM ----- */

// The NVRAM file opened with the flags, or null.
_voxa_file *nvram_open(running_machine *machine, uint32_t openflags);
void nvram_load(running_machine *machine);
void nvram_save(running_machine *machine);

// NVRAM routines over machine->generic.nvram / nvram_size. Without a file
// they copy a region "nvram" of exactly that size, else fill.
void nvram_generic_randfill(running_machine *machine, _voxa_file *file, int read_or_write);
void nvram_generic_fill_ff(running_machine *machine, _voxa_file *file, int read_or_write);
void nvram_generic_fill_00(running_machine *machine, _voxa_file *file, int read_or_write);

/* ----- memory cards: 0 success, 1 failure ----- */

int memcard_create(running_machine *machine, int index, int overwrite);
int memcard_insert(running_machine *machine, int index);
void memcard_eject(running_machine *machine);
int memcard_inserted_index(running_machine *machine);

/* ----- interrupts ----- */

// Fatal for a device that is not among the first eight CPUs. Disabling
// clears all of the CPU's lines at the next timer pass.
void cpu_interrupt_enable(running_device *device, int enabled);

// Memory handlers: data is the enable flag of the space's CPU; reads give
// 1 while its interrupts are enabled, else 0.
void interrupt_enable_write(address_space *space, offs_t offset, uint8_t data);
uint8_t interrupt_enable_read(address_space *space, offs_t offset);

// Asserts now; clears after the core's shortest instruction.
void generic_pulse_irq_line(running_device *device, int irqline);
// Asserts with the vector; clears after one cycle.
void generic_pulse_irq_line_and_vector(running_device *device, int irqline, int vector);

// Frame or periodic interrupt routines; each acts only while interrupts of
// the CPU are enabled.
void int_gen_nmi_pulse(running_device *device);
void int_gen_nmi_assert(running_device *device);
void int_gen_irq0_hold(running_device *device);
void int_gen_irq1_hold(running_device *device);
void int_gen_irq2_hold(running_device *device);
void int_gen_irq3_hold(running_device *device);
void int_gen_irq4_hold(running_device *device);
void int_gen_irq5_hold(running_device *device);
void int_gen_irq6_hold(running_device *device);
void int_gen_irq7_hold(running_device *device);
void int_gen_irq0_assert(running_device *device);
void int_gen_irq1_assert(running_device *device);
void int_gen_irq2_assert(running_device *device);
void int_gen_irq3_assert(running_device *device);
void int_gen_irq4_assert(running_device *device);
void int_gen_irq5_assert(running_device *device);
void int_gen_irq6_assert(running_device *device);
void int_gen_irq7_assert(running_device *device);
void int_gen_irq0_pulse(running_device *device);
void int_gen_irq1_pulse(running_device *device);
void int_gen_irq2_pulse(running_device *device);
void int_gen_irq3_pulse(running_device *device);
void int_gen_irq4_pulse(running_device *device);
void int_gen_irq5_pulse(running_device *device);
void int_gen_irq6_pulse(running_device *device);
void int_gen_irq7_pulse(running_device *device);

/* ----- watchdog ----- */

// Memory handlers that restart the machine's watchdog; reads give the
// space's unmapped value.
uint8_t watchdog_reset_read8(address_space *space, offs_t offset);
void watchdog_reset_write8(address_space *space, offs_t offset, uint8_t data);
uint16_t watchdog_reset_read16(address_space *space, offs_t offset, uint16_t mem_mask);
void watchdog_reset_write16(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t watchdog_reset_read32(address_space *space, offs_t offset, uint32_t mem_mask);
void watchdog_reset_write32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

/* ----- LEDs ----- */

// The output "led<num>" becomes 1 or 0.
void set_led_status(running_machine *machine, int num, int on);
