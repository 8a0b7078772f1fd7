// The work of one call cut into blocks of consecutive elements, run on a
// number of threads. Each element is computed alone, so the results are the
// same for any number of threads and any order of the blocks.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace planete_python {

// Elements of one block: small enough that the blocks share out evenly,
// large enough that taking one costs nothing beside its work.
inline constexpr std::size_t block_elements = 256;

// Calls work(begin, end) for blocks of `block` elements that together cover
// [0, count), on at most `threads` threads (the calling thread among them).
// work must not throw.
template <class Work>
void run_blocks(std::size_t count, int threads, const Work& work,
                std::size_t block = block_elements) {
    const std::size_t blocks = (count + block - 1) / block;
    const std::size_t workers = std::min(blocks, static_cast<std::size_t>(std::max(threads, 1)));
    if (workers <= 1) {
        work(std::size_t{0}, count);
        return;
    }
    std::atomic<std::size_t> next{0};
    const auto take_blocks = [&] {
        for (;;) {
            const std::size_t taken = next.fetch_add(1, std::memory_order_relaxed);
            if (taken >= blocks) {
                return;
            }
            const std::size_t begin = taken * block;
            work(begin, std::min(count, begin + block));
        }
    };
    std::vector<std::jthread> pool;
    pool.reserve(workers - 1);
    for (std::size_t i = 1; i < workers; ++i) {
        pool.emplace_back(take_blocks);
    }
    take_blocks();
}

} // namespace planete_python
