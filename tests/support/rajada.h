#pragma once

#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace testsupport {

// Runs tentativa(0) … tentativa(n - 1) each in a thread of its own, all
// let go at one moment (as many workstations trying at once); what each
// gave, in order.
template <class R>
std::vector<R> rajada(int n, const std::function<R(int)> &tentativa)
{
    std::vector<R> deu(static_cast<size_t>(n));
    std::latch largada(n);
    std::vector<std::thread> fios;
    for (int i = 0; i < n; ++i) {
        fios.emplace_back([&, i] {
            largada.arrive_and_wait();
            deu[static_cast<size_t>(i)] = tentativa(i);
        });
    }
    for (std::thread &f : fios)
        f.join();
    return deu;
}

} // namespace testsupport
