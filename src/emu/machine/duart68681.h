// duart68681.h - the Motorola MC68681 dual asynchronous receiver/transmitter
// ("68681 DUART"): two serial channels A and B, a 6-bit input port and an
// 8-bit output port, on sixteen 8-bit registers.
//
//   reg  read                        write
//   0/8  MR1x, then MR2x             MR1x, then MR2x (pointer moves to MR2x)
//   1/9  SRx status                  CSRx clock select
//   2/A  -                           CRx command
//   3/B  RHRx receive holding        THRx transmit holding
//   4    IPCR input port change      ACR auxiliary control
//   5    ISR interrupt status        IMR interrupt mask
//   6/7  CTU/CTL counter             CTUR/CTLR counter preload
//   C    IVR interrupt vector        IVR
//   D    IP input port               OPCR output port configuration
//   E    start counter               set output port bits
//   F    stop counter                reset output port bits
//
// Status: bit 0 RxRDY, 1 FFULL (three-deep receive FIFO), 2 TxRDY, 3 TxEMT,
// 4 overrun. Commands (bits 6-4): 1 reset the MR pointer, 2 reset the
// receiver, 3 reset the transmitter, 4 reset the error status; bits 1-0 and
// 3-2 enable (01) or disable (10) the receiver and the transmitter.
// A byte written to an enabled transmitter goes straight to the transmit
// routine and the transmitter is ready again. ISR: bit 0 TxRDYA, 1 RxRDYA,
// 3 counter ready, 4 TxRDYB, 5 RxRDYB, 7 input change; the interrupt routine
// sees (ISR AND IMR) != 0 whenever that changes, with the IVR. The counter
// counts the clock / 16 (ACR bits 6-4 = 3 or 7) in timer mode: square-wave
// periods of twice the preload, counter ready at each end of a period.
// The input port is sampled at reset, then at each read of IP. IP3-IP6 may
// carry external baud-rate clocks (CSR selection 0xE/0xF): the configured
// rates, 0 where none is wired. A character arriving while the receive FIFO
// holds three sets overrun and logs "68681: FIFO overflow".
// The output pins are the complement of the output port register; the
// output routine gets the pins.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct duart68681_config
{
	void (*irq_handler)(running_device *device, int state, uint8_t vector);
	void (*tx_callback)(running_device *device, int channel, uint8_t data);
	uint8_t (*input_port_read)(running_device *device);
	void (*output_port_write)(running_device *device, uint8_t data);
	uint32_t ip3_clock, ip4_clock, ip5_clock, ip6_clock;   // Hz, 0: not wired
};

// The rate of an external clock input 3-6 as configured (0 for another pin).
uint32_t duart68681_input_clock(running_device *device, int pin);

void duart68681_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define DUART68681 duart68681_get_info

uint8_t duart68681_r(running_device *device, uint32_t offset);
void duart68681_w(running_device *device, uint32_t offset, uint8_t data);

// A character arriving on channel 0 (A) or 1 (B).
void duart68681_rx_data(running_device *device, int channel, uint8_t data);
// A character put straight into a channel's receive FIFO by a board (its
// keyboard): nothing while the receiver is disabled; with three waiting the
// character is lost, overrun is set and the overflow logged. The interrupt
// status follows. True when stored.
bool duart68681_rx_fifo_put(running_device *device, int channel, uint8_t data);
