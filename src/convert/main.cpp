#include "convert/Converter.h"
#include "foundation/text/Utf.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::u16string> arguments;
    arguments.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        arguments.push_back(Tarv::FromUtf8(argv[i]));
    return Tarv::RunConverter(arguments);
}
