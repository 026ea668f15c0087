#pragma once

#include <mutex>
#include <utility>

namespace ostrel {

/// A value that can only be reached under its lock.
template <class T>
class Cell {
public:
    /// Holds the lock for as long as it lives.
    class Locked {
    public:
        explicit Locked(Cell& cell) : lock_(cell.mutex_), value_(cell.value_) {}
        T& operator*() const { return value_; }
        T* operator->() const { return &value_; }

    private:
        std::lock_guard<std::mutex> lock_;
        T& value_;
    };

    Cell() = default;
    explicit Cell(T value) : value_(std::move(value)) {}

    Locked lock() { return Locked(*this); }
    T get() { return *lock(); }

    /// Returns the old value, which is thus destroyed outside the lock.
    T exchange(T value) { return std::exchange(*lock(), std::move(value)); }

private:
    std::mutex mutex_;
    T value_{};
};

}  // namespace ostrel
