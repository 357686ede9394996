#pragma once
// TResId: a resource name or number. Number 0 is the null id; a string id
// keeps its own copy of the name (Windows-1252 bytes).

#include <cstdint>
#include <optional>
#include <string>

class TResId {
public:
    TResId() = default;
    TResId(int number) : number_(static_cast<std::uint16_t>(number)) {}
    // A null pointer gives the null id.
    TResId(const char* name) {
        if (name)
            name_ = name;
    }
    TResId(std::string name) : name_(std::move(name)) {}

    bool IsString() const { return name_.has_value(); }
    bool IsInt() const { return !name_ && number_ != 0; }
    bool IsNull() const { return !name_ && number_ == 0; }
    std::uint16_t GetInt() const { return name_ ? 0 : number_; }
    // The name, or null for a number or the null id.
    const char* GetString() const { return name_ ? name_->c_str() : nullptr; }

    bool operator==(const TResId& o) const { return name_ == o.name_ && (name_ || number_ == o.number_); }

private:
    std::uint16_t number_ = 0;
    std::optional<std::string> name_;
};
