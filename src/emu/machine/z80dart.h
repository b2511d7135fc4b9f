// z80dart.h - the Zilog Z80 DART dual asynchronous receiver/transmitter
// ("Zilog Z80 DART").
//
// Two channels (0 A, 1 B), each a control and a data register:
//   z80dart_c_r/w, z80dart_d_r/w   (device, channel AND 1[, data])
//   z80dart_ba_cd_r/w              offset bit 1 channel B (1) or A, bit 0 control (1) or data
//   z80dart_cd_ba_r/w              offset bit 1 control (1) or data, bit 0 channel B (1) or A
//
// Write registers (a control write goes to the register WR0 points at, then
// back to WR0):
//   WR0  bits 2-0 pointer; bits 5-3 command: 2 reset external/status
//        interrupts, 3 channel reset, 4 interrupt on the next received
//        character, 5 reset the transmit interrupt, 6 error reset, 7 return
//        from interrupt (channel A)
//   WR1  bit 0 external/status interrupts, bit 1 transmit interrupts, bit 2
//        status affects vector (B), bits 4-3 receive interrupts (0 none, 1
//        first character, 2-3 every character), bit 5 ready on receive, bit
//        6 ready function (else wait), bit 7 wait/ready enable
//   WR2  (B) the vector
//   WR3  bit 0 receiver on, bit 5 auto enables (DCD enables the receiver,
//        CTS the transmitter), bits 7-6 receive bits (5, 7, 6, 8)
//   WR4  bit 0 parity, bit 1 even, bits 3-2 stop bits (1 one, 2-3 two),
//        bits 7-6 clock mode (x1, x16, x32, x64)
//   WR5  bit 1 RTS, bit 3 transmitter on, bit 4 break, bits 6-5 transmit
//        bits (5, 7, 6, 8), bit 7 DTR
// Read registers: RR0 bit 0 character received, bit 1 interrupt pending
// (A), bit 2 transmit buffer empty, bit 3 DCD, bit 4 RI, bit 5 CTS, bit 7
// break; RR1 bit 0 all sent, bit 4 parity error, bit 5 overrun, bit 6
// framing error; RR2 (B) the vector, with the cause in bits 3-1 when status
// affects it (as the SIO).
//
// Each channel's clock counts edges on its clock inputs (receive on the
// rising edge, transmit on the falling one) and shifts one bit every
// clock-mode edges: a start bit, the data bits from bit 0, parity and the
// stop bits. A clock field of the interface in Hz drives that clock from a
// timer instead (one bit per clock-mode cycles). The receive FIFO holds
// three characters. Lines are pin levels, active low: DTR and RTS are told
// 0 while their WR5 bit is set and 1 at every reset; W/RDY is 0 while
// active; the DCD, CTS and RI inputs start high and RR0 shows them set
// while low. A member of a Z80 daisy chain; priority A receive, A
// transmit, A external, then the same for B.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct z80dart_interface
{
	int rx_clock_a;     // Hz, 0: the pin only
	int tx_clock_a;
	int rxtx_clock_b;

	devcb_read_line  in_rxda;
	devcb_write_line out_txda;
	devcb_write_line out_dtra;
	devcb_write_line out_rtsa;
	devcb_write_line out_wrdya;

	devcb_read_line  in_rxdb;
	devcb_write_line out_txdb;
	devcb_write_line out_dtrb;
	devcb_write_line out_rtsb;
	devcb_write_line out_wrdyb;

	devcb_write_line out_int;
};

void z80dart_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define Z80DART z80dart_get_info

uint8_t z80dart_c_r(running_device *device, uint32_t channel);
void z80dart_c_w(running_device *device, uint32_t channel, uint8_t data);
uint8_t z80dart_d_r(running_device *device, uint32_t channel);
void z80dart_d_w(running_device *device, uint32_t channel, uint8_t data);
uint8_t z80dart_ba_cd_r(running_device *device, uint32_t offset);
void z80dart_ba_cd_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t z80dart_cd_ba_r(running_device *device, uint32_t offset);
void z80dart_cd_ba_w(running_device *device, uint32_t offset, uint8_t data);

// Clock inputs (device, level).
void z80dart_rx_clock_a_w(running_device *device, int state);
void z80dart_tx_clock_a_w(running_device *device, int state);
void z80dart_rxtx_clock_b_w(running_device *device, int state);

// Modem inputs (device, pin level): an external/status interrupt when
// enabled and the level changed.
void z80dart_dcdb_w(running_device *device, int state);
void z80dart_ctsb_w(running_device *device, int state);
void z80dart_ria_w(running_device *device, int state);
void z80dart_rib_w(running_device *device, int state);

// A whole character received on the channel (while its receiver is on).
void z80dart_receive_data(running_device *device, int channel, uint8_t data);
