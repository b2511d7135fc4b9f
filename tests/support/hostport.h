// hostport.h - the host-call port of the ROM runners that run Linux-style
// programs: write(fd, buffer, length) to the host's stdout or stderr and
// exit(status), and the monitor that ends the run at the exit. Each runner
// decodes its own call numbers and answers.
#pragma once

#include "romrun.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

struct linux_host_port
{
	uint32_t args[4] = {};   // the call number, then the first three arguments
	uint32_t result = 0, error = 0;
	bool     exited = false;
	uint32_t status = 0;
	uint64_t exited_at = 0;
	uint64_t written = 0;
	bool     partial_line = false;

	// write(args[1], args[2], args[3]), reading up to limit guest bytes
	// through read; false (nothing written) for a descriptor other than 1 or 2.
	bool write(uint32_t limit, const std::function<uint8_t(uint32_t address)> &read)
	{
		const uint32_t fd = args[1], buffer = args[2], length = args[3];
		if (fd != 1 && fd != 2)
			return false;
		std::string text;
		for (uint32_t i = 0; i < length && i < limit; i++)
			text += char(read(buffer + i));
		std::fwrite(text.data(), 1, text.size(), fd == 1 ? stdout : stderr);
		if (!text.empty())
			partial_line = text.back() != '\n';
		written += text.size();
		result = length;
		return true;
	}
	// exit(args[1]) after the given cycles.
	void exit(uint64_t cycles)
	{
		exited = true;
		status = args[1];
		exited_at = cycles;
		result = 0;
	}
};

// Ends the run at the guest's exit: passed for status 0, failed otherwise.
class host_exit_monitor : public romrun_monitor
{
public:
	explicit host_exit_monitor(const linux_host_port &port) : m_port(port) {}
	romrun_verdict check(running_device *, uint64_t) override
	{
		if (!m_port.exited)
			return ROMRUN_GOING;
		return m_port.status == 0 ? ROMRUN_PASSED : ROMRUN_FAILED;
	}
	uint64_t output_count() const override { return m_port.written; }
	bool ended() const override { return m_port.exited; }
	uint64_t ended_at() const override { return m_port.exited_at; }

private:
	const linux_host_port &m_port;
};
