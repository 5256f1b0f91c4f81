#pragma once

#include <QByteArray>
#include <cmath>
#include <cstdint>

// A small, fast, seedable generator (SplitMix64 seeding a xoshiro256**). The painter must give
// byte-identical pictures for the same request on every run and thread, so it never touches a
// shared or system-seeded generator.
class Rng
{
public:
    explicit Rng(std::uint64_t seed)
    {
        std::uint64_t s = seed;
        for (auto &word : m_state)
            word = splitMix(s);
    }

    // Derives an independent stream, so that adding draws in one part of the picture does not
    // shift every later part.
    Rng fork(std::uint64_t salt) { return Rng(next() ^ (salt * 0x9E3779B97F4A7C15ull)); }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotl(m_state[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    int integer(int low, int highInclusive)
    {
        return low + int(next() % std::uint64_t(highInclusive - low + 1));
    }
    bool chance(double probability) { return uniform() < probability; }
    // Roughly normal, mean 0 and deviation 1 (sum of uniforms: cheap and bounded).
    double gaussian() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508; }

    static std::uint64_t hash(const QByteArray &bytes, std::uint64_t basis = 0xcbf29ce484222325ull)
    {
        std::uint64_t h = basis;
        for (const char c : bytes) {
            h ^= std::uint8_t(c);
            h *= 0x100000001b3ull;
        }
        return h;
    }

    static std::uint64_t mix(std::uint64_t a, std::uint64_t b)
    {
        std::uint64_t s = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
        return splitMix(s);
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static std::uint64_t splitMix(std::uint64_t &s)
    {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint64_t m_state[4];
};
