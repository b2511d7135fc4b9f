// xdisplay.h - a virtual X display for the tests of real windows and of the
// OpenGL renderer: a private Xvfb started once per test program (it picks a
// free display number and reports it when it is ready), and SDL pointed at
// it. Where no Xvfb can be started the test is skipped with the reason,
// except where the environment variable CI is set: there it fails. The
// benchmarks of the renderers start it too.
#pragma once

#include <SDL.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xdisplay_detail {
inline pid_t &server()
{
	static pid_t pid = 0;
	return pid;
}
inline void stop_server()
{
	if (server() > 0)
	{
		kill(server(), SIGTERM);
		waitpid(server(), nullptr, 0);
		server() = 0;
	}
}
} // namespace xdisplay_detail

// Starts the display (once) and selects SDL's X11 driver; false with the
// reason in why when there is none. The screen is given as Xvfb takes it.
inline bool xdisplay_start(std::string &why, const char *screen = "1024x768x24")
{
	static int state = 0;   // 0 not tried, 1 running, 2 failed
	static std::string reason;
	if (state == 0)
	{
		state = 2;
		int fds[2];
		if (pipe(fds) != 0)
			reason = "cannot make a pipe";
		else
		{
			pid_t pid = fork();
			if (pid == 0)
			{
				close(fds[0]);
				char fd[16];
				snprintf(fd, sizeof(fd), "%d", fds[1]);
				int null = open("/dev/null", O_WRONLY);
				if (null >= 0)
				{
					dup2(null, 1);
					dup2(null, 2);
				}
				execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
				       static_cast<char *>(nullptr));
				_exit(127);
			}
			close(fds[1]);
			std::string number;
			char c;
			while (pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
				number += c;
			close(fds[0]);
			if (pid > 0 && !number.empty())
			{
				// SDL and Mesa load these for each window and context and unload
				// them after; kept loaded, what they hold at exit can be named
				// by the leak checker (tests/lsan.supp leaves them out).
				for (const char *library : { "libdbus-1.so.3", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
					dlopen(library, RTLD_NOW | RTLD_NODELETE);
				xdisplay_detail::server() = pid;
				atexit(xdisplay_detail::stop_server);
				setenv("DISPLAY", (":" + number).c_str(), 1);
				SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
				state = 1;
			}
			else
			{
				if (pid > 0)
					waitpid(pid, nullptr, 0);
				reason = "Xvfb could not be started (Debian package xvfb)";
			}
		}
	}
	why = reason;
	return state == 1;
}

// In the body of a GoogleTest test: skips it (fails it under CI) without a display.
#define XDISPLAY_REQUIRE()                                                       \
	do                                                                           \
	{                                                                            \
		std::string xdisplay_why;                                                \
		if (!xdisplay_start(xdisplay_why))                                       \
		{                                                                        \
			if (getenv("CI") != nullptr)                                         \
				FAIL() << xdisplay_why;                                          \
			GTEST_SKIP() << xdisplay_why;                                        \
		}                                                                        \
	} while (0)
