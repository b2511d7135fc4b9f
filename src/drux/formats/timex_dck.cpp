// timex_dck.cpp - Timex dock cartridge images.
#include "drux/formats/timex_dck.h"

#include "drux/image.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>
#include <vector>

int      timex_cart_type = TIMEX_CART_NONE;
uint8_t  timex_cart_chunks = 0;
uint8_t *timex_cart_data = nullptr;

// Every cartridge loads into this one buffer, so that the save-state entry a
// machine registers for it at start stays valid across unloads and loads.
static uint8_t cart_buffer[TIMEX_CART_SIZE];

#define DCK_HEADER 9
#define DCK_CHUNK  0x2000

// Logs the refusal's line and gives its cause to the caller.
static int refuse(const char *line, std::string *reason, const std::string &cause)
{
	logerror("%s", line);
	if (reason != nullptr)
		*reason = cause;
	return 1;
}

int timex_cart_load_data(const uint8_t *data, size_t length, std::string *reason)
{
	logerror("Trying to load cart\n");
	if (data == nullptr || length < DCK_HEADER)
		return refuse("Bad file size\n", reason,
		              "Bad file size: " + std::to_string(data == nullptr ? 0 : length) +
		                  " bytes, shorter than the 9-byte DCK header");

	size_t expected = DCK_HEADER;
	for (int i = 0; i < 8; i++)
		if (data[1 + i] & 0x02)
			expected += DCK_CHUNK;
	if (length != expected)
		return refuse("File corrupted\n", reason,
		              "File corrupted: " + std::to_string(length) + " bytes where the header's chunks take " +
		                  std::to_string(expected));
	if (data[0] != 0x00)
	{
		timex_cart_type = TIMEX_CART_NONE;
		return refuse("Cart type not supported\n", reason,
		              "Cart type not supported: bank " + std::to_string(data[0]) + " (only the DOCK bank, 0)");
	}

	logerror("DOCK cart\n");
	timex_cart_type = TIMEX_CART_DOCK;
	// over a cartridge loaded before
	timex_cart_data = cart_buffer;
	timex_cart_chunks = 0;
	const uint8_t *stored = data + DCK_HEADER;
	for (int i = 0; i < 8; i++)
	{
		const uint8_t flags = data[1 + i];
		uint8_t *chunk = timex_cart_data + i * DCK_CHUNK;
		if (flags & 0x01)
			timex_cart_chunks |= uint8_t(1 << i);
		if (flags & 0x02)
		{
			std::memcpy(chunk, stored, DCK_CHUNK);
			stored += DCK_CHUNK;
		}
		else
			std::memset(chunk, (flags & 0x01) ? 0x00 : 0xff, DCK_CHUNK);
	}
	logerror("Cart loaded\n");
	logerror("Chunks %02x\n", timex_cart_chunks);
	return 0;
}

int timex_cart_load(running_device *image)
{
	const uint64_t length = image_file_length(image);
	std::string reason;
	const auto refused = [image, &reason]() {
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, reason.c_str());
		return 1;
	};
	// the longest well-formed file is the header and all eight chunks
	if (length > DCK_HEADER + 8 * DCK_CHUNK)
	{
		logerror("Trying to load cart\n");
		refuse("File corrupted\n", &reason,
		       "File corrupted: " + std::to_string(length) + " bytes, more than a DCK holds");
		return refused();
	}
	std::vector<uint8_t> file;
	try
	{
		file.resize(size_t(length));
	}
	catch (const std::bad_alloc &)
	{
		logerror("Trying to load cart\n");
		refuse("Memory allocating error\n", &reason, "Memory allocating error");
		return refused();
	}
	image_file_seek(image, 0, SEEK_SET);
	// a file that ends early is as long as what was read
	const uint32_t got = file.empty() ? 0 : image_file_read(image, file.data(), uint32_t(file.size()));
	if (timex_cart_load_data(file.data(), got, &reason) != 0)
		return refused();
	return 0;
}

void timex_cart_unload(running_device *)
{
	timex_cart_data = nullptr;
	timex_cart_type = TIMEX_CART_NONE;
	timex_cart_chunks = 0;
}
