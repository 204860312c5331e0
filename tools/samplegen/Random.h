#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

namespace samplegen {

// splitmix64. Its sequence is fixed by its definition, so one seed gives the same school with
// every compiler and standard library; the standard distributions promise no such thing.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // Each table family draws from its own stream, so that a change in how one family is made
    // does not reshuffle every other table of the same seed.
    static Rng stream(std::uint64_t seed, std::string_view family) {
        std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
        for (const char c : family) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
        Rng mixer(seed ^ hash);
        return Rng(mixer.next());
    }

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // 0 .. n-1; the modulo bias is far below anything a sample school could show.
    int below(int n) {
        return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
    }
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }

    // Leans towards lo: the smaller of two draws.
    int low(int lo, int hi) {
        const int a = between(lo, hi);
        const int b = between(lo, hi);
        return a < b ? a : b;
    }
    // Leans towards the middle: the mean of two draws.
    int middle(int lo, int hi) { return (between(lo, hi) + between(lo, hi) + 1) / 2; }

    template <class List>
    const auto& pick(const List& list) {
        return list[below(static_cast<int>(std::size(list)))];
    }

    int weighted(const std::vector<int>& weights) {
        int total = 0;
        for (const int w : weights) {
            total += w;
        }
        int roll = below(total);
        for (int i = 0; i < static_cast<int>(weights.size()); ++i) {
            if (roll < weights[i]) {
                return i;
            }
            roll -= weights[i];
        }
        return static_cast<int>(weights.size()) - 1;
    }
    int weighted(std::initializer_list<int> weights) { return weighted(std::vector<int>(weights)); }

private:
    std::uint64_t state_;
};

}  // namespace samplegen
