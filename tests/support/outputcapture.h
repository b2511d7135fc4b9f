// outputcapture.h - the core's output channels collected into strings for a
// test machine's life, their previous writers given back after.
#pragma once

#include "emu/machine.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

class output_capture
{
public:
	output_capture() = default;
	~output_capture() { restore(); }

	output_capture(const output_capture &) = delete;
	output_capture &operator=(const output_capture &) = delete;

	// Each channel's text is appended to its string (channels may share one).
	void start(std::initializer_list<std::pair<output_channel, std::string *>> channels)
	{
		for (const auto &channel : channels)
		{
			machine_set_output_channel(channel.first, collect, channel.second, &m_prevcb[channel.first],
			                           &m_prevparam[channel.first]);
			m_taken[channel.first] = true;
		}
	}

	// The previous writers back, once.
	void restore()
	{
		for (int channel = 0; channel < OUTPUT_CHANNEL_COUNT; channel++)
			if (m_taken[channel])
			{
				machine_set_output_channel(output_channel(channel), m_prevcb[channel], m_prevparam[channel], nullptr,
				                           nullptr);
				m_taken[channel] = false;
			}
	}

private:
	static void collect(void *param, const char *format, va_list args)
	{
		char text[1024];
		std::vsnprintf(text, sizeof(text), format, args);
		*static_cast<std::string *>(param) += text;
	}

	output_callback m_prevcb[OUTPUT_CHANNEL_COUNT] = {};
	void *          m_prevparam[OUTPUT_CHANNEL_COUNT] = {};
	bool            m_taken[OUTPUT_CHANNEL_COUNT] = {};
};
