#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

// Bounds the work in flight: at most `running` generations paint at once, at most `queued` more
// wait for a turn, and anything beyond that is turned away at once (the caller answers 503).
class GenerationLimiter
{
public:
    GenerationLimiter(int running, int queued);

    // Holds one running slot until destroyed.
    class Slot
    {
    public:
        explicit Slot(GenerationLimiter *owner)
            : m_owner(owner)
        {
        }
        Slot(Slot &&other) noexcept
            : m_owner(other.m_owner)
        {
            other.m_owner = nullptr;
        }
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;
        Slot &operator=(Slot &&) = delete;
        ~Slot()
        {
            if (m_owner)
                m_owner->release();
        }

    private:
        GenerationLimiter *m_owner;
    };

    // A slot, after waiting for one if the queue has room; nothing when the queue is full.
    std::optional<Slot> enter();

    int running() const;
    int waiting() const;

private:
    void release();

    const int m_maxRunning;
    const int m_maxQueued;
    mutable std::mutex m_mutex;
    std::condition_variable m_turn;
    int m_running = 0;
    int m_waiting = 0;
};
