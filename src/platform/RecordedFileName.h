#pragma once
// The recording devices keep the files they are given by file name alone,
// so tests name them without knowing where the data root lies.

#include <string>
#include <string_view>

namespace Tarv::Platform {

inline std::u16string RecordedFileName(std::u16string_view path)
{
    const size_t slash = path.find_last_of(u"/\\");
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

} // namespace Tarv::Platform
