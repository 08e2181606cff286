// The one result type of operations that can fail: either a value or the reason it could not be had.
// The reason is, by default, a text for the user (Windows-1252, as everywhere in the engine); an
// operation whose failure carries more (a field to focus, a file) names its own error type.
//
//   Result<double> r = readRate(text);
//   if (!r) { show(r.error()); return; }
//   use(*r);
//
// Status is the result of an operation that gives nothing back but may fail.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace rova {

// Wraps a reason so that a Result can be built from it without ambiguity: return Failed{"why"};
template <typename E>
struct Failed {
    E error;
};
template <typename E>
Failed(E) -> Failed<E>;
Failed(const char*) -> Failed<std::string>;

template <typename T, typename E = std::string>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {} // NOLINT: implicit by design
    template <typename F>
    Result(Failed<F> failed) : state_(std::in_place_index<1>, E(std::move(failed.error))) {} // NOLINT

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const {
        assert(!ok());
        return std::get<1>(state_);
    }

private:
    std::variant<T, E> state_;
};

template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <typename F>
    Result(Failed<F> failed) : error_(E(std::move(failed.error))), ok_(false) {} // NOLINT

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }

    const E& error() const {
        assert(!ok_);
        return error_;
    }

private:
    E error_{};
    bool ok_ = true;
};

using Status = Result<void>;

} // namespace rova
