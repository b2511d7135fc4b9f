// mc6854.h - the Motorola MC6854 advanced data-link controller (ADLC):
// frames go out whole through the frame callback and come in through
// mc6854_receive_frame; the line's bit timing is not modelled.
//
//   offset  read             write
//   0       SR1              CR1
//   1       SR2              CR2 (CR1 bit 0 clear) / CR3 (set)
//   2       Rx FIFO          Tx FIFO, frame continues
//   3       Rx FIFO          Tx FIFO, frame ends (CR1 bit 0 clear) / CR4 (set)
//
// CR1: 0 address control (AC), 1 Rx IRQ enable, 2 Tx IRQ enable, 3-4 DMA
// modes (no DMA lines here), 5 Rx frame discontinue (drops the rest of the
// frame being read), 6 Rx reset, 7 Tx reset. Reset sets bits 6-7.
// CR2: 0 prioritised status, 1 two-byte transfer, 2 mark idle, 3 SR1 bit 6
// is frame complete (1) or TDRA (0), 4 transmit last data (the bytes queued
// end the frame), 5 clear Rx status, 6 clear Tx status, 7 RTS.
// SR1: 0 RDA, 1 SR2 request, 2 loop, 3 flag detected, 4 CTS (set while the
// CTS input is high), 5 Tx underrun, 6 TDRA / frame complete, 7 IRQ.
// SR2: 0 address present, 1 frame valid, 2 Rx idle, 3 Rx abort, 4 FCS error,
// 5 DCD, 6 Rx overrun, 7 RDA.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

// The longest frame either way.
constexpr int MC6854_MAX_FRAME = 2048;

typedef void (*mc6854_frame_func)(running_device *device, uint8_t *data, int length);

struct mc6854_interface
{
	mc6854_frame_func out_frame;   // a frame sent: its bytes, address first
	devcb_write_line  out_irq_func;
};

void mc6854_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MC6854 mc6854_get_info

uint8_t mc6854_r(running_device *device, uint32_t offset);
void mc6854_w(running_device *device, uint32_t offset, uint8_t data);

// The CTS input: a rising edge or a high level sets SR1 bit 4, low clears it.
void mc6854_set_cts(running_device *device, int level);
// The DCD input: SR2 bit 5 follows it.
void mc6854_set_dcd(running_device *device, int level);
// A frame arriving from the line, address first; dropped while the receiver
// is in reset. Bytes past a full FIFO set the overrun flag.
void mc6854_receive_frame(running_device *device, const uint8_t *data, int length);
