// serialdevtest.h - the fixture of the serial transfer device tests: a
// machine with the one device, its send routine feeding serial_line, and
// the machine's side of the line played byte by byte.
#pragma once

#include "mediatest.h"
#include "serialpeer.h"

#include <gtest/gtest.h>

#include <string>

inline serial_line serial_test_line;

// The send routine of the devices' configurations.
inline void serial_test_send(running_machine *, uint8_t data)
{
	serial_test_line.out.push_back(data);
}

class serial_device_test : public ::testing::Test
{
protected:
	typedef void (*receive_func)(running_device *device, uint8_t data);
	typedef void (*transmitted_func)(running_device *device);

	serial_device_test(const machine_config_token *config, const char *tag, receive_func receive,
	                   transmitted_func transmitted)
	    : machine(config), m_tag(tag), m_receive(receive), m_transmitted(transmitted)
	{
	}

	void SetUp() override
	{
		machine.boot();
		image_init(machine);
		serial_test_line.out.clear();
		serial_test_line.transmitted = [this] { m_transmitted(dev()); };
		serial_test_line.receive = [this](uint8_t b) { m_receive(dev(), b); };
	}
	void TearDown() override { image_unload_all(machine); }

	running_device *dev() const { return machine.device(m_tag); }
	serial_line &line() const { return serial_test_line; }

	// Hands the bytes to the device and takes all it sends, a byte at a
	// time, as a serial port does.
	std::string exchange(const std::string &bytes)
	{
		std::string answer;
		for (char c : bytes)
		{
			m_receive(dev(), uint8_t(c));
			for (size_t i = 0; i < serial_test_line.out.size(); i++)
			{
				answer += char(serial_test_line.out[i]);
				m_transmitted(dev());
			}
			serial_test_line.out.clear();
		}
		return answer;
	}

	// The file written in the scratch directory and mounted.
	void mount(const std::string &name, const std::string &contents)
	{
		ASSERT_TRUE(env.write(name, contents));
		ASSERT_EQ(image_load_existing(dev(), env.path(name).c_str()), 0) << image_error(dev());
	}

	media_env    env;
	test_machine machine;

private:
	const char *     m_tag;
	receive_func     m_receive;
	transmitted_func m_transmitted;
};
