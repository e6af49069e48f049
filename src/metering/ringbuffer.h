// A lock-free ring of float samples between exactly one producer (the capture
// callback) and exactly one consumer (the display cycle). The storage is
// allocated once by maak(); schrijf() never blocks, allocates or calls the
// system, and what does not fit is dropped and counted.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class Ringbuffer {
public:
    // Allocates room for capaciteit samples and empties the ring. Only while
    // neither side is using the ring.
    void maak(std::size_t capaciteit)
    {
        data_ = capaciteit > 0 ? std::make_unique<float[]>(capaciteit) : nullptr;
        capaciteit_ = capaciteit;
        geschreven_.store(0, std::memory_order_relaxed);
        gelezen_.store(0, std::memory_order_relaxed);
        verloren_.store(0, std::memory_order_relaxed);
    }

    // Producer: room left, in samples.
    std::size_t vrij() const
    {
        const std::uint64_t w = geschreven_.load(std::memory_order_relaxed);
        const std::uint64_t r = gelezen_.load(std::memory_order_acquire);
        return capaciteit_ - static_cast<std::size_t>(w - r);
    }

    // Producer: copies the first min(n, vrij()) samples in, rounded down to a
    // multiple of korrel so that interleaved frames stay whole, and counts the
    // rest as lost. Returns the number of samples taken.
    std::size_t schrijf(const float* bron, std::size_t n, std::size_t korrel = 1)
    {
        const std::uint64_t w = geschreven_.load(std::memory_order_relaxed);
        const std::size_t ruimte = vrij();
        std::size_t neem = std::min(n, ruimte);
        neem -= neem % korrel;
        if (neem < n)
            verloren_.store(verloren_.load(std::memory_order_relaxed) + (n - neem), std::memory_order_relaxed);
        if (neem == 0) return 0;
        const std::size_t begin = static_cast<std::size_t>(w % capaciteit_);
        const std::size_t eerste = std::min(neem, capaciteit_ - begin);
        std::memcpy(data_.get() + begin, bron, eerste * sizeof(float));
        std::memcpy(data_.get(), bron + eerste, (neem - eerste) * sizeof(float));
        geschreven_.store(w + neem, std::memory_order_release);
        return neem;
    }

    // Consumer: hands everything written so far to verwerk(begin, aantal), as
    // at most two contiguous runs in the order written, then frees the room.
    // Returns the number of samples consumed.
    template <class F> std::size_t lees(F&& verwerk)
    {
        const std::uint64_t r = gelezen_.load(std::memory_order_relaxed);
        const std::uint64_t w = geschreven_.load(std::memory_order_acquire);
        const std::size_t n = static_cast<std::size_t>(w - r);
        if (n == 0) return 0;
        const std::size_t begin = static_cast<std::size_t>(r % capaciteit_);
        const std::size_t eerste = std::min(n, capaciteit_ - begin);
        verwerk(static_cast<const float*>(data_.get() + begin), eerste);
        if (n > eerste) verwerk(static_cast<const float*>(data_.get()), n - eerste);
        gelezen_.store(w, std::memory_order_release);
        return n;
    }

    // Consumer: throws away everything written so far.
    void leeg() { gelezen_.store(geschreven_.load(std::memory_order_acquire), std::memory_order_release); }

    // Samples dropped because the ring was full, since maak(). Any thread.
    std::uint64_t verloren() const { return verloren_.load(std::memory_order_relaxed); }

private:
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    std::unique_ptr<float[]> data_;
    std::size_t capaciteit_ = 0;
    // Running totals; only their difference wraps onto the storage. The
    // producer alone writes geschreven_ and verloren_, the consumer gelezen_.
    std::atomic<std::uint64_t> geschreven_{0};
    std::atomic<std::uint64_t> gelezen_{0};
    std::atomic<std::uint64_t> verloren_{0};
};
