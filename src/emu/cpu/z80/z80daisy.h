// z80daisy.h - the Z80 interrupt daisy chain.
//
// Peripheral chips wired in priority order (the first highest): a device in
// service masks every device behind it until its service routine ends with
// RETI. The chain only asks the devices; all interrupt state lives in them.
// Each chained device type answers three routines through its get-info:
//
//   code                   routine                 meaning
//   DEVICE_INFO_IRQ_STATE  int (device)            DAISY_PENDING | DAISY_IN_SERVICE
//   DEVICE_INFO_IRQ_ACK    int (device)            takes its request into service; the vector
//   DEVICE_INFO_IRQ_RETI   void (device)           ends its service
//
// A device type that answers none of them counts as idle.
#pragma once

#include "emu/devintrf.h"

class running_device;

// The CPU's static configuration: device tags, ended by a null pointer.
typedef const char *z80_daisy_config;

enum
{
	DEVICE_INFO_IRQ_STATE = DEVICE_INFO_DEVICE_SPECIFIC_FCT + 0,   // 0x28000
	DEVICE_INFO_IRQ_ACK   = DEVICE_INFO_DEVICE_SPECIFIC_FCT + 1,
	DEVICE_INFO_IRQ_RETI  = DEVICE_INFO_DEVICE_SPECIFIC_FCT + 2
};

enum
{
	DAISY_PENDING    = 0x01,   // requests an interrupt
	DAISY_IN_SERVICE = 0x02    // acknowledged, RETI not seen yet
};

typedef int (*z80_daisy_irq_state)(running_device *device);
typedef int (*z80_daisy_irq_ack)(running_device *device);
typedef void (*z80_daisy_irq_reti)(running_device *device);

struct _z80_daisy_state
{
	_z80_daisy_state *  next;
	running_device *    device;
	z80_daisy_irq_state irq_state;
	z80_daisy_irq_ack   irq_ack;
	z80_daisy_irq_reti  irq_reti;
};
typedef _z80_daisy_state z80_daisy_state;

// The chain of the CPU's siblings named in daisy (null for an empty list),
// in the machine's pool. A tag naming no device: "Unable to locate device '%s'".
z80_daisy_state *z80daisy_build_chain(running_device *cpudevice, const z80_daisy_config *daisy);
// Resets every chained device, in chain order.
void z80daisy_reset_chain(z80_daisy_state *daisy);
// 1 when the first device that is pending or in service is pending.
int z80daisy_scan_irq_state(z80_daisy_state *daisy);
// Acknowledges the first pending device and returns its vector; 0 (and a
// log line) when none is pending.
int z80daisy_call_ack_device(z80_daisy_state *daisy);
// Tells the first device in service of a RETI; a log line when none is.
void z80daisy_call_reti_device(z80_daisy_state *daisy);
