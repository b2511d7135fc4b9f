// i2cmem.h - serial EEPROMs of the 24Cxx family on a two-wire bus (SCL,
// SDA): up to 2 KB with a one-byte word address (24C01-24C16), larger chips
// (24C32 up) with a two-byte word address, high byte first, and no block
// bits in the device byte.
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
// A page size of 0 sets no page: a write runs on over the whole chip (and
// wraps at its end), committed at the stop. While the write-control line is
// high, data bytes are neither acknowledged nor written. The address pins
// E0-E2 give device-byte bits 1-3 where they are not block bits.
//
// The 128-byte 24C01 of the first generation (word_address_mode) has no
// device byte: the first byte after a start is the 7-bit word address with
// R/W in its last bit, and every byte goes least significant bit first.
#pragma once

#include <cstdint>
#include <vector>

class running_machine;
struct _voxa_file;

// The lines of the numbered-chip interface.
enum
{
	I2CMEM_E0 = 1, I2CMEM_E1 = 2, I2CMEM_E2 = 3, I2CMEM_SDA = 5, I2CMEM_SCL = 6, I2CMEM_WC = 7
};
const int I2CMEM_MAXCHIP = 4;

class i2cmem_chip
{
public:
	// address: the device byte's address bits (0xA0); page: the page-write
	// size in bytes (0: none); size: the chip's bytes.
	i2cmem_chip(int address, int page, int size);

	// the chip's SDA output: 0 while it pulls the line low
	int sda() const { return sda_out; }
	// the levels the master drives last
	int scl_level() const { return scl_in; }
	int sda_level() const { return sda_in; }
	void lines(int scl, int sda);
	void word_address_mode(bool on) { word_first = on; }
	void write_control(int level) { wc = level ? 1 : 0; }
	void address_pin(int pin, int level);
	// The protocol state and the contents as save-state items.
	void register_state(running_machine *machine, int index);

	std::vector<uint8_t> data;

	// 0, or -1 when the file is shorter than the chip (the contents stay)
	int load(_voxa_file *file);
	void save(_voxa_file *file) const;

private:
	enum phase_t { IDLE, DEVICE, WORD_HIGH, WORD, WRITE, READ, WAIT_STOP };
	static void check_page(running_machine *machine, void *param);
	void byte_received();
	void begin_write();
	void start_bit_out();

	int address, page_size;
	uint8_t block_mask;
	bool two_byte_address;
	uint8_t pins = 0;         // E2-E0 in bits 3-1
	int wc = 0;
	int scl_in = 1, sda_in = 1, sda_out = 1;
	int32_t phase = IDLE;
	int bits = 0;             // bits shifted this byte; 8: the acknowledge clock
	uint8_t shift = 0;
	uint8_t acking = 0;       // the chip holds SDA low for this ninth clock
	uint32_t pointer = 0;     // the current address
	std::vector<uint8_t> page_buffer;
	std::vector<uint8_t> page_written;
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

/* ----- chips by number (0 to I2CMEM_MAXCHIP - 1), one set per machine ----- */

// Creates chip number chip with its contents from data (size bytes; null:
// blank, 0xFF) and registers its state; another chip of that number goes.
void i2cmem_init(running_machine *machine, int chip, int slave_address, int page_size, int data_size,
                 const uint8_t *data);
// Drives a line (I2CMEM_SDA, I2CMEM_SCL, I2CMEM_E0-E2, I2CMEM_WC) to value.
void i2cmem_write(running_machine *machine, int chip, int line, int value);
// A line of the chip: SDA gives its output (1: released), other lines 0.
int i2cmem_read(running_machine *machine, int chip, int line);
// The chip of a number, null when this machine has none.
i2cmem_chip *i2cmem_find(running_machine *machine, int chip);
// NVRAM handler of chip 0 (MCONFIG_NVRAM_HANDLER(i2cmem_0_nvram)).
void i2cmem_0_nvram(running_machine *machine, _voxa_file *file, int read_or_write);
