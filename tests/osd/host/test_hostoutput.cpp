// Opening the output endpoint beside another program that holds it.
#include "osd/host/hostoutput.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

intptr_t ignore_messages(host_window, uint32_t, uintptr_t, intptr_t)
{
	return 0;
}

struct listener
{
	int fd = -1;
	std::vector<int> queued;                  // connections nobody accepts

	explicit listener(const char *path)
	{
		sockaddr_un addr{};
		addr.sun_family = AF_UNIX;
		std::strcpy(addr.sun_path, path);
		fd = socket(AF_UNIX, SOCK_STREAM, 0);
		if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0 || listen(fd, 0) != 0)
		{
			close(fd);
			fd = -1;
		}
	}
	// Connects without waiting until the queue takes no more.
	bool fill(const char *path)
	{
		sockaddr_un addr{};
		addr.sun_family = AF_UNIX;
		std::strcpy(addr.sun_path, path);
		for (int i = 0; i < 64; i++)
		{
			const int c = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
			if (connect(c, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0)
			{
				const bool full = errno == EAGAIN;
				close(c);
				return full;
			}
			queued.push_back(c);
		}
		return false;
	}
	~listener()
	{
		for (int c : queued)
			close(c);
		if (fd >= 0)
			close(fd);
	}
};

}

// Another program that is busy (its listen queue full) still holds the
// endpoint: the new one gives way at once instead of waiting to be served.
TEST(HostOutput, BusyOwnerIsSeenWithoutWaiting)
{
	temp_dir dir("drux-out");
	setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
	char path[108];
	ASSERT_TRUE(host_output_endpoint_path("BusyClass", path, sizeof(path)));
	listener other(path);
	ASSERT_GE(other.fd, 0);
	ASSERT_TRUE(other.fill(path));

	// In a child, so that a probe that waits cannot hang the test.
	const pid_t pid = fork();
	ASSERT_GE(pid, 0);
	if (pid == 0)
		_exit(host_register_window_class("BusyClass", ignore_messages) ? 1 : 0);
	int status = 0;
	pid_t done = 0;
	const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	if (done == 0)
	{
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
		FAIL() << "opening the endpoint waited on the busy owner";
	}
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0) << "took the endpoint of a live owner";
	EXPECT_EQ(access(path, F_OK), 0);
}

// A socket nobody listens on is left over: it is taken over.
TEST(HostOutput, DeadEndpointIsTakenOver)
{
	temp_dir dir("drux-out");
	setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
	char path[108];
	ASSERT_TRUE(host_output_endpoint_path("DeadClass", path, sizeof(path)));
	{
		listener gone(path);
		ASSERT_GE(gone.fd, 0);
	}
	EXPECT_TRUE(host_register_window_class("DeadClass", ignore_messages));
	host_output_close();
	EXPECT_NE(access(path, F_OK), 0);
}
