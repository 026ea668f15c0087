#pragma once

#include <utility>
#include <variant>

namespace ostrel {

/// The outcome of something whose failure is expected and is handled as a value.
/// Reaching for the side that it does not hold throws std::bad_variant_access.
template <class Failure, class Value>
class [[nodiscard]] Either {
public:
    Either() = default;
    Either(Failure failure) : sides_(std::in_place_index<0>, std::move(failure)) {}
    Either(Value value) : sides_(std::in_place_index<1>, std::move(value)) {}

    explicit operator bool() const { return sides_.index() == 1; }
    const Failure& failure() const { return std::get<0>(sides_); }

    Value& operator*() { return std::get<1>(sides_); }
    const Value& operator*() const { return std::get<1>(sides_); }
    Value* operator->() { return &**this; }
    const Value* operator->() const { return &**this; }

    bool operator==(const Either&) const = default;

private:
    std::variant<Failure, Value> sides_;
};

}  // namespace ostrel
