/*
 * Passes the command line to RunCommandLine, whose result becomes the exit code.
 */
#include "convert/Converter.h"

int main(int argc, char** argv)
{
    return Tarv::RunCommandLine(argc, argv);
}
