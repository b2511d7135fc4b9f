// mediatest.h - what the media tests share: a scratch working directory with
// the core options pointing into it, and image device types whose routines
// record their calls.
#pragma once

#include "tempdir.h"
#include "testmachine.h"

#include "drux/image.h"
#include "emu/devintrf.h"
#include "lib/util/byteord.h"
#include "lib/util/options.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A scratch directory made the working directory, with core options in
// force whose search paths lie in it: "hash", "roms", "nvram", "ini".
class media_env
{
public:
	media_env();
	~media_env();

	media_env(const media_env &) = delete;
	media_env &operator=(const media_env &) = delete;

	options_set *options() const { return m_options; }
	void set(const char *name, const std::string &value);
	const temp_dir &dir() const { return m_dir; }
	bool write(const std::string &name, const std::string &data) const { return m_dir.write(name, data); }
	bool write(const std::string &name, const std::vector<uint8_t> &data) const
	{
		return m_dir.write(name, std::string(data.begin(), data.end()));
	}
	std::string read(const std::string &name) const { return m_dir.read(name); }
	std::string path(const std::string &name) const { return m_dir / name; }

private:
	temp_dir     m_dir;
	std::string  m_oldcwd;
	options_set *m_options;
};

// What the recording image devices saw.
struct image_calls
{
	std::vector<std::string> log;   // "load <file>", "create <format> <args>", "unload", "postload"
	int                      load_result = 0;
	const char *             load_error = nullptr;   // set with image_set_error when failing
	std::string              refuse;                 // a base name whose loads fail as load_result would

	void clear() { *this = image_calls(); }
};
extern image_calls recorded;

enum
{
	TESTIMG_READ   = 1,
	TESTIMG_WRITE  = 2,
	TESTIMG_CREATE = 4,
	TESTIMG_MUST   = 8,
	TESTIMG_RESET  = 16
};

// A cartridge-type image device with the given flags ("bin,rom").
template<int FLAGS>
void testimg_get_info(const device_config *device, uint32_t state, deviceinfo *info);

void testimg_common_info(const device_config *device, uint32_t state, deviceinfo *info, int flags);

template<int FLAGS>
void testimg_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	testimg_common_info(device, state, info, FLAGS);
}

// A device that is not an image device.
void test_plain_get_info(const device_config *device, uint32_t state, deviceinfo *info);

// The text and exit code of the fatal error fn raises ("(no error)", 0
// without one).
struct fatal_result
{
	std::string text;
	int         exit_code;
};
fatal_result fatal_result_of(const std::function<void()> &fn);

// A floppy-type device that names itself "ownname"/"own".
void testimg_named_get_info(const device_config *device, uint32_t state, deviceinfo *info);
// A floppy-type device whose own names are the cartridge type's: "cartridge", "cart".
void testimg_cartname_get_info(const device_config *device, uint32_t state, deviceinfo *info);

// A mono 16-bit WAV of the samples.
inline std::vector<uint8_t> mono_wav16(uint32_t rate, const std::vector<int16_t> &samples)
{
	std::vector<uint8_t> v(44 + samples.size() * 2);
	std::memcpy(&v[0], "RIFF", 4);
	put_le32(&v[4], uint32_t(v.size() - 8));
	std::memcpy(&v[8], "WAVEfmt ", 8);
	put_le32(&v[16], 16);
	put_le16(&v[20], 1);
	put_le16(&v[22], 1);
	put_le32(&v[24], rate);
	put_le32(&v[28], rate * 2);
	put_le16(&v[32], 2);
	put_le16(&v[34], 16);
	std::memcpy(&v[36], "data", 4);
	put_le32(&v[40], uint32_t(samples.size() * 2));
	for (size_t i = 0; i < samples.size(); i++)
		put_le16(&v[44 + i * 2], uint16_t(samples[i]));
	return v;
}
