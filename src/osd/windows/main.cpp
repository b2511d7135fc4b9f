// main.cpp - program entry.
#include <cstdio>

int main(int argc, char *argv[])
{
	(void)argc;
	(void)argv;
	std::printf("drux: no systems are built in yet\n");
	return 0;
}
