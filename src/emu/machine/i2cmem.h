// i2cmem.h - serial EEPROMs of the 24Cxx family on a two-wire bus (SCL,
// SDA), up to 2 KB with a one-byte word address (24C01-24C16).
//
//   condition / byte                 what the chip does
//   start: SDA falls, SCL high       listens for a device byte
//   stop:  SDA rises, SCL high       commits the page buffer of a write; idles
//   device byte 1010 xxx R/W         addressed when the bits above the block
//                                    bits match the chip's address; the block
//                                    bits (1-3 as the size needs) are address
//                                    bits 8-10; acknowledged (SDA low) on the
//                                    ninth clock
//   write: word address, then data   bytes go to a page buffer; the address
//                                    wraps inside its page; each acknowledged
//   read                             bytes from the current address, most
//                                    significant bit first; a master
//                                    acknowledge asks for the next (the
//                                    address wraps at the end of the chip), a
//                                    missing one ends the read
//
// Bits are taken at SCL's rising edge and the chip changes its SDA output
// while SCL is low. A blank chip reads 0xFF.
//
// The 128-byte 24C01 of the first generation (word_address_mode) has no
// device byte: the first byte after a start is the 7-bit word address with
// R/W in its last bit, and every byte goes least significant bit first.
#pragma once

#include <cstdint>
#include <vector>

class running_machine;
struct _voxa_file;

class i2cmem_chip
{
public:
	// address: the device byte's address bits (0xA0); page: the page-write
	// size in bytes; size: the chip's bytes (at most 2,048).
	i2cmem_chip(int address, int page, int size);

	// the chip's SDA output: 0 while it pulls the line low
	int sda() const { return sda_out; }
	void lines(int scl, int sda);
	void word_address_mode(bool on) { word_first = on; }

	std::vector<uint8_t> data;

	// 0, or -1 when the file is shorter than the chip (the contents stay)
	int load(_voxa_file *file);
	void save(_voxa_file *file) const;

private:
	enum phase_t { IDLE, DEVICE, WORD, WRITE, READ, WAIT_STOP };
	void byte_received();
	void begin_write();
	void start_bit_out();

	int address, page_size;
	uint8_t block_mask;
	int scl_in = 1, sda_in = 1, sda_out = 1;
	phase_t phase = IDLE;
	int bits = 0;             // bits shifted this byte; 8: the acknowledge clock
	uint8_t shift = 0;
	bool acking = false;      // the chip holds SDA low for this ninth clock
	uint32_t pointer = 0;     // the current address
	std::vector<uint8_t> page_buffer;
	std::vector<bool> page_written;
	uint32_t page_base = 0;
	bool word_first = false;
};

// A chip in the machine's pool.
i2cmem_chip *i2cmem_init(running_machine *machine, int address, int page, int size);
// The SDA line as the chip drives it (1: released).
int i2cmem_read(i2cmem_chip *chip);
// The levels the bus master puts on SCL and SDA.
void i2cmem_write(i2cmem_chip *chip, int scl, int sda);
// NVRAM routine: saves the bytes, or loads them (a blank chip without a file).
void i2cmem_nvram(i2cmem_chip *chip, _voxa_file *file, int read_or_write);
