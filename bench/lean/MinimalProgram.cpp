// A minimal C++ program, built and linked as dravix is: what starting any
// such program costs (the loader, the C++ run-time's start, main taking
// its arguments), against which bench/startup.py measures dravix's start.

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    return arguments.empty() ? 1 : 0;
}
