/*
 * Lets a function return its value or an Error saying why it failed. Callers test ok() or the bool
 * conversion, then read value() or error(); fail() builds the Error that a return statement
 * converts to the function's Result type.
 */
#pragma once
// Result<T>: a value or the reason there is none (std::expected is C++23).

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    std::string reason;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error e) : v_(std::move(e)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(v_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(v_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(v_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const {
        assert(!ok());
        return std::get<1>(v_).reason;
    }

private:
    // Index 0 is the value and index 1 the error. Access goes by index, so the order must stay.
    std::variant<T, Error> v_;
};

template <> class [[nodiscard]] Result<void> {
public:
    // The empty state means success, which is why "return {};" reports success in functions that
    // return Result<void>.
    Result() = default;
    Result(Error e) : err_(std::move(e)) {}
    bool ok() const { return !err_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        assert(!ok());
        return err_->reason;
    }

private:
    std::optional<Error> err_;
};

inline Error fail(std::string reason) { return Error{std::move(reason)}; }

} // namespace platform
