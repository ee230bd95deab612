#pragma once
// One typed value (a setting, a debug-menu item) that archives itself on one
// line under its owner's label with the archive operation of its type. The
// type is set by whoever assigns a value; reading keeps it, and an unset
// variant reads and writes nothing. Reading a value as another type than the
// one held answers that type's zero value.

#include "archive/Archivable.h"
#include "archive/ArchiveValue.h"
#include "foundation/math/Color.h"
#include "foundation/text/WideString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

enum class VariantType : int32_t { Unset = -1, String = 0, Int = 1, Float = 2, Bool = 3, Color = 4 };

template <int32_t N>
class Variant : public SingleLineArchivable {
    static_assert(N > 0);

public:
    static constexpr int32_t kTextCapacity = N;

    Variant() : text_{} {}
    Variant(const Variant&) = default;
    Variant& operator=(const Variant&) = default;

    VariantType GetType() const { return type_; }

    void SetString(std::u16string_view text)
    {
        type_ = VariantType::String;
        CopyText(TextBuffer{text_, N}, text);
    }
    void SetInt(int32_t value)
    {
        type_ = VariantType::Int;
        int_ = value;
    }
    void SetFloat(float value)
    {
        type_ = VariantType::Float;
        float_ = value;
    }
    void SetBool(bool value)
    {
        type_ = VariantType::Bool;
        bool_ = value;
    }
    void SetColor(const Color& value)
    {
        type_ = VariantType::Color;
        color_ = value;
    }

    const char16_t* GetString() const { return type_ == VariantType::String ? text_ : u""; }
    int32_t GetInt() const { return type_ == VariantType::Int ? int_ : 0; }
    float GetFloat() const { return type_ == VariantType::Float ? float_ : 0.0f; }
    bool GetBool() const { return type_ == VariantType::Bool ? bool_ : false; }
    Color GetColor() const { return type_ == VariantType::Color ? color_ : Color{}; }

    void Read(std::u16string_view label, Archive& archive) override
    {
        VisitValue([&](auto& value) { ReadValue(archive, label, value); });
    }
    void Write(std::u16string_view label, Archive& archive) override
    {
        VisitValue([&](auto& value) { WriteValue(archive, label, value); });
    }

private:
    // Calls visit with the held value; an unset variant has none.
    template <class Visit>
    void VisitValue(Visit visit)
    {
        switch (type_) {
        case VariantType::String:
            return visit(text_);
        case VariantType::Int:
            return visit(int_);
        case VariantType::Float:
            return visit(float_);
        case VariantType::Bool:
            return visit(bool_);
        case VariantType::Color:
            return visit(color_);
        case VariantType::Unset:
            return;
        }
    }

    VariantType type_ = VariantType::Unset;
    // The value of the current type; the others share its storage.
    union {
        char16_t text_[N];
        int32_t int_;
        float float_;
        bool bool_;
        Color color_;
    };
};

} // namespace Tarv
