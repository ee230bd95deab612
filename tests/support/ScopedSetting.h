/*
 * Overrides one entry of the global settings and restores it on destruction. Each constructor
 * reads the current value into previous_ before writing, and the destructor picks the setter by
 * the type of that earlier value, not of the one just written. Overrides of the same index must
 * end in reverse order of creation, or an outer override's value is left behind.
 */
#pragma once
// Sets a bool, int, float or text setting for the life of the object, then puts back
// what was there.

#include "files/Settings.h"

#include <cstdint>

namespace Tarv::TestKit {

class ScopedSetting {
public:
    ScopedSetting(int32_t index, bool value) : index_(index), previous_(GetSettings().Get(index))
    {
        GetSettings().SetBool(index, value);
    }
    ScopedSetting(int32_t index, int32_t value) : index_(index), previous_(GetSettings().Get(index))
    {
        GetSettings().SetInt(index, value);
    }
    ScopedSetting(int32_t index, float value) : index_(index), previous_(GetSettings().Get(index))
    {
        GetSettings().SetFloat(index, value);
    }
    // Without this overload a text pointer would convert to bool and choose the bool constructor.
    ScopedSetting(int32_t index, const char16_t* text) : index_(index), previous_(GetSettings().Get(index))
    {
        GetSettings().SetString(index, text);
    }
    ~ScopedSetting()
    {
        Settings& settings = GetSettings();
        if (previous_.GetType() == VariantType::Bool)
            settings.SetBool(index_, previous_.GetBool());
        else if (previous_.GetType() == VariantType::Float)
            settings.SetFloat(index_, previous_.GetFloat());
        else if (previous_.GetType() == VariantType::String)
            settings.SetString(index_, previous_.GetString());
        else
            settings.SetInt(index_, previous_.GetInt());
    }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    int32_t index_;
    Settings::Value previous_;
};

} // namespace Tarv::TestKit
