// serialpeer.h - a real file-transfer program joined to a serial transfer
// device's byte stream: the program's standard input and output are pipes,
// and the test stands for the machine between them, handing each byte the
// program sends to the device and each byte the device sends to the program
// (taking one at a time, as a serial port does).
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class serial_peer
{
public:
	// Runs argv in dir; false from started() when it could not be run.
	serial_peer(const std::string &dir, const std::vector<std::string> &argv)
	{
		int in[2], out[2];
		if (pipe(in) != 0)
			return;
		if (pipe(out) != 0)
		{
			close(in[0]);
			close(in[1]);
			return;
		}
		std::signal(SIGPIPE, SIG_IGN);
		m_pid = fork();
		if (m_pid == 0)
		{
			dup2(in[0], 0);
			dup2(out[1], 1);
			const int null = open("/dev/null", O_WRONLY);
			if (null >= 0)
				dup2(null, 2);
			close(in[0]), close(in[1]), close(out[0]), close(out[1]);
			if (chdir(dir.c_str()) != 0)
				_exit(126);
			std::vector<char *> args;
			for (const std::string &a : argv)
				args.push_back(const_cast<char *>(a.c_str()));
			args.push_back(nullptr);
			execvp(args[0], args.data());
			_exit(127);
		}
		close(in[0]);
		close(out[1]);
		m_to = in[1];
		m_from = out[0];
		if (m_pid < 0)
			finish();
	}
	~serial_peer() { finish(); }

	serial_peer(const serial_peer &) = delete;
	serial_peer &operator=(const serial_peer &) = delete;

	bool started() const { return m_pid > 0; }

	void send(uint8_t byte)
	{
		if (m_to >= 0 && write(m_to, &byte, 1) != 1)
		{
			close(m_to);
			m_to = -1;
		}
	}

	// The bytes the program has written, waiting up to guard_ms for the
	// first; empty once it has closed its output (or on the guard).
	std::string receive(int guard_ms)
	{
		std::string got;
		if (m_from < 0)
			return got;
		pollfd p = { m_from, POLLIN, 0 };
		if (poll(&p, 1, guard_ms) <= 0)
		{
			m_timed_out = true;
			return got;
		}
		char buf[4096];
		const ssize_t n = read(m_from, buf, sizeof(buf));
		if (n <= 0)
		{
			close(m_from);
			m_from = -1;
			return got;
		}
		got.assign(buf, size_t(n));
		return got;
	}
	bool timed_out() const { return m_timed_out; }

	// Closes the pipes and waits for the program: its exit status, -1 when
	// it did not exit normally (it is killed if still running).
	int finish()
	{
		if (m_to >= 0)
			close(m_to), m_to = -1;
		if (m_from >= 0)
			close(m_from), m_from = -1;
		if (m_pid > 0)
		{
			int status = 0;
			if (waitpid(m_pid, &status, WNOHANG) == 0)
			{
				kill(m_pid, SIGKILL);
				waitpid(m_pid, &status, 0);
			}
			m_pid = 0;
			m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}
		return m_status;
	}
	// Waits for the program to exit by itself: its exit status.
	int wait_exit()
	{
		if (m_to >= 0)
			close(m_to), m_to = -1;
		if (m_pid > 0)
		{
			int status = 0;
			waitpid(m_pid, &status, 0);
			m_pid = 0;
			m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		}
		return finish();
	}

private:
	pid_t m_pid = -1;
	int   m_to = -1, m_from = -1;
	int   m_status = -1;
	bool  m_timed_out = false;
};

// The machine's side of the line: the device's output collects in out as its
// send routine hands it over; transmitted() tells the device a byte was
// taken, receive() hands it a byte from the program.
struct serial_line
{
	std::vector<uint8_t>                out;
	std::function<void()>               transmitted;
	std::function<void(uint8_t)>        receive;

	// Passes the device's bytes to the peer one at a time until the device
	// has no more to send.
	void pass_out(serial_peer &peer)
	{
		for (size_t sent = 0; sent < out.size();)
		{
			peer.send(out[sent++]);
			transmitted();
		}
		out.clear();
	}

	// Runs the exchange until the program closes its output; false if it
	// stays silent for guard_ms.
	bool run(serial_peer &peer, int guard_ms = 20000)
	{
		pass_out(peer);
		for (;;)
		{
			const std::string got = peer.receive(guard_ms);
			if (got.empty())
				return !peer.timed_out();
			for (char c : got)
			{
				receive(uint8_t(c));
				pass_out(peer);
			}
		}
	}
};
