// 6551acia.h - the MOS 6551 ACIA: a UART with its own baud-rate generator
// on a 1.8432 MHz crystal. Registers by offset AND 3: 0 data, 1 status
// (a write is the programmed reset), 2 command, 3 control.
//
//   status: 0 parity error, 1 framing error, 2 overrun, 3 receiver full,
//           4 transmitter empty, 5 DCD (1 = not detected), 6 DSR (1 = not
//           ready), 7 IRQ (cleared by reading the status)
//   command: 0 DTR (receiver and transmitter on), 1 receiver IRQ disabled,
//            2-3 transmitter (00 off, 01 on with IRQ, 10 on, 11 on with
//            break), 4 echo (with bits 2-3 00: the received line is sent
//            back bit for bit), 5-7 parity (xx0 none, 001 odd, 011 even,
//            101 mark, 111 space; mark and space are sent, not checked)
//   control: 0-3 baud rate (0 = none), 5-6 word length (8, 7, 6, 5),
//            7 two stop bits
#pragma once

#include "drux/devices/serial.h"
#include "emu/devintrf.h"

void acia6551_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define ACIA6551 acia6551_get_info

#define MCONFIG_ACIA6551_ADD(tag) MCONFIG_DEVICE_ADD(tag, ACIA6551, 0)

uint8_t acia_6551_r(running_device *device, uint32_t offset);
void acia_6551_w(running_device *device, uint32_t offset, uint8_t data);

serial_connection *acia_6551_get_serial_connection(running_device *device);
void acia_6551_connect_to_serial_device(running_device *device, running_device *image);
