// i8257.h - the Intel 8257 programmable DMA controller.
//
//   offset   read                              write
//   0, 2,    channel n current address         channel n address
//   4, 6     (low, then high byte through the first/last flip-flop)
//   1, 3,    channel n terminal count:         channel n terminal count:
//   5, 7     bits 13-0 count, 15-14 mode       bits 13-0 count (bytes - 1),
//            (00 verify, 01 write, 10 read)    bits 15-14 mode
//   8        status: bits 3-0 terminal count   mode set: bits 3-0 channel
//            reached (cleared by the read),    enables, 4 rotating priority,
//            bit 4 update flag                 5 extended write, 6 TC stop,
//                                              7 auto load (clears the flip-flop)
//   9-15     0xFF                              ignored
//
// An enabled channel with DRQ high raises HRQ; with HLDA and READY high the
// controller moves one byte per clock of the device: a read channel takes
// the byte at its address through its memory-read callback and hands it to
// its device-write callback, a write channel the reverse; the address
// counts up, the count down. At count 0 the transfer ends with TC (the
// channel's status bit, the TC output for that cycle); every 128th cycle
// before the end raises MARK. TC stop disables the channel at TC. With
// auto load, channel 2's registers are written to channel 3 too and are
// reloaded from channel 3 at channel 2's TC (status bit 4 until the next
// transfer). DACK n is low while channel n holds the bus. Priority is
// fixed (channel 0 first) or rotating (the channel served goes last).
//
// The bytes of a burst are moved when its first clock is reached, up to
// 64 at once and never past a TC; HRQ falls at the clock after the last
// byte. A DRQ dropped from outside during a burst is seen at its end; one
// dropped by the device a byte is handed to ends the burst there.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

struct i8257_interface
{
	devcb_write_line out_hrq_func;
	devcb_write_line out_tc_func;
	devcb_write_line out_mark_func;
	devcb_read8      in_ior_func[4];     // device reads (write transfers)
	devcb_write8     out_iow_func[4];    // device writes (read transfers)
	devcb_read8      in_memr_func[4];
	devcb_write8     out_memw_func[4];
	devcb_write_line out_dack_func[4];   // active low
};

void i8257_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define I8257 i8257_get_info

uint8_t i8257_r(running_device *device, uint32_t offset);
void i8257_w(running_device *device, uint32_t offset, uint8_t data);

// Inputs, levels 0/1.
void i8257_drq0_w(running_device *device, int state);
void i8257_drq1_w(running_device *device, int state);
void i8257_drq2_w(running_device *device, int state);
void i8257_drq3_w(running_device *device, int state);
void i8257_hlda_w(running_device *device, int state);
void i8257_ready_w(running_device *device, int state);

// The same inputs under the names the systems' interfaces use: HLDA and the
// DRQ of channels 0 and 2.
void i8257_hold_ack_w(running_device *device, int state);
void i8257_channel0_request_w(running_device *device, int state);
void i8257_channel2_request_w(running_device *device, int state);
