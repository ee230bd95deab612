#pragma once
// A table of definition records for one test body: each case makes a filled
// record and a fresh one and lists the lines the filled one writes. The
// DefinitionRecord suite writes each case's record and compares the lines,
// reads them back, and takes the record through each file encoding;
// tables of several files instantiate it.

#include "archive/ArchiveFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Tarv::TestKit {

// A record made fresh for each use.
class AnyRecord {
public:
    virtual ~AnyRecord() = default;
    virtual Archivable& Get() = 0;
};

template <class T>
class Holder final : public AnyRecord {
public:
    explicit Holder(T value) : value_(std::move(value)) {}
    Archivable& Get() override { return value_; }

private:
    T value_;
};

struct RecordCase {
    std::string name;
    std::function<std::unique_ptr<AnyRecord>()> filled;
    std::function<std::unique_ptr<AnyRecord>()> fresh;
    std::vector<std::string> lines;
};

inline void PrintTo(const RecordCase& test, std::ostream* out)
{
    *out << test.name;
}

template <class T>
std::function<std::unique_ptr<AnyRecord>()> Make(std::function<void(T&)> fill = {})
{
    return [fill] {
        T value;
        if (fill)
            fill(value);
        return std::unique_ptr<AnyRecord>(new Holder<T>(std::move(value)));
    };
}

template <class T>
RecordCase Case(std::string name, std::function<void(T&)> fill, std::vector<std::string> lines)
{
    return RecordCase{std::move(name), Make<T>(std::move(fill)), Make<T>(), std::move(lines)};
}

inline std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> lines;
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

inline std::string RecordCaseName(const testing::TestParamInfo<RecordCase>& info)
{
    return info.param.name;
}

class DefinitionRecord : public testing::TestWithParam<RecordCase> {};

} // namespace Tarv::TestKit
